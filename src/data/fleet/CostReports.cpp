/*
 * Builds the statement for one cost table from a report kind and the selector's filter, and serves
 * its result to the report forms through CostRows. CostReportSql takes its identifiers from
 * CostTableName and CostPeriodField and binds every value as a parameter. CostRows::open runs the
 * statement and keeps the indexes of the rows that pass the whole-character repair-text check. The
 * RowSource cursor then walks only those kept indexes.
 */
#include "data/fleet/CostReports.h"

#include "platform/db/Formats.h"
#include "platform/db/key/StatementKey.h"


using qz::db::BoundSql;

// Any kind outside 2 to 5, kind 6 included, falls back to repairs. Kind 3 gives fuel, and
// CostKindByVehicle(3) is true.
CostTable CostTableOfKind(int kind) {
    if (kind == 2 || kind == 3) return CostTable::Fuel;
    if (kind == 4 || kind == 5) return CostTable::Expenses;
    return CostTable::Repairs;
}

bool CostKindByVehicle(int kind) { return kind == 1 || kind == 3 || kind == 5; }

QString CostPeriodField(CostTable table) {
    return table == CostTable::Repairs ? QStringLiteral("IbGoDay") : QStringLiteral("WorkDay");
}

QString CostGroupField(CostTable table, bool byVehicle) {
    return byVehicle ? QStringLiteral("CarNo") : CostPeriodField(table);
}

BoundSql CostReportSql(CostTable table, const CostReportFilter &f) {
    // Identifiers come from this function alone; every value is a parameter.
    const QString day = CostPeriodField(table);
    BoundSql s(qz::db::kStatementKey);
    QString &sql = s.sqlText(qz::db::kStatementKey);
    qz::db::BoundSql::Params &params = s.values(qz::db::kStatementKey);
    sql = QStringLiteral("Select A.* From %1 A Where A.%2>=:FIRSTDAY and A.%2<=:LASTDAY").arg(CostTableName(table), day);
    params = {{QStringLiteral("FIRSTDAY"), f.firstDay.trimmed()}, {QStringLiteral("LASTDAY"), f.lastDay.trimmed()}};
    const auto equal = [&sql, &params](const char *column, const char *param, const QString &value) {
        if (value.trimmed().isEmpty()) return;
        sql += QStringLiteral(" and A.%1=:%2").arg(QLatin1String(column), QLatin1String(param));
        params.append({QString::fromLatin1(param), value.trimmed()});
    };
    equal("CarNo", "CARNO", f.carNo);
    switch (table) {
    case CostTable::Repairs:
        equal("FixCompany", "SHOP", f.text2);
        // The repair text matches anywhere in the row's text, with backslash as the LIKE escape
        // for likeContaining's pattern. open() later rechecks each row against whole characters.
        if (!f.text1.trimmed().isEmpty()) {
            sql += QStringLiteral(" and A.Fix like :FIX escape '\\'");
            params.append({QStringLiteral("FIX"), qz::db::likeContaining(f.text1)});
        }
        break;
    case CostTable::Fuel: equal("OilCompany", "STATION", f.text1); break;
    case CostTable::Expenses: equal("FeeList", "ITEM", f.text1); break;
    }
    equal("userno", "USERNO", f.ownerId);
    // By vehicle, rows sort on CarNo and then the date. Otherwise they sort on the date and then
    // CarNo.
    sql += f.byVehicle ? QStringLiteral(" Order by A.CarNo, A.%1").arg(day) : QStringLiteral(" Order by A.%1, A.CarNo").arg(day);
    return s;
}

std::pair<QDate, QDate> MonthOf(const QDate &reference) {
    const QDate first(reference.year(), reference.month(), 1);
    // The last day is day 1 plus daysInMonth minus 1, so a 30-day month ends at day 1 plus 29.
    return {first, first.addDays(first.daysInMonth() - 1)};
}

// QDate::addMonths lowers a day that the earlier month lacks: day 31 before a 30-day month becomes
// day 30.
QDate PreviousMonthDay(const QDate &today) { return today.addMonths(-1); }

bool CostRows::open(const BoundSql &sql, const QString &wholeFixText) {
    close();
    sql.applyTo(m_q);
    m_q.open();
    // The index is -1 when no whole-text filter is given, so every row is kept.
    const int fix = wholeFixText.trimmed().isEmpty() ? -1 : m_q.fieldIndex(QStringLiteral("FIX"));
    m_kept.reserve(size_t(m_q.rowCount()));
    for (int r = 0; r < m_q.rowCount(); ++r)
        if (fix < 0 || qz::db::holdsText(m_q.at(r, fix).asText(), wholeFixText)) m_kept.push_back(r);
    // With no kept rows the query is closed, so isOpen() is false after a false return.
    if (m_kept.empty()) {
        close();
        return false;
    }
    return true;
}

void CostRows::close() {
    m_q.close();
    m_kept.clear();
    m_pos = 0;
}

// Past the last kept row, or for a negative field index, the result is an empty QVariant.
QVariant CostRows::value(int field) const {
    if (m_pos >= count() || field < 0) return {};
    return m_q.at(m_kept[size_t(m_pos)], field).asVariant();
}
