// The start script's note on typing Korean, run as scripts/run runs it.

#include "support/ChildProcess.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the note prints to the terminal for this QT_IM_MODULE (null: not set).
QString note(const QString &folder, const QString &imModule) {
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_IM_MODULE"));
    if (!imModule.isNull()) env.insert(QStringLiteral("QT_IM_MODULE"), imModule);
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("source \"$0/lib.sh\" && qz_korean_input_note \"$1\""),
                                        QStringLiteral(QZ_SCRIPTS_DIR), folder});
    EXPECT_TRUE(qz::test::childEnded(bash));
    EXPECT_EQ(bash.exitCode(), 0);
    return QString::fromUtf8(bash.readAllStandardError());
}

TEST(RunScript, SaysOnceHowToTypeKoreanWhenNoInputMethodIsSet) {
    QTemporaryDir program;
    for (const QString &unset : {QString(), QStringLiteral(""), QStringLiteral("compose")}) {
        SCOPED_TRACE(unset.isNull() ? "not set" : unset.toStdString());
        QDir(program.path()).remove(QStringLiteral(".korean-input-noted"));
        const QString said = note(program.path(), unset);
        EXPECT_TRUE(said.contains(QStringLiteral("QT_IM_MODULE is empty"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("ibus-hangul")));
        EXPECT_TRUE(said.contains(QStringLiteral("fcitx5-hangul fcitx5-frontend-qt6")));
        // Once: the next start says nothing.
        EXPECT_EQ(note(program.path(), unset), QString());
    }
    // An input method of the user's own choosing is left alone.
    QTemporaryDir other;
    EXPECT_EQ(note(other.path(), QStringLiteral("uim")), QString());
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral(".korean-input-noted"))));
}

} // namespace
