// A sensor's columns in the latest run (taken back, orphaned or new; names,
// units, flags), and the equations of its calculated columns.
#include "SensorChannelFixture.h"

#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "SMathConstant.h"
#include "SUnitsChangeRequest.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Connect runs the controller's whole connection path, columns included, while MakeSensor only
// inserts a sensor, so a test can set its column matches first and then call AddColumnsForSensor
// with flags of its choice. A brain lives for one test: the rounds of a loop share its run,
// document and recorded calls, so they delete or clear what would disturb the next round.
class SensorColumns : public SensorChannelFixture
{
protected:
    // The connection reports only success, so the sensor is looked up on its channel afterwards. A
    // failed connection marks the test failed but does not stop it, and the result can then be
    // null.
    ZIVASensor* Connect(ZIVASource* source, int channel, const std::wstring& idName, int autoID)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, idName, autoID, false));
        return SensorOn(source, channel);
    }
    // A sensor of the catalogue entry on the channel, inserted as it is:
    // no columns, its calibration the one given (the default one when none).
    ZIVASensor* MakeSensor(ZIVASource* source, int channel, const std::wstring& idName,
                           const SCalibrationRecord* calibration = nullptr)
    {
        // The name must be one of the catalogue, as the result of the lookup is not looked at.
        SSensorRecord record;
        ZIVASensorMap::FindSensorRecordByName(idName, &record);
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord());
        // Set before the sensor is inserted, so the controller never holds it with the calibration
        // it was constructed with.
        if (calibration)
            sensor->SetCurrentCalibration(*calibration);
        C().InsertSensor(sensor);
        return sensor;
    }
    // Returns a copy, so a test can change single fields and leave the catalogue's own calibration
    // as it was.
    SCalibrationRecord CatalogueCalibration(const std::wstring& idName, const std::wstring& calibrationName)
    {
        SSensorRecord record;
        ZIVASensorMap::FindSensorRecordByName(idName, &record);
        for (const SCalibrationRecord& calibration : record.calibrations)
            if (calibration.idName == calibrationName)
                return calibration;
        // The fatal assertions of googletest need a void function, so this marks the failure and
        // goes on with an empty record.
        ADD_FAILURE() << "no such calibration";
        return SCalibrationRecord();
    }
    // The tags stand in the order of the sensor's matches, the input column first and then the
    // calculated ones.
    std::vector<std::wstring> Tags(const ZIVASensor* sensor)
    {
        std::vector<std::wstring> tags;
        for (const SColumnMatch& match : sensor->GetColumnMatches())
            tags.push_back(match.matchTag);
        return tags;
    }
    // The name serves as long and short name alike, so a test can tell which of the two was
    // replaced later. The first call in a test also creates the run when there is none.
    GColumn* Add(const std::wstring& name, const std::wstring& tag = std::wstring(),
                 const std::wstring& units = std::wstring())
    {
        GColumn* column = C().FindOrCreateLatestDataSet()->AddNewColumn(name, name, units, false, true);
        column->SetMatchTag(tag);
        return column;
    }
    std::vector<std::wstring> ConstantNames()
    {
        std::vector<std::wstring> names;
        for (const SMathConstant& constant : Document().GetMathConstants())
            names.push_back(constant.name);
        return names;
    }
    // The text for a column without a calculation contains no quoted name and no constant, so a
    // search for one fails and the message shows why. A null data source ends there too, since
    // dynamic_cast passes null through.
    static std::wstring EquationOf(const GColumn* column)
    {
        const auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
        return source ? source->GetEquation() : std::wstring(L"(no calculation)");
    }
};
} // namespace

// --- Finding the columns ---

