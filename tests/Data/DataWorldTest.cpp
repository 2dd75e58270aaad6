// The data world: its message table, the factory, lookups by ID and by name,
// unique data set names, the name and ID lists and the world queries.
#include "DataTestSupport.h"
#include "DialogDoubles.h"

#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "SSortDataSetOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <sstream>

namespace
{
// Base fixture of the tests here: a brain with one data world linked below it. The fixture never
// deletes mWorld, because the brain holds it as a child; a test that deleted it would leave the
// brain with a dead pointer.
class World : public ::testing::Test
{
protected:
    World()
    {
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
    }

    // Goes through the world's own naming, so a name that is taken comes back with a counter and
    // an empty one becomes "Data Set". Tests that need a name exactly as written build the
    // GDataSet by hand instead.
    GDataSet* AddSet(const std::wstring& name) { return mWorld->CreateDataSet(name); }

    // Name and units are set before the column is linked. Nothing here checks for duplicates, so
    // the same name can be added to several data sets, which the lookup tests rely on.
    static GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name, const std::wstring& units = L"")
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        column->SetUnits(units);
        dataSet->InsertObject(column, 0, false);
        return column;
    }

    static GFunctionModel* AddModel(GDataSet* dataSet, const std::wstring& name)
    {
        auto* model = new GFunctionModel(dataSet);
        model->SetName(name, false);
        dataSet->InsertObject(model, 0, false);
        return model;
    }

    // Lists the names in child order. The cast is unchecked, so this may be called just while
    // every child of the world is a data set.
    std::vector<std::wstring> DataSetNames() const
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < mWorld->GetChildCount(); ++i)
            names.push_back(static_cast<GDataSet*>(mWorld->GetChildPtrFromIndex(i))->GetName());
        return names;
    }

    TestAppBrain mBrain;
    GDataWorld* mWorld;
};

// A data set that records what reaches it and answers the ids from 900 on
// as told.
class RecordingDataSet : public GDataSet
{
public:
    // The answer counts for ids from 900 on. Lower ids still run through GDataSet, so the double
    // behaves as a real data set for ordinary commands.
    RecordingDataSet(GStdObject* parent, int answer) : GDataSet(parent), mAnswer(answer) {}
    int Message(int message, void* data) override
    {
        // Recorded before the id is tested, so messages that GDataSet goes on to handle show up in
        // the list too.
        mMessages.push_back(message);
        return message >= 900 ? mAnswer : GDataSet::Message(message, data);
    }
    int mAnswer;
    std::vector<int> mMessages;
};

// Stands in for an object of a single-instance type and records what it gets.
class SingleInstanceDouble : public GStdObject
{
public:
    // Made without a parent and never linked into the tree; senders find it by its type code
    // alone. As a member of a derived fixture it is destroyed before the brain and the world in
    // the base.
    explicit SingleInstanceDouble(int type) : GStdObject(type, nullptr) {}
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 273 && data) // the acquisition controller's collecting flag
            *static_cast<bool*>(data) = mCollecting;
        return 0;
    }
    bool mCollecting = false;
    std::vector<int> mMessages;
};

// The world has a fixed ID: looking up 6 gives the very pointer the fixture inserted, so code
// without a pointer to the world can still reach it.
TEST_F(World, IsObjectSixAndBroadcasts)
{
    EXPECT_EQ(6, mWorld->GetID());
    EXPECT_EQ(mWorld, GStdObject::GetObjectPtrFromID(6));
    EXPECT_EQ(1, mWorld->GetBroadcastCount());
}

