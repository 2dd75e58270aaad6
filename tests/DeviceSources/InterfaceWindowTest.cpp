// The interface window model: its messages, title, firmware button and
// Identify button, dropping a sensor on a channel, and the version line.
#include "InterfaceWindowFixture.h"

#include "OverriddenStringTables.h"

#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASolvantaSource.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using InterfaceWindow = InterfaceWindowFixture;

// --- The window's messages ---

TEST_F(InterfaceWindow, MessagesToggleRefreshAndEnableTheWindowAndTheRestReachTheUtilityWindow)
{
    // No port is set on this source and none is needed, since none of the messages sent here
    // depends on the device being online.
    InterfaceSource* source = AddSource();
    TestInterface& window = WindowFor(source);
    CWinFloatingDlg* dialog = window.GetPlatformWindow();
    ASSERT_NE(nullptr, dialog);
    // The window starts hidden, and the toggles below rely on it: the first 336 shows the window
    // and the second hides it again.
    ASSERT_FALSE(window.OSIsVisible());

    EXPECT_EQ(0, window.Message(336, nullptr));
    EXPECT_TRUE(window.OSIsVisible());
    EXPECT_EQ(0, window.Message(336, nullptr));
    EXPECT_FALSE(window.OSIsVisible());

    // 308 and 309 both refresh the controls, so the count goes from 1 to 2, and they differ only
    // in leaving the dialog disabled or enabled.
    EXPECT_EQ(0, window.Message(308, nullptr));
    EXPECT_EQ(1, window.controlUpdates);
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_EQ(0, window.Message(309, nullptr));
    EXPECT_EQ(2, window.controlUpdates);
    EXPECT_TRUE(dialog->isEnabled());

    // 337 ends in RefreshSensorSites and 280 in UpdateReadouts, which TestInterface overrides with
    // plain counters, so what is checked is the routing of the message and not the drawing.
    EXPECT_EQ(0, window.Message(337, nullptr));
    EXPECT_EQ(1, window.siteRefreshes);
    EXPECT_EQ(0, window.Message(280, nullptr));
    EXPECT_EQ(1, window.readoutUpdates);

    // 164 is the utility window's show.
    EXPECT_EQ(0, window.Message(164, nullptr));
    // The second 336 left the window hidden, so it can only be visible now because 164 was passed
    // on to the base window.
    EXPECT_TRUE(window.OSIsVisible());
}

TEST_F(InterfaceWindow, TheTitleIsTheSetupTextWithEveryPlaceholderReplacedByTheSourceDescription)
{
    // The placeholder stands twice in the text, so a replacement that stopped at the first one
    // would leave %SOURCE% in the title and fail the comparison.
    const OverriddenStringTables tables("ZUZI_SENSOR_SETUP \"%SOURCE% - Setup of %SOURCE%\"\n"
                                        "ZUZI_SENSOR_SETUP_SUB \"%SOURCE%\"");
    InterfaceSource* source = AddSource();
    TestInterface& window = WindowFor(source);
    window.UpdateTitle();
    const std::wstring description = source->GetSourceDescription(false);
    // With an empty description the expected title would shrink to the fixed words and the
    // comparison would say little about the replacement.
    ASSERT_FALSE(description.empty());
    EXPECT_EQ(description + L" - Setup of " + description, window.GetPlatformWindow()->windowTitle().toStdWString());
}

// --- The firmware-update button ---

