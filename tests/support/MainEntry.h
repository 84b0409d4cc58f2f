#pragma once

#include "shell/FmMain.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qz::test {

// An entry of the main window as the user reaches it: the menu item or the speed button
// of that object name ("N6", "SbCarRun"), chosen. One that is never shown is pressed all
// the same: the entry works, only the user does not see it.
inline void chooseEntry(TFmMain *main, const QString &name) {
    if (auto *a = main->findChild<QAction *>(name)) {
        a->trigger();
    } else if (auto *b = main->findChild<QToolButton *>(name)) {
        if (b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        else b->click();
    } else {
        ADD_FAILURE() << "no entry " << name.toStdString();
    }
}

// The main window shown at a working size and active, as after the login.
inline void showAtWorkingSize(TFmMain *main) {
    main->resize(1400, 800);
    main->show();
    QApplication::setActiveWindow(main);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
}

} // namespace qz::test
