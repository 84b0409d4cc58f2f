// What a window's literals are: messages, captions, formats, object names and keys, some
// of them words of SQL, joined or appended.
void TFmList::makeTexts(const QString &name, int count) {
    tell(QStringLiteral("선택한 ") + name + QStringLiteral(" 자료를 삭제합니다. (") + QString::number(count) + QStringLiteral("건)"));
    setWindowTitle(QStringLiteral("%1 - %2").arg(name, QStringLiteral("수정")));
    Period->setText(QStringLiteral("2024-01-01 ~ 2024-01-31"));
    Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Hint->setText(QStringLiteral("금액 >= 0, 수량 <= 999"));
    Filter = QStringLiteral("엑셀 파일 (*.xlsx)");
    Label->setStyleSheet(QStringLiteral("QLabel { color: #333; }"));
    Btn->setObjectName(QStringLiteral("Delete"));
    name2 = QStringLiteral("From");
    Sort->addItems({QStringLiteral("Select"), QStringLiteral("Update"), QStringLiteral("Order"), QStringLiteral("Group")});
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+Delete")), this);
    Title = "Update" "Set";
    Settings.setValue(QStringLiteral("Option/Where"), QStringLiteral("Insert"));
}
