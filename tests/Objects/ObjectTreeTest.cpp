// The child list (linking, queries, deletion), messages passed down the tree,
// the broadcast-to list and broadcasting with its guards.
#include "CAssertException.h"
#include "GStdObject.h"
#include "ObjectTreeDoubles.h"

#include "AssertionTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace
{
// Builds small trees of GStdObject and Probe objects, changes them through child lists, messages
// and broadcasts, and compares the IDs that result. IDs are compared because an ID can still be
// looked up after its object is deleted, when the pointer can no longer be used. Probes that share
// a vector of SDelivery write to it in turn, so its order is the order of delivery across objects.
// A linked child belongs to its holder and is deleted with it, while one that was refused,
// unlinked or not yet linked is the test's to delete. Broadcasts need a BrainWithWorld alive and
// the static sBroadcastsEnabled on, so a test that turns the switch off must turn it on again for
// the tests after it.
std::vector<int> IDs(const std::vector<GStdObject*>& objects)
{
    std::vector<int> ids;
    // A null entry becomes 0 instead of being dropped, so a query that returned a null would show
    // up in the comparison.
    for (const GStdObject* object : objects)
        ids.push_back(object ? object->GetID() : 0);
    return ids;
}

// Goes through the vector overload, so list results are turned into IDs under the same rule for
// null and in the same order.
std::vector<int> IDs(const std::list<GStdObject*>& objects)
{
    return IDs(std::vector<GStdObject*>(objects.begin(), objects.end()));
}

// Picks the receivers of one message in the order of delivery, repeats included. Other messages in
// the same log drop out, so a test can compare an exact sequence although its probes were sent
// more than that.
std::vector<int> Targets(const std::vector<SDelivery>& log, int message)
{
    std::vector<int> targets;
    for (const SDelivery& d : log)
        if (d.message == message)
            targets.push_back(d.target);
    return targets;
}

// root
// ├ a (68)
// │ ├ a1 (67)
// │ │ └ a1x (68)
// │ └ a2 (68)
// ├ b (65)
// │ └ b1 (68)
// └ c (68)
struct Tree
{
    // The members are initialised in the order they are declared below, whatever the order here,
    // and each child needs a holder that already exists.
    Tree()
        : root(70, nullptr), a(Probe::MakeChild(&root, 68)), a1(Probe::MakeChild(a, 67)),
          a1x(Probe::MakeChild(a1, 68)), a2(Probe::MakeChild(a, 68)), b(Probe::MakeChild(&root, 65)),
          b1(Probe::MakeChild(b, 68)), c(Probe::MakeChild(&root, 68))
    {
    }
    // Held by value, so leaving the scope deletes the root and whatever is still linked below it.
    // A child that a test unlinks must be linked again or deleted by that test.
    Probe root;
    // The order matters twice: each holder must come before its children, and the IDs grow in this
    // order, so that c is the newest object of type 68 and b1 the next newest. The expectations on
    // GetMostRecentIDOfType rest on that.
    Probe *a, *a1, *a1x, *a2, *b, *b1, *c;
};

} // namespace

// --- Linking ---

TEST(ChildList, InsertObjectPlacesOrRefusesTheChild)
{
    Probe parent(70, nullptr);
    Probe* first = Probe::MakeChild(&parent);
    Probe* last = Probe::MakeChild(&parent);
    const int f = first->GetID(), l = last->GetID();

    // Naming the parent in the constructor does not link the object: it appears in the child list
    // only through InsertObject.
    auto* front = new Probe(70, &parent);
    // The flag chooses the side of the relative child: false puts the object before it, true after
    // it. From [f, l] the three insertions give [front, f, l], then [front, f, l, end], then
    // [front, f, middle, l, end].
    EXPECT_TRUE(parent.InsertObject(front, f, false));
    auto* end = new Probe(70, &parent);
    EXPECT_TRUE(parent.InsertObject(end, l, true));
    // Placed after a child that is not the last one, so an insertion that merely appended would be
    // noticed.
    auto* middle = new Probe(70, &parent);
    EXPECT_TRUE(parent.InsertObject(middle, f, true));
    EXPECT_EQ(parent.GetChildIDVector(),
              (std::vector<int>{front->GetID(), f, middle->GetID(), l, end->GetID()}));

    // Refused: the caller still owns the object and deletes it.
    auto* stray = new Probe(70, &parent);
    EXPECT_FALSE(parent.InsertObject(stray, 987654321, false)) << "no child has the relative ID";
    // The grandchild is linked below first, so it is in the parent's tree without being in the
    // parent's own list.
    Probe* grandchild = Probe::MakeChild(first);
    const std::vector<int> before = parent.GetChildIDVector();
    // True means that the tree holds the object, not that this call linked it. A caller that
    // deletes on false therefore does not free an object that still has a holder, and the
    // grandchild is not moved up either.
    EXPECT_TRUE(parent.InsertObject(grandchild, 0, false)) << "already linked below: nothing changes";
    EXPECT_TRUE(parent.InsertObject(first, 0, false));
    EXPECT_EQ(parent.GetChildIDVector(), before);
    // Null and the parent itself are refused: an object in its own child list would make every
    // walk down the tree endless.
    EXPECT_FALSE(parent.InsertObject(nullptr, 0, false));
    EXPECT_FALSE(parent.InsertObject(&parent, 0, false));
    EXPECT_EQ(parent.GetChildIDVector(), before);
    delete stray; // ASan reports a leak or a double deletion otherwise
}

