/*
 * Hashes passwords with libsodium's crypto_pwhash_str and checks typed passwords against either
 * such a hash or a clear-text value left in older rows. init starts libsodium before each use.
 * Setting QZ_PWHASH_FAST lowers the cost limits.
 */
#include "data/registers/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace Passwords {
namespace {

void init() {
    // The static is set once, on first call; a failed start is remembered and throws on every
    // later call.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

// The test programs ask for the cheapest parameters so that hundreds of logins stay quick.
bool fast() { return qEnvironmentVariableIsSet("QZ_PWHASH_FAST"); }

} // namespace

bool IsHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

QString Hash(const QString &password) {
    init();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = fast() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = fast() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), ops, mem) != 0)
        throw std::runtime_error("not enough memory to hash a password");
    // The string crypto_pwhash_str produces is ASCII and nul-terminated, so the Latin-1 conversion
    // is exact.
    return QString::fromLatin1(out);
}

Match Verify(const QString &stored, const QString &typed) {
    init();
    const QString s = stored.trimmed();
    if (IsHash(s)) {
        const QByteArray h = s.toLatin1();
        const QByteArray pw = typed.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0 ? Match::Yes : Match::No;
    }
    // An older row: the clear password, stored trimmed. An empty one never matches.
    if (s.isEmpty()) return Match::No;
    const QByteArray a = s.toUtf8(), b = typed.toUtf8();
    // A length mismatch ends the check early. sodium_memcmp then compares equal-length bytes in
    // time that does not depend on where they differ.
    if (a.size() != b.size()) return Match::No;
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0 ? Match::YesClearText : Match::No;
}

} // namespace Passwords
