// The object base: IDs and the registry, the renumbering of objects read from
// a document, the base messages and tags, the debug description, deletion
// through the messenger and the temporary-objects holder.
#include "CAssertException.h"
#include "GFileIO.h"
#include "GMessenger.h"
#include "GStdObject.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "ObjectTreeDoubles.h"

#include "AssertionTesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <tuple>

namespace
{
// The registry's process-wide state, for the checks.
class Registry : public GStdObject
{
public:
    // Peeks at the counter without drawing from it, so a check can name the ID that the next
    // counted object will get while that number is free.
    static int Counter() { return sNextObjectID; }
    // Returned by value: the result is a snapshot that later changes to the table do not alter.
    static std::vector<IDPair> Pairs() { return sIDRemapTable; }
};

// Feeds the tags to an object that already exists and so already has an ID. An ID tag in the text
// therefore replaces that ID or is turned down; it does not create one.
void ReadInto(GStdObject& object, const std::wstring& text)
{
    // Called on every use, here and in Written, so that no test depends on another one having run
    // first.
    GFileIO::InitTagTypes();
    std::wistringstream in(text);
    GFileIO reader(in, 0, std::wstring());
    object.ReadFromFile(reader);
}

// The stream is built inside the call and so starts with the global locale of that moment, which
// the locale test relies on.
std::wstring Written(GStdObject& object)
{
    GFileIO::InitTagTypes();
    std::wostringstream out;
    object.WriteToXDUDStream(out);
    return out.str();
}

// Matches the writer's form, with a space after the number: 105 gives <ID>105 </ID> and a newline.
std::wstring IDTag(int id)
{
    return L"<ID>" + std::to_wstring(id) + L" </ID>\n";
}

// A user locale with a decimal comma and digit grouping.
class CommaPunct : public std::numpunct<wchar_t>
{
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The character with value 3 means groups of three digits, repeated to the left: a stream that
    // used this facet would write 123456 as 123.456.
    std::string do_grouping() const override { return "\3"; }
};

// (target, message, pair) of each delivery: the data pointers differ per run.
std::vector<std::tuple<int, int, GStdObject::IDPair>> Summary(const std::vector<SDelivery>& log)
{
    std::vector<std::tuple<int, int, GStdObject::IDPair>> summary;
    for (const SDelivery& d : log)
        summary.emplace_back(d.target, d.message, d.pair);
    return summary;
}

// Objects made first in a run: (type, expected ID).
bool FirstIDsOfARunAreAsExpected()
{
    // The row order matters. Types 70, 16 and 68 draw 100, 101 and 102, while 6, 13 and 14 sit
    // between them and use up no number.
    const std::pair<int, int> expected[] = {{70, 100}, {16, 101}, {6, 6}, {13, 13}, {14, 14}, {68, 102}};
    std::vector<std::unique_ptr<GStdObject>> objects;
    bool ok = true;
    for (const auto& [type, id] : expected)
    {
        // The vector keeps each object alive until the function returns, so no entry is released
        // while later IDs are being handed out.
        objects.push_back(std::make_unique<GStdObject>(type, nullptr));
        ok = ok && objects.back()->GetID() == id;
    }
    return ok;
}

} // namespace

// --- IDs and the registry ---

TEST(ObjectIDs, ARunCountsFrom100AndSingleInstanceObjectsTakeTheirTypeCode)
{
    // A new process: nothing has drawn from the counter yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program again for the child process, so its counter is
    // fresh even if earlier tests in this process drew IDs. The result comes back as the exit
    // code, and _Exit leaves without running static destructors.
    EXPECT_EXIT(std::_Exit(FirstIDsOfARunAreAsExpected() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(ObjectIDs, TheRegistryAnswersForLiveObjectsOnly)
{
    GStdObject set(65, nullptr);
    auto column = std::make_unique<GStdObject>(68, &set);
    EXPECT_EQ(column->GetID(), set.GetID() + 1);
    EXPECT_EQ(column->GetParent(), &set);
    EXPECT_EQ(column->GetParentID(), set.GetID());
    EXPECT_EQ(set.GetParentID(), 0);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(set.GetID()), &set);
    EXPECT_EQ(GStdObject::GetTypeFromID(column->GetID()), 68);

    const int gone = column->GetID();
    column.reset();
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(gone), nullptr);
    EXPECT_EQ(GStdObject::GetTypeFromID(gone), 0);
    // The result has one entry per requested ID, in request order: a dead ID gives a null entry
    // instead of being skipped, and a repeated ID is repeated.
    EXPECT_EQ(GStdObject::GetObjectPtrListFromIDs({set.GetID(), gone, set.GetID()}),
              (std::list<GStdObject*>{&set, nullptr, &set}));
    EXPECT_TRUE(GStdObject::GetObjectPtrListFromIDs({}).empty());

    // A single-instance object always takes its entry; the older one leaving
    // does not remove the newer one's.
    auto older = std::make_unique<GStdObject>(5, nullptr);
    // Both objects use ID 5, so the second construction replaces the first one's entry. The older
    // object's destructor must then check that the entry is still its own before it clears it.
    GStdObject newer(5, nullptr);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(5), &newer);
    older.reset();
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(5), &newer);
}

