// The latest run's column order, and the sensors of older documents that
// have neither a source nor recorded columns.
#include "SensorDisplayFixture.h"

#include "GDataWorld.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Builds the path of a test document under the source tree. Without DUNMAR_SOURCE_DIR the path
// starts at the working directory, so the test then has to run from the source root.
std::wstring DataPath(const std::string& name)
{
    // getenv gives null for an unset variable, and building a std::string from null is undefined,
    // hence the check before the concatenation.
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    return GTextUtils::ConvertNarrowToWide(std::string(root ? root : ".") + "/tests/Acquisition/data/" + name);
}

class ColumnOrder : public SensorDisplayFixture
{
protected:
    std::vector<int> Order() { return Latest()->GetColumnIDs(true); }
    // A column with the match tag, named apart from it unless asked.
    GColumn* Tagged(const std::wstring& tag, const std::wstring& name)
    {
        // The column is created under its name and only then given the tag, so a test can tell
        // whether ReconcileOldSensors has replaced the tag with the name.
        GColumn* column = AddColumn(name, L"V");
        column->SetMatchTag(tag);
        return column;
    }
    // Source ID 0 leaves the sensor without a source, and no column match is added: the two gaps
    // that ReconcileOldSensors fills.
    ZIVASensor* OldSensor(const std::wstring& specID, int channel)
    {
        auto* sensor = new ZIVASensor(Entry(L"TEMP"), 0, channel, SCalibrationRecord());
        sensor->SetChannelSpecID(specID);
        C().InsertSensor(sensor);
        return sensor;
    }
    GColumn* Named(const std::wstring& name)
    {
        // Goes by name through the latest run's order and returns the first hit, or null, which
        // the caller has to check before use.
        for (int id : Order())
            if (Column(id)->GetName() == name)
                return Column(id);
        return nullptr;
    }
    std::vector<std::wstring> Tags(const ZIVASensor* sensor)
    {
        std::vector<std::wstring> tags;
        for (const SColumnMatch& match : sensor->GetColumnMatches())
            tags.push_back(match.matchTag);
        return tags;
    }
};
} // namespace

TEST_F(ColumnOrder, IndependentColumnsComeFirstThenTheSensorsThenTheUsers)
{
    // The run must start empty, because the test later counts exactly six columns. Order() returns
    // its own vector, so deleting columns does not disturb the loop.
    for (int id : Order())
        GStdObject::DeleteChildByID(Latest(), id);
    FastSource* source = AddSource();
    // Channel 2 is added before channel 1, and the columns below are created in mixed order, so
    // neither order of creation can pass for the expected result.
    ZIVASensor* second = AddSensor(source, 2, L"TEMP2");
    ZIVASensor* first = AddSensor(source, 1, L"TEMP");
    GColumn* calculated = AddColumn(L"Calculated", L"", true);
    GColumn* secondColumn = GiveColumn(second, L"V");
    GColumn* firstB = AddColumn(L"First B", L"V");
    GColumn* entry = AddColumn(L"Entry", L"");
    GColumn* firstA = GiveColumn(first, L"V");
    first->AddColumnMatch({firstB->GetID(), L"B"});
    GColumn* time = Time();
    ASSERT_EQ(6u, Order().size());
    // Entry and Time belong to no sensor and keep their order of creation. Channel 1 follows with
    // its two columns in match order, then channel 2. Calculated was created first of all, yet
    // goes last.
    const std::vector<int> expected = {entry->GetID(), time->GetID(), firstA->GetID(),
                                       firstB->GetID(), secondColumn->GetID(), calculated->GetID()};

    C().ReorderColumnsInTables();
    EXPECT_EQ(expected, Order());
    ASSERT_EQ(1u, B().mOrders.size());
    EXPECT_EQ(expected, B().mOrders[0]);
}

