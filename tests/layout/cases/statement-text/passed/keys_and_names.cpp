// A shortcut key and a widget's name that are words of SQL too.
void TFmList::makeKeys() {
    new QShortcut(QKeySequence(QStringLiteral("Delete")), this);
    Btn->setObjectName(QStringLiteral("Update"));
    Box->addItem(QStringLiteral("Select"));
}
