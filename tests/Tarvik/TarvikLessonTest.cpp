// A lesson with a Tarvik, as a teacher takes it through the main frame's
// commands, the real acquisition controller and a simulated Tarvik on a
// pseudo-terminal: the interface connected from Experiment > Connect
// Interface with nothing plugged in, two sensors plugged in later and laid
// out on the page, an averaged run that starts at time zero, the units of
// the pressure changed in everything that shows them, and the interface
// connected again at the next start. Also what the teacher meets beside
// the road: an interface too old for live readouts unplugged while idle,
// and the live readouts giving way at once when a dialog needs the
// interface.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "ScopedDeviceListing.h"
#include "TarvikPeer.h"

#include "CWinDataCollectMultiDlg.h"
#include "CWinChildView.h"
#include "CWinDialogTemplate.h"
#include "CWinMainFrame.h"
#include "CWinSmartPropertyPage.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataIntegral.h"
#include "GUITable.h"
#include "GUIText.h"
#include "SUnitsChangeRequest.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVATarvikSource.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
const int kTarvikType = 32;
const int kGraphType = 70;
const int kTableType = 73;
// The first entry of Experiment > Connect Interface > Tarvik.
const int kFirstTarvikPortCommand = 3866;
// The auto-IDs the channels report once the sensors are plugged in: a
// stainless-steel temperature probe on channel 1, a gas pressure sensor on
// channel 2.
const char* const kPluggedSensors = "plugged=2:13:0:0:0:0";
const char* const kNothingPlugged = "ids=0:0:0:0:0:0";
const double kKilopascalsPerVolt = 51.7;
const double kKilopascalsPerAtmosphere = 101.325;

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

class TarvikLesson : public BrainFixture
{
protected:
    TarvikLesson()
    {
        // No pause after a command on the serial line: the tests stay quick.
        SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
        StartProgram();
    }
    ~TarvikLesson() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    // The program starts: its brain, its menus, a new experiment.
    void StartProgram()
    {
        MakeBrain();
        // The transports and the runs time themselves by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        EXPECT_EQ(0, mFrame->OnCreate());
        Brain().Message(142, nullptr);
        GMessenger::DeliverAllPendingMessages();
    }
    // File > Quit as the frame runs it, the quit message the frame would
    // get kept from it (it would end the test's brain and frame).
    void Quit()
    {
        Brain().DoQuit();
        QCoreApplication::removePostedEvents(mFrame.get());
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    ZIVABrain& C() { return *Brain().GetDUDBrainPtr(); }
    GDocument& Document() { return *Brain().GetDocument(); }
    GPage& Page() { return *Document().GetCurrentPage(); }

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
    void Command(const wchar_t* code) { mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(code), -1); }