TEST_F(ColumnOrder, ColumnsASensorListsOutsideTheLatestRunStayOutOfTheOrder)
{
    FastSource* source = AddSource();
    ZIVASensor* sensor = AddSensor(source, 1, L"TEMP");
    GColumn* own = GiveColumn(sensor, L"V");
    Time();
    // A column of a stored run and one deleted since.
    GDataWorld* world = Brain().GetDataWorld();
    // The cast gives null if the new ID does not name a data set; the assertion then ends the test
    // before the pointer is used.
    auto* stored = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
    ASSERT_NE(nullptr, stored);
    GColumn* storedColumn = stored->AddNewColumn(L"Stored", L"S", L"V", false, true);
    sensor->AddColumnMatch({storedColumn->GetID(), L"Stored"});
    sensor->AddColumnMatch({987654, L"Gone"});
    std::vector<int> before = Order();

    C().ReorderColumnsInTables();
    std::vector<int> after = Order();
    EXPECT_EQ(own->GetID(), after.back());
    // Sorting drops the order, so this comparison checks only that no column was added or lost.
    // The check of the last position has to come before it.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    ASSERT_EQ(1u, B().mOrders.size());
    // Order() is read afresh because the local copy has been sorted.
    EXPECT_EQ(Order(), B().mOrders[0]);
}

TEST_F(ColumnOrder, SensorsWithoutAnySourceGetOneOfflineTarvikWithTheDocumentsOutputSettings)
{
    // Three different values, so that settings copied into the wrong field would show. They must
    // be set before the reconciling call that creates the source.
    C().SetDefaultAnalogOutWaveForm(6);
    C().SetDefaultAnalogOutFrequency(5.0);
    C().SetDefaultAnalogOutAmplitude(3.0);
    ZIVASensor* first = OldSensor(L"A", 1);
    ZIVASensor* second = OldSensor(L"B", 2);
    C().ReconcileOldSensors();
    std::vector<int> sources;
    C().GetDUDSourceIDs(sources, 0);
    ASSERT_EQ(1u, sources.size());
    ZIVASource* source = C().GetSourceByID(sources[0], true);
    EXPECT_EQ(32, source->GetType());
    EXPECT_EQ(-1, source->GetPortRef().GetPortType());
    EXPECT_EQ(sources[0], first->GetSourceID());
    EXPECT_EQ(sources[0], second->GetSourceID());
    EXPECT_EQ(6, source->GetAnalogOutSettings().waveform);
    EXPECT_DOUBLE_EQ(5.0, source->GetAnalogOutSettings().frequency);
    EXPECT_DOUBLE_EQ(3.0, source->GetAnalogOutSettings().amplitude);

    // With a source there, nothing more is made.
    C().ReconcileOldSensors();
    // The same vector is passed again, so a count of one also needs the call to replace the old
    // contents instead of appending to them.
    C().GetDUDSourceIDs(sources, 0);
    EXPECT_EQ(1u, sources.size());
}

TEST_F(ColumnOrder, AnOldSensorTakesEveryColumnWhoseTagHoldsItsChannelSpecID)
{
    // The spec ID CH1 stands at the end of one tag and at the start of the next, so a match on the
    // beginning alone would miss this column.
    GColumn* temperature = Tagged(L"Temperature CH1", L"Temp");
    GColumn* voltage = Tagged(L"CH1 Voltage", L"Volt");
    GColumn* other = Tagged(L"CH2 Voltage", L"Other");
    GColumn* used = Tagged(L"CH1 Used", L"Used");
    AddSource();
    ZIVASensor* sensor = OldSensor(L"CH1", 1);
    ZIVASensor* placed = OldSensor(L"CH1", 2);
    placed->AddColumnMatch({used->GetID(), L"CH1 Used"});
    // Set again after the match is added, so that the tag holds CH1 when reconciling starts,
    // whatever AddColumnMatch did to it.
    used->SetMatchTag(L"CH1 Used");

    C().ReconcileOldSensors();
    // The column already listed by the other sensor is taken as well, so two sensors can end up
    // sharing it. Each match carries the column's name: "Temperature CH1" becomes "Temp".
    EXPECT_EQ((std::vector<int>{temperature->GetID(), voltage->GetID(), used->GetID()}), sensor->GetColumnIDs());
    EXPECT_EQ((std::vector<std::wstring>{L"Temp", L"Volt", L"Used"}), Tags(sensor));
    EXPECT_EQ(L"Temp", temperature->GetMatchTag());
    EXPECT_EQ(L"Volt", voltage->GetMatchTag());
    EXPECT_TRUE(temperature->IsBroadcastTarget(4));
    EXPECT_EQ(L"CH2 Voltage", other->GetMatchTag());
    EXPECT_FALSE(other->IsBroadcastTarget(4));
    // A sensor that has columns is left alone.
    EXPECT_EQ(std::vector<int>{used->GetID()}, placed->GetColumnIDs());
}

