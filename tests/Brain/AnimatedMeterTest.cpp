// The animated meter and its point and arrows: what drives them, comparing
// and storing them, the options, following columns, examined graphs and
// movies, the space and its transform, and what is drawn.
#include "PageFixture.h"

#include "CPainterDC.h"
#include "GCell.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GTextUtils.h"
#include "GUIAnimatedMeter.h"
#include "GUIGraphCartesian.h"
#include "GUIQuickTimeMovie.h"
#include "GVectorUtils.h"
#include "SColumnRowRange.h"
#include "SLiveReadoutValue.h"
#include "ScopedCommaUser.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Stands for a missing or broken number in ranges and live values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A movie whose video analysis has the series the test gives it.
class AnalysedMovie : public GUIQuickTimeMovie
{
public:
    using GUIQuickTimeMovie::GUIQuickTimeMovie;
};

// An ellipse or polygon the recording device was asked for, in pixels.
struct Shape
{
    // The centre is kept as double because half the sum of two integer edges can end in .5.
    double cx = 0;
    double cy = 0;
    // Tests tell footprints from the point by this width.
    int width = 0;
};

// Fixture for the meter tests. Meters come from AddMeter or, from document text, Read; tests
// change them through dialog options that start from NothingSet. For drawing, Calls records what
// the device was asked for, Ellipses and Points turn the recorded text back into coordinates, and
// Pixel tells where a space point should land.
class AnimatedMeters : public PageFixture
{
protected:
    GUIAnimatedMeter* AddMeter(const GRealRect& bounds = GRealRect(0, 0, 4, 4))
    {
        auto* meter = new GUIAnimatedMeter(mPage);
        EXPECT_TRUE(mPage->InsertObject(meter, 0, false));
        meter->SetXBounds(bounds);
        // Layout comes before the transform, because the transform maps the space into the
        // background area that the layout has just placed.
        meter->ResizeElementAreas(nullptr);
        meter->ComputeTransform();
        return meter;
    }
    // Columns of one test share a data set, made on first use. The naming test depends on this:
    // with a single set, column names stay unqualified.
    GColumn* AddColumn(const std::wstring& name, const std::vector<double>& values)
    {
        if (!mRun)
            mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        GColumn* column = mRun->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // Each value is computed from its index, so rounding errors do not add up: Rows(60, -40, 1.5)
    // ends at -40 + 59 * 1.5 = 48.5.
    static std::vector<double> Rows(int count, double start, double step)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i)
            values.push_back(start + step * i);
        return values;
    }
    // Options that change nothing but what the test sets.
    static SGUIAnimatedMeterDlgOptions NothingSet(const GUIAnimatedMeter* meter)
    {
        // Starts from the meter's present options, so the point and the three vectors hold their
        // current values. These are not covered by the flags cleared below; a test that changes
        // them writes into the copy directly.
        SGUIAnimatedMeterDlgOptions options = meter->GetSGUIAnimatedMeterDlgOptions();
        options.backgroundSet = options.showNamesSet = options.showComponentsSet = options.showValuesSet =
            options.showAxesSet = options.vMinSet = options.vMaxSet = options.hMinSet = options.hMaxSet =
                options.symmetricSet = options.footprintsSet = options.footprintIntervalSet = options.traceSet =
                    options.linkToMovieSet = false;
        return options;
    }
    // Goes through the options like a dialog would, so a range the meter refuses is refused here
    // too. The arguments are horizontal from and to, then vertical from and to.
    static void SetRanges(GUIAnimatedMeter* meter, double h0, double h1, double v0, double v1, bool symmetric)
    {
        SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
        options.hMinSet = options.hMaxSet = options.vMinSet = options.vMaxSet = options.symmetricSet = true;
        options.hMin = h0;
        options.hMax = h1;
        options.vMin = v0;
        options.vMax = v1;
        options.symmetric = symmetric;
        meter->SetSGUIAnimatedMeterDlgOptions(options);
    }
    // A point driven by the two columns.
    static GPoint PointOn(const GColumn* x, const GColumn* y)
    {
        GPoint point;
        // A null column means a fixed coordinate with column ID 0.
        point.fixedX = x == nullptr;
        point.fixedY = y == nullptr;
        point.xColumnID = x ? x->GetID() : 0;
        point.yColumnID = y ? y->GetID() : 0;
        return point;
    }
    // Relies on a new GArrow being fixed in both directions; tests clear fixedX or fixedY to
    // attach a column.
    static GArrow FixedArrow(double x, double y, const std::wstring& name = L"A")
    {
        GArrow arrow;
        arrow.name = name;
        arrow.x = x;
        arrow.y = y;
        // Arrows without this flag are dropped when options are set.
        arrow.vectorDefined = true;
        return arrow;
    }
    static std::wstring Written(GUIAnimatedMeter* meter)
    {
        std::wostringstream stream;
        // The file locale keeps numbers independent of the user's decimal comma.
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        // The depth is static, so text written earlier could change this one; two written meters
        // are compared as whole strings.
        GFileIO::sNestingDepth = 0;
        meter->WriteToXDUDStream(stream);
        return stream.str();
    }
    // Reads a meter from document text and puts it on the page. The transform is not computed
    // here; a test that needs it after changing ranges calls ComputeTransform.
    GUIAnimatedMeter* Read(const std::wstring& section, const GRealRect& bounds = GRealRect(0, 0, 4, 4))
    {
        auto* meter = new GUIAnimatedMeter(mPage);
        // Set before reading, so a Bounds element in the text can replace them.
        meter->SetXBounds(bounds);
        std::wistringstream in(section);
        GFileIO reader(in, 0, L"test");
        // Fetching the tag also moves the reader past the opening element, which is where
        // ReadFromFile takes over.
        EXPECT_EQ(GFileIO::kTagPageAnimatedMeter, reader.GetNextTag());
        meter->ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
        meter->FinishedReadingFromFile();
        EXPECT_TRUE(mPage->InsertObject(meter, 0, false));
        meter->ResizeElementAreas(nullptr);
        return meter;
    }
    static std::vector<std::string> Calls(GUIAnimatedMeter* meter, RecordedDrawing& drawing)
    {
        meter->ResizeElementAreas(&drawing.context);
        // Drops whatever the layout recorded, leaving just the calls of the drawing itself.
        drawing.device.mCalls.clear();
        meter->XDrawSelf(&drawing.context);
        return drawing.device.mCalls;
    }
    static std::vector<Shape> Ellipses(const std::vector<std::string>& calls)
    {
        std::vector<Shape> shapes;
        for (const std::string& call : calls)
        {
            int l, t, r, b;
            // All four numbers must be read for the call to count as an ellipse. A box from
            // (10,20) to (30,40) gives centre (20, 30) and width 20.
            if (std::sscanf(call.c_str(), "ellipse (%d,%d,%d,%d)", &l, &t, &r, &b) == 4)
                shapes.push_back({(l + r) / 2.0, (t + b) / 2.0, r - l});
        }
        return shapes;
    }
    static std::vector<std::vector<GIntPoint>> Points(const std::vector<std::string>& calls, const char* kind)
    {
        std::vector<std::vector<GIntPoint>> lists;
        const std::string prefix = kind;
        for (const std::string& call : calls)
        {
            // The blank after the name is required, so a call whose longer name merely begins with
            // this kind is not taken.
            if (call.rfind(prefix, 0) != 0 || call.size() <= prefix.size() || call[prefix.size()] != ' ')
                continue;
            std::vector<GIntPoint> points;
            std::istringstream in(call.substr(prefix.size()));
            char open, comma, close;
            GIntPoint p;
            // Reads one "(x,y)" group per turn and stops at the first text that does not fit; the
            // streams skip blanks between groups.
            while (in >> open >> p.x >> comma >> p.y >> close)
                points.push_back(p);
            // A matching call without points still adds an empty list, so the number of lists
            // equals the number of calls.
            lists.push_back(points);
        }
        return lists;
    }
    // The device pixel of a space point (element-local coordinates are the
    // page's here: the meter stands at the origin).
    static GRealPoint Pixel(const GUIAnimatedMeter* meter, double x, double y)
    {
        const GRealPoint local = meter->SpaceToLocal(GRealPoint(x, y));
        // The drawings under test use 100 device pixels per page unit.
        return GRealPoint(local.x * 100.0, local.y * 100.0);
    }

    GPreferences& Prefs() { return *mBrain.GetPreferences(); }

    // Null until the first AddColumn.
    GDataSet* mRun = nullptr;
};

