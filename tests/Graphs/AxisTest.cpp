// The value axis: tick values and minor counts of ranges, label texts, the
// autoscale ends, the mapping of values to positions and dial angles, the
// drag areas, and what the axis draws, looked at on an image and on a
// recording device, including ranges whose positions are not numbers.
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "GAxis.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFontSpec.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GXDrawingContext.h"
#include "GXPageElement.h"
#include "RecordingDC.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

// An element that owns axes: small, large and hosted in a window as the
// test says.
class AxisOwner : public GXPageElement
{
public:
    AxisOwner() : GXPageElement(nullptr) {}
    bool IsSmall() const override { return mSmall; }
    bool IsLarge() const override { return mLarge; }
    bool mSmall = false;
    bool mLarge = false;
};

class Axis : public BrainFixture
{
protected:
    Axis() { mRun = Brain().GetDataWorld()->CreateDataSet(L"Run"); }

    GColumn* Column(const std::wstring& name) { return mRun->CreateColumn(name); }

    // A horizontal 0 to 10 axis along the strip (0.5, 0.5)-(4.5, 1.5) with
    // its ticks, its areas in the owner's map.
    void HorizontalAxis(GAxis& axis, AxisOwner& owner, double minimum = 0.0, double maximum = 10.0)
    {
        axis.owner = &owner;
        axis.vertical = false;
        axis.minimum = minimum;
        axis.maximum = maximum;
        axis.InitializeAxisElementAreas(&mAreas, L"X");
        axis.ResizeAxisElementAreas(GRealRect(0.5, 0.5, 4.5, 1.5), nullptr);
        axis.UpdateTicks();
    }

    GRealRect Area(const std::wstring& name) const
    {
        auto found = mAreas.find(name);
        return found == mAreas.end() ? GRealRect(-1, -1, -1, -1) : found->second.rect;
    }

    GDataSet* mRun = nullptr;
    GAxis::AreaMap mAreas;
};

// Logical (0, 0, 10, 7.5) inches on (0, 0, 720, 540) pixels.
GXDrawingContext PointsContext(CDC* device)
{
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    context.mResolution = 72;
    context.mDeviceContext = device;
    return context;
}

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

void ExpectTicks(const std::vector<double>& expected, const std::vector<double>& ticks, const std::string& what)
{
    ASSERT_EQ(expected.size(), ticks.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], ticks[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << what << " tick " << i;
}
} // namespace

TEST_F(Axis, RangesGiveTheirTicksAndMinorCounts)
{
    struct Case
    {
        double low, high;
        bool log;
        std::vector<double> ticks;
        int minors;
    };
    const Case cases[] = {
        {0, 10, false, {0, 2, 4, 6, 8, 10}, 1},
        {0, 2.5, false, {0, 0.5, 1, 1.5, 2, 2.5}, 4},
        {0, 2.6, false, {0, 1, 2, 3}, 4},
        {0.3, 9.7, false, {0, 2, 4, 6, 8, 10}, 1},
        {2, 7, false, {2, 3, 4, 5, 6, 7}, 4},
        {0, 1, false, {0, 0.2, 0.4, 0.6, 0.8, 1.0}, 1},
        {0, 5.1, false, {0, 2, 4, 6}, 1},
        {-3.2, 4.1, false, {-4, -2, 0, 2, 4, 6}, 1},
        {10, 0, false, {10, 8, 6, 4, 2, 0}, 1},
        {0.02, 5, true, {0.01, 0.1, 1, 10}, 8},
        {3, 700, true, {1, 10, 100, 1000}, 8},
        {700, 3, true, {1000, 100, 10, 1}, 8},
    };
    for (const Case& c : cases)
    {
        std::vector<double> ticks{99.0};
        int minors = -1;
        GAxis::ComputeAxisTicks(c.low, c.high, &ticks, &minors, c.log, 0);
        const std::string what = std::to_string(c.low) + " to " + std::to_string(c.high) + (c.log ? " log" : "");
        ExpectTicks(c.ticks, ticks, what);
        EXPECT_EQ(c.minors, minors) << what;
    }
}

