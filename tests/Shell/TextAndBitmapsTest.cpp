// The window layer's text, colour, font and bitmap functions, the sensor
// button's painter and the scoped device-context savers.
#include "AssertionTesting.h"
#include "OverriddenStringTables.h"
#include "TestFolder.h"

#include "CPainterDC.h"
#include "GDrawing.h"
#include "GFontSpec.h"
#include "GUtils.h"
#include "GXColor.h"
#include "PlatformDrawItem.h"
#include "WUtils.h"
#include "stSetBrush.h"
#include "stSetPen.h"
#include "stSetROP.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// qRgb sets alpha to 255, as pixel() does for an RGB32 image, so whole values can be compared.
const QRgb kWhite = qRgb(255, 255, 255);

// An image of white pixels with a device context drawing on it.
struct Canvas
{
    // The image is the first member and so exists before the painter is opened on it in the body.
    explicit Canvas(int width = 120, int height = 80) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        // The painter keeps the address of the image member, so a Canvas must stay where it was
        // built and not be moved.
        painter = std::make_unique<QPainter>(&image);
        dc = std::make_unique<CPainterDC>(painter.get());
    }
    // The image as drawn so far.
    QImage Done()
    {
        // The context draws through the painter and the painter on the image, so they are closed
        // in that order before the image is handed out. Both pointers are null afterwards:
        // anything a test wants to read from them has to be read before this call.
        dc.reset();
        painter.reset();
        return image;
    }

    // The order of these members matters twice: the image is built before the painter needs it,
    // and without a call to Done the context is destroyed first and the image last.
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<CPainterDC> dc;
};

CDC::Font DefaultFont(double pixels = 13.0)
{
    CDC::Font font;
    font.family = GDrawing::OSDefaultFontName();
    // The size is in pixels, not points, so the tests do not depend on the screen's resolution.
    font.pixelSize = pixels;
    return font;
}

// The box of the pixels that are not white; empty when all are.
QRect Inked(const QImage& image)
{
    // The mask drops alpha, so only the three colour bytes decide. Any tint counts, even the
    // palest edge of a smoothed glyph.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (kWhite & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

std::vector<QPoint> InkedPixels(const QImage& image)
{
    // The pixels come out row by row and from left to right within a row.
    std::vector<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (kWhite & 0xFFFFFF))
                pixels.emplace_back(x, y);
    return pixels;
}

TEST(ColourConversion, TakesTheHighByteAndRepeatsTheByteBack)
{
    // Channels have 16 bits here and 8 in the device colour: 0x8080 becomes 0x80, and repeating
    // that byte gives 0x8080 again. The alpha of 0x1234 and the index of 7 have no place in the
    // device colour, so they come back as 0xFFFF and 0.
    const GXColor color(0xFFFF, 0x8080, 0x0000, 0x1234, 7);
    const PlatformRGB device = WUtils::GXColorToCOLORREF(color);
    EXPECT_EQ(0xFF, device.red);
    EXPECT_EQ(0x80, device.green);
    EXPECT_EQ(0x00, device.blue);
    const GXColor back = WUtils::COLORREFToGXColor(device);
    EXPECT_EQ(0xFFFF, back.red);
    EXPECT_EQ(0x8080, back.green);
    EXPECT_EQ(0x0000, back.blue);
    EXPECT_EQ(0xFFFF, back.alpha);
    EXPECT_EQ(0, back.standardIndex);
    // A colour whose low bytes differ loses them.
    EXPECT_EQ(0x12, WUtils::GXColorToCOLORREF(GXColor(0x12FF, 0, 0)).red);
}

