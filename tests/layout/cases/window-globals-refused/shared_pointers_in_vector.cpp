// Dialogs shared from a vector of the standard library.
#include <QDialog>
#include <memory>
#include <vector>

static std::vector<std::shared_ptr<QDialog>> dialogs;
