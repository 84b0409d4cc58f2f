#pragma once

#include <QString>

namespace qz::db {
class Connection;
}

// Part numbers (Bupum.SCODE): typed by the user, or given by the program as the
// next number of a series made of a prefix and a total length, both from the
// settings (KELM.INI [옵션] PUMMOKDEFAULT, PUMMOKJARISU). Only numbers of exactly
// that length, beginning with the prefix and with a digit in every later place,
// belong to the series; typed numbers of any other form never disturb it.

// The widest part number the column holds.
constexpr int kPartNumberWidth = 20;

// A typed part number as it is stored: without blanks around it, in upper case.
QString NormalPartNumber(const QString &typed);

struct PartNumberSeries {
    QString prefix;   // "9"
    int length = 5;   // total characters, prefix included
    // Set when the settings give no usable series: the window says so when it
    // opens, and automatic numbers are refused with it.
    QString error;

    bool usable() const { return error.isEmpty(); }
    int digits() const;      // places after the prefix; 0 when the length leaves none
    QString first() const;   // the prefix and zeros: "90000"
    QString last() const;    // the prefix and nines: "99999"
};

// The series of the settings' texts (a missing prefix is "9", a missing length "5").
// A length that is not a whole number, or that passes the column, makes no series.
PartNumberSeries PartNumberSeriesOf(const QString &prefixText, const QString &lengthText);
// The digits after the last one of the series counted up by one, as text of the
// same length ("0999" -> "1000"); empty when every place is a nine (no next).
// Works on the text, so no length of the setting is cut short.
QString NextDigits(const QString &digits);

// The next automatic number, read inside the caller's transaction: the series'
// first number while it has none, else the highest plus one. `refusal` gets the
// message when the series is used up (or unusable) and the result is empty.
QString ReadNextPartNumber(qz::db::Connection &conn, const PartNumberSeries &series, QString *refusal);
