/*
 * Lists insurance contracts, with or without earlier contracts as the "이전보험계약포함" box says, into
 * QyBoHeomSt, and turns that query into a print preview or a spreadsheet. The grid bound to the
 * query is never shown; the layout only reserves a place for it. Both buttons read the list again
 * through openList just before they use it, so the output follows the box as it stands at the
 * click. A table watch on BOHEOM reads the list again after contracts change, but only once it has
 * been read. The grid's columns and the sheet's columns both come from kColumns.
 */
#include "fleet/FmBoHeomSt.h"

#include "export/ExcelExport.h"
#include "fleet/InsuranceReports.h"
#include "data/fleet/InsuranceContracts.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// A query field paired with its caption. The order of kColumns sets both the grid's column order
// and the sheet's column order.
struct Col {
    const char16_t *field, *title;
};
const Col kColumns[] = {{u"CARNO", u"차량번호"},       {u"GYEYAKDATE", u"계약일자"},  {u"GIGANDATE1", u"보험시작일"},
                        {u"GIGANDATE2", u"보험종료일"}, {u"GYEYAKJA", u"보험계약자"},  {u"TOTALCOIN", u"총보험료"},
                        {u"BUNNABDATE", u"보험분납일"}, {u"INSUCOMPANY", u"보험회사"}, {u"INSUUSER", u"보험사담당자"},
                        {u"INSUTEL", u"보험사연락처"}};

} // namespace

TFmBoHeomSt::TFmBoHeomSt(QWidget *parent) : QWidget(parent), QyBoHeomSt(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmBoHeomSt"));
    setWindowTitle(QStringLiteral("보험가입현황 출력물"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(qz::ui::Fonts::gulim(12));

    auto *group = new QGroupBox(QStringLiteral("출력물 형식"), this);
    CbOldData = new QCheckBox(QStringLiteral("이전보험계약포함"), group);
    CbOldData->setObjectName(QStringLiteral("CbOldData"));
    auto *g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("보험 가입 현황(최근보험계약건)"), group));
    g->addWidget(CbOldData);
    PrintBtn = NamedButton(this, QStringLiteral("PrintBtn"), QStringLiteral("미리보기(&P)"));
    Btn_Excel = NamedButton(this, QStringLiteral("Btn_Excel"), QStringLiteral("엑셀변환"));
    CloseBtn = NamedButton(this, QStringLiteral("CloseBtn"), QStringLiteral("종 료(F12)"));
    Grid_Consul = new qz::ui::DataGrid(this);
    Grid_Consul->setObjectName(QStringLiteral("Grid_Consul"));
    QList<GridColumn> columns;
    // TOTALCOIN is the only field laid out as money; every other field is plain text. Another
    // money field would need its own test here.
    for (const Col &c : kColumns)
        columns << (QString::fromUtf16(c.field) == QLatin1String("TOTALCOIN") ? GridColumn::money(c.field, c.title)
                                                                               : GridColumn::text(c.field, c.title));
    Grid_Consul->setColumns(columns);
    Grid_Consul->setQuery(&QyBoHeomSt);
    Grid_Consul->hide();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {PrintBtn, Btn_Excel, CloseBtn}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addLayout(buttons);
    lay->addWidget(Grid_Consul);
    resize(420, 180);

    qz::ui::KeyNav::installCloseOnF12(this);
    connect(PrintBtn, &QPushButton::clicked, this, &TFmBoHeomSt::PrintBtnClick);
    connect(Btn_Excel, &QPushButton::clicked, this, &TFmBoHeomSt::Btn_ExcelClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    // Contracts saved elsewhere: the list read last is read again.
    new qz::ui::TableWatch(this, {u"BOHEOM"}, [this] {
        // A list never read stays unread, so the watch does nothing before the first preview or
        // export.
        if (QyBoHeomSt.isOpen()) openList();
    });
}

// Members are destroyed before the QWidget base deletes its children. Without this detach, the
// grid would hold a pointer to a query that is already gone.
TFmBoHeomSt::~TFmBoHeomSt() { Grid_Consul->setQuery(nullptr); }

void TFmBoHeomSt::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The window is centred in the screen's available area each time it is shown.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFmBoHeomSt::openList() {
    Grid_Consul->reload([this] { ReadInsuranceStatusList(QyBoHeomSt, CbOldData->isChecked()); });
}

void TFmBoHeomSt::PrintBtnClick() {
    // A dropped connection stops the preview before any read, with the search-again message.
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    // A failed read is reported inside guarded and ends the click, so a preview never runs on a
    // stale list.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); })) return;
    // This is tested after the fresh read, so an empty result shows a message instead of an empty
    // report.
    if (QyBoHeomSt.isEmpty()) {
        MessageBox::information(this, QStringLiteral("출력할 자료가 없습니다."));
        return;
    }
    // The report form is built on the same query and lives only for the preview. A failure inside
    // is reported rather than thrown out of the click.
    qz::ui::runReported(this, [this] {
        TFmPrBoHem form(QyBoHeomSt);
        qz::report::preview(form.QuickRep1, this);
    });
}

void TFmBoHeomSt::Btn_ExcelClick() {
    // The list is read again with the box as it is now, as the preview does, but without probing
    // the connection first. A failed read ends the export.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); })) return;
    std::vector<ExcelColumn> columns;
    // The sheet takes the same fields and captions as the grid, in kColumns order.
    for (const Col &c : kColumns) columns.push_back({QString::fromUtf16(c.field), QString::fromUtf16(c.title)});
    ExcelExport how;
    how.sheetName = QStringLiteral("보험가입현황");
    how.title = QStringLiteral("보험가입현황");
    how.titleColumn = 5;
    how.emptyMessage = QStringLiteral("등록된 자료가 없습니다.");
    ExportToExcel(this, QyBoHeomSt, columns, how);
}
