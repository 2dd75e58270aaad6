// Graph match: the target lines generated for the quantities the page's
// graphs show from the Latest run, their data set, and the error between a
// collected run and its target. The generator draws from the process-wide
// random numbers, which each test seeds.
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GGraphMatch.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GXDrawingContext.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "ScopedCommaUser.h"
#include "ZIVASensor.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{
std::vector<double> Values(const GColumn* column)
{
    std::vector<double> values;
    for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
        values.push_back(column->GetValueAt(row));
    return values;
}

// The lengths of the runs of equal neighbouring values.
std::vector<int> Runs(const std::vector<double>& values)
{
    // Equality is exact, so a level section counts as one run while a slope gives a run of 1 for
    // each point: {2, 2, 3, 4, 4} becomes {2, 1, 2}. The i > 0 test comes first because neither
    // values[i - 1] nor back() exists for the first value.
    std::vector<int> runs;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (i > 0 && values[i] == values[i - 1])
            ++runs.back();
        else
            runs.push_back(1);
    return runs;
}

// Fixture with one page and one graph of Position against Time, both columns empty and in the
// Latest data set. The numbers expected by the tests follow from the settings made here: X from 1
// to 11, Y from 0 to 2, and 20 samples 0.25 apart.
class GraphMatch : public BrainFixture
{
protected:
    GraphMatch()
    {
        GDocument* document = Brain().GetDocument();
        mScope = std::make_unique<ScopedDUDBrain>(&mController);
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mOther = Brain().GetDataWorld()->CreateDataSet(L"Other");
        mLatest = Brain().GetDataWorld()->CreateDataSet(L"Run");
        mLatest->SetLatest(true);
        mTime = Column(mLatest, L"Time", L"s", {});
        mTime->SetMatchTag(L"Time");
        mPosition = Column(mLatest, L"Position", L"m", {});
        mGraph = AddGraph(mTime, mPosition);
        // This range holds (10 + 0.25) / 0.25 = 41 points, more than the 20 samples set below, so
        // by default the collection and not the graph limits the length of a target.
        mGraph->SetXMin(1);
        mGraph->SetXMax(11);
        mGraph->SetYMin(0, false, false);
        mGraph->SetYMax(2, false, false);
        Record().SetTimeUnit(1);
        Record().SetSampleAtZero(true);
        Record().SetDeltaT(0.25);
        Record().SetNumSamples(20);
        // A fixed seed makes the tests that don't seed for themselves repeatable too.
        std::srand(1);
        GMessenger::ClearPendingMessages();
    }
    ~GraphMatch() override
    {
        // The order matters. Members are destroyed only after this body has run, so without the
        // explicit reset mScope would outlive the brain that DeleteBrain removes.
        GMessenger::ClearPendingMessages();
        mScope.reset();
        DeleteBrain();
    }

