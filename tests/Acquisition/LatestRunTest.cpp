// The latest run: finding or making it, whether it holds data, storing it
// as a run (names, chosen columns, what the latest run keeps, the notices),
// the next run's name and the time column's decimal places. The brain
// records what reaches it.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "ModalDialogs.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "GPage.h"
#include "GUIDigitalMeter.h"
#include "GXColor.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The brain notes every message id and the undo steps; it keeps copies of
// the data of the store's notices.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // The message is noted before the base class handles it, so messages sent during that handling
    // come later in the list. The type behind the data pointer depends on the message id, and each
    // cast below holds for its own id alone. Contents are copied because the tests look at them
    // after the sender has returned.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 358 && data)
            mCopies = *static_cast<const std::vector<std::pair<int, int>>*>(data);
        if (message == 85 && data)
            mNewIDs = *static_cast<const std::vector<int>*>(data);
        if (message == 359 && data)
        {
            const int* ids = static_cast<const int*>(data);
            mStoredRunIDs = {ids[0], ids[1]};
        }
        if (message == 583 && data)
            mTimeColumnID = *static_cast<const int*>(data);
        // Messages 67 and 615 can come several times, so their IDs are collected in order. The
        // notices above them keep just the last data received.
        if (message == 67 && data)
            mCleared.push_back(*static_cast<const int*>(data));
        if (message == 615 && data)
            mNotified.push_back(*static_cast<const int*>(data));
        return GApplicationBrain::Message(message, data);
    }
    // The title is noted and the step is still recorded by the base class, so undo behaves as
    // usual.
    void RecordComboUndo(const std::wstring& title, bool includeDataWorld, bool endEdits) override
    {
        mUndoTitles.push_back(title);
        GApplicationBrain::RecordComboUndo(title, includeDataWorld, endEdits);
    }
    int Count(int message) const
    {
        return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), message));
    }

    std::vector<int> mMessages;
    std::vector<std::wstring> mUndoTitles;
    std::vector<std::pair<int, int>> mCopies;
    std::vector<int> mNewIDs;
    // The first ID is that of the latest run, the second that of the run stored from it.
    std::pair<int, int> mStoredRunIDs{0, 0};
    int mTimeColumnID = 0;
    std::vector<int> mCleared;
    std::vector<int> mNotified;
};

// The collecting state is a plain switch, so a test can claim that a collection is running without
// a device or a start.
class LatestController : public ZIVABrain
{
public:
    bool IsCollecting() const override { return mCollecting; }
    bool mCollecting = false;
};

class LatestRun : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The factory function is const, so the pointer it leaves for the fixture has to be
        // mutable. It is set while the brain is being made, and C() must not be used before that.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new LatestController; }
        mutable LatestController* made = nullptr;
    };
    LatestRun() : mBrainRecord(MakeBrainOf<RecordingBrain>(mFactory))
    {
        // Record() dereferences its pointer without a check, so the fixture sees to it here that a
        // collection record exists.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
    }
    // The brain is deleted in the destructor's body, while the factory member still exists. After
    // that the reference to the brain and the controller pointer must not be used.
    ~LatestRun() override { DeleteBrain(); }

    LatestController& C() { return *mFactory.made; }
    RecordingBrain& B() { return mBrainRecord; }
    GDataWorld& World() { return *Brain().GetDataWorld(); }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    // A data set of the world by name, null when none.
    GDataSet* DataSetNamed(const std::wstring& name)
    {
        for (int i = 0; i < World().GetChildCount(); ++i)
            if (auto* dataSet = dynamic_cast<GDataSet*>(World().GetChildPtrFromIndex(i));
                dataSet && dataSet->GetName() == name)
                return dataSet;
        return nullptr;
    }
    GDataSet* AddDataSet(const std::wstring& name) { return World().CreateDataSet(name); }
    // A collected column of the latest run with the values.
    GColumn* Collected(GDataSet* dataSet, const std::wstring& name, const std::vector<double>& values,
                       bool userCreated = false)
    {
        GColumn* column = dataSet->AddNewColumn(name, name, L"", false, false);
        // The two flags are set as opposites: a column is either the user's or a sensor's.
        // Clearing and storing go by this difference, as they empty collected columns and leave a
        // user's cells alone.
        column->SetUserCreated(userCreated);
        column->SetSensorColumn(!userCreated);
        for (double value : values)
            column->AppendValue(value);
        return column;
    }
    // An ID that belongs to an object of another type gives null, as does an unknown one.
    static GColumn* Column(int id) { return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)); }
    static std::vector<double> Values(const GColumn* column)
    {
        std::vector<double> values;
        for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
            values.push_back(column->GetValueAt(row));
        return values;
    }

    // Members are built in the order of their declaration. The factory must stand before the brain
    // reference, because the brain is made with it in the initialiser list.
    Factory mFactory;
    RecordingBrain& mBrainRecord;
};

