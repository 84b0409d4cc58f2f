/*
 * Tests that, among guards built with the same key, only the one holding the key's lock is first.
 * A later copy can ask the first to come forward, which the first reports through
 * activationRequested. The lock is freed when its guard is destroyed, ignored when it names a
 * process that is gone, and not waited on past the given time when its holder does not answer.
 */
#include "platform/os/SingleInstanceGuard.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

using qz::os::SingleInstanceGuard;

namespace {

// Each test takes its own key, so parallel runs and earlier crashes do not meet.
QString uniqueKey() {
    // Id128 gives the UUID's 32 hex digits without braces or dashes; the first 12 are enough to
    // keep keys apart.
    return QStringLiteral("qz-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

TEST(SingleInstanceGuardTest, OnlyTheFirstCopyWithAKeyIsFirst) {
    const QString key = uniqueKey();
    SingleInstanceGuard first(key);
    SingleInstanceGuard second(key);
    SingleInstanceGuard otherProgram(uniqueKey());
    EXPECT_TRUE(first.isFirst());
    EXPECT_FALSE(second.isFirst());
    EXPECT_TRUE(otherProgram.isFirst());
    EXPECT_TRUE(first.serverName().contains(key));
    EXPECT_NE(first.serverName(), key) << "the user must be part of the name";
}

TEST(SingleInstanceGuardTest, ASecondCopyActivatesTheFirst) {
    const QString key = uniqueKey();
    SingleInstanceGuard first(key);
    QSignalSpy requested(&first, &SingleInstanceGuard::activationRequested);
    {
        SingleInstanceGuard second(key);
        ASSERT_FALSE(second.isFirst());
        EXPECT_TRUE(second.activateFirst());
    }
    // The request arrives through the event loop, so the test waits for it, then waits 50 ms more
    // to catch a duplicate, and expects exactly one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return requested.count() > 0; }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(first.activateFirst()) << "the first copy has nobody to ask";
}

TEST(SingleInstanceGuardTest, AfterTheFirstEndsTheNextCopyIsFirstAndListens) {
    const QString key = uniqueKey();
    auto first = std::make_unique<SingleInstanceGuard>(key);
    ASSERT_TRUE(first->isFirst());
    // Destroying the first guard frees the lock, so the next guard with this key becomes first.
    first.reset();

    SingleInstanceGuard next(key);
    ASSERT_TRUE(next.isFirst());
    QSignalSpy requested(&next, &SingleInstanceGuard::activationRequested);
    SingleInstanceGuard later(key);
    ASSERT_FALSE(later.isFirst());
    EXPECT_TRUE(later.activateFirst());
    EXPECT_TRUE(QTest::qWaitFor([&] { return requested.count() == 1; }, 60000));
}

TEST(SingleInstanceGuardTest, ALockLeftByACrashedCopyDoesNotBlock) {
    const QString key = uniqueKey();
    QString lockPath;
    {
        SingleInstanceGuard probe(key);
        lockPath = probe.lockFilePath();
    }
    // A lock file as QLockFile writes it, but naming a process that no longer exists.
    QLockFile sample(lockPath + QStringLiteral(".sample"));
    ASSERT_TRUE(sample.tryLock(0));
    QFile sampleFile(lockPath + QStringLiteral(".sample"));
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = sampleFile.readAll().split('\n');
    sampleFile.close();
    sample.unlock();
    // The first line of a QLockFile holds the process id; replacing it with one assumed not to
    // exist makes the lock look left by a dead process.
    lines[0] = "99999999";
    QFile stale(lockPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stale.write(lines.join('\n'));
    stale.close();

    SingleInstanceGuard afterCrash(key);
    EXPECT_TRUE(afterCrash.isFirst());
}

TEST(SingleInstanceGuardTest, ActivationFailsInTimeWhenTheFirstCopyDoesNotAnswer) {
    const QString key = uniqueKey();
    QString lockPath;
    {
        SingleInstanceGuard probe(key);
        lockPath = probe.lockFilePath();
    }
    // A copy that holds the lock but is not (yet) listening.
    QLockFile held(lockPath);
    ASSERT_TRUE(held.tryLock(0));
    SingleInstanceGuard second(key);
    ASSERT_FALSE(second.isFirst());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(second.activateFirst(300));
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
