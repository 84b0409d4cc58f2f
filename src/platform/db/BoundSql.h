#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <utility>

namespace qz::db {

class Query;
class StatementKey;

// A statement and the texts bound to its parameters: what a data library hands to the
// window, report or pick list that opens it, so that every value the user typed
// travels as a bound parameter. Only a data library makes or changes one (its key,
// as for Query): what a window holds is always a statement of its data library's.
// Both lie in Impl, which only BoundSql.cpp defines, as a query's text does (Query):
// a data member that an explicit instantiation could name from a window is not there.
class BoundSql {
public:
    using Params = QList<std::pair<QString, QString>>;   // parameter name, text

    // No statement: running it fails. What a window is handed stands in for nothing yet.
    BoundSql() = default;
    explicit BoundSql(StatementKey key, QString sql = QString(), Params params = {});

    // Copies: what a window is handed, changed even through a const_cast, leaves the
    // statement that applyTo() runs as its data library made it. The text is copied
    // whole, since a copy that shared its characters would let one write into them.
    QString sql() const;
    Params params() const;
    QString param(const QString &name) const;    // empty when not bound

    // The statement and its values as the data library builds them. Copies share what
    // they hold until one of them is changed here: build through a reference before
    // the statement is copied, since the copy would see what is written through it later.
    QString &sqlText(StatementKey key);
    Params &values(StatementKey key);

    // Sets the statement on the query and binds every parameter.
    void applyTo(Query &q) const;
    // Binds the parameters only (the query already holds the statement).
    void bindTo(Query &q) const;

private:
    struct Impl;
    Impl &changed();
    std::shared_ptr<Impl> d;   // null: no statement
};

// The clause that keeps a list to the rows one user created: " and <column>=:USERNO", to
// be bound to `owner`; an empty text when `owner` is empty (every user's rows).
QString OwnerFilter(const QString &owner, const QString &column = QStringLiteral("userno"));

} // namespace qz::db

// A window hands its data library's statement on to the window it opens (WindowArgs).
Q_DECLARE_METATYPE(qz::db::BoundSql)
