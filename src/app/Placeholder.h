#pragma once

#include "app/WindowOpen.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

// What the main window knows of a work window that is not built yet.
struct PlaceholderInfo {
    QString className;   // "TFmCarRun"
    QString caption;     // the window's own caption
    WindowPlace place;
};

// Stands in for a work window that is not built yet, so that every menu entry
// and speed button can open something now: it carries the window's class name,
// caption and placement and says that the window is being prepared. It frees
// itself when closed; its global reference (Ref) then becomes null, as the real
// window's will.
class TFmPlaceholder : public QDialog {
    Q_OBJECT
public:
    // className must be one of KnownClasses().
    explicit TFmPlaceholder(const QString &className, const qz::app::WindowArgs &args = {}, QWidget *parent = nullptr);
    ~TFmPlaceholder() override;

    const QString &className() const { return m_info.className; }
    WindowPlace place() const { return m_info.place; }

    QLabel *LbNote = nullptr;
    QLabel *LbStatus = nullptr;   // a line the opener may fill (the backup window's notice)
    QPushButton *BtnClose = nullptr;

    // The search run again after another window reopened the lost connection; here
    // it only counts the calls.
    void BtnSearchClick();
    int searchCount() const { return m_searches; }

    // The print-kind radio group of the statistics and cost-report windows.
    void SetRgPrintItemIndex(int index);
    int RgPrintItemIndex() const { return m_rgPrint; }
    int RgPrintSetCount() const { return m_rgPrintSets; }
    // The user picks another kind in the window.
    void ChooseRgPrintItem(int index) { m_rgPrint = index; }

    // The expiry window takes its list from the "mode" it is opened with ("GUMSA",
    // "BOHEOM" or "BUNNAP"): "검사만기일", "보험만기일" or "보험분납일".

    // The global reference of the window standing in for className (null while closed).
    static QPointer<TFmPlaceholder> &Ref(const QString &className);
    static const PlaceholderInfo *Info(const QString &className);
    static QStringList KnownClasses();
    static QString PreparingNote();

private:
    PlaceholderInfo m_info;
    int m_searches = 0;
    int m_rgPrint = -1;
    int m_rgPrintSets = 0;
};
