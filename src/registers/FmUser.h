#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "registers/CompanyFields.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTabWidget;
class TSealBox;

// The firm's own record (table CarUser, one row): trade name, numbers, contact
// data, bank account line and seal. Reports print the trade name; statements and
// tax invoices the whole supplier block and the seal. "상호추가" keeps the further
// company names the firm also issues documents under.
class TFmUser : public QDialog {
    Q_OBJECT
public:
    explicit TFmUser(QWidget *parent = nullptr);
    ~TFmUser() override;

    QTabWidget *PageControl1 = nullptr;
    CompanyFields Fields;
    TSealBox *Seal = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *BitBtn1 = nullptr;   // "종료(F12)"
    QPushButton *btnAdd = nullptr;    // "상호추가"

    void SaveButtonClick();
    void btnAddClick();
    // A further company name chosen in "상호추가" (its fields, as CompanyFields::texts(), and
    // its seal, empty when it has none) goes into the fields; nothing is written yet.
    void TakeChosenCompany(const QStringList &fields, const QByteArray &seal);
    // The window ends: the statistics window reads its issuer list again.
    void FormCloseQuery();

private:
    void loadRecord();

    qz::db::Query QyCarUser;
    qz::db::RowVersion m_loadedVersion;   // the state of the firm's row as the fields show it
};
