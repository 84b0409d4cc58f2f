/*
 * Makes disposable Firebird database files for tests: the first request in a process builds a
 * template through the schema code in a temporary folder that lasts until exit, and each database
 * after that is a file copy of it. TempDb owns its folder, file and connection, and offers query
 * helpers that return text. The free functions switch read-only mode and cut a live attachment
 * from a second connection.
 */
#include "support/TempDb.h"

#include "platform/db/FbApi.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/key/StatementKey.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ibase.h>

namespace qz::test {

qz::db::ConnectionParams embeddedParams(const QString &file) {
    qz::db::ConnectionParams p;
    p.database = file;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

void setDatabaseReadOnly(const qz::db::ConnectionParams &p, bool readOnly) {
    using namespace qz::db;
    try {
        // The mode is switched by attaching with isc_dpb_set_db_readonly, and the attachment is
        // detached at once.
        fb::Xpb dpb(Firebird::IXpbBuilder::DPB);
        dpb.string(isc_dpb_user_name, p.user.toUtf8())
            .string(isc_dpb_password, p.password.toUtf8())
            .integer(isc_dpb_set_db_readonly, readOnly ? 1 : 0);
        fb::Status st;
        const QByteArray target = QFile::encodeName(Connection::connectString(p));
        Firebird::IAttachment *att = fb::provider()->attachDatabase(&st, target.constData(), dpb.length(), dpb.buffer());
        att->detach(&st);
    } catch (const Firebird::FbException &e) {
        fb::rethrow(e, QStringLiteral("read-only mode"));
    }
}

void breakConnection(qz::db::Connection &conn) {
    qz::db::Query me(conn, qz::db::kStatementKey, QStringLiteral("select current_connection from rdb$database"));
    me.open();
    // This is the connection's own attachment id, read through the connection itself. A second
    // connection then deletes that row from mon$attachments, which ends the attachment on the
    // server.
    const qint64 id = me.field(0).asInt();
    qz::db::Connection admin;
    admin.setParams(conn.params());
    admin.connect();
    qz::db::Query kill(admin, qz::db::kStatementKey, QStringLiteral("delete from mon$attachments where mon$attachment_id=:id"));
    kill.bindInt(QStringLiteral("id"), id);
    kill.exec();
}

namespace {

QString templatePath() {
    static QTemporaryDir dir;
    static QString path;
    // The path is empty only on the first call, so the template is built once per process.
    if (path.isEmpty()) {
        const QString file = dir.filePath(QStringLiteral("template.fdb"));
        QFile::remove(file);
        qz::db::Connection conn;
        // Forced writes off: a test database need not survive a power cut.
        qz::db::Schema::createDatabase(conn, embeddedParams(file), false);
        conn.disconnect();
        path = file;
    }
    return path;
}

} // namespace

void makeFreshDatabase(const QString &file) {
    // QFile::copy will not overwrite an existing file, so any old file is removed first.
    QFile::remove(file);
    if (!QFile::copy(templatePath(), file)) throw std::runtime_error("cannot copy the template database");
    // Group and others also get read and write, so a server running under another account can open
    // the copy.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther | QFile::WriteOther);
}

TempDb::TempDb() : TempDb(QString()) {}

TempDb::TempDb(const QString &file, bool connect) : m_conn(std::make_unique<qz::db::Connection>()) {
    // The default constructor arrives here with an empty path, which gives tarvo.fdb in the
    // object's own temporary folder.
    m_path = file.isEmpty() ? m_dir.filePath(QStringLiteral("tarvo.fdb")) : file;
    makeFreshDatabase(m_path);
    m_conn->setParams(embeddedParams(m_path));
    if (connect) m_conn->connect();
}

TempDb::~TempDb() { m_conn->disconnect(); }

qz::db::ConnectionParams TempDb::params() const { return embeddedParams(m_path); }

QString TempDb::scalar(const QString &sql) {
    qz::db::Query q(*m_conn, qz::db::kStatementKey, sql);
    q.open();
    // An empty result gives an empty string, which count turns into 0.
    return q.isEmpty() ? QString() : q.field(0).asText();
}

QStringList rowsOf(qz::db::Connection &conn, const QString &sql) {
    qz::db::Query q(conn, qz::db::kStatementKey, sql);
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << q.at(r, c).asText();
        // A row holding 1 and 'x' becomes "1|x".
        out << cells.join(u'|');
    }
    return out;
}

int TempDb::count(const QString &table, const QString &where) {
    QString sql = QStringLiteral("select count(*) from ") + table;
    // The condition is pasted in as SQL text: count("T", "A=1") runs select count(*) from T where
    // A=1.
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    return scalar(sql).toInt();
}

} // namespace qz::test