    GCollectionRecord& Record() { return *mController.GetCollectionRecord(true); }
    GColumn* Column(GDataSet* set, const std::wstring& name, const std::wstring& units,
                    const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        column->SetUnits(units);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // Takes the base first and the plotted column second, the reverse of AddTrace. The insertion
    // is checked with EXPECT because an ASSERT can't be used in a function that returns a value.
    GUIGraphCartesian* AddGraph(GColumn* base, GColumn* plotted)
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        graph->AddTrace(plotted->GetID(), base->GetID());
        return graph;
    }
    // Sets the shapes the generator may choose from and the number of sections. A number of 0 or
    // less means sections of random length. The settings belong to the document, so they stay in
    // force until the next call.
    void SetShapes(bool constant, bool linear, bool quadratic, int sections)
    {
        GDocument* document = Brain().GetDocument();
        document->SetGraphMatchUseConstant(constant);
        document->SetGraphMatchUseLinear(linear);
        document->SetGraphMatchUseQuadratic(quadratic);
        document->SetGraphMatchNumSections(sections);
    }
    // The data sets marked for graph match.
    std::vector<GDataSet*> GraphMatchSets()
    {
        // Goes by the mark and not by the name, so a test can tell that no target set was made at
        // all. The cast skips children of the world that are no data sets.
        std::vector<GDataSet*> sets;
        GDataWorld* world = Brain().GetDataWorld();
        for (int i = 0; i < world->GetChildCount(); ++i)
            if (auto* set = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i)); set && set->GetGraphMatch())
                sets.push_back(set);
        return sets;
    }
    GColumn* ChildColumn(GDataSet* set, int index)
    {
        return dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(index));
    }
    // A target for the position column, generated directly.
    std::vector<double> Generate(double top, double bottom, double step, int count)
    {
        // The target is made on the first call and reused by later ones, so the tests that loop
        // over seeds also rely on each generation replacing the previous values. It lies in
        // mOther, which has no graph match mark, so GraphMatchSets doesn't report it.
        GColumn* target = mTarget ? mTarget : (mTarget = Column(mOther, L"Target", L"m", {}));
        // The position column is passed as the measured quantity, which is how the sensor that the
        // photogate test attaches to it comes into play.
        GGraphMatch::GenerateGraphMatchColumn(mPosition, target, top, bottom, step, count, true);
        return Values(target);
    }

    TestDUDBrain mController;
    // Made once the brain exists, gone before it.
    std::unique_ptr<ScopedDUDBrain> mScope;
    GPage* mPage = nullptr;
    GDataSet* mLatest = nullptr;
    // Holds what must not count as the Latest run: old time columns and the target that Generate
    // fills.
    GDataSet* mOther = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mPosition = nullptr;
    // Null until the first call of Generate.
    GColumn* mTarget = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
};
} // namespace

TEST_F(GraphMatch, ATimeBaseAndOneSensorColumnGiveABaseCopyAndATargetInsideTheBand)
{
    const struct
    {
        bool sampleAtZero;
        std::uint32_t samples;
        double xMax;
        // Number of target points. With a sample at zero it equals the sample count of 20; without
        // one it is 21.
        std::size_t count;
        // First time of the base copy: the graph's X minimum of 1, or one interval later, 1.25,
        // when there is no sample at zero.
        double first;
    } cases[] = {
        {true, 20, 11, 20, 1.0},
        {false, 20, 11, 21, 1.25},
        // The X range holds fewer points than the collection: (2 + 0.25) / 0.25.
        {true, 40, 3, 9, 1.0},
    };
    // The passes share one document. Each run replaces the columns of the one before, so there is
    // still one set with two columns, and the undo stack is compared with its size just before the
    // run.
    for (const auto& c : cases)
    {
        Record().SetSampleAtZero(c.sampleAtZero);
        Record().SetNumSamples(c.samples);
        mGraph->SetXMax(c.xMax);
        const std::size_t undoSteps = Brain().GetUndoStack().size();
        GGraphMatch::OnGraphMatch();

        const std::vector<GDataSet*> sets = GraphMatchSets();
        ASSERT_EQ(1u, sets.size());
        GDataSet* set = sets.front();
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_DATASET"), set->GetName());
        ASSERT_EQ(2, set->GetChildCount());
        GColumn* base = ChildColumn(set, 0);
        GColumn* target = ChildColumn(set, 1);
        ASSERT_TRUE(base && target);
        EXPECT_EQ(L"Time", base->GetName());
        EXPECT_EQ(L"s", base->GetUnits());
        EXPECT_EQ(2, base->GetPrecision());
        EXPECT_EQ(L"Position", target->GetName());
        EXPECT_EQ(L"m", target->GetUnits());
        EXPECT_EQ(3, target->GetPrecision());

        const std::vector<double> times = Values(base);
        ASSERT_EQ(c.count, times.size()) << c.sampleAtZero;
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_DOUBLE_EQ(c.first + 0.25 * i, times[i]) << i;
        const std::vector<double> values = Values(target);
        ASSERT_EQ(c.count, values.size());
        for (double v : values)
        {
            // The graph's Y range of 0 to 2 loses a tenth, 0.2, at either edge, which leaves 0.2
            // to 1.8. The 1e-9 allows for rounding.
            EXPECT_GE(v, 0.2 - 1e-9);
            EXPECT_LE(v, 1.8 + 1e-9);
        }
        EXPECT_TRUE(mGraph->IsOnLeftYAxis(target->GetID())) << "the target is plotted beside its quantity";
        EXPECT_EQ(base->GetID(), mGraph->GetBaseColumnOfTrace(target->GetID())) << "against its own base";
        ASSERT_EQ(undoSteps + 1, Brain().GetUndoStack().size());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GENERATE_GRAPH_MATCH"), Brain().GetUndoStack().back().label);
    }

    // The graph with its target (looked at with DUNMAR_GRAPH_MATCH_PNG set to
    // a file name).
    if (const char* path = std::getenv("DUNMAR_GRAPH_MATCH_PNG"))
    {
        // All shapes with random lengths. The 201 samples 0.05 apart span 200 * 0.05 = 10, the
        // whole X range from 1 to 11.
        SetShapes(true, true, true, 0);
        Record().SetDeltaT(0.05);
        Record().SetNumSamples(201);
        mGraph->SetXMax(11);
        GGraphMatch::OnGraphMatch();
        QImage image(600, 400, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the background must be filled before drawing.
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        // Maps 6 by 4 units onto 600 by 400 pixels, which is 100 pixels a unit and agrees with the
        // resolution set below.
        context.SetTransformation(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 600, 400));
        context.mResolution = 100;
        context.mDeviceContext = &device;
        mGraph->ResizeElementAreas(&context);
        mGraph->XDrawSelf(&context);
        image.save(path);
    }
}

