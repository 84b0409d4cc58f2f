#include "platform/sheet/SheetWriter.h"

#include "platform/os/FileModes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <xlsxwriter.h>

namespace qz::sheet {

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;
constexpr int kMaxTextLength = 32767;
constexpr double kMaxWidth = 255;

uint8_t borderCode(Border b) {
    switch (b) {
    case Border::None: return LXW_BORDER_NONE;
    case Border::Thin: return LXW_BORDER_THIN;
    case Border::Medium: return LXW_BORDER_MEDIUM;
    case Border::Thick: return LXW_BORDER_THICK;
    }
    return LXW_BORDER_NONE;
}

QByteArray utf8(const QString &text) { return text.left(kMaxTextLength).toUtf8(); }

// libxlsxwriter is loaded at run time, binding its own dependencies first. QuaZip (the
// spreadsheet import, ZIP archives) exports a modified minizip under the same function
// names as the system's minizip that libxlsxwriter calls; linked side by side in one
// program, libxlsxwriter's calls would land in QuaZip's copy and crash.
#define QZ_XLSX_FUNCTIONS(X)                                                                                    \
    X(lxw_strerror) X(workbook_new) X(lxw_workbook_free) X(workbook_add_worksheet) X(workbook_add_format)      \
    X(workbook_close) X(worksheet_write_string) X(worksheet_write_number) X(worksheet_write_blank)             \
    X(worksheet_merge_range) X(worksheet_set_column) X(worksheet_set_row) X(format_set_num_format)            \
    X(format_set_bold) X(format_set_font_size) X(format_set_font_name) X(format_set_align)                    \
    X(format_set_text_wrap) X(format_set_top) X(format_set_bottom) X(format_set_left) X(format_set_right)     \
    X(format_set_pattern) X(format_set_bg_color)

struct XlsxApi {
#define QZ_XLSX_POINTER(fn) decltype(&::fn) fn = nullptr;
    QZ_XLSX_FUNCTIONS(QZ_XLSX_POINTER)
#undef QZ_XLSX_POINTER
    QString failure;   // why the library could not be used; empty when it can
};

XlsxApi loadXlsx() {
    XlsxApi api;
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer refuses RTLD_DEEPBIND. A link namespace of its own (its own
    // minizip and C library) keeps the library apart as well; only plain values and the
    // library's own pointers cross, and what it allocates, it frees. valgrind, though,
    // reports the word-at-a-time reads of that second C library's string functions (it
    // replaces only the first one's), so the normal build binds deeply instead.
    void *lib = dlmopen(LM_ID_NEWLM, QZ_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
#else
    void *lib = dlopen(QZ_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
#endif
    if (!lib) {
        api.failure = QString::fromLocal8Bit(dlerror());
        return api;
    }
    // The library stays loaded for the life of the process.
#define QZ_XLSX_RESOLVE(fn)                                                                                   \
    api.fn = reinterpret_cast<decltype(&::fn)>(dlsym(lib, #fn));                                              \
    if (!api.fn && api.failure.isEmpty()) api.failure = QStringLiteral("%1 lacks %2").arg(QStringLiteral(QZ_XLSXWRITER_SONAME), QStringLiteral(#fn));
    QZ_XLSX_FUNCTIONS(QZ_XLSX_RESOLVE)
#undef QZ_XLSX_RESOLVE
    return api;
}

const XlsxApi &xlsx() {
    static const XlsxApi api = loadXlsx();
    if (!api.failure.isEmpty()) throw SheetError(QStringLiteral("libxlsxwriter cannot be used: ") + api.failure);
    return api;
}

} // namespace

QString formatNumberForWidth(double value, const QString &numberFormat) {
    const QString f = numberFormat.section(QLatin1Char(';'), 0, 0);
    if (f.isEmpty() || f == QLatin1String("General") || f == QLatin1String("@"))
        return QString::number(value, 'g', 11);
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    int maxDecimals = 0, minDecimals = 0;
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < f.size(); ++i) {
            const QChar c = f.at(i);
            if (c == QLatin1Char('0')) { ++maxDecimals; ++minDecimals; }
            else if (c == QLatin1Char('#')) ++maxDecimals;
            else break;
        }
    }
    QLocale c = QLocale::c();
    const bool grouped = f.left(dot < 0 ? f.size() : dot).contains(QLatin1Char(','));
    c.setNumberOptions(grouped ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    QString s = c.toString(value, 'f', maxDecimals);
    // Optional decimals ("#") drop their trailing zeros.
    for (int extra = maxDecimals - minDecimals; extra > 0 && s.endsWith(QLatin1Char('0')); --extra) s.chop(1);
    if (minDecimals == 0 && s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// ---- Sheet ----

Sheet::Sheet(Workbook &book, lxw_worksheet *ws, const QString &name) : m_book(book), m_ws(ws), m_name(name) {}

void Sheet::check(int error, const char *what) const {
    if (error != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("%1 (%2): %3")
                             .arg(QString::fromLatin1(what), m_name, QString::fromUtf8(xlsx().lxw_strerror(lxw_error(error)))));
}

lxw_format *Sheet::resolve(int col, const CellStyle &style) {
    if (style.isDefault()) {
        const auto it = m_columnStyles.find(col);
        if (it == m_columnStyles.end()) return nullptr;
        return m_book.format(it->second);
    }
    return m_book.format(style);
}

double Sheet::textWidth(const QString &text) {
    // A syllable takes two bytes in CP949 and shows about two digits wide; everything
    // below 0x80 one. The widest line of a wrapped text counts.
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        double w = 0;
        for (const QChar c : line) w += c.unicode() < 0x80 ? 1 : 2;
        widest = std::max(widest, w);
    }
    return widest;
}

void Sheet::measure(int col, double units, const CellStyle &style) {
    const CellStyle &s = style.isDefault() && m_columnStyles.count(col) ? m_columnStyles.at(col) : style;
    double w = units;
    if (s.fontSize > 0) w *= s.fontSize / 11.0;
    if (s.bold) w *= 1.1;
    double &widest = m_content[col];
    widest = std::max(widest, w);
}

void Sheet::checkCell(int row, int col) const {
    if (!m_book.m_wb) throw SheetError(QStringLiteral("the workbook of sheet %1 is already closed").arg(m_name));
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol)
        throw SheetError(QStringLiteral("cell (%1, %2) lies outside sheet %3").arg(row).arg(col).arg(m_name));
}

void Sheet::writeText(int row, int col, const QString &text, const CellStyle &style) {
    checkCell(row, col);
    // An empty text is no cell at all unless it has a style of its own to show.
    if (text.isEmpty()) {
        if (!style.isDefault()) writeBlank(row, col, style);
        return;
    }
    lxw_format *f = resolve(col, style);
    const QByteArray bytes = utf8(text);
    check(xlsx().worksheet_write_string(m_ws, lxw_row_t(row - 1), lxw_col_t(col - 1), bytes.constData(), f), "write text");
    measure(col, textWidth(text), style);
}

void Sheet::writeNumber(int row, int col, double value, const CellStyle &style) {
    checkCell(row, col);
    if (!std::isfinite(value)) throw SheetError(QStringLiteral("a number that is not finite in sheet %1").arg(m_name));
    lxw_format *f = resolve(col, style);
    check(xlsx().worksheet_write_number(m_ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value, f), "write number");
    const CellStyle &s = style.isDefault() && m_columnStyles.count(col) ? m_columnStyles.at(col) : style;
    measure(col, formatNumberForWidth(value, s.numberFormat).size(), style);
}

void Sheet::writeBlank(int row, int col, const CellStyle &style) {
    checkCell(row, col);
    lxw_format *f = resolve(col, style);
    if (f) check(xlsx().worksheet_write_blank(m_ws, lxw_row_t(row - 1), lxw_col_t(col - 1), f), "write blank");
}

void Sheet::mergeText(int firstRow, int firstCol, int lastRow, int lastCol, const QString &text,
                      const CellStyle &style) {
    checkCell(firstRow, firstCol);
    checkCell(lastRow, lastCol);
    if (lastRow < firstRow || lastCol < firstCol)
        throw SheetError(QStringLiteral("an empty range to merge in sheet %1").arg(m_name));
    const QByteArray bytes = utf8(text);
    check(xlsx().worksheet_merge_range(m_ws, lxw_row_t(firstRow - 1), lxw_col_t(firstCol - 1), lxw_row_t(lastRow - 1),
                                lxw_col_t(lastCol - 1), bytes.constData(), resolve(firstCol, style)),
          "merge");
}

void Sheet::setColumnStyle(int col, const CellStyle &style) {
    checkCell(1, col);
    m_columnStyles[col] = style;
    const auto w = m_columnWidths.find(col);
    check(xlsx().worksheet_set_column(m_ws, lxw_col_t(col - 1), lxw_col_t(col - 1),
                               w == m_columnWidths.end() ? LXW_DEF_COL_WIDTH : w->second, m_book.format(style)),
          "column style");
}

void Sheet::setColumnWidth(int col, double width) {
    checkCell(1, col);
    width = std::clamp(width, 0.0, kMaxWidth);
    m_columnWidths[col] = width;
    const auto s = m_columnStyles.find(col);
    check(xlsx().worksheet_set_column(m_ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width,
                               s == m_columnStyles.end() ? nullptr : m_book.format(s->second)),
          "column width");
}

void Sheet::setRowHeight(int row, double points) {
    checkCell(row, 1);
    check(xlsx().worksheet_set_row(m_ws, lxw_row_t(row - 1), points, nullptr), "row height");
}

double Sheet::fittedWidth(int col) const {
    const auto it = m_content.find(col);
    if (it == m_content.end() || it->second <= 0) return 0;
    // A little room on either side, as a spreadsheet program leaves when it fits a column.
    return std::min(kMaxWidth, std::ceil(it->second) + 1.5);
}

void Sheet::fitColumns() {
    // Copy first: setColumnWidth would otherwise be seen as a width set by hand.
    const std::map<int, double> content = m_content;
    for (const auto &[col, units] : content) {
        const double w = fittedWidth(col);
        if (w > 0) setColumnWidth(col, w);
    }
}

// ---- Workbook ----

Workbook::Workbook(const QString &filePath) : m_path(filePath) {
    // Written under a temporary name beside the file and renamed when complete, so that no
    // one ever opens half a workbook under the real name, and a failure leaves nothing.
    const QFileInfo target(filePath);
    m_writing = target.dir().filePath(QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
    const QByteArray name = QFile::encodeName(m_writing);
    m_wb = xlsx().workbook_new(name.constData());
    if (!m_wb) throw SheetError(QStringLiteral("cannot start a workbook for %1").arg(filePath));
}

Workbook::~Workbook() {
    if (m_wb) xlsx().lxw_workbook_free(m_wb);   // never closed: nothing was written
}

QString Workbook::validSheetName(const QString &name) {
    QString s = name;
    for (QChar &c : s)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    s = s.left(31);
    // A leading or trailing apostrophe is refused by spreadsheet programs.
    if (s.startsWith(QLatin1Char('\''))) s[0] = QLatin1Char('_');
    if (s.endsWith(QLatin1Char('\''))) s[s.size() - 1] = QLatin1Char('_');
    if (s.trimmed().isEmpty()) s = QStringLiteral("Sheet%1").arg(1);
    return s;
}

Sheet &Workbook::addSheet(const QString &name) {
    if (!m_wb) throw SheetError(QStringLiteral("the workbook %1 is already closed").arg(m_path));
    QString valid = validSheetName(name);
    for (int n = 2; std::any_of(m_sheets.begin(), m_sheets.end(),
                                [&](const auto &s) { return s->name().compare(valid, Qt::CaseInsensitive) == 0; });
         ++n)
        valid = validSheetName(name).left(31 - 4) + QStringLiteral("(%1)").arg(n);
    const QByteArray bytes = valid.toUtf8();
    lxw_worksheet *ws = xlsx().workbook_add_worksheet(m_wb, bytes.constData());
    if (!ws) throw SheetError(QStringLiteral("cannot add the sheet %1").arg(valid));
    m_sheets.push_back(std::unique_ptr<Sheet>(new Sheet(*this, ws, valid)));
    return *m_sheets.back();
}

lxw_format *Workbook::format(const CellStyle &style) {
    for (const auto &[s, f] : m_formats)
        if (s == style) return f;
    lxw_format *f = xlsx().workbook_add_format(m_wb);
    if (!f) throw SheetError(QStringLiteral("cannot add a cell format"));
    if (!style.numberFormat.isEmpty()) xlsx().format_set_num_format(f, style.numberFormat.toUtf8().constData());
    if (style.bold) xlsx().format_set_bold(f);
    if (style.fontSize > 0) xlsx().format_set_font_size(f, style.fontSize);
    if (!style.fontName.isEmpty()) xlsx().format_set_font_name(f, style.fontName.toUtf8().constData());
    switch (style.align) {
    case HAlign::General: break;
    case HAlign::Left: xlsx().format_set_align(f, LXW_ALIGN_LEFT); break;
    case HAlign::Center: xlsx().format_set_align(f, LXW_ALIGN_CENTER); break;
    case HAlign::Right: xlsx().format_set_align(f, LXW_ALIGN_RIGHT); break;
    }
    switch (style.valign) {
    case VAlign::Bottom: break;
    case VAlign::Center: xlsx().format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
    case VAlign::Top: xlsx().format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    }
    if (style.wrap) xlsx().format_set_text_wrap(f);
    if (style.top != Border::None) xlsx().format_set_top(f, borderCode(style.top));
    if (style.bottom != Border::None) xlsx().format_set_bottom(f, borderCode(style.bottom));
    if (style.left != Border::None) xlsx().format_set_left(f, borderCode(style.left));
    if (style.right != Border::None) xlsx().format_set_right(f, borderCode(style.right));
    if (style.fill >= 0) {
        xlsx().format_set_pattern(f, LXW_PATTERN_SOLID);
        xlsx().format_set_bg_color(f, lxw_color_t(style.fill));
    }
    m_formats.emplace_back(style, f);
    return f;
}

void Workbook::close() {
    if (!m_wb) return;
    if (m_sheets.empty()) addSheet(QStringLiteral("Sheet1"));
    lxw_workbook *wb = m_wb;
    m_wb = nullptr;
    const lxw_error err = xlsx().workbook_close(wb);   // frees the workbook in every case
    if (err != LXW_NO_ERROR) {
        QFile::remove(m_writing);
        throw SheetError(QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromUtf8(xlsx().lxw_strerror(err))));
    }
    // Others open the exports folder too: the file gets the user's usual mode.
    qz::os::givePlainFileMode(m_writing);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(m_writing).toStdString()),
                            std::filesystem::path(QFile::encodeName(m_path).toStdString()), error);
    if (error) {
        QFile::remove(m_writing);
        throw SheetError(QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromStdString(error.message())));
    }
}

} // namespace qz::sheet
