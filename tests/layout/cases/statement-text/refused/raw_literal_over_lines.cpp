// A delete written over several lines in a raw literal.
const char *purge = R"(
    delete from CarMileLog
    where LogDate < :DAY)";
