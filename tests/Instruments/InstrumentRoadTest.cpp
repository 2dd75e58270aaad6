// A Watts up? meter and an Ohaus balance taken through the real acquisition
// controller as a user's commands take them: connected from the interface
// menu's entry, a timed run started with Collect and run by the
// controller's own timer in the event loop, live readouts, Zero and Change
// Units; and the same with the instrument falling silent on a line that
// stays open, as a pulled cable leaves it. The instruments are the
// simulated ones of tests/peers on pseudo-terminals.
#include "BalanceFixture.h"
#include "WattsUpFixture.h"

#include "ModalDialogs.h"
#include "ScopedFastClock.h"

#include "CWinDialogTemplate.h"
#include "GCollectWarningDlg.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDynamicMenus.h"
#include "SCalibrationRecord.h"
#include "ZIVACollectHandlerWattsUp.h"
#include "ZIVASensor.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace
{
using balance_test::BalancePeer;
using balance_test::TestBalance;
using wattsup_test::MeterPeer;
using wattsup_test::TestMeter;

// The connection table's rows of a balance on a serial port and of a meter
// on an FTDI adapter.
const unsigned kSerialBalanceRow = 1;
const unsigned kMeterRow = 16;

// The real controller; the server makes the sources of the instrument
// tests, whose pauses end once their instrument has answered.
class Server : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == ZIVAOhausScoutProSource::kSourceType)
            return new TestBalance(parent);
        if (type == ZIVAWattsUpSource::kSourceType)
            return new TestMeter(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

struct Factory : GTopLevelObjectFactory
{
    GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override { return new Server(&brain); }
};

class InstrumentRoad : public BrainFixture
{
protected:
    InstrumentRoad()
    {
        MakeBrain(Factory());
        // The transports and the run time themselves by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        // The program's start: a new experiment.
        Brain().Message(142, nullptr);
        GMessenger::DeliverAllPendingMessages();
    }
    ~InstrumentRoad() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    ZIVABrain& C() { return *Brain().GetDUDBrainPtr(); }

    // Runs the event loop (the controller's timers) and delivers the queued
    // messages as the heartbeat does, until done or the time is up.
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

    // The interface menu's entry for the port, then what it leads to.
    template <class Source> Source* Connect(const std::wstring& port, unsigned row)
    {
        const int id = C().AddOnlineSource(port, row);
        EXPECT_NE(0, id);
        Spin([] { return !GMessenger::IsMessagePending(302); }, 10);
        GMessenger::DeliverAllPendingMessages();
        return dynamic_cast<Source*>(C().GetSourceByID(id, false));
    }
    // A timed run as the collection settings dialog sets it.
    void TimedRun(double length, double interval)
    {
        GCollectionRecord& record = *C().GetCollectionRecord(true);
        record.SetCollectMode(0);
        record.SetTriggerEnabled(false);
        record.SetSampleAtZero(true);
        record.SetOversampling(false);
        record.SetDuration(length);
        record.SetDeltaT(interval);
        record.UpdateNumSamples();
    }
    GDataSet* Latest() { return C().GetLatestDataSetPtr(); }
    GColumn* ColumnOf(const ZIVASensor* sensor)
    {
        return sensor ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()))
                      : nullptr;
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
    bool SourceGone(int id) { return C().GetSourceByID(id, false) == nullptr; }
    // The latest run's column that is not its time.
    GColumn* MassColumn()
    {
        GDataSet* latest = Latest();
        for (int columnID : latest ? latest->GetColumnIDs(true) : std::vector<int>())
            if (GColumn* column = latest->GetColumn(columnID); column && !column->IsTimeColumn())
                return column;
        return nullptr;
    }
    // The description the user knows an instrument on the port by.
    static std::wstring Described(const wchar_t* typeKey, const std::wstring& port)
    {
        return GTextUtils::GetStringByKey(typeKey) + L": " + port;
    }
};
} // namespace

