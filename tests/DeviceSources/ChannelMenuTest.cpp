// The channel menu of the interface windows: which entries it offers and
// in what state, the separators and the default, the trailing calibrations
// and units, and what the entries do.
#include "InterfaceWindowFixture.h"

#include "DialogDoubles.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "SSelectNamesDlgData.h"
#include "SSetValueDlgData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Expected texts come from the string tables the menu is built from, so rewording an entry does
// not break a test that looks it up by key.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The user name is the text the menu shows, indented by four spaces; the ID name is what the
// sensor reports as its current calibration. Tests check the two separately.
SCalibrationRecord Calibration(const std::wstring& idName, const std::wstring& userName, const std::wstring& units,
                               int idValue = 0)
{
    SCalibrationRecord calibration;
    calibration.idName = idName;
    calibration.userName = userName;
    calibration.units = units;
    calibration.prettyUnits = units;
    calibration.idValue = idValue;
    calibration.equationType = 1;
    calibration.coefficients = {0.0, 1.0};
    calibration.yMin = 0.0;
    calibration.yMax = 5.0;
    calibration.columnName = L"Signal";
    calibration.shortColumnName = L"S";
    return calibration;
}

// A plain analog sensor with two calibrations and every switch off.
SSensorRecord PlainRecord(const std::wstring& idName = L"PLAIN")
{
    SSensorRecord record;
    record.idName = idName;
    // The radiation interval entry needs type code 10, so this value keeps it out until a case
    // changes it.
    record.typeCode = 2;
    record.showSensorInfo = false;
    record.userCalibrationSupported = false;
    // Two calibrations give the menu a tail of two choices after its regular entries; tests that
    // cut off or count the tail rely on that number.
    record.calibrations = {Calibration(L"A", L"Alpha", L"V"), Calibration(L"B", L"Beta", L"mV")};
    return record;
}

// The three lists run in parallel: position i holds the text, the enabled state and the tick of
// one entry. The member defaults are what a test sees if the menu function leaves something unset.
struct SMenu
{
    std::vector<std::wstring> items;
    std::vector<bool> enabled;
    std::vector<bool> ticked;
    // No test expects this value, so a default index that was never written fails the comparison.
    int defaultIndex = -99;

    // The whole text must match, including the four leading spaces of a calibration or unit. Test
    // the result for -1 before indexing with it: cast to an unsigned size it becomes a huge
    // position.
    int Find(const std::wstring& text) const
    {
        const auto found = std::find(items.begin(), items.end(), text);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
};

class ChannelMenu : public InterfaceWindowFixture
{
protected:
    // The sensor starts with the calibration at the given position of its record. It is handed to
    // the controller, and the tests use the returned pointer without ever deleting it.
    ZIVASensor* PutSensor(const ZIVASource* source, int channel, const SSensorRecord& record,
                          std::size_t calibration = 0)
    {
        // An invalid position throws here through at() instead of building a sensor from garbage.
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, record.calibrations.at(calibration));
        C().InsertSensor(sensor);
        return sensor;
    }
    // The sensor gets a primary column in the latest run.
    void GiveColumn(ZIVASensor* sensor, const std::wstring& name)
    {
        // The sensor refers to its column by ID, so the column must exist first. Tests that change
        // a calibration or units set this up before choosing from the menu.
        GDataSet* latest = C().FindOrCreateLatestDataSet();
        auto* column = new GColumn(latest);
        column->SetName(name, false);
        latest->InsertObject(column, 0, false);
        sensor->SetSensorColumnIDs({column->GetID()});
    }
    SMenu Menu(const ZIVASource* source, int channel)
    {
        SMenu menu;
        ZIVAInterface::GetCalibrationMenuForChannel(source->GetID(), channel, &menu.items, &menu.enabled,
                                                    &menu.ticked, &menu.defaultIndex);
        // Tests index the states with a position found in the texts, which holds up only if the
        // lists are equally long. An EXPECT reports a mismatch but lets the test go on.
        EXPECT_EQ(menu.items.size(), menu.enabled.size());
        EXPECT_EQ(menu.items.size(), menu.ticked.size());
        return menu;
    }
    void Choose(const ZIVASource* source, int channel, const std::wstring& text)
    {
        // The menu is rebuilt for each choice because the action receives the entries together
        // with the chosen text. For a calibration or a unit it needs the position in that list,
        // and the list has to fit the sensor as it is now.
        const SMenu menu = Menu(source, channel);
        ZIVAInterface::DoActionFromCalibrationMenu(source->GetID(), channel, menu.items, text);
    }
};

// --- The entries offered and their states ---

