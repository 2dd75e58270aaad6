// A serial Tarvik taken through the real acquisition controller as a user's
// commands take it: connected from the interface menu's entry, its sensors
// placed by the automatic set-up from their auto-IDs, a timed run started
// with Collect and ended by the controller's own 30 ms timer in the event
// loop, live readouts, Save and Open; and the same run with the interface
// unplugged or falling silent in the middle. Also the Tarvik's own limits
// of the sample period and of a fast run.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TarvikPeer.h"

#include "CWinCalibrateLiveDlg.h"
#include "CWinCalibrateMultiDlg.h"
#include "CWinDialogTemplate.h"
#include "GCalibrateLivePanel.h"
#include "GApplicationBrain.h"
#include "GCollectWarningDlg.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "SCalibrationRecord.h"
#include "SLiveReadoutValue.h"
#include "SSourceChannel.h"
#include "SUnitsChangeRequest.h"
#include "ZIVASensorMap.h"
#include "ZIVATarvikSource.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const int kTarvikType = 32;
// The serial Tarvik's row of the interface menu's connection table.
const unsigned kSerialTarvikRow = 0;
// The auto-IDs of the voltage probe and the gas pressure sensor on channels
// 1 and 2 (the interface answers six).
const char* const kTwoSensors = "ids=12:13:0:0:0:0";

class TarvikControllerRoad : public BrainFixture
{
protected:
    TarvikControllerRoad()
    {
        // No pause after a command on the serial line: the tests stay quick.
        SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
        MakeBrain();
        // The transports and the run time themselves by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        // The program's start: a new experiment.
        Brain().Message(142, nullptr);
        GMessenger::DeliverAllPendingMessages();
    }
    ~TarvikControllerRoad() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    ZIVABrain& C() { return *Brain().GetDUDBrainPtr(); }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    // Runs the event loop (the controller's timers, the boxes' timer) and
    // delivers the queued messages as the heartbeat does, until done or the
    // time is up.
    static bool Spin(const std::function<bool()>& done, int seconds = 30)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            GMessenger::DeliverAllPendingMessages();
        }
        return true;
    }

    // The interface menu's entry for the port, then the automatic set-up it
    // leads to.
    ZIVATarvikSource* Connect(const TarvikPeer& peer)
    {
        const int id = C().AddOnlineSource(peer.Port().GetDisplayName(), kSerialTarvikRow);
        EXPECT_NE(0, id);
        Spin([] { return !GMessenger::IsMessagePending(302); }, 10);
        GMessenger::DeliverAllPendingMessages();
        return dynamic_cast<ZIVATarvikSource*>(C().GetSourceByID(id, false));
    }
    // A timed run as the collection settings dialog sets it: the length and
    // interval, sample at zero.
    void TimedRun(double length, double interval)
    {
        GCollectionRecord& record = Record();
        record.SetCollectMode(0);
        record.SetTriggerEnabled(false);
        record.SetSampleAtZero(true);
        record.SetOversampling(false);
        record.SetDuration(length);
        record.SetDeltaT(interval);
        record.UpdateNumSamples();
    }
    GDataSet* Latest() { return C().GetLatestDataSetPtr(); }
    GColumn* ColumnOf(int sourceID, int channel)
    {
        GDataSet* latest = Latest();
        return latest ? latest->GetColumn(C().GetColumnIDForChannel(sourceID, channel)) : nullptr;
    }
    GColumn* TimeColumn()
    {
        GDataSet* latest = Latest();
        return latest ? latest->GetColumn(latest->GetTimeColumnID()) : nullptr;
    }
    static std::vector<double> Values(const GColumn* column)
    {
        std::vector<double> values;
        if (column)
            for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
                values.push_back(column->GetValueAt(row));
        return values;
    }
    // The peer's record k, value c, in volts: its code is 100 (c + 1) + k
    // of the interface's 4095 steps over 5 V.
    static double Volts(int c, int k) { return (100.0 * (c + 1) + k) * 5.0 / 4095.0; }
    bool SourceGone(int id) { return C().GetSourceByID(id, false) == nullptr; }
};

