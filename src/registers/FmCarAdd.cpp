/*
 * Runs the vehicle register: the list of Car rows, entry fields for one vehicle, and a 제원 tab with
 * two strips and an optional period panel. kVehicleColumns places each column in the list, the
 * address strip or the technical-data strip, and also sets the export's order. kVehicleFields
 * drives the entry edits through ColumnFields. A double click loads a row into the fields and
 * remembers its CARNO and row version. "수정저장" then changes that vehicle under a version check,
 * while "추가저장" inserts a new one. After either save the list is reopened on the saved number.
 * openList sets m_reopening so QyCarAfterScroll skips the row changes a reload fires, then
 * refreshes the strips and photos once.
 */
#include "registers/FmCarAdd.h"

#include "export/ExcelExport.h"
#include "platform/ui/ByteLimit.h"
#include "platform/db/Formats.h"
#include "platform/os/FileNames.h"
#include "platform/os/Profile.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "registers/FmPrCarAdd.h"
#include "registers/CarCheckPanel.h"
#include "data/registers/VehicleRecords.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/VehicleManagement.h"
#include "app/ConnectionProbe.h"
#include "app/LoginState.h"
#include "app/PhotoFolder.h"
#include "app/WindowOpen.h"
#include "rowedit/RowEditTexts.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Where a column of Car shows: the list, the strip of addresses, the strip of technical data (제원).
enum class Place { List, Address, JeWon };

// One column of Car: the field, its title and width, and where it is shown. Within one place, the
// order in kVehicleColumns gives the column's index in its strip, and both makeStrip and
// showStrips rely on that order.
struct CarColumn {
    const char16_t *field;
    const char16_t *title;
    int width;
    Place place;
    bool fitted = false;   // a number read whole: the list's column takes its longest value
};

// The register's columns in the order the export writes them.
const CarColumn kVehicleColumns[] = {
    {u"CARNO", u"차량번호", 90, Place::List},       {u"WORKSPOT", u"근무지", 80, Place::List},
    {u"SANGHO", u"상호", 100, Place::List},         {u"BOSS", u"대표자", 70, Place::List},
    {u"BIZNO", u"사업자번호", 95, Place::List, true}, {u"UPTE", u"업태", 80, Place::List},
    {u"JONGMOK", u"종목", 80, Place::List},           {u"TEL", u"전화번호", 95, Place::List, true},
    {u"JUMINNO", u"주민번호", 105, Place::List, true}, {u"CARNAME", u"차명", 90, Place::List},
    {u"LOAD", u"적재", 60, Place::List},            {u"TON", u"톤수", 60, Place::List},
    {u"CARYEAR", u"연식", 60, Place::List},
    {u"USEJUSO1", u"사업장주소", 300, Place::Address}, {u"USEJUSO2", u"우편주소", 300, Place::Address},
    {u"ETC", u"기타", 250, Place::Address},
    {u"CHARDAENO", u"차대번호", 130, Place::JeWon}, {u"MANAGEBI", u"관리비", 90, Place::JeWon},
    {u"CNOTIFY", u"신고여부", 80, Place::JeWon},    {u"CARJU", u"기사", 80, Place::JeWon},
    {u"HOMETAX", u"홈택스", 100, Place::JeWon},     {u"NAPSEND", u"납부서발송", 100, Place::JeWon},
    {u"CARSAYONG", u"사용여부", 70, Place::JeWon},
};

