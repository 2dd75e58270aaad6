// Gel electrophoresis on a picture: the standard's data set, columns, graph
// and fit; marking its bands with the base-pair prompt; lanes that read their
// sizes from the standard; the names of the data sets; the status line; and
// the whole analysis on a shown page.
#include "VAFixture.h"

#include "CWinFileDialogs.h"
#include "CWinXPage.h"
#include "DialogControls.h"
#include "DialogDoubles.h"
#include "GCalcColumnSource.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GEventsWithEntryDlg.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUITable.h"
#include "GVideoAnalysis.h"
#include "GXColor.h"
#include "ModalDialogs.h"
#include "SEventsWithEntryDlgData.h"
#include "WinXPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Drives a gel analysis through simulated clicks and compares the resulting series, columns,
// graph, undo count and status text with values read from the same string table. Most tests follow
// one path: origin first, then the standard tool, then bands whose sizes come from an answered
// prompt, then lanes whose sizes are computed from the standard. That order matters, since a lane
// marked before the standard has bands would have nothing to read from. Band positions are
// fractions of the content area, so the same constants place clicks on pictures of different pixel
// sizes.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Expected numbers such as column widths are read from the string table at run time, so changing a
// setting there does not break the comparisons.
double Setting(const wchar_t* key)
{
    return GTextUtils::ConvertStringToNumber(Text(key));
}

// Ids under which the controller finds its controls. ClickButton turns one into a click at the
// centre of the control's bounds, so a press takes the same mouse route as a click on the picture.
constexpr std::int32_t kOriginButton = 5763;
constexpr std::int32_t kScaleButton = 5764;
constexpr std::int32_t kStandardButton = 5771;
constexpr std::int32_t kLaneButton = 5772;

// The four bands of the standard: equally spaced, each half the size of the
// one above, so the exponential fits them exactly.
constexpr double kBandX = 0.2;
// Fractions of the content height. With the sizes below they lie on 8000 * 2^(-y / 0.2): 0.2 gives
// 4000, 0.4 gives 2000, 0.6 gives 1000 and 0.8 gives 500. Moving one band breaks the exact fit
// that the lane test relies on.
const double kBandY[] = {0.2, 0.4, 0.6, 0.8};
// Kept as text because it is typed into the prompt. The entries pair with kBandY by index, so both
// arrays must keep the same order and length.
const char* const kBandSize[] = {"4000", "2000", "1000", "500"};

// Answers the base-pair prompt with the texts given, one per prompt (OK), or
// Cancel once they are used up; records each record it was given and whether
// the mouse was still held while it was open.
class BasePairs
{
public:
    // Stands in for the modal dialog function while the object lives, so a click that prompts
    // returns at once. The owner is needed only to ask whether it still holds the mouse.
    BasePairs(GUIQuickTime* owner, std::vector<std::string> answers)
        : mAnswers(std::move(answers)),
          mDouble(&GDialogs::DoEventsWithEntryDlg,
                  [this, owner](SEventsWithEntryDlgData* record)
                  {
                      // Copied before the answer is written, so the tests see the record as the
                      // prompt received it, with its entry still empty.
                      mRecords.push_back(*record);
                      // Once true it stays true, so one held prompt among several is enough to
                      // show. Both the element's own capture and Qt's grabber are asked, as either
                      // could hold the mouse.
                      mHeld = mHeld || owner->OSHasCapturedMouse() || QWidget::mouseGrabber() != nullptr;
                      // An empty answer list therefore means Cancel from the first prompt on.
                      if (mNext >= mAnswers.size())
                          return false;
                      const std::string& text = mAnswers[mNext++];
                      // Widens character by character, which is enough for the plain ASCII digits
                      // and words used here.
                      record->values[0] = std::wstring(text.begin(), text.end());
                      return true;
                  })
    {
    }
    // Counts cancelled prompts as well as answered ones.
    int Calls() const { return mDouble.Calls(); }

    std::vector<SEventsWithEntryDlgData> mRecords;
    bool mHeld = false;

private:
    std::vector<std::string> mAnswers;
    std::size_t mNext = 0;
    // Must stay the last member: its callback uses the members above, which are therefore built
    // before it and destroyed after it.
    ScopedDialogDouble<bool, SEventsWithEntryDlgData*> mDouble;
};