TEST_F(Axis, EndsWithoutAScaleGiveNoTicksAndEndsFarApartStayBounded)
{
    // Equal ends and ends that are not numbers: no ticks, the count kept.
    const std::pair<double, double> none[] = {{5, 5}, {kNaN, 10}, {0, kNaN}, {0, kInf}, {-kInf, kInf}};
    for (const auto& [low, high] : none)
        for (bool log : {false, true})
        {
            std::vector<double> ticks{1, 2};
            int minors = 7;
            GAxis::ComputeAxisTicks(low, high, &ticks, &minors, log, 0);
            EXPECT_TRUE(ticks.empty()) << low << " to " << high;
            EXPECT_EQ(7, minors) << low << " to " << high;
        }
    // Widths cut to 1e99 step far too finely for these ends: the loop stops
    // instead of filling memory.
    const std::pair<double, double> far[] = {{-1e200, 1e200}, {-DBL_MAX, DBL_MAX}, {1e-300, DBL_MAX}};
    for (const auto& [low, high] : far)
        for (bool log : {false, true})
        {
            std::vector<double> ticks;
            int minors = 0;
            GAxis::ComputeAxisTicks(low, high, &ticks, &minors, log, 0);
            EXPECT_LE(ticks.size(), static_cast<size_t>(GAxis::kMaxTickSteps) + 1) << low << " to " << high;
        }
}

TEST_F(Axis, ATextCategoryColumnGivesItsRowsAsTicksAndTexts)
{
    GColumn* names = Column(L"Names");
    for (const wchar_t* text : {L"Ash", L"Birch", L"Cedar", L"Douglas fir", L"Elm"})
        names->AppendText(text);
    std::vector<double> ticks;
    int minors = 3;
    GAxis::ComputeAxisTicks(kNaN, kNaN, &ticks, &minors, false, names->GetID());
    ExpectTicks({1, 2, 3, 4, 5}, ticks, "category");
    EXPECT_EQ(0, minors);
    EXPECT_EQ((std::vector<std::wstring>{L"Ash", L"Birch", L"Cedar", L"Douglas fir", L"Elm"}),
              GAxis::BuildTickLabels(ticks, {names->GetID()}, false));
    // Values that are no row of the column get no text.
    EXPECT_EQ((std::vector<std::wstring>{L"", L"", L"", L"Elm"}),
              GAxis::BuildTickLabels({0, 1.5, 6, 5}, {names->GetID()}, false));

    // Rows holding numbers place their ticks at those numbers.
    GColumn* mixed = Column(L"Mixed");
    mixed->AppendValue(2.5);
    mixed->AppendText(L"b");
    mixed->AppendValue(7);
    GAxis::ComputeAxisTicks(0, 10, &ticks, &minors, false, mixed->GetID());
    ExpectTicks({2.5, 2, 7}, ticks, "mixed category");

    // An ID that names no column (deleted since) leaves an ordinary axis;
    // one naming another object still has no minor ticks.
    for (const auto& [gone, expectedMinors] : {std::pair{987654, 1}, std::pair{mRun->GetID(), 0}})
    {
        minors = 3;
        GAxis::ComputeAxisTicks(0, 10, &ticks, &minors, false, gone);
        ExpectTicks({0, 2, 4, 6, 8, 10}, ticks, "gone category");
        EXPECT_EQ(expectedMinors, minors);
    }
}

TEST_F(Axis, DecimalsTellNeighbouringTicksApart)
{
    const std::pair<std::vector<double>, int> cases[] = {
        {{0, 0.2, 0.4}, 1}, {{0, 0.05, 0.1}, 2}, {{0, 5, 10}, 0}, {{3}, 0}, {{}, 0}, {{0, kInf}, 10}, {{1, 1}, 0},
    };
    for (const auto& [ticks, decimals] : cases)
        EXPECT_EQ(decimals, GAxis::DecimalsForTickStep(ticks)) << ticks.size();
}

