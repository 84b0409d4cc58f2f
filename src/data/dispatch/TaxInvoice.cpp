/*
 * Holds the rules for tax invoice amounts and registration numbers, a column table, the checks run
 * before printing or saving, and the storage code for TAXMAIN and PRODUCT. The table is built once
 * by buildColumns and maps each TAXMAIN column name to an accessor into TaxInvoice.
 * TaxMainColumns, the value getters and setters, TaxInvoiceAt, the save width check, the insert
 * and update SQL and the parameter binding all walk that same table, so the set and order of
 * columns come from one place. The print and save checks each test their own required fields
 * first, then share formProblems. Invoice writes require the caller's transaction, and a change or
 * delete first claims the row against the version it was loaded with.
 */
#include "data/dispatch/TaxInvoice.h"

#include "data/dispatch/CarMileRecord.h"
#include "data/dispatch/Statement.h"
#include "records/DateSerialKey.h"
#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <functional>

using qz::db::Connection;
using qz::db::Query;
using qz::db::Transaction;

// ---- amounts ----

qint64 LargestInBoxes(int boxes) {
    qint64 largest = 0;
    // Appends a 9 for each box: 3 boxes gives 9, 99, 999. Zero or negative boxes gives 0, and 11
    // boxes gives 99,999,999,999, which fits easily in qint64.
    for (int i = 0; i < boxes; ++i) largest = largest * 10 + 9;
    return largest;
}

InvoicePrefillAmounts TaxInvoicePrefillAmounts(qint64 billedTotal, bool vatSeparate) {
    // A zero or negative billed total gives net 0 and tax 0.
    if (billedTotal <= 0) return {};
    // With VAT billed separately, the whole total becomes the net and the tax here stays 0.
    if (vatSeparate) return {billedTotal, 0};
    const NetAndTax split = SplitGross(billedTotal);
    return {split.net, split.tax};
}

qint64 TaxInvoiceLineTax(qint64 supply) {
    // (supply / 10 + 0.5) truncated: the dispatch rule for every amount the form can hold.
    return DispatchVat(supply);
}

std::optional<InvoiceLineAmounts> TaxInvoiceLineAmounts(qint64 quantity, qint64 unitPrice) {
    qint64 supply = 0;
    // Negative inputs give nothing, and so does a product that overflows qint64, which the
    // GCC/Clang builtin detects. Example: 3 × 15000 = 45000, which then gets its tax from
    // TaxInvoiceLineTax.
    if (quantity < 0 || unitPrice < 0 || __builtin_mul_overflow(quantity, unitPrice, &supply)) return std::nullopt;
    // A supply with more digits than the 11 supply boxes is refused here, so a printable line
    // never needs more boxes than the form has.
    if (supply > LargestInBoxes(kSupplyBoxes)) return std::nullopt;
    return InvoiceLineAmounts{supply, TaxInvoiceLineTax(supply)};
}

std::optional<DigitBoxes> AmountDigitBoxes(qint64 amount, int boxes) {
    // Negative amounts have no box form. An amount of 0 still fills one box with "0".
    if (amount < 0) return std::nullopt;
    const QString digits = QString::number(amount);
    if (digits.size() > boxes) return std::nullopt;
    DigitBoxes out;
    // Blanks pad on the left so the digits stay right-aligned. Example: 4500 in 6 boxes gives
    // blanks 2 and boxes " ", " ", "4", "5", "0", "0".
    out.blanks = int(boxes - digits.size());
    for (int i = 0; i < out.blanks; ++i) out.boxes << QStringLiteral(" ");
    for (const QChar d : digits) out.boxes << QString(d);
    return out;
}

// ---- registration numbers ----

QString RegistrationDigits(const QString &text) {
    QString digits;
    for (const QChar c : text) {
        // Spaces and hyphens are dropped wherever they appear, so "123 45-67891" and "1234567891"
        // read the same.
        if (c.isSpace() || c == u'-') continue;
        // Only ASCII 0–9 are accepted; any other character, letters included, empties the whole
        // result.
        if (c < u'0' || c > u'9') return QString();
        digits += c;
    }
    // Fewer or more than ten digits also gives an empty string, which callers treat as "not a
    // number".
    return digits.size() == 10 ? digits : QString();
}

