/*
 * Holds an SQL text with its named parameter values behind a shared pointer, so copies share one
 * Impl until one of them is changed. Writing needs a StatementKey and reading does not; an object
 * with no Impl reads as empty SQL with no parameters.
 */
#include "platform/db/BoundSql.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

namespace qz::db {

struct BoundSql::Impl {
    QString sql;
    Params params;
};

BoundSql::BoundSql(StatementKey, QString sql, Params params)
    : d(std::make_shared<Impl>(Impl{std::move(sql), std::move(params)})) {}

// Copy on write: what another copy shares is left as it was.
BoundSql::Impl &BoundSql::changed() {
    if (!d) d = std::make_shared<Impl>();
    else if (d.use_count() > 1) d = std::make_shared<Impl>(*d);
    return *d;
}

QString BoundSql::sql() const {
    if (!d) return QString();
    // Builds a new string from the characters, so the returned text does not share the stored one.
    return QString(d->sql.constData(), d->sql.size());
}

BoundSql::Params BoundSql::params() const { return d ? d->params : Params(); }

QString &BoundSql::sqlText(StatementKey) { return changed().sql; }

BoundSql::Params &BoundSql::values(StatementKey) { return changed().params; }

void BoundSql::applyTo(Query &q) const {
    q.setSql(qz::db::kStatementKey, d ? d->sql : QString());
    bindTo(q);
}

void BoundSql::bindTo(Query &q) const {
    if (!d) return;
    for (const auto &[name, value] : d->params) q.bind(name, value);
}

// Matches names ignoring case and returns the first hit, or empty when there is none.
QString BoundSql::param(const QString &name) const {
    if (!d) return QString();
    for (const auto &[n, value] : d->params)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QString();
}

QString OwnerFilter(const QString &owner, const QString &column) {
    if (owner.isEmpty()) return QString();
    return QStringLiteral(" and ") + column + QStringLiteral("=:USERNO");
}

} // namespace qz::db
