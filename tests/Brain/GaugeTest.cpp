// The gauge: its range from options, the logarithmic dial, autoscale, the
// needle, linked ranges and log flags, unit changes, its size rules and the
// column name's font, documents, and the drawn dial.
#include "ScaledMeterFixture.h"

#include "GFileNumberFacet.h"
#include "ScopedCommaUser.h"
#include "GParser.h"
#include "GTreeNode.h"
#include "GUIGauge.h"
#include "GXStTextPen.h"
#include "GFontSpec.h"
#include "GUtils.h"
#include "SAxisLogChange.h"
#include "SAxisRangeChange.h"
#include "SUnitChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Gauges : public ScaledMeterFixture
{
protected:
    GUIGauge* AddGauge(const GRealRect& bounds = GRealRect(1.0, 1.0, 4.7, 3.183))
    {
        return AddMeter<GUIGauge>(bounds);
    }
    static SGUIGaugeDlgOptions Range(double minimum, double maximum, bool log)
    {
        SGUIGaugeDlgOptions options;
        options.minimumGiven = options.maximumGiven = options.logGiven = true;
        options.minimum = minimum;
        options.maximum = maximum;
        options.log = log;
        return options;
    }
};

TEST_F(Gauges, OptionsWithEqualEndsGiveTheDefaultRangeAndLogarithmicEndsStayAboveOne)
{
    struct Case
    {
        double minimum;
        double maximum;
        bool log;
        double expectedMinimum;
        double expectedMaximum;
    } cases[] = {
        {5, 5, false, 0, 100},
        {5, 5, true, 1, 1000000},
        {0.5, 50, true, 1, 50},
        {-3, 200, true, 1, 200},
        // Both ends at or below 1 are raised first, then found equal: the
        // logarithmic default rather than a range of no width.
        {0.5, 0.9, true, 1, 1000000},
        {-2, 7, false, -2, 7},
    };
    for (const Case& c : cases)
    {
        GUIGauge* gauge = AddGauge();
        gauge->SetOptions(Range(c.minimum, c.maximum, c.log));
        EXPECT_EQ(c.expectedMinimum, gauge->GetValueAxisMin()) << c.minimum << " " << c.maximum << " " << c.log;
        EXPECT_EQ(c.expectedMaximum, gauge->GetValueAxisMax()) << c.minimum << " " << c.maximum << " " << c.log;
        EXPECT_EQ(c.log, gauge->IsValueAxisLog());
        double value = 10.0;
        gauge->Message(249, &value);
        EXPECT_TRUE(std::isfinite(gauge->GetNeedleAngle())) << "a dial of some width points somewhere";
    }
}

TEST_F(Gauges, LeavingTheLogarithmicDialTakesEndsAtOrBelowZeroFromTheSameOptions)
{
    GUIGauge* gauge = AddGauge();
    gauge->SetOptions(Range(10, 1000, true));
    gauge->SetOptions(Range(-50, 50, false));
    EXPECT_EQ(-50, gauge->GetValueAxisMin());
    EXPECT_EQ(50, gauge->GetValueAxisMax());
    EXPECT_FALSE(gauge->IsValueAxisLog());
}

TEST_F(Gauges, TurningLogarithmicRaisesEndsAtOrBelowZeroToOneAndBroadcastsThem)
{
    GUIGauge* gauge = AddGauge();
    BroadcastListener listener;
    gauge->AddBroadcastTarget(listener.GetID());
    gauge->SetAxisMin(-10.0, false);
    gauge->SetAxisLog(true);
    EXPECT_EQ(1.0, gauge->GetValueAxisMin());
    EXPECT_EQ(100.0, gauge->GetValueAxisMax());
    EXPECT_EQ(1, listener.Count(255));
    EXPECT_EQ(1, listener.Count(254)) << "the raised minimum";

    // Once logarithmic, no end at or below 0 gets onto the dial.
    gauge->SetAxisMin(0.0, true);
    gauge->SetAxisMax(-4.0, true);
    EXPECT_EQ(1.0, gauge->GetValueAxisMin());
    EXPECT_EQ(1.0, gauge->GetValueAxisMax());
    // Nor does an end that is no number, on any dial.
    gauge->SetAxisLog(false);
    gauge->SetAxisMax(kNaN, true);
    EXPECT_EQ(1.0, gauge->GetValueAxisMax());
}