bool RegistrationCheckDigitOk(const QString &tenDigits) {
    if (tenDigits.size() != 10) return false;
    // Each weight applies to the digit at the same position among the first nine.
    static const int weights[9] = {1, 3, 7, 1, 3, 7, 1, 3, 5};
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const int d = tenDigits[i].digitValue();
        // A non-digit fails the check instead of adding a negative value to the sum.
        if (d < 0) return false;
        sum += d * weights[i];
    }
    // The ninth digit's product counts its tens once more.
    sum += tenDigits[8].digitValue() * 5 / 10;
    // Example "1234567891": the products 1+6+21+4+15+42+7+24+45 make 165, and 9*5/10 adds 4,
    // giving 169. Then (10 - 9) % 10 = 1, which equals the tenth digit, so the number passes. The
    // outer % 10 turns a sum ending in 0 into check digit 0.
    return (10 - sum % 10) % 10 == tenDigits[9].digitValue();
}

namespace {

QString hyphenated(const QString &digits) {
    // Splits ten digits 3-2-5: "1234567891" becomes "123-45-67891". The caller must pass exactly
    // ten digits.
    return digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5);
}

} // namespace

std::optional<QString> NormaliseRegistrationNumber(const QString &text) {
    const QString digits = RegistrationDigits(text);
    // Needs both the ten-digit form and a matching check digit; either failure gives nothing.
    if (digits.isEmpty() || !RegistrationCheckDigitOk(digits)) return std::nullopt;
    return hyphenated(digits);
}

QString RegistrationNumberShown(const QString &text) {
    const QString digits = RegistrationDigits(text);
    // Ten digits get hyphens even when the check digit disagrees. Anything else is returned
    // trimmed but otherwise as typed.
    return digits.isEmpty() ? text.trimmed() : hyphenated(digits);
}

// ---- columns ----

