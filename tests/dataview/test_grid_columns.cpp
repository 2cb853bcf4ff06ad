/*
 * Checks how the data grid lays out columns for each field type. StartWithTypes fills a ten-column
 * table with one row of values as wide as their fields show and one row of short values, and
 * Columns lists the expected type and horizontal alignment for each grid column. Tests read
 * alignment from the model, measure display text against CellTextRect at each grid font and size,
 * and grab the viewport to find where glyphs were drawn with InkColumns. The last test checks that
 * a value too wide for its column is cut by FittedCellText with its sign kept.
 */
#include "support/MainWindowFixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/LiteConnection.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>

namespace {

// One column per kind of field the grid shows, with its expected alignment.
struct ColumnCase
{
    const char *name;
    TFieldType type;
    Qt::Alignment alignment;
};

// The order must match the CREATE TABLE column order, since SELECT * puts column c of the grid at
// Columns[c].
const ColumnCase Columns[] = {
    {"id", TFieldType::ftAutoInc, Qt::AlignRight},
    {"joined", TFieldType::ftDate, Qt::AlignLeft},
    {"big", TFieldType::ftLargeint, Qt::AlignRight},
    {"amount", TFieldType::ftFloat, Qt::AlignRight},
    {"small", TFieldType::ftSmallint, Qt::AlignRight},
    {"price", TFieldType::ftCurrency, Qt::AlignRight},
    {"name", TFieldType::ftString, Qt::AlignLeft},
    {"notes", TFieldType::ftMemo, Qt::AlignLeft},
    {"pic", TFieldType::ftBlob, Qt::AlignLeft},
    {"done", TFieldType::ftBoolean, Qt::AlignLeft},
};

class GridColumns : public MainWindowFixture
{
protected:
    // Row 1 holds values as wide as their fields show, row 2 short ones.
    TfrmCorvanemain &StartWithTypes()
    {
        TfrmCorvanemain &w = Start();
        // The wide row holds a 15-digit id, the smallest SMALLINT, a negative float and a 15-digit
        // BIGINT.
        w.LiteConnection1->ExecSQL(QStringLiteral(
            "CREATE TABLE typed(id INTEGER PRIMARY KEY, joined DATE, big BIGINT, amount REAL,"
            " small SMALLINT, price MONEY, name VARCHAR(20), notes TEXT, pic BLOB, done BOOLEAN);"
            "INSERT INTO typed VALUES (999999999999999, '2023-02-02', 450000015000000,"
            " -12345.678, -32768, 99999.99, 'Ann', 'a memo', x'00ff', 1),"
            " (2, '2024-12-31', 7, 1.5, 3, 2, 'B', NULL, NULL, 0);"));
        // Ordering by id descending puts the wide row at row 0 and the short row at row 1.
        runSql(QStringLiteral("SELECT * FROM typed ORDER BY id DESC"));
        EXPECT_EQ(w.DBGrid1->ColumnCount(), int(std::size(Columns)));
        return w;
    }

    QModelIndex index(int row, int column) { return win().DBGrid1->model()->index(row, column); }

    // The cell's text as the grid draws it, at the grid's font, must fit where it goes.
    void ExpectRowFits(int row, const QString &fontWhat)
    {
        TDBGrid &grid = *win().DBGrid1;
        // The metrics use the viewport as paint device so their resolution matches the drawn text.
        const QFontMetricsF metrics(grid.font(), grid.viewport());
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            const QString text = index(row, c).data(Qt::DisplayRole).toString();
            // CellTextRect takes the text margin off the cell for the given alignment; the text
            // must fit in what remains.
            const QRect room =
                TDBGrid::CellTextRect(grid.visualRect(index(row, c)), Columns[c].alignment);
            EXPECT_LE(metrics.horizontalAdvance(text), room.width())
                << Columns[c].name << " \"" << text.toStdString() << "\" at "
                << fontWhat.toStdString();
        }
    }
};

// The first and last columns of the cell that hold anything but the background.
struct Ink
{
    // -1 in both fields means no ink was found in the cell.
    int first = -1;
    int last = -1;
};

Ink InkColumns(const QImage &image, const QRect &cell)
{
    // The background is sampled one pixel inside the bottom-left corner, where a one-line value
    // leaves no ink.
    const QRgb background = image.pixel(cell.left() + 1, cell.bottom() - 1);
    Ink ink;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < qGray(background) - 60) {
                if (ink.first < 0)
                    ink.first = x - cell.left();
                ink.last = x - cell.left();
                break;
            }
    return ink;
}

} // namespace

TEST_F(GridColumns, EachFieldTypeGetsItsTypeAndAlignmentInCellsAndTitles)
{
    TfrmCorvanemain &w = StartWithTypes();
    TDataSet *data = w.GridDataSet();
    ASSERT_NE(data, nullptr);
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        const ColumnCase &column = Columns[c];
        EXPECT_EQ(data->Field(c)->FieldName(), column.name);
        EXPECT_EQ(data->Field(c)->DataType(), column.type) << column.name;
        // The alignment role may carry vertical flags, so only the horizontal bits are compared.
        const auto cell = Qt::Alignment(index(1, c).data(Qt::TextAlignmentRole).toInt());
        const auto title = Qt::Alignment(
            w.DBGrid1->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(cell & Qt::AlignHorizontal_Mask, column.alignment) << column.name;
        EXPECT_EQ(title & Qt::AlignHorizontal_Mask, column.alignment) << column.name;
    }
}

