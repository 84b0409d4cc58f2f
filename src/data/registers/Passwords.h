#pragma once

#include <QString>

// Passwords are kept only as salted, slow hashes (Argon2id through libsodium).
namespace Passwords {

QString Hash(const QString &password);

enum class Match { No, Yes, YesClearText };
// Checks a typed password against USERID.PASS. Rows from older databases still
// hold the password itself; those match as YesClearText so the caller can
// store the hash instead.
Match Verify(const QString &stored, const QString &typed);

bool IsHash(const QString &stored);

} // namespace Passwords
