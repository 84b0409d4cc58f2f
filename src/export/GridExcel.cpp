/*
 * Adapts a data grid to the spreadsheet export's row interface. The constructor records the
 * header's columns in visual order, leaving out hidden ones unless hiddenToo, and, when the model
 * is grouped, the model rows that are not group headings. value() maps the export's row and column
 * numbers through these lists back to the model. The object keeps a reference to the grid's model,
 * so it must not outlive it.
 */
#include "export/GridExcel.h"

#include "platform/ui/DataGrid.h"

#include <QHeaderView>

#include <vector>

namespace {

class GridRows : public ExcelRows {
public:
    GridRows(const qz::ui::DataGrid &grid, bool hiddenToo) : m_model(*grid.model()) {
        const QHeaderView *header = grid.view()->horizontalHeader();
        // Walking visual positions and mapping each to its logical index keeps the user's column
        // drags: if logical column 3 was dragged to the front, m_columns starts with 3.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (hiddenToo || !grid.isColumnHidden(logical)) m_columns.push_back(logical);
        }
        // A grouped grid's heading rows are no records.
        if (!m_model.groupField().isEmpty())
            for (int row = 0; row < m_model.rowCount(); ++row)
                if (!m_model.isGroupHeading(row)) m_rows.push_back(row);
    }

    // Ungrouped, row numbers pass straight to the model. Grouped, only records count: a heading at
    // 0 and records at 1 and 2 give a rowCount of 2, with export row 0 being model row 1.
    int rowCount() const override { return m_model.groupField().isEmpty() ? m_model.rowCount() : int(m_rows.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString title(int col) const override { return column(col).title; }
    QString field(int col) const override { return column(col).field; }

    bool isNumber(int col) const override {
        const qz::ui::GridColumn &c = column(col);
        // Display columns, text columns and date columns export the grid's shown text. Every other
        // column type is exported as a number.
        return !c.display && c.type != qz::ui::ColumnType::Text && c.type != qz::ui::ColumnType::Date;
    }

    QVariant value(int row, int col) const override {
        if (!m_model.groupField().isEmpty()) row = m_rows[size_t(row)];
        const int logical = m_columns[size_t(col)];
        if (!isNumber(col)) return m_model.displayText(row, logical);
        const qz::db::Field f = m_model.cell(row, logical);
        if (f.isNull()) return {};
        // A null cell becomes an empty QVariant. Money columns go out as money values and the
        // other numeric types as integers.
        return column(col).type == qz::ui::ColumnType::Money ? f.asMoney() : f.asInt();
    }

private:
    const qz::ui::GridColumn &column(int col) const { return m_model.column(m_columns[size_t(col)]); }

    const qz::ui::GridModel &m_model;
    std::vector<int> m_columns;
    std::vector<int> m_rows;   // the model's rows that are records, while it shows groups
};

} // namespace

std::unique_ptr<ExcelRows> ExcelRowsOfGrid(const qz::ui::DataGrid &grid, bool hiddenToo) {
    return std::make_unique<GridRows>(grid, hiddenToo);
}
