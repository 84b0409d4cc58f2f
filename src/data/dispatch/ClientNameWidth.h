#pragma once

// Every column that holds a client's name takes this many bytes: a name of 40
// bytes grows when the spreadsheet import writes each "㈜" (2 bytes in CP949) as
// "(주)" (4 bytes), and it must be stored whole wherever it is copied. The
// start-up widens those columns of an older database to it.
constexpr int kClientNameBytes = 80;