namespace {

// Each entry sets exactly one of text or amount, except T_KIND, which sets neither. Every caller
// tests for T_KIND by name before calling an accessor.
struct ColumnAccess {
    TaxMainColumn column;
    std::function<QString *(TaxInvoice &)> text;
    std::function<InvoiceAmount *(TaxInvoice &)> amount;
};

// Append order here is the order of TaxMainColumns, and so of the insert's column list and of each
// binding loop. With four lines this makes 54 columns.
QList<ColumnAccess> buildColumns() {
    QList<ColumnAccess> out;
    const auto text = [&out](const char *name, int bytes, const QString &label, std::function<QString *(TaxInvoice &)> f) {
        out.append(ColumnAccess{{QString::fromLatin1(name), false, bytes, label}, std::move(f), {}});
    };
    const auto amount = [&out](const char *name, const QString &label, std::function<InvoiceAmount *(TaxInvoice &)> f) {
        out.append(ColumnAccess{{QString::fromLatin1(name), true, 0, label}, {}, std::move(f)});
    };
    // The pointer to member lets one lambda serve both the supplier and the recipient. numberOnly
    // true emits only NUMBER, and false emits the other five columns.
    const auto party = [&](const char *prefix, const QString &side, InvoiceParty TaxInvoice::*p, bool numberOnly) {
        const QString pre = QString::fromLatin1(prefix);
        // The returned QByteArray is a temporary that lives until the end of the text(...) call,
        // and text copies the name into a QString at once.
        const auto col = [&](const char *rest) { return (pre + QString::fromLatin1(rest)).toLatin1(); };
        const auto lab = [&](const char16_t *what) { return QStringLiteral("[%1:%2]").arg(side, QString::fromUtf16(what)); };
        if (numberOnly) {
            text(col("NUMBER").constData(), 12, lab(u"등록번호"), [p](TaxInvoice &i) { return &(i.*p).number; });
            return;
        }
        text(col("COMPANY").constData(), 50, lab(u"상호"), [p](TaxInvoice &i) { return &(i.*p).company; });
        text(col("PRESIDENT").constData(), 50, lab(u"성명"), [p](TaxInvoice &i) { return &(i.*p).president; });
        text(col("ADDRESS").constData(), 80, lab(u"사업장주소"), [p](TaxInvoice &i) { return &(i.*p).address; });
        text(col("UPTE").constData(), 50, lab(u"업태"), [p](TaxInvoice &i) { return &(i.*p).upte; });
        text(col("JONGMOK").constData(), 50, lab(u"종목"), [p](TaxInvoice &i) { return &(i.*p).jongmok; });
    };
    const QString recipient = QStringLiteral("공급받는자"), supplier = QStringLiteral("공급자");

    text("T_KEY", 15, QStringLiteral("[관리번호]"), [](TaxInvoice &i) { return &i.key; });
    // Called twice so that NUMBER comes before COMPANY through JONGMOK for the T_ prefix.
    party("T_", recipient, &TaxInvoice::recipient, true);
    party("T_", recipient, &TaxInvoice::recipient, false);
    text("T_DATE", 10, QStringLiteral("[작성일자]"), [](TaxInvoice &i) { return &i.date; });
    amount("T_MONEY", QStringLiteral("[공급가액]"), [](TaxInvoice &i) { return &i.money; });
    amount("T_TAX", QStringLiteral("[세액]"), [](TaxInvoice &i) { return &i.tax; });
    text("T_REMARK", 50, QStringLiteral("[비고]"), [](TaxInvoice &i) { return &i.remark; });
    amount("T_TOTAL", QStringLiteral("[합계금액]"), [](TaxInvoice &i) { return &i.total; });
    amount("T_CASH", QStringLiteral("[현금]"), [](TaxInvoice &i) { return &i.cash; });
    amount("T_CHECK", QStringLiteral("[수표]"), [](TaxInvoice &i) { return &i.check; });
    amount("T_DMONEY", QStringLiteral("[어음]"), [](TaxInvoice &i) { return &i.note; });
    amount("T_CREDIT", QStringLiteral("[외상미수금]"), [](TaxInvoice &i) { return &i.credit; });
    // T_KIND has a rule of its own (the choice's index as text).
    out.append(ColumnAccess{{QStringLiteral("T_KIND"), false, 1, QStringLiteral("[영수/청구]")}, {}, {}});
    for (int n = 0; n < kInvoiceLines; ++n) {
        // Names are T_ plus the line's 1-based number plus the field number. Line index 1, field 2
        // gives "T_22", the same name lineColumn builds.
        const auto col = [n](int c) { return QStringLiteral("T_%1%2").arg(n + 1).arg(c).toLatin1(); };
        const auto lab = [n](const char16_t *what) {
            return QStringLiteral("[%1번째 줄:%2]").arg(n + 1).arg(QString::fromUtf16(what));
        };
        text(col(1).constData(), 5, lab(u"월일"), [n](TaxInvoice &i) { return &i.lines[n].monthDay; });
        text(col(2).constData(), 50, lab(u"품목"), [n](TaxInvoice &i) { return &i.lines[n].item; });
        text(col(3).constData(), 50, lab(u"규격"), [n](TaxInvoice &i) { return &i.lines[n].standard; });
        amount(col(4).constData(), lab(u"수량"), [n](TaxInvoice &i) { return &i.lines[n].quantity; });
        amount(col(5).constData(), lab(u"단가"), [n](TaxInvoice &i) { return &i.lines[n].unitPrice; });
        amount(col(6).constData(), lab(u"공급가액"), [n](TaxInvoice &i) { return &i.lines[n].supply; });
        amount(col(7).constData(), lab(u"세액"), [n](TaxInvoice &i) { return &i.lines[n].tax; });
    }
    // The supplier uses the T1_ prefix, giving T1_NUMBER through T1_JONGMOK.
    party("T1_", supplier, &TaxInvoice::supplier, true);
    party("T1_", supplier, &TaxInvoice::supplier, false);
    text("T_BOOK1", 2, QStringLiteral("[책번호:권]"), [](TaxInvoice &i) { return &i.book1; });
    text("T_BOOK2", 2, QStringLiteral("[책번호:호]"), [](TaxInvoice &i) { return &i.book2; });
    text("T_BOOK3", 10, QStringLiteral("[일련번호]"), [](TaxInvoice &i) { return &i.book3; });
    return out;
}

const QList<ColumnAccess> &columnAccess() {
    // Built on the first call only. Pointers returned by accessOf point into this static list and
    // stay valid for the program's life.
    static const QList<ColumnAccess> columns = buildColumns();
    return columns;
}

const ColumnAccess *accessOf(const QString &column) {
    // Upper-casing makes the lookup case-insensitive, since the table holds only upper-case names.
    // Lower-case SQL names such as "t_money" still match.
    const QString name = column.toUpper();
    for (const ColumnAccess &c : columnAccess())
        if (c.column.name == name) return &c;
    return nullptr;
}

QString labelOf(const QString &column) {
    const ColumnAccess *c = accessOf(column);
    // An unknown column falls back to its own name, so messages still show something.
    return c ? c->column.label : column;
}

QString lineColumn(int line, int field) { return QStringLiteral("T_%1%2").arg(line + 1).arg(field); }

} // namespace