TEST(WideCharacters, AreThoseAboveU0100)
{
    // U+0100 itself still counts as narrow and U+0101 is the first wide character. One wide
    // character at the end of plain text is enough.
    const struct
    {
        std::wstring text;
        bool wide;
    } cases[] = {
        {L"", false}, {L"plain", false}, {std::wstring(L"a") + wchar_t(0x00FF), false},
        {std::wstring(1, wchar_t(0x0100)), false}, {std::wstring(L"x") + wchar_t(0x0101), true},
        {std::wstring(L"Hebrew ") + wchar_t(0x05D0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.wide, WUtils::HasWideCharacters(c.text)) << c.text.size();
}

TEST(DottedLines, SetEveryOtherPixelOfStraightLinesOnly)
{
    // The dots sit on even coordinates wherever the line starts: from 3 to 9 and from 4 to 8 both
    // give 4, 6 and 8, and the second shows that the end point belongs to the line. A slanted
    // line, or one given from bottom to top, draws nothing.
    const struct
    {
        int x1, y1, x2, y2;
        std::vector<QPoint> pixels;
    } cases[] = {
        {5, 3, 5, 9, {{5, 4}, {5, 6}, {5, 8}}},
        {5, 4, 5, 8, {{5, 4}, {5, 6}, {5, 8}}},
        {2, 7, 7, 7, {{2, 7}, {4, 7}, {6, 7}}},
        {3, 7, 3, 7, {}},
        {2, 2, 9, 9, {}},
        {5, 9, 5, 3, {}},
    };
    for (const auto& c : cases)
    {
        Canvas canvas(16, 16);
        WUtils::DrawDottedLine(canvas.dc.get(), c.x1, c.y1, c.x2, c.y2, PlatformRGB{0, 0, 255});
        const QImage image = canvas.Done();
        std::vector<QPoint> pixels = InkedPixels(image);
        // QPoint has no order of its own, so row times 100 plus column serves as the key. It is
        // unique because the canvas is only 16 pixels wide. Sorting both lists makes the
        // comparison independent of the order in which the cases list their pixels.
        std::sort(pixels.begin(), pixels.end(), [](QPoint a, QPoint b) { return a.x() + 100 * a.y() < b.x() + 100 * b.y(); });
        std::vector<QPoint> expected = c.pixels;
        std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) { return a.x() + 100 * a.y() < b.x() + 100 * b.y(); });
        EXPECT_EQ(expected, pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        for (const QPoint& p : pixels)
            EXPECT_EQ(qRgb(0, 0, 255), image.pixel(p));
    }
}

TEST(UnicodeFontFace, IsTheFirstInstalledOfTheTwoConfigured)
{
    OverriddenStringTables tables("ZUZI_WINDOWS_UNICODE_FONTFACE \"First Face\"\n"
                                  "ZUZI_WINDOWS_SECONDARY_UNICODE_FONTFACE \"Second Face\"");
    // The second face is used only when the first is not installed. With neither installed, or
    // with no fonts at all, the answer is an empty name.
    const struct
    {
        std::vector<std::wstring> installed;
        std::wstring face;
    } cases[] = {
        {{L"Other", L"First Face", L"Second Face"}, L"First Face"},
        {{L"Other", L"Second Face"}, L"Second Face"},
        {{L"Other"}, L""},
        {{}, L""},
    };
    for (const auto& c : cases)
    {
        WUtils::SetInstalledFontNamesForTesting(&c.installed);
        EXPECT_EQ(c.face, WUtils::GetUnicodeFontFace()) << c.installed.size();
    }
    // The list set for testing is shared by the whole program, so it is taken away again. The next
    // test reads the fonts that are really installed.
    WUtils::SetInstalledFontNamesForTesting(nullptr);
}

TEST(InstalledFonts, AreScalableSortedAndListedOnce)
{
    // The bundled fonts are registered before the names are asked for, because the default font is
    // looked up among them below.
    WUtils::RegisterBundledFonts();
    const std::vector<std::wstring>& names = WUtils::GetInstalledFontNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Equal names stand next to each other in a sorted list, so finding no equal neighbours proves
    // that no name occurs twice. The binary search that follows relies on the sorting too.
    EXPECT_TRUE(std::adjacent_find(names.begin(), names.end()) == names.end());
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), GDrawing::OSDefaultFontName()));
    // Both calls must answer with the same vector, not with a new one each time.
    EXPECT_EQ(&names, &WUtils::GetInstalledFontNames());

    // The combo box takes the scalable families, the bundled one among them.
    QComboBox combo;
    // This entry has to disappear, which shows that filling replaces what the box held and does
    // not add to it.
    combo.addItem(QStringLiteral("stale"));
    WUtils::FillFontComboBox(&combo);
    EXPECT_EQ(-1, combo.findText(QStringLiteral("stale")));
    EXPECT_NE(-1, combo.findText(QString::fromStdWString(GDrawing::OSDefaultFontName())));
    std::vector<std::wstring> listed;
    // The answer is true although the family was not added, so it must not be read as a sign that
    // the name was listed.
    EXPECT_TRUE(WUtils::EnumTrueTypeFamilyProc(QStringLiteral("No Such Family 12345"), &listed));
    EXPECT_TRUE(listed.empty());
}