TEST_F(InterfaceWindow, TheFirmwareButtonShowsForUpdatableSourcesAndIsEnabledOnlyForANewerFileWhileIdleAndOnline)
{
    // The first row is the only one that enables the button. Each later row changes a single
    // condition of it, so a failing row names the condition that was not respected.
    struct Case
    {
        const char* what;
        bool canUpdate, collecting, updating, online;
        double fileVersion;
        bool shown, enabled;
    };
    const Case cases[] = {
        {"newer file", true, false, false, true, 2.5, true, true},
        {"cannot update", false, false, false, true, 2.5, false, false},
        {"collecting", true, true, false, true, 2.5, true, false},
        {"updating", true, false, true, true, 2.5, true, false},
        {"offline", true, false, false, false, 2.5, true, false},
        {"equal versions", true, false, false, true, 2.0, true, false},
        {"older file", true, false, false, true, 1.5, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        InterfaceSource* source = AddSource();
        // The device is at 2.0 in every row, so the file versions 2.5, 2.0 and 1.5 are the newer,
        // equal and older file.
        source->SetFirmwareVersion(2.0);
        source->mCanUpdate = c.canUpdate;
        source->mFileVersion = c.fileVersion;
        source->SetUpdatingFirmware(c.updating);
        // A source counts as offline until GoOnline gives it a port, so the offline row simply
        // leaves this out.
        if (c.online)
            source->GoOnline();
        C().SetCollecting(c.collecting);
        TestInterface& window = WindowFor(source);
        // The opposite states first, so that every case shows a change.
        window.firmware->setHidden(c.shown);
        window.firmware->setEnabled(!c.enabled);
        window.UpdateFirmwareControls();
        // isHidden is asked rather than isVisible because the dialog itself is not shown, and Qt
        // reports no child of an unshown parent as visible.
        EXPECT_EQ(c.shown, !window.firmware->isHidden());
        // The enabled state of a hidden button is left open, as the user cannot reach it.
        if (c.shown)
        {
            EXPECT_EQ(c.enabled, window.firmware->isEnabled());
        }
        // The sources stay on the server and the collecting state belongs to the one controller,
        // so both states are cleared here to keep this row from influencing the next.
        C().SetCollecting(false);
        source->SetUpdatingFirmware(false);
    }
}

// --- Identify ---

TEST_F(InterfaceWindow, IdentifyOnAnOnlineSourceSignalsStartsTheIdentifyPeriodAndKeepsTheButtonState)
{
    // Both starting states are needed: code that simply enabled the button at the end would pass
    // the first pass and fail the second.
    for (const bool buttonEnabled : {true, false})
    {
        SCOPED_TRACE(buttonEnabled ? "enabled button" : "disabled button");
        InterfaceSource* source = AddSource();
        source->GoOnline();
        TestInterface& window = WindowFor(source);
        window.identify->setEnabled(buttonEnabled);
        // The controller serves both passes, so the ID recorded in the first would otherwise still
        // be in the list.
        C().mIdentified.clear();

        window.OnIdentify();
        EXPECT_EQ(1, source->mIdentifies);
        // The controller notes the ID that message 607 points to, which shows that the message
        // went out once and for this source.
        EXPECT_EQ(std::vector<int>{source->GetID()}, C().mIdentified);
        EXPECT_TRUE(source->IsIdentifying());
        EXPECT_EQ(buttonEnabled, window.identify->isEnabled());

        // Clicks within the identify period do nothing.
        window.OnIdentify();
        EXPECT_EQ(1, source->mIdentifies);
        EXPECT_EQ(1u, C().mIdentified.size());
    }
}

TEST_F(InterfaceWindow, IdentifyOnAnOfflineSourceDoesNothing)
{
    InterfaceSource* source = AddSource();
    TestInterface& window = WindowFor(source);
    window.OnIdentify();
    EXPECT_EQ(0, source->mIdentifies);
    EXPECT_TRUE(C().mIdentified.empty());
    // The button is not disabled as a way of refusing; the click just has no effect.
    EXPECT_TRUE(window.identify->isEnabled());
}

// --- Dropping a sensor on a channel ---

TEST_F(InterfaceWindow, DroppingTheSensorAlreadyThereRemovesNothingAndConnectsItAgain)
{
    InterfaceSource* source = AddSource();
    // The sensor is connected directly, with false as the last argument, so its manual setup flag
    // is still unset. The drop below sets the flag, which is how the test can tell that the sensor
    // was connected again.
    ASSERT_TRUE(C().ConnectSensorToChannel(source->GetID(), 1, L"TMP", 0, false));
    const int sensorID = SensorOn(source, 1)->GetID();

    // DragSensorToChannel is static and works from the source ID, so the tests of this group make
    // no window.
    EXPECT_TRUE(ZIVAInterface::DragSensorToChannel(source->GetID(), 1, L"TMP"));
    EXPECT_TRUE(C().mRemoveRequests.empty());
    ASSERT_NE(nullptr, SensorOn(source, 1));
    EXPECT_EQ(sensorID, SensorOn(source, 1)->GetID());
    EXPECT_TRUE(SensorOn(source, 1)->GetManualSetup());

    // The connection's result is the answer: refused while collecting.
    C().SetCollecting(true);
    EXPECT_FALSE(ZIVAInterface::DragSensorToChannel(source->GetID(), 1, L"TMP"));
    C().SetCollecting(false);
    EXPECT_TRUE(C().mRemoveRequests.empty());
}

TEST_F(InterfaceWindow, DroppingOnAnEmptyChannelNeverAsksAboutRemoval)
{
    InterfaceSource* source = AddSource();
    EXPECT_TRUE(ZIVAInterface::DragSensorToChannel(source->GetID(), 2, L"TMP"));
    // The removal answer is still true, so a needless request would not make the drop fail. Only
    // the empty list shows that nothing was asked.
    EXPECT_TRUE(C().mRemoveRequests.empty());
    ASSERT_NE(nullptr, SensorOn(source, 2));
    EXPECT_EQ(L"TMP", SensorOn(source, 2)->GetIDName());
}

TEST_F(InterfaceWindow, ADeclinedRemovalAnswersFalseAndChangesNothing)
{
    InterfaceSource* source = AddSource();
    ASSERT_TRUE(C().ConnectSensorToChannel(source->GetID(), 1, L"TMP", 0, false));
    ZIVASensor* before = SensorOn(source, 1);
    const std::vector<int> columns = before->GetColumnIDs();
    // With false the controller records the request and returns before the base class's
    // UserRemoveSensor runs, so the sensor is never touched.
    C().mRemoveAnswer = false;
    // A successful drop of an only sensor marks the record as default. Starting from false makes
    // such a change visible if a declined drop were to get that far.
    C().SetDefaultCollectionRecord(false);

    EXPECT_FALSE(ZIVAInterface::DragSensorToChannel(source->GetID(), 1, L"FRC"));
    EXPECT_EQ(std::vector<int>{1}, C().mRemoveRequests);
    EXPECT_EQ(before, SensorOn(source, 1));
    EXPECT_EQ(L"TMP", before->GetIDName());
    EXPECT_EQ(columns, before->GetColumnIDs());
    EXPECT_FALSE(before->GetManualSetup());
    EXPECT_TRUE(C().mSingleSensorSetups.empty());
    EXPECT_FALSE(C().IsDefaultCollectionRecord());
}

TEST_F(InterfaceWindow, ADifferentSensorReplacesTheOneThereAfterTheRemoval)
{
    InterfaceSource* source = AddSource();
    ASSERT_TRUE(C().ConnectSensorToChannel(source->GetID(), 1, L"TMP", 0, false));
    EXPECT_TRUE(ZIVAInterface::DragSensorToChannel(source->GetID(), 1, L"FRC"));
    // The answer is true here, so the controller notes channel 1 and then lets the base class
    // carry out the removal, which frees the channel for the new sensor.
    EXPECT_EQ(std::vector<int>{1}, C().mRemoveRequests);
    ASSERT_NE(nullptr, SensorOn(source, 1));
    EXPECT_EQ(L"FRC", SensorOn(source, 1)->GetIDName());
}

TEST_F(InterfaceWindow, TheOnlyInputSensorGetsTheSingleSensorSetupNotTheDefaults)
{
    InterfaceSource* source = AddSource();
    // Mode 4 is the one in which a further sensor runs the defaults setup, as the next test shows.
    // Setting it here proves that being the only input sensor takes precedence over the mode.
    C().GetCollectionRecord(true)->SetCollectMode(4);
    C().SetDefaultCollectionRecord(false);
    // Something has to be on the undo stack first, or the check after the drop that both stacks
    // are empty would pass without the drop clearing anything.
    Brain().RecordComboUndo(L"before", false, false);
    ASSERT_FALSE(Brain().GetUndoStack().empty());

    EXPECT_TRUE(ZIVAInterface::DragSensorToChannel(source->GetID(), 1, L"TMP"));
    EXPECT_TRUE(C().IsDefaultCollectionRecord());
    EXPECT_EQ(std::vector<int>{source->GetID()}, C().mSingleSensorSetups);
    EXPECT_EQ(0, C().mDefaultSetups);
    EXPECT_TRUE(SensorOn(source, 1)->GetManualSetup());
    EXPECT_TRUE(Brain().GetUndoStack().empty());
    EXPECT_TRUE(Brain().GetRedoStack().empty());
}

TEST_F(InterfaceWindow, AFurtherSensorInFullSpectrumModeRunsTheDefaultsSetupWhenTheDocumentAllowsIt)
{
    for (const bool automatic : {true, false})
    {
        SCOPED_TRACE(automatic ? "automatic set-up" : "no automatic set-up");
        // The two preferences are switched together, so the test does not depend on which of them
        // applies to this document.
        GetAppPrefs()->mAutomaticNewFileEnabled = automatic;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = automatic;
        InterfaceSource* source = AddSource();
        // The sensor on channel 1 makes the one dropped on channel 2 a further sensor, which keeps
        // the drop off the single-sensor road.
        ASSERT_TRUE(C().ConnectSensorToChannel(source->GetID(), 1, L"TMP", 0, false));
        C().GetCollectionRecord(true)->SetCollectMode(4);
        C().SetDefaultCollectionRecord(false);
        C().mDefaultSetups = 0;
        C().mSingleSensorSetups.clear();

        EXPECT_TRUE(ZIVAInterface::DragSensorToChannel(source->GetID(), 2, L"FRC"));
        EXPECT_TRUE(C().mSingleSensorSetups.empty());
        EXPECT_EQ(automatic ? 1 : 0, C().mDefaultSetups);
        // The record stays as it was even when the defaults setup runs; only the drop of an only
        // sensor marks it as default.
        EXPECT_FALSE(C().IsDefaultCollectionRecord());
        EXPECT_TRUE(SensorOn(source, 2)->GetManualSetup());
        // The next pass adds a source of its own, so the sensors of this one are taken away to
        // give it the same starting point.
        C().RemoveAllSensorsOfSource(source->GetID());
    }
}

// --- The version line ---

// A Tarvik whose last status reply the test sets.
class StatusTarvik : public ZIVATarvikSource
{
public:
    using ZIVATarvikSource::ZIVATarvikSource;
    // Count and values come from the same vector, so a test that resizes mStatus changes both
    // together.
    int GetLastStatusCount() const override { return static_cast<int>(mStatus.size()); }
    // A field outside the vector answers NaN: with 17 values, fields 0 to 16 are read and -1 or 17
    // give NaN.
    double GetLastStatusValue(int field) const override
    {
        return field >= 0 && static_cast<std::size_t>(field) < mStatus.size()
                   ? mStatus[static_cast<std::size_t>(field)]
                   : std::numeric_limits<double>::quiet_NaN();
    }
    std::vector<double> mStatus;
};

// The fixed driver version lets the line be checked on a machine without the NI-DAQmx driver.
class ProbetrixWithDriver : public ZIVAProbetrixSource
{
public:
    using ZIVAProbetrixSource::ZIVAProbetrixSource;
    std::wstring GetNIDAQVersionText() const override { return L"9.8"; }
};

class SolvantaWithBattery : public ZIVASolvantaSource
{
public:
    explicit SolvantaWithBattery(GStdObject* parent) : ZIVASolvantaSource(parent) { mSerialNumberText = L"SN-7"; }
    std::wstring GetBatteryStatusText() override { return L"Full"; }
};

class VersionLine : public InterfaceWindowFixture
{
protected:
    // Adds the source and gives it a port named after its ID, so that several sources in one test
    // have different ports. The concrete type is returned, so a caller can go on to set members of
    // the derived class.
    template <class Source> Source* Online(Source* source)
    {
        Brain().GetSourceServer()->AddSource(source);
        source->SetPortRef(GPortRef(GPortRef::kUSB, L"usb-" + std::to_wstring(source->GetID()), L"Device"));
        return source;
    }
    // Makes an online Tarvik that meets every condition for a version line: a finite firmware
    // version and exactly 17 status values, with the battery status in field 2. Tests then spoil
    // one condition at a time.
    StatusTarvik* Tarvik(double battery)
    {
        auto* tarvik = Online(new StatusTarvik(Brain().GetSourceServer()));
        tarvik->SetFirmwareVersion(1.23);
        tarvik->mStatus.assign(17, 0.0);
        tarvik->mStatus[2] = battery;
        return tarvik;
    }
    // Each call opens a new window, which the fixture keeps until the test ends. True asks for the
    // composed line, false for the bare firmware text.
    std::wstring VersionOf(const ZIVASource* source) { return WindowFor(source).GetVersionInfo(true); }
};

TEST_F(VersionLine, AnOfflineSourceHasNoVersionLineAndTheUncomposedTextIsTheFirmwareText)
{
    // Version and status are those of Tarvik(), but no port is set, so the missing port alone
    // explains the empty line.
    auto* tarvik = new StatusTarvik(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(tarvik);
    tarvik->SetFirmwareVersion(1.23);
    tarvik->mStatus.assign(17, 0.0);
    EXPECT_EQ(L"", VersionOf(tarvik));
    EXPECT_EQ(tarvik->GetFirmwareVersionText(), WindowFor(tarvik).GetVersionInfo(false));
}

TEST_F(VersionLine, PlaceholdersAreReplacedWhereverTheyStandAndAbsentOnesLeaveTheTemplate)
{
    // The entries ending in VERSION and SERIALNUMBER hold the placeholders, and the entry without
    // an ending is the template they are looked up in.
    const OverriddenStringTables tables("ZUZI_ABOUT_WREN \"v%V% (%V%) serial %S%\"\n"
                                        "ZUZI_ABOUT_WREN_VERSION \"%V%\"\n"
                                        "ZUZI_ABOUT_WREN_SERIALNUMBER \"%S%\"\n"
                                        "ZUZI_ABOUT_MINIGC \"Chromatograph\"\n"
                                        "ZUZI_ABOUT_MINIGC_VERSION \"%V%\"");
    InterfaceSource* wren = AddSource(33);
    wren->GoOnline();
    wren->SetFirmwareVersion(2.5);
    wren->SetSerialNumber(L"W42");
    const std::wstring firmware = wren->GetFirmwareVersionText();
    ASSERT_FALSE(firmware.empty());
    EXPECT_EQ(L"v" + firmware + L" (" + firmware + L") serial W42", VersionOf(wren));

    // The chromatograph's template contains no placeholder, so it must come out unchanged although
    // a placeholder for the version is defined.
    InterfaceSource* chromatograph = AddSource(34);
    chromatograph->GoOnline();
    EXPECT_EQ(L"Chromatograph", VersionOf(chromatograph));
}

TEST_F(VersionLine, TheTarvikShowsItsFormattedFirmwareAndTheBatteryTextOfItsStatus)
{
    const std::wstring prefix = L"Firmware 1.23   Battery: ";
    EXPECT_EQ(prefix + GTextUtils::GetStringByKey(L"ZUZI_BATTERY_OK"), VersionOf(Tarvik(0.0)));
    const unsigned ok = GTextUtils::GetStringIndexByKey(L"ZUZI_BATTERY_OK");
    // The battery texts follow one another in the table, so status 1 is the entry after
    // ZUZI_BATTERY_OK. The next check ties that entry to ZUZI_BATTERY_LOW, so reordering the table
    // breaks the test.
    EXPECT_EQ(prefix + GTextUtils::GetStringByIndex(ok + 1), VersionOf(Tarvik(1.0)));
    EXPECT_EQ(prefix + GTextUtils::GetStringByKey(L"ZUZI_BATTERY_LOW"), VersionOf(Tarvik(1.0)));
}

// The battery text was the table entry at the status past ZUZI_BATTERY_OK
// whatever the status: a negative, unknown or too high status read other
// keys' texts or ran past the table.
TEST_F(VersionLine, AStatusOutsideTheBatteryTextsGivesAnEmptyBatteryText)
{
    const unsigned ok = GTextUtils::GetStringIndexByKey(L"ZUZI_BATTERY_OK");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_BATTERY_STATUS");
    // The end key is a marker and not a battery text. If OK stood at 100 and the marker at 103,
    // the last valid status would be 2, with its text at 102.
    const double last = static_cast<double>(end - ok - 1);
    const std::wstring prefix = L"Firmware 1.23   Battery: ";
    EXPECT_EQ(prefix + GTextUtils::GetStringByIndex(end - 1), VersionOf(Tarvik(last)));
    // The range has to be checked while the status is still a double, because converting NaN,
    // infinity or a number too large for the integer type is undefined in C++. The value last + 1
    // would pick the end marker itself.
    for (const double status : {-1.0, last + 1.0, 1e9, std::nan(""), std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(status);
        // Only the battery text is dropped; the firmware part and the battery label stay in the
        // line.
        EXPECT_EQ(prefix, VersionOf(Tarvik(status)));
    }
}

TEST_F(VersionLine, ATarvikWithoutAFullStatusOrAFiniteFirmwareVersionHasNoVersionLine)
{
    StatusTarvik* shortStatus = Tarvik(0.0);
    // Field 2 is still there with 16 values and also with 18, so it is the count that is refused,
    // and it has to be exactly 17.
    shortStatus->mStatus.resize(16);
    EXPECT_EQ(L"", VersionOf(shortStatus));
    StatusTarvik* longStatus = Tarvik(0.0);
    longStatus->mStatus.resize(18);
    EXPECT_EQ(L"", VersionOf(longStatus));
    StatusTarvik* noVersion = Tarvik(0.0);
    noVersion->SetFirmwareVersion(std::nan(""));
    EXPECT_EQ(L"", VersionOf(noVersion));
}

TEST_F(VersionLine, FamiliesWithFixedTextsDriverVersionsOrNoTemplate)
{
    // Type 41 has a fixed text that takes nothing from the device, while types 45 and 46 have no
    // template and give an empty line even when online.
    EXPECT_EQ(L"This is Brightwing (TMR) 0.1", VersionOf(Online(AddSource(41))));
    EXPECT_EQ(L"", VersionOf(Online(AddSource(45))));
    EXPECT_EQ(L"", VersionOf(Online(AddSource(46))));

    auto* probetrix = Online(new ProbetrixWithDriver(Brain().GetSourceServer()));
    EXPECT_NE(std::wstring::npos, VersionOf(probetrix).find(L"NI-DAQmx 9.8"));

    auto* solvanta = Online(new SolvantaWithBattery(Brain().GetSourceServer()));
    GVersion version;
    ASSERT_TRUE(version.FromString(L"3.5.1.12"));
    solvanta->SetVersion(version);
    // The two middle parts are padded to two digits, 5 to 05 and 1 to 01, while the leading 3
    // stays as it is.
    EXPECT_EQ(L"3.05.01.12", solvanta->GetVersionText());
    const std::wstring line = VersionOf(solvanta);
    EXPECT_NE(std::wstring::npos, line.find(L"Version 3.05.01.12"));
    EXPECT_NE(std::wstring::npos, line.find(L"Battery: Full"));
    EXPECT_NE(std::wstring::npos, line.find(L"Serial number SN-7"));
}

// The version multiplied by a hundred, cut after its first two characters,
// showed "Firmware 0" for 6.1 and "3" for 1.23.
TEST(FirmwareVersionText, IsTheVersionAsTheInterfaceReportsItWithTwoDecimals)
{
    // Zero, negative and non-finite versions give an empty text, but a small positive one is still
    // a version: 0.0122 is shown as 0.01.
    const struct
    {
        double version;
        const wchar_t* text;
    } cases[] = {{6.1, L"6.10"},   {6.05, L"6.05"},     {1.23, L"1.23"},
                 {12.0, L"12.00"}, {0.0122, L"0.01"},   {0.0, L""},
                 {-1.0, L""},      {std::nan(""), L""}, {std::numeric_limits<double>::infinity(), L""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, ZIVABrain::FormatFirmwareVersion(c.version)) << c.version;
    // A device's number of any size is written whole, never cut to a buffer.
    EXPECT_EQ(std::wstring(L"1") + std::wstring(22, L'0') + L".00", ZIVABrain::FormatFirmwareVersion(1e22));
}
} // namespace
