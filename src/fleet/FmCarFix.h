#pragma once

#include "fleet/CostDayWindow.h"

#include <QPointer>

class QFrame;
class QToolButton;

namespace qz::ui {
class MemoEdit;
class PickList;
} // namespace qz::ui

// The repair window ("정비 현황"): the repairs of the vehicles that came in on one
// day (table CarFix), with the repair shop's pick list, the three-line repair text
// with the list of repair contents, and the parts issued to the selected repair.
//
// A repair with parts issued to it cannot be deleted while they are: the parts
// would otherwise stay issued to a repair that no longer exists.
class TFmCarFix : public TCostDayWindow {
    Q_OBJECT
public:
    explicit TFmCarFix(QWidget *parent = nullptr);
    ~TFmCarFix() override;

    qz::ui::MoneyEdit *CeMile = nullptr;       // "마일리지"
    qz::ui::DateEdit *DeChulGoDay = nullptr;   // "출 고 일"
    qz::ui::DateEdit *DeIbGoDay = nullptr;     // hidden: filled from the row, never written
    QLineEdit *EdSuRi = nullptr;               // "수리업체", with the shop list
    qz::ui::MoneyEdit *CeSuRiBi = nullptr;     // "수 리 비"
    qz::ui::MemoEdit *MmSuRi = nullptr;        // "수리내용": three lines of 50 bytes
    QToolButton *Sb_AsGoJang = nullptr;        // opens the repair contents
    QLineEdit *EdBiGo = nullptr;               // "비    고"
    qz::ui::PickList *ShopList = nullptr;      // GridSuriCom on EdSuRi

    // The repair contents: search edit and list on the panel PlCar.
    QFrame *PlCar = nullptr;
    QLineEdit *UpCherEdit = nullptr;
    qz::ui::DataGrid *GridSuri = nullptr;
    qz::db::Query QyAsGoJang;

    // "부품내역": the parts issued to the current repair.
    QWidget *PlBupum = nullptr;
    QPushButton *Btn_SoBunLyu = nullptr;       // "부품출고(&B)"
    qz::ui::DataGrid *DBGridEh1 = nullptr;
    qz::db::Query QyBupum;

    qz::ui::DataGrid *GridCarFix = nullptr;
    qz::db::Query &QyCarFix;

    void Sb_AsGoJangClick();
    void UpCherEditKeyPress();     // Enter in the search edit of the repair contents
    void GridSuriDblClick();       // a repair content picked
    void Btn_SoBunLyuClick();

    static QString PartsIssuedMessage(const QStringList &parts);

protected:
    void loadRow(int row) override;
    void clearFields() override;
    bool checkEntry() override;
    qint64 insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) override;
    bool updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                     const QString &carName) override;
    QString refuseDelete(qz::db::Connection &conn, qint64 key) override;
    void afterListRead() override;
    void currentRowMoved() override;
    void closePickLists() override;

private:
    RepairRecord entry(const QString &day, const QString &carName) const;
    void refreshParts();
    void closeContents();
};
