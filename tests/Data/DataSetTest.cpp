// Data sets: unique object names, the message table, lookups by role, the
// queries of menus and dialogs, adding, copying and dropping data objects, the
// dialog's record and the curve-fit data set.
#include "DataTestSupport.h"

#include "GCalcColumnSource.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GRealPoint.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SDataBrowserSelection.h"
#include "SNameIDRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
// A brain with a data world and no data sets; sets and columns are made by
// the helpers.
class DataSets : public ::testing::Test
{
protected:
    // The tag types are set up before any object is made, and the world is inserted into the brain
    // so that code starting from the brain can reach it. mWorld is a shortcut to that same object.
    DataSets()
    {
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
    }

    // Several tests call this in a loop with one name. They work with the returned pointer, so the
    // name the world settles on does not matter to them.
    GDataSet* AddSet(const std::wstring& name) { return mWorld->CreateDataSet(name); }

    // A column linked as it is, without the data set's naming rules.
    static GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name, const std::wstring& matchTag = L"")
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        column->SetMatchTag(matchTag);
        // Inserting directly is what allows two columns of one data set to share a name, such as B
        // and B. CreateColumn would turn the second into B 2.
        dataSet->InsertObject(column, 0, false);
        return column;
    }

    // A column filled by a calculated-column source held by the holder.
    static GColumn* AddCalculatedColumn(GDataSet* dataSet, const std::wstring& name, GStdObject& holder)
    {
        GColumn* column = AddColumn(dataSet, name);
        auto* source = new GCalcColumnSource(&holder);
        holder.InsertObject(source, 0, false);
        // The column refers to its source by ID. No equation or output column is set, because the
        // tests using this helper need only a column that counts as computed.
        column->SetDataSourceID(source->GetID());
        return column;
    }

    // Gives the names in child order, so one comparison checks both which objects are there and
    // how they are arranged. The cast is unchecked: each child must be a data object.
    static std::vector<std::wstring> ChildNames(const GDataSet& dataSet)
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < dataSet.GetChildCount(); ++i)
            names.push_back(static_cast<GQZTData*>(dataSet.GetChildPtrFromIndex(i))->GetName());
        return names;
    }

    TestAppBrain mBrain;
    GDataWorld* mWorld;
};

// A model that records the messages offered to it and answers as told.
class RecordingModel : public GFunctionModel
{
public:
    // An answer of 0 means that the message was not answered, so a model made with the default
    // lets the data set go on to its next child.
    explicit RecordingModel(GStdObject* parent, int answer = 0) : GFunctionModel(parent), mAnswer(answer) {}
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        // Numbers from 900 up belong to the test and get the chosen answer. Lower ones keep the
        // behavior of a real model, whatever mAnswer says. The message is recorded first in both
        // cases.
        return message >= 900 ? mAnswer : GFunctionModel::Message(message, data);
    }
    int mAnswer;
    std::vector<int> mMessages;
};

