#pragma once

#include "platform/db/RowVersion.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The dispatch record (table CARMILE): the money rules that every writer keeps
// and the statements that write rows. Windows, bulk actions and the spreadsheet
// import all go through here so that a row is never written two ways.

// The two rules of value-added tax (10 %) on whole won.
//
// The dispatch rule, which the dispatch windows store in VATKEUM: half away from
// zero (15 -> 2, -5 -> -1, -15 -> -2).
qint64 DispatchVat(qint64 amount);
// The payable rule: Trunc(x * 0.1 + 0.5), the fraction dropped toward zero, so that
// negative halves round up (5 -> 1, 15 -> 2, 105 -> 11, -5 -> 0, -15 -> -1). A
// partner firm's tax on a statement and the owners' tax in the balance summaries
// are taken per dispatch row this way and then summed (two rows of 105 -> 22).
qint64 PayableVat(qint64 amount);
// The same rule as SQL over a money column, for sums the database takes per row:
// "Trunc((PayKeum*0.1)+0.5)". The column name is the program's own, never typed.
QString PayableVatSql(const QString &column);

// An amount that includes tax, split into net and tax (net rounded half up toward zero).
struct NetAndTax {
    qint64 net = 0;
    qint64 tax = 0;
};
NetAndTax SplitGross(qint64 gross);

// The receivable of billed amount R, VAT V and collected S: R + V when nothing was
// collected; R + V - S otherwise; with nothing billed a collection makes no sense
// and both the collected amount and the receivable become 0.
struct Receivable {
    qint64 collected = 0;
    qint64 receivable = 0;
};
Receivable RecalcReceivable(qint64 billed, qint64 vat, qint64 collected);

// Empty collection and payment dates are stored as this text; empty statement and
// tax-invoice dates as an empty text (NULL in copied rows).
inline QString EmptyPayDate() { return QStringLiteral("-  -"); }
// True for every stored form of "no date": NULL, "", "-  -", "    -  -  ".
bool IsEmptyDispatchDate(const QString &stored);

inline QString PaidMark() { return QStringLiteral("완료"); }

// One CARMILE row as the program writes it (every column but ID).
struct CarMileRow {
    QString StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo;
    qint64 CashKeum = 0, ReqKeum = 0, PayKeum = 0, CashFee = 0, ReqFee = 0;
    QString Bigo, UserNo, WorkMan, Baljuch;
    bool CVat = false;
    qint64 VatKeum = 0, SuKeum = 0, MisuKeum = 0;
    QString SuDay, PayDay;   // "-  -" when empty
    qint64 UnpayKeum = 0;
    QString SmBigo;
    bool PayVat = false;
    QString PayYn;           // "완료" or empty
    QString MyungDay, TaxDay;
};

// The row at `row` of a query over CARMILE (columns by name; missing newer columns read empty).
// A NULL text reads as a null QString, a stored '' as an empty one.
CarMileRow CarMileRowAt(const qz::db::Query &q, int row);

// The derived amounts of a row, as the entry fields keep them: VAT of the billed
// amount while VAT is charged, then the receivable. Run before every save so that
// a value typed without leaving its field cannot be stored stale.
void ApplyDispatchMoneyRules(CarMileRow &row);

// Writers. Each runs inside the caller's transaction and refuses to run without one, so
// that nothing a save or a bulk action writes is committed piece by piece. The insert
// returns the key the database assigned.
qint64 AddCarMile(qz::db::Connection &conn, const CarMileRow &row);

// The same insert for many rows with one prepared statement (a spreadsheet's
// thousands of rows). Statement and tax-invoice dates left empty are written as
// NULL when `emptyDatesNull` (rows that came from elsewhere), else as "".
class CarMileAdder {
public:
    explicit CarMileAdder(qz::db::Connection &conn, bool emptyDatesNull = false);
    ~CarMileAdder();
    CarMileAdder(const CarMileAdder &) = delete;
    CarMileAdder &operator=(const CarMileAdder &) = delete;
    qint64 add(const CarMileRow &row);

private:
    qz::db::Connection &m_conn;
    std::unique_ptr<qz::db::Query> m_q;
    bool m_emptyDatesNull;
};
// Every column but ID and USERNO of the row loaded in the state `loaded`; false when
// no row has that key any more. A row changed on another PC since it was loaded is
// left as it is (qz::db::ClaimLoadedRow throws its refusal). Both need the caller's
// transaction.
bool ChangeCarMile(qz::db::Connection &conn, qint64 id, qz::db::RowVersion loaded, const CarMileRow &row);
bool DeleteCarMile(qz::db::Connection &conn, qint64 id, qz::db::RowVersion loaded);
// The same dispatch on another day under a new key, created by `userNo`: its texts
// and dates written exactly as read (no trimming; NULL stays NULL), its amounts as
// they are; the statement and tax-invoice dates are not carried over (left NULL).
qint64 AddCarMileCopy(qz::db::Connection &conn, const CarMileRow &source, const QString &day, const QString &userNo);

// Bulk marks of the statistics window, one statement per key, all in the caller's
// transaction; `step` (when given) is called after each key. `ownerId`, when not
// empty, limits them to the rows that user created. Return the rows changed; a key
// whose row is gone (or not the owner's) changes nothing.
// Collected: SUKEUM = REQKEUM + VATKEUM, MISUKEUM = 0, SUDAY = day, on rows that
// still have a receivable; a row collected meanwhile keeps its date.
int MarkCarMileCollected(qz::db::Connection &conn, const QList<qint64> &ids, const QString &day,
                         const std::function<void()> &step = {}, const QString &ownerId = {});
// Paid: PAYDAY = day, PAYYN = "완료", on rows not marked paid yet (NULL counts as unpaid).
int MarkCarMilePaid(qz::db::Connection &conn, const QList<qint64> &ids, const QString &day,
                    const std::function<void()> &step = {}, const QString &ownerId = {});

// Deletes the ticked rows of a list, each only as the list showed it (its ID and the
// version the list's statement read): every row is claimed first
// (qz::db::ClaimShownRows), so that when any was changed on another PC since the list
// was read nothing is deleted and the refusal says how many; a row deleted meanwhile
// is simply gone. `step` and `ownerId` as above; returns the rows deleted.
int DeleteCarMileRows(qz::db::Connection &conn, const QList<qz::db::ShownRow> &rows, const std::function<void()> &step = {},
                      const QString &ownerId = {});

// ---- reads of the dispatch windows ----
// `owner`, when not empty, keeps them to the rows that user created.

// One day's rows for the daily window, each with its state as read (qz::db::RowVersionAt),
// which the entry fields keep for a save; by ID. Every column the table has at the time
// of the read (the statement is prepared anew each time).
void ReadCarMileDayList(qz::db::Query &q, const QString &day, const QString &owner);
// The same day's rows for the day sheet: every column, by client, then ID; prepared anew
// as well.
void ReadCarMileDaySheetList(qz::db::Query &q, const QString &day, const QString &owner);
// The one row the record editor shows, with its state as read; empty when it is gone
// (or not the owner's). The statement stays prepared while it is the same.
void ReadCarMileRowList(qz::db::Query &q, qint64 id, const QString &owner);
// Who created the row as it is stored now (USERNO, blanks removed); nothing when it is gone.
std::optional<QString> ReadCarMileOwner(qz::db::Connection &conn, qint64 id);
// Whether any dispatch is stored for the day.
bool IsDayDispatched(qz::db::Connection &conn, const QString &day);
