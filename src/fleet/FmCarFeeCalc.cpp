/*
 * Builds the vehicle cost report selector and runs its three actions: preview, print and
 * spreadsheet export. The index of RgPrint drives the window: kinds 0 to 5 read one cost table
 * into QyTemp, and kind 6 reads all three tables into CarFixQy, CarOilQy and CarFeeQy. filterOneOf
 * turns a kind into the caption, byte limit, pick-list statement and refusal of the first filter,
 * so the kind handlers, the pick list and the checks all agree. Each action probes the connection
 * and validates through CheckPeriodAndCar and OpenReportQuery before it builds a report form or
 * sheet part, and it closes the rows afterwards. PrintExpenseRows serves other windows with the
 * expense form alone.
 */
#include "fleet/FmCarFeeCalc.h"

#include "fleet/CostReportForms.h"
#include "fleet/CostSheets.h"
#include "data/fleet/CostCodeLists.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "registers/VehicleLookup.h"
#include "export/ExcelExport.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using qz::db::BoundSql;
using qz::ui::GridColumn;
using qz::ui::MessageBox;
using qz::ui::PickList;
using qz::ui::RadioGroup;

namespace {

const QColor kCarNoColour(0xE6, 0xEB, 0xF5);   // the light grey-blue of the vehicle number
const QString kEmpty = QStringLiteral("등록된 자료가 없습니다.");
const QString kBadDate = QStringLiteral("날짜를 바르게 입력하세요");
const QString kNoCarNo = QStringLiteral("차량번호를 입력하세요");
const QString kLoading = QStringLiteral("자료를 불러들이는 중... 잠시만 기다리세요.");
const QString kWorking = QStringLiteral("자료를 처리중.   잠시 대기하세요.");
// Fewer rows than this lay out before the user could read a panel.
constexpr int kProgressFrom = 2000;

// A label whose text is painted blue through its palette. The notes beside the period use it.
QLabel *blueNote(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    return l;
}

// The filter-1 caption, its pick list's statement and column, the refusal of an empty
// text, and the bytes of the column the text is compared with.
struct FilterOne {
    QString caption;
    BoundSql pick;
    QString field, title, refusal;
    int bytes;
};

// CostTableOfKind maps a report kind to a table. The Repairs case breaks out to the final return,
// so a kind that maps to Repairs, or to no listed table, gets the repair-content filter. Examples:
// the fuel filter limits its text to 30 bytes, expenses to 20 and repair content to 154.
FilterOne filterOneOf(int kind) {
    switch (CostTableOfKind(kind)) {
    case CostTable::Fuel:
        return {QStringLiteral("주유소명"), FillingStationPickSql(),
                QStringLiteral("DOCUMENT"), QStringLiteral("주유소명"),
                QStringLiteral("주유소명을 입력하세요!\r\r주유소명으로 검색하지 않을려면 체크를 해제시켜 주세요."), 30};
    case CostTable::Expenses:
        return {QStringLiteral("기타경비"), ExpenseItemPickSql(),
                QStringLiteral("FEELIST"), QStringLiteral("경비항목"),
                QStringLiteral("기타경비를 입력하세요!\r\r기타경비로 검색하지 않을려면 체크를 해제시켜 주세요."), 20};
    case CostTable::Repairs: break;
    }
    return {QStringLiteral("수리내용"), RepairContentPickSql(),
            QStringLiteral("DOCUMENT"), QStringLiteral("수리내용"),
            QStringLiteral("수리내용을 입력하세요!\r\r수리내용으로 검색하지 않을려면 체크를 해제시켜 주세요."), 154};
}

// Chooses the single-table report form that reads `rows`. As in filterOneOf, Repairs and any
// unlisted table fall through to the repair form.
std::unique_ptr<CostReportForm> singleForm(CostTable table, CostRows &rows) {
    switch (table) {
    case CostTable::Fuel: return std::make_unique<TFmPrCarOil>(rows);
    case CostTable::Expenses: return std::make_unique<TFmPrCarFee>(rows);
    case CostTable::Repairs: break;
    }
    return std::make_unique<TFmPrCarFix>(rows);
}

} // namespace

