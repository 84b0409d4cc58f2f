/*
 * Holds the rules shared by every statement output: which form prints, the amounts per row and the
 * heading total, the issuer lookup and list, the date text, the checked-rows source and Korean
 * number words. StatementGrandTotal reads each row through StatementMoney, and for partners it
 * uses PayableVat, the same VAT rule StatementRowAmounts applies per row. FindStatementIssuer
 * searches the same two tables that ReadIssuingCompanies lists.
 */
#include "data/dispatch/Statement.h"

#include "data/dispatch/CarMileRecord.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QSet>
#include <cmath>

using qz::db::Connection;
using qz::db::Query;
using qz::report::RowSource;
using qz::report::TableRows;

// The precedence is: JobSite wins over everything, then layout B wins over party, and Tonnage
// matters only with layout A. For example, CheckedRows, Tonnage and B give KiMyeongSeBy_chk.
StatementForm ChooseStatementForm(StatementOf of, StatementParty party, StatementLayout layout) {
    if (of == StatementOf::JobSite) return StatementForm::KiMyeongSeJob;
    const bool checked = of == StatementOf::CheckedRows;
    if (layout == StatementLayout::B) return checked ? StatementForm::KiMyeongSeBy_chk : StatementForm::KiMyeongSeBy;
    if (party == StatementParty::Tonnage) return checked ? StatementForm::KiMyeongSeton_chk : StatementForm::KiMyeongSeton;
    return checked ? StatementForm::KiMyeongSe_chk : StatementForm::KiMyeongSe;
}

QString StatementFormName(StatementForm form) {
    switch (form) {
    case StatementForm::KiMyeongSe: return QStringLiteral("TFmPrKiMyeongSe");
    case StatementForm::KiMyeongSe_chk: return QStringLiteral("TFmPrKiMyeongSe_chk");
    case StatementForm::KiMyeongSeJob: return QStringLiteral("TFmPrKiMyeongSeJob");
    case StatementForm::KiMyeongSeBy: return QStringLiteral("TFmPrKiMyeongSeBy");
    case StatementForm::KiMyeongSeBy_chk: return QStringLiteral("TFmPrKiMyeongSeBy_chk");
    case StatementForm::KiMyeongSeton: return QStringLiteral("TFmPrKiMyeongSeton");
    case StatementForm::KiMyeongSeton_chk: return QStringLiteral("TFmPrKiMyeongSeton_chk");
    }
    return {};
}

// Without vatSeparate, the gross amount (payKeum for a partner, else reqKeum) is split and the
// stored vatKeum is ignored.
StatementAmounts StatementRowAmounts(bool partner, bool vatSeparate, qint64 reqKeum, qint64 vatKeum, qint64 payKeum) {
    if (!vatSeparate) {
        const NetAndTax split = SplitGross(partner ? payKeum : reqKeum);
        return {split.net, split.tax};
    }
    if (partner) return {payKeum, PayableVat(payKeum)};
    return {reqKeum, vatKeum};
}

// A double is rounded to the nearest won, with halves away from zero. Text is trimmed first, and
// text that does not parse gives 0. Other types, including a null value, go through toLongLong.
qint64 StatementMoney(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return qint64(std::llround(v.toDouble()));
    case QMetaType::QString: return qint64(std::llround(v.toString().trimmed().toDouble()));
    default: return v.toLongLong();
    }
}

// Only req and vat are read for clients and only pay for partners. The sum is clamped before the
// VAT is added, so a zero or negative sum never gets VAT: 100000 with tax 10000 gives 110000.
qint64 StatementGrandTotal(RowSource &rows, bool partner, bool vatSeparate) {
    const int req = rows.fieldIndex(QStringLiteral("ReqKeum"));
    const int vat = rows.fieldIndex(QStringLiteral("VatKeum"));
    const int pay = rows.fieldIndex(QStringLiteral("PayKeum"));
    qint64 total = 0, tax = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (partner) {
            const qint64 p = StatementMoney(rows.value(pay));
            total += p;
            tax += PayableVat(p);
        } else {
            total += StatementMoney(rows.value(req));
            tax += StatementMoney(rows.value(vat));
        }
    }
    if (total < 0) total = 0;
    if (total > 0 && vatSeparate) total += tax;
    return total;
}

qint64 StatementGrandTotal(RowSource &rows, StatementOf of, const StatementInputs &inputs) {
    // A job-site statement always counts as a client statement, whatever party was chosen.
    const bool partner = of != StatementOf::JobSite && inputs.party == StatementParty::Partner;
    return StatementGrandTotal(rows, partner, inputs.vatSeparate);
}

