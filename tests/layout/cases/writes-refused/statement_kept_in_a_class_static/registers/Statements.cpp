// Defines Statements::kRemove, which deletes one Car row by CarNo.
const QString Statements::kRemove = QStringLiteral("delete from Car where CarNo=:N");
