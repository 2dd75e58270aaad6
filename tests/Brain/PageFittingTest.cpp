// The page's commands on several objects at once: fitting a layout made for
// another page size, pushing pasted copies aside, the forced graph size,
// linking and unlinking axes, select next and previous, lock, text
// annotations, the analysis toggles and the replay window's place.
#include "NamedObjectsFixture.h"

#include "DocumentDoubles.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDrawing.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphHistogram.h"
#include "GUIQuickTimeMovie.h"
#include "GUIThermometer.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// Takes the list by value, so sorting works on a copy and the caller's list keeps its order. The
// link test uses it because the order of IDs in a link list is not part of what it checks.
Ids Sorted(Ids ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The replay window (object 9) without a platform window: the test reads
// whether it is shown and where, and how often its data-set menu was rebuilt.
class ShownReplayWindow : public PlacedReplayWindow
{
public:
    using PlacedReplayWindow::PlacedReplayWindow;
    // Visibility is a plain flag here, so a test can preset it and then see whether the code under
    // test called OSShow or OSHide.
    bool OSIsVisible() override { return mVisible; }
    void OSShow() override { mVisible = true; }
    void OSHide() override { mVisible = false; }
    void RebuildDataSetMenu() override { ++mMenuRebuilds; }
    bool mVisible = false;
    int mMenuRebuilds = 0;
};

class PageCommands : public NamedObjects
{
protected:
    // The replay window was built with the main window taken from mBrain, so it has to be gone
    // before the base fixture is torn down.
    ~PageCommands() override { mReplayWindow.reset(); }

    // Builds an object of a chosen class on the page and enters it in mNamed and mIDs, so Named()
    // and ID lookups work as for objects made by Lay(). Lay() makes objects from a text, while
    // this gives tests the concrete type and its own methods. Names are map keys, so a repeated
    // name replaces the earlier entry.
    template <typename Kind> Kind* AddKind(const GRealRect& bounds, const std::string& name)
    {
        auto* object = new Kind(&Page());
        object->SetXBounds(bounds);
        // This has to be EXPECT: a gtest ASSERT returns without a value, which does not compile in
        // a function that returns a pointer.
        EXPECT_TRUE(Page().InsertObject(object, 0, false));
        mNamed[name] = object;
        mIDs[name] = object->GetID();
        return object;
    }

    std::unique_ptr<ShownReplayWindow> mReplayWindow;
};

// --- Fitting ---

TEST_F(PageCommands, FittingFromAnotherPageSizeScalesAboutThePageOrigin)
{
    struct Case
    {
        // The page size the layout was made for. The fields a and b below are the bounds expected
        // after fitting, not the starting ones.
        GRealRect oldPage;
        GRealRect a;
        GRealRect b;
        const char* why;
    };
    const GRealRect a(2.0, 1.0, 4.0, 2.0);
    const GRealRect b(6.0, 3.0, 10.0, 5.0);
    // The factor for each direction is this page's size divided by the old one. An old width of 20
    // on a page 10 wide gives 0.5: A's left goes from 2 to 1 and its width from 2 to 1, so its
    // right edge lands at 2. The height factor stays 1. With an old page of 5 by 3.75 both factors
    // are 2, and B (6, 3, 10, 5) becomes (12, 6, 20, 10).
    const Case cases[] = {
        {GRealRect(0.0, 0.0, 10.0, 7.5), a, b, "the same page: nothing changes"},
        {GRealRect(0.0, 0.0, 20.0, 7.5), GRealRect(1.0, 1.0, 2.0, 2.0), GRealRect(3.0, 3.0, 5.0, 5.0),
         "twice as wide: left edges and widths halved"},
        {GRealRect(0.0, 0.0, 5.0, 3.75), GRealRect(4.0, 2.0, 8.0, 4.0), GRealRect(12.0, 6.0, 20.0, 10.0),
         "half as large: doubled"},
        {GRealRect(0.0, 0.0, 0.0, 7.5), a, b, "an old page without width gives no scale"},
        {GRealRect(1.0, 1.0, 11.0, 1.0), a, b, "an old page without height gives no scale"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // A fresh layout per case keeps the scaling of one case out of the next.
        Lay("A B C");
        Named("A").SetXBounds(a);
        Named("B").SetXBounds(b);
        Named("C").SetXBounds(GRealRect(0.5, 0.5, 1.0, 1.0));
        Page().FitObjectsIntoPossibleResizedWindow(c.oldPage, {mIDs["A"], mIDs["B"]});
        ExpectRect(c.a, Named("A").GetXBounds(), "A");
        ExpectRect(c.b, Named("B").GetXBounds(), "B");
        ExpectRect(GRealRect(0.5, 0.5, 1.0, 1.0), Named("C").GetXBounds(), "an object not listed stays");
    }
}

TEST_F(PageCommands, ADocumentFromALargerScreenIsScaledIntoThePageMarginsIncluded)
{
    // Half of the 10 by 7.5 page named in the message, so both factors are 0.5. B starts at 6,
    // wholly past this page's right edge of 5, and has to come back at 3 with its width halved
    // from 3 to 1.5.
    Page().SetXBounds(GRealRect(0.0, 0.0, 5.0, 3.75));
    Lay("A B*");
    Named("A").SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
    Named("B").SetXBounds(GRealRect(6.0, 4.0, 9.0, 7.0));
    GRealRect madeOn(0.0, 0.0, 10.0, 7.5);
    // Message 459 carries a pointer to the rectangle of the page the document was made on and fits
    // the objects of this page to it.
    Page().Message(459, &madeOn);
    EXPECT_EQ("A B", Order()) << "the frame used for the old page is gone again";
    ExpectRect(GRealRect(0.5, 0.5, 1.5, 1.0), Named("A").GetXBounds(), "A");
    ExpectRect(GRealRect(3.0, 2.0, 4.5, 3.5), Named("B").GetXBounds(), "B");

    // A file's rectangle that is no rectangle changes nothing.
    const double inf = std::numeric_limits<double>::infinity();
    // Three ways to be unusable: no width, an infinite right edge and a top that is not a number.
    // A is compared with its place after the first fitting, so a second scaling by mistake would
    // show as a further change.
    for (GRealRect bad : {GRealRect(0.0, 0.0, 0.0, 7.5), GRealRect(0.0, 0.0, inf, 7.5),
                          GRealRect(0.0, std::nan(""), 10.0, 7.5)})
    {
        Page().Message(459, &bad);
        EXPECT_EQ("A B", Order());
        ExpectRect(GRealRect(0.5, 0.5, 1.5, 1.0), Named("A").GetXBounds(), "A after a bad rectangle");
    }

    // Made on a page of this size: nothing moves, even with an object past
    // the page's edge, which would otherwise shrink at every open.
    const GRealRect beyond(Page().GetXBounds().right - 1.0, 1.0, Page().GetXBounds().right + 2.0, 2.0);
    // On the page 5 wide this runs from 4 to 7, two units past the right edge.
    Named("B").SetXBounds(beyond);
    GRealRect same = Page().GetXBounds();
    Page().Message(459, &same);
    ExpectRect(GRealRect(0.5, 0.5, 1.5, 1.0), Named("A").GetXBounds(), "A on a page of the same size");
    ExpectRect(beyond, Named("B").GetXBounds(), "B on a page of the same size");
}

TEST_F(PageCommands, AnOldPageManyTimesThisOneSqueezesNoObjectToNothing)
{
    // A file's page 2e99 in high: scaled into this page, an object's height
    // would vanish, and saved so it would be read back as a new object of
    // its default size. It keeps its minimum height; its width scales.
    Page().SetXBounds(GRealRect(0.0, 0.0, 5.0, 3.75));
    Lay("A");
    Named("A").SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
    // The old page is 10 wide and 2e99 high. The height factor is 3.75 / 2e99, about 1.9e-99,
    // which would turn A's height of 1 into practically nothing. The width factor is 5 / 10, so
    // A's width goes from 2 to 1 as usual.
    GRealRect madeOn(0.0, -1e99, 10.0, 1e99);
    Page().Message(459, &madeOn);
    const GRealRect a = Named("A").GetXBounds();
    EXPECT_FALSE(a.IsEmpty());
    // The minimum height is 0.1. The height is a difference of two rounded edges, so it is
    // compared with a tolerance and not exactly.
    EXPECT_NEAR(0.1, a.Height(), 1e-12);
    EXPECT_NEAR(1.0, a.Width(), 1e-12);
}

// A copy counts as a duplicate when it has the same kind and the same bounds as another object.
// The rectangle shares the place but not the kind, and the last graph shares the kind but not the
// place, so both must stay.
TEST_F(PageCommands, PastedCopiesMoveOffTheObjectsTheyDuplicate)
{
    Lay("");
    const GRealRect place(1.0, 1.0, 4.0, 3.0);
    auto* original = AddKind<GUIGraphCartesian>(place, "original");
    auto* firstCopy = AddKind<GUIGraphCartesian>(place, "first copy");
    auto* secondCopy = AddKind<GUIGraphCartesian>(place, "second copy");
    auto* otherKind = AddKind<GUIRect>(place, "rectangle");
    auto* elsewhere = AddKind<GUIGraphCartesian>(GRealRect(5.0, 1.0, 8.0, 3.0), "elsewhere");
    // The tag separates the object that was there before from the pasted ones: the original must
    // keep its place and the untagged objects are the ones that may move.
    original->SetTagged(true);

    EXPECT_EQ((Ids{firstCopy->GetID(), secondCopy->GetID(), otherKind->GetID(), elsewhere->GetID()}),
              Page().GetTaggedObjectIDs(false));
    EXPECT_EQ(Ids{original->GetID()}, Page().GetTaggedObjectIDs(true));

    // Copies move right and down in steps of 0.25. The first copy goes from 1 to 1.25. The second
    // would meet it there, so it goes one step further, to 1.5.
    Page().ResetIdenticalBounds();
    ExpectRect(place, original->GetXBounds(), "the original");
    ExpectRect(GRealRect(1.25, 1.25, 4.25, 3.25), firstCopy->GetXBounds(), "the first copy");
    ExpectRect(GRealRect(1.5, 1.5, 4.5, 3.5), secondCopy->GetXBounds(), "the second copy");
    ExpectRect(place, otherKind->GetXBounds(), "another kind at the same place");
    ExpectRect(GRealRect(5.0, 1.0, 8.0, 3.0), elsewhere->GetXBounds(), "a copy elsewhere");
}

// Copies are moved aside only as far as the page reaches: a copy moved
// off it would be pinned back onto an older one later. The first copy the
// page's corner stops ends the walk, in bounded steps, with a trace line.
TEST_F(PageCommands, PastedCopiesStayOnThePageAndStopAtItsCorner)
{
    Lay("");
    Page().SetXBounds(GRealRect(0.0, 0.0, 5.0, 3.75));
    // The room left on the page of 5 by 3.75 is 0.5 to the right but just 0.25 downwards, so the
    // bottom edge is reached one step before the right one.
    const GRealRect place(3.5, 2.5, 4.5, 3.5);
    auto* original = AddKind<GUIRect>(place, "original");
    auto* firstCopy = AddKind<GUIRect>(place, "first copy");
    auto* secondCopy = AddKind<GUIRect>(place, "second copy");
    auto* thirdCopy = AddKind<GUIRect>(place, "third copy");
    auto* fourthCopy = AddKind<GUIRect>(place, "fourth copy");
    original->SetTagged(true);

    // The capture has to exist before the call whose trace line is checked below.
    TraceCapture trace;
    Page().ResetIdenticalBounds();
    ExpectRect(place, original->GetXBounds(), "the original");
    ExpectRect(GRealRect(3.75, 2.75, 4.75, 3.75), firstCopy->GetXBounds(), "the first copy reaches the bottom");
    ExpectRect(GRealRect(4.0, 2.75, 5.0, 3.75), secondCopy->GetXBounds(), "the second copy goes on along it");
    // The third copy is held at the same place as the second, because neither edge leaves room for
    // another step. That ends the walk, so the fourth copy is not looked at and keeps its pasted
    // place.
    ExpectRect(GRealRect(4.0, 2.75, 5.0, 3.75), thirdCopy->GetXBounds(), "the third copy meets the corner");
    ExpectRect(place, fourthCopy->GetXBounds(), "after the walk ended");
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"ResetIdenticalBounds() is cycling"));

    // Many copies on one spot of a page too small to take them apart.
    Lay("");
    // The copies are 0.5 high on a page 0.3 high. Keeping the bottom edge at 0.3 therefore puts
    // the top at 0.3 - 0.5 = -0.2. To the right there is room for two steps of 0.25, which bring
    // the right edge from 0.5 to 1.0.
    Page().SetXBounds(GRealRect(0.0, 0.0, 1.0, 0.3));
    std::vector<GUIRect*> copies;
    for (int i = 0; i < 50; ++i)
        copies.push_back(AddKind<GUIRect>(GRealRect(0.0, 0.0, 0.5, 0.5), "copy " + std::to_string(i)));
    // Nothing is tagged here, and the first copy stays because the later ones are moved away from
    // it.
    Page().ResetIdenticalBounds();
    ExpectRect(GRealRect(0.0, 0.0, 0.5, 0.5), copies[0]->GetXBounds(), "the first stays");
    ExpectRect(GRealRect(0.25, -0.2, 0.75, 0.3), copies[1]->GetXBounds(), "the next is kept on the page");
    ExpectRect(GRealRect(0.5, -0.2, 1.0, 0.3), copies[2]->GetXBounds(), "and the next up to its corner");
    ExpectRect(GRealRect(0.5, -0.2, 1.0, 0.3), copies[3]->GetXBounds(), "where the walk ends");
    ExpectRect(GRealRect(0.0, 0.0, 0.5, 0.5), copies[4]->GetXBounds(), "the rest stay");
}