// The x column decides the count when it drives the point, and the y column does so only when x is
// fixed. With 5 and 3 values, two driven coordinates give 5, not 3. Without a usable driving
// column the result is -1.
TEST_F(AnimatedMeters, APointCountsTheValuesOfTheColumnThatDrivesIt)
{
    GColumn* five = AddColumn(L"X", Rows(5, 0, 1));
    GColumn* three = AddColumn(L"Y", Rows(3, 0, 1));
    struct Case
    {
        bool fixedX, fixedY;
        int xColumn, yColumn;
        int values;
    } cases[] = {
        {true, true, five->GetID(), three->GetID(), -1},
        {true, false, five->GetID(), three->GetID(), 3},
        {false, true, five->GetID(), three->GetID(), 5},
        {false, false, five->GetID(), three->GetID(), 5},
        {false, false, mRun->GetID(), three->GetID(), -1}, // a data set is no column
        {false, true, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        GPoint point;
        point.fixedX = c.fixedX;
        point.fixedY = c.fixedY;
        point.xColumnID = c.xColumn;
        point.yColumnID = c.yColumn;
        EXPECT_EQ(c.values, point.GetNumberOfValues()) << c.fixedX << c.fixedY << " " << c.xColumn;
    }
}

TEST_F(AnimatedMeters, ArrowsCompareByDriveColourAndNameButNotByHiddenOrScale)
{
    GArrow a = FixedArrow(1, 2);
    EXPECT_EQ(L"A", GArrow().name);
    EXPECT_EQ(2, GArrow().color.standardIndex);
    EXPECT_EQ(L"P0", GPoint().name);
    EXPECT_EQ(46, GPoint().color.standardIndex);

    // Differs from the first arrow in each field that equality leaves out: visibility, scale, the
    // colour's alpha and its standard index.
    GArrow hidden = a;
    hidden.hidden = true;
    hidden.scale = 3.0;
    hidden.color.alpha = 0;
    hidden.color.standardIndex = 7;
    EXPECT_TRUE(a == hidden);

    // Each function changes a single field, so the index printed on failure tells which one the
    // comparison missed.
    std::vector<void (*)(GArrow&)> changes = {
        [](GArrow& m) { m.fixedX = false; },  [](GArrow& m) { m.fixedY = false; },
        [](GArrow& m) { m.x = 1.5; },         [](GArrow& m) { m.y = -2; },
        [](GArrow& m) { m.xColumnID = 9; },   [](GArrow& m) { m.yColumnID = 9; },
        [](GArrow& m) { m.color.red = 1; },   [](GArrow& m) { m.color.green = 1; },
        [](GArrow& m) { m.color.blue = 1; },  [](GArrow& m) { m.name = L"B"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        GArrow changed = a;
        changes[i](changed);
        EXPECT_FALSE(a == changed) << i;
    }
}

// Covers a round trip under a user with a decimal comma, then damaged input, where each number
// that cannot be read leaves the field at its default while its neighbours are still taken.
TEST_F(AnimatedMeters, PointsAndArrowsReadBackWhatTheyWroteAndDamagedNumbersKeepTheirValue)
{
    ScopedCommaUser comma(Prefs());
    GArrow arrow = FixedArrow(1.25, -3.5, L"Force <N>");
    arrow.fixedY = false;
    // No such column exists here; the ID only has to survive writing and reading.
    arrow.yColumnID = 1234;
    arrow.color = GXColor(0x1234, 0x5678, 0x9ABC);
    arrow.hidden = true;
    arrow.scale = 0.75;
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    out.precision(12);
    arrow.WriteToXDUDStream(&out);
    // A null stream has to be accepted without harm.
    arrow.WriteToXDUDStream(nullptr);
    const std::wstring text = out.str();
    EXPECT_NE(std::wstring::npos, text.find(L"1.25 -3.5")) << GTextUtils::ConvertWideToNarrow(text);

    std::wistringstream in(text);
    GFileIO reader(in, 0, L"test");
    ASSERT_EQ(GFileIO::kTagAnimatedMeterArrow, reader.GetNextTag());
    GArrow back;
    back.ReadFromFile(&reader);
    EXPECT_FALSE(reader.HasReadError());
    EXPECT_TRUE(back == arrow);
    // Equality ignores visibility and scale, so both need checks of their own.
    EXPECT_TRUE(back.hidden);
    EXPECT_EQ(0.75, back.scale);
    EXPECT_TRUE(back.vectorDefined);

    // Without the defined flag, and with numbers that are none.
    const std::wstring damaged = L"<AnimatedMeterArrow>\n<AnimatedMeterXY>abc 2</AnimatedMeterXY>\n"
                                 L"<AnimateMeterScaleFactor>nan</AnimateMeterScaleFactor>\n"
                                 L"<AnimatedMeterFixedXandY>1 0</AnimatedMeterFixedXandY>\n"
                                 L"<Unknown>1</Unknown>\n</AnimatedMeterArrow>\n";
    // In "abc 2" the first number fails and x stays 0, yet y becomes 2. The scale "nan" is
    // rejected and stays 1, "1 0" fixes x but not y, and the unknown element is passed over.
    std::wistringstream damagedIn(damaged);
    GFileIO damagedReader(damagedIn, 0, L"test");
    ASSERT_EQ(GFileIO::kTagAnimatedMeterArrow, damagedReader.GetNextTag());
    GArrow plain;
    plain.ReadFromFile(&damagedReader);
    // Reading an arrow alone does not define it; the meter below does that for the arrows in its
    // own section.
    EXPECT_FALSE(plain.vectorDefined);
    EXPECT_EQ(0.0, plain.x);
    EXPECT_EQ(2.0, plain.y);
    EXPECT_EQ(1.0, plain.scale);
    EXPECT_TRUE(plain.fixedX);
    EXPECT_FALSE(plain.fixedY);

    // The meter takes every arrow it reads as defined.
    GUIAnimatedMeter* meter = Read(L"<PageAnimatedMeter>\n" + damaged + L"</PageAnimatedMeter>\n");
    ASSERT_EQ(1u, meter->GetArrows().size());
    EXPECT_TRUE(meter->GetArrows()[0].vectorDefined);
}

// Pins the starting values other tests build on: a symmetric space with ends at -50 and 50 that
// follows the box, footprints every 10 rows, and no arrows.
TEST_F(AnimatedMeters, ANewMeterHasTheDefaultSpaceNoArrowsAndBroadcasts)
{
    GUIAnimatedMeter* meter = AddMeter();
    EXPECT_TRUE(meter->GetArrows().empty());
    EXPECT_EQ(-50.0, meter->GetHorizontalMin());
    EXPECT_EQ(50.0, meter->GetVerticalMax());
    EXPECT_TRUE(meter->IsSymmetricSpace());
    EXPECT_TRUE(meter->RangesFollowTheBox());
    EXPECT_EQ(10, meter->GetFootprintInterval());
    EXPECT_EQ(41, meter->GetBackgroundColor().standardIndex);
    EXPECT_EQ(1, meter->GetBroadcastCount());
    double width = 0, height = 0;
    meter->GetDefaultSize(width, height);
    EXPECT_EQ(3.0, width);
    EXPECT_EQ(L"Animated Meter", meter->GetContextualMenuKey());

    const SGUIAnimatedMeterDlgOptions defaults = GUIAnimatedMeter::GetDefaultSGUIAnimatedMeterDlgOptions();
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}),
              (std::vector<std::wstring>{defaults.vector1.name, defaults.vector2.name, defaults.vector3.name}));
    EXPECT_EQ((std::vector<int>{25, 2, 17}),
              (std::vector<int>{defaults.vector1.color.standardIndex, defaults.vector2.color.standardIndex,
                                defaults.vector3.color.standardIndex}));
    // The text for a constant closes the list of choices; GetColumnChoiceName gives the same text
    // for ID 0.
    EXPECT_EQ(L"Fixed Value", defaults.componentNames.back());
}

