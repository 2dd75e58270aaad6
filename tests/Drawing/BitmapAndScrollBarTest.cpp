// Bitmaps loaded from the support folder's button pictures and drawn
// stretched, and the page element's scroll bar keeping its position while
// the platform's bar comes and goes.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "CWinSmartScrollBar.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUIRect.h"
#include "GXBitmap.h"
#include "GXDrawingContext.h"
#include "GXScrollBar.h"
#include "RecordingDC.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// Gives the tests button pictures on disk and a way to look at drawn pixels. SavePicture writes
// into the folder LoadButtonBitmap reads from, and Drawn renders a loaded bitmap through a real
// painter, so the results can be checked pixel by pixel.
class Bitmaps : public BrainFixture
{
protected:
    // A picture of the size, in one colour, among the button pictures.
    std::wstring SavePicture(const std::wstring& name, int width, int height, QColor color)
    {
        // The folder name comes from the string table, so the pictures land where LoadButtonBitmap
        // looks for them by bare name.
        const std::filesystem::path folder = std::filesystem::path(SupportFolder()) /
                                             GTextUtils::GetStringByKey(L"ZUZI_BUTTON_BITMAP_FOLDER_NAME");
        // QImage::save does not create folders, so the folder has to exist first. A folder left by
        // an earlier call is accepted.
        std::filesystem::create_directories(folder);
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        const std::filesystem::path path = folder / name;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed save is
        // only recorded and the test goes on.
        EXPECT_TRUE(picture.save(QString::fromStdWString(path.wstring()), "PNG"));
        return path.wstring();
    }

    // A white 200 x 200 image at 72 pixels per inch with the bitmap drawn
    // into the logical rectangle.
    QImage Drawn(GXBitmap& bitmap, const GRealRect& rect, const GRealPoint& offset = GRealPoint())
    {
        // The format has no alpha channel, so pixel() returns opaque values that compare directly
        // with qRgb. A new QImage holds undefined pixels, hence the fill.
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        // Both axes map 200 / 72 logical units to 200 pixels, so one unit is 72 pixels and 0.25
        // becomes pixel 18.
        context.SetTransformation(GRealRect(0, 0, 200 / 72.0, 200 / 72.0), GRealRect(0, 0, 200, 200));
        context.mDeviceContext = &device;
        // The offset is in logical units too: 0.5 shifts the drawing by 36 pixels.
        context.mOriginOffset = offset;
        bitmap.XDraw(&context, rect);
        // The painter has to let go of the image before the image is handed to the caller.
        painter.end();
        return image;
    }
};

TEST_F(Bitmaps, APictureFillsTheRectangleItIsDrawnInto)
{
    // The picture is twice as wide as high, so drawing it into a square shows whether it is
    // stretched.
    SavePicture(L"wide.png", 96, 48, Qt::red);
    std::unique_ptr<GXBitmap> bitmap(GXBitmap::LoadButtonBitmap(L"wide", L".png"));
    ASSERT_TRUE(bitmap->HasImage());
    EXPECT_EQ(96u, bitmap->GetWidth());
    EXPECT_EQ(48u, bitmap->GetHeight());

    RecordingDC recorder;
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    context.mDeviceContext = &recorder;
    // One picture pixel counts as one device pixel. At 72 pixels per unit, 96 x 48 pixels are
    // 1.333 x 0.667 units.
    const GRealPoint size = bitmap->GetLogicalSize(&context);
    EXPECT_DOUBLE_EQ(96 / 72.0, size.x);
    EXPECT_DOUBLE_EQ(48 / 72.0, size.y);

    // 2 x 2 inches from (0.25, 0.5): the aspect ratio gives way.
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const struct
    {
        const char* name;
        GRealPoint offset;
        // The expected corner in pixels is (rectangle origin + offset) * 72: 0.25 * 72 = 18 and
        // 0.5 * 72 = 36, or 0.75 * 72 = 54 on both axes once the offset is added.
        int left, top;
    } cases[] = {{"at the rectangle", GRealPoint(), 18, 36},
                 {"moved by the offset", GRealPoint(0.5, 0.25), 54, 54}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QImage image = Drawn(*bitmap, GRealRect(0.25, 0.5, 2.25, 2.5), c.offset);
        EXPECT_EQ(red, image.pixel(c.left, c.top));
        // Two units are 144 pixels, so the last covered pixel is at +143 and the first free one at
        // +144. With the ratio kept, the picture would be only 72 pixels high and this corner
        // would stay white.
        EXPECT_EQ(red, image.pixel(c.left + 143, c.top + 143));
        EXPECT_EQ(red, image.pixel(c.left + 72, c.top + 100));
        EXPECT_EQ(white, image.pixel(c.left - 1, c.top + 72));
        EXPECT_EQ(white, image.pixel(c.left + 72, c.top - 1));
        EXPECT_EQ(white, image.pixel(c.left + 144, c.top + 72));
        EXPECT_EQ(white, image.pixel(c.left + 72, c.top + 144));
    }
}