TEST_F(PageCommands, ForceGraphSizeMakesGraphsTheSettingsSizeInDevicePixels)
{
    // With 100 pixels to the inch the settings' 800 by 500 pixels become 8 by 5 on the page. The
    // top left corner stays, so the second graph goes from (4, 0.5) to a right edge of 12 and a
    // bottom of 5.5.
    Page().GetDrawingContext().mXScale = 100.0;
    Lay("");
    auto* first = AddKind<GUIGraphCartesian>(GRealRect(1.0, 1.5, 3.0, 3.0), "first");
    auto* second = AddKind<GUIGraphHistogram>(GRealRect(4.0, 0.5, 5.0, 1.0), "second");
    auto* rect = AddKind<GUIRect>(GRealRect(0.5, 0.5, 1.0, 1.0), "rect");

    second->SetSelected(true);
    Page().OnForceGraphSize();
    ExpectRect(GRealRect(1.0, 1.5, 3.0, 3.0), first->GetXBounds(), "an unselected graph");
    ExpectRect(GRealRect(4.0, 0.5, 12.0, 5.5), second->GetXBounds(), "800 by 500 pixels at 100 per inch");

    // Without a selected graph the command falls back to the graphs of the whole page. The
    // rectangle still has to be left out.
    second->SetSelected(false);
    Page().OnForceGraphSize();
    ExpectRect(GRealRect(1.0, 1.5, 9.0, 6.5), first->GetXBounds(), "every graph when none is selected");
    ExpectRect(GRealRect(0.5, 0.5, 1.0, 1.0), rect->GetXBounds(), "not a graph");
    // Neither of the two calls records an undo step.
    EXPECT_EQ(0, UndoSteps());
}