// A meter that falls silent, or whose reports come one field short, in the
// middle of a run: five report intervals later the run stops, the user is
// told once which meter stopped answering, by its port, and the rows that
// came stay with their times.
TEST_F(InstrumentRoad, AMeterThatStopsReportingStopsTheRunAndIsTold)
{
    for (const bool silent : {true, false})
    {
        SCOPED_TRACE(silent ? "silent" : "short reports");
        ScopedMessageBoxLog boxes;
        // The meter's second is 100 ms: a report every 100 ms, each a row
        // of the run's one-second interval.
        MeterPeer peer({"tick=100"});
        TestMeter* meter = Connect<TestMeter>(peer.Name(), kMeterRow);
        ASSERT_NE(nullptr, meter);
        const int id = meter->GetID();
        meter->SetUpCollectionForBuiltInSensor();
        ZIVASensor* watts = C().GetSensorForChannelIndex(id, 1);
        ASSERT_NE(nullptr, watts);
        // The column stays with the run when the sensor goes.
        const int wattsColumn = watts->GetPrimaryColumnID();
        TimedRun(600.0, 1.0);
        // The second run asks what becomes of the first run's rows: erased.
        if (!silent)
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
        ASSERT_TRUE(Spin([this] { return TimeColumn() && TimeColumn()->GetNumCells() >= 8; }));
        if (silent)
            peer.Silence();
        else
            peer.ShortenReports();
        const std::size_t rowsBefore = TimeColumn()->GetNumCells();
        const auto before = std::chrono::steady_clock::now();
        ASSERT_TRUE(Spin([&] { return SourceGone(id) && !C().IsCollecting(); }, 30));
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
        EXPECT_GE(waited, 4000) << "five intervals of one second go by first";
        Spin([&] { return !boxes.Texts().empty(); }, 10);
        ASSERT_EQ(1u, boxes.Texts().size());
        const std::wstring expected = GTextUtils::ReplaceAll(
            GTextUtils::GetStringByKey(L"ZUZI_INTERFACE_STOPPED_ANSWERING_COLLECTING"), L"%SOURCE%",
            Described(L"ZUZI_TYPE_NAME_SOURCE_DUD_WATTSUP", peer.Name()));
        EXPECT_EQ(expected, boxes.Texts()[0]);

        // The rows stay: one a second, the watts of each report (100 W and
        // one more each report).
        const std::vector<double> times = Values(TimeColumn());
        const std::vector<double> values =
            Values(dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(wattsColumn)));
        ASSERT_GE(times.size(), 8u);
        ASSERT_EQ(times.size(), values.size());
        // Nothing but the reports on their way as the meter changed.
        EXPECT_LE(times.size(), rowsBefore + 2) << "no row after the meter stopped reporting";
        for (std::size_t k = 1; k < times.size(); ++k)
        {
            EXPECT_NEAR(1.0, times[k] - times[k - 1], 1e-9) << k;
            EXPECT_NEAR(1.0, values[k] - values[k - 1], 1e-9) << k;
        }
        Spin([] { return false; }, 1);
        EXPECT_EQ(1u, boxes.Texts().size()) << "nothing further is said";
    }
}

