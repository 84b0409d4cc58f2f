#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/ColumnFields.h"
#include "data/registers/FirmRecords.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
}

// What tells the client register from the partner-firm register apart: the
// kind of firm (its table) and the words of captions and messages.
struct FirmRegisterTexts {
    QString objectName;       // "FmBusiness"
    QString caption;          // "거래처 등록"
    FirmKind kind = FirmKind::Client;
    QString word;             // "거래처": labels, titles and most messages are built from it
    QString deleteQuestion;
};

// One design built twice: the register of clients (Business) and of partner firms
// (Baljucher), written through FirmRecords.
class TFmFirmRegister : public QWidget {
    Q_OBJECT
public:
    ~TFmFirmRegister() override;

    const FirmRegisterTexts &texts() const { return m_texts; }

    QLineEdit *EdSearUpChe = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *DelBtn = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *Btn_Excel = nullptr;
    QPushButton *BtnClose = nullptr;

    QLineEdit *KeraeEdit = nullptr;    // CARNO, the firm's name
    QLineEdit *CodeEdit = nullptr;     // hidden: CUSTNO of the row loaded into the fields
    QLineEdit *EdOfficeTel = nullptr;
    QLineEdit *EdOfficeFax = nullptr;
    QLineEdit *EdSaJang = nullptr;
    QLineEdit *NumEdit = nullptr;
    QLineEdit *EdMail = nullptr;
    QLineEdit *UpTaeEdit = nullptr;
    QLineEdit *UpJongEdit = nullptr;
    QLineEdit *edEtcTel = nullptr;
    QLineEdit *JusoEdit1 = nullptr;
    QLineEdit *edManager = nullptr;
    QLineEdit *EtcEdit = nullptr;

    qz::ui::DataGrid *GridUpChe = nullptr;

    void GridUpCheDblClick();
    void EdSearUpCheKeyPress();   // Enter in the search box
    // Both save buttons: "추가저장(&S)" adds, "수정저장(&A)" writes the loaded row.
    void SaveBtnClick(QAbstractButton *sender);
    void DelBtnClick();
    void BtnClearClick();
    void Btn_ExcelClick();

protected:
    TFmFirmRegister(const FirmRegisterTexts &texts, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    QString msg(const QString &pattern) const;
    void reloadList();
    FirmValues values() const;

    FirmRegisterTexts m_texts;
    qz::ui::ColumnFields m_fields;
    qz::db::Query QyUKoGaek;
    qz::db::RowVersion m_loadedVersion;   // the state of the row in the fields, for the save's check
    bool m_shownOnce = false;
};
