#pragma once

#include "data/parts/PartNumbers.h"

// The part number settings of KELM.INI in the program folder.

// The series of automatic numbers ([옵션] PUMMOKDEFAULT, PUMMOKJARISU).
PartNumberSeries ReadPartNumberSeries();

// The automatic numbering switch ([품목등록] PumMokAutoNo = "YES").
bool PartAutoNumbering();
void SetPartAutoNumbering(bool on);
