// A record module that calls static members of the kit and of a window: it defines
// no window member, so its writes are where they belong.
void StoreAmount(Connection &conn) {
    const QString t = DecimalEdit::plainText(text) + TFmCarFix::caption();
    Query(conn, QStringLiteral("update CarFix set Amount=:A")).exec();
}