TEST_F(Bitmaps, AMissingOrUnreadableFileGivesAnEmptyBitmap)
{
    const std::wstring garbage = SavePicture(L"garbage.png", 4, 4, Qt::red);
    // The valid picture is cut to nothing and replaced by text, so the file exists but cannot be
    // decoded. The temporary stream closes at the end of the statement, before the file is loaded.
    std::ofstream(std::filesystem::path(garbage), std::ios::binary | std::ios::trunc) << "not a picture";
    const QRgb white = qRgb(255, 255, 255);
    for (const wchar_t* name : {L"missing", L"garbage"})
    {
        SCOPED_TRACE(name[0] == L'm' ? "missing" : "garbage");
        std::unique_ptr<GXBitmap> bitmap(GXBitmap::LoadButtonBitmap(name, L".png"));
        EXPECT_FALSE(bitmap->HasImage());
        EXPECT_EQ(0u, bitmap->GetWidth());
        EXPECT_EQ(0u, bitmap->GetHeight());
        // The context is complete here, so a size of 0 can only come from the empty bitmap.
        RecordingDC recorder;
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        context.mDeviceContext = &recorder;
        EXPECT_EQ(0.0, bitmap->GetLogicalSize(&context).x);
        EXPECT_EQ(0.0, bitmap->GetLogicalSize(&context).y);
        const QImage image = Drawn(*bitmap, GRealRect(0, 0, 2, 2));
        // The rectangle covers pixels 0 to 143, so (50, 50) would change if anything were drawn.
        EXPECT_EQ(white, image.pixel(50, 50));
    }
    // Without a context nothing is drawn and nothing fails.
    SavePicture(L"small.png", 4, 4, Qt::red);
    // Here the name carries its extension and the second argument is left out.
    std::unique_ptr<GXBitmap> bitmap(GXBitmap::LoadButtonBitmap(L"small.png"));
    EXPECT_TRUE(bitmap->HasImage());
    bitmap->XDraw(nullptr, GRealRect(0, 0, 1, 1));
    EXPECT_EQ(0.0, bitmap->GetLogicalSize(nullptr).x);
}

TEST(ScrollBar, KeepsItsPositionWhileThePlatformBarIsGone)
{
    GXScrollBar bar;
    // Before OSCreate there is no platform bar, and the position reads as 0.
    EXPECT_EQ(0u, bar.GetPosition());
    bar.OSCreate(nullptr, 101, false);
    bar.OSSetRange(0, 50, 10);
    bar.SetPosition(3);
    EXPECT_EQ(3u, bar.GetPosition());
    // Below 0 it stops at 0; above the range it goes on.
    EXPECT_EQ(0u, bar.ScrollBy(-5));
    EXPECT_EQ(0u, bar.GetPosition());
    // ScrollBy returns the new position, not the distance moved. 7 + 63 = 70 is accepted although
    // the range ends at 50.
    EXPECT_EQ(7u, bar.ScrollBy(7));
    EXPECT_EQ(70u, bar.ScrollBy(63));
    EXPECT_EQ(70u, bar.GetPosition());

    bar.SetPosition(12);
    bar.OSDestroy();
    EXPECT_FALSE(bar.HasPlatformBar());
    EXPECT_EQ(0u, bar.GetPosition()) << "no bar, no position, though one is kept";
    // Creating the bar again brings back the 12 set before OSDestroy, with no new call to
    // SetPosition.
    bar.OSCreate(nullptr, 101, true);
    EXPECT_EQ(12u, bar.GetPosition());
    bar.OSDestroy();
    // Destroying twice in a row has to be harmless.
    bar.OSDestroy();
    EXPECT_EQ(0u, bar.GetPosition());
}

TEST(ScrollBar, APositionAboveTheMaximumRaisesIt)
{
    CWinSmartScrollBar platform;
    platform.SetRange(0, 10, 4);
    platform.SetPosition(25);
    EXPECT_EQ(25u, platform.GetMaximum());
    EXPECT_EQ(25u, platform.GetPosition());
    // Moving back to 5 does not restore the old maximum of 10: once raised, it stays at 25.
    platform.SetPosition(5);
    EXPECT_EQ(25u, platform.GetMaximum());
}

TEST(ScrollBar, DrawsUnlessHiddenAndNeedsItsBarAndContext)
{
    RecordingDC recorder;
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    context.mDeviceContext = &recorder;
    // The bar draws for a page object.
    GUIRect owner(nullptr);
    // The bar is declared after its owner and so is destroyed before it, which keeps the owner
    // pointer given to OSCreate valid throughout.
    GXScrollBar bar;
    bar.OSCreate(&owner, 100, true);
    bar.OSSetBounds(&context, GRealRect(1, 1, 4, 1.2));
    bar.OSSetRange(0, 100, 20);
    bar.OSDraw(&context);
    EXPECT_FALSE(recorder.mCalls.empty());

    // The calls of the visible bar are dropped, so that anything recorded from here on comes from
    // the hidden one.
    recorder.mCalls.clear();
    bar.SetHidden(true);
    bar.OSDraw(&context);
    bar.OSDrawingHook(&context);
    EXPECT_TRUE(recorder.mCalls.empty());

    // This bar never went through OSCreate, so setting its bounds has to assert.
    GXScrollBar bare;
    EXPECT_ASSERTION(bare.OSSetBounds(&context, GRealRect(1, 1, 4, 1.2)), "GXScrollBar::OSSetBounds");
    // The bar is still hidden at this point, so a null context asserts even when nothing would be
    // drawn.
    EXPECT_ASSERTION(bar.OSDraw(nullptr), "GXScrollBar::OSDraw");
}
} // namespace
