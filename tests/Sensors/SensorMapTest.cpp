// The sensor catalogue: reading sensormap.xml and its extensions (sensors,
// calibrations, factory smart-sensor images), the passes after loading, the
// look-ups, and the catalogue that ships.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GFileRef.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "GXMLUtils.h"
#include "OverriddenStringTables.h"
#include "ScopedCommaUser.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The declaration and the single root are needed here: the loader takes sensors only from a
// document made of those two. The same sensors without the declaration are read as a catalogue of
// no records, and a test built on them would look at an empty list.
std::string Doc(const std::string& sensors)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n" + sensors + "</SensorMap>\n";
}

// A sensor with its required attributes and the given extra attributes and children.
std::string Sensor(const std::string& id, const std::string& attributes = "", const std::string& children = "")
{
    // The extra attributes land in the same tag as ID_Name, Type and CHType, so a caller may pass
    // other names only, as XML forbids the same attribute twice in one tag. Tests that need
    // another type or a digital channel write their Sensor element out in full.
    return "<Sensor ID_Name=\"" + id + "\" Type=\"Analog5V\" CHType=\"analog-in\" " + attributes + ">" +
           children + "</Sensor>\n";
}

// Both default attributes are present unless a caller replaces them, so a plain list states index
// 0 and an empty ID name. Tests that look at the default calibration pass their own pair, for
// example index 1 with the name "f".
std::string Calibrations(const std::string& calibrations, const std::string& attributes =
                                                              "DefaultIndex=\"0\" DefaultCalIDName=\"\"")
{
    return "<CalibrationList " + attributes + ">" + calibrations + "</CalibrationList>";
}

// Takes the four bytes at, at + 1, at + 2 and at + 3 in stored order and leaves the byte order to
// the GUtils conversion, so tests compare values and not bytes. Nothing checks the range: in an
// image of 128 bytes, at may be 124 at most.
float FloatAt(const unsigned char* image, int at)
{
    float value = 0;
    GUtils::OSConvertBytesToFloat(image[at], image[at + 1], image[at + 2], image[at + 3], &value);
    return value;
}

// Gathers the traces written while it lives.
class Traces
{
public:
    // The stream is hooked up from here on, so an object has to be made before the Load whose
    // reports a test wants to see.
    Traces() { GUtils::SetDebugDumpStream(&mText); }
    // Sets the stream to null instead of putting back an earlier one. Two of these objects must
    // therefore not overlap: the end of the inner one would also cut off the outer one.
    ~Traces() { GUtils::SetDebugDumpStream(nullptr); }
    // The address of mText is registered as the dump stream. A copy would not be registered
    // itself, yet its destructor would unhook the stream while the first object still needs it.
    Traces(const Traces&) = delete;
    Traces& operator=(const Traces&) = delete;
    std::wstring Text() const { return mText.str(); }
    // A plain substring search through everything gathered so far, over several loads if there
    // were several. It tells neither how often a text came nor where it ended: "sensor: A" would
    // also be found in a report on a sensor named "AB".
    bool Has(const std::wstring& text) const { return Text().find(text) != std::wstring::npos; }

private:
    std::wostringstream mText;
};

// The common beginning of the loader's attribute reports. Tests add the attribute's name and, for
// a sensor that has a name, " sensor: " and that name. As this is a pointer, it has to be turned
// into a std::wstring before a literal can be added to it.
const wchar_t* const kMissing = L"REQUIRED ATTRIBUTE MISSING OR EMPTY: ";
} // namespace

// A brain with only the data world, which the equations of the unit
// conversions are parsed against (no controller loads the shipped
// catalogue); each test loads catalogue files of its own folder.
class SensorMap : public BrainFixture
{
protected:
    SensorMap() { MakeBrain(TopLevelObjects(TopLevelObjects::kDataWorld)); }
    // The catalogue and the unit groups are static state that outlives the fixture, so they are
    // emptied here or the next test would start with them. This body runs before the base class is
    // destroyed, which means the groups' parsed expressions go while the base still has its brain.
    ~SensorMap() override
    {
        ZIVASensorMap::DiscardMap();
        GUnitConversions::SetUnitGroups({});
    }

    // Writes the catalogue afresh at each call, but the extension file only when a text is given.
    // An extension written by an earlier call in the same test stays in the folder, so the tests
    // that load several times pass no extensions.
    bool Load(const std::string& map, const std::string& extensions = "")
    {
        TestFolder::WriteBytes(mFolder.Path() / "sensormap.xml", map);
        if (!extensions.empty())
            TestFolder::WriteBytes(mFolder.Path() / "sensormapextensions.xml", extensions);
        // The result says whether the catalogue's document could be read, not whether it holds a
        // sensor: a well-formed file with no usable content gives true and an empty list.
        return ZIVASensorMap::LoadMapFromFolder(Folder());
    }
    std::wstring Folder() const { return mFolder.Wide("") ; }
    // This is the loader's own list, not a copy. Keep no reference into it across another Load; a
    // test that compares two loads first turns the records into text of its own.
    const std::vector<SSensorRecord>& Records() const { return ZIVASensorMap::GetSensorRecords(); }
    // Gives a copy that stays valid after another load. An unknown name fails the test but does
    // not stop it, and the caller goes on with a default record: the ASSERT macros return without
    // a value and cannot be used in a function that returns one.
    SSensorRecord Record(const std::wstring& id)
    {
        SSensorRecord record;
        EXPECT_TRUE(ZIVASensorMap::FindSensorRecordByName(id, &record)) << GTextUtils::ConvertWideToNarrow(id);
        return record;
    }

    // GoogleTest makes a new fixture object for each test, so each test has its own folder and
    // finds no files of another one.
    TestFolder mFolder;
};

// --- Files and sensors ---

TEST_F(SensorMap, OnlyADeclarationAndOneRootMakeACatalogue)
{
    const std::string sensor = Sensor("A");
    // The two results are independent. A file that parses but is not one declaration plus one root
    // returns true with no records, as do the cases without a declaration and with a second root.
    // An unclosed or empty file returns false. The root's name and version do not matter, and a
    // child that is no Sensor is passed over: AnyRoot with one Sensor and one Other gives 1
    // record.
    const struct
    {
        std::string file;
        bool read;
        size_t records;
    } cases[] = {
        {Doc(sensor), true, 1},
        {"<SensorMap>" + sensor + "</SensorMap>", true, 0},
        {Doc(sensor) + "<SensorMap>" + sensor + "</SensorMap>", true, 0},
        {"<?xml version=\"1.0\"?><AnyRoot Version=\"9\">" + sensor + "<Other/></AnyRoot>", true, 1},
        {"<?xml version=\"1.0\"?><SensorMap>" + sensor, false, 0},
        {"", false, 0},
    };
    // The cases run on one fixture, each loading over the one before. The order therefore also
    // shows that old records go: the count falls from 1 to 0 after the first case, and again when
    // the unclosed file follows AnyRoot.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.read, Load(c.file)) << c.file;
        EXPECT_EQ(c.records, Records().size()) << c.file;
    }
}

// Extensions are applied only to a catalogue that was read.
TEST_F(SensorMap, ABrokenCatalogueTakesNoExtension)
{
    // The extension is a complete document with one sensor, so the empty list can only come from
    // the catalogue it was meant to extend.
    EXPECT_FALSE(Load("<?xml version=\"1.0\"?><SensorMap>", Doc(Sensor("B"))));
    EXPECT_TRUE(Records().empty());
}

TEST_F(SensorMap, AMissingCatalogueIsFatal)
{
    // In this style the child process starts the test program again and runs this test from its
    // beginning, instead of going on from a fork in the middle of it. The child therefore builds
    // its own fixture and its own folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No Load came before, so the folder holds no sensormap.xml. That is a different case from a
    // file that cannot be parsed, which makes the loader return false and lets the program go on.
    EXPECT_DEATH(ZIVASensorMap::LoadMapFromFolder(Folder()), "internal error in ZIVASensorMap::InitMap");
}

TEST_F(SensorMap, AnEmptyCatalogueTurnsTheAutomaticSetUpOff)
{
    // The loader is given no controller, yet it changes this one's setting, so the object has to
    // exist before the first load.
    TestDUDBrain controller;
    // An assertion, because the test means nothing unless the setting starts switched on.
    ASSERT_TRUE(controller.GetAutoSetupAfterConnect());
    Load(Doc(Sensor("A")));
    EXPECT_TRUE(controller.GetAutoSetupAfterConnect());
    // The order matters: a catalogue with a sensor has to leave the setting alone first, and the
    // one without sensors then switches it off. Nothing here shows a load that switches it on
    // again.
    Load(Doc(""));
    EXPECT_FALSE(controller.GetAutoSetupAfterConnect());
}

