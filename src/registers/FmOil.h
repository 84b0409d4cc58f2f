#pragma once

#include "platform/db/Query.h"
#include "data/registers/CodeRows.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DecimalEdit;
}

// "수리업체/주유소/연료단가 등록": repair shops (CarFixCom), filling stations (CarOilCom)
// and fuel kinds with their unit price (Oil), side by side. Each group loads a row
// by double click or Enter; "수정저장(&A)" changes only the row loaded. Grade B reads
// only. The windows that offer a list refill it when a save or delete here commits
// (their table watches).
class TFmOil : public QDialog {
    Q_OBJECT
public:
    explicit TFmOil(QWidget *parent = nullptr);
    ~TFmOil() override;

    // "수리업체등록"
    QGroupBox *GbFixCom = nullptr;
    qz::ui::DataGrid *GridFixCom = nullptr;
    QLineEdit *EdFixCom = nullptr, *EdFixTel = nullptr, *EdFixAddr = nullptr;
    QPushButton *btnASave_Fix = nullptr, *BtnESave_Fix = nullptr, *BtnClear_Fix = nullptr, *BtnDel_Fix = nullptr,
                *BtnClose_Fix = nullptr;
    // "주유소등록"
    QGroupBox *GbOilCom = nullptr;
    qz::ui::DataGrid *GridOilCom = nullptr;
    QLineEdit *EdOilCom = nullptr, *EdOilTel = nullptr, *EdOilAddr = nullptr;
    QPushButton *btnASave_Oil = nullptr, *BtnESave_Oil = nullptr, *BtnClear_Oil = nullptr, *BtnDel_Oil = nullptr,
                *BtnClose_Oil = nullptr;
    // "연료단가등록"
    QGroupBox *GbOil = nullptr;
    qz::ui::DataGrid *GridOil = nullptr;
    QLineEdit *EdOil = nullptr;
    qz::ui::DecimalEdit *CeDanGa = nullptr;   // one decimal: 1650.5 won
    QPushButton *btnASave = nullptr, *BtnESave = nullptr, *BtnClear = nullptr, *BtnDel = nullptr, *BtnClose = nullptr;

    void btnASave_FixClick(QAbstractButton *sender);
    void BtnDel_FixClick();
    void BtnClear_FixClick();
    void btnASave_OilClick(QAbstractButton *sender);
    void BtnDel_OilClick();
    void BtnClear_OilClick();
    void btnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();

    qz::db::Query QyFixCom;
    qz::db::Query QyOilCom;
    qz::db::Query QyOil;

    // The key (name) of the row each group has loaded; empty when none.
    enum GroupId { FixGroup = 0, OilComGroup = 1, FuelGroup = 2 };
    QString loadedKey(GroupId group) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Group;
    void buildGroups();
    void load(Group &g);
    void clear(Group &g);
    void save(Group &g, bool adding);
    void remove(Group &g);
    void reload(Group &g, const QString &key);

    std::vector<std::unique_ptr<Group>> m_groups;
};
