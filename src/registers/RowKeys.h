#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Older databases made some register tables without a key of their own (the
// operators' family, career and licence rows, the status board). Such a table gets
// SEQ_ID, numbered from a sequence of its own that a trigger also takes for new
// rows; a table that has the column already is left alone. False when the
// catalogue could not be changed (everything of that step is rolled back).
bool EnsureRowKey(qz::db::Connection &conn, const QString &table);
// EDUCATION, CAREER, LICENSE and CARMEMO.
bool EnsureRegisterRowKeys(qz::db::Connection &conn);