TEST(ObjectIDs, ATakenIDGivesAFreshOneAndARemapPair)
{
    GStdObject::BeginIDRemapping(); // no brain: only empties the table
    GStdObject holder(70, nullptr);
    GStdObject reader(70, nullptr);
    // Taken before the collision, because SetID draws the replacement number from the counter.
    // With holder 100 and reader 101, reader moves to 102 and the pair is {100, 102}.
    const int fresh = Registry::Counter();
    reader.SetID(holder.GetID());
    EXPECT_EQ(reader.GetID(), fresh);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(holder.GetID()), &holder);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(fresh), &reader);
    EXPECT_EQ(Registry::Pairs(), (std::vector<GStdObject::IDPair>{{holder.GetID(), fresh}}));
    EXPECT_EQ(GStdObject::GetRemappedID(holder.GetID()), fresh);
    EXPECT_EQ(GStdObject::GetRemappedID(fresh), fresh) << "not renumbered: the ID itself";

    // The last pair for an old ID wins.
    GStdObject second(70, nullptr);
    // This collides with holder as well, so the table now has two pairs with the same old ID and
    // the lookup has to prefer the later one.
    second.SetID(holder.GetID());
    EXPECT_EQ(GStdObject::GetRemappedID(holder.GetID()), second.GetID());

    // A free ID is taken as it is and the old entry is released.
    const int free = Registry::Counter() + 1000;
    // The request is met exactly, so there is nothing to mend and the table stays at two pairs.
    reader.SetID(free);
    EXPECT_EQ(reader.GetID(), free);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(fresh), nullptr);
    EXPECT_EQ(Registry::Pairs().size(), 2u);

    // A single-instance object takes even a held ID.
    GStdObject world(6, nullptr);
    world.SetID(holder.GetID());
    EXPECT_EQ(world.GetID(), holder.GetID());
    EXPECT_EQ(Registry::Pairs().size(), 2u);
    // Puts the object back under its type code before the counter checks below.
    world.SetID(6);

    // The counter only grows, and passes over IDs that were taken without it.
    GStdObject squatter(70, nullptr);
    const int counter = Registry::Counter();
    GStdObject::RaiseNextObjectID(counter - 1);
    EXPECT_EQ(Registry::Counter(), counter);
    // Takes a number just ahead of the counter without moving the counter itself. With the counter
    // at 200, squatter holds 201, the next object gets 200 and the one after it has to skip to
    // 202.
    squatter.SetID(counter + 1);
    // The two are constructed from left to right, which the expected IDs depend on.
    GStdObject next(70, nullptr), after(70, nullptr);
    EXPECT_EQ(next.GetID(), counter);
    EXPECT_EQ(after.GetID(), counter + 2);
    EXPECT_EQ(Registry::Pairs().size(), 2u) << "construction records no pairs";

    // Ending the renumbering empties the table, and from then on an old ID maps to itself again.
    GStdObject::EndIDRemapping();
    EXPECT_TRUE(Registry::Pairs().empty());
    EXPECT_EQ(GStdObject::GetRemappedID(holder.GetID()), holder.GetID());
}

