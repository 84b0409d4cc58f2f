#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// Tax invoices (세금계산서): what an invoice holds, the rules of its amounts and
// registration numbers, the checks before it is printed or stored, and its storage
// in TAXMAIN (stored invoices) and PRODUCT (the product list).

// An amount of the invoice; blank (no value) is not 0: a blank box prints nothing.
using InvoiceAmount = std::optional<qint64>;

// One side of the invoice: the supplier (공급자) or the recipient (공급받는자).
struct InvoiceParty {
    QString number;      // business registration number, "123-45-67890"
    QString company;     // 상호
    QString president;   // 성명 (대표자)
    QString address;     // 사업장 주소
    QString upte;        // 업태
    QString jongmok;     // 종목

    bool operator==(const InvoiceParty &) const = default;
};

struct InvoiceLine {
    QString monthDay;    // "MM-DD"
    QString item;        // 품목
    QString standard;        // 규격
    InvoiceAmount quantity, unitPrice, supply, tax;

    bool hasAmounts() const { return quantity || unitPrice || supply || tax; }
    bool operator==(const InvoiceLine &) const = default;
};

constexpr int kInvoiceLines = 4;

struct TaxInvoice {
    QString key;                      // T_KEY; empty for an invoice not stored yet
    InvoiceParty supplier;            // T1_NUMBER ..
    InvoiceParty recipient;           // T_NUMBER ..
    QString date;                     // 작성일자 "YYYY-MM-DD"
    InvoiceAmount money, tax;         // 공급가액, 세액 (the totals of the lines)
    QString remark;                   // 비고
    InvoiceAmount total, cash, check, note, credit;   // 합계금액, 현금, 수표, 어음, 외상미수금
    int kind = 1;                     // 0 영수, 1 청구, -1 none chosen
    std::array<InvoiceLine, kInvoiceLines> lines;
    QString book1, book2;             // 책번호 권, 호
    QString book3;                    // 일련번호 "99-99999" as shown by its mask (blanks where nothing was typed)

    bool operator==(const TaxInvoice &) const = default;
};

// ---- amounts ----

// The form's boxes: the supply value has 11 (hundreds of billions down to units), the tax 10.
constexpr int kSupplyBoxes = 11;
constexpr int kTaxBoxes = 10;

// The largest amount that has room in that many boxes (99,999,999,999 for 11).
qint64 LargestInBoxes(int boxes);

// What the statistics window's billed total S becomes on the first line: with the tax
// included in the billed amounts (no "Vat 별도"), S splits into net and tax; with "Vat 별도"
// the net is S and the tax is left to the line rule; nothing billed gives 0 and 0.
struct InvoicePrefillAmounts {
    qint64 net = 0;
    qint64 tax = 0;
};
InvoicePrefillAmounts TaxInvoicePrefillAmounts(qint64 billedTotal, bool vatSeparate);

// A line's supply value (unit price x quantity) and its tax, 10 % rounded half up; nothing
// when the supply value has no room in the form's supply boxes.
struct InvoiceLineAmounts {
    qint64 supply = 0;
    qint64 tax = 0;
};
std::optional<InvoiceLineAmounts> TaxInvoiceLineAmounts(qint64 quantity, qint64 unitPrice);
qint64 TaxInvoiceLineTax(qint64 supply);

// An amount written into digit boxes, right-aligned: the boxes before it are blank and
// counted (공란수). Nothing when the amount has more digits than boxes (or is negative).
struct DigitBoxes {
    QStringList boxes;   // one character each, " " for a blank box
    int blanks = 0;
};
std::optional<DigitBoxes> AmountDigitBoxes(qint64 amount, int boxes);

// ---- registration numbers ----

// The ten digits of a business registration number typed with or without hyphens (or
// blanks); empty when it holds anything else or not exactly ten digits.
QString RegistrationDigits(const QString &text);
// The check digit (the tenth) agrees with the first nine, weights 1 3 7 1 3 7 1 3 5.
bool RegistrationCheckDigitOk(const QString &tenDigits);
// "123-45-67890" for a valid number typed in any of its forms; nothing otherwise.
std::optional<QString> NormaliseRegistrationNumber(const QString &text);
// The typed text in its 3-2-5 form when it holds ten digits, else as it is (a number the
// check digit refuses is still shown with its hyphens, for the user to correct).
QString RegistrationNumberShown(const QString &text);

// ---- checks ----

// What is wrong with an invoice, and the column of the field to correct (T1_NUMBER,
// T_DATE, T_22 ...).
struct InvoiceProblem {
    QString message;
    QString column;
};

