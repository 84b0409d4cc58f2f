#pragma once

// What the tax invoice window's entry page and its history and product pages share.

#include <QString>

class QToolButton;
class QWidget;

// A tool bar's text button of the tax invoice window, which never takes the focus from
// the entry fields.
QToolButton *TaxInvoiceToolButton(QWidget *parent, const char *name, const QString &text);

// What the tax invoice window says when a write or the lists after it failed.
QString TaxInvoiceSaveFailedText();
QString TaxInvoiceWorkFailedText();
QString TaxInvoiceListsFailedText();
