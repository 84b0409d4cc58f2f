#pragma once

#include "export/ExcelExport.h"

#include <memory>

namespace qz::ui {
class DataGrid;
}

// A grid's rows as its user sees them, for the spreadsheet export: in the grid's
// order (a title-click sort included), its shown columns in their shown order, with
// their titles. Money, whole-number and flag columns are numbers; the others hold
// the text the grid shows. Valid while the grid keeps its rows. With hiddenToo the
// hidden columns are exported as well, at their places in the shown order.
std::unique_ptr<ExcelRows> ExcelRowsOfGrid(const qz::ui::DataGrid &grid, bool hiddenToo = false);
