#pragma once

// Internal to the data layer: the client library's entry points and the
// conversion of its status vectors into DbError.

#include <firebird/Interface.h>
#include <QString>
#include <memory>

namespace qz::db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// A status wrapper that throws Firebird::FbException; disposes its status on destruction.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

// Converts a caught FbException into our DbError and throws it.
[[noreturn]] void rethrow(const Firebird::FbException &e, const QString &context);

// Rolls a transaction back when the link allows, else only drops the handle:
// used where the error that got us here is the one to report.
void abandon(Firebird::ITransaction *tra) noexcept;

// Holds an interface until it is handed on or the scope ends, so that an error
// between getting it and using it up does not leak it. For a blob, release()
// also cancels it when it was not closed.
struct Releaser {
    template <class T>
    void operator()(T *p) const noexcept { p->release(); }
};
template <class T>
using Owned = std::unique_ptr<T, Releaser>;

// A file name as the engine takes it: UTF-8 whatever the locale, as the attachment
// and service blocks say (isc_dpb_utf8_filename, isc_spb_utf8_filename). Left to the
// client library it would be converted from the locale's character set, which under
// LANG=C or a locale that was never generated refuses every Hangul folder.
inline QByteArray pathBytes(const QString &s) { return s.toUtf8(); }

// A tiny parameter-block builder (DPB, TPB, BPB) over the library's own.
class Xpb {
public:
    explicit Xpb(unsigned kind);
    ~Xpb();
    Xpb &tag(unsigned char t);
    Xpb &integer(unsigned char t, int v);
    Xpb &string(unsigned char t, const QByteArray &v);
    unsigned length();
    const unsigned char *buffer();

private:
    Status m_status;
    Firebird::IXpbBuilder *m_b;
};

} // namespace qz::db::fb
