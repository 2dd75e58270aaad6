// The latest run's primary columns as the collection mode changes, and the
// names of its sensor and events-with-entry columns.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "ControllerDouble.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GPreferences.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The brain keeps the lists of the primary columns' notices.
class NoticeBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // The cast holds for these four messages, whose data is a list of IDs, so a further number may
    // be added only if it carries the same type. Each list is copied because the pointer belongs
    // to the sender. Everything is then passed to the base class, so normal handling still takes
    // place.
    int Message(int message, void* data) override
    {
        if ((message == 85 || message == 560 || message == 440 || message == 441) && data)
            mLists[message].push_back(*static_cast<const std::vector<int>*>(data));
        return GApplicationBrain::Message(message, data);
    }
    // Keyed by message, with one inner list per notice in order of arrival. A notice with an empty
    // list is thus different from no notice: {{}} against {}.
    std::map<int, std::vector<std::vector<int>>> mLists;
};

// Replaces the settle-time checks with a flag and records the calls for graphs and tables instead
// of performing them. Since ReorderColumnsInTables does nothing more here, column orders seen in
// the tests come from the data set itself.
class ColumnsController : public TestDUDBrain
{
public:
    bool IsSetupSettled() const override { return mSettled; }
    bool IsNewDocumentSetupSettled() const override { return mSettled; }
    void SetupGraphsForDropCounter(std::vector<int>& redrawIDs) override
    {
        mCalls.push_back("graphs");
        // Appends, so IDs the caller has already gathered are kept.
        redrawIDs.insert(redrawIDs.end(), mRedraw.begin(), mRedraw.end());
    }
    void ReorderColumnsInTables() override { mCalls.push_back("reorder"); }
    bool mSettled = true;
    std::vector<int> mRedraw;
    std::vector<std::string> mCalls;
};

class Columns : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // Remembers the controller while handing it over, which is how the fixture reaches the
        // double later. The method is const, hence the mutable member.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new ColumnsController; }
        mutable ColumnsController* made = nullptr;
    };
    // MakeBrainOf uses mFactory, so mFactory must be declared before mNotices: members are built
    // in order of declaration. C() works only after this step has set the factory's pointer.
    Columns() : mNotices(MakeBrainOf<NoticeBrain>(mFactory))
    {
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Headers are numbered from 0 but the tags from 1, so header 0 (Event, E) belongs to the
        // column tagged EWE1 and header 1 (Volume, V, mL) to EWE2.
        Record().SetEWEColumnHeader(0, {L"Event", L"E", L""});
        Record().SetEWEColumnHeader(1, {L"Volume", L"V", L"mL"});
        Record().SetEWEColumnHeader(2, {L"Mass", L"m", L"g"});
        mLatest = C().FindOrCreateLatestDataSet();
    }
    // The brain is deleted while the factory and the other members still exist.
    ~Columns() override { DeleteBrain(); }

    ColumnsController& C() { return *mFactory.made; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    // The document is new or opened: both settings say the same.
    void SetAutomaticSetup(bool on)
    {
        GetAppPrefs()->mAutomaticNewFileEnabled = on;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = on;
    }

    // The short name starts equal to the name. A column that has received its header therefore
    // shows a different one: "Event|Event||EWE1" is untouched, "Event|E||EWE1" has been given
    // header 0.
    GColumn* Add(const std::wstring& name, const std::wstring& tag = std::wstring(),
                 const std::wstring& units = std::wstring())
    {
        GColumn* column = mLatest->AddNewColumn(name, name, units, false, true);
        column->SetMatchTag(tag);
        return column;
    }
    // Gives null when no object has this ID, which is how the tests see that a column was deleted.
    static GColumn* Column(int id) { return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)); }
    // The latest run's columns as "name|short name|units|tag".
    std::vector<std::wstring> Listed() const
    {
        std::vector<std::wstring> listed;
        // Keeps the data set's column order, so tests that compare this list check positions as
        // well as headers.
        for (int id : mLatest->GetColumnIDs(true))
        {
            GColumn* column = Column(id);
            listed.push_back(column->GetName() + L"|" + column->GetShortName() + L"|" + column->GetUnits() +
                             L"|" + column->GetMatchTag());
        }
        return listed;
    }
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (int id : mLatest->GetColumnIDs(true))
            names.push_back(Column(id)->GetName());
        return names;
    }

    Factory mFactory;
    NoticeBrain& mNotices;
    GDataSet* mLatest = nullptr;
};

// --- Primary columns ---

