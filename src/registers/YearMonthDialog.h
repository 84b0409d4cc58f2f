#pragma once

#include <QDialog>

struct ExcelExport;

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace qz::ui {
class ProgressPanel;
}

// What tells the reports of a year or a month apart in their frame.
struct YearMonthFrame {
    QString objectName;      // "FMMaeMonth"
    QString caption;         // "개인별 실적 현황"
    int width = 1268;        // the dialog's first size, 771 high
    QString periodCaption;   // "해당 연도": before the year
    QString secondName;      // "cbMon": the box beside the year
    QString secondCaption;   // "월수": before that box; none when empty
};

// The frame of a report of a year or a month over one table: the year and a second
// box, "검 색(F2)", "미리 보기(&V)", "인 쇄(&P)", "엑셀 변환" and "종 료(F12)" in a row over
// the table, the progress panel, and "검색버튼을 누르면 자료가 불러옵니다." for a moment
// when the dialog is first shown. The buttons and F2 call the report's handlers.
class TYearMonthDialog : public QDialog {
    Q_OBJECT
public:
    ~TYearMonthDialog() override;

    QComboBox *cbYear_1 = nullptr;   // years, none in it yet
    QPushButton *btnSearch = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *BtnExcel = nullptr;
    QPushButton *btnClose = nullptr;
    qz::ui::ProgressPanel *PlProcess = nullptr;
    QLabel *PlDisplay = nullptr;   // "검색버튼을 누르면 자료가 불러옵니다."
    QTimer *Timer1 = nullptr;

    virtual void btnSearchClick() = 0;
    virtual void btnPreviewClick() = 0;
    virtual void btnPrintClick() = 0;
    virtual void BtnExcelClick() = 0;

protected:
    // Makes the boxes and the buttons; the report then makes its table and hands it to
    // setTable, which completes the frame.
    TYearMonthDialog(const YearMonthFrame &frame, QWidget *parent);

    QComboBox *secondBox() const { return m_second; }
    void setTable(QWidget *table);
    // Before an output: "먼저 자료를 불러오세요" while no search has read the table,
    // "자료를 먼저 검색하세요" while it has no rows.
    bool tableReady(bool read, bool hasRows);
    // The report's sheet: `name` as the sheet's name and as the title over column 5,
    // the column titles whole.
    static ExcelExport sheetNamed(const QString &name);
    // The first show, before the note shows.
    virtual void firstShown() {}

    void showEvent(QShowEvent *event) override;

private:
    YearMonthFrame m_frame;
    QComboBox *m_second = nullptr;
    bool m_shownOnce = false;
};
