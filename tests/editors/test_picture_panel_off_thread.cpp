// Every picture decode of the panel, the Import and the Export runs off the
// window's thread, whatever the format: held back at a gate, the decode leaves
// the window serving its events; a move, Esc or the window's end abandons it;
// let go, it shows or stores its picture as always. Export needs no decode.
#include "test_picture_panel_support.h"

#include "support/DecoderGate.h"
#include "support/EventServed.h"
#include "support/JpegXrFixtures.h"
#include "support/ProcessCensus.h"

#include "editors/BlobPicture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Longer than any case holds a decoder back.
constexpr int HoldMs = 60 * 1000;

struct Format
{
    const char *name;
    QByteArray bytes;
    TWICImageFormat format;
    QString shown; // lblFormat's text
    QString size;  // lblPictureSize's text
};

} // namespace

// The window on a table of one picture of each format (rows 0 to 6) and two
// NULL values (rows 7 and 8), with the picture panel shown.
class OffThread : public PicturePanel
{
protected:
    static constexpr int NullRow = 7, OtherNullRow = 8;

    const QList<Format> formats = {
        {"JPEG XR", JpegXrBytes("bgr24.jxr"), TWICImageFormat::wifWMPhoto, "WDP", "20x14"},
        {"PNG", PictureBytes("PNG"), TWICImageFormat::wifPng, "PNG", "16x12"},
        {"JPEG", PictureBytes("JPEG", 40, 30), TWICImageFormat::wifJpeg, "JPEG", "40x30"},
        {"BMP", PictureBytes("BMP"), TWICImageFormat::wifBmp, "BMP", "16x12"},
        {"GIF", TinyGif(), TWICImageFormat::wifGif, "GIF", "1x1"},
        {"TIFF", PictureBytes("TIFF"), TWICImageFormat::wifTiff, "TIFF", "16x12"},
        {"ICO", PictureBytes("ICO"), TWICImageFormat::wifOther, "ICO or other format", "16x12"},
    };

    TfrmCorvanemain &StartWithEveryFormat()
    {
        // Named, as each case starts the window again.
        TfrmCorvanemain &w = Start({workFolder() + QStringLiteral("/formats.db3")});
        QStringList rows;
        for (const Format &f : formats)
            rows << QStringLiteral("('%1', %2)").arg(f.name, Hex(f.bytes));
        rows << "('null', NULL)" << "('null', NULL)";
        w.LiteConnection1->ExecSQL(
            QStringLiteral("DROP TABLE IF EXISTS pics;"
                           "CREATE TABLE pics(id INTEGER PRIMARY KEY, name VARCHAR(10), pic BLOB);"
                           "INSERT INTO pics(name, pic) VALUES %1;")
                .arg(rows.join(", ")));
        w.OpenTableInGrid(QStringLiteral("pics"));
        w.pnlPicturePanel->show();
        w.Splitter4->show();
        show(NullRow);
        return w;
    }
    // Every decode of the panel and of Import waits at the gate from now on.
    void HoldBack(DecoderGate &gate)
    {
        gate.HoldBack(win().Image1Picture->Loader(), HoldMs);
        gate.HoldBack(win().Image1Picture->Importer(), HoldMs);
    }
    // An event posted to the window is served while the decode waits.
    void ExpectTheWindowServesWhileItDecodes()
    {
        const auto type = QEvent::Type(QEvent::registerEventType());
        EventServed served(&win(), type);
        QCoreApplication::postEvent(&win(), new QEvent(type));
        ASSERT_TRUE(WaitUntil([&] { return served.served; }));
        EXPECT_TRUE(win().Image1Picture->Loading());
    }
    pid_t Decoder()
    {
        const pid_t shown = win().Image1Picture->Loader().Child();
        const pid_t imported = win().Image1Picture->Importer().Child();
        return std::max(shown, imported);
    }
};

