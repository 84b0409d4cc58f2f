/*
 * A framed panel that asks for a renewal date. It is hidden until popUp centres it on its parent,
 * fills in today and focuses the date. "갱 신" emits renewalAsked with the date text only when the
 * edit holds a valid date; otherwise refuse shows why and puts the focus back on the date. The
 * panel does not hide itself after asking: the window answers the signal and calls refuse when it
 * rejects the date, and "닫 기" hides it.
 */
#include "fleet/InsuranceRenewalPanel.h"

#include "fleet/InsuranceInputs.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

InsuranceRenewalPanel::InsuranceRenewalPanel(QWidget *window) : QFrame(window) {
    setObjectName(QStringLiteral("PlJaeGyeYak"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    DeJaeGyeYak = insurance::DateInput(this, QStringLiteral("DeJaeGyeYak"));
    BtnJaeGyeYak = NamedButton(this, QStringLiteral("BtnJaeGyeYak"), QStringLiteral("갱 신"));
    BtnJaeClose = NamedButton(this, QStringLiteral("BtnJaeClose"), QStringLiteral("닫 기"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("차량 보험을 재 갱신하고자 하는 경우 재계약일을\n입력하세요."), this), 0, 0, 1, 3);
    lay->addWidget(new QLabel(QStringLiteral("재계약일"), this), 1, 0);
    lay->addWidget(DeJaeGyeYak, 1, 1, 1, 2);
    lay->addWidget(BtnJaeGyeYak, 2, 1);
    lay->addWidget(BtnJaeClose, 2, 2);
    // The panel starts hidden; only popUp shows it.
    hide();
    connect(BtnJaeClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(BtnJaeGyeYak, &QPushButton::clicked, this, &InsuranceRenewalPanel::BtnJaeGyeYakClick);
}

void InsuranceRenewalPanel::BtnJaeGyeYakClick() {
    // Returning refuse's void result ends the click without emitting anything.
    if (!DeJaeGyeYak->isValidDate()) return refuse(QStringLiteral("재계약일을 바르게 입력하세요"));
    emit renewalAsked(DeJaeGyeYak->dateText());
}

void InsuranceRenewalPanel::refuse(const QString &why) {
    qz::ui::MessageBox::information(this, why);
    DeJaeGyeYak->setFocus();
}

void InsuranceRenewalPanel::popUp() {
    adjustSize();
    // adjustSize runs first so that rect() has the laid-out size, and both centres are in the
    // parent's coordinates.
    move(parentWidget()->rect().center() - rect().center());
    raise();
    show();
    // Today's date replaces whatever date was left from the last time the panel was shown.
    DeJaeGyeYak->setDateText(insurance::Today());
    DeJaeGyeYak->setFocus();
}