const QList<TaxMainColumn> &TaxMainColumns() {
    static const QList<TaxMainColumn> columns = [] {
        QList<TaxMainColumn> out;
        // Copies only the descriptions and drops the accessors, so callers cannot reach into an
        // invoice through this list.
        for (const ColumnAccess &c : columnAccess()) out << c.column;
        return out;
    }();
    return columns;
}

QVariant TaxInvoiceValue(const TaxInvoice &invoice, const QString &column) {
    if (column.compare(QLatin1String("T_KIND"), Qt::CaseInsensitive) == 0)
        return invoice.kind < 0 ? QString() : QString::number(invoice.kind);
    const ColumnAccess *c = accessOf(column);
    if (!c) return {};
    // The accessors take a non-const invoice, but this path only reads through the returned
    // pointer.
    auto &i = const_cast<TaxInvoice &>(invoice);   // the accessors only read here
    if (c->text) return *c->text(i);
    const InvoiceAmount a = *c->amount(i);
    // A blank amount becomes a null QVariant rather than 0, which keeps blank and zero apart for
    // printing and storage.
    return a ? QVariant(*a) : QVariant();
}

void SetTaxInvoiceValue(TaxInvoice &invoice, const QString &column, const QVariant &value) {
    if (column.compare(QLatin1String("T_KIND"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int kind = value.toString().trimmed().toInt(&ok);
        // Only "0" or "1" after trimming is kept. " 1 " gives 1, while "2", empty text or
        // non-numbers give -1.
        invoice.kind = ok && (kind == 0 || kind == 1) ? kind : -1;
        return;
    }
    const ColumnAccess *c = accessOf(column);
    // A column that is not in the table is ignored silently.
    if (!c) return;
    // A null value makes the amount blank. Otherwise toLongLong is used, which yields 0 for text
    // that is not a number.
    if (c->text) *c->text(invoice) = value.toString();
    else *c->amount(invoice) = value.isNull() ? InvoiceAmount() : InvoiceAmount(value.toLongLong());
}

TaxInvoice TaxInvoiceAt(const Query &query, int row) {
    TaxInvoice invoice;
    for (const TaxMainColumn &c : TaxMainColumns()) {
        const int col = query.fieldIndex(c.name);
        // Columns missing from the result are skipped, so those fields keep their defaults. If
        // T_KIND is absent, kind stays 1.
        if (col < 0) continue;
        const qz::db::Field f = query.at(row, col);
        // A NULL field becomes a blank amount and not 0.
        if (c.amount) SetTaxInvoiceValue(invoice, c.name, f.isNull() ? QVariant() : QVariant(f.asInt()));
        else SetTaxInvoiceValue(invoice, c.name, f.asText());
    }
    return invoice;
}

// ---- checks ----

namespace {

std::optional<InvoiceProblem> problem(const QString &message, const QString &column) {
    return InvoiceProblem{message, column};
}

std::optional<InvoiceProblem> numberProblem(const QString &number, const QString &column) {
    // An empty number also fails here, because RegistrationDigits returns empty for it.
    if (NormaliseRegistrationNumber(number)) return std::nullopt;
    // Ten digits whose last one does not agree is a mistyped digit, not a short number.
    const QString why = RegistrationDigits(number).isEmpty()
                            ? QStringLiteral("숫자 10자리(000-00-00000)를 확인하세요.")
                            : QStringLiteral("마지막 자리(검증번호)가 앞의 아홉 자리와 맞지 않습니다. 잘못 입력한 숫자가 없는지 확인하세요.");
    return problem(QStringLiteral("%1 %2 은(는) 올바른 사업자등록번호가 아닙니다.\r\r").arg(labelOf(column), number.trimmed()) + why,
                   column);
}

// What printing and storing both refuse.
std::optional<InvoiceProblem> formProblems(const TaxInvoice &inv) {
    // Checks run in order: supplier number, recipient number, date, each line, then the totals.
    // Only the first problem found is reported.
    if (auto p = numberProblem(inv.supplier.number, QStringLiteral("T1_NUMBER"))) return p;
    if (auto p = numberProblem(inv.recipient.number, QStringLiteral("T_NUMBER"))) return p;
    // A date that parseDateText cannot read is refused, even when it is not empty.
    if (!qz::db::parseDateText(inv.date).isValid())
        return problem(QStringLiteral("[작성일자]를 바르게 입력하세요."), QStringLiteral("T_DATE"));
    for (int n = 0; n < kInvoiceLines; ++n) {
        const InvoiceLine &l = inv.lines[n];
        // A line without an item does not print: its amounts would be in the totals alone.
        if (l.item.trimmed().isEmpty() && l.hasAmounts())
            return problem(QStringLiteral("[%1번째 줄] 금액이 있는 줄에는 품목을 입력하세요.").arg(n + 1), lineColumn(n, 2));
        // Only runs when both quantity and unit price are present, and points the user at the unit
        // price field (field 5).
        if (l.quantity && l.unitPrice && !TaxInvoiceLineAmounts(*l.quantity, *l.unitPrice))
            return problem(QStringLiteral("[%1번째 줄] 수량 × 단가가 공급가액 칸(%2자리)을 넘습니다.").arg(n + 1).arg(kSupplyBoxes),
                           lineColumn(n, 5));
    }
    // A blank amount always fits, and negatives never do. The supply value may reach
    // 99,999,999,999 and the tax 9,999,999,999.
    const auto fits = [](const InvoiceAmount &a, int boxes) { return !a || (*a >= 0 && *a <= LargestInBoxes(boxes)); };
    if (!fits(inv.money, kSupplyBoxes))
        return problem(QStringLiteral("[공급가액] %1 은(는) 계산서의 공급가액 칸(%2자리)에 들어가지 않습니다.")
                           .arg(qz::db::formatWon(*inv.money))
                           .arg(kSupplyBoxes),
                       QStringLiteral("T_MONEY"));
    if (!fits(inv.tax, kTaxBoxes))
        return problem(QStringLiteral("[세액] %1 은(는) 계산서의 세액 칸(%2자리)에 들어가지 않습니다.")
                           .arg(qz::db::formatWon(*inv.tax))
                           .arg(kTaxBoxes),
                       QStringLiteral("T_TAX"));
    return std::nullopt;
}

std::optional<InvoiceProblem> textWidthProblem(const QString &column, const QString &label, const QString &text, int bytes) {
    QByteArray encoded;
    char32_t bad = 0;
    // A character CP949 cannot encode is reported as that character itself, so the user can see
    // which one to replace.
    if (!qz::db::Cp949::tryEncode(text, encoded, &bad))
        return problem(QStringLiteral("%1에 저장할 수 없는 글자 '%2'이(가) 있습니다. 다른 글자로 바꾸어 주세요.")
                           .arg(label, QString::fromUcs4(&bad, 1)),
                       column);
    // Width is counted in encoded bytes. Hangul takes two bytes in CP949, so a 50-byte column
    // allows 25 Hangul characters, which is the bytes / 2 in the message.
    if (encoded.size() > bytes)
        return problem(QStringLiteral("%1은(는) %2바이트(한글 %3자)까지 입력할 수 있습니다.").arg(label).arg(bytes).arg(bytes / 2),
                       column);
    return std::nullopt;
}

} // namespace

std::optional<InvoiceProblem> CheckTaxInvoiceForPrint(const TaxInvoice &inv) {
    const QString print = QStringLiteral("가 입력되어야 출력할 수 있습니다.");
    // Required for printing, in this order: supplier number, supplier company, recipient number,
    // supply value, tax, date. Each gives its own message before the shared rules run.
    if (inv.supplier.number.trimmed().isEmpty())
        return problem(QStringLiteral("[공급자:등록번호]") + print, QStringLiteral("T1_NUMBER"));
    if (inv.supplier.company.trimmed().isEmpty())
        return problem(QStringLiteral("[공급자:상호]") + print, QStringLiteral("T1_COMPANY"));
    if (inv.recipient.number.trimmed().isEmpty())
        return problem(QStringLiteral("[공급받는자:등록번호]") + print, QStringLiteral("T_NUMBER"));
    if (!inv.money) return problem(QStringLiteral("[공급가액]이 입력되어야 출력할 수 있습니다."), QStringLiteral("T_MONEY"));
    if (!inv.tax) return problem(QStringLiteral("[세액]이 입력되어야 출력할 수 있습니다."), QStringLiteral("T_TAX"));
    // An empty date is caught here so it gets the required message instead of the invalid-date
    // one.
    if (qz::db::isEmptyDateText(inv.date))
        return problem(QStringLiteral("[작성일자]") + print, QStringLiteral("T_DATE"));
    return formProblems(inv);
}

std::optional<InvoiceProblem> CheckTaxInvoiceForSave(const TaxInvoice &inv) {
    const QString save = QStringLiteral("가 입력되어야 저장할 수 있습니다.");
    // Saving checks the recipient's number before the supplier's, the reverse of the print order,
    // and does not require the supply value or the tax.
    if (inv.recipient.number.trimmed().isEmpty())
        return problem(QStringLiteral("[공급받는자:등록번호]") + save, QStringLiteral("T_NUMBER"));
    if (inv.supplier.number.trimmed().isEmpty())
        return problem(QStringLiteral("[공급자:등록번호]") + save, QStringLiteral("T1_NUMBER"));
    if (qz::db::isEmptyDateText(inv.date)) return problem(QStringLiteral("[작성일자]") + save, QStringLiteral("T_DATE"));
    // Only the first line must carry an item for a save.
    if (inv.lines[0].item.trimmed().isEmpty())
        return problem(QStringLiteral("[품목이 최소 한개 이상] 입력되어야 저장할 수 있습니다."), lineColumn(0, 2));
    if (auto p = formProblems(inv)) return p;
    for (const TaxMainColumn &c : TaxMainColumns()) {
        // Amounts have no byte width, and T_KEY and T_KIND are skipped. All other text is read
        // through TaxInvoiceValue, so each width comes from the table.
        if (c.amount || c.name == u"T_KEY" || c.name == u"T_KIND") continue;
        if (auto p = textWidthProblem(c.name, c.label, TaxInvoiceValue(inv, c.name).toString(), c.bytes)) return p;
    }
    return std::nullopt;
}

// ---- storage ----

namespace {

QString insertSql() {
    QStringList names, params;
    for (const TaxMainColumn &c : TaxMainColumns()) {
        names << c.name.toLower();
        // Each parameter takes the lower-case column name, such as ":t_money". T_KEY and T_KIND
        // are included.
        params << u':' + c.name.toLower();
    }
    return QStringLiteral("insert into taxmain( %1 ) values ( %2 ) ").arg(names.join(QStringLiteral(", ")),
                                                                        params.join(QStringLiteral(", ")));
}

QString updateSql() {
    QStringList sets;
    for (const TaxMainColumn &c : TaxMainColumns())
        if (c.name != u"T_KEY") sets << QStringLiteral("%1 = :%1").arg(c.name.toLower());
    return QStringLiteral("update taxmain set %1 where t_key = :t_key ").arg(sets.join(QStringLiteral(", ")));
}

qz::db::RowClaim claimLoadedInvoice(Connection &conn, const QString &key, qz::db::RowVersion loaded,
                             qz::db::RowPurpose purpose) {
    // Claims the TAXMAIN row with this T_KEY against the version it was loaded with, for the
    // purpose given.
    return qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                                  QStringLiteral("TAXMAIN"), QStringLiteral("T_KEY"), key, loaded, purpose);
}

void bindInvoice(Query &q, const TaxInvoice &inv) {
    for (const TaxMainColumn &c : TaxMainColumns()) {
        const QVariant v = TaxInvoiceValue(inv, c.name);
        // Text columns are always bound as text, so empty text is stored as an empty string. A
        // kind of -1 is stored as empty text as well.
        if (!c.amount) q.bind(c.name, v.toString());
        else if (v.isNull()) q.bindNull(c.name);
        else q.bindInt(c.name, v.toLongLong());
    }
}

} // namespace

QString AddTaxInvoice(Connection &conn, const TaxInvoice &invoice) {
    // Refuses to run outside a transaction, so the key and the insert belong to the same unit of
    // work.
    qz::db::RequireTransaction(conn, "AddTaxInvoice");
    return WriteWithDateCountKey(conn, QStringLiteral("TAXMAIN"), QStringLiteral("T_KEY"), invoice.date,
                                 [&](const QString &key) {
                                     // Copies the invoice so the caller's const invoice stays
                                     // unkeyed, and sets the key the helper hands in.
                                     TaxInvoice keyed = invoice;
                                     keyed.key = key;
                                     Query q(conn, qz::db::kStatementKey, insertSql());
                                     bindInvoice(q, keyed);
                                     q.exec();
                                 });
}

bool ChangeTaxInvoice(Connection &conn, const TaxInvoice &invoice, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "ChangeTaxInvoice");
    // A row that is gone returns false before anything is written.
    if (claimLoadedInvoice(conn, invoice.key, loaded, qz::db::RowPurpose::Change) == qz::db::RowClaim::Gone) return false;
    Query q(conn, qz::db::kStatementKey, updateSql());
    bindInvoice(q, invoice);
    // True only if the update touched a row.
    return q.exec() > 0;
}

