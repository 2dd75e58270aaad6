// Deleting page objects with what hangs on them, the Delete command's data
// and undo step, the alignment and distribution commands, and the layering
// commands (display lists in, display lists out).
#include "NamedObjectsFixture.h"

#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIGraphFFT.h"
#include "GUIText.h"
#include "SDependencyIDList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Offsets come from subtracting doubles, so they are compared within this bound instead of for
// equality.
constexpr double kTolerance = 1e-9;

// An FFT graph that names the data set it made for itself when asked for
// its own data (471 with the flag set).
class DataMakingGraph : public GUIGraphFFT
{
public:
    // The graph is only told the ID of a data set; the test creates the set itself in the data
    // world.
    DataMakingGraph(GStdObject* parent, int ownedDataID) : GUIGraphFFT(parent), mOwnedDataID(ownedDataID) {}
    int Message(int message, void* data) override
    {
        // A request without a record goes to the base class, because the list behind data is
        // written to below.
        if (message == 471 && data)
        {
            auto* record = static_cast<SDependencyIDList*>(data);
            // Without the flag the list is left as it came, yet the message still counts as
            // answered with 0.
            if (record->flag)
                record->ids.push_back(mOwnedDataID);
            return 0;
        }
        return GUIGraphFFT::Message(message, data);
    }

private:
    int mOwnedDataID;
};

// --- Layering ---

TEST_F(NamedObjects, LayeringCommandsMoveSelectedGroupsAsUnits)
{
    struct Case
    {
        int message;
        const char* before;
        const char* after;
        const char* why;
    };
    // Layouts read from back to front: a star marks a selected object and L>B hangs L on B. A
    // selected principal moves with its helpers as one block, so 435 on "A B* L>B" puts B and L
    // together behind A. A selected helper whose principal is not selected only changes places
    // with the other helpers of that principal.
    const Case cases[] = {
        {433, "A B* C", "A C B", "to front"},
        {433, "A L>B B* C", "A C B L", "a legend lying behind its graph comes along, right after it"},
        {433, "B L*>B C", "B L C", "a selected legend stays in its unselected graph's group"},
        {433, "A C* B* D", "A D C B", "selected groups keep their former order"},
        {433, "A X>L L>B B* C", "A C B L X",
         "a helper's own helper, both lying before their graph, stays on the page"},
        {433, "B L*>B M>B C", "B M L C", "to the front of its principal's group"},
        {434, "A* B* C", "C A B", "forward"},
        {434, "A B C*", "A B C", "already in front of every unselected one"},
        {434, "A* L>A B", "B A L", "forward with the group"},
        {434, "B L*>B M>B C", "B M L C", "forward within the principal's group"},
        {435, "A B*", "B A", "backward"},
        {435, "A B* L>B", "B L A", "backward with the group"},
        {435, "A* B", "A B", "already behind every unselected one"},
        {436, "A B* C D*", "B D A C", "to back"},
        {436, "A B L>B C*", "C A B L", "to back past a group"},
        {436, "A B L*>B M>B", "A B L M", "to the back of its principal's group"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + " with " + std::to_string(c.message) + ": " + c.why);
        Lay(c.before);
        // The count is taken anew in each round, so the check below asks for exactly one more
        // step. That includes cases whose order does not change, such as 434 on "A B C*".
        const int steps = UndoSteps();
        Page().LayerSelectedObjects(c.message, true);
        EXPECT_EQ(c.after, Order());
        EXPECT_EQ(steps + 1, UndoSteps());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_LAYEROBJECTS"), mBrain.mUndoLabels.back());
        // The checks cover the unselected objects too. A helper keeps the page as its parent,
        // since hanging on a principal is a separate link, and no temporary subordinate list may
        // outlast the command.
        for (const auto& [name, object] : mNamed)
        {
            EXPECT_TRUE(object->GetTempSubordinateList().empty()) << name;
            EXPECT_EQ(&Page(), object->GetParent()) << name;
            EXPECT_TRUE(object->IsDrawingStale()) << name;
        }
        // Reordering may take objects out of the list and put them back, but must not destroy one.
        EXPECT_TRUE(mDeleted.empty());
    }
}

