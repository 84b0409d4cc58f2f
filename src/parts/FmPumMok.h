#pragma once

#include "data/parts/PartNumbers.h"
#include "data/parts/PartRecords.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qz::ui {
class DataGrid;
class ItemCombo;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// The part register ("품목 등록", table Bupum): parts by class with their number,
// name, size, unit price, usual supplier, opening and proper stock. Part numbers
// are typed, or given as the next number of the series of the settings. A changed
// part number goes into the purchases and issues that carried the former one, in
// the same transaction; a part with purchases or issues cannot be deleted.
class TFmPumMok : public QWidget {
    Q_OBJECT
public:
    explicit TFmPumMok(QWidget *parent = nullptr);
    ~TFmPumMok() override;

    static QString AllParts();   // "전체보기"

    // Top bar
    qz::ui::ItemCombo *NaNumBox = nullptr;    // "부품분류명": the class filter of the list
    QPushButton *BitBtn1 = nullptr;           // "부품분류명 등록"
    qz::ui::RadioGroup *RadioGroup1 = nullptr;   // "찾기": 부품명, 부품번호, 규격
    QLineEdit *SearchEdit = nullptr;

    // Entry panel
    qz::ui::ItemCombo *BunLuBox = nullptr;    // "부품분류명" of the part entered; enabled by "화면초기화"
    QLineEdit *CodeEdit = nullptr;            // "부품번호", upper case
    QCheckBox *Cb_PumAutoNo = nullptr;        // "부품번호 자동부여"
    QLineEdit *SangPumEdit = nullptr;         // "부품명"
    QLineEdit *RuleEdit = nullptr;            // "규 격"
    qz::ui::MoneyEdit *JaeKoEdit = nullptr;   // "초기재고수량"
    qz::ui::MoneyEdit *JaekoEdit2 = nullptr;  // "적정재고량"
    qz::ui::MoneyEdit *MaeIbEdit = nullptr;   // "부품단가"
    QComboBox *CbBuyer = nullptr;             // "매입처": a supplier of the list, or typed
    QPushButton *SpeedButton3 = nullptr;      // opens the supplier register
    QPushButton *Btn_Insert = nullptr;        // "추가저장(&S)"
    QPushButton *Btn_Edit = nullptr;          // "수정저장(&A)"
    QPushButton *BtnClear = nullptr;          // "화면초기화(&E)"
    QPushButton *Btn_Del = nullptr;           // "삭 제(&D)"
    QPushButton *Btn_SoBunLyu = nullptr;      // "분류명 변경"
    QPushButton *Btn_Close = nullptr;         // "종료(F12)"
    QLineEdit *RecHapEdit = nullptr;          // "총 부품갯수 :"

    qz::ui::DataGrid *SangPumGrid = nullptr;  // the parts
    qz::ui::DataGrid *GridFind = nullptr;     // find results, shown while used

    // The class change panel.
    QFrame *Pl_Replace = nullptr;
    qz::ui::DataGrid *GridWonJaJae = nullptr;
    QPushButton *Btn_Replace = nullptr;       // "분류명 바꾸기"
    QPushButton *Btn_Cancel = nullptr;        // "취소/완료(ESC키)"

    QLabel *PlDisplay = nullptr;              // "부품등록시 화면초기화 버튼을 클릭하세요."

    void NaNumBoxChange();
    void SangPumGridCellClick();   // the current part into the entry fields
    void BtnClearClick();
    // Both save buttons (and F3): "추가저장(&S)" adds, "수정저장(&A)" changes the part loaded.
    void Btn_EditClick(QAbstractButton *sender);
    void Btn_DelClick();
    void ShowClassChangePanel();
    void Btn_ReplaceClick();
    void Btn_CancelClick();
    void SearchEditKeyPress();
    void GridFindDblClick();
    void SangPumGridTitleClick(int column);
    void Cb_PumAutoNoClick();
    void BitBtn1Click();
    void SpeedButton3Click();

    const PartNumberSeries &Series() const { return m_series; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *buildTopBar();
    void buildEntryFields();
    void buildEntryButtons();
    QGridLayout *layOutEntryPanel();
    void buildPartList();
    QHBoxLayout *buildCountLine();
    void buildFindResults();
    void buildClassChangePanel();
    void buildNotice();
    void connectHandlers();
    void installKeys();
    void watchOtherWindows();

    void fillClasses();
    void fillSuppliers();
    void openList(const QString &at = QString());
    void filterList();
    void showCount();
    void setClassBoxEnabled(bool enabled);
    QWidget *codeOrName() const;   // where the typing of a new part goes on
    bool escape();

    qz::db::Query SangPumTB;
    qz::db::Query QyFind;
    qz::db::Query QySoBunLyu;
    PartListOrder m_order = PartListOrder::ByClass;
    QString m_filtered;     // the class the list shows ("전체보기": every part)
    QString m_loadedCode;   // the part the entry fields were loaded from
    qz::db::RowVersion m_loadedVersion;   // and its state as loaded, for the change's check
    PartNumberSeries m_series;
    QTimer *m_notice = nullptr;
    bool m_filling = false;
    bool m_opened = false;   // shown once: its list is read (or was to be, the server away)
};