TEST_F(LatestRun, IsFoundByItsFlagOrMadeOnceInPlaceOfAnEmptyAutomaticDataSet)
{
    const int before = World().GetChildCount();
    GDataSet* made = C().FindOrCreateLatestDataSet();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->GetLatest());
    EXPECT_EQ(L"Latest", made->GetName());
    // The controller has to be among the targets of the run's broadcasts, or it would not hear of
    // changes to it.
    EXPECT_TRUE(made->IsBroadcastTarget(C().GetID()));
    EXPECT_EQ(made, C().GetLatestDataSetPtr());
    // The count grows by one at most. It stays the same when an empty automatic data set gives up
    // its place.
    EXPECT_LE(World().GetChildCount(), before + 1);

    made->SetName(L"My Run");
    EXPECT_EQ(made, C().FindOrCreateLatestDataSet()) << "a new name does not lose it";
    EXPECT_EQ(made, C().GetLatestDataSetPtr());
}

TEST_F(LatestRun, HasDataOnlyWhenItHoldsCellsAndNoCollectionRunsUnlessAsked)
{
    struct Case
    {
        const char* name;
        bool exists;
        bool cells;
        bool collecting;
        bool evenWhileCollecting;
        bool answer;
    };
    // The answer is true when there are cells and either no collection runs or the caller asked
    // for an answer even so. The last case shows that asking does not turn an empty run into one
    // with data.
    const std::vector<Case> cases = {
        {"none", false, false, false, false, false},
        {"empty", true, false, false, false, false},
        {"data", true, true, false, false, true},
        {"collecting", true, true, true, false, false},
        {"collecting, asked", true, true, true, true, true},
        {"empty, asked", true, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Data sets of earlier cases stay in the world with their cells. Taking the flag off
        // leaves the next case without a latest run until it makes its own, and it also shows that
        // a set without the flag is not counted.
        if (GDataSet* latest = C().GetLatestDataSetPtr())
            latest->SetLatest(false);
        if (c.exists)
        {
            GDataSet* latest = AddDataSet(L"Latest");
            latest->SetLatest(true);
            Collected(latest, L"Temperature", c.cells ? std::vector<double>{21.5} : std::vector<double>{});
        }
        C().mCollecting = c.collecting;
        EXPECT_EQ(c.answer, C().LatestDataSetHasData(c.evenWhileCollecting));
    }
}

// Cells go, a user's cells stay; 67 for each emptied column, 615 when asked;
// the repeat flag is cleared.
TEST_F(LatestRun, ClearingEmptiesTheCollectedColumnsAndClearsTheRepeatFlag)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    GColumn* time = Collected(latest, L"Time", {0, 1});
    GColumn* empty = Collected(latest, L"Pressure", {});
    GColumn* mine = Collected(latest, L"Notes", {5, 6}, true);
    C().SetRepeatFlag(true);

    C().ClearLatestDataSet(false);
    EXPECT_EQ(0u, time->GetNumCells());
    EXPECT_EQ((std::vector<double>{5, 6}), Values(mine));
    // One ID is expected although the run has three columns: Pressure had no cells to lose and
    // Notes belongs to the user.
    EXPECT_EQ(std::vector<int>{time->GetID()}, B().mCleared) << "nothing to clear in " << empty->GetID();
    EXPECT_TRUE(B().mNotified.empty());
    EXPECT_FALSE(C().GetRepeatFlag());

    // The collected columns are already empty by now, yet the notice about the run is still sent
    // when asked for. It carries the ID of the data set, not that of a column.
    C().ClearLatestDataSet(true);
    EXPECT_EQ(std::vector<int>{latest->GetID()}, B().mNotified);
}