// After a document's sources were reconciled away a sensor can name a
// column of another run, a column that is gone, or a source that is gone.
// Removing it then still removes it (and nothing else), with a trace.
TEST_F(SensorColumns, ASensorLeftByAReconciledDocumentIsStillRemoved)
{
    enum Kind
    {
        kColumnElsewhere,
        kColumnGone,
        kSourceGone
    };
    for (const Kind kind : {kColumnElsewhere, kColumnGone, kSourceGone})
    {
        SCOPED_TRACE(kind);
        ScriptedSource* source = AddSource();
        const int sourceID = source->GetID();
        ZIVASensor* sensor = Connect(source, 1, L"TMP", 0);
        ASSERT_NE(nullptr, sensor);
        // A changed copy goes back to the sensor: its real columns stay in front and the odd match
        // comes last, so the removal has to cope with both in one pass.
        std::vector<SColumnMatch> matches = sensor->GetColumnMatches();
        ASSERT_FALSE(matches.empty());
        GColumn* elsewhere = nullptr;
        if (kind == kColumnElsewhere)
        {
            GDataWorld* world = Brain().GetDataWorld();
            auto* other = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
            ASSERT_NE(nullptr, other);
            elsewhere = other->AddNewColumn(L"Other", L"Other", L"", false, true);
            matches.push_back({elsewhere->GetID(), std::wstring()});
        }
        else if (kind == kColumnGone)
            matches.push_back({987654, std::wstring()});
        // As a document's sensor block names them.
        sensor->SetColumnMatches(matches);
        if (kind == kSourceGone)
        {
            // Taking the source off the server does not destroy it, hence the delete. The sensor
            // stays on the controller and still names the source's ID, which was saved above
            // because the source can no longer be asked.
            Brain().GetSourceServer()->RemoveChildByID(sourceID);
            delete source;
        }

        // Forced, and without keeping empty columns: the strictest removal, in which a column of
        // another run could be deleted by mistake.
        C().RemoveSensorFromChannel(sourceID, 1, true, false);
        EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(sourceID, 1));
        if (elsewhere)
        {
            EXPECT_EQ(elsewhere, Column(elsewhere->GetID())) << "another run's column stays";
        }
        if (kind != kSourceGone)
        {
            Brain().GetSourceServer()->RemoveChildByID(sourceID);
            delete source;
        }
    }
}

TEST_F(SensorColumns, ASensorWithoutCatalogueCalibrationsGetsNothing)
{
    ScriptedSource* source = AddSource();
    // Built by hand, since MakeSensor starts from a catalogue record and this sensor must have
    // none.
    auto* sensor = new ZIVASensor();
    sensor->SetIDName(L"NOT_IN_THE_CATALOGUE");
    sensor->SetSourceID(source->GetID());
    sensor->SetChannelIndex(1);
    C().InsertSensor(sensor);
    C().AddColumnsForSensor(sensor, true, false, true);
    // Not even an empty run is created, so the missing calibrations have to be noticed before the
    // latest run is asked for.
    EXPECT_EQ(nullptr, Latest());
    EXPECT_TRUE(sensor->GetColumnMatches().empty());
    EXPECT_TRUE(C().mLayouts.empty());
}