TEST_F(ChannelMenu, EachEntryIsOfferedEnabledAndTickedByItsRule)
{
    struct Case
    {
        const char* what;
        const wchar_t* key;
        // This change is made before the sensor exists, since the sensor is built from the record;
        // the next one acts on the finished sensor. A range, for example, needs two auto-IDs in
        // the record, and setting an ID value on the sensor then takes the entry away again.
        std::function<void(SSensorRecord&, SCalibrationRecord&)> record;
        std::function<void(ZIVASensor&)> sensor;
        // Type 38 is the spectrometer in these rows and brings the wavelength and support entries;
        // the rows with 41 show that other sources do not get them.
        int sourceType;
        bool online, collecting;
        // The last two are compared just when the entry is in the menu; for an entry left out they
        // are not read.
        bool included, enabled, ticked;
    };
    const auto none = [](SSensorRecord&, SCalibrationRecord&) {};
    // Some entries depend on the sensor's ID name itself, such as "QPG", "MD" and "RMS". The
    // captured pointer refers to a string literal, which outlives the lambda.
    const auto as = [](const wchar_t* idName)
    { return [idName](SSensorRecord& r, SCalibrationRecord&) { r.idName = idName; }; };
    const auto noSensorChange = [](ZIVASensor&) {};
    const Case cases[] = {
        {"calibrate", L"ZUZI_SENSOR_MENU_CALIBRATE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.userCalibrationSupported = true; }, noSensorChange, 41, false,
         false, true, true, false},
        {"calibrate while collecting", L"ZUZI_SENSOR_MENU_CALIBRATE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.userCalibrationSupported = true; }, noSensorChange, 41, false,
         true, true, false, false},
        {"calibrate not supported", L"ZUZI_SENSOR_MENU_CALIBRATE", none, noSensorChange, 41, true, false, false,
         false, false},
        {"sensor information while collecting", L"ZUZI_SENSOR_MENU_SENSOR_INFO",
         [](SSensorRecord& r, SCalibrationRecord&) { r.showSensorInfo = true; }, noSensorChange, 41, false, true,
         true, true, false},
        {"zero online", L"ZUZI_SENSOR_MENU_ZERO",
         [](SSensorRecord& r, SCalibrationRecord&) { r.zeroSupported = true; }, noSensorChange, 41, true, false,
         true, true, false},
        {"zero offline", L"ZUZI_SENSOR_MENU_ZERO",
         [](SSensorRecord& r, SCalibrationRecord&) { r.zeroSupported = true; }, noSensorChange, 41, false, false,
         false, false, false},
        {"reverse ticked", L"ZUZI_SENSOR_MENU_REVERSE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.reverseSupported = true; },
         [](ZIVASensor& s) { s.SetReverse(true); }, 41, true, false, true, true, true},
        {"reverse while collecting", L"ZUZI_SENSOR_MENU_REVERSE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.reverseSupported = true; }, noSensorChange, 41, true, true,
         true, false, false},
        {"remove", L"ZUZI_SENSOR_MENU_REMOVE_SENSOR", none, noSensorChange, 41, false, true, true, true, false},
        {"radiation interval", L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL",
         [](SSensorRecord& r, SCalibrationRecord&) { r.typeCode = 10; }, noSensorChange, 41, false, false, true,
         true, false},
        {"no radiation interval", L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL", none, noSensorChange, 41, false, false,
         false, false, false},
        {"set distance", L"ZUZI_SENSOR_MENU_SET_DISTANCE",
         [](SSensorRecord&, SCalibrationRecord& c) { c.setDistance = true; }, noSensorChange, 41, false, true, true,
         true, false},
        {"no distance", L"ZUZI_SENSOR_MENU_SET_DISTANCE", none, noSensorChange, 41, false, false, false, false,
         false},
        {"photogate help", L"ZUZI_SENSOR_MENU_PHOTOGATE_HELP", as(L"QPG"), noSensorChange, 41, false, false, true,
         true, false},
        {"offset", L"ZUZI_SENSOR_MENU_MD_SET_OFFSET",
         [](SSensorRecord& r, SCalibrationRecord&) { r.userOffsetSupported = true; }, noSensorChange, 41, false,
         false, true, true, false},
        {"temperature", L"ZUZI_SENSOR_MENU_MD_SET_TEMP", as(L"MD"), noSensorChange, 41, false, false, true, true,
         false},
        {"four times resolution ticked", L"ZUZI_SENSOR_MENU_RMS_SET_X4", as(L"RMS"),
         [](ZIVASensor& s) { s.SetX4Mode(true); }, 41, false, false, true, true, true},
        {"four times resolution while collecting", L"ZUZI_SENSOR_MENU_RMS_SET_X4", as(L"RMS"), noSensorChange, 41,
         false, true, true, false, false},
        {"reset on collect ticked", L"ZUZI_SENSOR_MENU_RESET_ON_COLLECT", as(L"RMS"),
         [](ZIVASensor& s) { s.SetResetOnCollect(true); }, 41, false, true, true, true, true},
        {"reset on collect not ticked", L"ZUZI_SENSOR_MENU_RESET_ON_COLLECT", as(L"RMS"),
         [](ZIVASensor& s) { s.SetResetOnCollect(false); }, 41, false, false, true, true, false},
        {"analog output", L"ZUZI_SENSOR_MENU_ANALOG_OUT", none, noSensorChange, 41, true, false, false, false,
         false},
        {"range of a chosen sensor", L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.numAutoIDs = 2; }, noSensorChange, 41, false, false, true,
         true, false},
        {"range while collecting", L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.numAutoIDs = 2; }, noSensorChange, 41, false, true, true,
         false, false},
        {"range of an identified sensor", L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE",
         [](SSensorRecord& r, SCalibrationRecord&) { r.numAutoIDs = 2; }, [](ZIVASensor& s) { s.SetIDValue(5); },
         41, false, false, false, false, false},
        {"calibrations header", L"ZUZI_SENSOR_MENU_CURRENT_CALIBRATIONS", none, noSensorChange, 41, false, true,
         true, true, false},
        {"no units header", L"ZUZI_SENSOR_MENU_CURRENT_UNITS", none, noSensorChange, 41, false, false, false,
         false, false},
        {"select wavelengths", L"ZUZI_SENSOR_MENU_SPECTROMETER_SELECT_WAVELENGTHS", none, noSensorChange, 38,
         false, false, true, true, false},
        {"support website", L"ZUZI_SENSOR_MENU_SPECTROMETER_SUPPORT_WEBSITE", none, noSensorChange, 38, false,
         false, true, true, false},
        {"no spectrometer", L"ZUZI_SENSOR_MENU_SPECTROMETER_SUPPORT_WEBSITE", none, noSensorChange, 41, false,
         false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new source for each row means that channel 1 holds this row's sensor and nothing from
        // the row before.
        InterfaceSource* source = AddSource(c.sourceType);
        if (c.online)
            source->GoOnline();
        SSensorRecord record = PlainRecord();
        // The first calibration is also the one PutSensor makes current by default, so a switch
        // set here, such as the distance one, is seen by the menu.
        c.record(record, record.calibrations.front());
        ZIVASensor* sensor = PutSensor(source, 1, record);
        c.sensor(*sensor);
        // Collecting is on just while the menu is built, so that the setup of the next row again
        // runs with the controller idle.
        C().SetCollecting(c.collecting);
        const SMenu menu = Menu(source, 1);
        C().SetCollecting(false);
        const int at = menu.Find(Text(c.key));
        EXPECT_EQ(c.included, at >= 0);
        if (at >= 0)
        {
            EXPECT_EQ(c.enabled, menu.enabled[static_cast<std::size_t>(at)]);
            EXPECT_EQ(c.ticked, menu.ticked[static_cast<std::size_t>(at)]);
        }
        // Choosing a sensor is offered in each of these rows, also while collecting, because none
        // of the sources has a fixed channel.
        EXPECT_GE(menu.Find(Text(L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR")), 0);
    }
}

TEST_F(ChannelMenu, ZeroIsDisabledWhileAnySourceUpdatesItsFirmware)
{
    InterfaceSource* source = AddSource();
    source->GoOnline();
    SSensorRecord record = PlainRecord();
    // The source is online and the sensor can be zeroed, so the entry would be enabled; the update
    // flag set below is the one thing that disables it.
    record.zeroSupported = true;
    PutSensor(source, 1, record);
    // The flag is the controller's and not this source's, so an update running elsewhere counts
    // too.
    C().mAnyUpdating = true;
    const SMenu menu = Menu(source, 1);
    const int at = menu.Find(Text(L"ZUZI_SENSOR_MENU_ZERO"));
    ASSERT_GE(at, 0);
    // The entry stays in the menu and is merely disabled, whereas an offline source loses it
    // altogether.
    EXPECT_FALSE(menu.enabled[static_cast<std::size_t>(at)]);
}

TEST_F(ChannelMenu, DigitalOutputIsEnabledWhileIdleOnceSomeSourceHasAnInputSensor)
{
    InterfaceSource* source = AddSource();
    SSensorRecord record = PlainRecord(L"DCU");
    record.channelType = 2;
    PutSensor(source, 1, record);
    const SMenu alone = Menu(source, 1);
    const int at = alone.Find(Text(L"ZUZI_SENSOR_MENU_DIGITAL_OUT"));
    ASSERT_GE(at, 0);
    // The output sensor does not count as an input for itself, so alone it has nothing that could
    // drive it.
    EXPECT_FALSE(alone.enabled[static_cast<std::size_t>(at)]);

    // The input sits on a different source and channel, which shows that the search covers the
    // other sources as well.
    PutSensor(AddSource(), 2, PlainRecord());
    // The position found earlier still holds, because another source's sensor and collecting
    // change the state of this entry but not which entries this channel has.
    EXPECT_TRUE(Menu(source, 1).enabled[static_cast<std::size_t>(at)]);
    C().SetCollecting(true);
    EXPECT_FALSE(Menu(source, 1).enabled[static_cast<std::size_t>(at)]);
    C().SetCollecting(false);
}

TEST_F(ChannelMenu, AnEmptyChannelOffersOnlyTheSensorChoiceUnlessItsSensorIsFixed)
{
    InterfaceSource* source = AddSource();
    const SMenu menu = Menu(source, 2);
    // Without a sensor there are no calibrations either, so nothing follows this single entry.
    EXPECT_EQ(std::vector<std::wstring>{Text(L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR")}, menu.items);
    EXPECT_EQ(0, menu.defaultIndex);

    source->mFixedChannel = 2;
    const SMenu fixed = Menu(source, 2);
    EXPECT_TRUE(fixed.items.empty());
    // The default index is 1 even though the menu is empty, so code that uses it has to compare it
    // with the number of entries first.
    EXPECT_EQ(1, fixed.defaultIndex);

    // A fixed channel's sensor cannot be removed or exchanged either.
    PutSensor(source, 2, PlainRecord());
    // The sensor's other entries, such as its calibrations, may still appear; it is just the
    // choice and the removal that a fixed channel withholds.
    const SMenu withSensor = Menu(source, 2);
    EXPECT_LT(withSensor.Find(Text(L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR")), 0);
    EXPECT_LT(withSensor.Find(Text(L"ZUZI_SENSOR_MENU_REMOVE_SENSOR")), 0);
}

// --- Separators and the default entry, with tables of the test's own ---

TEST_F(ChannelMenu, SeparatorsStayOnlyBetweenTwoEntries)
{
    struct Case
    {
        const char* what;
        // Holds the lines between the start and end keys. Each line ends with a line break because
        // the end key is appended directly after it.
        std::string table;
        // Two separators in a row leave none at all, not one. In the last row the entries next to
        // the separator are left out, and it stays because it still has Choose before it and
        // Remove after it.
        std::vector<std::wstring> expected;
    };
    const std::wstring choose = L"Choose";
    const std::wstring remove = L"Remove";
    const Case cases[] = {
        {"two in a row", "ZUZI_SENSOR_MENU_CHOOSE_SENSOR \"Choose\"\nZUZI_MENU_SEPARATOR \"-\"\n"
                         "ZUZI_MENU_SEPARATOR \"-\"\nZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n",
         {choose, remove}},
        {"at both ends", "ZUZI_MENU_SEPARATOR \"-\"\nZUZI_SENSOR_MENU_CHOOSE_SENSOR \"Choose\"\n"
                         "ZUZI_MENU_SEPARATOR \"-\"\nZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n"
                         "ZUZI_MENU_SEPARATOR \"-\"\n",
         {choose, L"-", remove}},
        {"one candidate", "ZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n", {remove}},
        {"entries left out around a separator",
         "ZUZI_SENSOR_MENU_CHOOSE_SENSOR \"Choose\"\nZUZI_SENSOR_MENU_ANALOG_OUT \"Analog\"\n"
         "ZUZI_MENU_SEPARATOR \"-\"\nZUZI_SENSOR_MENU_ZERO \"Zero\"\nZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n",
         {choose, L"-", remove}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The replaced tables last until the end of the loop body, so each row starts without the
        // table of the row before. The menu takes the entries between the two marker keys in the
        // order of the table.
        const OverriddenStringTables tables("ZUZI_SENSOR_MENU_START \"\"\n" + c.table + "ZUZI_LAST_SENSOR_MENU \"\"");
        InterfaceSource* source = AddSource();
        PutSensor(source, 1, PlainRecord());
        SMenu menu = Menu(source, 1);
        // The sensor's calibrations end the menu.
        ASSERT_GE(menu.items.size(), 2u);
        // These tables have no calibrations header, so the tail is exactly the two calibrations of
        // the plain record. The size check above keeps the subtraction from wrapping around.
        menu.items.resize(menu.items.size() - 2);
        EXPECT_EQ(c.expected, menu.items);
    }
}

TEST_F(ChannelMenu, TheDefaultIsTheLastOfTheUsualDefaultsFoundInTheirOrderAndOneWithoutAny)
{
    {
        const OverriddenStringTables tables("ZUZI_SENSOR_MENU_START \"\"\n"
                                            "ZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n"
                                            "ZUZI_SENSOR_MENU_REVERSE \"Reverse\"\n"
                                            "ZUZI_LAST_SENSOR_MENU \"\"");
        InterfaceSource* source = AddSource();
        PutSensor(source, 1, PlainRecord());
        // Neither Remove nor Reverse is one of the usual defaults, so the index falls back to 1.
        EXPECT_EQ(1, Menu(source, 1).defaultIndex);
    }
    // Sensor information comes before choose-sensor in this table, so that
    // choose-sensor, earlier in the usual list, is passed over.
    const OverriddenStringTables tables("ZUZI_SENSOR_MENU_START \"\"\n"
                                        "ZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n"
                                        "ZUZI_SENSOR_MENU_SENSOR_INFO \"Info\"\n"
                                        "ZUZI_SENSOR_MENU_CHOOSE_SENSOR \"Choose\"\n"
                                        "ZUZI_SENSOR_MENU_RADIATION_INTERVAL \"Interval\"\n"
                                        "ZUZI_LAST_SENSOR_MENU \"\"");
    InterfaceSource* source = AddSource();
    SSensorRecord record = PlainRecord();
    // Both switches are needed to get the information and interval entries into the menu; without
    // them the later entries would move up and the positions below would be wrong.
    record.showSensorInfo = true;
    record.typeCode = 10;
    PutSensor(source, 1, record);
    const SMenu menu = Menu(source, 1);
    // The entries are Remove 0, Info 1, Choose 2 and Interval 3. Info is taken first, Choose is
    // passed over, and Interval replaces Info because it comes later in both orders, so 3 is
    // expected.
    ASSERT_EQ(L"Interval", menu.items.at(3));
    EXPECT_EQ(3, menu.defaultIndex);
}

// --- Trailing calibrations and units ---

TEST_F(ChannelMenu, TheSensorsCalibrationsEndTheMenuWithTheCurrentOneTicked)
{
    InterfaceSource* source = AddSource();
    // Position 1 makes Beta current, so a tick that simply went to the first calibration would be
    // noticed.
    PutSensor(source, 1, PlainRecord(), 1);
    C().SetCollecting(true);
    const SMenu menu = Menu(source, 1);
    C().SetCollecting(false);
    const int header = menu.Find(Text(L"ZUZI_SENSOR_MENU_CURRENT_CALIBRATIONS"));
    ASSERT_GE(header, 0);
    // The header and two calibrations are the last three entries, so the menu has to end at the
    // header's position plus 3.
    ASSERT_EQ(menu.items.size(), static_cast<std::size_t>(header) + 3);
    EXPECT_EQ(L"    Alpha", menu.items[header + 1]);
    EXPECT_EQ(L"    Beta", menu.items[header + 2]);
    EXPECT_FALSE(menu.ticked[header + 1]);
    EXPECT_TRUE(menu.ticked[header + 2]);
    // While collecting, the calibrations are shown but cannot be chosen; the header itself stays
    // enabled.
    EXPECT_FALSE(menu.enabled[header + 1]);
}

TEST_F(ChannelMenu, ChoosingACalibrationMakesItCurrentKeepsTheUnitsAndClearsTheOriginFlags)
{
    InterfaceSource* source = AddSource();
    ZIVASensor* sensor = PutSensor(source, 1, PlainRecord());
    GiveColumn(sensor, L"Signal");
    // The first round switches from Alpha to Beta, the second chooses Beta while it is already
    // ticked. Both must have the full effect, since the choice also clears the flags.
    for (const wchar_t* choice : {L"    Beta", L"    Beta"})
    {
        SCOPED_TRACE("choosing the ticked calibration applies it again");
        // Both flags are set again in each round, otherwise the second round would find them
        // already cleared and prove nothing.
        sensor->SetUsePageUnits(true);
        sensor->SetSelectSmartCalibrationWhenRead(true);
        // Emptying the queue first makes the count of 1 below belong to this choice alone.
        GMessenger::ClearPendingMessages();
        Choose(source, 1, choice);
        EXPECT_EQ(L"B", sensor->GetCalibrationIDName());
        EXPECT_FALSE(sensor->GetUsePageUnits());
        EXPECT_FALSE(sensor->GetSelectSmartCalibrationWhenRead());
        EXPECT_EQ(1, CountQueuedMessages(2, 337));
    }
}

// Without a header before the choices, the offsets counted from the menu's
// start and picked another calibration (or none).
TEST_F(ChannelMenu, WithoutAHeaderTheChoicesCountFromTheFirstOfThem)
{
    const OverriddenStringTables tables("ZUZI_SENSOR_MENU_START \"\"\n"
                                        "ZUZI_SENSOR_MENU_CHOOSE_SENSOR \"Choose\"\n"
                                        "ZUZI_SENSOR_MENU_REMOVE_SENSOR \"Remove\"\n"
                                        "ZUZI_LAST_SENSOR_MENU \"\"");
    InterfaceSource* source = AddSource();
    ZIVASensor* sensor = PutSensor(source, 1, PlainRecord());
    GiveColumn(sensor, L"Signal");
    // The choices begin at position 2 here, so Beta at 3 must be taken as calibration 3 - 2 = 1,
    // and Alpha at 2 as calibration 0.
    ASSERT_EQ((std::vector<std::wstring>{L"Choose", L"Remove", L"    Alpha", L"    Beta"}), Menu(source, 1).items);
    // The sensor starts with Alpha, so Beta goes first; choosing Alpha at once would pass even if
    // nothing happened.
    Choose(source, 1, L"    Beta");
    EXPECT_EQ(L"B", sensor->GetCalibrationIDName());
    Choose(source, 1, L"    Alpha");
    EXPECT_EQ(L"A", sensor->GetCalibrationIDName());
}

TEST_F(ChannelMenu, AHeaderOrATextNotInTheMenuDoesNothing)
{
    InterfaceSource* source = AddSource();
    // Starting from the second calibration reveals a choice that wrongly falls back to the first
    // one.
    ZIVASensor* sensor = PutSensor(source, 1, PlainRecord(), 1);
    GiveColumn(sensor, L"Signal");
    Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_CURRENT_CALIBRATIONS"));
    Choose(source, 1, L"    Gamma");
    EXPECT_EQ(L"B", sensor->GetCalibrationIDName());
    // Doing nothing includes the queue: no change may be announced for a choice that was not one.
    EXPECT_EQ(0, CountQueuedMessages(2, 337));
}

TEST_F(ChannelMenu, AUnitChoiceSwitchesTheSensorAndAWavelengthSensorSwitchesEveryOneOfItsSource)
{
    SSensorRecord record = PlainRecord(L"OO_WAVE");
    record.calibrations = {Calibration(L"A", L"Absorbance", L"abs")};
    // Converting "abs" to itself gives the menu an entry for the original units, so that a user
    // can return to them from "%T".
    SUnitRecord same;
    same.equation = L"x";
    same.fromUnits = L"abs";
    same.toUnits = L"abs";
    SUnitRecord percent;
    percent.equation = L"x*100";
    percent.fromUnits = L"abs";
    percent.toUnits = L"%T";
    // A sensor with unit conversions gets a list of units at the end of the menu in place of the
    // calibrations.
    record.unitConversions = {same, percent};

    InterfaceSource* spectrometer = AddSource(38);
    ZIVASensor* first = PutSensor(spectrometer, 1, record);
    ZIVASensor* second = PutSensor(spectrometer, 2, record);
    GiveColumn(first, L"First");
    GiveColumn(second, L"Second");
    // This sensor has the same record but belongs to another source, so it shows where the switch
    // has to stop.
    InterfaceSource* other = AddSource(38);
    ZIVASensor* elsewhere = PutSensor(other, 1, record);
    GiveColumn(elsewhere, L"Elsewhere");

    const SMenu menu = Menu(spectrometer, 1);
    EXPECT_GE(menu.Find(Text(L"ZUZI_SENSOR_MENU_CURRENT_UNITS")), 0);
    EXPECT_LT(menu.Find(Text(L"ZUZI_SENSOR_MENU_CURRENT_CALIBRATIONS")), 0);
    ASSERT_GE(menu.Find(L"    %T"), 0);
    EXPECT_FALSE(menu.ticked[static_cast<std::size_t>(menu.Find(L"    %T"))]);

    Choose(spectrometer, 1, L"    %T");
    EXPECT_EQ(L"%T", first->GetCurrentUnits());
    EXPECT_EQ(L"%T", second->GetCurrentUnits());
    EXPECT_EQ(L"abs", elsewhere->GetCurrentUnits());
    // Two sensors changed their units, yet a single message is queued for the whole choice.
    EXPECT_EQ(1, CountQueuedMessages(2, 337));
    // The menu was fetched before the choice, so its ticks show the state in which "abs" was still
    // the current unit.
    EXPECT_TRUE(menu.ticked[static_cast<std::size_t>(menu.Find(L"    abs"))]);
}

// --- What the entries do ---

TEST_F(ChannelMenu, EntriesReachTheControllerWithTheChannel)
{
    InterfaceSource* source = AddSource();
    PutSensor(source, 3, PlainRecord());
    // The plain record has user calibration and sensor information switched off, and still both
    // choices reach the controller: the action goes by the text and leaves it to the menu to
    // withhold an entry.
    Choose(source, 3, Text(L"ZUZI_SENSOR_MENU_CALIBRATE"));
    Choose(source, 3, Text(L"ZUZI_SENSOR_MENU_SENSOR_INFO"));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{331, 3}, {332, 3}}), C().mChannelMessages);
    Choose(source, 3, Text(L"ZUZI_SENSOR_MENU_ZERO"));
    EXPECT_EQ(std::vector<int>{3}, C().mZeroed);
    Choose(source, 3, Text(L"ZUZI_SENSOR_MENU_ANALOG_OUT"));
    // Analog output belongs to the source, so the source's ID is passed on here; the entries
    // around it pass the channel.
    EXPECT_EQ(std::vector<int>{source->GetID()}, C().mAnalogOut);
    Choose(source, 3, Text(L"ZUZI_SENSOR_MENU_DIGITAL_OUT"));
    EXPECT_EQ(std::vector<int>{3}, C().mDigitalOut);
    // Removal comes last because it leaves the channel without a sensor for further choices. It is
    // checked twice, as a request to the controller and by the empty channel.
    Choose(source, 3, Text(L"ZUZI_SENSOR_MENU_REMOVE_SENSOR"));
    EXPECT_EQ(std::vector<int>{3}, C().mRemoveRequests);
    EXPECT_EQ(nullptr, SensorOn(source, 3));
}

TEST_F(ChannelMenu, SwitchEntriesInvertTheSensorsFlags)
{
    InterfaceSource* source = AddSource();
    ZIVASensor* sensor = PutSensor(source, 1, PlainRecord(L"RMS"));
    // This flag starts out on and the other two off, so the test sees a switch work in both
    // directions.
    sensor->SetResetOnCollect(true);
    Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_REVERSE"));
    Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_RMS_SET_X4"));
    Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_RESET_ON_COLLECT"));
    EXPECT_TRUE(sensor->GetReverse());
    EXPECT_TRUE(sensor->GetX4Mode());
    EXPECT_FALSE(sensor->GetResetOnCollect());
}

TEST_F(ChannelMenu, TheRadiationIntervalIsStoredInSecondsWithItsUnitOnlyWhenItChanged)
{
    InterfaceSource* source = AddSource();
    SSensorRecord record = PlainRecord(L"RAD");
    record.typeCode = 10;
    PutSensor(source, 1, record);
    // The reference stays bound to the record the menu action changes, so the checks after each
    // dialog read the stored values directly.
    GCollectionRecord& settings = *C().GetCollectionRecord(true);
    // The record stores seconds, and unit 2 stands for minutes: 120 s is shown as 120 / 60 = 2.
    settings.SetRadiationInterval(120.0);
    settings.SetRadiationIntervalTimeUnit(2);
    {
        // Shown as 2 minutes; the same value and unit again.
        ScopedDialogDouble same(&GDialogs::DoSetRadiationIntervalDlg,
                                [](SSetValueDlgData* data)
                                {
                                    EXPECT_DOUBLE_EQ(2.0, data->value);
                                    EXPECT_EQ(2, data->units);
                                    return true;
                                });
        Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL"));
        // The expectations inside the dialog function run only if it is called, so the number of
        // calls has to be checked as well.
        EXPECT_EQ(1, same.Calls());
    }
    EXPECT_DOUBLE_EQ(120.0, settings.GetRadiationInterval());
    EXPECT_EQ(2, settings.GetRadiationIntervalTimeUnit());
    {
        // The same number in seconds.
        ScopedDialogDouble seconds(&GDialogs::DoSetRadiationIntervalDlg,
                                   [](SSetValueDlgData* data)
                                   {
                                       // The number 2 is left alone and just the unit becomes
                                       // seconds. The interval stored therefore drops from 120 s
                                       // to 2 s, so a new unit counts as a change even with the
                                       // same number.
                                       data->units = 1;
                                       return true;
                                   });
        Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL"));
    }
    EXPECT_DOUBLE_EQ(2.0, settings.GetRadiationInterval());
    EXPECT_EQ(1, settings.GetRadiationIntervalTimeUnit());
    {
        ScopedDialogDouble cancel(&GDialogs::DoSetRadiationIntervalDlg,
                                  [](SSetValueDlgData* data)
                                  {
                                      // The values are changed before the dialog is cancelled,
                                      // which shows that they are not taken over unless it returns
                                      // true.
                                      data->value = 9.0;
                                      data->units = 3;
                                      return false;
                                  });
        Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL"));
    }
    EXPECT_DOUBLE_EQ(2.0, settings.GetRadiationInterval());
    EXPECT_EQ(1, settings.GetRadiationIntervalTimeUnit());
}

TEST_F(ChannelMenu, TheMotionDetectorOffsetIsEditedInTheSensorsUnitsAndStoredInMeters)
{
    InterfaceSource* source = AddSource();
    SSensorRecord record = PlainRecord(L"MD");
    record.userOffsetSupported = true;
    // One record serves both halves: the sensor on channel 1 uses the calibration in feet, the one
    // on channel 2 that in meters, and the unit offered in the dialog follows from it.
    record.calibrations = {Calibration(L"FT", L"Feet", Text(L"ZUZI_SENSORMAP_UNITS_FEET")),
                           Calibration(L"M", L"Meters", Text(L"ZUZI_SENSORMAP_UNITS_METERS"))};
    ZIVASensor* sensor = PutSensor(source, 1, record);
    // The offset is kept in meters. One foot is 0.3048 m, so the dialog has to show 0.6096 /
    // 0.3048 = 2 feet, and entering 1 stores 0.3048.
    sensor->SetOffset(0.6096);
    {
        ScopedDialogDouble feet(&GDialogs::DoSetOffsetDlg,
                                [](SSetValueDlgData* data)
                                {
                                    EXPECT_EQ(0, data->units);
                                    // The conversion may leave a rounding error, hence the
                                    // tolerance; the case in meters further down converts nothing
                                    // and uses the stricter comparison.
                                    EXPECT_NEAR(2.0, data->value, 1e-12);
                                    data->value = 1.0;
                                    return true;
                                });
        Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_MD_SET_OFFSET"));
        EXPECT_EQ(1, feet.Calls());
    }
    EXPECT_NEAR(0.3048, sensor->GetOffset(), 1e-12);

    ZIVASensor* inMeters = PutSensor(source, 2, record, 1);
    inMeters->SetOffset(0.5);
    ScopedDialogDouble meters(&GDialogs::DoSetOffsetDlg,
                              [](SSetValueDlgData* data)
                              {
                                  EXPECT_EQ(1, data->units);
                                  EXPECT_DOUBLE_EQ(0.5, data->value);
                                  data->value = 1.0;
                                  return true;
                              });
    Choose(source, 2, Text(L"ZUZI_SENSOR_MENU_MD_SET_OFFSET"));
    EXPECT_DOUBLE_EQ(1.0, inMeters->GetOffset());
}

TEST_F(ChannelMenu, TheAirTemperatureGoesToThePreferencesOnOK)
{
    InterfaceSource* source = AddSource();
    PutSensor(source, 1, PlainRecord(L"MD"));
    // The preferences belong to the application and not to a sensor, so the test sets its own
    // starting values instead of relying on what is there.
    GetAppPrefs()->mTemperature = 20.0;
    GetAppPrefs()->mTemperatureUnits = 0;
    {
        ScopedDialogDouble cancel(&GDialogs::DoSetTemperatureDlg,
                                  [](SSetValueDlgData* data)
                                  {
                                      data->value = 99.0;
                                      return false;
                                  });
        Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_MD_SET_TEMP"));
    }
    EXPECT_DOUBLE_EQ(20.0, GetAppPrefs()->mTemperature);
    ScopedDialogDouble ok(&GDialogs::DoSetTemperatureDlg,
                          [](SSetValueDlgData* data)
                          {
                              // Seeing 20 here also confirms that the cancelled 99 was not kept
                              // for the next opening.
                              EXPECT_DOUBLE_EQ(20.0, data->value);
                              data->value = 68.0;
                              data->units = 1;
                              return true;
                          });
    Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_MD_SET_TEMP"));
    // Number and unit are stored as entered, with no conversion, in contrast to the motion
    // detector's offset.
    EXPECT_DOUBLE_EQ(68.0, GetAppPrefs()->mTemperature);
    EXPECT_EQ(1, GetAppPrefs()->mTemperatureUnits);
}

TEST_F(ChannelMenu, ARangeChangeTakesTheRangesCalibrationKeepingUnitsAndClearsTheOriginFlags)
{
    SSensorRecord record = PlainRecord(L"FRC2");
    // Each switch label belongs to the auto-ID value at the same position: "10 N" to 20 + 0 and
    // "50 N" to 20 + 1. The calibrations carry these values, which is how a chosen range leads to
    // its calibration.
    record.baseAutoID = 20;
    record.numAutoIDs = 2;
    record.switchLabels = {L"10 N", L"50 N"};
    record.calibrations = {Calibration(L"N10", L"Low", L"N", 20), Calibration(L"N50", L"High", L"N", 21)};
    record.calibrations[1].yMin = -50.0;
    record.calibrations[1].yMax = 50.0;
    InterfaceSource* source = AddSource();
    ZIVASensor* sensor = PutSensor(source, 1, record);
    GiveColumn(sensor, L"Force");
    ASSERT_EQ(20, sensor->GetCalibrationIDValue());
    // The flags are set so that the first dialog, confirmed without a change, can be seen to leave
    // them alone.
    sensor->SetUsePageUnits(true);
    sensor->SetSelectSmartCalibrationWhenRead(true);
    {
        ScopedDialogDouble same(&GDialogs::DoSelectNamesDlg,
                                [](SSelectNamesDlgData* data)
                                {
                                    EXPECT_EQ((std::vector<std::wstring>{L"10 N", L"50 N"}), data->names);
                                    // The current value 20 less the base 20 gives position 0 as
                                    // the preselected range.
                                    EXPECT_EQ(std::vector<int>{0}, data->preselected);
                                    EXPECT_FALSE(data->allowSeveral);
                                    return true;
                                });
        Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE"));
        EXPECT_EQ(1, same.Calls());
    }
    EXPECT_EQ(20, sensor->GetCalibrationIDValue());
    EXPECT_TRUE(sensor->GetUsePageUnits());
    EXPECT_EQ(0, CountQueuedMessages(2, 337));

    ScopedDialogDouble high(&GDialogs::DoSelectNamesDlg,
                            [](SSelectNamesDlgData* data)
                            {
                                // The dialog function returns the choice in the same data it was
                                // given, as a name and as a position. Position 1 leads to ID value
                                // 20 + 1 = 21 and so to the calibration N50.
                                data->names = {L"50 N"};
                                data->preselected = {1};
                                return true;
                            });
    Choose(source, 1, Text(L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE"));
    EXPECT_EQ(21, sensor->GetCalibrationIDValue());
    EXPECT_EQ(L"N", sensor->GetCurrentUnits());
    EXPECT_FALSE(sensor->GetUsePageUnits());
    EXPECT_FALSE(sensor->GetSelectSmartCalibrationWhenRead());
    // The unchanged range before queued nothing, so this one message comes from the real change.
    EXPECT_EQ(1, CountQueuedMessages(2, 337));
}
} // namespace