// Options reach the first arrow field by field through the flags in vectorSet. Walks one meter
// through three changes: creating the arrow, driving it from a column, and dropping it again.
TEST_F(AnimatedMeters, TheFirstArrowTakesOnlyTheSetFieldsAndOnlyDefinedArrowsAreKept)
{
    GColumn* vx = AddColumn(L"VX", {1, 2, 3});
    GUIAnimatedMeter* meter = AddMeter();
    // A meter without arrows: the first starts as a default arrow.
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    // Just the name's flag is on, so the scale 9.0 given below must not arrive and the arrow keeps
    // the default 1.0.
    options.vectorSet[0] = {false, false, true, false, false, false};
    options.vector1.name = L"V";
    options.vector1.scale = 9.0;
    options.vector1.vectorDefined = true;
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    ASSERT_EQ(1u, meter->GetArrows().size());
    EXPECT_EQ(L"V", meter->GetArrows()[0].name);
    EXPECT_EQ(1.0, meter->GetArrows()[0].scale);
    EXPECT_EQ(2, meter->GetArrows()[0].color.standardIndex);

    // The x component from a column, the y one fixed (its column dropped).
    options = NothingSet(meter);
    // Now the components and the scale are let through and the name is not, so "ignored" must not
    // replace "V".
    options.vectorSet[0] = {true, true, false, true, false, false};
    options.vector1.fixedX = false;
    options.vector1.xColumnID = vx->GetID();
    options.vector1.fixedY = true;
    // Contradicts fixedY on purpose: a fixed component has to forget its column, leaving ID 0.
    options.vector1.yColumnID = vx->GetID();
    options.vector1.y = 4.0;
    options.vector1.scale = 2.0;
    options.vector1.name = L"ignored";
    options.vector2 = FixedArrow(1, 1, L"B");
    options.vector3 = FixedArrow(1, 1, L"C");
    // Leaves the third vector undefined, so two arrows are kept, not three.
    options.vector3.vectorDefined = false;
    options.footprintIntervalSet = true;
    options.footprintInterval = 0;
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    ASSERT_EQ(2u, meter->GetArrows().size());
    // Refers into the meter's own list, so it is used only up to the next options change.
    const GArrow& first = meter->GetArrows()[0];
    EXPECT_EQ(L"V", first.name);
    EXPECT_EQ(2.0, first.scale);
    EXPECT_EQ(vx->GetID(), first.xColumnID);
    EXPECT_EQ(3.0, first.x) << "the column's last valid value";
    EXPECT_EQ(0, first.yColumnID);
    EXPECT_EQ(4.0, first.y);
    EXPECT_EQ(L"B", meter->GetArrows()[1].name);
    EXPECT_EQ(1, meter->GetFootprintInterval()) << "an interval of 0 is kept as 1";
    EXPECT_TRUE(vx->IsBroadcastTarget(meter->GetID()));
    // Just one entry, because the y component's column was dropped.
    EXPECT_EQ(std::vector<int>{vx->GetID()}, meter->GetLinkedColumnIDs());

    // What the meter gives the dialog is what it took.
    const SGUIAnimatedMeterDlgOptions back = meter->GetSGUIAnimatedMeterDlgOptions();
    EXPECT_TRUE(back.vector1 == first);
    EXPECT_EQ(L"B", back.vector2.name);
    // The third arrow does not exist in the meter; the options still name it C and mark it
    // undefined.
    EXPECT_EQ(L"C", back.vector3.name);
    EXPECT_FALSE(back.vector3.vectorDefined);
    EXPECT_EQ(1, back.footprintInterval);

    // An undefined first arrow drops it and the columns are let go.
    options = NothingSet(meter);
    options.vector1.vectorDefined = false;
    options.vector2.vectorDefined = false;
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    EXPECT_TRUE(meter->GetArrows().empty());
    // Dropping the last arrow that used the column also ends the column's broadcasts to the meter.
    EXPECT_FALSE(vx->IsBroadcastTarget(meter->GetID()));
}

// The dialogs show three arrows: a document's further arrows stay as they
// were through an options change, and are written again.
TEST_F(AnimatedMeters, ArrowsBeyondTheThreeTheDialogsShowSurviveAnOptionsChange)
{
    std::wostringstream arrows;
    arrows.imbue(GFileNumberFacet::GetFileLocale());
    arrows.precision(12);
    const wchar_t* names[] = {L"A", L"B", L"C", L"D", L"E"};
    // Arrow i points to (i, -i), so D is (3, -3) and E is (4, -4), which the check after the
    // options change rebuilds.
    for (int i = 0; i < 5; ++i)
        FixedArrow(i, -i, names[i]).WriteToXDUDStream(&arrows);
    GUIAnimatedMeter* meter = Read(L"<PageAnimatedMeter>\n" + arrows.str() + L"</PageAnimatedMeter>\n");
    ASSERT_EQ(5u, meter->GetArrows().size());

    // The options have room for three vectors; D and E must survive although nothing here mentions
    // them.
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.vector2.name = L"Renamed";
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    ASSERT_EQ(5u, meter->GetArrows().size());
    EXPECT_EQ(L"Renamed", meter->GetArrows()[1].name);
    for (std::size_t i : {std::size_t{3}, std::size_t{4}})
        EXPECT_TRUE(meter->GetArrows()[i] == FixedArrow(static_cast<double>(i), -static_cast<double>(i), names[i]))
            << i;
    // Having the arrows in memory is not enough: the fifth must also reach the saved text.
    const std::wstring written = Written(meter);
    EXPECT_NE(std::wstring::npos, written.find(L"<AnimatedMeterName>E</AnimatedMeterName>"))
        << GTextUtils::ConvertWideToNarrow(written);

    // Dropping the shown arrows keeps the others.
    options = NothingSet(meter);
    options.vector1.vectorDefined = options.vector2.vectorDefined = options.vector3.vectorDefined = false;
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    // D and E move up to the front of the list once the three before them are gone.
    ASSERT_EQ(2u, meter->GetArrows().size());
    EXPECT_EQ(L"D", meter->GetArrows()[0].name);
}

