/*
 * Reads the parts store's lists without writing. A period preset becomes a PartPeriod of
 * "YYYY-MM-DD" texts. Conditions turns that period and the filters into bound where clauses,
 * joined with "and", for the purchase list, the issue list and the queries of one part's
 * movements. TotalsOf sums an open list. MovementsOfOnePart reads the register row, the latest
 * price, and the day totals of purchases and of issues per vehicle. Over all dates it also gives
 * the opening stock and the stock.
 */
#include "data/parts/PartLists.h"

#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <algorithm>

using qz::db::Query;

QString BadDateMessage() { return QStringLiteral("날짜를 바르게 입력하세요"); }

std::optional<PartPeriod> PeriodPresetCondition(PeriodPreset preset, const QDate &reference, const QDate &rangeFrom,
                                                const QDate &rangeTo, QString *refusal) {
    // `refusal` may be null; the message is then dropped, and only the empty result tells the
    // refusal.
    const auto refuse = [&]() -> std::optional<PartPeriod> {
        if (refusal) *refusal = BadDateMessage();
        return std::nullopt;
    };
    PartPeriod p;
    p.preset = preset;
    switch (preset) {
    case PeriodPreset::All:
        return p;
    case PeriodPreset::Today:
        if (!reference.isValid()) return refuse();
        // Today is a one-day range, so from and to are the same text.
        p.from = p.to = qz::db::dateText(reference);
        return p;
    case PeriodPreset::Month:
        if (!reference.isValid()) return refuse();
        // The calendar knows the month's end (2100 has no 29 February).
        p.from = qz::db::dateText(QDate(reference.year(), reference.month(), 1));
        // A reference of 2024-02-10 gives 2024-02-01 to 2024-02-29.
        p.to = qz::db::dateText(QDate(reference.year(), reference.month(), reference.daysInMonth()));
        return p;
    case PeriodPreset::Range:
        // Not compared: a range that starts after its end lists nothing.
        if (!rangeFrom.isValid() || !rangeTo.isValid()) return refuse();
        p.from = qz::db::dateText(rangeFrom);
        p.to = qz::db::dateText(rangeTo);
        return p;
    }
    // Reached only for a value outside the four presets, which is refused like a bad date.
    return refuse();
}

QString PeriodLabel(const PartPeriod &period) {
    switch (period.preset) {
    case PeriodPreset::All: return QStringLiteral("기간 : 전체");
    case PeriodPreset::Today: return QStringLiteral("기간 : ") + period.from;
    // Month and Range both print as from ~ to.
    default: return QStringLiteral("기간 : %1 ~ %2").arg(period.from, period.to);
    }
}

namespace {

// The conditions of a list, each with its bound values; joined with "and".
struct Conditions {
    QStringList parts;
    QList<std::pair<QString, QString>> values;

    // An empty `param` adds the condition alone, with no bound value, as for the fixed exists
    // clause of the issue list.
    void add(const QString &condition, const QString &param = {}, const QString &value = {}) {
        parts << condition;
        if (!param.isEmpty()) values.append({param, value});
    }
    // The parameter names are fixed, so one Conditions holds at most one period. Dates compare as
    // text, which in the "YYYY-MM-DD" form orders like the dates.
    void during(const PartPeriod &p, const QString &column) {
        if (p.all()) return;
        add(column + QStringLiteral(">=:FROMDAY"), QStringLiteral("FROMDAY"), p.from);
        add(column + QStringLiteral("<=:TODAY"), QStringLiteral("TODAY"), p.to);
    }
    // With no conditions there is no where clause, and the list is unfiltered.
    QString where() const { return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and ")); }
    void bind(Query &q) const {
        for (const auto &[param, value] : values) q.bind(param, value);
    }
};

} // namespace

void OpenPurchaseList(Query &list, const PurchaseListFilter &filter) {
    Conditions c;
    c.during(filter.period, QStringLiteral("WorkDay"));
    if (!filter.supplierCode.isEmpty()) c.add(QStringLiteral("CUSTNO=:CUSTNO"), QStringLiteral("CUSTNO"), filter.supplierCode);
    if (!filter.partCode.isEmpty()) c.add(QStringLiteral("SCODE=:SCODE"), QStringLiteral("SCODE"), filter.partCode);
    list.close();
    // ORDERID last keeps lines of the same day and name in the order they were entered.
    list.setSql(qz::db::kStatementKey, QStringLiteral("select WORKDAY, SCODE, SNAME, CUSTCOM, SSIZE, SDANGA, SNUM, SKEUM from BupumOrder") + c.where()
                + QStringLiteral(" order by WorkDay, SNAME, ORDERID"));
    c.bind(list);
    list.open();
}

void OpenIssueList(Query &list, const IssueListFilter &filter) {
    Conditions c;
    // A link carried by two repair rows (older databases allowed it) still lists its issue once.
    c.add(QStringLiteral("exists (select 1 from CarFix a where a.ID=b.ID)"));
    // The period bounds the issue row's own WorkDay, not the repair's.
    c.during(filter.period, QStringLiteral("b.WorkDay"));
    if (!filter.carNo.isEmpty()) c.add(QStringLiteral("b.CarNo=:CARNO"), QStringLiteral("CARNO"), filter.carNo);
    if (!filter.partCode.isEmpty()) c.add(QStringLiteral("b.SCODE=:SCODE"), QStringLiteral("SCODE"), filter.partCode);
    if (!filter.userNo.isEmpty()) c.add(QStringLiteral("b.userno=:USERNO"), QStringLiteral("USERNO"), filter.userNo);
    list.close();
    list.setSql(qz::db::kStatementKey, QStringLiteral("select b.WORKDAY, b.SCODE, b.SNAME, b.SSIZE, b.SNUM, b.SDANGA, b.SKEUM, b.CARNO from BupumUse b")
                + c.where() + QStringLiteral(" order by b.WorkDay, b.SNAME, b.USEID"));
    c.bind(list);
    list.open();
}

ListTotals TotalsOf(const Query &list) {
    ListTotals t;
    // A closed list gives zero totals.
    if (!list.isOpen()) return t;
    const int num = list.fieldIndex(QStringLiteral("SNUM")), amount = list.fieldIndex(QStringLiteral("SKEUM"));
    // Older databases hold amounts with fractions of a won: they are added as stored
    // and the sum is rounded once, as the printout's sum is.
    qint64 hundredths = 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        t.quantity += list.at(r, num).asInt();
        hundredths += list.at(r, amount).asHundredths();
    }
    // Rounds half away from zero, since integer division truncates: 12350 hundredths give 124,
    // -12350 give -124, and 12349 give 123.
    t.amount = (hundredths + (hundredths < 0 ? -50 : 50)) / 100;
    return t;
}