// Adds the steps the tests share. The helpers report failures with EXPECT, which does not stop the
// test, so callers assert the returned pointers themselves.
class VAGel : public VAFixture
{
protected:
    GVideoAnalysis& VA(GUIQuickTimePicture* gel) { return gel->videoAnalysis; }
    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    // Tests that check column widths call this before the analysis starts, so the table is already
    // on the page when the new columns appear.
    GUITable* AddTable()
    {
        auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, mPage));
        EXPECT_NE(nullptr, table);
        if (table)
        {
            EXPECT_TRUE(mPage->InsertObject(table, 0, false));
        }
        return table;
    }
    // Gives null unless the graph has exactly one such box, so a duplicate fit fails a test just
    // as a missing one does.
    static GUIHelperDataCurveFit* FitOf(const GUIGraphCartesian* graph)
    {
        std::vector<GUIObject*> boxes;
        const_cast<GUIGraphCartesian*>(graph)->GetSubordinateObjects(boxes, 89);
        return boxes.size() == 1 ? dynamic_cast<GUIHelperDataCurveFit*>(boxes.front()) : nullptr;
    }
    static GUIGraphCartesian* GraphOf(GUIQuickTimePicture* gel)
    {
        return dynamic_cast<GUIGraphCartesian*>(
            GStdObject::GetObjectPtrFromID(gel->videoAnalysis.data.graphID));
    }
    // An id that does not lead to a data set gives an empty name rather than a null access.
    static std::wstring DataSetName(int id)
    {
        const auto* dataSet = dynamic_cast<const GDataSet*>(GStdObject::GetObjectPtrFromID(id));
        return dataSet ? dataSet->GetName() : std::wstring();
    }

    // The origin at the wells, then the standard tool: the standard exists.
    void StartStandard(GUIQuickTimePicture* gel)
    {
        // The origin goes at 0.05 of the height, above the first band at 0.2, so distances
        // measured from it increase from band to band.
        ClickButton(gel, kOriginButton);
        ClickAt(gel, InContent(gel, 0.5, 0.05));
        ClickButton(gel, kStandardButton);
    }
    // The four bands of the standard marked with their sizes.
    void MarkStandard(GUIQuickTimePicture* gel)
    {
        // The two arguments are pointers into an array of C strings, not strings themselves, so
        // the braces pick the vector's iterator-range constructor and yield all four sizes.
        BasePairs prompt(gel, {kBandSize, kBandSize + 4});
        for (double y : kBandY)
            ClickAt(gel, InContent(gel, kBandX, y));
        // One prompt for each band. Whether the sizes were stored is left to the calling tests.
        EXPECT_EQ(4, prompt.Calls());
    }
};

