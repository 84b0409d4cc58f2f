#pragma once

#include "export/ExcelExport.h"

#include <memory>

// The deduction sheets write an amount the grid leaves empty as 0, as their
// readers expect; the rest is the grid's own rows.
std::unique_ptr<ExcelRows> EmptyAmountsAsZero(std::unique_ptr<ExcelRows> rows);