namespace {

// A delete by the row's key; false when no row had it.
bool deleteRow(Connection &conn, const QString &sql, const QString &param, const QString &key) {
    Query q(conn, qz::db::kStatementKey, sql);
    q.bind(param, key);
    return q.exec() > 0;
}

} // namespace

bool DeleteTaxInvoice(Connection &conn, const QString &key, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteTaxInvoice");
    // Claims the row as for a change, then deletes it. The result is false when the row is gone or
    // no row matched the key.
    if (claimLoadedInvoice(conn, key, loaded, qz::db::RowPurpose::Delete) == qz::db::RowClaim::Gone) return false;
    return deleteRow(conn, QStringLiteral("delete from taxmain where t_key = :t_key"), QStringLiteral("t_key"), key);
}

namespace {

// The history list's select without its conditions and order.
QString taxInvoiceHistorySelect() {
    // Adds the row-version columns so that each listed row carries the state it was read in.
    return QStringLiteral("select t.*, %1 from taxmain t").arg(qz::db::RowVersionSelect(QStringLiteral("t")));
}

} // namespace

void ReadTaxInvoiceList(Query &query) {
    const QString sql = taxInvoiceHistorySelect() + QStringLiteral(" order by t_date");
    query.close();
    // The SQL text is replaced only when it differs, so a query already holding this statement
    // keeps it.
    if (query.sql() != sql) query.setSql(qz::db::kStatementKey, sql);
    query.open();
}