TEST_F(SensorMap, SensorAttributesAndTheirReports)
{
    Traces traces;
    // Six sensors, each with another gap or odd value: no ID_Name, an empty ID_Name, no Type or
    // CHType, values outside the tables, an output, and a product text the program translates.
    Load(Doc("<Sensor Type=\"MD\" CHType=\"digital-in\"/>\n"
             "<Sensor ID_Name=\"\" Type=\"MD\" CHType=\"digital-in\"/>\n"
             "<Sensor ID_Name=\"NOTYPE\"/>\n"
             "<Sensor ID_Name=\"ODD\" Type=\"Analog12V\" CHType=\"analog-out\" DDS=\"1\" Obnoxious=\"0\"/>\n"
             "<Sensor ID_Name=\"OUT\" Type=\"DigitalOut\" CHType=\"digital-out\" Unknown=\"1\" Obnoxious=\"2\"/>\n"
             "<Sensor ID_Name=\"OLD\" Type=\"Rotary\" CHType=\"digital-in\" Product=\"No longer sold\"/>\n"));
    ASSERT_EQ(5u, Records().size()) << "only the sensor without ID_Name is rejected";
    EXPECT_TRUE(traces.Has(std::wstring(kMissing) + L"ID_Name"));

    // An ID_Name that is present but empty is accepted, so the second element of the file becomes
    // record 0. It is read by position here, as it has no name to look up.
    EXPECT_EQ(L"", Records()[0].idName);
    EXPECT_EQ(6, Records()[0].typeCode);
    EXPECT_EQ(1, Records()[0].channelType);

    // A missing Type falls back to code 2 and a missing CHType to kind 0. Both are reported with
    // the sensor's name, and the sensor is kept.
    const SSensorRecord noType = Record(L"NOTYPE");
    EXPECT_EQ(2, noType.typeCode);
    EXPECT_EQ(0, noType.channelKind);
    EXPECT_TRUE(traces.Has(std::wstring(kMissing) + L"Type sensor: NOTYPE"));
    EXPECT_TRUE(traces.Has(std::wstring(kMissing) + L"CHType sensor: NOTYPE"));

    // An unknown Type gets the same fallback and the same report as a missing one. An unknown
    // CHType also falls back, to kind 0 and type 0, but without a report, so a misspelt channel
    // type leaves no trace.
    const SSensorRecord odd = Record(L"ODD");
    EXPECT_EQ(2, odd.typeCode) << "a type outside the table";
    EXPECT_TRUE(traces.Has(std::wstring(kMissing) + L"Type sensor: ODD"));
    EXPECT_FALSE(traces.Has(L"CHType sensor: ODD")) << "an unknown channel type is not reported";
    EXPECT_EQ(0, odd.channelKind);
    EXPECT_EQ(0, odd.channelType);
    EXPECT_TRUE(odd.dds);
    EXPECT_FALSE(odd.quiet);

    // Outputs share kind 1 with digital inputs; channelType tells them apart, 1 for an input and 2
    // for an output. Obnoxious="2" sets the quiet flag here, unlike the flags of a calibration,
    // which count only when they are 1.
    const SSensorRecord out = Record(L"OUT");
    EXPECT_EQ(12, out.typeCode);
    EXPECT_EQ(1, out.channelKind);
    EXPECT_EQ(2, out.channelType);
    EXPECT_TRUE(out.unknown);
    EXPECT_TRUE(out.quiet);
    // Product is compared with the string table's text and not with the words of the file, so the
    // check holds in whatever language the tables are.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_NO_LONGER_SOLD"), Record(L"OLD").product);

    // The defaults of a record that names nothing else.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DATA"), odd.columnName);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SHORT_DATA"), odd.shortColumnName);
    // NaN marks an uncertainty that was not given, which a default of 0 could not tell apart from
    // a stated 0. It also needs isnan, since NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(odd.uncertainty));
    EXPECT_EQ(0.01, odd.delta);
    EXPECT_EQ(100, odd.numSamples);
    EXPECT_EQ(3, odd.averaging);
    EXPECT_TRUE(odd.showInCatalog && odd.tarvikSourceSupported && odd.solvantaSourceSupported);
    EXPECT_FALSE(odd.gpsGarminSourceSupported || odd.brightwingSourceSupported);
    EXPECT_EQ(-1, odd.unitConversionIndex);
}

TEST_F(SensorMap, SensorChildrenSetTheirFields)
{
    // The values differ from the defaults of a bare record, so a child that was not read would
    // show up: NumSamples is 16 and not 100, Averaging 5 and not 3, Delta 0.2 and not 0.01.
    // MaxDelta is deliberately below Delta and is still kept as written, so the loader puts no
    // order between the two.
    Load(Doc(Sensor("S", "BaseID=\"3\" NumAutoIDs=\"1\"",
                    "<LocalName>Long</LocalName><SensorFamily>Fam</SensorFamily>"
                    "<SensorSubFamily>Sub</SensorSubFamily><UnitConversionFamily>Temperature</UnitConversionFamily>"
                    "<ShowInCatalog>0</ShowInCatalog><ShowSensorInfo>0</ShowSensorInfo>"
                    "<TarvikSourceSupported>0</TarvikSourceSupported><GPSGarminSourceSupported>1</GPSGarminSourceSupported>"
                    "<AutoAddGauge Left=\"-2\" Right=\"8\">1</AutoAddGauge><ForceTimePlaces>2</ForceTimePlaces>"
                    "<Hardware><Uncertainty>0.5</Uncertainty><Uncertainty>9</Uncertainty><WarmUpTime>30</WarmUpTime></Hardware>"
                    "<CollectDefaults><Delta>0.2</Delta><MaxDelta>0.001</MaxDelta><NumSamples>0x10</NumSamples>"
                    "<Averaging>5</Averaging><ColumnName>Col</ColumnName><DefaultColumnShortName>C</DefaultColumnShortName>"
                    "</CollectDefaults>")));
    const SSensorRecord s = Record(L"S");
    EXPECT_EQ(L"Long", s.longName);
    EXPECT_EQ(L"Fam", s.sensorFamily);
    EXPECT_EQ(L"Sub", s.sensorSubFamily);
    EXPECT_EQ(L"Temperature", s.unitConversionFamily);
    // The plain ShowInCatalog of 0 has no effect and the flag keeps its default of true. To hide a
    // sensor a catalogue needs ShowInCatalog_JQ, as the HIDDEN sensor of the look-up tests has.
    EXPECT_TRUE(s.showInCatalog) << "only ShowInCatalog_JQ counts";
    EXPECT_FALSE(s.showSensorInfo);
    EXPECT_FALSE(s.tarvikSourceSupported);
    EXPECT_TRUE(s.gpsGarminSourceSupported);
    // One element fills three fields: its text is the flag, and its Left and Right attributes are
    // the gauge's ends.
    EXPECT_TRUE(s.autoAddGauge);
    EXPECT_EQ(-2.0, s.gaugeLeft);
    EXPECT_EQ(8.0, s.gaugeRight);
    EXPECT_EQ(2, s.forceTimePlaces);
    EXPECT_EQ(0.5, s.uncertainty) << "the first child of the name";
    EXPECT_EQ(30.0, s.warmUpTime);
    EXPECT_EQ(0.2, s.delta);
    EXPECT_EQ(0.001, s.maxDelta);
    // Whole numbers may be written with a hexadecimal prefix: 0x10 is 16.
    EXPECT_EQ(16, s.numSamples);
    EXPECT_EQ(5, s.averaging);
    EXPECT_EQ(L"Col", s.columnName);
    EXPECT_EQ(L"C", s.shortColumnName);
}

TEST_F(SensorMap, SwitchLabelsAreNamedFromTheBaseAutoID)
{
    Traces traces;
    // The labels run from 29 to 37, beyond both ends of the widest sensor below, so that some have
    // no slot. The slot is the label's number less BaseID: with base 30, label 31 goes to slot 1,
    // while 29 and, for six auto-IDs, 36 and 37 go nowhere.
    std::string labels;
    for (int n = 29; n <= 37; ++n)
        labels += "<SwitchLabel" + std::to_string(n) + ">L" + std::to_string(n) + "</SwitchLabel" +
                  std::to_string(n) + ">";
    // SIX and TWO differ only in how many of the same labels they may take. NEG and HUGE have
    // counts that are refused. TOP has the largest int as its base, where base plus count would
    // overflow, and also a label whose suffix is no number and which must be passed over.
    Load(Doc(Sensor("SIX", "BaseID=\"30\" NumAutoIDs=\"6\"", labels) +
             Sensor("TWO", "BaseID=\"30\" NumAutoIDs=\"2\"", labels) +
             Sensor("NEG", "BaseID=\"30\" NumAutoIDs=\"-1\"", labels) +
             Sensor("HUGE", "BaseID=\"30\" NumAutoIDs=\"70000\"", labels) +
             Sensor("TOP", "BaseID=\"2147483647\" NumAutoIDs=\"1\"", "<SwitchLabel2147483647>T</SwitchLabel2147483647><SwitchLabelX>u</SwitchLabelX>")));
    EXPECT_EQ((std::vector<std::wstring>{L"L30", L"L31", L"L32", L"L33", L"L34", L"L35"}), Record(L"SIX").switchLabels);
    EXPECT_EQ((std::vector<std::wstring>{L"L30", L"L31"}), Record(L"TWO").switchLabels)
        << "labels without a slot are passed over";
    // A refused count becomes 0 instead of being cut to some limit, so the sensor stays in the
    // catalogue but claims no auto-ID and gets no labels.
    for (const wchar_t* id : {L"NEG", L"HUGE"})
    {
        EXPECT_EQ(0, Record(id).numAutoIDs) << "a count no list can have";
        EXPECT_TRUE(Record(id).switchLabels.empty());
    }
    EXPECT_TRUE(traces.Has(L"NumAutoIDs out of range (-1)"));
    EXPECT_TRUE(traces.Has(L"NumAutoIDs out of range (70000)"));
    EXPECT_EQ(std::vector<std::wstring>{L"T"}, Record(L"TOP").switchLabels);
}

TEST_F(SensorMap, ExtensionsModifyTheFirstOfEqualNamesAndInsertNewSensors)
{
    Traces traces;
    // Two sensors named A are on purpose: an extension has to change the first and leave the
    // second. The first also has a type, a family and two calibrations, which show what a change
    // leaves alone.
    const std::string map = Doc(
        "<Sensor ID_Name=\"A\" BaseID=\"5\" NumAutoIDs=\"1\" Type=\"Rotary\" CHType=\"digital-in\" Obnoxious=\"1\">"
        "<LocalName>First</LocalName><SensorFamily>F</SensorFamily>" +
        Calibrations("<Calibration IDName=\"c\" Units=\"m\"><Equation Type=\"1\" K0=\"1\" K1=\"2\"/></Calibration>"
                     "<Calibration IDName=\"d\" Units=\"s\"/>",
                     "DefaultIndex=\"1\" DefaultCalIDName=\"d\"") +
        "</Sensor>" + Sensor("A", "", "<LocalName>Second</LocalName>") + Sensor("B") + Sensor("C"));
    // A exists already, so its element changes the record; the names not in the catalogue are
    // inserted. N1 has a place to go, N2 names a place that does not exist, and N3 names none.
    // NotASensor and the sensor without ID_Name must leave no record.
    const std::string extensions = Doc(
        "<Sensor ID_Name=\"A\" InsertBefore=\"C\" Obnoxious=\"0\"><LocalName>Changed</LocalName>"
        "<CalibrationList><Calibration IDName=\"c\"><Equation K0=\"7\"/></Calibration></CalibrationList></Sensor>"
        "<Sensor ID_Name=\"N1\" Type=\"MD\" CHType=\"digital-in\" InsertBefore=\"C\"/>"
        "<Sensor ID_Name=\"N2\" Type=\"MD\" CHType=\"digital-in\" InsertBefore=\"nothing\"/>"
        "<Sensor ID_Name=\"N3\" Type=\"MD\" CHType=\"digital-in\"/>"
        "<NotASensor ID_Name=\"N4\" Type=\"MD\" CHType=\"digital-in\"/>"
        "<Sensor Type=\"MD\" CHType=\"digital-in\"/>");
    Load(map, extensions);

    std::vector<std::wstring> order;
    for (const SSensorRecord& record : Records())
        order.push_back(record.idName);
    // N1 stands before C. An unknown InsertBefore is treated like a missing one, so N2 and N3 go
    // to the end in the order of the file. A keeps its place although its element has an
    // InsertBefore: that attribute does not move an existing sensor.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"A", L"B", L"N1", L"C", L"N2", L"N3"}), order);

    const SSensorRecord& first = Records()[0];
    EXPECT_EQ(L"Changed", first.longName);
    EXPECT_EQ(L"Second", Records()[1].longName);
    EXPECT_EQ(L"F", first.sensorFamily) << "fields the extension does not name stay";
    // The extension's element for A has neither Type nor CHType. In an insertion they would fall
    // back to 2 and 0; here the values read from Rotary and digital-in, 11 and 1, stay.
    EXPECT_EQ(11, first.typeCode);
    EXPECT_EQ(1, first.channelType);
    EXPECT_FALSE(traces.Has(L"sensor: A")) << "no type report in modify mode";
    EXPECT_TRUE(first.quiet) << "Obnoxious 0 never clears the flag";
    // The extension's calibration "c" was matched by its IDName and changed in place, so there are
    // still two and not three.
    ASSERT_EQ(2u, first.calibrations.size());
    // The map gave 1 and 2, and the extension's K0 of 7 is added behind them instead of replacing
    // the 1. An extension can therefore lengthen the coefficients this way, but not correct one.
    EXPECT_EQ((std::vector<double>{1, 2, 7}), first.calibrations[0].coefficients) << "K values appended";
    EXPECT_EQ(L"m", first.calibrations[0].units);
    // The map said 1. The extension's list states no DefaultIndex, so the index falls back to 0,
    // while the default ID name, which it does not state either, stays "d".
    EXPECT_EQ(0, first.defaultCalibrationIndex) << "a CalibrationList resets the default index";
    EXPECT_EQ(L"d", first.defaultCalibrationIDName);
    EXPECT_FALSE(traces.Has(L"DefaultIndex")) << "not reported in modify mode";
}