// --- Linking ---

TEST_F(PageCommands, LinkingXAxesGivesEveryGraphTheFirstOnesRangeAndLinksThemAll)
{
    Lay("");
    auto* first = AddKind<GUIGraphCartesian>(GRealRect(1, 1, 3, 3), "first");
    auto* second = AddKind<GUIGraphCartesian>(GRealRect(3, 1, 5, 3), "second");
    auto* rect = AddKind<GUIRect>(GRealRect(1, 4, 2, 5), "rect");
    auto* third = AddKind<GUIGraphHistogram>(GRealRect(5, 1, 7, 3), "third");
    // The values are set on the first graph alone, so finding them on the others proves they were
    // copied. The minimum of -2 has to arrive unchanged although the logarithmic axis is switched
    // on with it.
    first->SetXMin(-2.0);
    first->SetXMax(20.0);
    first->SetXLog(true);

    // The order of the list matters: its first graph gives the range. The rectangle stands between
    // the graphs to show that it is passed over without breaking the chain to the histogram.
    Page().XLinkObjects({first->GetID(), second->GetID(), rect->GetID(), third->GetID()});
    for (GUIGraph2D* graph :
         {static_cast<GUIGraph2D*>(first), static_cast<GUIGraph2D*>(second), static_cast<GUIGraph2D*>(third)})
    {
        SCOPED_TRACE(graph->GetID());
        EXPECT_EQ(-2.0, graph->GetXMin());
        EXPECT_EQ(20.0, graph->GetXMax());
        EXPECT_TRUE(graph->GetXLog());
        Ids others;
        // A graph is linked to the two others but must not hold its own ID.
        for (int id : {first->GetID(), second->GetID(), third->GetID()})
            if (id != graph->GetID())
                others.push_back(id);
        EXPECT_EQ(Sorted(others), Sorted(graph->GetXLinkIDs()));
    }
    EXPECT_TRUE(rect->GetXLinkIDs().empty()) << "only graphs take part";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_UNDO_XLINK"), mBrain.mUndoLabels.back());
}

