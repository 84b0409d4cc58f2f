#pragma once

#include <QList>
#include <QString>

namespace qz::db {
class Connection;
}

// Stock is never stored: it is the opening stock of the part register, plus the
// purchases, less the parts issued to repairs, up to a date. An issue counts on
// its repair's work date (not its own), and an issue whose link matches no repair
// does not count. Purchases and issues of every user count.

struct PartStock {
    QString code;
    QString name;
    QString size;
    qint64 opening = 0;   // INIJAEGO
    qint64 bought = 0;    // purchases up to the date
    qint64 issued = 0;    // issues up to the date
    qint64 proper = 0;    // PROJAEGO

    qint64 received() const { return opening + bought; }   // what came in, opening stock included
    qint64 stock() const { return opening + bought - issued; }
};

enum class StockFilter {
    All,
    Short,         // nothing left (stock 0 or below)
    InStock,       // some left
    BelowProper,   // less than the proper stock level
};

bool StockPasses(const PartStock &part, StockFilter filter);

// Every part (of the class, when one is given; the class the register gives it
// now) by part number, with its figures as of `day` ("YYYY-MM-DD").
QList<PartStock> StockAsOf(qz::db::Connection &conn, const QString &day, const QString &partClass = {});

