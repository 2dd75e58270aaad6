// Repairs of the whole document: a handheld document's sensors, peak-integral
// summaries and calculated columns, unused user parameters, the pages' shape
// after the main window's, and the deletion of a data set's movies.
#include "DocumentFileFixture.h"
#include "TestDeviceSource.h"

#include "GMainWindow.h"
#include "GPortRef.h"
#include "GSourceServer.h"
#include "GColumn.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIQuickTimeMovie.h"
#include "ModalDialogs.h"
#include "SMathConstantMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Ids = std::vector<int>;
const int kSolvanta = 43;

// Adds two helpers to the file fixture: one registers device sources, the other puts typed objects
// on a page.
class DocumentCleanup : public DocumentFileFixture
{
protected:
    // A device source of the server; online ones have a port.
    ZIVASource* Source(int type, bool online)
    {
        auto* source = new TestDeviceSource(type, mBrain.GetSourceServer());
        mBrain.GetSourceServer()->AddSource(source);
        if (online)
            source->SetPortRef(GPortRef(1, L"/dev/ttyUSB0", L"USB"));
        // The controller double keeps its own source list beside the server's. Tests that clear
        // mSources start from no sources on the controller's side, while those made earlier stay
        // registered with the server.
        Controller().AddSource(source);
        return source;
    }
    GPage& Page() { return *Document().GetCurrentPage(); }
    // T has to be the class that CreateGUIObjectOfType makes for the type number, or a base of it,
    // since the cast gives null for anything else.
    template <typename T> T* Add(int type, GPage& page)
    {
        auto* object = dynamic_cast<T*>(GDocument::CreateGUIObjectOfType(type, &page));
        EXPECT_TRUE(page.InsertObject(object, 0, false));
        return object;
    }
};

TEST_F(DocumentCleanup, SensorsOfMissingSourcesGoToAnOfflineHandheldSourceOnChannelsOfTheirOwn)
{
    struct SensorOn
    {
        int source;
        int channel;
    };
    struct Case
    {
        std::string what;
        int offlineSolvantas;
        std::vector<SensorOn> sensors;
        // Expected, per sensor in the order given: index into the offline
        // sources (existing ones first, then those made) and channel.
        std::vector<std::pair<int, int>> after;
        int made;
    };
    // In the first case channels 1, 1, 2 become 1, 2, 3: the first sensor keeps 1, the second
    // moves to 2, and the third finds 2 taken and moves on to 3. In the last case the two existing
    // offline sources hold indexes 0 and 1, so the two made for sources 500 and 501 are 2 and 3.
    const Case cases[] = {
        {"one missing source, channels taken twice",
         0,
         {{500, 1}, {500, 1}, {500, 2}},
         {{0, 1}, {0, 2}, {0, 3}},
         1},
        {"two missing sources share the one made", 0, {{500, 1}, {501, 2}}, {{0, 1}, {0, 2}}, 1},
        {"both go to the one there is", 1, {{500, 1}, {501, 2}}, {{0, 1}, {0, 2}}, 0},
        {"with two there, each makes its own", 2, {{500, 1}, {501, 2}}, {{2, 1}, {3, 2}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The brain lives through all the cases, so the controller's lists are emptied here.
        // Otherwise an offline source left by one case would be counted as an existing one in the
        // next.
        Controller().mSensors.clear();
        Controller().mSources.clear();
        Controller().mAddedOfflineSources.clear();
        Ids offline;
        Source(kSolvanta, true); // online: never a target
        for (int i = 0; i < c.offlineSolvantas; ++i)
            offline.push_back(Source(kSolvanta, false)->GetID());
        std::vector<ZIVASensor*> sensors;
        for (const SensorOn& on : c.sensors)
            sensors.push_back(Controller().AddSensor(on.source, on.channel));

        // Made anew in each pass, so the count of one warning below belongs to this case alone.
        ScopedMessageBoxLog boxes;
        Document().CleanupSolvantaDifferences(L"Pond.tvrk");
        EXPECT_EQ(static_cast<size_t>(c.made), Controller().mAddedOfflineSources.size());
        // Existing sources come first and the added ones after them, the order that the indexes in
        // Case::after refer to. The online source is not in the list, so a sensor moved onto it
        // would match no expected ID.
        offline.insert(offline.end(), Controller().mAddedOfflineSources.begin(),
                       Controller().mAddedOfflineSources.end());
        for (size_t i = 0; i < sensors.size(); ++i)
        {
            EXPECT_EQ(offline[c.after[i].first], sensors[i]->GetSourceID()) << "sensor " << i;
            EXPECT_EQ(c.after[i].second, sensors[i]->GetChannelIndex()) << "sensor " << i;
        }
        ASSERT_EQ(1u, boxes.Texts().size()) << "one warning however many sources were missing";
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"Pond.tvrk"));
        // The file name has to replace the placeholder in the message text, not merely stand
        // beside it.
        EXPECT_EQ(std::wstring::npos, boxes.Texts()[0].find(L"%s"));
    }
}

