#pragma once

#include "data/dispatch/CarMileRecord.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace qz::ui {
class DateEdit;
class MemoEdit;
class MoneyEdit;
class PickList;
} // namespace qz::ui

// The window that holds an entry panel: the daily dispatch window, or the
// single record editor (which shows the day among the fields and only changes rows).
enum class EntryHost { DailyWindow, RecordEditor };

// What a save came to.
enum class EntrySaved {
    Refused,   // a check said no (its message was shown); nothing written
    Saved,     // committed
    // another PC changed the row since it was loaded, or deleted it (said so, and the
    // window's lists read again); nothing written
    RowChanged,
    Failed,    // an error (shown); rolled back
};

// The parts of a save that differ between the windows.
struct EntrySaveSteps {
    bool adding = false;    // "추가 저장(&S)" inserts; otherwise row `id` is changed
    qint64 id = 0;
    bool listOpen = true;   // the window's list (or loaded row) is open
    // The window's own checks after the client check (own rows, loaded row); false ends the save.
    std::function<bool()> checkRow;
    // After the commit: reload the window's list (positioned on the key). Other windows that show
    // dispatch rows need nothing from here: the commit tells their table watches.
    // Its failure is reported with afterCommitFailMessage, never as a failed save.
    std::function<void(qint64 key)> afterCommit;
    QString afterCommitFailMessage;
};

// What the collection and payment panels ask of the window that holds the entry
// panel before they open. Unset members count as "yes" and "no list".
struct EntryPanelHost {
    // The window's list (the editor: its loaded row) is open; the panels open only then.
    std::function<bool()> listOpen;
    // The ID of the list's current row, or -1 when the list has none. Only the daily
    // window sets it: the fields must hold that row (the editor checks no key).
    std::function<qint64()> currentId;
};

// The entry panel ("Panel3") of the dispatch windows: the fields of one dispatch
// row with their amount rules, the pick lists of clients, vehicles, partner firms
// and operators, the memo, and the checks and writing of a save. The daily
// dispatch window and the single record editor each hold one, so a row is typed,
// checked and written the same way in both.
//
// Unsaved changes: the panel knows whether the user changed a field since the row
// was loaded, the fields were cleared, or saved, and whether the fields were emptied
// since a row was last loaded or saved. Windows reload their lists when a commit
// elsewhere changed dispatch rows (their table watch); such a reload loads the current
// row into the fields only while they hold no unsaved changes and were not emptied
// (see TFmCarRun).
class TDispatchEntry : public QWidget {
    Q_OBJECT
public:
    TDispatchEntry(EntryHost host, QWidget *parent);
    ~TDispatchEntry() override;

    EntryHost host() const { return m_host; }

    // "차량 배차일". The daily window puts it into its top bar (the searched day);
    // the editor shows it among the fields (the row's day).
    qz::ui::DateEdit *DeStartDay = nullptr;
    // "미사용 차량 표시 안함": the vehicle list leaves out vehicles not in use.
    QCheckBox *CbMiSaYong = nullptr;

    QLineEdit *EdEnterName = nullptr;   // with a button that opens ClientLookup
    QLineEdit *edTon = nullptr;
    QComboBox *cbJobTime = nullptr;
    QToolButton *Sb_AsGoJang = nullptr;
    QLineEdit *EdJobSpot = nullptr;
    QLineEdit *EdJobDetail = nullptr;
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *edWorkMan = nullptr;
    qz::ui::MoneyEdit *ceReqKeum = nullptr;
    QCheckBox *cbVat = nullptr;
    qz::ui::MoneyEdit *ceVat = nullptr;
    qz::ui::MoneyEdit *ceSuKeum = nullptr;
    qz::ui::MoneyEdit *ceMisuKeum = nullptr;   // computed, read-only
    qz::ui::MoneyEdit *cePayKeum = nullptr;
    QComboBox *cbPayKeumYN = nullptr;          // "완료" or the empty item
    qz::ui::MoneyEdit *ceReqFee = nullptr;
    qz::ui::DateEdit *deSuday = nullptr;
    qz::ui::DateEdit *dePayDay = nullptr;
    QLineEdit *edBalju = nullptr;
    qz::ui::DateEdit *deMyungDay = nullptr;
    qz::ui::DateEdit *deTaxDay = nullptr;
    QLineEdit *edSmBigo = nullptr;
    qz::ui::MemoEdit *MmSuri = nullptr;

    // Hidden: the loaded row's ID, the chosen client's code, amounts carried from
    // the loaded row (cash sales and commission, the unpaid part of the payable),
    // the payable-VAT box "Vat", and second edits for the operator, vehicle and
    // partner firm whose pick lists are never shown.
    QLineEdit *edSeqNo = nullptr;
    QLineEdit *edEnterNameCode = nullptr;
    qz::ui::MoneyEdit *ceCashKeum = nullptr;
    qz::ui::MoneyEdit *ceCashFee = nullptr;
    qz::ui::MoneyEdit *ceUnpayKeum = nullptr;
    QCheckBox *cbPayVat = nullptr;
    QLineEdit *edWorkMan_1 = nullptr;
    QLineEdit *edCarNo_1 = nullptr;
    QLineEdit *edBalju_1 = nullptr;

    // The collection and payment panels. Their small buttons beside "수 금 액" and
    // "지급금액" are never shown, so in normal use the panels never open. A choice
    // changes the fields only; nothing is stored before a save.
    QToolButton *sbSuKeum = nullptr;        // opens plSuKeum
    QToolButton *sbPay = nullptr;           // opens plPay
    QFrame *plSuKeum = nullptr;
    QRadioButton *rbSuKeumDone = nullptr;   // "수금여부": "수금완료"
    QRadioButton *rbSuKeumCancel = nullptr; //             "수금취소"
    qz::ui::MoneyEdit *ceSuMoney = nullptr; // "수금액"
    QPushButton *btnSuKeumOk = nullptr;     // "확 인"
    QFrame *plPay = nullptr;
    QRadioButton *rbPayDone = nullptr;      // "지급여부": "지급완료"
    QRadioButton *rbPayCancel = nullptr;    //             "지급취소"
    QPushButton *btnPayOk = nullptr;        // "확 인"