// The factory answers an unknown code with null, not with an assertion. Codes 65, 67 and 68 give
// objects; 66, 6, 0 and 26 give nothing, although 6 is the world's own ID.
TEST_F(World, TheFactoryMakesDataObjectsByTypeCode)
{
    GDataSet* parent = AddSet(L"S");
    struct Case
    {
        int type;
        const char* className;
    };
    const Case cases[] = {{65, "GDataSet"}, {67, "GFunctionModel"}, {68, "GColumn"}, {66, nullptr},
                          {6, nullptr},     {0, nullptr},           {26, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        GStdObject* object = GDataWorld::CreateDataObject(c.type, parent);
        // A null class name in the table marks a code that the factory must refuse.
        if (!c.className)
        {
            EXPECT_EQ(nullptr, object);
            continue;
        }
        ASSERT_NE(nullptr, object);
        EXPECT_STREQ(c.className, object->GetClassName());
        EXPECT_EQ(c.type, object->GetType());
        EXPECT_EQ(parent, object->GetParent());
        EXPECT_EQ(0, parent->GetChildCount()); // the caller links it
        // The object knows its parent but was never linked, so no parent will delete it and the
        // test has to.
        delete object;
    }
}

// --- The message table ---

class WorldMessages : public World
{
protected:
    // The order of insertion matters: 0 lets a message pass on, 5 stops it, and the 8 of the last
    // one would show up as the result if the world went on too far.
    WorldMessages()
    {
        mFirst = new RecordingDataSet(mWorld, 0);
        mAnswering = new RecordingDataSet(mWorld, 5);
        mLast = new RecordingDataSet(mWorld, 8);
        for (GStdObject* dataSet : std::initializer_list<GStdObject*>{mFirst, mAnswering, mLast})
            mWorld->InsertObject(dataSet, 0, false);
    }
    // Empties the records but keeps the objects. Inserting the data sets and running earlier
    // commands may already have left entries, so a check on exact lists has to start from here.
    void Clear()
    {
        for (RecordingDataSet* dataSet : {mFirst, mAnswering, mLast})
            dataSet->mMessages.clear();
        mBrowser.mMessages.clear();
    }
    // The strict check: no message of any id has arrived since the last Clear. NoDataSetHeard is
    // the weaker one, for commands whose follow-up notices do reach the data sets.
    bool NoDataSetHeardIt() const
    {
        return mFirst->mMessages.empty() && mAnswering->mMessages.empty() && mLast->mMessages.empty();
    }
    // The commands tell the brain what they did, and the brain passes that
    // on to the data sets: only the command itself must not reach them.
    bool NoDataSetHeard(int message) const
    {
        for (const RecordingDataSet* dataSet : {mFirst, mAnswering, mLast})
            if (std::find(dataSet->mMessages.begin(), dataSet->mMessages.end(), message) !=
                dataSet->mMessages.end())
                return false;
        return true;
    }
    // Type 8 is what the world notifies with message 174 after a deletion command; the table in
    // CommandsAreHandledByTheWorld checks for it.
    SingleInstanceDouble mBrowser{8};
    RecordingDataSet* mFirst;
    RecordingDataSet* mAnswering;
    RecordingDataSet* mLast;
};

// Clearing all data (72) deletes data sets: its own tests send it.
TEST_F(WorldMessages, CommandsAreHandledByTheWorld)
{
    // Every dialog is cancelled and the deletions name nothing, so that each
    // command leaves the world as it was.
    ScopedDialogDouble manual(&GDialogs::DoManualColumnDlg, [](SColumnOptions*) { return false; });
    ScopedDialogDouble calculated(&GDialogs::DoCalcColumnDlg,
                                  [](SCalcColumnMultiDlgOptions*) { return false; });
    ScopedDialogDouble dataSetDialog(&GDialogs::DoDataSetOptionsDlg, [](SDataSetOptions*) { return false; });
    ScopedDialogDouble sortDialog(&GDialogs::DoSortDataSetDlg, [](SSortDataSetOptions*) { return false; });
    auto* column = new GColumn(mFirst);
    mFirst->InsertObject(column, 0, false);
    // An ID that belongs to no object here, so the deletion commands run their whole path without
    // removing anything.
    std::vector<int> nothing = {987654};
    std::vector<int> dataSets = {mFirst->GetID()};
    std::vector<int> columns = {column->GetID()};
    int dataSetID = mFirst->GetID();
    int columnID = column->GetID();
    struct Case
    {
        int message;
        void* data;
        int result;
        bool browserRefreshed;
    };
    // The payload is an untyped pointer, so its kind has to fit the message: 40, 109, 63 and 66
    // get a vector of IDs, while 65, 70 and 71 get a single int. The compiler cannot catch a
    // mix-up.
    const Case cases[] = {
        {40, &nothing, 0, true},
        {109, &nothing, 0, false},
        {63, &dataSets, 0, false},
        {63, nullptr, 0, false},
        {64, nullptr, 0, false},
        {65, &columnID, 0, false},
        {66, &columns, 0, false},
        {70, &dataSetID, 0, false},
        {71, &dataSetID, 0, false},
        {194, nullptr, 0, false},
        {195, nullptr, 0, false},
        {564, nullptr, 0, false},
        {566, nullptr, 0, false},
        // Nothing of the data world's format is on the clipboard.
        {113, nullptr, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // All cases share one world and one set of records, so each starts with empty lists.
        Clear();
        EXPECT_EQ(c.result, mWorld->Message(c.message, c.data));
        EXPECT_TRUE(NoDataSetHeard(c.message));
        // Compares the whole list: message 40 sends exactly one 174, even though its ID matched
        // nothing, and the other commands send none.
        EXPECT_EQ(c.browserRefreshed ? std::vector<int>{174} : std::vector<int>{}, mBrowser.mMessages);
        // Three data sets and the one column are still there. A command that changed them would
        // also falsify the cases after it.
        EXPECT_EQ(3, mWorld->GetChildCount());
        EXPECT_EQ(1, mFirst->GetChildCount());
    }
}

// Both 62 and 108 append a data set. Starting from the three of the fixture, two calls of 62 and
// one of 108 make six.
TEST_F(WorldMessages, NewDataSetCommands)
{
    // New data sets of the default shape.
    GetAppPrefs()->mNewDataSetTemplate = true;
    GDataSet* made = nullptr;
    // With a payload, message 62 writes the new data set's pointer through it. The result 0 says
    // nothing about the object, so the caller has to look at the pointer.
    EXPECT_EQ(0, mWorld->Message(62, &made));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, mWorld->GetChildPtrFromIndex(mWorld->GetChildCount() - 1));
    // Null is allowed here: the data set is still made, just not handed back.
    EXPECT_EQ(0, mWorld->Message(62, nullptr));
    EXPECT_EQ(0, mWorld->Message(108, nullptr));
    EXPECT_EQ(6, mWorld->GetChildCount());
    EXPECT_TRUE(NoDataSetHeard(62));
    EXPECT_TRUE(NoDataSetHeard(108));
}

TEST_F(WorldMessages, ExportsNeedAStream)
{
    std::wostringstream stream;
    for (int message : {155, 156, 158})
    {
        SCOPED_TRACE(message);
        // The cast comes before the conversion to void*, which drops the type: the address passed
        // on must be that of the std::wostream base, not of the derived string stream.
        EXPECT_EQ(0, mWorld->Message(message, static_cast<std::wostream*>(&stream)));
        EXPECT_TRUE(NoDataSetHeardIt());
        // Unlike 63 or 64, which accept null, these messages treat a missing stream as an internal
        // error raised in GDataWorld::Message.
        EXPECT_ASSERTION(mWorld->Message(message, nullptr), "GDataWorld::Message");
    }
}

TEST_F(WorldMessages, OtherMessagesGoToTheDataSetsUntilOneAnswers)
{
    // A result of 0 means "not answered", so 901 passes mFirst. The 5 from mAnswering ends the
    // round and becomes the world's result, and mLast never sees the message.
    EXPECT_EQ(5, mWorld->Message(901, nullptr));
    EXPECT_EQ(std::vector<int>{901}, mFirst->mMessages);
    EXPECT_EQ(std::vector<int>{901}, mAnswering->mMessages);
    EXPECT_TRUE(mLast->mMessages.empty());

    // What every data set answers with 0 reaches them all: writing, for one.
    Clear();
    std::wostringstream stream;
    EXPECT_EQ(0, mWorld->Message(551, static_cast<std::wostream*>(&stream)));
    for (RecordingDataSet* dataSet : {mFirst, mAnswering, mLast})
        EXPECT_EQ(std::vector<int>{551}, dataSet->mMessages);

    // The base's own messages stop there when it answers.
    Clear();
    int deleted = mLast->GetID();
    // The payload is the ID of a child to remove. The result 1 comes from the base class, so the
    // data sets are not asked. mLast has left the world after this line and must not be used
    // again, not even through Clear.
    EXPECT_EQ(1, mWorld->Message(38, &deleted));
    EXPECT_TRUE(mFirst->mMessages.empty());
    EXPECT_EQ(2, mWorld->GetChildCount());
}

// The world's answer travels back through the brain unchanged: the 5 is that of mAnswering,
// reached after mFirst answered 0.
TEST_F(WorldMessages, TheBrainRoutesToTheWorld)
{
    EXPECT_EQ(5, mBrain.Message(902, nullptr));
    EXPECT_EQ(std::vector<int>{902}, mFirst->mMessages);
}

// --- Lookups ---

class WorldLookups : public World
{
protected:
    // Both runs have a column "Time", with different units, so that a lookup shows which data set
    // it searched and in what order. Run 1 holds Time and the model Fit; Run 2 holds Time and
    // Only|Here.
    WorldLookups()
    {
        mRun1 = AddSet(L"Run 1");
        mTime1 = AddColumn(mRun1, L"Time", L"s");
        mModel = AddModel(mRun1, L"Fit");
        mRun2 = AddSet(L"Run 2");
        mTime2 = AddColumn(mRun2, L"Time", L"min");
        mOnly2 = AddColumn(mRun2, L"Only|Here"); // a separator inside the name
    }
    GDataSet* mRun1;
    GColumn* mTime1;
    GFunctionModel* mModel;
    GDataSet* mRun2;
    GColumn* mTime2;
    GColumn* mOnly2;
};

TEST_F(WorldLookups, DataSetsByNameAndID)
{
    EXPECT_EQ(mRun2, mWorld->GetDataSet(L"Run 2"));
    // Names are compared exactly: a different case or a trailing blank is a different name.
    EXPECT_EQ(nullptr, mWorld->GetDataSet(L"run 2"));
    EXPECT_EQ(nullptr, mWorld->GetDataSet(L"Run 2 "));
    EXPECT_EQ(mRun2->GetID(), mWorld->GetDataSetID(L"Run 2"));
    // The two kinds of lookup report a miss differently. An ID lookup gives 0, while
    // GetDataSetIndex below gives -1, because 0 is the index of the first data set.
    EXPECT_EQ(0, mWorld->GetDataSetID(L"Run 3"));
    EXPECT_EQ(mRun1, mWorld->GetDataSet(mRun1->GetID()));
    // The ID exists but belongs to a column. Lookups by ID check the kind of object as well and
    // give null rather than a wrongly cast pointer.
    EXPECT_EQ(nullptr, mWorld->GetDataSet(mTime1->GetID()));
    EXPECT_EQ(1, mWorld->GetDataSetIndex(mRun2->GetID()));
    EXPECT_EQ(-1, mWorld->GetDataSetIndex(mTime1->GetID()));

    // A data set that hangs elsewhere is found through the registry.
    GTemporaryObjects* holder = mBrain.GetTemporaryObjects();
    ASSERT_NE(nullptr, holder);
    auto* temporary = new GDataSet(holder);
    holder->InsertObject(temporary, 0, false);
    GColumn* temporaryColumn = AddColumn(temporary, L"T");
    EXPECT_EQ(temporary, mWorld->GetDataSet(temporary->GetID()));
    EXPECT_EQ(temporaryColumn, mWorld->GetColumn(temporaryColumn->GetID()));
    // GetColumn accepts an object anywhere in the registry, whereas this lookup is confined to
    // what hangs below the world. Callers that need the second guarantee cannot use the first.
    EXPECT_EQ(nullptr, mWorld->GetDataObjectInWorld(temporaryColumn->GetID()));
    EXPECT_EQ(temporary, mWorld->GetParentDataSet(temporaryColumn->GetID()));
    GStdObject::DeleteChildByID(holder, temporary->GetID());
}

TEST_F(WorldLookups, ColumnsAndModelsByID)
{
    EXPECT_EQ(mTime2, mWorld->GetColumn(mTime2->GetID()));
    EXPECT_EQ(nullptr, mWorld->GetColumn(mRun1->GetID()));
    EXPECT_EQ(nullptr, mWorld->GetColumn(mModel->GetID()));
    EXPECT_EQ(mModel, mWorld->GetFunctionModel(mModel->GetID()));
    EXPECT_EQ(nullptr, mWorld->GetFunctionModel(mTime1->GetID()));
    EXPECT_EQ(mModel, mWorld->GetDataObjectInWorld(mModel->GetID()));
    EXPECT_EQ(nullptr, mWorld->GetDataObjectInWorld(mRun1->GetID()));
    EXPECT_EQ(mRun1, mWorld->GetParentDataSet(mModel->GetID()));
    // A data set's own parent is the world, which is no data set, so the answer is null, the same
    // as for an ID nobody has.
    EXPECT_EQ(nullptr, mWorld->GetParentDataSet(mRun1->GetID()));
    EXPECT_EQ(nullptr, mWorld->GetParentDataSet(4711));

    EXPECT_EQ(L"Time", mWorld->GetColumnName(mTime2->GetID()));
    EXPECT_EQ(L"min", mWorld->GetColumnUnits(mTime2->GetID()));
    mTime2->SetShortName(L"t");
    EXPECT_EQ(L"t", mWorld->GetColumnShortName(mTime2->GetID()));
    // Two ways to miss: an ID without an object and an ID of an object that is no column. Both
    // give harmless defaults, so a caller cannot tell a missing column from one with empty texts.
    for (int missing : {4711, mModel->GetID()})
    {
        EXPECT_EQ(L"", mWorld->GetColumnName(missing));
        EXPECT_EQ(L"", mWorld->GetColumnShortName(missing));
        EXPECT_EQ(L"", mWorld->GetColumnUnits(missing));
        const GXColor black = mWorld->GetColumnColor(missing);
        EXPECT_EQ(0, black.red + black.green + black.blue);
        EXPECT_EQ(0xFFFF, black.alpha);
        EXPECT_EQ(0, black.standardIndex);
    }
    mTime1->SetColor(GXColor::GetStandardColor(5));
    EXPECT_EQ(GXColor::GetStandardColor(5).standardIndex,
              mWorld->GetColumnColor(mTime1->GetID()).standardIndex);
}

TEST_F(WorldLookups, ObjectsByTwoNamesAndByQualifiedName)
{
    // Makes "Fit" ambiguous on purpose: a model in Run 1 and a column in Run 2. The unqualified
    // search must then find the model, since Run 1 comes first.
    GColumn* sharedName = AddColumn(mRun2, L"Fit"); // Run 1 has a model named Fit
    struct Case
    {
        std::wstring dataSet, object;
        GQZTData* expected;
    };
    // A data set that exists confines the search to itself, even if the object is found elsewhere.
    // An empty or unknown data set name widens it to all data sets, and the first match in world
    // order wins: "Run 9" with "Time" gives the column of Run 1.
    const Case byTwoNames[] = {
        {L"Run 2", L"Time", mTime2},    {L"Run 1", L"Only|Here", nullptr}, // only another data set has it
        {L"", L"Only|Here", mOnly2}, // no such data set: every one is searched
        {L"Run 9", L"Time", mTime1},    {L"", L"Fit", mModel},
        {L"Run 2", L"Fit", sharedName},
    };
    for (const Case& c : byTwoNames)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.dataSet + L"/" + c.object));
        EXPECT_EQ(c.expected, mWorld->GetDataObject(c.dataSet, c.object));
    }
    EXPECT_EQ(mTime2, mWorld->GetDataObject(mRun2->GetID(), L"Time"));
    // The form that takes an ID does not widen its search: an unknown data set gives null,
    // although "Time" exists twice.
    EXPECT_EQ(nullptr, mWorld->GetDataObject(4711, L"Time"));

    struct FullCase
    {
        std::wstring text;
        GQZTData* expected;
    };
    // The text is split at the first separator, so "Run 2|Only|Here" becomes "Run 2" and
    // "Only|Here". After the split the rules are those of the two-name lookup above, including the
    // wider search for an unknown data set.
    const FullCase byFullName[] = {
        {L"Run 2|Time", mTime2},
        {L"Run 1|Time", mTime1},
        {L"|Time", mTime1},           // the separator first: all data sets
        {L"Time", mTime1},            // no separator: all data sets
        {L"Run 2|Only|Here", mOnly2}, // the object name keeps the second separator
        {L"Run 1|Only|Here", nullptr},
        {L"Run 3|Time", mTime1}, // no such data set
        {L"Run 1|Fit", mModel},
    };
    for (const FullCase& c : byFullName)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.text));
        EXPECT_EQ(c.expected, mWorld->GetDataObjectByFullName(c.text));
    }
    EXPECT_EQ(mTime2, mWorld->GetColumnByFullName(L"Run 2|Time"));
    // The name is found, but as the wrong kind of object. The typed lookups give null in that
    // case; likewise "Run 2|Fit" below does not go on to the model in Run 1.
    EXPECT_EQ(nullptr, mWorld->GetColumnByFullName(L"Run 1|Fit"));
    EXPECT_EQ(mModel, mWorld->GetFunctionModelByFullName(L"Run 1|Fit"));
    EXPECT_EQ(nullptr, mWorld->GetFunctionModelByFullName(L"Run 2|Fit"));
    EXPECT_EQ(mTime2, mWorld->GetColumn(L"Run 2", L"Time"));
    EXPECT_EQ(nullptr, mWorld->GetColumn(L"Run 1", L"Fit"));
    EXPECT_EQ(mModel, mWorld->GetFunctionModel(L"Run 1", L"Fit"));

    EXPECT_EQ(mTime2->GetID(), mWorld->GetObjectIDByName(L"Run 2|Time"));
    // Accepts the name of a data set as well as a qualified object name, and gives 0 when neither
    // fits.
    EXPECT_EQ(mRun2->GetID(), mWorld->GetObjectIDByName(L"Run 2"));
    EXPECT_EQ(0, mWorld->GetObjectIDByName(L"Nothing"));
}