TEST_F(DocumentCleanup, SensorsOfExistingSourcesStayAndOnlyTheirChannelsAreMadeUnique)
{
    ZIVASource* source = Source(kSolvanta, true);
    ZIVASensor* first = Controller().AddSensor(source->GetID(), 2);
    ZIVASensor* second = Controller().AddSensor(source->GetID(), 2);
    ScopedMessageBoxLog boxes;
    Document().CleanupSolvantaDifferences(L"Pond.tvrk");
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(Controller().mAddedOfflineSources.empty());
    EXPECT_EQ(source->GetID(), first->GetSourceID());
    EXPECT_EQ(source->GetID(), second->GetSourceID());
    EXPECT_EQ(2, first->GetChannelIndex());
    // The search for a free channel goes upward from the sensor's own: with 2 taken it gives 3,
    // although 1 is free.
    EXPECT_EQ(3, second->GetChannelIndex());
}

TEST_F(DocumentCleanup, EachPlottedColumnWithPeakIntegralsGetsOneSummaryOfItsOwnIntegrals)
{
    // Chromatogram columns: a time base and three signals.
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    std::vector<int> columns;
    for (const wchar_t* name : {L"Time", L"A", L"B", L"C"})
        columns.push_back(run->CreateColumn(name)->GetID());
    // All three signals are plotted against the time column, but only A and B get integrals below.
    // The expected count of two summaries therefore also shows that C, plotted without integrals,
    // gets none.
    auto* graph = Add<GUIGraphCartesian>(70, Page());
    for (int k = 1; k <= 3; ++k)
        graph->AddTrace(columns[k], columns[0]);
    // An integral is tied to its column through SetRange and to its graph by being subordinate to
    // it. The summaries are checked against both links.
    auto peak = [&](int column, GUIObject* on)
    {
        auto* integral = Add<GUIHelperDataGCPeakIntegral>(86, Page());
        integral->SetRange(0, 0, column);
        integral->SetSubordinateToID(on->GetID());
        return integral->GetID();
    };
    // The integrals of A and B are made in turns, so a summary that took neighbours in creation
    // order, and not those of one column, would fail.
    const int a1 = peak(columns[1], graph);
    const int b1 = peak(columns[2], graph);
    const int a2 = peak(columns[1], graph);
    auto* bare = Add<GUIGraphCartesian>(70, Page());
    peak(columns[1], bare); // a graph without plotted columns

    Document().CleanupSolvantaDifferences(L"Pond.tvrk");
    std::vector<GUIObject*> summaries;
    graph->GetSubordinateObjects(summaries, 92);
    ASSERT_EQ(2u, summaries.size());
    // Summaries come in the order of the traces, and each lists its integrals in the order they
    // were made.
    EXPECT_EQ((Ids{a1, a2}),
              dynamic_cast<GUIHelperGCPeakIntegralSummary*>(summaries[0])->GetPeakIntegralIDs());
    EXPECT_EQ((Ids{b1}), dynamic_cast<GUIHelperGCPeakIntegralSummary*>(summaries[1])->GetPeakIntegralIDs());
    EXPECT_EQ(&Page(), summaries[0]->GetPage());
    // The vector still holds the two summaries of the first graph, so the check for emptiness also
    // relies on the call replacing its contents.
    bare->GetSubordinateObjects(summaries, 92);
    EXPECT_TRUE(summaries.empty());
}

