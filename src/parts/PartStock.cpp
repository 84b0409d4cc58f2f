#include "parts/PartStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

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
    const auto bindClass = [&](Query &q) {
        if (oneClass) q.bind(QStringLiteral("CLS"), partClass);
    };

    Query parts(conn, QStringLiteral("select SCODE, SNAME, SSIZE, INIJAEGO, PROJAEGO from Bupum")
                          + (oneClass ? QStringLiteral(" where SBUNRYU=:CLS") : QString()) + QStringLiteral(" order by SCODE"));
    bindClass(parts);
    parts.open();
    QList<PartStock> out;
    QHash<QString, int> rowOf;
    out.reserve(parts.rowCount());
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

    const QString classOfPart = oneClass ? QStringLiteral(" and C.SBUNRYU=:CLS") : QString();
    const auto add = [&](const QString &sql, qint64 PartStock::*figure) {
        Query q(conn, sql);
        q.bind(QStringLiteral("DAY"), day);
        bindClass(q);
        q.open();
        for (int r = 0; r < q.rowCount(); ++r) {
            const auto it = rowOf.constFind(q.at(r, 0).asText().trimmed());
            if (it != rowOf.constEnd()) out[*it].*figure += q.at(r, 1).asInt();
        }
    };
    add(QStringLiteral("select B.SCODE, sum(B.SNUM) from CarFix A join BupumUse B on A.ID=B.ID join Bupum C on B.SCODE=C.SCODE "
                       "where A.WorkDay<=:DAY") + classOfPart + QStringLiteral(" group by B.SCODE"),
        &PartStock::issued);
    add(QStringLiteral("select B.SCODE, sum(B.SNUM) from BupumOrder B join Bupum C on B.SCODE=C.SCODE where B.WorkDay<=:DAY")
            + classOfPart + QStringLiteral(" group by B.SCODE"),
        &PartStock::bought);
    return out;
}
