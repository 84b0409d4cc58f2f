/*
 * Classifies an engine failure by its error codes and turns any exception into the text a user
 * sees or the line the log gets. The kind tests check the main code and the status's list of codes
 * through hasCode. userTextOfEngineFailure runs those tests in a fixed order. userText first asks
 * needsUserText whether the exception's own text may stand.
 */
#include "platform/db/DbError.h"

#include <QtGlobal>

#include <ibase.h>
#include <new>

namespace qz::db {

// what() gets the message as UTF-8 bytes through toStdString, which is why errorText reads a
// non-DbError's what() back with fromUtf8.
DbError::DbError(const QString &message, int sqlCode, long gdsCode, const QString &context, const QString &violatedKey)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode),
      m_gdsCode(gdsCode), m_context(context), m_violatedKey(violatedKey) {}

bool DbError::isUniqueViolation() const {
    // Only the main code is tested: fb::rethrow moves a unique-key code found anywhere in the
    // status into gdsCode.
    return m_gdsCode == isc_no_dup || m_gdsCode == isc_unique_key_violation;
}

bool DbError::isTruncation() const {
    // The engine's general line "arithmetic exception, numeric overflow, or string
    // truncation" comes with every such error: only the specific code, or its own
    // words, say that a text was too long.
    return hasCode(isc_string_truncation)
           || (m_gdsCode == isc_arith_except && !hasCode(isc_numeric_out_of_range)
               && m_message.contains(QStringLiteral("string right truncation")));
}

bool DbError::isLockConflict() const {
    return hasCode(isc_lock_conflict) || hasCode(isc_deadlock) || hasCode(isc_update_conflict)
           || hasCode(isc_concurrent_transaction) || hasCode(isc_lock_timeout);
}

bool DbError::isForeignKeyViolation() const { return hasCode(isc_foreign_key); }

bool DbError::isNumericOverflow() const {
    return hasCode(isc_numeric_out_of_range) || hasCode(isc_exception_integer_overflow) || hasCode(isc_exception_float_overflow);
}

bool DbError::isConnectionLost() const {
    static const long kLost[] = {
        isc_network_error,     isc_net_read_err,       isc_net_write_err,         isc_net_connect_err,
        isc_net_connect_listen_err, isc_net_event_connect_err, isc_net_event_listen_err, isc_net_server_shutdown,
        isc_conn_lost,         isc_lost_db_connection, isc_shutdown,              isc_att_shutdown,
        isc_shutinprog,        isc_bad_db_handle,
    };
    for (long code : kLost)
        if (hasCode(code)) return true;
    return false;
}

bool DbError::isReadOnlyDatabase() const { return hasCode(isc_read_only_database); }

bool DbError::isWrongOds() const { return hasCode(isc_wrong_ods); }

QString errorText(const std::exception &e) {
    // A DbError gives its stored QString, which keeps Korean and quoted CP949 values intact.
    if (const auto *db = dynamic_cast<const DbError *>(&e)) return db->message();
    // Texts of this program are UTF-8 whatever the locale.
    return QString::fromUtf8(e.what());
}

namespace {

bool hasKorean(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hangul syllables (U+AC00 to U+D7A3) or Hangul compatibility jamo (U+3131 to U+318E); one
        // such character is enough.
        if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x3131 && u <= 0x318E)) return true;
    }
    return false;
}

} // namespace

bool needsUserText(const std::exception &e) {
    // The engine's text is replaced even when it holds Korean, such as a duplicate key quoted in
    // it. A layer refusal stays only when it has Korean in it.
    if (const auto *db = dynamic_cast<const DbError *>(&e)) return db->isEngineText() || !hasKorean(db->message());
    // A bad_alloc's what() is the library's English, so it is always replaced.
    if (dynamic_cast<const std::bad_alloc *>(&e)) return true;
    return !hasKorean(errorText(e));
}

// The first kind that matches decides. A status holding codes of two kinds, such as a lost
// connection and a lock conflict, is told as the one tested earlier.
QString userTextOfEngineFailure(const DbError &e) {
    if (e.hasCode(isc_login)) return QStringLiteral("데이터베이스 사용자 이름이나 암호가 맞지 않아 접속할 수 없습니다.");
    if (e.hasCode(isc_io_error) || e.hasCode(isc_io_open_err))
        return QStringLiteral("데이터베이스 화일을 열 수 없습니다. 화일이 있는지와 자료 경로(DATAPATH) 설정을 확인하세요.");
    if (e.isConnectionLost())
        return QStringLiteral("서버에 접속할 수 없거나 서버와의 연결이 끊어졌습니다. 네트웍 연결과 서버가 켜져 있는지 확인하신후 "
                              "다시 시도해 주십시오.");
    if (e.isReadOnlyDatabase()) return QStringLiteral("데이터베이스가 읽기 전용 상태여서 자료를 저장하거나 삭제할 수 없습니다.");
    if (e.isLockConflict())
        return QStringLiteral("다른 PC에서 이 자료를 사용하고 있습니다. 잠시 후 다시 시도해 주십시오.");
    if (e.isUniqueViolation()) return QStringLiteral("같은 자료가 이미 등록되어 있어서 저장할 수 없습니다.");
    if (e.isTruncation()) return QStringLiteral("입력한 글이 칸의 길이보다 깁니다. 줄여서 다시 입력해 주십시오.");
    if (e.isNumericOverflow()) return QStringLiteral("입력한 숫자가 너무 큽니다. 확인하시고 다시 입력해 주십시오.");
    if (e.isForeignKeyViolation()) return QStringLiteral("이 자료와 연결된 다른 자료가 있어서 처리할 수 없습니다.");
    // A rule of the database itself (an exception raised by a trigger or procedure).
    if (e.hasCode(isc_except)) return QStringLiteral("데이터베이스의 규칙에 맞지 않아 처리하지 못했습니다.");
    if (e.isWrongOds())
        return QStringLiteral("이 데이터베이스 화일은 다른 버전의 Firebird에서 만든 것이라서 열 수 없습니다.");
    // The number lets the office's support find the engine's own text in the log.
    const long code = e.gdsCode() ? e.gdsCode() : (e.codes().isEmpty() ? 0 : e.codes().first());
    if (code) return QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다. (오류 번호 %1)").arg(code);
    return QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다.");
}

QString userText(const std::exception &e) {
    // A refusal of this layer or a record module's Korean text is returned unchanged.
    if (!needsUserText(e)) return errorText(e);
    if (const auto *db = dynamic_cast<const DbError *>(&e)) return userTextOfEngineFailure(*db);
    if (dynamic_cast<const std::bad_alloc *>(&e)) return QStringLiteral("메모리가 부족하여 작업을 마치지 못했습니다.");
    // Any other exception whose text has no Korean gets this general text.
    return QStringLiteral("프로그램 처리 중 오류가 발생하였습니다.");
}

void logEngineText(const std::exception &e, const char *context) {
    const auto *db = dynamic_cast<const DbError *>(&e);
    // The context is added in brackets only for a DbError that has one, e.g. "save: <text>
    // [ROW_CHANGED]".
    const QString where = db && !db->context().isEmpty() ? QStringLiteral(" [") + db->context() + u']' : QString();
    qWarning("%s: %s%s", context, qUtf8Printable(errorText(e)), qUtf8Printable(where));
}

} // namespace qz::db
