#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace qz::os {

// Makes sure only one copy of the program runs per user. The first copy holds a
// lock file and listens on a local socket; a later copy finds the lock taken and
// asks the first one to come forward, then ends.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // `key` names the program ("qintreze"); the user's id is added so that two
    // users on one machine each get their own copy.
    explicit SingleInstanceGuard(const QString &key, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    bool isFirst() const { return m_first; }

    // From a later copy: asks the first copy to bring its window forward. Keeps
    // trying for up to `timeoutMs`, since the first copy may be starting at this
    // moment. Returns whether the request reached the first copy.
    bool activateFirst(int timeoutMs = 3000);

    // The names in use, for diagnostics and tests.
    QString lockFilePath() const { return m_lockPath; }
    QString serverName() const { return m_serverName; }

signals:
    // In the first copy: another copy was started and asked for this one.
    void activationRequested();

private:
    void acceptConnections();

    QString m_lockPath;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
};

} // namespace qz::os