TEST(ObjectIDs, ReadIDsKeepFreeValuesAndNeverOverflowTheCounter)
{
    GStdObject::BeginIDRemapping();
    GStdObject holder(70, nullptr);
    const int free = Registry::Counter() + 500;

    GStdObject keeper(70, nullptr);
    // Reading an ID, unlike a plain SetID, also raises the counter past it, so objects made later
    // do not run into the IDs of a document.
    ReadInto(keeper, IDTag(free));
    EXPECT_EQ(keeper.GetID(), free);
    EXPECT_EQ(Registry::Counter(), free + 1) << "raised past the ID read";

    GStdObject collider(70, nullptr);
    // Read after the counter was raised, so the replacement expected here is at least free + 1.
    const int fresh = Registry::Counter();
    ReadInto(collider, IDTag(holder.GetID()));
    EXPECT_EQ(collider.GetID(), fresh);
    EXPECT_EQ(Registry::Pairs(), (std::vector<GStdObject::IDPair>{{holder.GetID(), fresh}}));

    // Out of range: the object keeps the fresh ID it was made with. A large
    // written ID is still mended where others refer to it; 0 is no ID at all.
    struct Case
    {
        // The raw text between the tags, including the trailing space where there is one. The flag
        // tells whether a pair from the written number to the kept ID is expected.
        std::wstring content;
        bool recorded;
    };
    // The last two values fit an int and can be the old half of a pair; 1073741824 is 0x40000000,
    // the first value that is too large. 99999999999 does not fit a 32-bit int, so there is no
    // usable old ID to record.
    const Case cases[] = {{L"0 ", false},        {L"-7 ", false},          {L"", false},
                          {L"abc ", false},      {L"99999999999 ", false}, {L"2147483647 ", true},
                          {L"1073741824 ", true}};
    for (const Case& c : cases)
    {
        // Empties the table on each pass, so the pairs checked below come from this case alone.
        GStdObject::BeginIDRemapping();
        GStdObject odd(70, nullptr);
        const int made = odd.GetID();
        ReadInto(odd, L"<ID>" + c.content + L"</ID>\n");
        EXPECT_EQ(odd.GetID(), made) << c.content;
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(made), &odd);
        // Raising the counter past 2147483647 would overflow an int. The counter has to stay below
        // the limit even after such a value was read.
        EXPECT_LT(Registry::Counter(), 0x40000000) << c.content;
        if (c.recorded)
            EXPECT_EQ(Registry::Pairs(), (std::vector<GStdObject::IDPair>{
                                             {GTextUtils::ConvertStringToInteger(c.content), made}}));
        else
            EXPECT_TRUE(Registry::Pairs().empty()) << c.content;
    }
    // A single-instance object stays under its type code.
    GStdObject world(6, nullptr);
    ReadInto(world, IDTag(0));
    EXPECT_EQ(world.GetID(), 6);
    GStdObject::EndIDRemapping();
}

TEST(ObjectIDs, ADocumentCannotTakeOverTheIDsOfOtherObjects)
{
    GStdObject::BeginIDRemapping();
    // A single-instance object keeps its fixed ID whatever the document says.
    GStdObject world(6, nullptr);
    GStdObject column(68, nullptr);
    // Covers two single-instance codes that are not its own, a number from the counted range and
    // the ID of a live object. All are ignored, and no pair is recorded because the object was not
    // renumbered.
    for (int written : {5, 9, 150, column.GetID()})
    {
        ReadInto(world, IDTag(written));
        EXPECT_EQ(world.GetID(), 6) << written;
    }
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(6), &world);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(column.GetID()), &column);
    EXPECT_TRUE(Registry::Pairs().empty());

    // A counted object that reads an ID of the single-instance range, or one
    // that a live object of another kind holds, keeps the ID it was made
    // with; references to the written ID follow it.
    const int written[] = {1, 6, 9, 15, column.GetID()};
    for (int id : written)
    {
        GStdObject::BeginIDRemapping();
        auto graph = std::make_unique<GStdObject>(70, nullptr);
        const int made = graph->GetID();
        // The last ID in the list belongs to an object of type 68 while graph has type 70. Graph
        // then keeps its own number, whereas in the test above a collision between two objects of
        // type 70 drew a new one.
        ReadInto(*graph, IDTag(id));
        EXPECT_EQ(graph->GetID(), made) << id;
        EXPECT_EQ(Registry::Pairs(), (std::vector<GStdObject::IDPair>{{id, made}})) << id;
        // An object of the single-instance type made later does not push it
        // out of the registry.
        GStdObject replay(9, nullptr);
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(made), graph.get()) << id;
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(9), &replay);
        // Destroying graph may release only the entry under its own number. The pass with 9 is the
        // critical one: had graph taken that ID, it and replay would compete for one entry.
        graph.reset();
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(9), &replay) << id;
    }
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(6), &world);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(column.GetID()), &column);
    GStdObject::EndIDRemapping();
}

// --- Renumbering through the brain ---