TEST_F(Gauges, AutoscaleMovesOnlyTheEndOnTheValuesSideToATickAlignedEnd)
{
    struct Case
    {
        double value;
        bool lowerMoves;
    } cases[] = {{130.0, false}, {-5.0, true}, {50.0, false}};
    for (const Case& c : cases)
    {
        GUIGauge* gauge = AddGauge();
        SGUIGaugeDlgOptions options = Range(0, 100, false);
        options.autoscaleGiven = options.autoscale = true;
        gauge->SetOptions(options);
        gauge->Message(249, const_cast<double*>(&c.value));
        if (c.value > 100.0)
        {
            EXPECT_EQ(0.0, gauge->GetValueAxisMin());
            EXPECT_GE(gauge->GetValueAxisMax(), 130.0);
            EXPECT_LT(gauge->GetValueAxisMax(), 200.0);
        }
        else if (c.lowerMoves)
        {
            EXPECT_LE(gauge->GetValueAxisMin(), -5.0);
            EXPECT_GT(gauge->GetValueAxisMin(), -50.0);
            EXPECT_EQ(100.0, gauge->GetValueAxisMax());
        }
        else
        {
            EXPECT_EQ(0.0, gauge->GetValueAxisMin());
            EXPECT_EQ(100.0, gauge->GetValueAxisMax());
        }
    }
    // Without autoscale the range stays.
    GUIGauge* plain = AddGauge();
    double value = 130.0;
    plain->Message(249, &value);
    EXPECT_EQ(100.0, plain->GetValueAxisMax());
}

TEST_F(Gauges, AValueOutsideTheRangePinsTheNeedleToTheEndOnItsSideAndNaNDrawsNone)
{
    struct Case
    {
        double minimum;
        double maximum;
        double value;
        double pinnedTo;
    } cases[] = {
        {0, 100, 150, 100}, {0, 100, -20, 0}, {0, 100, 40, 40},
        // A reversed range: above the minimum is beyond the minimum's end.
        {100, 0, 150, 100}, {100, 0, -20, 0},
    };
    for (const Case& c : cases)
    {
        GUIGauge* gauge = AddGauge();
        gauge->SetAxisMin(c.minimum, false);
        gauge->SetAxisMax(c.maximum, false);
        gauge->Message(249, const_cast<double*>(&c.value));
        EXPECT_DOUBLE_EQ(gauge->GetAxis().ValueToDialAngle(c.pinnedTo), gauge->GetNeedleAngle())
            << c.minimum << ".." << c.maximum << " at " << c.value;
    }

    GUIGauge* gauge = AddGauge();
    auto smoothPolygons = [&]
    {
        RecordedDrawing drawing;
        gauge->ResizeElementAreas(&drawing.context);
        drawing.device.mCalls.clear();
        gauge->XDrawAfterCachedBitmap(&drawing.context);
        int n = 0;
        for (const std::string& call : drawing.device.mCalls)
            n += call.rfind("smooth polygon", 0) == 0;
        return n;
    };
    double value = 50.0;
    gauge->Message(249, &value);
    EXPECT_EQ(1, smoothPolygons()) << "the needle";
    gauge->Message(249, const_cast<double*>(&kNaN));
    EXPECT_TRUE(std::isnan(gauge->GetNeedleAngle()));
    EXPECT_EQ(0, smoothPolygons());
}