TEST_F(Axis, LogarithmicLabelsArePowersOfTenThinnedOnLongScales)
{
    EXPECT_EQ((std::vector<std::wstring>{L"10⁻²", L"10⁻¹", L"10⁰", L"10¹", L"10¹²"}),
              GAxis::BuildTickLabels({0.01, 0.1, 1, 10, 1e12}, {}, true));
    // 12 to 19 ticks: every second one; 20 to 29: every third.
    for (int count : {12, 19, 20, 29})
    {
        std::vector<double> ticks;
        for (int i = 0; i < count; ++i)
            ticks.push_back(std::pow(10.0, i));
        const std::vector<std::wstring> labels = GAxis::BuildTickLabels(ticks, {}, true);
        ASSERT_EQ(static_cast<size_t>(count), labels.size());
        const int every = count / 10 + 1;
        for (int i = 0; i < count; ++i)
            if (i % every == 0)
                EXPECT_EQ(0u, labels[i].rfind(L"10", 0)) << count << " ticks, label " << i;
            else
                EXPECT_EQ(L" ", labels[i]) << count << " ticks, label " << i;
    }
    // A range reaching zero has ticks without a power of ten: blank labels.
    std::vector<double> ticks;
    int minors = 0;
    GAxis::ComputeAxisTicks(-1, 100, &ticks, &minors, true, 0);
    ASSERT_EQ(2u, ticks.size());
    EXPECT_EQ((std::vector<std::wstring>{L"", L""}), GAxis::BuildTickLabels(ticks, {}, true));
    EXPECT_EQ((std::vector<std::wstring>{L"", L"10²", L""}), GAxis::BuildTickLabels({0, 100, kInf}, {}, true));
}