// The whole road of a well-behaved interface: the sensors the interface
// reports are placed; Collect runs until the controller's timer ends the
// run; "Latest" holds every row with its time and both calibrated values;
// a long run stops on Stop; live readouts run between runs; the saved
// experiment opens with the same numbers. No box asks about firmware.
TEST_F(TarvikControllerRoad, ATimedRunFromConnectionToTheSavedFile)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", "rtrecords=101", "rtvalues=2", "rtpace=2"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    const int id = source->GetID();
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_TRUE(boxes.Texts().empty()) << "a missing firmware file is not the user's business here";
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 1, id);
    ASSERT_EQ(2u, sensors.size());
    std::vector<std::wstring> names;
    for (const ZIVASensor* sensor : sensors)
        names.push_back(sensor->GetIDName());
    EXPECT_EQ((std::vector<std::wstring>{L"VP5", L"PRS"}), names);

    TimedRun(10.0, 0.1);
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    ASSERT_TRUE(Spin([this] { return !C().IsCollecting(); })) << "the controller's timer ends the run";
    const std::vector<double> times = Values(TimeColumn());
    const std::vector<double> volts = Values(ColumnOf(id, 1));
    const std::vector<double> pressures = Values(ColumnOf(id, 2));
    ASSERT_EQ(101u, times.size());
    ASSERT_EQ(101u, volts.size());
    ASSERT_EQ(101u, pressures.size());
    for (int k = 0; k < 101; ++k)
    {
        EXPECT_NEAR(0.1 * k, times[k], 1e-9) << k;
        EXPECT_NEAR(Volts(0, k), volts[k], 1e-9) << k;
        EXPECT_NEAR(51.7 * Volts(1, k), pressures[k], 1e-7) << k;
    }

    // Live readouts between runs.
    C().Message(275, nullptr);
    EXPECT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
    C().Message(276, nullptr);
    EXPECT_FALSE(C().AreLiveReadoutsRunning());

    // Saved and opened again: the same numbers.
    const std::wstring file = TemporaryFolder() + L"Road.tvrk";
    GDocument& document = *Brain().GetDocument();
    document.SetFileRef(GFileRef(file, 0));
    document.SetFileName(L"Road.tvrk");
    ASSERT_TRUE(document.DoSaveCurrentFile(0, false, nullptr, L"", true, true));
    {
        ScopedDialogDouble no(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
        const GFileRef ref(file, 0);
        ASSERT_TRUE(document.OpenFile(&ref, false, L"", true));
    }
    GMessenger::DeliverAllPendingMessages();
    bool found = false;
    GDataWorld* world = Brain().GetDataWorld();
    for (int columnID : world->GetColumnIDs())
    {
        GColumn* column = world->GetColumn(columnID);
        if (column && Values(column) == pressures)
            found = true;
    }
    EXPECT_TRUE(found) << "the pressures come back as they were";
}

// A long run ends on the user's Stop with the rows that came.
TEST_F(TarvikControllerRoad, StopEndsALongRunKeepingItsRows)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", "rtrecords=2000", "rtvalues=2", "rtpace=10"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    TimedRun(1000.0, 0.5 * 0.1);
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    ASSERT_TRUE(Spin([this] { return TimeColumn() && TimeColumn()->GetNumCells() >= 20; }));
    C().Message(271, nullptr);
    EXPECT_FALSE(C().IsCollecting());
    const size_t rows = Values(TimeColumn()).size();
    EXPECT_GE(rows, 20u);
    EXPECT_EQ(rows, Values(ColumnOf(source->GetID(), 1)).size());
    EXPECT_NE(nullptr, C().GetSourceByID(source->GetID(), false));
    EXPECT_TRUE(boxes.Texts().empty());
}