qz::db::BoundSql InvoicePartyNamesSql(InvoiceSide side) {
    // The supplier list reads the T1_ columns and the recipient list the T_ columns, in
    // InvoiceParty's field order.
    return qz::db::BoundSql(qz::db::kStatementKey,
                            side == InvoiceSide::Supplier
                                ? QStringLiteral("select distinct(t1_number),\nt1_company,\nt1_president,\nt1_address,\nt1_upte,\n"
                                                 "t1_jongmok\nfrom taxmain")
                                : QStringLiteral("select distinct(t_number), t_company, t_president, t_address, t_upte, t_jongmok "
                                                 "from taxmain"));
}

InvoiceParty FindStoredInvoiceParty(Connection &conn, InvoiceSide side, const QString &number) {
    const bool supplier = side == InvoiceSide::Supplier;
    Query q(conn, qz::db::kStatementKey,
            supplier ? QStringLiteral("select * from taxmain where t1_number = :a1")
                     : QStringLiteral("select * from taxmain where t_number = :a1"));
    // The number is matched exactly as given, without removing hyphens or spaces.
    q.bind(QStringLiteral("a1"), number);
    q.open();
    // When nothing matches, the result is an InvoiceParty with every field empty.
    if (q.isEmpty()) return {};
    // Reads row 0 through the column table, then keeps only the requested side.
    const TaxInvoice stored = TaxInvoiceAt(q, 0);
    return supplier ? stored.supplier : stored.recipient;
}