TEST_F(Columns, FromEventsWithEntryToTimeTheFirstEntryColumnBecomesTheTimeColumn)
{
    GColumn* event = Add(L"Event", L"EWE1");
    // Just the ID is kept, because the call under test deletes this column and a pointer to it
    // would dangle.
    const int volumeID = Add(L"Volume", L"EWE2", L"mL")->GetID();
    GColumn* temperature = Add(L"Temperature");
    // The sensor is needed: without an input sensor HandlePrimaryColumns leaves the columns alone,
    // as a later test shows.
    C().AddSensor(40, 1, L"TMP", {temperature->GetID()});
    Record().SetCollectMode(0);
    Record().SetTimeUnit(1);
    C().HandlePrimaryColumns(false, false);

    EXPECT_EQ((std::vector<std::wstring>{L"Time|t|s|Time", L"Temperature|Temperature||"}), Listed());
    // The Event column is converted in place, keeping its ID and therefore its position, while the
    // surplus EWE2 column is removed.
    EXPECT_EQ(event->GetID(), mLatest->GetTimeColumnID());
    EXPECT_EQ(nullptr, Column(volumeID));
    GColumn* time = Column(event->GetID());
    EXPECT_TRUE(time->GetLocked());
    EXPECT_FALSE(time->GetUserEditable());
    EXPECT_TRUE(time->GetSensorInputColumn());
    EXPECT_FALSE(time->GetAllowUserDelete());
    EXPECT_EQ(1, time->GetCollectionTimeUnit());
    // Message 85 carries created columns and 560 converted ones. Nothing is created here, yet 85
    // is still sent once, with an empty list.
    EXPECT_EQ(std::vector<std::vector<int>>{{}}, mNotices.mLists[85]);
    EXPECT_EQ(std::vector<std::vector<int>>{{event->GetID()}}, mNotices.mLists[560]);
    EXPECT_EQ((std::vector<std::string>{"graphs", "reorder"}), C().mCalls);
}

TEST_F(Columns, FromTimeToTwoEntryColumnsTheTimeColumnIsTheFirstAndTheSecondIsCreated)
{
    GColumn* time = Add(L"Time", L"Time", L"s");
    GColumn* temperature = Add(L"Temperature");
    C().AddSensor(40, 1, L"TMP", {temperature->GetID()});
    Record().SetCollectMode(1);
    Record().SetNumEWEColumns(2);
    C().HandlePrimaryColumns(false, false);

    EXPECT_EQ(
        (std::vector<std::wstring>{L"Event|E||EWE1", L"Temperature|Temperature||", L"Volume|V|mL|EWE2"}),
        Listed());
    // The converted time column stays at index 0 and the new entry column is added at the end,
    // behind Temperature, at index 2. That is why 85 lists ids[2] and 560 the old time column.
    const std::vector<int> ids = mLatest->GetColumnIDs(true);
    EXPECT_EQ(time->GetID(), ids[0]);
    EXPECT_TRUE(Column(ids[0])->GetUserEditable());
    EXPECT_FALSE(Column(ids[0])->GetLocked());
    EXPECT_EQ(std::vector<std::vector<int>>{{ids[2]}}, mNotices.mLists[85]);
    EXPECT_EQ(std::vector<std::vector<int>>{{time->GetID()}}, mNotices.mLists[560]);

    // The user renames the second entry column: redone, it keeps the user's
    // header; once it is gone the record's header comes back.
    Column(ids[2])->SetName(L"Drops", true);
    Column(ids[2])->SetShortName(L"D");
    Column(ids[2])->SetUnits(L"");
    C().HandlePrimaryColumns(false, false);
    EXPECT_EQ(L"Drops|D||EWE2", Listed()[2]);
    GStdObject::DeleteChildByID(mLatest, ids[2]);
    // With the EWE2 column deleted there is no user header left to read, so header 1 falls back to
    // the record's Volume, V, mL, and the next run creates the column from it.
    EXPECT_EQ(L"Volume", C().GetEWEColumnHeader(1).name);
    C().HandlePrimaryColumns(false, false);
    EXPECT_EQ(L"Volume|V|mL|EWE2", Listed()[2]);
}

// The time column comes first here, so the scan stops there and the entry column behind it
// survives with its tag. In the first test the entry columns came first, and the second of them
// was removed.
TEST_F(Columns, TheScanEndsAtTheTimeColumn)
{
    Add(L"Time", L"Time", L"s");
    GColumn* temperature = Add(L"Temperature");
    Add(L"Event", L"EWE1");
    C().AddSensor(40, 1, L"TMP", {temperature->GetID()});
    Record().SetCollectMode(0);
    C().HandlePrimaryColumns(false, false);
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Time|t|s|Time", L"Temperature|Temperature||", L"Event|Event||EWE1"}),
        Listed());
}

