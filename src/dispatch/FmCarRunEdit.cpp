#include "dispatch/FmCarRunEdit.h"

#include <QLineEdit>

QPointer<TFmCarRunEdit> FmCarRunEdit;

TFmCarRunEdit::TFmCarRunEdit(QWidget *parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
}

TFmCarRunEdit::~TFmCarRunEdit() = default;