void ReadTaxInvoiceHistory(Query &query, const TaxInvoiceSearch &search) {
    QStringList where;
    query.close();
    // Clears earlier bindings so a parameter from a previous search cannot stay bound when its
    // condition is dropped.
    query.clearParams();
    const QString customer = search.customer.trimmed();
    if (!customer.isEmpty()) where << QStringLiteral("(t_company like :a1 escape '\\')");
    // Dates are compared as text, which orders correctly only for the fixed "YYYY-MM-DD" form.
    if (!search.firstDay.isEmpty()) where << QStringLiteral("(t_date >= :a2)");
    if (!search.lastDay.isEmpty()) where << QStringLiteral("(t_date <= :a3)");
    const QString select = taxInvoiceHistorySelect();
    // With no conditions, rows are ordered by date then company; with any condition, by date
    // alone.
    query.setSql(qz::db::kStatementKey, where.isEmpty() ? select + QStringLiteral(" order by t_date, t_company")
                                 : select + QStringLiteral(" where %1 order by t_date ")
                                                .arg(where.join(QStringLiteral(" and "))));
    // Each parameter is bound only when its condition was added, so a1, a2 and a3 always match the
    // WHERE text.
    if (!customer.isEmpty()) query.bind(QStringLiteral("a1"), qz::db::likeContaining(customer));
    if (!search.firstDay.isEmpty()) query.bind(QStringLiteral("a2"), search.firstDay);
    if (!search.lastDay.isEmpty()) query.bind(QStringLiteral("a3"), search.lastDay);
    query.open();
}

