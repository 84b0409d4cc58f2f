#include "app/LoginState.h"

bool LoginOk = false;
QString CurrentUserId;
QString CurrentUserGrade;
bool SeeAllUsers = false;
QString CurrentUserName;

bool IsTopAdministrator(const QString &himaster) { return himaster.trimmed().toUpper() == QLatin1String("ADMIN"); }

void SetLoginState(const QString &id, const QString &grade, const QString &name) {
    LoginOk = true;
    CurrentUserId = id;
    CurrentUserGrade = grade;
    SeeAllUsers = grade == QLatin1String("HI") || grade == GradeA() || grade == GradeB();
    CurrentUserName = name;
}

QString UserRowFilter(const QString &column) {
    if (SeeAllUsers) return QString();
    return QStringLiteral(" and ") + column + QStringLiteral("=:USERNO");
}

void ClearLoginState() {
    LoginOk = false;
    CurrentUserId.clear();
    CurrentUserGrade.clear();
    SeeAllUsers = false;
    CurrentUserName.clear();
}