TEST(DrawText, MeasuresTheTextBrokenIntoTheRectanglesWidth)
{
    Canvas canvas;
    canvas.dc->SelectFont(DefaultFont());
    const std::wstring text = L"A sentence of several words that cannot stand on one line";
    // The width to break into is 110 - 10 = 100 pixels. The height of 380 is more than the text
    // needs, so the measured bottom comes from the text.
    const PlatformRect rect{10, 20, 110, 400};
    // DT_CALCRECT keeps the left and top of the rectangle and moves only its right and bottom to
    // fit the text.
    const PlatformRect measured =
        WUtils::DrawTextW(canvas.dc.get(), text, rect, WUtils::DT_CALCRECT | WUtils::DT_WORDBREAK, false);
    EXPECT_EQ(10, measured.left);
    EXPECT_EQ(20, measured.top);
    EXPECT_LE(measured.right - measured.left, 100);
    EXPECT_GT(measured.right - measured.left, 50);
    // The cast rounds the line height down, so three times this value is a lower bound for three
    // real lines.
    const int line = static_cast<int>(CPainterDC::MeasureFont(DefaultFont()).lineSpacing);
    EXPECT_GE(measured.bottom - measured.top, 3 * line);
    // Nothing is drawn while measuring.
    EXPECT_TRUE(Inked(canvas.Done()).isEmpty());

    // Drawn with breaks, the ink stays inside the width.
    Canvas drawn(200, 200);
    drawn.dc->SelectFont(DefaultFont());
    // Without DT_CALCRECT the rectangle comes back as it was given, whatever room the text took.
    const PlatformRect same = WUtils::DrawTextW(drawn.dc.get(), text, PlatformRect{0, 0, 100, 200},
                                                WUtils::DT_WORDBREAK, false);
    EXPECT_EQ((PlatformRect{0, 0, 100, 200}), same);
    const QRect ink = Inked(drawn.Done());
    EXPECT_LT(ink.right(), 100);
    // Only two lines are asked for, although the text breaks into at least three: the ink does not
    // cover the empty space above the first glyphs and below the last.
    EXPECT_GE(ink.height(), 2 * line);
}

TEST(DrawText, PlacesASingleLineByTheFormatInTheTextColour)
{
    // The limits are for a canvas 200 pixels wide. Centred text has to lie between 60 and 140,
    // around the middle at 100.
    const struct
    {
        unsigned format;
        int left, right;
    } cases[] = {
        {WUtils::DT_SINGLELINE, 0, 40},
        {WUtils::DT_SINGLELINE | WUtils::DT_CENTER, 60, 140},
        {WUtils::DT_SINGLELINE | WUtils::DT_RIGHT, 160, 200},
    };
    for (const auto& c : cases)
    {
        Canvas canvas(200, 40);
        canvas.dc->SelectFont(DefaultFont());
        canvas.dc->SetTextColor(PlatformRGB{200, 0, 0});
        WUtils::DrawTextW(canvas.dc.get(), L"Text", PlatformRect{0, 0, 200, 40}, c.format | WUtils::DT_VCENTER, false);
        const QImage image = canvas.Done();
        const QRect ink = Inked(image);
        EXPECT_GE(ink.left(), c.left) << c.format;
        EXPECT_LE(ink.right(), c.right) << c.format;
        // Vertically centred.
        EXPECT_NEAR(20, (ink.top() + ink.bottom()) / 2.0, 4.0) << c.format;
        // Smoothed edges are mixed with white and so are paler than the text colour. One pixel
        // close to the full red of 200 is enough.
        bool red = false;
        for (const QPoint& p : InkedPixels(image))
            red = red || (qRed(image.pixel(p)) > 150 && qGreen(image.pixel(p)) < 60);
        EXPECT_TRUE(red) << c.format;
    }
}