TEST(ChildList, AnObjectWhoseIDIsBelowIsNotLinked)
{
    // Two single-instance objects share their ID: the second is not linked
    // and its creator deletes it.
    Probe parent(70, nullptr);
    Probe::MakeChild(&parent, 6);
    auto* second = new Probe(6, &parent);
    // The ID is already below but belongs to a different object, so the answer is false, where
    // inserting the very same object again gives true. The difference tells the caller that this
    // one is still its own to delete.
    EXPECT_FALSE(parent.InsertObject(second, 0, false));
    EXPECT_EQ(parent.GetChildCount(), 1);
    // Only the refused object is deleted here; the first one goes with its parent.
    delete second;
}

TEST(ChildList, RemoveReorderAndReplace)
{
    Tree t;
    // Unlinking takes out the whole branch: b keeps b1 below it, and both now depend on the test.
    t.root.RemoveChildByID(t.b->GetID());
    EXPECT_EQ(t.root.GetChildIDVector(), (std::vector<int>{t.a->GetID(), t.c->GetID()}));
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(t.b->GetID()), t.b) << "unlinked, not deleted";
    // An ID that no child has is passed over without changing the list.
    t.root.RemoveChildByID(987654321);
    EXPECT_EQ(t.root.GetChildCount(), 2);
    // Gives b back to the root, so that it is deleted with the tree. Its position does not matter,
    // since the next call sets the whole order.
    t.root.InsertObject(t.b, 0, false);

    t.root.ReorderChildList({t.c->GetID(), t.a->GetID(), t.b->GetID()});
    EXPECT_EQ(t.root.GetChildIDVector(), (std::vector<int>{t.c->GetID(), t.a->GetID(), t.b->GetID()}));

    // Replacing: children that the new list does not name are deleted without
    // announcing it; the ones it names again stay.
    BrainWithWorld app;
    std::vector<SDelivery> log;
    Probe listener(70, nullptr, &log);
    t.a->AddBroadcastTarget(listener.GetID());
    t.c->AddBroadcastTarget(listener.GetID());
    // Read now, because both objects are gone after the replacement. a1 is there to show that the
    // deletion takes the whole branch, not just the direct child.
    const int aID = t.a->GetID(), a1ID = t.a1->GetID();
    auto* fresh = new Probe(70, &t.root);
    // The list held c, a and b. Fresh is linked by this call, c is named again and stays, and a
    // and b are deleted. The new order is the one given here.
    t.root.ReplaceChildList({fresh, t.c});
    EXPECT_EQ(t.root.GetChildIDVector(), (std::vector<int>{fresh->GetID(), t.c->GetID()}));
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(aID), nullptr);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(a1ID), nullptr);
    EXPECT_TRUE(log.empty()) << "silenced before deletion";
    // Broadcasts go out at a count of exactly 1, so c can still announce its own deletion later.
    EXPECT_EQ(t.c->GetBroadcastCount(), 1) << "a kept child is not silenced";
}

TEST(ChildList, ReplacingLeavesOutListedObjectsThatHandlersDelete)
{
    // Silencing an old child deletes one of the new ones: the parent must
    // not take it (under AddressSanitizer it would be freed twice).
    Probe parent(70, nullptr);
    Probe* old = Probe::MakeChild(&parent);
    // Made without a parent and not linked yet: until the call takes them, nothing else owns these
    // two.
    auto* doomed = new Probe(70, nullptr);
    auto* kept = new Probe(70, nullptr);
    old->mOnMessage = [doomed](int message, void*) -> std::optional<int>
    {
        // 49 is the message that lowers the broadcast count, which is how the replacement silences
        // an old child. Other messages are let through, since a second deletion of the same object
        // would be an error of the test itself.
        if (message == 49)
            delete doomed;
        return std::nullopt;
    };
    // Kept as a number, because the pointer dangles once the handler has run. The lookup by ID
    // then tells that the object is gone.
    const int doomedID = doomed->GetID();
    parent.ReplaceChildList({doomed, kept});
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(doomedID), nullptr);
    EXPECT_EQ(parent.GetChildIDVector(), std::vector<int>{kept->GetID()});
}

TEST(ChildList, ReorderingMustNameEveryChildOnce)
{
    Tree t;
    // As many entries as children, but one of them names none of them.
    EXPECT_ASSERTION(t.root.ReorderChildList({t.a->GetID(), 987654321, t.c->GetID()}),
                     "GStdObject::ReorderChildList");
    // Known IDs, but c is left out: accepting the list would drop c from it without deleting it.
    EXPECT_ASSERTION(t.root.ReorderChildList({t.a->GetID(), t.b->GetID()}), "GStdObject::ReorderChildList");
    // The right length and known IDs alone, so checking the count and the membership would not be
    // enough: a is named twice and c is missing.
    EXPECT_ASSERTION(t.root.ReorderChildList({t.a->GetID(), t.a->GetID(), t.b->GetID()}),
                     "GStdObject::ReorderChildList");
}

// --- Queries ---