TEST_F(SensorColumns, TheInputAndCalculatedColumnsAreSetUpFromTheCalibration)
{
    ScriptedSource* source = AddSource();
    const ZIVASensor* motion = Connect(source, 1, L"MD", 2);
    // The run holds four columns but the sensor only three: the time column belongs to the run. So
    // index 0 of the sensor's IDs is Position, not Time.
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Position", L"Velocity", L"Acceleration"}), ColumnNames());
    EXPECT_EQ((std::vector<std::wstring>{L"Position", L"Velocity", L"Acceleration"}), Tags(motion));
    const std::vector<int> ids = motion->GetColumnIDs();
    GColumn* position = Column(ids[0]);
    EXPECT_EQ(L"m", position->GetUnits());
    EXPECT_EQ(L"x", position->GetShortName());
    EXPECT_TRUE(position->GetLocked());
    EXPECT_FALSE(position->GetUserEditable());
    EXPECT_FALSE(position->GetUserCreated());
    EXPECT_FALSE(position->GetAllowUserDelete());
    EXPECT_TRUE(position->GetSensorInputColumn());
    EXPECT_EQ(source->GetID(), position->GetDataSourceID());
    GColumn* velocity = Column(ids[1]);
    EXPECT_EQ(L"m/s", velocity->GetUnits());
    // A calculated column counts as a column of the sensor but not as its input column; only
    // Position, which takes the readings, is both locked and marked as input.
    EXPECT_TRUE(velocity->GetSensorColumn());
    EXPECT_TRUE(velocity->GetLocked());
    EXPECT_FALSE(velocity->GetSensorInputColumn());
    // The column keeps the equation with its placeholders beside the filled-in one of its data
    // source. Here the template derivative(%COLUMN%,%TIME%) stays, while the source computes with
    // "Position".
    EXPECT_EQ(L"derivative(%COLUMN%,%TIME%)", velocity->GetGaugetonCalcEquation());
    EXPECT_NE(std::wstring::npos, EquationOf(velocity).find(L"\"Position\"")) << EquationOf(velocity);
    // Acceleration is computed from Velocity, so the calculated columns must get their names in
    // list order: a later equation refers to an earlier column.
    EXPECT_NE(std::wstring::npos, EquationOf(Column(ids[2])).find(L"\"Velocity\"")) << EquationOf(Column(ids[2]));

    // One connection leads to one layout call that carries all three new columns. The time column
    // is not in the list of new ones.
    ASSERT_EQ(1u, C().mLayouts.size());
    const ChannelController::SLayout& layout = C().mLayouts.front();
    EXPECT_EQ(ids, layout.lists.newColumnIDs);
    EXPECT_TRUE(layout.sameKind);
    EXPECT_TRUE(layout.newInputColumn);
    // The catalogue plots the motion detector's position only.
    std::vector<int> plotted;
    for (const SSensorColumnLists::SPlotEntry& entry : layout.lists.plotColumns)
        plotted.push_back(entry.columnID);
    EXPECT_EQ(std::vector<int>{ids[0]}, plotted);
}

TEST_F(SensorColumns, ACalibrationChangeKeepsTheInputColumnAndTheCalculatedColumnsWhoseNameReturns)
{
    ScriptedSource* source = AddSource();
    ZIVASensor* motion = Connect(source, 1, L"MD", 2);
    const std::vector<int> before = motion->GetColumnIDs();
    // A value in the input column shows later that the column itself was kept, with its data.
    Column(before[0])->AppendValue(1.25);

    SCalibrationRecord changed = CatalogueCalibration(L"MD", L"MD");
    changed.idName = L"MD_CHANGED";
    changed.storageKind = 3;
    // Drops Acceleration, the last calculated column, and puts Speed in its place. The list goes
    // from Velocity, Acceleration to Velocity, Speed, so one name returns, one goes and one is
    // new.
    changed.calcColumns.pop_back();
    SColumnInfo speed;
    speed.name = L"Speed";
    speed.shortName = L"s";
    speed.units = L"m/%TIMEUNITS%";
    // The index after %CALC% counts the calculated columns from 0, without the input column, so
    // this becomes abs("Velocity").
    speed.equation = L"abs(%CALC%0)";
    changed.calcColumns.push_back(speed);
    motion->ChangeCalibration(changed, true, false);

    const std::vector<int> after = motion->GetColumnIDs();
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
    // The lookup by ID gives null, so the column was deleted and not just dropped from the
    // sensor's list.
    EXPECT_EQ(nullptr, Column(before[2])) << "Acceleration is gone";
    EXPECT_EQ(L"Speed", Column(after[2])->GetName());
    EXPECT_EQ(1u, Column(before[0])->GetNumCells());
    EXPECT_NE(std::wstring::npos, EquationOf(Column(after[2])).find(L"\"Velocity\""));
}