TEST(DrawText, RightAlignedTextGoesLeftWhenTheDefaultJustificationIsNotLeft)
{
    OverriddenStringTables tables("ZUZI_TEXT_JUSTIFICATION_DEFAULT \"center\"");
    // The justification is reset only after the table is replaced, so that it is read from the new
    // entry and not kept from an earlier test.
    WUtils::ResetTextJustificationForTesting();
    Canvas canvas(200, 40);
    canvas.dc->SelectFont(DefaultFont());
    WUtils::DrawTextW(canvas.dc.get(), L"Text", PlatformRect{0, 0, 200, 40},
                      WUtils::DT_SINGLELINE | WUtils::DT_RIGHT, false);
    // The same format put the text at 160 or beyond in the test above. Here it ends before 60.
    EXPECT_LT(Inked(canvas.Done()).right(), 60);
    // The justification read from the replaced table is dropped again, so it does not reach later
    // tests.
    WUtils::ResetTextJustificationForTesting();
}

TEST(DrawTextDeathTest, NeedsAFontAndALayout)
{
    // No font has been selected into the context here. The format is a valid one, so the font is
    // the only thing amiss.
    EXPECT_ASSERTION(
        {
            Canvas canvas;
            WUtils::DrawTextW(canvas.dc.get(), L"x", PlatformRect{0, 0, 50, 50}, WUtils::DT_SINGLELINE, false);
        },
        "WUtils::DrawTextW");
    // The font is selected this time, but DT_CENTER comes with neither DT_SINGLELINE nor
    // DT_WORDBREAK, so the format does not say how lines are laid out.
    EXPECT_ASSERTION(
        {
            Canvas canvas;
            canvas.dc->SelectFont(DefaultFont());
            WUtils::DrawTextW(canvas.dc.get(), L"x", PlatformRect{0, 0, 50, 50}, WUtils::DT_CENTER, false);
        },
        "WUtils::DrawTextW");
}

TEST(MeasureTextsWidth, IsTheJoinedWidthAndTheGapsBetween)
{
    Canvas canvas;
    canvas.dc->SelectFont(DefaultFont());
    // With no texts the width is 0, and the gap of 7 is not counted.
    EXPECT_EQ(0, MeasureTextsWidth(canvas.dc.get(), 7, {}));
    double width = 0.0;
    double height = 0.0;
    canvas.dc->MeasureText(DefaultFont(), L"LabelUnit", &width, &height);
    const int joined = MeasureTextsWidth(canvas.dc.get(), 0, {L"LabelUnit"});
    EXPECT_NEAR(width, joined, 1.0);
    EXPECT_EQ(joined + 7, MeasureTextsWidth(canvas.dc.get(), 7, {L"Label", L"Unit"}));
    // Three texts have two gaps, 2 * 7 = 14. The match is exact because the texts are joined
    // before they are measured: rounding each part by itself could add up to a different width.
    EXPECT_EQ(joined + 14, MeasureTextsWidth(canvas.dc.get(), 7, {L"Lab", L"el", L"Unit"}));
}

