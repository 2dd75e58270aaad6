// The shared drawing functions: point symbols, bevelled frames and arrow
// buttons, the raised panel, a value with its units fitted into a
// rectangle, multi-column labels shortened to fit, and the choice between
// long and short toolbar labels. Shapes are drawn into an image at 72
// pixels per inch and read back pixel by pixel; texts on a recording device.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "GColumn.h"
#include "GDrawing.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStTextPen.h"
#include "RecordingDC.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const GXColor kRed(0xFFFF, 0, 0);

double Px(double pixels)
{
    return pixels / 72.0;
}

// A white 120 x 120 image with whatever the function draws on it, one
// logical inch to 72 pixels.
QImage Rendered(const std::function<void(GXDrawingContext*)>& draw)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, Px(120), Px(120)), GRealRect(0, 0, 120, 120));
    context.mResolution = 72;
    context.mDeviceContext = &device;
    draw(&context);
    painter.end();
    return image;
}

QRgb Rgb(const GXColor& color)
{
    const PlatformRGB rgb = color.ToPlatformRGB();
    return qRgb(rgb.red, rgb.green, rgb.blue);
}

QRgb Standard(int index)
{
    return Rgb(GXColor::GetStandardColor(index));
}

// The smallest rectangle holding every pixel of the colour inside the
// region; empty (left > right) when there is none.
struct Box
{
    int left = 1000, top = 1000, right = -1, bottom = -1;
    int count = 0;
};
Box Find(const QImage& image, QRgb color, QRect region = QRect(0, 0, 120, 120))
{
    Box box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

TEST(DrawingUtilities, PointSymbolsFilledOutlinedOrNothing)
{
    const double size = Px(20);
    auto symbol = [size](int type)
    {
        return Rendered(
            [&](GXDrawingContext* context)
            { GXDrawing::XDrawPointSymbol(context, GRealPoint(Px(60), Px(60)), type, kRed, size); });
    };
    const QRgb red = Rgb(kRed);
    enum Kind
    {
        Nothing,
        Filled,
        Outlined
    };
    const struct
    {
        int type;
        Kind kind;
    } cases[] = {{0, Nothing},   {1, Filled},    {2, Filled},    {3, Filled},    {4, Filled},
                 {5, Filled},    {6, Filled},    {7, Filled},    {8, Outlined},  {9, Outlined},
                 {10, Outlined}, {11, Outlined}, {12, Outlined}, {13, Outlined}, {14, Outlined},
                 {15, Outlined}, {16, Filled},   {17, Nothing},  {-1, Nothing}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        const QImage image = symbol(c.type);
        const Box box = Find(image, red);
        if (c.kind == Nothing)
        {
            EXPECT_EQ(0, box.count);
            continue;
        }
        EXPECT_GT(box.count, 0);
        // The bars lie on the centre's row and column, but their middle
        // is only filled when the bar is.
        EXPECT_EQ(c.kind == Filled, image.pixel(60, 60) == red);
    }

    // Each outline has the shape of its filled twin, and the plus signs
    // have one shape.
    for (int type = 1; type <= 7; ++type)
    {
        SCOPED_TRACE(type);
        const Box filled = Find(symbol(type), red);
        const Box outlined = Find(symbol(type + 7), red);
        EXPECT_NEAR(filled.left, outlined.left, 1);
        EXPECT_NEAR(filled.top, outlined.top, 1);
        EXPECT_NEAR(filled.right, outlined.right, 1);
        EXPECT_NEAR(filled.bottom, outlined.bottom, 1);
        EXPECT_LT(outlined.count, filled.count);
    }
    const Box plus = Find(symbol(16), red);
    const Box openPlus = Find(symbol(15), red);
    EXPECT_EQ(plus.left, openPlus.left);
    EXPECT_EQ(plus.top, openPlus.top);
    EXPECT_LT(openPlus.count, plus.count);
    // The plus reaches a pixel beyond the square on each side.
    const Box square = Find(symbol(2), red);
    EXPECT_EQ(square.left - 1, plus.left);
    EXPECT_EQ(square.top - 1, plus.top);

    // The triangle up sits two pixels higher than the square.
    EXPECT_EQ(square.top - 2, Find(symbol(3), red).top);
}

TEST(DrawingUtilities, BevelledFrameSwapsLightAndShadeWhenPressed)
{
    const GXColor fill(0, 0, 0xFFFF);
    const struct
    {
        bool pressed;
        int outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
    } cases[] = {{false, 42, 41, 46, 44}, {true, 44, 46, 41, 42}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pressed);
        const QImage image = Rendered(
            [&](GXDrawingContext* context)
            {
                GXDrawing::XDrawBevelledFrame(context, GRealRect(Px(20), Px(20), Px(80), Px(60)), true, fill,
                                              c.pressed);
            });
        // Down the left and right edges, and along the top and bottom.
        EXPECT_EQ(Standard(c.outerTopLeft), image.pixel(20, 40));
        EXPECT_EQ(Standard(c.innerTopLeft), image.pixel(21, 40));
        EXPECT_EQ(Standard(c.outerBottomRight), image.pixel(80, 40));
        EXPECT_EQ(Standard(c.innerBottomRight), image.pixel(79, 40));
        EXPECT_EQ(Standard(c.outerTopLeft), image.pixel(50, 20));
        EXPECT_EQ(Standard(c.innerTopLeft), image.pixel(50, 21));
        EXPECT_EQ(Standard(c.outerBottomRight), image.pixel(50, 60));
        EXPECT_EQ(Standard(c.innerBottomRight), image.pixel(50, 59));
        EXPECT_EQ(Rgb(fill), image.pixel(50, 40));
    }
    // Without the fill flag the inside is left as it was.
    const QImage open = Rendered(
        [](GXDrawingContext* context) {
            GXDrawing::XDrawBevelledFrame(context, GRealRect(Px(20), Px(20), Px(80), Px(60)), false, kRed,
                                          false);
        });
    EXPECT_EQ(qRgb(255, 255, 255), open.pixel(50, 40));
}