TEST_F(PageCommands, LinkingValueAxesCopiesTheFirstRangeAndUnlinkingUndoesEveryLink)
{
    GDataWorld* world = mBrain.GetDataWorld();
    ASSERT_NE(nullptr, world);
    // A data set's ID can stand in the same link list as the IDs of objects. Unlinking has to tell
    // the two apart, which is why the thermometer gets one of each.
    const int dataSetID = world->CreateDataSet(L"Shown")->GetID();
    Lay("");
    auto* graph = AddKind<GUIGraphCartesian>(GRealRect(1, 1, 4, 3), "graph");
    auto* thermometer = AddKind<GUIThermometer>(GRealRect(5, 1, 6, 4), "thermometer");
    auto* bystander = AddKind<GUIGraphCartesian>(GRealRect(1, 4, 4, 6), "bystander");
    graph->SetValueAxisMin(-5.0);
    graph->SetValueAxisMax(50.0);
    thermometer->AddYLinkIDs({dataSetID});

    // The graph comes first in the list, so the thermometer takes its range of -5 to 50. The new
    // link is added behind the data set's ID and does not replace it.
    Page().YLinkObjects({graph->GetID(), thermometer->GetID()});
    EXPECT_EQ(-5.0, thermometer->GetValueAxisMin());
    EXPECT_EQ(50.0, thermometer->GetValueAxisMax());
    EXPECT_EQ(Ids{thermometer->GetID()}, graph->GetYLinkIDs());
    EXPECT_EQ((Ids{dataSetID, graph->GetID()}), thermometer->GetYLinkIDs());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_UNDO_YLINK"), mBrain.mUndoLabels.back());

    // An object elsewhere in the document that follows the unlinked ones.
    GPage* other = Document().CreatePage();
    Document().InsertObject(other, 0, false);
    auto* follower = new GUIGraphCartesian(other);
    ASSERT_TRUE(other->InsertObject(follower, 0, false));
    follower->AddXLinkIDs({graph->GetID(), bystander->GetID()});
    follower->AddYLinkIDs({thermometer->GetID()});
    graph->AddXLinkIDs({bystander->GetID()});
    bystander->AddXLinkIDs({follower->GetID()});

    // Links are removed in both directions and on other pages too. Before the call the follower's
    // X links are the graph and the bystander, and its Y link is the thermometer. Afterwards just
    // the bystander is left, since it was not in the list of objects to unlink.
    Page().UnlinkObjects({graph->GetID(), thermometer->GetID()});
    EXPECT_TRUE(graph->GetXLinkIDs().empty());
    EXPECT_TRUE(graph->GetYLinkIDs().empty());
    EXPECT_EQ(Ids{dataSetID}, thermometer->GetYLinkIDs()) << "the data it shows stays linked";
    EXPECT_EQ(Ids{bystander->GetID()}, follower->GetXLinkIDs());
    EXPECT_TRUE(follower->GetYLinkIDs().empty());
    EXPECT_EQ(Ids{follower->GetID()}, bystander->GetXLinkIDs()) << "links among others stay";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_UNDO_UNLINK"), mBrain.mUndoLabels.back());
}

