#pragma once

#include <QString>

// The messages of the windows that read a list, write one row and read the list again
// (the registers, the vehicle row windows, the ledgers, the parts windows).

// A save of a row that failed (most often an unregistered vehicle number).
QString VehicleSaveFailedText();
// The row was written (`done`: "자료는 저장되었으나") but the list could not be read again.
QString ListNotReadText(const QString &done);
// A change or delete of a row that another PC deleted meanwhile: nothing was written.
QString RowGoneText();
// A change of a row that is not there (none chosen, or deleted on another PC since it
// was loaded): nothing was written.
QString NoRowToChangeText();
// A save or delete (`action`: "저장", "삭제", "수정") of a row another PC deleted or
// changed since it was loaded: nothing was written, and the list is read again.
QString RowTakenText(const QString &action);
