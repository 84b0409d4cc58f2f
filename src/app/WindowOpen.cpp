/*
 * Keeps two process-wide tables keyed by class name: the function that opens each window, and a
 * weak pointer to the open instance of each class. OpenWindow looks up an opener and calls it.
 * Over and OpenerOf carry the opening widget through the argument hash under one fixed key.
 * KeepWindow records an instance under its meta-object class name, so OpenedWindow finds it until
 * it is destroyed.
 */
#include "app/WindowOpen.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace qz::app {

namespace {
QHash<QString, WindowOpenFn> &openers() {
    static QHash<QString, WindowOpenFn> table;
    return table;
}

QHash<QString, QPointer<QWidget>> &instances() {
    static QHash<QString, QPointer<QWidget>> kept;
    return kept;
}
} // namespace

// insert replaces any earlier opener for the same class.
void RegisterWindow(const QString &className, WindowOpenFn open) { openers().insert(className, std::move(open)); }

void UnregisterWindows() { openers().clear(); }

bool WindowRegistered(const QString &className) { return openers().contains(className); }

QStringList RegisteredWindows() {
    QStringList names = openers().keys();
    names.sort();
    return names;
}

bool OpenWindow(const QString &className, const WindowArgs &args) {
    const auto it = openers().constFind(className);
    // With no opener, nothing runs and false is returned.
    if (it == openers().constEnd()) return false;
    // A copy: the window opened may replace the table's entries while it runs modally.
    const WindowOpenFn open = it.value();
    open(args);
    return true;
}

namespace {
QString overKey() { return QStringLiteral("over"); }
} // namespace

WindowArgs Over(QWidget *opener, WindowArgs args) {
    args.insert(overKey(), QVariant::fromValue<QObject *>(opener));
    return args;
}

// Null when there is no "over" entry or when the entry holds an object that is not a widget.
QWidget *OpenerOf(const WindowArgs &args) { return qobject_cast<QWidget *>(args.value(overKey()).value<QObject *>()); }

void KeepWindow(QWidget *window) {
    if (!window) return;
    // A QPointer lets go by itself when the window is destroyed.
    instances().insert(QString::fromLatin1(window->metaObject()->className()), window);
}

// A class never kept, or one whose window is destroyed, gives a null QPointer and so null.
QWidget *OpenedWindow(const QString &className) { return instances().value(className).data(); }

} // namespace qz::app