// The text entry controls with their columns, labels and the column's width in bytes.
const qz::ui::ColumnField<TFmCarAdd> kVehicleFields[] = {
    {&TFmCarAdd::EdCarNo, u"EdCarNo", u"CARNO", u"차량번호", 30},
    {&TFmCarAdd::EdWorkSpot, u"EdWorkSpot", u"WORKSPOT", u"근무지", 30},
    {&TFmCarAdd::edSangHo, u"edSangHo", u"SANGHO", u"상   호", 30},
    {&TFmCarAdd::edBoss, u"edBoss", u"BOSS", u"대표자", 30},
    {&TFmCarAdd::EdBizNo, u"EdBizNo", u"BIZNO", u"사업자번호", 15},
    {&TFmCarAdd::EdUpTe, u"EdUpTe", u"UPTE", u"업  태", 50},
    {&TFmCarAdd::edJongMok, u"edJongMok", u"JONGMOK", u"종  목", 50},
    {&TFmCarAdd::EdTel, u"EdTel", u"TEL", u"전화번호", 20},
    {&TFmCarAdd::EdJuminNo, u"EdJuminNo", u"JUMINNO", u"주민번호", 14},
    {&TFmCarAdd::EdCarName, u"EdCarName", u"CARNAME", u"차  명", 30},
    {&TFmCarAdd::edLoad, u"edLoad", u"LOAD", u"적  재", 30},
    {&TFmCarAdd::edTon, u"edTon", u"TON", u"톤  수", 30},
    {&TFmCarAdd::EdCarYear, u"EdCarYear", u"CARYEAR", u"연  식", 10},
    {&TFmCarAdd::EdCharDae, u"EdCharDae", u"CHARDAENO", u"차대번호", 30},
    {&TFmCarAdd::edNotify, u"edNotify", u"CNOTIFY", u"신고여부", 30},
    {&TFmCarAdd::edCarJu, u"edCarJu", u"CARJU", u"기  사", 20},
    {&TFmCarAdd::edHomeTax, u"edHomeTax", u"HOMETAX", u"홈택스", 30},
    {&TFmCarAdd::edNapSend, u"edNapSend", u"NAPSEND", u"납부서발송", 30},
    {&TFmCarAdd::EdUseJuso1, u"EdUseJuso1", u"USEJUSO1", u"사업장주소", 100},
    {&TFmCarAdd::EdUseJuso2, u"EdUseJuso2", u"USEJUSO2", u"우편주소", 100},
    {&TFmCarAdd::edETc, u"edETc", u"ETC", u"기  타", 100},
};


// These are the radio buttons' captions and also the texts compared against the stored CARSAYONG
// flag.
const QString kInUse() { return QStringLiteral("사용"); }
const QString kNotInUse() { return QStringLiteral("미사용"); }

// An empty or NULL flag counts as in use.
QString inUseText(const QString &stored) {
    // The value is trimmed first, so " 사용 " counts as in use, and so does an empty value. Any
    // other text, such as "N", maps to 미사용.
    const QString t = stored.trimmed();
    return t.isEmpty() || t == kInUse() ? kInUse() : kNotInUse();
}

const QString kProbeFailed() {
    return QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단 우편의 \"재검색\"을 눌러 재접속 하신후 다시 시도하세요.");
}
const QString kNotSearched() { return QStringLiteral("자료를 먼저 검색하세요."); }
const QString kNoVehicles() { return QStringLiteral("등록된 자료가 없습니다."); }

// Builds a one-row, read-only, unfocusable table from the kVehicleColumns entries of one place, in
// table order. For example, the JeWon strip gets seven columns, CHARDAENO through CARSAYONG.
QTableWidget *makeStrip(QWidget *parent, const QString &name, Place place) {
    QStringList titles;
    QList<int> widths;
    for (const CarColumn &c : kVehicleColumns)
        if (c.place == place) {
            titles << QString::fromUtf16(c.title);
            widths << c.width;
        }
    auto *strip = new QTableWidget(1, int(titles.size()), parent);
    strip->setObjectName(name);
    strip->setHorizontalHeaderLabels(titles);
    strip->verticalHeader()->hide();
    strip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strip->setSelectionMode(QAbstractItemView::NoSelection);
    strip->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < widths.size(); ++i) strip->setColumnWidth(i, widths[i]);
    // The height is the header plus one default row plus 4 pixels, so the strip fits exactly its
    // single row.
    strip->setFixedHeight(strip->horizontalHeader()->sizeHint().height() + strip->verticalHeader()->defaultSectionSize() + 4);
    return strip;
}

} // namespace