// A balance on a serial port whose cable is pulled in the middle of a run
// (its line stays open and says nothing): after a few readings without an
// answer the run stops, the user is told once which balance stopped
// answering, and the masses read stay with their times; between runs the
// balance goes the same way, its window's last mass with it.
TEST_F(InstrumentRoad, ABalanceThatFallsSilentStopsTheRunOrTheReadoutsAndIsTold)
{
    for (const bool collecting : {true, false})
    {
        SCOPED_TRACE(collecting ? "collecting" : "live readouts");
        ScopedMessageBoxLog boxes;
        BalancePeer peer({"scout"});
        TestBalance* balance = Connect<TestBalance>(peer.Name(), kSerialBalanceRow);
        ASSERT_NE(nullptr, balance);
        const int id = balance->GetID();
        ZIVASensor* mass = C().GetSensorForChannelIndex(id, 1);
        ASSERT_NE(nullptr, mass);
        if (collecting)
        {
            // The second run asks what becomes of the first run's rows.
            WhenModalShows(
                [](QWidget* question)
                {
                    if (auto* erase = qobject_cast<QAbstractButton*>(
                            CWinDialogTemplate::FindControl(question, GCollectWarningDlg::kEraseID)))
                        erase->click();
                });
            TimedRun(600.0, 1.0);
            C().Message(271, nullptr);
            ASSERT_TRUE(C().IsCollecting());
            ASSERT_TRUE(Spin([this] { return TimeColumn() && TimeColumn()->GetNumCells() >= 3; }));
        }
        else
        {
            C().Message(275, nullptr);
            ASSERT_TRUE(Spin([&] { return ColumnOf(mass) && ColumnOf(mass)->GetLatestValue() == 12.345; }));
        }
        peer.Silence();
        ASSERT_TRUE(peer.WaitForLine("silent"));
        ASSERT_TRUE(Spin([&] { return SourceGone(id) && !C().IsCollecting(); }, 60));
        Spin([&] { return !boxes.Texts().empty(); }, 10);
        ASSERT_EQ(1u, boxes.Texts().size());
        const std::wstring expected = GTextUtils::ReplaceAll(
            GTextUtils::GetStringByKey(collecting ? L"ZUZI_INTERFACE_STOPPED_ANSWERING_COLLECTING"
                                                  : L"ZUZI_INTERFACE_STOPPED_ANSWERING"),
            L"%SOURCE%", Described(L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO", peer.Name()));
        EXPECT_EQ(expected, boxes.Texts()[0]);
        if (collecting)
        {
            // The rows that came stay, the masses read, and they end at the
            // last one: the readings that went unanswered leave no row.
            const std::vector<double> masses = Values(MassColumn());
            const std::vector<double> times = Values(TimeColumn());
            ASSERT_GE(times.size(), 3u);
            ASSERT_EQ(times.size(), masses.size());
            EXPECT_EQ(masses.size(), static_cast<std::size_t>(std::count(masses.begin(), masses.end(), 12.345)))
                << "every row holds a mass";
            for (std::size_t k = 1; k < times.size(); ++k)
                EXPECT_NEAR(1.0, times[k] - times[k - 1], 1e-9) << k;
        }
        Spin([] { return false; }, 1);
        EXPECT_EQ(1u, boxes.Texts().size()) << "nothing further is said";
        C().Message(276, nullptr);
    }
}

// A meter that goes on reporting runs on past five report intervals: each
// report renews the silence clock, and the run ends only when the user
// stops it. The tick runs ten times faster than real time, so that the
// meter's second (100 ms here) is a second of the run.
TEST_F(InstrumentRoad, AMeterThatGoesOnReportingRunsOnPastItsSilenceLimit)
{
    ScopedMessageBoxLog boxes;
    const ScopedFastClock clock(10);
    MeterPeer peer({"tick=100"});
    TestMeter* meter = Connect<TestMeter>(peer.Name(), kMeterRow);
    ASSERT_NE(nullptr, meter);
    const int id = meter->GetID();
    meter->SetUpCollectionForBuiltInSensor();
    TimedRun(600.0, 1.0);
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    const std::uint32_t started = GTimeUtils::GetMilliseconds();
    const std::uint32_t twiceTheLimit = 2 * ZIVACollectHandlerWattsUp::kSilentIntervals * 1000;
    ASSERT_TRUE(Spin([&] { return GTimeUtils::GetMilliseconds() - started > twiceTheLimit || !C().IsCollecting(); }, 20));
    EXPECT_TRUE(C().IsCollecting()) << "the run goes on while the meter reports";
    EXPECT_FALSE(SourceGone(id));
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_NE(nullptr, TimeColumn());
    EXPECT_GE(TimeColumn()->GetNumCells(), ZIVACollectHandlerWattsUp::kSilentIntervals + 2);
    C().Message(271, nullptr);
    EXPECT_FALSE(C().IsCollecting());
}

// A balance that misses a reading now and then and answers the next runs on
// however many it misses in all: the row of a missed reading keeps its
// place, without a mass, between the masses before and after it. The run's
// times show the places its half-second interval needs. The tick runs four
// times faster than real time.
TEST_F(InstrumentRoad, ABalanceThatMissesAReadingNowAndThenRunsOnWithARowWithoutAMassThere)
{
    ScopedMessageBoxLog boxes;
    const ScopedFastClock clock(4);
    // Every third reading unanswered.
    BalancePeer peer({"scout", "miss=3"});
    TestBalance* balance = Connect<TestBalance>(peer.Name(), kSerialBalanceRow);
    ASSERT_NE(nullptr, balance);
    const int id = balance->GetID();
    // A row every half second, set as another program sets it through the
    // data service: no dialog has fitted the time column to it.
    TimedRun(600.0, 0.5);
    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    const std::size_t wanted = 3 * (ZIVAOhausScoutProSource::kSilentQueries + 2);
    ASSERT_TRUE(Spin([&] { return !C().IsCollecting() || (TimeColumn() && TimeColumn()->GetNumCells() >= wanted); }));
    EXPECT_TRUE(C().IsCollecting()) << "single misses never add up to a silence";
    EXPECT_FALSE(SourceGone(id));
    C().Message(271, nullptr);
    Spin([] { return false; }, 1);
    EXPECT_TRUE(boxes.Texts().empty());

    const std::vector<double> masses = Values(MassColumn());
    const std::vector<double> times = Values(TimeColumn());
    ASSERT_GE(times.size(), wanted);
    ASSERT_EQ(times.size(), masses.size());
    std::size_t missed = 0;
    for (std::size_t k = 0; k < masses.size(); ++k)
    {
        EXPECT_NEAR(0.5 * static_cast<double>(k), times[k], 1e-9) << k;
        if (std::isnan(masses[k]))
        {
            ++missed;
            EXPECT_TRUE(k > 0 && k + 1 < masses.size() && masses[k - 1] == 12.345 && masses[k + 1] == 12.345)
                << "row " << k << " lies between two masses";
        }
        else
            EXPECT_EQ(12.345, masses[k]) << k;
    }
    EXPECT_GE(missed, static_cast<std::size_t>(ZIVAOhausScoutProSource::kSilentQueries));
    EXPECT_EQ(L"0.5", TimeColumn()->GetValueString(1)) << "the time column shows the interval's places";
    EXPECT_EQ(L"1.5", TimeColumn()->GetValueString(3));
}

// A balance that answers a reading with its error, with what holds no
// reading, or not at all, is not stepped through its units when it is
// connected: it is added with its sensor, whose unit is asked for once, with
// one reading, and the user is told once what the balance answered.
TEST_F(InstrumentRoad, ABalanceThatAnswersReadingsWithAnErrorGarbageOrNothingIsAskedForItsUnitOnce)
{
    const struct
    {
        const char* option;
        const wchar_t* message;
    } cases[] = {{"error", L"ZUZI_OHAUS_UNIT_ERROR_MESSAGE"},
                 {"quiet", L"ZUZI_OHAUS_UNIT_NO_ANSWER_MESSAGE"},
                 // What a balance on another line setting sends: bytes that
                 // hold no reading, a digit among them.
                 {"line=\x9e\xdbG4rb\xa7ge k", L"ZUZI_OHAUS_UNIT_UNREADABLE_MESSAGE"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        ScopedMessageBoxLog boxes;
        BalancePeer peer({"scout", c.option, "units=g,kg,oz"});
        TestBalance* balance = Connect<TestBalance>(peer.Name(), kSerialBalanceRow);
        ASSERT_NE(nullptr, balance);
        C().Message(276, nullptr);
        ASSERT_NE(nullptr, C().GetSensorForChannelIndex(balance->GetID(), 1));
        const std::vector<std::string> received = peer.Received();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ("V", received.front());
        EXPECT_EQ(received.end(), std::find_if(received.begin(), received.end(),
                                               [](const std::string& command) { return command.back() == 'M'; }))
            << "no unit command";
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(GTextUtils::GetStringByKey(c.message), boxes.Texts()[0]);
        C().DestroyDUDSource(balance->GetID(), true);
    }
}

// Zero tares the balance, and the user may show its masses in every unit
// the balance reports: Change Units converts what it reads, and a
// calibration of another unit steps the balance to that unit, whose
// readings then stand as they come.
TEST_F(InstrumentRoad, TheBalanceIsZeroedAndShowsItsMassesInTheUnitsChosen)
{
    ScopedMessageBoxLog boxes;
    BalancePeer peer({"scout", "tare", "convert", "units=g,kg,oz,lb,ct"});
    TestBalance* balance = Connect<TestBalance>(peer.Name(), kSerialBalanceRow);
    ASSERT_NE(nullptr, balance);
    // The test reads the balance itself.
    C().Message(276, nullptr);
    const int id = balance->GetID();
    ZIVASensor* mass = C().GetSensorForChannelIndex(id, 1);
    ASSERT_NE(nullptr, mass);
    const auto shown = [&]
    {
        double read = std::nan("");
        EXPECT_TRUE(balance->QueryForLiveData(1, &read));
        return mass->CalibrateValue(read);
    };
    EXPECT_EQ(12.345, shown());

    // The menus offer Zero and Change Units for the balance.
    bool zeroable = false;
    C().Message(353, &zeroable);
    EXPECT_TRUE(zeroable);
    const std::vector<std::wstring> entries = GDynamicMenus::GetChangeUnitsSubMenuItems();
    const auto entry = std::find(entries.begin(), entries.end(), mass->GetPrependedName(true, false));
    ASSERT_NE(entries.end(), entry) << "Change Units lists the balance";
    int current = -1;
    const std::vector<std::wstring> units = GDynamicMenus::GetUnitsForSubMenuItem(*entry, &current);
    EXPECT_EQ((std::vector<std::wstring>{L"g", L"kg", L"oz", L"lb", L"ct", L"N"}), units);
    EXPECT_EQ(0, current);

    // Change Units: kilograms, then newtons (the weight of the mass under
    // standard gravity), converted from the grams the balance reports.
    const struct
    {
        int choice;
        const wchar_t* units;
        double value;
    } changes[] = {{1, L"kg", 0.012345},
                   {2, L"oz", 12.345 / 28.349523125},
                   {3, L"lb", 12.345 / 453.59237},
                   {4, L"ct", 12.345 * 5},
                   {5, L"N", 0.012345 * 9.80665},
                   {0, L"g", 12.345}};
    for (const auto& change : changes)
    {
        GDynamicMenus::HandleChangeUnitsMenu(*entry, change.choice);
        EXPECT_EQ(change.units, mass->GetCurrentUnits());
        EXPECT_NEAR(change.value, shown(), 1e-12) << change.units;
    }
    std::vector<std::string> received = peer.Received();
    EXPECT_EQ(received.end(), std::find_if(received.begin(), received.end(),
                                           [](const std::string& command) { return command.back() == 'M'; }))
        << "the balance stays in grams";

    // The calibration in ounces: the balance is stepped to ounces, its
    // second unit, and its readings are ounces as they come.
    SCalibrationRecord ounces;
    for (const SCalibrationRecord& record : mass->GetSensorMapRecord().calibrations)
        if (record.units == L"oz")
            ounces = record;
    ASSERT_EQ(L"oz", ounces.units);
    mass->ChangeCalibration(ounces, true, false);
    received = peer.Received();
    EXPECT_NE(received.end(), std::find(received.begin(), received.end(), "1M"));
    EXPECT_NEAR(12.345 / 28.349523125, shown(), 1e-5) << "as the balance prints it, to five decimals";

    // Zero: the balance tares; its readings start from 0.
    C().Message(363, nullptr);
    received = peer.Received();
    EXPECT_NE(received.end(), std::find(received.begin(), received.end(), "T"));
    EXPECT_EQ(0.0, shown());
    EXPECT_TRUE(boxes.Texts().empty());
}
