// What windows keep in statics: a table of Korean labels, a cache of column widths, a
// comparison without captures, a pointer to a plain function, pictures and dates.
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace {
const QStringList kTitles = {QStringLiteral("차량번호"), QStringLiteral("기사명"), QStringLiteral("작업일")};
const std::array<const char *, 3> kColumns = {"CarNo", "WorkMan", "StartDay"};
const auto kByLength = [](const QString &a, const QString &b) { return a.size() < b.size(); };
} // namespace

QHash<QString, QList<int>> &columnWidths() {
    static QHash<QString, QList<int>> widths;
    return widths;
}

static void (*s_log)(const QString &) = nullptr;
static std::optional<QDate> s_lastDay;
static QPixmap s_seal;
static QIcon s_icon;
static QString (*const kFormat)(int) = nullptr;
