// The handheld's battery, read by a program on the unit, and its
// system-version check with the once-per-run update offer.
#include "HandheldFixture.h"

#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "ZIVACollectHandlerSolvantaAudio.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cmath>

using namespace solvanta_test;

namespace
{
const char* const kBattery = "/usr/bin/battery";

void SetBattery(FakeRKIO::Handheld& system, const std::string& charge, const std::string& state, int exitCode = 0)
{
    system.SetProgram(kBattery, "--charge", {exitCode, {charge}, 0});
    system.SetProgram(kBattery, "--state", {0, {state}, 0});
}
} // namespace

TEST_F(Handhelds, TheBatteryIsLowOnlyWhenDischargingBelowTheCutOff)
{
    const struct
    {
        const char* what;
        std::string charge;
        std::string state;
        int exitCode;
        bool read;
        double percent;
        bool good;
        const wchar_t* text;
    } cases[] = {
        {"at the cut-off", "status: charge=20\n", "discharging\n", 0, true, 20.0, true, L"Good"},
        {"below, on battery", "charge=19", "now discharging", 0, true, 19.0, false, L"Low"},
        {"below, charging", "charge=19", "charging", 0, true, 19.0, true, L"Good"},
        {"not a number", "charge=full battery", "discharging", 0, true, NAN, true, L"Good"},
        {"no percentage", "no news", "discharging", 0, false, 0.0, true, L"Unknown"},
        {"the program failed", "charge=5", "discharging", 2, false, 0.0, true, L"Unknown"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "bat" + std::to_string(n++);
        HandheldSource* source = MakeHandheld(name, [&](FakeRKIO::Handheld& system)
                                              { SetBattery(system, c.charge, c.state, c.exitCode); });
        TraceCapture traces;
        double percent = -1.0;
        EXPECT_EQ(c.read, source->GetBatteryChargePercent(&percent));
        if (std::isnan(c.percent))
            EXPECT_TRUE(std::isnan(percent));
        else
            EXPECT_EQ(c.percent, percent);
        EXPECT_EQ(c.good, source->IsBatteryStatusOK());
        EXPECT_EQ(c.text, source->GetBatteryStatusText());
        EXPECT_EQ(c.exitCode != 0, Contains(traces.Text(), L"WTF? VQExecute returns error: 2"));
        EXPECT_EQ(0, TroublePosted(source->GetID())) << "never reported as trouble";
    }
}

TEST_F(Handhelds, WhileTheMicrophoneIsCollectedNoBatteryProgramRuns)
{
    HandheldSource* source =
        MakeHandheld("vq", [](FakeRKIO::Handheld& system) { SetBattery(system, "charge=5", "discharging"); });
    source->DUDAddCollectHandler(new ZIVACollectHandlerSolvantaAudio(source));
    SystemOf().starts.clear();
    double percent = -1.0;
    EXPECT_FALSE(source->GetBatteryChargePercent(&percent));
    EXPECT_EQ(-1.0, percent) << "left untouched";
    EXPECT_TRUE(source->IsBatteryStatusOK());
    EXPECT_EQ(L"Unknown", source->GetBatteryStatusText());
    EXPECT_TRUE(SystemOf().starts.empty());
}

TEST_F(Handhelds, TheVersionCheckShowsTheSystemVersionAndOffersAnUpdateOncePerRun)
{
    OverriddenStringTables tables("ZUZI_ZJQ_UMBRELLA_VERSION_REQUIRED \"1.2.0.0\"\n"
                                  "ZUZI_ZJQ_FORCE_UPDATE_ON_DOWNGRADE_UMBRELLA_VERSION \"1\"\n");
    const auto withVersion = [](const char* line)
    {
        return [line](FakeRKIO::Handheld& system)
        {
            system.AddFolder("/etc");
            system.AddFile("/etc/update-log", line);
        };
    };
    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(&GDialogs::OSOpenURL,
                                                        [&](const std::wstring& address) { opened.push_back(address); });
    ScopedUserInterface ui(true);

    HandheldSource* current = MakeHandheld("current", withVersion("1.2.0.0 release\n"));
    EXPECT_TRUE(current->CheckVersionInNeedOfUpdate());
    EXPECT_EQ(L"1.2", current->GetFirmwareVersionText());
    EXPECT_EQ(0.0, current->GetFirmwareVersion());
    EXPECT_TRUE(current->IsBuiltInChannelAvailable(8));

    std::wstring message;
    bool shown = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            shown = true;
            message = dialog->findChild<QLabel*>(QStringLiteral("1764"))->text().toStdWString();
            dialog->findChild<QPushButton*>(QStringLiteral("1766"))->click();
        });
    HandheldSource* old = MakeHandheld("old", withVersion("1.1.3.4 release\n"));
    EXPECT_TRUE(old->CheckVersionInNeedOfUpdate()) << "an old unit is still connected";
    EXPECT_TRUE(shown);
    EXPECT_EQ(L"The system software of " + old->GetNameWithSerialNumber() +
                  L" is older than this program needs. Some features will not work until it is updated.",
              message);
    EXPECT_EQ((std::vector<std::wstring>{L"https://www.dunmar-rozo.example/solvanta/update"}), opened);
    EXPECT_EQ(L"1.1.3.4", old->GetFirmwareVersionText());
    EXPECT_FALSE(old->IsBuiltInChannelAvailable(8));

    ScopedMessageBoxLog boxes;
    HandheldSource* second = MakeHandheld("second", withVersion("1.0.0.9 release\n"));
    EXPECT_TRUE(second->CheckVersionInNeedOfUpdate());
    EXPECT_TRUE(boxes.Texts().empty()) << "offered once per run";
}

TEST_F(Handhelds, WithoutTheForceSwitchAnOldUnitIsAcceptedQuietly)
{
    for (const char* force : {"0", "yes", "1 "})
    {
        SCOPED_TRACE(force);
        ZIVASolvantaSource::ForgetCachedSettings();
        OverriddenStringTables tables(std::string("ZUZI_ZJQ_FORCE_UPDATE_ON_DOWNGRADE_UMBRELLA_VERSION \"") + force +
                                      "\"\n");
        ScopedMessageBoxLog boxes;
        HandheldSource* old = MakeHandheld(std::string("old-") + force,
                                           [](FakeRKIO::Handheld& system)
                                           {
                                               system.AddFolder("/etc");
                                               system.AddFile("/etc/update-log", "1.1.0.0 x\n");
                                           });
        EXPECT_TRUE(old->CheckVersionInNeedOfUpdate());
        EXPECT_EQ(L"1.1", old->GetFirmwareVersionText());
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST_F(Handhelds, AnUnreadableVersionRefusesTheUnitOnlyWhenTheUpdateIsForced)
{
    for (const bool forced : {false, true})
    {
        SCOPED_TRACE(forced);
        OverriddenStringTables tables(std::string("ZUZI_ZJQ_FORCE_UPDATE_ON_DOWNGRADE_UMBRELLA_VERSION \"") +
                                      (forced ? "1" : "0") + "\"\n");
        HandheldSource* source = MakeHandheld(forced ? "forced" : "free");
        GVersion kept;
        kept.FromString(L"1.5.0.0");
        source->SetSystemVersion(kept);
        TraceCapture traces;
        EXPECT_EQ(!forced, source->CheckVersionInNeedOfUpdate());
        EXPECT_TRUE(Contains(traces.Text(), L"*** Could not get proper version."));
        EXPECT_EQ(L"1.5", source->GetSystemVersion().ToString(1)) << "left unchanged";
    }
}