TEST_F(GraphMatch, ConstantSectionsAreAStaircaseAndNeverFollowEachOtherAmongOtherShapes)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        // Seeding inside the loop lets the seed in a failure message reproduce that pass alone.
        std::srand(seed);
        // Constant alone, and every shape switched off, which a document may
        // hold: a staircase of three random levels.
        for (bool any : {true, false})
        {
            SetShapes(any, false, false, 3);
            const std::vector<double> values = Generate(2.0, 0.0, 0.1, 100);
            ASSERT_EQ(100u, values.size());
            // Exactly three runs also means that neighbouring levels differ, since two equal ones
            // would merge into a single run.
            EXPECT_EQ(3u, Runs(values).size()) << seed;
            for (double v : values)
                EXPECT_TRUE(v >= 0.2 && v <= 1.8) << v;
        }
        // Constant and linear with random lengths of 1 to 3 units (10 to 30
        // points): two constant sections in a row would stay level longer.
        SetShapes(true, true, false, 0);
        std::vector<double> values = Generate(2.0, 0.0, 0.1, 400);
        ASSERT_EQ(400u, values.size());
        std::vector<int> runs = Runs(values);
        // The longest section has 30 points; the limit of 31 leaves room for one neighbouring
        // point at the same level.
        EXPECT_LE(*std::max_element(runs.begin(), runs.end()), 31) << seed;
        // A pure staircase with sections of at least 10 points could have at most 400 / 10 = 40
        // runs, so more than 50 shows that sloped sections are present.
        EXPECT_GT(runs.size(), 50u) << "sloped sections change the value every point";
    }
}

