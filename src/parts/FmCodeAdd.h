#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
}

// The part classes ("부품 분류 등록", table BupumClass): a flat list of names that
// parts carry by name. Renaming a class renames it in the part register too, in
// the same transaction; a class that parts carry cannot be deleted. The part
// register opens it as a modal dialog.
class TFmCodeAdd : public QDialog {
    Q_OBJECT
public:
    explicit TFmCodeAdd(QWidget *parent = nullptr);
    ~TFmCodeAdd() override;

    QLineEdit *EdBupumClass = nullptr;   // "부품 분류명"
    qz::ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BtnSave = nullptr;      // "추가저장(&S)"
    QPushButton *BtnEdit = nullptr;      // "수정저장(&A)"
    QPushButton *BtnDel = nullptr;       // "삭 제(&D)"
    QPushButton *BtnClear_Oil = nullptr; // "화면지우기(&E)"
    QPushButton *BtnClose = nullptr;     // "종료(F12)"

    // Both save buttons: "추가저장(&S)" adds, "수정저장(&A)" renames the class the list stands on.
    void BtnSaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClear_OilClick();
    void DBGrid1RowToEntry();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadList(const QString &at = QString());

    qz::db::Query QyBupumClass;
    bool m_shownOnce = false;
};