TEST_F(WorldLookups, ColumnsByLabelAndName)
{
    EXPECT_EQ(mTime2, mWorld->GetColumnWithUnits(mTime2->GetNameWithUnits()));
    EXPECT_EQ(mTime1, mWorld->GetColumnWithUnits(mTime1->GetNameWithUnits()));
    // The label includes the units, so the bare name matches no column that has units.
    EXPECT_EQ(nullptr, mWorld->GetColumnWithUnits(L"Time"));
    EXPECT_EQ(nullptr, mWorld->GetColumnWithUnits(L"Run 1", mTime2->GetNameWithUnits()));
    EXPECT_EQ(mTime2, mWorld->GetColumnWithUnits(L"Run 2", mTime2->GetNameWithUnits()));
    EXPECT_EQ((std::vector<int>{mTime1->GetID(), mTime2->GetID()}), mWorld->FindColumnsByName(L"Time"));
    // "Fit" exists, but as a model, and this search covers columns only.
    EXPECT_TRUE(mWorld->FindColumnsByName(L"Fit").empty());
}

// The lists keep the order of the children, data set by data set. Type 0 asks for children of both
// kinds, and an unknown data set gives an empty list rather than an error.
TEST_F(WorldLookups, IDLists)
{
    EXPECT_EQ((std::vector<int>{mTime1->GetID(), mModel->GetID()}),
              mWorld->GetChildIDsOfDataSet(mRun1->GetID(), 0));
    EXPECT_EQ(std::vector<int>{mTime1->GetID()}, mWorld->GetColumnIDsOfDataSet(mRun1->GetID()));
    EXPECT_EQ(std::vector<int>{mModel->GetID()}, mWorld->GetFunctionModelIDsOfDataSet(mRun1->GetID()));
    EXPECT_TRUE(mWorld->GetChildIDsOfDataSet(4711, 0).empty());
    const std::vector<int> columns = {mTime1->GetID(), mTime2->GetID(), mOnly2->GetID()};
    EXPECT_EQ(columns, mWorld->GetAllColumnIDs());
    EXPECT_EQ(columns, mWorld->GetColumnIDs());
    EXPECT_EQ(std::vector<int>{mModel->GetID()}, mWorld->GetAllFunctionModelIDs());
}