TFmCarAdd::TFmCarAdd(QWidget *parent)
    : QWidget(parent),
      QyCar(DM->AdoConnR) {
    // The window is deleted when it closes, so each opening builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmCarAdd"));
    setWindowTitle(QStringLiteral("차량등록"));
    setFont(qz::ui::Fonts::gulim(12));

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    BtnASave2 = button(QStringLiteral("BtnASave2"), QStringLiteral("추가저장(&S)"));
    BtnESave2 = button(QStringLiteral("BtnESave2"), QStringLiteral("수정저장(&A)"));
    BtnDel2 = button(QStringLiteral("BtnDel2"), QStringLiteral("삭 제(&D)"));
    BtnClear2 = button(QStringLiteral("BtnClear2"), QStringLiteral("화면지우기(&E)"));
    BtnPrint = button(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    btnPreview = button(QStringLiteral("btnPreview"), QStringLiteral("미리 보기(&V)"));
    BtnExcel = button(QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("재검색(&F2)"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    BtnPicture = button(QStringLiteral("BtnPicture"), QStringLiteral("사진관리"));
    SbYeonBi = new QToolButton(this);
    SbYeonBi->setObjectName(QStringLiteral("SbYeonBi"));
    SbYeonBi->setText(QStringLiteral("연료"));

    CarNoBox = new QLineEdit(this);
    CarNoBox->setObjectName(QStringLiteral("CarNoBox"));
    qz::ui::limitBytes(CarNoBox, 30);   // Car.CARNO
    CarNoBox->setPlaceholderText(QStringLiteral("차량번호로 검색하세요"));
    // The trailing icon in the find box runs CarNoBoxButtonClick; it is connected below, next to
    // the other buttons.
    QAction *findAction = CarNoBox->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    rgFind = new QGroupBox(this);
    rgFind->setObjectName(QStringLiteral("rgFind"));
    rgFindItems = new QButtonGroup(this);
    auto *findLay = new QHBoxLayout(rgFind);
    findLay->setContentsMargins(4, 0, 4, 0);
    for (const QString &t : {QStringLiteral("차량번호"), QStringLiteral("대표자명")}) {
        auto *rb = new QRadioButton(t, rgFind);
        rb->setObjectName(QStringLiteral("rgFind_%1").arg(rgFindItems->buttons().size()));
        // Ids follow the list order, 0 for 차량번호 and 1 for 대표자명. CarNoBoxButtonClick compares the
        // checked id against FindByBoss.
        rgFindItems->addButton(rb, int(rgFindItems->buttons().size()));
        findLay->addWidget(rb);
    }
    rgFindItems->button(FindByCarNo)->setChecked(true);

    auto *top = new QHBoxLayout;
    for (QPushButton *b : {BtnASave2, BtnESave2, BtnDel2, BtnClear2, BtnPrint, btnPreview, BtnExcel}) top->addWidget(b);
    top->addStretch();
    top->addWidget(CarNoBox);
    top->addWidget(rgFind);
    top->addWidget(BtnSearch);
    top->addWidget(BtnClose);
    top->addWidget(BtnPicture);
    top->addWidget(SbYeonBi);

    // Entry controls in four pairs of columns, in the order Enter walks them.
    auto *entry = new QGridLayout;
    QList<QWidget *> order;
    int cell = 0;
    // Controls go down columns six at a time: row = cell % 6, pair = cell / 6, with the label at
    // column pair*2 and the control at pair*2+1. For example, cell 7 lands in row 1, with its
    // label in column 2 and the control in column 3. Each placed control is also appended to the
    // Enter order.
    const auto place = [&](const QString &label, QWidget *w) {
        const int row = cell % 6, pair = cell / 6;
        entry->addWidget(new QLabel(label, this), row, pair * 2);
        entry->addWidget(w, row, pair * 2 + 1);
        order << w;
        ++cell;
    };
    // build hands every field's label and edit to the callback in table order. The 21 fields plus
    // the two extra controls fill 23 cells, which ends at cell 22, row 4 of the fourth pair.
    m_fields = qz::ui::ColumnFields::of(this, kVehicleFields);
    m_fields.build(this, [&](int, const QString &label, QLineEdit *edit) {
        // The money edit and the in-use group are placed just before the first address edit. That
        // puts them after 납부서발송 in both the grid and the Enter order.
        if (edit == EdUseJuso1) {
            CeManageBi = new qz::ui::MoneyEdit(this);
            CeManageBi->setObjectName(QStringLiteral("CeManageBi"));
            place(QStringLiteral("관리비"), CeManageBi);
            RgCarSaYong = new QGroupBox(this);
            RgCarSaYong->setObjectName(QStringLiteral("RgCarSaYong"));
            RgCarSaYongItems = new QButtonGroup(this);
            auto *useLay = new QHBoxLayout(RgCarSaYong);
            useLay->setContentsMargins(4, 0, 4, 0);
            for (const QString &t : {kInUse(), kNotInUse()}) {
                auto *rb = new QRadioButton(t, RgCarSaYong);
                rb->setObjectName(QStringLiteral("RgCarSaYong_%1").arg(RgCarSaYongItems->buttons().size()));
                RgCarSaYongItems->addButton(rb, int(RgCarSaYongItems->buttons().size()));
                useLay->addWidget(rb);
            }
            // A new entry starts as in use. clearEntries restores the same default.
            RgCarSaYongItems->button(InUseYes)->setChecked(true);
            place(QStringLiteral("차량사용여부"), RgCarSaYong);
            // place appended the group box, but focus has to land on one of its radio buttons. So
            // the 사용 button takes the group box's place in the order.
            order.removeLast();   // the radio buttons take the keys themselves
            order << RgCarSaYongItems->button(InUseYes);
        }
        place(label, edit);
    });
    auto *hint = new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    // Row 5, column 7 is the cell left free after cell 22, in the control column of the fourth
    // pair.
    entry->addWidget(hint, 5, 7, Qt::AlignRight);

    GridCar = new qz::ui::DataGrid(this);
    GridCar->setObjectName(QStringLiteral("GridCar"));
    QList<GridColumn> listColumns;
    for (const CarColumn &c : kVehicleColumns)
        if (c.place == Place::List) {
            GridColumn column = GridColumn::text(c.field, c.title, c.width);
            // A fitted column is sized to its longest value instead of the fixed width.
            listColumns << (c.fitted ? column.fitted() : column);
        }
    GridCar->setColumns(listColumns);
    // currentKey and locateKey work on CARNO, so a vehicle is found again by its number after a
    // reload.
    GridCar->setKeyField(QStringLiteral("CARNO"));
    GridCar->setRowNumbersVisible(true);
    GridCar->setFrozenColumns(4);
    GridCar->setQuery(&QyCar);

    PCJeWon = new QTabWidget(this);
    PCJeWon->setObjectName(QStringLiteral("PCJeWon"));
    auto *jeWonPage = new QWidget(PCJeWon);
    GridJeWon = makeStrip(jeWonPage, QStringLiteral("GridJeWon"), Place::JeWon);
    GridCar2 = makeStrip(jeWonPage, QStringLiteral("GridCar2"), Place::Address);
    // The panel gets three callbacks. The first gives the current vehicle's key, or an empty
    // string when no row is current. The second says whether the list is open but empty. The third
    // probes the connection.
    Periods = new CarCheckPanel(
        {[this] { return GridCar->hasCurrentRow() ? GridCar->currentKey() : QString(); },
         [this] { return QyCar.isOpen() && QyCar.isEmpty(); }, [this] { return connectionOk(); }},
        jeWonPage);
    auto *strips = new QVBoxLayout;
    strips->addWidget(GridJeWon);
    strips->addWidget(GridCar2);
    strips->addStretch();
    auto *specsLay = new QHBoxLayout(jeWonPage);
    specsLay->addLayout(strips, 1);
    specsLay->addWidget(Periods);
    PCJeWon->addTab(jeWonPage, QStringLiteral("제원"));

    auto *photoPage = new QWidget(PCJeWon);
    auto *photoLay = new QHBoxLayout(photoPage);
    // These are pointers to the image members, so the loop can create each label and store it in
    // its member.
    QLabel **images[] = {&ImgFront, &ImgBack, &ImgLeft, &ImgRight};
    const QString views[] = {QStringLiteral("정면"), QStringLiteral("후면"), QStringLiteral("좌측면"), QStringLiteral("우측면")};
    for (int i = 0; i < 4; ++i) {
        auto *img = new QLabel(photoPage);
        img->setObjectName(views[i]);
        img->setScaledContents(true);
        img->setFrameShape(QFrame::Box);
        photoLay->addWidget(img);
        *images[i] = img;
    }
    PCJeWon->addTab(photoPage, QStringLiteral("사진"));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(entry);
    lay->addWidget(GridCar, 1);
    lay->addWidget(PCJeWon);
    resize(1200, 760);

    // Both save buttons call one handler, and the button passed in decides whether it adds or
    // changes.
    connect(BtnASave2, &QPushButton::clicked, this, [this] { BtnASave2Click(BtnASave2); });
    connect(BtnESave2, &QPushButton::clicked, this, [this] { BtnASave2Click(BtnESave2); });
    connect(BtnDel2, &QPushButton::clicked, this, &TFmCarAdd::BtnDel2Click);
    connect(BtnClear2, &QPushButton::clicked, this, &TFmCarAdd::BtnClear2Click);
    // Print and preview share one handler in the same way, with the sender choosing between
    // printing with a dialog and previewing.
    connect(BtnPrint, &QPushButton::clicked, this, [this] { btnPreviewClick(BtnPrint); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(btnPreview); });
    connect(BtnExcel, &QPushButton::clicked, this, &TFmCarAdd::BtnExcelClick);
    connect(BtnSearch, &QPushButton::clicked, this, &TFmCarAdd::BtnSearchClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(BtnPicture, &QPushButton::clicked, this, &TFmCarAdd::BtnPictureClick);
    connect(findAction, &QAction::triggered, this, &TFmCarAdd::CarNoBoxButtonClick);
    // A double click or Enter on a row (rowChosen) loads that row into the entry fields.
    connect(GridCar, &qz::ui::DataGrid::rowChosen, this, &TFmCarAdd::GridCarDblClick);
    // Moving the current row only refreshes the strips, photos and periods; the entry fields keep
    // what they hold.
    connect(GridCar, &qz::ui::DataGrid::currentRowChanged, this, &TFmCarAdd::QyCarAfterScroll);

    qz::ui::KeyNavOptions findKeys;
    findKeys.upMovesBack = false;
    // Enter in the find box runs the search and reports the key as handled.
    findKeys.onEnter = [this] {
        CarNoBoxButtonClick();
        return true;
    };
    qz::ui::KeyNav::install(CarNoBox, findKeys);
    // Up moves back from every control except the first. The tab order is chained in the same
    // sequence that place recorded.
    for (int i = 0; i < order.size(); ++i) {
        qz::ui::KeyNavOptions keys;
        keys.upMovesBack = i > 0;
        QWidget *w = order[i];
        // Both radio buttons get the keys, so Enter or Up/Down leaves the group from either one,
        // whichever is checked.
        if (qobject_cast<QRadioButton *>(w)) {
            // Up and Down leave the group instead of switching its item.
            for (QAbstractButton *item : RgCarSaYongItems->buttons()) qz::ui::KeyNav::install(item, keys);
        } else {
            qz::ui::KeyNav::install(w, keys);
        }
        if (i > 0) setTabOrder(order[i - 1], w);
    }
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);

    // Read once: switching the option while the register is open changes nothing here.
    m_vehicleManagement = qz::app::VehicleManagementOn();
    // The fixed height is 250 with the period panel and 106 without it, which is just the two
    // strips.
    Periods->setVisible(m_vehicleManagement);
    PCJeWon->setFixedHeight(m_vehicleManagement ? 250 : 106);
    // The photo and fuel buttons and the photo tab start hidden, and BtnSearchClick hides the
    // photo button again.
    BtnPicture->hide();
    SbYeonBi->hide();
    PCJeWon->setTabVisible(1, false);

    // Grade B users can browse, print and export, but cannot save, delete or clear.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BtnASave2, BtnESave2, BtnDel2, BtnClear2}) b->setEnabled(false);

    // The search reconnects when it must and says what went wrong.
    BtnSearchClick();
    // Vehicles and periods saved elsewhere (the import adds vehicles), or the connection
    // reopened (a list its search could not read is read then): the list stays on its
    // vehicle, the fields keep what is typed.
    new qz::ui::TableWatch(this, {u"CAR", u"CARCHECK"}, [this] { openList(); });
}

TFmCarAdd::~TFmCarAdd() = default;

// The window is maximised into the workspace only the first time it is shown, so later shows keep
// whatever size it has then.
void TFmCarAdd::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}

// checkedId returns -1 when no button is checked. The save compares this value with InUseNo, so -1
// is saved as in use.
int TFmCarAdd::inUseItem() const { return RgCarSaYongItems->checkedId(); }

// While the grid reloads and the periods refresh, m_reopening stays true, so each row change the
// reload fires skips QyCarAfterScroll's work. The rollback restores the old value even if the
// reload throws.
void TFmCarAdd::openList() {
    {
        const QScopedValueRollback<bool> reopening(m_reopening, true);
        GridCar->reload([this] { ReadVehicleList(QyCar); });
        Periods->refresh();
    }
    // Strips and photos are redrawn once, for whatever row is current after the reload.
    showStrips();
    LoadPhotos();
}

// Called on each change of the current row. It skips its work while openList is reloading.
void TFmCarAdd::QyCarAfterScroll() {
    if (m_reopening) return;
    showStrips();
    LoadPhotos();
    // With no current row, the strips and photos have just been cleared, and the period list is
    // left as it is.
    if (!GridCar->hasCurrentRow()) return;
    // Every move checks the connection: the period list reads the database anyway.
    const QString lost = QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다.\r\r상단 우편의 \"재검색\"을 눌러 "
                                        "다시 자료를 불러오세요.");
    // If the refresh fails or the connection is lost, the message is shown and the period list is
    // closed, so it does not show another vehicle's periods.
    qz::ui::Guarded(this, lost)
        .watching(DM->AdoConnR)
        .whenConnectionLost(lost)
        .onFailure([this] { Periods->closeList(); })
        .run([this] { Periods->refresh(); });
}

// Each non-list column goes to its strip. A separate counter per strip follows table order, so
// CHARDAENO fills GridJeWon column 0, MANAGEBI column 1, and USEJUSO1 fills GridCar2 column 0.
// With no current row, every cell gets empty text.
void TFmCarAdd::showStrips() {
    const int row = GridCar->currentRow();
    int specs = 0, address = 0;
    for (const CarColumn &c : kVehicleColumns) {
        if (c.place == Place::List) continue;
        QTableWidget *strip = c.place == Place::JeWon ? GridJeWon : GridCar2;
        const int column = c.place == Place::JeWon ? specs++ : address++;
        QString text;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        if (row >= 0) {
            const qz::db::Field f = GridCar->model()->field(row, QString::fromUtf16(c.field));
            if (QString::fromUtf16(c.field) == QLatin1String("MANAGEBI")) {
                // The management fee is shown formatted as money and right-aligned. The usage flag
                // is shown through inUseText, so an empty value reads 사용.
                text = qz::db::formatWon(f.asMoney());
                align = Qt::AlignRight | Qt::AlignVCenter;
            } else if (QString::fromUtf16(c.field) == QLatin1String("CARSAYONG")) {
                text = inUseText(f.asText());
            } else {
                text = f.asText();
            }
        }
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(align);
        strip->setItem(0, column, item);
    }
}

// The folder is empty when no row is current. Otherwise it is built from the row's SAJINDIR and
// CARNO.
QString TFmCarAdd::PhotoFolder() const {
    const int row = GridCar->currentRow();
    if (row < 0) return {};
    return qz::app::VehiclePhotoFolder(GridCar->model()->field(row, QStringLiteral("SAJINDIR")).asText(),
                                       GridCar->model()->field(row, QStringLiteral("CARNO")).asText());
}

// Each view's column holds a file base name. The file name + ".JPG" is looked up in the photo
// folder, ignoring case. An empty value, a missing file or a failed load leaves a null pixmap,
// which clears that view.
void TFmCarAdd::LoadPhotos() {
    const QString folder = PhotoFolder();
    const int row = GridCar->currentRow();
    const struct {
        const char16_t *field;
        QLabel *image;
    } views[] = {{u"FRONTIMG", ImgFront}, {u"BACKIMG", ImgBack}, {u"LEFTSIDEIMG", ImgLeft}, {u"RIGHTSIDEIMG", ImgRight}};
    for (const auto &v : views) {
        const QString number = row < 0 ? QString() : GridCar->model()->field(row, QString::fromUtf16(v.field)).asText().trimmed();
        const QString file = number.isEmpty() ? QString() : qz::os::findIgnoringCase(folder, number + QStringLiteral(".JPG"));
        QPixmap picture;
        if (!file.isEmpty()) picture.load(file);
        v.image->setPixmap(picture);
    }
}

// Clearing also forgets the loaded vehicle, so "수정저장" refuses until a row is double-clicked again.
void TFmCarAdd::clearEntries() {
    m_fields.clear();
    CeManageBi->setValue(0);
    RgCarSaYongItems->button(InUseYes)->setChecked(true);
    m_loadedCarNo.clear();
    m_loadedCarVersion = {};
}

void TFmCarAdd::BtnClear2Click() {
    clearEntries();
    EdCarNo->setFocus();
}

// When the search fails, it returns without touching the fields or the find box. On success, it
// switches to the 제원 tab and empties the entries.
void TFmCarAdd::BtnSearchClick() {
    BtnPicture->hide();
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR, [this] { openList(); },
        qz::app::LostConnectionPressSearchMessage(QStringLiteral("재검색")));
    if (!found.ok) return;
    PCJeWon->setCurrentIndex(0);
    clearEntries();
    // A new search starts over: nothing stays in the find box either.
    CarNoBox->clear();
}

