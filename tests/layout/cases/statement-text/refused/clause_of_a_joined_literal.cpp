// The clause of a statement joined from pieces.
const QString order = QStringLiteral(" Order By EnterName, ID");
