#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace qz::db {

class Query;

// A statement and the texts bound to its parameters: what a query builder hands to the
// window or report that opens it, so that every value the user typed travels as a
// bound parameter.
struct BoundSql {
    QString sql;
    QList<std::pair<QString, QString>> params;   // parameter name, text

    // Sets the statement on the query and binds every parameter.
    void applyTo(Query &q) const;
    // Binds the parameters only (the query already holds the statement).
    void bindTo(Query &q) const;
    QString param(const QString &name) const;    // empty when not bound
};

// The clause that keeps a list to the rows one user created: " and <column>=:USERNO", to
// be bound to `owner`; an empty text when `owner` is empty (every user's rows).
QString OwnerFilter(const QString &owner, const QString &column = QStringLiteral("userno"));

} // namespace qz::db