TEST_F(Gauges, OnlyTheEndsOfYLinkedSendersMoveTheRangeAndAnUnchangedEndEndsTheChain)
{
    GUIGauge* first = AddGauge();
    GUIGauge* second = AddGauge();
    GUIGauge* stranger = AddGauge();
    LinkY(first, second);
    BroadcastListener listener;
    first->AddBroadcastTarget(listener.GetID());

    struct Case
    {
        int endCode;
        double value;
        int senderID;
        double expectedMinimum;
        double expectedMaximum;
    } cases[] = {
        {2, 10, second->GetID(), 10, 100}, {3, 40, second->GetID(), 10, 40},
        {2, 20, stranger->GetID(), 10, 40}, {0, 20, second->GetID(), 10, 40},
        {5, 20, second->GetID(), 10, 40},
    };
    for (const Case& c : cases)
    {
        SAxisRangeChange change{c.endCode, c.value, c.senderID};
        first->Message(254, &change);
        EXPECT_EQ(c.expectedMinimum, first->GetValueAxisMin()) << c.endCode << " from " << c.senderID;
        EXPECT_EQ(c.expectedMaximum, first->GetValueAxisMax()) << c.endCode << " from " << c.senderID;
    }
    SAxisLogChange log{1, true, stranger->GetID()};
    first->Message(255, &log);
    EXPECT_FALSE(first->IsValueAxisLog());
    log = {2, true, second->GetID()};
    first->Message(255, &log);
    EXPECT_FALSE(first->IsValueAxisLog());
    log = {1, true, second->GetID()};
    first->Message(255, &log);
    EXPECT_TRUE(first->IsValueAxisLog());

    // The change travels to the linked gauge and back, where it stops.
    listener.mHeard.clear();
    first->SetAxisMax(70.0, true);
    EXPECT_EQ(70.0, second->GetValueAxisMax());
    EXPECT_EQ(1, listener.Count(254));
}

TEST_F(Gauges, AChangeOfUnitsMapsTheOldDisplayEndsExactlyAndConvertsOtherEnds)
{
    GDataSet* set = Run({L"Temperature"}, L"°C");
    GColumn* column = Column(set, 1);
    SUnitChange change;
    change.columnID = column->GetID();
    change.oldDisplayMin = 0.0;
    change.oldDisplayMax = 100.0;
    change.newDisplayMin = 32.0;
    change.newDisplayMax = 212.0;
    change.conversion.expression = GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"x*1.8+32", L"x"));

    struct Case
    {
        double minimum;
        double maximum;
        double expectedMinimum;
        double expectedMaximum;
    } cases[] = {{0, 100, 32, 212}, {10, 50, 50, 122}, {100, 0, 212, 32}};
    for (const Case& c : cases)
    {
        GUIGauge* gauge = AddGauge();
        gauge->SetColumn(column->GetID());
        gauge->SetAxisMin(c.minimum, false);
        gauge->SetAxisMax(c.maximum, false);
        // Unannounced: nothing.
        gauge->Message(328, &change);
        EXPECT_EQ(c.minimum, gauge->GetValueAxisMin());
        gauge->Message(329, nullptr);
        gauge->Message(328, &change);
        EXPECT_DOUBLE_EQ(c.expectedMinimum, gauge->GetValueAxisMin()) << c.minimum;
        EXPECT_DOUBLE_EQ(c.expectedMaximum, gauge->GetValueAxisMax()) << c.maximum;
    }

    // Another column's change leaves the announcement waiting.
    GUIGauge* gauge = AddGauge();
    gauge->Message(329, nullptr);
    SUnitChange other = change;
    other.columnID = Column(set, 0)->GetID();
    gauge->Message(328, &other);
    EXPECT_EQ(0.0, gauge->GetValueAxisMin());
    gauge->SetColumn(column->GetID());
    gauge->Message(328, &change);
    EXPECT_EQ(32.0, gauge->GetValueAxisMin());
}

