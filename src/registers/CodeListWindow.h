#pragma once

#include "platform/db/Query.h"
#include "data/registers/CodeRows.h"

#include <QDialog>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qz::ui {
class DataGrid;
}

// What tells the members of the code-list family apart.
struct CodeListForm {
    QString objectName;     // "FmCarGubun"
    QString caption;        // "작업시간 등록"
    QString word;           // "작업시간": the page, the label and the column title
    CodeList list = CodeList::WorkTimes;   // also what the grid shows (ReadCodeList)
    QString emptyMessage;   // "작업시간 항목을 입력하세요."
    int nameBytes = 30;     // the name column's width
    bool writable = true;   // the user's grade lets him add, change and delete
    bool showsKey = false;  // the row's key goes into Lb_DocuCode with the name
    QString deleteCaption = QStringLiteral("삭 제(&D)");
    bool reportsOpenError = false;   // else an unreadable list opens empty
    bool highlightsCurrent = false;  // the current row in the highlight colour, white text
};

// One design, four lists: a grid of names, an edit, and add, change, delete, clear
// and close. Double click or Enter in the grid loads a name; "수정저장(&A)" changes
// only the row loaded. The windows that offer the list refill it when a save or
// delete here commits (their table watches).
class TFmCodeList : public QDialog {
    Q_OBJECT
public:
    ~TFmCodeList() override;

    const CodeListForm &form() const { return m_form; }
    // The key of the row loaded into the edit; empty when none is.
    const QString &loadedKey() const { return m_loadedKey; }

    QTabWidget *PageControl1 = nullptr;
    qz::ui::DataGrid *Grid_BaseDocu = nullptr;
    QLineEdit *Ed_Consul = nullptr;
    QLabel *Lb_DocuCode = nullptr;   // hidden
    QPushButton *Btn_ConSulSave = nullptr;   // "추가저장(&S)"
    QPushButton *BtnESave = nullptr;         // "수정저장(&A)"
    QPushButton *Btn_ConSulDel = nullptr;
    QPushButton *BtnClear_Fix = nullptr;     // "화면지우기"
    QPushButton *BtnClose = nullptr;         // "종료(F12)"

    void Grid_BaseDocuDblClick();
    // Both save buttons.
    void Btn_ConSulSaveClick(QAbstractButton *sender);
    void Btn_ConSulDelClick();
    void BtnClear_FixClick();

    qz::db::Query QyBaseDocu;

protected:
    TFmCodeList(const CodeListForm &form, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void reloadList(const QString &key);

    CodeListForm m_form;
    QString m_loadedKey;
    qz::db::RowVersion m_loadedVersion;   // the loaded row's state, for the save's check
};
