#pragma once

#include <QString>

// Who is logged in; set once by the login window and read by every window.
extern bool LoginOk;
extern QString CurrentUserId;
extern QString CurrentUserGrade;   // "HI" for a top administrator, else the grade text
extern bool SeeAllUsers;           // false: lists show only the user's own rows
extern QString CurrentUserName;    // at most 30 bytes

// Grade texts as stored in USERID.GUBUN.
inline const QString GradeTop() { return QStringLiteral("최고관리자"); }
inline const QString GradeA() { return QStringLiteral("A급 사용자"); }
inline const QString GradeB() { return QStringLiteral("B급 사용자"); }
inline const QString GradeC() { return QStringLiteral("C급 사용자"); }

// A USERID row belongs to a top administrator when its HIMASTER reads "ADMIN"
// in any letter case, blanks around it ignored.
bool IsTopAdministrator(const QString &himaster);
// The logged-in user is a top administrator.
inline bool CurrentUserIsTop() { return CurrentUserGrade == QLatin1String("HI"); }

// Makes the user the logged-in one: `grade` is "HI" for a top administrator, else the
// stored grade; top administrators and grades A and B see every user's rows.
void SetLoginState(const QString &id, const QString &grade, const QString &name);

// The row filter of lists for users who may not see every user's rows: a clause
// with the bound parameter :USERNO, or an empty text. Bind CurrentUserId to it.
QString UserRowFilter(const QString &column = QStringLiteral("userno"));

void ClearLoginState();
