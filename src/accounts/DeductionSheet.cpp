/*
 * Wraps the rows handed to the Excel export so that an empty cell in a numeric column is written
 * as 0. Titles, formats, fields and all other values pass straight through to the wrapped rows.
 */
#include "accounts/DeductionSheet.h"

namespace {

class ZeroForEmpty : public ExcelRows {
public:
    explicit ZeroForEmpty(std::unique_ptr<ExcelRows> rows) : m_rows(std::move(rows)) {}
    int rowCount() const override { return m_rows->rowCount(); }
    int columnCount() const override { return m_rows->columnCount(); }
    QString title(int col) const override { return m_rows->title(col); }
    bool isNumber(int col) const override { return m_rows->isNumber(col); }
    QString numberFormat(int col) const override { return m_rows->numberFormat(col); }
    QString field(int col) const override { return m_rows->field(col); }
    // Only a null value in a column the wrapped rows report as numeric becomes qint64 0; an empty
    // text cell stays null.
    QVariant value(int row, int col) const override {
        const QVariant v = m_rows->value(row, col);
        if (v.isNull() && isNumber(col)) return qint64(0);
        return v;
    }

private:
    std::unique_ptr<ExcelRows> m_rows;
};

} // namespace

// Takes ownership of rows; the returned wrapper owns and forwards to them.
std::unique_ptr<ExcelRows> EmptyAmountsAsZero(std::unique_ptr<ExcelRows> rows) {
    return std::make_unique<ZeroForEmpty>(std::move(rows));
}
