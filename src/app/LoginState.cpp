/*
 * Keeps who is logged in as process-wide globals: SetLoginState fills them and works out
 * SeeAllUsers from the grade, ListOwner turns that into a row filter, and ClearLoginState resets
 * all five.
 */
#include "app/LoginState.h"


bool LoginOk = false;
QString CurrentUserId;
QString CurrentUserGrade;
bool SeeAllUsers = false;
QString CurrentUserName;

void SetLoginState(const QString &id, const QString &grade, const QString &name) {
    LoginOk = true;
    CurrentUserId = id;
    CurrentUserGrade = grade;
    // Grade "HI", A or B sees every row; any other grade, such as C, sees only its own rows.
    SeeAllUsers = grade == QLatin1String("HI") || grade == GradeA() || grade == GradeB();
    CurrentUserName = name;
}

QString ListOwner() { return SeeAllUsers ? QString() : CurrentUserId; }

void ClearLoginState() {
    LoginOk = false;
    CurrentUserId.clear();
    CurrentUserGrade.clear();
    SeeAllUsers = false;
    CurrentUserName.clear();
}
