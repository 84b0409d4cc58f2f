#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/ColumnFields.h"
#include "app/WindowOpen.h"

#include <QPointer>
#include <QWidget>

class CarCheckPanel;
class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
}

// The vehicle register (table Car): every vehicle with its owner's business data.
// Other tables quote a vehicle by its number (Car.CARNO), which the user types and
// may change here. The list is printed and exported as "차량 등록 현황"; the
// inspection periods of the selected vehicle (CarCheckPanel, the group
// "검사 유효 기간") show while vehicle management is on.
class TFmCarAdd : public QWidget {
    Q_OBJECT
public:
    explicit TFmCarAdd(QWidget *parent = nullptr);
    ~TFmCarAdd() override;

    // Items of rgFind and RgCarSaYong, in their order.
    enum FindBy { FindByCarNo = 0, FindByBoss = 1 };
    enum InUse { InUseYes = 0, InUseNo = 1 };

    // Top panel
    QPushButton *BtnASave2 = nullptr;   // "추가저장(&S)"
    QPushButton *BtnESave2 = nullptr;   // "수정저장(&A)"
    QPushButton *BtnDel2 = nullptr;
    QPushButton *BtnClear2 = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *BtnExcel = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *BtnPicture = nullptr;   // "사진관리": never shown
    QToolButton *SbYeonBi = nullptr;     // "연료": never shown, does nothing
    QLineEdit *CarNoBox = nullptr;
    QGroupBox *rgFind = nullptr;
    QButtonGroup *rgFindItems = nullptr;

    // Entry controls, one per column of Car
    QLineEdit *EdCarNo = nullptr, *EdWorkSpot = nullptr, *edSangHo = nullptr, *edBoss = nullptr, *EdBizNo = nullptr,
              *EdUpTe = nullptr, *edJongMok = nullptr, *EdTel = nullptr, *EdJuminNo = nullptr, *EdCarName = nullptr,
              *edLoad = nullptr, *edTon = nullptr, *EdCarYear = nullptr, *EdCharDae = nullptr, *edNotify = nullptr,
              *edCarJu = nullptr, *edHomeTax = nullptr, *edNapSend = nullptr, *EdUseJuso1 = nullptr,
              *EdUseJuso2 = nullptr, *edETc = nullptr;
    qz::ui::MoneyEdit *CeManageBi = nullptr;
    QGroupBox *RgCarSaYong = nullptr;
    QButtonGroup *RgCarSaYongItems = nullptr;

    qz::ui::DataGrid *GridCar = nullptr;
    QTabWidget *PCJeWon = nullptr;
    QTableWidget *GridJeWon = nullptr;   // the current vehicle's technical data (제원)
    QTableWidget *GridCar2 = nullptr;    // the current vehicle's addresses and remarks
    // "검사 유효 기간": the periods of the current vehicle; shown only with vehicle management.
    CarCheckPanel *Periods = nullptr;
    // Page "사진" (never shown): front, back, left and right side.
    QLabel *ImgFront = nullptr, *ImgBack = nullptr, *ImgLeft = nullptr, *ImgRight = nullptr;

    void BtnSearchClick();
    void CarNoBoxButtonClick();
    void GridCarDblClick();
    void BtnClear2Click();
    // Both save buttons: "추가저장(&S)" adds a vehicle, "수정저장(&A)" writes the one loaded.
    void BtnASave2Click(QAbstractButton *sender);
    void BtnDel2Click();
    // "미리 보기(&V)" previews, "인 쇄(&P)" prints the vehicle list.
    void btnPreviewClick(QAbstractButton *sender);
    void BtnExcelClick();
    void BtnPictureClick();

    // The number of the vehicle whose data was loaded into the entry controls (or
    // saved from them last); empty after a search or a clear.
    const QString &loadedCarNo() const { return m_loadedCarNo; }
    int inUseItem() const;
    // The folder of the current vehicle's photos; empty when no vehicle is current.
    QString PhotoFolder() const;
    bool vehicleManagement() const { return m_vehicleManagement; }

    qz::db::Query QyCar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    void QyCarAfterScroll();
    void LoadPhotos();
    void showStrips();
    void clearEntries();
    bool connectionOk();
    void reloadAndLocate(const QString &carNo);

    qz::ui::ColumnFields m_fields;
    QString m_loadedCarNo;
    qz::db::RowVersion m_loadedCarVersion;   // the vehicle's state as the fields show it
    bool m_vehicleManagement = false;
    bool m_reopening = false;
    bool m_shownOnce = false;
};
