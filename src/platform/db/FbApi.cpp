#include "platform/db/FbApi.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"

#include <QByteArray>
#include <ibase.h>

#include <clocale>
#include <langinfo.h>

namespace qz::db::fb {

namespace {

// The client library and the embedded engine convert file names between UTF-8 and
// the character set of LC_CTYPE, fixed at their first use. Under LANG=C, or a
// Korean locale that was never generated on the PC, that is ASCII and every Hangul
// folder is refused ("Bad international character"). Qt takes file names as UTF-8
// whatever the locale, so the C library is made to agree before the engine looks.
void useUtf8FileNames() {
    const char *codeset = nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0)) return;
    for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name)) return;
}

} // namespace

Firebird::IMaster *master() {
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util() {
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider() {
    // Before every attachment, not once: a QCoreApplication made after the first
    // use sets the locale from the environment again.
    useUtf8FileNames();
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

void rethrow(const Firebird::FbException &e, const QString &context) {
    Firebird::IStatus *st = e.getStatus();
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, st);
    const intptr_t *v = st->getErrors();
    long gds = (v && v[0] == isc_arg_gds) ? long(v[1]) : 0;
    QString violatedKey;
    QList<long> codes;
    // Prefer the most specific code: unique-key errors come second in the vector.
    // Their first argument is the constraint (or unique index) the engine names.
    bool specific = false;
    if (v) {
        for (const intptr_t *p = v; *p != isc_arg_end;) {
            const intptr_t kind = p[0];
            if (kind == isc_arg_gds) {
                codes << long(p[1]);
                if (!specific && (p[1] == isc_no_dup || p[1] == isc_unique_key_violation || p[1] == isc_string_truncation)) {
                    gds = long(p[1]);
                    specific = true;
                    if (gds != isc_string_truncation && p[2] == isc_arg_string) {
                        const char *name = reinterpret_cast<const char *>(p[3]);
                        violatedKey = Cp949::decode(name, qsizetype(strlen(name))).trimmed();
                    }
                }
            }
            p += (kind == isc_arg_cstring) ? 3 : 2;
        }
    }
    const int sqlcode = v ? int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(v))) : 0;
    // Server texts are ASCII, but values quoted in them (a duplicate key) are CP949 bytes.
    DbError error(Cp949::decode(buf, qsizetype(strlen(buf))), sqlcode, gds, context, violatedKey);
    error.setCodes(codes);
    error.setEngineText(true);
    throw error;
}

void abandon(Firebird::ITransaction *tra) noexcept {
    if (!tra) return;
    try {
        Status st;
        tra->rollback(&st);
    } catch (const Firebird::FbException &) {
        tra->release();
    }
}

Xpb::Xpb(unsigned kind) : m_b(util()->getXpbBuilder(&m_status, kind, nullptr, 0)) {}
Xpb::~Xpb() { m_b->dispose(); }
Xpb &Xpb::tag(unsigned char t) { m_b->insertTag(&m_status, t); return *this; }
Xpb &Xpb::integer(unsigned char t, int v) { m_b->insertInt(&m_status, t, v); return *this; }
Xpb &Xpb::string(unsigned char t, const QByteArray &v) {
    m_b->insertBytes(&m_status, t, v.constData(), unsigned(v.size()));
    return *this;
}
unsigned Xpb::length() { return m_b->getBufferLength(&m_status); }
const unsigned char *Xpb::buffer() { return m_b->getBuffer(&m_status); }

} // namespace qz::db::fb