// --- Selection commands ---

TEST_F(PageCommands, NextAndPreviousSelectOneObjectAndBringItToTheFront)
{
    struct Case
    {
        bool next;
        const char* before;
        const char* selected;
        const char* after;
    };
    // A star marks a selected object, and the last name is the frontmost. Next goes on from the
    // first selected object and previous goes back from the last one, so "A* B C*" gives B both
    // ways. Both wrap around at the ends. With nothing selected the count starts at A: next is B
    // and previous wraps to C. An empty page stays empty.
    const Case cases[] = {
        {true, "A B C*", "A", "B C A"},
        {true, "A B C", "B", "A C B"},
        {true, "A* B C*", "B", "A C B"},
        {true, "A", "A", "A"},
        {false, "A B C", "C", "A B C"},
        {false, "A* B C", "C", "A B C"},
        {false, "A B* C", "A", "B C A"},
        {false, "A* B C*", "B", "A C B"},
        {true, "", "", ""},
        {false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.next ? "next" : "previous") + " on " + c.before);
        Lay(c.before);
        // Compared before and after the message: changing the selection and the order this way
        // must not add an undo step.
        const int steps = UndoSteps();
        // Message 412 selects the next object and 413 the previous one.
        Page().Message(c.next ? 412 : 413, nullptr);
        EXPECT_EQ(c.selected, Selected());
        EXPECT_EQ(c.after, Order());
        EXPECT_EQ(steps, UndoSteps());
    }
}