// A long list: a name that comes again, in the same list or in an
// extension, modifies its first calibration, a new one is appended; the
// list is read in time linear in its length (one look-up per calibration).
TEST_F(SensorMap, ALongCalibrationListFindsEachNameByItsFirstCalibration)
{
    // Large enough for a slow look-up to be felt: comparing each new name with all the earlier
    // ones would take about 20000 * 20000 / 2, or 200 million, comparisons of strings.
    constexpr int kCount = 20000;
    std::string list;
    for (int i = 0; i < kCount; ++i)
        list += "<Calibration IDName=\"c" + std::to_string(i) + "\" Units=\"u" + std::to_string(i) + "\"/>";
    // This name is already in the same list, so it has to change entry 5 and add nothing.
    list += "<Calibration IDName=\"c5\" Units=\"again\"/>";
    // The extension names the last calibration of the map, then a new name twice. The first "new"
    // is appended, and the second has to find the one appended just before it, so the names known
    // must grow while the list is read.
    const std::string extensions =
        Doc("<Sensor ID_Name=\"L\"><CalibrationList>"
            "<Calibration IDName=\"c" + std::to_string(kCount - 1) + "\" Units=\"last\"/>"
            "<Calibration IDName=\"new\" Units=\"n\"/><Calibration IDName=\"new\" Units=\"n2\"/>"
            "</CalibrationList></Sensor>");
    ASSERT_TRUE(Load(Doc(Sensor("L", "", Calibrations(list))), extensions));
    const SSensorRecord record = Record(L"L");
    // 20000 from the map plus one "new". The repeated c5, the extension's c19999 and the second
    // "new" change entries that exist and add none.
    ASSERT_EQ(static_cast<std::size_t>(kCount + 1), record.calibrations.size());
    EXPECT_EQ(L"c0", record.calibrations[0].idName);
    EXPECT_EQ(L"u0", record.calibrations[0].units);
    EXPECT_EQ(L"again", record.calibrations[5].units);
    EXPECT_EQ(L"u1234", record.calibrations[1234].units);
    EXPECT_EQ(L"last", record.calibrations[kCount - 1].units);
    EXPECT_EQ(L"new", record.calibrations[kCount].idName);
    EXPECT_EQ(L"n2", record.calibrations[kCount].units);
}

TEST_F(SensorMap, BurnImagesOfExtensions)
{
    const std::string burn = "<BurnParams><SensorBurnRec SensorNumber=\"9\"><MemMapVersion>3</MemMapVersion>"
                             "</SensorBurnRec></BurnParams>";
    // Three cases in one load: A exists without images and is offered some, B has an image and is
    // offered a second, and N comes in with its image as a new sensor.
    Load(Doc(Sensor("A") + Sensor("B", "", burn)),
         Doc(Sensor("A", "", burn) + Sensor("B", "", "<BurnParams><SensorBurnRec SensorNumber=\"10\"/></BurnParams>") +
             Sensor("N", "", burn)));
    std::vector<std::wstring> names;
    for (const SSensorBurnList& entry : ZIVASensorMap::GetBurnTable())
        names.push_back(entry.idName);
    // The table follows the catalogue's rule for the images too: a new sensor brings its entry,
    // and a sensor already there can add to an entry but not start one.
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"N"}), names) << "A has no entry: its images are passed over";
    // The look-up copies an image into the caller's buffer, which has to hold all 128 bytes.
    unsigned char image[128];
    EXPECT_TRUE(ZIVASensorMap::FindSensorBurnRecord(L"B", 10, image)) << "an existing entry takes more images";
    EXPECT_TRUE(ZIVASensorMap::FindSensorBurnRecord(L"N", 9, image));
    // The first byte is MemMapVersion, so the 3 shows that the content of N's image arrived and
    // not just its number.
    EXPECT_EQ(3, image[0]);
    EXPECT_FALSE(ZIVASensorMap::FindSensorBurnRecord(L"A", 9, image));
}

// --- Calibrations ---

TEST_F(SensorMap, CalibrationAttributesAndChildren)
{
    // Four Calibration elements give two records. The first makes "a", the second makes one
    // without a name, the third has no name either and changes the second, and the fourth is "a"
    // again and changes the first. The values expected below are therefore those left after the
    // later elements.
    Load(Doc(Sensor(
        "S", "BaseID=\"40\" NumAutoIDs=\"2\" Obnoxious=\"1\"",
        Calibrations(
            "<Calibration IDName=\"a\" UserName=\"Alpha\" Units=\"m\" PrettyUnits=\"metres\" DDSIndex=\"\" "
            "RangeDesc=\"R\" ColumnName=\"\" ExperimentType=\"4\" DecimalPlaces=\"2\" Trace=\"1\" Trace_JQ=\"0\" "
            "NumPP=\"7\" LegalMin=\"0.5\" LegalMax=\"9\" StripChart=\"2\" SetDistance=\"1\">"
            "<UserParameterUnits>cm</UserParameterUnits>"
            "<Equation Type=\"2\" TarvikOp=\"-3\" K0=\"1\" K2=\"3\" K7=\"8\"/><Equation Type=\"5\"/>"
            "<DisplayRange YMin=\"-1\"/></Calibration>"
            "<Calibration UserName=\"ignored\" IDValue=\"41\" DDSIndex=\"2\" LiveReadouts=\"1\" Trace=\"1\">"
            "<Equation TarvikOp=\"-2147483648\"/></Calibration>"
            "<Calibration DDSIndex=\"1\" ColumnName=\"Named\"/>"
            "<Calibration IDName=\"a\" Units=\"km\"><Equation K0=\"5\"/></Calibration>"))));
    const SSensorRecord s = Record(L"S");
    ASSERT_EQ(2u, s.calibrations.size()) << "equal ID names (or none) modify the first";
    const SCalibrationRecord& a = s.calibrations[0];
    EXPECT_EQ(2, a.storageKind);
    // Units comes from the fourth element, which says km. PrettyUnits is not in that element and
    // so keeps the metres of the first.
    EXPECT_EQ(L"km", a.units);
    EXPECT_EQ(L"metres", a.prettyUnits);
    EXPECT_EQ(L"Alpha", a.userName);
    EXPECT_EQ(40, a.idValue) << "the base auto-ID";
    // DDSIndex="" is present but empty and counts as no page, which is stored as -1.
    EXPECT_EQ(-1, a.ddsIndex);
    EXPECT_EQ(L"R", a.rangeDesc);
    EXPECT_EQ(4, a.experimentType);
    EXPECT_EQ(2, a.numPlaces);
    EXPECT_FALSE(a.trace) << "Trace_JQ wins";
    // Trace and live readouts are separate flags. The sensor's Obnoxious="1" turns the live
    // readouts off in each of its calibrations, even in the second, which asks for them with
    // LiveReadouts="1".
    EXPECT_FALSE(a.liveReadouts) << "the quiet sensor";
    EXPECT_EQ(7, a.numPP);
    EXPECT_EQ(0.5, a.legalMin);
    EXPECT_EQ(9.0, a.legalMax);
    EXPECT_FALSE(a.stripChart) << "calibration flags count only when 1";
    EXPECT_TRUE(a.setDistance);
    EXPECT_EQ(L"cm", a.userParameterUnits);
    EXPECT_EQ(2, a.equationType) << "the first Equation";
    // The sign is dropped: TarvikOp is -3 in the file and 3 in the record.
    EXPECT_EQ(3, a.interfaceOp);
    // A coefficient's place is not the number of its K when one is left out: K1 is missing, so
    // K2's 3 stands at place 1. K7 is not taken. The 5 is the K0 of the later element with the
    // same name, added at the end.
    EXPECT_EQ((std::vector<double>{1, 3, 5}), a.coefficients) << "K0 and K2 give two; the extension's K0 follows";
    EXPECT_EQ(-1.0, a.yMin);
    // A DisplayRange that states only YMin gets 5 as its upper end. Calibration b has no
    // DisplayRange at all, and keeps what a new record has.
    EXPECT_EQ(5.0, a.yMax) << "YMin alone";

    const SCalibrationRecord& b = s.calibrations[1];
    EXPECT_EQ(L"", b.userName) << "UserName needs IDName";
    EXPECT_EQ(41, b.idValue);
    EXPECT_EQ(1, b.ddsIndex) << "the unnamed one was modified by the third";
    EXPECT_EQ(L"Named", b.columnName);
    EXPECT_FALSE(b.liveReadouts) << "the quiet flag applies again when the calibration is changed";
    // Dropping the sign of -2147483648 would give 2147483648, one more than an int can hold, so
    // the largest int is stored instead.
    EXPECT_EQ(std::numeric_limits<int>::max(), b.interfaceOp) << "no overflow for the most negative op";
    EXPECT_EQ(SCalibrationRecord().yMax, b.yMax) << "without DisplayRange the record's default";
}