TEST_F(World, DataSetsByBaseName)
{
    const std::vector<std::wstring> names = {L"Run",      L"Run 2",   L"Run x", L"Run 10",
                                             L"Runner 3", L"Run 2 3", L"Run "};
    std::vector<int> ids;
    for (const std::wstring& name : names)
    {
        // Built by hand so that each name goes in exactly as written, including the trailing blank
        // of the last one.
        auto* dataSet = new GDataSet(mWorld);
        dataSet->SetName(name);
        mWorld->InsertObject(dataSet, 0, false);
        ids.push_back(dataSet->GetID());
    }
    // A name's base is what remains after dropping a blank and a number at its end. "Run 2" and
    // "Run 10" become "Run"; "Run x" and "Run " stay whole; "Runner 3" becomes "Runner".
    EXPECT_EQ((std::vector<int>{ids[0], ids[1], ids[3]}), mWorld->GetDataSetIDsWithBaseName(L"Run"));
    EXPECT_EQ(std::vector<int>{ids[6]}, mWorld->GetDataSetIDsWithBaseName(L"Run "));
    // "Run 2 3" has the base "Run 2", while the data set named "Run 2" has the base "Run". So a
    // name that ends in a counter does not find itself here.
    EXPECT_EQ(std::vector<int>{ids[5]}, mWorld->GetDataSetIDsWithBaseName(L"Run 2"));
    EXPECT_EQ(std::vector<int>{ids[2]}, mWorld->GetDataSetIDsWithBaseName(L"Run x"));
}