TEST(RotatedText, TurnsAboutItsRightHandMiddle)
{
    for (double angle : {0.0, 90.0})
    {
        Canvas canvas(200, 200);
        canvas.dc->SelectFont(DefaultFont());
        // The point (100, 100) is the middle of the text's right edge. At 0 degrees the ink ends
        // there at x 100. At 90 degrees it turns anticlockwise about the same point, so the end of
        // the text lies at the top, near y 99, and the rest hangs below.
        WUtils::DrawRotatedText(canvas.dc.get(), 100, 100, L"Velocity", GXColor(0, 0, 0xFFFF), angle);
        const QImage image = canvas.Done();
        image.save(QString::fromStdString(std::string(::testing::TempDir()) + "rotated-" +
                                          std::to_string(static_cast<int>(angle)) + ".png"));
        const QRect ink = Inked(image);
        ASSERT_FALSE(ink.isEmpty());
        if (angle == 0.0)
        {
            EXPECT_GT(ink.width(), ink.height());
            EXPECT_NEAR(100, ink.right(), 3);
            EXPECT_NEAR(99, (ink.top() + ink.bottom()) / 2.0, 4);
        }
        else
        {
            // Reading upwards: the end of the text at the top.
            EXPECT_GT(ink.height(), ink.width());
            EXPECT_NEAR(99, ink.top(), 3);
            EXPECT_NEAR(100, (ink.left() + ink.right()) / 2.0, 4);
        }
        // Every inked pixel must have exactly the text colour, so the glyph edges may not be
        // blended with the white ground.
        for (const QPoint& p : InkedPixels(image))
            EXPECT_EQ(qRgb(0, 0, 255), image.pixel(p));
    }
}

TEST(FontFromSpec, SizesForTheScreenOrTheDevice)
{
    // Without a context there is no font at all. Without a spec but with a context there is one,
    // as the end of this test shows.
    EXPECT_EQ(nullptr, WUtils::CreateFontFromSpec(nullptr, nullptr, false, 0.0));
    Canvas canvas;
    GFontSpec spec;
    spec.size = 18;
    spec.styles.bold = true;
    spec.styles.strikeout = true;
    spec.SetFontName(GDrawing::OSDefaultFontName());
    // The resolution is a global value, so it is kept here and put back at the end for the other
    // tests.
    const double screen = GDrawing::sScreenPixelsPerInch;
    // At 96 pixels per inch a size of 18 points gives 18 * 96 / 72 = 24 pixels.
    GDrawing::sScreenPixelsPerInch = 96.0;
    std::unique_ptr<CDC::Font> font = WUtils::CreateFontFromSpec(canvas.dc.get(), &spec, false, 0.0);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(24.0, font->pixelSize);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_TRUE(font->strikeout);
    EXPECT_EQ(GDrawing::OSDefaultFontName(), font->family);
    font = WUtils::CreateFontFromSpec(canvas.dc.get(), &spec, true, 0.0);
    // For the device the size goes through the page scale as 18 / 72 = 0.25 and does not use the
    // screen's resolution.
    EXPECT_EQ(GDrawing::PageToDevice(18 / 72.0, false), font->pixelSize);
    // Without a spec: the default font at the default size.
    font = WUtils::CreateFontFromSpec(canvas.dc.get(), nullptr, false, 0.0);
    // At 96 pixels per inch, 16 pixels correspond to a default size of 12 points.
    EXPECT_EQ(16.0, font->pixelSize);
    EXPECT_FALSE(font->bold);
    GDrawing::sScreenPixelsPerInch = screen;
}

