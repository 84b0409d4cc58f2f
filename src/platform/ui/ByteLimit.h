#pragma once

class QLineEdit;

namespace qz::ui {

// Columns count CP949 bytes (a Korean syllable takes two): the edit refuses what would not fit.
void limitBytes(QLineEdit *edit, int maxBytes);

} // namespace qz::ui