TEST_F(OffThread, ThePanelAndImportDecodeEveryFormatWhileTheWindowServes)
{
    enum class Route { Panel, Import };
    enum class End { Decodes, Esc, Move, AnotherView, WindowEnds };
    const struct
    {
        const char *what;
        End end;
    } ends[] = {
        {"and the decode ends", End::Decodes},
        {"and Esc abandons it", End::Esc},
        {"and a move abandons it", End::Move},
        {"and another view abandons it", End::AnotherView},
        {"and the window ends", End::WindowEnds},
    };
    for (int row = 0; row < formats.size(); ++row) {
        const Format &f = formats[row];
        for (Route route : {Route::Panel, Route::Import}) {
            for (const auto &e : ends) {
                SCOPED_TRACE(std::string(f.name) +
                             (route == Route::Panel ? " in the panel " : " imported ") + e.what);
                TfrmCorvanemain &w = StartWithEveryFormat();
                auto gate = std::make_unique<DecoderGate>();
                HoldBack(*gate);
                if (route == Route::Panel) {
                    select(row);
                    EXPECT_EQ(w.lblFormat->text(), "");
                } else {
                    dialogs.answers = {mrYes};
                    dialogs.files = {writeFile(QStringLiteral("picture.%1").arg(row), f.bytes)};
                    click("btnPictImport");
                    EXPECT_TRUE(pic()->IsNull()) << "the field waits for the decode";
                }
                EXPECT_TRUE(w.Image1Picture->Empty());
                ASSERT_TRUE(w.Image1Picture->Loading());
                ExpectTheWindowServesWhileItDecodes();
                const pid_t decoder = f.format == TWICImageFormat::wifWMPhoto ? Decoder() : 0;
                switch (e.end) {
                case End::Decodes:
                    gate->Open();
                    ASSERT_TRUE(pictureDone());
                    EXPECT_EQ(w.lblFormat->text(), f.shown);
                    EXPECT_EQ(w.lblPictureSize->text(), f.size);
                    EXPECT_FALSE(w.Image1Picture->Empty());
                    EXPECT_EQ(pic()->AsBytes(), f.bytes);
                    break;
                case End::Esc:
                case End::Move:
                    if (e.end == End::Esc) {
                        QWidget *focused = w.focusWidget();
                        QTest::keyClick(focused ? focused : &w, Qt::Key_Escape);
                    } else {
                        select(OtherNullRow);
                    }
                    EXPECT_FALSE(w.Image1Picture->Loading());
                    gate->Open();
                    // Nothing of the abandoned decode is left to come.
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(w.Image1Picture->Empty());
                    EXPECT_EQ(w.lblFormat->text(), "No picture detected.");
                    if (route == Route::Import) {
                        if (e.end == End::Move)
                            select(NullRow);
                        EXPECT_TRUE(pic()->IsNull()) << "the import left the field alone";
                    }
                    break;
                case End::AnotherView:
                    runSql(QStringLiteral("SELECT count(*) AS untouched FROM pics"
                                          " WHERE id = %1 AND pic IS NULL")
                               .arg(NullRow + 1));
                    EXPECT_FALSE(w.Image1Picture->Loading());
                    gate->Open();
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(w.Image1Picture->Empty());
                    EXPECT_EQ(data().FieldByName("untouched")->AsInteger(), 1);
                    break;
                case End::WindowEnds:
                    Discard();
                    gate->Open();
                    QCoreApplication::processEvents();
                    break;
                }
                gate.reset();
                if (decoder) {
                    EXPECT_FALSE(ChildProcesses().contains(decoder));
                }
            }
        }
    }
}

// Export takes the file type from the bytes: it writes them while the
// panel's decode of the same value is still held back, neither waiting for it
// nor decoding the value again.
TEST_F(OffThread, ExportNeitherDecodesNorWaitsForTheDecode)
{
    for (int row = 0; row < formats.size(); ++row) {
        const Format &f = formats[row];
        SCOPED_TRACE(f.name);
        TfrmCorvanemain &w = StartWithEveryFormat();
        DecoderGate gate;
        HoldBack(gate);
        select(row);
        ASSERT_TRUE(w.Image1Picture->Loading());
        const QString target = workFolder() + QStringLiteral("/export.%1").arg(row);
        dialogs.clear();
        dialogs.files = {target};
        click("btnPictExport");
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.last().file.filter, PictureExportFilter(f.format));
        EXPECT_EQ(readFile(target), f.bytes);
        EXPECT_TRUE(w.Image1Picture->Loading());
        gate.Open();
        ASSERT_TRUE(pictureDone());
        EXPECT_EQ(w.lblFormat->text(), f.shown);
    }
}