TEST(Bitmaps, AreCopiedStretchedAndKeyedByColour)
{
    // 2 x 2: red, magenta (the key), green, blue.
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(255, 0, 255));
    bitmap.setPixel(0, 1, qRgb(0, 255, 0));
    bitmap.setPixel(1, 1, qRgb(0, 0, 255));
    const PlatformRGB key{255, 0, 255};

    Canvas canvas(20, 20);
    // The last two numbers are the size to copy, 1 x 2, and they cut the bitmap off without
    // scaling it. Only the red and green column arrives.
    WUtils::DrawBitmap(canvas.dc.get(), bitmap, 1, 1, 1, 2);
    WUtils::StretchBitmap(canvas.dc.get(), bitmap, 4, 1, 4, 4, 2, 2);
    // These unusual colours show what the two transparent functions do to the context. The
    // stretching one puts them back, while the plain one leaves white and black behind, so a
    // caller that needs its own colours must set them again afterwards.
    canvas.dc->SetBkColor(PlatformRGB{1, 2, 3});
    canvas.dc->SetTextColor(PlatformRGB{4, 5, 6});
    WUtils::StretchTransparentBitmap(canvas.dc.get(), bitmap, 10, 1, 4, 4, key);
    EXPECT_EQ((PlatformRGB{1, 2, 3}), canvas.dc->GetBkColor());
    EXPECT_EQ((PlatformRGB{4, 5, 6}), canvas.dc->GetTextColor());
    WUtils::DrawTransparentBitmap(canvas.dc.get(), bitmap, 16, 1, key);
    EXPECT_EQ((PlatformRGB{255, 255, 255}), canvas.dc->GetBkColor());
    EXPECT_EQ((PlatformRGB{0, 0, 0}), canvas.dc->GetTextColor());
    WUtils::DrawBitmap(canvas.dc.get(), QImage(), 1, 10, 5, 5);
    const QImage image = canvas.Done();
    // The top-left column only.
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(1, 1));
    EXPECT_EQ(qRgb(0, 255, 0), image.pixel(1, 2));
    EXPECT_EQ(kWhite, image.pixel(2, 1));
    // Each pixel two by two.
    EXPECT_EQ(qRgb(255, 0, 255), image.pixel(7, 2));
    // The pixel (7, 4) lies 3 right of and 3 below the corner (4, 1). Halved, that is column 1,
    // row 1 of the bitmap: blue. In the same way (7, 2) comes from column 1, row 0, and is magenta
    // because this function knows no key.
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(7, 4));
    // The key shows what was there.
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(11, 2));
    // The canvas began white, so white here means that the key pixel was left out and not painted.
    EXPECT_EQ(kWhite, image.pixel(12, 1));
    EXPECT_EQ(kWhite, image.pixel(13, 2));
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(13, 4));
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(16, 1));
    EXPECT_EQ(kWhite, image.pixel(17, 1));
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(17, 2));
    // The null bitmap drew nothing.
    EXPECT_TRUE(Inked(image.copy(0, 10, 20, 10)).isEmpty());
}

TEST(Bitmaps, StretchingThroughThePixelsAnswersWhetherItDrew)
{
    // Neither pixel is white, so whatever is drawn from this bitmap counts as ink.
    QImage bitmap(2, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 0, 255));
    const struct
    {
        QImage bitmap;
        int width, height;
        bool drawn;
    } cases[] = {
        {bitmap, 4, 2, true},
        {bitmap, 0, 2, false},
        {bitmap, 4, 0, false},
        // No pixels to read: the caller draws its own instead.
        {QImage(), 4, 2, false},
    };
    for (const auto& c : cases)
    {
        Canvas canvas(10, 10);
        EXPECT_EQ(c.drawn, WUtils::StretchBitmapBits(canvas.dc.get(), c.bitmap, 1, 1, c.width, c.height))
            << c.width << "x" << c.height;
        const QImage image = canvas.Done();
        // The answer and the canvas must agree: false also promises that nothing was painted.
        EXPECT_EQ(c.drawn, !Inked(image).isEmpty());
        if (c.drawn)
        {
            // Stretched from 2 x 1 to 4 x 2 at (1, 1), each pixel covers two by two: red takes
            // columns 1 and 2, blue columns 3 and 4.
            EXPECT_EQ(qRgb(255, 0, 0), image.pixel(2, 2));
            EXPECT_EQ(qRgb(0, 0, 255), image.pixel(3, 1));
        }
    }
}