TEST_F(LatestRun, AMeterShowingACollectedColumnFollowsItThroughClearingAndStoring)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    Collected(latest, L"Time", {0, 1})->SetMatchTag(L"Time");
    GColumn* force = Collected(latest, L"Force", {2.5, 3.5});
    force->SetSensorInputColumn(true);
    // The meter shows the column's latest value, which is set separately from the cells; appending
    // 3.5 as a cell is not relied on for it.
    force->SetLatestValue(3.5);
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* meter = new GUIDigitalMeter(page);
    ASSERT_TRUE(page->InsertObject(meter, 0, false));
    meter->SetColumn(force->GetID());
    ASSERT_EQ(3.5, meter->GetShownValue());

    // The emptied column tells the meter which column changed: a change
    // told without its column is an internal error in a meter.
    C().ClearLatestDataSet(true);
    EXPECT_EQ(0u, force->GetNumCells());
    EXPECT_EQ(force->GetID(), meter->GetColumnID());

    // The run needs cells again, since a store with nothing collected returns 0 and would not
    // empty the column a second time under the meter.
    force->AppendValue(4.5);
    force->SetLatestValue(4.5);
    ASSERT_NE(0, C().StoreLatestRun(false));
    EXPECT_EQ(0u, force->GetNumCells());
}

TEST_F(LatestRun, TheClearCommandRecordsAnUndoStepOnlyWhenThereIsData)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    // Without data the command answers -1 and leaves no undo step behind, so the user gets no step
    // that undoes nothing. With data it answers 0.
    EXPECT_EQ(-1, C().Message(93, nullptr));
    EXPECT_TRUE(B().mUndoTitles.empty());
    GColumn* time = Collected(latest, L"Time", {0, 1});
    EXPECT_EQ(0, C().Message(93, nullptr));
    EXPECT_EQ(std::vector<std::wstring>{L"Clear Latest Run"}, B().mUndoTitles);
    EXPECT_EQ(0u, time->GetNumCells());
    // The answer is written through the pointer. Starting from true means that a message that is
    // not handled fails the test.
    bool hasData = true;
    C().Message(345, &hasData);
    EXPECT_FALSE(hasData);
}

TEST_F(LatestRun, RunNamesCountOnFromTheHighestWholeNumber)
{
    struct Case
    {
        std::vector<std::wstring> names;
        std::wstring next;
    };
    // Numbers are compared as numbers, so Run 10 beats Run 2 and the next is Run 11. Text after
    // the number, a fraction, a minus sign or a missing number rules a name out, which leaves 4 as
    // the highest in the third case. 2147483646 can still be followed, by the largest int.
    const std::vector<Case> cases = {
        {{}, L"Run 1"},
        {{L"Run 2", L"Run 10"}, L"Run 11"},
        {{L"Run 4", L"Run x", L"Run 7b", L"Run 2.5", L"Run -3", L"Run "}, L"Run 5"},
        // At the int limit a number cannot be followed: it does not count.
        {{L"Run 3", L"Run 2147483647", L"Run 99999999999"}, L"Run 4"},
        {{L"Run 2147483646"}, L"Run 2147483647"},
    };
    for (const Case& c : cases)
    {
        std::vector<GDataSet*> made;
        for (const std::wstring& name : c.names)
        {
            made.push_back(AddDataSet(name));
            // This makes sure that the world took the name unchanged, since an altered name would
            // test another case than the one listed.
            ASSERT_EQ(name, made.back()->GetName());
        }
        std::wstring name;
        // The name comes back both as the result and through the argument, and the two must agree.
        EXPECT_EQ(c.next, C().GetNextRunName(name));
        EXPECT_EQ(c.next, name);
        for (GDataSet* dataSet : made)
        {
            // Removing a data set from the world leaves it to the caller, who deletes it here.
            // Without this the names would carry over and raise the next case's number.
            World().RemoveChildByID(dataSet->GetID());
            delete dataSet;
        }
    }
}

