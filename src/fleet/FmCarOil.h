#pragma once

#include "fleet/CostDayWindow.h"

#include <QPointer>

namespace qz::ui {
class DecimalEdit;
class PickList;
} // namespace qz::ui

// The fuel window ("연료 현황"): the fillings of one day (table CarOil). The unit
// price links the litres and the amount: changing the price or the amount sets the
// litres, changing the litres sets the amount, each only on the user's own change
// of the field he is in, so a loaded row shows and saves as stored.
class TFmCarOil : public TCostDayWindow {
    Q_OBJECT
public:
    explicit TFmCarOil(QWidget *parent = nullptr);

    QLineEdit *EdCarOil = nullptr;              // "연   료   명" (20 bytes)
    qz::ui::DecimalEdit *CeOilDanGa = nullptr;  // "연료단가" per litre, one decimal
    qz::ui::MoneyEdit *CeOilMoney = nullptr;    // "주유 금액"
    qz::ui::DecimalEdit *CeOilLiter = nullptr;  // "주유량", one decimal
    QLineEdit *EdCarOilCom = nullptr;           // "주유소명", with the station list
    qz::ui::MoneyEdit *CeMile = nullptr;        // "마일리지"
    qz::ui::PickList *StationList = nullptr;    // GridCarOilCom on EdCarOilCom

    qz::ui::DataGrid *GridCarOil = nullptr;
    qz::db::Query &QyCarOil;

    // The user changed the unit price or the amount: the litres follow.
    void CeOilMoneyChange();
    // The user changed the litres: the amount follows.
    void CeOilLiterChange();

protected:
    void loadRow(int row) override;
    void clearFields() override;
    bool checkEntry() override;
    qint64 insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) override;
    bool updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                     const QString &carName) override;

private:
    FuelRecord entry(const QString &day, const QString &carName) const;
};