TEST_F(Axis, NumberLabelsTakeTheAxisColumnsFormat)
{
    GColumn* plain = Column(L"Plain");
    GColumn* scientific = Column(L"Scientific");
    scientific->SetForceScientific(true);
    scientific->SetPrecision(3);
    const std::vector<double> ticks{0, 0.2, 0.4};
    const std::vector<std::wstring> labels = GAxis::BuildTickLabels(ticks, {plain->GetID(), scientific->GetID()}, false);
    ASSERT_EQ(3u, labels.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(GTextUtils::ConvertNumberToString(ticks[i], 3, 4, false), labels[i]);
    EXPECT_NE(labels[1], GTextUtils::ConvertNumberToString(0.2, 1, 3, false));
    // Without columns: automatic style with the decimals of the step.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(0.2, 1, 3, false), GAxis::BuildTickLabels(ticks, {}, false)[1]);
    EXPECT_TRUE(GAxis::BuildTickLabels({}, {plain->GetID()}, false).empty());
}

TEST_F(Axis, AutoscaleWidensToTheMinorTicksAtOrBeyondTheEnds)
{
    struct Case
    {
        double low, high;
        bool log;
        double a, b;
    };
    const Case cases[] = {
        {0.3, 9.7, false, 0, 10}, {2, 7, false, 1, 7},     {0, 0.75, false, 0, 0.8}, {-3.2, 4.1, false, -4, 5},
        {0, 23, false, 0, 23},    {10, 0, false, 11, 0},   {3, 650, true, 3, 700},   {5, 5, false, 5, 5},
    };
    for (const Case& c : cases)
    {
        const auto [a, b] = GUIGraph::ComputeAutoscaleRange(c.low, c.high, c.log);
        EXPECT_NEAR(c.a, a, 1e-9) << c.low << " to " << c.high;
        EXPECT_NEAR(c.b, b, 1e-9) << c.low << " to " << c.high;
    }
    const auto [a, b] = GUIGraph::ComputeAutoscaleRange(kNaN, 4, false);
    EXPECT_TRUE(std::isnan(a));
    EXPECT_EQ(4, b);
    // Extreme magnitudes end the loops.
    const std::pair<double, double> extreme[] = {
        {-1e200, 1e200}, {1e-300, 2e-300}, {0, DBL_MAX}, {1e300, 1.0000001e300}, {-DBL_MAX, DBL_MAX}};
    for (const auto& [low, high] : extreme)
        for (bool log : {false, true})
        {
            const auto range = GUIGraph::ComputeAutoscaleRange(low, high, log);
            EXPECT_FALSE(std::isinf(range.first) && std::isinf(range.second)) << low << " to " << high;
        }
}

TEST_F(Axis, DragAreasSplitTheTickStripByTheScrollingPortion)
{
    struct Case
    {
        bool vertical, farSide;
        GRealRect stretchMax, scroll, stretchMin;
    };
    // A 4-inch horizontal strip at (1, 2)-(5, 3); a 4-inch vertical one at
    // (1, 2)-(2, 6).
    const Case cases[] = {
        {false, false, {1, 2, 2.5, 2.1}, {2.5, 2, 3.5, 2.1}, {3.5, 2, 5, 2.1}},
        {false, true, {1, 2.9, 2.5, 3}, {2.5, 2.9, 3.5, 3}, {3.5, 2.9, 5, 3}},
        {true, false, {1.9, 4.5, 2, 6}, {1.9, 3.5, 2, 4.5}, {1.9, 2, 2, 3.5}},
        {true, true, {1, 4.5, 1.1, 6}, {1, 3.5, 1.1, 4.5}, {1, 2, 1.1, 3.5}},
    };
    for (const Case& c : cases)
    {
        GAxis axis;
        GAxis::AreaMap areas;
        axis.vertical = c.vertical;
        axis.farSide = c.farSide;
        axis.InitializeAxisElementAreas(&areas, L"Y");
        const GRealRect strip = c.vertical ? GRealRect(1, 2, 2, 6) : GRealRect(1, 2, 5, 3);
        axis.ResizeAxisElementAreas(strip, nullptr);
        const std::pair<const wchar_t*, GRealRect> expected[] = {
            {L"GXE_AxisStretchMaxY", c.stretchMax},
            {L"GXE_AxisScrollMiddleY", c.scroll},
            {L"GXE_AxisStretchMinY", c.stretchMin},
            {L"GXE_AxisEditMaxY", GRealRect()},
            {L"GXE_AxisEditMinY", GRealRect()},
        };
        for (const auto& [name, rect] : expected)
        {
            ASSERT_EQ(1u, areas.count(name)) << GTextUtils::ConvertWideToNarrow(name);
            const GRealRect& got = areas[name].rect;
            const std::string what = GTextUtils::ConvertWideToNarrow(name) + (c.vertical ? " vertical" : " horizontal") +
                                     (c.farSide ? " far" : " near");
            EXPECT_NEAR(rect.left, got.left, 1e-12) << what;
            EXPECT_NEAR(rect.top, got.top, 1e-12) << what;
            EXPECT_NEAR(rect.right, got.right, 1e-12) << what;
            EXPECT_NEAR(rect.bottom, got.bottom, 1e-12) << what;
            EXPECT_EQ(9, areas[name].kind) << what;
            EXPECT_FALSE(areas[name].toolTip.empty()) << what;
        }
        EXPECT_EQ(c.vertical ? 13 : 8, areas[L"GXE_AxisStretchMinY"].cursor);
        EXPECT_EQ(c.vertical ? 15 : 10, areas[L"GXE_AxisStretchMaxY"].cursor);
        EXPECT_EQ(3, areas[L"GXE_AxisEditMinY"].priority);
        EXPECT_EQ(2, areas[L"GXE_AxisScrollMiddleY"].priority);
        EXPECT_EQ(strip, axis.labelClipRect);
        EXPECT_EQ(strip, axis.tickClipRect);
    }
}

TEST_F(Axis, ValuesMapToPositionsAndBack)
{
    GAxis axis;
    axis.vertical = false;
    axis.minimum = 0;
    axis.maximum = 10;
    axis.ResizeAxisElementAreas(GRealRect(1, 0, 5, 1), nullptr);
    EXPECT_DOUBLE_EQ(1 + 0.4 * 3, axis.ValueToLocal(3));
    // Fifty ranges beyond the maximum is drawn ten ranges beyond it.
    EXPECT_DOUBLE_EQ(axis.ValueToLocal(110), axis.ValueToLocal(510));
    EXPECT_DOUBLE_EQ(1 + 0.4 * 110, axis.ValueToLocal(510));
    EXPECT_DOUBLE_EQ(1 - 0.4 * 100, axis.ValueToLocal(-1e300));
    EXPECT_DOUBLE_EQ(7, axis.LocalToValue(axis.ValueToLocal(7)));
    // Reversed: 10 on the left edge, 0 on the right.
    axis.minimum = 10;
    axis.maximum = 0;
    EXPECT_DOUBLE_EQ(1, axis.ValueToLocal(10));
    EXPECT_DOUBLE_EQ(5, axis.ValueToLocal(0));
    EXPECT_DOUBLE_EQ(1 - 0.4 * 100, axis.ValueToLocal(510));
    // Vertical: the minimum at the bottom; logarithmic: decades evenly.
    axis.vertical = true;
    axis.logarithmic = true;
    axis.minimum = 1;
    axis.maximum = 100;
    EXPECT_DOUBLE_EQ(1, axis.ValueToLocal(1));
    EXPECT_DOUBLE_EQ(0.5, axis.ValueToLocal(10));
    EXPECT_NEAR(10, axis.LocalToValue(0.5), 1e-12);
    EXPECT_TRUE(std::isnan(axis.ValueToLocal(-3)));
    // Equal ends give the value back; a strip without length has no values.
    axis.logarithmic = false;
    axis.maximum = 1;
    EXPECT_EQ(42, axis.ValueToLocal(42));
    axis.ResizeAxisElementAreas(GRealRect(1, 2, 5, 2), nullptr);
    EXPECT_TRUE(std::isnan(axis.LocalToValue(2)));
}

TEST_F(Axis, ADialSpreadsItsRangeSymmetricallyAboutStraightUp)
{
    GAxis axis;
    axis.dialForm = true;
    axis.minimum = 0;
    axis.maximum = 10;
    axis.dialRect = GRealRect(0, 0, 4, 2);
    EXPECT_NEAR(140.0, axis.ValueToDialAngle(0) * 180 / kPi, 1e-9);
    EXPECT_NEAR(40.0, axis.ValueToDialAngle(10) * 180 / kPi, 1e-9);
    const GRealPoint top = axis.ValueToDialPoint(5);
    EXPECT_NEAR(2, top.x, 1e-12);
    EXPECT_NEAR(0, top.y, 1e-12);
    EXPECT_TRUE(std::isnan(axis.ValueToDialAngle(kNaN)));
    EXPECT_TRUE(std::isnan(axis.ValueToDialAngle(kInf)));
    axis.maximum = 0;
    EXPECT_TRUE(std::isnan(axis.ValueToDialAngle(0)));
}

TEST_F(Axis, DialLabelsScaleWithTheOwnersSize)
{
    struct Case
    {
        bool dial, small, large;
        int size;
    };
    const Case cases[] = {
        {true, false, false, 12}, {true, true, false, 7}, {true, false, true, 16}, {true, true, true, 9},
        {false, true, true, 12},
    };
    for (const Case& c : cases)
    {
        AxisOwner owner;
        owner.mSmall = c.small;
        owner.mLarge = c.large;
        GAxis axis;
        axis.owner = &owner;
        axis.dialForm = c.dial;
        GFontSpec font;
        font.size = 12;
        axis.ScaleFontForHemisphere(&font);
        EXPECT_EQ(c.size, font.size) << c.dial << c.small << c.large;
    }
}

TEST_F(Axis, TicksAndLabelsAreDrawnAlongTheStripWithTheirEditAreas)
{
    AxisOwner owner;
    GAxis axis;
    HorizontalAxis(axis, owner);
    QImage image(720, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context = PointsContext(&device);
        axis.XDrawAxis(&context);
    }
    if (const char* path = std::getenv("DUNMAR_AXIS_PNG"))
        image.save(path);
    // Majors every 2 (0.8 in = 57.6 px) a tenth of an inch long, one minor
    // half as long between them.
    for (int k = 0; k <= 5; ++k)
    {
        const int x = static_cast<int>((0.5 + 0.8 * k) * 72);
        EXPECT_TRUE(IsDark(image.pixel(x, 37)) && IsDark(image.pixel(x, 42))) << "major " << k;
        if (k < 5)
        {
            const int minor = static_cast<int>((0.9 + 0.8 * k) * 72);
            EXPECT_TRUE(IsDark(image.pixel(minor, 37))) << "minor " << k;
            EXPECT_FALSE(IsDark(image.pixel(minor, 42))) << "minor " << k;
        }
    }
    // A label under each major, inside the strip.
    for (int k = 0; k <= 5; ++k)
    {
        const int x = static_cast<int>((0.5 + 0.8 * k) * 72);
        int dark = 0;
        for (int y = 44; y < 108; ++y)
            for (int dx = -12; dx <= 12; ++dx)
                if (x + dx >= 36 && x + dx < 324 && IsDark(image.pixel(x + dx, y)))
                    ++dark;
        EXPECT_GT(dark, 5) << "label " << k;
    }
    int outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 720; ++x)
            if ((y < 36 || y > 108 || x < 36 || x > 325) && IsDark(image.pixel(x, y)))
                ++outside;
    EXPECT_EQ(0, outside);
    EXPECT_GT(axis.labelHeight, 0.05);
    // The first label's area reaches the strip's left edge, the last one's
    // its right edge; narrow labels are widened to an inch.
    const GRealRect editMin = Area(L"GXE_AxisEditMinX");
    const GRealRect editMax = Area(L"GXE_AxisEditMaxX");
    EXPECT_DOUBLE_EQ(0.5, editMin.left);
    EXPECT_DOUBLE_EQ(1.5, editMin.right);
    EXPECT_DOUBLE_EQ(0.6, editMin.top);
    EXPECT_DOUBLE_EQ(4.5, editMax.right);
    EXPECT_DOUBLE_EQ(3.5, editMax.left);

    // An owner in a window of its own (a preview) gets its labels but no
    // edit areas.
    QWidget window;
    AxisOwner hosted;
    hosted.SetOwnWindow(&window);
    GAxis preview;
    HorizontalAxis(preview, hosted);
    RecordingDC recording;
    GXDrawingContext context = PointsContext(&recording);
    preview.XDrawAxis(&context);
    int texts = 0;
    for (const std::string& call : recording.mCalls)
        texts += call.rfind("draw text", 0) == 0;
    EXPECT_EQ(6, texts);
    EXPECT_TRUE(Area(L"GXE_AxisEditMinX").IsEmpty());
    EXPECT_TRUE(Area(L"GXE_AxisEditMaxX").IsEmpty());
}

