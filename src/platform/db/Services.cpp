#include "platform/db/Services.h"

#include "platform/db/DbError.h"
#include "platform/db/FbApi.h"

#include <ibase.h>

#include <vector>

using namespace Firebird;

namespace qz::db::services {

namespace {

// The answer of one query: the protocol counts lengths in two bytes.
constexpr unsigned kAnswerBytes = 65000;
// What one query may carry towards a restore (the item's length is two bytes too).
constexpr unsigned kSendChunk = 60000;

unsigned readLength(const unsigned char *&p) {
    const unsigned n = unsigned(p[0]) | (unsigned(p[1]) << 8);
    p += 2;
    return n;
}

quint32 readInt(const unsigned char *&p) {
    const quint32 n = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    p += 4;
    return n;
}

// Attached services manager, detached when the scope ends (the exception that
// ends it early is the one to report).
class Manager {
public:
    explicit Manager(const ConnectionParams &p) {
        fb::Xpb spb(IXpbBuilder::SPB_ATTACH);
        spb.string(isc_spb_user_name, p.user.toUtf8()).string(isc_spb_password, p.password.toUtf8()).tag(isc_spb_utf8_filename);
        const QString host = p.host.trimmed();
        if (!host.isEmpty() && p.connectTimeoutSeconds > 0) spb.integer(isc_spb_connect_timeout, p.connectTimeoutSeconds);
        const QByteArray name = host.isEmpty()
                                    ? QByteArrayLiteral("service_mgr")
                                    : (host + QLatin1Char('/') + QString::number(p.port) + QStringLiteral(":service_mgr")).toUtf8();
        fb::Status st;
        m_svc = fb::provider()->attachServiceManager(&st, name.constData(), spb.length(), spb.buffer());
    }
    ~Manager() {
        if (!m_svc) return;
        try {
            fb::Status st;
            m_svc->detach(&st);
        } catch (const FbException &) {
            m_svc->release();
        }
    }
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    IService *operator->() const { return m_svc; }

private:
    IService *m_svc = nullptr;
};

void start(Manager &svc, fb::Xpb &spb) {
    fb::Status st;
    svc->start(&st, spb.length(), spb.buffer());
}

// What an item of an answer did: more of the service to come, or not.
using ItemHandler = std::function<bool(unsigned char item, const unsigned char *&p)>;

// Queries the service until it has nothing more to say. Each query waits at most
// a second, so a long step still comes back regularly; `extraSend` adds items to
// send (data the service asked for). Truncation, time-outs and "not ready" mean
// it goes on; any other item goes to `onItem`, which moves `p` past it. `tick`
// runs after every answer that says it goes on.
void converse(Manager &svc, std::initializer_list<unsigned char> receive, unsigned answerBytes, const ItemHandler &onItem,
              const std::function<void(std::vector<unsigned char> &send)> &extraSend = {},
              const std::function<void()> &tick = {}) {
    const std::vector<unsigned char> items(receive);
    std::vector<unsigned char> answer(answerBytes);
    std::vector<unsigned char> send;
    for (bool more = true; more;) {
        send.assign({isc_info_svc_timeout, 4, 0, 1, 0, 0, 0});
        if (extraSend) extraSend(send);
        send.push_back(isc_info_end);
        more = false;
        fb::Status st;
        svc->query(&st, unsigned(send.size()), send.data(), unsigned(items.size()), items.data(), unsigned(answer.size()),
                   answer.data());
        const unsigned char *p = answer.data();
        const unsigned char *const end = p + answer.size();
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_truncated || item == isc_info_svc_timeout || item == isc_info_data_not_ready) more = true;
            else if (onItem(item, p)) more = true;
        }
        if (more && tick) tick();
    }
}

// An answer item the program did not ask for: the service and the program disagree.
[[noreturn]] void unexpected(unsigned char item, const QString &context) {
    throw DbError(QStringLiteral("백업 도구가 알 수 없는 응답(%1)을 보냈습니다.").arg(item), 0, 0, context);
}

// Lines of a report that nobody reads: only whether more are coming counts.
bool skipLine(unsigned char item, const unsigned char *&p) {
    if (item != isc_info_svc_line) unexpected(item, QStringLiteral("service"));
    const unsigned n = readLength(p);
    p += n;
    return n > 0;
}

} // namespace

qint64 backup(const ConnectionParams &params, const Sink &sink) {
    qint64 total = 0;
    try {
        Manager svc(params);
        fb::Xpb spb(IXpbBuilder::SPB_START);
        spb.tag(isc_action_svc_backup)
            .string(isc_spb_dbname, fb::pathBytes(params.database))
            .string(isc_spb_bkp_file, QByteArrayLiteral("stdout"));
        start(svc, spb);
        converse(svc, {isc_info_svc_to_eof}, kAnswerBytes, [&](unsigned char item, const unsigned char *&p) {
            if (item != isc_info_svc_to_eof) unexpected(item, QStringLiteral("backup"));
            const unsigned n = readLength(p);
            if (n > 0) {
                sink(reinterpret_cast<const char *>(p), qsizetype(n));
                total += n;
            }
            p += n;
            return n > 0;
        });
    } catch (const FbException &e) {
        fb::rethrow(e, QStringLiteral("backup"));
    }
    return total;
}

