/*
 * Opens a due-date list of inspections or insurance contracts for a period. The list's kind
 * selects a fixed set of column names, which are spliced into one statement. The statement keeps,
 * per vehicle, the rows that carry the vehicle's latest date of that kind within the period.
 */
#include "data/fleet/ExpiryLists.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

void ReadExpiryList(qz::db::Query &q, ExpiryKind kind, const QString &from, const QString &to, const QString &owner) {
    // The columns come from a fixed table by kind; every value is a parameter.
    struct Source {
        const char *table, *date, *start, *end, *name, *tel, *order;
    };
    // The entries are indexed by int(kind), in the enum's order. The inspection entry uses JangSo
    // for both NAME and TEL.
    static const Source sources[] = {
        {"CarCheck", "EndDay", "StartDay", "EndDay", "JangSo", "JangSo", "EndDay"},
        {"BoHeom", "GiGanDate2", "GiGanDate1", "GiGanDate2", "InSuCompany", "InSuTel", "GiGanDate2"},
        {"BoHeom", "BunNabDate", "BunNabDate", "GiGanDate2", "InSuCompany", "InSuTel", "BunNabDate"},
    };
    const Source &s = sources[int(kind)];
    const auto l = [](const char *t) { return QString::fromLatin1(t); };
    // The subquery finds each vehicle's largest date inside the period. The join then returns
    // every row of that vehicle with that date, so two rows on the same date both appear.
    const QString sql =
        QStringLiteral("Select A.CarNo, A.%1 as StartDay, A.%2 as EndDay, A.%3 as Name, A.%4 as Tel From %5 A, "
                       "(Select CarNo as MCarNo, Max(%6) as MaxDay from %5 where %6>=:DAY1 and %6<=:DAY2%7 "
                       "Group By CarNo) B where A.CarNo=B.MCarNo and A.%6=B.MaxDay%9 order by A.%8, A.CarNo")
            .arg(l(s.start), l(s.end), l(s.name), l(s.tel), l(s.table), l(s.date), qz::db::OwnerFilter(owner), l(s.order),
                 qz::db::OwnerFilter(owner, QStringLiteral("A.UserNo")));
    q.close();
    // The text is reset only when it differs, so a repeat of the same kind and owner keeps the
    // statement already set.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("DAY1"), from).bind(QStringLiteral("DAY2"), to);
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
}