std::optional<StatementIssuer> FindStatementIssuer(Connection &conn, const QString &saupNo) {
    if (saupNo.isEmpty()) return std::nullopt;
    // The own-firm record wins over a further company name with the same number.
    for (const char *table : {"CarUser", "CarUserList"}) {
        Query q(conn, qz::db::kStatementKey, QStringLiteral("select * from %1 where SAUPNO=:SAUPNO").arg(QLatin1String(table)));
        q.bind(QStringLiteral("SAUPNO"), saupNo);
        q.open();
        if (q.isEmpty()) continue;
        // Fields are read from the query's current row, the first row the statement returned.
        auto text = [&q](const char *name) { return q.field(QString::fromLatin1(name)).asText(); };
        StatementIssuer issuer;
        issuer.SaupNo = text("SAUPNO");
        issuer.SangHo = text("SANGHO");
        issuer.DaePyo = text("DAEPYO");
        issuer.Juso1 = text("JUSO1");
        issuer.Juso2 = text("JUSO2");
        issuer.UpTae = text("UPTAE");
        issuer.JongMok = text("JONGMOK");
        issuer.Stamp = q.field(QStringLiteral("STAMP")).asBytes();
        return issuer;
    }
    return std::nullopt;
}

IssuingCompanies ReadIssuingCompanies(Connection &conn) {
    IssuingCompanies out;
    const QString columns = QStringLiteral("select SANGHO,SAUPNO,DAEPYO from ");
    Query own(conn, qz::db::kStatementKey, columns + QStringLiteral("CarUser"));
    own.open();
    // Only the first CarUser row gives the own number, trimmed before it is used in the lookup
    // below.
    out.ownSaupNo = own.isEmpty() ? QString() : own.field(QStringLiteral("SAUPNO")).asText().trimmed();

    QString sql = columns + QStringLiteral("CarUserList order by Sangho,DaePyo");
    // Without an own number, only the CarUserList names are listed.
    if (!out.ownSaupNo.isEmpty()) {
        Query listed(conn, qz::db::kStatementKey, columns + QStringLiteral("CarUserList where SaupNo=:NO"));
        listed.bind(QStringLiteral("NO"), out.ownSaupNo);
        listed.open();
        // The own firm joins the further names unless it is among them already.
        if (listed.isEmpty())
            sql = columns + QStringLiteral("(Select SANGHO,SAUPNO,DAEPYO From CarUserList UNION ALL "
                                           "select Sangho,Saupno,Daepyo from CarUser) order by sangho,DaePyo");
    }
    Query q(conn, qz::db::kStatementKey, sql);
    q.open();
    for (int r = 0; r < q.rowCount(); ++r)
        out.companies.append({q.at(r, QStringLiteral("SANGHO")).asText(), q.at(r, QStringLiteral("DAEPYO")).asText(),
                              q.at(r, QStringLiteral("SAUPNO")).asText()});
    return out;
}

QString StatementDateText(const QDate &date) {
    return date.toString(QStringLiteral("yyyy년 MM월 dd일"));
}

TableRows StatementCheckedRows(const Query &list, const QList<qint64> &ids) {
    TableRows out;
    QStringList fields;
    for (int c = 0; c < list.fieldCount(); ++c) fields << list.fieldName(c);
    out.setFields(fields);
    const int id = list.fieldIndex(QStringLiteral("ID"));
    // Without an ID column the result has the field names but no rows.
    if (id < 0) return out;
    // Duplicate keys collapse in the set; each row is tested once against it.
    const QSet<qint64> wanted(ids.begin(), ids.end());
    for (int r = 0; r < list.rowCount(); ++r) {
        if (!wanted.contains(list.at(r, id).asInt())) continue;
        QVariantList values;
        values.reserve(fields.size());
        for (int c = 0; c < list.fieldCount(); ++c) values << list.at(r, c).asVariant();
        out.append(std::move(values));
    }
    return out;
}

QString IntToHanguel(qint64 value) {
    static const char16_t *const digits[] = {u"", u"일", u"이", u"삼", u"사", u"오", u"육", u"칠", u"팔", u"구"};
    static const char16_t *const places[] = {u"", u"십", u"백", u"천"};
    static const char16_t *const groups[] = {u"", u"만", u"억", u"조", u"경"};

    // The size of the smallest qint64 has no qint64 of its own.
    const quint64 size = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString text = QString::number(size);
    QString out = value < 0 ? QStringLiteral("마이너스") : QString();
    bool pending = false;   // a group has a nonzero digit that still wants its group word
    // p is the digit's place counted from the right: p % 4 is its place inside a group of four,
    // and p / 4 picks the group word. For example, 20000300 gives 이천, then 만 at the zero in place
    // 4 because pending is set, then 삼백, which is 이천만삼백.
    for (int i = 0; i < text.size(); ++i) {
        const int d = text[i].digitValue();
        const int p = int(text.size()) - 1 - i;
        if (d != 0) {
            out += QString::fromUtf16(digits[d]);
            if (p % 4 != 0) {
                out += QString::fromUtf16(places[p % 4]);
                pending = true;
            } else {
                out += QString::fromUtf16(groups[p / 4]);
                pending = false;
            }
        } else if (p % 4 == 0 && pending) {
            out += QString::fromUtf16(groups[p / 4]);
            pending = false;
        }
    }
    return out;
}