    QPushButton *btnASave = nullptr;   // "추가 저장(&S)" (daily window only)
    QPushButton *BtnESave = nullptr;   // "수정 저장(&A)"
    QPushButton *BtnClear = nullptr;   // "화면지우기(&E)" (daily window only)

    qz::ui::PickList *ClientLookup = nullptr;
    qz::ui::PickList *VehicleLookup = nullptr;
    qz::ui::PickList *PartnerLookup = nullptr;
    qz::ui::PickList *OperatorLookup = nullptr;    // on edWorkMan_1
    qz::ui::PickList *VehicleLookup_1 = nullptr;   // on edCarNo_1
    qz::ui::PickList *PartnerLookup_1 = nullptr;   // on edBalju_1

    // The work query of the window that holds the panel.
    qz::db::Query QyTemp;

    // Where a window adds buttons of its own, under the panel's.
    QVBoxLayout *buttonColumn() const { return m_buttons; }

    // A row into the fields (the editor also takes its day), in the state `version` its
    // statement read it in: a change saves only over that state. Computes nothing; the
    // payment panel's choice becomes "지급완료" when the row has a payable amount.
    void LoadRow(const CarMileRow &row, qint64 id, qz::db::RowVersion version);
    // The same, but the fields the user typed into since the last load, clearing or save
    // keep what was typed (a row that could not be read when the window opened, read
    // before its save).
    void LoadRowKeepingTyped(const CarMileRow &row, qint64 id, qz::db::RowVersion version);
    // Every field empty, amounts 0, no loaded row. The day stays.
    void ClearFields();
    // "화면지우기(&E)": the fields cleared, the focus to "거래처명".
    void BtnClearClick();
    bool HasUnsavedChanges() const { return m_dirty; }
    // The fields were emptied (ClearFields) and no row was loaded or saved since: an empty
    // panel the user asked for, which only his own choice fills again.
    bool WasEmptied() const { return m_emptied; }
    // The loaded row's ID, or -1 when none is loaded.
    qint64 LoadedId() const;
    // The state of the loaded row as it was loaded, or as this panel's last save left it.
    qz::db::RowVersion LoadedVersion() const { return m_loadedVersion; }
    // The fields as a row to write (before the money rules and the client check).
    CarMileRow EntryRow() const;

    // The work time classes into "작업시간", in the database's order.
    void FillJobTimes();
    // Again, keeping the chosen class when it is still there (the work time list
    // calls it when it closes). False when the list could not be read.
    bool RefillJobTime();

    // Amount events (the money rules of the dispatch record).
    void ceReqKeumExit();   // leaving "청구금액" (Enter leaves it too)
    void cbVatClick();      // the user ticks or unticks "부 가 세"
    void ceVatExit();       // leaving "세    액"
    void ceSuKeumExit();    // leaving "수 금 액"

    // The payable-VAT box "Vat", toggled by the user: the payable (or, when that is 0,
    // the unpaid part) becomes billed - commission, with the VAT when ticked.
    void cbPayVatClick();

    // The host's answers for the panels' opening checks.
    void setPanelHost(EntryPanelHost host) { m_panelHost = std::move(host); }
    void sbSuKeumClick();     // opens the collection panel after its checks
    void btnSuKeumOkClick();  // "확 인" of the collection panel
    void sbPayClick();        // opens the payment panel after its checks
    void btnPayOkClick();     // "확 인" of the payment panel
    bool PanelOpen() const;
    // While a panel is open, saving, deleting and loading a row wait for it: true
    // (after the message) when one is open.
    bool RefusedWhilePanelOpen();
    // Esc and "화면지우기(&E)": both panels hidden; true when one was open.
    bool HidePanels();

    // Checks the fields and writes the row in one transaction (see EntrySaveSteps).
    EntrySaved SaveEntry(const EntrySaveSteps &steps);

    // The work time button: checks the connection, then opens the work time list.
    void Sb_AsGoJangClick();
    // Each click of "미사용 차량 표시 안함" is kept in KELM.INI.
    void CbMiSaYongClick();

    // Grade "B급 사용자" reads only.
    void ApplyGrade();

    // The user filter of the dispatch lists for users who see only their own rows.
    static bool SeesOnlyOwnRows();

    static QString SaveFailedMessage();
    static QString RowGoneMessage();
    static QString OwnRowsMessage();

private:
    void buildFields(QGridLayout *grid);
    void buildPanels();
    void buildLookups();
    bool panelMayOpen(QFrame *other, const QString &notLoadedMessage);
    void showPanel(QFrame *panel, QWidget *beside, QWidget *focus);
    void installKeys();
    void watchChanges();
    void markDirty(QWidget *field);
    void setClean() {
        m_dirty = false;
        m_typed.clear();
    }
    void setReceivable(qint64 value);
    QWidget *leaveForward() const;

    EntryHost m_host;
    EntryPanelHost m_panelHost;
    QVBoxLayout *m_buttons = nullptr;
    bool m_loading = false;   // fields set by the program, not typed
    QSet<QWidget *> m_typed;  // the fields typed into since the last load, clearing or save
    bool m_dirty = false;
    bool m_emptied = false;
    qz::db::RowVersion m_loadedVersion;
    std::vector<QPointer<QObject>> m_hooks;   // event hooks on the fields that call the panel
};