// Horizontal and vertical ranges are judged separately, and a refused one keeps its former ends.
// The same rule holds for options, for a shift and for ranges read from a document.
TEST_F(AnimatedMeters, ARangeWithoutWidthIsRefusedFromOptionsShiftsAndDocuments)
{
    GUIAnimatedMeter* meter = AddMeter();
    // Each direction on its own; an order of setting the ends that passes
    // through an empty range is no reason to refuse the new one.
    SetRanges(meter, 50, 100, 3, 3, false);
    // The new minimum 50 equals the old maximum 50, so setting one end at a time would pass
    // through an empty range. The vertical range 3 to 3 is refused and stays at the default.
    EXPECT_EQ(std::make_pair(50.0, 100.0), std::make_pair(meter->GetHorizontalMin(), meter->GetHorizontalMax()));
    EXPECT_EQ(std::make_pair(-50.0, 50.0), std::make_pair(meter->GetVerticalMin(), meter->GetVerticalMax()));
    // Equal ends fail horizontally, and an end that is not a number fails vertically.
    SetRanges(meter, 7, 7, kNaN, 1, false);
    EXPECT_EQ(std::make_pair(50.0, 100.0), std::make_pair(meter->GetHorizontalMin(), meter->GetHorizontalMax()));
    EXPECT_EQ(-50.0, meter->GetVerticalMin());
    // Both ends are finite, but their difference 2e308 exceeds the largest double and becomes
    // infinite. The vertical range -1 to 1 is taken in the same call.
    SetRanges(meter, -1e308, 1e308, -1, 1, false);
    EXPECT_EQ(50.0, meter->GetHorizontalMin()) << "a width that is no number";

    // Horizontal shift first, then vertical. Next to 1e300 the ends 50 and 100 vanish in rounding
    // and would coincide, so that shift is refused; vertically -1 to 1 becomes 1 to 3.
    std::pair<double, double> shift{1e300, 2.0};
    meter->Message(486, &shift);
    EXPECT_EQ(50.0, meter->GetHorizontalMin()) << "both ends would meet";
    EXPECT_EQ(1.0, meter->GetVerticalMin());
    // An empty range would divide by zero in the transform and show up here.
    EXPECT_TRUE(std::isfinite(meter->SpaceToLocal(GRealPoint(60, 0)).x));

    // A document's range, and an older document's single range.
    const std::wstring empty = L"<PageAnimatedMeter>\n<AnimatedMeterVMin>0</AnimatedMeterVMin>\n"
                               L"<AnimatedMeterVMax>10</AnimatedMeterVMax>\n<AnimatedMeterHMin>3</AnimatedMeterHMin>\n"
                               L"<AnimatedMeterHMax>3</AnimatedMeterHMax>\n</PageAnimatedMeter>\n";
    GUIAnimatedMeter* read = Read(empty);
    // The equal horizontal ends fall back to the default while the vertical range of the same
    // document is kept.
    EXPECT_EQ(std::make_pair(-50.0, 50.0), std::make_pair(read->GetHorizontalMin(), read->GetHorizontalMax()));
    EXPECT_EQ(std::make_pair(0.0, 10.0), std::make_pair(read->GetVerticalMin(), read->GetVerticalMax()));
    GUIAnimatedMeter* older = Read(L"<PageAnimatedMeter>\n<AnimatedMeterMin>4</AnimatedMeterMin>\n"
                                   L"<AnimatedMeterMax>4</AnimatedMeterMax>\n<AnimatedMeterOrigin>1</AnimatedMeterOrigin>\n"
                                   L"</PageAnimatedMeter>\n");
    // The single range of an older document, 4 to 4, must not have taken effect in either
    // direction once this message is handled.
    older->Message(147, nullptr);
    EXPECT_EQ(std::make_pair(-50.0, 50.0), std::make_pair(older->GetHorizontalMin(), older->GetHorizontalMax()));
    EXPECT_EQ(std::make_pair(-50.0, 50.0), std::make_pair(older->GetVerticalMin(), older->GetVerticalMax()));
    for (GUIAnimatedMeter* m : {read, older})
    {
        const GRealPoint p = m->SpaceToLocal(GRealPoint(1, 1));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

// Sends news of the three driving columns in different message forms and checks that each moves
// its own coordinate. NaN and infinity must leave the last good value standing.
TEST_F(AnimatedMeters, NewValuesMoveThePointAndArrowsAndValuesThatAreNoNumbersLeaveThem)
{
    GColumn* x = AddColumn(L"X", {1});
    GColumn* y = AddColumn(L"Y", {2});
    GColumn* force = AddColumn(L"F", {3});
    GUIAnimatedMeter* meter = AddMeter();
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.vector1 = FixedArrow(0, 0);
    options.vector1.fixedX = false;
    options.vector1.xColumnID = force->GetID();
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    ASSERT_EQ(3u, meter->GetLinkedColumnIDs().size());
    EXPECT_TRUE(meter->UsesColumn(force->GetID()));
    EXPECT_FALSE(meter->UsesColumn(mRun->GetID()));

    x->SetLatestValue(10.0);
    // This form carries the column itself, and the value comes from the column's latest one; that
    // is why SetLatestValue goes first.
    meter->Message(92, x);
    y->SetLatestValue(20.0);
    // This form names the column by ID together with a range of rows.
    SColumnRowRange rows{y->GetID(), 0, 0, true};
    meter->Message(95, &rows);
    SLiveReadoutValue live;
    live.value = 30.0;
    live.columnID = force->GetID();
    // Here the value travels in the message: the force column still holds 3, and the arrow goes to
    // 30.
    meter->Message(104, &live);
    EXPECT_EQ(std::make_pair(10.0, 20.0), std::make_pair(meter->GetPoint().x, meter->GetPoint().y));
    EXPECT_EQ(30.0, meter->GetArrows()[0].x);

    for (double bad : {kNaN, std::numeric_limits<double>::infinity()})
    {
        x->SetLatestValue(bad);
        meter->Message(94, x);
        live.value = bad;
        meter->Message(104, &live);
        EXPECT_EQ(10.0, meter->GetPoint().x);
        EXPECT_EQ(30.0, meter->GetArrows()[0].x);
    }
    // Another column's news is not the meter's.
    SLiveReadoutValue other;
    other.value = 99.0;
    // The data set's ID, which the meter does not use, so the 99 must be ignored.
    other.columnID = mRun->GetID();
    meter->Message(104, &other);
    EXPECT_EQ(10.0, meter->GetPoint().x);
}

// While a graph is examined, the meter shows the examined row in each of its columns, including
// columns the graph does not plot. The row index, not the value, links them.
TEST_F(AnimatedMeters, ExaminingAGraphMovesTheMeterToTheExaminedRowOfEachColumn)
{
    GColumn* time = AddColumn(L"Time", {0, 1, 2, 3});
    GColumn* x = AddColumn(L"X", {10, 11, 12, 13});
    GColumn* y = AddColumn(L"Y", {20, 21, 22, 23});
    GColumn* force = AddColumn(L"F", {30, 31, 32, 33});
    // Row 0 of y struck out: its coordinate stays where it was there, and
    // every later row still pairs with the same row of x.
    y->SetCellState(0, GCell::kStruckOut);
    GUIAnimatedMeter* meter = AddMeter();
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.vector1 = FixedArrow(0, 0);
    options.vector1.fixedY = false;
    options.vector1.yColumnID = force->GetID();
    meter->SetSGUIAnimatedMeterDlgOptions(options);

    auto* graph = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    graph->SetBaseColumnID(time->GetID(), false);
    graph->AddTrace(x->GetID(), 0);
    // The cursor is at 2.1 but the point belongs to row 2, so the meter must show that row's
    // stored values 12, 22 and 32, with no interpolation between rows.
    graph->GetExaminePoints() = {SExaminePoint{2.1, 12.0, time->GetID(), x->GetID(), 2}};
    // The message takes a pointer to the graph's ID, so the ID needs a variable.
    int id = graph->GetID();

    // Without examine or interpolation on, nothing moves.
    meter->Message(247, &id);
    // Still the column's last value, as set when the options were applied.
    EXPECT_EQ(13.0, meter->GetPoint().x);
    graph->SetExamineShown(true);
    meter->Message(247, &id);
    EXPECT_EQ(std::make_pair(12.0, 22.0), std::make_pair(meter->GetPoint().x, meter->GetPoint().y));
    EXPECT_EQ(32.0, meter->GetArrows()[0].y);

    // Row 0 is struck out in y alone: x goes to 10 and the arrow to 30, while y stays at the 22 of
    // the row examined before.
    graph->GetExaminePoints() = {SExaminePoint{0.1, 10.0, time->GetID(), x->GetID(), 0}};
    meter->Message(247, &id);
    EXPECT_EQ(10.0, meter->GetPoint().x);
    EXPECT_EQ(22.0, meter->GetPoint().y) << "the struck-out cell leaves y";
    EXPECT_EQ(30.0, meter->GetArrows()[0].y);
    // A message without a graph ID must be survived.
    meter->Message(247, nullptr);
}

// With 100 rows the trace is one polyline of 100 points, hence 99 segments, and an interval of 10
// puts footprints at rows 0, 10 and so on up to 90, which makes ten.
TEST_F(AnimatedMeters, TheTraceHasASegmentPerRowAndFootprintsStandEveryIntervalRows)
{
    GColumn* x = AddColumn(L"X", Rows(100, 0, 1));
    GColumn* y = AddColumn(L"Y", Rows(100, 0, 0.5));
    GUIAnimatedMeter* meter = AddMeter();
    SetRanges(meter, 0, 100, 0, 100, false);
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.traceSet = options.footprintsSet = options.footprintIntervalSet = true;
    options.trace = true;
    options.footprints = true;
    options.footprintInterval = 10;
    meter->SetSGUIAnimatedMeterDlgOptions(options);

    RecordedDrawing drawing;
    const std::vector<std::string> calls = Calls(meter, drawing);
    const auto lines = Points(calls, "polyline");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(99u, lines[0].size() - 1) << "segments";

    // The footprints are a third of the point's size across; the point
    // itself stands at its latest values.
    std::vector<Shape> footprints;
    std::vector<Shape> points;
    // Splits the ellipses by size: up to 5 pixels wide is a footprint, anything wider the point
    // itself.
    for (const Shape& shape : Ellipses(calls))
        (shape.width <= 5 ? footprints : points).push_back(shape);
    ASSERT_EQ(10u, footprints.size());
    for (std::size_t i = 0; i < footprints.size(); ++i)
    {
        // Footprint i stands at row 10 * i, where x is 10 * i and y half of that. The tolerance
        // absorbs rounding to whole pixels.
        const GRealPoint at = Pixel(meter, 10.0 * i, 5.0 * i);
        EXPECT_NEAR(at.x, footprints[i].cx, 1.5) << i;
        EXPECT_NEAR(at.y, footprints[i].cy, 1.5) << i;
    }
    ASSERT_EQ(1u, points.size());
    EXPECT_NEAR(Pixel(meter, 99, 49.5).x, points[0].cx, 1.5);

    // Interval 0 from a document draws at every row and is stored as 1.
    GUIAnimatedMeter* every = Read(L"<PageAnimatedMeter>\n<AnimatedMeterShowFootprints>1</AnimatedMeterShowFootprints>\n"
                                   L"<AnimatedMeterFootprintInterval>0</AnimatedMeterFootprintInterval>\n"
                                   L"</PageAnimatedMeter>\n");
    SGUIAnimatedMeterDlgOptions point = NothingSet(every);
    point.point = PointOn(x, y);
    every->SetSGUIAnimatedMeterDlgOptions(point);
    // One footprint for each of the 100 rows plus the point.
    EXPECT_EQ(101u, Ellipses(Calls(every, drawing)).size());
    // Saving writes the interval in force, not the 0 that was read.
    EXPECT_NE(std::wstring::npos,
              Written(every).find(L"<AnimatedMeterFootprintInterval>1</AnimatedMeterFootprintInterval>"));
}

// A struck-out cell must not shift the pairing of the rows behind it. Collecting each column's
// valid values separately would join x of row 3 with y of row 4.
TEST_F(AnimatedMeters, TraceAndFootprintsPairTheColumnsByRowPastAStruckOutCell)
{
    GColumn* x = AddColumn(L"X", {0, 10, 20, 30, 40});
    GColumn* y = AddColumn(L"Y", {0, 10, 20, 30, 40});
    y->SetCellState(2, GCell::kStruckOut);
    GUIAnimatedMeter* meter = AddMeter();
    SetRanges(meter, 0, 40, 0, 40, false);
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.traceSet = options.footprintsSet = options.footprintIntervalSet = true;
    options.trace = options.footprints = true;
    options.footprintInterval = 1;
    meter->SetSGUIAnimatedMeterDlgOptions(options);

    RecordedDrawing drawing;
    const std::vector<std::string> calls = Calls(meter, drawing);
    const auto lines = Points(calls, "polyline");
    ASSERT_EQ(1u, lines.size());
    // Five points, so the row with the struck-out cell is kept and not skipped.
    ASSERT_EQ(5u, lines[0].size());
    // Row 2 keeps y of row 1; row 3 is (30, 30), not (30, 40).
    const double expected[5][2] = {{0, 0}, {10, 10}, {20, 10}, {30, 30}, {40, 40}};
    for (int i = 0; i < 5; ++i)
    {
        const GRealPoint at = Pixel(meter, expected[i][0], expected[i][1]);
        EXPECT_NEAR(at.x, lines[0][i].x, 1.0) << i;
        EXPECT_NEAR(at.y, lines[0][i].y, 1.0) << i;
    }
    std::vector<Shape> footprints = Ellipses(calls);
    // Five footprints and the point. The footprints come first and in row order, which is why
    // index 3 is row 3.
    ASSERT_EQ(6u, footprints.size());
    EXPECT_NEAR(Pixel(meter, 30, 30).y, footprints[3].cy, 1.5);
}

// The limit is twice the head's half-width: at 0.06 a length of 0.12 still gets head and shaft,
// 0.119 only a bar. A half-width of 0 is taken as 0.025, which puts the limit at 0.05. A vector
// without length draws no polygon.
TEST_F(AnimatedMeters, AVectorShorterThanTwiceItsHeadIsABarAndNoLengthDrawsNothing)
{
    struct Case
    {
        double length, headHalfWidth;
        bool noHead;
        std::size_t polygons;
    } cases[] = {
        {1.0, 0.06, false, 2}, {0.12, 0.06, false, 2}, {0.119, 0.06, false, 1},
        {1.0, 0.06, true, 1},  {0.04, 0.0, false, 1},  {0.05, 0.0, false, 2}, // 0 means 0.025
        {0.0, 0.06, false, 0},
    };
    for (const Case& c : cases)
    {
        RecordedDrawing drawing;
        // Tip first, then tail. The vector runs level to the right, so widths can be read as
        // differences in y.
        GUIAnimatedMeter::DrawVectorArrow(&drawing.context, GRealPoint(1.0 + c.length, 1.0), GRealPoint(1.0, 1.0),
                                          c.headHalfWidth, GXColor(0xFFFF, 0, 0), c.noHead);
        const auto polygons = Points(drawing.device.mCalls, "polygon");
        ASSERT_EQ(c.polygons, polygons.size()) << c.length << " " << c.headHalfWidth;
        if (polygons.empty())
            continue;
        // The shaft is two thirds of the head's half-width across.
        const double w = c.headHalfWidth == 0.0 ? 0.025 : c.headHalfWidth;
        // The shaft is drawn last, with or without a head, so it is the final polygon. At 0.06 it
        // is 2 * 0.06 / 3 * 100 = 4 pixels across.
        const std::vector<GIntPoint>& shaft = polygons.back();
        ASSERT_EQ(4u, shaft.size());
        EXPECT_NEAR(2.0 * w / 3.0 * 100.0, std::abs(shaft[3].y - shaft[0].y), 1.0);
        if (c.polygons == 2)
        {
            // Vertex 1 of the head is the tip; length 1.0 from x 1.0 ends at pixel 200. The other
            // two vertices lie 2 * 0.06 * 100 = 12 pixels apart.
            EXPECT_EQ(static_cast<int>((1.0 + c.length) * 100.0), polygons[0][1].x) << "the tip";
            EXPECT_EQ(100, polygons[0][1].y);
            EXPECT_NEAR(2.0 * w * 100.0, std::abs(polygons[0][2].y - polygons[0][0].y), 1.0);
        }
    }
}

// A point in the colour of the background could not be seen, so white replaces it. On the other
// background the point keeps its own black.
TEST_F(AnimatedMeters, APointInTheBackgroundColourIsDrawnWhite)
{
    GUIAnimatedMeter* meter = AddMeter();
    for (int background : {46, 27})
    {
        SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
        options.backgroundSet = true;
        options.backgroundColor = GXColor::GetStandardColor(background);
        options.point.color = GXColor::GetStandardColor(46);
        meter->SetSGUIAnimatedMeterDlgOptions(options);
        RecordedDrawing drawing;
        const std::vector<std::string> calls = Calls(meter, drawing);
        std::string brush;
        for (const std::string& call : calls)
        {
            // Remembers the last brush chosen before the first ellipse, which is the one that
            // fills the point.
            if (call.rfind("brush", 0) == 0)
                brush = call;
            if (call.rfind("ellipse", 0) == 0)
                break;
        }
        EXPECT_EQ(background == 46 ? "brush rgb(255,255,255)" : "brush rgb(0,0,0)", brush) << background;
    }
}

// The point and the arrows react differently: the point loses just the coordinate driven by the
// deleted column, while an arrow on that column is reset in both components.
TEST_F(AnimatedMeters, ADeletedColumnFixesThePointsCoordinateAtZeroAndClearsTheArrowsOnIt)
{
    GColumn* x = AddColumn(L"X", {4});
    GColumn* y = AddColumn(L"Y", {5});
    GUIAnimatedMeter* meter = AddMeter();
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.vector1 = FixedArrow(0, 0);
    options.vector1.fixedX = false;
    options.vector1.xColumnID = x->GetID();
    options.vector2 = FixedArrow(1, 2, L"B");
    options.vector2.fixedY = false;
    options.vector2.yColumnID = y->GetID();
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    // Makes sure that y really followed its column, so the zero found later comes from the
    // deletion.
    ASSERT_EQ(5.0, meter->GetPoint().y);

    int id = y->GetID();
    // The meter learns of the deletion from the ID alone; the column object itself still exists in
    // this test.
    meter->Message(553, &id);
    const GPoint& point = meter->GetPoint();
    EXPECT_TRUE(point.fixedY);
    EXPECT_EQ(0.0, point.y);
    EXPECT_EQ(0, point.yColumnID);
    EXPECT_FALSE(point.fixedX);
    EXPECT_EQ(x->GetID(), point.xColumnID);
    EXPECT_EQ(4.0, point.x);
    const GArrow& cleared = meter->GetArrows()[1];
    // Arrow B had a fixed x of 1, and that is cleared too.
    EXPECT_TRUE(cleared.fixedX && cleared.fixedY);
    EXPECT_EQ(std::make_pair(0, 0), std::make_pair(cleared.xColumnID, cleared.yColumnID));
    EXPECT_EQ(std::make_pair(0.0, 0.0), std::make_pair(cleared.x, cleared.y));
    EXPECT_EQ(x->GetID(), meter->GetArrows()[0].xColumnID);
    // The x column is listed twice, once for the point and once for the first arrow; the list does
    // not merge duplicates.
    EXPECT_EQ((std::vector<int>{x->GetID(), x->GetID()}), meter->GetLinkedColumnIDs());
}

// With just a minimum, a maximum and origin 7, the ranges start at 0 in both directions and the -2
// is not used. The box is 4 by 2, so the vertical extent is 10 * 2 / 4 = 5.
TEST_F(AnimatedMeters, AnOlderDocumentWithOnlyMinMaxAndOriginSevenOpensBottomLeftShapedToTheBox)
{
    GUIAnimatedMeter* meter = Read(L"<PageAnimatedMeter>\n<Bounds>0 0 4 2</Bounds>\n"
                                   L"<AnimatedMeterMin>-2</AnimatedMeterMin>\n<AnimatedMeterMax>10</AnimatedMeterMax>\n"
                                   L"<AnimatedMeterOrigin>7</AnimatedMeterOrigin>\n"
                                   L"<AnimatedMeterArrow>\n<AnimateMeterScaleFactor>2</AnimateMeterScaleFactor>\n"
                                   L"</AnimatedMeterArrow>\n</PageAnimatedMeter>\n",
                                   GRealRect());
    ASSERT_TRUE(meter->RangesFollowTheBox());
    // The ranges are checked after this message, when the box read from the document is known.
    meter->Message(147, nullptr);
    // Half as high as wide: the vertical extent is halved.
    EXPECT_EQ(std::make_pair(0.0, 10.0), std::make_pair(meter->GetHorizontalMin(), meter->GetHorizontalMax()));
    EXPECT_EQ(std::make_pair(0.0, 5.0), std::make_pair(meter->GetVerticalMin(), meter->GetVerticalMax()));
    EXPECT_FALSE(meter->IsSymmetricSpace());
    EXPECT_EQ(2.0, meter->GetArrows()[0].scale);
    EXPECT_EQ(7, meter->GetOriginCode());
    // Needed again because the ranges have changed since the meter was read.
    meter->ComputeTransform();
    const GRealRect area = meter->GetBackgroundAreaRect();
    const GRealPoint origin = meter->SpaceToLocal(GRealPoint(0, 0));
    EXPECT_DOUBLE_EQ(area.left, origin.x);
    // Local y grows downwards, so the vertical minimum 0 lies on the area's bottom edge.
    EXPECT_DOUBLE_EQ(area.bottom, origin.y);

    // A document with its own ranges keeps them.
    GUIAnimatedMeter* newer = Read(L"<PageAnimatedMeter>\n<AnimatedMeterHMin>-1</AnimatedMeterHMin>\n"
                                   L"<AnimatedMeterHMax>1</AnimatedMeterHMax>\n<AnimatedMeterOrigin>7</AnimatedMeterOrigin>\n"
                                   L"</PageAnimatedMeter>\n");
    // The same message and origin code must not touch ranges the document states itself.
    newer->Message(147, nullptr);
    EXPECT_EQ(std::make_pair(-1.0, 1.0), std::make_pair(newer->GetHorizontalMin(), newer->GetHorizontalMax()));
}

// In a symmetric space one unit is equally long both ways, even in a box twice as wide as high.
// Otherwise each direction fills its side: about 0.3 against 0.15 per unit gives an angle near 27
// degrees, well away from 45.
TEST_F(AnimatedMeters, ASymmetricSpaceDrawsAVectorOfOneAndOneAtFortyFiveDegrees)
{
    for (bool symmetric : {true, false})
    {
        GUIAnimatedMeter* meter = AddMeter(GRealRect(0, 0, 6, 3));
        SetRanges(meter, -10, 10, -10, 10, symmetric);
        SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
        options.vector1 = FixedArrow(1, 1);
        // Lengthens the arrow enough to get a head and to make the angle measurable in whole
        // pixels.
        options.vector1.scale = 5.0;
        meter->SetSGUIAnimatedMeterDlgOptions(options);
        RecordedDrawing drawing;
        const auto polygons = Points(Calls(meter, drawing), "polygon");
        ASSERT_EQ(2u, polygons.size());
        const GRealPoint tail = Pixel(meter, 0, 0);
        const GIntPoint tip = polygons[0][1];
        // Pixel y grows downwards, so the vertical difference is taken as tail minus tip to get
        // the usual angle.
        const double angle = std::atan2(tail.y - tip.y, tip.x - tail.x) * 180.0 / std::numbers::pi;
        if (symmetric)
            EXPECT_NEAR(45.0, angle, 1.0);
        else
            EXPECT_GT(std::fabs(45.0 - angle), 10.0);
    }
}

// The code tells where zero lies in the ranges: 0 in the middle, 1 to 4 at the middle of the left,
// top, right and bottom edges, 7 bottom left and 8 top right. One meter runs through the cases in
// order, so the last two, which fit no code, keep the 8 set before them.
TEST_F(AnimatedMeters, TheOriginCodeFollowsTheRangesAndStaysWhenNoneFits)
{
    GUIAnimatedMeter* meter = AddMeter();
    struct Case
    {
        double h0, h1, v0, v1;
        int code;
    } cases[] = {
        {-50, 50, -50, 50, 0}, {0, 10, -5, 5, 1}, {-5, 5, -10, 0, 2}, {-10, 0, -5, 5, 3}, {-5, 5, 0, 10, 4},
        {0, 10, 0, 5, 7},      {-10, 0, -5, 0, 8}, {1, 2, 3, 9, 8},    {-3, 7, 0, 10, 8},
    };
    for (const Case& c : cases)
    {
        SetRanges(meter, c.h0, c.h1, c.v0, c.v1, false);
        meter->UpdateOriginCode();
        EXPECT_EQ(c.code, meter->GetOriginCode()) << c.h0 << " " << c.h1 << " " << c.v0 << " " << c.v1;
    }
    // Written before every save.
    SetRanges(meter, 0, 10, -5, 5, false);
    // UpdateOriginCode is not called here; writing has to refresh the code, which was still 8.
    EXPECT_NE(std::wstring::npos, Written(meter).find(L"<AnimatedMeterOrigin>1</AnimatedMeterOrigin>"));
}

// Writes a meter, reads it back and writes it again; the two texts must agree apart from the ID.
// The uneven ranges and values would show a decimal comma or lost digits.
TEST_F(AnimatedMeters, AMeterReadsBackWhatItWroteUnderACommaUser)
{
    ScopedCommaUser comma(Prefs());
    GColumn* x = AddColumn(L"X", {1.5});
    GColumn* y = AddColumn(L"Y", {2.5});
    GUIAnimatedMeter* meter = AddMeter(GRealRect(1, 1, 4, 3));
    SetRanges(meter, -2.5, 7.25, 0.5, 3.75, false);
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.vector1 = FixedArrow(0.125, -4);
    options.vector2 = FixedArrow(3, 4, L"B");
    options.vector2.hidden = true;
    options.showNamesSet = options.showAxesSet = options.traceSet = options.footprintIntervalSet = true;
    options.showNames = options.showAxes = options.trace = true;
    options.footprintInterval = 4;
    meter->SetSGUIAnimatedMeterDlgOptions(options);

    const std::wstring written = Written(meter);
    EXPECT_NE(std::wstring::npos, written.find(L"<AnimatedMeterHMax>7.25</AnimatedMeterHMax>"));
    GUIAnimatedMeter* back = Read(written);
    // Each meter read gets an ID of its own; the rest must not change.
    auto withoutID = [](std::wstring text)
    { return text.erase(text.find(L"<ID>"), text.find(L"</ID>") + 5 - text.find(L"<ID>")); };
    // Just the first ID element is cut out, with 5 as the length of its closing tag. Comparing
    // whole texts also covers fields that have no check of their own below.
    EXPECT_EQ(withoutID(written), withoutID(Written(back)));
    EXPECT_EQ(7.25, back->GetHorizontalMax());
    EXPECT_EQ(0.5, back->GetVerticalMin());
    EXPECT_FALSE(back->IsSymmetricSpace());
    // Ranges stated in the document are kept as they are and no longer take the shape of the box.
    EXPECT_FALSE(back->RangesFollowTheBox());
    EXPECT_TRUE(back->GetPoint() == meter->GetPoint());
    ASSERT_EQ(2u, back->GetArrows().size());
    EXPECT_TRUE(back->GetArrows()[1] == meter->GetArrows()[1]);
    // Checked separately because arrow equality ignores it.
    EXPECT_TRUE(back->GetArrows()[1].hidden);
    EXPECT_EQ(4, back->GetFootprintInterval());
    EXPECT_EQ((std::vector<int>{x->GetID(), y->GetID()}), back->GetLinkedColumnIDs());
}

// A movie is linked when one of its series has the point's x column and y column in just these
// roles. The link is held on both sides, so making and removing it is checked in the meter and in
// the movie.
TEST_F(AnimatedMeters, TheMeterLinksToTheMoviesWhoseSeriesDriveItsPoint)
{
    GColumn* x = AddColumn(L"X", {1});
    GColumn* y = AddColumn(L"Y", {2});
    auto* movie = new AnalysedMovie(mPage);
    ASSERT_TRUE(mPage->InsertObject(movie, 0, false));
    auto* other = new AnalysedMovie(mPage);
    ASSERT_TRUE(mPage->InsertObject(other, 0, false));
    // The first series has no y column and must not match; the second one does. The other movie
    // has the same columns swapped, which is no match either.
    movie->videoAnalysis.data.pointSeries = {SVAPointSeries{0, 0, x->GetID(), 0, 0, false}, SVAPointSeries{0, 0, x->GetID(), y->GetID(), 0, false}};
    other->videoAnalysis.data.pointSeries = {SVAPointSeries{0, 0, y->GetID(), x->GetID(), 0, false}};
    GUIAnimatedMeter* meter = AddMeter();

    // A fixed coordinate: no link.
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, nullptr);
    // Both flags stay on in this copy, so the next change asks for the link again without setting
    // them.
    options.linkToMovieSet = options.linkToMovie = true;
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    EXPECT_EQ(0, meter->GetLinkedMovieID());

    options.point = PointOn(x, y);
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    EXPECT_EQ(movie->GetID(), meter->GetLinkedMovieID());
    EXPECT_EQ(std::vector<int>{meter->GetID()}, movie->GetLinkedIDs());
    EXPECT_TRUE(other->GetLinkedIDs().empty());
    EXPECT_TRUE(meter->GetSGUIAnimatedMeterDlgOptions().linkToMovie);
    // Linking a second time succeeds but must not list the meter twice in the movie.
    EXPECT_TRUE(meter->LinkToMovie());
    EXPECT_EQ(1u, movie->GetLinkedIDs().size()) << "once";

    options.linkToMovie = false;
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    EXPECT_EQ(0, meter->GetLinkedMovieID());
    // The movie has to forget the meter too, not just the meter the movie.
    EXPECT_TRUE(movie->GetLinkedIDs().empty());
}

// A choice name is the plain column name while one data set exists and the qualified name as soon
// as there are two. Looking a name up must return the same ID in both situations.
TEST_F(AnimatedMeters, ColumnChoiceNamesAreQualifiedOnlyWithSeveralDataSetsAndFollowRenumbering)
{
    GColumn* x = AddColumn(L"X", {1});
    EXPECT_EQ(L"X", GUIAnimatedMeter::GetColumnChoiceName(x->GetID()));
    EXPECT_EQ(L"Fixed Value", GUIAnimatedMeter::GetColumnChoiceName(0));
    EXPECT_EQ(x->GetID(), GUIAnimatedMeter::GetColumnIDFromName(L"X"));
    mBrain.GetDataWorld()->CreateDataSet(L"Second");
    EXPECT_EQ(x->GetQualifiedName(), GUIAnimatedMeter::GetColumnChoiceName(x->GetID()));
    EXPECT_EQ(x->GetID(), GUIAnimatedMeter::GetColumnIDFromName(x->GetQualifiedName()));
    // An unknown name gives 0, the ID that also stands for a fixed value.
    EXPECT_EQ(0, GUIAnimatedMeter::GetColumnIDFromName(L"Second|Nothing"));

    // A renumbered column (a paste, an opened document) keeps driving it.
    GColumn* y = AddColumn(L"Y", {2});
    GUIAnimatedMeter* meter = AddMeter();
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    // One column drives both coordinates, so the renumbering below has to replace the ID in two
    // places.
    options.point = PointOn(x, x);
    meter->SetSGUIAnimatedMeterDlgOptions(options);
    // Old ID first, new ID second.
    std::pair<int, int> renumbered{x->GetID(), y->GetID()};
    meter->Message(557, &renumbered);
    EXPECT_EQ(std::make_pair(y->GetID(), y->GetID()),
              std::make_pair(meter->GetPoint().xColumnID, meter->GetPoint().yColumnID));
}

// Draws on a real image and samples single pixels: background, axis, point and trace. The sampled
// spots are chosen so that other parts of the drawing do not cover them.
TEST_F(AnimatedMeters, TheMeterDrawsItsSpaceOnAnImage)
{
    GColumn* x = AddColumn(L"X", Rows(60, -40, 1.5));
    GColumn* y = AddColumn(L"Y", Rows(60, -30, 1.0));
    // Replaces the straight line by a sine of amplitude 30, which stays inside the space of -50 to
    // 50.
    for (int i = 0; i < 60; ++i)
        y->SetValue(static_cast<std::uint32_t>(i), 30.0 * std::sin(i / 8.0));
    GUIAnimatedMeter* meter = AddMeter(GRealRect(0, 0, 5, 4));
    SetRanges(meter, -50, 50, -50, 50, false);
    SGUIAnimatedMeterDlgOptions options = NothingSet(meter);
    options.point = PointOn(x, y);
    options.point.color = GXColor::GetStandardColor(27);
    options.vector1 = FixedArrow(12, 8, L"v");
    options.vector2 = FixedArrow(-6, 10, L"a");
    options.vector2.color = GXColor::GetStandardColor(17);
    options.traceSet = options.footprintsSet = options.showAxesSet = options.showNamesSet = options.showValuesSet =
        options.showComponentsSet = true;
    options.trace = options.footprints = options.showAxes = options.showNames = options.showValues =
        options.showComponents = true;
    meter->SetSGUIAnimatedMeterDlgOptions(options);

    QImage image(500, 400, QImage::Format_RGB32);
    // A colour the meter does not use for its background, so untouched pixels can be recognised.
    image.fill(Qt::gray);
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        // Maps 5 by 4 page units to 500 by 400 pixels, the 100 pixels per unit that Pixel assumes.
        context.SetTransformation(GRealRect(0, 0, 5, 4), GRealRect(0, 0, 500, 400));
        context.mResolution = 100;
        context.mDeviceContext = &device;
        meter->ResizeElementAreas(&context);
        meter->XDrawSelf(&context);
    }
    // Saves the picture for viewing if a folder is given; the test does not depend on it.
    if (const char* folder = std::getenv("DUNMAR_RENDER_DIR"))
        image.save(QString::fromUtf8(folder) + "/animated_meter.png");

    // White inside, nothing outside the background area.
    const GRealRect area = meter->GetBackgroundAreaRect();
    EXPECT_EQ(QColor(Qt::gray).rgb(), image.pixel(0, 0));
    // Three pixels inside the corner, clear of the area's edge.
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(static_cast<int>(area.left * 100) + 3, static_cast<int>(area.top * 100) + 3));
    auto rgb = [](int index)
    {
        const PlatformRGB c = GXColor::GetStandardColor(index).ToPlatformRGB();
        return qRgb(c.red, c.green, c.blue);
    };
    // The horizontal axis through the origin in green, mostly clear of the
    // rest; the point in cobalt below its centre, where no arrow goes.
    const GRealPoint origin = Pixel(meter, 0, 0);
    int green = 0;
    for (int px = 0; px < 500; ++px)
        green += image.pixel(px, static_cast<int>(origin.y)) == rgb(17);
    // Labels and other parts may cover some of the axis, so the test asks for more than 300 of the
    // 500 pixels in this row.
    EXPECT_GT(green, 300);
    // The point stands at its last row, 59: x is -40 + 1.5 * 59 = 48.5 and y about 26.6.
    const GRealPoint last = Pixel(meter, -40 + 1.5 * 59, 30.0 * std::sin(59 / 8.0));
    EXPECT_EQ(rgb(27), image.pixel(static_cast<int>(last.x), static_cast<int>(last.y) + 4));
    // The trace passes through row 5, between two footprints, in black.
    const GRealPoint row5 = Pixel(meter, -40 + 1.5 * 5, 30.0 * std::sin(5 / 8.0));
    int dark = 0;
    // Looks at the 3 by 3 pixels around the spot, as rounding can move the thin line by a pixel;
    // one dark pixel is enough.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            dark += qGray(image.pixel(static_cast<int>(row5.x) + dx, static_cast<int>(row5.y) + dy)) < 80;
    EXPECT_GT(dark, 0);
}
} // namespace