TEST_F(Axis, PositionsThatAreNotNumbersAreNotDrawn)
{
    struct Case
    {
        const char* what;
        double minimum, maximum;
        bool log;
        bool dial;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {"log range through zero", -1, 100, true, false, {}},
        {"ends not set", kNaN, kNaN, false, false, {0, 5, 10}},
        {"infinite tick", 0, 10, false, false, {0, kInf, 10}},
        {"vertical log through zero", 0, 100, true, false, {}},
        {"dial ends not set", kNaN, kNaN, false, true, {0, 5, 10}},
        {"dial log through zero", -1, 100, true, true, {}},
    };
    for (const Case& c : cases)
        for (bool vertical : {false, true})
        {
            AxisOwner owner;
            GAxis axis;
            GAxis::AreaMap areas;
            axis.owner = &owner;
            axis.vertical = vertical;
            axis.dialForm = c.dial;
            axis.logarithmic = c.log;
            axis.minimum = c.minimum;
            axis.maximum = c.maximum;
            axis.InitializeAxisElementAreas(&areas, L"");
            axis.ResizeAxisElementAreas(GRealRect(1, 1, 5, 3), nullptr);
            axis.dialRect = GRealRect(1.5, 1.5, 4.5, 3);
            axis.UpdateTicks();
            if (!c.ticks.empty())
                axis.majorTicks = c.ticks;
            ASSERT_FALSE(axis.majorTicks.empty()) << c.what;
            RecordingDC recording;
            GXDrawingContext context = PointsContext(&recording);
            axis.XDrawAxis(&context);
            // Whatever is drawn lies on the strip; nothing lands on the
            // device's edge, where a position that is no number would go.
            for (bool horizontal : {false, true})
                for (const std::vector<GIntPoint>& line : recording.Polylines(horizontal))
                    for (const GIntPoint& p : line)
                    {
                        EXPECT_GE(p.x, 72) << c.what;
                        EXPECT_GE(p.y, 72) << c.what;
                    }
            int marks = 0;
            for (const std::string& call : recording.mCalls)
                marks += call.rfind("polyline", 0) == 0 || call.rfind("draw text", 0) == 0;
            const bool finiteTicksInRange = std::string(c.what) == "infinite tick";
            if (!finiteTicksInRange)
            {
                EXPECT_EQ(0, marks) << c.what << (vertical ? " vertical" : " horizontal");
            }
        }
}