TEST_F(Gauges, SizeRulesAndTheColumnNamesFontFollowTheGaugesBounds)
{
    GUIGauge* gauge = AddGauge();
    double w = 0, h = 0;
    gauge->GetDefaultSize(w, h);
    EXPECT_DOUBLE_EQ(3.7, w);
    EXPECT_NEAR(2.183, h, 1e-9);
    struct Case
    {
        double width;
        double height;
        bool small;
        bool large;
        double fontScale;
    } cases[] = {
        {3.7, 2.183, false, false, 1.0},   {1.7, 2.0, true, false, 2.0 / 2.183},
        {2.0, 1.0, true, false, 0.5},      {5.5, 3.0, false, true, 3.0 / 2.183},
        {8.0, 4.0, false, true, 1.5},
    };
    for (const Case& c : cases)
    {
        gauge->SetXBounds(GRealRect(0.0, 0.0, c.width, c.height));
        EXPECT_EQ(c.small, gauge->IsSmall()) << c.width << "x" << c.height;
        EXPECT_EQ(c.large, gauge->IsLarge()) << c.width << "x" << c.height;
        EXPECT_NEAR(c.fontScale, gauge->XGetFontScale(), 1e-9) << c.width << "x" << c.height;
    }

    // The largest whole size at which the name fits; 3 when 4 already fails.
    GDataSet* set = Run({L"A column name far too long for any small gauge to show, even in the smallest of its type sizes", L""});
    auto fontSize = [&](GColumn* column, const GRealRect& bounds)
    {
        gauge->SetColumn(column ? column->GetID() : 0);
        gauge->SetXBounds(bounds);
        RecordedDrawing drawing;
        gauge->ResizeElementAreas(&drawing.context);
        return gauge->GetColumnNameFontSize();
    };
    EXPECT_EQ(3, fontSize(Column(set, 1), GRealRect(0, 0, 1.6, 0.8)));
    const int sample = fontSize(nullptr, GRealRect(0, 0, 3.7, 2.183));
    EXPECT_GT(sample, 3);
    // An empty name is measured as the sample text: the search ends.
    EXPECT_EQ(sample, fontSize(Column(set, 2), GRealRect(0, 0, 3.7, 2.183)));
    EXPECT_LE(fontSize(Column(set, 2), GRealRect(0, 0, 9.0, 7.0)), 0.165 * 7.0 * 72.0);
}

// The name's size is the largest at which it fits (up to the area's height
// in points), found without trying every size: a gauge of 100,000 pixels
// would otherwise measure thousands of sizes on every layout. The size
// follows a new name on the same bounds.
TEST_F(Gauges, TheColumnNamesSizeIsTheLargestThatFitsAtAnySize)
{
    GUIGauge* gauge = AddGauge();
    GDataSet* set = Run({L"Temperature", L"Pressure of the gas in the flask"});
    RecordedDrawing drawing;
    auto fits = [&](const std::wstring& name, int size, const GRealRect& area)
    {
        GFontSpec font;
        font.size = size;
        GXStTextPen pen(&drawing.context, font);
        const GRealPoint extent = pen.OSGetDrawAtPointExtent(name);
        return extent.x <= area.Width() && extent.y <= area.Height();
    };
    const GRealRect boundsList[] = {GRealRect(0, 0, 3.7, 2.183), GRealRect(0, 0, 40.0, 12.0),
                                    GRealRect(0, 0, 1000.0, 1000.0), GRealRect(0, 0, 1000.0, 3000.0)};
    for (const GRealRect& bounds : boundsList)
        for (std::size_t index : {1u, 2u})
        {
            GColumn* column = Column(set, index);
            gauge->SetColumn(column->GetID());
            gauge->SetXBounds(bounds);
            gauge->ResizeElementAreas(&drawing.context);
            const int size = gauge->GetColumnNameFontSize();
            const GRealRect area = gauge->GetElementAreaRect(L"GXE_GaugeColumnName");
            SCOPED_TRACE(testing::Message() << bounds.Width() << " wide, column " << index << ", size " << size);
            ASSERT_GE(size, 4);
            EXPECT_TRUE(fits(column->GetName(), size, area));
            // The area's height in points bounds the size too.
            EXPECT_TRUE(size + 1 > area.Height() * 72.0 || !fits(column->GetName(), size + 1, area));
        }
}