QStringList backupToFile(const ConnectionParams &params, const QString &file, const std::function<void()> &tick) {
    if (!params.host.trimmed().isEmpty())
        throw DbError(QStringLiteral("서버의 백업은 이 PC의 화일로 받아서 씁니다."), 0, 0, QStringLiteral("backup"));
    QStringList report;
    try {
        Manager svc(params);
        fb::Xpb spb(IXpbBuilder::SPB_START);
        spb.tag(isc_action_svc_backup)
            .string(isc_spb_dbname, fb::pathBytes(params.database))
            .string(isc_spb_bkp_file, fb::pathBytes(file));
        start(svc, spb);
        converse(svc, {isc_info_svc_line}, 4096, [&](unsigned char item, const unsigned char *&p) {
            if (item != isc_info_svc_line) unexpected(item, QStringLiteral("backup"));
            const unsigned n = readLength(p);
            // Without the verbose option the engine says something only when it has to.
            if (n > 0) report << QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(n)).trimmed();
            p += n;
            return n > 0;
        }, {}, tick);
    } catch (const FbException &e) {
        fb::rethrow(e, QStringLiteral("backup"));
    }
    return report;
}

void restore(const ConnectionParams &params, const Source &source, const LineLog &log) {
    try {
        Manager svc(params);
        fb::Xpb spb(IXpbBuilder::SPB_START);
        spb.tag(isc_action_svc_restore)
            .string(isc_spb_bkp_file, QByteArrayLiteral("stdin"))
            .string(isc_spb_dbname, fb::pathBytes(params.database))
            .integer(isc_spb_options, isc_spb_res_create)
            .tag(isc_spb_verbose);
        start(svc, spb);
        std::vector<char> chunk(kSendChunk);
        quint32 wanted = 0;
        const auto sendData = [&](std::vector<unsigned char> &send) {
            if (wanted == 0) return;
            // The service asked for data: what the source has, an empty item at its end.
            const qsizetype n = source(chunk.data(), qsizetype(std::min<quint32>(wanted, kSendChunk)));
            const unsigned len = unsigned(std::max<qsizetype>(0, n));
            send.push_back(isc_info_svc_line);
            send.push_back(static_cast<unsigned char>(len & 0xff));
            send.push_back(static_cast<unsigned char>(len >> 8));
            send.insert(send.end(), chunk.begin(), chunk.begin() + len);
            wanted = 0;
        };
        converse(svc, {isc_info_svc_line, isc_info_svc_stdin}, kAnswerBytes,
                 [&](unsigned char item, const unsigned char *&p) {
                     if (item == isc_info_svc_stdin) {
                         wanted = readInt(p);
                         return wanted > 0;
                     }
                     if (item != isc_info_svc_line) unexpected(item, QStringLiteral("restore"));
                     const unsigned n = readLength(p);
                     if (n > 0 && log)
                         log(QString::fromLocal8Bit(reinterpret_cast<const char *>(p), qsizetype(n)).trimmed());
                     p += n;
                     return n > 0;
                 },
                 sendData);
    } catch (const FbException &e) {
        fb::rethrow(e, QStringLiteral("restore"));
    }
}

namespace {

// Runs a properties action and waits for the service to finish it.
void runProperties(const ConnectionParams &params, const std::function<void(fb::Xpb &)> &fill, const QString &context) {
    try {
        Manager svc(params);
        fb::Xpb spb(IXpbBuilder::SPB_START);
        spb.tag(isc_action_svc_properties).string(isc_spb_dbname, fb::pathBytes(params.database));
        fill(spb);
        start(svc, spb);
        converse(svc, {isc_info_svc_line}, 4096, skipLine);
    } catch (const FbException &e) {
        fb::rethrow(e, context);
    }
}

} // namespace

void shutDown(const ConnectionParams &params) {
    runProperties(params, [](fb::Xpb &spb) {
        spb.string(isc_spb_prp_shutdown_mode, QByteArray(1, char(isc_spb_prp_sm_full)))
            .integer(isc_spb_prp_attachments_shutdown, 0);
    }, QStringLiteral("shutdown"));
}

void bringOnline(const ConnectionParams &params) {
    runProperties(params, [](fb::Xpb &spb) { spb.string(isc_spb_prp_online_mode, QByteArray(1, char(isc_spb_prp_sm_normal))); },
                  QStringLiteral("online"));
}

} // namespace qz::db::services
