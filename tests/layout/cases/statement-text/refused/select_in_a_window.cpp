// A window's list statement.
void TFmList::BtnSearchClick() { Rows->open(QStringLiteral("Select * From CarMile Where StartDay=:DAY")); }