TEST_F(Gauges, TheGaugeReadsBackUnderACommaUserAndNoDocumentPutsALogarithmicEndAtOrBelowZero)
{
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GUIGauge* gauge = AddGauge();
    SGUIGaugeDlgOptions options = Range(2.5, 750, true);
    options.autoscaleGiven = options.autoscale = true;
    options.hideColumnNameGiven = options.hideColumnName = true;
    gauge->SetOptions(options);
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    GFileIO::sNestingDepth = 0;
    gauge->WriteToXDUDStream(stream);
    const std::wstring text = stream.str();
    EXPECT_NE(std::wstring::npos, text.find(L"2.5"));

    GUIGauge* copy = Read<GUIGauge>(text, GFileIO::kTagPageGauge);
    EXPECT_EQ(2.5, copy->GetValueAxisMin());
    EXPECT_EQ(750.0, copy->GetValueAxisMax());
    EXPECT_TRUE(copy->IsValueAxisLog());
    EXPECT_TRUE(copy->IsAutoscale());
    EXPECT_TRUE(copy->IsColumnNameHidden());
    const GXColor face = copy->GetBackgroundColor();
    EXPECT_TRUE(face.red == 0xFFFF && face.green == 0xFFFF && face.blue == 0xFFFF) << "the face stays white";

    const std::wstring damaged[] = {
        L"<PageGauge><MeterAxisMin>10</MeterAxisMin><MeterAxisMax>-3</MeterAxisMax><MeterLog>1</MeterLog>"
        L"</PageGauge>",
        L"<PageGauge><MeterLog>1</MeterLog><MeterAxisMin>-5</MeterAxisMin><MeterAxisMax>100</MeterAxisMax>"
        L"</PageGauge>",
        L"<PageGauge><MeterAxisMin>0</MeterAxisMin><MeterLog>1</MeterLog><MeterAxisMin>0</MeterAxisMin>"
        L"</PageGauge>",
    };
    for (const std::wstring& section : damaged)
    {
        GUIGauge* read = Read<GUIGauge>(section, GFileIO::kTagPageGauge);
        EXPECT_GT(read->GetValueAxisMin(), 0.0);
        EXPECT_GT(read->GetValueAxisMax(), 0.0);
        RecordedDrawing drawing;
        read->ResizeElementAreas(&drawing.context);
        for (double tick : read->GetAxis().majorTicks)
            EXPECT_TRUE(std::isfinite(tick)) << section;
    }
}

TEST_F(Gauges, TheDialIsDrawnWithTheNeedleOnAWhiteFaceInAGreyPanel)
{
    GDataSet* set = Run({L"Pressure"}, L"kPa");
    GUIGauge* gauge = AddGauge(GRealRect(1.0, 1.0, 4.7, 3.183));
    gauge->SetColumn(Column(set, 1)->GetID());
    double value = 75.0;
    gauge->Message(249, &value);
    const QImage image = Render(gauge);
    SaveForLooking(image, "gauge.png");

    const GRealRect dial = gauge->GetAxis().dialRect;
    ASSERT_GT(dial.Width(), 1.0);
    const GRealPoint pivot((dial.left + dial.right) / 2.0, dial.bottom);
    // The face is white away from the needle, the panel grey outside it.
    EXPECT_TRUE(IsWhite(At(image, GRealPoint(pivot.x - 0.15 * dial.Width() / 2, pivot.y - 0.6 * dial.Height()))));
    const QRgb panel = At(image, GRealPoint(0.15, dial.bottom - 0.02));
    EXPECT_FALSE(IsWhite(panel));
    EXPECT_NEAR(qRed(panel), qBlue(panel), 8) << "grey";
    // The needle points at 75 and is black half way along.
    const double theta = gauge->GetNeedleAngle();
    const GRealPoint along(pivot.x + 0.5 * dial.Width() / 2.0 * std::cos(theta),
                           pivot.y - 0.5 * dial.Height() * std::sin(theta));
    EXPECT_TRUE(IsDark(At(image, along)));
}

