// A merge of one table into another.
auto sql = QStringLiteral("MERGE INTO CarAcc a USING CarMile m ON a.ID = m.ID WHEN MATCHED THEN DELETE");