    // Experiment > Connect Interface > Tarvik > the peer's port, and the
    // automatic set-up that follows.
    ZIVATarvikSource* ConnectFromMenu(const TarvikPeer& peer)
    {
        mListing.AddSerialPort(GTextUtils::ConvertWideToNarrow(peer.Port().GetLocation()));
        const std::vector<std::wstring> ports = CWinMainFrame::UnusedPortsOf(kTarvikType);
        const auto found = std::find(ports.begin(), ports.end(), Named(peer));
        EXPECT_NE(ports.end(), found);
        if (found == ports.end())
            return nullptr;
        mFrame->OnCommand(kFirstTarvikPortCommand + static_cast<int>(found - ports.begin()));
        Spin([] { return !GMessenger::IsMessagePending(302); }, 10);
        GMessenger::DeliverAllPendingMessages();
        return Tarvik();
    }
    // The port as the Tarvik list names it: the node without "/dev/".
    static std::wstring Named(const TarvikPeer& peer)
    {
        std::wstring name = peer.Port().GetLocation();
        return name.rfind(L"/dev/", 0) == 0 ? name.substr(5) : name;
    }
    ZIVATarvikSource* Tarvik()
    {
        std::vector<int> ids;
        C().GetDUDSourceIDs(ids, kTarvikType);
        return ids.empty() ? nullptr : dynamic_cast<ZIVATarvikSource*>(C().GetSourceByID(ids.front(), false));
    }
    std::vector<std::wstring> SensorsOf(const ZIVATarvikSource& source)
    {
        std::vector<ZIVASensor*> sensors;
        C().GetSensorPtrVector(sensors, 1, source.GetID());
        std::vector<std::wstring> names;
        for (const ZIVASensor* sensor : sensors)
            names.push_back(sensor->GetIDName());
        return names;
    }
    // The texts of the page's text objects.
    std::vector<std::wstring> PageTexts()
    {
        std::vector<std::wstring> texts;
        for (int id : Page().GetChildIDVector())
            if (const auto* text = dynamic_cast<GUIText*>(Page().GetChildPtrFromID(id)))
                texts.push_back(text->GetText());
        return texts;
    }
    template <typename Object> std::vector<Object*> PageObjects(int type)
    {
        std::vector<Object*> objects;
        for (int id : Page().GetObjectIDsOfType(type))
            if (auto* object = dynamic_cast<Object*>(Page().GetChildPtrFromID(id)))
                objects.push_back(object);
        return objects;
    }
    GColumn* ColumnOf(int sourceID, int channel)
    {
        GDataSet* latest = C().GetLatestDataSetPtr();
        return latest ? latest->GetColumn(C().GetColumnIDForChannel(sourceID, channel)) : nullptr;
    }
    GColumn* TimeColumn()
    {
        GDataSet* latest = C().GetLatestDataSetPtr();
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

    // The lesson's Tarvik: nothing plugged in until Plug; its run 1 s at 20
    // points a second, averaged: the lone first reading, then 20 points of
    // five readings each, one reading every 0.01 s.
    static std::vector<std::string> LessonPeer()
    {
        return {"good", "firmware=6.07", kNothingPlugged, kPluggedSensors, "rtrecords=101", "rtvalues=2", "rtpace=1"};
    }
    static constexpr int kPoints = 21;
    static constexpr int kReadings = 5;

    // The sensors plugged in while the live readouts run, and the page laid
    // out for them.
    void PlugInTheSensors(const TarvikPeer& peer, const ZIVATarvikSource& source)
    {
        ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
        peer.Plug();
        ASSERT_TRUE(Spin([&] { return SensorsOf(source).size() == 2; }));
        ASSERT_TRUE(Spin([this] { return !PageObjects<GUITable>(kTableType).empty(); }, 10));
        Spin([] { return false; }, 1);
    }
    GUIGraphCartesian* PressureGraph(const GColumn& pressure)
    {
        for (GUIGraphCartesian* graph : PageObjects<GUIGraphCartesian>(kGraphType))
            if (graph->IsColumnPlotted(pressure.GetID()))
                return graph;
        return nullptr;
    }
    // Experiment > Data Collection: 1 s at 20 per second, averaged; then
    // Collect, until the run's end.
    void CollectAveraged()
    {
        WhenModalShows(
            [](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinDataCollectMultiDlg*>(modal);
                ASSERT_NE(nullptr, sheet);
                QWidget* page = sheet->GetPage(0);
                ASSERT_NE(nullptr, page);
                for (const auto& [id, text] :
                     {std::pair{1816, QStringLiteral("1")}, std::pair{1823, QStringLiteral("20")}})
                {
                    auto* edit = qobject_cast<QLineEdit*>(CWinDialogTemplate::FindControl(page, id));
                    ASSERT_NE(nullptr, edit) << id;
                    edit->setText(text);
                    Q_EMIT edit->textEdited(text);
                }
                auto* oversample = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(page, 1819));
                ASSERT_NE(nullptr, oversample);
                if (!oversample->isChecked())
                    oversample->click();
                sheet->GetButton(1)->click();
            });
        Command(L"xCfg");
        Command(L"Coll");
        ASSERT_TRUE(C().IsCollecting());
        ASSERT_TRUE(Spin([this] { return !C().IsCollecting(); }));
        Spin([] { return false; }, 1);
    }
    // Analyze > Linear Fit and Analyze > Integral on the pressure's graph.
    void FitAndIntegrate(const GColumn& pressure, GUIHelperDataCurveFit** fit, GUIHelperDataIntegral** integral)
    {
        GUIGraphCartesian* graph = PressureGraph(pressure);
        ASSERT_NE(nullptr, graph);
        Page().SelectAll(false);
        Page().SelectObjectsByID({graph->GetID()});
        Command(L"LnFt");
        Command(L"Intg");
        Spin([] { return false; }, 1);
        for (int id : graph->GetDeepSubordinateObjectIDs())
        {
            GStdObject* object = GStdObject::GetObjectPtrFromID(id);
            if (auto* box = dynamic_cast<GUIHelperDataCurveFit*>(object);
                box && box->GetTraceColumnID() == pressure.GetID())
                *fit = box;
            if (auto* box = dynamic_cast<GUIHelperDataIntegral*>(object);
                box && box->GetTraceColumnID() == pressure.GetID())
                *integral = box;
        }
        ASSERT_NE(nullptr, *fit);
        ASSERT_NE(nullptr, *integral);
    }
    // Experiment > Change Units > Gas Pressure > the units.
    void ChangeUnits(const ZIVATarvikSource& source, const wchar_t* units)
    {
        ZIVASensor* sensor = C().GetSensorForChannelIndex(source.GetID(), 2);
        ASSERT_NE(nullptr, sensor);
        SUnitsChangeRequest request;
        request.sensor = sensor;
        request.currentUnits = sensor->GetCurrentUnits();
        request.newUnits = units;
        C().Message(327, &request);
        Spin([] { return false; }, 1);
    }
    // The frame as a person sees it, beside the build's programs' folder.
    void Shoot(const QString& name)
    {
        for (int i = 0; i < 10; ++i)
        {
            CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        EXPECT_TRUE(mFrame->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(name)
                                                       : QDir(bin).filePath(QStringLiteral("../") + name)));
    }