// The store: a copy of the columns with cells (and of the calculated
// columns fed by them), plain columns the user may delete; the latest run
// keeps its columns, emptied and recoloured, a user's cells kept.
TEST_F(LatestRun, StoringCopiesTheCollectedColumnsAndEmptiesTheLatestRun)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    // Each column gets a property of its own to follow through the store. Some must reach the copy
    // (lock, time unit, group), others must not (thick lines, sensor and user flags).
    GColumn* time = Collected(latest, L"Time", {0, 0.5, 1});
    time->SetMatchTag(L"Time");
    time->SetLocked(true);
    time->SetCollectionTimeUnit(1);
    time->SetThickLines(true);
    GColumn* temperature = Collected(latest, L"Temperature", {20, 21, 22});
    temperature->SetSensorInputColumn(true);
    temperature->SetGroupID(7);
    GColumn* pressure = Collected(latest, L"Pressure", {});
    GColumn* doubled =
        latest->AddNewNamedColumn(L"Doubled", L"D", L"C", L"\"" + temperature->GetQualifiedName() + L"\"*2");
    ASSERT_NE(nullptr, doubled);
    // The calculated cells are removed so that the column can be stored for one reason alone, its
    // dependence on Temperature, which has cells. Pressure is just as empty but has no such link
    // and is left out.
    doubled->ClearData(false);
    ASSERT_TRUE(doubled->DependsOnColumn(temperature->GetID()));
    GColumn* notes = Collected(latest, L"Notes", {1, 2}, true);
    // The colours are read before the store, as the store gives the columns of the latest run new
    // ones.
    const GXColor timeColor = time->GetColor();
    const GXColor temperatureColor = temperature->GetColor();
    // The set-up has sent messages too. They are dropped so that the count of message 84 below
    // covers the store alone.
    B().mMessages.clear();

    const int storedID = C().StoreLatestRun(false);
    auto* stored = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(storedID));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(L"Run 1", stored->GetName());
    EXPECT_TRUE(stored->GetStoredRun());
    EXPECT_FALSE(stored->GetLatest());
    EXPECT_EQ(std::vector<std::wstring>{L"Store Latest Run"}, B().mUndoTitles);

    // Time, Temperature, Doubled (empty but fed by Temperature), Notes; not Pressure.
    const std::vector<int> ids = stored->GetColumnIDs(true);
    ASSERT_EQ(4u, ids.size());
    std::vector<std::wstring> names;
    for (int id : ids)
        names.push_back(Column(id)->GetName());
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Temperature", L"Doubled", L"Notes"}), names);
    GColumn* storedTime = Column(ids[0]);
    GColumn* storedTemperature = Column(ids[1]);
    GColumn* storedDoubled = Column(ids[2]);
    EXPECT_EQ((std::vector<double>{0, 0.5, 1}), Values(storedTime));
    EXPECT_EQ((std::vector<double>{20, 21, 22}), Values(storedTemperature));
    EXPECT_TRUE(storedTime->GetLocked());
    EXPECT_EQ(1, storedTime->GetCollectionTimeUnit());
    EXPECT_EQ(7, storedTemperature->GetGroupID());
    // The flags are off on each copy although the originals had them: Time had thick lines,
    // Temperature was a sensor's input and Notes was the user's.
    for (int id : ids)
    {
        const GColumn* copy = Column(id);
        EXPECT_FALSE(copy->GetThickLines());
        EXPECT_FALSE(copy->GetUserCreated());
        EXPECT_FALSE(copy->GetSensorColumn());
        EXPECT_FALSE(copy->GetSensorInputColumn());
        EXPECT_TRUE(copy->GetAllowUserDelete());
    }
    EXPECT_TRUE(storedDoubled->IsComputedColumn());
    // The formula was written with the name of the latest run's Temperature. If the copy still
    // depended on that column, it would lose its input when the latest run is emptied.
    EXPECT_TRUE(storedDoubled->DependsOnColumn(storedTemperature->GetID()))
        << "the copy follows the stored run's column";

    // The latest run keeps its columns; collected cells are gone, a user's stay.
    EXPECT_EQ(5u, latest->GetColumnIDs(true).size());
    // Pressure and Doubled are still among the five columns, so the next collection finds the same
    // columns as before.
    EXPECT_EQ(0u, time->GetNumCells());
    EXPECT_EQ(0u, temperature->GetNumCells());
    EXPECT_EQ((std::vector<double>{1, 2}), Values(notes));
    EXPECT_TRUE(timeColor == time->GetColor()) << "the time column keeps its colour";
    EXPECT_FALSE(temperatureColor == temperature->GetColor());
    EXPECT_TRUE(C().LatestDataSetHasData(false)) << "the user's cells are data";
    EXPECT_EQ(0u, pressure->GetNumCells());

    // The notices.
    const std::vector<std::pair<int, int>> copies = {{time->GetID(), ids[0]},
                                                     {temperature->GetID(), ids[1]},
                                                     {doubled->GetID(), ids[2]},
                                                     {notes->GetID(), ids[3]}};
    // The pairs run from the latest run's column to its copy, in column order. Doubled is listed
    // too, although it had no cells.
    EXPECT_EQ(copies, B().mCopies);
    EXPECT_EQ(ids, B().mNewIDs);
    EXPECT_EQ(std::make_pair(latest->GetID(), storedID), B().mStoredRunIDs);
    EXPECT_EQ(time->GetID(), B().mTimeColumnID);
    // Of the five columns the time column keeps its colour, which leaves four changes.
    EXPECT_EQ(4, B().Count(84)) << "one per recoloured column";

    // Without the user's cells a second store finds nothing to store.
    B().mUndoTitles.clear();
    // The user's cells were the last data in the run. With them gone the store returns 0 and
    // records no undo step.
    notes->ClearData(true);
    EXPECT_EQ(0, C().StoreLatestRun(false));
    EXPECT_TRUE(B().mUndoTitles.empty());
}

