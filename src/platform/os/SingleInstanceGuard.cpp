#include "platform/os/SingleInstanceGuard.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qz::os {

namespace {

const QByteArray kActivate("activate\n");

QString userTag() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("user") : name;
#endif
}

QString safeName(const QString &key) {
    QString name = key + u'-' + userTag();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    name.replace(unsafe, QStringLiteral("_"));
    return name;
}

// A copy that died between creating the lock file and writing its process id leaves a
// file that QLockFile cannot judge; once it is clearly not being written any more it goes.
bool isUnreadableLeftover(const QString &lockPath) {
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, app;
    if (probe.getLockInfo(&pid, &host, &app)) return false;
    const QDateTime modified = QFileInfo(lockPath).lastModified();
    // The machine's clock, not today(): the file's time is the machine's.
    return modified.isValid() && modified.secsTo(QDateTime::currentDateTime()) > 10;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &key, QObject *parent)
    : QObject(parent) {
    const QString name = safeName(key);
    m_lockPath = QDir(QDir::tempPath()).absoluteFilePath(name + QStringLiteral(".lock"));
    m_serverName = name;

    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The lock is held for the whole run, so its age means nothing; a lock left by a
    // crashed copy is still taken over because its process no longer exists.
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError && isUnreadableLeftover(m_lockPath)) {
        m_lock->removeStaleLockFile();
        locked = m_lock->tryLock(0);
    }
    if (locked) {
        m_first = true;
    } else {
        // Only a lock held by a live copy means "not first". A temp folder we cannot
        // write must not keep the program from starting at all.
        m_first = m_lock->error() != QLockFile::LockFailedError;
        if (!m_first) return;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock proves no other copy is listening: a socket name left by a crash is stale.
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName)) {
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    } else {
        qWarning("Single-instance guard cannot listen on %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
    }
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_server) m_server->close();
    if (m_lock && m_lock->isLocked()) m_lock->unlock();
}

void SingleInstanceGuard::acceptConnections() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // The request may arrive before, with or after the connection; the other copy
        // may even have hung up already, leaving the bytes in our buffer.
        auto handled = std::make_shared<bool>(false);
        auto check = [this, socket, handled] {
            if (!*handled && socket->bytesAvailable() >= kActivate.size()) {
                *handled = true;
                const bool asked = socket->readAll().startsWith(kActivate);
                if (asked) emit activationRequested();
            }
            if (*handled || socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
        };
        connect(socket, &QLocalSocket::readyRead, this, check);
        connect(socket, &QLocalSocket::disconnected, this, check);
        check();
    }
}

bool SingleInstanceGuard::activateFirst(int timeoutMs) {
    if (m_first) return false;
    QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(qMax<qint64>(1, qMin<qint64>(500, deadline.remainingTime())))) {
            socket.write(kActivate);
            const bool sent = socket.waitForBytesWritten(qMax<qint64>(1, deadline.remainingTime())) || socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(200);
            if (sent) return true;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace qz::os