TEST_F(Axis, ADialWithOneTickPutsItsLabelAtTheTick)
{
    AxisOwner owner;
    GAxis axis;
    GAxis::AreaMap areas;
    axis.owner = &owner;
    axis.dialForm = true;
    axis.minimum = 0;
    axis.maximum = 10;
    axis.InitializeAxisElementAreas(&areas, L"");
    axis.ResizeAxisElementAreas(GRealRect(0, 0, 6, 4), nullptr);
    axis.dialRect = GRealRect(1, 1, 5, 3.9);
    axis.majorTicks = {5};
    RecordingDC recording;
    GXDrawingContext context = PointsContext(&recording);
    axis.XDrawDial(&context);
    const GRealRect label = areas[L"GXE_AxisEditMin"].rect;
    ASSERT_TRUE(std::isfinite(label.left) && std::isfinite(label.right) && std::isfinite(label.top));
    // Straight up: the tick runs from (3, 1) to (3, 0.9); the label ends there.
    EXPECT_NEAR(3.0, label.right, 1e-9);
    EXPECT_NEAR(0.9, label.bottom, 1e-9);
    EXPECT_EQ(label, areas[L"GXE_AxisEditMax"].rect);
}

TEST_F(Axis, StoredLabelsStandForTheTicksUntilOrdinaryTicksReplaceThem)
{
    GAxis axis;
    axis.minimum = 0;
    axis.maximum = 10;
    axis.majorTicks = {0, 5, 10, 15};
    axis.storedLabels = {L"a", L"b", L"c", L"d"};
    axis.caption = L"15 Jun";
    EXPECT_EQ(axis.storedLabels, axis.GetTickLabels());
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), axis.GetVisibleTickLabels());
    // Labels that do not match the ticks one for one are not used for them.
    axis.storedLabels = {L"a"};
    EXPECT_EQ(GAxis::BuildTickLabels({0, 5, 10}, {}, false), axis.GetVisibleTickLabels());
    // An ordinary column: the axis makes its own ticks and drops the
    // stored labels and the caption.
    axis.columnIDs = {Column(L"Position")->GetID()};
    axis.UpdateTicks();
    ExpectTicks({0, 2, 4, 6, 8, 10}, axis.majorTicks, "ordinary column");
    EXPECT_TRUE(axis.storedLabels.empty());
    EXPECT_TRUE(axis.GetCaption().empty());
}

