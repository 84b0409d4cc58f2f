/*
 * Sets up the vehicle pick-lists of a window's number and name edits. The Kind chooses the grid
 * columns, the fields the statement reads, and whether the owner and in-use filters apply.
 * statement() builds the SQL from these, and each list builds it again before every search, so
 * later changes of the box or the login take effect. A pick copies the number and the name into
 * the edits, then passes the row on. The silver hint is a placeholder that the event filter
 * removes at the first click or key.
 */
#include "registers/VehicleLookup.h"

#include "platform/os/Profile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "data/registers/VehicleLists.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>

using qz::ui::GridColumn;

namespace {

QString kelmIni() { return TDM::SettingsFile(QStringLiteral("KELM.INI")); }

// The two cost kinds leave the switch and share the load-and-tonnage columns at the end.
QList<GridColumn> columnsOf(VehicleLookup::Kind kind) {
    switch (kind) {
    case VehicleLookup::Kind::PartMovements:
        return {GridColumn::text(u"CARNO", u"차량번호", 85), GridColumn::text(u"CARNAME", u"차  명", 97),
                GridColumn::text(u"CARJONG", u"차  종", 83), GridColumn::text(u"CARUSE", u"차 용 도", 83)};
    case VehicleLookup::Kind::Deduction:
        return {GridColumn::text(u"CARNO", u"차량번호", 85), GridColumn::text(u"CARNAME", u"차  명", 110),
                GridColumn::text(u"BOSS", u"대표자", 65), GridColumn::text(u"WORKSPOT", u"근무지", 88),
                GridColumn::text(u"TEL", u"전화번호", 90)};
    case VehicleLookup::Kind::Payments:
    case VehicleLookup::Kind::OwnerLedger:
        return {GridColumn::text(u"CARNO", u"차량번호", 80), GridColumn::text(u"CARNAME", u"차  명", 105),
                GridColumn::text(u"BOSS", u"대표자", 60), GridColumn::text(u"WORKSPOT", u"근무지", 88),
                GridColumn::text(u"TEL", u"전화번호", 90)};
    case VehicleLookup::Kind::CostEntry:
    case VehicleLookup::Kind::CostReport: break;
    }
    return {GridColumn::text(u"CARNO", u"차량번호", 85), GridColumn::text(u"CARNAME", u"차  명", 97),
            GridColumn::text(u"LOAD", u"적  재", 83), GridColumn::text(u"TON", u"톤  수", 83)};
}

// Same shape as columnsOf: the cost kinds fall through to LoadAndTon.
VehiclePickFields pickFields(VehicleLookup::Kind kind) {
    switch (kind) {
    case VehicleLookup::Kind::PartMovements: return VehiclePickFields::KindAndUse;
    case VehicleLookup::Kind::Deduction:
    case VehicleLookup::Kind::Payments: return VehiclePickFields::OwnerAndBizNo;
    case VehicleLookup::Kind::OwnerLedger: return VehiclePickFields::Owner;
    case VehicleLookup::Kind::CostEntry:
    case VehicleLookup::Kind::CostReport: break;
    }
    return VehiclePickFields::LoadAndTon;
}

bool hasInUseFilter(VehicleLookup::Kind kind) {
    return kind == VehicleLookup::Kind::CostEntry || kind == VehicleLookup::Kind::Deduction
           || kind == VehicleLookup::Kind::Payments;
}

} // namespace