TEST_F(LatestRun, ARenamedLatestRunIsStoredUnderTheUsersNameAndTakesTheLatestNameAgain)
{
    // This data set holds the plain name without being the latest run. After the store the latest
    // run cannot take that name and has to get a different one that begins with it.
    AddDataSet(L"Latest");
    GDataSet* latest = AddDataSet(L"Trial A");
    latest->SetLatest(true);
    Collected(latest, L"Temperature", {1});
    const int storedID = C().StoreLatestRun(false);
    auto* stored = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(storedID));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(L"Trial A", stored->GetName());
    // The store hands out a copy and keeps the original object as the latest run, so pointers to
    // it stay good.
    EXPECT_EQ(latest, C().GetLatestDataSetPtr());
    EXPECT_NE(L"Trial A", latest->GetName());
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means
    // that the name begins with the text.
    EXPECT_EQ(0u, latest->GetName().rfind(L"Latest", 0)) << "made unique from the Latest text";
    EXPECT_NE(L"Latest", latest->GetName());
}

TEST_F(LatestRun, StoringTimesOfDayTellsTheUserOnceAfterTheCopy)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    GColumn* time = Collected(latest, L"Time", {1.6e9, 1.6e9 + 1});
    ASSERT_TRUE(time->SetDataType(1));
    time->SetTimeOfDayFormat(L"hh:mm:ss");
    Collected(latest, L"Clock", {1.6e9, 1.6e9 + 2})->SetDataType(2);
    // The log has to exist before the store, which shows its message box during the call. Two
    // columns, of data types 1 and 2, must give one box between them.
    ScopedMessageBoxLog boxes;
    const int storedID = C().StoreLatestRun(false);
    ASSERT_NE(0, storedID);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"times of day"));
    auto* stored = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(storedID));
    // The copies keep the order of the columns, so the first one is that of Time. Its data type
    // and format must come along, or the stored values would be shown as plain numbers.
    GColumn* copy = Column(stored->GetColumnIDs(true).at(0));
    EXPECT_EQ(1, copy->GetDataType());
    EXPECT_EQ(L"hh:mm:ss", copy->GetTimeOfDayFormat());
}

