/*
 * Builds the fuel window on TCostDayWindow: one filling per row, with fuel name, unit price,
 * amount, litres, filling station and mileage. Price and litres carry one decimal and are kept as
 * tenths. A user edit of the price or the amount recomputes the litres, and a user edit of the
 * litres recomputes the amount. The base drives loading, clearing, checking and saving through the
 * overrides, which go through AddFuel and ChangeFuel. Enter moves through the fields to the
 * mileage, then to the add button, and Enter on the button saves.
 */
#include "fleet/FmCarOil.h"

#include "data/fleet/FuelAmounts.h"
#include "data/fleet/CostCodeLists.h"
#include "registers/VehicleLookup.h"
#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QLineEdit>
#include <QPushButton>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// "#,0.#": one decimal where there is one.
GridColumn litreTenths(const char16_t *field, const char16_t *title, int width) {
    // Parses the stored text with one decimal and formats it again with one decimal. Text that
    // does not parse is shown as 0.
    return GridColumn::money(field, title, width).shownAs([](const qz::db::Field &f) {
        return qz::ui::DecimalEdit::format(qz::ui::DecimalEdit::parse(f.asText(), 1).value_or(0), 1);
    });
}

// The fixed description the base works from. dayMovedAfterCommit and printKind take effect in
// TCostDayWindow.
TCostDayWindow::Setup fuelWindowSetup() {
    TCostDayWindow::Setup s;
    s.table = CostTable::Fuel;
    s.objectName = QStringLiteral("FmCarOil");
    s.caption = QStringLiteral("연료 현황");
    s.dayLabel = QStringLiteral("연료 보충일자");
    s.listName = QStringLiteral("GridCarOil");
    s.columns = {GridColumn::text(u"CARNO", u"차량번호", 131),
                 GridColumn::text(u"CARNAME", u"차 명", 138),
                 GridColumn::text(u"CAROIL", u"연료명", 97),
                 litreTenths(u"OILDANGA", u"연료단가", 90),
                 GridColumn::money(QStringLiteral("OILMONEY"), QStringLiteral("주유금액"), 105),
                 litreTenths(u"OILLITER", u"주유량", 95),
                 GridColumn::text(u"OILCOMPANY", u"주유소명", 110),
                 litreTenths(u"CARMILE", u"마일리지", 100)};
    s.badDayOnSave = QStringLiteral("날짜를 바르게 입력하세요");
    s.dayMoved = QStringLiteral("연료보충일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.");
    s.dayMovedAfterCommit = true;
    s.notChosen = QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.");
    s.lostWhileSaving = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.");
    s.printKind = 2;
    s.hintLine = QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동 : 상향 방향키.  다음 이동 : 하향방향키, 엔터키");
    return s;
}

// A decimal edit with one decimal place, named for lookup. The parent owns it.
qz::ui::DecimalEdit *decimalEdit(QWidget *parent, const QString &name) {
    auto *e = new qz::ui::DecimalEdit(1, parent);
    e->setObjectName(name);
    return e;
}

} // namespace

// QyCarOil is a reference to the base's list query, valid because the base is built first.
TFmCarOil::TFmCarOil(QWidget *parent) : TCostDayWindow(fuelWindowSetup(), parent), QyCarOil(listQuery()) {
    GridCarOil = list();
    // The fuel name's column holds 20 bytes.
    EdCarOil = lineEdit(QStringLiteral("EdCarOil"), 20);
    CeOilDanGa = decimalEdit(this, QStringLiteral("CeOilDanGa"));
    CeOilMoney = moneyEdit(QStringLiteral("CeOilMoney"));
    CeOilLiter = decimalEdit(this, QStringLiteral("CeOilLiter"));
    // The edits cap at the currency maximum, and checkEntry narrows both further to
    // fuel::MaxTenths.
    CeOilDanGa->setLimit(qz::db::kMaxCurrency, QStringLiteral("연료단가"));
    CeOilLiter->setLimit(qz::db::kMaxCurrency, QStringLiteral("주유량"));   // NUMERIC(15,2) as well
    EdCarOilCom = lineEdit(QStringLiteral("EdCarOilCom"), 30);
    CeMile = moneyEdit(QStringLiteral("CeMile"));
    CeMile->setLimit(qz::db::kMaxInteger, QStringLiteral("마일리지"));   // its INTEGER column; the save holds it below MaxMileage

    addField(2, 0, QStringLiteral("연   료   명"), EdCarOil);
    addField(0, 1, QStringLiteral("연료단가(ℓ)"), CeOilDanGa);
    addField(1, 1, QStringLiteral("주유 금액"), CeOilMoney);
    addField(2, 1, QStringLiteral("주유량(ℓ)"), CeOilLiter);
    addField(0, 2, QStringLiteral("주유소명"), EdCarOilCom);
    addField(1, 2, QStringLiteral("마일리지"), CeMile);

    // Picking a station fills the edit and moves on to the mileage. When nothing is found, the
    // focus moves on too and the typed text is kept.
    StationList = new qz::ui::PickList(EdCarOilCom, DM->AdoConnR, this);
    StationList->setSql(FillingStationPickSql());
    StationList->setColumns({GridColumn::text(QStringLiteral("DOCUMENT"), QStringLiteral("주유소명"), 200)});
    StationList->setFailMessage(VehicleLookup::FailMessage());
    connect(StationList, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarOilCom->setText(row.text(QStringLiteral("DOCUMENT")));
        CeMile->setFocus();
    });
    connect(StationList, &qz::ui::PickList::nothingFound, this, [this] { CeMile->setFocus(); });

    for (QWidget *w : std::initializer_list<QWidget *>{EdCarOil, CeOilDanGa, CeOilMoney, CeOilLiter})
        qz::ui::KeyNav::install(w);
    // Enter in the mileage goes to "추가 저장(&S)", and Enter there adds the filling;
    // the focus then leaves the button, so that a second Enter cannot add it twice.
    qz::ui::KeyNavOptions mileKeys;
    mileKeys.onEnter = [this] {
        btnASave->setFocus();
        return true;
    };
    qz::ui::KeyNav::install(CeMile, mileKeys);
    qz::ui::KeyNavOptions addKeys;
    addKeys.onEnter = [this] {
        // The car number gets the focus only when the button is enabled and the save succeeds.
        // Enter is taken as handled either way.
        if (btnASave->isEnabled() && btnASaveClick(btnASave)) EdCarNo->setFocus();
        return true;
    };
    qz::ui::KeyNav::install(btnASave, addKeys);

    // Only what the user types recomputes; values set by the program never do.
    connect(CeOilDanGa, &QLineEdit::textEdited, this, &TFmCarOil::CeOilMoneyChange);
    // The price and the amount share one slot, because a change in either one sets the litres.
    connect(CeOilMoney, &QLineEdit::textEdited, this, &TFmCarOil::CeOilMoneyChange);
    connect(CeOilLiter, &QLineEdit::textEdited, this, &TFmCarOil::CeOilLiterChange);

    finishSetup({EdCarOil, CeOilDanGa, CeOilMoney, CeOilLiter, EdCarOilCom, CeMile});
}

