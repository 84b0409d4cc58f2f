#pragma once

#include "common/KeyedRows.h"
#include "platform/db/RowVersion.h"

#include <QByteArray>
#include <QString>

namespace qz::db {
class Connection;
}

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

// Writes the own firm over its one row, loaded in the state `loaded`, or adds the row
// to a table without one. A row another PC changed since it was loaded is left as it
// is (qz::db::ClaimLoadedRow throws its refusal).
void StoreOwnFirm(qz::db::Connection &conn, const CompanyRecord &firm, qz::db::RowVersion loaded);

void AddIssuingFirm(qz::db::Connection &conn, const QString &key, const CompanyRecord &firm);
// The number of rows written: 0 when the key is gone.
qint64 ChangeIssuingFirm(qz::db::Connection &conn, const QString &key, const CompanyRecord &firm);

// The save of a further company name through the registers' keyed-row save (a new key
// of today for an add); the window adds its messages, its check and its reload.
KeyedRowSave IssuingFirmRowSave(const CompanyRecord &firm);
