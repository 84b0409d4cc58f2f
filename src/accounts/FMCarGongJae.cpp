#include "accounts/FMCarGongJae.h"

#include "accounts/DeductionSheet.h"
#include "accounts/MonthCombos.h"
#include "export/ExcelExport.h"
#include "export/GridExcel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

struct FixedField {
    const char16_t *field;
    const char16_t *title;
    int width;
};
const FixedField kFixed[] = {{u"SOSOK", u"소속", 80},   {u"CARNO", u"차량번호", 80}, {u"CARJU", u"차주", 80},
                             {u"BOSS", u"사업자", 80},  {u"TON", u"톤수", 50}};

} // namespace

TFMCarGongJae::TFMCarGongJae(QWidget *parent) : QDialog(parent), RDMaeChul(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMCarGongJae"));
    setWindowTitle(QStringLiteral("차량별 세부 공제 내역서"));
    setFont(qz::ui::Fonts::gulim(12));
    resize(1266, 771);

    cbYear_1 = NamedCombo(this, QStringLiteral("cbYear_1"));
    cbMonth_1 = NamedCombo(this, QStringLiteral("cbMonth_1"));
    btnSearch = NamedButton(this, QStringLiteral("btnSearch"), QStringLiteral("검 색(F2)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    btnClose = NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("종 료(F12)"));
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("미리 보기(&V)"));
    btnPrint = NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("인 쇄(&P)"));
    btnPreview->hide();
    btnPrint->hide();

    GridMonth = new qz::ui::DataGrid(this);
    GridMonth->setObjectName(QStringLiteral("GridMonth"));
    GridMonth->setSortingByTitle(false);
    GridMonth->setQuery(&RDMaeChul);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("해당 년월"), this));
    top->addWidget(cbYear_1);
    top->addWidget(cbMonth_1);
    top->addStretch();
    for (QPushButton *b : {btnSearch, btnPreview, btnPrint, BtnExcel, btnClose}) top->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(GridMonth, 1);

    PlProcess = new qz::ui::ProgressPanel(this, QStringLiteral("PlProcess"));
    PlDisplay = qz::ui::makeTimedNote(this, QStringLiteral("검색버튼을 누르면 자료가 불러옵니다."), &Timer1);

    connect(Timer1, &QTimer::timeout, this, &TFMCarGongJae::Timer1Timer);
    connect(btnSearch, &QPushButton::clicked, this, &TFMCarGongJae::btnSearchClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TFMCarGongJae::BtnExcelClick);
    connect(btnPreview, &QPushButton::clicked, this, &TFMCarGongJae::btnPreviewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFMCarGongJae::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { btnSearchClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);

    FillYearMonth(cbYear_1, cbMonth_1, 2013);
}

TFMCarGongJae::~TFMCarGongJae() = default;

void TFMCarGongJae::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    qz::ui::showTimedNote(PlDisplay, Timer1);
}

void TFMCarGongJae::Timer1Timer() {
    Timer1->stop();
    PlDisplay->hide();
}

void TFMCarGongJae::btnSearchClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    if (cbYear_1->currentIndex() < 0 || cbMonth_1->currentIndex() < 0) {
        MessageBox::information(this, QStringLiteral("해당 년월을 선택하세요."));
        cbYear_1->setFocus();
        return;
    }
    const QString year = cbYear_1->currentText();
    const QString month = cbMonth_1->currentText();
    std::optional<DeductionTable> table;
    {
        std::optional<qz::ui::Progress> progress;
        progress.emplace(PlProcess, QStringLiteral("자료를 처리중.  잠시 대기하세요."), 1,
                         qz::ui::ProgressOptions{.frozen = GridMonth});
        // A failed search leaves the table of the one before.
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            table = ReadDeductionTable(DM->AdoConnR, year, month, [&](int done, int of) {
                if (done == 1) {
                    progress.reset();
                    progress.emplace(PlProcess, QStringLiteral("자료를 처리중.  잠시 대기하세요."), of,
                                     qz::ui::ProgressOptions{.frozen = GridMonth});
                }
                progress->step();
            });
        });
    }
    if (!table) return;
    m_searchedYear = year;
    m_searchedMonth = month;
    fill(*table);
}

void TFMCarGongJae::fill(const DeductionTable &table) {
    m_items = table.items;
    QList<GridColumn> columns;
    QList<qz::db::LocalField> fields;
    for (const FixedField &f : kFixed) {
        const QString name = QString::fromUtf16(f.field);
        columns << GridColumn::text(name, QString::fromUtf16(f.title), f.width);
        fields << qz::db::LocalField{name, qz::db::LocalType::Text};
    }
    columns.last().footerLabel(QStringLiteral("합계"));
    for (int i = 0; i < m_items.size(); ++i) {
        columns << GridColumn::money(ItemField(i), m_items[i], 80).sum();
        fields << qz::db::LocalField{ItemField(i), qz::db::LocalType::Integer};
    }
    columns << GridColumn::money(QStringLiteral("HAP"), QStringLiteral("합계"), 100).sum();
    fields << qz::db::LocalField{QStringLiteral("HAP"), qz::db::LocalType::Integer};

    GridMonth->model()->clear();
    GridMonth->setColumns(columns);
    GridMonth->setFrozenColumns(5);
    GridMonth->reload([&] {
        RDMaeChul.openLocal(fields);
        for (const DeductionTableRow &row : table.rows) {
            QVariantList values{row.workSpot, row.carNo, row.carJu, row.boss, row.ton};
            for (const std::optional<qint64> &cell : row.cells) values << (cell ? QVariant(*cell) : QVariant());
            values << row.total;
            RDMaeChul.appendLocal(values);
        }
    });
    if (GridMonth->rowCount() > 0) GridMonth->setCurrentRow(0);
}

bool TFMCarGongJae::tableReady() {
    if (!RDMaeChul.isOpen()) {
        MessageBox::information(this, QStringLiteral("먼저 자료를 불러오세요"));
        return false;
    }
    if (RDMaeChul.isEmpty()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요"));
        btnSearch->setFocus();
        return false;
    }
    return true;
}

void TFMCarGongJae::btnPreviewClick() {
    if (qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) tableReady();
}

void TFMCarGongJae::btnPrintClick() {
    if (qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) tableReady();
}

void TFMCarGongJae::BtnExcelClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    if (!tableReady()) return;
    const int current = GridMonth->currentRow();
    const QString name =
        QStringLiteral("차량별 세부 공제 내역서(") + ShortYearMonth(m_searchedYear, m_searchedMonth) + u')';
    ExcelExport how;
    how.sheetName = name;
    how.title = name;
    how.titleColumn = 5;
    how.cutTitles = false;
    // Right under the last vehicle: "합 계" under 톤수, then every column's sum.
    how.totalRow = {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("합 계")};
    const qz::ui::GridModel *m = GridMonth->model();
    for (int c = 5; c < m->columnCount(); ++c) how.totalRow << m->footerSum(c);
    ExportToExcel(this, *EmptyAmountsAsZero(ExcelRowsOfGrid(*GridMonth)), how);
    if (current >= 0) GridMonth->setCurrentRow(current);
}
