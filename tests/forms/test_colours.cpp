// The BLOB editor draws its form's text in light yellow; that colour belongs
// to the form's own texts and must never reach a button's caption.
#include "support/MainWindowFixture.h"

#include "forms/TfrmBlob.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QColor>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// The contrast ratio of two colours as the accessibility guidelines define it:
// 1 for equal colours, 21 for black on white.
double Contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using BlobEditorColours = MainWindowFixture;

} // namespace

TEST(ContrastRatio, KnownPairs)
{
    EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(Contrast(Qt::gray, Qt::gray), 1.0, 0.01);
    EXPECT_LT(Contrast(QColor(0xFF, 0xFF, 0xA9), QColor(0xEF, 0xEF, 0xEF)), 1.5);
}

TEST_F(BlobEditorColours, ButtonCaptionsAreReadableAndTheLabelsStayBlack)
{
    TfrmCorvanemain &w = Start();
    TfrmBlob *f = w.frmBlob;
    ASSERT_NE(f, nullptr);
    // The form's own text colour stays as designed.
    EXPECT_EQ(f->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xA9));
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             f->btLoad, f->btSave, f->btClear, f->btOk, f->btCancel, f->btnCopyFileName}) {
        const QPalette p = b->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            EXPECT_GE(Contrast(p.color(group, QPalette::ButtonText),
                               p.color(group, QPalette::Button)),
                      4.5)
                << b->objectName().toStdString();
    }
    for (QLabel *label : {f->lblFileName, f->lSize, f->lblFileImported})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}