// An empty find box does nothing. Otherwise it takes the row findRow returns whose CARNO, or BOSS
// when 대표자명 is chosen, contains the typed text, so typing "12" matches any value containing 12.
// When nothing matches, the selection stays where it was.
void TFmCarAdd::CarNoBoxButtonClick() {
    const QString typed = CarNoBox->text();
    if (typed.isEmpty()) return;
    const QString field = rgFindItems->checkedId() == FindByBoss ? QStringLiteral("BOSS") : QStringLiteral("CARNO");
    const qz::ui::GridModel *m = GridCar->model();
    const int row = m->findRow([&](int r) { return m->field(r, field).asText().contains(typed); });
    if (row >= 0) GridCar->setCurrentRow(row);
}

void TFmCarAdd::GridCarDblClick() {
    const int row = GridCar->currentRow();
    // With no current row nothing is loaded, and the previously loaded vehicle stays the target of
    // "수정저장".
    if (row < 0) return;
    const auto value = [&](const char16_t *field) { return GridCar->model()->field(row, QString::fromUtf16(field)); };
    m_fields.load([&](const QString &column) { return GridCar->model()->field(row, column); });
    CeManageBi->setValue(value(u"MANAGEBI").asMoney());
    RgCarSaYongItems->button(inUseText(value(u"CARSAYONG").asText()) == kInUse() ? InUseYes : InUseNo)->setChecked(true);
    // The number is kept trimmed, so it compares equal to the trimmed text the save reads from
    // EdCarNo.
    m_loadedCarNo = value(u"CARNO").asText().trimmed();
    // This is the row's state as loaded. ChangeVehicle checks it, so a change made on another PC
    // since loading is not overwritten.
    m_loadedCarVersion = GridCar->model()->rowVersion(row);
}