TEST_F(ColumnOrder, ALaterSensorPassesOverColumnsAnEarlierOneTookFromTheSameTag)
{
    // In the case named "Old CH1 reading" the new tag equals the old one, so it still holds CH1
    // after the first sensor took the column. Looking at the tag alone would hand it to the second
    // sensor too.
    struct Case
    {
        std::wstring secondSpecID;
        std::wstring name;
    };
    // The second sensor's spec ID occurs in the old tag too; the column's
    // new tag (its name) may or may not still hold it.
    const Case cases[] = {{L"CH1", L"Temp"}, {L"CH1", L"Old CH1 reading"}, {L"H1", L"Temp"}, {L"", L"Temp"}};
    AddSource();
    for (const Case& c : cases)
    {
        // Sensors of the previous case would otherwise compete for the new columns. The source
        // stays for all cases.
        C().DeleteAllSensors();
        GColumn* column = Tagged(L"Old CH1 reading", c.name);
        // No sensor's column: an empty spec ID names none either.
        GColumn* unrelated = Tagged(L"CH2 Other", L"Other");
        ZIVASensor* first = OldSensor(L"CH1", 1);
        ZIVASensor* second = OldSensor(c.secondSpecID, 2);
        C().ReconcileOldSensors();
        // Both sensors may match the old tag, and the one inserted first gets the column.
        EXPECT_EQ(std::vector<int>{column->GetID()}, first->GetColumnIDs()) << c.secondSpecID << " " << c.name;
        EXPECT_TRUE(second->GetColumnIDs().empty()) << c.secondSpecID << " " << c.name;
        EXPECT_EQ(L"CH2 Other", unrelated->GetMatchTag());
        // A column left over could be matched in the next case: one still tagged "Old CH1 reading"
        // would go to the next CH1 sensor and spoil its expected list.
        GStdObject::DeleteChildByID(Latest(), column->GetID());
        GStdObject::DeleteChildByID(Latest(), unrelated->GetID());
    }
}

