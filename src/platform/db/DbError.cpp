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
    switch (m_gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_att_shutdown:
        return true;
    default:
        return false;
    }
}

QString errorText(const std::exception &e) {
    if (const auto *db = dynamic_cast<const DbError *>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace qz::db
