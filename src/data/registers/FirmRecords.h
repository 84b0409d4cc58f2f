#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The clients (table Business) and the partner firms (Baljucher): the same columns,
// a firm's name in CARNO (unique; other tables quote the name, not the key) and a key
// "YYYY-MM-DD-NNNNN" of the day the firm was added in CUSTNO. Every write works
// inside the caller's transaction and throws the database's error.

enum class FirmKind { Client, Partner };

// The table of the kind ("Business", "Baljucher"): what the register lists and watches.
QString FirmTable(FirmKind kind);

struct FirmValues {
    QString name;             // CARNO
    QString tel;              // TEL
    QString fax;              // FAX
    QString representative;   // NAME
    QString registrationNo;   // SAUPJANO
    QString email;            // EMAIL
    QString businessType;     // UPTE
    QString businessItem;     // JONGMOK
    QString otherTel;         // ETCTEL
    QString address;          // ADDR
    QString manager;          // MANAGER
    QString remark;           // COMMENT
};

// Every firm of the kind with each row's version (qz::db::RowVersionAt), by name.
void ReadFirmList(qz::db::Query &q, FirmKind kind);

// The name as stored of the firm of that name, if one is registered (trailing
// blanks do not count).
std::optional<QString> FindFirmNamed(qz::db::Connection &conn, FirmKind kind, const QString &name);

// Adds the firm under the next key of today; returns the key. Texts are stored trimmed.
QString AddFirm(qz::db::Connection &conn, FirmKind kind, const FirmValues &firm);
// Writes the firm of `key`, loaded in the state `loaded`; false when it is gone. A
// firm another PC changed since it was loaded is left as it is
// (qz::db::ClaimLoadedRow throws its refusal).
bool ChangeFirm(qz::db::Connection &conn, FirmKind kind, const QString &key, qz::db::RowVersion loaded,
                const FirmValues &firm);
// Deletes the firm of `key` as the list showed it (`shown`); false when it was gone,
// refused as above when it changed since. Rows that quote its name stay.
bool DeleteFirm(qz::db::Connection &conn, FirmKind kind, const QString &key, qz::db::RowVersion shown);
