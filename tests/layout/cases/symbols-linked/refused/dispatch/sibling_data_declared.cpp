// A dispatch window that declares a function of the fleet's data library, a floor above its
// own, and calls it.
#include <QString>

enum class CostTable { Repairs, Fuel, Expenses };
QString CostTableName(CostTable table);

QString FuelTable() { return CostTableName(CostTable::Fuel); }
