#pragma once

#include <QString>
#include <gtest/gtest.h>

// The SYSDBA password of the Firebird server on 127.0.0.1:3050 that scripts/test
// provides, into `var`. Without one the client/server test is skipped, except
// under CI, where it must run and so fails.
#define QZ_TEST_SERVER_PASSWORD_OR_SKIP(var)                                                                 \
    const QString var = qEnvironmentVariable("QZ_TEST_SERVER_PASSWORD");                                     \
    if (var.isEmpty()) {                                                                                     \
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "CI: no Firebird server password (QZ_TEST_SERVER_PASSWORD)"; \
        GTEST_SKIP() << "no Firebird server started for this run";                                           \
    }
