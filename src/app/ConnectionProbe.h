#pragma once

#include <QString>

class QWidget;

namespace qz::app {

// The message most windows give when the connection cannot be reopened.
QString LostConnectionMessage();
// The same for an output or a total the user starts again ("다시 시도하세요").
QString LostConnectionTryAgainMessage();
// The message of a search or a list's output that could not bring the connection back:
// the user searches again.
QString LostConnectionSearchAgainMessage();
// The message of a list whose search could not bring the connection back: the user
// presses the window's search button (`button`: its caption) to read it again.
QString LostConnectionPressSearchMessage(const QString &button = QStringLiteral("검색"));

// Asks the database on the data module's connection (ProbeDatabase); when that
// fails, reopens the connection (a reopen that raises while the connection says it
// is open starts again from the check, a bounded number of times). False, after
// `message` was shown, when the connection could not be reopened: the caller then
// does nothing.
bool ProbeConnection(QWidget *parent, const QString &message = LostConnectionMessage());

// The same query once, without reconnecting and without a message: false when it
// failed (the caller shows its own message).
bool ConnectionAnswers();

// The keep-alive form: the same query, every error ignored.
void KeepConnectionAlive();

} // namespace qz::app