TEST(ChildList, QueriesDirectDeepAndTwoLevel)
{
    Tree t;
    const int a = t.a->GetID(), a1 = t.a1->GetID(), a1x = t.a1x->GetID(), a2 = t.a2->GetID(),
              b = t.b->GetID(), b1 = t.b1->GetID(), c = t.c->GetID();
    using V = std::vector<int>;
    EXPECT_EQ(t.root.GetChildIDVector(), (V{a, b, c}));
    // Depth first, with each object ahead of its children: all of a's branch comes before b.
    EXPECT_EQ(t.root.GetDeepChildIDVector(), (V{a, a1, a1x, a2, b, b1, c}));
    EXPECT_EQ(t.root.GetChildIDVectorOfType(68), (V{a, c}));
    // Type 0 matches any type in the child queries; in the queries of the broadcast-to list it
    // matches nothing.
    EXPECT_EQ(t.root.GetChildIDVectorOfType(0), (V{a, b, c}));
    EXPECT_EQ(t.root.GetDeepChildIDVectorOfType(68), (V{a, a1x, a2, b1, c}));
    EXPECT_EQ(IDs(t.root.GetChildPtrVectorOfType(65)), (V{b}));
    // Goes child by child and adds one entry for each type that matches: a and c match both 68 and
    // 0 and appear twice, b matches 0 alone and appears once.
    EXPECT_EQ(IDs(t.root.GetChildPtrVectorOfTypes({68, 0})), (V{a, a, b, c, c}));
    // b is of another type but its child b1 is still reached, while a1x, one level further down,
    // is not.
    EXPECT_EQ(IDs(t.root.GetTwoLevelChildPtrVectorOfType(68)), (V{a, a2, b1, c})) << "no great-grandchildren";
    EXPECT_EQ(IDs(t.root.GetTwoLevelChildPtrVectorOfType(0)), (V{a, a1, a2, b, b1, c}));
    // Below a the matches follow the order of the types asked for, not that of the children: a2
    // (68) comes before a1 (67) although a1 is the earlier child.
    EXPECT_EQ(IDs(t.root.GetTwoLevelChildPtrVectorOfTypes({68, 67})), (V{a, a2, a1, b1, c}));
    EXPECT_EQ(IDs(t.root.GetChildListOfType(68)), (V{a, c}));
    // Grouped by the order of the types: b comes first because 65 is named first, unlike in
    // GetChildPtrVectorOfTypes, which keeps the order of the children.
    EXPECT_EQ(IDs(t.root.GetChildListOfTypes({65, 68})), (V{b, a, c}));
    EXPECT_EQ(IDs(t.root.GetDeepChildListOfType(68)), (V{a, a1x, a2, b1, c}));
    EXPECT_EQ(IDs(t.root.GetDeepChildListOfTypes({67, 65})), (V{a1, b}));

    EXPECT_EQ(t.root.GetChildPtrFromID(b), t.b);
    EXPECT_EQ(t.root.GetChildPtrFromID(b1), nullptr) << "direct children only";
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(a1x), t.a1x);
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(t.root.GetID()), nullptr) << "the object itself is not below it";
    EXPECT_TRUE(t.root.IsDeepChildID(b1));
    EXPECT_FALSE(t.a->IsDeepChildID(b1));
    EXPECT_EQ(t.root.GetChildPtrFromIndex(1), t.b);
    // With three children the valid indexes are 0 to 2; one past the end and a negative one both
    // give null.
    EXPECT_EQ(t.root.GetChildPtrFromIndex(3), nullptr);
    EXPECT_EQ(t.root.GetChildPtrFromIndex(-1), nullptr);
    EXPECT_EQ(t.root.GetChildIndexFromID(c), 2);
    // The index counts direct children, so a deeper descendant has none.
    EXPECT_EQ(t.root.GetChildIndexFromID(a1), -1);

    // The first argument is an ID to leave out, and 0 leaves out nothing. The newest object is the
    // one with the highest ID.
    EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 68), c);
    // With c left out, b1 is the newest of its type, although it lies a level deeper.
    EXPECT_EQ(t.root.GetMostRecentIDOfType(c, 68), b1);
    EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 70), t.root.GetID()) << "the object itself counts";
    // No object of the type gives 0, which is no object's ID.
    EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 99), 0);
}

// Lookups by ID find what the child lists hold now, whatever the parent
// fields say: objects moved, taken out, put back in a new list or never
// linked.
TEST(ChildQueries, DeepLookupsFollowTheChildListsAsTheyChange)
{
    Tree t;
    // IDs are copied at the start because a1x and b1 are both deleted before the last questions
    // about them.
    const int a1x = t.a1x->GetID();
    const int b1 = t.b1->GetID();

    // Moved from under a1 to under b: found there, and its old branch no
    // longer holds it.
    t.a1->RemoveChildByID(a1x);
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(a1x), nullptr) << "taken out of every list";
    EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 68), t.c->GetID());
    // The move takes two steps, and between them a1x has no holder. If the second step failed,
    // nothing would delete it, so the test stops here.
    ASSERT_TRUE(t.b->InsertObject(t.a1x, 0, false));
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(a1x), t.a1x);
    EXPECT_EQ(t.b->GetDeepChildPtrFromID(a1x), t.a1x);
    EXPECT_EQ(t.a->GetDeepChildPtrFromID(a1x), nullptr);
    // The rule is the highest ID, so the larger of the two is computed here instead of relying on
    // which was made first.
    EXPECT_EQ(t.b->GetMostRecentIDOfType(0, 68), std::max(a1x, b1));
    // With a1x gone from this branch, a and a2 are left of type 68, and a2 was made later.
    EXPECT_EQ(t.a->GetMostRecentIDOfType(0, 68), t.a2->GetID());

    // Made with a parent but never linked: in no subtree.
    Probe loose(68, t.b);
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(loose.GetID()), nullptr);
    EXPECT_EQ(t.b->GetMostRecentIDOfType(0, 68), std::max(a1x, b1));

    // A new child list: what it holds is found, what it dropped is deleted.
    auto* fresh = new Probe(68, nullptr);
    // b held b1 and a1x. b1 is named again and stays, fresh is taken over, and a1x is deleted.
    t.b->ReplaceChildList({t.b1, fresh});
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(fresh->GetID()), fresh);
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(a1x), nullptr);
    EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 68), fresh->GetID());

    // A deleted branch takes its objects with it; a new object, wherever
    // memory puts it, is found only once linked.
    const int freshID = fresh->GetID();
    EXPECT_TRUE(GStdObject::DeleteChildByID(&t.root, t.b->GetID()));
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(freshID), nullptr);
    EXPECT_EQ(t.root.GetDeepChildPtrFromID(b1), nullptr);
    // The newest answer was fresh, two levels down. Once the branch is deleted it must fall back
    // to c, not stay at an ID that is gone.
    EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 68), t.c->GetID());
    // Each round deletes its object, so the next one may get the same address. An answer
    // remembered by address alone would then find an object before it is linked.
    for (int i = 0; i < 20; ++i)
    {
        auto* again = new Probe(68, nullptr);
        EXPECT_EQ(t.root.GetDeepChildPtrFromID(again->GetID()), nullptr);
        ASSERT_TRUE(t.a2->InsertObject(again, 0, false));
        EXPECT_EQ(t.root.GetDeepChildPtrFromID(again->GetID()), again);
        // Linked two levels below the root, yet the root's answer must follow at once.
        EXPECT_EQ(t.root.GetMostRecentIDOfType(0, 68), again->GetID());
        EXPECT_TRUE(GStdObject::DeleteChildByID(t.a2, again->GetID()));
    }
}

