/*
 * Reads what the owners' deduction windows show. The statement of one vehicle takes its heading
 * from the vehicle register, then per-item sums of CarPay as paid lines and of CarFee as deducted
 * lines, all in one read-only snapshot. The month table first collects every CarFee item as a
 * column, keyed case-folded, and the vehicle details by number. It then walks per-vehicle,
 * per-item sums ordered by vehicle number, starting a row whenever the number changes.
 */
#include "data/accounts/Deductions.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QHash>

using qz::db::Connection;
using qz::db::Query;

QString ShortYearMonth(const QString &year, const QString &month) {
    // mid(2, 2) takes the third and fourth characters, so "2024" and "05" give "24년 05월".
    return year.mid(2, 2) + QStringLiteral("년 ") + month + QStringLiteral("월");
}

QString DeductionStatement::title() const { return ShortYearMonth(year, month) + QStringLiteral(" 공제 내역서"); }

DeductionStatement ReadDeductionStatement(Connection &conn, const QString &carNo, const QString &year,
                                          const QString &month) {
    DeductionStatement s;
    s.carNo = carNo;
    s.year = year;
    s.month = month;
    // "YYYY-MM", the form BalMonth is matched against on both sides.
    const QString balMonth = year + u'-' + month;
    // One snapshot: both sides and the heading agree while other PCs save.
    qz::db::Transaction t(conn, qz::db::TransactionMode::ReadOnlySnapshot);
    {
        // "first 1" keeps a single register row; with none, workSpot and boss stay empty.
        Query car(conn, qz::db::kStatementKey, QStringLiteral("select first 1 WorkSpot, Boss from Car where CarNo=:CARNO"));
        car.bind(QStringLiteral("CARNO"), carNo);
        car.open();
        if (!car.isEmpty()) {
            s.workSpot = car.at(0, 0).asText().trimmed();
            s.boss = car.at(0, 1).asText().trimmed();
        }
    }
    // The calls below run CarPay first, which is why payment lines come before deduction lines.
    const auto side = [&](const QString &table, bool paid) {
        Query q(conn, qz::db::kStatementKey, QStringLiteral("select FeeList, Sum(Fee) from %1 where BalMonth=:MONTH and CarNo=:CARNO "
                                     "and FeeList<>:SKIP Group by FeeList Order by FeeList")
                          .arg(table));
        q.bind(QStringLiteral("MONTH"), balMonth);
        q.bind(QStringLiteral("CARNO"), carNo);
        // The excluded item is bound as a parameter, not written into the SQL.
        q.bind(QStringLiteral("SKIP"), QStringLiteral("전월미수"));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r) {
            DeductionLine line;
            line.item = q.at(r, 0).asText();
            const qint64 amount = q.at(r, 1).asMoney();
            if (paid) {
                line.paid = amount;
                s.paidTotal += amount;
            } else {
                line.deducted = amount;
                s.deductedTotal += amount;
            }
            s.lines.push_back(line);
        }
    };
    side(QStringLiteral("CarPay"), true);
    side(QStringLiteral("CarFee"), false);
    // Ends the read-only snapshot after both sides are read.
    t.commit();
    return s;
}

QString DeductionItemKey(const QString &item) { return item.trimmed().toCaseFolded(); }

std::vector<qint64> DeductionTable::columnSums() const {
    // One slot per item plus one for the total, e.g. 3 items give 4 sums, the last being the sum
    // of the row totals.
    std::vector<qint64> sums(size_t(items.size()) + 1, 0);
    for (const DeductionTableRow &row : rows) {
        // An empty cell adds 0.
        for (size_t c = 0; c < row.cells.size(); ++c) sums[c] += row.cells[c].value_or(0);
        sums.back() += row.total;
    }
    return sums;
}

// Recomputes every column sum to take the last one.
qint64 DeductionTable::grandTotal() const { return columnSums().back(); }

