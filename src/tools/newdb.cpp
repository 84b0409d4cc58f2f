// qintreze-newdb PATH: makes a fresh database file for a new firm, with its
// first top administrator, so that someone can log in at all.

#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "app/DM.h"
#include "data/registers/UserAccounts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// One stream over stdout is shared by the prompts and the final report, so their text keeps its
// order. It is flushed explicitly wherever the text must appear before input is read.
QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

// Reads one line from standard input and returns it without its newline. When echo is off and
// stdin is a terminal, terminal echo is switched off for that read only and the saved settings are
// put back. A newline is printed then, because the user's own was not shown. From a pipe the line
// is read unchanged.
QString prompt(const QString &label, bool echo) {
    out() << label << Qt::flush;
    termios old{};
    const bool tty = isatty(STDIN_FILENO);
    if (!echo && tty) {
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (!echo && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        out() << "\n" << Qt::flush;
    }
    return QString::fromStdString(line);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qintreze-newdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("새 데이터베이스 파일을 만들고 첫 최고관리자를 등록합니다."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("만들 데이터베이스 파일 (예: DATA/tarvo.fdb)"));
    const QCommandLineOption idOpt(QStringLiteral("admin-id"), QStringLiteral("최고관리자 ID"), QStringLiteral("ID"));
    const QCommandLineOption nameOpt(QStringLiteral("admin-name"), QStringLiteral("최고관리자 이름"), QStringLiteral("NAME"));
    // The password is never an argument: arguments are seen by every user of the
    // machine (ps) and kept in shell histories.
    const QCommandLineOption pwStdin(QStringLiteral("admin-password-stdin"),
                                     QStringLiteral("암호를 표준 입력의 첫 줄에서 읽습니다 (스크립트용)."));
    parser.addOptions({idOpt, nameOpt, pwStdin});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // showHelp ends the program with exit code 2, so nothing below runs unless exactly one path
    // was given.
    if (args.size() != 1) parser.showHelp(2);
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    // Refusing an existing path keeps an existing database from being overwritten. It is also why
    // the catch below may remove the path: the file there can only be the one this run made.
    if (QFileInfo::exists(path)) {
        std::cerr << "이미 있는 파일입니다: " << path.toStdString() << "\n";
        return 1;
    }

    QString id = parser.isSet(idOpt) ? parser.value(idOpt) : prompt(QStringLiteral("최고관리자 ID: "), true);
    QString name = parser.isSet(nameOpt) ? parser.value(nameOpt) : prompt(QStringLiteral("최고관리자 이름: "), true);
    QString password;
    if (parser.isSet(pwStdin)) {
        std::string line;
        std::getline(std::cin, line);
        password = QString::fromStdString(line);
    } else {
        password = prompt(QStringLiteral("암호: "), false);
        // The two entries must match exactly. On a mismatch the tool exits with 1 before anything
        // is written to disk.
        if (prompt(QStringLiteral("암호 재확인: "), false) != password) {
            std::cerr << "입력한 암호와 재입력 암호가 틀립니다.\n";
            return 1;
        }
    }
    // Validation comes before any file is made, so a rejected ID, name or password leaves nothing
    // behind; an empty result means the input was accepted.
    const QString problem = UserAccounts::CheckNewAdministrator(id, name, password);
    if (!problem.isEmpty()) {
        std::cerr << problem.toStdString() << "\n";
        return 1;
    }

    // The file is created with the engine credentials that TDM reads, and the administrator is
    // then added. Any DbError on the way removes the half-made file and exits with 1.
    try {
        qz::db::ConnectionParams p;
        p.database = path;
        p.user = TDM::ReadDbUser();
        p.password = TDM::ReadDbPassword();
        qz::db::Connection conn;
        qz::db::Schema::createDatabase(conn, p);
        // The administrator is committed only after AddAdministrator returns, so its rows are
        // written in one transaction.
        qz::db::Transaction tx(conn);
        UserAccounts::AddAdministrator(conn, id, name, password);
        tx.commit();
        conn.disconnect();
    } catch (const qz::db::DbError &e) {
        QFile::remove(path);
        std::cerr << "데이터베이스를 만들 수 없습니다: " << e.message().toStdString() << "\n";
        return 1;
    }
    // The ID is shown trimmed and upper-cased, not as it was typed.
    out() << "만들었습니다: " << path << "\n" << "최고관리자 ID: " << id.trimmed().toUpper() << "\n";
    return 0;
}