namespace
{
// A horizontal axis 5 inches long on the strip (0, 0)-(5, 1): its drag
// areas lie in the strip's top tenth of an inch.
void FiveInchAxis(GAxis& axis, GAxis::AreaMap& areas, double minimum, double maximum, bool logarithmic)
{
    axis.vertical = false;
    axis.logarithmic = logarithmic;
    axis.minimum = minimum;
    axis.maximum = maximum;
    axis.InitializeAxisElementAreas(&areas, L"X");
    axis.ResizeAxisElementAreas(GRealRect(0, 0, 5, 1), nullptr);
}

// Presses at x, moves to each of the xs and applies every end written, as
// the axis' owner does; the count of moves that wrote an end.
int Drag(GAxis& axis, double from, const std::vector<double>& to)
{
    EXPECT_TRUE(axis.XMouseDown(GRealPoint(from, 0.05)));
    int wrote = 0;
    for (double x : to)
    {
        double low = kNaN;
        double high = kNaN;
        if (axis.XMouseMoveWhileDown(GRealPoint(x, 0.05), &low, &high))
        {
            ++wrote;
            if (std::isfinite(low))
                axis.minimum = low;
            if (std::isfinite(high))
                axis.maximum = high;
        }
    }
    return wrote;
}
} // namespace

