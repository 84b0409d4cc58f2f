// A data library that reads who is logged in from the session, a floor above it.
#include "../../../../../../src/app/LoginState.h"

QString CostRowsUser() { return CurrentUserId; }