TEST_F(GraphMatch, QuadraticSectionsKeepTheSlopeAndTurnJustBeyondTheBand)
{
    // Points where the slope turns more sharply than at both neighbours: a
    // parabola's change of slope is the same at every point, and the border
    // between two lies between theirs, so only a kink stands out.
    auto kinks = [](const std::vector<double>& v)
    {
        // Each entry is the size of the second difference at one point. For 0, 1, 4, 9 the steps
        // are 1, 3, 5 and the bends 2, 2, so nothing stands out; for 0, 1, 2, 1, 0 the steps are
        // 1, 1, -1, -1 and the bends 0, 2, 0, which is one kink.
        std::vector<double> bends;
        for (std::size_t i = 2; i < v.size(); ++i)
            bends.push_back(std::fabs((v[i] - v[i - 1]) - (v[i - 1] - v[i - 2])));
        int found = 0;
        // Writing i + 1 < size() rather than i < size() - 1 keeps the unsigned arithmetic from
        // wrapping when fewer than three values leave bends empty.
        for (std::size_t i = 1; i + 1 < bends.size(); ++i)
            found += bends[i] > std::max(bends[i - 1], bends[i + 1]) + 1e-9;
        return found;
    };
    const double bottom = 0.0, top = 2.0, range = top - bottom;
    // Totals over all seeds. The checks after the loop use them to show that both kinds of
    // parabola occurred; otherwise the check for kinks might never have run.
    int smooth = 0, bent = 0, linearKinks = 0;
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        std::srand(seed);
        SetShapes(false, false, true, 3);
        const std::vector<double> values = Generate(top, bottom, 0.1, 300);
        ASSERT_EQ(300u, values.size());
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        // A parabola that would turn beyond the band turns 0.001 of the
        // range beyond its edge; it starts with a slope of its own then.
        EXPECT_GE(*low, bottom + range * (0.1 - 0.001) - 1e-9) << seed;
        EXPECT_LE(*high, top - range * (0.1 - 0.001) + 1e-9) << seed;
        // With a range of 2 the band is 0.2 to 1.8 and a turn beyond it reaches 0.198 or 1.802.
        // That excess of 0.002 is far above the 1e-12 allowed for rounding, so the two kinds are
        // told apart reliably.
        if (*low < bottom + 0.1 * range - 1e-12 || *high > top - 0.1 * range + 1e-12)
            ++bent;
        else
        {
            ++smooth;
            EXPECT_EQ(0, kinks(values)) << seed;
        }
        // The counterpart to the smooth parabolas: the same detector must find kinks in straight
        // sections, or its zero above would prove nothing.
        SetShapes(false, true, false, 3);
        linearKinks += kinks(Generate(top, bottom, 0.1, 300));
    }
    EXPECT_GT(smooth, 0);
    EXPECT_GT(bent, 0) << "some parabola is bent at the band's edge";
    EXPECT_GT(linearKinks, 0) << "straight sections do kink at their borders";
}

TEST_F(GraphMatch, SectionLengthsAddUpToTheTargetWithoutEmptySections)
{
    const struct
    {
        int count;
        double step;
        int sections;
        // Bounds for a single section. It can carry its own jitter and the one it takes back, two
        // tenths together: 1000 / 7 is 142.9, which gives 114.3 to 171.4, hence 114 and 172. With
        // random lengths and a step of 5, both limits truncate to 0 and are raised to 1.
        int shortest;
        int longest;
    } cases[] = {
        // n sections of nearly equal length, which add up to count: each
        // jitter of up to a tenth is taken back by the next section.
        {100, 0.1, 3, 26, 41},
        {101, 0.1, 3, 26, 42},
        {2, 0.1, 2, 1, 2},
        {3, 0.1, 5, 1, 3},
        {1000, 0.1, 7, 114, 172},
        // A document's setting of more sections than points, or below 0.
        {100, 0.1, INT_MAX, 1, 2},
        {1000, 0.1, -4, 10, 30},
        // Random lengths from trunc(1.0 / step) to trunc(3.0 / step), at least 1.
        {1000, 0.1, 0, 10, 30},
        {5000, 0.01, 0, 100, 300},
        {50, 5.0, 0, 1, 1},
    };
    for (const auto& c : cases)
        for (unsigned seed = 1; seed <= 30; ++seed)
        {
            std::srand(seed);
            const std::vector<std::int32_t> lengths = GGraphMatch::ComputeSectionLengths(c.count, c.step, c.sections);
            ASSERT_FALSE(lengths.empty());
            // The type of the start value decides the type accumulate adds in, so 64 bits keep the
            // sum itself from overflowing if lengths came out far too large.
            const std::int64_t sum = std::accumulate(lengths.begin(), lengths.end(), std::int64_t{0});
            if (c.sections > 0)
            {
                EXPECT_EQ(c.count, sum) << c.count << " in " << c.sections << ", seed " << seed;
                // Never more sections than points.
                EXPECT_LE(lengths.size(), static_cast<std::size_t>(std::min(c.sections, c.count)));
            }
            else
            {
                // Random lengths may overshoot with the last section but not stop short. For 50
                // points at a step of 5, the sections of one point add up to 50, and to 49 without
                // the last.
                EXPECT_GE(sum, c.count);
                EXPECT_LT(sum - lengths.back(), c.count) << "no section beyond the target";
            }
            for (std::int32_t length : lengths)
            {
                EXPECT_GE(length, c.shortest) << c.count << " in " << c.sections << ", seed " << seed;
                EXPECT_LE(length, c.longest) << c.count << " in " << c.sections << ", seed " << seed;
            }
            // The exact number of sections is checked where there are plenty of points. Two points
            // in two sections may also come out as a single section of 2, as the limits in the
            // table allow.
            if (c.sections == 3 && c.count >= 100)
            {
                EXPECT_EQ(3u, lengths.size());
            }
        }
}

