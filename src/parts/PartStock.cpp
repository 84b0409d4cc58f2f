#include "parts/PartStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"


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

static QString StockQuerySql(bool oneClass) {
    // One pass over each table: purchases and issues are summed per part before they
    // meet the register, so neither fans out the other; an issue counts when some
    // repair row of its link is dated on or before the day (EXISTS: a link that an
    // older database carries on two repair rows still counts once).
    return QStringLiteral(
               "select p.SCODE, p.SNAME, p.SSIZE, coalesce(p.INIJAEGO, 0), coalesce(p.PROJAEGO, 0), "
               "coalesce(o.N, 0), coalesce(u.N, 0) from Bupum p "
               "left join (select SCODE, sum(SNUM) as N from BupumOrder where WorkDay<=:DAY group by SCODE) o "
               "on o.SCODE=p.SCODE "
               "left join (select b.SCODE, sum(b.SNUM) as N from BupumUse b "
               "where exists (select 1 from CarFix a where a.ID=b.ID and a.WorkDay<=:DAY) group by b.SCODE) u "
               "on u.SCODE=p.SCODE")
           + (oneClass ? QStringLiteral(" where p.SBUNRYU=:CLS") : QString()) + QStringLiteral(" order by p.SCODE");
}

QList<PartStock> StockAsOf(qz::db::Connection &conn, const QString &day, const QString &partClass) {
    const bool oneClass = !partClass.isEmpty();
    Query q(conn, StockQuerySql(oneClass));
    q.bind(QStringLiteral("DAY"), day);
    if (oneClass) q.bind(QStringLiteral("CLS"), partClass);
    q.open();
    QList<PartStock> out;
    out.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r) {
        PartStock p;
        p.code = q.at(r, 0).asText().trimmed();
        p.name = q.at(r, 1).asText();
        p.size = q.at(r, 2).asText();
        p.opening = q.at(r, 3).asInt();
        p.proper = q.at(r, 4).asInt();
        p.bought = q.at(r, 5).asInt();
        p.issued = q.at(r, 6).asInt();
        out.append(p);
    }
    return out;
}
