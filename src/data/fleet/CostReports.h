#pragma once

#include "data/fleet/CostRecords.h"
#include "platform/db/BoundSql.h"
#include "platform/db/Query.h"
#include "platform/report/RowSource.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// The period reports of the vehicle costs: which rows a report kind prints, in what
// order, and the rows themselves as the report forms and the spreadsheet read them.
//
// Kinds (the selector's "출력물 선택"): 0 repairs by in-date, 1 repairs by vehicle, 2 fuel
// by day, 3 fuel by vehicle, 4 other expenses by day, 5 other expenses by vehicle, 6 the
// three together.

// The selector's conditions, trimmed; an empty text sets no condition.
struct CostReportFilter {
    QString firstDay, lastDay;   // "YYYY-MM-DD"
    QString carNo;               // one vehicle
    QString text1;               // repairs: part of the repair text; fuel: the station; expenses: the item
    QString text2;               // repairs: the repair shop
    QString ownerId;             // only this user's rows (a user who does not see every row)
    bool byVehicle = false;      // vehicle first, else date first
};

// The table a kind prints, for kinds 0 to 5.
CostTable CostTableOfKind(int kind);
// Whether a kind groups by vehicle (1, 3, 5).
bool CostKindByVehicle(int kind);
// The date column the period searches: IbGoDay for repairs, WorkDay for the others.
QString CostPeriodField(CostTable table);
// The column a report of the table groups by.
QString CostGroupField(CostTable table, bool byVehicle);

// The statement of one table's rows. Rows are read from the cost table alone: a row
// whose vehicle was renamed or removed from the register, or never entered in it, still
// counts. The repair text matches anywhere (an escaped LIKE), the shop, the station and
// the item match whole values.
qz::db::BoundSql CostReportSql(CostTable table, const CostReportFilter &filter);

// "금월" and "전월": the first and the last day of the month of `reference`, the month's
// end from the calendar.
std::pair<QDate, QDate> MonthOf(const QDate &reference);
// "전월": the month before, with the day kept or lowered to that month's last day.
QDate PreviousMonthDay(const QDate &today);

// The rows of one table for a report and its spreadsheet: an open query and the rows of it
// that belong to the selection. LIKE compares CP949 bytes, where the end of one syllable and
// the start of the next can spell a third: a repair-text filter keeps only rows whose
// decoded text holds it as whole characters.
class CostRows : public qz::report::RowSource {
public:
    explicit CostRows(qz::db::Connection &conn) : m_q(conn) {}

    // Runs the statement; true when rows were found (else the query is closed).
    bool open(const qz::db::BoundSql &sql, const QString &wholeFixText = QString());
    void close();
    bool isOpen() const { return m_q.isOpen(); }
    qz::db::Query &query() { return m_q; }
    const qz::db::Query &query() const { return m_q; }

    // Values of the n-th selected row.
    qz::db::Field at(int row, const QString &field) const { return m_q.at(m_kept[size_t(row)], field); }
    qz::db::Field at(int row, int col) const { return m_q.at(m_kept[size_t(row)], col); }

    void first() override { m_pos = 0; }
    void next() override { if (m_pos < count()) ++m_pos; }
    bool eof() const override { return m_pos >= count(); }
    int fieldIndex(const QString &name) const override { return m_q.fieldIndex(name); }
    QVariant value(int field) const override;
    int position() const override { return m_pos; }
    void setPosition(int row) override { m_pos = qBound(0, row, count()); }
    int count() const override { return int(m_kept.size()); }

private:
    qz::db::Query m_q;
    std::vector<int> m_kept;
    int m_pos = 0;
};