TEST(SensorPictures, ComeFromTheProgramThenTheFolderThenTheNoImagePicture)
{
    const QImage noImage(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/SENSOR_NOIMAGE.png"));
    // Two null images compare equal, so without this check a picture that cannot be loaded could
    // let the comparisons below pass.
    ASSERT_FALSE(noImage.isNull());
    TestFolder folder;
    // The size of 3 x 5 is the mark by which the test recognises its own picture.
    QImage own(3, 5, QImage::Format_RGB32);
    own.fill(Qt::red);
    // The file name is SENSOR_ followed by the sensor's name and .png, while the lookup below
    // passes the bare name TestProbe.
    ASSERT_TRUE(own.save(QString::fromStdString(folder.Narrow("SENSOR_TestProbe.png"))));
    // The configured folder is taken relative to the support folder, so the test folder's path is
    // turned into one that starts from there.
    const std::string relative =
        std::filesystem::relative(folder.Path(), std::filesystem::path(GUtils::OSGetSupportFolder())).string();
    OverriddenStringTables tables("ZUZI_SENSOR_BITMAP_FILE_SUBDIR \"" + relative + "\"");

    EXPECT_EQ(noImage, WUtils::LoadSensorPicture(L"NoSuchSensor"));
    // An empty name is treated like an unknown one and gets the same substitute picture.
    EXPECT_EQ(noImage, WUtils::LoadSensorPicture(L""));
    const QImage found = WUtils::LoadSensorPicture(L"TestProbe");
    EXPECT_EQ(QSize(3, 5), found.size());
}

// The sensor button drawn in a state: its picture.
QImage DrawSensorButton(unsigned state)
{
    QPushButton button;
    // The button, the canvas and the item's rectangle must all have the same size, since the tests
    // read pixels counted from the edges at 60 and 44.
    button.resize(60, 44);
    Canvas canvas(60, 44);
    PlatformDrawItem item;
    item.dc = canvas.dc.get();
    item.item = PlatformRect{0, 0, 60, 44};
    item.state = state;
    WUtils::DrawSensorPictureButton(item, &button, L"NoSuchSensor");
    return canvas.Done();
}

TEST(SensorButton, ShowsPressedSunkenAndFocusOnlyAlone)
{
    QPushButton button;
    const QPalette palette = button.palette();
    const QRgb raisedCorner = palette.color(QPalette::Light).rgb();
    const QRgb sunkenCorner = palette.color(QPalette::Shadow).rgb();
    // The corner pixel tells raised from sunken only if the palette has different colours for the
    // two.
    ASSERT_NE(raisedCorner, sunkenCorner);
    const struct
    {
        unsigned state;
        bool sunken;
        bool focus;
    } cases[] = {
        {0, false, false},
        {PlatformDrawItem::ODS_SELECTED, true, false},
        {PlatformDrawItem::ODS_FOCUS, false, true},
        {PlatformDrawItem::ODS_SELECTED | PlatformDrawItem::ODS_FOCUS, true, false},
    };
    for (const auto& c : cases)
    {
        const QImage image = DrawSensorButton(c.state);
        image.save(QString::fromStdString(std::string(::testing::TempDir()) + "sensor-button-" +
                                          std::to_string(c.state) + ".png"));
        EXPECT_EQ(c.sunken ? sunkenCorner : raisedCorner, image.pixel(0, 0)) << c.state;
        // The focus frame 3 pixels in: every other pixel inverted against the
        // same button without focus.
        const QImage unfocused = DrawSensorButton(c.state & ~PlatformDrawItem::ODS_FOCUS);
        int inverted = 0;
        // The frame's top edge runs from x 3 to 56, which is 54 pixels, and every other one is
        // inverted: 27. Both pictures share the remaining state, so the focus is their only
        // difference. For a pressed button with focus the count must be 0.
        for (int x = 3; x < 57; ++x)
            inverted += image.pixel(x, 3) != unfocused.pixel(x, 3) ? 1 : 0;
        EXPECT_EQ(c.focus ? 27 : 0, inverted) << c.state;
        // The menu marker: white square, dark grey triangle.
        EXPECT_EQ(WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(41)).red, qRed(image.pixel(60 - 11, 44 - 11)));
        // The triangle is tested 8 pixels in from the right and bottom, at (52, 36), and the white
        // square around it 11 pixels in, at (49, 33).
        const PlatformRGB grey = WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(44));
        EXPECT_EQ(qRgb(grey.red, grey.green, grey.blue), image.pixel(60 - 8, 44 - 8)) << c.state;
    }
}

