// Every window goes away cleanly while it shows, whichever field has the focus and
// was just typed into: deleted by itself (its workspace going) and with the main
// window (the program ending by a signal). A field leaving the focus as it is
// destroyed must reach no handler of a window or panel whose own part is gone
// already; the sanitized build (QZ_SANITIZE) reports any such access.

#include "platform/ui/MessageBox.h"
#include "accounts/FMCarGongJae.h"
#include "accounts/FmCarAccTot.h"
#include "accounts/FmLedgerPeriod.h"
#include "accounts/FmTotal.h"
#include "accounts/FmTotalBiz.h"
#include "app/WindowOpen.h"
#include "dispatch/FmCarBaeChaSt.h"
#include "dispatch/FmCarRunEdit.h"
#include "dispatch/FmExcelDb.h"
#include "dispatch/FmMaeMonth.h"
#include "fleet/FmAlArmAdd.h"
#include "fleet/FmCarFeeCalc.h"
#include "fleet/FmImage.h"
#include "fleet/FmThumbs.h"
#include "parts/FMBupum.h"
#include "parts/FmCodeAdd.h"
#include "registers/FmCodeLists.h"
#include "registers/FmID.h"
#include "registers/FmOil.h"
#include "registers/FmUser.h"
#include "shell/FMOption.h"
#include "shell/FmAlarmShow.h"
#include "shell/FmBackup.h"
#include "shell/FmLoGo.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "shell/FmPack.h"
#include "support/AppFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// The work windows as the menus open them (workspace children and windows of their own).
const char16_t *const kOpenedWindows[] = {
    u"TFmBusiness", u"TFmBaljucher", u"TFmCarAdd", u"TFmBaseSet", u"TFmCarRun", u"TFmFixPrint", u"TFmCarAcc",
    u"TFmCarSupply", u"TFmCarYong", u"TFmTotal", u"TFmCarPay", u"TFMCarTotStatus", u"TFmCarFix", u"TFmCarOil",
    u"TFmCarFee", u"TFmCarAlarm", u"TFmBoHeom", u"TFmBoHeomSt", u"TFmBoNapbuDate", u"TFmExpirCheck", u"TFmPumMok",
    u"TFmUpChe", u"TFMJubsu", u"TFmJaeKo", u"TFMKeoRaeNaeYeok", u"TFMBupumState", u"TFMBupumInOutSt", u"TFmAddConsul",
    u"TfmCarLog", u"TfmCarMemo",
};

// The dialogs, which the program shows modally; here they are shown without a loop of their own.
using MakeDialog = std::function<QWidget *(QWidget *parent)>;
const std::pair<const char *, MakeDialog> kDialogs[] = {
    {"TFmUser", [](QWidget *p) { return new TFmUser(p); }},
    {"TFmID", [](QWidget *p) { return new TFmID(p); }},
    {"TFmOil", [](QWidget *p) { return new TFmOil(p); }},
    {"TFmCarGubun", [](QWidget *p) { return new TFmCarGubun(p); }},
    {"TFmCarFeeList", [](QWidget *p) { return new TFmCarFeeList(p); }},
    {"TFmCarPayList", [](QWidget *p) { return new TFmCarPayList(p); }},
    {"TFmCarAccTot", [](QWidget *p) { return new TFmCarAccTot(p); }},
    {"TFmTotalBiz", [](QWidget *p) { return new TFmTotalBiz(p); }},
    {"TFmTotalBizSupp", [](QWidget *p) { return new TFmTotalBizSupp(p); }},
    {"TFmCarAccBizSt", [](QWidget *p) { return new TFmCarAccBizSt(p); }},
    {"TFmCarSupplyTot", [](QWidget *p) { return new TFmCarSupplyTot(p); }},
    {"TFmTotalSupply", [](QWidget *p) { return new TFmTotalSupply(p); }},
    {"TFmTotalYong", [](QWidget *p) { return new TFmTotalYong(p); }},
    {"TFMCarGongJae", [](QWidget *p) { return new TFMCarGongJae(p); }},
    {"TFmAlArmAdd", [](QWidget *p) { return new TFmAlArmAdd(p); }},
    {"TFmCarFeeCalc", [](QWidget *p) { return new TFmCarFeeCalc(p); }},
    {"TFMOption", [](QWidget *p) { return new TFMOption(p); }},
    {"TfmExcelDb", [](QWidget *p) { return new TfmExcelDb(p); }},
    {"TFmPack", [](QWidget *p) { return new TFmPack(p); }},
    {"TFmBackup", [](QWidget *p) { return new TFmBackup({}, p); }},
    {"TFMBupum", [](QWidget *p) { return new TFMBupum(IssueTarget{}, p); }},
    {"TfmCarBaeChaSt", [](QWidget *p) { return new TfmCarBaeChaSt(p); }},
    {"TFMMaeMonth", [](QWidget *p) { return new TFMMaeMonth(p); }},
    {"TFmThumbs", [](QWidget *p) { return new TFmThumbs(QStringLiteral("서울12가3456"), p); }},
    {"TFmCarRunEdit", [](QWidget *p) { return new TFmCarRunEdit(0, p); }},
    {"TFmCodeAdd", [](QWidget *p) { return new TFmCodeAdd(p); }},
    {"TFmImage", [](QWidget *p) { return new TFmImage(QString(), p); }},
    {"TFmLogIn", [](QWidget *p) { return new TFmLogIn(p); }},
    {"TFmLoGo", [](QWidget *p) { return new TFmLoGo(p); }},
    {"TFmAlarmShow", [](QWidget *p) { return new TFmAlarmShow({}, QDate(2026, 4, 30), p); }},
};

