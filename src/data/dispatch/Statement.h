#pragma once

#include "platform/report/RowSource.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// Transaction statements (거래명세서): the rules every statement output shares, whichever
// form prints it and whatever the output (preview, page pictures, spreadsheet).

// The statistics window's party choice (cbBiz): "거래처", "협력사", "톤수".
enum class StatementParty { Client, Partner, Tonnage };
// The statement layout choice (rgType): "A타입", "B타입".
enum class StatementLayout { A, B };
// Which rows a statement lists.
enum class StatementOf { SearchResult, CheckedRows, JobSite };

// The seven statement forms, named after their report classes (TFmPrKiMyeongSe...).
enum class StatementForm {
    KiMyeongSe,          // A form over the search result
    KiMyeongSe_chk,      // A form over the checked rows
    KiMyeongSeJob,       // A form of one job site (tonnage centred, recipient = job site)
    KiMyeongSeBy,        // B form over the search result
    KiMyeongSeBy_chk,    // B form over the checked rows
    KiMyeongSeton,       // tonnage form over the search result
    KiMyeongSeton_chk,   // tonnage form over the checked rows
};

// Everything a statement takes from the window that prints it. The window checks its inputs
// (name, issue date) before it fills this.
struct StatementInputs {
    StatementParty party = StatementParty::Client;    // cbBiz
    StatementLayout layout = StatementLayout::A;      // rgType
    bool vatSeparate = true;                          // CbVat "Vat 별도": stored amounts are net of VAT
    QString business;                                 // EdBusiness as typed (blanks kept)
    QString jobSpot;                                  // EdJobSpot as typed
    QDate issueDate;                                  // deMyeongSe (today when it was left empty)
    QString issuerSaupNo;                             // SAUPNO chosen in dbCompany; empty when the list is empty
};

// The form that prints a statement of these rows.
StatementForm ChooseStatementForm(StatementOf of, StatementParty party, StatementLayout layout);
// The report class name of a form ("TFmPrKiMyeongSeBy_chk").
QString StatementFormName(StatementForm form);

struct StatementAmounts {
    qint64 supply = 0;
    qint64 vat = 0;
};
// The supply amount and VAT a statement prints for one dispatch row. With "Vat 별도" the stored
// amounts are net (a client's VAT is its stored VatKeum, a partner's the payable rule,
// PayableVat); without it they include the VAT, which is split off.
StatementAmounts StatementRowAmounts(bool partner, bool vatSeparate, qint64 reqKeum, qint64 vatKeum, qint64 payKeum);

// A whole-won amount of a row value: money columns come as exact integers, as NUMERIC read
// through a query (a double) or as text; NULL is 0.
qint64 StatementMoney(const QVariant &value);

// The amount including VAT that heads a statement: the partner's payable amounts or the
// client's billed amounts of every row, never below 0; with "Vat 별도" the VAT is added to a
// positive sum. Reads the source from its first row and leaves it at its end.
qint64 StatementGrandTotal(qz::report::RowSource &rows, bool partner, bool vatSeparate);
// The same for a form's inputs: the job-site statement always sums the client's amounts.
qint64 StatementGrandTotal(qz::report::RowSource &rows, StatementOf of, const StatementInputs &inputs);

// The issuing firm's record as the supplier block prints it (CarUser or CarUserList).
struct StatementIssuer {
    QString SaupNo, SangHo, DaePyo, Juso1, Juso2, UpTae, JongMok;
    QByteArray Stamp;   // seal picture data; empty for none
};
// The own-firm record with this registration number, else the further company name with it;
// nothing when neither has it (or the number is empty). Database errors pass through.
std::optional<StatementIssuer> FindStatementIssuer(qz::db::Connection &conn, const QString &saupNo);

// The issuing firms a statement may be made out under: the further company names
// (CarUserList) and the own firm (CarUser) unless a further name carries its number
// already, by trade name and representative. Numbers as stored.
struct IssuingCompany {
    QString sangHo, daePyo, saupNo;
};
struct IssuingCompanies {
    QString ownSaupNo;   // the own firm's number, blanks removed; empty without one
    QList<IssuingCompany> companies;
};
IssuingCompanies ReadIssuingCompanies(qz::db::Connection &conn);

// "2024년 03월 05일".
QString StatementDateText(const QDate &date);

// A statement cannot be produced (a seal that is not a picture); the text is for the user.
class StatementError : public std::runtime_error {
public:
    explicit StatementError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The rows of a loaded list whose ID is among the checked keys, in the list's order, with all
// its columns: the source of the checked-rows statements. The list's current row is kept.
qz::report::TableRows StatementCheckedRows(const qz::db::Query &list, const QList<qint64> &ids);

// A whole amount in Korean number words as statements write them: 1,230,000 "일백이십삼만",
// 10,001 "일만일", 0 an empty text. A negative amount is written "마이너스" and the words of
// its size.
QString IntToHanguel(qint64 value);