TEST_F(Gauges, AClickOnAnEndLabelEditsThatEndAsOneUndoStepAndEscapeKeepsTheEnd)
{
    GUIGauge* gauge = AddGauge();
    Render(gauge);
    const GRealRect label = gauge->GetElementAreaRect(L"GXE_AxisEditMax");
    ASSERT_FALSE(label.IsEmpty()) << "the labels place the edit areas";
    auto click = [&]
    {
        GXMouseEvent event;
        event.areaName = L"GXE_AxisEditMax";
        event.position = GRealPoint((label.left + label.right) / 2.0, (label.top + label.bottom) / 2.0);
        gauge->XMouseDown(event);
        const GRealPoint page = gauge->LocalToPage(event.position);
        gauge->XMouseUp(event, page, page);
    };
    GAxis& axis = gauge->GetAxis();
    click();
    ASSERT_TRUE(axis.edit.HasEditWindow());
    axis.edit.OSSetSelection(0, -1);
    axis.edit.OSInsertText(L"250");
    const int before = UndoSteps();
    gauge->XHandleKeyCommand(7);
    EXPECT_FALSE(axis.edit.HasEditWindow());
    EXPECT_EQ(250.0, gauge->GetValueAxisMax());
    EXPECT_EQ(0.0, gauge->GetValueAxisMin());
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GAUGECHANGE"), mBrain.mUndoLabels.back());

    Render(gauge);
    click();
    ASSERT_TRUE(axis.edit.HasEditWindow());
    axis.edit.OSSetSelection(0, -1);
    axis.edit.OSInsertText(L"75");
    gauge->XHandleKeyCommand(6);
    EXPECT_FALSE(axis.edit.HasEditWindow());
    EXPECT_EQ(250.0, gauge->GetValueAxisMax()) << "escape keeps the end";
}

TEST_F(Gauges, ANewGaugeTakesTheRangeOfTheGraphOfItsColumnAndTheOtherSettingsOfTheNewestGauge)
{
    GDataSet* set = Run({L"Force", L"Pressure"}, L"kPa");
    AddGraph(set, Column(set, 2), GRealRect(3, 1, 9, 6), -5, 45);
    GUIGauge* first = AddGauge();
    first->SetColumn(Column(set, 1)->GetID());
    SGUIGaugeDlgOptions options = Range(10, 1000, true);
    options.autoscaleGiven = options.autoscale = true;
    options.hideColumnNameGiven = options.hideColumnName = true;
    first->SetOptions(options);

    // Message 258: the last column not shown by a gauge, and the range of
    // the graph that plots it.
    GUIGauge* second = AddGauge();
    second->Message(258, nullptr);
    ASSERT_EQ(Column(set, 2)->GetID(), second->GetColumnID());
    EXPECT_EQ(-5.0, second->GetValueAxisMin());
    EXPECT_EQ(45.0, second->GetValueAxisMax());

    second->CopyFromMostRecentlyCreated(first);
    EXPECT_EQ(Column(set, 2)->GetID(), second->GetColumnID()) << "its own column stays";
    EXPECT_TRUE(second->IsAutoscale());
    EXPECT_TRUE(second->IsColumnNameHidden());
    EXPECT_TRUE(second->IsValueAxisLog());
    EXPECT_EQ(45.0, second->GetValueAxisMax()) << "its column's range";

    // A gauge without a column takes the other's column and range.
    GUIGauge* third = AddGauge();
    third->CopyFromMostRecentlyCreated(first);
    EXPECT_EQ(first->GetColumnID(), third->GetColumnID());
    EXPECT_EQ(10.0, third->GetValueAxisMin());
    EXPECT_EQ(1000.0, third->GetValueAxisMax());
}