// All four row sets read through DM->AdoConnR. The constructor builds the controls first and
// connects the handlers only after every pick list exists, because the handlers close those lists.
TFmCarFeeCalc::TFmCarFeeCalc(QWidget *parent)
    : QDialog(parent), QyTemp(DM->AdoConnR), CarFixQy(DM->AdoConnR), CarOilQy(DM->AdoConnR), CarFeeQy(DM->AdoConnR) {
    setObjectName(QStringLiteral("FmCarFeeCalc"));
    setWindowTitle(QStringLiteral("차량 통계"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(qz::ui::Fonts::gulimChe(12));
    resize(604, 400);

    // ---- period ----
    auto *period = new QGroupBox(QStringLiteral("검색기간"), this);
    DeGiGan1 = new qz::ui::DateEdit(period);
    DeGiGan1->setObjectName(QStringLiteral("DeGiGan1"));
    DeGiGan2 = new qz::ui::DateEdit(period);
    DeGiGan2->setObjectName(QStringLiteral("DeGiGan2"));
    RgDate = new RadioGroup(QString(), {QStringLiteral("오늘"), QStringLiteral("금월"), QStringLiteral("전월"), QStringLiteral("금년")}, 4, period);
    RgDate->setObjectName(QStringLiteral("RgDate"));
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(DeGiGan1);
    periodRow->addWidget(new QLabel(QStringLiteral("~"), period));
    periodRow->addWidget(DeGiGan2);
    periodRow->addStretch();
    auto *periodBox = new QVBoxLayout(period);
    periodBox->addLayout(periodRow);
    periodBox->addWidget(RgDate);
    auto *notes = new QGridLayout;
    notes->addWidget(blueNote(QStringLiteral("차량 정비 \r\n검색 기준"), this), 0, 0);
    notes->addWidget(blueNote(QStringLiteral(": 입고일"), this), 0, 1);
    notes->addWidget(blueNote(QStringLiteral("차량 연료\r\n검색 기준"), this), 1, 0);
    notes->addWidget(blueNote(QStringLiteral(": 보충일"), this), 1, 1);
    notes->addWidget(blueNote(QStringLiteral("기타 경비 \r\n검색 기준"), this), 2, 0);
    notes->addWidget(blueNote(QStringLiteral(": 사용일"), this), 2, 1);

    // ---- vehicles and filters ----
    RgCar = new RadioGroup(QString(), {QStringLiteral("전체 차량"), QStringLiteral("한대 차량")}, 1, this);
    RgCar->setObjectName(QStringLiteral("RgCar"));
    GbOneCar = new QGroupBox(this);
    GbOneCar->setObjectName(QStringLiteral("GbOneCar"));
    EdCarNo = new QLineEdit(GbOneCar);
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    {
        QPalette p = EdCarNo->palette();
        p.setColor(QPalette::Base, kCarNoColour);
        p.setColor(QPalette::Text, Qt::blue);
        EdCarNo->setPalette(p);
    }
    EdCarName = new QLineEdit(GbOneCar);
    EdCarName->setObjectName(QStringLiteral("EdCarName"));
    qz::ui::limitBytes(EdCarNo, 30);     // Car.CARNO
    qz::ui::limitBytes(EdCarName, 30);   // Car.CARNAME
    auto *oneCar = new QGridLayout(GbOneCar);
    oneCar->addWidget(new QLabel(QStringLiteral("차량번호"), GbOneCar), 0, 0);
    oneCar->addWidget(EdCarNo, 1, 0);
    oneCar->addWidget(new QLabel(QStringLiteral("차      명"), GbOneCar), 2, 0);
    oneCar->addWidget(EdCarName, 3, 0);
    // The vehicle-number group stays hidden until RgCar picks one vehicle.
    GbOneCar->hide();

    CheckBox1 = new QCheckBox(QStringLiteral("수리내용"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdCarUser = new QLineEdit(this);
    EdCarUser->setObjectName(QStringLiteral("EdCarUser"));
    CheckBox2 = new QCheckBox(QStringLiteral("수리업체"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    EdCarFixCom = new QLineEdit(this);
    EdCarFixCom->setObjectName(QStringLiteral("EdCarFixCom"));
    // This uses the first kind's limit only until a kind is chosen. After that, RgPrintClick sets
    // the limit of the chosen kind.
    qz::ui::limitBytes(EdCarUser, filterOneOf(0).bytes);   // each report kind sets its own
    qz::ui::limitBytes(EdCarFixCom, 30);                   // CarFix.FIXCOMPANY
    auto *filters = new QHBoxLayout;
    for (auto [box, edit] : {std::pair{CheckBox1, EdCarUser}, std::pair{CheckBox2, EdCarFixCom}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(box);
        column->addWidget(edit);
        column->addStretch();
        filters->addLayout(column);
    }

    // ---- report kinds ----
    RgPrint = new RadioGroup(QStringLiteral("출력물 선택"),
                             {QStringLiteral("차량 정비 현황(입고일)"), QStringLiteral("차량 정비 현황(차량번호)"),
                              QStringLiteral("차량 연료 사용 현황(연료보충일)"), QStringLiteral("차량 연료 사용 현황(차량번호)"),
                              QStringLiteral("기타 경비 사용 현황(사용일)"), QStringLiteral("기타 경비 사용 현황(차량번호)"),
                              QStringLiteral("통합(정비+연료+기타경비) 현황")},
                             1, this);
    RgPrint->setObjectName(QStringLiteral("RgPrint"));
    cbCarNo = new QCheckBox(QStringLiteral("차량번호순"), this);
    cbCarNo->setObjectName(QStringLiteral("cbCarNo"));
    RgCarKubun = new RadioGroup(QString(), {QStringLiteral("전체"), QStringLiteral("회사"), QStringLiteral("자가")}, 3, this);
    RgCarKubun->setObjectName(QStringLiteral("RgCarKubun"));
    RgCarKubun->setItemIndex(0);
    // RgCarKubun stays on index 0 and hidden. Nothing else in this file reads or shows it.
    RgCarKubun->hide();

    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("검색하기(&V)"));
    BtnPrint = NamedButton(this, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    auto *top = new QHBoxLayout;
    top->addWidget(period);
    top->addLayout(notes);
    top->addStretch();
    auto *cars = new QHBoxLayout;
    cars->addWidget(RgCar);
    cars->addWidget(GbOneCar);
    cars->addLayout(filters);
    cars->addStretch();
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(RgPrint);
    auto *kindSide = new QVBoxLayout;
    kindSide->addStretch();
    kindSide->addWidget(cbCarNo);
    kinds->addLayout(kindSide);
    kinds->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnPreview, BtnPrint, BtnExcel, BtnClose}) buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(cars);
    main->addLayout(kinds);
    main->addStretch();
    main->addLayout(buttons);

    // Panel1 is a floating "loading" panel rather than part of any layout. ShowPanel1 centres it
    // over the dialog by hand.
    Panel1 = new QLabel(kLoading, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumSize(360, 50);
    Panel1->hide();
    // PbProce is taken from PlDisplay, the panel that WithProgress and the sheet export step
    // through.
    PlDisplay = new qz::ui::ProgressPanel(this, QStringLiteral("PlDisplay"));
    PbProce = PlDisplay->bar();
    PbProce->setObjectName(QStringLiteral("PbProce"));

    // ---- pick lists ----
    GridCar = new VehicleLookup(VehicleLookup::Kind::CostReport, EdCarNo, EdCarName, nullptr, this);
    // After a vehicle is picked, focus goes to the filter-1 edit only when that filter is shown
    // and ticked. Otherwise it goes straight to the search button.
    connect(GridCar, &VehicleLookup::picked, this, [this] {
        if (CheckBox1->isVisible() && CheckBox1->isChecked()) EdCarUser->setFocus();
        else btnPreview->setFocus();
    });
    // Every entry of the code lists, whoever made it.
    GridRunUser = new PickList(EdCarUser, DM->AdoConnR, this);
    GridRunUser->setSql(filterOneOf(0).pick);
    GridRunUser->setColumns({GridColumn::text(QStringLiteral("DOCUMENT"), QStringLiteral("수리내용"), 130)});
    // Before each search, the columns and the statement are reset from the current kind. One list
    // therefore serves repair contents, filling stations and expense items without being rebuilt.
    // std::max(0, ...) maps "no kind chosen" (an index below 0) to kind 0.
    GridRunUser->setBeforeSearch([this](qz::db::Query &q) {
        const FilterOne f = filterOneOf(std::max(0, RgPrint->itemIndex()));
        GridRunUser->setColumns({GridColumn::text(f.field, f.title, 130)});
        f.pick.applyTo(q);
        return true;
    });
    GridFixCom = new PickList(EdCarFixCom, DM->AdoConnR, this);
    GridFixCom->setSql(RepairShopPickSql());
    GridFixCom->setColumns({GridColumn::text(QStringLiteral("DOCUMENT"), QStringLiteral("수리업체"), 130)});
    connect(GridRunUser, &PickList::picked, this, [this](const qz::ui::RowValues &row) {
        // The picked value is read from the column of the current kind. That column is "FEELIST"
        // for expenses and "DOCUMENT" otherwise.
        EdCarUser->setText(row.text(filterOneOf(std::max(0, RgPrint->itemIndex())).field));
        btnPreview->setFocus();
    });
    connect(GridFixCom, &PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarFixCom->setText(row.text(QStringLiteral("DOCUMENT")));
        btnPreview->setFocus();
    });
    for (PickList *l : {GridRunUser, GridFixCom})
        connect(l, &PickList::nothingFound, this, [this] { btnPreview->setFocus(); });

    connect(RgDate, &RadioGroup::itemChanged, this, &TFmCarFeeCalc::RgDateClick);
    connect(RgPrint, &RadioGroup::itemChanged, this, &TFmCarFeeCalc::RgPrintClick);
    connect(RgCar, &RadioGroup::itemChanged, this, &TFmCarFeeCalc::RgCarClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TFmCarFeeCalc::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TFmCarFeeCalc::CheckBox2Click);
    connect(btnPreview, &QPushButton::clicked, this, [this] { BtnPrintClick(false); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(true); });
    connect(BtnExcel, &QPushButton::clicked, this, &TFmCarFeeCalc::BtnExcelClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    // Key navigation is installed on the two date edits only. F12 closes the whole dialog, the
    // same as BtnClose.
    for (qz::ui::DateEdit *d : {DeGiGan1, DeGiGan2}) qz::ui::KeyNav::install(d);
    qz::ui::KeyNav::installCloseOnF12(this);

    // Start: today, every vehicle, no filter.
    RgDate->setItemIndex(0);
    // The handler is called directly rather than relying on setItemIndex to signal.
    // SetRgPrintItemIndex makes the same distinction when the index does not change.
    RgDateClick();
    RgCar->setItemIndex(0);
    // Both filter edits start painted as inactive, matching their unticked boxes. cbCarNo starts
    // disabled because it applies only to the combined kind.
    for (QLineEdit *e : {EdCarUser, EdCarFixCom}) PaintOptionEdit(e, false);
    cbCarNo->setEnabled(false);
}

TFmCarFeeCalc::~TFmCarFeeCalc() = default;

// ---- controls ----

void TFmCarFeeCalc::RgDateClick() {
    // Index 0 ("today") keeps the one-day range. Indexes 1 and 2 take the ranges MonthOf gives for
    // today and for PreviousMonthDay(today). Index 3 spans 1 January to 31 December of today's
    // year.
    const QDate today = qz::os::today();
    std::pair<QDate, QDate> range{today, today};
    switch (RgDate->itemIndex()) {
    case 1: range = MonthOf(today); break;
    case 2: range = MonthOf(PreviousMonthDay(today)); break;
    case 3: range = {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)}; break;
    default: break;
    }
    DeGiGan1->setDate(range.first);
    DeGiGan2->setDate(range.second);
}

// When the index is already `index`, setting it again is not relied on to run the handler, so the
// handler is called here. This resets the filters exactly as a real change would.
void TFmCarFeeCalc::SetRgPrintItemIndex(int index) {
    if (RgPrint->itemIndex() == index) RgPrintClick();
    else RgPrint->setItemIndex(index);
}

// A kind change closes every open pick list and unticks both filters. setChecked does not emit
// QCheckBox::clicked, so the click handlers are called by hand to clear and repaint the edits.
// Filter 2 (the repair shop) shows only for kinds 0 and 1. Filter 1 shows for every kind except 6.
// cbCarNo is usable only for kind 6 and is unticked for the others.
void TFmCarFeeCalc::RgPrintClick() {
    GridCar->close();
    GridRunUser->close();
    GridFixCom->close();
    const int kind = RgPrint->itemIndex();
    const bool combined = kind == 6;
    for (QCheckBox *box : {CheckBox1, CheckBox2}) box->setChecked(false);
    CheckBox1Click();
    CheckBox2Click();
    CheckBox1->setText(filterOneOf(std::max(0, kind)).caption);
    qz::ui::limitBytes(EdCarUser, filterOneOf(std::max(0, kind)).bytes);
    const bool repairs = kind == 0 || kind == 1;
    CheckBox1->setVisible(!combined);
    EdCarUser->setVisible(!combined);
    CheckBox2->setVisible(repairs);
    EdCarFixCom->setVisible(repairs);
    if (!combined) cbCarNo->setChecked(false);
    cbCarNo->setEnabled(combined);
}

// Switching vehicles clears the chosen vehicle and closes the filter lists. The vehicle list
// itself is closed only when going back to every vehicle.
void TFmCarFeeCalc::RgCarClick() {
    EdCarNo->clear();
    EdCarName->clear();
    GridRunUser->close();
    GridFixCom->close();
    if (RgCar->itemIndex() == 1) {
        GbOneCar->show();
        EdCarNo->setFocus();
    } else {
        GridCar->close();
        GbOneCar->hide();
    }
}

// Unticking clears the text. An unticked box can therefore never leave a stale filter value
// behind.
void TFmCarFeeCalc::CheckBox1Click() {
    PaintOptionEdit(EdCarUser, CheckBox1->isChecked());
    if (CheckBox1->isChecked()) {
        EdCarUser->setFocus();
    } else {
        EdCarUser->clear();
        GridRunUser->close();
    }
}

void TFmCarFeeCalc::CheckBox2Click() {
    PaintOptionEdit(EdCarFixCom, CheckBox2->isChecked());
    if (CheckBox2->isChecked()) {
        EdCarFixCom->setFocus();
    } else {
        EdCarFixCom->clear();
        GridFixCom->close();
    }
}

// ---- the rows ----

CostReportFilter TFmCarFeeCalc::CurrentFilter(int kind) const {
    // Dates are passed on as the edits' text. The vehicle number counts only in one-vehicle mode.
    // CurrentFilter tests the ticks but not visibility; it relies on RgPrintClick unticking any
    // box that a kind hides.
    CostReportFilter f;
    f.firstDay = DeGiGan1->dateText();
    f.lastDay = DeGiGan2->dateText();
    if (RgCar->itemIndex() == 1) f.carNo = EdCarNo->text().trimmed();
    // A filter counts while its box is shown and ticked; the combined kind has none.
    if (kind != 6 && CheckBox1->isChecked()) f.text1 = EdCarUser->text().trimmed();
    if ((kind == 0 || kind == 1) && CheckBox2->isChecked()) f.text2 = EdCarFixCom->text().trimmed();
    // When the login may not see all users, the rows are limited to the current user's id.
    if (!SeeAllUsers) f.ownerId = CurrentUserId;
    // For kinds 0 to 5, the sort and grouping follow from the kind itself through
    // CostKindByVehicle. Only the combined kind takes it from cbCarNo.
    f.byVehicle = kind == 6 ? cbCarNo->isChecked() : CostKindByVehicle(kind);
    return f;
}

QString TFmCarFeeCalc::PeriodLabel() const {
    return QStringLiteral("기간 : ") + DeGiGan1->dateText() + QStringLiteral(" ~ ") + DeGiGan2->dateText();
}

QString TFmCarFeeCalc::CarLabel() const {
    return RgCar->itemIndex() == 1 ? QStringLiteral("차량 : ") + EdCarNo->text().trimmed() : QStringLiteral("차량 : 전체");
}

// Hides the loading panel first so the message is not covered by it. It returns false so that
// callers can write `return Refuse(...)`.
bool TFmCarFeeCalc::Refuse(const QString &message, QWidget *focus) {
    ShowPanel1(false);
    MessageBox::information(this, message);
    focus->setFocus();
    return false;
}

bool TFmCarFeeCalc::CheckPeriodAndCar() {
    // The first invalid date wins, and focus goes to that edit.
    for (qz::ui::DateEdit *d : {DeGiGan1, DeGiGan2})
        if (!d->isValidDate()) return Refuse(kBadDate, d);
    // The dates are not compared: a period that ends before it starts finds no rows.
    if (RgCar->itemIndex() == 1 && EdCarNo->text().trimmed().isEmpty()) return Refuse(kNoCarNo, EdCarNo);
    return true;
}

// The date and vehicle checks come first, then the filter texts. A ticked filter with a blank (or
// only spaces) text is refused with the kind's own message. Only the repair statement also
// receives the filter-1 text as a second argument. A failed open is reported as "no rows", and the
// panel is hidden.
bool TFmCarFeeCalc::OpenReportQuery(CostTable table) {
    if (!CheckPeriodAndCar()) return false;
    const int kind = std::max(0, RgPrint->itemIndex());
    if (CheckBox1->isVisible() && CheckBox1->isChecked() && EdCarUser->text().trimmed().isEmpty())
        return Refuse(filterOneOf(kind).refusal, EdCarUser);
    if (table == CostTable::Repairs && CheckBox2->isVisible() && CheckBox2->isChecked() && EdCarFixCom->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("수리업체를 입력하세요!\r\r수리업체로 검색하지 않을려면 체크를 해제시켜 주세요."), EdCarFixCom);
    CostReportFilter f = CurrentFilter(kind);
    QyTemp.close();
    if (!QyTemp.open(CostReportSql(table, f), table == CostTable::Repairs ? f.text1 : QString())) {
        ShowPanel1(false);
        MessageBox::information(this, kEmpty);
        return false;
    }
    return true;
}

bool TFmCarFeeCalc::OpenRepairReportQuery() { return OpenReportQuery(CostTable::Repairs); }
bool TFmCarFeeCalc::OpenFuelReportQuery() { return OpenReportQuery(CostTable::Fuel); }
bool TFmCarFeeCalc::OpenExpenseReportQuery() { return OpenReportQuery(CostTable::Expenses); }

// The combined openers skip the input checks. Their callers run CheckPeriodAndCar before them.
// Each opener builds its filter for kind 6, so filter 1 and filter 2 never apply.
bool TFmCarFeeCalc::OpenCombinedRepairQuery() { return CarFixQy.open(CostReportSql(CostTable::Repairs, CurrentFilter(6))); }
bool TFmCarFeeCalc::OpenCombinedFuelQuery() { return CarOilQy.open(CostReportSql(CostTable::Fuel, CurrentFilter(6))); }
bool TFmCarFeeCalc::OpenCombinedExpenseQuery() { return CarFeeQy.open(CostReportSql(CostTable::Expenses, CurrentFilter(6))); }

// Centred by hand and clamped at 0. Example: if the panel is 360 by 50 in the 604 by 400 dialog,
// it lands at 122, 175. In a dialog narrower than the panel it sticks to the left edge. repaint()
// draws it at once, before the slow query that follows.
void TFmCarFeeCalc::ShowPanel1(bool shown) {
    if (!shown) {
        Panel1->hide();
        return;
    }
    Panel1->adjustSize();
    Panel1->move(std::max(0, (width() - Panel1->width()) / 2), std::max(0, (height() - Panel1->height()) / 2));
    Panel1->show();
    Panel1->raise();
    Panel1->repaint();
}

// The scope guard hands every form an empty callback on every exit, throw included. Without it,
// the forms would keep a callback that refers to the local `progress` after this method returns.
void TFmCarFeeCalc::WithProgress(const QList<CostReportForm *> &forms, int rows,
                                 const std::function<void(const qz::report::Job &)> &output) {
    std::unique_ptr<qz::ui::Progress> progress;
    const auto unhook = qScopeGuard([&forms] {
        for (CostReportForm *f : forms) f->QuickRep1.detail().afterPrint({});
    });
    // Example: 1999 rows print with no panel. With 2000 rows, the panel appears at the first
    // printed detail band and steps once per band. Fill bands are not counted.
    if (rows >= kProgressFrom) {
        ShowPanel1(false);
        // Shown with the first row, so that a printer's refusal before the job is not under it.
        for (CostReportForm *f : forms)
            f->QuickRep1.detail().afterPrint([this, &progress, rows](qz::report::BandContext &c) {
                if (c.isFill()) return;
                if (!progress) progress = std::make_unique<qz::ui::Progress>(PlDisplay, kWorking, rows);
                progress->step();
            });
    }
    QList<qz::report::Report *> reports;
    for (CostReportForm *f : forms) reports << &f->QuickRep1;
    // `output` decides where the job goes. BtnPrintClick passes a print to the default printer.
    output(qz::report::Job(reports));
}

// ---- preview, print, spreadsheet ----

void TFmCarFeeCalc::BtnPrintClick(bool direct) {
    // A lost connection stops here with the "try again" message, before any control is read.
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    const int kind = RgPrint->itemIndex();
    // When no kind is chosen, the index is below 0 and nothing happens.
    if (kind < 0) return;
    // The guards run in reverse order on every exit. The rows close first and then the panel is
    // hidden, even when a guarded step fails.
    const auto hidePanel = qScopeGuard([this] { ShowPanel1(false); });
    // The report's rows go with it: a year of them is not kept behind a closed preview.
    const auto closeRows = qScopeGuard([this] {
        for (CostRows *rows : {&QyTemp, &CarFixQy, &CarOilQy, &CarFeeQy}) rows->close();
    });
    if (kind < 6) {
        const CostTable table = CostTableOfKind(kind);
        bool opened = false;
        std::unique_ptr<CostReportForm> form;
        // The form is created inside the first guarded step but used in the second. It lives in
        // `form` outside both. A failed guard or an empty result returns before any output.
        if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
                ShowPanel1(true);
                opened = OpenReportQuery(table);
                if (!opened) return;
                form = singleForm(table, QyTemp);
                form->SetLabels(PeriodLabel(), CarLabel());
                form->SetGroupField(CostGroupField(table, CostKindByVehicle(kind)));
            }) || !opened)
            return;
        // The panel comes down before the preview or print begins, so it never covers the preview
        // window or a printer dialog.
        ShowPanel1(false);
        // Both are laid out as they go: the preview only the pages it shows, the printer page
        // by page; a year of rows is never held as pages.
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            // Preview does not use WithProgress. Only printing is stepped on the progress panel.
            if (!direct) {
                qz::report::preview(form->QuickRep1, this);
                return;
            }
            WithProgress({form.get()}, QyTemp.count(),
                         [this](const qz::report::Job &job) { qz::report::printToDefaultPrinter(job, this); });
        });
        return;
    }

    // The combined report: each part prints even without rows, with its heading and a total of 0.
    if (!CheckPeriodAndCar()) return;
    // The three openers' results are ignored, so empty parts still reach the forms. The forms are
    // locals of this step, so they are gone before the closeRows guard closes their rows.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        ShowPanel1(true);
        OpenCombinedRepairQuery();
        OpenCombinedFuelQuery();
        OpenCombinedExpenseQuery();
        TFmPrCarFix_Tot fix(CarFixQy);
        TFmPrCarOil_Tot oil(CarOilQy);
        TFmPrCarFee_Tot fee(CarFeeQy);
        const bool byCar = cbCarNo->isChecked();
        fix.SetGroupField(CostGroupField(CostTable::Repairs, byCar));
        oil.SetGroupField(CostGroupField(CostTable::Fuel, byCar));
        fee.SetGroupField(CostGroupField(CostTable::Expenses, byCar));
        for (CostReportForm *f : QList<CostReportForm *>{&fix, &oil, &fee}) f->SetLabels(PeriodLabel(), CarLabel());
        ShowPanel1(false);
        // The selector waits while its report is shown; both buttons preview it.
        setEnabled(false);
        // The guard re-enables the dialog even when the preview throws.
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        qz::report::preview(CombinedCostsJob(fix, oil, fee), this);
    });
}