TEST_F(GraphMatch, TargetsShorterThanTheirSectionsStayFiniteAndFull)
{
    // Sections of one or two points, more sections than points, and a target of a single point.
    const struct
    {
        bool linear;
        bool quadratic;
        int count;
        int sections;
    } cases[] = {
        {true, false, 2, 2}, {false, true, 2, 2}, {true, true, 3, 5},
        {false, true, 4, 4}, {false, true, 5, 3}, {true, false, 1, 3},
    };
    for (const auto& c : cases)
        for (unsigned seed = 1; seed <= 30; ++seed)
        {
            std::srand(seed);
            SetShapes(false, c.linear, c.quadratic, c.sections);
            const std::vector<double> values = Generate(2.0, 0.0, 0.1, c.count);
            ASSERT_EQ(static_cast<std::size_t>(c.count), values.size()) << seed;
            for (double v : values)
            {
                // A slope worked out over a section without any width would show here as an
                // infinity or NaN.
                EXPECT_TRUE(std::isfinite(v)) << c.count << " in " << c.sections << ", seed " << seed;
                EXPECT_TRUE(v >= 0.0 && v <= 2.0) << v;
            }
        }
}

TEST_F(GraphMatch, ABandTooNarrowForTheLeastDifferenceStillEnds)
{
    // Margins of half the range leave a band of one level, which no new end
    // can differ from by the least difference: the draws give up, and each
    // section stays at that level. Were they drawn until one differed, the
    // generation would never end; it runs beside the test so that this
    // shows as a failure rather than a hung program.
    OverriddenStringTables tables("ZUZI_GRAPH_MATCH_TOP_AND_BOTTOM_BOUNDS \"0.5\"\n");
    for (const bool quadratic : {false, true})
    {
        SCOPED_TRACE(quadratic ? "quadratic" : "linear");
        SetShapes(false, !quadratic, quadratic, 3);
        // The generation uses the fixture and the process-wide random numbers from another thread.
        // This thread does nothing but wait meanwhile, so the two don't touch them at the same
        // time.
        auto generated =
            std::async(std::launch::async, [this] { return Generate(2.0, 0.0, 0.1, 30); });
        if (generated.wait_for(std::chrono::minutes(3)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the draws for a new end never gave up";
            // Leaving the test normally would hang, because the destructor of a future from
            // std::async waits for its task. _Exit runs no destructors but need not flush streams
            // either, so the failure message is flushed first.
            std::fflush(stdout);
            std::_Exit(1);
        }
        // Also rethrows here whatever the generation may have thrown in its thread.
        const std::vector<double> values = generated.get();
        ASSERT_EQ(30u, values.size());
        // Each margin is half of the range of 2, so both edges of the band meet at 1.0.
        for (double v : values)
            EXPECT_DOUBLE_EQ(1.0, v);
    }
}

TEST_F(GraphMatch, APhotogateTargetHoldsOneThenZeroThenNoValuesInEachSection)
{
    ZIVASensor* sensor = mController.AddSensor(0, 0, L"Photogate", {mPosition->GetID()});
    // This is a local copy, so the changed type reaches the sensor only when the record is set
    // again.
    SSensorRecord record = sensor->GetSensorMapRecord();
    record.typeCode = 7;
    sensor->SetSensorMapRecord(record);
    SetShapes(true, true, false, 3);
    for (unsigned seed = 1; seed <= 10; ++seed)
    {
        std::srand(seed);
        const std::vector<double> values = Generate(2.0, 0.0, 0.1, 100);
        // Three sections with a one and a zero each need at least 6 values.
        ASSERT_GE(values.size(), 6u);
        int starts = 0;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            // Each section should read 1, 0, NaN, NaN and so on. A 1 therefore marks a section's
            // start, and counting them gives the number of sections.
            if (values[i] == 1.0)
            {
                ++starts;
                ASSERT_LT(i + 1, values.size());
                EXPECT_EQ(0.0, values[i + 1]) << i;
            }
            else if (values[i] != 0.0)
            {
                // NaN compares unequal to both 1.0 and 0.0, so the missing values arrive here, as
                // would any stray number.
                EXPECT_TRUE(std::isnan(values[i])) << i << ": " << values[i];
            }
        }
        EXPECT_EQ(1.0, values.front());
        EXPECT_EQ(3, starts) << seed;
    }
}

