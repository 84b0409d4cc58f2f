#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
}

// The user IDs (table USERID): add, change and delete users and their grades.
// Only the top administrator opens it. At least one top administrator always
// remains, and an ID that other rows carry as their creator keeps its name.
class TFmID : public QDialog {
    Q_OBJECT
public:
    explicit TFmID(QWidget *parent = nullptr);
    ~TFmID() override;

    // Items of Rg_User, in their order.
    enum Grade { GradeItemC = 0, GradeItemB = 1, GradeItemA = 2, GradeItemTop = 3 };

    QLineEdit *Ed_Id = nullptr;
    QLineEdit *Ed_PassWord1 = nullptr;
    QLineEdit *Ed_PassWord2 = nullptr;
    QLineEdit *Ed_UserName = nullptr;
    QComboBox *CBox_DePartMent = nullptr;
    QGroupBox *Rg_User = nullptr;
    QButtonGroup *Rg_UserItems = nullptr;
    QPushButton *Btn_Save = nullptr;
    QPushButton *BtnESave = nullptr;
    QPushButton *Btn_Del = nullptr;
    QPushButton *Btn_Insert = nullptr;
    QPushButton *Btn_Close = nullptr;
    qz::ui::DataGrid *Grid_UserId = nullptr;

    // Both save buttons: "추가 저장(&S)" inserts, "수정 저장(&A)" updates the loaded row.
    void Btn_SaveClick(QAbstractButton *sender);
    void Btn_DelClick();
    void Grid_UserIdDblClick();
    void Rg_UserClick();
    void Btn_InsertClick();

    int gradeItem() const;
    void setGradeItem(int item);
    // ID of the row last loaded into the fields; empty when none is.
    QString loadedId() const { return m_loadedId; }

    // The mask the password column shows for every row.
    static QString passwordMask() { return QStringLiteral("@@@@@@@@@@@"); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool connectionOk(const QString &lostMessage);
    bool lastTopAdministrator();
    bool referenced(const QString &id, bool deleting);
    void reloadList(const QString &locateId);
    void clearEdits();

    qz::db::Query QyUserId;
    QString m_loadedId;
    qz::db::RowVersion m_loadedVersion;   // the state of the row in the fields, for the save's check
};