TEST(ObjectIDs, RenumberingMendsReferencesInTheSpecifiedOrder)
{
    // Declared before the brain, so it is destroyed after it: the probes in the tree hold pointers
    // to this log.
    std::vector<SDelivery> log;
    BrainWithWorld app;
    Probe* column = Probe::MakeChild(&app.World(), 68, &log);
    Probe* graph = Probe::MakeChild(&app.World(), 70, &log);
    // Graph and table listen to the same column and differ in this flag alone, which decides
    // whether message 558 adds the copy to their targets.
    graph->mFollowsCopies = true;
    graph->AddBroadcastTarget(column->GetID());
    Probe* table = Probe::MakeChild(&app.World(), 70, &log); // listens, but not to copies
    table->AddBroadcastTarget(column->GetID());
    for (Probe* p : {column, graph, table})
        p->mLogged = {36, 557, 558, 559, 47, 52};

    // Tags every object present at this point. That is how the end of the renumbering tells older
    // objects from those that were read in between, which stay untagged.
    GStdObject::BeginIDRemapping();
    for (GStdObject* object : {static_cast<GStdObject*>(column), static_cast<GStdObject*>(graph),
                               static_cast<GStdObject*>(table), static_cast<GStdObject*>(&app.World())})
        EXPECT_TRUE(object->IsTagged());
    // Tagging was itself delivered as messages that the probes log, so those rows are dropped
    // before the part under test.
    log.clear();

    // A pasted copy of the column, written under the column's ID, and a
    // meter written to listen to that copy.
    auto* copy = new Probe(68, &app.World(), &log);
    auto* meter = new Probe(70, &app.World(), &log);
    // Without the same filter the rows of the two new probes would differ from the expected list.
    copy->mLogged = meter->mLogged = column->mLogged;
    // The copy goes in before the meter, and both come after column, graph and table. The expected
    // rows follow this order of children.
    app.World().InsertObject(copy, 0, false);
    app.World().InsertObject(meter, 0, false);
    // The column is alive and of the same type, so the copy gets a fresh ID and the pair {c, n} is
    // recorded.
    ReadInto(*copy, IDTag(column->GetID()));
    // Computed after the copy was read, since that read draws from the counter. The number is
    // free, so the meter keeps it and adds no second pair.
    const int meterID = Registry::Counter() + 10;
    // The target is still the column's ID as written. It is 557 that later turns it into the
    // copy's ID.
    ReadInto(*meter,
             IDTag(meterID) + L"<BroadcastTo>1 " + std::to_wstring(column->GetID()) + L" </BroadcastTo>\n");
    const int c = column->GetID(), n = copy->GetID();
    ASSERT_NE(n, c);
    EXPECT_EQ(meter->GetID(), meterID);
    EXPECT_EQ(GStdObject::GetRemappedID(c), n);

    GStdObject::EndIDRemapping();
    const GStdObject::IDPair pair{c, n};
    // Stands for deliveries that carry no pair.
    const GStdObject::IDPair none{};
    using Row = std::tuple<int, int, GStdObject::IDPair>;
    const int g = graph->GetID(), t = table->GetID();
    // 557 reaches the untagged objects; 558 the tagged ones, the world among
    // them, which as a container passes it on to all its children first.
    std::vector<Row> expected = {{n, 557, pair}, {meterID, 557, pair}, {c, 558, pair},       {g, 558, pair},
                                 {t, 558, pair}, {n, 558, pair},       {meterID, 558, pair}, {c, 558, pair},
                                 {g, 558, pair}, {t, 558, pair}};
    // Once the pair is dealt with, each of these messages goes to all five children before the
    // next one starts. Message 36 comes first and clears the tags, as checked below.
    for (int message : {36, 559, 47, 52})
        for (int id : {c, g, t, n, meterID})
            expected.emplace_back(id, message, none);
    EXPECT_EQ(Summary(log), expected);

    EXPECT_EQ(meter->GetBroadcastToVector(), (std::vector<int>{n})) << "the new object mends its reference";
    // The graph receives 558 twice, once through the world and once directly, but n is listed a
    // single time: adding a target that is already there changes nothing.
    EXPECT_EQ(graph->GetBroadcastToVector(), (std::vector<int>{c, n})) << "a listener that follows copies";
    EXPECT_EQ(table->GetBroadcastToVector(), (std::vector<int>{c}));
    for (GStdObject* object : {static_cast<GStdObject*>(column), static_cast<GStdObject*>(copy),
                               static_cast<GStdObject*>(meter), static_cast<GStdObject*>(&app.World())})
        EXPECT_FALSE(object->IsTagged());
    EXPECT_TRUE(Registry::Pairs().empty());
}