TEST_F(GraphMatch, ASecondRunEmptiesAndReusesTheDataSet)
{
    GGraphMatch::OnGraphMatch();
    ASSERT_EQ(1u, GraphMatchSets().size());
    GDataSet* set = GraphMatchSets().front();
    const int setID = set->GetID();
    // IDs are kept rather than pointers because the second run deletes these columns; an ID can
    // still be looked up afterwards, while a pointer would dangle.
    const std::vector<int> oldColumns = set->GetChildIDVector();
    ASSERT_EQ(2u, oldColumns.size());

    GGraphMatch::OnGraphMatch();
    ASSERT_EQ(1u, GraphMatchSets().size());
    EXPECT_EQ(setID, GraphMatchSets().front()->GetID());
    ASSERT_EQ(2, set->GetChildCount());
    for (int id : oldColumns)
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id)) << "the old columns are gone";
    EXPECT_TRUE(mGraph->IsColumnPlotted(ChildColumn(set, 1)->GetID()));
    EXPECT_EQ(2u, Brain().GetUndoStack().size());
}

TEST_F(GraphMatch, NothingHappensWithoutALatestBaseOrAUsableInterval)
{
    const double nan = std::nan("");
    // NaN needs its own case: every ordered comparison with it is false, so a test such as
    // interval <= 0 would let it through. HUGE_VAL stands for an infinite interval.
    for (double interval : {0.0, -1.0, nan, HUGE_VAL})
    {
        Record().SetDeltaT(interval);
        Record().SetNumSamples(20);
        GGraphMatch::OnGraphMatch();
        EXPECT_TRUE(GraphMatchSets().empty()) << interval;
        EXPECT_TRUE(Brain().GetUndoStack().empty()) << interval;
    }
    Record().SetDeltaT(0.25);
    Record().SetNumSamples(20);
    // The only Latest base is one a trace uses but no graph has as its own.
    GColumn* angle = Column(mLatest, L"Angle", L"deg", {});
    GColumn* oldTime = Column(mOther, L"Time", L"s", {});
    GColumn* force = Column(mLatest, L"Force", L"N", {});
    // The fixture's graph has to go, since its Latest time column would otherwise be chosen as the
    // base.
    mPage->DeleteGUIObjects({mGraph->GetID()});
    GUIGraphCartesian* mixed = AddGraph(oldTime, mPosition);
    mixed->AddTrace(force->GetID(), angle->GetID());
    // Makes sure that a base is found, through the second trace. The run then does nothing because
    // the graph's own base is the old time column, whose name and units differ from those of
    // Angle, so no graph is left to receive a target.
    ASSERT_EQ(angle, GGraphMatch::FindGraphMatchBaseColumn({mixed->GetID()}));
    GGraphMatch::OnGraphMatch();
    EXPECT_TRUE(GraphMatchSets().empty());

    mLatest->SetLatest(false);
    GGraphMatch::OnGraphMatch();
    EXPECT_TRUE(GraphMatchSets().empty());
    EXPECT_TRUE(Brain().GetUndoStack().empty());
}