TEST_F(SensorMap, CalculatedColumns)
{
    // The columns are read from number 0 upwards until one is missing. "gap" starts at 1 and so
    // has none; "c" has 0 and 1, lacks 2, and its column 3 is not reached. The extension then
    // names column 1 alone, with nothing but a short name.
    Load(Doc(Sensor("Q", "Obnoxious=\"1\"",
                    Calibrations("<Calibration IDName=\"gap\"><CalcColumn1 Name=\"x\"/></Calibration>"
                                 "<Calibration IDName=\"c\"><CalcColumn0 Name=\"N\" ShortName=\"n\" Units=\"m/%TIMEUNITS%\" "
                                 "Equation=\"sqrt(x)\" YMin=\"1\" YMax=\"2\" Trace=\"2\" Trace_JQ=\"0\" StripChart=\"1\" "
                                 "DecimalPlaces=\"4\" AutoAddGauge=\"1\"/>"
                                 "<CalcColumn1 Name=\"M\" LiveReadouts=\"1\"/><CalcColumn3 Name=\"skipped\"/>"
                                 "</Calibration>"))),
         Doc(Sensor("Q", "", Calibrations("<Calibration IDName=\"c\"><CalcColumn1 ShortName=\"m\"/></Calibration>"))));
    const SSensorRecord q = Record(L"Q");
    EXPECT_TRUE(q.calibrations[0].calcColumns.empty()) << "CalcColumn1 without CalcColumn0";
    const std::vector<SColumnInfo>& columns = q.calibrations[1].calcColumns;
    ASSERT_EQ(2u, columns.size());
    EXPECT_EQ(L"N", columns[0].name);
    EXPECT_EQ(L"n", columns[0].shortName);
    EXPECT_EQ(L"m/%TIMEUNITS%", columns[0].units) << "English units as written";
    EXPECT_EQ(L"sqrt(x)", columns[0].equation);
    EXPECT_EQ(1.0, columns[0].yMin);
    EXPECT_EQ(2.0, columns[0].yMax);
    // Trace="2" and Trace_JQ="0" stand side by side, and the second decides, as it does for a
    // calibration.
    EXPECT_FALSE(columns[0].trace) << "Trace_JQ wins";
    EXPECT_FALSE(columns[0].liveReadouts) << "the quiet sensor";
    EXPECT_TRUE(columns[0].stripChart);
    EXPECT_EQ(4, columns[0].decimalPlaces);
    EXPECT_TRUE(columns[0].autoAddGauge);
    EXPECT_EQ(L"M", columns[1].name);
    EXPECT_EQ(L"m", columns[1].shortName) << "the extension changed entry 1 alone";
    // The map gave this column LiveReadouts="1", and the extension does not repeat Obnoxious. The
    // flag stored with the sensor is what still applies when its calibrations are changed.
    EXPECT_FALSE(columns[1].liveReadouts) << "the quiet flag applies again when the column is changed";
}

// Under another interface language the catalogue's English texts find their
// translations by their "_ENGLISH" twins and key parts.
TEST_F(SensorMap, TextsAreLocalizedWhenRead)
{
    // The tables have to be replaced before the load, because the texts are translated as they are
    // read. Each translation has two keys: the one ending in _ENGLISH has the text written in the
    // catalogue, and the same key without the ending has the translation. "Xlong" is found under
    // ZUZI_T_LOCAL_NAME_ENGLISH and so becomes the "Lang" of ZUZI_T_LOCAL_NAME.
    OverriddenStringTables tables("ZUZI_LOCALIZED_LANGUAGE \"_GERMAN\"\n"
                                  "ZUZI_T_LOCAL_NAME \"Lang\"\nZUZI_T_LOCAL_NAME_ENGLISH \"Xlong\"\n"
                                  "ZUZI_T_COLUMN \"Weg\"\nZUZI_T_COLUMN_ENGLISH \"Xpath\"\n"
                                  "ZUZI_T_METRE \"Meter\"\nZUZI_T_METRE_ENGLISH \"Xmetre\"\n"
                                  "ZUZI_T_CALC_COLUMN_NAME_0 \"Tempo\"\nZUZI_T_CALC_COLUMN_NAME_0_ENGLISH \"Xspeed\"\n");
    Load(Doc(Sensor("T", "",
                    "<LocalName>Xlong</LocalName><SensorFamily>Xlong</SensorFamily>"
                    "<CollectDefaults><ColumnName>Xpath</ColumnName></CollectDefaults>" +
                        Calibrations("<Calibration IDName=\"c\">"
                                     "<CalcColumn0 Name=\"Xspeed\" Units=\"Xmetre/%TIMEUNITS%\"/>"
                                     "<CalcColumn1 Units=\"Xmetre\"/><CalcColumn2 Units=\"%TIMEUNITS%\"/>"
                                     "</Calibration>"))));
    const SSensorRecord t = Record(L"T");
    EXPECT_EQ(L"Lang", t.longName);
    // The long name had this same text and was translated. A twin is accepted only if its key has
    // the part that belongs to the field, so equal English words in different fields may have
    // different translations, and a text without a fitting key stays as it is.
    EXPECT_EQ(L"Xlong", t.sensorFamily) << "no key with the family's key part";
    EXPECT_EQ(L"Xpath", t.columnName) << "no key with COLUMN_NAME";
    const std::vector<SColumnInfo>& columns = t.calibrations[0].calcColumns;
    ASSERT_EQ(3u, columns.size());
    EXPECT_EQ(L"Tempo", columns[0].name);
    // The unit is looked up without the "/%TIMEUNITS%" behind it, or "Xmetre/%TIMEUNITS%" would
    // match no entry of the tables. The placeholder is kept for later, and a unit that consists of
    // the placeholder alone passes unchanged.
    EXPECT_EQ(L"Meter/%TIMEUNITS%", columns[0].units) << "the time units' placeholder stays";
    EXPECT_EQ(L"Meter", columns[1].units);
    EXPECT_EQ(L"%TIMEUNITS%", columns[2].units);
}

// --- Factory smart-sensor images ---

TEST_F(SensorMap, BurnRecordsFillTheImage)
{
    Traces traces;
    // The values are chosen to strain their fields: a number above 255, a long name that does not
    // fit, a count that needs two bytes and a YmaxValue no float can hold. Of the five
    // calibrations only pages 0 and 2 are valid; the others have no page, a page above the last,
    // and a negative one.
    const std::string record =
        "<SensorBurnRec SensorNumber=\"300\"><MemMapVersion>2</MemMapVersion><ManufacturerID>5</ManufacturerID>"
        "<SensorLongName>ABCDEFGHIJKLMNOPQRSTUVWXY</SensorLongName><SensorShortName>Short</SensorShortName>"
        "<SignificantFigures>3</SignificantFigures><Precision>2</Precision><Averaging>4</Averaging>"
        "<MinSamplePeriod>0.25</MinSamplePeriod><TypNumberofSamples>513</TypNumberofSamples>"
        "<YmaxValue>1e300</YmaxValue><ActiveCalPage>1</ActiveCalPage>"
        "<CalibrationList><Calibration DDSIndex=\"0\"><CalibrationCoefficientA>1.5</CalibrationCoefficientA>"
        "<Units>m/s</Units></Calibration>"
        "<Calibration DDSIndex=\"2\"><CalibrationCoefficientC>-2</CalibrationCoefficientC></Calibration>"
        "<Calibration><CalibrationCoefficientA>9</CalibrationCoefficientA></Calibration>"
        "<Calibration DDSIndex=\"3\"><CalibrationCoefficientA>9</CalibrationCoefficientA></Calibration>"
        "<Calibration DDSIndex=\"-1\"><CalibrationCoefficientA>9</CalibrationCoefficientA></Calibration>"
        "</CalibrationList></SensorBurnRec>";
    // ONE also has an image without a SensorNumber. With a single auto-ID the number can only be
    // the base, 20, so the image is kept. TWO has two auto-IDs, 30 and 31; the number would be
    // ambiguous, so its image is reported and dropped, and with it the sensor's entry in the
    // table.
    Load(Doc(Sensor("ONE", "BaseID=\"20\" NumAutoIDs=\"1\"",
                    "<BurnParams>" + record + "<SensorBurnRec /><Other /></BurnParams>") +
             Sensor("TWO", "BaseID=\"30\" NumAutoIDs=\"2\"", "<BurnParams><SensorBurnRec /></BurnParams>")));
    ASSERT_EQ(1u, ZIVASensorMap::GetBurnTable().size()) << "TWO's image has no number";
    EXPECT_TRUE(traces.Has(std::wstring(kMissing) + L"SensorNumber"));
    const std::vector<SSensorBurnList::Image>& images = ZIVASensorMap::GetBurnTable()[0].images;
    ASSERT_EQ(2u, images.size());
    EXPECT_EQ(20, images[1][1]) << "the base auto-ID of a sensor with one auto-ID";

    const unsigned char* image = images[0].data();
    // The number has one byte, so 300 is stored as 300 - 256 = 44.
    EXPECT_EQ(300 % 256, image[1]);
    EXPECT_EQ(2, image[0]);
    EXPECT_EQ(5, image[7]);
    // The field has 20 bytes and the name 25 letters. It is cut to 19, A to S, so that a closing
    // zero always fits. The comparison covers all 20 bytes, the zero included.
    EXPECT_EQ(0, std::memcmp(image + 8, "ABCDEFGHIJKLMNOPQRS\0", 20)) << "19 bytes and a zero";
    // This field has 12 bytes: the five letters, and zeros in the seven left over.
    EXPECT_EQ(0, std::memcmp(image + 28, "Short\0\0\0\0\0\0\0", 12));
    // One byte holds two numbers: SignificantFigures in the upper four bits and Precision in the
    // lower four, so 3 and 2 give 50.
    EXPECT_EQ(3 * 16 + 2, image[41]);
    EXPECT_EQ(4, image[43]);
    EXPECT_EQ(0.25f, FloatAt(image, 44));
    // The low byte comes first: 513 is 2 * 256 + 1, so byte 52 is 1 and byte 53 is 2.
    EXPECT_EQ(513 % 256, image[52]);
    EXPECT_EQ(513 / 256, image[53]);
    // Without the limit the conversion of 1e300 would not give a finite float.
    EXPECT_EQ(3.4028235e38f, FloatAt(image, 63)) << "beyond a float: the largest";
    EXPECT_EQ(1, image[69]);
    // The byte is the number of accepted calibrations less one: two were accepted, so it is 1,
    // although one of them is page 2. The three rejected calibrations do not count.
    EXPECT_EQ(1, image[68]) << "pages 0 and 2 counted: highest page 1";
    // The pages start at byte 70 and take 19 bytes each: coefficients A, B and C as floats of four
    // bytes, then seven bytes for the units. The units of page 0 are therefore at 70 + 12 = 82, in
    // brackets and filled up with zeros.
    EXPECT_EQ(1.5f, FloatAt(image, 70));
    EXPECT_EQ(0, std::memcmp(image + 82, "(m/s)\0\0", 7));
    // Page 2 begins at 70 + 2 * 19 = 108, and its coefficient C is 8 bytes further on, at 116.
    EXPECT_EQ(-2.0f, FloatAt(image, 70 + 38 + 8));
    EXPECT_EQ(0, image[127]) << "the checksum is made when an image is written";
    EXPECT_TRUE(traces.Has(std::wstring(kMissing) + L"DDSIndex")) << "a calibration without a page";
    EXPECT_TRUE(traces.Has(L"DDSIndex (3 is no page)"));
    EXPECT_TRUE(traces.Has(L"DDSIndex (-1 is no page)"));
    // These are the 19 bytes of page 1, from 70 + 19 = 89 to 107. Page 2 goes to its own place
    // instead of closing up behind page 0, so they stay zero.
    for (int at = 89; at < 108; ++at)
        EXPECT_EQ(0, image[at]) << "page 1 untouched at " << at;

    unsigned char found[128];
    // The look-up compares with the byte that was stored, so the image written as number 300 is
    // found as 44 and not as 300.
    EXPECT_TRUE(ZIVASensorMap::FindSensorBurnRecord(L"ONE", 44, found));
    EXPECT_EQ(0, std::memcmp(found, image, 128));
    EXPECT_FALSE(ZIVASensorMap::FindSensorBurnRecord(L"ONE", 300, found)) << "a number above 255 never matches";
    EXPECT_FALSE(ZIVASensorMap::FindSensorBurnRecord(L"TWO", 0, found));
}