TEST(ObjectIDs, Message558AddsTheCopyOnlyWhenEveryConditionHolds)
{
    // No renumbering runs here: 558 is sent straight to a listener, so each condition can be
    // broken on its own.
    GStdObject old(68, nullptr), copy(68, nullptr), other(68, nullptr);
    auto gone = std::make_unique<GStdObject>(68, nullptr);
    // The number stays dead for the rest of the test, because the counter only grows and does not
    // hand it out again.
    const int goneID = gone->GetID();
    gone.reset();
    struct Case
    {
        const char* what;
        bool follows;
        std::vector<int> targets;
        GStdObject::IDPair pair;
        std::vector<int> after;
    };
    // The first row meets every condition and each later row breaks one. The last column is the
    // target list expected afterwards.
    const Case cases[] = {
        {"all hold", true, {old.GetID()}, {old.GetID(), copy.GetID()}, {old.GetID(), copy.GetID()}},
        {"class does not follow copies", false, {old.GetID()}, {old.GetID(), copy.GetID()}, {old.GetID()}},
        {"not a listener of the old object",
         true,
         {other.GetID()},
         {old.GetID(), copy.GetID()},
         {other.GetID()}},
        {"old object gone", true, {goneID}, {goneID, copy.GetID()}, {goneID}},
        {"old ID 0", true, {old.GetID()}, {0, copy.GetID()}, {old.GetID()}},
    };
    for (const Case& c : cases)
    {
        Probe listener(70, nullptr);
        listener.mFollowsCopies = c.follows;
        for (int id : c.targets)
            listener.AddBroadcastTarget(id);
        // A message takes its data as a pointer to non-const, and the table row is const, so the
        // handler gets a local copy.
        GStdObject::IDPair pair = c.pair;
        TraceRecorder trace;
        EXPECT_EQ(listener.Message(558, &pair), 0);
        EXPECT_EQ(listener.GetBroadcastToVector(), c.after) << c.what;
        // An old ID of 0 counts as having no pair and makes the handler write the debug
        // description. The other refusals leave no such text.
        EXPECT_EQ(trace.Contains(L" ID: " + std::to_wstring(listener.GetID())), c.pair.first == 0) << c.what;
    }
    Probe listener(70, nullptr);
    TraceRecorder trace;
    listener.Message(558, nullptr);
    EXPECT_TRUE(trace.Contains(L"Broadcast Enabled")) << "no pair: the description instead";
}

// --- Base messages ---

TEST(BaseMessages, FlagsCountsAndCollections)
{
    GStdObject object(70, nullptr);
    bool on = true, off = false;
    EXPECT_EQ(object.GetBroadcastCount(), 0) << "suspended until a derived constructor raises it";

    EXPECT_EQ(object.Message(36, &on), 0);
    EXPECT_TRUE(object.IsTagged());
    object.Message(36, nullptr);
    EXPECT_TRUE(object.IsTagged()) << "no data: unchanged";
    std::vector<GStdObject*> untagged, tagged;
    // Messages 41 and 42 append the object to the caller's vector if its tag state fits. The same
    // untagged vector is used again further down, which works because this call leaves it empty.
    object.Message(41, &untagged);
    object.Message(42, &tagged);
    EXPECT_TRUE(untagged.empty());
    EXPECT_EQ(tagged, (std::vector<GStdObject*>{&object}));
    object.Message(36, &off);
    object.Message(41, &untagged);
    EXPECT_EQ(untagged, (std::vector<GStdObject*>{&object}));
    EXPECT_EQ(object.Message(41, nullptr), 0);

    object.Message(37, &off);
    EXPECT_FALSE(object.IsWriteOn());
    object.Message(44, &off);
    EXPECT_FALSE(object.IsVisible());
    object.Message(44, &on);
    EXPECT_TRUE(object.IsVisible());

    // Each count is the value after its message, starting from 0, so the rows cannot be reordered:
    // 48 raises to 1 and 2, 49 lowers to 1, 50 leaves 1, and 49 lowers to 0.
    for (const auto& [message, count] :
         std::vector<std::pair<int, int>>{{48, 1}, {48, 2}, {49, 1}, {50, 1}, {49, 0}})
    {
        EXPECT_EQ(object.Message(message, nullptr), 0);
        EXPECT_EQ(object.GetBroadcastCount(), count) << message;
    }

    // The numbers need not belong to live objects, since adding a target does not look it up. The
    // repeated 500 and the null data leave the list as it is.
    int a = 500, b = 501;
    object.Message(45, &a);
    object.Message(45, &b);
    object.Message(45, &a);
    object.Message(45, nullptr);
    EXPECT_EQ(object.GetBroadcastToVector(), (std::vector<int>{500, 501}));
    object.Message(46, &a);
    object.Message(46, nullptr);
    EXPECT_EQ(object.GetBroadcastToVector(), (std::vector<int>{501}));
    // Replaces 501 by the object's own ID, a target certain to be registered when message 47 goes
    // over the list.
    GStdObject::IDPair pair{501, object.GetID()};
    object.Message(557, &pair);
    EXPECT_EQ(object.GetBroadcastToVector(), (std::vector<int>{object.GetID()}));
    object.Message(47, nullptr);
    EXPECT_EQ(object.GetBroadcastToVector(), (std::vector<int>{object.GetID()})) << "a live target stays";

    // These get null data and must neither fail on it nor give an answer; 9999 checks a number
    // outside the listed groups.
    for (int message : {40, 43, 51, 52, 53, 54, 55, 56, 552, 553, 554, 555, 559, 560, 9999})
        EXPECT_EQ(object.Message(message, nullptr), 0) << message;
}

