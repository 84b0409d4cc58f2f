/*
 * Turns a spreadsheet of dispatch rows into CarMileRows and writes them. check reads the title
 * row, the table's column widths and the client and vehicle registers, then checks each data row
 * in turn, stopping at the first fault with a message naming the sheet row. The rows it accepts
 * stay in m_rows for allStoredAlready and addRows, so check must run first. loadRegisters fills
 * four lookups, exact names and blank-free keys, that find consults in that order and that addRows
 * extends as it registers new clients and vehicles. addRows records which row and title it is
 * working on, so a caller can name the failing cell after a database error.
 */
#include "data/dispatch/DispatchImport.h"

#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "data/registers/FirmRecords.h"
#include "data/registers/VehicleRecords.h"
#include "platform/db/key/StatementKey.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

using qz::db::Connection;
using qz::db::Query;

namespace {

// The sheet's column titles; check looks each one up in the title row, and the messages name
// columns by them.
const QString kDay = QStringLiteral("배차일자");
const QString kClient = QStringLiteral("거래처명");
const QString kTon = QStringLiteral("톤수");
const QString kJobTime = QStringLiteral("작업시간");
const QString kJobSpot = QStringLiteral("작업장소");
const QString kJobDetail = QStringLiteral("작업내용");
const QString kCar = QStringLiteral("차량번호");
const QString kWorkMan = QStringLiteral("기사");
const QString kBilled = QStringLiteral("청구금액");
const QString kPayable = QStringLiteral("지급금액");
const QString kFee = QStringLiteral("수수료");
const QString kPartner = QStringLiteral("협력사명");
const QString kRemark = QStringLiteral("비고");
const QString kMemo = QStringLiteral("메모");

// A text column of the dispatch row: its title, how the cell is taken, the
// sheet's limit and its message, and the column it goes to.
struct ImportTextColumn {
    const QString *title;
    // Only the job detail and the memo keep inner blanks; every other column has all its
    // whitespace removed.
    bool keepInnerBlanks;
    // Counted in CP949 bytes; the table column's own width can lower it further in check.
    int limit;                 // bytes of the value as taken
    const char16_t *limitText; // "... 입력할 수 있습니다.\r\r"
    const char16_t *rowText;   // "째줄의 ..."
    // Upper-case name, compared with the engine's column name in titleOfFailedColumn and passed to
    // the schema lookup for the column's width.
    const char *column;        // in CARMILE
    QString CarMileRow::*member;
};

// In the order the sheet's rows are checked (the client name comes first, on its own).
const ImportTextColumn kImportTextColumns[] = {
    {&kTon, false, 30, u"톤수는 한글 15자(영문30자)까지만 입력할 수 있습니다.\r\r", u"째줄의 톤수를 바르게 입력하세요", "TON",
     &CarMileRow::Ton},
    {&kJobTime, false, 30, u"작업시간은 한글 15자(문자30자)까지만 입력할 수 있습니다.\r\r", u"째줄의 작업시간을 바르게 입력하세요",
     "JOBTIME", &CarMileRow::JobTime},
    {&kJobSpot, false, 30, u"작업장소는 한글 15자까지만 입력할 수 있습니다.\r\r", u"째줄의 작업장소를 바르게 입력하세요", "JOBSPOT",
     &CarMileRow::JobSpot},
    {&kJobDetail, true, 100, u"작업내용은 한글 50자까지만 입력할 수 있습니다.\r\r", u"째줄의 작업내용을 바르게 입력하세요",
     "JOBDETAIL", &CarMileRow::JobDetail},
    {&kCar, false, 30, u"차량번호는 한글 15자까지만 입력할 수 있습니다.\r\r", u"째줄의 차량번호를 바르게 입력하세요", "CARNO",
     &CarMileRow::CarNo},
    {&kWorkMan, false, 30, u"기사는 한글 15자까지만 입력할 수 있습니다.\r\r", u"째줄의 기사를 바르게 입력하세요", "WORKMAN",
     &CarMileRow::WorkMan},
    {&kPartner, false, 30, u"협력사명은 한글 15자까지만 입력할 수 있습니다.\r\r", u"째줄의 협력사명을 바르게 입력하세요", "BALJUCH",
     &CarMileRow::Baljuch},
    {&kRemark, false, 30, u"비고는 한글 15자까지만 입력할 수 있습니다.\r\r", u"째줄의 비고를 바르게 입력하세요", "SMBIGO",
     &CarMileRow::SmBigo},
    {&kMemo, true, 150, u"메모는 한글 75자까지만 입력할 수 있습니다.\r\r", u"째줄의 메모를 바르게 입력하세요", "BIGO",
     &CarMileRow::Bigo},
};

// The limit's message for a column narrower than the sheet's limit: the same
// words with the column's own width.
QString limitTextFor(const QString &title, int bytes) {
    // Chooses the topic particle from the title's last character: a Hangul syllable (U+AC00 to
    // U+D7A3) whose offset is not a multiple of 28 ends in a final consonant and takes 은, anything
    // else takes 는. Example: 명 is U+BA85, offset 3717, remainder 21, so 은. The Hangul count is
    // half the byte width: 60 bytes gives 30 Hangul or 60 Latin characters.
    const ushort last = title.at(title.size() - 1).unicode();
    const bool batchim = last >= 0xAC00 && last <= 0xD7A3 && (last - 0xAC00) % 28 != 0;
    return title + (batchim ? QStringLiteral("은") : QStringLiteral("는"))
           + QStringLiteral(" 한글 %1자(영문%2자)까지만 입력할 수 있습니다.\r\r").arg(bytes / 2).arg(bytes);
}

QString rowNumber(int n) { return QString::number(n); }

// The sheet's title of the dispatch column the engine names in a refusal of the row
// (a validation error says 'column "CARMILE"."JOBSPOT"'). The tax and receivable follow
// the billed amount, the unpaid amount the payable one. Without a column named, the
// dispatch row as a whole.
QString titleOfFailedColumn(const QString &engineText) {
    // Matched case-insensitively and then upper-cased, so any casing of the table and column names
    // maps to the same entry. With no match the captured text is empty and falls through to the
    // whole-row title.
    static const QRegularExpression named(QStringLiteral("\"CARMILE\"\\.\"([A-Z0-9_$]+)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString column = named.match(engineText).captured(1).toUpper();
    for (const ImportTextColumn &c : kImportTextColumns)
        if (column == QLatin1String(c.column)) return *c.title;
    // Columns without a sheet title of their own map to the title whose value produced them, e.g.
    // VATKEUM and MISUKEUM to the billed amount and CUSTCODE to the client.
    const std::pair<const char *, const QString *> others[] = {
        {"STARTDAY", &kDay},      {"ENTERNAME", &kClient}, {"CUSTCODE", &kClient}, {"REQKEUM", &kBilled},
        {"VATKEUM", &kBilled},    {"SUKEUM", &kBilled},    {"MISUKEUM", &kBilled}, {"CASHKEUM", &kBilled},
        {"PAYKEUM", &kPayable},   {"UNPAYKEUM", &kPayable}, {"REQFEE", &kFee},     {"CASHFEE", &kFee},
    };
    for (const auto &[name, title] : others)
        if (column == QLatin1String(name)) return *title;
    return QStringLiteral("배차자료");
}

// "2025-03-05" (or with a two-digit year): the day it names.
QDate readDay(const QString &text) {
    // Month and day may have one or two digits; QDate refuses impossible dates such as month 13,
    // giving an invalid day.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4}|\\d{2})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return {};
    int year = m.captured(1).toInt();
    // A two-digit year is read in the 2000s ("25" is 2025), though check's ten-character test then
    // refuses such text.
    if (m.captured(1).size() == 2) year += 2000;
    return QDate(year, m.captured(2).toInt(), m.captured(3).toInt());
}

// An amount: empty is 0; whole won only (a figure like 15005.0000001 that a
// spreadsheet's arithmetic left counts as 15005).
std::optional<qint64> readAmount(const QString &cell) {
    // Trimmed and stripped of thousands separators, then parsed with the C locale, so the decimal
    // point is read the same on every system.
    QString t = cell.trimmed();
    if (t.isEmpty()) return 0;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Refuses text that is not a number, infinities, NaN and any magnitude of 1e13 or more.
    if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e13) return std::nullopt;
    const double whole = std::round(v);
    // Rounds to the nearest won and accepts only values within 1e-6 of it: "15,005.0000001" gives
    // 15005, while "15005.5" is refused.
    if (std::fabs(v - whole) > 1e-6) return std::nullopt;
    return qint64(whole);
}

// The first character CP949 cannot hold, if any.
std::optional<QString> unwritable(const QString &text) {
    // tryEncode reports success or the first code point it cannot encode; the encoded bytes are
    // discarded.
    QByteArray out;
    char32_t bad = 0;
    if (qz::db::Cp949::tryEncode(text, out, &bad)) return std::nullopt;
    return QString::fromUcs4(&bad, 1);
}

QString unwritableText(int n, const QString &title, const QString &character) {
    return rowNumber(n) + QStringLiteral("째줄의 ") + title + QStringLiteral("에 저장할 수 없는 글자 '") + character
           + QStringLiteral("'가 있습니다.\r\r한글 완성형(KS X 1001)에 없는 글자는 바꾸어 입력하세요.");
}

} // namespace

// Fourteen titles in one fixed order; check requires each of them, the day only when no fixed day
// is given.
const QStringList &DispatchImport::Titles() {
    static const QStringList titles = {kDay,    kClient, kTon,    kJobTime, kJobSpot, kJobDetail, kCar,
                                       kWorkMan, kBilled, kPayable, kFee,    kPartner, kRemark,    kMemo};
    return titles;
}

// Removes every whitespace character, inner ones included, so "a b c" and "abc" become the same
// text.
QString DispatchImport::WithoutBlanks(const QString &cell) {
    QString s;
    s.reserve(cell.size());
    for (const QChar c : cell)
        if (!c.isSpace()) s += c;
    return s;
}

QString DispatchImport::ClientNameOf(const QString &cell) {
    QString s = WithoutBlanks(cell);
    // The one-character ㈜ is spelled out, so a name typed either way is stored the same.
    s.replace(QStringLiteral("㈜"), QStringLiteral("(주)"));
    return s;
}

// The register lookup key: the blank-free, ㈜-expanded form, so names that differ only in those
// points meet.
QString DispatchImport::NameKey(const QString &name) { return ClientNameOf(name); }

const DispatchImport::Registered *DispatchImport::find(const QHash<QString, Registered> &exact,
                                                       const QHash<QString, Registered> &byKey, const QString &name) {
    // The exact name is tried first, so a register entry spelled as given wins over one that only
    // shares the key.
    if (const auto it = exact.constFind(name); it != exact.cend()) return &*it;
    if (const auto it = byKey.constFind(NameKey(name)); it != byKey.cend()) return &*it;
    return nullptr;
}

void DispatchImport::loadRegisters(Connection &conn) {
    m_clients.clear();
    m_clientKeys.clear();
    m_cars.clear();
    m_carKeys.clear();
    // In key order, so that of two names that differ only in blanks the older one is taken.
    Query clients(conn, qz::db::kStatementKey, QStringLiteral("select CarNo, CustNo from Business where CarNo is not null order by CustNo"));
    clients.open();
    for (int r = 0; r < clients.rowCount(); ++r) {
        const Registered reg{clients.at(r, 0).asText(), clients.at(r, 1).asText().trimmed()};
        m_clients.insert(reg.name, reg);
        // The key map keeps the first entry, while the exact map keeps the last of equal names.
        if (!m_clientKeys.contains(NameKey(reg.name))) m_clientKeys.insert(NameKey(reg.name), reg);
    }
    Query cars(conn, qz::db::kStatementKey, QStringLiteral("select CarNo from Car order by CarNo"));
    cars.open();
    for (int r = 0; r < cars.rowCount(); ++r) {
        // Vehicles have no code; only the name is kept.
        const Registered reg{cars.at(r, 0).asText(), {}};
        m_cars.insert(reg.name, reg);
        if (!m_carKeys.contains(NameKey(reg.name))) m_carKeys.insert(NameKey(reg.name), reg);
    }
}

QString DispatchImport::check(const qz::sheet::SheetTable &sheet, const DispatchImportOptions &options, Connection &conn,
                              bool *dayAtFault) {
    // The options are kept for addRows, and m_rows is cleared so that an earlier check's rows
    // never carry over.
    m_options = options;
    m_rows.clear();
    if (dayAtFault) *dayAtFault = false;
    // A fixed day replaces the sheet's day column; dayAtFault tells the caller that the fault lies
    // in that option rather than in the sheet.
    if (options.fixedDay) {
        if (!options.day.isValid()) {
            if (dayAtFault) *dayAtFault = true;
            return QStringLiteral("배차일자를 바르게 입력하세요");
        }
        // A valid day whose yyyy-MM-dd text is not ten characters long is refused, since the day
        // is stored as that text.
        if (options.day.toString(QStringLiteral("yyyy-MM-dd")).size() != 10) {
            if (dayAtFault) *dayAtFault = true;
            return QStringLiteral("배차일을 바르게 입력하세요");
        }
    }

    // Each title's column: the first from the left.
    QHash<QString, int> columnOf;
    // Row 0 is the title row; for an empty sheet the list is empty and a title is then reported
    // missing.
    const QStringList titleRow = sheet.rows.value(0);
    for (int c = 0; c < titleRow.size(); ++c) {
        const QString t = titleRow[c].trimmed();
        if (!t.isEmpty() && !columnOf.contains(t)) columnOf.insert(t, c);
    }
    for (const QString &title : Titles()) {
        // The day's title may be absent only when a fixed day is used.
        if (title == kDay && options.fixedDay) continue;
        if (!columnOf.contains(title))
            return QLatin1Char('\'') + title + QStringLiteral("' 항목이 없습니다. 기재하여 사용하세요.");
    }
    // A title that is not found gives column -1; that happens only for the day column under a
    // fixed day, and cell is then never called for it.
    const auto cell = [&](int row, const QString &title) { return sheet.cell(row, columnOf.value(title, -1)); };

    // What each column holds: a value must fit after it is taken as it will be stored.
    const auto width = [&](const char *table, const char *column) {
        return qz::db::Schema::columnBytes(conn, QString::fromLatin1(table), QString::fromLatin1(column));
    };
    // The client name goes into the dispatch row and, when new, into the client register, so the
    // narrower of the two columns applies.
    const int clientWidth = std::min(width("CARMILE", "ENTERNAME"), width("BUSINESS", "CARNO"));
    int widths[std::size(kImportTextColumns)];
    for (size_t i = 0; i < std::size(kImportTextColumns); ++i) {
        widths[i] = width("CARMILE", kImportTextColumns[i].column);
        // The vehicle number is likewise limited by the vehicle register's column, since addRows
        // may register it.
        if (kImportTextColumns[i].column == std::string_view("CARNO")) widths[i] = std::min(widths[i], width("CAR", "CARNO"));
    }
    loadRegisters(conn);

    for (int r = 1; r < sheet.rowCount(); ++r) {
        // Row numbers in messages are the sheet's row index, so the first data row is row 1.
        const int n = r;
        Row row;
        row.n = n;
        CarMileRow &m = row.row;
        if (options.fixedDay) {
            m.StartDay = options.day.toString(QStringLiteral("yyyy-MM-dd"));
        } else {
            // Blanks anywhere are removed before parsing, and the text must then be exactly ten
            // characters: "2025-3-5" parses but is refused with the format example.
            const QString text = WithoutBlanks(cell(r, kDay).trimmed());
            const QDate day = readDay(text);
            if (!day.isValid()) return rowNumber(n) + QStringLiteral("째줄의 배차일자를 바르게 입력하세요");
            if (text.size() != 10)
                return QStringLiteral("2018-07-07 형식으로 ") + rowNumber(n) + QStringLiteral("째줄의 배차일자를 바르게 입력하세요");
            m.StartDay = day.toString(QStringLiteral("yyyy-MM-dd"));
        }

        row.clientCell = cell(r, kClient);
        // Blanks are removed from the client's name, while the raw cell is kept in clientCell for
        // failedClientCell.
        const QString clientTaken = WithoutBlanks(row.clientCell.trimmed());
        if (clientTaken.isEmpty())
            return QStringLiteral("거래처명이 비어 있습니다.\r\r") + rowNumber(n) + QStringLiteral("째줄의 거래처명을 바르게 입력하세요");
        row.client = ClientNameOf(clientTaken);
        // Checked after ㈜ is expanded, the form that will be stored.
        if (const auto bad = unwritable(row.client)) return unwritableText(n, kClient, *bad);
        const Registered *client = find(m_clients, m_clientKeys, row.client);
        // A registered client is stored under its registered spelling, otherwise as the sheet
        // gives it after normalising.
        const QString storedClient = client ? client->name : row.client;
        const qsizetype clientBytes = qz::db::Cp949::byteLength(clientTaken);
        // Two limits: at most 40 bytes as typed, before ㈜ is expanded, and the stored name within
        // the column. Example: a 38-byte name with three ㈜ grows by 6 to 44 bytes, passes the
        // first test and fits an 80-byte column.
        if (clientBytes > 40 || qz::db::Cp949::byteLength(storedClient) > clientWidth) {
            // The fixed 20-character message when the typed length is at fault or the column
            // already has the full width, else one built for the narrower column.
            const QString limit = clientWidth >= 80 || clientBytes > 40
                                      ? QStringLiteral("거래처명은 한글 20자까지만 입력할 수 있습니다.\r\r")
                                      : limitTextFor(kClient, clientWidth);
            return limit + rowNumber(n) + QStringLiteral("째줄의 거래처명을 바르게 입력하세요");
        }
        m.EnterName = storedClient;

        for (size_t i = 0; i < std::size(kImportTextColumns); ++i) {
            const ImportTextColumn &col = kImportTextColumns[i];
            const QString raw = cell(r, *col.title);
            // Only trimmed for the columns that keep inner blanks; every other column loses all
            // its whitespace.
            QString taken = col.keepInnerBlanks ? raw.trimmed() : WithoutBlanks(raw.trimmed());
            if (const auto bad = unwritable(taken)) return unwritableText(n, *col.title, *bad);
            // A vehicle is written as it is registered, when it is.
            if (col.member == &CarMileRow::CarNo && !taken.isEmpty()) {
                row.car = taken;
                if (const Registered *car = find(m_cars, m_carKeys, taken)) taken = car->name;
            }
            // A negative width leaves the sheet's own limit; otherwise the smaller of the two
            // applies.
            const int limit = widths[i] < 0 ? col.limit : std::min(col.limit, widths[i]);
            if (qz::db::Cp949::byteLength(taken) > limit) {
                // The column's own message when the sheet's limit applies, else one stating the
                // narrower width.
                const QString text = limit == col.limit ? QString::fromUtf16(col.limitText) : limitTextFor(*col.title, limit);
                return text + rowNumber(n) + QString::fromUtf16(col.rowText);
            }
            m.*col.member = taken;
        }

        // Amounts are read after every text column, so a row with both a bad text and a bad amount
        // reports the text.
        const std::optional<qint64> billed = readAmount(cell(r, kBilled));
        if (!billed) return rowNumber(n) + QStringLiteral("째줄의 청구금액을 바르게 입력하세요");
        const std::optional<qint64> payable = readAmount(cell(r, kPayable));
        if (!payable) return rowNumber(n) + QStringLiteral("째줄의 지급금액을 바르게 입력하세요");
        const std::optional<qint64> fee = readAmount(cell(r, kFee));
        if (!fee) return rowNumber(n) + QStringLiteral("째줄의 수수료를 바르게 입력하세요");
        m.ReqKeum = *billed;
        m.PayKeum = *payable;
        m.ReqFee = *fee;
        // VAT on top is one choice for the whole sheet. SuKeum stays 0, so the receivable comes
        // out as billed plus VAT: 15005 billed gives VAT 1501 and a receivable of 16506.
        m.CVat = options.vatOnTop;
        ApplyDispatchMoneyRules(m);   // VAT on top, half away from zero; the receivable
        // CustCode is left for addRows, which sets it from the register once the client is known
        // or added.
        m.UserNo = options.userId;
        m_rows.append(row);
    }
    // An empty text means every data row passed; a sheet with only a title row passes with no
    // rows.
    return {};
}

bool DispatchImport::allStoredAlready(Connection &conn) const {
    // With no rows nothing can be stored already, so the answer is false.
    if (m_rows.isEmpty()) return false;
    QHash<QString, QSet<QString>> storedByDay;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select EnterName, CarNo, ReqKeum from CarMile where StartDay=:D"));
    // The client, vehicle and billed amount are joined with the U+001F separator, so two different
    // sets of fields cannot run together into the same text.
    const auto signature = [](const QString &client, const QString &car, qint64 billed) {
        return client.trimmed() + QChar(0x1f) + car.trimmed() + QChar(0x1f) + QString::number(billed);
    };
    for (const Row &row : m_rows) {
        // A client not registered yet has no dispatch stored either.
        if (!find(m_clients, m_clientKeys, row.client)) return false;
        // Each day is queried once and its stored signatures cached; the query is closed after
        // reading so it can be bound for the next day.
        auto it = storedByDay.find(row.row.StartDay);
        if (it == storedByDay.end()) {
            QSet<QString> stored;
            q.bind(QStringLiteral("D"), row.row.StartDay);
            q.open();
            for (int r = 0; r < q.rowCount(); ++r)
                stored.insert(signature(q.at(r, 0).asText(), q.at(r, 1).asText(), q.at(r, 2).asMoney()));
            q.close();
            it = storedByDay.insert(row.row.StartDay, stored);
        }
        // A single row missing from its day's dispatches makes the whole sheet count as not
        // stored.
        if (!it->contains(signature(row.row.EnterName, row.row.CarNo, row.row.ReqKeum))) return false;
    }
    return true;
}

// m_failedRow is 0 when no write has failed, and since sheet rows start at 1 the result is then
// empty.
QString DispatchImport::failedClientCell() const {
    for (const Row &row : m_rows)
        if (row.n == m_failedRow) return row.clientCell;
    return {};
}

void DispatchImport::addRows(Connection &conn, const std::function<void()> &step) {
    // Everything, the register adds included, goes into the caller's one transaction.
    qz::db::RequireTransaction(conn, "DispatchImport::addRows");
    m_clientsAdded = m_vehiclesAdded = 0;
    // emptyDatesNull is set, so the empty statement and tax-invoice dates of imported rows are
    // written as NULL.
    CarMileAdder dispatches(conn, true);
    for (Row &row : m_rows) {
        // Set before each register add, so an exception thrown by AddFirm or AddVehicle leaves the
        // row and title pointing at the client or the vehicle.
        m_failedRow = row.n;
        m_failedTitle = kClient;
        // A client added by an earlier row is found by the later ones.
        const Registered *client = find(m_clients, m_clientKeys, row.client);
        QString key;
        if (client) {
            key = client->key;
        } else {
            // The register's own add: every other column blank, keyed by today.
            FirmValues values;
            values.name = row.client;
            // AddFirm returns the new client's code, which becomes this row's CustCode.
            key = AddFirm(conn, FirmKind::Client, values);
            const Registered added{row.client, key};
            // Entered into both lookups, so later rows with the same name or key reuse it instead
            // of adding it again.
            m_clients.insert(row.client, added);
            m_clientKeys.insert(NameKey(row.client), added);
            ++m_clientsAdded;
        }
        m_failedTitle = kCar;
        // Only when the option asks for it and the row names a vehicle that is not in the register
        // under either spelling.
        if (m_options.addVehicles && !row.row.CarNo.isEmpty() && !find(m_cars, m_carKeys, row.row.CarNo)) {
            // The register's own add, in use, its other texts blank rather than unknown.
            VehicleRecord vehicle;
            for (const QString &column : VehicleTextColumns())
                vehicle.texts.append({column, column == QLatin1String("CARNO") ? row.row.CarNo : QString()});
            AddVehicle(conn, vehicle, m_options.userId);
            const Registered added{row.row.CarNo, {}};
            m_cars.insert(row.row.CarNo, added);
            m_carKeys.insert(NameKey(row.row.CarNo), added);
            ++m_vehiclesAdded;
        }
        // Cleared so that a failing dispatch insert is attributed only through the engine's
        // message.
        m_failedTitle.clear();
        // The registered code replaces anything the sheet row held.
        row.row.CustCode = key;
        try {
            dispatches.add(row.row);
        } catch (const qz::db::DbError &e) {
            // The engine's message names the refused column; its sheet title is kept before the
            // error is passed on unchanged.
            m_failedTitle = titleOfFailedColumn(e.message());
            throw;
        }
        if (step) step();
    }
    // Reset only after every row is written; after a failure it keeps the failing row.
    m_failedRow = 0;
}