TEST_F(SensorColumns, TwoSensorsOfOneKindAreNumberedInSensorOrderAndKeepTheirTag)
{
    ScriptedSource* source = AddSource();
    // Channel 2 is connected first and still ends as number 2. The numbers follow the channels and
    // not the order of connection, so connecting a sensor must also settle the names of columns
    // that are already there.
    const ZIVASensor* second = Connect(source, 2, L"TMP", 10);
    const ZIVASensor* first = Connect(source, 1, L"TMP", 10);
    EXPECT_EQ(L"Temperature 1", Column(first->GetPrimaryColumnID())->GetName());
    EXPECT_EQ(L"Temp 1", Column(first->GetPrimaryColumnID())->GetShortName());
    EXPECT_EQ(L"Temperature 2", Column(second->GetPrimaryColumnID())->GetName());
    // The tag carries no number. It is what a column is matched by, so it must stay the same
    // however many sensors of the kind there are.
    EXPECT_EQ(L"Temperature", Column(first->GetPrimaryColumnID())->GetMatchTag());
    EXPECT_EQ(L"Temperature", Column(second->GetPrimaryColumnID())->GetMatchTag());
}

TEST_F(SensorColumns, AnEmptyColumnNameKeepsTheColumnsName)
{
    ScriptedSource* source = AddSource();
    GColumn* mine = Add(L"Mine");
    SCalibrationRecord calibration = CatalogueCalibration(L"TMP", L"TMP_C");
    // Only the long name is emptied. The short name is still applied, so the column ends with
    // "Mine" as its name and the calibration's short name.
    calibration.columnName.clear();
    ZIVASensor* sensor = MakeSensor(source, 1, L"TMP", &calibration);
    sensor->SetColumnMatches({{mine->GetID(), L"Temperature"}});
    C().AddColumnsForSensor(sensor, true, false, true);
    EXPECT_EQ(mine->GetID(), sensor->GetPrimaryColumnID());
    EXPECT_EQ(L"Mine", mine->GetName());
    EXPECT_EQ(calibration.shortColumnName, mine->GetShortName());
}

TEST_F(SensorColumns, ADeletedFirstColumnIsReplacedByAnOrphanedOrANewOne)
{
    for (const bool orphan : {true, false})
    {
        SCOPED_TRACE(orphan ? "orphaned column" : "new column");
        ScriptedSource* source = AddSource();
        // Made and deleted again, so the sensor names an ID that was really in use in this run.
        GColumn* gone = Add(L"Gone");
        const int goneID = gone->GetID();
        GStdObject::DeleteChildByID(Latest(), goneID);
        GColumn* waiting = Add(L"Old Temperature", L"Temperature", L"°C");
        if (orphan)
        {
            // Name, tag and units are the same in both rounds. Only this mark and the record of
            // the former sensor make the column one that may be taken over; without them a column
            // with a fitting tag is left alone.
            waiting->SetMatchedToOldSensor(true);
            waiting->SetOldSensorRecord(SColumnInfo::FormerSensor(L"TMP", L"", L"Temperature", L"°C", 0));
        }
        ZIVASensor* sensor = MakeSensor(source, 1, L"TMP");
        sensor->SetColumnMatches({{goneID, L"Temperature"}});
        const std::size_t columns = ColumnIDs().size();
        C().AddColumnsForSensor(sensor, true, false, false);
        EXPECT_EQ(orphan, sensor->GetPrimaryColumnID() == waiting->GetID());
        // Taking the waiting column over leaves the count as it was. Otherwise exactly one column
        // is added, the new first one, and no time column comes with it.
        EXPECT_EQ(orphan ? columns : columns + 1, ColumnIDs().size());
        EXPECT_FALSE(waiting->GetMatchedToOldSensor());
        // Sensor and waiting column both go, so the second round finds neither a sensor of the
        // kind nor a column left to take over.
        GStdObject::DeleteChildByID(&C(), sensor->GetID());
        GStdObject::DeleteChildByID(Latest(), waiting->GetID());
    }
}