TEST_F(Axis, ALinearStretchKeepsTheGrabbedValueUnderTheMouseAndAScrollMovesTheRange)
{
    GAxis axis;
    GAxis::AreaMap areas;
    FiveInchAxis(axis, areas, 0, 10, false);
    // Pressed 4 inches from the left (value 8, in the stretch area that
    // keeps the minimum), moved to 2 inches: 0 + 8 * 10 / 4.
    EXPECT_EQ(1, Drag(axis, 4, {2}));
    EXPECT_EQ(1, axis.dragMode);
    EXPECT_DOUBLE_EQ(0, axis.minimum);
    EXPECT_DOUBLE_EQ(20, axis.maximum);
    EXPECT_DOUBLE_EQ(2, axis.ValueToLocal(8));
    // The pointer reaching the kept end, or leaving the range, changes
    // nothing until it comes back.
    EXPECT_EQ(1, Drag(axis, 4, {0, -1, 3}));
    EXPECT_DOUBLE_EQ(0, axis.minimum);
    EXPECT_DOUBLE_EQ(3, axis.ValueToLocal(16)) << "16, grabbed at 4 inches, follows the mouse to 3";

    // The stretch that keeps the maximum, from value 2 (1 inch) to 4 (2 inches).
    FiveInchAxis(axis, areas, 0, 10, false);
    EXPECT_EQ(1, Drag(axis, 1, {2}));
    EXPECT_EQ(3, axis.dragMode);
    EXPECT_DOUBLE_EQ(10, axis.maximum);
    // 10 - 8 * 10 / 6: the value 2 sits at 2 inches now.
    EXPECT_DOUBLE_EQ(10 - 80.0 / 6.0, axis.minimum);
    EXPECT_DOUBLE_EQ(2, axis.ValueToLocal(2));

    // A scroll from value 5 to value 7 moves the range by -2, and a second
    // move at the same place moves it no further.
    FiveInchAxis(axis, areas, 0, 10, false);
    EXPECT_EQ(1, Drag(axis, 2.5, {3.5, 3.5}));
    EXPECT_EQ(2, axis.dragMode);
    EXPECT_DOUBLE_EQ(-2, axis.minimum);
    EXPECT_DOUBLE_EQ(8, axis.maximum);

    // Outside the strip nothing is grabbed.
    EXPECT_FALSE(axis.XMouseDown(GRealPoint(2.5, 0.5)));
    EXPECT_EQ(0, axis.dragMode);
    double low = kNaN;
    double high = kNaN;
    EXPECT_FALSE(axis.XMouseMoveWhileDown(GRealPoint(1, 0.5), &low, &high));
    EXPECT_TRUE(std::isnan(low) && std::isnan(high));
}

TEST_F(Axis, ALogarithmicDragMovesTheEndByTheDistanceTravelledButNeverOntoTheKeptEnd)
{
    GAxis axis;
    GAxis::AreaMap areas;
    // 1 to 1000 over 5 inches: 0.5 inch towards the minimum moves the
    // maximum to the value that lay 0.5 inch beyond it.
    FiveInchAxis(axis, areas, 1, 1000, true);
    EXPECT_EQ(1, Drag(axis, 4, {3.5}));
    EXPECT_DOUBLE_EQ(1, axis.minimum);
    EXPECT_NEAR(std::pow(10.0, 3.3), axis.maximum, 1e-9);

    // A scroll moves both ends by the same number of decades.
    FiveInchAxis(axis, areas, 1, 1000, true);
    EXPECT_EQ(1, Drag(axis, 2.5, {3.5}));
    EXPECT_NEAR(std::pow(10.0, -0.6), axis.minimum, 1e-12);
    EXPECT_NEAR(std::pow(10.0, 2.4), axis.maximum, 1e-9);

    // Dragging the moving end onto or past the kept one is refused in
    // either stretch, and the axis stays usable for the next move.
    struct Case
    {
        double from;
        std::vector<double> to;
    };
    for (const Case& c : {Case{4, {9}}, Case{4, {9.5}}, Case{1, {-4}}, Case{1, {-4.5}}})
    {
        FiveInchAxis(axis, areas, 1, 1000, true);
        EXPECT_EQ(0, Drag(axis, c.from, c.to)) << c.from << " to " << c.to.front();
        EXPECT_EQ(1, axis.minimum);
        EXPECT_EQ(1000, axis.maximum);
    }
    FiveInchAxis(axis, areas, 1, 1000, true);
    // The refused move still counts as where the mouse was.
    EXPECT_EQ(1, Drag(axis, 4, {9, 8.5}));
    EXPECT_NEAR(std::pow(10.0, 3.3), axis.maximum, 1e-9);

    // Ends without a logarithmic mapping (equal, at or below zero) give no
    // new ends at all.
    for (const auto& [low, high] : {std::pair{10.0, 10.0}, std::pair{0.0, 100.0}, std::pair{-5.0, 100.0}})
        for (double from : {4.0, 2.5, 1.0})
        {
            FiveInchAxis(axis, areas, low, high, true);
            EXPECT_EQ(0, Drag(axis, from, {3, 2})) << low << " to " << high;
            EXPECT_EQ(low, axis.minimum);
            EXPECT_EQ(high, axis.maximum);
        }
}
