// A statement that starts with a common table expression.
void TFmList::BtnSearchClick() {
    Rows->open(QStringLiteral("WITH t AS (SELECT ID, CarNo FROM CarMile) SELECT * FROM t"));
}