// What a user can type into, in the window's own order.
QList<QWidget *> inputFields(QWidget *window) {
    QList<QWidget *> fields;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QTextEdit *>(w))
            fields << w;
    }
    return fields;
}

QWidget *windowOfClass(const QString &className) {
    for (QWidget *w : QApplication::allWidgets())
        if (QString::fromLatin1(w->metaObject()->className()) == className) return w;
    return nullptr;
}

class WindowTeardown : public ::testing::Test {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    }
    void TearDown() override {
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showMain() {
        if (main) return;
        main = new TFmMain;
        main->resize(1024, 700);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // Gives the field the focus and types into it, as a user leaves it mid-entry.
    static void typeInto(QWidget *field) {
        QApplication::setActiveWindow(field->window());
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_1);
        QCoreApplication::processEvents();
    }

    // Deletes the window (or the main window with it); nothing is shown while it goes.
    void deleteShowing(QWidget *doomed, const std::string &what) {
        SCOPED_TRACE(what);
        const auto before = MessageBox::Script::shown().size();
        QPointer<QWidget> guard(doomed);
        delete doomed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(MessageBox::Script::shown().size(), before);
        MessageBox::Script::clear();
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmMain> main;
};

} // namespace

TEST_F(WindowTeardown, OpenedWindowsGoWithAnyFieldJustTyped) {
    for (const char16_t *name : kOpenedWindows) {
        const QString className = QString::fromUtf16(name);
        for (int field = 0;; ++field) {
            showMain();
            ASSERT_TRUE(qz::app::OpenWindow(className)) << className.toStdString();
            QCoreApplication::processEvents();
            QWidget *window = windowOfClass(className);
            ASSERT_NE(window, nullptr) << className.toStdString();
            const QList<QWidget *> fields = inputFields(window);
            if (field < fields.size()) typeInto(fields[field]);
            const std::string what = className.toStdString() + " field " + std::to_string(field);
            // The first field also with the whole program going, the others with the window alone.
            if (field == 0) deleteShowing(main, what + " with the main window");
            else deleteShowing(window, what);
            if (field + 1 >= fields.size()) break;
        }
    }
}

TEST_F(WindowTeardown, DialogsGoWithAnyFieldJustTyped) {
    showMain();
    for (const auto &[className, make] : kDialogs) {
        for (int field = 0;; ++field) {
            QWidget *dialog = make(main);
            dialog->show();
            QApplication::setActiveWindow(dialog);
            QCoreApplication::processEvents();
            const QList<QWidget *> fields = inputFields(dialog);
            if (field < fields.size()) typeInto(fields[field]);
            deleteShowing(dialog, std::string(className) + " field " + std::to_string(field));
            if (field + 1 >= fields.size()) break;
        }
    }
}