TEST(BaseMessages, WriteOnAndVisibleNeedTheirData)
{
    // Here null data is a broken precondition and raises an assertion, while messages 36, 41, 45
    // and 46 accept it and do nothing.
    GStdObject object(70, nullptr);
    EXPECT_ASSERTION(object.Message(37, nullptr), "GStdObject::Message");
    EXPECT_ASSERTION(object.Message(44, nullptr), "GStdObject::Message");
}

TEST(BaseMessages, TaggedObjectsAnnounceThemselvesOnce)
{
    BrainWithWorld app;
    std::vector<SDelivery> log;
    Probe listener(70, nullptr, &log);
    GStdObject object(70, nullptr);
    object.AddBroadcastTarget(listener.GetID());
    object.Message(556, nullptr);
    EXPECT_TRUE(log.empty()) << "untagged: nothing";
    bool on = true;
    object.Message(36, &on);
    object.Message(556, nullptr);
    // Stops the test when nothing was delivered, because the lines below index the log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, 552);
    EXPECT_EQ(log[0].data, &object);
    EXPECT_FALSE(object.IsTagged());
    // The object started at 0, where broadcasts are suspended. Message 556 raises the count to let
    // 552 out, and the count stays raised.
    EXPECT_EQ(object.GetBroadcastCount(), 1);
}

TEST(BaseMessages, AReceiverOf552MayDeleteTheObjectThatAnnouncesItself)
{
    // Under AddressSanitizer a write to the deleted object is reported.
    BrainWithWorld app;
    Probe killer(70, nullptr);
    // An empty optional means the hook does not deal with the message; a value is its answer.
    killer.mOnMessage = [](int message, void* data) -> std::optional<int>
    {
        if (message != 552)
            return std::nullopt;
        // The announcing object is still inside its own Message call at this point. Its handler
        // must have cleared the tag and settled the count before it broadcasts, and may touch no
        // member afterwards.
        delete static_cast<GStdObject*>(data);
        return 0;
    };
    // Allocated without a smart pointer because the receiver deletes it; a second owner would
    // delete it again.
    auto* tagged = new GStdObject(70, nullptr);
    tagged->AddBroadcastTarget(killer.GetID());
    bool on = true;
    tagged->Message(36, &on);
    // Saved up front: the pointer dangles after 556, so the check has to go through the registry.
    const int taggedID = tagged->GetID();
    tagged->Message(556, nullptr);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(taggedID), nullptr);

    // The end tag of an object read with a count of two is announced.
    auto* read = new GStdObject(70, nullptr);
    // Reading lowers the count by one around each tag. From 2 it falls to 1, which still lets the
    // announcement through; from 1 it would fall to 0 and nothing would be sent.
    read->SetBroadcastCount(2);
    read->AddBroadcastTarget(killer.GetID());
    const int readID = read->GetID();
    // The end tag comes last, as the object is gone once it has been announced and could take no
    // further tag.
    ReadInto(*read, L"<Visible>0</Visible>\n</Page>\n");
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(readID), nullptr);
}

// --- Base tags ---

TEST(BaseTags, WriteExactlyAndReadBack)
{
    auto writer = std::make_unique<GStdObject>(70, nullptr);
    GStdObject first(70, nullptr), second(70, nullptr);
    auto dead = std::make_unique<GStdObject>(70, nullptr);
    // Fixed numbers make the written text exact. The assertions below stop the test if one of them
    // was taken and a fresh ID was given instead.
    writer->SetID(105);
    first.SetID(110);
    second.SetID(111);
    ASSERT_EQ(writer->GetID(), 105);
    ASSERT_EQ(first.GetID(), 110);
    ASSERT_EQ(second.GetID(), 111);
    // The targets are added as dead, 111, 110 but written as 110 111: the writer leaves out
    // targets that no longer exist, counts the remaining ones and puts them in ascending order.
    writer->AddBroadcastTarget(dead->GetID());
    writer->AddBroadcastTarget(111);
    writer->AddBroadcastTarget(110);
    dead.reset();

    const std::wstring text = L"<ID>105 </ID>\n<BroadcastTo>2 110 111 </BroadcastTo>\n<Visible>1</Visible>\n";
    EXPECT_EQ(Written(*writer), text);
    writer->SetVisible(false);
    writer->SetWriteOn(false); // the base writer does not consult it
    EXPECT_EQ(Written(*writer),
              L"<ID>105 </ID>\n<BroadcastTo>2 110 111 </BroadcastTo>\n<Visible>0</Visible>\n");
    writer->RemoveBroadcastTarget(110);
    writer->RemoveBroadcastTarget(111);
    // No live object has this ID, so the list in memory has an entry while the written count is 0.
    writer->AddBroadcastTarget(987654321);
    EXPECT_EQ(Written(*writer), L"<ID>105 </ID>\n<BroadcastTo>0 </BroadcastTo>\n<Visible>0</Visible>\n");
    // Releases 105. While the writer lived, the reader would collide with it and end up under a
    // fresh ID.
    writer.reset();

    GStdObject reader(70, nullptr);
    // The count covers the repeated 110, so three numbers are read and two targets remain.
    ReadInto(reader, L"<ID>105 </ID>\n<BroadcastTo>3 110 111 110 </BroadcastTo>\n<Visible>0</Visible>\n");
    EXPECT_EQ(reader.GetID(), 105);
    EXPECT_EQ(reader.GetBroadcastToVector(), (std::vector<int>{110, 111}));
    EXPECT_FALSE(reader.IsVisible());
    ReadInto(reader, L"<Visible>1</Visible>\n");
    EXPECT_TRUE(reader.IsVisible());
    ReadInto(reader, L"<Visible>yes</Visible>\n");
    EXPECT_FALSE(reader.IsVisible()) << "only 1 is visible";
}

