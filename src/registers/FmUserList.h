#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "registers/CompanyFields.h"

#include <QDialog>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class TSealBox;

namespace qz::ui {
class DataGrid;
}

// Further company names the firm issues documents under (table CarUserList),
// each with its own seal; opened from the own-firm window, which takes a chosen
// name ("선택한 상호로 변경하기") to become the main record.
class TFmUserList : public QDialog {
    Q_OBJECT
public:
    explicit TFmUserList(QWidget *parent = nullptr);
    ~TFmUserList() override;

    qz::ui::DataGrid *gridUserList = nullptr;
    CompanyFields Fields;
    TSealBox *Seal = nullptr;
    QLineEdit *CodeEdit = nullptr;   // hidden: SEQNO of the row loaded into the fields
    QPushButton *BtnASave = nullptr;
    QPushButton *BtnESave = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnDel = nullptr;
    QPushButton *BtnPicture = nullptr;
    QPushButton *btnClose = nullptr;

    void gridUserListDblClick();
    // Both save buttons: "추가 저장(&S)" adds, "수정 저장(&A)" writes the loaded row.
    void BtnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();
    void BtnPictureClick();

private:
    void reloadList(const QString &locateKey);

    qz::db::Query QyUserList;
    qz::db::RowVersion m_loadedVersion;   // the state of the row in the fields, for the save's check

signals:
    // "선택한 상호로 변경하기": the chosen name's fields (CompanyFields::texts()) and its
    // seal, empty when it has none.
    void companyChosen(const QStringList &fields, const QByteArray &seal);
};