// The user switches the pressure sensor's units while a run collects: the
// worker converting its readings sees the old conversion or the new one,
// and the run goes on to its end with every row (a race that
// ThreadSanitizer reports when the conversion is not handed over whole).
TEST_F(TarvikControllerRoad, UnitsSwitchedDuringARunKeepItGoing)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", "rtrecords=2000", "rtvalues=2", "rtpace=10"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    ZIVASensor* pressure = C().GetSensorForChannelIndex(source->GetID(), 2);
    ASSERT_NE(nullptr, pressure);
    ASSERT_EQ(L"PRS", pressure->GetIDName());
    TimedRun(1000.0, 0.5 * 0.1);
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    std::size_t rows = 0;
    for (const wchar_t* units : {L"atm", L"mm Hg", L"kPa", L"psi"})
    {
        ASSERT_TRUE(Spin([&] { return TimeColumn() && TimeColumn()->GetNumCells() >= rows + 5; }));
        SUnitsChangeRequest request;
        request.sensor = pressure;
        request.currentUnits = pressure->GetCurrentUnits();
        request.newUnits = units;
        C().Message(327, &request);
        EXPECT_EQ(units, pressure->GetCurrentUnits());
        rows = TimeColumn()->GetNumCells();
    }
    ASSERT_TRUE(Spin([&] { return TimeColumn()->GetNumCells() >= rows + 5; }));
    C().Message(271, nullptr);
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_EQ(Values(TimeColumn()).size(), Values(ColumnOf(source->GetID(), 2)).size());
    EXPECT_TRUE(boxes.Texts().empty());
}

// Unplugged (the peer closes its end) or silent in the middle of a run: the
// run stops, the interface goes with one message to the user, and the rows
// that came stay in "Latest".
TEST_F(TarvikControllerRoad, AnUnpluggedOrSilentInterfaceStopsTheRunAndIsTold)
{
    for (const bool unplugged : {true, false})
    {
        SCOPED_TRACE(unplugged ? "unplugged" : "silent");
        ScopedMessageBoxLog boxes;
        // Unplugged: records keep coming until the peer goes. Silent: 30 of
        // the 101 records come, then nothing, on a line that stays up.
        TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", unplugged ? "rtrecords=2000" : "rtrecords=30",
                         "rtvalues=2", unplugged ? "rtpace=20" : "rtpace=2"});
        ZIVATarvikSource* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        const int id = source->GetID();
        TimedRun(10.0, 0.1);
        // The second run asks what becomes of the first run's rows: erased.
        if (!unplugged)
            WhenModalShows(
                [](QWidget* question)
                {
                    auto* erase = qobject_cast<QAbstractButton*>(
                        CWinDialogTemplate::FindControl(question, GCollectWarningDlg::kEraseID));
                    ASSERT_NE(nullptr, erase);
                    erase->click();
                });
        C().Message(271, nullptr);
        ASSERT_TRUE(C().IsCollecting());
        ASSERT_TRUE(Spin([this] { return TimeColumn() && TimeColumn()->GetNumCells() >= 10; }));
        if (unplugged)
            peer.End();
        const auto before = std::chrono::steady_clock::now();
        ASSERT_TRUE(Spin([&] { return SourceGone(id) && !C().IsCollecting(); }, 60));
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
        if (!unplugged)
        {
            EXPECT_GE(waited, 4000) << "silence is not taken for a loss at once";
        }
        Spin([&] { return !boxes.Texts().empty(); }, 10);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"stopped answering")) << boxes.Texts()[0];
        const std::vector<double> times = Values(TimeColumn());
        EXPECT_GE(times.size(), 10u) << "the rows that came stay";
        if (!unplugged)
        {
            EXPECT_EQ(30u, times.size());
        }
        bool kept = false;
        for (int columnID : Latest()->GetColumnIDs(true))
            if (GColumn* column = Latest()->GetColumn(columnID); column && !column->IsTimeColumn())
                kept = kept || (column->GetNumCells() == times.size() && column->GetNumCells() > 0 &&
                                std::abs(column->GetValueAt(0) - Volts(0, 0)) < 1e-9);
        EXPECT_TRUE(kept) << "the voltages stay with their times";
        // Spin once more: nothing further is said.
        Spin([] { return false; }, 1);
        EXPECT_EQ(1u, boxes.Texts().size());
    }
}