    ScopedDeviceListing mListing;
};

// The acceptance road of a lesson, start to finish.
TEST_F(TarvikLesson, FromAnEmptyInterfaceToItsReconnectionAtTheNextStart)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer(LessonPeer());

    // Connected with nothing plugged in: the page says to plug a sensor
    // into the Tarvik.
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(SensorsOf(*source).empty());
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_DEFAULT_JQ_TEXT_TARVIK")}, PageTexts());

    // The sensors plugged in: recognised while the live readouts run, and
    // laid out on the page as at the start of an experiment.
    ASSERT_NO_FATAL_FAILURE(PlugInTheSensors(peer, *source));
    EXPECT_EQ((std::vector<std::wstring>{L"STS", L"PRS"}), SensorsOf(*source));
    GColumn* pressure = ColumnOf(source->GetID(), 2);
    ASSERT_NE(nullptr, pressure);
    const std::vector<GUITable*> tables = PageObjects<GUITable>(kTableType);
    ASSERT_EQ(1u, tables.size());
    EXPECT_TRUE(tables.front()->IsColumnInList(pressure->GetID()));
    ASSERT_NE(nullptr, PressureGraph(*pressure)) << "the pressure is graphed";
    EXPECT_TRUE(PageTexts().empty()) << "the hint gives way to the displays";

    // An averaged run: the first point at 0, the others 0.05 s apart; each
    // pressure the mean of its readings (reading k of the pressure has the
    // code 200 + k of 4095 over 5 V).
    ASSERT_NO_FATAL_FAILURE(CollectAveraged());
    const GCollectionRecord& record = *C().GetCollectionRecord(true);
    EXPECT_TRUE(record.GetOversampling());
    EXPECT_DOUBLE_EQ(0.05, record.GetDeltaT());
    EXPECT_TRUE(record.GetSampleAtZero());
    const std::vector<double> times = Values(TimeColumn());
    const std::vector<double> kilopascals = Values(pressure);
    ASSERT_EQ(static_cast<size_t>(kPoints), times.size());
    ASSERT_EQ(static_cast<size_t>(kPoints), kilopascals.size());
    for (int j = 0; j < kPoints; ++j)
    {
        EXPECT_NEAR(0.05 * j, times[static_cast<size_t>(j)], 1e-9) << j;
        const double code = j == 0 ? 200.0 : 200.0 + 1 + kReadings * (j - 1) + (kReadings - 1) / 2.0;
        EXPECT_NEAR(kKilopascalsPerVolt * code * 5.0 / 4095.0, kilopascals[static_cast<size_t>(j)], 1e-7) << j;
    }

    // A linear fit and an integral of the pressure, then its units changed
    // to atm.
    GUIHelperDataCurveFit* fit = nullptr;
    GUIHelperDataIntegral* integral = nullptr;
    ASSERT_NO_FATAL_FAILURE(FitAndIntegrate(*pressure, &fit, &integral));
    ASSERT_NO_FATAL_FAILURE(ChangeUnits(*source, L"atm"));
    ASSERT_EQ(L"atm", pressure->GetUnits());
    // The table's cells (the texts it fits into them): each pressure in atm,
    // with the places of the sensor's resolution in atm (0.0631 kPa is
    // 0.00062 atm: 4 places).
    for (int j = 0; j < kPoints; ++j)
    {
        const double atm = kilopascals[static_cast<size_t>(j)] / kKilopascalsPerAtmosphere;
        EXPECT_NEAR(atm, pressure->GetValueAt(static_cast<std::uint32_t>(j)), 1e-12);
        EXPECT_EQ(GTextUtils::ConvertNumberToString(atm, 4, 1, false),
                  pressure->GetValueString(static_cast<std::uint32_t>(j)))
            << j;
    }
    // The fit box: the slope in atm/s.
    std::wstring fitText;
    for (const std::wstring& line : fit->GetContentLines())
        fitText += line + L"\n";
    EXPECT_NE(std::wstring::npos, fitText.find(L"atm/s")) << fitText;
    EXPECT_EQ(std::wstring::npos, fitText.find(L"kPa")) << fitText;
    // The integral's shading: as high as the pressures in atm.
    double top = 0.0;
    for (const GRealPoint& point : integral->GetShadingPolygon())
        top = std::max(top, point.y);
    EXPECT_NEAR(*std::max_element(kilopascals.begin(), kilopascals.end()) / kKilopascalsPerAtmosphere, top, 1e-9);

    // Quit, and start again: the interface is connected again.
    const std::wstring location = source->GetPortRef().GetLocation();
    Quit();
    StartProgram();
    ZIVATarvikSource* again = Tarvik();
    ASSERT_NE(nullptr, again) << "the interface connected at quit is connected again";
    EXPECT_EQ(location, again->GetPortRef().GetLocation());
    EXPECT_TRUE(again->IsDeviceOpen());
}

