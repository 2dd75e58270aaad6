// A cartesian graph and a table during a collection: rows appended to their
// columns only extend the graph's kept drawing and leave the table's while
// they are below its rows in view, and what the page window then shows is
// what a whole redraw shows, pixel for pixel; any other change redraws them
// whole.
#include "BinGraphFixture.h"

#include "CWinXPage.h"
#include "GDocument.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"
#include "SColumnRowRange.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1000;
constexpr int kHeight = 750;

class AppendedDrawing : public BinGraphFixture
{
protected:
    // Time and three signals that cross one another: a slow wave with
    // noise of every row, so that several rows share a device column
    // (dense) or a row spans several columns (sparse).
    void MakeRun(int rows, double step, const GRealRect& graphBounds = GRealRect(0.2, 0.2, 9.8, 7.3))
    {
        mStep = step;
        GDataSet* run = Run(L"Run");
        mTime = Column(run, L"Time", {}, L"s");
        for (int t = 0; t < 3; ++t)
            mSignals.push_back(Column(run, L"Signal " + std::to_wstring(t + 1), {}, L"V"));
        Append(rows);
        mGraph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, &Page()));
        ASSERT_NE(nullptr, mGraph);
        ASSERT_TRUE(Page().InsertObject(mGraph, 0, false));
        mGraph->SetXBounds(graphBounds);
        for (int t = 0; t < 3; ++t)
        {
            mSignals[t]->SetPointStyle(0);
            mSignals[t]->SetColor(GXColor::GetStandardColor(3 + t));
            mGraph->AddTrace(mSignals[t]->GetID(), mTime->GetID());
        }
        mGraph->SetXMin(0);
        mGraph->SetXMax(step * rows * 2);
        mGraph->SetValueAxisMin(0);
        mGraph->SetValueAxisMax(10);
        GMessenger::DeliverAllPendingMessages();
        Page().MarkAllObjectsStale();
    }

    double Signal(int trace, int row) const
    {
        return 5.0 + 3.0 * std::sin(row * mStep * (trace + 1) * 0.7) + 0.8 * std::sin(row * 1.7 + trace);
    }

    void Append(int rows)
    {
        const int first = static_cast<int>(mTime->GetNumCells());
        for (int row = first; row < first + rows; ++row)
        {
            mTime->AppendValue(row * mStep);
            for (int t = 0; t < 3; ++t)
                mSignals[t]->AppendValue(Signal(t, row));
        }
    }

    // A tick of a collection: the rows appended and announced as a
    // collection announces them.
    void Tick(int rows)
    {
        const int first = static_cast<int>(mTime->GetNumCells());
        Append(rows);
        for (GColumn* column : {mTime, mSignals[0], mSignals[1], mSignals[2]})
        {
            SColumnRowRange appended{column->GetID(), first, first + rows - 1, true};
            column->Broadcast(95, &appended);
        }
        GMessenger::DeliverAllPendingMessages();
    }

    QImage Paint()
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        Page().OSGetWindow()->OnDraw(&painter, QRect(0, 0, kWidth, kHeight));
        return image;
    }

    // The page as the kept drawings show it, then as a whole redraw shows
    // it: the pixels that differ.
    int DifferencesFromWholeDrawing(const std::string& name)
    {
        const QImage kept = Paint();
        Page().MarkAllObjectsStale();
        const QImage whole = Paint();
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (kept.pixel(x, y) != whole.pixel(x, y))
                {
                    if (differ++ < 5)
                        ADD_FAILURE() << name << ": at " << x << "," << y << std::hex << " kept " << kept.pixel(x, y)
                                      << ", whole " << whole.pixel(x, y);
                }
        return differ;
    }

    double mStep = 0.0;
    GColumn* mTime = nullptr;
    std::vector<GColumn*> mSignals;
    GUIGraphCartesian* mGraph = nullptr;
};

TEST_F(AppendedDrawing, TicksExtendTheDrawingToWhatAWholeRedrawShows)
{
    // Dense: about 4 rows a pixel; sparse: several pixels a row.
    const struct
    {
        const char* name;
        int rows;
        double step;
        int perTick;
    } cases[] = {{"dense", 2000, 0.001, 30}, {"sparse", 40, 0.05, 3}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        MakeRun(each.rows, each.step);
        Paint();
        Tick(each.perTick);
        ASSERT_EQ(0, DifferencesFromWholeDrawing(std::string(each.name) + "-first"));
        const int extended = mGraph->GetExtendedDrawingCount();
        for (int tick = 0; tick < 12; ++tick)
        {
            Tick(each.perTick);
            ASSERT_EQ(0, DifferencesFromWholeDrawing(std::string(each.name) + "-" + std::to_string(tick)))
                << "tick " << tick;
        }
        EXPECT_EQ(extended + 12, mGraph->GetExtendedDrawingCount());
        GStdObject::DeleteChildByID(&Page(), mGraph->GetID());
        mSignals.clear();
    }
}

