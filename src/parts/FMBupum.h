#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "app/WindowOpen.h"

#include <QDialog>
#include <QPointer>

class PartLine;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class ItemCombo;
class MoneyEdit;
} // namespace qz::ui

// The repair the parts issue serves, as the repair window hands it over.
struct IssueTarget {
    qint64 fixId = 0;    // CarFix.FIXID
    QString link;        // CarFix.ID as the repair list showed it (empty: no parts yet)
    QString workDay;     // the issue date to start with
    QString carNo;       // the vehicle, for the caption
};

// From the window opener's arguments "fixId", "partsLink", "workDay", "carNo".
IssueTarget IssueTargetOf(const qz::app::WindowArgs &args);

// The parts issued to one repair ("부품출고", table BupumUse), opened modally by
// the repair window's "부품출고(&B)". The repair's parts link (CarFix.ID) joins the
// issued parts to it: the first part gives the repair its link of the issue date,
// and an issue date of another day moves the link, with every part under it. The
// issued part takes the repair's vehicle. Issuing checks no stock and changes
// neither the repair nor the part register.
class TFMBupum : public QDialog {
    Q_OBJECT
public:
    explicit TFMBupum(const IssueTarget &target, QWidget *parent = nullptr);
    ~TFMBupum() override;

    QPushButton *BtnSave = nullptr;           // "추가저장(&S)"
    QPushButton *Btn_Edit = nullptr;          // "수정저장(&A)"
    QPushButton *BtnClear = nullptr;          // "화면지우기"
    QPushButton *BtnDel = nullptr;            // "삭 제(&D)"
    QPushButton *Btn_Close = nullptr;         // "종료(F12)"
    QLineEdit *EdJubsuID = nullptr;           // "I    D": the repair's link, read-only
    qz::ui::DateEdit *DeWorkDay = nullptr;    // "사용일자"
    qz::ui::ItemCombo *CbHighClass = nullptr; // "분류명"
    QLineEdit *EdBupum = nullptr;             // "부품명", Enter searches
    QLineEdit *EdBupumNo = nullptr;           // hidden: the part picked
    qz::ui::MoneyEdit *EdMaeipGa = nullptr;   // "단가"
    qz::ui::MoneyEdit *EdNum = nullptr;       // "수량"
    qz::ui::MoneyEdit *EdKeum = nullptr;      // "금액"
    qz::ui::DataGrid *GridJubsu = nullptr;
    QLineEdit *ceKeumHap = nullptr;           // "금액합계"

    PartLine *Line() const { return m_line; }
    qint64 FixId() const { return m_target.fixId; }
    const QString &Link() const { return m_link; }

    // Both save buttons: "추가저장(&S)" adds a part, "수정저장(&A)" changes the part loaded.
    void BtnSaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();
    void GridJubsuDblClick();   // the list's current part into the fields

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    void showTotal();

    IssueTarget m_target;
    QString m_link;            // the repair's link as last read or written
    qint64 m_loadedId = 0;     // USEID of the part loaded into the fields
    qz::db::RowVersion m_loadedVersion;   // and its state as loaded, for the change's check
    qz::db::Query QyMaeip;
    PartLine *m_line = nullptr;
    bool m_shownOnce = false;
    bool m_classesRead = false;   // the class box holds the classes (read at the opening, or since)
    void readClasses();
};
