/*
 * Lists vehicles by inspection expiry, insurance expiry or insurance instalment day within a
 * chosen period. The mode given to the constructor picks the starting item in the combo. Searching
 * reads ReadExpiryList into qryCust and retitles the grid columns for the chosen item. Printing
 * previews TFmPrExpirCheck over the same query. m_searched tells the preview whether the combo has
 * changed since the last search, and a TableWatch re-reads an open list after changes in CARCHECK
 * or BOHEOM.
 */
#include "fleet/FmExpirCheck.h"

#include "fleet/FmPrExpirCheck.h"
#include "data/fleet/ExpiryLists.h"
#include "platform/db/Formats.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The combo items. An item's index also selects its titles in kTitles and its ExpiryKind.
const char16_t *const kItems[] = {u"검사만기일", u"보험만기일", u"보험분납일"};

struct Titles {
    const char16_t *start, *end, *name;
};
// Column titles for start day, end day and name, one entry per combo index.
const Titles kTitles[] = {
    {u"검사시작일", u"검사만기일", u"검사장소"},
    {u"보험시작일", u"보험만기일", u"보험회사"},
    {u"보험분납일", u"보험만기일", u"보험회사"},
};

} // namespace

// "BOHEOM" gives 1 and "BUNNAP" gives 2. Any other mode, including an empty one, gives 0.
int TFmExpirCheck::ItemOfMode(const QString &mode) {
    if (mode == QLatin1String("BOHEOM")) return 1;
    if (mode == QLatin1String("BUNNAP")) return 2;
    return 0;
}

TFmExpirCheck::TFmExpirCheck(const QString &mode, QWidget *parent) : QWidget(parent), qryCust(DM->AdoConnR) {
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmExpirCheck"));
    setWindowTitle(QStringLiteral("검사 및 보험 만기 현황"));
    setFont(qz::ui::Fonts::gulim(12));

    cBoxFilter = NamedCombo(this, QStringLiteral("cBoxFilter"));
    for (const char16_t *i : kItems) cBoxFilter->addItem(QString::fromUtf16(i));
    EdDay1 = new qz::ui::DateEdit(this);
    EdDay1->setObjectName(QStringLiteral("EdDay1"));
    EdDay2 = new qz::ui::DateEdit(this);
    EdDay2->setObjectName(QStringLiteral("EdDay2"));
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("검색하기(&V)"));
    BtnPrint = NamedButton(this, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    // Hidden holder of the combo text at its last selection, used by cBoxFilterChange to spot a
    // real change.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    DgSafe = new qz::ui::DataGrid(this);
    DgSafe->setObjectName(QStringLiteral("DgSafe"));
    DgSafe->setRowNumbersVisible(true);
    DgSafe->setQuery(&qryCust);

    LayOutPeriodList(this, cBoxFilter, EdDay1, EdDay2, {btnPreview, BtnPrint, BtnClose}, DgSafe);
    resize(1000, 700);

    qz::ui::KeyNav::installCloseOnF12(this);

    connect(cBoxFilter, &QComboBox::activated, this, [this] { cBoxFilterChange(); });
    connect(btnPreview, &QPushButton::clicked, this, &TFmExpirCheck::btnPreviewClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmExpirCheck::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });

    const int item = ItemOfMode(mode);
    cBoxFilter->setCurrentIndex(item);
    setTitles(item);
    // Sets the baseline so the first activation of the same item does not count as a change.
    Edit1->setText(cBoxFilter->currentText());
    // The list as last searched, after a save of an inspection period or a contract.
    new qz::ui::TableWatch(this, {u"CARCHECK", u"BOHEOM"}, [this] {
        // Acts only once a search has opened the query. It reopens with the parameters of that
        // search.
        if (qryCust.isOpen()) DgSafe->reload([this] {
            qryCust.close();
            qryCust.open();
        });
    });
}

// Detaches the grid before qryCust, a member, is destroyed while the grid, a child widget, still
// exists.
TFmExpirCheck::~TFmExpirCheck() { DgSafe->setQuery(nullptr); }

void TFmExpirCheck::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    MaximiseInWorkspace(this);
    // Maximised within the workspace, with the focus on the start day, ready for a period.
    EdDay1->setFocus();
}

void TFmExpirCheck::setTitles(int item) {
    const Titles &t = kTitles[item];
    DgSafe->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 119),
                        GridColumn::date(QStringLiteral("STARTDAY"), QString::fromUtf16(t.start), 113),
                        GridColumn::date(QStringLiteral("ENDDAY"), QString::fromUtf16(t.end), 105),
                        GridColumn::text(QStringLiteral("NAME"), QString::fromUtf16(t.name), 143),
                        GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 131)});
    // The phone column, index 4, is hidden for inspections (item 0) and shown for both insurance
    // items.
    DgSafe->setColumnHidden(4, item == 0);
}

void TFmExpirCheck::cBoxFilterChange() {
    // activated also fires when the same item is chosen again. Only a different text marks the
    // list as out of date.
    if (cBoxFilter->currentText() != Edit1->text()) m_searched = Searched::Changed;
    Edit1->setText(cBoxFilter->currentText());
}

void TFmExpirCheck::btnPreviewClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    if (!CheckListPeriod(this, EdDay1, EdDay2)) return;
    // Marked as searched before the read, so a failed read still counts as matching the combo.
    m_searched = Searched::Searched;
    const int item = cBoxFilter->currentIndex();
    setTitles(item);
    const QString from = EdDay1->dateText(), to = EdDay2->dateText();
    const bool ok = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        DgSafe->reload([&] {
            ReadExpiryList(qryCust, ExpiryKind(item), from, to, ListOwner());
        });
    });
    // "Nothing found" is shown only after a successful read; failures are reported by guarded.
    if (ok && qryCust.isEmpty()) MessageBox::information(this, QStringLiteral("찾는 자료가 없습니다."));
}

void TFmExpirCheck::BtnPrintClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    // Tells the preview whether the list still matches the combo.
    PreviewSearchedList(this, qryCust, m_searched != Searched::Changed, [this](qz::db::Query &rows) {
        TFmPrExpirCheck form(rows, cBoxFilter->currentIndex());
        qz::report::preview(form.QuickRep1, this);
    });
}