// The interface unplugged in the middle of a run that samples once a
// minute is noticed by its line's hang-up, at once: the run's silence limit
// (five minutes here) is not what ends it.
TEST_F(TarvikControllerRoad, AnUnpluggedInterfaceIsNoticedByItsHangUpNotItsSilence)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", "rtrecords=2000", "rtvalues=2", "rtpace=100"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    const int id = source->GetID();
    TimedRun(6000.0, 60.0);
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    ASSERT_TRUE(Spin([this] { return TimeColumn() && TimeColumn()->GetNumCells() >= 5; }));
    peer.End();
    ASSERT_TRUE(Spin([&] { return SourceGone(id) && !C().IsCollecting(); }, 60));
    Spin([&] { return !boxes.Texts().empty(); }, 10);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"stopped answering")) << boxes.Texts()[0];
    EXPECT_GE(Values(TimeColumn()).size(), 5u) << "the rows that came stay";
}

// A run that lasts longer than the silence limit (5 s here) is not taken for
// a lost interface while its records keep coming: each record renews the
// time of the last data. It takes the run's own 6 s: the limit is measured
// on the same real clock as the records' pace.
TEST_F(TarvikControllerRoad, ARunLongerThanTheSilenceLimitGoesOnWhileRecordsCome)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", "rtrecords=61", "rtvalues=2", "rtpace=100"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    const int id = source->GetID();
    TimedRun(6.0, 0.1);
    const auto start = std::chrono::steady_clock::now();
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    ASSERT_TRUE(Spin([this] { return !C().IsCollecting(); }));
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000))
        << "the records came within the limit: the run proves nothing";
    EXPECT_EQ(61u, Values(TimeColumn()).size());
    EXPECT_EQ(61u, Values(ColumnOf(id, 1)).size());
    EXPECT_FALSE(SourceGone(id));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// An interface below the required firmware: collection works, the live
// readouts stay off, and the user is told why once per connection.
TEST_F(TarvikControllerRoad, OldFirmwareKeepsLiveReadoutsOffAndSaysWhyOnce)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.05", "rtrecords=11", "rtvalues=2", "rtpace=2"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(source->NeedsFirmwareUpdate());
    C().Message(275, nullptr);
    C().Message(275, nullptr);
    Spin([] { return false; }, 1);
    EXPECT_FALSE(C().AreLiveReadoutsRunning());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"6.05")) << boxes.Texts()[0];
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"live readouts")) << boxes.Texts()[0];

    TimedRun(1.0, 0.1);
    C().Message(271, nullptr);
    ASSERT_TRUE(Spin([this] { return !C().IsCollecting(); }));
    EXPECT_EQ(11u, Values(TimeColumn()).size());
    EXPECT_EQ(1u, boxes.Texts().size());
}

// The notice is the connection's: the same interface removed and connected
// again is a new connection, told again once; a second interface below the
// version is told of on its own.
TEST_F(TarvikControllerRoad, OldFirmwareIsToldOncePerConnection)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.05"});
    TarvikPeer other({"good", kTwoSensors, "firmware=6.04"});
    const auto readoutsAsked = [this]
    {
        C().Message(275, nullptr);
        C().Message(275, nullptr);
        GMessenger::DeliverAllPendingMessages();
    };
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    readoutsAsked();
    ASSERT_EQ(1u, boxes.Texts().size());

    C().RemoveInterface(source->GetID());
    GMessenger::DeliverAllPendingMessages();
    source = Connect(peer);
    ASSERT_NE(nullptr, source);
    readoutsAsked();
    ASSERT_EQ(2u, boxes.Texts().size()) << "connected again, it is told again";
    EXPECT_EQ(boxes.Texts()[0], boxes.Texts()[1]);

    ZIVATarvikSource* second = Connect(other);
    ASSERT_NE(nullptr, second);
    readoutsAsked();
    ASSERT_EQ(3u, boxes.Texts().size()) << "only the new connection is told";
    EXPECT_NE(std::wstring::npos, boxes.Texts()[2].find(L"6.04")) << boxes.Texts()[2];
}

