// A folder named data/ inside a window's folder is the window's: its statements are refused.
QString TFmCarRun::dayListSql() const { return QStringLiteral("Select * From CarMile Where StartDay=:DAY"); }