TEST_F(World, DeletingAllDataSets)
{
    GDataSet* dataSet = AddSet(L"A");
    // The ID is taken now because the column goes down with its data set; afterwards the ID must
    // no longer resolve.
    const int columnID = AddColumn(dataSet, L"X")->GetID();
    AddSet(L"B");
    mWorld->DeleteAllDataSets();
    EXPECT_EQ(0, mWorld->GetChildCount());
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(columnID));
}

TEST_F(World, ANonDataSetChildIsAnInternalError)
{
    mWorld->InsertObject(new Listener, 0, false);
    // Lookups that walk the data sets through DataSetAt assert on a foreign child, even when the
    // name would not match. The two list queries below skip it.
    EXPECT_ASSERTION(mWorld->GetDataSet(L"X"), "GDataWorld::DataSetAt");
    EXPECT_ASSERTION(mWorld->GetColumnIDs(), "GDataWorld::DataSetAt");
    EXPECT_TRUE(mWorld->GetShownDataSetIDs().empty()); // passes over it
    EXPECT_TRUE(mWorld->GetSortableDataSetNames().empty());
}

// --- Unique names ---

TEST_F(World, UniqueDataSetNames)
{
    struct Case
    {
        const char* what;
        std::vector<std::wstring> existing;
        std::wstring base, expected;
    };
    // Counters start at 2 and the first gap is used: with "Run", "Run 2" and "Run 4" taken, the
    // result is "Run 3". Separators are dropped because qualified names are split at the first
    // one, so a data set name containing it could not be addressed. Dropping comes before the
    // comparison: "A|B" becomes "AB", which is taken, hence "AB 2".
    const Case cases[] = {
        {"empty world", {}, L"", L"Data Set"},
        {"default taken", {L"Data Set"}, L"", L"Data Set 2"},
        {"free", {L"Run 1"}, L"Run", L"Run"},
        {"first free counter", {L"Run", L"Run 2", L"Run 4"}, L"Run", L"Run 3"},
        {"separators dropped", {}, L"A|B|C", L"ABC"},
        {"separators dropped before the test", {L"AB"}, L"A|B", L"AB 2"},
        {"exact comparison", {L"run"}, L"Run", L"Run"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one world, so names left from the previous case would change the
        // counters.
        mWorld->DeleteAllDataSets();
        for (const std::wstring& name : c.existing)
        {
            auto* dataSet = new GDataSet(mWorld);
            dataSet->SetName(name);
            mWorld->InsertObject(dataSet, 0, false);
        }
        EXPECT_EQ(c.expected, mWorld->MakeUniqueDataSetName(c.base));
    }
}

TEST_F(World, CreatingAndAddingDataSets)
{
    GDataSet* first = mWorld->CreateDataSet(L"");
    GDataSet* second = mWorld->CreateDataSet(L"");
    GDataSet* named = mWorld->CreateDataSet(L"Run");
    EXPECT_EQ((std::vector<std::wstring>{L"Data Set", L"Data Set 2", L"Run"}), DataSetNames());
    EXPECT_EQ(mWorld, first->GetParent());
    EXPECT_EQ(second, mWorld->GetChildPtrFromIndex(1));

    // Read from a document: keeps its name unless the world has it.
    auto* read = new GDataSet(mWorld);
    // "Run" is already taken by the data set created above, so adding this one renames it to "Run
    // 2". The same object is returned, not a copy.
    read->SetName(L"Run");
    EXPECT_EQ(read, mWorld->AddDataSet(read));
    // Starts without a parent; AddDataSet has to set the world as parent as well as link it.
    auto* other = new GDataSet(nullptr);
    other->SetName(L"Pendulum");
    mWorld->AddDataSet(other);
    EXPECT_EQ((std::vector<std::wstring>{L"Data Set", L"Data Set 2", L"Run", L"Run 2", L"Pendulum"}),
              DataSetNames());
    EXPECT_EQ(mWorld, other->GetParent());
    EXPECT_EQ(nullptr, mWorld->AddDataSet(nullptr));
    EXPECT_NE(named, read);

    // Creating and adding share the same counters: "Run" and the renamed "Run 2" are taken, so
    // this becomes "Run 3".
    GDataSet* createdAfter = mWorld->CreateDataSet(L"Run");
    EXPECT_EQ(L"Run 3", createdAfter->GetName());
    EXPECT_EQ(createdAfter, mWorld->GetChildPtrFromIndex(mWorld->GetChildCount() - 1));
}

// --- Name lists ---

class NameLists : public World
{
protected:
    // The acquisition controller's part: whether a collection runs.
    SingleInstanceDouble mController{4};
};

// Visibility splits the exposed data sets into those that can be shown and those that can be
// hidden. A data set that is not exposed appears in neither list, though this FFT set was never
// hidden.
TEST_F(NameLists, ExposedShowableAndHideable)
{
    AddSet(L"Shown");
    AddSet(L"Hidden")->SetVisible(false);
    GDataSet* fft = AddSet(L"FFT");
    fft->SetFFT(true);
    fft->SetShowInDataBrowser(false);
    EXPECT_EQ((std::vector<std::wstring>{L"Shown", L"Hidden"}), mWorld->GetExposedDataSetNames());
    EXPECT_EQ(std::vector<std::wstring>{L"Hidden"}, mWorld->GetShowableDataSetNames());
    EXPECT_EQ(std::vector<std::wstring>{L"Shown"}, mWorld->GetHideableDataSetNames());
}

TEST_F(NameLists, TheLatestRunIsNeitherHiddenNorSortedWhileCollecting)
{
    GDataSet* latest = AddSet(L"Latest");
    latest->SetLatest(true);
    AddColumn(latest, L"X");
    AddColumn(AddSet(L"Run"), L"X");
    const std::vector<std::wstring> both = {L"Latest", L"Run"};
    EXPECT_EQ(both, mWorld->GetHideableDataSetNames());
    EXPECT_EQ(both, mWorld->GetSortableDataSetNames());
    // The lists ask the controller anew on each call through message 273, so changing the flag is
    // enough to change the next result. The exposed names do not depend on it.
    mController.mCollecting = true;
    EXPECT_EQ(std::vector<std::wstring>{L"Run"}, mWorld->GetHideableDataSetNames());
    EXPECT_EQ(std::vector<std::wstring>{L"Run"}, mWorld->GetSortableDataSetNames());
    EXPECT_EQ(both, mWorld->GetExposedDataSetNames());
}

// Sorting needs at least one real column, so an empty data set and one with just a model drop out.
// Histograms and data sets kept out of the data browser drop out even with columns.
TEST_F(NameLists, Sortable)
{
    AddSet(L"No columns");
    AddModel(AddSet(L"Only a model"), L"Fit");
    AddColumn(AddSet(L"Columns"), L"X");
    GDataSet* histogram = AddSet(L"Histogram");
    histogram->SetHistogram(true);
    AddColumn(histogram, L"Bins");
    GDataSet* internal = AddSet(L"Internal");
    internal->SetShowInDataBrowser(false);
    AddColumn(internal, L"X");
    EXPECT_EQ(std::vector<std::wstring>{L"Columns"}, mWorld->GetSortableDataSetNames());
}

TEST_F(NameLists, TheLastDataSetRule)
{
    GDataSet* only = AddSet(L"Only");
    AddColumn(only, L"X");
    // With false, a sole deletable data set is withheld so that the user cannot remove the last
    // one; true lifts that rule.
    EXPECT_TRUE(mWorld->GetDeletableDataSetNames(false).empty());
    EXPECT_EQ(std::vector<std::wstring>{L"Only"}, mWorld->GetDeletableDataSetNames(true));

    // A data set that cannot be deleted and is no latest run does not count.
    GDataSet* fft = AddSet(L"FFT");
    fft->SetFFT(true);
    EXPECT_TRUE(mWorld->GetDeletableDataSetNames(false).empty());

    // The latest run is not offered for deletion itself, but it counts as a data set that remains,
    // so "Only" may now go.
    AddSet(L"Latest")->SetLatest(true);
    EXPECT_EQ(std::vector<std::wstring>{L"Only"}, mWorld->GetDeletableDataSetNames(false));

    GDataSet* protectedSet = AddSet(L"Sensor run");
    // One column that the user may not delete keeps its whole data set off the list. "Second" is
    // unaffected.
    AddColumn(protectedSet, L"Sensor")->SetAllowUserDelete(false);
    AddSet(L"Second");
    EXPECT_EQ((std::vector<std::wstring>{L"Only", L"Second"}), mWorld->GetDeletableDataSetNames(false));
}

// The rule looks at how many data sets there are now, not at what is left if the user picks all of
// them: both names are offered.
TEST_F(NameLists, TwoDeletableDataSetsWithoutALatestRun)
{
    AddSet(L"A");
    AddSet(L"B");
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), mWorld->GetDeletableDataSetNames(false));
}

