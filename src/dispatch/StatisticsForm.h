#pragma once

#include "data/dispatch/DispatchSearch.h"
#include "data/dispatch/Statement.h"

#include <QDate>
#include <QPoint>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTimer;
class QToolButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class PickList;
class ProgressPanel;
class RadioGroup;
} // namespace qz::ui

// The widgets of the dispatch statistics window (TFmFixPrint), built and owned here: the
// search inputs with their pick lists, the statement inputs, the buttons, the grid of
// dispatch rows, and the panels that float over them (loading, the collection and payment
// dates, the progress, the note on the statement pictures). The form says what its inputs
// hold as search conditions and checks them; what a button does (the searches, the bulk
// actions and the outputs) is the window's.
class StatisticsForm : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsForm(QWidget *window);
    ~StatisticsForm() override;

    // ---- search inputs ----
    QTabWidget *PageControl1 = nullptr;
    qz::ui::DateEdit *DeGiGan1 = nullptr;
    qz::ui::DateEdit *DeGiGan2 = nullptr;
    qz::ui::DateEdit *DePayGiGan1 = nullptr;   // the payment-date tab's period; the tab is never shown
    qz::ui::DateEdit *DePayGiGan2 = nullptr;
    qz::ui::DateEdit *DeReqGiGan1 = nullptr;   // the billing-date tab's period; the tab is never shown
    qz::ui::DateEdit *DeReqGiGan2 = nullptr;
    qz::ui::RadioGroup *RgGubun = nullptr;   // 전체, 수금, 미수, 지급, 미지급
    qz::ui::RadioGroup *rgMyung = nullptr;   // 전체, 명세서발행, 명세서미발행
    qz::ui::RadioGroup *rgTax = nullptr;     // 전체, 계산서발행, 계산서미발행
    qz::ui::RadioGroup *RgCar = nullptr;     // 전체 차량, 한대 차량
    QLineEdit *EdCarNo = nullptr;
    QCheckBox *CheckBox1 = nullptr;          // 기사
    QLineEdit *EdCarUser = nullptr;
    QComboBox *cbBiz = nullptr;              // 거래처, 협력사, 톤수
    QLineEdit *EdBusiness = nullptr;
    QLineEdit *EdJobSpot = nullptr;
    qz::ui::RadioGroup *RgPrint = nullptr;   // never shown; every opener selects item 0
    qz::ui::RadioGroup *RgCarKubun = nullptr;   // never shown: 전체, 회사, 자가 (vehicle class of kinds 3 and 4)

    // ---- inputs the statements read ----
    qz::ui::DateEdit *deMyeongSe = nullptr;
    qz::ui::RadioGroup *rgType = nullptr;    // A타입, B타입
    QCheckBox *CbVat = nullptr;              // Vat 별도
    QComboBox *dbCompany = nullptr;          // issuing company: 상호 / 대표, key SAUPNO

    // ---- buttons ----
    QPushButton *btnPreview = nullptr, *BtnPrint = nullptr, *BtnExcel = nullptr, *btnJobSpot = nullptr,
                *btnBizAllMisu = nullptr, *BtnSearch = nullptr, *BtnPicture = nullptr, *btnTaxCal = nullptr,
                *btnMagam = nullptr, *btnAllSel = nullptr, *btnAllCls = nullptr, *btnSuKeum = nullptr,
                *btnPay = nullptr, *BtnDel2 = nullptr, *BtnClose = nullptr;
    QPushButton *btnLog = nullptr;   // "로그기록보기": the change-log viewer; never shown
    QPushButton *btnTax = nullptr;   // "실적신고": the performance report sheet; never shown
    QToolButton *JobSpotPrt = nullptr, *RxSpeedButton1 = nullptr, *RxSpeedButton2 = nullptr,
                *RxSpeedButton3 = nullptr, *RxSpeedButton4 = nullptr, *SbJobTime = nullptr;

    // ---- the grid and its panels ----
    qz::ui::DataGrid *GridCarFix = nullptr;
    QMenu *PopupStartDay = nullptr;          // "오름차순", "내림차순" on the title "배차일자"
    QLabel *Panel1 = nullptr;                // "자료를 불러들이는 중..."
    QFrame *plSuKeum = nullptr;
    qz::ui::DateEdit *deSuday = nullptr;
    QPushButton *btnApp_SuKeum = nullptr;
    QFrame *plPay = nullptr;
    qz::ui::DateEdit *dePayDay = nullptr;
    QPushButton *btnApp_pay = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;
    QLabel *LbProcess = nullptr;
    QProgressBar *PbProce = nullptr;
    QFrame *JpgDisplay = nullptr;            // where the statement pictures went
    QLabel *Label8 = nullptr;
    QTimer *Timer1 = nullptr;                // hides JpgDisplay

    // ---- pick lists ----
    qz::ui::PickList *GridCar = nullptr;
    qz::ui::PickList *GridRunUser = nullptr;
    qz::ui::PickList *GridBusiness = nullptr;
    qz::ui::PickList *GridJobSpot = nullptr;

    // Grid columns by their place.
    enum GridColumnIndex { ColStartDay = 0, ColEnterName = 1, ColReqKeum = 8, ColVatKeum = 10, ColSuKeum = 11,
                           ColMisuKeum = 12, ColPayKeum = 13, ColReqFee = 15, ColJanKeum = 23 };

    // ---- what the inputs hold ----
    // The conditions the inputs give (unchecked), with the user filter.
    DispatchFilter CurrentFilter() const;
    // The date the period is of: the tab of PageControl1 (only the dispatch-date tab is shown).
    PeriodOf SelectedPeriod() const;
    // The first and last date edits of that tab.
    std::pair<qz::ui::DateEdit *, qz::ui::DateEdit *> PeriodEdits() const;
    // The expense conditions of print kinds 3 and 4 (the item box is the operator box there).
    ExpenseFilter CurrentExpenseFilter() const;
    // The grid's order as the grid and the list sheets use it.
    DispatchOrder CurrentOrder() const;
    // The chosen party kind of cbBiz.
    PartyKind SelectedParty() const;
    // SAUPNO of the issuing company chosen in dbCompany; empty when the list is empty.
    QString SelectedSaupNo() const;
    // The statement issue date of deMyeongSe; an invalid date when it is left empty.
    QDate StatementIssueDate() const;
    // IDs of the ticked rows of the grid, in the grid's order.
    QList<qint64> TickedIds() const;
    // The statement inputs as they stand (after the checks below).
    StatementInputs CurrentStatementInputs() const;

    // ---- checks: each tells the user and puts the focus on the input when it answers false ----
    // The search inputs in the order the user is told about them; the expense kinds name the
    // missing vehicle and item in their own words.
    bool CheckInputs(const QString &noCarNo = QStringLiteral("차량번호를 입력하세요!\r\r차량번호를 입력하지 않을시에는 좌측의 전체차량을 선택하여 검색하세요."),
                     const QString &noOperator = QStringLiteral("기사를 입력하세요!\r\r기사로 검색하지 않을려면 체크를 해제시켜 주세요."));
    bool StatementNameGiven();         // the party name of EdBusiness, as cbBiz names it
    bool StatementIssueDateReady();    // a wrong date refused; an empty one becomes today
    void ResetStatementIssueDate();    // afterwards: today's date does not stay in the field

    // ---- what the inputs do by themselves ----
    void RgCarClick();
    void CheckBox1Click();
    void RgPrintClick();
    // Chooses the print kind (RgPrint) and sets the inputs up for it.
    void SetRgPrintItemIndex(int index);
    // Closes every pick list left open.
    void ClosePickLists();

    // ---- the issuing companies of dbCompany ----
    struct Company {
        QString sangho, daepyo, saupNo;
    };
    // The list shown, on its row `chosen` (-1: none).
    void ShowCompanies(const std::vector<Company> &companies, int chosen);

    // ---- the floating panels ----
    void ShowPanel1(bool shown);
    // The collection or payment date panel (plSuKeum, plPay) beside the buttons, on today's date.
    void OpenDatePanel(QFrame *panel, qz::ui::DateEdit *day);
    // The panel where it was, with the date it holds (a marking that wrote nothing).
    void ShowDatePanelAgain(QFrame *panel);
    void HideDatePanels();
    // Says where the statement pictures went, at `at` in the window, for two seconds.
    void ShowJpgNotice(int pages, const QString &folder, const QPoint &at);
    void Timer1Timer();

signals:
    // The title "배차일자"'s pop-up menu: the dispatch date ascending or descending.
    void startDayOrderChosen(bool descending);

private:
    void BuildInputs();
    void BuildGrid();
    void BuildPanels();
    void BuildPickLists();

    QStandardItemModel *m_companies = nullptr;
    QLabel *m_lbBusiness = nullptr;
};
