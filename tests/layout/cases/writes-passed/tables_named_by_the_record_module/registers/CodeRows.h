// The record module names its tables; the window names only which list it is.
enum class CodeList { WorkTimes, RepairContents };
QString AddCodeRow(Connection &conn, CodeList list, const CodeValues &values);
