#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The part register (Bupum) and its two small code lists, the part classes
// (BupumClass) and the suppliers (BupumCom). Parts carry their class and usual
// supplier by name; purchases (BupumOrder) and issues (BupumUse) copy the part's
// number, name, class and size when they are written. Every function works inside
// the caller's transaction.

struct PartRow {
    QString code;        // SCODE, upper case
    QString partClass;   // SBUNRYU
    QString name;        // SNAME
    QString size;        // SSIZE
    QString supplier;    // GUIPCHER, as typed (a supplier outside the list is kept)
    qint64 price = 0;    // MAEIPGA, won
    qint64 opening = 0;  // INIJAEGO
    qint64 proper = 0;   // PROJAEGO
};

std::optional<PartRow> ReadPart(qz::db::Connection &conn, const QString &code);
void AddPart(qz::db::Connection &conn, const PartRow &part);
// Writes the part that had `formerCode`, loaded in the state `loaded`. When its
// number changes, every purchase and issue that carried the former number takes the
// new number, name and size; otherwise they stay as they were. False when no part
// had `formerCode`. A part changed on another PC since it was loaded is left as it
// is (qz::db::ClaimLoadedRow throws its refusal).
bool ChangePart(qz::db::Connection &conn, const QString &formerCode, qz::db::RowVersion loaded, const PartRow &part);
// False when the part is gone; refused as above when it changed since it was loaded.
bool DeletePart(qz::db::Connection &conn, const QString &code, qz::db::RowVersion loaded);
// False when the part is gone.
bool ChangeClassOfPart(qz::db::Connection &conn, const QString &code, const QString &partClass);

// ---- the register's lists ----
// The order the register's list is read in: by class, by number or by name.
enum class PartListOrder { ByClass, ByNumber, ByName };
// Every part with all its columns and its state as read (qz::db::RowVersionAt), for a
// change or delete of the row the list shows.
void ReadPartList(qz::db::Query &q, PartListOrder order);

// What the register's find looks in: the name, the number or the size.
enum class PartFindBy { Name, Number, Size };
QString PartFindField(PartFindBy by);   // "SNAME", "SCODE", "SSIZE"
// SBUNRYU, SCODE, SNAME, SSIZE of the parts whose field holds the typed text, by that
// field. LIKE compares bytes: the caller keeps the rows that hold it as characters.
void ReadPartFindList(qz::db::Query &q, PartFindBy by, const QString &typed);

// The parts a name is picked from in the purchase and issue lines: SCODE, SNAME, SSIZE,
// MAEIPGA (whole won), SBUNRYU, GUIPCHER of the names like the pattern (:TEXT), by name;
// of one class when `partClass` is not empty.
qz::db::BoundSql PartPickSql(const QString &partClass = QString());

// The parts the lists pick one part from (SCODE, SNAME, SSIZE; with the price and the
// opening stock when asked), by name and number.
enum class PartChoiceColumns { Plain, WithPriceAndStock };
void ReadPartChoiceList(qz::db::Query &q, PartChoiceColumns columns);

// Purchase and issue rows that carry the part's number: such a part stays.
struct PartMovements {
    int purchases = 0;
    int issues = 0;
    bool any() const { return purchases > 0 || issues > 0; }
};
PartMovements ReadPartMovements(qz::db::Connection &conn, const QString &code);
QString PartInUseMessage(const PartMovements &m);

// ---- classes ----
QStringList ReadPartClassNames(qz::db::Connection &conn);   // by name
// The classes as a list (BUPUMCLASS), by name.
void ReadPartClassList(qz::db::Query &q);
void AddPartClass(qz::db::Connection &conn, const QString &name);
// Renames the class and the parts that carry it; false when `from` is gone.
bool ChangePartClass(qz::db::Connection &conn, const QString &from, const QString &to);
bool IsPartClassInUse(qz::db::Connection &conn, const QString &name);
bool DeletePartClass(qz::db::Connection &conn, const QString &name);

// ---- suppliers ----
QStringList ReadSupplierNames(qz::db::Connection &conn);   // every name once, by name

// The registered part a purchase or issue line names: the part of the picked
// number, or, when none was picked, the one part that bears the typed name.
// `refusal` says why there is none (no such part, or several of that name).
// The part stays locked till the save's transaction ends, so that a delete or a
// renumbering of it on another PC cannot pass the line being written.
std::optional<PartRow> FindPickedPart(qz::db::Connection &conn, const QString &pickedCode, const QString &typedName,
                                      QString *refusal);
QString PartNameNotRegistered();   // "지금 부품은 등록이 안되었습니다. ..."
QString PartCodeNotRegistered();   // "지금 부품코드는 등록이 안되었습니다. ..."
// A part named by typing where it must be taken from the pick list.
QString ChoosePartFromListText();  // "부품명을 입력하고 엔터키를 눌러 목록에서 부품을 선택하세요."
