#pragma once

// The option "거래명세서 비고란 비우기" (KELM.INI [VESK] BIGOSHOW): only the exact "YES" leaves
// the statements' remarks empty; "yes", "NO" or no key print them. Read anew at each use.
bool StatementRemarksHidden();
