/*
 * Builds an older-shaped test database and runs the program's upgrade over it. The schema script
 * is read from a Qt resource; makeOlderDatabase creates the file, connects `conn` and applies that
 * script. upgradeFromScratch empties DBVERSION before calling UpgradeDatabase, so no version is
 * recorded. upgradeSteps picks steps out of the program's list by number.
 */
#include "support/OlderDatabase.h"

#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/key/StatementKey.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

// Q_INIT_RESOURCE must be used outside any namespace, so it is wrapped here at file scope and
// called before each read of the resource.
static void initOlderSchemaResource() { Q_INIT_RESOURCE(older_schema); }

namespace qz::test {

QString OlderSchemaScript() {
    initOlderSchemaResource();
    QFile f(QStringLiteral(":/test/OlderSchema.sql"));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("OlderSchema.sql is not among the test resources");
    return QString::fromUtf8(f.readAll());
}

void makeOlderDatabase(qz::db::Connection &conn, const qz::db::ConnectionParams &params) {
    qz::db::Connection::createDatabase(params, false);
    conn.setParams(params);
    conn.connect();
    qz::db::Schema::apply(conn, qz::db::kStatementKey, OlderSchemaScript());
}

UpgradeResult upgradeFromScratch(qz::db::Connection &conn) {
    if (qz::db::Schema::tableExists(conn, QStringLiteral("DBVERSION"))) conn.executeRaw(qz::db::kStatementKey, QStringLiteral("delete from DBVERSION"));
    return UpgradeDatabase(conn);
}

std::vector<UpgradeStep> upgradeSteps(std::initializer_list<int> numbers) {
    std::vector<UpgradeStep> steps;
    for (int n : numbers) {
        const auto &all = SchemaUpgradeSteps();
        const auto it = std::find_if(all.begin(), all.end(), [n](const UpgradeStep &s) { return s.number == n; });
        // A number with no matching step is skipped without error, so the result can be shorter
        // than the list given.
        if (it != all.end()) steps.push_back(*it);
    }
    return steps;
}

} // namespace qz::test
