// Adjacent literals, joined by the compiler into one statement.
const char *const kPurge = "DELETE " "FROM CarMileLog";