// Sets the litres from the amount and the unit price. setValue does not emit textEdited, so this
// change does not start CeOilLiterChange.
void TFmCarOil::CeOilMoneyChange() { CeOilLiter->setValue(fuel::LitresFor(CeOilMoney->value(), CeOilDanGa->value())); }

// Sets the amount from the litres and the unit price. Being set by code, it does not trigger
// CeOilMoneyChange in return.
void TFmCarOil::CeOilLiterChange() { CeOilMoney->setValue(fuel::AmountFor(CeOilLiter->value(), CeOilDanGa->value())); }

// The decimals are loaded from their stored text and no recompute runs, so the row shows exactly
// as saved.
void TFmCarOil::loadRow(int row) {
    const qz::ui::GridModel *m = GridCarOil->model();
    const auto field = [&](const char *name) { return m->field(row, QString::fromLatin1(name)); };
    EdCarOil->setText(field("CAROIL").asText());
    CeOilDanGa->setValueText(field("OILDANGA").asText());
    CeOilMoney->setValue(field("OILMONEY").asMoney());
    CeOilLiter->setValueText(field("OILLITER").asText());
    EdCarOilCom->setText(field("OILCOMPANY").asText());
    CeMile->setValue(field("CARMILE").asInt());
}

// Resets every field; the numbers go to 0 rather than to empty.
void TFmCarOil::clearFields() {
    EdCarOil->clear();
    EdCarOilCom->clear();
    CeOilDanGa->setValue(0);
    CeOilMoney->setValue(0);
    CeOilLiter->setValue(0);
    CeMile->setValue(0);
}

bool TFmCarOil::checkEntry() {
    const struct {
        qz::ui::DecimalEdit *edit;
        const char16_t *message;
    } figures[] = {
        {CeOilDanGa, u"연료단가를 바르게 입력하세요. (0 ~ 99,999.9원)"},
        {CeOilLiter, u"주유량을 바르게 입력하세요. (0 ~ 99,999.9ℓ)"},
    };
    for (const auto &f : figures) {
        // Both values are read as tenths; a negative value or one above fuel::MaxTenths is
        // refused.
        const qint64 v = f.edit->value();
        if (v >= 0 && v <= fuel::MaxTenths) continue;
        // The first figure out of range shows its own message, gets the focus and stops the check.
        MessageBox::information(this, QString::fromUtf16(f.message));
        f.edit->setFocus();
        return false;
    }
    // The mileage is checked only after both figures have passed.
    return mileageInRange(CeMile);
}

// Price and litres are saved as the edits' tenths values. The day and car name come from the base,
// and the user number from the login state.
FuelRecord TFmCarOil::entry(const QString &day, const QString &carName) const {
    FuelRecord r;
    r.workDay = day;
    r.carNo = EdCarNo->text();
    r.carName = carName;
    r.carOil = EdCarOil->text();
    r.priceTenths = CeOilDanGa->value();
    r.amount = CeOilMoney->value();
    r.litresTenths = CeOilLiter->value();
    r.oilCompany = EdCarOilCom->text();
    r.mile = CeMile->value();
    r.userNo = CurrentUserId;
    return r;
}

qint64 TFmCarOil::insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) {
    return AddFuel(conn, entry(day, carName));
}

bool TFmCarOil::updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                          const QString &carName) {
    // Hands ChangeFuel the row version read at load, together with the current fields.
    return ChangeFuel(conn, key, loaded, entry(day, carName));
}
