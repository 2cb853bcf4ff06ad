#include "platform/ui/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// True when every character takes the same advance: a narrow and a wide
// letter run to the same length.
bool Monospaced(const QFont &font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii")) ==
           metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMM"));
}

// The dark pixels of a text drawn black on white: a measure of its strokes' weight.
int Ink(const QFont &font, const QString &text)
{
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 10, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(5, 30, text);
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// Takes a family's substitutes away for one test and puts them back after it.
class WithoutSubstitutes
{
public:
    explicit WithoutSubstitutes(const QString &family)
        : m_family(family), m_saved(QFont::substitutes(family))
    {
        QFont::removeSubstitutions(family);
    }
    ~WithoutSubstitutes() { QFont::insertSubstitutions(m_family, m_saved); }

private:
    QString m_family;
    QStringList m_saved;
};

} // namespace

// The test programs install the substitutes at start, as the program does.
TEST(Fonts, WindowsNamesAreDrawnInTheirDebianFaces)
{
    const struct { const char *windows; const char *debian; bool monospaced; } cases[] = {
        {"Tahoma", "Tahoma", false},   // the metric twin of fonts-wine
        {"Calibri", "Carlito", false},
        {"Arial", "Liberation Sans", false},
        {"Courier New", "Liberation Mono", true},
        {"Lucida Console", "DejaVu Sans Mono", true},
        {"Verdana", "DejaVu Sans", false},
        {"MS Sans Serif", "Liberation Sans", false},
    };
    for (const auto &c : cases) {
        const QFont font(QString::fromLatin1(c.windows), 10);
        EXPECT_EQ(font.family().toStdString(), c.windows) << "the name stays";
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.debian) << c.windows;
        EXPECT_EQ(Monospaced(font), c.monospaced) << c.windows;
    }
}

TEST(Fonts, EveryWindowsNameUsedHasARow)
{
    QStringList names;
    for (const FontSubstitute &row : WindowsFontSubstitutes()) {
        names << row.family;
        EXPECT_FALSE(row.substitutes.isEmpty()) << row.family.toStdString();
        // Qt keeps the names in lower case.
        QStringList expected;
        for (const QString &substitute : row.substitutes)
            expected << substitute.toLower();
        EXPECT_EQ(QFont::substitutes(row.family), expected) << row.family.toStdString();
    }
    for (const char *name : {"Tahoma", "Verdana", "Calibri", "Arial", "MS Sans Serif",
                             "Courier New", "Lucida Console"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST(Fonts, InstallingAgainChangesNothing)
{
    const QStringList before = QFont::substitutes(QStringLiteral("Lucida Console"));
    InstallFontSubstitutes();
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Lucida Console")), before);
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Tahoma"), 8)).family().toStdString(), "Tahoma");
}

TEST(Fonts, MonospacedFontKeepsTheNameAndFallsBackToAMonospacedFace)
{
    const QFont lucida = MonospacedFont(QStringLiteral("Lucida Console"), 12);
    EXPECT_EQ(lucida.family().toStdString(), "Lucida Console");
    EXPECT_EQ(lucida.pointSize(), 12);
    EXPECT_TRUE(Monospaced(lucida));

    // Without any substitute the face is still a monospaced one.
    WithoutSubstitutes none(QStringLiteral("Lucida Console"));
    EXPECT_TRUE(Monospaced(MonospacedFont(QStringLiteral("Lucida Console"), 10)));
    EXPECT_TRUE(Monospaced(MonospacedFont(QStringLiteral("No Such Console Face"), 10)));
    EXPECT_FALSE(Monospaced(QFont(QStringLiteral("No Such Console Face"), 10)));
}

TEST(Fonts, BoldTahomaIsDrawnWithHeavierStrokes)
{
    // The "Hide" button and the bold grid titles are Tahoma 8 in bold.
    for (int size : {8, 10}) {
        QFont regular(QStringLiteral("Tahoma"), size);
        QFont bold = regular;
        bold.setBold(true);
        const QString text = QStringLiteral("Hide COMMIT ROLLBACK");
        EXPECT_GT(Ink(bold, text), Ink(regular, text) * 5 / 4) << size;
    }
}
