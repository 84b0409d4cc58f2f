#pragma once

#include "data/fleet/CostRecords.h"

#include <QString>

#include <functional>
#include <vector>

class CostRows;

// The cost reports as a spreadsheet ("엑셀 변환" of the cost report selector): one table per
// report, laid out as the printed report groups it. A table has its title in its first row,
// the column titles two rows below and the rows from the next row on; a subtotal row follows
// each group ("   소     계 ") and a total row ("     계   ") the last one. Amounts, mileages,
// unit prices (rounded to whole won) and litres (to one decimal) are number cells; a litre
// cell shows a decimal only when it has one.

struct CostSheetPart {
    CostTable table;
    const CostRows *rows;
    QString groupField;   // the column whose change closes a group
};

// "차량 정비 현황", "차량 연료 사용 현황", "기타 경비 사용 현황".
QString CostSheetTitle(CostTable table);

// One report on a sheet of its name, its title in the column the table gives it (repairs 6,
// fuel 5, expenses 4).
void WriteCostSheet(const QString &filePath, const CostSheetPart &part, const std::function<void(int rowsDone)> &progress = {});

// The combined report on the sheet "차량 통합 현황": the parts that have rows, in the order
// given, each title in column 5 and one empty row between a part's total and the next title.
void WriteCombinedCostSheet(const QString &filePath, const std::vector<CostSheetPart> &parts,
                            const std::function<void(int rowsDone)> &progress = {});