// --- After loading ---

TEST_F(SensorMap, PassesAfterLoadingFillTheCalibrations)
{
    // Pressure is put before Temperature in the groups, so the right conversions can only be found
    // by the group's name and not by its position.
    SUnitGroup temperature;
    temperature.name = L"Temperature";
    temperature.conversions.resize(2);
    temperature.conversions[1].toUnits = L"K";
    SUnitGroup pressure;
    pressure.name = L"Pressure";
    pressure.conversions.resize(1);
    GUnitConversions::SetUnitGroups({pressure, temperature});
    // Calibration "a" leaves gaps for the passes to fill: an IDValue of 0, no column names and
    // DecimalPlaces of -1. "b" states each of these, and what it states must not be overwritten.
    // Sensor U names a family that has no group.
    Load(Doc(Sensor("S", "BaseID=\"7\" NumAutoIDs=\"1\"",
                    "<UnitConversionFamily>Temperature</UnitConversionFamily>"
                    "<CollectDefaults><ColumnName>Col</ColumnName><DefaultColumnShortName>C</DefaultColumnShortName>"
                    "</CollectDefaults>" +
                        Calibrations("<Calibration IDName=\"a\" IDValue=\"0\" DecimalPlaces=\"-1\">"
                                     "<Equation Type=\"1\" K0=\"0\" K1=\"100\"/></Calibration>"
                                     "<Calibration IDName=\"b\" IDValue=\"9\" ColumnName=\"Own\" ShortColumnName=\"O\" "
                                     "DecimalPlaces=\"5\"/>")) +
             Sensor("U", "", "<UnitConversionFamily>Length</UnitConversionFamily>")));
    const SSensorRecord s = Record(L"S");
    // An IDValue of 0 counts as not given and is replaced by the sensor's BaseID, 7. The 9 of the
    // other calibration stays.
    EXPECT_EQ(7, s.calibrations[0].idValue);
    EXPECT_EQ(9, s.calibrations[1].idValue);
    EXPECT_EQ(L"Col", s.calibrations[0].columnName);
    EXPECT_EQ(L"C", s.calibrations[0].shortColumnName);
    EXPECT_EQ(L"Own", s.calibrations[1].columnName);
    // The copy is put back to -1, the state in which the loader finds the calibration, and the
    // program's own function gives the expected places. The test thus checks that the pass ran and
    // does not fix the rule for the number.
    SCalibrationRecord computed = s.calibrations[0];
    computed.numPlaces = -1;
    EXPECT_EQ(ZIVADataCalibration::ComputeNumPlacesFromCalibration(2, computed), s.calibrations[0].numPlaces);
    // Guards the comparison above: if the function itself gave -1, an unfilled record would have
    // passed it.
    EXPECT_NE(-1, s.calibrations[0].numPlaces);
    EXPECT_EQ(5, s.calibrations[1].numPlaces);
    ASSERT_EQ(2u, s.unitConversions.size()) << "the group named by the family";
    EXPECT_EQ(L"K", s.unitConversions[1].toUnits);
    // A family without a group is no failure; the sensor just has no conversions.
    EXPECT_TRUE(Record(L"U").unitConversions.empty());
}

// --- Look-ups ---

class SensorMapLookups : public SensorMap
{
protected:
    // A derived constructor runs after the base has made the brain and the folder, so the
    // catalogue can be loaded here. All the look-up tests share it, and many of them expect whole
    // lists in order, so a sensor added or moved here changes several of them.
    SensorMapLookups()
    {
        // Each sensor has one peculiarity. T3 is off the Tarvik and Wren sources, T4 has no long
        // name, HIDDEN is not shown, and GPS is alone in its family. T1's calibrations each lack
        // one column name, which is filled in from the record after loading. V names a default
        // calibration that its empty list does not have.
        Load(Doc("<Sensor ID_Name=\"UNKNOWN_ANALOG\" Type=\"Analog5V\" CHType=\"analog-in\"/>" +
                 Sensor("T1", "BaseID=\"10\" NumAutoIDs=\"2\"",
                        "<LocalName>b probe</LocalName><SensorFamily>Temp</SensorFamily>"
                        "<DefaultSubstitutionIDName>T3</DefaultSubstitutionIDName>"
                        "<CollectDefaults><ColumnName>Temperature</ColumnName>"
                        "<DefaultColumnShortName>T</DefaultColumnShortName></CollectDefaults>" +
                            Calibrations("<Calibration IDName=\"c\" UserName=\"Celsius\" Units=\"C\" "
                                         "ColumnName=\"Warmth\"/>"
                                         "<Calibration IDName=\"f\" UserName=\"Fahrenheit\" Units=\"F\" "
                                         "ShortColumnName=\"TF\"/>",
                                         "DefaultIndex=\"1\" DefaultCalIDName=\"f\"")) +
                 Sensor("T2", "", "<LocalName>A probe</LocalName><SensorFamily>Temp</SensorFamily>") +
                 Sensor("T3", "", "<LocalName>C probe</LocalName><SensorFamily>Temp</SensorFamily>"
                                  "<WrenSourceSupported>0</WrenSourceSupported>"
                                  "<TarvikSourceSupported>0</TarvikSourceSupported>") +
                 Sensor("T4", "", "<SensorFamily>Temp</SensorFamily>") +
                 Sensor("V", "BaseID=\"12\" NumAutoIDs=\"1\"",
                        "<LocalName>voltage</LocalName><SensorFamily>Zz</SensorFamily>" +
                            Calibrations("", "DefaultIndex=\"0\" DefaultCalIDName=\"none\"")) +
                 Sensor("HIDDEN", "", "<LocalName>Hidden</LocalName><ShowInCatalog_JQ>0</ShowInCatalog_JQ>") +
                 Sensor("GPS", "", "<LocalName>Gps</LocalName><SensorFamily>Other</SensorFamily>"
                                   "<TarvikSourceSupported>0</TarvikSourceSupported><WrenSourceSupported>0</WrenSourceSupported>"
                                   "<GPSGarminSourceSupported>1</GPSGarminSourceSupported>") +
                 "<Sensor ID_Name=\"MD\" BaseID=\"2\" NumAutoIDs=\"1\" Type=\"MD\" CHType=\"digital-in\">"
                 "<LocalName>Motion</LocalName></Sensor>"
                 "<Sensor ID_Name=\"HP\" Type=\"HeatPulser\" CHType=\"digital-in\"><LocalName>Heat</LocalName></Sensor>"
                 "<Sensor ID_Name=\"OUT\" Type=\"DigitalOut\" CHType=\"digital-out\"><LocalName>Out</LocalName></Sensor>"));
    }
};

TEST_F(SensorMapLookups, AutoIDs)
{
    const struct
    {
        int autoID;
        bool digital;
        const wchar_t* id;
    } cases[] = {{10, false, L"T1"}, {11, false, L"T1"}, {12, false, L"V"},  {13, false, L""},
                 {19, false, L""},   {20, false, L"UNKNOWN_ANALOG"},          {-5, false, L""},
                 {2, true, L"MD"},   {2, false, L""},  {3, true, L""},        {40, true, L""},
                 {2147483647, false, L"UNKNOWN_ANALOG"}, {-2147483647 - 1, false, L""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.id, ZIVASensorMap::GetIDNameFromAutoID(c.autoID, c.digital)) << c.autoID << " " << c.digital;
    // Auto-ID 10 is claimed by T1, so the false comes from the null record alone.
    EXPECT_FALSE(ZIVASensorMap::FindSensorRecordByAutoID(10, false, nullptr));
}

// A catalogue that could not be read has no stand-in: the sensor stays unidentified.
TEST_F(SensorMap, AnUnclaimedAutoIDWithoutTheUnknownSensorIsNoFailure)
{
    Traces traces;
    // This text is no catalogue, so the load leaves no records and thus no UNKNOWN_ANALOG. Auto-ID
    // 25 is in the range that would otherwise get it.
    Load("broken");
    SSensorRecord record;
    // A marker: if the look-up fails, the caller's record must come back as it was and not
    // cleared.
    record.idName = L"untouched";
    EXPECT_FALSE(ZIVASensorMap::FindSensorRecordByAutoID(25, false, &record));
    EXPECT_EQ(L"untouched", record.idName);
    EXPECT_TRUE(traces.Has(L"No UNKNOWN_ANALOG sensor for auto-ID 25"));
}

TEST_F(SensorMapLookups, ByNameAndCalibrations)
{
    SSensorRecord record;
    record.idName = L"kept";
    EXPECT_FALSE(ZIVASensorMap::FindSensorRecordByName(L"none", &record));
    EXPECT_EQ(L"kept", record.idName);
    // With no record to fill, the search by name reports false even for a sensor that exists. The
    // search by units below accepts null and still returns true, so it can serve as a mere test
    // for existence.
    EXPECT_FALSE(ZIVASensorMap::FindSensorRecordByName(L"T1", nullptr));
    EXPECT_EQ(L"b probe", ZIVASensorMap::GetSensorLongName(L"T1"));
    EXPECT_EQ(L"", ZIVASensorMap::GetSensorLongName(L"none"));
    EXPECT_EQ(2, ZIVASensorMap::GetNumCalibrations(L"T1"));
    EXPECT_EQ(0, ZIVASensorMap::GetNumCalibrations(L"none"));
    EXPECT_EQ((std::vector<std::wstring>{L"Celsius", L"Fahrenheit"}), ZIVASensorMap::GetCalibrationUserNames(L"T1"));

    SCalibrationRecord calibration;
    EXPECT_TRUE(ZIVASensorMap::FindCalibrationRecordByUnits(L"T1", L"F", &calibration));
    EXPECT_EQ(L"f", calibration.idName);
    EXPECT_TRUE(ZIVASensorMap::FindCalibrationRecordByUnits(L"T1", L"C", nullptr));
    // Empty units match nothing, and the comparison respects case: "c" is the ID name of this
    // calibration, but its units are "C".
    EXPECT_FALSE(ZIVASensorMap::FindCalibrationRecordByUnits(L"T1", L"", &calibration));
    EXPECT_FALSE(ZIVASensorMap::FindCalibrationRecordByUnits(L"T1", L"c", &calibration));
    EXPECT_FALSE(ZIVASensorMap::FindCalibrationRecordByUnits(L"none", L"C", &calibration));

    std::wstring column, shortColumn, units = L"u";
    // The default calibration is "f". Its column name was missing and came from the record,
    // Temperature; its short name TF and its units F are its own.
    EXPECT_TRUE(ZIVASensorMap::GetColumnNameEtcFromSensorName(L"T1", &column, &shortColumn, &units));
    EXPECT_EQ(L"Temperature", column);
    EXPECT_EQ(L"TF", shortColumn);
    EXPECT_EQ(L"F", units);
    // Set again because the successful call above changed it. The marker then shows that a sensor
    // without its default calibration leaves the units alone.
    units = L"u";
    EXPECT_FALSE(ZIVASensorMap::GetColumnNameEtcFromSensorName(L"V", &column, &shortColumn, &units));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DATA"), column) << "the names are set all the same";
    EXPECT_EQ(L"u", units);
    EXPECT_FALSE(ZIVASensorMap::GetColumnNameEtcFromSensorName(L"none", &column, &shortColumn, &units));

    EXPECT_EQ(L"T", ZIVASensorMap::GetShortColumnNameFromColumnName(L"Temperature"));
    // The search goes beyond the sensors' own column names to those of their calibrations: Warmth
    // appears only in calibration "c".
    EXPECT_EQ(L"T", ZIVASensorMap::GetShortColumnNameFromColumnName(L"Warmth"))
        << "the calibration's short name, filled in from the record";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SHORT_DATA"), ZIVASensorMap::GetShortColumnNameFromColumnName(
                                                                  GTextUtils::GetStringByKey(L"ZUZI_DATA")));
    EXPECT_EQ(L"", ZIVASensorMap::GetShortColumnNameFromColumnName(L"nothing"));
}

