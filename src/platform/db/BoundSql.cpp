#include "platform/db/BoundSql.h"

#include "platform/db/Query.h"

namespace qz::db {

void BoundSql::applyTo(Query &q) const {
    q.setSql(sql);
    bindTo(q);
}

void BoundSql::bindTo(Query &q) const {
    for (const auto &[name, value] : params) q.bind(name, value);
}

QString BoundSql::param(const QString &name) const {
    for (const auto &[n, value] : params)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QString();
}

QString OwnerFilter(const QString &owner, const QString &column) {
    if (owner.isEmpty()) return QString();
    return QStringLiteral(" and ") + column + QStringLiteral("=:USERNO");
}

} // namespace qz::db
