#pragma once

#include <QValidator>

class QLineEdit;

namespace qz::ui {

// Columns count CP949 bytes (a Korean syllable takes two): the edit refuses what
// would not fit. A typed character that does not fit is refused; a paste or a
// Korean input-method commit keeps only as much as fits.
void limitBytes(QLineEdit *edit, int maxBytes);

// The validator limitBytes installs; usable on its own for a combo box's edit.
class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    ByteLimitValidator(int maxBytes, QObject *parent = nullptr);
    int maxBytes() const { return m_max; }
    State validate(QString &input, int &pos) const override;

private:
    int m_max;
};

} // namespace qz::ui