TEST_F(VAGel, TheStandardGetsItsDataSetBasePairColumnGraphAndLockedFitAtTheGraphsTopRight)
{
    // Created before the gel so that the column widths can be read from it further down.
    GUITable* table = AddTable();
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_TRUE(gel && table);
    StartStandard(gel);
    ASSERT_EQ(1u, VA(gel).data.pointSeries.size());
    const SVAPointSeries& standard = Series(gel);
    EXPECT_TRUE(standard.isStandard);
    EXPECT_EQ(0, VA(gel).data.currentSeries);
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_STD_NAME"), DataSetName(standard.dataSetID));

    GColumn* x = Column(standard.xColumnID);
    GColumn* distance = Column(standard.yColumnID);
    GColumn* bp = Column(standard.extraColumnID);
    ASSERT_TRUE(x && distance && bp);
    // The horizontal position is kept for drawing the mark but not offered to tables; only
    // distance and base pairs are.
    EXPECT_FALSE(x->GetTakenUpByTables());
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME"), bp->GetName());
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_SHORTNAME"), bp->GetShortName());
    EXPECT_EQ(0u, bp->GetNumCells());
    // Zero decimals, set explicitly rather than chosen automatically, so sizes show as whole
    // numbers.
    EXPECT_EQ(0, bp->GetPrecision());
    EXPECT_TRUE(bp->GetUseDecimalPlaces());
    EXPECT_FALSE(bp->GetAutomaticDecimal());
    EXPECT_TRUE(bp->GetUserEditable());
    EXPECT_TRUE(bp->GetLocked());
    EXPECT_EQ(1, bp->GetPointInterval());
    EXPECT_FALSE(bp->GetAutomaticInterval());
    // Both columns describe the same bands, so they share colour and symbol.
    EXPECT_EQ(distance->GetColor(), bp->GetColor());
    EXPECT_EQ(distance->GetPointStyle(), bp->GetPointStyle());
    EXPECT_DOUBLE_EQ(Setting(L"ZUZI_GEL_ANALYSIS_BP_COLUMN_WIDTH"), table->GetColumnWidth(bp->GetID()));
    EXPECT_DOUBLE_EQ(Setting(L"ZUZI_GEL_ANALYSIS_DISTANCE_COLUMN_WIDTH"),
                     table->GetColumnWidth(distance->GetID()));
    // Table widths are inches: the settings fit a column on a page.
    for (const wchar_t* key :
         {L"ZUZI_GEL_ANALYSIS_BP_COLUMN_WIDTH", L"ZUZI_GEL_ANALYSIS_DISTANCE_COLUMN_WIDTH"})
    {
        // The comparison with the setting alone would pass for any number. These limits catch one
        // written in another unit, such as 80 meant as pixels.
        EXPECT_GT(Setting(key), 0.3) << key;
        EXPECT_LT(Setting(key), 3.0) << key;
    }

    // Base pairs on a logarithmic axis against distance.
    GUIGraphCartesian* graph = GraphOf(gel);
    ASSERT_NE(nullptr, graph);
    // The base column supplies the horizontal axis, so distance runs across and base pairs up.
    EXPECT_EQ(distance->GetID(), graph->GetBaseColumnID());
    EXPECT_TRUE(graph->IsColumnPlotted(bp->GetID()));
    EXPECT_TRUE(graph->GetYLog());

    GUIHelperDataCurveFit* fit = FitOf(graph);
    ASSERT_NE(nullptr, fit);
    EXPECT_EQ(bp->GetID(), fit->GetTraceColumnID());
    EXPECT_EQ(distance->GetID(), fit->GetXColumnID());
    // With the entire range in use, bands marked later also count in the fit.
    EXPECT_TRUE(fit->IsUsingEntireRange());
    EXPECT_TRUE(fit->IsLocked());
    const GFunctionModel* model = fit->GetFunctionModel();
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(13, model->GetModelType()) << "exponential";
    // The top and right edges must coincide with the graph's. The width check keeps an empty box
    // at that corner from passing.
    const GRealRect box = fit->GetXBounds();
    EXPECT_NEAR(graph->GetXBounds().top, box.top, 1e-9);
    EXPECT_NEAR(graph->GetXBounds().right, box.right, 1e-9);
    EXPECT_GT(box.Width(), 0.0);
}

