/*
 * Gives grid tests a scratch database holding one table, kit_rows, whose columns cover the value
 * shapes the grids show. The constructor creates the table on this object's own TempDb. After
 * that, add, remove and count work on the table through bound statements, and allRowsSql selects
 * every row ordered by id, so the row order is stable.
 */
#pragma once

#include "platform/db/Query.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QString>

#include <optional>

namespace qz::test {

// A fresh database with a scratch table of the shapes the grids show: a key,
// text, money (NUMERIC), a whole number, a date text and a 1/0 flag.
struct KitRow {
    int id = 0;
    QString name;
    // Defaults to zero rather than NULL; only an explicit nullopt makes add bind NULL.
    std::optional<qint64> amount = 0;   // nullopt: NULL
    qint64 qty = 0;
    // Written to the workday column, which holds up to ten characters, enough for this yyyy-MM-dd
    // form.
    QString day = QStringLiteral("2024-03-05");
    int flag = 0;
};

class KitDb {
public:
    KitDb() {
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
            "create table kit_rows (id integer not null primary key, name varchar(40), amount numeric(15,2), "
            "qty integer, workday varchar(10), flag smallint)"));
    }

    qz::db::Connection &conn() { return db.conn(); }

    void add(const KitRow &r) {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral(
            "insert into kit_rows (id, name, amount, qty, workday, flag) values (:id, :name, :amount, :qty, :workday, :flag)"));
        q.bindInt(QStringLiteral("id"), r.id).bind(QStringLiteral("name"), r.name);
        // An amount goes through bindMoney; a missing one stores SQL NULL in the column.
        if (r.amount) q.bindMoney(QStringLiteral("amount"), *r.amount);
        else q.bindNull(QStringLiteral("amount"));
        q.bindInt(QStringLiteral("qty"), r.qty).bind(QStringLiteral("workday"), r.day).bindInt(QStringLiteral("flag"), r.flag);
        q.exec();
    }

    void remove(int id) {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("delete from kit_rows where id=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.exec();
    }

    int count() { return db.count(QStringLiteral("kit_rows")); }

    TempDb db;
};

inline QString allRowsSql() { return QStringLiteral("select * from kit_rows order by id"); }

} // namespace qz::test
