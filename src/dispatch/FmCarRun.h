#pragma once

#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"
#include "app/WindowOpen.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TDispatchEntry;

namespace qz::ui {
class DataGrid;
class DateEdit;
class ProgressPanel;
} // namespace qz::ui

// The daily dispatch window ("일일배차"): the dispatch rows of one day, the entry
// panel to add and change rows, delete and copy of ticked rows.
//
// Dispatch rows written elsewhere (the editor's save, the statistics window's bulk
// actions; the window's TableWatch hears it) and a reconnect made by another window
// (not by the record editor, which shares this window's reconnects) make
// ReloadDayList re-read the day list and keep its current row; it loads that row
// into the entry fields only while the fields hold no unsaved changes, so that what
// the user is typing is never overwritten, and were not emptied ("화면지우기", a copy,
// tick all or none): an empty panel is what the user asked for. The search itself
// keeps what is typed too, but fills emptied fields. Loading a row (double click,
// Enter), "화면지우기", delete, copy and tick all or none replace the fields as they
// always did: the user asked for it.
class TFmCarRun : public QWidget {
    Q_OBJECT
public:
    explicit TFmCarRun(QWidget *parent = nullptr);
    ~TFmCarRun() override;

    // The day list is closed and opened again with its own statement (the day last
    // searched), stays on its current row, and that row is loaded into the entry
    // fields unless they hold unsaved changes or were emptied. A failure says that the list could
    // not be read (never that the caller's work failed). While no search could read
    // the list yet (the connection was lost), the day as typed is read.
    void ReloadDayList();

    // Day search ("검 색(&F2)", F2, on the first show). Ticked rows stay ticked and are
    // claimed as the list now shows them: the user asked to see them.
    void BtnSearchClick();
    // Loads the list's current row into the entry fields (refused while a collection
    // or payment panel is open).
    void GridCarFixDblClick();
    // "추가 저장(&S)" (adding) and "수정 저장(&A)".
    void btnASaveClick(bool adding);
    void BtnDelClick();
    void btnAllSelClick();
    void btnAllClsClick();
    void BitBtn1Click();        // "자료복사": opens the copy panel
    void BtnJaeGyeYakClick();   // "복 사"
    void BtnClose2Click();      // "닫 기"
    void BtnPrintClick();       // the statistics window
    void btnSaveClick();        // the day sheet by client
    // The work time list refills "작업시간" through this when it closes.
    bool RefillJobTime();

    const QString &SearchedDay() const { return m_searchedDay; }
    // The columns of the day list (GridCarFix), with their footers.
    static QList<qz::ui::GridColumn> DayListColumns();

    TDispatchEntry *Panel3 = nullptr;
    // Controls of the panel, under the names other windows know them by.
    qz::ui::DateEdit *DeStartDay = nullptr;
    QCheckBox *CbMiSaYong = nullptr;
    QComboBox *cbJobTime = nullptr;

    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnAllSel = nullptr;
    QPushButton *btnAllCls = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *BtnDel = nullptr;
    qz::ui::DataGrid *GridCarFix = nullptr;

    QFrame *PlJaeGyeYak = nullptr;
    qz::ui::DateEdit *DeJaeGyeYak = nullptr;
    QPushButton *BtnJaeGyeYak = nullptr;
    QPushButton *BtnClose2 = nullptr;

    qz::ui::ProgressPanel *PlDisplay_2 = nullptr;   // progress of a delete or a copy

    qz::db::Query QyCarMile;
    qz::db::Query &QyTemp;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openDayList(const QString &day);
    // The day search itself; the ticked rows keep the versions they were ticked in.
    // False when the list could not be read (said so).
    bool SearchDay();
    // After a search (`asked`: the user's) or a refresh read the list: the work time
    // classes the opening could not read, then afterListRead.
    void listRead(bool asked);
    void afterListRead(bool asked);
    void loadCurrentRow();
    void tickAllRows(bool ticked);
    void centre(QWidget *panel);
    bool worksHere() const;

    QString m_searchedDay;
    bool m_shown = false;
    bool m_opening = false;
    bool m_unreachable = false;   // the connection could not be opened when the window was
};