// Reopens the list and moves to carNo, with errors handled by Guarded and no custom message.
void TFmCarAdd::reloadAndLocate(const QString &carNo) {
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        openList();
        GridCar->locateKey(carNo);
    });
}

void TFmCarAdd::BtnASave2Click(QAbstractButton *sender) {
    const bool adding = sender == BtnASave2;
    const QString carNo = EdCarNo->text().trimmed();
    if (carNo.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량번호를 반드시 입력하세요."));
        EdCarNo->setFocus();
        return;
    }
    if (!adding) {
        if (GridCar->rowCount() == 0) {
            MessageBox::information(this, NoRowToChangeText());
            return;
        }
        if (m_loadedCarNo.isEmpty()) {
            MessageBox::information(this, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
            return;
        }
        // Changing the number from the loaded one needs confirmation. Answering no writes nothing.
        if (carNo != m_loadedCarNo
            && !MessageBox::question(this,
                                     QStringLiteral("차량번호가 수정됩니다. 차량번호외 다른 항목 수정은\r\r해당자료를 더블클릭한후에 "
                                                    "이용하세요.\r\r수정하시겠습니까?"),
                                     QStringLiteral("질문"), true))
            return;
    }

    // The record holds the edits' texts in field order, the fee, and the flag. Only an explicit
    // 미사용 saves as not in use.
    const VehicleRecord vehicle{m_fields.texts(), CeManageBi->value(), inUseItem() != InUseNo};
    qz::db::RowVersion written;
    const bool ran =
        qz::ui::Guarded::save(this, DM->AdoConnR, QStringLiteral("중복된 차량번호를 입력하였거나 저장중 오류가 발생하였습니다."))
            .run([&] {
                if (adding) AddVehicle(DM->AdoConnR, vehicle, CurrentUserId);
                // The vehicle loaded into the fields, whichever row the list shows as current.
                // Deleted on another PC since it was loaded: nothing is written.
                else if (!ChangeVehicle(DM->AdoConnR, m_loadedCarNo, m_loadedCarVersion, vehicle))
                    throw qz::ui::RowGone(NoRowToChangeText());
                // The version is read right after the write, so the next change is checked against
                // the row as this save left it.
                written = qz::db::WrittenVersion(DM->AdoConnR);
            });
    if (!ran) return;
    // The typed number becomes the loaded one. After an add, the new vehicle is the target of
    // "수정저장", and after a renumbering the next change uses the new number.
    m_loadedCarNo = carNo;
    m_loadedCarVersion = written;
    reloadAndLocate(carNo);
}

// Unlike the save, this deletes the list's current row, not the vehicle loaded into the fields,
// with the version the list shows. The question is asked before the row check, so an empty list
// first asks and then refuses.
void TFmCarAdd::BtnDel2Click() {
    if (!QyCar.isOpen()) {
        MessageBox::information(this, kNotSearched());
        return;
    }
    // The vehicle's repairs, fuel, expenses and insurance keep its number and stay.
    const QString question = m_vehicleManagement
                                 ? QStringLiteral("지금 차량을 삭제하시겠습니까?\r\r이 차량의 이미 저장된 정비,주유,기타경비,보험 등의 "
                                                  "자료는 삭제되지 않고 그대로 남습니다.")
                                 : QStringLiteral("지금 차량을 삭제하시겠습니까?");
    if (!MessageBox::question(this, question, QStringLiteral("질문"), true)) return;
    if (GridCar->rowCount() == 0 || !GridCar->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString carNo = GridCar->currentKey();
    const qz::db::RowVersion shown = GridCar->model()->rowVersion(GridCar->currentRow());
    const bool ran = qz::ui::Guarded::remove(this, DM->AdoConnR).run([&] { DeleteVehicle(DM->AdoConnR, carNo, shown); });
    if (!ran) return;
    // After deleting, the list is reopened and the row that becomes current is loaded into the
    // fields.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        openList();   // stays at the deleted row's place: the next vehicle, or the new last one
        GridCarDblClick();
    });
}

