#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace qz::db {
class Connection;
}

namespace qz::ui {
class PickList;
}

// The vehicle pop-up lookup of the cost, ledger and parts windows: the user types
// part of a vehicle number (or name) into the window's vehicle edit and presses
// Enter; the matching vehicles of the register drop open under the edit, and a
// double click or Enter copies the number and the name into the window.
//
// Each window owns its lookup; the kinds differ in which vehicles they offer and
// which columns they show:
//
// | kind          | windows                                              | in use only (box) | owner's vehicles only            |
// |---------------|------------------------------------------------------|-------------------|----------------------------------|
// | CostEntry     | repairs, fuel, other expenses, insurance             | yes               | unless the user sees all rows    |
// | CostReport    | cost report selector, parts issue list               | no                | unless the user sees all rows    |
// | PartMovements | movements of one part                                | no                | no                               |
// | Deduction     | vehicle deduction statement                          | yes               | no; searches by number only      |
// | Payments      | monthly payment items                                | yes               | no                               |
// | OwnerLedger   | owner payments ledger                                | no                | unless all rows or grade A       |
//
// "In use" means the register's mark is "사용", empty or missing; vehicles marked
// "미사용" stay out while the window's box "미사용 차량 표시 안함" is ticked.
class VehicleLookup : public QObject {
    Q_OBJECT
public:
    enum class Kind { CostEntry, CostReport, PartMovements, Deduction, Payments, OwnerLedger };

    // carName may be null (no name edit). inUseOnly is the window's box; kinds
    // without the in-use filter ignore it. The lists live on the edits' form.
    VehicleLookup(Kind kind, QLineEdit *carNo, QLineEdit *carName, QCheckBox *inUseOnly, QObject *parent = nullptr);
    ~VehicleLookup() override;

    Kind kind() const { return m_kind; }
    // The list under the number edit and the one under the name edit (null without one).
    qz::ui::PickList *numberList() const { return m_number; }
    qz::ui::PickList *nameList() const { return m_name; }
    bool isOpen() const;
    void close();

    // The hint "여기에 엔터치세요" drawn in silver in the empty number edit. It is
    // the edit's placeholder, never its text, so no save can store it. It goes away
    // at a click or a key in either edit, and when removeHint() is called.
    void showHint();
    void removeHint();
    bool hintShown() const { return m_hint; }

    static QString HintText() { return QStringLiteral("여기에 엔터치세요"); }
    static QString FailMessage() { return QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"); }

    // The box "미사용 차량 표시 안함" as these windows have it: ticked from KELM.INI
    // [VESK] MISAYOUG (missing key: "YES"), and every click written back at once, so
    // that the windows opened afterwards start the same way.
    static QCheckBox *MakeInUseBox(QWidget *parent);

signals:
    // A vehicle was picked: the edits hold its number and name. The window moves
    // the focus on to its next field.
    void picked(const qz::ui::RowValues &row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qz::db::BoundSql statement(bool byName) const;
    bool ownerFilter() const;
    void setUp(qz::ui::PickList *list, bool byName);

    Kind m_kind;
    QPointer<QLineEdit> m_carNo;
    QPointer<QLineEdit> m_carName;
    QPointer<QCheckBox> m_inUseOnly;
    qz::ui::PickList *m_number = nullptr;
    qz::ui::PickList *m_name = nullptr;
    bool m_hint = false;
};

// The vehicle's name in the register, or nothing when the number is not registered.
// The number is compared as typed, blanks around it removed (ReadVehicleName).
std::optional<QString> RegisteredVehicleName(qz::db::Connection &conn, const QString &carNo);