TEST(DrawingUtilities, ArrowButtonTriangleMovesWhenPressed)
{
    const QRgb black = Standard(46);
    // Inside the frame's two-pixel bevel.
    const QRect inside(23, 23, 55, 55);
    auto triangle = [&](bool up, bool pressed)
    {
        const QImage image = Rendered(
            [&](GXDrawingContext* context) {
                GXDrawing::XDrawArrowButton(context, GRealRect(Px(20), Px(20), Px(80), Px(80)), up, pressed);
            });
        EXPECT_EQ(Standard(42), image.pixel(30, 30)) << "filled light grey";
        return std::make_pair(Find(image, black, inside), image);
    };
    for (bool up : {true, false})
    {
        SCOPED_TRACE(up);
        const auto [normal, normalImage] = triangle(up, false);
        const auto [pressed, pressedImage] = triangle(up, true);
        ASSERT_GT(normal.count, 0);
        EXPECT_EQ(normal.left + 1, pressed.left);
        EXPECT_EQ(normal.top + 1, pressed.top);
        EXPECT_EQ(normal.right + 1, pressed.right);
        EXPECT_EQ(normal.bottom + 1, pressed.bottom);
        // The point of the triangle is its narrowest row.
        const QImage& image = normalImage;
        auto rowWidth = [&](int y) { return Find(image, black, QRect(23, y, 55, 1)).count; };
        if (up)
        {
            EXPECT_LT(rowWidth(normal.top), rowWidth(normal.bottom));
        }
        else
        {
            EXPECT_GT(rowWidth(normal.top), rowWidth(normal.bottom));
        }
    }
}

TEST(DrawingUtilities, RaisedPanelLightLineRunsLeftAndTopOnly)
{
    const GXColor savedLight = gLightDisplayGray;
    const GXColor savedDark = gDarkDisplayGray;
    gLightDisplayGray = GXColor(0, 0xFFFF, 0);
    gDarkDisplayGray = GXColor(0, 0, 0xFFFF);
    const QImage image =
        Rendered([](GXDrawingContext* context)
                 { GXDrawing::XDrawRaisedPanel(context, GRealRect(Px(20), Px(20), Px(80), Px(60))); });
    gLightDisplayGray = savedLight;
    gDarkDisplayGray = savedDark;

    // At 72 pixels per inch the light line covers the outline's left and
    // top; the right and bottom keep their graphite.
    const QRgb light = qRgb(0, 255, 0);
    const QRgb dark = qRgb(0, 0, 255);
    EXPECT_EQ(light, image.pixel(20, 40)) << "left";
    EXPECT_EQ(light, image.pixel(50, 20)) << "top";
    EXPECT_EQ(Standard(45), image.pixel(79, 40)) << "right";
    EXPECT_EQ(Standard(45), image.pixel(50, 59)) << "bottom";
    EXPECT_EQ(dark, image.pixel(78, 40));
    EXPECT_EQ(dark, image.pixel(50, 58));
    EXPECT_EQ(dark, image.pixel(50, 40));
}

