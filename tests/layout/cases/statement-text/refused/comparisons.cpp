// A period's bounds, each compared with a bound value.
QString TFmList::period() const { return QStringLiteral("StartDay>=:D1 and StartDay<=:D2"); }
