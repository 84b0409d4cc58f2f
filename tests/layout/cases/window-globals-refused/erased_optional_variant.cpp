// An optional variant of a number or a pointer to void.
#include <optional>
#include <variant>

std::optional<std::variant<int, void *>> s_choice;
