/*
 * A year-and-month dialog that shows the per-vehicle deduction table and exports it to Excel.
 * btnSearchClick reads the table under a progress bar. Only on success does it remember the
 * searched year and month and pass the table to fill. fill rebuilds the grid: five fixed vehicle
 * columns, one money column per deduction item, then a total. It loads the rows into RDMaeChul as
 * a local dataset. The preview and print buttons are hidden; the export names its sheet after the
 * remembered year and month.
 */
#include "accounts/FMCarGongJae.h"

#include "accounts/DeductionSheet.h"
#include "accounts/MonthCombos.h"
#include "export/ExcelExport.h"
#include "export/GridExcel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QComboBox>
#include <QPushButton>

#include <optional>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

struct FixedField {
    const char16_t *field;
    const char16_t *title;
    int width;
};
// The order matches the values fill appends first (workSpot, carNo, carJu, boss, ton). The five
// entries are why five columns are frozen and why the export's sums start at column 5.
const FixedField kFixed[] = {{u"SOSOK", u"소속", 80},   {u"CARNO", u"차량번호", 80}, {u"CARJU", u"차주", 80},
                             {u"BOSS", u"사업자", 80},  {u"TON", u"톤수", 50}};

} // namespace

TFMCarGongJae::TFMCarGongJae(QWidget *parent)
    : TYearMonthDialog({QStringLiteral("FMCarGongJae"), QStringLiteral("차량별 세부 공제 내역서"), 1266, QStringLiteral("해당 년월"),
                        QStringLiteral("cbMonth_1"), QString()},
                       parent),
      RDMaeChul(DM->AdoConnR) {
    cbMonth_1 = secondBox();
    btnPreview->hide();
    btnPrint->hide();

    GridMonth = new qz::ui::DataGrid(this);
    GridMonth->setObjectName(QStringLiteral("GridMonth"));
    GridMonth->setSortingByTitle(false);
    GridMonth->setQuery(&RDMaeChul);
    setTable(GridMonth);

    FillYearMonth(cbYear_1, cbMonth_1, 2013);
}

TFMCarGongJae::~TFMCarGongJae() = default;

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
        // The item count is unknown before the read, so the bar starts with one step. The first
        // callback (done == 1) replaces it with one sized to of, for example 40 steps, and counts
        // that first item.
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
    // When guarded caught a failure, table stays empty and the grid keeps the previous search.
    if (!table) return;
    // Stored only after a successful read, so a later export is named after the data shown, not
    // after whatever the combos hold by then.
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
    // The caption for the sums row sits under the last fixed column (톤수).
    columns.last().footerLabel(QStringLiteral("합계"));
    for (int i = 0; i < m_items.size(); ++i) {
        // Item i's column is named by ItemField(i) and titled with the item's text, and it gets a
        // footer sum.
        columns << GridColumn::money(ItemField(i), m_items[i], 80).sum();
        fields << qz::db::LocalField{ItemField(i), qz::db::LocalType::Integer};
    }
    columns << GridColumn::money(QStringLiteral("HAP"), QStringLiteral("합계"), 100).sum();
    fields << qz::db::LocalField{QStringLiteral("HAP"), qz::db::LocalType::Integer};

    // Cleared before the column set changes, since the number of item columns varies from month to
    // month.
    GridMonth->model()->clear();
    GridMonth->setColumns(columns);
    GridMonth->setFrozenColumns(5);
    GridMonth->reload([&] {
        RDMaeChul.openLocal(fields);
        for (const DeductionTableRow &row : table.rows) {
            QVariantList values{row.workSpot, row.carNo, row.carJu, row.boss, row.ton};
            // A missing amount stays null: the grid shows it empty and EmptyAmountsAsZero exports
            // it as 0.
            for (const std::optional<qint64> &cell : row.cells) values << (cell ? QVariant(*cell) : QVariant());
            values << row.total;
            RDMaeChul.appendLocal(values);
        }
    });
    if (GridMonth->rowCount() > 0) GridMonth->setCurrentRow(0);
}

// Ready means the local dataset is open and holds at least one row; the base dialog decides what
// to do otherwise.
bool TFMCarGongJae::tableReady() { return TYearMonthDialog::tableReady(RDMaeChul.isOpen(), !RDMaeChul.isEmpty()); }

void TFMCarGongJae::btnPreviewClick() {
    if (qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) tableReady();
}

void TFMCarGongJae::btnPrintClick() {
    if (qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) tableReady();
}

void TFMCarGongJae::BtnExcelClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    if (!tableReady()) return;
    // Saved before the export and restored after it, so the user's selected row stays put.
    const int current = GridMonth->currentRow();
    const QString name =
        QStringLiteral("차량별 세부 공제 내역서(") + ShortYearMonth(m_searchedYear, m_searchedMonth) + u')';
    ExcelExport how = sheetNamed(name);
    // Right under the last vehicle: "합 계" under 톤수, then every column's sum.
    how.totalRow = {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("합 계")};
    const qz::ui::GridModel *m = GridMonth->model();
    // Sums every column from 5 on: with three items, columns 5 to 8, the three items plus HAP.
    for (int c = 5; c < m->columnCount(); ++c) how.totalRow << m->footerSum(c);
    ExportToExcel(this, *EmptyAmountsAsZero(ExcelRowsOfGrid(*GridMonth)), how);
    if (current >= 0) GridMonth->setCurrentRow(current);
}
