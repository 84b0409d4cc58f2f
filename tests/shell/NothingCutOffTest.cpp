// Every window as a user opens it on a 1280x900 screen: the title of every column of
// every list shows whole, and every number field has room for the widest number it
// takes, sign and separators included.

#include "dispatch/MainForm.h"
#include "parts/FMBupum.h"
#include "platform/db/Formats.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "app/WindowOpen.h"
#include "shell/FmAlarmShow.h"
#include "shell/FmMain.h"
#include "support/AppFixture.h"
#include "support/Fits.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// The widest text a number field takes from the user.
QString widestTyped(const qz::ui::NumberEdit *edit) {
    if (auto *money = qobject_cast<const qz::ui::MoneyEdit *>(edit))
        return qz::db::formatWon(money->negativeAllowed() ? -money->limit() : money->limit());
    const auto *decimal = qobject_cast<const qz::ui::DecimalEdit *>(edit);
    qint64 scale = 1;
    for (int d = 0; d < decimal->decimals(); ++d) scale *= 10;
    return qz::ui::DecimalEdit::format(decimal->limit() * scale - 1, decimal->decimals());
}

QString nothingCutOffNameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What is cut off in the window as it stands, each page of its tabs in turn.
QStringList cutOff(QWidget *window, const QString &where) {
    QStringList found;
    const auto look = [&] {
        QCoreApplication::processEvents();
        for (QTableView *view : window->findChildren<QTableView *>()) {
            const QHeaderView *header = view->horizontalHeader();
            if (!view->isVisible() || !header->isVisible() || !view->model()) continue;
            for (int c = 0; c < header->count(); ++c)
                if (!header->isSectionHidden(c) && header->sectionSize(c) > 0 && !qz::test::titleShowsWhole(header, c))
                    found << QStringLiteral("%1: %2 title \"%3\" in %4 px")
                                 .arg(where, nothingCutOffNameOf(view), view->model()->headerData(c, Qt::Horizontal).toString())
                                 .arg(header->sectionSize(c));
        }
        for (qz::ui::NumberEdit *edit : window->findChildren<qz::ui::NumberEdit *>()) {
            if (!edit->isVisible()) continue;
            const QString widest = widestTyped(edit);
            if (!qz::test::editShowsWhole(edit, widest))
                found << QStringLiteral("%1: %2 \"%3\" in %4 px").arg(where, nothingCutOffNameOf(edit), widest).arg(edit->width());
        }
    };
    look();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible()) continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            look();
        }
        tabs->setCurrentIndex(was);
    }
    found.removeDuplicates();
    return found;
}

class NothingCutOff : public ::testing::Test {
protected:
    void SetUp() override {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        app.loginAs(QStringLiteral("BOSS"), QStringLiteral("HI"));
        main = new TFmMain;
        main->resize(1280, 900);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        delete main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A window of its own, shown on the screen at the size it takes.
    static void expectWhole(QWidget *w, const QString &where) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QStringList found = cutOff(w, where);
        if (w->width() > 1280 || w->height() > 900)
            found << QStringLiteral("%1: %2 x %3 px").arg(where).arg(w->width()).arg(w->height());
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    TFmMain *main = nullptr;
};

} // namespace

TEST_F(NothingCutOff, EveryWindowOfTheMenus) {
    const char *const windows[] = {
        "TFmUser", "TFmID", "TFmBusiness", "TFmBaljucher", "TFmCarAdd", "TFmBaseSet", "TFmOil", "TFmCarGubun",
        "TFmCarFeeList", "TFmCarPayList", "TFmCarRun", "TFmFixPrint", "TFmCarAcc", "TFmCarAccTot", "TFmTotalBiz",
        "TFmTotalBizSupp", "TFmCarSupply", "TFmCarYong", "TFmCarAccBizSt", "TFmCarSupplyTot", "TFmTotal",
        "TFmTotalSupply", "TFmTotalYong", "TFmCarPay", "TFMCarTotStatus", "TFMCarGongJae", "TFmCarFix", "TFmCarOil",
        "TFmCarFee", "TFmAlArmAdd", "TFmCarAlarm", "TFmBoHeom", "TFmBoHeomSt", "TFmBoNapbuDate", "TFmExpirCheck",
        "TFmCarFeeCalc", "TFMOption", "TfmExcelDb", "TFmPack", "TFmBackup", "TFmPumMok", "TFmUpChe", "TFMJubsu",
        "TFmJaeKo", "TFMKeoRaeNaeYeok", "TFMBupumState", "TFMBupumInOutSt", "TFmAddConsul", "TfmCarLog", "TfmCarMemo",
        "TfmCarBaeChaSt", "TFMMaeMonth",
    };
    QStringList found;
    for (const char *name : windows) {
        const QString cls = QString::fromLatin1(name);
        // A modal window is looked at while it is up, then closed as the user would.
        QTimer modal;
        modal.setInterval(10);
        QObject::connect(&modal, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            modal.stop();
            found << cutOff(m, cls);
            if (m->width() > 1280 || m->height() > 900)
                found << QStringLiteral("%1: %2 x %3 px").arg(cls).arg(m->width()).arg(m->height());
            m->close();
        });
        modal.start();
        ASSERT_TRUE(qz::app::OpenWindow(cls)) << name;
        modal.stop();
        QCoreApplication::processEvents();
        found << cutOff(main, cls);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != main && top->isVisible() && !top->inherits("QMenu")) {
                found << cutOff(top, cls);
                top->close();
            }
        for (QMdiSubWindow *sub : main->findChildren<QMdiSubWindow *>()) sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
}

TEST_F(NothingCutOff, WindowsOpenedByOtherWindows) {
    // The start-up alarms, with a head wider than its given width in the program's fonts.
    {
        const std::vector<DueAlarm> alarms{{QStringLiteral("경기12가3456"), QStringLiteral("엔진오일 교환"), QStringLiteral("일수"),
                                            QStringLiteral("90"), QStringLiteral("2024-01-10"), QStringLiteral("2024-01-11"),
                                            QStringLiteral("2024-01-10")}};
        TFmAlarmShow window(alarms, QDate(2024, 1, 11));
        expectWhole(&window, QStringLiteral("TFmAlarmShow"));
    }
    // The tax invoice of the statistics window and the parts issue of the repair window.
    {
        TMainForm invoice{TaxInvoiceOpening{}};
        invoice.setModal(false);
        expectWhole(&invoice, QStringLiteral("TMainForm"));
    }
    {
        TFMBupum issue{IssueTarget{}};
        expectWhole(&issue, QStringLiteral("TFMBupum"));
    }
}
