#pragma once

// What the tax invoice window's entry page and its history and product pages share.

#include <QString>

class QToolButton;
class QWidget;

namespace qz::ui {
enum class ActionFailure;
}

// A tool bar's text button of the tax invoice window, which never takes the focus from
// the entry fields.
QToolButton *TaxInvoiceToolButton(QWidget *parent, const char *name, const QString &text);

// What the tax invoice window says when a write or the lists after it failed.
QString TaxInvoiceSaveFailedText();
QString TaxInvoiceWorkFailedText();
QString TaxInvoiceListsFailedText();

// A delete that failed leaves the user's place as it is when the server was lost (the user
// deletes again) or another PC changed the row (it is read again as it is now); after any
// other failure the window goes on as after the delete.
bool TaxInvoiceDeleteKeepsPlace(qz::ui::ActionFailure kind);