// Runs a table of prompt answers in sequence on one gel. Each step builds on the bands left by the
// previous ones, so the rows cannot be reordered or run alone.
TEST_F(VAGel, MarkingTheStandardPromptsForBasePairsAndTheSecondBandCompletesIt)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    GVideoAnalysis& va = VA(gel);
    EXPECT_EQ(Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS1"), gel->GetGelAnalysisStatusText());
    ClickButton(gel, kOriginButton);
    ClickAt(gel, InContent(gel, 0.5, 0.05));
    EXPECT_EQ(Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS2"), gel->GetGelAnalysisStatusText());
    ClickButton(gel, kStandardButton);
    // Asserted rather than expected, because every step below starts from this state.
    ASSERT_EQ(kVAState6, va.state.mCurrentState);
    EXPECT_EQ(Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS3"), gel->GetGelAnalysisStatusText());
    const SVAPointSeries standard = Series(gel);

    // Here sizes is the whole base-pair column after the step, not just the new value. When ok is
    // false the typed text is ignored and the prompt is cancelled.
    struct Step
    {
        const char* what;
        bool ok;
        const char* typed;
        std::vector<double> sizes;
        EVideoAnalysisState state;
    };
    // The three refused answers leave {4000} and the state alone. "1e3" is read as 1000, becomes
    // the second band and moves the state on. "1200 " shows that a trailing space is accepted,
    // that sizes need not descend, and that a third band keeps the state.
    const Step steps[] = {
        {"first band", true, "4000", {4000}, kVAState6},
        {"cancelled", false, "", {4000}, kVAState6},
        // Sizes no log axis or fit can take mark nothing.
        {"not a number", true, "many", {4000}, kVAState6},
        {"below one", true, "-100", {4000}, kVAState6},
        {"a thousand in exponent form", true, "1e3", {4000, 1000}, kVAState7},
        {"a third band", true, "1200 ", {4000, 1000, 1200}, kVAState7},
    };
    // Counts the bands stored so far, not the steps, so a refused step is retried at the same
    // place: the clicks fall at 0.2, then four times at 0.4, then at 0.6.
    int row = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        const int undo = UndoCount();
        const GRealPoint band = InContent(gel, kBandX, 0.2 + 0.2 * row);
        // A new prompt for each step, so the call count and the first record belong to this step
        // alone.
        BasePairs prompt(gel, step.ok ? std::vector<std::string>{step.typed} : std::vector<std::string>{});
        ClickAt(gel, band);
        ASSERT_EQ(1, prompt.Calls());
        const SEventsWithEntryDlgData& asked = prompt.mRecords.front();
        EXPECT_TRUE(asked.gelAnalysis);
        EXPECT_EQ(1, asked.numEntries);
        EXPECT_EQ(Column(standard.extraColumnID)->GetName(), asked.labels[0]);
        // The entry starts blank each time; the size typed for the previous band is not carried
        // over.
        EXPECT_TRUE(asked.values[0].empty());
        EXPECT_FALSE(prompt.mHeld) << "the press ends before the prompt";
        EXPECT_EQ(step.sizes, Values(standard.extraColumnID));
        // The position columns must keep pace with the sizes, so a refused answer may not leave a
        // position without a size.
        EXPECT_EQ(step.sizes.size(), Values(standard.xColumnID).size());
        EXPECT_EQ(step.sizes.size(), Values(standard.yColumnID).size());
        EXPECT_EQ(step.state, va.state.mCurrentState);
        // True when the expected column is longer than the bands stored before. In the cancelled
        // step 1 > 1 is false; in the "1e3" step 2 > 1 is true.
        const bool marked = step.sizes.size() > static_cast<std::size_t>(row);
        // A band fills a cell in three columns yet adds a single undo entry, and a refused one
        // adds none.
        EXPECT_EQ(undo + (marked ? 1 : 0), UndoCount());
        if (marked)
        {
            // The band is stored where it was clicked.
            const GRealPoint stored = PageOfRow(gel, 0, static_cast<std::uint32_t>(row));
            // The stored movie coordinates are converted back through the origin, scale and
            // rotation, so this checks the round trip and not just the raw cells.
            EXPECT_NEAR(band.x, stored.x, 1e-9);
            EXPECT_NEAR(band.y, stored.y, 1e-9);
            ++row;
        }
    }
    // The distance grows down the gel.
    EXPECT_LT(Values(standard.yColumnID)[0], Values(standard.yColumnID)[1]);
    EXPECT_EQ(Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS4"), gel->GetGelAnalysisStatusText());

    // The statuses of the later steps, and none before the analysis starts.
    const std::pair<EVideoAnalysisState, const wchar_t*> statuses[] = {
        {kVAState5, L"ZUZI_VA_GEL_ANALYSIS_STATUS3"},
        {kVAState8, L"ZUZI_VA_GEL_ANALYSIS_STATUS5"},
        {kVAState9, L"ZUZI_VA_GEL_ANALYSIS_STATUS5"},
        {kVAState0, nullptr}};
    for (const auto& [state, key] : statuses)
    {
        // The state is set directly, without using the tools, because only the mapping from state
        // to text is checked. No clicks may follow, since the series no longer match the state.
        va.state.mCurrentState = state;
        EXPECT_EQ(key ? Text(key) : std::wstring(), gel->GetGelAnalysisStatusText()) << state;
    }
}

TEST_F(VAGel, LanesTakeTheirNamesColoursAndSymbolsAndReadTheirSizesFromTheStandard)
{
    GUITable* table = AddTable();
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_TRUE(gel && table);
    GVideoAnalysis& va = VA(gel);
    StartStandard(gel);
    MarkStandard(gel);
    ASSERT_EQ(kVAState7, va.state.mCurrentState);
    // A copy, because the lanes added below grow the container and a reference into it might not
    // survive.
    const SVAPointSeries standard = Series(gel);

    // The index is also the series index: 0 is the standard, so the lanes are series 1 and 2.
    for (int lane = 1; lane <= 2; ++lane)
    {
        SCOPED_TRACE(lane);
        // Command 1 asks for a new lane. Higher commands choose existing lanes, and 0 chooses
        // nothing.
        MenuAnswer answer(1);
        ClickButton(gel, kLaneButton);
        ASSERT_EQ(static_cast<std::size_t>(lane + 1), va.data.pointSeries.size());
        EXPECT_EQ(lane, va.data.currentSeries);
        EXPECT_EQ(kVAState9, va.state.mCurrentState);
        EXPECT_EQ(kVAModeAddPoint, va.data.mode);
        const SVAPointSeries& s = Series(gel, static_cast<std::size_t>(lane));
        EXPECT_FALSE(s.isStandard);
        // The lane's size column is not recorded in the series, which is why it is looked up by
        // name below.
        EXPECT_EQ(0, s.extraColumnID);
        EXPECT_NE(standard.dataSetID, s.dataSetID);
        std::wstring name = Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NAME");
        // The standard counts as the first lane, so series 1 is named with 2 and series 2 with 3.
        name = GTextUtils::ReplaceAll(name, Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_LANE_SUB"),
                                      GTextUtils::ConvertIntToString(lane + 1));
        EXPECT_EQ(name, DataSetName(s.dataSetID));
        const GColumn* distance = Column(s.yColumnID);
        ASSERT_NE(nullptr, distance);
        EXPECT_EQ(GXColor::GetPaletteColor(static_cast<unsigned>(lane + 2)), distance->GetColor());
        // Styles run from 1 to 15 and then start again: series 1 gives 7 % 15 + 1 = 8, series 2
        // gives 9.
        EXPECT_EQ((lane + 6) % 15 + 1, distance->GetPointStyle());
        EXPECT_DOUBLE_EQ(Setting(L"ZUZI_GEL_ANALYSIS_DISTANCE_COLUMN_WIDTH"),
                         table->GetColumnWidth(s.yColumnID));
    }
    EXPECT_EQ(Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS5"), gel->GetGelAnalysisStatusText());

    // Lane 2's bands level with the standard's second and fourth.
    auto* laneSet = World().GetDataSet(Series(gel, 1).dataSetID);
    ASSERT_NE(nullptr, laneSet);
    GColumn* sizes = laneSet->GetColumnByName(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME"));
    ASSERT_NE(nullptr, sizes);
    EXPECT_TRUE(sizes->IsComputedColumn());
    EXPECT_EQ(0, sizes->GetPrecision());
    EXPECT_TRUE(sizes->GetUseDecimalPlaces());
    EXPECT_EQ(Column(Series(gel, 1).yColumnID)->GetColor(), sizes->GetColor());
    EXPECT_DOUBLE_EQ(Setting(L"ZUZI_GEL_ANALYSIS_BP_COLUMN_WIDTH"), table->GetColumnWidth(sizes->GetID()));
    EXPECT_TRUE(GraphOf(gel)->IsColumnPlotted(sizes->GetID()));
    const auto* source = dynamic_cast<GCalcColumnSource*>(sizes->GetDataSourcePtr());
    ASSERT_NE(nullptr, source);
    // The equation must name both of the standard's columns by qualified name, since they belong
    // to a different data set from the lane's.
    const std::wstring equation = source->GetEquation();
    EXPECT_NE(std::wstring::npos, equation.find(Text(L"ZUZI_ElectrophoresisInterpolate")));
    EXPECT_NE(std::wstring::npos, equation.find(Column(standard.yColumnID)->GetQualifiedName())) << equation;
    EXPECT_NE(std::wstring::npos, equation.find(Column(standard.extraColumnID)->GetQualifiedName()))
        << equation;

    {
        // Back to the first lane by its menu item.
        MenuAnswer answer(2);
        // Command 2 is the second menu item, which is the lane at series 1. Without this switch
        // the bands would go to the lane made last.
        ClickButton(gel, kLaneButton);
        ASSERT_EQ(1, va.data.currentSeries);
    }
    // These heights equal the standard's bands of 2000 and 500, so the sizes expected are known
    // exactly. No prompt is set up, as lanes compute their sizes.
    ClickAt(gel, InContent(gel, 0.6, kBandY[1]));
    ClickAt(gel, InContent(gel, 0.6, kBandY[3]));
    // Delivered before the read so that updates still waiting in the queue have reached the
    // computed column.
    GMessenger::DeliverAllPendingMessages();
    const std::vector<double> read = Values(sizes->GetID());
    ASSERT_EQ(2u, read.size());
    // The tolerance is relative, one part in a thousand: 2 at 2000 and 0.5 at 500.
    EXPECT_NEAR(2000.0, read[0], 2000.0 * 1e-3);
    EXPECT_NEAR(500.0, read[1], 500.0 * 1e-3);

    // The lane menu lists the lanes by name; the standard stays out.
    MenuAnswer answer(0);
    // Answering 0 opens the menu without changing the lane, so only the offered items are
    // recorded. The first of the three is the entry for a new lane.
    ClickButton(gel, kLaneButton);
    ASSERT_EQ(3u, answer.mItems.size());
    EXPECT_EQ(DataSetName(Series(gel, 1).dataSetID), answer.mItems[1]);
    EXPECT_EQ(DataSetName(Series(gel, 2).dataSetID), answer.mItems[2]);
}

// Asks for names directly, with data sets created by hand. An argument of 0 requests a name for a
// standard; any other is the id of the standard the lane belongs to.
TEST_F(VAGel, DataSetsAreNamedAfterTheStandardAndTheHighestLane)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    GVideoAnalysis& va = VA(gel);
    auto named = [](const wchar_t* key, const wchar_t* subKey, int n)
    { return GTextUtils::ReplaceAll(Text(key), Text(subKey), GTextUtils::ConvertIntToString(n)); };
    const std::wstring standard = Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_STD_NAME");
    auto numberedStandard = [&](int n)
    {
        return named(L"ZUZI_VA_DATASET_ELECTROPHORESIS_STD_NAME_WITH_NUMBER",
                     L"ZUZI_VA_DATASET_ELECTROPHORESIS_NUMBER_SUB", n);
    };
    auto lane = [&](int n) {
        return named(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NAME", L"ZUZI_VA_DATASET_ELECTROPHORESIS_LANE_SUB", n);
    };
    // Fills two placeholders in turn: the lane number n, then k, the number of the standard.
    auto numberedLane = [&](int n, int k)
    {
        return GTextUtils::ReplaceAll(named(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NAME_WITH_NUMBER",
                                            L"ZUZI_VA_DATASET_ELECTROPHORESIS_LANE_SUB", n),
                                      Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NUMBER_SUB"),
                                      GTextUtils::ConvertIntToString(k));
    };
    // Also checks that the world keeps the name unchanged, as a silently altered name would upset
    // the counting below. Returns 0 if creation fails.
    auto make = [&](const std::wstring& name)
    {
        GDataSet* dataSet = World().CreateDataSet(name);
        EXPECT_EQ(name, dataSet ? dataSet->GetName() : std::wstring());
        return dataSet ? dataSet->GetID() : 0;
    };

    EXPECT_EQ(standard, va.GetElectrophoresisDataSetName(0));
    const int plain = make(standard);
    // The unnumbered standard counts as the first, so the next is 2, and 3 once that exists too.
    EXPECT_EQ(numberedStandard(2), va.GetElectrophoresisDataSetName(0));
    const int second = make(numberedStandard(2));
    EXPECT_EQ(numberedStandard(3), va.GetElectrophoresisDataSetName(0));

    // Lanes start at 2 even when none exists, and lanes of a numbered standard carry its number as
    // well.
    EXPECT_EQ(lane(2), va.GetElectrophoresisDataSetName(plain));
    EXPECT_EQ(numberedLane(2, 2), va.GetElectrophoresisDataSetName(second));
    make(lane(2));
    make(lane(5));
    // Lanes 2 and 5 exist, so the next is 6: one above the highest, without filling the gap at 3.
    EXPECT_EQ(lane(6), va.GetElectrophoresisDataSetName(plain));
    make(numberedLane(2, 2));
    // Each standard's lanes are counted separately. Lane 5 of the plain standard does not matter
    // here, so the next after 2 is 3.
    EXPECT_EQ(numberedLane(3, 2), va.GetElectrophoresisDataSetName(second));

    // Pairs of lane index and style following (n + 6) % 15 + 1. Index 8 gives 15, the last style,
    // while 9 and 24 both wrap round to 1.
    const int styles[][2] = {{0, 7}, {1, 8}, {8, 15}, {9, 1}, {24, 1}};
    for (const auto& [n, style] : styles)
        EXPECT_EQ(style, GVideoAnalysis::GetLanePointStyle(n)) << n;
}

// Calls the creation steps directly instead of clicking, since no standard has been made on this
// gel.
TEST_F(VAGel, WithoutAStandardALaneGetsNoBasePairColumn)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    GVideoAnalysis& va = VA(gel);
    SVAPointSeries lane;
    ASSERT_TRUE(va.CreateNewVADataSet(0, &lane.dataSetID));
    va.CreateXYColumns(&lane, false);
    const GDataSet* dataSet = World().GetDataSet(lane.dataSetID);
    ASSERT_NE(nullptr, dataSet);
    // Counted after the position columns exist, so any difference afterwards comes from the next
    // call alone.
    const std::size_t columns = dataSet->GetColumnIDs(true).size();
    va.CreateGelLaneColumns(&lane);
    EXPECT_EQ(columns, dataSet->GetColumnIDs(true).size());
    EXPECT_EQ(nullptr, dataSet->GetColumnByName(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME")));
}

// The user deleted the standard's data set: a new lane is still made, without
// sizes, and the standard tool marks nothing.
TEST_F(VAGel, ALaneAfterTheStandardWasDeletedHasNoSizes)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    GVideoAnalysis& va = VA(gel);
    StartStandard(gel);
    MarkStandard(gel);
    {
        MenuAnswer answer(1);
        ClickButton(gel, kLaneButton);
    }
    ASSERT_EQ(2u, va.data.pointSeries.size());
    // Removes the data behind series 0 while the analysis still holds its first lane.
    World().DeleteDataSet(DataSetName(Series(gel).dataSetID), false);
    {
        MenuAnswer answer(1);
        ClickButton(gel, kLaneButton);
    }
    // Still two, because the deleted standard's series is gone and the new lane has taken a place.
    // The earlier lane is now at index 0 and the new one at 1.
    ASSERT_EQ(2u, va.data.pointSeries.size());
    const GDataSet* lane = World().GetDataSet(Series(gel, 1).dataSetID);
    ASSERT_NE(nullptr, lane);
    EXPECT_EQ(nullptr, lane->GetColumnByName(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME")));

    // An answer is ready, so zero calls means that no prompt was opened, not that one was
    // cancelled.
    BasePairs prompt(gel, {"100"});
    ClickButton(gel, kStandardButton);
    ClickAt(gel, InContent(gel, kBandX, kBandY[0]));
    EXPECT_EQ(0, prompt.Calls());
}

// The real prompt: the base-pair column's name beside the entry, the gel
// text above it, and what the user types stored with the band.
TEST_F(VAGel, TheBasePairPromptShowsAndItsAnswerIsStored)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    StartStandard(gel);
    const SVAPointSeries standard = Series(gel);
    // No BasePairs object exists in this test, so the click below opens the real dialog.
    ScopedUserInterface userInterface(true);
    std::wstring label;
    std::wstring info;
    // Must be registered before the click, which does not return until the dialog closes. The
    // handler fills the local strings by reference, and they are compared after the click.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            label = DialogControls::TextOf(dialog, GEventsWithEntryDlg::kNameIDs[0]);
            info = DialogControls::TextOf(dialog, GEventsWithEntryDlg::kInfoID);
            DialogControls::Type(dialog, GEventsWithEntryDlg::kValueIDs[0], L"3000");
            EXPECT_TRUE(dialog->grab().save(QStringLiteral("gel-base-pair-prompt.png")));
            // Closes the dialog; without it the click below would stay blocked.
            DialogControls::Click(dialog, CWinSmartDialog::kIDOK);
        });
    ClickAt(gel, InContent(gel, kBandX, kBandY[0]));
    EXPECT_EQ(Column(standard.extraColumnID)->GetName(), label);
    EXPECT_EQ(Text(L"ZUZI_EWE_GELANALYSIS_INFO_TEXT"), info);
    EXPECT_EQ(std::vector<double>{3000}, Values(standard.extraColumnID));
}

// The whole analysis as a user makes it, on a shown page, for a person to look
// at: a gel photo with its column of tools and status line, the standard's
// and one lane's marks, and the graph with its fit.
TEST_F(VAGel, AGelAnalysisOnAShownPage)
{
    QImage photo(288, 216, QImage::Format_RGB32);
    photo.fill(QColor(20, 20, 30));
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&photo);
        for (double y : kBandY)
            painter.fillRect(QRectF(288 * kBandX - 18, 216 * y - 3, 36, 6), QColor(230, 230, 250));
        // Lane bands at 0.45 and 0.75, deliberately between the standard's, so their sizes have to
        // be interpolated.
        for (double y : {kBandY[1] + 0.05, kBandY[3] - 0.05})
            painter.fillRect(QRectF(288 * 0.6 - 18, 216 * y - 3, 36, 6), QColor(200, 220, 240));
    }
    const std::string file = mFolder.Narrow("gel-photo.png");
    ASSERT_TRUE(photo.save(QString::fromStdString(file)));
    mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
    mFrame->show();
    mPage->ShowPage();
    ASSERT_TRUE(mPage->OSHasWindow());
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    // The image is dropped; the call is made because grabbing lays out and renders the window.
    window->grab();
    GUITable* table = AddTable();
    ASSERT_NE(nullptr, table);
    table->SetXBounds(GRealRect(0.3, 3.9, 3.8, 7.2));
    // The page is already on screen when the table is inserted, so its on-screen part is
    // initialised explicitly.
    table->OS_XInitializeOSUIObject(mPage);

    // Insert > Picture > Picture with Gel Analysis.
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = mFolder.Wide("gel-photo.png");
            return true;
        });
    // Goes through the menu command rather than GelPicture, so inserting the picture is tested
    // too. The file answer above has to be in place first.
    mFrame->OnMenuCommand(5617, 0);
    // Removed straight away so that no later file dialog is answered with this photo.
    CWinFileDialogs::SetAnswerer(nullptr);
    const std::vector<int> pictures = mPage->GetObjectIDsByTypeVector({75});
    ASSERT_EQ(1u, pictures.size());
    auto* gel = dynamic_cast<GUIQuickTimePicture*>(mPage->GetDeepChildPtrFromID(pictures[0]));
    ASSERT_NE(nullptr, gel);
    ASSERT_EQ(kVATypeGel, gel->GetVAType());
    // The page arranges itself around the new picture.
    GMessenger::DeliverAllPendingMessages();
    // Click positions are computed from the element's areas, so these are laid out again once the
    // page has settled.
    LayOut(gel);

    StartStandard(gel);
    MarkStandard(gel);
    {
        MenuAnswer answer(1);
        ClickButton(gel, kLaneButton);
    }
    // The clicks match the painted bands. On the standard's curve 0.45 would be about 1682 and
    // 0.75 about 595, inside the ranges checked below.
    ClickAt(gel, InContent(gel, 0.6, kBandY[1] + 0.05));
    ClickAt(gel, InContent(gel, 0.6, kBandY[3] - 0.05));
    GMessenger::DeliverAllPendingMessages();
    const std::vector<double> sizes =
        Values(World()
                   .GetDataSet(Series(gel, 1).dataSetID)
                   ->GetColumnByName(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME"))
                   ->GetID());
    ASSERT_EQ(2u, sizes.size());
    // Between the standard's neighbouring bands.
    EXPECT_LT(1000.0, sizes[0]);
    // Only the neighbouring bands bound the result: 0.45 lies between 2000 at 0.4 and 1000 at 0.6.
    EXPECT_GT(2000.0, sizes[0]);
    EXPECT_LT(500.0, sizes[1]);
    EXPECT_GT(1000.0, sizes[1]);

    mPage->SelectAll(false);
    mPage->MarkAllObjectsStale();
    // Lets the repaints requested by marking the objects stale run before the picture is taken.
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // A relative name, so the image is left in the working directory after the test rather than in
    // the test's own folder.
    EXPECT_TRUE(shot.save("gel-analysis-page.png"));
}
} // namespace