std::optional<InvoiceProblem> CheckProduct(const QString &name, const QString &standard, bool priceGiven) {
    // Checks name, standard and price presence in that order, then the byte widths of name and
    // standard, 50 each.
    if (name.trimmed().isEmpty()) return problem(QStringLiteral("[상품명]이 입력되어야 저장할 수 있습니다."), QStringLiteral("P_NAME"));
    if (standard.trimmed().isEmpty()) return problem(QStringLiteral("[규격]이 입력되어야 저장할 수 있습니다."), QStringLiteral("P_SPEC"));
    if (!priceGiven) return problem(QStringLiteral("[단가]가 입력되어야 저장할 수 있습니다."), QStringLiteral("P_PRICE"));
    if (auto p = textWidthProblem(QStringLiteral("P_NAME"), QStringLiteral("[상품명]"), name, 50)) return p;
    return textWidthProblem(QStringLiteral("P_SPEC"), QStringLiteral("[규격]"), standard, 50);
}

void SetProduct(Connection &conn, const Product &product) {
    // The UPDATE OR INSERT ... MATCHING (p_name) form makes a name saved again update its row
    // instead of adding a second one.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update or insert into product ( p_name, p_spec, p_price ) "
                                 "values ( :p_name, :p_spec, :p_price ) matching ( p_name )"));
    q.bind(QStringLiteral("p_name"), product.name).bind(QStringLiteral("p_spec"), product.standard);
    q.bindInt(QStringLiteral("p_price"), product.price);
    q.exec();
}

bool DeleteProduct(Connection &conn, const QString &name) {
    // False when no product had this name. Unlike the invoice writes, this delete does not require
    // a transaction.
    return deleteRow(conn, QStringLiteral("delete from product where p_name = :p_name"), QStringLiteral("p_name"), name);
}

void ReadProductList(Query &query) {
    const QString sql = QStringLiteral("select * from product");
    query.close();
    if (query.sql() != sql) query.setSql(qz::db::kStatementKey, sql);
    query.open();
}

QByteArray FindTaxInvoiceSeal(Connection &conn, const QString &registrationNumber) {
    const QString digits = RegistrationDigits(registrationNumber);
    // A number that does not reduce to ten digits finds no seal.
    if (digits.isEmpty()) return {};
    // The own-firm record wins over a further company name with the same number.
    for (const char *table : {"CarUser", "CarUserList"}) {
        // Strips hyphens and spaces from the stored SAUPNO so that it compares by digits alone.
        // CarUser is searched first, so its seal is used even when CarUserList has the same
        // number.
        Query q(conn, qz::db::kStatementKey, QStringLiteral("select STAMP from %1 where replace(replace(SAUPNO, '-', ''), ' ', '') = :D")
                          .arg(QLatin1String(table)));
        q.bind(QStringLiteral("D"), digits);
        q.open();
        // Returns the STAMP of the first matching row; a row without a seal may give empty bytes.
        if (!q.isEmpty()) return q.field(0).asBytes();
    }
    return {};
}

InvoiceParty FindIssuingFirmParty(Connection &conn, const QString &saupNo) {
    const std::optional<StatementIssuer> issuer = FindStatementIssuer(conn, saupNo);
    if (!issuer) return {};
    // The issuer's fields go in InvoiceParty's order: number, company, president, address (Juso1
    // only), upte, jongmok.
    return {issuer->SaupNo, issuer->SangHo, issuer->DaePyo, issuer->Juso1, issuer->UpTae, issuer->JongMok};
}

InvoiceParty FindClientParty(Connection &conn, const QString &clientName) {
    // Matches a Business row whose CarNo equals the trimmed name. The selected columns are in
    // InvoiceParty's order, so CarNo fills company and Name fills president.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select SaupJaNo,CarNo,Name,Addr,UpTe,JongMok From Business Where CarNo=:NAME"));
    q.bind(QStringLiteral("NAME"), clientName.trimmed());
    q.open();
    if (q.isEmpty()) return {};
    return {q.field(0).asText(), q.field(1).asText(), q.field(2).asText(),
            q.field(3).asText(), q.field(4).asText(), q.field(5).asText()};
}