// The newest object of a type below an object is what a walk of the holders
// says after any sequence of links, unlinks, moves, deletions and new IDs:
// the answers kept between questions never go stale.
TEST(ChildQueries, TheNewestOfATypeFollowsEveryChangeOfTheTree)
{
    // A fixed seed repeats the same sequence with the same library, so the step printed by a
    // failure can be reached again.
    std::mt19937 random(263);
    // Gives an index from 0 to count - 1. The count must not be 0, since count - 1 would wrap
    // around to the largest value.
    auto pick = [&random](std::size_t count)
    { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    const int types[] = {68, 67, 70};
    // The objects that exist at this moment, linked or not. The reference walk reads every entry,
    // so an object must leave this list before it is deleted.
    std::vector<Probe*> live;
    // Below, by the chain of holders (the object itself counts).
    auto under = [](const GStdObject* root, const GStdObject* object)
    {
        // Climbs from the object to the top, so an object is under itself, and null or an object
        // of another tree gives false.
        for (; object; object = object->GetHolder())
            if (object == root)
                return true;
        return false;
    };
    // The reference answer: looks at every live object afresh, remembers nothing between calls and
    // gives the highest ID that fits, or 0. It is slow but has nothing that could go stale.
    auto expected = [&](const GStdObject* root, int excluded, int type)
    {
        int newest = 0;
        for (const Probe* object : live)
            if (object->GetType() == type && object->GetID() != excluded &&
                GStdObject::GetObjectPtrFromID(object->GetID()) == object && under(root, object))
                newest = std::max(newest, object->GetID());
        return newest;
    };
    // Takes an object and all below it off the list. It climbs the holders to find them, so it
    // must run while the branch is still whole, before the deletion.
    auto forget = [&](const GStdObject* top)
    { std::erase_if(live, [&](const Probe* object) { return under(top, object); }); };
    // Raised before each use, so no two objects are given the same new ID.
    int freshID = 2000000;

    // The newest deleted by its holder while the holder still names it.
    {
        Probe root(70, nullptr);
        Probe* holder = Probe::MakeChild(&root, 65);
        Probe* older = Probe::MakeChild(&root, 68);
        Probe::MakeChild(holder, 68);
        // Asked once before the deletion, so that the root has an answer it could keep. The change
        // then happens one level below the root, in the holder's own list, and must still reach
        // it.
        EXPECT_EQ(root.GetMostRecentIDOfType(0, 68), holder->GetChildPtrFromIndex(0)->GetID());
        holder->DeleteAllChildren();
        EXPECT_EQ(root.GetMostRecentIDOfType(0, 68), older->GetID());
    }

    for (int step = 0; step < 3000; ++step)
    {
        // With fewer than four objects the step makes a new one. Otherwise 0 to 2 make an object,
        // 3 to 5 link or move, 6 unlinks, 7 deletes, 8 changes an ID, 9 deletes children, and 10
        // changes nothing and goes straight to the questions.
        const std::size_t action = live.size() < 4 ? 0 : pick(11);
        if (action <= 2)
            live.push_back(new Probe(types[pick(3)], nullptr));
        else if (action <= 5)
        {
            // Linked where it is not yet, or moved there: never into itself.
            Probe* object = live[pick(live.size())];
            Probe* holder = live[pick(live.size())];
            // Also true when both draws gave the same object. The step is then skipped together
            // with its questions.
            if (under(object, holder))
                continue;
            // InsertObject leaves an object that is already below the holder where it is, so a
            // move has to unlink first.
            if (GStdObject* from = object->GetHolder())
                from->RemoveChildByID(object->GetID());
            ASSERT_TRUE(holder->InsertObject(object, 0, false));
        }
        else if (action == 6)
        {
            // The unlinked object stays alive as the top of its own tree and can be drawn again
            // later.
            Probe* object = live[pick(live.size())];
            if (GStdObject* from = object->GetHolder())
                from->RemoveChildByID(object->GetID());
        }
        else if (action == 7)
        {
            Probe* object = live[pick(live.size())];
            GStdObject* from = object->GetHolder();
            const int id = object->GetID();
            // The holder and the ID were read above, and the branch is forgotten here, because
            // none of this can be asked of the object once it is deleted.
            forget(object);
            if (from)
                EXPECT_TRUE(GStdObject::DeleteChildByID(from, id));
            else
                delete object;
        }
        else if (action == 8)
        {
            // A new ID above every other, or below (one no object has).
            Probe* object = live[pick(live.size())];
            // 16 plus 0 to 83 gives 16 to 99. If an object already has the ID drawn, the step
            // leaves everything as it is.
            const int lower = 16 + static_cast<int>(pick(84));
            if (pick(2))
                object->SetID(++freshID);
            else if (!GStdObject::GetObjectPtrFromID(lower))
                object->SetID(lower);
        }
        else if (action == 9)
        {
            // Children deleted while their holder still names them.
            Probe* object = live[pick(live.size())];
            // Like forget, but the object itself stays on the list, since deleting its children
            // leaves it alive.
            std::erase_if(live, [&](const Probe* other) { return other != object && under(object, other); });
            object->DeleteAllChildren();
        }
        // Mostly of the same two objects, so that answers kept from earlier
        // questions are given again.
        for (int question = 0; question < 3 && !live.empty(); ++question)
        {
            // The first two questions go to the first two live objects, the third to any. The
            // smaller of the two indexes keeps the second question inside the list when a single
            // object is left.
            const Probe* root = live[question < 2 ? std::min<std::size_t>(question, live.size() - 1) : pick(live.size())];
            const int type = types[pick(3)];
            // One question in three leaves out an object, which may lie outside the tree asked
            // about and then must make no difference.
            const int excluded = pick(3) == 0 ? live[pick(live.size())]->GetID() : 0;
            ASSERT_EQ(root->GetMostRecentIDOfType(excluded, type), expected(root, excluded, type))
                << "step " << step << ", type " << type << ", leaving out " << excluded;
        }
    }
    // Each pass deletes one whole tree: it climbs from the first live object to the top, takes
    // that tree off the list and deletes the top, which takes the rest along.
    while (!live.empty())
    {
        Probe* top = live.front();
        // The cast holds because every object linked in this test was made as a Probe.
        while (top->GetHolder())
            top = static_cast<Probe*>(top->GetHolder());
        forget(top);
        delete top;
    }
}

// --- Passing messages down ---

TEST(ChildMessages, AllChildrenStopAtTheFirstAnswerUnlessToldOtherwise)
{
    // Declared before the probes that write to it, so it is destroyed after them.
    std::vector<SDelivery> log;
    Probe parent(70, nullptr);
    EXPECT_EQ(parent.MessageToAllChildren(600, nullptr, false), 0) << "no children";
    Probe* first = Probe::MakeChild(&parent, 70, &log);
    Probe* second = Probe::MakeChild(&parent, 70, &log);
    Probe* third = Probe::MakeChild(&parent, 70, &log);
    // Second answers with something other than 0, which ends the round before third is asked.
    second->mAnswer = 4;
    third->mAnswer = 0;
    EXPECT_EQ(parent.MessageToAllChildren(600, nullptr, false), 4);
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{first->GetID(), second->GetID()}));
    log.clear();
    // With the flag set all three are asked, and the 0 of third replaces the 4 of second.
    EXPECT_EQ(parent.MessageToAllChildren(600, nullptr, true), 0) << "the last answer";
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{first->GetID(), second->GetID(), third->GetID()}));
    EXPECT_TRUE(Targets(log, 601).empty());
}