TEST_F(NameLists, ShownAndExposedIDs)
{
    GDataSet* regular = AddSet(L"Regular");
    GColumn* column = AddColumn(regular, L"X");
    GDataSet* hidden = AddSet(L"Hidden");
    hidden->SetVisible(false); // visibility does not matter
    GDataSet* fft = AddSet(L"FFT");
    fft->SetFFT(true);
    GColumn* frequency = AddColumn(fft, L"f");
    GDataSet* histogram = AddSet(L"Histogram");
    histogram->SetHistogram(true);
    GDataSet* internal = AddSet(L"Internal");
    internal->SetShowInDataBrowser(false);
    AddColumn(internal, L"Y");

    EXPECT_EQ((std::vector<int>{regular->GetID(), hidden->GetID()}), mWorld->GetShownDataSetIDs());
    struct Case
    {
        bool fft, histogram;
        std::vector<int> expected;
    };
    // Each data set's ID is followed directly by those of its children. The two flags add FFT sets
    // and histograms independently, and neither brings in the internal data set.
    const Case cases[] = {
        {false, false, {regular->GetID(), column->GetID(), hidden->GetID()}},
        {true, false, {regular->GetID(), column->GetID(), hidden->GetID(), fft->GetID(), frequency->GetID()}},
        {false, true, {regular->GetID(), column->GetID(), hidden->GetID(), histogram->GetID()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, mWorld->GetExposedDeepChildIDVector(c.fft, c.histogram));
}

TEST_F(NameLists, DistinctColumnNames)
{
    GDataSet* first = AddSet(L"First");
    GColumn* time1 = AddColumn(first, L"Time", L"s");
    GColumn* position1 = AddColumn(first, L"Position", L"m");
    GDataSet* second = AddSet(L"Second");
    AddColumn(second, L"Time", L"s");
    GColumn* position2 = AddColumn(second, L"Position", L"cm");
    GColumn* extra2 = AddColumn(second, L"Extra");
    GDataSet* internal = AddSet(L"Internal");
    internal->SetShowInDataBrowser(false);
    GColumn* hidden = AddColumn(internal, L"Hidden");

    // The first column with a name represents it. Second's Time and Position repeat names from
    // First, so just Extra is added.
    EXPECT_EQ((std::vector<int>{time1->GetID(), position1->GetID(), extra2->GetID()}),
              mWorld->GetUniqueColumnNameIDs(false, false, false));
    // The second flag makes units part of the comparison: Position in m and in cm are now two
    // entries, while the two Time columns in s are still one. The first flag, used next, adds data
    // sets kept out of the data browser.
    EXPECT_EQ((std::vector<int>{time1->GetID(), position1->GetID(), position2->GetID(), extra2->GetID()}),
              mWorld->GetUniqueColumnNameIDs(false, true, false));
    EXPECT_EQ((std::vector<int>{time1->GetID(), position1->GetID(), extra2->GetID(), hidden->GetID()}),
              mWorld->GetUniqueColumnNameIDs(true, false, false));
    // With the third flag, columns the user may not delete are passed over before names are
    // compared. First then yields Position alone, and Time comes from Second, which is why it
    // moves to second place.
    time1->SetAllowUserDelete(false);
    EXPECT_EQ((std::vector<std::wstring>{L"Position", L"Time", L"Extra"}),
              mWorld->GetUniqueColumnNames(false, false, true));
    EXPECT_EQ((std::vector<std::wstring>{time1->GetNameWithUnits(), position1->GetNameWithUnits(),
                                         position2->GetNameWithUnits(), L"Extra"}),
              mWorld->GetUniqueColumnNames(false, true, false));
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Position", L"Extra"}),
              mWorld->GetUniqueShownColumnNames(false));
    first->SetFFT(true);
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Position", L"Extra"}),
              mWorld->GetUniqueShownColumnNames(false));
    // First now counts as an FFT set, and true leaves such sets out, so the result is what Second
    // offers by itself.
    EXPECT_EQ(second->GetColumnNames(false, true), mWorld->GetUniqueShownColumnNames(true));
}

