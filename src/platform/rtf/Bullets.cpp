#include "platform/rtf/Bullets.h"

#include <QTextCursor>
#include <QTextList>

namespace {

// Long enough that lists stay few, short enough that a join stays cheap.
constexpr int MaxListLength = 64;

} // namespace

void AddDiscBullet(const QTextBlock &block, QTextList *&list)
{
    if (list && list->count() < MaxListLength) {
        list->add(block);
        return;
    }
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    format.setIndent(0);
    list = QTextCursor(block).createList(format);
}
