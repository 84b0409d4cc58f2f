#pragma once

#include <QString>

namespace qz::db {
class Query;
}

// The dates that fall due: inspections (CarCheck) and insurance contracts (BoHeom).

// What a list shows, in the order of the window's choice: the inspection expiry, the end
// of cover, the next instalment.
enum class ExpiryKind { Inspection, Insurance, Instalment };

// Opens the list of a kind for a period ("YYYY-MM-DD", both days included): per vehicle
// the latest date of the kind inside the period, then every row of that vehicle carrying
// that date, as CARNO, STARTDAY, ENDDAY, NAME (the inspection place or the insurer) and
// TEL, by the date and vehicle. With `owner` both only of his rows (another user's row of
// the same vehicle and date is not his to list).
void ReadExpiryList(qz::db::Query &q, ExpiryKind kind, const QString &from, const QString &to, const QString &owner);
