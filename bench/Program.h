#pragma once

// The program as a benchmark starts it: the data module on an embedded database file
// (made from the schema, or one made before), and a top administrator logged in.

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QString>

namespace qz::bench {

inline qz::db::ConnectionParams embedded(const QString &file) {
    qz::db::ConnectionParams p;
    p.database = file;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// The top administrator, seeing every user's rows.
inline void logInAsTopAdministrator() {
    LoginOk = true;
    CurrentUserId = QStringLiteral("MASTER");
    CurrentUserGrade = QStringLiteral("HI");
    SeeAllUsers = true;
}

inline void startProgram(const QString &file, bool create = true) {
    DM = new TDM;
    DM->AdoConnR.setBeforeConnect({});
    if (create) {
        qz::db::Schema::createDatabase(DM->AdoConnR, embedded(file), false);
    } else {
        DM->AdoConnR.setParams(embedded(file));
        DM->AdoConnR.connect();
    }
    logInAsTopAdministrator();
}

} // namespace qz::bench