TEST_F(SensorColumns, WithTakeOverTheFirstColumnIsKeptAsItIsAndNothingIsMadeOrDeleted)
{
    ScriptedSource* source = AddSource();
    GColumn* kept = Add(L"My Motion", L"Position", L"furlongs");
    // A real calculated column whose name differs from its tag. Without take-over the name would
    // be set from the calibration and the missing Acceleration column would be made.
    GColumn* calculated = C().FindOrCreateLatestDataSet()->AddNewNamedColumn(L"Other", L"o", L"", L"1+1");
    ZIVASensor* sensor = MakeSensor(source, 1, L"MD");
    sensor->SetColumnMatches({{kept->GetID(), L"Position"}, {calculated->GetID(), L"Velocity"}});
    const std::vector<int> columns = ColumnIDs();
    // The second flag is the take-over. The ID list is compared as a whole, so a column added,
    // deleted or moved would show.
    C().AddColumnsForSensor(sensor, true, true, false);
    EXPECT_EQ(columns, ColumnIDs());
    EXPECT_EQ(L"My Motion", kept->GetName());
    EXPECT_EQ(L"furlongs", kept->GetStoredUnits());
    EXPECT_EQ(kept->GetID(), sensor->GetPrimaryColumnID());
    EXPECT_TRUE(C().mLayouts.empty());
}

TEST_F(SensorColumns, ASensorPluggedInAgainGetsItsOrphanedColumnsBackWithTheirData)
{
    ScriptedSource* source = AddSource();
    ZIVASensor* motion = Connect(source, 1, L"MD", 2);
    const std::vector<int> ids = motion->GetColumnIDs();
    Column(ids[0])->AppendValue(0.5);
    Column(ids[0])->AppendValue(0.75);
    // Marks each column with its place among the sensor's columns, which is what lets them return
    // in the same order below.
    Unplug(motion);
    ASSERT_EQ(nullptr, SensorOn(source, 1));
    const std::vector<int> columns = ColumnIDs();

    const ZIVASensor* again = Connect(source, 1, L"MD", 2);
    EXPECT_EQ(ids, again->GetColumnIDs());
    EXPECT_EQ(columns, ColumnIDs());
    EXPECT_EQ(2u, Column(ids[0])->GetNumCells());
    for (int id : ids)
        EXPECT_FALSE(Column(id)->GetMatchedToOldSensor());
    // The last layout call is that of the second connection. Its list of new columns is empty
    // because all three came back, so the displays have nothing new to place.
    EXPECT_TRUE(C().mLayouts.back().lists.newColumnIDs.empty());
}

// A pressure sensor shown in atm, unplugged and plugged in again: its column
// comes back in atm with the places atm needs (0.0631 kPa resolves to 4
// places of atm), not with those of the catalogue's kPa calibration.
TEST_F(SensorColumns, ASensorShownInOtherUnitsGetsItsColumnBackInThoseUnitsAndTheirPlaces)
{
    ScriptedSource* source = AddSource();
    ZIVASensor* pressure = Connect(source, 1, L"PRS", 13);
    ASSERT_NE(nullptr, pressure);
    SUnitsChangeRequest request;
    request.sensor = pressure;
    request.newUnits = L"atm";
    // The request goes through the controller and reaches both sides: the sensor's units are
    // checked right after it, the column's a few lines below.
    C().Message(327, &request);
    ASSERT_EQ(L"atm", pressure->GetCurrentUnits());
    const int id = pressure->GetPrimaryColumnID();
    Column(id)->AppendValue(0.4253);
    const int places = Column(id)->GetPrecision();
    ASSERT_EQ(L"atm", Column(id)->GetUnits());
    // 0.0631 kPa is about 0.0006 atm, which first shows in the fourth place. The lower bound keeps
    // the later comparison from passing with a column that had only few places all along.
    ASSERT_GE(places, 3);
    // Stores the sensor's current units, atm, in each column's record. The sensor connected next
    // is a new object, and the record is where the former units remain.
    Unplug(pressure);

    const ZIVASensor* again = Connect(source, 1, L"PRS", 13);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(id, again->GetPrimaryColumnID());
    EXPECT_EQ(L"atm", again->GetCurrentUnits());
    EXPECT_EQ(L"atm", Column(id)->GetUnits());
    EXPECT_EQ(places, Column(id)->GetPrecision()) << "the places of atm";
    // The text is checked as well as the number of places: with four places the value shows in
    // full, with two it would be rounded to 0.43.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(0.4253, places, 1, false), Column(id)->GetValueString(0));
}

