#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/ColumnFields.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
}

// The part suppliers ("부품매입처 등록", table BupumCom). A supplier's code is the
// day it was added and a serial of that day ("YYYY-MM-DD-NNNNN") and never
// changes; names and phone numbers may repeat (adding one asks first). Parts and
// purchases carry the supplier by name, purchases also by code.
class TFmUpChe : public QWidget {
    Q_OBJECT
public:
    explicit TFmUpChe(QWidget *parent = nullptr);
    ~TFmUpChe() override;

    QLineEdit *KeraeEdit = nullptr;     // "매입처명"      CUSTCOM
    QLineEdit *EdOfficeTel = nullptr;   // "전화번호"      TEL
    QLineEdit *EdOfficeFax = nullptr;   // "팩스번호"      FAX
    QLineEdit *JusoEdit1 = nullptr;     // "주   소"       ADDR
    QLineEdit *EtcEdit = nullptr;       // "기타사항"      CUSTINFO
    QLineEdit *CodeEdit = nullptr;      // "매입처코드": the code of the supplier loaded, read-only
    QLineEdit *EdSearUpChe = nullptr;   // beside "매입처 찾기"
    QPushButton *AddBtn = nullptr;      // "추가저장(&S)"
    QPushButton *SaveBtn = nullptr;     // "수정저장(&A)"
    QPushButton *DelBtn = nullptr;      // "삭제(&D)"
    QPushButton *BtnClear = nullptr;    // "화면지우기(&E)"
    QPushButton *BtnClose = nullptr;    // "종료(F12)"
    qz::ui::DataGrid *GridUpChe = nullptr;

    void GridUpCheDblClick();
    void EdSearUpCheKeyPress();
    // Both save buttons: "추가저장(&S)" adds, "수정저장(&A)" writes the supplier loaded.
    void SaveBtnClick(QAbstractButton *sender);
    void DelBtnClick();
    void BtnClearClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadList();
    // Asks before adding a supplier whose name or phone is registered; false: not to add.
    bool confirmAnother(const QString &name, const QString &tel);

    qz::ui::ColumnFields m_fields;
    qz::db::Query QyUKoGaek;
    qz::db::RowVersion m_loadedVersion;   // the state of the row in the fields, for the save's check
    bool m_shownOnce = false;
};