// Both cases start with a Time and a Volume column. With QDC alone the time column is deleted;
// adding QPG keeps it, with the header "Time|t|s".
TEST_F(Columns, DropCountingWithoutAPhotogateHasNoTimeColumn)
{
    struct Case
    {
        const char* name;
        std::vector<std::wstring> sensors;
        std::vector<std::wstring> columns;
    };
    const std::vector<Case> cases = {
        {"drop counter", {L"QDC"}, {L"Volume|Volume||"}},
        {"drop counter and photogate", {L"QDC", L"QPG"}, {L"Volume|Volume||", L"Time|t|s|Time"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one data set and one controller, so sensors and columns of the case
        // before have to be cleared.
        C().mSensors.clear();
        for (int id : mLatest->GetColumnIDs(true))
            GStdObject::DeleteChildByID(mLatest, id);
        Add(L"Time", L"Time", L"s");
        GColumn* volume = Add(L"Volume");
        int channel = 1;
        for (const std::wstring& idName : c.sensors)
            C().AddSensor(40, channel++, idName, {volume->GetID()});
        Record().SetCollectMode(3);
        Record().SetTimeUnit(1);
        C().HandlePrimaryColumns(false, false);
        std::vector<std::wstring> expected = c.columns;
        std::vector<std::wstring> listed = Listed();
        // Both lists are sorted because this test is about which columns remain, not where they
        // stand.
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(expected, listed);
    }
}

// The time column's name and units: the document's units within the settle
// time; a user's name with keep-names; a created column always from the header.
TEST_F(Columns, TheTimeHeaderFollowsTheKeepNamesFlagAndTheSettleTime)
{
    struct Case
    {
        const char* name;
        bool existing;
        bool settled;
        bool keepNames;
        std::wstring listed;
    };
    const std::vector<Case> cases = {
        {"settled", true, true, false, L"Time|t|s|Time"},
        {"within the settle time", true, false, false, L"Time|t|min|Time"},
        {"kept names", true, true, true, L"Clock|c|min|Time"},
        {"created, kept names", false, true, true, L"Time|t|s|Time"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int id : mLatest->GetColumnIDs(true))
            GStdObject::DeleteChildByID(mLatest, id);
        C().mSensors.clear();
        // A sensor without columns is enough to count as an input sensor, so the list holds
        // nothing but the time column.
        C().AddSensor(40, 1, L"TMP", {});
        if (c.existing)
        {
            GColumn* clock = Add(L"Clock", L"Time", L"min");
            clock->SetShortName(L"c");
        }
        C().mSettled = c.settled;
        Record().SetCollectMode(0);
        Record().SetTimeUnit(1);
        C().HandlePrimaryColumns(false, c.keepNames);
        EXPECT_EQ(std::vector<std::wstring>{c.listed}, Listed());
    }
}

// Message 441 is sent once in both passes, and 440 just when automatic set-up is on. The second
// pass adds to the columns of the first, so each pass compares with its own list taken beforehand.
TEST_F(Columns, WithoutAnInputSensorOnlyThePagesAreTidied)
{
    for (bool automatic : {false, true})
    {
        SCOPED_TRACE(automatic);
        SetAutomaticSetup(automatic);
        mNotices.mLists.clear();
        C().mCalls.clear();
        Add(L"Event", L"EWE1");
        const std::vector<std::wstring> before = Listed();
        Record().SetCollectMode(0);
        C().HandlePrimaryColumns(true, false);
        EXPECT_EQ(before, Listed());
        EXPECT_TRUE(C().mCalls.empty());
        // Uses count() because no notice at all is expected, not even one with an empty list.
        EXPECT_EQ(0u, mNotices.mLists.count(85));
        EXPECT_EQ(automatic ? 1u : 0u, mNotices.mLists[440].size());
        EXPECT_EQ(1u, mNotices.mLists[441].size());
    }
}

// The same column is converted twice: from Time to Row Index with precision 0, as rows are whole
// numbers, then to Wavelength with precision 1 when the mode changes to 4. Both conversions keep
// its ID.
TEST_F(Columns, ARowColumnForSelectedEventsWithoutTimeAndAWavelengthColumnForFullSpectra)
{
    GColumn* time = Add(L"Time", L"Time", L"s");
    GColumn* absorbance = Add(L"Absorbance");
    C().AddSensor(40, 1, L"OO_FULL", {absorbance->GetID()});
    Record().SetCollectMode(2);
    Record().SetSelectedEventTime(false);
    C().HandlePrimaryColumns(false, false);
    EXPECT_EQ(L"Row Index|Row||RowIndex", Listed()[0]);
    EXPECT_EQ(0, Column(time->GetID())->GetPrecision());

    Record().SetCollectMode(4);
    C().HandlePrimaryColumns(false, false);
    EXPECT_EQ(L"Wavelength|\u03bb|nm|Wavelength", Listed()[0]);
    EXPECT_EQ(time->GetID(), mLatest->GetColumnIDs(true)[0]) << "taken back each time";
    EXPECT_EQ(1, Column(time->GetID())->GetPrecision());
    EXPECT_FALSE(Column(time->GetID())->GetAutomaticDecimal());
}

// --- Column names ---

TEST_F(Columns, ColumnsSharingABaseNameAreNumberedInSensorOrder)
{
    SetAutomaticSetup(true);
    struct Case
    {
        const char* name;
        std::vector<std::wstring> columns;
        // Sensor channel of each column (0 for none).
        std::vector<int> channels;
        std::vector<std::wstring> names;
    };
    const std::vector<Case> cases = {
        {"one", {L"Temperature", L"Pressure"}, {1, 2}, {L"Temperature", L"Pressure"}},
        {"by sensor order", {L"Temperature 2", L"Temperature"}, {2, 1}, {L"Temperature 2", L"Temperature 1"}},
        {"what matches",
         {L"Temperature 12", L"Surface Temperature", L"Temperature2", L"Temperature"},
         {0, 0, 0, 0},
         {L"Temperature 1", L"Surface Temperature", L"Temperature2", L"Temperature 2"}},
        {"no sensor last", {L"Temperature", L"Temperature 1"}, {0, 3}, {L"Temperature 2", L"Temperature 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int id : mLatest->GetColumnIDs(true))
            GStdObject::DeleteChildByID(mLatest, id);
        C().mSensors.clear();
        for (std::size_t i = 0; i < c.columns.size(); ++i)
        {
            GColumn* column = Add(c.columns[i]);
            // In the second case channel 2 is added before channel 1, yet the column on channel 1
            // gets number 1, so the channel decides and not the order of adding.
            if (c.channels[i] != 0)
                C().AddSensor(40, c.channels[i], L"TMP", {column->GetID()});
        }
        C().AdjustColumnNames(L"Temperature", L"T");
        EXPECT_EQ(c.names, Names());
    }
    // Short names follow.
    EXPECT_EQ(L"T 2", Column(mLatest->GetColumnIDs(true)[0])->GetShortName());
}

// The calculated column has no sensor of its own, but its formula reads Raw, which is on channel
// 1. It therefore has sensor index 0 and becomes Temperature 1, although it was created last and
// the plain Temperature column is on channel 2.
TEST_F(Columns, ACalculatedColumnCountsAsTheSensorOfItsInput)
{
    SetAutomaticSetup(true);
    GColumn* second = Add(L"Temperature");
    GColumn* raw = Add(L"Raw");
    C().AddSensor(40, 2, L"TMP", {second->GetID()});
    C().AddSensor(40, 1, L"TMP", {raw->GetID()});
    GColumn* calculated =
        mLatest->AddNewNamedColumn(L"Temperature", L"T", L"", L"\"" + raw->GetQualifiedName() + L"\"+1");
    ASSERT_NE(nullptr, calculated);
    EXPECT_EQ(0, C().GetSensorIndex(calculated->GetID()));
    EXPECT_EQ(1, C().GetSensorIndex(second->GetID()));
    C().AdjustColumnNames(L"Temperature", L"T");
    EXPECT_EQ(L"Temperature 1", calculated->GetName());
    EXPECT_EQ(L"Temperature 2", second->GetName());
}

TEST_F(Columns, WithAutomaticSetUpOffNamesStayAsTheyAre)
{
    SetAutomaticSetup(false);
    // Two equal names are the case that would be numbered 1 and 2 if automatic set-up were on.
    Add(L"Temperature");
    Add(L"Temperature");
    const std::vector<std::wstring> before = Names();
    C().AdjustColumnNames(L"Temperature", L"T");
    EXPECT_EQ(before, Names());
}

TEST_F(Columns, AnEntryHeaderPastTheThirdIsAnInternalError)
{
    // Valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_ASSERTION(C().GetEWEColumnHeader(3), "ZIVABrain::GetEWEColumnHeader");
}
} // namespace