DeductionTable ReadDeductionTable(Connection &conn, const QString &year, const QString &month,
                                  const std::function<void(int, int)> &step) {
    DeductionTable table;
    qz::db::Transaction t(conn, qz::db::TransactionMode::ReadOnlySnapshot);

    // The columns: every item ever used, found again by the same key.
    QHash<QString, int> columnOf;
    {
        Query items(conn, qz::db::kStatementKey, QStringLiteral("select FeeList from CarFee where not((FeeList='') or (FeeList is null)) "
                                         "order by FeeList"));
        items.open();
        for (int r = 0; r < items.rowCount(); ++r) {
            const QString name = items.at(r, 0).asText().trimmed();
            const QString key = DeductionItemKey(name);
            // Names that trim and fold to the same key share one column, e.g. "Fuel" and "fuel "
            // give one column headed "Fuel"; blank names are skipped.
            if (key.isEmpty() || columnOf.contains(key)) continue;
            columnOf.insert(key, int(table.items.size()));
            table.items << name;
        }
    }

    struct CarDetails {
        QString workSpot, carJu, boss, ton;
    };
    QHash<QString, CarDetails> cars;
    {
        Query car(conn, qz::db::kStatementKey, QStringLiteral("select CarNo, WorkSpot, CarJu, Boss, Ton from Car"));
        car.open();
        for (int r = 0; r < car.rowCount(); ++r) {
            const QString no = car.at(r, 0).asText();
            // A number listed twice in the register keeps its first row's details.
            if (cars.contains(no)) continue;
            cars.insert(no, {car.at(r, 1).asText(), car.at(r, 2).asText(), car.at(r, 3).asText(), car.at(r, 4).asText()});
        }
    }

    Query sums(conn, qz::db::kStatementKey, QStringLiteral("Select CarNo, FeeList, Sum(Fee) as FeeHap From CarFee "
                                    "Where WorkDay>=:FROMDAY and WorkDay<=:TODAY "
                                    "and Not((FeeList='') or (FeeList is null)) Group By CarNo, FeeList "
                                    "Order By CarNo, FeeList"));
    sums.bind(QStringLiteral("FROMDAY"), year + u'-' + month + QStringLiteral("-01"));
    // The text bound "-31" closes any month, since work days are compared as text.
    sums.bind(QStringLiteral("TODAY"), year + u'-' + month + QStringLiteral("-31"));
    sums.open();
    const int n = sums.rowCount();
    QString previous;
    bool any = false;
    for (int r = 0; r < n; ++r) {
        const QString carNo = sums.at(r, 0).asText();
        // Rows arrive ordered by CarNo, so a new table row starts each time the number changes;
        // `any` makes the first sum open a row even when its number is empty.
        if (!any || carNo != previous) {
            DeductionTableRow row;
            row.carNo = carNo;
            // One unset optional per item column; a cell stays unset unless the vehicle has an
            // amount for it.
            row.cells.resize(size_t(table.items.size()));
            const auto found = cars.constFind(carNo);
            if (found != cars.constEnd()) {
                row.workSpot = found->workSpot;
                row.carJu = found->carJu;
                row.boss = found->boss;
                row.ton = found->ton;
            }
            table.rows.push_back(std::move(row));
            previous = carNo;
            any = true;
        }
        DeductionTableRow &row = table.rows.back();
        const qint64 amount = sums.at(r, 2).asMoney();
        // Items grouped apart by the SQL, e.g. "Fuel" and "fuel", fold to the same key, so the
        // cell adds to any amount already there.
        const auto column = columnOf.constFind(DeductionItemKey(sums.at(r, 1).asText()));
        // Every item of the month was among those read above, in the same snapshot.
        if (column != columnOf.constEnd()) {
            std::optional<qint64> &cell = row.cells[size_t(*column)];
            cell = cell.value_or(0) + amount;
            row.total += amount;
        }
        // Reports progress once per sum row, from step(1, n) to step(n, n).
        if (step) step(r + 1, n);
    }
    t.commit();
    return table;
}