TEST_F(LatestRun, TheTimeColumnShowsThePlacesItsIntervalOrUnitsNeed)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    GColumn* time = Collected(latest, L"Time", {0});
    time->SetMatchTag(L"Time");
    struct Case
    {
        const char* name;
        int mode;
        double interval;
        int unit;
        std::wstring units;
        int sensorPlaces;
        int places;
    };
    // 0.05 s needs two places, 1e-7 s would need seven but stops at six, and 0.05 s shown in ms is
    // 50 and needs none. Modes 1 and 2 go by the unit and not by the interval: 0.05 s gives one
    // place in mode 1. A sensor can raise the number, as 4 does over 2, but -1 changes nothing.
    const std::vector<Case> cases = {
        {"0.05 s", 0, 0.05, 1, L"s", 0, 2},
        {"1e-7 s", 0, 1e-7, 1, L"s", 0, 6},
        {"0.05 s, sensor 4", 0, 0.05, 1, L"s", 4, 4},
        {"0.05 s in ms", 0, 0.05, 0, L"ms", 0, 0},
        {"events, h", 2, 1.0, 3, L"h", 0, 7},
        {"events, min", 2, 1.0, 2, L"min", 0, 3},
        {"events, ms", 2, 1.0, 0, L"ms", 0, 0},
        {"entry", 1, 0.05, 1, L"s", 0, 1},
        {"0.05 s, sensor -1", 0, 0.05, 1, L"s", -1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The sensor of an earlier case would otherwise still force its number of places on this
        // one.
        C().DeleteAllSensors();
        Record().SetCollectMode(c.mode);
        Record().SetDeltaT(c.interval);
        Record().SetTimeUnit(c.unit);
        time->SetUnits(c.units);
        // 0 means that the case has no sensor at all; any other number, including -1, is given to
        // one.
        if (c.sensorPlaces != 0)
        {
            SSensorRecord record;
            record.idName = L"TMP";
            record.forceTimePlaces = c.sensorPlaces;
            C().InsertSensor(new ZIVASensor(record, 0, 1, SCalibrationRecord()));
        }
        C().SetNumPlacesForTime();
        EXPECT_EQ(c.places, time->GetPrecision());
        EXPECT_TRUE(time->GetUseDecimalPlaces());
    }
}
} // namespace

namespace
{
// A stored column that refers to another column of the latest run refers to
// that column's copy once the store has told every copy the ID pairs.
TEST_F(LatestRun, StoredColumnsReferToTheCopiesOfTheColumnsTheyReferredTo)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    GColumn* temperature = Collected(latest, L"Temperature", {20, 21});
    GColumn* spread = Collected(latest, L"Spread", {0.5, 0.5});
    // Temperature comes before Spread, so its copy is made before Spread has one. The reference
    // can be changed to the new ID only when all copies exist.
    ASSERT_TRUE(temperature->SetErrorColumnID(spread->GetID()));
    const int storedID = C().StoreLatestRun(false);
    auto* stored = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(storedID));
    ASSERT_NE(nullptr, stored);
    const std::vector<int> ids = stored->GetColumnIDs(true);
    ASSERT_EQ(2u, ids.size());
    // The stored Temperature must point at the stored Spread. If it kept the old ID, its error
    // values would come from the latest run, which has just been emptied.
    EXPECT_EQ(ids[1], Column(ids[0])->GetErrorColumnID());
    EXPECT_EQ(spread->GetID(), temperature->GetErrorColumnID())
        << "the latest run's own column is left alone";
}
} // namespace

