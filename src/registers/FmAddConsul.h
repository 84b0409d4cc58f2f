#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/ColumnFields.h"
#include "data/registers/OperatorRecords.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class DetailGrid;
class DetailRowsModel;

namespace qz::ui {
class DataGrid;
class PickList;
} // namespace qz::ui

// The operator register ("기사 등록", table CONSULTANT) with each operator's family,
// career and licences. Dispatch rows name an operator by his name only, so a rename
// here changes none of them.
//
// The detail lists belong to the operator taken into the entry fields (double
// click, Enter, the name search, or the one just saved), never to whichever row the
// list's cursor passes: while a new operator is being entered they start empty,
// and "추가 저장" writes them with him in one transaction under the key his insert
// returns. For an operator taken in, Enter in a detail grid writes its row at once.
class TFmAddConsul : public QWidget {
    Q_OBJECT
public:
    explicit TFmAddConsul(QWidget *parent = nullptr);
    ~TFmAddConsul() override;

    QLineEdit *Ed_SeName = nullptr;    // "기사찾기"
    QPushButton *Btn_Save = nullptr;   // "추가 저장(&S)"
    QPushButton *BtnESave = nullptr;   // "수정 저장(&A)"
    QPushButton *Btn_Clear = nullptr;
    QPushButton *Btn_Del = nullptr;
    QPushButton *Btn_Excel = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *Btn_Close = nullptr;

    QLineEdit *Ed_Name = nullptr, *Ed_JikWi = nullptr, *Ed_Part = nullptr, *Me_JuMinNo = nullptr, *Ed_Tel = nullptr,
              *Ed_Hp = nullptr, *CBox_Sosok = nullptr, *Ed_License = nullptr, *Ed_LicenseKind = nullptr,
              *Ed_Email = nullptr, *JusoEdit1 = nullptr, *EtcEdit1 = nullptr;
    QLineEdit *edSawonCode = nullptr;   // the employee code, read-only
    QLabel *Lb_ConsulCode = nullptr;    // hidden: CONSULNO of the operator in the fields

    qz::ui::DataGrid *Grid_Consul = nullptr;
    qz::ui::PickList *NameLookup = nullptr;   // its list is the pop-up "Grid_Search"
    QTabWidget *PC_SubDetail = nullptr;
    DetailGrid *Grid_Education = nullptr;
    DetailGrid *Grid_Career = nullptr;
    DetailGrid *Grid_License = nullptr;
    QPushButton *Btn_SubDel = nullptr;
    QPushButton *Btn_SubExcel = nullptr;

    void BtnSearchClick();
    // Both save buttons: "추가 저장(&S)" adds an operator, "수정 저장(&A)" changes the one taken in.
    void Btn_SaveClick(bool adding);
    void Btn_ClearClick();
    void Btn_DelClick();
    void Btn_ExcelClick();
    void Btn_SubDelClick();
    void Btn_SubExcelClick();
    // Takes the list's current row into the fields and shows its details.
    void Grid_ConsulDblClick();
    // Enter in "기사찾기": the name search.
    void Ed_SeNameEnter();

    // The detail list of a page (0 family, 1 career, 2 licences) and of the page shown.
    DetailGrid *detailGrid(int page) const;
    DetailGrid *shownDetailGrid() const;
    // CONSULNO of the operator in the fields; 0 while a new one is being entered.
    qint64 takenKey() const;

    qz::db::Query QyConSultant;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openList();
    void takeOperator(int row);
    void setTaken(qint64 key, const QString &name, qz::db::RowVersion version);
    void loadDetails();
    void detailRowEntered(DetailGrid *grid, int row);
    void namePicked(const QString &consulNo);
    bool nameTaken(const QString &name, QString &stored);
    // What a save writes: the fields' texts, the name as checked, the masks' texts.
    OperatorRecord operatorRecord(const QString &name) const;
    QString maskedText(const QLineEdit *edit) const;

    qz::ui::ColumnFields m_fields;
    QString m_takenName;   // NAME of the operator taken in, as stored
    qz::db::RowVersion m_takenVersion;   // his row's state as taken in, for the save's check
    bool m_shownOnce = false;
};
