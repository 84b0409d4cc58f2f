// What the tax invoice window's pages share: their tool bars' buttons, their messages and what a
// failed delete leaves as it is.

#include "dispatch/TaxInvoiceShared.h"

#include "platform/ui/Guarded.h"

#include <QToolButton>

QToolButton *TaxInvoiceToolButton(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString TaxInvoiceSaveFailedText() { return QStringLiteral("자료 저장중에 오류가 발생 했습니다."); }
QString TaxInvoiceWorkFailedText() { return QStringLiteral("자료 처리중에 오류가 발생 했습니다."); }
QString TaxInvoiceListsFailedText() { return QStringLiteral("자료는 저장되었으나 목록을 다시 불러오지 못했습니다."); }

bool TaxInvoiceDeleteKeepsPlace(qz::ui::ActionFailure kind) {
    return kind == qz::ui::ActionFailure::ConnectionLost || kind == qz::ui::ActionFailure::Refused;
}