TEST_F(NameLists, QualifiedColumnNames)
{
    EXPECT_TRUE(mWorld->GetQualifiedColumnNames().empty());
    GDataSet* first = AddSet(L"First");
    AddColumn(first, L"Time");
    AddModel(first, L"Fit");
    AddColumn(first, L"Position");
    GDataSet* fft = AddSet(L"FFT");
    fft->SetFFT(true);
    AddColumn(fft, L"f");
    // With one regular data set the bare names are enough. The FFT set neither adds its column nor
    // counts as a second data set, and the model is not a column.
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Position"}), mWorld->GetQualifiedColumnNames());
    AddColumn(AddSet(L"Second"), L"Time");
    // A second regular data set makes "Time" ambiguous, so all names are now qualified, including
    // "Position", which occurs once.
    EXPECT_EQ((std::vector<std::wstring>{L"First|Time", L"First|Position", L"Second|Time"}),
              mWorld->GetQualifiedColumnNames());
}

TEST_F(NameLists, IDFilters)
{
    GDataSet* dataSet = AddSet(L"S");
    GColumn* x = AddColumn(dataSet, L"X");
    GColumn* y = AddColumn(dataSet, L"Y");
    GFunctionModel* model = AddModel(dataSet, L"Fit");
    Listener outside;
    // Keeps the ID of a column that is deleted at once, as a stored reference would after the
    // column is gone.
    const int deletedX = AddColumn(dataSet, L"Gone")->GetID();
    GStdObject::DeleteChildByID(dataSet, deletedX);

    // The filter keeps the order of the input, not that of the world. It drops the data set
    // itself, the deleted column and the listener, which exists but is not below the world.
    const std::vector<int> ids = {y->GetID(), dataSet->GetID(), deletedX, model->GetID(), outside.GetID()};
    EXPECT_EQ((std::vector<int>{y->GetID(), model->GetID()}), mWorld->GetExistingDataObjectIDs(ids));
    const std::list<int> list(ids.begin(), ids.end());
    EXPECT_EQ((std::list<int>{y->GetID(), model->GetID()}), mWorld->GetExistingDataObjectIDs(list));

    const std::vector<std::pair<int, int>> pairs = {
        {x->GetID(), y->GetID()},       // stays
        {deletedX, y->GetID()},         // its x is gone
        {deletedX, model->GetID()},     // a model needs no x
        {x->GetID(), deletedX},         // its y is gone
        {dataSet->GetID(), y->GetID()}, // x is no column
        {x->GetID(), outside.GetID()},  // y is not below the world
    };
    // The pair of the model keeps its dead x ID unchanged; the filter drops pairs but does not
    // repair them.
    const std::vector<std::pair<int, int>> expected = {{x->GetID(), y->GetID()}, {deletedX, model->GetID()}};
    EXPECT_EQ(expected, mWorld->GetExistingTracePairs(pairs));
}