// Texts drawn on the recording device: the text, its pixel size and where
// its top-left corner went.
struct DrawnText
{
    std::string text;
    double pixelSize = 0;
    double dx = 0;
    double dy = 0;
};

std::vector<DrawnText> DrawnTexts(const RecordingDC& device)
{
    std::vector<DrawnText> drawn;
    for (const std::string& call : device.mCalls)
    {
        if (call.rfind("draw text \"", 0) != 0)
            continue;
        DrawnText d;
        const size_t close = call.find("\" ", 11);
        d.text = call.substr(11, close - 11);
        const std::string rest = call.substr(close + 2);
        std::istringstream in(rest.substr(rest.find_first_of("0123456789")));
        in.imbue(std::locale::classic());
        in >> d.pixelSize;
        std::istringstream numbers(rest.substr(rest.find(" at ") + 4));
        numbers.imbue(std::locale::classic());
        double m11, m12, m21, m22;
        numbers >> m11 >> m12 >> m21 >> m22 >> d.dx >> d.dy;
        drawn.push_back(d);
    }
    return drawn;
}

class DrawingText : public BrainFixture
{
protected:
    DrawingText()
    {
        mContext.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        mContext.mResolution = 72;
        mContext.mDeviceContext = &mDevice;
        mFont = GDrawing::GetDefaultFontSpec(false);
    }
    GRealPoint Size(const std::wstring& text, const GFontSpec& font)
    {
        GXStTextPen pen(&mContext, font);
        return pen.OSGetDrawAtPointExtent(text);
    }
    double Width(const std::wstring& text) { return Size(text, mFont).x; }

    // A column of no data set with the names, units and colour.
    GColumn* Column(const std::wstring& name, const std::wstring& shortName, const std::wstring& units,
                    const GXColor& color)
    {
        mColumns.push_back(std::make_unique<GColumn>(nullptr));
        GColumn* column = mColumns.back().get();
        column->SetName(name, false);
        column->SetShortName(shortName);
        column->SetUnits(units);
        column->SetColor(color);
        return column;
    }
    std::vector<SDisplayString> Labels(const std::vector<GQZTData*>& objects, double width)
    {
        return GXDrawing::XGenerateMultiColumnDisplayStrings(&mContext, objects, width, mFont);
    }

    RecordingDC mDevice;
    GXDrawingContext mContext{true};
    GFontSpec mFont;
    std::vector<std::unique_ptr<GColumn>> mColumns;
};

