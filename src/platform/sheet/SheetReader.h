#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace qz::sheet {

// The first worksheet of a workbook as texts: row 0 is the sheet's first row,
// column 0 its column A, up to the last row and column that hold a value. Each
// cell reads as a spreadsheet program shows a plain value: numbers in their plain
// form ("15005", "0.5", never "15005.0" or "1.5E4"), cells formatted as dates as
// "yyyy-MM-dd" (with " HH:mm:ss" when they carry a time; the workbook's 1904 date
// system included), texts as they are.
struct SheetTable {
    QList<QStringList> rows;   // every row has `columns` cells
    int columns = 0;

    int rowCount() const { return int(rows.size()); }
    QString cell(int row, int column) const { return rows.value(row).value(column); }
};

// Why a workbook could not be read (Korean, for the user).
class SheetReadError : public std::runtime_error {
public:
    explicit SheetReadError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct ReadOptions {
    // The most bytes one unpacked part of an .xlsx (its sheet, its shared texts)
    // or a whole .xls may take: a small file that unpacks to gigabytes is refused.
    qint64 maxPartBytes = qint64(256) << 20;
    // Told of the rows as they are read (done, of the sheet's rows).
    std::function<void(int done, int rows)> progress;
};

// An .xlsx (ZIP of XML parts) or an .xls (BIFF in a compound file), told apart
// by their first bytes. Throws SheetReadError.
SheetTable readFirstSheet(const QString &path, const ReadOptions &options = {});

// A spreadsheet's day number as a date and time text (see above).
QString serialDateText(double serial, bool date1904, bool withDate, bool withTime);
// A number in its plain form.
QString plainNumber(double value);

} // namespace qz::sheet
