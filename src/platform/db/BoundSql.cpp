#include "platform/db/BoundSql.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

namespace qz::db {

BoundSql::BoundSql(StatementKey, QString sql, Params params)
    : m_sql(std::move(sql)), m_params(std::move(params)) {}

QString BoundSql::sql() const { return QString(m_sql.constData(), m_sql.size()); }

QString &BoundSql::sqlText(StatementKey) { return m_sql; }

BoundSql::Params &BoundSql::values(StatementKey) { return m_params; }

void BoundSql::applyTo(Query &q) const {
    q.setSql(qz::db::kStatementKey, m_sql);
    bindTo(q);
}

void BoundSql::bindTo(Query &q) const {
    for (const auto &[name, value] : m_params) q.bind(name, value);
}

QString BoundSql::param(const QString &name) const {
    for (const auto &[n, value] : m_params)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QString();
}

QString OwnerFilter(const QString &owner, const QString &column) {
    if (owner.isEmpty()) return QString();
    return QStringLiteral(" and ") + column + QStringLiteral("=:USERNO");
}

} // namespace qz::db