// What shows of a gauge far larger than the image draws as it does when the
// whole gauge fits: each tile of the gauge, drawn with the rest of it (its
// name at a size drawn as outlines, labels, ticks and dial) outside the clip
// or outside the image, holds the pixels of that tile of the whole gauge.
TEST_F(Gauges, EachTileOfALargeGaugeDrawsAsThatPartOfTheWholeGauge)
{
    GDataSet* set = Run({L"Temperature of the bath"}, L"C");
    GUIGauge* gauge = AddGauge(GRealRect(0.0, 0.0, 30.0, 20.0));
    gauge->SetColumn(Column(set, 1)->GetID());
    double value = 40.0;
    gauge->Message(249, &value);
    // 50 pixels an inch.
    constexpr int kWide = 1500;
    constexpr int kHigh = 1000;
    auto draw = [&](QImage& image, const QPoint& offset, const QRect& clip)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-offset.x(), -offset.y());
        if (!clip.isNull())
            painter.setClipRect(clip);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0.0, 0.0, 30.0, 20.0), GRealRect(0.0, 0.0, kWide, kHigh));
        context.mDeviceContext = &device;
        gauge->ResizeElementAreas(&context);
        gauge->XDrawSelf(&context);
        gauge->XDrawAfterCachedBitmap(&context);
    };
    QImage whole(kWide, kHigh, QImage::Format_RGB32);
    draw(whole, QPoint(), QRect());
    SaveForLooking(whole, "large-gauge.png");
    // The name is drawn as outlines (beyond the glyph cache's sizes).
    ASSERT_GT(gauge->GetColumnNameFontSize() / 72.0 * 50.0, 64.0);
    QImage blank(kWide, kHigh, QImage::Format_RGB32);
    blank.fill(Qt::white);

    // Pixels of the tile that differ from the whole gauge's by more than a
    // shade: how large text is rasterised (and where the painter's rounding
    // puts an edge pixel of a shape) depends on what is cut away, by a few
    // levels of an antialiased pixel, so a tile may hold a few; what is left
    // out that shows makes many.
    auto differingFromWhole = [&](const QImage& image, const QRect& tile)
    {
        int differing = 0;
        for (int j = 0; j < tile.height(); ++j)
            for (int i = 0; i < tile.width(); ++i)
            {
                const QRgb a = image.pixel(i, j);
                const QRgb b = whole.pixel(tile.x() + i, tile.y() + j);
                differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))}) > 12;
            }
        return differing;
    };
    constexpr int kTile = 250;
    int tilesWithInk = 0;
    for (int y = 0; y < kHigh; y += kTile)
        for (int x = 0; x < kWide; x += kTile)
        {
            SCOPED_TRACE(testing::Message() << "tile at " << x << ", " << y);
            const QRect tile(x, y, kTile, kTile);
            // Clipped to the tile, and nothing outside it.
            QImage clipped(kWide, kHigh, QImage::Format_RGB32);
            draw(clipped, QPoint(), tile);
            EXPECT_LE(differingFromWhole(clipped.copy(tile), tile), 3);
            QPainter(&clipped).fillRect(tile, Qt::white);
            EXPECT_TRUE(clipped == blank);
            // On an image the tile's size, moved there by the painter.
            QImage alone(kTile, kTile, QImage::Format_RGB32);
            draw(alone, tile.topLeft(), QRect());
            EXPECT_LE(differingFromWhole(alone, tile), 3);
            bool ink = false;
            for (int j = y; j < y + kTile && !ink; ++j)
                for (int i = x; i < x + kTile && !ink; ++i)
                    ink = IsDark(whole.pixel(i, j)) || IsRed(whole.pixel(i, j));
            tilesWithInk += ink;
        }
    EXPECT_GT(tilesWithInk, 8);
}
} // namespace

// A graph and a gauge linked along Y follow each other through their own
// broadcasts: the graph's value-axis ends (254) and logarithmic flag (255)
// reach the gauge, the gauge's ends reach the graph; its X axis does not.
TEST_F(Gauges, AYLinkedGraphAndGaugeFollowEachOthersValueScale)
{
    GDataSet* set = Run({L"Force"});
    GUIGraphCartesian* graph = AddGraph(set, Column(set, 1), GRealRect(1.0, 4.0, 7.0, 7.0), 0.0, 100.0);
    GUIGauge* gauge = AddGauge();
    gauge->SetAxisMin(0.0, false);
    gauge->SetAxisMax(100.0, false);
    LinkY(graph, gauge);

    graph->SetYMax(70.0, true, false);
    EXPECT_EQ(70.0, gauge->GetValueAxisMax());
    graph->SetYMin(10.0, true, false);
    EXPECT_EQ(10.0, gauge->GetValueAxisMin());
    graph->SetXMax(40.0);
    EXPECT_EQ(10.0, gauge->GetValueAxisMin());
    EXPECT_EQ(70.0, gauge->GetValueAxisMax());
    graph->SetYLog(true);
    EXPECT_TRUE(gauge->IsValueAxisLog());
    graph->SetYLog(false);
    EXPECT_FALSE(gauge->IsValueAxisLog());

    gauge->SetAxisMax(50.0, true);
    EXPECT_EQ(50.0, graph->GetYMax());
    gauge->SetAxisMin(20.0, true);
    EXPECT_EQ(20.0, graph->GetYMin());
}
