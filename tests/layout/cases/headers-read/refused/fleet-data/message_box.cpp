// A data library that shows a message box in the middle of its delete, through the Qt
// include root that Qt Core brings.
#include <QtWidgets/QMessageBox>

bool AskDeleteTickedRows() {
    return QMessageBox::warning(nullptr, QStringLiteral("삭제"), QStringLiteral("삭제하시겠습니까?"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