TEST_F(NamedObjects, MovingBehindOthersEndsAnInPlaceEditAndMovingInFrontKeepsIt)
{
    struct Case
    {
        int message;
        const char* before;
        const char* edited;
        bool stillEditing;
    };
    // The direction of the command decides, not whether the order really changes. In the last case
    // L already lies behind M, its only fellow helper, so 436 leaves the order alone and still
    // ends the edit.
    const Case cases[] = {
        {433, "A B* C", "B", true},  {434, "A B* C", "B", true},     {435, "A B* C", "B", false},
        {436, "A B* C", "B", false}, {433, "B L*>B M>B", "L", true}, {436, "B L*>B M>B", "L", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + " with " + std::to_string(c.message));
        Lay(c.before);
        Named(c.edited).ActivateLocalEditInArea(std::wstring());
        Page().LayerSelectedObjects(c.message, false);
        EXPECT_EQ(c.stillEditing, Named(c.edited).IsLocalEditActive());
    }
}

TEST_F(NamedObjects, LayeringWithoutUndoRecordsNoStep)
{
    Lay("A B* C");
    Page().LayerSelectedObjects(433, false);
    EXPECT_EQ("A C B", Order());
    // The total can be compared with 0 because Lay leaves no undo step behind.
    EXPECT_EQ(0, UndoSteps());
}