// Probes the connection and shows kProbeFailed when the probe fails.
bool TFmCarAdd::connectionOk() { return qz::app::ProbeConnection(this, kProbeFailed()); }

// The probe runs first, then the open and empty checks, and only then is the report built on QyCar
// itself.
void TFmCarAdd::btnPreviewClick(QAbstractButton *sender) {
    if (!connectionOk()) return;
    if (!QyCar.isOpen()) {
        MessageBox::information(this, kNotSearched());
        return;
    }
    if (QyCar.isEmpty()) {
        MessageBox::information(this, kNoVehicles());
        return;
    }
    const int row = GridCar->currentRow();
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        TFmPrCarAdd form(QyCar);
        if (sender == BtnPrint) qz::report::printWithDialog(form.QuickRep1, this);
        else qz::report::preview(form.QuickRep1, this);
    });
    // The report walked the list; the selection stays where it was.
    if (row >= 0) {
        // The grid row is mapped back to its query record with queryRow before moving the query,
        // and then the grid row is reselected.
        QyCar.setRecNo(GridCar->model()->queryRow(row));
        GridCar->setCurrentRow(row);
    }
}

// Exports one Excel column per kVehicleColumns entry, in table order. The not-open and empty
// messages go to the export in how.
void TFmCarAdd::BtnExcelClick() {
    if (!connectionOk()) return;
    std::vector<ExcelColumn> columns;
    for (const CarColumn &c : kVehicleColumns) {
        ExcelColumn column{QString::fromUtf16(c.field), QString::fromUtf16(c.title)};
        // The technical-data and address columns show up to three decimals.
        if (c.place != Place::List) column.numberFormat = QStringLiteral("#,0.###");
        columns.push_back(column);
    }
    ExcelExport how;
    how.sheetName = QStringLiteral("차량 등록 현황");
    how.title = how.sheetName;
    // The sheet title is placed over column 6 of the export.
    how.titleColumn = 6;
    how.notOpenMessage = kNotSearched();
    how.emptyMessage = kNoVehicles();
    ExportToExcel(this, QyCar, columns, how);
}

// Needs a current row. It opens the thumbnail window for that vehicle's number, with the number in
// its caption.
void TFmCarAdd::BtnPictureClick() {
    const int row = GridCar->currentRow();
    if (GridCar->rowCount() == 0 || row < 0) {
        MessageBox::information(this, QStringLiteral("차량을 먼저 등록하세요."));
        return;
    }
    const QString carNo = GridCar->currentKey();
    qz::app::OpenWindow(QStringLiteral("TFmThumbs"), {{QStringLiteral("carNo"), carNo},
                                                      {QStringLiteral("caption"), QStringLiteral("사진관리 - ") + carNo}});
    // The photo manager may have changed the vehicle's photo folder and views.
    reloadAndLocate(carNo);
}