TEST_F(DrawingText, ValueAndUnitsTakeTheLayoutAndSizeTheRectangleAllows)
{
    mFont.size = 12;
    const std::wstring value = L"12.5";
    const std::wstring units = L"cm";
    const GRealPoint valueSize = Size(value, mFont);
    const GRealPoint unitsSize = Size(units, mFont);
    const GRealPoint combinedSize = Size(value + L" " + units, mFont);

    const struct
    {
        const char* name;
        GRealRect rect;
        int layout;
        int used;
    } cases[] = {
        {"tall, chosen", GRealRect(1, 1, 2, 4), 2, 0},
        {"wide, chosen", GRealRect(1, 1, 7, 1.5), 2, 1},
        {"tall, one line asked", GRealRect(1, 1, 2, 4), 1, 1},
        {"wide, two lines asked", GRealRect(1, 1, 7, 1.5), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mDevice.mCalls.clear();
        const double W = c.rect.Width();
        const double H = c.rect.Height();
        EXPECT_EQ(c.used, GXDrawing::XDrawValueAndUnits(&mContext, c.rect, value, units, mFont, c.layout));
        const double scale =
            c.used == 1
                ? std::min(H / combinedSize.y, W / combinedSize.x)
                : std::min({H / 2 / valueSize.y, W / valueSize.x, H / 2 / unitsSize.y, W / unitsSize.x});
        GFontSpec drawnFont = mFont;
        drawnFont.size = static_cast<int>(scale * mFont.size);
        const std::vector<DrawnText> drawn = DrawnTexts(mDevice);
        ASSERT_EQ(c.used == 1 ? 1u : 2u, drawn.size());
        // 72 pixels per inch: as many pixels as points.
        EXPECT_EQ(drawnFont.size, drawn[0].pixelSize);
        // Centred across the rectangle (and, one line, up and down).
        const double width = Size(c.used == 1 ? value + L" " + units : value, drawnFont).x;
        EXPECT_NEAR((c.rect.left + c.rect.right) / 2 * 72, drawn[0].dx + width * 72 / 2, 1.0);
        if (c.used == 1)
        {
            const double height = Size(value + L" " + units, drawnFont).y;
            EXPECT_NEAR((c.rect.top + c.rect.bottom) / 2 * 72, drawn[0].dy + height * 72 / 2, 1.0);
        }
        else
        {
            EXPECT_EQ("cm", drawn[1].text);
            EXPECT_LT(drawn[0].dy, (c.rect.top + H / 2) * 72);
            EXPECT_GE(drawn[1].dy, (c.rect.top + H / 2) * 72 - 1);
        }
    }
}

// Texts that measure nothing (a font of no size, an empty value) and an
// empty rectangle leave no scale to divide by: the text still comes out,
// at least a point high, never at a size computed from an infinity.
TEST_F(DrawingText, ValueAndUnitsWithoutMeasurableExtentsKeepAUsableSize)
{
    const struct
    {
        const char* name;
        int fontSize;
        GRealRect rect;
        std::wstring value;
        int layout;
        std::vector<std::string> texts;
        double pixelSize;
    } cases[] = {
        // No font to measure with: the given size stands, raised to a point.
        {"font of size 0", 0, GRealRect(1, 1, 4, 2), L"7", 1, {"7 cm"}, 1},
        // 0 / 0 for the empty value in an empty rectangle.
        {"empty value, no height", 12, GRealRect(1, 1, 4, 1), L"", 0, {"", "cm"}, 1},
        {"empty value, tall", 12, GRealRect(1, 1, 4, 5), L"", 0, {"", "cm"}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mDevice.mCalls.clear();
        GFontSpec font = mFont;
        font.size = c.fontSize;
        EXPECT_EQ(c.layout, GXDrawing::XDrawValueAndUnits(&mContext, c.rect, c.value, L"cm", font, c.layout));
        std::vector<std::string> texts;
        const std::vector<DrawnText> drawn = DrawnTexts(mDevice);
        for (const DrawnText& d : drawn)
            texts.push_back(d.text);
        // An empty text draws nothing.
        std::vector<std::string> expected;
        for (const std::string& t : c.texts)
            if (!t.empty())
                expected.push_back(t);
        ASSERT_EQ(expected, texts);
        if (c.pixelSize > 0)
            EXPECT_EQ(c.pixelSize, drawn.back().pixelSize);
        else
        {
            // Only the units count: as large as half the height allows.
            const GRealPoint units = Size(L"cm", font);
            const int size = static_cast<int>(std::min(2.0 / units.y, 3.0 / units.x) * 12);
            EXPECT_EQ(size, drawn.back().pixelSize);
        }
    }
}

TEST_F(DrawingText, LabelsMergeRepeatedColumnsAndKeepOthersInTheirColours)
{
    const GXColor red(0xFFFF, 0, 0), blue(0, 0, 0xFFFF), green(0, 0x8000, 0);
    GColumn* time1 = Column(L"Time", L"t", L"s", red);
    GColumn* time2 = Column(L"Time", L"t", L"s", blue);
    GColumn* position = Column(L"Position", L"x", L"m", green);
    GColumn* timeMinutes = Column(L"Time", L"t", L"min", red);

    // Two time columns of two data sets and a third column: one black label
    // for the times (placed where the later one stands), then the third.
    std::vector<SDisplayString> labels = Labels({time1, time2, position}, 9);
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ(time2->GetNameWithUnits() + L"   ", labels[0].text);
    EXPECT_EQ(GXColor::GetStandardColor(46), labels[0].color);
    EXPECT_EQ(position->GetNameWithUnits(), labels[1].text);
    EXPECT_EQ(green, labels[1].color);
    EXPECT_DOUBLE_EQ(Width(labels[0].text), labels[0].width);
    EXPECT_GT(labels[0].height, 0.0);

    // Equal names in other units are two quantities.
    labels = Labels({time1, timeMinutes}, 9);
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ(time1->GetNameWithUnits() + L"   ", labels[0].text);
    EXPECT_EQ(timeMinutes->GetNameWithUnits(), labels[1].text);
    EXPECT_EQ(red, labels[0].color);
    EXPECT_EQ(red, labels[1].color);

    // A function model shows its name, whatever the level's column text.
    GFunctionModel model(nullptr);
    model.SetName(L"Linear fit", false);
    model.SetShortName(L"Lin");
    model.SetColor(green);
    labels = Labels({position, &model}, 9);
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ(L"Linear fit", labels[1].text);
    EXPECT_EQ(green, labels[1].color);

    // An object that claims to be a column but is none is an internal error.
    GQZTData impostor(68, nullptr);
    EXPECT_ASSERTION(Labels({&impostor}, 9), "GXDrawing::XGenerateMultiColumnDisplayStrings");
}

TEST_F(DrawingText, LabelsShortenToInitialsThenToAnEllipsis)
{
    const GXColor red(0xFFFF, 0, 0);
    std::vector<GQZTData*> columns = {Column(L"Temperature", L"Tmp", L"°C", red),
                                      Column(L"Pressure", L"Prs", L"kPa", red),
                                      Column(L"Volume", L"Vol", L"mL", red)};
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    const std::wstring ellipsis = GTextUtils::GetStringByKey(L"ZUZI_ELLIPSIS");
    const double initials = Width(L"T") + Width(L"P") + Width(L"V");
    ASSERT_LT(initials, Width(L"T" + space) + Width(L"P" + space) + Width(L"V"));

    auto texts = [](const std::vector<SDisplayString>& labels)
    {
        std::vector<std::wstring> t;
        for (const SDisplayString& label : labels)
            t.push_back(label.text);
        return t;
    };
    const struct
    {
        const char* name;
        double width;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"level 3, short names",
         Width(L"Tmp" + space) + Width(L"Prs" + space) + Width(L"Vol"),
         {L"Tmp" + space, L"Prs" + space, L"Vol"}},
        {"level 4, initials with separators",
         Width(L"T" + space) + Width(L"P" + space) + Width(L"V"),
         {L"T" + space, L"P" + space, L"V"}},
        {"level 5, bare initials", initials, {L"T", L"P", L"V"}},
        {"the last two give way", Width(L"T") + Width(ellipsis), {L"T", ellipsis, L""}},
        {"all give way", Width(ellipsis), {ellipsis, L"", L""}},
        {"nothing fits", Width(ellipsis) / 2, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<SDisplayString> labels = Labels(columns, c.width);
        EXPECT_EQ(c.texts, texts(labels));
        for (const SDisplayString& label : labels)
        {
            if (label.text.empty())
            {
                EXPECT_EQ(0.0, label.width + label.height);
            }
        }
    }
}

TEST(DrawingUtilities, IdealStringVectorShortensFromTheFirstItemOn)
{
    const std::vector<std::wstring> longs = {L"Collect", L"Analyze", L"Export"};
    const std::vector<std::wstring> shorts = {L"C", L"A", L"E"};
    const std::vector<double> longWidths = {3, 3, 3};
    const std::vector<double> shortWidths = {1, 1, 1};
    // Long: 9 + two gaps of 0.5 = 10; then 8, 6 and 4.
    const struct
    {
        double available;
        std::vector<std::wstring> chosen;
        double total;
    } cases[] = {
        {10, {L"Collect", L"Analyze", L"Export"}, 10},
        {7.9, {L"C", L"A", L"Export"}, 6},
        {6, {L"C", L"A", L"Export"}, 6},
        {5, {L"C", L"A", L"E"}, 4},
        {0, {L"C", L"A", L"E"}, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.available);
        double total = -1;
        EXPECT_EQ(c.chosen, GXDrawing::XFindIdealStringVector(longs, longWidths, shorts, shortWidths, 0.5,
                                                              c.available, &total));
        EXPECT_EQ(c.total, total);
    }
    EXPECT_EQ(longs, GXDrawing::XFindIdealStringVector(longs, longWidths, shorts, shortWidths, 0.5, 10));
    EXPECT_ASSERTION(GXDrawing::XFindIdealStringVector(longs, longWidths, shorts, {1, 1}, 0.5, 10),
                     "GXDrawing::XFindIdealStringVector");
}

TEST(DrawingUtilities, FontSizeToLineHeightIsOneAndAFifthLines)
{
    EXPECT_DOUBLE_EQ(0.2, GXDrawing::FontSizeToLineHeight(12));
    EXPECT_DOUBLE_EQ(1.2, GXDrawing::FontSizeToLineHeight(72));
}
} // namespace