void TFmCarFeeCalc::BtnExcelClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    const int kind = RgPrint->itemIndex();
    if (kind < 0) return;
    // Kinds 0 to 5 export the same rows that the report would show, grouped the same way. The row
    // count sizes the export's progress.
    if (kind < 6) {
        const CostTable table = CostTableOfKind(kind);
        bool opened = false;
        if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { opened = OpenReportQuery(table); }) || !opened) return;
        const CostSheetPart part{table, &QyTemp, CostGroupField(table, CostKindByVehicle(kind))};
        ExportSheetFile(this, CostSheetTitle(table), QyTemp.count(),
                        [&part](const QString &path, const std::function<void(int)> &progress) { WriteCostSheet(path, part, progress); },
                        PlDisplay, kWorking);
        return;
    }
    if (!CheckPeriodAndCar()) return;
    bool any = false;
    // Unlike the combined report, the combined sheet needs at least one part with rows. When all
    // three are empty it stops with a message.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            const bool fix = OpenCombinedRepairQuery(), oil = OpenCombinedFuelQuery(), fee = OpenCombinedExpenseQuery();
            any = fix || oil || fee;
        }))
        return;
    if (!any) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다"));
        return;
    }
    const bool byCar = cbCarNo->isChecked();
    const std::vector<CostSheetPart> parts{{CostTable::Repairs, &CarFixQy, CostGroupField(CostTable::Repairs, byCar)},
                                           {CostTable::Fuel, &CarOilQy, CostGroupField(CostTable::Fuel, byCar)},
                                           {CostTable::Expenses, &CarFeeQy, CostGroupField(CostTable::Expenses, byCar)}};
    // The three counts together size the progress, so a sheet with many repairs and few fuel rows
    // still steps evenly per row.
    ExportSheetFile(this, QStringLiteral("차량 통합 현황"), CarFixQy.count() + CarOilQy.count() + CarFeeQy.count(),
                    [&parts](const QString &path, const std::function<void(int)> &progress) {
                        WriteCombinedCostSheet(path, parts, progress);
                    },
                    PlDisplay, kWorking);
}

// ---- the expense report of other windows ----

void PrintExpenseRows(QWidget *parent, const qz::app::WindowArgs &args) {
    // The rows are local and are closed when this function returns. The caller gives the statement
    // ready-bound under "search".
    CostRows rows(DM->AdoConnR);
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        if (!rows.open(args.value(QStringLiteral("search")).value<BoundSql>())) {
            MessageBox::information(parent, kEmpty);
            return;
        }
        TFmPrCarFee form(rows);
        form.SetLabels(args.value(QStringLiteral("period")).toString(), args.value(QStringLiteral("car")).toString());
        const QString group = args.value(QStringLiteral("group")).toString();
        // Grouping is by vehicle only for "CarNo", in any letter case. Example: "carno" groups by
        // vehicle, while "" or any other text falls back to the work day.
        form.SetGroupField(group.compare(QStringLiteral("CarNo"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CarNo")
                                                                                              : QStringLiteral("WorkDay"));
        if (args.value(QStringLiteral("printDirect")).toBool()) qz::report::printToDefaultPrinter(form.QuickRep1, parent);
        else qz::report::preview(form.QuickRep1, parent);
    });
}
