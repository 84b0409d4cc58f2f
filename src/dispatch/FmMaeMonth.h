#pragma once

#include "data/dispatch/Performance.h"
#include "registers/YearMonthDialog.h"

#include <QAbstractTableModel>
#include <QPointer>

class QComboBox;

namespace qz::ui {
class GridView;
}

// The yearly table "RDMaeChul" as the grid shows it: 성명, 구분, 1월 .. 12월, 월평균,
// 합계, figures as "#,0.##" and empty where no dispatch set a month.
class YearTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Before the first search the table is not there at all.
    void setRows(std::vector<performance::YearRow> rows);
    void clearRows();   // there, and empty
    bool isOpen() const { return m_open; }
    const std::vector<performance::YearRow> &rows() const { return m_rows; }

    static constexpr int kColumns = 16;
    static QString ColumnName(int column);
    // The figure of a month, average or total column (2..15); empty when not set.
    std::optional<qint64> figure(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<performance::YearRow> m_rows;
    bool m_open = false;
};

// "개인별 실적 현황": per operator, month by month, billed and payable amounts,
// margin, margin rate, dispatches and dispatches per working day of one year, with
// the totals over every operator; shown, previewed, printed and exported. It reads
// only.
class TFMMaeMonth : public TYearMonthDialog {
    Q_OBJECT
public:
    explicit TFMMaeMonth(QWidget *parent = nullptr);
    ~TFMMaeMonth() override;

    // cbYear_1: "해당 연도", chosen on the first show as this year.
    QComboBox *cbMon = nullptr;      // "월수": how many months the average divides by
    qz::ui::GridView *GridMonth = nullptr;

    YearTableModel RDMaeChul;

    void btnSearchClick() override;
    void btnPreviewClick() override;
    void btnPrintClick() override;
    void BtnExcelClick() override;

protected:
    void firstShown() override;

private:
    bool tableReady();
    void showReport(bool print);

    QString m_searchedYear;
};
