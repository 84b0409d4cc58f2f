#pragma once

// Internal to the data layer: stepping over the parts of SQL text that are not
// statement words (quoted literals and names, comments).

#include <QString>

namespace qz::db::scan {

// At a quote character: the index just past the closing quote ("''" inside stays).
inline qsizetype pastQuoted(const QString &s, qsizetype i) {
    const QChar q = s.at(i);
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    while (j < n) {
        if (s.at(j) == q) {
            if (j + 1 < n && s.at(j + 1) == q) { j += 2; continue; }
            return j + 1;
        }
        ++j;
    }
    return n;
}

inline bool isQuote(QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); }

inline bool startsLineComment(const QString &s, qsizetype i) {
    return s.at(i) == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-');
}

inline bool startsBlockComment(const QString &s, qsizetype i) {
    return s.at(i) == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*');
}

// The index of the line break that ends a "--" comment (or the end of the text).
inline qsizetype lineCommentEnd(const QString &s, qsizetype i) {
    const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
    return j < 0 ? s.size() : j;
}

// The index just past the "*/" of a block comment (or the end of the text).
inline qsizetype pastBlockComment(const QString &s, qsizetype i) {
    const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
    return j < 0 ? s.size() : j + 2;
}

// The text with every quoted literal or name and every comment turned into one
// blank, upper-cased: what is left are the statement's own words.
inline QString codeOnly(const QString &s) {
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        if (isQuote(s.at(i))) {
            i = pastQuoted(s, i);
        } else if (startsLineComment(s, i)) {
            i = lineCommentEnd(s, i);
        } else if (startsBlockComment(s, i)) {
            i = pastBlockComment(s, i);
        } else {
            out += s.at(i).toUpper();
            ++i;
            continue;
        }
        out += QLatin1Char(' ');
    }
    return out;
}

} // namespace qz::db::scan