TEST(ChildMessages, HandlersMayChangeTheChildList)
{
    std::vector<SDelivery> log;
    Probe parent(70, nullptr);
    Probe* first = Probe::MakeChild(&parent, 70, &log);
    Probe* second = Probe::MakeChild(&parent, 70, &log);
    Probe* third = Probe::MakeChild(&parent, 70, &log);
    // The handler deletes second, so its ID is copied while it can still be read.
    const int secondID = second->GetID();
    Probe* added = nullptr;
    // The first child deletes its next sibling and adds a new one.
    first->mOnMessage = [&](int message, void*) -> std::optional<int>
    {
        if (message != 600)
            return std::nullopt;
        // Unlinked before it is deleted, so that the parent's list does not keep a pointer to
        // freed memory.
        parent.RemoveChildByID(secondID);
        delete second;
        added = Probe::MakeChild(&parent, 70, &log);
        return 0;
    };
    EXPECT_EQ(parent.MessageToAllChildren(600, nullptr, true), 0);
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{first->GetID(), third->GetID()}))
        << "the deleted one is passed over, the new one waits for the next round";
    ASSERT_NE(added, nullptr);
    // Left in place, the handler would delete second again in the next round.
    first->mOnMessage = nullptr;
    log.clear();
    parent.MessageToAllChildren(600, nullptr, true);
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{first->GetID(), third->GetID(), added->GetID()}));

    // A handler that deletes the container ends the round.
    auto* container = new Probe(70, nullptr);
    Probe* killer = Probe::MakeChild(container, 70, &log);
    Probe::MakeChild(container, 70, &log);
    // Deleting the container deletes this child too, together with the handler that is running.
    // After the deletion the handler must not touch its captures, so it just returns a constant.
    killer->mOnMessage = [container](int, void*) -> std::optional<int>
    {
        delete container;
        return 0;
    };
    log.clear();
    container->MessageToAllChildren(600, nullptr, true);
    // The second child was deleted with the container before its turn, so the one delivery is the
    // killer's own.
    EXPECT_EQ(log.size(), 1u);
}