// A one-point calibration from the Calibrate command: the sensor's live
// reading is kept against the value the user types, and the calibration
// keeps the slope the sensor had (an earlier calibration's, not the
// catalogue's), moving only its offset.
TEST_F(TarvikControllerRoad, AOnePointCalibrationKeepsTheSensorsSlope)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", "ids=12:0:0:0:0:0", "firmware=6.07", "live=2.5", "every=10"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), 1);
    ASSERT_NE(nullptr, sensor);
    SCalibrationRecord earlier;
    ASSERT_TRUE(sensor->GetCurrentCalibrationRecord(&earlier));
    ASSERT_EQ(2u, earlier.coefficients.size());
    earlier.coefficients = {0.5, 3.0};
    ASSERT_NE(earlier.coefficients, sensor->GetSensorMapRecord().calibrations.front().coefficients)
        << "the catalogue's slope would hide the fault";
    sensor->SetCurrentCalibration(earlier);

    bool shown = false;
    double raw = std::nan("");
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* sheet = dynamic_cast<CWinCalibrateMultiDlg*>(modal);
            ASSERT_NE(nullptr, sheet);
            shown = true;
            sheet->SetActivePage(1);
            QWidget* page = sheet->GetPage(1);
            const auto click = [page](int id)
            {
                auto* button = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(page, id));
                ASSERT_NE(nullptr, button) << id;
                button->click();
            };
            click(GCalibrateLivePanel::kOnePointID);
            click(GCalibrateLivePanel::kCalibrateNowID);
            // The reading shows once the interface's live records come.
            auto* edit = qobject_cast<QLineEdit*>(
                CWinDialogTemplate::FindControl(page, GCalibrateLivePanel::kEditIDs[0]));
            ASSERT_NE(nullptr, edit);
            GCalibrateLivePanel& panel = sheet->GetLivePage()->GetPanel();
            ASSERT_TRUE(Spin(
                [&]
                {
                    panel.OnTimer();
                    for (const SLiveReadoutValue& value : source->GetLiveReadoutRecords())
                        if (value.channel == 1 && std::isfinite(value.secondaryValue))
                            raw = value.secondaryValue;
                    return std::isfinite(raw);
                },
                20));
            edit->setText(QStringLiteral("10"));
            Q_EMIT edit->textEdited(edit->text());
            click(GCalibrateLivePanel::kKeepIDs[0]);
            sheet->GetButton(1)->click();
        });
    SSourceChannel channel;
    channel.sourceID = source->GetID();
    channel.channel = 1;
    C().Message(331, &channel);
    ASSERT_TRUE(shown);
    const std::vector<double> made = sensor->GetCalibrationCoefficients();
    ASSERT_EQ(2u, made.size());
    EXPECT_DOUBLE_EQ(3.0, made[1]) << "the slope stays";
    EXPECT_DOUBLE_EQ(10.0 - 3.0 * raw, made[0]) << "the line goes through the kept reading";
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// The Tarvik's minimum period raises a period below it, and a fast run is
// limited to the points its memory holds.
TEST_F(TarvikControllerRoad, ThePeriodIsRaisedToTheTarviksMinimumAndAFastRunIsLimited)
{
    TarvikPeer peer({"good", "ids=12:0:0:0:0:0", "firmware=6.07"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    // One analog sensor over 10 s: 10 / 12287 s becomes 0.0009 s.
    TimedRun(10.0, 0.00001);
    const GCollectionRecord defaults;
    EXPECT_NEAR(0.0009, source->ClampPeriodToMinimum(&Record(), &defaults), 1e-12);
    EXPECT_EQ(11112, source->GetNumSamplesToCollect());
    EXPECT_TRUE(source->IsFastPeriod(0.0009, &Record()));
    EXPECT_FALSE(source->IsFastPeriod(0.004, &Record()));
    EXPECT_EQ(12287, source->GetMaxFastSampleCount());
    // A period above the minimum stays.
    TimedRun(10.0, 0.1);
    EXPECT_EQ(0.1, source->ClampPeriodToMinimum(&Record(), &defaults));
    EXPECT_EQ(101, source->GetNumSamplesToCollect());
}
} // namespace

namespace
{
// Every sensor the catalogue names for the auto-IDs an interface reports is
// placed on its channel by the automatic set-up: analog channels 1 to 4,
// digital channels 5 and 6.
TEST_F(TarvikControllerRoad, TheAutomaticSetUpPlacesEveryCatalogueSensorByItsAutoID)
{
    struct Case
    {
        const char* ids;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"ids=1:2:3:4:3:4", {L"TCPL", L"STS", L"SFT", L"CUR", L"RAD", L"QPG"}},
        {"ids=5:6:7:8:5:6", {L"MAG", L"SND", L"PH", L"CO2", L"RMS", L"QDC"}},
        {"ids=9:11:23:24:7:8", {L"O2", L"CON", L"DO", L"ACC", L"RM", L"SRM"}},
        {"ids=26:17:18:20:2:0", {L"ACC25", L"HRM", L"EHR", L"FRC", L"MD", L""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ids);
        ScopedMessageBoxLog boxes;
        TarvikPeer peer({"good", c.ids, "firmware=6.07"});
        ZIVATarvikSource* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        std::vector<ZIVASensor*> sensors;
        C().GetSensorPtrVector(sensors, 0, source->GetID());
        std::vector<std::wstring> placed(6);
        for (const ZIVASensor* sensor : sensors)
            if (sensor->GetChannelIndex() >= 1 && sensor->GetChannelIndex() <= 6)
                placed[static_cast<size_t>(sensor->GetChannelIndex() - 1)] = sensor->GetIDName();
        EXPECT_EQ(c.expected, placed);
        C().RemoveInterface(source->GetID());
        GMessenger::DeliverAllPendingMessages();
    }
}
} // namespace

namespace
{
// A serial Tarvik stays connected through the computer's sleep; one that was
// unplugged meanwhile is found out when the live readouts start again after
// waking: it goes, and the user is told once.
TEST_F(TarvikControllerRoad, ATarvikUnpluggedDuringSleepIsToldAfterWaking)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    const int id = source->GetID();
    C().Message(275, nullptr);
    ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));

    C().HandleSleepDemand();
    EXPECT_FALSE(C().AreLiveReadoutsRunning());
    EXPECT_FALSE(SourceGone(id)) << "a serial interface is kept through sleep";
    peer.End();
    C().HandleWakeup();
    ASSERT_TRUE(Spin([&] { return SourceGone(id); }, 30));
    Spin([&] { return !boxes.Texts().empty(); }, 10);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"stopped answering")) << boxes.Texts()[0];
    EXPECT_FALSE(C().AreLiveReadoutsRunning());
}
} // namespace

// Closing the program after a serial interface's line went (unplugged while
// its live readouts ran, before the controller heard of it): the source
// whose write failed is not written to again, so the closing sends nothing
// more down the dead line.
TEST_F(TarvikControllerRoad, ClosingAfterTheLineWentWritesToItNoMore)
{
    TarvikPeer peer({"good", kTwoSensors, "firmware=6.07", "rtrecords=100000", "rtvalues=2", "rtpace=20"});
    ZIVATarvikSource* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    C().Message(275, nullptr);
    ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
    std::wostringstream traces;
    GUtils::SetDebugDumpStream(&traces);
    peer.End();
    DeleteBrain();
    GUtils::SetDebugDumpStream(nullptr);
    const std::wstring text = traces.str();
    std::size_t failedWrites = 0;
    for (std::size_t at = text.find(L"Write timeout?"); at != std::wstring::npos;
         at = text.find(L"Write timeout?", at + 1))
        ++failedWrites;
    EXPECT_LE(failedWrites, 1u) << text.substr(0, 4000);
}
