#include "dataview/CtrlKey.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A list whose double-click handler asks for the Ctrl key, as the lists and
// the grid do.
struct AskingList
{
    QListWidget list;
    std::optional<bool> answer;

    AskingList()
    {
        list.addItems({"one", "two"});
        QObject::connect(&list, &QAbstractItemView::doubleClicked, &list,
                         [this] { answer = IsCtrlKeyDown(); });
        list.show();
    }

    std::optional<bool> doubleClick(Qt::KeyboardModifiers modifiers)
    {
        answer.reset();
        const QPoint pos = list.visualItemRect(list.item(1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, pos);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, modifiers, pos);
        return answer;
    }
};

} // namespace

TEST(IsCtrlKeyDown, AnswersForTheInputEventBeingHandled)
{
    AskingList asking;
    EXPECT_EQ(asking.doubleClick(Qt::ControlModifier), std::optional<bool>(true));
    EXPECT_EQ(asking.doubleClick(Qt::NoModifier), std::optional<bool>(false));
    EXPECT_EQ(asking.doubleClick(Qt::ControlModifier | Qt::ShiftModifier),
              std::optional<bool>(true));
    EXPECT_EQ(asking.doubleClick(Qt::ShiftModifier), std::optional<bool>(false));

    // A Ctrl key pressed and released before the double-click does not count.
    QTest::keyPress(&asking.list, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(IsCtrlKeyDown());
    QTest::keyRelease(&asking.list, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(asking.doubleClick(Qt::NoModifier), std::optional<bool>(false));
}
