#include "shell/Startup.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program gets a real QApplication on the offscreen platform,
// so windows can be created, typed into and clicked.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qintreze-tests"));
    SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
