/*
 * Normalizes typed part numbers and works out the automatic numbers of a series given by a prefix
 * and a total byte length. PartNumberSeriesOf checks the settings' texts, and NextDigits counts a
 * digit text up by one. ReadNextPartNumber finds the highest number of the series in the register
 * and gives the one after it.
 */
#include "data/parts/PartNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

#include <algorithm>

namespace {

// Positions count CP949 bytes, as the column and the engine count them.
int bytesOf(const QString &text) { return int(std::max<qsizetype>(0, qz::db::Cp949::byteLength(text))); }

} // namespace

QString NormalPartNumber(const QString &typed) { return typed.trimmed().toUpper(); }

// A prefix "9" with length 5 gives 4 digits; a negative difference is held at 0.
int PartNumberSeries::digits() const { return std::max(0, length - bytesOf(prefix)); }
QString PartNumberSeries::first() const { return prefix + QString(digits(), u'0'); }
QString PartNumberSeries::last() const { return prefix + QString(digits(), u'9'); }

PartNumberSeries PartNumberSeriesOf(const QString &prefixText, const QString &lengthText) {
    PartNumberSeries s;
    s.prefix = NormalPartNumber(prefixText);
    bool ok = false;
    const int length = lengthText.trimmed().toInt(&ok);
    const QString about = QStringLiteral("\r\r(KELM.INI [옵션] PUMMOKDEFAULT=%1, PUMMOKJARISU=%2)").arg(prefixText, lengthText);
    // A length that is not a whole number, or that is negative, stops here, and the length keeps
    // its default.
    if (!ok || length < 0) {
        s.error = QStringLiteral("부품번호 자동부여 자릿수가 숫자가 아닙니다.") + about;
        return s;
    }
    s.length = length;
    // This also refuses a prefix whose byte length is negative, which bytesOf would count as 0.
    if (length > kPartNumberWidth || bytesOf(s.prefix) > kPartNumberWidth || qz::db::Cp949::byteLength(s.prefix) < 0)
        s.error = QStringLiteral("부품번호는 %1자리까지만 저장할 수 있어 자동부여 설정을 쓸 수 없습니다.").arg(kPartNumberWidth)
                  + about;
    return s;
}

QString NextDigits(const QString &digits) {
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return {};
    QString next = digits;
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        const QChar c = next.at(i);
        if (c != u'9') {
            // Counts up from the right, turning nines to zeros, so "0999" becomes "1000".
            next[i] = QChar(c.unicode() + 1);
            return next;
        }
        next[i] = u'0';
    }
    return {};   // every place was a nine, or there was none
}

QString ReadNextPartNumber(qz::db::Connection &conn, const PartNumberSeries &series, QString *refusal) {
    if (!series.usable()) {
        *refusal = series.error;
        return {};
    }
    const int prefixBytes = bytesOf(series.prefix);
    // A length that leaves no place after the prefix makes a series of the prefix alone.
    const int length = std::max(series.length, prefixBytes);
    // The between range narrows by text order. The byte length and the digit test for each place
    // after the prefix keep numbers such as "9A001" or "9000" out of the series.
    QString sql = QStringLiteral("select max(SCODE) from Bupum where SCODE between :FIRST and :LAST "
                                 "and octet_length(SCODE)=:LEN");
    for (int k = prefixBytes + 1; k <= length; ++k)
        sql += QStringLiteral(" and substring(SCODE from %1 for 1) between '0' and '9'").arg(k);
    qz::db::Query q(conn, qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("FIRST"), series.first()).bind(QStringLiteral("LAST"), series.last());
    q.bindInt(QStringLiteral("LEN"), length);
    q.open();
    const QString highest = q.isEmpty() ? QString() : q.field(0).asText().trimmed();
    if (highest.isEmpty()) return series.first();
    // A highest number already at the last has no next. Otherwise its digits after the prefix are
    // counted up, so "90999" gives "91000".
    const QString next = highest >= series.last() ? QString() : NextDigits(highest.mid(series.prefix.size()));
    if (next.isEmpty()) {
        *refusal = QStringLiteral("부품번호 자동부여값은 ") + series.last() + QStringLiteral("까지입니다.") + QStringLiteral("\r\r")
                   + QStringLiteral("부품번호자동부여 체크란을 해제하셔서 저장하시거나 공급업체에 문의해 주세요.");
        return {};
    }
    return series.prefix + next;
}