TEST(StateSavers, NestedPenSaversRestoreTheFirstPen)
{
    Canvas canvas;
    CDC::Pen first;
    first.color = PlatformRGB{1, 1, 1};
    canvas.dc->SetPen(first);
    {
        CDC::Pen red;
        red.color = PlatformRGB{255, 0, 0};
        // A saver sets its pen when built and puts the former one back when destroyed. Nested
        // savers must therefore end in reverse order, which the blocks ensure.
        stSetPen outer(canvas.dc.get(), red);
        {
            CDC::Pen blue;
            blue.color = PlatformRGB{0, 0, 255};
            blue.width = 3;
            stSetPen inner(canvas.dc.get(), blue);
            EXPECT_EQ(3, canvas.dc->GetPen().width);
            // The context keeps its own record of the pen and also sets it on the painter. Both
            // are checked, because they could drift apart.
            EXPECT_EQ(QColor(0, 0, 255), canvas.painter->pen().color());
        }
        EXPECT_EQ(QColor(255, 0, 0), canvas.painter->pen().color());
    }
    EXPECT_EQ((PlatformRGB{1, 1, 1}), canvas.dc->GetPen().color);
    EXPECT_EQ(QColor(1, 1, 1), canvas.painter->pen().color());
}

TEST(StateSavers, RestoreTheirOwnDeviceContextOnly)
{
    Canvas image;
    Canvas screen;
    CDC::Brush green;
    green.color = PlatformRGB{0, 255, 0};
    // An empty brush reaches the painter as Qt::NoBrush, so the colour counts only with this flag
    // cleared.
    green.empty = false;
    // The second context has a brush of its own, so a saver that touched the wrong context would
    // be noticed.
    screen.dc->SetBrush(green);
    {
        CDC::Brush red;
        red.color = PlatformRGB{255, 0, 0};
        red.empty = false;
        stSetBrush brush(image.dc.get(), red);
        // This mode inverts what is already there and ignores the brush colour: filling with the
        // red brush turns the white pixels black, not red.
        stSetROP rop(image.dc.get(), CDC::kRopNot);
        EXPECT_EQ(QPainter::RasterOp_NotDestination, image.painter->compositionMode());
        EXPECT_EQ(QPainter::CompositionMode_SourceOver, screen.painter->compositionMode());
        EXPECT_EQ(QColor(255, 0, 0), image.painter->brush().color());
        EXPECT_EQ(QColor(0, 255, 0), screen.painter->brush().color());
        // Inverting white gives black.
        image.dc->FillRect(PlatformRect{0, 0, 2, 2});
    }
    // Both savers have ended with the block, so the mode and the brush are back to what the
    // context had at first. They are read before Done closes the context.
    EXPECT_EQ(CDC::kRopCopyPen, image.dc->GetROP2());
    EXPECT_EQ(QPainter::CompositionMode_SourceOver, image.painter->compositionMode());
    EXPECT_TRUE(image.dc->GetBrush().empty);
    EXPECT_EQ(Qt::NoBrush, image.painter->brush().style());
    EXPECT_EQ(QColor(0, 255, 0), screen.painter->brush().color());
    // The pixel is set after the mode is restored and must come out blue as given, not as the
    // inverse of the white below it.
    image.dc->SetPixel(5, 5, PlatformRGB{0, 0, 255});
    const QImage drawn = image.Done();
    EXPECT_EQ(qRgb(0, 0, 0), drawn.pixel(1, 1));
    EXPECT_EQ(qRgb(0, 0, 255), drawn.pixel(5, 5));
}

TEST(StateSaversDeathTest, NeedADeviceContext)
{
    // The savers are built as unnamed temporaries, so the assertion has to fail in the
    // constructor, before there is any state to save or put back.
    EXPECT_ASSERTION(stSetPen(nullptr, CDC::Pen()), "stSetPen::stSetPen");
    EXPECT_ASSERTION(stSetBrush(nullptr, CDC::Brush()), "stSetBrush::stSetBrush");
    EXPECT_ASSERTION(stSetROP(nullptr, CDC::kRopNot), "stSetROP::stSetROP");
}
} // namespace