TEST_F(SensorMapLookups, SupportTestsAndCatalogues)
{
    const SSensorRecord gps = Record(L"GPS");
    // GPS has switched off the Tarvik and Wren sources and switched on its own, and the rest is
    // left at the defaults. Type 0 sets no limit, and numbers that belong to no source, such as 99
    // and -1, are refused.
    const struct
    {
        int type;
        bool supported;
    } cases[] = {{0, true},  {41, true}, {46, true}, {40, false}, {32, false}, {33, false},
                 {39, true}, {45, true}, {43, true}, {44, true},  {99, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.supported, ZIVASensorMap::IsSupportedOnSourceType(gps, c.type)) << c.type;
    // Even type 0, which accepts a sensor as restricted as GPS, gives false for a name the
    // catalogue does not have.
    EXPECT_FALSE(ZIVASensorMap::IsSensorSupportedOnInterface(L"none", 0));
    EXPECT_TRUE(ZIVASensorMap::IsSensorSupportedOnInterface(L"T1", 32));
    EXPECT_FALSE(ZIVASensorMap::IsSensorSupportedOnInterface(L"T3", 32));
    // T3 itself is off interface 32, but T1 of the same family is on it. GPS has no other member
    // in its family to help it, so the same question gives false below.
    EXPECT_TRUE(ZIVASensorMap::IsSensorOrFamilySupportedOnInterface(Record(L"T3"), 32)) << "its family is";
    EXPECT_FALSE(ZIVASensorMap::IsSensorOrFamilySupportedOnInterface(gps, 32));

    const auto ids = [](const std::vector<SSensorRecord>& records)
    {
        std::vector<std::wstring> names;
        for (const SSensorRecord& record : records)
            names.push_back(record.idName);
        return names;
    };
    // The lists keep the catalogue's order and leave out HIDDEN and the digital sensors. Interface
    // 33 also drops T3 and GPS.
    EXPECT_EQ((std::vector<std::wstring>{L"UNKNOWN_ANALOG", L"T1", L"T2", L"T3", L"T4", L"V", L"GPS"}),
              ids(ZIVASensorMap::GetCatalogSensorsForInterface(0)));
    EXPECT_EQ((std::vector<std::wstring>{L"UNKNOWN_ANALOG", L"T1", L"T2", L"T4", L"V"}),
              ids(ZIVASensorMap::GetCatalogSensorsForInterface(33)));
    // The flag adds the outputs to the digital inputs. HP is in neither list, although its channel
    // is a digital input.
    EXPECT_EQ(std::vector<std::wstring>{L"MD"}, ids(ZIVASensorMap::GetCatalogSensorsByKind(0, false)));
    EXPECT_EQ((std::vector<std::wstring>{L"MD", L"OUT"}), ids(ZIVASensorMap::GetCatalogSensorsByKind(0, true)));
}

TEST_F(SensorMapLookups, FamiliesAndSubstitutes)
{
    // T3 is missing from the list of its own family, and so a sensor cannot count on finding
    // itself there. With the flag true the list ends with an empty name; an unknown sensor gets an
    // empty list without that last entry. T4 appears although it has no long name.
    EXPECT_EQ((std::vector<std::wstring>{L"T1", L"T2", L"T4", L""}), ZIVASensorMap::GetFamilySensorNames(L"T3", true));
    // MD has no family and stands alone in its list.
    EXPECT_EQ(std::vector<std::wstring>{L"MD"}, ZIVASensorMap::GetFamilySensorNames(L"MD", false));
    EXPECT_TRUE(ZIVASensorMap::GetFamilySensorNames(L"GPS", false).empty());
    EXPECT_TRUE(ZIVASensorMap::GetFamilySensorNames(L"none", true).empty());

    const struct
    {
        const wchar_t* id;
        const wchar_t* substitute;
    } cases[] = {
        {L"T1", L"T1"},    // its default substitute T3 is not in the family list
        {L"T2", L"T2"},    // the name is in the family
        {L"T3", L"T1"},    // the family's first
        {L"GPS", L"GPS"},  // no family and neither interface
        {L"none", L"none"},
    };
    // The cases show an order of choice: the default substitute if the family list has it, then
    // the sensor's own name if it is listed, then the first name of the list, and the unchanged
    // name when there is no list.
    for (const auto& c : cases)
        EXPECT_EQ(c.substitute, ZIVASensorMap::GetSubstituteSensorName(c.id)) << GTextUtils::ConvertWideToNarrow(c.id);
}

TEST_F(SensorMap, ADefaultSubstituteInTheFamilyComesFirst)
{
    // A is in the family itself, so C shows that the default substitute goes before the sensor's
    // own name. B stands between them, so C cannot have been chosen for its position.
    Load(Doc(Sensor("A", "", "<SensorFamily>F</SensorFamily><DefaultSubstitutionIDName>C</DefaultSubstitutionIDName>") +
             Sensor("B", "", "<SensorFamily>F</SensorFamily>") + Sensor("C", "", "<SensorFamily>F</SensorFamily>")));
    EXPECT_EQ(L"C", ZIVASensorMap::GetSubstituteSensorName(L"A"));
}

TEST_F(SensorMapLookups, ChooseSensorPopup)
{
    std::vector<std::vector<std::wstring>> entries;
    std::vector<std::wstring> ids;
    // An entry with one text is a plain item; one with more is a family, its name first and its
    // members after it. The IDs are a flat list of the sensors alone, without the family names:
    // the four texts expected here have three IDs.
    ZIVASensorMap::GetChooseSensorPopupNames(true, 32, &entries, &ids);
    // UNKNOWN_ANALOG and T4 have no long name (T4's sorts first in its
    // family, so no member before it takes it in); "TEMP" sorts before "ZZ",
    // members by upper-case long name; T3 is not on the Tarvik interface.
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"Temp", L"A probe", L"b probe"}, {L"voltage"}}), entries);
    EXPECT_EQ((std::vector<std::wstring>{L"T2", L"T1", L"V"}), ids);

    // A family with a single member on the interface is a plain entry.
    ZIVASensorMap::GetChooseSensorPopupNames(true, 43, &entries, &ids);
    // T3 and GPS are available on this interface and join in. The order is by upper-case family
    // name, OTHER, TEMP, ZZ, even where a plain entry shows only the sensor's long name.
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{
                  {L"Gps"}, {L"Temp", L"A probe", L"b probe", L"C probe"}, {L"voltage"}}),
              entries);
    EXPECT_EQ((std::vector<std::wstring>{L"GPS", L"T2", L"T1", L"T3", L"V"}), ids);

    // The same two vectors are passed again without being cleared, and the result has nothing left
    // over from the call before.
    ZIVASensorMap::GetChooseSensorPopupNames(false, 0, &entries, &ids);
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"Motion"}, {L"Out"}}), entries) << "never the heat pulser";
    EXPECT_EQ((std::vector<std::wstring>{L"MD", L"OUT"}), ids);
}

// --- The catalogue that ships ---