// Plays the part of the objects that use constants: it answers the document's questions about
// names in use and records what the document announces.
class UserParameters : public DocumentCleanup
{
protected:
    // The names come from the text resources by number, so the tests compare with whatever text
    // the key gives and not with a fixed spelling.
    std::wstring Name(int n)
    {
        return GTextUtils::GetStringByKey((L"ZUZI_D_USER_PARAMETER_NAME" + std::to_wstring(n)).c_str());
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (const SMathConstant& constant : Document().GetMathConstants())
            names.push_back(constant.name);
        return names;
    }
    // Answers 229 with the names in use; keeps every 230 and 231.
    void Run(const std::vector<std::wstring>& inUse)
    {
        // DocumentBrain calls this hook before its own handling of the message. The data pointers
        // hold only for the moment of the call, so names and lists are copied out.
        mBrain.mOnMessage = [&, inUse](int message, void* data)
        {
            if (message == 229)
            {
                auto* query = static_cast<SMathConstantInUseQuery*>(data);
                mAsked.push_back(query->name);
                // The answer goes back through the query itself. For a name not in the list the
                // flag is left as it came.
                if (std::find(inUse.begin(), inUse.end(), query->name) != inUse.end())
                    query->inUse = true;
            }
            else if (message == 230)
            {
                const auto* rename = static_cast<SMathConstantRename*>(data);
                mRenames.emplace_back(rename->oldName, rename->newName);
            }
            else if (message == 231)
                mFormer.push_back(*static_cast<Ids*>(data));
        };
        Document().RemoveUnreferencedUserParameters();
        // The hook is removed so that messages sent between two runs are not recorded. The logs
        // themselves are only appended to, never cleared here.
        mBrain.mOnMessage = nullptr;
    }
    std::vector<std::wstring> mAsked;
    std::vector<std::pair<std::wstring, std::wstring>> mRenames;
    std::vector<Ids> mFormer;
};

TEST_F(UserParameters, UnusedOnesGoAndTheRestTakeTheFirstNamesWithoutGaps)
{
    // A new document already has a constant at index 0, which has to survive every cleanup
    // although nobody reports it as used.
    const std::wstring pi = Names().at(0);
    for (int n = 1; n <= 3; ++n)
        Document().AddMathConstant(Name(n), n, 0.1, L"m");
    Document().AddMathConstant(L"g", 9.8, 0.1, L"m/s^2");
    Run({Name(3)});
    EXPECT_EQ((std::vector<std::wstring>{Name(1), Name(2), Name(3)}), mAsked)
        << "the user's own are not asked";
    EXPECT_EQ((std::vector<std::wstring>{pi, Name(1), L"g"}), Names());
    EXPECT_EQ(3.0, Document().GetMathConstants()[1].value) << "the third constant, renamed";
    EXPECT_EQ((std::vector<std::pair<std::wstring, std::wstring>>{{Name(3), Name(1)}}), mRenames);
    // The list holds, for each constant that remains, its index before the cleanup. Of pi, 1, 2, 3
    // and g at 0 to 4, the entries at 1 and 2 go, which leaves 0, 3, 4.
    EXPECT_EQ((std::vector<Ids>{{0, 3, 4}}), mFormer);
}

