#pragma once

#include <QString>

// The rows a user may see in the dispatch lists: empty (every user's rows) for a
// top administrator and grades A and B, else the user's own ID.
QString DispatchRowOwner();
// Users who only read dispatch rows (grade B).
bool DispatchReadOnly();