TEST(BaseTags, NumbersIgnoreTheUserLocale)
{
    // The call returns the locale it replaces, kept here for restoring it. The new locale object
    // owns the facet and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    {
        // Six-digit IDs are long enough for grouping to show: 123456 would come out as 123.456 if
        // the user locale were used.
        GStdObject writer(70, nullptr), target(70, nullptr);
        writer.SetID(123456);
        target.SetID(234567);
        writer.AddBroadcastTarget(234567);
        EXPECT_EQ(Written(writer),
                  L"<ID>123456 </ID>\n<BroadcastTo>1 234567 </BroadcastTo>\n<Visible>1</Visible>\n");
    }
    // A failed EXPECT does not leave the function, so the process-wide locale is restored after a
    // mismatch too.
    std::locale::global(previous);
}

TEST(BaseTags, ReadingATagBroadcastsNothing)
{
    BrainWithWorld app;
    std::vector<SDelivery> log;
    Probe listener(70, nullptr, &log);
    Probe object(70, nullptr); // count 1: it broadcasts
    object.AddBroadcastTarget(listener.GetID());
    // A block with the object's end tag: nothing is announced while it reads.
    ReadInto(object, L"<Visible>0</Visible>\n</Page>\n");
    // The count falls from 1 to 0 while a tag is read, which silences the listener, and returns to
    // 1 afterwards.
    EXPECT_EQ(object.GetBroadcastCount(), 1) << "lowered and raised around each tag";
    EXPECT_TRUE(log.empty());
}

// --- Debug description ---

TEST(DebugDescription, NamesTypesTargetsAndParent)
{
    GStdObject set(65, nullptr);
    Probe column(68, &set);
    GStdObject page(69, nullptr);
    auto gone = std::make_unique<GStdObject>(70, nullptr);
    const int goneID = gone->GetID();
    gone.reset();
    // One live and one dead target, to show both forms: type name with ID, and NULL object with
    // the ID that was stored.
    column.AddBroadcastTarget(page.GetID());
    column.AddBroadcastTarget(goneID);
    bool on = true;
    column.Message(36, &on);

    TraceRecorder trace;
    column.Message(57, nullptr);
    const std::wstring text = trace.Text();
    const std::wstring head =
        GStdObject::GetStdTypeName(68) + L" ID: " + std::to_wstring(column.GetID()) + L" Address: ";
    // Besides checking the head, this guards the substr below, which throws when the text is
    // shorter than the head. The address differs per run and is therefore rebuilt from the object
    // itself, in uppercase hex without a prefix.
    ASSERT_EQ(text.substr(0, head.size()), head);
    std::wostringstream address;
    address << std::hex << std::uppercase << reinterpret_cast<std::uintptr_t>(&column);
    const std::wstring rest =
        address.str() + L"\n" + L"    Broadcast Enabled: 1 Tagged 1 WriteOn 1 Visible 1\n" +
        L" Broadcasting to:" + GStdObject::GetStdTypeName(69) + L"(" + std::to_wstring(page.GetID()) +
        L") NULL object (" + std::to_wstring(goneID) + L") \n    Tagged 1\n    Parent " +
        GStdObject::GetStdTypeName(65) + L" (" + std::to_wstring(set.GetID()) + L")\n";
    EXPECT_EQ(text.substr(head.size()), rest);

    TraceRecorder plain;
    // Called directly, this gives the same kind of description as message 57. The set has no
    // parent, so the Parent line is missing.
    set.DebugTrace();
    EXPECT_NE(plain.Text().find(L"Broadcast Enabled: 0 Tagged 0 WriteOn 1 Visible 1\n\n"), std::wstring::npos)
        << "an empty target list leaves an empty line";
    EXPECT_EQ(plain.Text().find(L"Parent"), std::wstring::npos);
}