TEST_F(UserParameters, RenamesAppliedOneAtATimeNeverMergeTwoConstants)
{
    struct Case
    {
        const char* what;
        std::vector<int> constants; // user-parameter numbers, in list order
        // Each case leaves one constant unused, because names are closed up only when something is
        // removed.
        std::vector<int> inUse;
    } cases[] = {
        {"two swap their names", {2, 1, 3}, {1, 2}},
        {"a chain that list order keeps apart", {1, 2, 3}, {2, 3}},
        {"three in a ring", {3, 1, 2, 4}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Whatever the case before left goes, being unused.
        Run({});
        // The run that clears up may add to the log, and only the renames of this case may reach
        // the holders.
        mRenames.clear();
        // Each constant's value is its number; one holder of a name in use
        // stands for every object that shows that constant.
        std::vector<std::wstring> holders;
        for (int n : c.constants)
            Document().AddMathConstant(Name(n), n, 0.1, L"");
        std::vector<std::wstring> inUse;
        for (int n : c.inUse)
        {
            inUse.push_back(Name(n));
            holders.push_back(Name(n));
        }
        Run(inUse);
        // Each rename is applied to every holder before the next is looked at, as a listener would
        // that replaces a name wherever it finds it. Once two holders share a name, no later step
        // can part them.
        for (const auto& [oldName, newName] : mRenames)
            for (std::wstring& holder : holders)
                if (holder == oldName)
                    holder = newName;
        for (size_t i = 0; i < holders.size(); ++i)
        {
            SMathConstant constant;
            ASSERT_TRUE(Document().GetMathConstant(holders[i], &constant))
                << GTextUtils::ConvertWideToNarrow(holders[i]);
            // Holder i began with the name of constant inUse[i], whose value is that same number,
            // so the value shows whether it still points to its own constant.
            EXPECT_EQ(double(c.inUse[i]), constant.value) << "the holder of " << c.inUse[i];
        }
    }
}

TEST_F(UserParameters, WhenAllAreInUseNothingChangesAndNothingIsAnnounced)
{
    Document().AddMathConstant(Name(2), 2, 0.1, L"m");
    Document().AddMathConstant(L"mine", 1, 0.1, L"");
    const std::vector<std::wstring> before = Names();
    Run({Name(2)});
    EXPECT_EQ(before, Names()) << "a gap in the names stays too";
    EXPECT_TRUE(mRenames.empty());
    EXPECT_TRUE(mFormer.empty());
}

// The window of 800 by 400 is twice as wide as high, so the current page's width of 10 gives 10 by
// 5 for every page. Objects scale with their page: from 7.5 to 5 high, a top of 1.5 becomes 1 and
// a bottom of 6 becomes 4; from 20 by 10, all edges halve.
TEST_F(DocumentCleanup, EveryPageTakesTheWindowsProportionsAtTheCurrentPagesWidth)
{
    GPage& current = Page();
    current.SetXBounds(GRealRect(0, 0, 10, 7.5));
    auto* box = Add<GUIObject>(82, current);
    box->SetBounds(GRealRect(1, 1.5, 9, 6), false);
    GPage* other = Document().CreatePage();
    Document().InsertObject(other, 0, false);
    other->SetXBounds(GRealRect(0, 0, 20, 10));
    auto* wide = Add<GUIObject>(82, *other);
    wide->SetBounds(GRealRect(2, 2, 18, 8), false);
    GPage* flat = Document().CreatePage();
    Document().InsertObject(flat, 0, false);
    flat->SetXBounds(GRealRect(0, 0, 4, 0));
    auto* kept = Add<GUIObject>(82, *flat);
    kept->SetBounds(GRealRect(1, 1, 2, 2), false);

    mView->resize(800, 400);
    // The numbers below hold only if the main window reports the size just given to the view.
    ASSERT_EQ(GRealRect(0, 0, 800, 400).right, mBrain.GetMainWindow()->OSGetClientRealRect().right);
    Document().UseEntireWindow();

    const GRealRect shape(0, 0, 10, 5);
    for (GPage* page : {&current, other, flat})
    {
        EXPECT_DOUBLE_EQ(shape.right, page->GetXBounds().right);
        EXPECT_DOUBLE_EQ(shape.bottom, page->GetXBounds().bottom);
    }
    GPage* added = Document().CreatePage();
    EXPECT_DOUBLE_EQ(5.0, added->GetXBounds().bottom) << "new pages take the shape";
    // This page was never inserted into the document, so the test has to delete it.
    delete added;

    EXPECT_DOUBLE_EQ(1.0, box->GetXBounds().left);
    EXPECT_DOUBLE_EQ(1.0, box->GetXBounds().top);
    EXPECT_DOUBLE_EQ(4.0, box->GetXBounds().bottom);
    EXPECT_DOUBLE_EQ(1.0, wide->GetXBounds().left);
    EXPECT_DOUBLE_EQ(9.0, wide->GetXBounds().right);
    EXPECT_DOUBLE_EQ(4.0, wide->GetXBounds().bottom);
    EXPECT_DOUBLE_EQ(2.0, kept->GetXBounds().bottom) << "a page without height gives no scale";
    for (double value : {kept->GetXBounds().left, kept->GetXBounds().right})
        EXPECT_TRUE(std::isfinite(value));

    // An empty page rectangle or client area changes nothing.
    current.SetXBounds(GRealRect(0, 0, 0, 5));
    Document().UseEntireWindow();
    EXPECT_DOUBLE_EQ(10.0, other->GetXBounds().right);
}

TEST_F(DocumentCleanup, APageAlreadyOfTheWindowsShapeKeepsItsObjectsEdgesExactly)
{
    // What an open does to a document saved from this window: the page has
    // the window's shape already, and its objects keep their edges to the
    // last digit, so that the document saves again as it was read.
    mView->resize(800, 240);
    GPage& page = Page();
    page.SetXBounds(GRealRect(0, 0, 1.0416666666666667, 0.3125));
    // This first call settles the page's rectangle, so that the second one starts from exactly the
    // shape it would compute itself. 240 / 800 of the width 1.0416666666666667 is the height
    // 0.3125.
    Document().UseEntireWindow();
    const GRealRect shape = page.GetXBounds();
    const GRealRect wide(-0.048161764705882355, -0.04908088235294118, shape.right, shape.bottom);
    // At its minimum height, one unit in the last place below would widen it.
    const GRealRect helper(0.049603174603174614, -0.0224264705882353, 1.0416666666666667, 0.07757352941176471);
    auto* first = Add<GUIObject>(82, page);
    first->SetBounds(wide, false);
    auto* second = Add<GUIObject>(82, page);
    second->SetBounds(helper, false);

    Document().UseEntireWindow();
    EXPECT_EQ(shape, page.GetXBounds());
    // Compared exactly, unlike the test before, whose EXPECT_DOUBLE_EQ would let a difference in
    // the last places pass.
    EXPECT_EQ(wide, first->GetXBounds());
    const GRealRect kept = second->GetXBounds();
    EXPECT_EQ(helper.left, kept.left);
    EXPECT_EQ(helper.top, kept.top);
    EXPECT_EQ(helper.right, kept.right);
    // Seventeen digits are enough to tell neighbouring doubles apart in the failure text.
    EXPECT_EQ(helper.bottom, kept.bottom) << std::setprecision(17) << kept.bottom;
}

TEST_F(DocumentCleanup, Message615DeletesOnlyTheMoviesOfThatDataSetOnEveryPage)
{
    GPage* second = Document().CreatePage();
    Document().InsertObject(second, 0, false);
    auto movie = [&](GPage& page, int dataSet)
    {
        auto* object = Add<GUIQuickTimeMovie>(74, page);
        object->SetMovieDataSetID(dataSet);
        return object->GetID();
    };
    // A movie with data set 0 and one of another data set stand among those to be deleted, and
    // data set 600 has a movie on each page, so both the match and the walk over the pages are
    // tested.
    const int stays = movie(Page(), 0);
    const int first = movie(Page(), 600);
    const int other = movie(*second, 601);
    const int third = movie(*second, 600);

    int dataSet = 602;
    // The message carries a pointer to the data set's ID. The first ID, 602, belongs to none of
    // the movies, so all four have to remain.
    Document().Message(615, &dataSet);
    EXPECT_EQ((Ids{stays, first, other, third}), Document().GetObjectIDsOfType(74)) << "no movie follows it";
    dataSet = 600;
    Document().Message(615, &dataSet);
    EXPECT_EQ((Ids{stays, other}), Document().GetObjectIDsOfType(74));
}
} // namespace
