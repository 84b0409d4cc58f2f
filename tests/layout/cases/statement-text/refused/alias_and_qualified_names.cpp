// An update through an alias, with a qualified column.
auto sql = QStringLiteral("update CarMile c set c.PayYN = 'Y'");