// For a person to look at (lesson-*.png in the build folder): the page of
// a Tarvik with nothing plugged in, the page once the sensors are plugged
// in, and the page after an averaged run with a fit and an integral of the
// pressure, shown in atm.
TEST_F(TarvikLesson, ScreenshotsOfTheLessonsPage)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    ScopedMessageBoxLog boxes;
    TarvikPeer peer(LessonPeer());
    mFrame->resize(1200, 800);
    mFrame->show();
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    Shoot(QStringLiteral("lesson-empty-tarvik.png"));
    ASSERT_NO_FATAL_FAILURE(PlugInTheSensors(peer, *source));
    Shoot(QStringLiteral("lesson-sensors-plugged-in.png"));
    GColumn* pressure = ColumnOf(source->GetID(), 2);
    ASSERT_NE(nullptr, pressure);
    ASSERT_NO_FATAL_FAILURE(CollectAveraged());
    GUIHelperDataCurveFit* fit = nullptr;
    GUIHelperDataIntegral* integral = nullptr;
    ASSERT_NO_FATAL_FAILURE(FitAndIntegrate(*pressure, &fit, &integral));
    Shoot(QStringLiteral("lesson-kilopascals.png"));
    ASSERT_NO_FATAL_FAILURE(ChangeUnits(*source, L"atm"));
    Shoot(QStringLiteral("lesson-atmospheres.png"));
    mFrame->hide();
}

