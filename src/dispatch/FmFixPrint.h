#pragma once

#include "dispatch/DispatchSearch.h"
#include "dispatch/Statement.h"
#include "dispatch/StatisticsBulk.h"
#include "dispatch/TaxInvoice.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>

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
class StatisticsInvoice;
class StatisticsLists;
class StatisticsSheets;
class StatisticsStatements;

namespace qz::ui {
class DataGrid;
class DateEdit;
class PickList;
class ProgressPanel;
class RadioGroup;
} // namespace qz::ui

// The dispatch statistics window ("배차통계"): searches the dispatch rows of any
// period with its filters, totals them in the grid, marks the ticked rows collected
// or paid or deletes them, and is where every period output starts. The window checks its
// inputs and hands the search (or the ticked rows) to its outputs, one object per kind
// (StatisticsLists, StatisticsSheets, StatisticsStatements, StatisticsInvoice,
// StatisticsBulk); they never read its widgets.
class TFmFixPrint : public QWidget {
    Q_OBJECT
public:
    explicit TFmFixPrint(QWidget *parent = nullptr);
    ~TFmFixPrint() override;

    // When the grid's query is open it is closed and opened again, staying on the
    // row with the same ID; a closed grid stays closed. Errors are reported here.
    void ReopenGrid();
    // The issuing-company list (the firm's own record and its extra company names)
    // is read again, keeping the chosen company.
    void RefreshCompanyList();

    // Chooses the print kind (RgPrint) and sets the window up for it; the openers choose 0.
    void SetRgPrintItemIndex(int index);

    // Checks the inputs and opens the grid query. False (after the message) when an
    // input is wrong; database errors pass on to the caller.
    bool BuildGridQuery();
    // Checks the inputs and gives the search of `output` (its statement and bound values);
    // nothing when an input is wrong (the user has been told).
    std::optional<qz::db::BoundSql> OutputSearch(DispatchOutput output = DispatchOutput::Other);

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

    // ---- datasets ----
    qz::db::Query qyTourSearch;   // the grid's rows
    qz::db::Query qyCompany;      // the issuing companies

    // Grid columns by their place.
    enum GridColumnIndex { ColStartDay = 0, ColEnterName = 1, ColReqKeum = 8, ColVatKeum = 10, ColSuKeum = 11,
                           ColMisuKeum = 12, ColPayKeum = 13, ColReqFee = 15, ColJanKeum = 23 };

    // ---- handlers ----
    void btnPreviewClick();
    void RgCarClick();
    void CheckBox1Click();
    void RgPrintClick();
    void GridCarFixDblClick();
    void GridCarFixTitleClick(int column);
    void SortByStartDay(bool descending);    // the title's pop-up menu
    void btnAllSelClick();
    void btnAllClsClick();
    void SbJobTimeClick();
    void btnBizAllMisuClick();
    void btnLogClick();
    // Bulk collection, payment and delete of the ticked rows.
    void btnSuKeumClick();
    void btnPayClick();
    void btnApp_SuKeumClick();
    void btnApp_payClick();
    void BtnDel2Click();

    // Transaction statements in the print preview: of the search ("거래명세서"), of the
    // ticked rows ("선택자료 거래명세서") and of the job site typed in EdJobSpot.
    void BtnPictureClick();
    void btnMagamClick();
    void JobSpotPrtClick();

    // Steps every statement output shares (preview, page pictures, spreadsheet). Each check
    // tells the user and puts the focus on the input when it answers false.
    bool StatementNameGiven();         // the party name of EdBusiness, as cbBiz names it
    bool StatementIssueDateReady();    // a wrong date refused; an empty one becomes today
    void ResetStatementIssueDate();    // afterwards: today's date does not stay in the field
    // A search is loaded and a row is ticked; else the message (nothingTicked when none is).
    bool TickedRowsReady(const QString &nothingTicked);
    // The ticked rows in the grid's order with every column, for a statement. The grid
    // ends on the last of them.
    qz::report::TableRows TickedStatementRows();
    // The statement inputs as the window holds them now (after the checks above).
    StatementInputs CurrentStatementInputs() const;

    // The list sheets: the period sheet (or, for print kinds 3 and 4, the vehicle expenses; on the
    // never-shown tabs the remittance sheet of the payment dates and the billing list), the sheet
    // by job site, and the grid to a spreadsheet (on the payment-date tab the remittance sheet).
    void BtnPrintClick();
    void btnJobSpotClick();
    void BtnExcelClick();
    // "실적신고": the sums per month, client and vehicle as the performance report sheet.
    void btnTaxClick();
    // Statements as page pictures: of the search ("JPG 변환") and of the ticked rows ("JPG").
    void RxSpeedButton1Click();
    void RxSpeedButton2Click();
    void Timer1Timer();
    // The statement as a spreadsheet, and the owner sheets ("차주 전송자료" and its twin with
    // supply amount and tax).
    void RxSpeedButton3Click();
    void BtnSearchClick();
    void RxSpeedButton4Click();

    // "세금계산서": the tax invoice window over the search, for the client of EdBusiness.
    void btnTaxCalClick();
    // What that window is opened with; nothing (after the message) when it cannot be.
    std::optional<TaxInvoiceOpening> TaxInvoiceOpeningOfSearch();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildInputs();
    void BuildGrid();
    void BuildPanels();
    void BuildPickLists();
    void ConnectHandlers();

    // Checks the inputs in the order the user is told about them; the expense kinds name the
    // missing vehicle and item in their own words.
    bool CheckInputs(const QString &noCarNo = QStringLiteral("차량번호를 입력하세요!\r\r차량번호를 입력하지 않을시에는 좌측의 전체차량을 선택하여 검색하세요."),
                     const QString &noOperator = QStringLiteral("기사를 입력하세요!\r\r기사로 검색하지 않을려면 체크를 해제시켜 주세요."));
    void ShowPanel1(bool shown);
    void ShowTotalReceivable();
    void ReadCompanyList(const QString &keepSaupNo);

    void TickAllRows(bool ticked, const QString &nothingThere);
    // Says where the statement pictures went, at `at` in the window.
    void ShowJpgNotice(int pages, const QString &folder, const QPoint &at);
    void BuildOwnerSheet(bool withTax);

    void RunMarking(StatisticsBulk::Action action, qz::ui::DateEdit *day, const QString &badDate);
    bool OpenDatePanel(QFrame *panel, qz::ui::DateEdit *day, const QString &nothingTicked);
    void RunBulk(StatisticsBulk::Action action, const QString &day);
    void HideDatePanels();

    // The outputs, each over the search or the ticked rows this window hands it.
    std::unique_ptr<StatisticsLists> m_lists;
    std::unique_ptr<StatisticsSheets> m_sheets;
    std::unique_ptr<StatisticsStatements> m_statements;
    std::unique_ptr<StatisticsInvoice> m_invoice;
    std::unique_ptr<StatisticsBulk> m_bulk;

    QStandardItemModel *m_companies = nullptr;
    QLabel *m_lbBusiness = nullptr;
    bool m_shownOnce = false;
};