namespace
{
// Whether the tables hold a key that contains the key part, whose
// "_ENGLISH" twin holds the text: what finds the text's translation.
bool HasEnglishTwin(const std::wstring& text, const std::wstring& keyPart)
{
    // Many texts of a record are optional, and an empty one needs no translation.
    if (text.empty())
        return true;
    bool found = false;
    GTextUtils::VisitKeysInOrder(
        [&](const std::wstring& key, const std::wstring& keyText)
        {
            static const std::wstring kSuffix = L"_ENGLISH";
            // The size test comes first because the subtraction behind it is unsigned: for a key
            // shorter than the suffix it would wrap around. It also turns away a key that is
            // nothing but the suffix. Returning false goes on to the next key.
            if (keyText != text || key.size() <= kSuffix.size() ||
                key.compare(key.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
                return false;
            const std::wstring base = key.substr(0, key.size() - kSuffix.size());
            // The same English text can stand under several keys, so a twin with the wrong key
            // part, or without a translated partner, does not end the search. For
            // ZUZI_T_LOCAL_NAME_ENGLISH the base is ZUZI_T_LOCAL_NAME, which fits the part
            // _LOCAL_NAME.
            found = base.find(keyPart) != std::wstring::npos && GTextUtils::FindStringByKey(base, nullptr);
            return found;
        });
    return found;
}

// Every number the catalogue reads, as text.
std::string Numbers(const std::vector<SSensorRecord>& records)
{
    std::ostringstream out;
    // The text must not depend on the user's decimal separator. Otherwise the comparison under a
    // decimal comma would differ through the writing, even when the numbers were read correctly.
    out.imbue(std::locale::classic());
    // 17 significant digits are enough to tell any two different doubles apart, so equal texts
    // mean equal numbers.
    out.precision(17);
    for (const SSensorRecord& r : records)
    {
        // Comparing text also deals with values that were not given: two NaNs are written alike,
        // although they are not equal as numbers.
        out << r.baseAutoID << ' ' << r.numAutoIDs << ' ' << r.uncertainty << ' ' << r.averageCurrent << ' '
            << r.warmUpTime << ' ' << r.delta << ' ' << r.maxDelta << ' ' << r.numSamples << ' ' << r.averaging
            << ' ' << r.gaugeLeft << ' ' << r.gaugeRight << '\n';
        for (const SCalibrationRecord& c : r.calibrations)
        {
            out << c.idValue << ' ' << c.yMin << ' ' << c.yMax << ' ' << c.legalMin << ' ' << c.legalMax << ' '
                << c.numPlaces;
            for (double k : c.coefficients)
                out << ' ' << k;
            for (const SColumnInfo& column : c.calcColumns)
                out << ' ' << column.yMin << ' ' << column.yMax;
            out << '\n';
        }
    }
    return out.str();
}
} // namespace

class ShippedSensorMap : public SensorMap
{
protected:
    // Reads the program's support folder instead of the test's own, so these tests fail when the
    // shipped file changes in a way other code relies on.
    bool LoadShipped() { return ZIVASensorMap::LoadMapFromFolder(SupportFolder()); }
};

TEST_F(ShippedSensorMap, LoadsCleanlyWithEveryBuiltInName)
{
    Traces traces;
    // An assertion, since the checks for missing reports would also succeed if nothing had been
    // read.
    ASSERT_TRUE(LoadShipped());
    EXPECT_FALSE(traces.Has(L"REQUIRED ATTRIBUTE")) << GTextUtils::ConvertWideToNarrow(traces.Text());
    EXPECT_FALSE(traces.Has(L"NumAutoIDs"));
    EXPECT_FALSE(traces.Has(L"No auto-ID"));

    const struct
    {
        const wchar_t* id;
        int type;
        int channelType;
    } builtIn[] = {
        {L"UNKNOWN_ANALOG", 2, 0}, {L"HP", 4, 2},        {L"MD", 6, 1},         {L"USB_MD", 6, 1},
        {L"QPG", 7, 1},            {L"QDC", 10, 1},      {L"RMS", 11, 1},       {L"RM", 11, 1},
        {L"DCU", 12, 2},           {L"SRM", 11, 1},      {L"HRM", 2, 0},        {L"EHR", 2, 0},
        {L"TMP", 2, 0},            {L"Voltage10V", 3, 0}, {L"USB_TMP", 2, 0},   {L"ZJQTMP", 2, 0},
        {L"ZJQMIC", 13, 0},        {L"OHAUS", 2, 0},     {L"OHAUS120", 2, 0},   {L"OO_FULL", 2, 0},
        {L"OO_WAVE", 2, 0},        {L"GPS_LAT", 2, 0},   {L"GPS_LONG", 2, 0},   {L"GPS_ALT", 2, 0},
        {L"GPS_SPEED", 2, 0},      {L"GPS_DIRECTION", 2, 0}, {L"QJX-FS", 2, 0}, {L"QJX-3DX", 2, 0},
        {L"QJX-3DY", 2, 0},        {L"QJX-3DZ", 2, 0},   {L"QJX-ALT", 2, 0},    {L"WU_W", 2, 0},
        {L"WU_V", 2, 0},           {L"WU_A", 2, 0},
    };
    for (const auto& b : builtIn)
    {
        const SSensorRecord record = Record(b.id);
        EXPECT_EQ(b.type, record.typeCode) << GTextUtils::ConvertWideToNarrow(b.id);
        EXPECT_EQ(b.channelType, record.channelType) << GTextUtils::ConvertWideToNarrow(b.id);
        // The kind follows from the channel type: 0 for analog, 1 for a digital input as well as
        // an output.
        EXPECT_EQ(b.channelType == 0 ? 0 : 1, record.channelKind) << GTextUtils::ConvertWideToNarrow(b.id);
    }

    for (const SSensorRecord& record : Records())
    {
        const std::string id = GTextUtils::ConvertWideToNarrow(record.idName);
        EXPECT_FALSE(record.calibrations.empty()) << id;
        std::wstring column, shortColumn, units;
        // The result is true only when the default calibration is in the sensor's list, so this
        // call serves as the test for it; the three texts are not looked at.
        EXPECT_TRUE(ZIVASensorMap::GetColumnNameEtcFromSensorName(record.idName, &column, &shortColumn, &units))
            << id << ": its default calibration exists";
        for (const SCalibrationRecord& calibration : record.calibrations)
        {
            EXPECT_GE(calibration.equationType, 1) << id;
            EXPECT_LE(calibration.equationType, 17) << id;
            // More coefficients than the equation uses are accepted; fewer are not.
            EXPECT_GE(calibration.coefficients.size(), ZIVADataCalibration::GetNumCoefficients(calibration.equationType))
                << id << " " << GTextUtils::ConvertWideToNarrow(calibration.idName);
            // -1 means that neither the file nor the pass after loading gave the places.
            EXPECT_NE(-1, calibration.numPlaces) << id;
        }
        // Every translated text finds its translation by its English twin.
        EXPECT_TRUE(HasEnglishTwin(record.longName, L"_LOCAL_NAME")) << id;
        EXPECT_TRUE(HasEnglishTwin(record.sensorFamily, L"_FAMILY")) << id;
        EXPECT_TRUE(HasEnglishTwin(record.unitConversionFamily, L"_")) << id;
        EXPECT_TRUE(HasEnglishTwin(record.columnName, L"COLUMN_NAME")) << id;
        EXPECT_TRUE(HasEnglishTwin(record.shortColumnName, L"SHORT_COLUMN_NAME")) << id;
        for (const std::wstring& label : record.switchLabels)
            EXPECT_TRUE(HasEnglishTwin(label, L"_")) << id;
        for (const SCalibrationRecord& calibration : record.calibrations)
        {
            EXPECT_TRUE(HasEnglishTwin(calibration.prettyUnits, L"_UNITS_")) << id;
            EXPECT_TRUE(HasEnglishTwin(calibration.userName, L"CAL_USER_NAME")) << id;
            EXPECT_TRUE(HasEnglishTwin(calibration.rangeDesc, L"_")) << id;
            for (const SColumnInfo& column : calibration.calcColumns)
            {
                EXPECT_TRUE(HasEnglishTwin(column.name, L"_CALC_COLUMN_NAME_")) << id;
                EXPECT_TRUE(HasEnglishTwin(column.shortName, L"_CALC_COLUMN_SHORT_NAME_")) << id;
            }
        }
    }
}

TEST_F(ShippedSensorMap, TheEntriesOtherPartsRelyOn)
{
    ASSERT_TRUE(LoadShipped());
    SCalibrationRecord calibration;
    const SSensorRecord unknown = Record(L"UNKNOWN_ANALOG");
    EXPECT_TRUE(unknown.unknown);
    EXPECT_EQ(L"UNKNOWN_ANALOG1", unknown.calibrations[0].idName);
    EXPECT_EQ(L"UNKNOWN_ANALOG", ZIVASensorMap::GetIDNameFromAutoID(60, false));

    EXPECT_EQ(L"MD", ZIVASensorMap::GetIDNameFromAutoID(2, true));
    ASSERT_TRUE(ZIVASensorMap::FindCalibrationRecordByUnits(L"MD", L"m", &calibration));
    EXPECT_EQ(L"MD", calibration.idName);
    EXPECT_EQ(13, calibration.equationType);
    EXPECT_TRUE(std::isfinite(calibration.legalMin) && std::isfinite(calibration.legalMax));
    ASSERT_TRUE(ZIVASensorMap::FindCalibrationRecordByUnits(L"MD", L"ft", &calibration));
    EXPECT_EQ(L"MDFT", calibration.idName);
    EXPECT_TRUE(std::isfinite(calibration.legalMin) && std::isfinite(calibration.legalMax));

    // The photogate's calculated columns name the columns by the placeholders
    // the controller fills in.
    const SSensorRecord photogate = Record(L"QPG");
    // An assertion, as the lines below index both columns.
    ASSERT_EQ(2u, photogate.calibrations[0].calcColumns.size());
    // The placeholders are taken from the string table and not written out, so the catalogue and
    // the controller are held to the same spelling.
    const std::wstring time = GTextUtils::GetStringByKey(L"ZUZI_T_SUB");
    EXPECT_NE(std::wstring::npos, photogate.calibrations[0].calcColumns[0].equation.find(time));
    const std::wstring velocity = photogate.calibrations[0].calcColumns[1].equation;
    EXPECT_NE(std::wstring::npos, velocity.find(GTextUtils::GetStringByKey(L"ZUZI_D_SUB")));
    // The velocity is worked out from the first calculated column, which it names by the
    // placeholder followed by that column's number, 0.
    EXPECT_NE(std::wstring::npos, velocity.find(GTextUtils::GetStringByKey(L"ZUZI_CC_SUB") + L"0"));
    EXPECT_NE(std::wstring::npos,
              photogate.calibrations[0].calcColumns[1].units.find(GTextUtils::GetStringByKey(L"ZUZI_T_UNITS_SUB")));

    EXPECT_EQ(16, Record(L"QDC").calibrations[0].equationType);
    // The names are gathered in order, so the test fixes which rotary calibrations there are as
    // well as their sequence.
    std::vector<std::wstring> rotary;
    for (const SCalibrationRecord& c : Record(L"RMS").calibrations)
    {
        EXPECT_EQ(14, c.equationType);
        rotary.push_back(c.idName);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"RMS", L"RMSREV", L"RMSANGLE_DEGREE", L"RMSANGLE4X"}), rotary);
    for (const wchar_t* id : {L"TMP", L"ZJQTMP"})
        for (const wchar_t* units : {L"C", L"F", L"K"})
        {
            ASSERT_TRUE(ZIVASensorMap::FindCalibrationRecordByUnits(id, units, &calibration));
            EXPECT_EQ(12, calibration.equationType);
        }
    EXPECT_EQ(1, Record(L"Voltage10V").calibrations[0].equationType);
    EXPECT_EQ(17, Record(L"OO_FULL").calibrations[0].equationType);
    EXPECT_EQ(17, Record(L"OO_WAVE").calibrations[0].equationType);

