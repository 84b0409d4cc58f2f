// Firebird's upsert, as the data libraries write it.
auto sql = QStringLiteral("update or insert into product (p_name, p_spec) values ('크레인', '25톤') matching (p_name)");