// An interface too old for live readouts, pulled out while nothing runs:
// its line hangs up, it is removed, and the user is told as when a worker
// finds it gone.
TEST_F(TarvikLesson, AnOldInterfaceUnpluggedWhileIdleIsRemovedAndTold)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", "firmware=6.05", "ids=12:13:0:0:0:0"});
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    const int id = source->GetID();
    ASSERT_TRUE(source->NeedsFirmwareUpdate());
    ASSERT_TRUE(Spin([&] { return !boxes.Texts().empty(); }, 10)) << "the old firmware is told";
    EXPECT_FALSE(C().AreLiveReadoutsRunning());
    boxes.Clear();

    peer.End();
    ASSERT_TRUE(Spin([&] { return C().GetSourceByID(id, false) == nullptr; }, 10));
    Spin([&] { return !boxes.Texts().empty(); }, 10);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"stopped answering")) << boxes.Texts()[0];
}

// The live readouts stop within the reading they are at when something
// needs the interface (a dialog opening): of a pass of ten readings of
// each sensor, none is asked for after the stop, whatever was left.
TEST_F(TarvikLesson, StoppedLiveReadoutsEndWithinOneReading)
{
    // Each reading answered 50 ms after it is asked: a whole pass takes a
    // second.
    TarvikPeer peer({"good", "firmware=6.07", "ids=12:13:0:0:0:0", "readingdelay=50"});
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
    const auto readings = [&peer]
    {
        const std::vector<std::string> commands = peer.Commands();
        return std::count_if(commands.begin(), commands.end(),
                             [](const std::string& command) { return command.rfind("s{9,", 0) == 0; });
    };
    const auto seen = readings();
    ASSERT_TRUE(Spin([&] { return readings() > seen + 2; }, 10)) << "a pass is reading";
    const auto before = readings();
    C().StopAllLiveReadouts();
    EXPECT_FALSE(C().AreLiveReadoutsRunning());
    const auto after = readings();
    EXPECT_LE(after, before + 1) << "at most the reading under way ends";
    Spin([] { return false; }, 1);
    EXPECT_EQ(after, readings()) << "nothing is read once stopped";
}

// A dialog opened while the live readouts run shows without waiting, for
// neither the rest of the pass nor the interface's pause after the stop:
// that pause is owed to the next command, which the readouts' restart
// sends once the dialog has gone.
TEST_F(TarvikLesson, ADialogOpensWithoutWaitingOnTheLiveReadouts)
{
    ScopedMessageBoxLog boxes;
    // A whole pass of ten readings of each sensor takes a second.
    TarvikPeer peer({"good", "firmware=6.07", "ids=12:13:0:0:0:0", "readingdelay=50"});
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
    const auto readings = [&peer]
    {
        const std::vector<std::string> commands = peer.Commands();
        return std::count_if(commands.begin(), commands.end(),
                             [](const std::string& command) { return command.rfind("s{9,", 0) == 0; });
    };
    const auto seen = readings();
    ASSERT_TRUE(Spin([&] { return readings() > seen + 2; }, 10)) << "a pass is reading";

    const auto before = readings();
    bool shown = false;
    bool readoutsStopped = false;
    bool pauseOwed = false;
    auto readAtShow = before;
    WhenModalShows(
        [&](QWidget* modal)
        {
            shown = true;
            readoutsStopped = !C().AreLiveReadoutsRunning();
            pauseOwed = source->IsPauseAfterStopOwed();
            readAtShow = readings();
            modal->close();
        });
    Command(L"xCfg");
    ASSERT_TRUE(shown) << "Experiment > Data Collection shows its dialog";
    EXPECT_TRUE(readoutsStopped);
    EXPECT_TRUE(pauseOwed) << "the dialog waited for the interface's pause after the stop";
    EXPECT_LE(readAtShow, before + 1) << "the dialog waited for more than the reading under way";

    ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10)) << "the readouts start again";
    ASSERT_TRUE(Spin([&] { return readings() > readAtShow; }, 10));
    EXPECT_FALSE(source->IsPauseAfterStopOwed()) << "the restart's first command took the pause";
}
} // namespace
