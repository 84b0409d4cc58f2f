#include "data/parts/PartStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QHash>


using qz::db::Query;

bool StockPasses(const PartStock &part, StockFilter filter) {
    switch (filter) {
    case StockFilter::All: return true;
    case StockFilter::Short: return part.stock() <= 0;
    case StockFilter::InStock: return part.stock() > 0;
    case StockFilter::BelowProper: return part.proper > part.stock();
    }
    return true;
}

QList<PartStock> StockAsOf(qz::db::Connection &conn, const QString &day, const QString &partClass) {
    const bool oneClass = !partClass.isEmpty();
    Query parts(conn, qz::db::kStatementKey, QStringLiteral("select SCODE, SNAME, SSIZE, coalesce(INIJAEGO, 0), coalesce(PROJAEGO, 0) from Bupum")
                          + (oneClass ? QStringLiteral(" where SBUNRYU=:CLS") : QString()) + QStringLiteral(" order by SCODE"));
    if (oneClass) parts.bind(QStringLiteral("CLS"), partClass);
    parts.open();
    QList<PartStock> out;
    QHash<QString, int> rowOf;
    out.reserve(parts.rowCount());
    rowOf.reserve(parts.rowCount());
    for (int r = 0; r < parts.rowCount(); ++r) {
        PartStock p;
        p.code = parts.at(r, 0).asText().trimmed();
        p.name = parts.at(r, 1).asText();
        p.size = parts.at(r, 2).asText();
        p.opening = parts.at(r, 3).asInt();
        p.proper = parts.at(r, 4).asInt();
        rowOf.insert(p.code, int(out.size()));
        out.append(p);
    }

    // One GROUP BY over every movement as a row of (part, in, out): each table is read
    // once and no join can fan one sum out by the other. An issue counts when a repair
    // row of its link is dated on or before the day; EXISTS, so a link that an older
    // database carries on two repair rows still counts once. Parts outside the class
    // asked for find no row above and are passed over.
    Query sums(conn, qz::db::kStatementKey, QStringLiteral("select SCODE, sum(I), sum(O) from ("
                                    " select SCODE, SNUM as I, 0 as O from BupumOrder where WorkDay<=:DAY"
                                    " union all select B.SCODE, 0, B.SNUM from BupumUse B"
                                    "  where exists (select 1 from CarFix A where A.ID=B.ID and A.WorkDay<=:DAY)"
                                    ") group by SCODE"));
    sums.bind(QStringLiteral("DAY"), day);
    sums.open();
    for (int r = 0; r < sums.rowCount(); ++r) {
        const auto it = rowOf.constFind(sums.at(r, 0).asText().trimmed());
        if (it == rowOf.constEnd()) continue;
        out[*it].bought = sums.at(r, 1).asInt();
        out[*it].issued = sums.at(r, 2).asInt();
    }
    return out;
}
