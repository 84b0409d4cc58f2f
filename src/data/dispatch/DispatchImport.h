#pragma once

#include "data/dispatch/CarMileRecord.h"
#include "platform/sheet/SheetReader.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace qz::db {
class Connection;
}

// The upload of a dispatch spreadsheet: the sheet's titles found, every row
// checked before anything is written, then clients and vehicles looked up (or
// added) and the dispatch rows written, all in the caller's one transaction.
struct DispatchImportOptions {
    bool fixedDay = false;   // every row gets `day` (the sheet needs no date column)
    QDate day;
    bool addVehicles = true; // vehicles not registered yet are added
    bool vatOnTop = true;    // VAT on top of the billed amount
    QString userId;          // the creator of the rows written
};

class DispatchImport {
public:
    // The titles, in the order they are looked for.
    static const QStringList &Titles();
    // A client's name as the import takes it: every blank removed, each "㈜" as "(주)".
    static QString ClientNameOf(const QString &cell);
    // Blanks removed, trimmed: vehicle numbers, tonnage and the other short texts.
    static QString WithoutBlanks(const QString &cell);
    // How names are compared with the registers: as taken above, so that a name
    // registered with a blank or a "㈜" is found again.
    static QString NameKey(const QString &name);

    // Checks the sheet (row 0 its titles) and the options before anything is
    // written, reading the registers and the columns' widths. Returns the message
    // of the first problem, empty when there is none; `dayAtFault` tells that the
    // date box's day is the problem. Database errors are thrown.
    QString check(const qz::sheet::SheetTable &sheet, const DispatchImportOptions &options, qz::db::Connection &conn,
                  bool *dayAtFault = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    // Whether every row is stored already: a dispatch of the same day, client (as
    // registered), vehicle and billed amount. A new client makes it false.
    bool allStoredAlready(qz::db::Connection &conn) const;

    // Adds every checked row inside the caller's transaction (refused without one).
    // `step` is told after each row. On an exception, failedRow() (counted as in the
    // messages, 1 being the sheet's second row), failedTitle() (the sheet's column being written: the
    // client or vehicle added, or the column the engine named when the dispatch row
    // itself was refused, "배차자료" when it named none) and failedClientCell() (the
    // row's client cell as read) say where.
    void addRows(qz::db::Connection &conn, const std::function<void()> &step = {});
    int failedRow() const { return m_failedRow; }
    QString failedTitle() const { return m_failedTitle; }
    QString failedClientCell() const;
    int clientsAdded() const { return m_clientsAdded; }
    int vehiclesAdded() const { return m_vehiclesAdded; }

private:
    struct Row {
        int n = 0;
        QString clientCell;   // as read from the sheet
        QString client;       // as taken (blanks removed, "㈜" replaced)
        QString car;
        CarMileRow row;
    };
    struct Registered {
        QString name;   // as stored
        QString key;    // CUSTNO of a client
    };
    // A name looked up as stored first, then by its key.
    static const Registered *find(const QHash<QString, Registered> &exact, const QHash<QString, Registered> &byKey,
                                  const QString &name);
    void loadRegisters(qz::db::Connection &conn);

    DispatchImportOptions m_options;
    QList<Row> m_rows;
    QHash<QString, Registered> m_clients, m_clientKeys, m_cars, m_carKeys;
    int m_failedRow = 0;
    QString m_failedTitle;
    int m_clientsAdded = 0;
    int m_vehiclesAdded = 0;
};
