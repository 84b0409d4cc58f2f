/*
 * Derives the dispatch row owner filter and read-only access from login state.
 */
#include "dispatch/DispatchRights.h"

#include "app/LoginState.h"

QString DispatchRowOwner() {
    if (SeeAllUsers || CurrentUserGrade == GradeA()) return QString();
    return CurrentUserId;
}

bool DispatchReadOnly() { return CurrentUserGrade == GradeB(); }