// The column records come from the document: one that names a column that
// is no calculated column (a damaged or edited document) was asserted on
// when taken back, and deleted when not.
TEST_F(SensorColumns, ARecordNamingNoCalculatedColumnIsNeitherTakenBackNorDeleted)
{
    ScriptedSource* source = AddSource();
    GColumn* position = Add(L"Position", L"Position", L"m");
    // The two plain columns take different paths: the tag Velocity belongs to a calculated column
    // of the calibration, so this one is a candidate for being taken back, while Notes fits none
    // and would be a candidate for deletion.
    GColumn* plainVelocity = Add(L"Typed Velocity", L"Velocity");
    GColumn* plainOther = Add(L"Typed Notes", L"Notes");
    ZIVASensor* motion = MakeSensor(source, 1, L"MD");
    motion->SetColumnMatches({{position->GetID(), L"Position"},
                              {plainVelocity->GetID(), L"Velocity"},
                              {plainOther->GetID(), L"Notes"}});
    C().AddColumnsForSensor(motion, true, false, true);

    EXPECT_EQ(plainVelocity, Column(plainVelocity->GetID()));
    EXPECT_EQ(plainOther, Column(plainOther->GetID()));
    EXPECT_EQ(L"Typed Velocity", plainVelocity->GetName());
    const std::vector<int> ids = motion->GetColumnIDs();
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(position->GetID(), ids[0]);
    // The sensor gets a newly made Velocity column with a calculation, and the typed one stays in
    // the run beside it.
    EXPECT_NE(plainVelocity->GetID(), ids[1]);
    EXPECT_NE(nullptr, dynamic_cast<GCalcColumnSource*>(Column(ids[1])->GetDataSourcePtr()));
}

// --- Units ---

