#pragma once

#include <QString>

// The messages of the vehicle row windows (the cost windows, the payment items)
// that read a list, write one row and read the list again.

// A search that could not bring the connection back.
QString SearchAgainText();
// A save of a row that failed (most often an unregistered vehicle number).
QString VehicleSaveFailedText();
// The row was written (`done`: "자료는 저장되었으나") but the list could not be read again.
QString ListNotReadText(const QString &done);
// A change or delete of a row that another PC deleted meanwhile: nothing was written.
QString RowGoneText();