TEST_F(GridColumns, ShortValuesAreDrawnAgainstTheSideOfTheirAlignment)
{
    TfrmCorvanemain &w = StartWithTypes();
    TDBGrid &grid = *w.DBGrid1;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        // Scrolling the column into view and processing events makes the grabbed image show it at
        // its visual rectangle.
        grid.scrollTo(index(1, c));
        QApplication::processEvents();
        const QRect cell = grid.visualRect(index(1, c));
        const Ink ink = InkColumns(grid.viewport()->grab().toImage(), cell);
        const char *name = Columns[c].name;
        ASSERT_GE(ink.first, 0) << name << ": nothing drawn";
        // The glyphs' own side bearings may add a pixel or two to the margin.
        if (Columns[c].alignment == Qt::AlignRight) {
            // For a right-aligned value the space between the last inked column and the cell's
            // right edge must be the margin; ink in the right half rules out a value drawn from
            // the left.
            EXPECT_NEAR(cell.width() - 1 - ink.last, TDBGrid::CellTextMargin, 2) << name;
            EXPECT_GT(ink.first, cell.width() / 2) << name;
        } else {
            EXPECT_NEAR(ink.first, TDBGrid::CellTextMargin, 2) << name;
        }
    }
}

TEST_F(GridColumns, DefaultWidthsShowWholeValuesAtEveryGridFontAndSize)
{
    StartWithTypes();
    const char *fonts[] = {"mnuFontTahoma",  "mnuFontArial",      "mnuFontCalibri",
                           "mnuFontVerdana", "mnuFontCourierNew", "mnuFontLucidaSans"};
    const char *sizes[] = {"mnuFontSize08", "mnuFontSize10", "mnuFontSize12", "mnuFontSize14"};
    for (const char *font : fonts) {
        click(font);
        for (const char *size : sizes) {
            click(size);
            const QString what = QStringLiteral("%1 %2 (%3)")
                                     .arg(win().DBGrid1->font().family())
                                     .arg(win().DBGrid1->font().pointSize())
                                     .arg(QFontInfo(win().DBGrid1->font()).family());
            // Both rows are checked, the wide one and the short one, at each of the 24 font and
            // size pairs.
            ExpectRowFits(0, what);
            ExpectRowFits(1, what);
        }
    }
}

TEST_F(GridColumns, AValueWiderThanItsColumnKeepsItsSignAndShowsItIsCut)
{
    TfrmCorvanemain &w = StartWithTypes();
    TDBGrid &grid = *w.DBGrid1;
    // The default width holds 15 digits; a negative value of 15 digits needs one more.
    w.LiteConnection1->ExecSQL(QStringLiteral("UPDATE typed SET big = -987654321098765"));
    runSql(QStringLiteral("SELECT * FROM typed ORDER BY id DESC"));
    // Column 2 is "big" in Columns.
    const int big = 2;
    const QString value = index(0, big).data(Qt::DisplayRole).toString();
    ASSERT_EQ(value, "-987654321098765");
    const QRect cell = grid.visualRect(index(0, big));
    const QRect room = TDBGrid::CellTextRect(cell, Qt::AlignRight);
    const QFontMetrics metrics(grid.font(), grid.viewport());
    // A precondition: the value really is wider than the room, so the fitting below has something
    // to cut.
    ASSERT_GT(metrics.horizontalAdvance(value), room.width());

    // The cut text keeps the leading minus, ends in an ellipsis character and fits the room; a
    // value that already fits comes back unchanged.
    const QString shown = TDBGrid::FittedCellText(metrics, value, room.width());
    EXPECT_TRUE(shown.startsWith(u'-')) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), room.width());
    EXPECT_EQ(TDBGrid::FittedCellText(metrics, QStringLiteral("42"), room.width()), "42");

    // As drawn: the cell's first glyph is the sign, a short level dash (the
    // same one or two rows inked over its first columns), not a digit cut
    // by the cell's edge.
    grid.scrollTo(index(0, big));
    QApplication::processEvents();
    const QImage image = grid.viewport()->grab().toImage();
    const QRect drawn = grid.visualRect(index(0, big));
    const Ink ink = InkColumns(image, drawn);
    ASSERT_GE(ink.first, 0);
    // The background is sampled inside the bottom-right corner, away from the sign at the left.
    const QRgb background = image.pixel(drawn.right() - 1, drawn.bottom() - 1);
    // Lists, for a column x counted from the cell's left edge, the rows whose pixels count as ink.
    const auto inkRows = [&](int x) {
        QList<int> rows;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            if (qGray(image.pixel(drawn.left() + x, y)) < qGray(background) - 60)
                rows.append(y);
        return rows;
    };
    const QList<int> first = inkRows(ink.first);
    // A minus is one or two rows thick; the next two columns inked in the same rows show a level
    // dash, where a digit cut at the edge would vary from column to column.
    EXPECT_LE(first.size(), 2);
    for (int x = ink.first + 1; x <= ink.first + 2; ++x)
        EXPECT_EQ(inkRows(x), first) << "column " << x << " of the cell";
}