TEST_F(PageCommands, LockAndUnlockRecordAStepEvenWithNothingSelected)
{
    Lay("A B");
    // Message 437 locks and 438 unlocks the selected objects. The step is counted although this
    // first message finds nothing selected and A stays unlocked.
    Page().Message(437, nullptr);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_LOCKUNLOCK"), mBrain.mUndoLabels.back());
    EXPECT_FALSE(Named("A").IsLocked());

    Named("A").SetSelected(true);
    Page().Message(437, nullptr);
    EXPECT_TRUE(Named("A").IsLocked());
    EXPECT_FALSE(Named("B").IsLocked());
    Page().Message(438, nullptr);
    EXPECT_FALSE(Named("A").IsLocked());
    // One step for each of the three messages, the one without a selection included.
    EXPECT_EQ(3, UndoSteps());
}

TEST_F(PageCommands, SubordinatesAreKeptTogetherWithTheirPrincipals)
{
    // "L>G" makes L a subordinate of G. Selecting G must bring in L and, through L, also X. The
    // chain H, M, N has no selected member and stays as it is.
    Lay("G* L>G X>L H M>H N>M");
    Page().SelectMissingSubordinates();
    EXPECT_EQ("G L X", Selected());

    Lay("G L>G X>L H M>H");
    // G is left out of the list on purpose. The call edits the list in place and drops L, whose
    // principal G is absent. X stays in the result, although its principal L has been dropped, and
    // so does M, whose principal H is listed.
    Ids ids{mIDs["L"], mIDs["X"], mIDs["H"], mIDs["M"]};
    Page().RemoveDanglingSubordinates(ids);
    EXPECT_EQ((Ids{mIDs["X"], mIDs["H"], mIDs["M"]}), ids) << "L's graph is not among them";
}

TEST_F(PageCommands, TextAnnotationsGoOnGraphsAndPicturesOneEach)
{
    Lay("");
    auto* first = AddKind<GUIGraphCartesian>(GRealRect(1, 1, 4, 3), "first");
    auto* second = AddKind<GUIGraphHistogram>(GRealRect(5, 1, 8, 3), "second");
    AddKind<GUIRect>(GRealRect(1, 4, 2, 5), "rect");

    // With nothing selected, inserting object type 233 gives both graphs an annotation in one undo
    // step. The rectangle gets none.
    Page().OnInsertObject(233, nullptr);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_INSERT_TEXTANNOTATION"), mBrain.mUndoLabels.back());
    // The annotations are found again as objects of type 81, a different number from the 233 of
    // the insert command.
    const Ids annotations = Page().GetObjectIDsOfType(81);
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(2u, annotations.size());
    auto annotation = [](int id) { return dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(id)); };
    EXPECT_EQ(first->GetID(), annotation(annotations[0])->GetSubordinateToID());
    EXPECT_EQ(second->GetID(), annotation(annotations[1])->GetSubordinateToID());
    EXPECT_EQ(Ids{annotations[1]}, Page().GetSelectedObjectIDs()) << "only the newest is selected";

    // With one graph selected only it gets one.
    Page().SelectAll(false);
    first->SetSelected(true);
    Page().OnInsertObject(233, nullptr);
    const Ids more = Page().GetObjectIDsOfType(81);
    ASSERT_EQ(3u, more.size());
    // It goes behind the graph's first annotation in the display list.
    EXPECT_EQ((Ids{annotations[0], more[1], annotations[1]}), more);
    EXPECT_EQ(first->GetID(), annotation(more[1])->GetSubordinateToID());

    Lay("A B");
    Page().OnInsertObject(233, nullptr);
    EXPECT_TRUE(Page().GetObjectIDsOfType(81).empty());
    // The count still holds the two steps from the insertions above, since laying out new objects
    // does not reset it.
    EXPECT_EQ(2, UndoSteps()) << "no graph or picture: no step";
}