    // A linear five-volt voltage sensor.
    const SSensorRecord voltage = Record(L"VP5");
    EXPECT_EQ(2, voltage.typeCode);
    EXPECT_EQ(1, voltage.calibrations[0].equationType);
    // A range sensor: three auto-IDs from 20 on with their switch labels.
    for (int autoID : {20, 21, 22})
        EXPECT_EQ(L"FRC", ZIVASensorMap::GetIDNameFromAutoID(autoID, false));
    // One label for each of the three auto-IDs. The list has that length even if a label is
    // missing in the file, so the loop below also checks that none is empty.
    EXPECT_EQ(3u, Record(L"FRC").switchLabels.size());
    for (const std::wstring& label : Record(L"FRC").switchLabels)
        EXPECT_FALSE(label.empty());
    // A smart sensor with two factory images of contiguous pages.
    const SSensorRecord smart = Record(L"LGT");
    EXPECT_TRUE(smart.dds);
    // Each auto-ID the sensor claims needs an image of its own, found by that number.
    for (int number = smart.baseAutoID; number < smart.baseAutoID + smart.numAutoIDs; ++number)
    {
        unsigned char image[128];
        ASSERT_TRUE(ZIVASensorMap::FindSensorBurnRecord(L"LGT", number, image)) << number;
        EXPECT_EQ(1, image[68]) << "pages 0 and 1";
        // The second coefficient of page 0, at byte 74, and below it that of page 1, at 70 + 19 +
        // 4 = 93. Zeros there would mean that a page was counted but not filled.
        EXPECT_NE(0.0f, FloatAt(image, 70 + 4));
        EXPECT_NE(0.0f, FloatAt(image, 70 + 19 + 4));
    }
}

// The unit-conversion families name groups of the shipped conversion file.
TEST_F(ShippedSensorMap, UnitFamiliesAreGroupsOfTheConversionFile)
{
    ASSERT_TRUE(LoadShipped());
    GFileRef file(SupportFolder() + L"UnitConversions.xml", 0);
    ASSERT_TRUE(file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false));
    // The elements belong to the caller and have to be released below.
    std::vector<GXMLElement*> elements;
    ASSERT_TRUE(GXMLUtils::ReadDocument(file.GetStream(), &elements));
    file.CloseFStream();
    // The reader gives the XML declaration as the first element and the root as the second, so the
    // groups are the children of elements[1].
    ASSERT_EQ(2u, elements.size());
    std::vector<std::wstring> groups;
    // The names are copied, since the elements are deleted before the records are compared with
    // them.
    for (const GXMLElement* group : elements[1]->mChildren)
        groups.push_back(group->mName);
    GXMLUtils::DeleteElements(&elements);
    int families = 0;
    for (const SSensorRecord& record : Records())
        if (!record.unitConversionFamily.empty())
        {
            ++families;
            EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), record.unitConversionFamily))
                << GTextUtils::ConvertWideToNarrow(record.unitConversionFamily);
        }
    // Without this the test would pass on a catalogue in which no sensor names a family.
    EXPECT_GT(families, 0);
}

// Loading the catalogue reads the shipped conversions: each sensor with a
// family gets its group's conversions, parsed, and its calibrations' units
// are units of the group, which it can switch between.
TEST_F(ShippedSensorMap, SensorsOfAFamilyGetTheirGroupsConversions)
{
    Traces traces;
    ASSERT_TRUE(LoadShipped());
    EXPECT_FALSE(traces.Has(L"Unit Conversion")) << GTextUtils::ConvertWideToNarrow(traces.Text());
    int families = 0;
    for (const SSensorRecord& record : Records())
    {
        if (record.unitConversionFamily.empty())
            continue;
        ++families;
        const std::string id = GTextUtils::ConvertWideToNarrow(record.idName);
        const SUnitGroup* group = nullptr;
        // Takes the first group with the name, should there be two.
        for (const SUnitGroup& candidate : GUnitConversions::GetUnitGroups())
            if (!group && candidate.name == record.unitConversionFamily)
                group = &candidate;
        ASSERT_NE(nullptr, group) << id;
        // Equal numbers and an expression in each conversion show that the whole group arrived and
        // that its equations could be parsed.
        ASSERT_EQ(group->conversions.size(), record.unitConversions.size()) << id;
        for (const SUnitRecord& conversion : record.unitConversions)
            EXPECT_NE(nullptr, conversion.expression) << id;
        for (const SCalibrationRecord& calibration : record.calibrations)
        {
            const std::vector<std::wstring>& names = group->realNames;
            EXPECT_NE(names.end(), std::find(names.begin(), names.end(), calibration.prettyUnits))
                << id << " " << GTextUtils::ConvertWideToNarrow(calibration.prettyUnits);
            // A unit being in the group is not enough: at least one conversion has to start from
            // it, or the sensor could not be switched away from the units it is calibrated in.
            bool reachable = false;
            for (const SUnitRecord& conversion : record.unitConversions)
                reachable = reachable || conversion.fromUnits == calibration.prettyUnits;
            EXPECT_TRUE(reachable) << id << " converts from its calibration's units";
        }
    }
    // The exact number is intended, so a shipped sensor that gains or loses its family has to be
    // entered here as well.
    EXPECT_EQ(8, families) << "TMP, ZJQTMP, USB_TMP, PRS, the thermocouple, stainless and surface probes and the balance";
}

TEST_F(ShippedSensorMap, ReadsTheSameUnderADecimalComma)
{
    ASSERT_TRUE(LoadShipped());
    // Kept as text because the second load replaces the records.
    const std::string numbers = Numbers(Records());
    {
        // The decimal comma holds until the end of this block, so the second load and the writing
        // of its numbers both happen under it.
        ScopedCommaUser comma(*Brain().GetPreferences());
        ASSERT_TRUE(LoadShipped());
        EXPECT_EQ(numbers, Numbers(Records()));
    }
    // Two loads that both cut the decimals off would agree with each other. This number shows that
    // they were read at all.
    EXPECT_NE(std::string::npos, numbers.find("0.001021")) << "a real with its decimals";
}

// The shipped catalogue read whole: every sensor with a unit group shows its
// calibrations in units of that group, every calibration's equation is one
// the program knows and gives a finite value mid-range, and every auto-ID
// names exactly one sensor of its channel kind.
TEST_F(ShippedSensorMap, EveryEntryUsesKnownUnitsAndEquationsAndClaimsItsOwnAutoIDs)
{
    ASSERT_TRUE(LoadShipped());
    // The load has already filled the groups, so they are emptied first to make sure that the ones
    // checked come from Initialize. They are copied by value, because the static list is emptied
    // again right after.
    GUnitConversions::SetUnitGroups({});
    ASSERT_TRUE(GUnitConversions::Initialize());
    const std::vector<SUnitGroup> groups = GUnitConversions::GetUnitGroups();
    GUnitConversions::SetUnitGroups({});
    std::vector<std::pair<int, int>> claimed;
    for (const SSensorRecord& record : Records())
    {
        const std::string id = GTextUtils::ConvertWideToNarrow(record.idName);
        if (!record.unitConversionFamily.empty())
        {
            const auto group = std::find_if(groups.begin(), groups.end(), [&](const SUnitGroup& g)
                                            { return g.name == record.unitConversionFamily; });
            ASSERT_NE(groups.end(), group) << id << ": its unit group exists";
            for (const SCalibrationRecord& calibration : record.calibrations)
                EXPECT_NE(group->realNames.end(),
                          std::find(group->realNames.begin(), group->realNames.end(), calibration.prettyUnits))
                    << id << " " << GTextUtils::ConvertWideToNarrow(calibration.prettyUnits);
        }
        for (const SCalibrationRecord& calibration : record.calibrations)
        {
            std::unique_ptr<ZIVADataCalibration> equation = ZIVADataCalibration::MakeCalibration(calibration, nullptr);
            ASSERT_NE(nullptr, equation) << id;
            // Only the sensors of type codes 2 and 3 are given an input of 2.5; for the others it
            // is enough that their equation can be made.
            if (record.typeCode == 2 || record.typeCode == 3)
            {
                EXPECT_TRUE(std::isfinite(equation->CalibrateData(2.5, false, 0.0)))
                    << id << " " << GTextUtils::ConvertWideToNarrow(calibration.idName);
            }
        }
        // The count is tested too, so that a sensor without auto-IDs claims none.
        for (int autoID = record.baseAutoID; record.numAutoIDs > 0 && autoID < record.baseAutoID + record.numAutoIDs;
             ++autoID)
        {
            // The kind is part of the key because analog and digital sensors are numbered apart: 2
            // is STS as an analog sensor and MD as a digital one, and that is no conflict.
            const std::pair<int, int> key{autoID, record.channelKind};
            EXPECT_EQ(claimed.end(), std::find(claimed.begin(), claimed.end(), key))
                << id << ": auto-ID " << autoID << " is claimed twice";
            claimed.push_back(key);
        }
    }
    // The sensors the catalogue knows by the auto-IDs interfaces report.
    const struct
    {
        int autoID;
        bool digital;
        const wchar_t* id;
    } known[] = {{1, false, L"TCPL"}, {2, false, L"STS"},  {3, false, L"SFT"},  {4, false, L"CUR"},
                 {5, false, L"MAG"},  {6, false, L"SND"},  {7, false, L"PH"},   {8, false, L"CO2"},
                 {9, false, L"O2"},   {10, false, L"TMP"}, {11, false, L"CON"}, {12, false, L"VP5"},
                 {13, false, L"PRS"}, {14, false, L"LGT"}, {17, false, L"HRM"}, {18, false, L"EHR"},
                 {20, false, L"FRC"}, {23, false, L"DO"},  {24, false, L"ACC"}, {26, false, L"ACC25"},
                 {27, false, L"CUR10"}, {80, false, L"GC"}, {2, true, L"MD"},  {3, true, L"RAD"},
                 {4, true, L"QPG"},   {5, true, L"RMS"},   {6, true, L"QDC"},   {7, true, L"RM"},
                 {8, true, L"SRM"}};
    for (const auto& k : known)
        EXPECT_EQ(k.id, ZIVASensorMap::GetIDNameFromAutoID(k.autoID, k.digital)) << k.autoID << " " << k.digital;
    // The chromatograph's detector belongs to the chromatograph alone.
    EXPECT_FALSE(ZIVASensorMap::IsSensorSupportedOnInterface(L"GC", 32));
    // The counterpart to the line above: an ordinary sensor is available on the same interface, so
    // the refusal concerns GC and not the interface.
    EXPECT_TRUE(ZIVASensorMap::IsSensorSupportedOnInterface(L"PH", 32));
}