TEST_F(DataSets, UniqueObjectNames)
{
    // The existing names are put in as columns; base and exclusion are the arguments of the call.
    struct Case
    {
        const char* what;
        std::vector<std::wstring> existing;
        std::wstring base, exclusion, expected;
    };
    // The counter starts at 2 and stops at the first free number: with A, A 2 and A 4 present, A
    // gives A 3. Bars are removed before the comparison, so a|b is tested as ab and, with ab
    // taken, becomes ab 2. The exclusion counts as free even if an object bears it: A is taken,
    // the next try is A 2, and that is accepted.
    const Case cases[] = {
        {"free base", {L"X"}, L"Temperature", L"", L"Temperature"},
        {"taken once", {L"Temperature"}, L"Temperature", L"", L"Temperature 2"},
        {"first free counter", {L"A", L"A 2", L"A 4"}, L"A", L"", L"A 3"},
        {"empty base", {}, L"", L"", L"Data Object"},
        {"empty base taken", {L"Data Object"}, L"", L"", L"Data Object 2"},
        {"separator dropped though free", {}, L"Run|Temp", L"", L"RunTemp"},
        {"every separator", {}, L"|a|b|", L"", L"ab"},
        {"separator dropped before the test", {L"ab"}, L"a|b", L"", L"ab 2"},
        {"exclusion keeps its name", {L"A"}, L"A", L"A", L"A"},
        {"exclusion met on the way", {L"A", L"A 2"}, L"A", L"A 2", L"A 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh data set for each case, since names are unique within one data set and leftovers
        // from the previous case would push the counter up.
        GDataSet* dataSet = AddSet(L"S");
        for (const std::wstring& name : c.existing)
            AddColumn(dataSet, name);
        // The call only works out a name; it adds no object and renames none.
        EXPECT_EQ(c.expected, dataSet->MakeUniqueDataObjectName(c.base, c.exclusion));
    }
}

TEST_F(DataSets, AddedColumnsGetUniqueNamesAndMatchingShortNames)
{
    GDataSet* dataSet = AddSet(L"Run");
    GColumn* first = dataSet->CreateColumn(L"Temperature");
    // The short name follows the counter: T was derived from Temperature, and Temperature 2 turns
    // it into T 2.
    GColumn* second = dataSet->CreateColumn(L"Temperature");
    // The last two arguments are locked and user editable, in that order, as the checks below
    // show.
    GColumn* third = dataSet->AddNewColumn(L"Temperature", L"Tc", L"°C", true, false);
    GColumn* defaulted = dataSet->AddNewDefaultColumn();
    EXPECT_EQ(L"Temperature", first->GetName());
    EXPECT_EQ(L"T", first->GetShortName());
    EXPECT_EQ(L"Temperature 2", second->GetName());
    EXPECT_EQ(L"T 2", second->GetShortName());
    EXPECT_EQ(L"Temperature 3", third->GetName());
    EXPECT_EQ(L"Tc", third->GetShortName()); // set after the unique name
    EXPECT_EQ(L"°C", third->GetUnits());
    EXPECT_TRUE(third->GetLocked());
    EXPECT_FALSE(third->GetUserEditable());
    EXPECT_EQ(L"Column", defaulted->GetName());
    // The IDs come in the order of creation, which is also the order of the children.
    EXPECT_EQ((std::vector<int>{first->GetID(), second->GetID(), third->GetID(), defaulted->GetID()}),
              dataSet->GetColumnIDs(true));
    EXPECT_EQ(dataSet, first->GetParent());

    // A name that loses its separator does not contain its old form: the
    // short name stays.
    GColumn* separated = dataSet->CreateColumn(L"Temperature|");
    // Without its bar the name is Temperature, and that name and the counters 2 and 3 are taken,
    // so 4 is the first free one. The short name T is now borne twice: short names need not be
    // unique.
    EXPECT_EQ(L"Temperature 4", separated->GetName());
    EXPECT_EQ(L"T", separated->GetShortName());
}

TEST_F(DataSets, TheLatestRunIsDrawnThick)
{
    GDataSet* latest = AddSet(L"Latest");
    // The flag is set before the column is created, because it is at creation that the column
    // takes over the thick lines.
    latest->SetLatest(true);
    GDataSet* stored = AddSet(L"Run");
    EXPECT_TRUE(latest->CreateColumn(L"X")->GetThickLines());
    EXPECT_FALSE(stored->CreateColumn(L"X")->GetThickLines());
}

TEST_F(DataSets, Message100FindsTheDataSetBeforeItsObjects)
{
    GDataSet* dataSet = AddSet(L"Run");
    // Shares its name with the data set, so the case named Run has two possible answers, and the
    // data set must win.
    GColumn* sameName = AddColumn(dataSet, L"Run");
    GColumn* other = AddColumn(dataSet, L"Y");
    struct Case
    {
        std::wstring name;
        int expected;
    };
    // The last two cases are misses. The comparison minds upper and lower case, so run does not
    // find Run.
    const Case cases[] = {
        {L"Run", dataSet->GetID()}, {L"Y", other->GetID()}, {L"Nobody", 1234}, {L"run", 1234}};
    for (const Case& c : cases)
    {
        SNameIDRecord record;
        // A preset value shows a miss: the message returns 0 whether or not it finds the name, and
        // on a miss it leaves the ID alone. A caller has to set the field beforehand to tell the
        // two apart.
        record.id = 1234;
        record.name = c.name;
        EXPECT_EQ(0, dataSet->Message(100, &record));
        EXPECT_EQ(c.expected, record.id) << GTextUtils::ConvertWideToNarrow(c.name);
    }
    // Were the two IDs equal, the first case above would prove nothing about which object was
    // chosen.
    EXPECT_NE(sameName->GetID(), dataSet->GetID());
}

TEST_F(DataSets, MessagesThatFillTextsOrRename)
{
    GDataSet* dataSet = AddSet(L"Run");
    dataSet->SetComments(L"windy day");
    // Messages 73 and 74 both give the name and 80 gives the comments. The old text is replaced,
    // not added to.
    for (int message : {73, 74, 80})
    {
        std::wstring text = L"old";
        EXPECT_EQ(0, dataSet->Message(message, &text));
        EXPECT_EQ(message == 80 ? L"windy day" : L"Run", text);
    }
    Listener listener;
    dataSet->AddBroadcastTarget(listener.GetID());
    std::wstring name = L"Run";
    EXPECT_EQ(0, dataSet->Message(116, &name)); // announced even when unchanged
    EXPECT_EQ(std::vector<int>{91}, listener.Messages());
    EXPECT_EQ(dataSet, listener.mReceived[0].second);
    name = L"Second";
    dataSet->Message(116, &name);
    EXPECT_EQ(L"Second", dataSet->GetName());
    // Message 116 reports a null argument with -1 and leaves the name unchanged. The messages in
    // the loop below raise an assertion instead, which is why 116 is not among them.
    EXPECT_EQ(-1, dataSet->Message(116, nullptr));
    EXPECT_EQ(L"Second", dataSet->GetName());
    for (int message : {73, 74, 77, 80, 100})
    {
        SCOPED_TRACE(message);
        EXPECT_ASSERTION(dataSet->Message(message, nullptr), "GDataSet::Message");
    }
}

TEST_F(DataSets, OtherMessagesGoToTheChildrenUntilOneAnswers)
{
    GDataSet* dataSet = AddSet(L"Run");
    // The children are asked in the order of insertion, so the one that answers 7 stands between a
    // silent one and one that must not be reached.
    auto* silent = new RecordingModel(dataSet, 0);
    auto* answering = new RecordingModel(dataSet, 7);
    auto* last = new RecordingModel(dataSet, 9);
    for (GStdObject* child : std::initializer_list<GStdObject*>{silent, answering, last})
        dataSet->InsertObject(child, 0, false);

    // The data set returns the child's answer as it is. The first child's 0 does not end the
    // search; the 7 does, and the third child is not asked.
    EXPECT_EQ(7, dataSet->Message(901, nullptr));
    EXPECT_EQ(std::vector<int>{901}, silent->mMessages);
    EXPECT_EQ(std::vector<int>{901}, answering->mMessages);
    EXPECT_TRUE(last->mMessages.empty());

    // Undo and redo stay with the data set; the trace goes on until an answer.
    for (RecordingModel* model : {silent, answering, last})
        model->mMessages.clear();
    // The first child would be the first to hear of a message passed on, so its empty list is
    // enough to show that 564 and 566 stopped at the data set.
    EXPECT_EQ(0, dataSet->Message(564, nullptr));
    EXPECT_EQ(0, dataSet->Message(566, nullptr));
    EXPECT_TRUE(silent->mMessages.empty());
    // Below 900 the recording models defer to the real model, whose 0 lets the trace run through
    // to the last child despite the answers of 7 and 9.
    EXPECT_EQ(0, dataSet->Message(57, nullptr));
    EXPECT_EQ(std::vector<int>{57}, silent->mMessages);
    EXPECT_EQ(std::vector<int>{57}, last->mMessages); // models answer 0 to 57

    // Without children the answer is 0.
    EXPECT_EQ(0, AddSet(L"Empty")->Message(901, nullptr));
}

TEST_F(DataSets, DebugTraceShowsTheFlagsThatAreSet)
{
    GDataSet* dataSet = AddSet(L"Run");
    dataSet->SetShowInDataBrowser(false);
    dataSet->SetFFT(true);
    dataSet->SetStoredRun(true);
    dataSet->SetPrediction(true); // not shown
    std::wostringstream traces;
    GUtils::SetDebugDumpStream(&traces);
    dataSet->DebugTrace();
    // The stream is a local variable, so the pointer to it is taken back before it goes out of
    // scope; later traces would otherwise write to a dead object.
    GUtils::SetDebugDumpStream(nullptr);
    // The line break in the expected text pins the end of the line, so a flag shown after
    // StoredRun would fail the test too. Hidden stands for the browser flag being false.
    EXPECT_NE(std::wstring::npos, traces.str().find(L"    Run (Hidden) (FFT) (StoredRun)\n"))
        << GTextUtils::ConvertWideToNarrow(traces.str());
}

TEST_F(DataSets, ColumnsByRole)
{
    struct Column
    {
        std::wstring name, tag;
    };
    // The four numbers are positions in columns, not IDs, because the IDs exist only once the
    // columns are made.
    struct Case
    {
        const char* what;
        std::vector<Column> columns;
        int timeOrEWE; // index of the expected column, -1: none
        int time;
        int rowIndex;
        int wavelength;
    };
    // A tag beats a name even when the named column comes first: N, tagged RowIndex, is chosen
    // over the earlier column named Row Index. The time or EWE lookup prefers a time column, then
    // an EWE tag, then the first column. So X tagged EWE1 loses to Time, and a lone Row Index
    // column is still returned by it. The time lookup has no such fallback.
    const Case cases[] = {
        {"no columns", {}, -1, -1, -1, -1},
        {"falls back to the first column", {{L"X", L""}, {L"Y", L""}}, 0, -1, -1, -1},
        {"an events-with-entry column", {{L"X", L""}, {L"Entry", L"EWE1"}}, 1, -1, -1, -1},
        {"named time", {{L"X", L"EWE1"}, {L"Time", L""}}, 1, 1, -1, -1},
        {"the time tag beats the name", {{L"Time", L""}, {L"Clock", L"Time"}}, 1, 1, -1, -1},
        {"row index by tag or name",
         {{L"X", L""}, {L"Row Index", L""}, {L"N", L"RowIndex"}, {L"W", L"Wavelength"}},
         0,
         -1,
         2,
         3},
        {"row index by name", {{L"Row Index", L""}}, 0, -1, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GDataSet* dataSet = AddSet(L"S");
        std::vector<int> ids;
        for (const Column& column : c.columns)
            ids.push_back(AddColumn(dataSet, column.name, column.tag)->GetID());
        // Turns a position into the ID expected from the lookup; -1 becomes 0, the answer for no
        // such column.
        auto id = [&](int index) { return index < 0 ? 0 : ids[static_cast<std::size_t>(index)]; };
        EXPECT_EQ(id(c.timeOrEWE), dataSet->GetTimeOrEWEColumnID());
        EXPECT_EQ(id(c.time), dataSet->GetTimeColumnID());
        EXPECT_EQ(id(c.rowIndex), dataSet->GetRowIndexColumnID());
        EXPECT_EQ(id(c.wavelength), dataSet->GetWavelengthColumnID());
    }
}

TEST_F(DataSets, LookupsAmongTheChildren)
{
    GDataSet* dataSet = AddSet(L"S");
    // The model is inserted before the column of the same name, so a lookup by name meets it
    // first.
    auto* model = new GFunctionModel(dataSet);
    model->SetName(L"Fit", false);
    dataSet->InsertObject(model, 0, false);
    GColumn* column = AddColumn(dataSet, L"Fit"); // a column named like the model
    GColumn* position = AddColumn(dataSet, L"Position");
    position->SetUnits(L"m");
    GDataSet* other = AddSet(L"T");
    GColumn* elsewhere = AddColumn(other, L"Elsewhere");

    EXPECT_EQ(model, dataSet->GetDataObject(model->GetID()));
    // An ID of the right data set but the wrong type gives null, not a pointer to be cast.
    EXPECT_EQ(nullptr, dataSet->GetColumn(model->GetID()));
    EXPECT_EQ(model, dataSet->GetFunctionModel(model->GetID()));
    // The column exists, but in another data set. A lookup by ID covers the data set's own
    // children and not every object there is.
    EXPECT_EQ(nullptr, dataSet->GetDataObject(elsewhere->GetID()));
    EXPECT_EQ(model, dataSet->GetDataObjectByName(L"Fit"));
    EXPECT_EQ(nullptr, dataSet->GetColumnByName(L"Fit")); // the first of that name is no column
    EXPECT_EQ(model, dataSet->GetFunctionModelByName(L"Fit"));
    EXPECT_EQ(position, dataSet->GetColumnByName(L"Position"));
    EXPECT_EQ(position, dataSet->GetColumnByNameWithUnits(position->GetNameWithUnits()));
    // A column with units is not found by its bare name here; the text must include the units.
    EXPECT_EQ(nullptr, dataSet->GetColumnByNameWithUnits(L"Position"));
    EXPECT_EQ(L"Position", dataSet->GetDataObjectName(position->GetID()));
    EXPECT_EQ(L"", dataSet->GetDataObjectName(elsewhere->GetID()));
    // The first argument puts the data set's name and a bar in front, the second adds the units.
    // The Fit listed here is the column: models do not appear.
    EXPECT_EQ((std::vector<std::wstring>{L"Fit", L"Position"}), dataSet->GetColumnNames(false, false));
    EXPECT_EQ((std::vector<std::wstring>{L"S|Fit", L"S|Position"}), dataSet->GetColumnNames(true, false));
    EXPECT_EQ((std::vector<std::wstring>{column->GetNameWithUnits(), position->GetNameWithUnits()}),
              dataSet->GetColumnNames(false, true));
    EXPECT_EQ(position->GetQualifiedNameWithUnits(), dataSet->GetColumnNames(true, true)[1]);

    column->SetDataSourceID(4711);
    position->SetDataSourceID(4711);
    model->SetDataSourceID(4711);
    // The count compares source IDs and covers models as well as columns, so no source object
    // needs to exist under this number.
    EXPECT_EQ(3, dataSet->CountDataObjectsFromSource(4711));
    column->SetUserCreated(false);
    // Only the column whose flag was cleared is listed; Position still has the default and counts
    // as created by the user.
    EXPECT_EQ(std::vector<int>{column->GetID()}, dataSet->GetNonUserCreatedColumnIDs());
}

// A lookup by name answers from the names the data set keeps: it must follow
// every way a name comes, goes or changes hands, and answer the first bearer
// of a name borne more than once.
TEST_F(DataSets, LookupsByNameFollowRenamesMovesAndDeletions)
{
    GDataSet* dataSet = AddSet(L"S");
    GColumn* a = AddColumn(dataSet, L"A");
    GColumn* b1 = AddColumn(dataSet, L"B");
    GColumn* b2 = AddColumn(dataSet, L"B");
    GColumn* c = AddColumn(dataSet, L"C");
    GDataSet* other = AddSet(L"T");
    // A failure inside the lambda would be reported at the lambda's own line, so the caller's line
    // is passed along. A null object means that nobody bears the name.
    const auto expect = [&](std::initializer_list<std::pair<const wchar_t*, GQZTData*>> lookups, int line)
    {
        for (const auto& [name, object] : lookups)
            EXPECT_EQ(object, dataSet->GetDataObjectByName(name)) << name << " at line " << line;
    };
    expect({{L"A", a}, {L"B", b1}, {L"C", c}, {L"D", nullptr}}, __LINE__);

    c->SetName(L"D", true);
    expect({{L"C", nullptr}, {L"D", c}}, __LINE__);
    c->SetName(L"A", true); // now borne twice, the first bearer answers
    expect({{L"A", a}, {L"D", nullptr}}, __LINE__);
    // First means first in child order, not oldest: c was inserted last, but once in front it
    // answers for A.
    dataSet->MoveDataObjectToFront(c->GetID());
    expect({{L"A", c}}, __LINE__);
    // Giving up the shared name must bring back the other bearer, so the lookup cannot simply drop
    // the name.
    c->SetName(L"C", true);
    expect({{L"A", a}, {L"C", c}}, __LINE__);

    // This destroys the object behind b1, so that pointer is not used from here on.
    dataSet->DeleteDataObject(L"B"); // the first of that name goes; the other answers
    expect({{L"B", b2}}, __LINE__);
    b2->SetName(L"E", true);
    expect({{L"B", nullptr}, {L"E", b2}}, __LINE__);

    // Taken out alive into another data set, and back.
    dataSet->RemoveChildByID(a->GetID());
    other->InsertObject(a, 0, false);
    expect({{L"A", nullptr}}, __LINE__);
    EXPECT_EQ(a, other->GetDataObjectByName(L"A"));
    // The column is now in the other data set. The first one must not pick up this rename, and its
    // own C still answers.
    a->SetName(L"C", true); // renamed where it is now
    EXPECT_EQ(a, other->GetDataObjectByName(L"C"));
    expect({{L"C", c}}, __LINE__);
    other->RemoveChildByID(a->GetID());
    // The column returns at the end of the children under its new name. For C the earlier bearer
    // answers, and A, the name it had when it left, finds nothing.
    dataSet->InsertObject(a, 0, false);
    expect({{L"C", c}, {L"A", nullptr}}, __LINE__);
    // With the earlier bearer renamed, the returned column comes into view, so its name was taken
    // in at insertion even though another object answered for it then.
    c->SetName(L"F", true);
    expect({{L"C", a}, {L"F", c}}, __LINE__);

    // A column that comes after the names were asked, and one destroyed.
    GColumn* g = AddColumn(dataSet, L"G");
    expect({{L"G", g}}, __LINE__);
    // Deletion through the tree does not go through DeleteDataObject, yet the kept names must drop
    // the column; a stale entry would hand out a pointer to a destroyed object.
    GStdObject::DeleteChildByID(dataSet, g->GetID());
    expect({{L"G", nullptr}}, __LINE__);
}

TEST_F(DataSets, ComputedColumnsAreListedOnRequest)
{
    // Stands in for a source server: it only gives the calculated column's source a place in an
    // object tree.
    GStdObject holder(13, nullptr);
    GDataSet* dataSet = AddSet(L"S");
    GColumn* plain = AddColumn(dataSet, L"X");
    GColumn* calculated = AddCalculatedColumn(dataSet, L"Calc", holder);
    EXPECT_EQ((std::vector<int>{plain->GetID(), calculated->GetID()}), dataSet->GetColumnIDs(true));
    EXPECT_EQ(std::vector<int>{plain->GetID()}, dataSet->GetColumnIDs(false));
}

TEST_F(DataSets, Emptiness)
{
    GDataSet* dataSet = AddSet(L"S");
    EXPECT_TRUE(dataSet->IsEmpty());
    GColumn* column = AddColumn(dataSet, L"X");
    EXPECT_TRUE(dataSet->IsEmpty());
    // Blank cells do not count as data, so two rows of them leave the data set empty.
    Fill(*column, {Blank(), Blank()});
    EXPECT_TRUE(dataSet->IsEmpty());
    column->AppendValue(1.5);
    EXPECT_FALSE(dataSet->IsEmpty());
    // The number is removed first, so that the text cell alone has to make the data set count as
    // filled.
    column->ClearData(false);
    column->AppendText(L"a");
    EXPECT_FALSE(dataSet->IsEmpty());

    // A model is data, even alone.
    GDataSet* models = AddSet(L"Models");
    models->AddNewFunctionModel(L"Linear Fit");
    EXPECT_FALSE(models->IsEmpty());
}

TEST_F(DataSets, Deletability)
{
    struct Case
    {
        const char* what;
        // Receives the data set and its second column, and makes the one change that the case is
        // about.
        std::function<void(GDataSet&, GColumn&)> change;
        bool deletable;
    };
    const Case cases[] = {
        {"ordinary", [](GDataSet&, GColumn&) {}, true},
        {"FFT", [](GDataSet& s, GColumn&) { s.SetFFT(true); }, false},
        {"histogram", [](GDataSet& s, GColumn&) { s.SetHistogram(true); }, false},
        {"latest", [](GDataSet& s, GColumn&) { s.SetLatest(true); }, false},
        {"hidden from the browser", [](GDataSet& s, GColumn&) { s.SetShowInDataBrowser(false); }, false},
        {"a column the user may not delete", [](GDataSet&, GColumn& c) { c.SetAllowUserDelete(false); },
         false},
        {"stored run", [](GDataSet& s, GColumn&) { s.SetStoredRun(true); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GDataSet* dataSet = AddSet(L"S");
        AddColumn(dataSet, L"A");
        // The change goes to the second column, so a check that stopped at the first one would
        // miss the column that forbids deletion.
        c.change(*dataSet, *AddColumn(dataSet, L"B"));
        EXPECT_EQ(c.deletable, dataSet->IsDeletable());
    }
}

TEST_F(DataSets, LongestColumn)
{
    GDataSet* dataSet = AddSet(L"S");
    EXPECT_EQ(nullptr, dataSet->GetLongestColumn(true));
    GColumn* a = AddColumn(dataSet, L"A");
    GColumn* b = AddColumn(dataSet, L"B");
    GColumn* c = AddColumn(dataSet, L"C");
    // With false as its argument the search takes in just the columns the user may not edit, here
    // A and B; with true it takes in all of them.
    a->SetUserEditable(false);
    b->SetUserEditable(false);
    // Every column empty: the last that takes part.
    EXPECT_EQ(b, dataSet->GetLongestColumn(false));
    EXPECT_EQ(c, dataSet->GetLongestColumn(true));
    // Gives A and B two rows and C three. C wins when all take part, but is passed over when
    // editable columns are left out, where B wins the tie with A.
    a->AppendValue(1);
    a->AppendValue(2);
    b->AppendValue(1);
    b->AppendValue(2); // equal rows: the later wins
    c->AppendValue(1);
    c->AppendValue(2);
    c->AppendValue(3);
    EXPECT_EQ(b, dataSet->GetLongestColumn(false));
    EXPECT_EQ(c, dataSet->GetLongestColumn(true));
    a->SetUserEditable(true);
    b->SetUserEditable(true);
    // Now all three columns are editable, so nothing is left to choose from and the result is
    // null, although there are cells.
    EXPECT_EQ(nullptr, dataSet->GetLongestColumn(false));
}

TEST_F(DataSets, EraseTimeForColumnAndValue)
{
    GDataSet* dataSet = AddSet(L"S");
    GColumn* time = AddColumn(dataSet, L"T", L"Time");
    GColumn* events = AddColumn(dataSet, L"E");
    for (double t : {0.0, 1.0, 2.0, 3.0})
        time->AppendValue(t);
    for (double e : {5.0, 7.0, 5.0, kNaN})
        events->AppendValue(e);

    // The events hold a NaN in their last row, but asking for NaN matches nothing, and the result
    // is 0.
    EXPECT_EQ(0, dataSet->EraseTimeForColAndValue(events->GetID(), kNaN));
    EXPECT_EQ(0, dataSet->EraseTimeForColAndValue(events->GetID(), 6.0));
    // The result is the number of rows erased. The value 5 stands in rows 0 and 2, so those two
    // times become NaN. The cells themselves remain, which keeps later times beside their events.
    EXPECT_EQ(2, dataSet->EraseTimeForColAndValue(events->GetID(), 5.0));
    std::vector<double> times;
    for (std::uint32_t row = 0; row < time->GetNumCells(); ++row)
        times.push_back(time->GetValueAt(row));
    EXPECT_TRUE(std::isnan(times[0]) && std::isnan(times[2]));
    EXPECT_EQ(1.0, times[1]);
    EXPECT_EQ(3.0, times[3]);

    // The events now have five rows and the time column four, so the match in the last row has no
    // time to erase, and that raises the assertion.
    events->AppendValue(1.0);
    EXPECT_ASSERTION(dataSet->EraseTimeForColAndValue(events->GetID(), 1.0),
                     "GDataSet::EraseTimeForColAndValue");
    EXPECT_ASSERTION(AddSet(L"No time")->EraseTimeForColAndValue(events->GetID(), 1.0),
                     "GDataSet::EraseTimeForColAndValue");
}

TEST_F(DataSets, FunctionModels)
{
    GDataSet* dataSet = AddSet(L"S");
    GFunctionModel* first = dataSet->AddNewFunctionModel(L"Linear Fit");
    GFunctionModel* second = dataSet->AddNewFunctionModel(L"Linear Fit");
    GFunctionModel* single = dataSet->AddNewFunctionModel(L"Quadratic");
    // The data object's short name; the model's own names its equation type.
    EXPECT_EQ(L"Linear Fit", first->GetName());
    // The call is qualified to get past the model's own override and reach the stored short name.
    // In these examples that is the first word of the name: Linear Fit gives Linear.
    EXPECT_EQ(L"Linear", first->GQZTData::GetShortName());
    EXPECT_EQ(L"Linear Fit 2", second->GetName());
    EXPECT_EQ(L"Quadratic", single->GQZTData::GetShortName());
    EXPECT_EQ(dataSet->GetBroadcastCount(), first->GetBroadcastCount());
    EXPECT_EQ(first, dataSet->GetFunctionModel(first->GetID()));

    // An existing model: a unique name and a unique short name.
    auto* existing = new GFunctionModel(nullptr);
    existing->SetName(L"Quadratic", false);
    existing->SetShortName(L"Quadratic");
    EXPECT_EQ(existing, dataSet->AddNewFunctionModel(existing, true));
    EXPECT_EQ(L"Quadratic 2", existing->GetName());
    // Its short name comes from the model's own, which names its type.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_FIT"), existing->GQZTData::GetShortName());
    EXPECT_EQ(dataSet, existing->GetParent());
    EXPECT_EQ(dataSet->GetChildCount() - 1, dataSet->GetChildIndexFromID(existing->GetID()));

    auto* plain = new GFunctionModel(nullptr);
    // A nameless object goes through the same naming as an empty base, hence the default name.
    dataSet->AddGData(plain);
    EXPECT_EQ(L"Data Object", plain->GetName());
    EXPECT_ASSERTION(dataSet->AddGData(nullptr), "GDataSet::AddGData");
}

TEST_F(DataSets, NamedCalculatedColumns)
{
    // The server has to be in the brain before the column is made, since that is where the new
    // source is placed. The next test shows the outcome without one.
    auto* server = new GSourceServer(&mBrain);
    mBrain.InsertObject(server, 0, false);
    GDataSet* dataSet = AddSet(L"S");
    AddColumn(dataSet, L"Speed");
    GColumn* column = dataSet->AddNewNamedColumn(L"Speed", L"v", L"m/s", L"\"Distance\"/\"Time\"");
    ASSERT_NE(nullptr, column);
    // The name clashes with the plain column and gets a counter, while the short name is used
    // exactly as given.
    EXPECT_EQ(L"Speed 2", column->GetName());
    EXPECT_EQ(L"v", column->GetShortName());
    EXPECT_EQ(L"m/s", column->GetUnits());
    EXPECT_TRUE(column->GetLocked());
    EXPECT_EQ(0, column->GetDataType());
    EXPECT_EQ(dataSet, column->GetParent());
    auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(server, source->GetParent());
    EXPECT_EQ(source, server->GetChildPtrFromID(source->GetID()));
    // The link runs both ways by ID: the column knows its source, and the source knows the column
    // it fills.
    EXPECT_EQ(column->GetID(), source->GetOutputColumnID());
    EXPECT_EQ(L"\"Distance\"/\"Time\"", source->GetEquation());
    EXPECT_TRUE(column->IsCalculatedColumn());
}

TEST_F(DataSets, ACalculatedColumnWithoutASourceServerStaysPlain)
{
    GDataSet* dataSet = AddSet(L"S");
    GColumn* column = dataSet->AddNewNamedColumn(L"Speed", L"v", L"m/s", L"1");
    ASSERT_NE(nullptr, column);
    // A missing server does not make the call fail: the column is created and belongs to the data
    // set, but has source ID 0 and so nothing that would calculate it. A caller cannot tell this
    // from the returned pointer.
    EXPECT_EQ(0, column->GetDataSourceID());
    EXPECT_EQ(dataSet, column->GetParent());
}

TEST_F(DataSets, DeletingAndMovingDataObjects)
{
    GDataSet* dataSet = AddSet(L"S");
    AddColumn(dataSet, L"A");
    GColumn* kept = AddColumn(dataSet, L"Sensor");
    kept->SetAllowUserDelete(false);
    AddColumn(dataSet, L"B");
    AddColumn(dataSet, L"B");
    // Taken before the deletions, so that the check below can ask for the object by number without
    // touching a column that might be gone.
    const int keptID = kept->GetID();

    dataSet->DeleteDataObject(L"Nobody");
    // The refusal is silent: a column the user may not delete stays, and there is no result to say
    // so.
    dataSet->DeleteDataObject(L"Sensor");
    EXPECT_EQ(kept, GStdObject::GetObjectPtrFromID(keptID));
    dataSet->DeleteDataObject(L"B"); // the first of that name
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"Sensor", L"B"}), ChildNames(*dataSet));

    dataSet->MoveDataObjectToFront(keptID);
    EXPECT_EQ((std::vector<std::wstring>{L"Sensor", L"A", L"B"}), ChildNames(*dataSet));
    // Moving the object that is already in front, or an unknown ID, leaves the order alone.
    dataSet->MoveDataObjectToFront(keptID);
    dataSet->MoveDataObjectToFront(4711);
    EXPECT_EQ((std::vector<std::wstring>{L"Sensor", L"A", L"B"}), ChildNames(*dataSet));
}

TEST_F(DataSets, ClearingData)
{
    GDataSet* dataSet = AddSet(L"S");
    GColumn* column = AddColumn(dataSet, L"X");
    column->AppendValue(3);
    column->SetLatestValue(3);
    column->SetReadoutChanged(false);
    Listener listener;
    // The listener joins after the cell was appended, so it records just what the clearing sends.
    column->AddBroadcastTarget(listener.GetID());
    dataSet->ClearColumnData();
    EXPECT_EQ(0u, column->GetNumCells());
    // Clearing the columns empties the cells but keeps the latest reading. Clearing all data,
    // below, also turns that reading into NaN and marks the readout as changed.
    EXPECT_EQ(3, column->GetLatestValue());
    EXPECT_EQ(std::vector<int>{94}, listener.Messages());

    column->AppendValue(4);
    dataSet->ClearAllData();
    EXPECT_EQ(0u, column->GetNumCells());
    EXPECT_TRUE(std::isnan(column->GetLatestValue()));
    EXPECT_TRUE(column->GetReadoutChanged());
}

// --- Copies of data objects ---

class DataSetCopies : public DataSets
{
protected:
    // The source holds X, Calc, Linear Fit and Y in this order, so the calculated column that
    // cannot be copied has objects on both sides. The target already has an X, which makes a
    // copied X clash.
    DataSetCopies()
    {
        mSource = AddSet(L"Source");
        mX = AddColumn(mSource, L"X");
        mX->SetUnits(L"s");
        mX->SetPointStyle(5);
        Fill(*mX, {Num(1), Num(2), Num(3)});
        mCalculated = AddCalculatedColumn(mSource, L"Calc", mHolder);
        mModel = mSource->AddNewFunctionModel(L"Linear Fit");
        mY = AddColumn(mSource, L"Y");
        Fill(*mY, {Num(10), Text(L"twenty")});
        mTarget = AddSet(L"Target");
        AddColumn(mTarget, L"X");
    }
    // Initialized before the constructor's body runs, which is why the body can already hang the
    // calculated column's source on it.
    GStdObject mHolder{13, nullptr};
    GDataSet* mSource;
    GColumn* mX;
    GColumn* mCalculated;
    GFunctionModel* mModel;
    GColumn* mY;
    GDataSet* mTarget;
};

TEST_F(DataSetCopies, SimilarObjectsTakeTheSettingsButNoValues)
{
    // The list is both input and output. Five IDs go in; the calculated column and the unknown
    // number drop out, and three IDs come back, those of the copies in the same order.
    std::vector<int> ids = {mX->GetID(), mCalculated->GetID(), mModel->GetID(), 4711, mY->GetID()};
    EXPECT_EQ(0, mTarget->AddNewSimilarDataObjects(&ids, true));
    EXPECT_EQ((std::vector<std::wstring>{L"X", L"X 2", L"Linear Fit", L"Y"}), ChildNames(*mTarget));
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(mTarget->GetChildIDVector()[1], ids[0]);
    auto* copy = mTarget->GetColumn(ids[0]);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(L"s", copy->GetUnits());
    EXPECT_EQ(5, copy->GetPointStyle());
    // Units and point style come along but the cells do not; those are copied separately, as
    // CopyColumnsFromDataSet shows.
    EXPECT_EQ(0u, copy->GetNumCells());
    EXPECT_NE(nullptr, mTarget->GetFunctionModel(ids[1]));
    // The whole list makes a single undo step, however many objects it adds.
    EXPECT_EQ(std::vector<std::wstring>{L"Drag and Drop"}, mBrain.mUndoTitles);

    // Objects already here, computed columns and unknown IDs copy nothing:
    // the list stays as it was, and no undo step is recorded.
    std::vector<int> nothing = {ids[0], mCalculated->GetID(), 4711};
    const std::vector<int> before = nothing;
    EXPECT_EQ(0, mTarget->AddNewSimilarDataObjects(&nothing, true));
    EXPECT_EQ(before, nothing);
    EXPECT_EQ(1u, mBrain.mUndoTitles.size());
    EXPECT_EQ(-1, mTarget->AddNewSimilarDataObjects(nullptr, true));
}

TEST_F(DataSetCopies, Message77CopiesTheListedObjects)
{
    std::vector<int> ids = {mY->GetID()};
    EXPECT_EQ(0, mTarget->Message(77, &ids));
    // GetDataObjectName gives an empty text for an object of another data set, so finding Y shows
    // that the ID in the list was replaced by that of the copy.
    EXPECT_EQ(L"Y", mTarget->GetDataObjectName(ids[0]));
}

// Uses no fixture, so there is no brain. The ID is a valid one, and still the call returns -1 and
// leaves the target without children.
TEST(DataSetCopiesWithoutBrain, NeedTheApplicationBrain)
{
    GDataSet source(nullptr);
    GDataSet target(nullptr);
    auto* column = new GColumn(&source);
    source.InsertObject(column, 0, false);
    std::vector<int> ids = {column->GetID()};
    EXPECT_EQ(-1, target.AddNewSimilarDataObjects(&ids, true));
    EXPECT_EQ(0, target.GetChildCount());
}

TEST_F(DataSetCopies, CopyingADataSetWithACalculatedColumnPairsTheCopies)
{
    GDataSet* copy = AddSet(L"Copy");
    // False means that something was left behind, not that nothing was done: the other three
    // objects are copied.
    EXPECT_FALSE(copy->CopyColumnsFromDataSet(mSource, true)); // the calculated column stays behind
    EXPECT_EQ((std::vector<std::wstring>{L"X", L"Linear Fit", L"Y"}), ChildNames(*copy));
    GColumn* x = copy->GetColumnByName(L"X");
    GColumn* y = copy->GetColumnByName(L"Y");
    ASSERT_TRUE(x && y);
    EXPECT_EQ(Describe(mX->GetCells()), Describe(x->GetCells()));
    // Y is the fourth object of the source but the third of the copy. Matching cells by position
    // would go wrong after the calculated column, so this comparison covers the pairing.
    EXPECT_EQ(Describe(mY->GetCells()), Describe(y->GetCells()));
    double max = 0;
    EXPECT_TRUE(x->GetMax(max, nullptr, false));
    EXPECT_EQ(3, max);

    // Without cells, and from a data set whose objects can all be copied.
    GDataSet* plain = AddSet(L"Plain");
    AddColumn(plain, L"P")->AppendValue(1);
    GDataSet* second = AddSet(L"Second");
    EXPECT_TRUE(second->CopyColumnsFromDataSet(plain, false));
    ASSERT_NE(nullptr, second->GetColumnByName(L"P"));
    EXPECT_EQ(0u, second->GetColumnByName(L"P")->GetNumCells());
    // An empty source leaves nothing behind, so the result is true.
    EXPECT_TRUE(second->CopyColumnsFromDataSet(AddSet(L"Nothing"), true));
    // A data set copied onto itself copies nothing.
    EXPECT_FALSE(plain->CopyColumnsFromDataSet(plain, true));
    EXPECT_EQ(1, plain->GetChildCount());
}

TEST_F(DataSetCopies, Dropping)
{
    struct Case
    {
        const char* what;
        // A function, so that each drop starts from a newly built list: AcceptDragData gets a
        // pointer to it and may change what it holds.
        std::function<std::vector<int>()> dragged;
        bool result;
        std::vector<int> messages;
        std::vector<std::wstring> targetNames;
    };
    const std::vector<std::wstring> unchanged = {L"X"};
    // A refused drop sends 117 alone; an accepted one goes on with 85, 174 and 118. A calculated
    // column is accepted although no copy results, so true does not promise a new object. A
    // dragged data set stands for its objects, and again the calculated one is missing from the
    // result.
    const Case cases[] = {
        {"a data set onto itself",
         [&] { return std::vector<int>{mTarget->GetID()}; },
         false,
         {117},
         unchanged},
        {"nothing known", [&] { return std::vector<int>{4711}; }, false, {117}, unchanged},
        {"a calculated column",
         [&] { return std::vector<int>{mCalculated->GetID()}; },
         true,
         {117, 85, 174, 118},
         unchanged},
        {"a column",
         [&] { return std::vector<int>{mX->GetID()}; },
         true,
         {117, 85, 174, 118},
         {L"X", L"X 2"}},
        {"a whole data set",
         [&] { return std::vector<int>{mSource->GetID()}; },
         true,
         {117, 85, 174, 118},
         {L"X", L"X 2", L"Linear Fit", L"Y"}},
    };
    // The target keeps only its own first column between the cases.
    auto reset = [&]
    {
        // The index is looked up anew for each ID, because a deletion shifts the objects behind
        // it. Index 0 is never deleted, so the target's own X keeps its place.
        for (int id : mTarget->GetChildIDVector())
            if (mTarget->GetChildIndexFromID(id) > 0)
                GStdObject::DeleteChildByID(mTarget, id);
        mBrain.mMessages.clear();
        mBrain.mNewObjectIDs.clear();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        reset();
        std::vector<int> dragged = c.dragged();
        EXPECT_EQ(c.result, mTarget->AcceptDragData(2, &dragged, GRealPoint()));
        EXPECT_EQ(c.messages, mBrain.mMessages);
        EXPECT_EQ(c.targetNames, ChildNames(*mTarget));
    }
    // The calculated column's own ID is announced when nothing was copied.
    reset();
    std::vector<int> dragged = {mCalculated->GetID()};
    mTarget->AcceptDragData(2, &dragged, GRealPoint());
    EXPECT_EQ(std::vector<int>{mCalculated->GetID()}, mBrain.mNewObjectIDs);
    // This time a copy is made, and the ID announced is that of the copy in the target, not that
    // of the dragged column.
    dragged = {mY->GetID()};
    mTarget->AcceptDragData(2, &dragged, GRealPoint());
    EXPECT_EQ(std::vector<int>{mTarget->GetColumnByName(L"Y")->GetID()}, mBrain.mNewObjectIDs);

    mBrain.mMessages.clear();
    // Drag kind 0 and a missing list are both refused, but 117 is sent before either is noticed.
    EXPECT_FALSE(mTarget->AcceptDragData(0, &dragged, GRealPoint()));
    EXPECT_FALSE(mTarget->AcceptDragData(2, nullptr, GRealPoint()));
    EXPECT_EQ((std::vector<int>{117, 117}), mBrain.mMessages);
    EXPECT_TRUE(mTarget->AcceptsDragKind(2, nullptr));
    EXPECT_FALSE(mTarget->AcceptsDragKind(0, nullptr));
    EXPECT_TRUE(mTarget->IsDataObject());
}

// --- The data set dialog's record ---

TEST_F(DataSets, OptionsRecord)
{
    GDataSet* dataSet = AddSet(L"Run");
    dataSet->SetComments(L"c");
    dataSet->SetSourceName(L"import");
    SDataSetOptions options = dataSet->GetDataSetOptions();
    EXPECT_EQ(L"Run", options.name);
    EXPECT_EQ(L"c", options.comments);
    EXPECT_EQ(L"import", options.sourceName);
    EXPECT_EQ(L"", options.startTime); // no column
    EXPECT_FALSE(options.hidden);
    EXPECT_EQ(dataSet, options.dataSet);

    GColumn* time = AddColumn(dataSet, L"Time");
    // The start time is shown when a column has cells and a nonzero start time and the data set is
    // no FFT. The steps below meet these conditions and then break them one at a time.
    time->SetStartTime(1000000000);
    EXPECT_EQ(L"", dataSet->GetDataSetOptions().startTime); // no cells
    time->AppendValue(0);
    const std::wstring expected = GTimeUtils::ConvertToTimeOfDayFormat(
        0, GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_COMPLETE_FORMAT"), 1000000000, true);
    // An empty expected text would also match a record without a start time, so the comparison
    // below would prove nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, dataSet->GetDataSetOptions().startTime);
    dataSet->SetFFT(true);
    EXPECT_EQ(L"", dataSet->GetDataSetOptions().startTime);
    dataSet->SetFFT(false);
    time->SetStartTime(0);
    EXPECT_EQ(L"", dataSet->GetDataSetOptions().startTime);
    dataSet->SetVisible(false);
    EXPECT_TRUE(dataSet->GetDataSetOptions().hidden);
}

TEST_F(DataSets, ApplyingTheOptionsRecord)
{
    // Serves the second half of the test, where the name Other has to be taken already.
    AddSet(L"Other");
    GDataSet* dataSet = AddSet(L"Run");
    GColumn* column = AddColumn(dataSet, L"X");
    Listener setListener;
    Listener columnListener;
    dataSet->AddBroadcastTarget(setListener.GetID());
    column->AddBroadcastTarget(columnListener.GetID());

    // The own name, unchanged: no renaming, no 91 from the columns.
    SDataSetOptions options = dataSet->GetDataSetOptions();
    options.comments = L"new comments";
    options.startTime = L"ignored";
    options.hidden = true;
    dataSet->SetDataSetOptions(options);
    EXPECT_EQ(L"Run", dataSet->GetName());
    EXPECT_EQ(L"new comments", dataSet->GetComments());
    EXPECT_FALSE(dataSet->IsVisible());
    EXPECT_FALSE(column->IsVisible()); // message 44 reached the column
    // The data set sends 560 once for the whole record, however many fields changed, and the
    // column sends 103 when its visibility follows.
    EXPECT_EQ(std::vector<int>{560}, setListener.Messages());
    EXPECT_EQ(std::vector<int>{103}, columnListener.Messages());

    // Another data set's name: made unique; the columns announce the change.
    setListener.Clear();
    columnListener.Clear();
    options.name = L"Other";
    options.hidden = false;
    // The record asks for Other, which is taken, so the data set becomes Other 2. Its own 91 is
    // held back, but the column sends one after its 103, with the data set as the sender.
    dataSet->SetDataSetOptions(options);
    EXPECT_EQ(L"Other 2", dataSet->GetName());
    EXPECT_EQ(std::vector<int>{560}, setListener.Messages()); // 91 was silenced
    EXPECT_EQ((std::vector<int>{103, 91}), columnListener.Messages());
    EXPECT_EQ(dataSet, columnListener.mReceived[1].second);
}

TEST_F(DataSets, TheCurveFitDataSetIsMadeOnceAndHidden)
{
    // The argument says whether the data set must exist: false gives a plain null, true raises an
    // assertion. Once it has been created, true returns it.
    EXPECT_EQ(nullptr, GDataSet::GetCurveFitDataSet(false));
    EXPECT_ASSERTION(GDataSet::GetCurveFitDataSet(true), "GDataSet::GetCurveFitDataSet");
    GDataSet* first = GDataSet::GetOrCreateCurveFitDataSet();
    GDataSet* second = GDataSet::GetOrCreateCurveFitDataSet();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    // The second call has to find the first one's data set; a count of 2 would mean that it had
    // created another.
    EXPECT_EQ(1, mWorld->GetChildCount());
    EXPECT_EQ(L"&&^% CurveFitFunctions %^&&", first->GetName());
    EXPECT_FALSE(first->GetShowInDataBrowser());
    EXPECT_EQ(first, GDataSet::GetCurveFitDataSet(true));
}
} // namespace