TEST(ChildMessages, TaggedAndUntaggedDeliveryReachTheWholeSubtree)
{
    std::vector<SDelivery> log;
    Probe root(70, nullptr, &log);
    Probe* untagged = Probe::MakeChild(&root, 70, &log);
    Probe* taggedBelowUntagged = Probe::MakeChild(untagged, 70, &log);
    Probe* tagged = Probe::MakeChild(&root, 70, &log);
    Probe* untaggedBelowTagged = Probe::MakeChild(tagged, 70, &log);
    for (Probe* p : {&root, untagged, taggedBelowUntagged, tagged, untaggedBelowTagged})
        p->mLogged = {600};
    bool on = true;
    // Message 36 sets the tag from the bool it is given. The probes log 600 alone, so tagging
    // leaves no trace in the log.
    taggedBelowUntagged->Message(36, &on);
    tagged->Message(36, &on);
    // An untagged parent does not cut off its branch: the tagged object below it is found, and
    // before the later sibling.
    EXPECT_EQ(root.MessageToTaggedObjects(600, nullptr), 0);
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{taggedBelowUntagged->GetID(), tagged->GetID()}));
    log.clear();
    // The object asked is itself included when it has no tag, and a tag is not inherited: the
    // child of a tagged parent counts as untagged.
    EXPECT_EQ(root.MessageToUntaggedObjects(600, nullptr), 0);
    EXPECT_EQ(Targets(log, 600),
              (std::vector<int>{root.GetID(), untagged->GetID(), untaggedBelowTagged->GetID()}));
}

// --- Deleting children ---

TEST(ChildDeletion, DeletionIsDepthFirstEachObjectAfterItsChildren)
{
    BrainWithWorld app;
    Probe listener(70, nullptr);
    // Each deleted object announces its ID with 553; the ID is read during delivery.
    std::vector<int> announced;
    listener.mOnMessage = [&announced](int message, void* data) -> std::optional<int>
    {
        if (message == 553)
            announced.push_back(*static_cast<int*>(data));
        return std::nullopt;
    };
    std::vector<int> expected;
    {
        // The end of this scope is what deletes the tree, so the targets and the expected order
        // must be set before it.
        Tree t;
        for (Probe* p : {t.a, t.a1, t.a1x, t.a2, t.b, t.b1, t.c, &t.root})
            p->AddBroadcastTarget(listener.GetID());
        // The order expected is a1x, a1, a2, a, then b1, b, then c, and the root last: each branch
        // is finished before the next begins.
        for (Probe* p : {t.a1x, t.a1, t.a2, t.a, t.b1, t.b, t.c, &t.root})
            expected.push_back(p->GetID());
    }
    EXPECT_EQ(announced, expected);

    // With broadcasting switched off, deletion announces nothing.
    announced.clear();
    GStdObject::sBroadcastsEnabled = false;
    {
        Tree t;
        t.a->AddBroadcastTarget(listener.GetID());
        // The root survives with an empty list. a still has its target here, so an announcement
        // would have been heard if the switch were on.
        t.root.DeleteAllChildren();
        EXPECT_EQ(t.root.GetChildCount(), 0);
    }
    // The switch is static and would silence the broadcasts of every later test in this process.
    GStdObject::sBroadcastsEnabled = true;
    EXPECT_TRUE(announced.empty());
}

TEST(ChildDeletion, TaggedDescendantsGoDeepestFirstAndUntaggedOnesStay)
{
    std::vector<SDelivery> log;
    Tree t;
    for (Probe* p : {t.a, t.a1, t.a1x, t.a2, t.b, t.b1, t.c})
    {
        // The log is attached after the tree is built, and the probes record 555 alone, the
        // message sent to an object about to be deleted.
        p->mLog = &log;
        p->mLogged = {555};
    }
    bool on = true;
    t.a1x->Message(36, &on); // tagged grandchild's child under untagged parents
    t.a1->Message(36, &on);
    t.b1->Message(36, &on);
    const int a1 = t.a1->GetID(), a1x = t.a1x->GetID(), b1 = t.b1->GetID();
    // Message 35 deletes the tagged objects below its receiver. a1x goes before a1 because a1
    // would otherwise take it along before it got its own 555.
    EXPECT_EQ(t.root.Message(35, nullptr), 0);
    EXPECT_EQ(Targets(log, 555), (std::vector<int>{a1x, a1, b1}));
    for (int id : {a1, a1x, b1})
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(id), nullptr);
    // b stays although its only child is gone, and a keeps a2 in place of the deleted a1.
    EXPECT_EQ(t.root.GetDeepChildIDVector(),
              (std::vector<int>{t.a->GetID(), t.a2->GetID(), t.b->GetID(), t.c->GetID()}));
}