TEST_F(SensorColumns, TheTimeUnitsPlaceholderTakesTheTimeColumnsUnitsOrSeconds)
{
    struct Case
    {
        const char* what;
        bool timeColumn;
        std::wstring timeUnits;
        std::wstring velocityUnits;
    };
    // The calibration gives the velocity as metres per time unit, so a time column in min makes it
    // m/min. Empty units and a missing time column both fall back to s.
    const Case cases[] = {{"seconds", true, L"s", L"m/s"},
                          {"minutes", true, L"min", L"m/min"},
                          {"no units", true, L"", L"m/s"},
                          {"no time column", false, L"", L"m/s"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedSource* source = AddSource();
        if (c.timeColumn)
            Add(L"Time", L"Time", c.timeUnits);
        else
            C().FindOrCreateLatestDataSet();
        ZIVASensor* motion = MakeSensor(source, 1, L"MD");
        C().AddColumnsForSensor(motion, true, false, false);
        EXPECT_EQ(c.velocityUnits, Column(motion->GetColumnIDs()[1])->GetStoredUnits());
        GStdObject::DeleteChildByID(&C(), motion->GetID());
        // The whole run goes, not just the sensor. Otherwise the time column of one round would
        // still be found in the next, and the last case would not be without one.
        GStdObject::DeleteChildByID(Brain().GetDataWorld(), Latest()->GetID());
    }
}

TEST_F(SensorColumns, SetDistancePutsTheUsersDistanceUnitsInPlaceOfMetres)
{
    for (const bool setDistance : {true, false})
    {
        SCOPED_TRACE(setDistance);
        ScriptedSource* source = AddSource();
        source->mDigitalChannels = {1};
        SCalibrationRecord calibration = CatalogueCalibration(L"QPG", L"QPG");
        // The same calibration in both rounds except for this flag, so a difference in units can
        // only come from it.
        calibration.setDistance = setDistance;
        ZIVASensor* gate = MakeSensor(source, 1, L"QPG", &calibration);
        gate->SetPhotogateUnits(L"cm");
        C().AddColumnsForSensor(gate, true, false, true);
        const std::vector<int> ids = gate->GetColumnIDs();
        ASSERT_EQ(3u, ids.size());
        // The sensor's own list is read, not the run's, as the columns of the first round are
        // still in the run during the second.
        EXPECT_EQ(setDistance ? L"cm/s" : L"m/s", Column(ids[2])->GetStoredUnits());
        EXPECT_EQ(L"s", Column(ids[1])->GetStoredUnits()) << "the gate time uses no distance";
        GStdObject::DeleteChildByID(&C(), gate->GetID());
    }
}

// --- Heat pulser, manual configuration ---

TEST_F(SensorColumns, AHeatPulserGivesEveryColumnItsPointProtectorPlaces)
{
    ScriptedSource* source = AddSource();
    // Connected before the heat pulser, so its column already exists when the pulser arrives:
    // columns made earlier must be given the protector too.
    Connect(source, 1, L"TMP", 10);
    const ZIVASensor* heater = Connect(source, 2, L"HP", 10);
    const int heaterColumn = heater->GetPrimaryColumnID();
    ASSERT_NE(0, heaterColumn);
    // Goes over the whole run, so the heat pulser's own column is included and names itself as
    // protector.
    for (int id : ColumnIDs())
    {
        EXPECT_TRUE(Column(id)->GetUseProtectorColumn()) << id;
        EXPECT_EQ(heaterColumn, Column(id)->GetProtectorColumnID()) << id;
    }
}

TEST_F(SensorColumns, ManualConfigurationMakesTheColumnsButLeavesTheDisplaysAlone)
{
    for (const int mode : {1, 0})
    {
        SCOPED_TRACE(mode);
        Brain().SetSensorSetupMode(mode);
        // The recorded calls add up over the rounds, and the checks below ask for an empty list
        // and for the first entry, so both lists start afresh.
        C().mLayouts.clear();
        C().mAdaptedColumns.clear();
        ScriptedSource* source = AddSource();
        const ZIVASensor* motion = Connect(source, 1, L"MD", 2);
        EXPECT_EQ(3u, motion->GetColumnIDs().size());
        EXPECT_EQ(mode == 1, C().mLayouts.empty());
        ASSERT_FALSE(C().mAdaptedColumns.empty());
        // The ranges are adapted in both modes, but in mode 1 the call says that the sensor is not
        // of the same kind, although the connection is the same as in mode 0.
        EXPECT_EQ(mode == 0, C().mAdaptedColumns.front().second) << "same kind";
    }
}

// --- Calculated-column equations ---

TEST_F(SensorColumns, TheEquationPlaceholdersAreFilledWithQuotedNames)
{
    ScriptedSource* source = AddSource();
    source->mDigitalChannels = {2};
    struct Case
    {
        const char* what;
        std::wstring equation;
        std::wstring time;
        std::vector<std::wstring> calculated;
        int channel;
        std::wstring expected;
    };
    // Column names are filled in with quotes, and a missing time column gives an empty quoted
    // name. What cannot be filled stays as it is: with one calculated column, %CALC%1+%CALC%0
    // becomes %CALC%1+"A". Channel 1 is not digital here, so %DISTANCE% stays too.
    const Case cases[] = {
        {"no placeholder", L"1+2", L"Time", {}, 2, L"1+2"},
        {"input and time", L"derivative(%COLUMN%,%TIME%)", L"Time", {}, 1, L"derivative(\"Position\",\"Time\")"},
        {"no time column", L"derivative(%COLUMN%,%TIME%)", L"", {}, 1, L"derivative(\"Position\",\"\")"},
        {"calculated columns", L"%CALC%1-%CALC%0", L"Time", {L"A", L"B"}, 1, L"\"B\"-\"A\""},
        {"beyond the list", L"%CALC%1+%CALC%0", L"Time", {L"A"}, 1, L"%CALC%1+\"A\""},
        {"distance on an analog channel", L"%DISTANCE%/%CALC%0", L"Time", {L"GT"}, 1, L"%DISTANCE%/\"GT\""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::size_t constants = Document().GetMathConstants().size();
        EXPECT_EQ(c.expected, C().FillInCalcColumnEquation(c.equation, L"Position", L"m", c.time, c.calculated,
                                                           source->GetID(), c.channel));
        // No case may add a constant. The first one runs on digital channel 2, so a digital
        // channel alone is not enough: the equation must also contain %DISTANCE%.
        EXPECT_EQ(constants, Document().GetMathConstants().size());
    }
}

TEST_F(SensorColumns, OnADigitalChannelTheDistanceBecomesANewUserParameterConstant)
{
    ScriptedSource* source = AddSource();
    source->mDigitalChannels = {1};
    // The constant's name goes in without quotes, unlike the names of columns.
    EXPECT_EQ(L"PhotogateDistance1/\"Gate Time\"",
              C().FillInCalcColumnEquation(L"%DISTANCE%/%CALC%0", L"State", L"m", L"Time", {L"Gate Time"},
                                           source->GetID(), 1));
    SMathConstant constant;
    ASSERT_TRUE(Document().GetMathConstant(L"PhotogateDistance1", &constant));
    // Value and increment are set by the filling itself; the units are the ones passed to the
    // call.
    EXPECT_EQ(0.05, constant.value);
    EXPECT_EQ(0.001, constant.increment);
    EXPECT_EQ(L"m", constant.units);
    // The next set-up takes the next name.
    EXPECT_EQ(L"PhotogateDistance2*2", C().FillInCalcColumnEquation(L"%DISTANCE%*2", L"State", L"cm", L"Time",
                                                                     {}, source->GetID(), 1));
}

// Every photogate set-up takes a further name; with all of them taken the
// name handed out was one already in use (and a constant of yet another
// name was added), so two photogates shared one distance.
TEST_F(SensorColumns, WithEveryUserParameterNameTakenTheDistanceStaysUnfilled)
{
    ScriptedSource* source = AddSource();
    source->mDigitalChannels = {1};
    // Takes the names from 1 to 8, which leaves none to hand out.
    for (int n = 1; n <= 8; ++n)
        Document().AddMathConstant(L"PhotogateDistance" + std::to_wstring(n), 0.1, 0.01, L"m");
    const std::vector<std::wstring> constants = ConstantNames();
    // Only the distance stays open; the calculated column in the same equation is still filled in.
    EXPECT_EQ(L"%DISTANCE%/\"Gate Time\"",
              C().FillInCalcColumnEquation(L"%DISTANCE%/%CALC%0", L"State", L"m", L"Time", {L"Gate Time"},
                                           source->GetID(), 1));
    // Comparing the whole list of names also shows a constant added under some other name.
    EXPECT_EQ(constants, ConstantNames());
}

TEST_F(SensorColumns, APhotogateOnADigitalChannelComputesWithItsDistanceConstant)
{
    ScriptedSource* source = AddSource();
    source->mDigitalChannels = {1};
    // The full path: connecting makes the columns, and filling in their equations creates the
    // constant in the document.
    const ZIVASensor* gate = Connect(source, 1, L"QPG", 4);
    const std::vector<int> ids = gate->GetColumnIDs();
    ASSERT_EQ(3u, ids.size());
    // Only the existence matters here, so no constant is asked back.
    EXPECT_TRUE(Document().GetMathConstant(L"PhotogateDistance1", nullptr));
    EXPECT_NE(std::wstring::npos, EquationOf(Column(ids[2])).find(L"PhotogateDistance1"))
        << EquationOf(Column(ids[2]));
    EXPECT_EQ(L"s", Column(ids[1])->GetStoredUnits());
}
