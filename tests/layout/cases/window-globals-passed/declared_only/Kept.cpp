// Declares both classes without defining them, then keeps a null global pointer to each.
class TCarModel;
class TNeverDefined;

TCarModel *keptModel = nullptr;
TNeverDefined *opaque = nullptr;