// A document of an older version: its sensors have neither a source nor
// columns of their own, only the channel spec IDs that their columns' tags
// hold. The heat pulser, although on a digital-output channel, takes back
// its column; the digital output takes none. Its numbers read the same for
// a user with a decimal comma.
TEST_F(ColumnOrder, AnOlderDocumentsHeatPulserTakesBackItsColumnAndTheDigitalOutputNone)
{
    // A named local lasts until the end of the test, so the setting is in force while OpenFile
    // reads the numbers.
    const ScopedCommaUser comma(*Brain().GetPreferences());
    const GFileRef file(DataPath("OldHeatPulserDocument.tvrk"), 0);
    ASSERT_TRUE(Document().OpenFile(&file, false, L"", true));

    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, std::wstring(), 0);
    ASSERT_EQ(2u, sensors.size());
    // The test does not rely on the order of the two sensors. If the first is no pulser the second
    // is assumed to be, which the assertion below confirms.
    ZIVASensor* pulser = sensors[0]->IsHeatPulser() ? sensors[0] : sensors[1];
    ZIVASensor* output = sensors[0]->IsHeatPulser() ? sensors[1] : sensors[0];
    ASSERT_TRUE(pulser->IsHeatPulser());
    ASSERT_EQ(L"DCU", output->GetIDName());
    std::vector<int> sources;
    C().GetDUDSourceIDs(sources, 0);
    ASSERT_EQ(1u, sources.size()) << "one offline interface for both";
    EXPECT_EQ(sources[0], pulser->GetSourceID());
    EXPECT_EQ(sources[0], output->GetSourceID());

    GColumn* heat = Named(L"Heat Energy");
    GColumn* state = Named(L"Output State");
    ASSERT_TRUE(heat && state);
    EXPECT_EQ(std::vector<int>{heat->GetID()}, pulser->GetColumnIDs());
    EXPECT_EQ(std::vector<std::wstring>{L"Heat Energy"}, Tags(pulser));
    EXPECT_EQ(L"Heat Energy", heat->GetMatchTag());
    EXPECT_TRUE(heat->IsBroadcastTarget(4));
    EXPECT_TRUE(output->GetColumnIDs().empty());
    // The untaken column keeps its old tag, which differs from its name, while the pulser's column
    // now carries its name as tag.
    EXPECT_EQ(L"DIG2 Output", state->GetMatchTag());
    EXPECT_FALSE(state->IsBroadcastTarget(4));

    ASSERT_EQ(3u, heat->GetNumCells());
    // Exact comparison works here because 0.25, 1.5 and 2.75 have exact binary forms. Their
    // fractions matter: whole numbers would not reveal a misread decimal separator.
    EXPECT_EQ(0.25, heat->GetValueAt(0));
    EXPECT_EQ(1.5, heat->GetValueAt(1));
    EXPECT_EQ(2.75, heat->GetValueAt(2));
}

TEST_F(ColumnOrder, TheInputColumnsAreTimeThenEachInputSensorsPrimaryColumn)
{
    FastSource* source = AddSource();
    FastSource* other = AddSource();
    ZIVASensor* second = AddSensor(source, 2, L"TEMP2");
    ZIVASensor* first = AddSensor(source, 1, L"TEMP");
    SSensorRecord local = Entry(L"TEMP");
    // The entry is changed before the sensor is built from it. This flag alone sets the sensor
    // apart from the others on its source.
    local.userRemoteSupported = false;
    auto* notRemote = new ZIVASensor(local, source->GetID(), 3, SCalibrationRecord());
    C().InsertSensor(notRemote);
    ZIVASensor* elsewhere = AddSensor(other, 1, L"TEMP");
    for (ZIVASensor* sensor : {first, second, notRemote, elsewhere})
        GiveColumn(sensor, L"V");
    // Fetched after the sensors' columns, yet expected at the front of the list.
    GColumn* time = Time();

    std::vector<GColumn*> columns;
    C().GetInputColumnPtrs(columns, source->GetID(), false);
    // Channels 1, 2 and 3 follow Time, although channel 2 was added first. The sensor on the other
    // source is left out.
    EXPECT_EQ((std::vector<GColumn*>{time, Column(first->GetPrimaryColumnID()), Column(second->GetPrimaryColumnID()),
                                     Column(notRemote->GetPrimaryColumnID())}),
              columns);
    // With true as the last argument, the sensor whose entry lacks remote support drops out.
    C().GetInputColumnPtrs(columns, source->GetID(), true);
    EXPECT_EQ((std::vector<GColumn*>{time, Column(first->GetPrimaryColumnID()), Column(second->GetPrimaryColumnID())}),
              columns);
    C().GetInputColumnPtrs(columns, 0, false);
    // Source ID 0 takes in the sensors of both sources: Time plus four primary columns makes five.
    EXPECT_EQ(5u, columns.size());
}
