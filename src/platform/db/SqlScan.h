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

namespace qz::db::scan {

// What a statement writes, read from its text.
struct WriteTarget {
    enum class Kind {
        None,        // it reads (SELECT, WITH), or defines (DDL): no rows of a table
        Table,       // INSERT, UPDATE, UPDATE OR INSERT, MERGE, DELETE: rows of `name`
        Procedure,   // EXECUTE PROCEDURE `name`: whatever the procedure writes
        Unknown,     // EXECUTE BLOCK: anything
    };
    Kind kind = Kind::None;
    QString name;   // an unquoted name upper-cased, a quoted one as written
};

namespace detail {

inline bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The statement's words in order: names and keywords upper-cased, a quoted name as
// written (without its quotes), any other character alone; literals and comments left out.
inline QStringList leadingWords(const QString &s, int wanted) {
    QStringList words;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n && words.size() < wanted;) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (startsLineComment(s, i)) {
            i = lineCommentEnd(s, i);
        } else if (startsBlockComment(s, i)) {
            i = pastBlockComment(s, i);
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = pastQuoted(s, i);
            QString name = s.mid(i + 1, end - i - 2);
            words << name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            i = end;
        } else if (c == QLatin1Char('\'')) {
            i = pastQuoted(s, i);
            words << QStringLiteral("'");
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s.at(j))) ++j;
            words << s.mid(i, j - i).toUpper();
            i = j;
        } else {
            words << QString(c);
            ++i;
        }
    }
    return words;
}

} // namespace detail

inline WriteTarget writeTarget(const QString &sql) {
    const QStringList w = detail::leadingWords(sql, 5);
    const auto at = [&](int i) { return i < w.size() ? w.at(i) : QString(); };
    const auto table = [&](int i) {
        return at(i).isEmpty() ? WriteTarget{WriteTarget::Kind::Unknown, {}} : WriteTarget{WriteTarget::Kind::Table, at(i)};
    };
    const QString verb = at(0);
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("MERGE")) return table(2);   // INTO name
    if (verb == QLatin1String("DELETE")) return table(2);                                    // FROM name
    if (verb == QLatin1String("UPDATE")) {
        if (at(1) == QLatin1String("OR") && at(2) == QLatin1String("INSERT")) return table(4);   // OR INSERT INTO name
        return table(1);
    }
    if (verb == QLatin1String("EXECUTE")) {
        if (at(1) == QLatin1String("PROCEDURE") && !at(2).isEmpty()) return {WriteTarget::Kind::Procedure, at(2)};
        if (at(1) == QLatin1String("BLOCK")) return {WriteTarget::Kind::Unknown, {}};
    }
    return {};
}

} // namespace qz::db::scan
