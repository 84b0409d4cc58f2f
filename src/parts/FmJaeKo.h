#pragma once

#include "data/parts/PartStock.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class SummaryList;

namespace qz::ui {
class DataGrid;
class DateEdit;
class ProgressPanel;
} // namespace qz::ui

// "부품별 재고 현황": the stock of every part (or of one class) as of a day, from the
// opening stock, the purchases up to the day and the issues whose repair is dated up
// to the day; filtered by stock state, found by name, sorted by number or name,
// printed (TFmPrJaeKo) and exported. Stock is never stored; every search computes it.
class TFmJaeKo : public QWidget {
    Q_OBJECT
public:
    explicit TFmJaeKo(QWidget *parent = nullptr);
    ~TFmJaeKo() override;

    qz::ui::DateEdit *DateEdit = nullptr;        // "기준일자"
    QComboBox *CbHighClass = nullptr;            // "분 류 명": "전체" and the classes
    QRadioButton *NoJaeKoRB = nullptr;           // "재고 부족 부품"
    QRadioButton *HaveJaeKoRB = nullptr;         // "재고 보유 부품"
    QRadioButton *MiDalJaeKoRB = nullptr;        // "적정 재고 미달 부품"
    QRadioButton *AllRB = nullptr;               // "전체 부품"
    QLineEdit *SearchEdit = nullptr;             // "부품명 찾기"
    QPushButton *SearchBtn = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnExcel = nullptr;
    QPushButton *BtnClose = nullptr;
    QLabel *LbRule = nullptr;                    // how this window counts stock
    SummaryList *List = nullptr;                 // GridJaeKo over RdJaeKo, the name search
    qz::ui::DataGrid *GridJaeKo = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;
    QLabel *LbProcess = nullptr;
    QProgressBar *PbProce = nullptr;

    // The stock table of the last search: 상품코드, 상품명, 규격, 입고, 출고, 현재재고, 적정재고, 기초재고.
    qz::db::Query RdJaeKo;

    void SearchBtnClick();
    void SearchEditKeyPress();
    void BtnPrintClick();
    void BtnExcelClick();
    void BtnUpdateClick();   // refills the class list, keeping the class chosen

    bool Searched() const { return RdJaeKo.isOpen(); }
    // The print title and period line of the last search.
    const QString &SearchedTitle() const { return m_title; }
    const QString &SearchedPeriod() const { return m_period; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    StockFilter filter() const;

    // Reads the stock and shows it; false when the read failed (the last result stays).
    bool readStock(const QString &day, const QString &cls, StockFilter kept);

    QString m_title;
    QString m_period;
    QString m_searchedDay, m_searchedClass;   // the last search's, for a refresh
    StockFilter m_searchedFilter{};
    bool m_shownOnce = false;
};
