// A data library that asks a window's header who may see the rows.
#include "../../../../../../src/dispatch/DispatchRights.h"

QString CostRowsOwner() { return DispatchRowOwner(); }
