// Adjacent literals of a word each.
const char *const kPurge = "DELETE "
                           "FROM "
                           "CarMileLog";