TEST_F(GraphMatch, TheBaseColumnIsALatestTimeColumnOrElseTheLastLatestBase)
{
    GColumn* angle = Column(mLatest, L"Angle", L"deg", {});
    GColumn* force = Column(mLatest, L"Force", L"N", {});
    GColumn* oldTime = Column(mOther, L"Time", L"s", {});
    // Tagged like mTime, so what sets the two apart is that this one isn't in the Latest data set.
    oldTime->SetMatchTag(L"Time");
    GUIGraphCartesian* byAngle = AddGraph(angle, force);
    GUIGraphCartesian* byOldTime = AddGraph(oldTime, force);
    const int timeGraph = mGraph->GetID();

    // The time column wins although its graph is neither first nor last in the list. Without that
    // graph, Angle is the one Latest base left, and the old time column alone gives none.
    EXPECT_EQ(mTime, GGraphMatch::FindGraphMatchBaseColumn({byAngle->GetID(), timeGraph, byOldTime->GetID()}));
    EXPECT_EQ(angle, GGraphMatch::FindGraphMatchBaseColumn({byAngle->GetID(), byOldTime->GetID()}));
    EXPECT_EQ(nullptr, GGraphMatch::FindGraphMatchBaseColumn({byOldTime->GetID()}));

    // The graphs whose base has the base's name and units, the X range of
    // the last of them.
    byOldTime->SetXMin(-3);
    byOldTime->SetXMax(30);
    double xMin = 0, xMax = 0;
    // byOldTime is kept although its base lies in another data set, because name and units decide;
    // byAngle drops out. The parentheses around the vector keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ((std::vector<int>{timeGraph, byOldTime->GetID()}),
              GGraphMatch::FilterGraphsWithBaseColumn({byAngle->GetID(), timeGraph, byOldTime->GetID()}, mTime,
                                                      &xMin, &xMax));
    EXPECT_EQ(-3, xMin);
    EXPECT_EQ(30, xMax);
}

TEST_F(GraphMatch, ACalculatedColumnIsRecreatedWithItsEquationOnTheSameSide)
{
    GColumn* doubled = mLatest->AddNewNamedColumn(L"Doubled", L"D", L"m", L"\"Position\"*2");
    ASSERT_NE(nullptr, doubled);
    mGraph->AddTraceOnRightYAxis(doubled->GetID());
    GGraphMatch::OnGraphMatch();

    ASSERT_EQ(1u, GraphMatchSets().size());
    GDataSet* set = GraphMatchSets().front();
    GColumn* copy = nullptr;
    // Searched by name, so the test doesn't depend on the order in which the columns are created.
    for (int i = 0; i < set->GetChildCount(); ++i)
        if (ChildColumn(set, i)->GetName() == L"Doubled")
            copy = ChildColumn(set, i);
    ASSERT_NE(nullptr, copy);
    // The copy must have a calculation as its source, not generated values of its own.
    auto* source = dynamic_cast<GCalcColumnSource*>(copy->GetDataSourcePtr());
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(dynamic_cast<GCalcColumnSource*>(doubled->GetDataSourcePtr())->GetEquation(), source->GetEquation());
    EXPECT_EQ(L"m", copy->GetUnits());
    EXPECT_TRUE(mGraph->IsOnRightYAxis(copy->GetID()));
    EXPECT_EQ(3, copy->GetPrecision());
    // Its input was given a target of its own.
    int positions = 0;
    // Position is both plotted and an input of Doubled, yet it must get one target and not two.
    for (int i = 0; i < set->GetChildCount(); ++i)
        positions += ChildColumn(set, i)->GetName() == L"Position";
    EXPECT_EQ(1, positions);
}

