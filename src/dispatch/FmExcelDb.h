#pragma once

#include "platform/sheet/SheetReader.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace qz::ui {
class DateEdit;
class ProgressPanel;
} // namespace qz::ui

class TSheetModel;

// "엑셀자료 DB변환": dispatch records kept in a workbook (.xlsx or .xls), read into
// a grid and then stored all at once, adding the clients and vehicles that are not
// registered yet. Either the whole sheet is stored or nothing.
class TfmExcelDb : public QDialog {
    Q_OBJECT
public:
    explicit TfmExcelDb(QWidget *parent = nullptr);
    ~TfmExcelDb() override;

    QLabel *LbTitle = nullptr;
    QTableView *StringGrid1 = nullptr;
    QCheckBox *cbBaeCha = nullptr;
    qz::ui::DateEdit *DeBaeChaDay = nullptr;
    QCheckBox *cbCarReg = nullptr;
    QCheckBox *cbVat = nullptr;
    QPushButton *BitBtn1 = nullptr;   // "Excel 화일 불러오기"
    QPushButton *BitBtn2 = nullptr;   // "DB 저장"
    QPushButton *BitBtn3 = nullptr;   // "종료"
    qz::ui::ProgressPanel *PlProcess = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();

    // The sheet as read (row 0 its titles); empty before a sheet was read.
    const qz::sheet::SheetTable &Sheet() const { return m_sheet; }
    // Shows a sheet as if it had been read from a file (what BitBtn1Click does after reading).
    void ShowSheet(const qz::sheet::SheetTable &sheet);

private:
    qz::sheet::SheetTable m_sheet;
    bool m_loaded = false;
    TSheetModel *m_model = nullptr;
    QString m_lastFile;
};