// Before printing: what a paper tax invoice must carry (the supplier's registration number
// and name, the recipient's registration number, the supply value, the tax and the date of
// writing), valid registration numbers, lines with amounts carrying an item, and amounts
// with room in their boxes.
std::optional<InvoiceProblem> CheckTaxInvoiceForPrint(const TaxInvoice &invoice);
// Before storing: the recipient's and supplier's numbers, the date and the first line's
// item, then the same rules as for printing where they apply, and every text within its
// column's width in CP949 bytes.
std::optional<InvoiceProblem> CheckTaxInvoiceForSave(const TaxInvoice &invoice);

// ---- storage ----

// TAXMAIN's columns in the table's order.
struct TaxMainColumn {
    QString name;       // upper case
    bool amount;        // BIGINT amount, else text
    int bytes;          // text width in CP949 bytes
    QString label;      // as messages name the field: "[공급받는자:상호]"
};
const QList<TaxMainColumn> &TaxMainColumns();

// The value of a column (text, qint64, or null for a blank amount) and back.
QVariant TaxInvoiceValue(const TaxInvoice &invoice, const QString &column);
void SetTaxInvoiceValue(TaxInvoice &invoice, const QString &column, const QVariant &value);

// The stored invoice at `row` of a query over TAXMAIN, as it was stored.
TaxInvoice TaxInvoiceAt(const qz::db::Query &query, int row);

// Adds the invoice (its key empty) in the caller's transaction under the next key of its
// date (its date text followed by the date's next count, retried when another PC took it
// first); returns the key.
QString AddTaxInvoice(qz::db::Connection &conn, const TaxInvoice &invoice);
// Writes the stored invoice of invoice.key, loaded in the state `loaded`, in the
// caller's transaction; false when its row is no longer there (nothing was written
// then). An invoice changed on another PC since it was loaded is left as it is
// (qz::db::ClaimLoadedRow throws its refusal).
bool ChangeTaxInvoice(qz::db::Connection &conn, const TaxInvoice &invoice, qz::db::RowVersion loaded);
// False when no row had the key; refused as above when it changed since it was loaded.
bool DeleteTaxInvoice(qz::db::Connection &conn, const QString &key, qz::db::RowVersion loaded);

// The history search of stored invoices: by the recipient's firm name (as whole
// characters) and the invoice dates, either bound open when left blank. Each row comes
// with its state as read (qz::db::RowVersionAt), which a window keeps for the save.
struct TaxInvoiceSearch {
    QString customer;    // part of T_COMPANY; empty for all
    QString firstDay;    // "YYYY-MM-DD"; empty for no lower bound
    QString lastDay;     // "YYYY-MM-DD"; empty for no upper bound
};
void ReadTaxInvoiceHistory(qz::db::Query &query, const TaxInvoiceSearch &search);
// The list before any search: every stored invoice by date, with its state as read.
void ReadTaxInvoiceList(qz::db::Query &query);

// The stored parties of one side for the window's drop-down lists: the distinct
// registration numbers with the party's blocks (number, company, president, address,
// upte, jongmok). The window keeps the statement and reopens it.
enum class InvoiceSide { Supplier, Recipient };
qz::db::BoundSql InvoicePartyNamesSql(InvoiceSide side);
// The party of that side of the first stored invoice with this registration number (as
// given); an empty block when none has it.
InvoiceParty FindStoredInvoiceParty(qz::db::Connection &conn, InvoiceSide side, const QString &number);

// The product list: a name saved again updates its row.
struct Product {
    QString name, standard;
    qint64 price = 0;
};
std::optional<InvoiceProblem> CheckProduct(const QString &name, const QString &standard, bool priceGiven);
void SetProduct(qz::db::Connection &conn, const Product &product);
bool DeleteProduct(qz::db::Connection &conn, const QString &name);
// Every product, as stored.
void ReadProductList(qz::db::Query &query);

// The seal of the issuing firm with this registration number (the own firm's record, else
// a further company name), compared by its digits; empty when none has it or it has no seal.
QByteArray FindTaxInvoiceSeal(qz::db::Connection &conn, const QString &registrationNumber);

// The supplier block of an issuing firm by its key (CarUser, else CarUserList) and the
// recipient block of a client by its name (Business); empty blocks when not found.
InvoiceParty FindIssuingFirmParty(qz::db::Connection &conn, const QString &saupNo);
InvoiceParty FindClientParty(qz::db::Connection &conn, const QString &clientName);

// What the statistics window hands the invoice window when it opens it.
struct TaxInvoiceOpening {
    InvoiceParty supplier, recipient;
    QDate date;
    qint64 billedTotal = 0;      // the billed amounts of the search
    bool vatSeparate = true;     // "Vat 별도"
};