namespace
{
// A source whose remote set-up steps answer as the test says; it notes
// each step that runs.
class RemoteSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    bool IsRemoteSetupOK() override { return Note("ok?", mOK); }
    bool ShowRemoteSetupDialog() override { return Note("dialog", mConfirmed); }
    bool DoRemoteSetup() override { return Note("setup", mSetupWorks); }
    // This answer is not noted, so it does not appear among the expected steps. It decides whether
    // the wait for unplugging takes place.
    bool WarnStillOnlineAfterRemoteSetup() override { return mMustUnplug; }
    void DUDAfterRemoteSetup() override { Note("after", true); }
    // The step is noted and the real disconnect of ZIVASource still runs, so the source ends up in
    // its proper state.
    void Disconnect() override
    {
        Note("disconnect", true);
        ZIVASource::Disconnect();
    }
    // The answer is handed straight back, which lets each step note itself and reply in one
    // expression.
    bool Note(const std::string& step, bool answer)
    {
        mSteps.push_back(step);
        return answer;
    }
    bool mOK = true;
    bool mConfirmed = true;
    bool mSetupWorks = true;
    bool mMustUnplug = true;
    std::vector<std::string> mSteps;
};

TEST_F(LatestRun, ARemoteSetUpEndsWithTheDeviceDisconnectedOnceItIsUnplugged)
{
    struct Case
    {
        const char* name;
        bool ok;
        bool confirmed;
        bool works;
        bool mustUnplug;
        bool unplugged;
        std::vector<std::string> steps;
        std::size_t boxes;
        bool finished;
    };
    // The steps stop at the first one that fails, and a failed set-up is the one case that shows a
    // message box. After a set-up that works, unplugging leads to the disconnect. A device that
    // must be unplugged but is not gets the after step instead and does not count as finished.
    const std::vector<Case> cases = {
        {"not possible", false, true, true, true, true, {"ok?"}, 0, false},
        {"not confirmed", true, false, true, true, true, {"ok?", "dialog"}, 0, false},
        {"failed", true, true, false, true, true, {"ok?", "dialog", "setup"}, 1, false},
        {"unplugged",
         true,
         true,
         true,
         true,
         true,
         {"ok?", "dialog", "setup", "wait", "disconnect"},
         0,
         true},
        {"still plugged",
         true,
         true,
         true,
         true,
         false,
         {"ok?", "dialog", "setup", "wait", "after"},
         0,
         false},
        {"need not unplug",
         true,
         true,
         true,
         false,
         false,
         {"ok?", "dialog", "setup", "disconnect"},
         0,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new source for each case starts with an empty list of steps, so nothing is left over
        // from the case before.
        auto* source = new RemoteSource(38, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        source->mOK = c.ok;
        source->mConfirmed = c.confirmed;
        source->mSetupWorks = c.works;
        source->mMustUnplug = c.mustUnplug;
        // The lambda refers to this pass's variables. It must be taken away again before the pass
        // ends, which the second call does right after the set-up.
        GDialogs::SetStandIn(&GDialogs::DoWaitForDisconnectDlg,
                             [&](ZIVASource* asked, const std::wstring& text)
                             {
                                 EXPECT_EQ(source, asked);
                                 EXPECT_FALSE(text.empty());
                                 source->Note("wait", true);
                                 return c.unplugged;
                             });
        B().mMessages.clear();
        ScopedMessageBoxLog boxes;
        C().DoRemoteSetupOfSource(source->GetID());
        GDialogs::SetStandIn(&GDialogs::DoWaitForDisconnectDlg, nullptr);
        EXPECT_EQ(c.steps, source->mSteps);
        EXPECT_EQ(c.boxes, boxes.Texts().size());
        // Messages 338 and 545 go out once each when the set-up has finished and not at all
        // otherwise. The list was emptied just before, so adding the source does not count.
        EXPECT_EQ(c.finished ? 1 : 0, B().Count(338));
        EXPECT_EQ(c.finished ? 1 : 0, B().Count(545));
    }
}
} // namespace