TEST_F(GraphMatch, DecliningALongCalculationChangesNothing)
{
    // The limit equals the fixture's 20 samples, so the question already comes at the limit
    // itself; the 19 samples further down stay below it. The setting holds for all three parts of
    // the test.
    SetSetting("ZUZI_GRAPH_MATCH_POINTS_FOR_LONG_CALCULATION", "20");
    {
        // The list holds the answers given to the questions. Each part has a log in its own scope,
        // so its count starts from 0.
        ScopedMessageBoxLog boxes({false});
        GGraphMatch::OnGraphMatch();
        EXPECT_EQ(1u, boxes.Questions());
        EXPECT_TRUE(GraphMatchSets().empty());
        EXPECT_TRUE(Brain().GetUndoStack().empty());
        // Still the fixture's own position trace and no target beside it.
        EXPECT_EQ(1, mGraph->GetNumTraces());
    }
    {
        ScopedMessageBoxLog boxes({true});
        GGraphMatch::OnGraphMatch();
        EXPECT_EQ(1u, boxes.Questions());
        EXPECT_EQ(1u, GraphMatchSets().size());
    }
    // Below the limit nobody is asked.
    Record().SetNumSamples(19);
    ScopedMessageBoxLog boxes;
    GGraphMatch::OnGraphMatch();
    EXPECT_EQ(0u, boxes.Questions());
}

TEST_F(GraphMatch, TheErrorCountsOnlyMeasuredPointsWithinTheTarget)
{
    GDataSet* match = Brain().GetDataWorld()->CreateDataSet(L"Match");
    match->SetGraphMatch(true);
    // Together with the positions below, this makes the target at time t equal to t, between the
    // points as well as on them.
    Column(match, L"Time", L"s", {1, 2, 3});
    GColumn* target = Column(match, L"Position", L"m", {1, 2, 3});
    // The expected text is built from the program's own string by filling in its placeholders, so
    // a change of wording doesn't break the test.
    const std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_RMSE");
    auto expected = [&](const std::wstring& value, const std::wstring& units)
    {
        return GTextUtils::ReplaceAll(
            GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_RMSE_VALUE_SUB"), value),
            GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_RMSE_UNITS_SUB"), units);
    };
    const struct
    {
        std::vector<double> times;
        std::vector<double> positions;
        std::wstring value;
    } cases[] = {
        // Before the first and after the last target point nothing counts;
        // at 1 the target is 1, at 1.5 it is 1.5 and at 3 it is 3: errors
        // 0.5, 0.5 and 0.2.
        {{0, 1, 1.5, 3, 4}, {9, 1.5, 2.0, 2.8, 9}, L"0.424"},
        {{5, 6}, {1, 2}, GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER")},
    };
    for (const auto& c : cases)
    {
        mTime->ReplaceData(c.times, 0, 0xFFFF);
        mPosition->ReplaceData(c.positions, 0, 0xFFFF);
        // The first case is sqrt((0.25 + 0.25 + 0.04) / 3) = sqrt(0.18) = 0.424. In the second,
        // both times lie after the last target point at 3, so there is nothing to average and the
        // value becomes the not-a-number text, while the units stay.
        EXPECT_EQ(expected(c.value, L"m"), GGraphMatch::GetGraphMatchRMSEString(target));
    }
    // The value ignores the user's decimal comma.
    {
        ScopedCommaUser comma(*Brain().GetPreferences());
        mTime->ReplaceData(cases[0].times, 0, 0xFFFF);
        mPosition->ReplaceData(cases[0].positions, 0, 0xFFFF);
        EXPECT_EQ(expected(L"0.424", L"m"), GGraphMatch::GetGraphMatchRMSEString(target));
    }
    // A target without its measured quantity shows neither value nor units.
    GColumn* lonely = Column(match, L"Force", L"N", {1, 2, 3});
    EXPECT_EQ(expected(L"", L""), GGraphMatch::GetGraphMatchRMSEString(lonely));
}
