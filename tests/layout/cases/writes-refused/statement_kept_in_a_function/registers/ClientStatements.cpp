// A write statement a function gives the window.
QString ClientUpdateSql() {
    return QStringLiteral("update Business set Bigo=:B where CustNo=:K");
}
