#pragma once

#include <QFrame>

class QPushButton;

namespace qz::ui {
class DateEdit;
}

// The renewal panel of the insurance window ("재계약"): the renewal date over the
// window's middle, with "갱 신" (asks the window to renew on the date typed, once it
// is a whole date) and "닫 기".
class InsuranceRenewalPanel : public QFrame {
    Q_OBJECT
public:
    explicit InsuranceRenewalPanel(QWidget *window);

    qz::ui::DateEdit *DeJaeGyeYak = nullptr;
    QPushButton *BtnJaeGyeYak = nullptr, *BtnJaeClose = nullptr;

    void BtnJaeGyeYakClick();

    // Shown centred on the window with today's date, focused.
    void popUp();
    // The window refused the date: said why; the panel stays open on the date.
    void refuse(const QString &why);

signals:
    void renewalAsked(const QString &day);
};
