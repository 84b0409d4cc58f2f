#include "platform/db/DbError.h"

#include <ibase.h>

namespace qz::db {

DbError::DbError(const QString &message, int sqlCode, long gdsCode, const QString &context, const QString &violatedKey)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode),
      m_gdsCode(gdsCode), m_context(context), m_violatedKey(violatedKey) {}

bool DbError::isUniqueViolation() const {
    return m_gdsCode == isc_no_dup || m_gdsCode == isc_unique_key_violation;
}

bool DbError::isTruncation() const {
    return m_gdsCode == isc_string_truncation || (m_gdsCode == isc_arith_except && m_message.contains(QStringLiteral("truncation")));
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
    if (const auto *db = dynamic_cast<const DbError *>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace qz::db