QCheckBox *VehicleLookup::MakeInUseBox(QWidget *parent) {
    auto *box = new QCheckBox(QStringLiteral("미사용 차량 표시 안함"), parent);
    box->setObjectName(QStringLiteral("CbMiSaYong"));
    // A missing key reads as "YES", so the box starts ticked; any other stored text, even "yes",
    // leaves it clear.
    box->setChecked(qz::os::Profile::readString(kelmIni(), QStringLiteral("VESK"), QStringLiteral("MISAYOUG"),
                                                QStringLiteral("YES"))
                    == QLatin1String("YES"));
    // clicked fires on the user's click, not on the setChecked above, so building the box writes
    // nothing. Using the box as the context object ends the connection when the box is deleted.
    QObject::connect(box, &QCheckBox::clicked, box, [box] {
        qz::os::Profile::writeString(kelmIni(), QStringLiteral("VESK"), QStringLiteral("MISAYOUG"),
                                     box->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO"));
    });
    return box;
}

VehicleLookup::VehicleLookup(Kind kind, QLineEdit *carNo, QLineEdit *carName, QCheckBox *inUseOnly, QObject *parent)
    : QObject(parent ? parent : carNo), m_kind(kind), m_carNo(carNo), m_carName(carName), m_inUseOnly(inUseOnly) {
    m_number = new qz::ui::PickList(carNo, DM->AdoConnR, this);
    setUp(m_number, false);
    if (carName) {
        // Deduction gets no name list, so m_name stays null there and nameList() returns null;
        // Enter in the name edit runs the number list's search.
        if (kind == Kind::Deduction) {
            // Enter in the name edit searches by the number, as in the number edit.
            qz::ui::KeyNavOptions keys;
            keys.onEnter = [this] {
                m_number->search();
                return true;
            };
            qz::ui::KeyNav::install(carName, keys);
        } else {
            m_name = new qz::ui::PickList(carName, DM->AdoConnR, this);
            setUp(m_name, true);
        }
        // Both edits are watched, so a click or a key in either removes the hint.
        carName->installEventFilter(this);
    }
    carNo->installEventFilter(this);
}

VehicleLookup::~VehicleLookup() = default;

// CostEntry and CostReport limit the list to ListOwner()'s vehicles unless SeeAllUsers is set;
// OwnerLedger also lifts the limit for grade A; the other kinds never filter by owner.
bool VehicleLookup::ownerFilter() const {
    switch (m_kind) {
    case Kind::CostEntry:
    case Kind::CostReport: return !SeeAllUsers;
    case Kind::OwnerLedger: return !SeeAllUsers && CurrentUserGrade != GradeA();
    case Kind::PartMovements:
    case Kind::Deduction:
    case Kind::Payments: break;
    }
    return false;
}

qz::db::BoundSql VehicleLookup::statement(bool byName) const {
    VehiclePick pick;
    pick.fields = pickFields(m_kind);
    pick.byName = byName;
    if (ownerFilter()) pick.owner = ListOwner();
    // The box is held by a QPointer, so a missing or deleted box counts as unticked; kinds without
    // the filter ignore it.
    pick.inUseOnly = hasInUseFilter(m_kind) && m_inUseOnly && m_inUseOnly->isChecked();
    return VehiclePickSql(pick);
}

void VehicleLookup::setUp(qz::ui::PickList *list, bool byName) {
    list->setSql(statement(byName));
    list->setColumns(columnsOf(m_kind));
    if (byName) list->setMatchField(QStringLiteral("CARNAME"));
    list->setShowWhenEmpty(true);
    list->setFailMessage(FailMessage());
    list->setBeforeSearch([this, byName](qz::db::Query &q) {
        removeHint();
        // The box and the login decide the statement at each search; an unchanged
        // one stays prepared.
        const qz::db::BoundSql s = statement(byName);
        // A statement with different text is applied whole; the same text only has its values
        // bound again, keeping the prepared query.
        if (q.sql() != s.sql()) s.applyTo(q);
        else s.bindTo(q);
        return true;
    });
    connect(list, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        // The QPointer checks skip an edit already deleted; both edits are filled before picked is
        // emitted, so listeners see them filled.
        if (m_carNo) m_carNo->setText(row.text(QStringLiteral("CARNO")));
        if (m_carName) m_carName->setText(row.text(QStringLiteral("CARNAME")));
        emit picked(row);
    });
}

bool VehicleLookup::isOpen() const { return m_number->isOpen() || (m_name && m_name->isOpen()); }

void VehicleLookup::close() {
    m_number->close();
    if (m_name) m_name->close();
}

void VehicleLookup::showHint() {
    if (!m_carNo || !m_carNo->text().isEmpty()) return;
    QPalette p = m_carNo->palette();
    // Only the placeholder's colour changes; the edit's text stays empty, so nothing typed or
    // saved contains the hint.
    p.setColor(QPalette::PlaceholderText, QColor(192, 192, 192));
    m_carNo->setPalette(p);
    m_carNo->setPlaceholderText(HintText());
    m_hint = true;
}

void VehicleLookup::removeHint() {
    if (!m_hint) return;
    m_hint = false;
    if (m_carNo) m_carNo->setPlaceholderText(QString());
}

bool VehicleLookup::eventFilter(QObject *, QEvent *event) {
    // Always returns false, so the click or key still reaches the edit after the hint is gone.
    if (m_hint && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) removeHint();
    return false;
}

std::optional<QString> RegisteredVehicleName(qz::db::Connection &conn, const QString &carNo) {
    return ReadVehicleName(conn, carNo);
}