TEST(ChildDeletion, HandlersThatDeleteFirstAreNotDeletedAgain)
{
    // The 555 handler deletes the object itself (or its parent), as a
    // handler may: the deletion that sent 555 must not touch it again.
    {
        Probe root(70, nullptr);
        Probe* child = Probe::MakeChild(&root);
        Probe* victim = Probe::MakeChild(child);
        const int victimID = victim->GetID();
        victim->mOnMessage = [child, victim](int message, void*) -> std::optional<int>
        {
            if (message != 555)
                return std::nullopt;
            // Uses the victim for the last time before the deletion, which also destroys this
            // handler; after it a constant is returned.
            child->RemoveChildByID(victim->GetID());
            delete victim;
            return 0;
        };
        // The victim is a grandchild of the root, so the search goes below the direct children.
        // The result is true although the handler did the deleting.
        EXPECT_TRUE(GStdObject::DeleteChildByID(&root, victimID));
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(victimID), nullptr);
        EXPECT_EQ(child->GetChildCount(), 0);
    }
    {
        Probe root(70, nullptr);
        Probe* parent = Probe::MakeChild(&root);
        Probe* victim = Probe::MakeChild(parent);
        const int parentID = parent->GetID();
        victim->mOnMessage = [&root, parentID](int message, void*) -> std::optional<int>
        {
            if (message != 555)
                return std::nullopt;
            // Looked up by ID through the root, which outlives the parent and the victim.
            GStdObject* doomed = root.GetChildPtrFromID(parentID);
            root.RemoveChildByID(parentID);
            delete doomed; // takes the victim with it
            return 0;
        };
        // The parent passed in is itself gone when the call returns, so the result is checked
        // through the root.
        EXPECT_TRUE(GStdObject::DeleteChildByID(parent, victim->GetID()));
        EXPECT_EQ(root.GetChildCount(), 0);
    }
    {
        // The same through message 35.
        Probe root(70, nullptr);
        Probe* victim = Probe::MakeChild(&root);
        Probe* sibling = Probe::MakeChild(&root);
        bool on = true;
        // Both are tagged, so both are due for deletion when the first handler runs. It deletes
        // the sibling whose turn is still to come and then its own object, and neither may be
        // touched afterwards.
        victim->Message(36, &on);
        sibling->Message(36, &on);
        victim->mOnMessage = [&root, victim, sibling](int message, void*) -> std::optional<int>
        {
            if (message != 555)
                return std::nullopt;
            root.RemoveChildByID(sibling->GetID());
            delete sibling;
            root.RemoveChildByID(victim->GetID());
            delete victim;
            return 0;
        };
        root.DeleteTaggedChildren();
        EXPECT_EQ(root.GetChildCount(), 0);
    }
    // A null parent is answered with false.
    EXPECT_FALSE(GStdObject::DeleteChildByID(nullptr, 100));
}

// --- Broadcast-to list ---

TEST(BroadcastList, KeepsIDsOnceAndAnswersByType)
{
    GStdObject column(68, nullptr), graph(69, nullptr), table(73, nullptr);
    // Gives an ID that was valid and now belongs to no object, for the checks on dead targets.
    auto gone = std::make_unique<GStdObject>(69, nullptr);
    const int goneID = gone->GetID();
    gone.reset();
    GStdObject sender(70, nullptr);
    // The graph's ID is given twice and kept once, at its first place. The list stores bare IDs,
    // so a dead one is taken as well.
    for (int id : {goneID, graph.GetID(), column.GetID(), graph.GetID(), table.GetID()})
        sender.AddBroadcastTarget(id);
    const int c = column.GetID(), g = graph.GetID(), t = table.GetID();
    using V = std::vector<int>;
    EXPECT_EQ(sender.GetBroadcastToVector(), (V{goneID, g, c, t}));
    EXPECT_EQ(sender.GetBroadcastToList(), (std::list<int>{goneID, g, c, t}));
    EXPECT_TRUE(sender.IsBroadcastTarget(goneID));
    EXPECT_EQ(sender.GetFirstBroadcastTargetIDOfType(69), g) << "the dead one is passed over";
    EXPECT_EQ(sender.GetFirstBroadcastTargetIDOfType(0), 0) << "0 is no wildcard here";
    EXPECT_EQ(sender.GetBroadcastTargetIDVectorOfType(68), (V{c}));
    EXPECT_TRUE(sender.GetBroadcastTargetIDVectorOfType(0).empty());
    EXPECT_EQ(sender.GetBroadcastTargetListOfType(73), (std::list<int>{t}));
    // Goes through the targets in list order: g equals two of the entries and appears twice, t
    // equals one, and c and the dead ID equal none.
    EXPECT_EQ(sender.GetBroadcastTargetIDVectorOfTypes({73, 69, 69, 0}), (V{g, g, t}))
        << "once per equal entry";
    EXPECT_EQ(sender.GetBroadcastTargetListOfTypes({68, 73}), (std::list<int>{c, t}));

    sender.RemoveBroadcastTarget(g);
    EXPECT_EQ(sender.GetBroadcastToVector(), (V{goneID, c, t}));
    // The pair names the old ID and then the new one. c would become t, which is already listed,
    // so c's entry simply goes.
    GStdObject::IDPair pair{c, t};
    sender.RemapBroadcastTarget(&pair);
    EXPECT_EQ(sender.GetBroadcastToVector(), (V{goneID, t})) << "no repeats after remapping";
    // An old ID of 0, like a null pair, changes nothing.
    pair = {0, c};
    sender.RemapBroadcastTarget(&pair);
    sender.RemapBroadcastTarget(nullptr);
    EXPECT_EQ(sender.GetBroadcastToVector(), (V{goneID, t}));
    // Removes the IDs that no longer lead to an object, which leaves the table alone.
    sender.PurgeBroadcastTargets();
    EXPECT_EQ(sender.GetBroadcastToVector(), (V{t}));
}

// --- Broadcasting ---