TEST_F(PageCommands, AnalysisTogglesTurnOffWhenAnyGraphShowsTheTool)
{
    struct Case
    {
        int toggle;
        // Applies to the cartesian graph, which is not selected in any case. The histogram is the
        // one selectHistogram marks.
        bool examineOnUnselected;
        bool tangentOnHistogram;
        bool tangentOnCartesian;
        bool selectHistogram;
        int answer;
        const char* why;
    };
    // A toggle message is turned into the message that switches on or off: the number two below it
    // for on, one below it for off. So 214 becomes 212 or 213. Off is chosen as soon as one graph
    // in question shows the tool. Those are the selected graphs, or the graphs of the page when
    // none is selected, so with the histogram selected the examining cartesian graph no longer
    // counts. A number that is no toggle comes back unchanged.
    const Case cases[] = {
        {214, true, false, false, false, 213, "one of two graphs examines"},
        {214, false, false, false, false, 212, "none examines"},
        {214, true, false, false, true, 212, "the selected graph does not examine"},
        {217, false, true, false, false, 215, "a tangent counts only on a cartesian graph"},
        {217, false, false, true, false, 216, "a cartesian graph shows a tangent"},
        {224, false, false, false, false, 222, "no legend"},
        {237, false, false, false, false, 235, "no interpolation"},
        {300, true, false, false, false, 300, "not a toggle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Lay("");
        auto* cartesian = AddKind<GUIGraphCartesian>(GRealRect(1, 1, 4, 3), "cartesian");
        auto* histogram = AddKind<GUIGraphHistogram>(GRealRect(5, 1, 8, 3), "histogram");
        cartesian->SetExamineShown(c.examineOnUnselected);
        cartesian->SetTangentShown(c.tangentOnCartesian);
        histogram->SetTangentShown(c.tangentOnHistogram);
        histogram->SetSelected(c.selectHistogram);
        EXPECT_EQ(c.answer, Page().ReturnAnalyzeMessage(c.toggle));
    }
    // The table covers legend and interpolation just for graphs that show neither. Here one graph
    // shows both, so the answers must be the ones that switch off.
    Lay("");
    auto* legend = AddKind<GUIGraphCartesian>(GRealRect(1, 1, 4, 3), "legend");
    legend->SetLegendShown(true);
    legend->SetInterpolationShown(true);
    EXPECT_EQ(223, Page().ReturnAnalyzeMessage(224));
    EXPECT_EQ(236, Page().ReturnAnalyzeMessage(237));
}

// --- Replay window and page information ---

TEST_F(PageCommands, TheReplayWindowComesBackOntoTheScreenKeepingItsSize)
{
    // The cases are built from the actual screen, so they hold at whatever size the test runs on.
    const GIntRect screen = GDrawing::OSGetScreenRect();
    struct Case
    {
        GIntRect stored;
        bool shown;
        GIntRect placed;
        const char* why;
    };
    // The window is shifted, not cut. In the first case it is 300 wide and its right edge goes to
    // screen.right - 2, so the left edge is at screen.right - 302. In the second it is 100 high
    // and its bottom goes to screen.bottom - 22, so the top is at screen.bottom - 122.
    const Case cases[] = {
        {GIntRect(screen.right - 100, 40, screen.right + 200, 140), true,
         GIntRect(screen.right - 302, 40, screen.right - 2, 140), "past the right edge: 2 pixels inside"},
        {GIntRect(10, screen.bottom - 50, 310, screen.bottom + 50), false,
         GIntRect(10, screen.bottom - 122, 310, screen.bottom - 22), "past the bottom"},
        {GIntRect(10, 20, 310, 220), true, GIntRect(10, 20, 310, 220), "on the screen already"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Without this the assignment below would build the new window while the old one still
        // exists, and both would be object 9 for a moment.
        mReplayWindow.reset();
        mReplayWindow = std::make_unique<ShownReplayWindow>(mBrain.GetMainWindow());
        // Starts in the opposite state, so the final check passes only if the page really showed
        // or hid the window.
        mReplayWindow->mVisible = !c.shown;
        Page().SetReplayWindowPosition(c.shown, c.stored);
        Page().OnBecomeCurrentPage(&Page());
        // The corrected place is written back to the page as well as applied to the window.
        EXPECT_EQ(c.placed, Page().GetReplayWindowRect());
        EXPECT_EQ(c.placed, mReplayWindow->mBounds);
        EXPECT_EQ(c.shown, mReplayWindow->mVisible);
    }

    // Another page becoming current leaves this one's place alone.
    Page().SetReplayWindowPosition(true, GIntRect(10, 20, 310, screen.bottom + 400));
    GPage* other = Document().CreatePage();
    Document().InsertObject(other, 0, false);
    // The page is told that a different page became current. The stored bottom edge lies 400
    // pixels below the screen and would be corrected if the page acted on it.
    Page().OnBecomeCurrentPage(other);
    EXPECT_EQ(GIntRect(10, 20, 310, screen.bottom + 400), Page().GetReplayWindowRect());
}

TEST_F(PageCommands, TheFirstMovieWithADataSetChoosesTheReplayWindowsDataSet)
{
    mReplayWindow = std::make_unique<ShownReplayWindow>(mBrain.GetMainWindow());
    mReplayWindow->mBounds = GIntRect(10, 20, 310, 220);
    Lay("");
    // This movie comes first but has no data set, so the search must go on to the next one, 321,
    // and stop before 654.
    AddKind<GUIQuickTimeMovie>(GRealRect(1, 1, 2, 2), "no data");
    AddKind<GUIQuickTimeMovie>(GRealRect(3, 1, 4, 2), "first")->SetMovieDataSetID(321);
    AddKind<GUIQuickTimeMovie>(GRealRect(5, 1, 6, 2), "second")->SetMovieDataSetID(654);
    // An empty rectangle stands for a place that was never recorded. The page then takes over the
    // window's present bounds instead of moving it.
    Page().SetReplayWindowPosition(false, GIntRect());
    Page().OnBecomeCurrentPage(&Page());
    EXPECT_EQ(321, mReplayWindow->GetDataSetID());
    EXPECT_EQ(1, mReplayWindow->mMenuRebuilds);
    EXPECT_EQ(GIntRect(10, 20, 310, 220), Page().GetReplayWindowRect())
        << "never recorded: the present place";
}

TEST_F(PageCommands, ToggledReplayWindowIsRecordedAndModifiesTheDocument)
{
    mReplayWindow = std::make_unique<ShownReplayWindow>(mBrain.GetMainWindow());
    mReplayWindow->mBounds = GIntRect(5, 6, 105, 56);
    // Cleared first, so that the modified flag seen below can come only from the toggle.
    Document().SetModified(false);
    // The return value is the new state: the window starts hidden, so the first toggle gives true
    // and the second false. The window's present bounds are recorded along with it.
    EXPECT_TRUE(Page().ToggleReplayWindowShown());
    EXPECT_TRUE(Page().IsReplayWindowShown());
    EXPECT_EQ(GIntRect(5, 6, 105, 56), Page().GetReplayWindowRect());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_FALSE(Page().ToggleReplayWindowShown());
}

TEST_F(PageCommands, PageInformationIsShownOnceWhenAskedFor)
{
    std::vector<std::wstring> shown;
    GDialogs::SetStandIn(&GDialogs::DoPageShowInfoDlg,
                         [&](std::wstring* text)
                         {
                             shown.push_back(*text);
                             return true;
                         });
    // Starts from the page's own settings, so that just the two information fields differ when
    // they are set back.
    SPageSettings settings = Page().GetPageSettings();
    settings.pageInfo = L"Read me";
    settings.displayPageInfo = false;
    Page().SetPageSettings(settings);
    Page().ShowPageInfoIfPending();
    EXPECT_TRUE(shown.empty()) << "not to be shown";

    // Setting the flag makes the information pending. The first call shows it and clears the
    // pending state, so the second does nothing, while the text itself stays stored.
    settings.displayPageInfo = true;
    Page().SetPageSettings(settings);
    Page().ShowPageInfoIfPending();
    Page().ShowPageInfoIfPending();
    EXPECT_EQ(std::vector<std::wstring>{L"Read me"}, shown);
    EXPECT_FALSE(Page().IsPageInfoPending());
    EXPECT_EQ(L"Read me", Page().GetPageInfo());
    GDialogs::SetStandIn(&GDialogs::DoPageShowInfoDlg, nullptr);
}
} // namespace
