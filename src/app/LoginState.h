#pragma once

#include "data/registers/UserAccounts.h"

#include <QString>

// Who is logged in; set once by the login window and read by every window.
extern bool LoginOk;
extern QString CurrentUserId;
extern QString CurrentUserGrade;   // "HI" for a top administrator, else the grade text
extern bool SeeAllUsers;           // false: lists show only the user's own rows
extern QString CurrentUserName;    // at most 30 bytes

// The grade texts as stored, and what makes a top administrator's row.
using UserAccounts::GradeTop;
using UserAccounts::GradeA;
using UserAccounts::GradeB;
using UserAccounts::GradeC;
using UserAccounts::IsTopAdministrator;
// The logged-in user is a top administrator.
inline bool CurrentUserIsTop() { return CurrentUserGrade == QLatin1String("HI"); }

// Makes the user the logged-in one: `grade` is "HI" for a top administrator, else the
// stored grade; top administrators and grades A and B see every user's rows.
void SetLoginState(const QString &id, const QString &grade, const QString &name);

// The user whose rows alone the lists show (the data calls' `owner`); empty when he
// sees every user's rows.
QString ListOwner();

void ClearLoginState();