TEST(Broadcasting, OnlyACountOfExactlyOneWithABrainAndTheSwitchOnSends)
{
    std::vector<SDelivery> log;
    Probe receiver(70, nullptr, &log);
    Probe sender(70, nullptr); // count 1
    sender.AddBroadcastTarget(receiver.GetID());
    int data = 0;

    sender.Broadcast(600, &data);
    EXPECT_TRUE(log.empty()) << "no brain";
    // Created in the middle of the test, because the first broadcast needs the brain to be absent.
    auto app = std::make_unique<BrainWithWorld>();
    struct Case
    {
        int count;
        bool enabled;
        bool delivered;
    };
    for (const Case& c : {Case{0, true, false}, Case{2, true, false}, Case{-1, true, false},
                          Case{1, false, false}, Case{1, true, true}})
    {
        log.clear();
        // Puts the count back to 1, where both loops start. A count of 2 then takes one 48, 0
        // takes one 49 and -1 takes two.
        sender.Message(50, nullptr);
        for (int i = 1; i < c.count; ++i)
            sender.Message(48, nullptr);
        for (int i = 1; i > c.count; --i)
            sender.Message(49, nullptr);
        ASSERT_EQ(sender.GetBroadcastCount(), c.count);
        // Off for this single call: it is put back before the check, so a failing case does not
        // affect the next one.
        GStdObject::sBroadcastsEnabled = c.enabled;
        sender.Broadcast(600, &data);
        GStdObject::sBroadcastsEnabled = true;
        EXPECT_EQ(log.size(), c.delivered ? 1u : 0u) << c.count << c.enabled;
    }

    // Suspended, then resumed: one 560 with the sender as data.
    sender.Message(50, nullptr);
    sender.SuspendBroadcasts();
    log.clear();
    // Dropped, not stored: resuming sends one 560 but not this 600.
    sender.Broadcast(600, &data);
    sender.ResumeBroadcastsAndNotify();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, 560);
    EXPECT_EQ(log[0].data, &sender);
}

TEST(Broadcasting, PassesOverDeadAndUnwillingTargetsAndIgnoresAnswers)
{
    BrainWithWorld app;
    std::vector<SDelivery> log;
    Probe sender(70, nullptr);
    Probe deaf(70, nullptr, &log), hearing(70, nullptr, &log), late(70, nullptr, &log);
    auto gone = std::make_unique<Probe>(70, nullptr, &log);
    deaf.SetAcceptsBroadcasts(false);
    // An answer other than 0 would end a round of MessageToAllChildren. In the second broadcast
    // below, late still gets the message after this answer.
    hearing.mAnswer = 9;
    for (int id : {gone->GetID(), deaf.GetID(), hearing.GetID()})
        sender.AddBroadcastTarget(id);
    // Deleted after its ID was listed, so the broadcast meets a dead target first and must go on
    // past it.
    gone.reset();
    // A receiver adds a target during the broadcast: it hears the next one.
    hearing.mOnMessage = [&sender, &late](int, void*) -> std::optional<int>
    {
        // Runs in the second broadcast too, where adding the same ID again changes nothing. The
        // first round keeps to the targets it started with.
        sender.AddBroadcastTarget(late.GetID());
        return std::nullopt;
    };
    sender.Broadcast(600, nullptr);
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{hearing.GetID()}));
    log.clear();
    sender.Broadcast(600, nullptr);
    EXPECT_EQ(Targets(log, 600), (std::vector<int>{hearing.GetID(), late.GetID()}));
}

TEST(Broadcasting, ACircularBroadcastIsDroppedAndTheOuterOneGoesOn)
{
    BrainWithWorld app;
    std::vector<SDelivery> log;
    Probe sender(70, nullptr);
    Probe echo(70, nullptr, &log), after(70, nullptr, &log);
    sender.AddBroadcastTarget(echo.GetID());
    sender.AddBroadcastTarget(after.GetID());
    int data = 1, other = 2;
    // The echo makes the sender broadcast again: the same data is circular,
    // other data is not.
    echo.mOnMessage = [&](int message, void* received) -> std::optional<int>
    {
        // Acts on the first data alone. The nested broadcast with other data comes back here as
        // well and would go on without end otherwise.
        if (message == 600 && received == &data)
        {
            sender.Broadcast(600, &data);
            sender.Broadcast(600, &other);
        }
        return std::nullopt;
    };
    TraceRecorder trace;
    sender.Broadcast(600, &data);
    EXPECT_TRUE(trace.Contains(L"Circular broadcasting ID: " + std::to_wstring(sender.GetID()) +
                               L" Message: 600 Size: 1"))
        << trace.Text();
    std::vector<std::pair<int, void*>> seen;
    for (const SDelivery& d : log)
        seen.emplace_back(d.target, d.data);
    // The nested broadcast with other data runs to its end, reaching both targets, before the
    // outer one goes on to its second target. The dropped one leaves no entry at all.
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<int, void*>>{
            {echo.GetID(), &data}, {echo.GetID(), &other}, {after.GetID(), &other}, {after.GetID(), &data}}));
}

TEST(Broadcasting, NestingDeeperThan100IsTracedAndStillDelivered)
{
    BrainWithWorld app;
    std::vector<std::unique_ptr<Probe>> chain;
    // The first object starts the chain and 102 others pass it on, which makes 103 broadcasts
    // inside one another before the last object is reached.
    for (int i = 0; i < 104; ++i)
        chain.push_back(std::make_unique<Probe>(70, nullptr));
    // Each link passes the broadcast on to the next one.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
    {
        chain[i]->AddBroadcastTarget(chain[i + 1]->GetID());
        Probe* link = chain[i].get();
        // The first object gets no handler, since it sends the broadcast itself and is nobody's
        // target.
        if (i > 0)
            link->mOnMessage = [link](int message, void*) -> std::optional<int>
            {
                link->Broadcast(message, link);
                return 0;
            };
    }
    int reached = 0;
    chain.back()->mOnMessage = [&reached](int, void*) -> std::optional<int>
    {
        ++reached;
        return 0;
    };
    TraceRecorder trace;
    chain.front()->Broadcast(600, nullptr);
    // The depth is reported but does not stop the delivery, and the last object is reached exactly
    // once.
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(trace.Contains(L"Broadcast depth reached 100!"));
}