TEST_F(AppendedDrawing, AnyOtherChangeRedrawsTheGraphWhole)
{
    MakeRun(500, 0.01);
    Paint();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"x axis rescaled", [&] { mGraph->SetXMax(7.5); }},
        {"a cell edited",
         [&]
         {
             mSignals[1]->SetValue(100, 9.5);
             SColumnRowRange edited{mSignals[1]->GetID(), 100, 100, false};
             mSignals[1]->Broadcast(95, &edited);
         }},
        {"the page resized", [&] { Page().MarkAllObjectsStale(); }},
        // Drawn over the traces: the next rows redraw the graph whole too.
        {"point protectors",
         [&]
         {
             mSignals[0]->SetPointStyle(2);
             mGraph->SetShowPointProtectors(true);
             mGraph->InvalidateAndRedraw();
             Paint();
         }},
    };
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE(name);
        change();
        Tick(5);
        const int extended = mGraph->GetExtendedDrawingCount();
        EXPECT_EQ(0, DifferencesFromWholeDrawing(name));
        EXPECT_EQ(extended, mGraph->GetExtendedDrawingCount());
    }
    // Without the protectors, rows extend it again.
    mGraph->SetShowPointProtectors(false);
    mGraph->InvalidateAndRedraw();
    Paint();
    const int extended = mGraph->GetExtendedDrawingCount();
    Tick(5);
    EXPECT_EQ(0, DifferencesFromWholeDrawing("after"));
    EXPECT_EQ(extended + 1, mGraph->GetExtendedDrawingCount());
}
TEST_F(AppendedDrawing, ATableKeepsItsDrawingWhileTheNewRowsAreBelowItsView)
{
    // With many rows the scroll bar's thumb stays at its least length; with
    // fewer it shrinks at every tick, and the table redraws; with fewer rows
    // than it shows the new ones are in view.
    const struct
    {
        int rows;
        bool kept;
    } cases[] = {{20000, true}, {300, false}, {10, false}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.rows);
        MakeRun(each.rows, 0.001, GRealRect(0.2, 0.2, 5.8, 7.3));
        auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, &Page()));
        ASSERT_NE(nullptr, table);
        ASSERT_TRUE(Page().InsertObject(table, 0, false));
        table->SetXBounds(GRealRect(6.0, 0.2, 9.8, 7.3));
        for (GColumn* column : {mTime, mSignals[0], mSignals[1]})
            table->InsertColumn(column->GetID(), 0, true);
        Paint();
        int extended = table->GetExtendedDrawingCount();
        for (int tick = 0; tick < 3; ++tick)
        {
            Tick(4);
            EXPECT_EQ(0, DifferencesFromWholeDrawing("below-" + std::to_string(tick)));
        }
        EXPECT_EQ(extended + (each.kept ? 3 : 0), table->GetExtendedDrawingCount());

        // Scrolled to its last rows, with blank rows below them, the new
        // rows show: each tick redraws the table.
        table->SetStartIndex(static_cast<int>(mTime->GetNumCells()) - 5);
        Paint();
        extended = table->GetExtendedDrawingCount();
        for (int tick = 0; tick < 3; ++tick)
        {
            Tick(2);
            EXPECT_EQ(0, DifferencesFromWholeDrawing("shown-" + std::to_string(tick)));
        }
        EXPECT_EQ(extended, table->GetExtendedDrawingCount());
        GStdObject::DeleteChildByID(&Page(), table->GetID());
        GStdObject::DeleteChildByID(&Page(), mGraph->GetID());
        mSignals.clear();
    }
}
// A trace hidden and shown again, or traces put in another order, keep
// extending the drawing, each over the ones before it as a whole drawing has
// them.
TEST_F(AppendedDrawing, TracesHiddenAndShownOrReorderedStillExtendTheDrawing)
{
    MakeRun(2000, 0.001);
    Paint();
    mSignals[0]->SetVisible(false);
    GMessenger::DeliverAllPendingMessages();
    Paint();
    mSignals[0]->SetVisible(true);
    GMessenger::DeliverAllPendingMessages();
    Paint();
    int extended = mGraph->GetExtendedDrawingCount();
    for (int tick = 0; tick < 3; ++tick)
    {
        Tick(30);
        EXPECT_EQ(0, DifferencesFromWholeDrawing("shown again-" + std::to_string(tick)));
    }
    EXPECT_EQ(extended + 3, mGraph->GetExtendedDrawingCount());

    // Their caches are made again: the first rows after it redraw whole.
    mGraph->ReplaceTraces({mSignals[2]->GetID(), mSignals[0]->GetID(), mSignals[1]->GetID()});
    GMessenger::DeliverAllPendingMessages();
    Paint();
    Tick(30);
    Paint();
    extended = mGraph->GetExtendedDrawingCount();
    for (int tick = 0; tick < 3; ++tick)
    {
        Tick(30);
        EXPECT_EQ(0, DifferencesFromWholeDrawing("reordered-" + std::to_string(tick)));
    }
    EXPECT_EQ(extended + 3, mGraph->GetExtendedDrawingCount());
}

// In a small font the rows drawn reach further below the rows counted as in
// view: new rows landing there must be drawn, not left blank.
TEST_F(AppendedDrawing, NewRowsInTheLastRowsDrawnOfASmallFontShow)
{
    MakeRun(20000, 0.001, GRealRect(0.2, 0.2, 5.8, 7.3));
    auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, &Page()));
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(Page().InsertObject(table, 0, false));
    table->SetXBounds(GRealRect(6.0, 0.2, 9.8, 7.3));
    for (GColumn* column : {mTime, mSignals[0]})
        table->InsertColumn(column->GetID(), 0, true);
    for (int size : {3, 5, 6, 8, 12})
    {
        SCOPED_TRACE(size);
        GFontSpec font = table->GetFontSpec();
        font.size = size;
        table->SetFontSpec(font);
        table->InvalidateAndRedraw();
        Paint();
        // The last row just past the rows counted as in view.
        const int counted = table->GetVisibleRowCount();
        table->SetStartIndex(static_cast<int>(mTime->GetNumCells()) - counted - 1);
        Paint();
        for (int tick = 0; tick < 3; ++tick)
        {
            Tick(1);
            EXPECT_EQ(0, DifferencesFromWholeDrawing("tick-" + std::to_string(tick)));
        }
    }
}
} // namespace
