#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/MoneyEdit.h"
#include "KitDb.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

using qz::test::KitDb;

namespace {

// A register window as small as it gets: two fields of the scratch table.
struct Window : QWidget {
    QLineEdit *EdName = nullptr;
    QLineEdit *EdDay = nullptr;
    qz::ui::ColumnFields fields;
};

const qz::ui::ColumnField<Window> kFields[] = {
    {&Window::EdName, u"EdName", u"NAME", u"상  호", 6},
    {&Window::EdDay, u"EdDay", u"WORKDAY", u"일  자", 10},
};

} // namespace

TEST(ColumnFieldsTest, BuildsLimitsLoadsAndHandsOnTheFields) {
    KitDb db;
    Window w;
    QStringList labels;
    w.fields = qz::ui::ColumnFields::of(&w, kFields);
    w.fields.build(&w, [&](int i, const QString &label, QLineEdit *edit) {
        labels << QString::number(i) + label + edit->objectName();
    });
    EXPECT_EQ(labels, (QStringList{QStringLiteral("0상  호EdName"), QStringLiteral("1일  자EdDay")}));
    ASSERT_TRUE(w.EdName && w.EdDay);
    EXPECT_EQ(w.EdName->parent(), &w);
    EXPECT_EQ(w.fields.edits(), (QList<QLineEdit *>{w.EdName, w.EdDay}));
    EXPECT_EQ(w.fields.columns(), (QStringList{QStringLiteral("NAME"), QStringLiteral("WORKDAY")}));

    // The byte limit holds for typing: three syllables are six bytes, a fourth does not fit.
    qz::test::typeText(w.EdName, QStringLiteral("가나다라"));
    EXPECT_EQ(w.EdName->text(), QStringLiteral("가나다"));

    // Handed on: trimmed texts with their columns, in the table's order (the kit builds no statement).
    w.EdName->setText(QStringLiteral(" 가나 "));
    w.EdDay->setText(QStringLiteral("2024-06-30"));
    EXPECT_EQ(w.fields.texts(), (QList<QPair<QString, QString>>{{QStringLiteral("NAME"), QStringLiteral("가나")},
                                                                {QStringLiteral("WORKDAY"), QStringLiteral("2024-06-30")}}));

    // Emptied, then loaded from a row (NULL reads as empty).
    w.fields.clear();
    EXPECT_TRUE(w.EdName->text().isEmpty() && w.EdDay->text().isEmpty());
    db.add({.id = 7, .name = QStringLiteral("가나"), .day = QStringLiteral("2024-06-30")});
    db.add({8, QStringLiteral("다라")});
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update kit_rows set workday=null where id=8"));
    qz::db::Query rows(db.conn(), qz::db::kStatementKey, qz::test::allRowsSql());
    rows.open();
    w.fields.load(rows, 0);
    EXPECT_EQ(w.EdName->text(), QStringLiteral("가나"));
    EXPECT_EQ(w.EdDay->text(), QStringLiteral("2024-06-30"));
    w.fields.load([&](const QString &column) { return rows.at(1, column); });
    EXPECT_EQ(w.EdName->text(), QStringLiteral("다라"));
    EXPECT_TRUE(w.EdDay->text().isEmpty());
}

TEST(ColumnFieldsTest, ShowingTheSameValueAgainLeavesTheTextAlone) {
    // A list reloaded on the same row loads the same values: the fields look as after
    // setText (not modified, nothing selected, the caret at the end), but a text that is
    // already there is not set again, which the kept undo history shows.
    QLineEdit plain;
    qz::ui::MoneyEdit money;
    qz::ui::DateEdit date;
    struct Case {
        const char *what;
        QLineEdit *edit;
        std::function<void()> load;
        QString shown;
    };
    const Case cases[] = {
        {"a plain field", &plain, [&] { qz::ui::showText(&plain, QStringLiteral("서울 강남")); }, QStringLiteral("서울 강남")},
        {"an amount", &money, [&] { money.setValue(1250000); }, QStringLiteral("1,250,000")},
        {"a date", &date, [&] { date.setDateText(QStringLiteral("2026-06-15")); }, QStringLiteral("2026-06-15")},
        {"an empty date", &date, [&] { date.setDateText(QString()); }, qz::ui::DateEdit().text()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edit->setText(QStringLiteral("12"));
        c.edit->insert(QStringLiteral("3"));   // something to undo
        c.load();
        EXPECT_EQ(c.edit->text(), c.shown);
        EXPECT_FALSE(c.edit->isModified());
        // As the user leaves it: edited back to the loaded text, caret moved, a selection.
        c.edit->setText(c.shown);
        if (c.edit == &date && date.isEmpty()) {
            c.edit->insert(QStringLiteral("5"));
            c.edit->backspace();
        } else {
            c.edit->selectAll();
            c.edit->insert(c.shown);
            c.edit->setSelection(0, 1);
        }
        ASSERT_TRUE(c.edit->isModified());
        ASSERT_TRUE(c.edit->isUndoAvailable());
        c.load();
        EXPECT_EQ(c.edit->text(), c.shown);
        EXPECT_FALSE(c.edit->isModified());
        EXPECT_FALSE(c.edit->hasSelectedText());
        if (c.edit != &date || !date.isEmpty()) {
            EXPECT_EQ(c.edit->cursorPosition(), c.edit->displayText().size());
        }
        EXPECT_TRUE(c.edit->isUndoAvailable()) << "the same text was set again";
    }
}