// --- World queries ---

TEST_F(World, TotalColumnPoints)
{
    EXPECT_EQ(0u, mWorld->GetTotalColumnPoints());
    GDataSet* first = AddSet(L"A");
    Fill(*AddColumn(first, L"X"), {Num(1), Num(2), Blank()});
    AddModel(first, L"Fit");
    AddColumn(AddSet(L"B"), L"Y")->AppendValue(4);
    // Three values in X, the blank included, and one in Y make four. The model adds no points.
    EXPECT_EQ(4u, mWorld->GetTotalColumnPoints());
}

// --- What columns get from the world's lookups ---

TEST_F(World, ProtectorAndErrorColumnsAreChosenByQualifiedName)
{
    GDataSet* dataSet = AddSet(L"Run");
    GColumn* column = AddColumn(dataSet, L"X");
    GColumn* protector = AddColumn(dataSet, L"P");
    GColumn* errors = AddColumn(AddSet(L"Other"), L"E");

    SColumnOptions options;
    column->GetColumnOptions(options);
    const SColumnDisplayOptions& offered = options.displayOptions;
    // The choices cover all data sets in world order and include the column itself at index 0.
    EXPECT_EQ((std::vector<std::wstring>{L"Run|X", L"Run|P", L"Other|E"}), offered.protectorColumnChoices);
    EXPECT_EQ(offered.protectorColumnChoices, offered.errorColumnChoices);

    SColumnDisplayOptions display;
    display.protectorColumnSet = true;
    display.protectorColumnChoices = offered.protectorColumnChoices;
    // An index means nothing without its list: 1 stands for "Run|P" and 2 below for "Other|E". The
    // name at that place is then resolved to a column ID, so the list handed in must be the one
    // the index was chosen from.
    display.protectorColumnIndex = 1;
    display.errorColumnSet = true;
    display.errorColumnChoices = offered.errorColumnChoices;
    display.errorColumnIndex = 2;
    EXPECT_TRUE(column->SetDisplayOptions(display));
    EXPECT_EQ(protector->GetID(), column->GetProtectorColumnID());
    EXPECT_EQ(errors->GetID(), column->GetErrorColumnID());

    // Reading the options again has to turn the stored IDs back into places in the list, so that
    // the dialog shows the current choice.
    column->GetColumnOptions(options);
    EXPECT_EQ(1, options.displayOptions.protectorColumnIndex);
    EXPECT_EQ(2, options.displayOptions.errorColumnIndex);
}

} // namespace