PartMovementsResult MovementsOfOnePart(qz::db::Connection &conn, const PartPeriod &period, const QString &code,
                                       const QString &userNo) {
    PartMovementsResult out;
    QString name;
    {
        // A part missing from the register leaves `registered` false, the price 0 and the name
        // empty.
        Query part(conn, qz::db::kStatementKey, QStringLiteral("select SNAME, MAEIPGA, INIJAEGO from Bupum where SCODE=:SCODE"));
        part.bind(QStringLiteral("SCODE"), code);
        part.open();
        if (!part.isEmpty()) {
            out.registered = true;
            name = part.at(0, 0).asText();
            // The register's purchase price stands only when the period has no purchase line of
            // the part.
            out.price = part.at(0, 1).asMoney();
            // The opening stock is read only over all dates; within a period it stays unset.
            if (period.all()) out.opening = part.at(0, 2).asInt();
        }
    }
    Conditions c;
    // `c` holds the part and the period, and it is bound to each query below.
    c.add(QStringLiteral("SCODE=:SCODE"), QStringLiteral("SCODE"), code);
    c.during(period, QStringLiteral("WorkDay"));

    // The latest purchase price; two lines on the latest day: the one entered last.
    {
        Query price(conn, qz::db::kStatementKey, QStringLiteral("select first 1 SDANGA from BupumOrder") + c.where()
                              + QStringLiteral(" order by WorkDay desc, ORDERID desc"));
        c.bind(price);
        price.open();
        if (!price.isEmpty()) out.price = price.at(0, 0).asMoney();
    }
    Query bought(conn, qz::db::kStatementKey, QStringLiteral("select WorkDay, sum(SNUM) from BupumOrder") + c.where()
                           + QStringLiteral(" group by WorkDay"));
    c.bind(bought);
    bought.open();
    // One line for each day with purchases, priced with the latest price already read; the issued
    // quantity and the vehicle stay empty.
    for (int r = 0; r < bought.rowCount(); ++r)
        out.lines.append({bought.at(r, 0).asText(), code, name, out.price, bought.at(r, 1).asInt(), 0, QString()});

    Conditions own = c;
    // The user is added to a copy, so purchases are never filtered by user.
    if (!userNo.isEmpty()) own.add(QStringLiteral("userno=:USERNO"), QStringLiteral("USERNO"), userNo);
    Query issued(conn, qz::db::kStatementKey, QStringLiteral("select WorkDay, CarNo, sum(SNUM) from BupumUse") + own.where()
                           + QStringLiteral(" group by WorkDay, CarNo"));
    own.bind(issued);
    issued.open();
    // One line for each day and vehicle, summing that day's issues of the part to that vehicle.
    for (int r = 0; r < issued.rowCount(); ++r)
        out.lines.append({issued.at(r, 0).asText(), code, name, out.price, 0, issued.at(r, 2).asInt(), issued.at(r, 1).asText()});

    // The stable sort keeps purchases, appended first, ahead of the same day's issues.
    std::stable_sort(out.lines.begin(), out.lines.end(), [](const MovementLine &a, const MovementLine &b) { return a.day < b.day; });
    for (const MovementLine &l : out.lines) {
        out.bought += l.bought;
        out.issued += l.issued;
    }
    if (period.all()) {
        // Without a user filter, the listed issues already cover every user over all dates.
        qint64 allIssued = out.issued;
        if (!userNo.isEmpty()) {
            // The stock is the part's, not the user's: every user's issues leave the store.
            Query every(conn, qz::db::kStatementKey, QStringLiteral("select sum(SNUM) from BupumUse where SCODE=:SCODE"));
            every.bind(QStringLiteral("SCODE"), code);
            every.open();
            allIssued = every.at(0, 0).asInt();
        }
        // An unregistered part counts from an opening of 0, which is then also shown.
        out.opening = out.opening.value_or(0);
        // An opening of 10, 5 bought and 3 issued give a stock of 12.
        out.stock = *out.opening + out.bought - allIssued;
    }
    return out;
}