// --- Deletion ---

TEST(Deletion, DeleteSelfIsDeliveredThroughTheQueue)
{
    // The queue is shared by the whole process; records left by another test would upset the count
    // of one below.
    GMessenger::ClearPendingMessages();
    Probe parent(65, nullptr);
    Probe* child = Probe::MakeChild(&parent, 68);
    const int childID = child->GetID();
    // Message 39 queues message 38 for the parent, with the child's ID as data. The child cannot
    // be deleted right away because its own handler is still running.
    EXPECT_EQ(child->Message(39, nullptr), 0);
    ASSERT_EQ(GMessenger::sPendingMessages.size(), 1u);
    // A reference into the queue, valid only until the delivery below empties it.
    const SPendingMessage& record = GMessenger::sPendingMessages.front();
    EXPECT_EQ(record.target, parent.GetID());
    EXPECT_EQ(record.message, 38);
    EXPECT_TRUE(record.ownsData);
    EXPECT_EQ(*static_cast<int*>(record.data), childID);
    EXPECT_EQ(record.function, "GStdObject::DeleteSelf");
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(childID), child) << "not inside the handler";

    // The parent now handles 38, looks up the child by the ID and deletes it, which also takes it
    // out of the list of children.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(childID), nullptr);
    EXPECT_EQ(parent.GetChildCount(), 0);

    // Without a parent there is nobody to delete the object.
    TraceRecorder trace;
    parent.DeleteSelf();
    EXPECT_TRUE(GMessenger::sPendingMessages.empty());
    EXPECT_TRUE(trace.Contains(L"without a parent"));
}

TEST(Deletion, Message38FindsDescendantsOnly)
{
    Probe root(65, nullptr);
    Probe* child = Probe::MakeChild(&root, 70);
    Probe* grandchild = Probe::MakeChild(child, 68);
    // Alive and registered, but not below root: being known to the registry is not enough to be
    // deleted.
    GStdObject stranger(68, nullptr);
    int id = stranger.GetID();
    EXPECT_EQ(root.Message(38, &id), 0);
    // Three answers are told apart: -1 for missing data, 0 for an ID that is no descendant, 1 for
    // a deletion.
    EXPECT_EQ(root.Message(38, nullptr), -1);
    id = grandchild->GetID();
    EXPECT_EQ(root.Message(38, &id), 1);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(id), nullptr);
    // The grandchild was found below child and removed from that list, although the message went
    // to root.
    EXPECT_EQ(child->GetChildCount(), 0);
}

// --- The temporary-objects holder ---

TEST(TemporaryObjects, HolderPassesMessagesToItsChildrenOnly)
{
    // Held by pointer so that the brain can be deleted before the test ends.
    auto app = std::make_unique<BrainWithWorld>();
    GTemporaryObjects* holder = app->Brain().GetTemporaryObjects();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetID(), 14);
    EXPECT_EQ(holder->GetParent(), &app->Brain());
    GTemporaryObjects* answered = nullptr;
    // The data is the address of a pointer, which the holder fills with itself.
    EXPECT_EQ(GMessenger::SendMessage(541, &answered), 0);
    EXPECT_EQ(answered, holder);
    EXPECT_EQ(GMessenger::SendMessage(541, nullptr), -1);

    std::vector<SDelivery> log;
    Probe* first = Probe::MakeChild(holder, 70, &log);
    Probe* second = Probe::MakeChild(holder, 70, &log);
    Probe* third = Probe::MakeChild(holder, 70, &log);
    second->mAnswer = 7;
    // The first child answers 0, so the message goes on to the second, whose 7 ends the round. The
    // third child does not see it.
    EXPECT_EQ(holder->Message(600, nullptr), 7);
    EXPECT_EQ(log.size(), 2u) << "stops at the first answer";
    EXPECT_EQ(log.back().target, second->GetID());

    // With the answer still at 7, message 36 would stop at the second child and the third would
    // stay untagged.
    second->mAnswer = 0;
    bool on = true;
    GMessenger::SendMessage(36, &on);
    EXPECT_FALSE(holder->IsTagged()) << "the holder runs no base handler for itself";
    EXPECT_TRUE(first->IsTagged() && second->IsTagged() && third->IsTagged());
    EXPECT_EQ(holder->GetBroadcastCount(), 0) << "it never broadcasts";

    // Deleting the brain deletes the holder and its children.
    const int thirdID = third->GetID();
    // The three child pointers dangle from here on, so the third child's ID was saved for the
    // check through the registry.
    app.reset();
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(thirdID), nullptr);
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(14), nullptr);
}
