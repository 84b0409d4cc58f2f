// passes: a dispatch window of the same batch that names its buttons and shows its
// messages; only the two files that hold statements are named.
#include "platform/ui/MessageBox.h"

#include <QPushButton>

void ShowDayTitle(QWidget *window, const QString &day) {
    (new QPushButton(window))->setObjectName(QStringLiteral("BtnDeleteDayRows"));
    qz::ui::MessageBox::information(window, day + QStringLiteral(" 배차 자료를 조회하였습니다."), QStringLiteral("일일배차"));
}