TEST_F(NamedObjects, MovingGivenObjectsKeepsTheSelectionAndLeavesGroupsApart)
{
    struct Case
    {
        bool front;
        const char* before;
        std::vector<std::string> moved;
        const char* after;
    };
    // Unlike the layering commands, these calls move just the objects named: in the first case L
    // stays behind when its principal A goes to the front. The moved objects keep their former
    // display order, not the order of the request, so asking for C, B gives "B C A".
    const Case cases[] = {
        {true, "A L>A B*", {"A"}, "L B A"},
        {true, "A B* C", {"A", "B"}, "C A B"},
        {false, "A L>A B*", {"B"}, "B A L"},
        {false, "A B C*", {"C", "B"}, "B C A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + (c.front ? " to front" : " to back"));
        Lay(c.before);
        // The selection is noted before the move, since in some cases the moved objects are not
        // the selected ones.
        const std::string selected = Selected();
        std::vector<int> ids;
        for (const std::string& name : c.moved)
            ids.push_back(Named(name).GetID());
        for (auto& [name, object] : mNamed)
            object->SetContentDirty(false);
        c.front ? Page().MoveObjectsToFront(ids) : Page().MoveObjectsToBack(ids);
        EXPECT_EQ(c.after, Order());
        EXPECT_EQ(selected, Selected());
        EXPECT_EQ(0, UndoSteps());
    }
}

// --- Deleting ---

TEST_F(NamedObjects, DeletingNothingPostsNothingAndRedrawsNothing)
{
    Lay("A B");
    // The flags are cleared first, so that a stale drawing found below could only come from the
    // delete call.
    for (auto& [name, object] : mNamed)
        object->SetContentDirty(false);
    Page().DeleteGUIObjects({});
    EXPECT_FALSE(GMessenger::IsMessagePending(174));
    EXPECT_FALSE(Named("A").IsDrawingStale());
    EXPECT_EQ("A B", Order());

    // IDs of no object of the page are passed over.
    Page().DeleteGUIObjects({987654, Document().GetID()});
    // The document's ID belongs to a live object, so what counts is being an object of the page,
    // not merely being found by ID.
    EXPECT_EQ("A B", Order());
}

TEST_F(NamedObjects, DeletingTakesSubordinatesFirstAndEachObjectOnce)
{
    struct Case
    {
        const char* layout;
        std::vector<std::string> requested;
        const char* left;
        std::vector<std::string> deleted;
    };
    // Helpers go before the requested objects, but not deepest first: for G and H the order is M,
    // L, X, G, H, so X goes after L, on which it hangs. An object requested twice, or requested
    // and also reached through its principal, is deleted once.
    const Case cases[] = {
        {"A B", {"A", "A"}, "B", {"A"}},
        {"G L>G", {"G"}, "", {"L", "G"}},
        {"G L>G X>L H M>H", {"G", "H"}, "", {"M", "L", "X", "G", "H"}},
        {"G L>G", {"L", "G"}, "", {"L", "G"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        Lay(c.layout);
        // From here on the list holds only what the call under test deletes.
        mDeleted.clear();
        // IDs are collected while the objects still exist; the names must not be used for deleted
        // objects afterwards.
        std::vector<int> ids;
        for (const std::string& name : c.requested)
            ids.push_back(Named(name).GetID());
        Page().DeleteGUIObjects(ids);
        EXPECT_EQ(c.left, Order());
        EXPECT_EQ(c.deleted, mDeleted);
        EXPECT_TRUE(GMessenger::IsMessagePending(174));
        // A message left pending would let the next round pass its check for 174 without posting
        // anything.
        GMessenger::ClearPendingMessages();
    }
}

TEST_F(NamedObjects, DeletingAGraphReleasesOnlyItsHelpersFirst)
{
    Lay("G L>G B");
    // Both IDs are read before the delete, as the objects are gone when the results are compared.
    const int legendID = Named("L").GetID();
    const int graphID = Named("G").GetID();
    std::vector<int> released;
    mBrain.mOnMessage = [&](int message, void* data)
    {
        // The hook sees other messages as well, and the cast to int below is only valid for the
        // data of 252.
        if (message != 252)
            return;
        const int id = *static_cast<int*>(data);
        released.push_back(id);
        // The graph is looked up by ID, because a stored pointer could not tell whether it still
        // exists.
        EXPECT_NE(nullptr, GStdObject::GetObjectPtrFromID(graphID)) << "the graph is still there";
    };
    Page().DeleteGUIObjects({graphID});
    // Neither the graph itself nor the unrelated B is announced through 252.
    EXPECT_EQ(std::vector<int>{legendID}, released);
    EXPECT_EQ((std::vector<std::string>{"L", "G"}), mDeleted);
}

TEST_F(NamedObjects, DeleteSparesLockedObjectsButNotTheSubordinatesOfDeletedOnes)
{
    Lay("A* B* C");
    Named("A").SetLocked(true);
    Named("B").SetLocked(true);
    // The qualified call runs GPage's own implementation, bypassing any override in the page class
    // of the fixture.
    Page().GPage::DoEditDelete(false);
    EXPECT_EQ("A B C", Order());
    EXPECT_EQ(0, UndoSteps()) << "only locked objects selected: no undo step";

    Lay("A* B* L>B C");
    Named("A").SetLocked(true);
    // L is locked and not selected, yet it goes because its principal B is deleted. A lock
    // protects only against being deleted as a selected object, as with A.
    Named("L").SetLocked(true);
    Page().GPage::DoEditDelete(true);
    EXPECT_EQ("A C", Order());
    // This has to be an ASSERT: calling back() on an empty list of labels would be undefined.
    ASSERT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_EDITDELETE"), mBrain.mUndoLabels.back());
    EXPECT_FALSE(mBrain.mUndoWithDataWorld.back()) << "no data goes with the objects";
}

TEST_F(NamedObjects, DeleteTakesTheDataOnlyOfTheGraphsItDeletes)
{
    GDataWorld* world = mBrain.GetDataWorld();
    ASSERT_NE(nullptr, world);
    const int keptData = world->CreateDataSet(L"Locked FFT")->GetID();
    const int goneData = world->CreateDataSet(L"FFT")->GetID();
    Lay("");
    auto* locked = new DataMakingGraph(&Page(), keptData);
    auto* unlocked = new DataMakingGraph(&Page(), goneData);
    // Both graphs are selected and differ only in the lock set below, so the lock alone decides
    // whose data set survives.
    for (GUIObject* graph : {static_cast<GUIObject*>(locked), static_cast<GUIObject*>(unlocked)})
    {
        ASSERT_TRUE(Page().InsertObject(graph, 0, false));
        graph->SetSelected(true);
    }
    locked->SetLocked(true);
    const int lockedID = locked->GetID();

    Page().GPage::DoEditDelete(false);
    EXPECT_EQ(std::vector<int>{lockedID}, Page().GetChildIDVector());
    EXPECT_NE(nullptr, world->GetDataSet(keptData)) << "the locked graph keeps what it made";
    EXPECT_EQ(nullptr, world->GetDataSet(goneData));
    ASSERT_EQ(1, UndoSteps());
    // The step must include the data world, because undoing has to bring back the deleted data set
    // along with the graph.
    EXPECT_TRUE(mBrain.mUndoWithDataWorld.back());
}

TEST_F(NamedObjects, CleanUpsDeleteOnlyWhatTheProgramMadeAndLeftEmpty)
{
    Lay("");
    // The helper returns an ID instead of a pointer, since the clean-ups delete some of these
    // objects.
    auto add = [&](int type, bool autoCreated)
    {
        auto* object = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(type, &Page()));
        EXPECT_NE(nullptr, object);
        EXPECT_TRUE(Page().InsertObject(object, 0, false));
        object->SetAutoCreated(autoCreated);
        return object->GetID();
    };
    const int emptyAutoTable = add(73, true);
    const int userTable = add(73, false);
    const int autoText = add(80, true);
    const int userText = add(80, false);
    const int autoRect = add(82, true);

    // The result tells whether anything was deleted, so a second call with nothing left to remove
    // returns false.
    EXPECT_TRUE(Page().DeleteEmptyAutoCreatedObjects());
    EXPECT_EQ((std::vector<int>{userTable, userText, autoRect}), Page().GetChildIDVector())
        << "the empty automatic table and text go; a rectangle is never empty";
    EXPECT_FALSE(Page().DeleteEmptyAutoCreatedObjects());
    (void)emptyAutoTable;
    (void)autoText;

    const int secondAutoText = add(80, true);
    // This text is not empty, so the clean-up of empty objects would spare it.
    // DeleteAutoCreatedText takes it all the same, but leaves the user's empty text and the
    // automatic rectangle.
    dynamic_cast<GUIText*>(GStdObject::GetObjectPtrFromID(secondAutoText))->SetText(L"Notes");
    EXPECT_TRUE(Page().DeleteAutoCreatedText());
    EXPECT_EQ((std::vector<int>{userTable, userText, autoRect}), Page().GetChildIDVector());
    EXPECT_FALSE(Page().DeleteAutoCreatedText());
}

// --- Aligning ---

TEST_F(NamedObjects, AlignmentMovesUnlockedMembersToTheUnionsEdges)
{
    // A and B move; C is locked and stays. Their union is (1, 0.5)-(4, 3).
    const GRealRect a(1.0, 1.0, 1.5, 2.0);
    const GRealRect b(2.0, 0.5, 2.8, 1.0);
    const GRealRect c(3.5, 2.0, 4.0, 3.0);
    struct Case
    {
        int message;
        GRealRect a;
        GRealRect b;
    };
    // Sizes are kept and only positions change. The locked C still counts for the union: it alone
    // supplies the right edge 4 and the bottom edge 3. For 427 the centre is (1 + 4) / 2 = 2.5, so
    // A, 0.5 wide, runs from 2.25 to 2.75. For 428 it is (0.5 + 3) / 2 = 1.75.
    const Case cases[] = {
        {423, GRealRect(1.0, 0.5, 1.5, 1.5), b},
        {424, a, GRealRect(1.0, 0.5, 1.8, 1.0)},
        {425, GRealRect(3.5, 1.0, 4.0, 2.0), GRealRect(3.2, 0.5, 4.0, 1.0)},
        {426, GRealRect(1.0, 2.0, 1.5, 3.0), GRealRect(2.0, 2.5, 2.8, 3.0)},
        {427, GRealRect(2.25, 1.0, 2.75, 2.0), GRealRect(2.1, 0.5, 2.9, 1.0)},
        {428, GRealRect(1.0, 1.25, 1.5, 2.25), GRealRect(2.0, 1.5, 2.8, 2.0)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.message);
        Lay("A* B* C*");
        Named("A").SetXBounds(a);
        Named("B").SetXBounds(b);
        Named("C").SetXBounds(c);
        Named("C").SetLocked(true);
        const int steps = UndoSteps();
        Page().AlignObjects(k.message);
        ExpectRect(k.a, Named("A").GetXBounds(), "A");
        ExpectRect(k.b, Named("B").GetXBounds(), "B");
        ExpectRect(c, Named("C").GetXBounds(), "C");
        EXPECT_EQ(steps + 1, UndoSteps());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ALIGNOBJECTS"), mBrain.mUndoLabels.back());
    }
}

TEST_F(NamedObjects, DistributionAndSameSizeResizeInEdgeOrder)
{
    // In display order A, B, C; by left edge A, C, B. The union is 3.1 wide
    // and 1.0 high.
    const GRealRect a(1.0, 1.0, 1.5, 1.5);
    const GRealRect b(3.6, 1.2, 4.1, 1.6);
    const GRealRect c(2.0, 1.1, 2.4, 2.0);
    struct Case
    {
        int message;
        bool lockA;
        GRealRect a;
        GRealRect b;
        GRealRect c;
    };
    // For 429 two gaps of 0.05 leave (3.1 - 0.1) / 3 = 1.0 for each width, so the slots start at
    // 1.0, 2.05 and 3.1 and go to A, C and B. Each resized member also takes the full height of
    // the union, 1.0 to 2.0.
    const Case cases[] = {
        {429, false, GRealRect(1.0, 1.0, 2.0, 2.0), GRealRect(3.1, 1.0, 4.1, 2.0),
         GRealRect(2.05, 1.0, 3.05, 2.0)},
        // By top edge A, C, B; heights (1.0 - 0.1) / 3.
        {430, false, GRealRect(1.0, 1.0, 4.1, 1.3), GRealRect(1.0, 1.7, 4.1, 2.0),
         GRealRect(1.0, 1.35, 4.1, 1.65)},
        // The back-most member's width, locked or not; it stays as it was.
        {431, false, a, GRealRect(3.6, 1.2, 4.1, 1.6), GRealRect(2.0, 1.1, 2.5, 2.0)},
        {431, true, a, GRealRect(3.6, 1.2, 4.1, 1.6), GRealRect(2.0, 1.1, 2.5, 2.0)},
        {432, false, a, GRealRect(3.6, 1.2, 4.1, 1.7), GRealRect(2.0, 1.1, 2.4, 1.6)},
        // A locked member is numbered but not resized.
        {429, true, a, GRealRect(3.1, 1.0, 4.1, 2.0), GRealRect(2.05, 1.0, 3.05, 2.0)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.message) + (k.lockA ? " with A locked" : ""));
        Lay("A* B* C*");
        Named("A").SetXBounds(a);
        Named("B").SetXBounds(b);
        Named("C").SetXBounds(c);
        // With A locked, 429 still gives C and B the second and third slots, just as if A had
        // filled the first.
        Named("A").SetLocked(k.lockA);
        Page().AlignObjects(k.message);
        ExpectRect(k.a, Named("A").GetXBounds(), "A");
        ExpectRect(k.b, Named("B").GetXBounds(), "B");
        ExpectRect(k.c, Named("C").GetXBounds(), "C");
        EXPECT_EQ("A B C", Order()) << "aligning leaves the display order alone";
    }
}

TEST_F(NamedObjects, AlignmentOfSubordinatesUpdatesTheirOffsets)
{
    Lay("P* S*>P T*>P");
    Named("P").SetXBounds(GRealRect(1.0, 1.0, 3.0, 3.0));
    Named("S").SetXBounds(GRealRect(1.5, 1.5, 2.0, 2.0));
    Named("T").SetXBounds(GRealRect(2.2, 2.5, 2.6, 2.8));
    // One principal and two helpers are selected, so the helpers are aligned with each other.
    // Their common left edge is 1.5, from S; if P counted, it would be 1.0.
    Page().AlignObjects(424);
    ExpectRect(GRealRect(1.0, 1.0, 3.0, 3.0), Named("P").GetXBounds(), "the principal stays");
    ExpectRect(GRealRect(1.5, 1.5, 2.0, 2.0), Named("S").GetXBounds(), "S");
    ExpectRect(GRealRect(1.5, 2.5, 1.9, 2.8), Named("T").GetXBounds(), "T");
    // The offset runs from the principal's top left corner: 1.5 - 1.0 = 0.5 across, where it was
    // 1.2 before the move, and 2.5 - 1.0 = 1.5 down.
    EXPECT_NEAR(0.5, Named("T").GetSubordinateOffset().x, kTolerance);
    EXPECT_NEAR(1.5, Named("T").GetSubordinateOffset().y, kTolerance);
    EXPECT_NEAR(0.5, Named("S").GetSubordinateOffset().x, kTolerance);
}

TEST_F(NamedObjects, AlignmentOfOneObjectMovesNothingButRecordsAStep)
{
    Lay("A* B");
    Named("A").SetXBounds(GRealRect(3.0, 3.0, 4.0, 4.0));
    // The range covers the six alignment commands and the four that distribute or resize. With a
    // single member the union is its own rectangle, so even filling the union changes nothing.
    for (int message = 423; message <= 432; ++message)
    {
        Page().AlignObjects(message);
        ExpectRect(GRealRect(3.0, 3.0, 4.0, 4.0), Named("A").GetXBounds(), std::to_string(message));
    }
    EXPECT_EQ(10, UndoSteps());
}

TEST_F(NamedObjects, AlignedObjectsAreKeptOnThePage)
{
    // B sticks out over the page's left edge; aligning the tops pulls it in.
    Lay("A* B*");
    Named("A").SetXBounds(GRealRect(1.0, 1.0, 2.0, 2.0));
    Named("B").SetXBounds(GRealRect(-0.5, 0.5, 0.5, 1.5));
    Page().AlignObjects(423);
    // The top edge comes from B at 0.5. A lies within the page, so its horizontal position is
    // untouched.
    ExpectRect(GRealRect(1.0, 0.5, 2.0, 1.5), Named("A").GetXBounds(), "A");
    // B already has the right top edge; it is shifted by 0.5 to the right, keeping its width of
    // 1.0, until its left edge meets the page's.
    ExpectRect(GRealRect(0.0, 0.5, 1.0, 1.5), Named("B").GetXBounds(), "B");
}
} // namespace
