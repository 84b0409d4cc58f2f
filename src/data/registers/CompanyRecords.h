#pragma once

#include "platform/db/RowVersion.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The own firm (table CarUser, one row) and the further company names it issues
// statements under (CarUserList, keyed "YYYY-MM-DD-NNNNN"): the same columns, with
// the seal picture. Every write works inside the caller's transaction and throws the
// database's error (a registration number CarUserList has already).

struct CompanyRecord {
    QString tradeName;        // SANGHO
    QString registrationNo;   // SAUPNO
    QString corporateNo;      // BEONINNO
    QString representative;   // DAEPYO
    QString tel;              // TEL
    QString fax;              // FAX
    QString zipCode;          // ZIPCODE
    QString address;          // JUSO1
    QString bankAccount;      // JUSO2
    QString businessType;     // UPTAE
    QString businessItem;     // JONGMOK
    QByteArray seal;          // STAMP: the picture's bytes; none is NULL
};

// The own firm's row (every column) with its version (qz::db::RowVersionAt); no row
// when the firm was never saved.
void ReadOwnFirm(qz::db::Query &q);

// What report headings and signatures print of the own firm as stored now: its trade
// name and representative, trimmed; both empty when there is no row.
struct OwnFirmHeading {
    QString tradeName;        // SANGHO
    QString representative;   // DAEPYO
};
OwnFirmHeading ReadOwnFirmHeading(qz::db::Connection &conn);
// The trade name alone.
QString ReadFirmName(qz::db::Connection &conn);

// Writes the own firm over its one row, loaded in the state `loaded`, or adds the row
// to a table without one. A row another PC changed since it was loaded is left as it
// is (qz::db::ClaimLoadedRow throws its refusal); so is one another PC added since a
// window that found none loaded (`loaded` is RowVersion::none()). A window that could
// not read the row (`loaded` not known) writes nothing: qz::db::RequireReadRow refuses.
void SetOwnFirm(qz::db::Connection &conn, const CompanyRecord &firm, qz::db::RowVersion loaded);

// Every further company name with each row's version, by name.
void ReadIssuingFirmList(qz::db::Query &q);

// The registration number as stored of a further company name other than the row of
// `exceptKey` that has the number (in any letter case), if one has.
std::optional<QString> FindIssuingFirmNumber(qz::db::Connection &conn, const QString &registrationNo,
                                             const QString &exceptKey);
// Adds a further company name under the next key of today; returns the key.
QString AddIssuingFirm(qz::db::Connection &conn, const CompanyRecord &firm);
// Writes the further company name of `key`, loaded in the state `loaded`; false when
// it is gone, refused as above when another PC changed it since.
bool ChangeIssuingFirm(qz::db::Connection &conn, const QString &key, qz::db::RowVersion loaded,
                       const CompanyRecord &firm);
// Deletes it as the list showed it (`shown`); false when it was gone.
bool DeleteIssuingFirm(qz::db::Connection &conn, const QString &key, qz::db::RowVersion shown);
