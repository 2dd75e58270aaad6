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

#include "CColorButton.h"
#include "COwnerDrawMenu.h"
#include "CWinCalibrateMultiDlg.h"
#include "CWinChildView.h"
#include "CWinDataCollectMultiDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinMainFrame.h"
#include "CWinSmartPropertyPage.h"
#include "CWinSmartPropertySheet.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GFileRef.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataIntegral.h"
#include "GUIHelperDataStatistics.h"
#include "GUIHelperPointsTangent.h"
#include "GUITable.h"
#include "GUIObject.h"
#include "GUIText.h"
#include "GXDrawingContext.h"
#include "GXStTextPen.h"
#include "RecordingDC.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SSelectNamesDlgData.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVATarvikSource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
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
    // A submenu of Experiment, made as the menu's opening makes it.
    COwnerDrawMenu* ExperimentMenu(const wchar_t* key)
    {
        COwnerDrawMenu* experiment = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_EXPERIMENT"));
        if (!experiment)
            return nullptr;
        mFrame->OnInitMenuPopup(experiment);
        return CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(key));
    }
    // The item of a menu of sensors that names the sensor; -1 when none.
    static int ItemOf(COwnerDrawMenu& menu, const ZIVASensor& sensor)
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (menu.GetRecords()[static_cast<size_t>(i)].label == sensor.GetPrependedName(true, false))
                return i;
        return -1;
    }
    // Experiment > Change Units > the pressure sensor > the units, the item
    // chosen as the menu runs it; then the messages it posted.
    void ChangeUnits(const ZIVATarvikSource& source, const std::wstring& units)
    {
        ASSERT_NO_FATAL_FAILURE(ChooseUnitsFromMenu(source, units));
        Spin([] { return false; }, 1);
    }
    void ChooseUnitsFromMenu(const ZIVATarvikSource& source, const std::wstring& units)
    {
        ASSERT_EQ(&source, Tarvik()) << "the interface is still connected";
        const ZIVASensor* sensor = C().GetSensorForChannelIndex(source.GetID(), 2);
        ASSERT_NE(nullptr, sensor);
        COwnerDrawMenu* change = ExperimentMenu(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS");
        ASSERT_NE(nullptr, change);
        const int i = ItemOf(*change, *sensor);
        ASSERT_LE(0, i) << "the sensor has its entry under Change Units";
        COwnerDrawMenu* entry = change->GetSubMenu(i);
        ASSERT_NE(nullptr, entry);
        for (int k = 0; k < entry->GetMenuItemCount(); ++k)
            if (entry->GetRecords()[static_cast<size_t>(k)].label == units)
            {
                ASSERT_FALSE(entry->IsItemGrayed(k));
                entry->GetItemAction(k)->trigger();
                return;
            }
        FAIL() << "no item for the units";
    }
    // Data > New Calculated Column: the rate of change of the pressure.
    GColumn* NewPressureRate(GColumn& pressure, GColumn& time)
    {
        ScopedDialogDouble<bool, SCalcColumnMultiDlgOptions*> dialog(
            &GDialogs::DoCalcColumnDlg,
            [&](SCalcColumnMultiDlgOptions* options)
            {
                options->objectOptions.nameSet = true;
                options->objectOptions.name = L"Pressure Rate";
                options->objectOptions.shortNameSet = true;
                options->objectOptions.shortName = L"PR";
                options->objectOptions.unitsSet = true;
                options->objectOptions.units = pressure.GetUnits() + L"/" + time.GetUnits();
                options->objectOptions.equationSet = true;
                options->objectOptions.equation =
                    L"derivative(\"" + pressure.GetName() + L"\",\"" + time.GetName() + L"\")";
                return true;
            });
        Command(L"CCol");
        GDataSet* latest = C().GetLatestDataSetPtr();
        for (int id : latest ? latest->GetColumnIDs(true) : std::vector<int>())
            if (GColumn* column = latest->GetColumn(id); column && column->GetName() == L"Pressure Rate")
                return column;
        return nullptr;
    }
    // An Analyze command on the graph alone, the column chosen when the
    // graph offers several; the box made for the column.
    template <typename Box> Box* Analyze(GUIGraphCartesian& graph, const wchar_t* command, const GColumn& column)
    {
        ScopedDialogDouble<bool, SSelectNamesDlgData*> choose(
            &GDialogs::DoSelectNamesDlg,
            [&](SSelectNamesDlgData* data)
            {
                std::erase_if(data->names, [&](const std::wstring& name)
                              { return name.find(column.GetName()) == std::wstring::npos; });
                // Of several runs' columns, the column's own run's.
                std::vector<std::wstring> own = data->names;
                std::erase_if(own, [&](const std::wstring& name)
                              { return name.find(column.GetDataSetName()) == std::wstring::npos; });
                if (data->names.size() > 1 && own.size() == 1)
                    data->names = own;
                return true;
            });
        Page().SelectAll(false);
        Page().SelectObjectsByID({graph.GetID()});
        Command(command);
        Spin([] { return false; }, 1);
        for (int id : graph.GetDeepSubordinateObjectIDs())
            if (auto* box = dynamic_cast<Box*>(GStdObject::GetObjectPtrFromID(id));
                box && box->GetTraceColumnID() == column.GetID())
                return box;
        return nullptr;
    }
    // What the graph draws, on a device of 1000 pixels an inch: the texts,
    // and the points of each line and filled area in the units of the left
    // axis (or of the right one).
    struct Drawn
    {
        std::vector<std::wstring> texts;
        std::vector<std::vector<GRealPoint>> lines;
        std::vector<std::vector<GRealPoint>> areas;
    };
    static Drawn Draw(GUIGraphCartesian& graph, bool rightAxis = false, bool asThePageDoes = false)
    {
        constexpr double kPerInch = 1000.0;
        RecordingDC device(static_cast<int>(kPerInch), static_cast<int>(kPerInch));
        GXDrawingContext context(true);
        const GRealRect bounds = graph.GetXBounds();
        context.SetTransformation(GRealRect(0, 0, bounds.Width(), bounds.Height()),
                                  GRealRect(0, 0, bounds.Width() * kPerInch, bounds.Height() * kPerInch));
        context.mResolution = static_cast<int>(kPerInch);
        context.mDeviceContext = &device;
        if (asThePageDoes)
        {
            // Its drawing kept until the graph is told it is stale.
            graph.XDraw(&context);
            return {};
        }
        graph.ResizeElementAreas(&context);
        graph.XDrawSelf(&context);
        Drawn drawn;
        for (const std::string& call : device.mCalls)
        {
            if (call.rfind("draw text \"", 0) == 0)
            {
                const std::string text = call.substr(11, call.find('"', 11) - 11);
                drawn.texts.push_back(GTextUtils::ConvertNarrowToWide(text));
                continue;
            }
            const bool line = call.rfind("polyline", 0) == 0;
            if (!line && call.rfind("polygon", 0) != 0)
                continue;
            std::istringstream in(call.substr(line ? 8 : 7));
            in.imbue(std::locale::classic());
            char open, comma, close;
            int x, y;
            std::vector<GRealPoint> points;
            while (in >> open >> x >> comma >> y >> close)
                points.push_back(graph.LocalToData(GRealPoint(x / kPerInch, y / kPerInch), rightAxis));
            (line ? drawn.lines : drawn.areas).push_back(points);
        }
        return drawn;
    }
    // The largest distance of the line's points from y = a x + b, in pixels
    // of the data area's height.
    static double PixelsOff(const GUIGraphCartesian& graph, const std::vector<GRealPoint>& line, double a, double b,
                            bool rightAxis = false)
    {
        const double span = rightAxis ? graph.GetRightYMax() - graph.GetRightYMin() : graph.GetYMax() - graph.GetYMin();
        const double pixels = graph.GetDataAreaRect().Height() * 1000.0;
        double off = 0.0;
        for (const GRealPoint& p : line)
            off = std::max(off, std::fabs(p.y - (a * p.x + b)) / span * pixels);
        return line.empty() ? 1e9 : off;
    }
    // The least-squares line through the points: {slope, intercept}.
    static std::pair<double, double> LeastSquares(const std::vector<double>& x, const std::vector<double>& y)
    {
        const double n = static_cast<double>(x.size());
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            sx += x[i];
            sy += y[i];
            sxx += x[i] * x[i];
            sxy += x[i] * y[i];
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        return {slope, (sy - slope * sx) / n};
    }
    // The number shown after the label in one of the lines.
    static double NumberAfter(const std::vector<std::wstring>& lines, const std::wstring& label)
    {
        for (const std::wstring& line : lines)
            if (const size_t at = line.find(label); at != std::wstring::npos)
            {
                const size_t from = line.find_first_not_of(L' ', at + label.size());
                const size_t to = from == std::wstring::npos ? from : line.find_first_not_of(L"0123456789.-+eE", from);
                return GTextUtils::ConvertStringToNumber(line.substr(from, to == std::wstring::npos ? to : to - from));
            }
        return std::nan("");
    }
    // The number a linear fit's box shows for its slope (0) or intercept (1).
    static double Coefficient(GUIHelperDataCurveFit& fit, size_t k)
    {
        const GFunctionModel* model = fit.GetFunctionModel();
        const std::vector<std::wstring> names = model ? model->GetParameterNames() : std::vector<std::wstring>();
        return k < names.size() ? NumberAfter(fit.GetContentLines(), names[k] + Key(L"ZUZI_COLON")) : std::nan("");
    }
    // Half the last place a box shows a value to: its precision in decimal
    // places or significant figures.
    static double HalfLastPlace(const GUIHelperData& box, double value)
    {
        const int precision = box.GetPrecision();
        const int last = box.IsPrecisionDecimal()
                             ? -precision
                             : static_cast<int>(std::floor(std::log10(std::fabs(value)))) - precision + 1;
        return 0.5 * std::pow(10.0, last) * 1.000001;
    }
    static std::wstring Joined(const std::vector<std::wstring>& lines)
    {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\n";
        return text;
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

// Experiment > Change Units > atm after a run, with a linear fit, the
// statistics and the integral of the pressure, and a linear fit of its rate
// (a calculated column): what every one of them shows is in atm, as the
// pressures in kPa divided by 101.325 give it.
TEST_F(TarvikLesson, AChangeOfUnitsShowsInEverythingThatShowsThePressure)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer(LessonPeer());
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_NO_FATAL_FAILURE(PlugInTheSensors(peer, *source));
    GColumn* pressure = ColumnOf(source->GetID(), 2);
    ASSERT_NE(nullptr, pressure);
    ASSERT_NO_FATAL_FAILURE(CollectAveraged());
    GUIGraphCartesian* graph = PressureGraph(*pressure);
    ASSERT_NE(nullptr, graph);
    const std::vector<double> times = Values(TimeColumn());
    const std::vector<double> kilopascals = Values(pressure);
    ASSERT_EQ(static_cast<size_t>(kPoints), kilopascals.size());
    std::vector<double> atmospheres;
    for (double p : kilopascals)
        atmospheres.push_back(p / kKilopascalsPerAtmosphere);

    GUIHelperDataCurveFit* fit = nullptr;
    GUIHelperDataIntegral* integral = nullptr;
    ASSERT_NO_FATAL_FAILURE(FitAndIntegrate(*pressure, &fit, &integral));
    auto* statistics = Analyze<GUIHelperDataStatistics>(*graph, L"Stat", *pressure);
    ASSERT_NE(nullptr, statistics);
    // The rate, on the graph's right axis, and its own linear fit.
    GColumn* rate = NewPressureRate(*pressure, *TimeColumn());
    ASSERT_NE(nullptr, rate);
    ASSERT_EQ(L"kPa/s", rate->GetUnits());
    graph->AddTraceOnRightYAxis(rate->GetID());
    auto* rateFit = Analyze<GUIHelperDataCurveFit>(*graph, L"LnFt", *rate);
    ASSERT_NE(nullptr, rateFit);
    const std::vector<double> rateInKilopascals = Values(rate);
    const double rateSlope = Coefficient(*rateFit, 0);
    ASSERT_TRUE(std::isfinite(rateSlope)) << Joined(rateFit->GetContentLines());

    // The window paints the page as it is once the menu's item has run,
    // before the messages it posted are delivered.
    ASSERT_NO_FATAL_FAILURE(ChooseUnitsFromMenu(*source, L"atm"));
    Draw(*graph, false, true);
    ASSERT_FALSE(graph->IsDrawingStale());
    Spin([] { return false; }, 1);
    ASSERT_EQ(L"atm", pressure->GetUnits());
    EXPECT_TRUE(graph->IsDrawingStale()) << "the graph is drawn again with the boxes' new results";

    // The table, as it fits each value into its cell.
    const std::vector<GUITable*> tables = PageObjects<GUITable>(kTableType);
    ASSERT_EQ(1u, tables.size());
    for (int j = 0; j < kPoints; ++j)
        EXPECT_EQ(GTextUtils::ConvertNumberToString(atmospheres[static_cast<size_t>(j)], 4, 1, false),
                  pressure->GetValueString(static_cast<std::uint32_t>(j)))
            << j;

    // The graph: its axis titled in atm, the pressures drawn where their
    // values in atm lie, the fit's line on the least-squares line in atm,
    // the shading as high as the pressures.
    const Drawn drawn = Draw(*graph);
    const std::wstring texts = Joined(drawn.texts);
    EXPECT_NE(std::wstring::npos, texts.find(L"(atm)")) << texts;
    EXPECT_EQ(std::wstring::npos, texts.find(L"kPa")) << texts;
    EXPECT_LE(graph->GetYMin(), *std::min_element(atmospheres.begin(), atmospheres.end()));
    EXPECT_GE(graph->GetYMax(), *std::max_element(atmospheres.begin(), atmospheres.end()));
    EXPECT_LT(graph->GetYMax(), 3.0) << "the axis spans atmospheres";
    for (int j = 0; j < kPoints; ++j)
    {
        const double t = times[static_cast<size_t>(j)];
        const double p = atmospheres[static_cast<size_t>(j)];
        bool seen = false;
        for (const std::vector<GRealPoint>& line : drawn.lines)
            for (const GRealPoint& point : line)
                seen = seen || (std::fabs(point.x - t) < 0.01 && PixelsOff(*graph, {point}, 0.0, p) < 2.0);
        EXPECT_TRUE(seen) << "row " << j << " is drawn at " << p << " atm";
    }
    const auto [slope, intercept] = LeastSquares(times, atmospheres);
    double nearest = 1e9;
    for (const std::vector<GRealPoint>& line : drawn.lines)
        if (line.size() >= 2 && line.front().x != line.back().x)
            nearest = std::min(nearest, PixelsOff(*graph, line, slope, intercept));
    EXPECT_LT(nearest, 2.0) << "the fit's line is drawn through the pressures in atm";
    ASSERT_FALSE(drawn.areas.empty()) << "the integral's shading";
    double top = 0.0;
    for (const std::vector<GRealPoint>& area : drawn.areas)
        for (const GRealPoint& point : area)
            top = std::max(top, point.y);
    EXPECT_LT(PixelsOff(*graph, {GRealPoint(0.0, top)}, 0.0, *std::max_element(atmospheres.begin(), atmospheres.end())),
              2.0)
        << "the shading reaches the highest pressure in atm";

    // The boxes: the fit's slope and intercept in atm, the statistics of the
    // values in atm, the integral by the trapezoids of the values in atm.
    const std::wstring fitText = Joined(fit->GetContentLines());
    EXPECT_NE(std::wstring::npos, fitText.find(L"atm/s")) << fitText;
    EXPECT_EQ(std::wstring::npos, fitText.find(L"kPa")) << fitText;
    EXPECT_NEAR(slope, Coefficient(*fit, 0), HalfLastPlace(*fit, slope)) << fitText;
    EXPECT_NEAR(intercept, Coefficient(*fit, 1), HalfLastPlace(*fit, intercept)) << fitText;
    double sum = 0.0;
    for (double p : atmospheres)
        sum += p;
    const std::wstring statisticsText = Joined(statistics->GetContentLines());
    EXPECT_NEAR(sum / kPoints, NumberAfter(statistics->GetContentLines(), Key(L"ZUZI_MEAN")),
                HalfLastPlace(*statistics, sum / kPoints))
        << statisticsText;
    EXPECT_NEAR(atmospheres.back(), NumberAfter(statistics->GetContentLines(), Key(L"ZUZI_MAX")),
                HalfLastPlace(*statistics, atmospheres.back()))
        << statisticsText;
    double area = 0.0;
    for (int j = 1; j < kPoints; ++j)
        area += (atmospheres[static_cast<size_t>(j)] + atmospheres[static_cast<size_t>(j - 1)]) / 2.0 *
                (times[static_cast<size_t>(j)] - times[static_cast<size_t>(j - 1)]);
    const std::wstring integralText = Joined(integral->GetContentLines());
    EXPECT_NE(std::wstring::npos, integralText.find(L"atm")) << integralText;
    EXPECT_EQ(std::wstring::npos, integralText.find(L"kPa")) << integralText;
    const std::wstring integralLabel = Key(L"ZUZI_INTEGRAL_WITH_UNITS");
    EXPECT_NEAR(area,
                NumberAfter(integral->GetContentLines(), integralLabel.substr(0, integralLabel.find(L"%VALUE%"))),
                HalfLastPlace(*integral, area))
        << integralText;

    // The rate follows: its values, its units and its fit's box in atm.
    EXPECT_EQ(L"atm/s", rate->GetUnits());
    const std::vector<double> rateInAtmospheres = Values(rate);
    ASSERT_EQ(rateInKilopascals.size(), rateInAtmospheres.size());
    for (size_t j = 0; j < rateInAtmospheres.size(); ++j)
        EXPECT_NEAR(rateInKilopascals[j] / kKilopascalsPerAtmosphere, rateInAtmospheres[j], 1e-9) << j;
    const std::wstring rateText = Joined(rateFit->GetContentLines());
    EXPECT_EQ(std::wstring::npos, rateText.find(L"kPa")) << rateText;
    EXPECT_NE(std::wstring::npos, rateText.find(L"atm/s")) << rateText;
    EXPECT_NEAR(rateSlope / kKilopascalsPerAtmosphere, Coefficient(*rateFit, 0),
                HalfLastPlace(*rateFit, rateSlope) / kKilopascalsPerAtmosphere +
                    HalfLastPlace(*rateFit, rateSlope / kKilopascalsPerAtmosphere))
        << rateText;
}

// Data > Column Options > Pressure after two runs: the sheet, titled
// Column Options, shows the column's own point style and colour, those of
// the first run's pressure (each run draws in its own); OK without a change
// leaves each run its own, a style chosen goes to both.
TEST_F(TarvikLesson, TheColumnOptionsOfASensorColumnShowItsOwnStyleAndColour)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer(LessonPeer());
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_NO_FATAL_FAILURE(PlugInTheSensors(peer, *source));
    ASSERT_NO_FATAL_FAILURE(CollectAveraged());
    Command(L"SvRn");
    ASSERT_NO_FATAL_FAILURE(CollectAveraged());
    const GColumn* latest = ColumnOf(source->GetID(), 2);
    ASSERT_NE(nullptr, latest);
    std::vector<GColumn*> runs;
    for (int id : Brain().GetDataWorld()->GetColumnIDsByName(latest->GetName()))
        runs.push_back(dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)));
    ASSERT_EQ(2u, runs.size());
    ASSERT_NE(runs[0]->GetColor(), runs[1]->GetColor()) << "each run draws in a colour of its own";
    const std::vector<std::pair<int, GXColor>> own = {{runs[0]->GetPointStyle(), runs[0]->GetColor()},
                                                      {runs[1]->GetPointStyle(), runs[1]->GetColor()}};

    const auto edit = [&](int chosenStyle)
    {
        COwnerDrawMenu* data = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_DATA"));
        ASSERT_NE(nullptr, data);
        mFrame->OnInitMenuPopup(data);
        COwnerDrawMenu* options =
            CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_DATA_COLUMN_OPTIONS"));
        ASSERT_NE(nullptr, options);
        mFrame->OnInitMenuPopup(options);
        int position = -1;
        for (int i = 0; i < options->GetMenuItemCount(); ++i)
            if (options->GetRecords()[static_cast<size_t>(i)].label == latest->GetName())
                position = i;
        ASSERT_GE(position, 0) << "Column Options lists the pressure";
        QString title;
        int style = -2;
        int colorEntry = -2;
        GXColor color;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinSmartPropertySheet*>(modal);
                ASSERT_NE(nullptr, sheet);
                title = sheet->windowTitle();
                ASSERT_TRUE(sheet->SetActivePage(1));
                QWidget* page = sheet->GetPage(1);
                auto* styles = qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(page, 1521));
                auto* colors = qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(page, 1503));
                auto* button = dynamic_cast<CColorButton*>(CWinDialogTemplate::FindControl(page, 1504));
                ASSERT_TRUE(styles && colors && button);
                style = styles->currentIndex();
                colorEntry = colors->currentIndex();
                color = button->GetColor();
                if (chosenStyle >= 0)
                    styles->setCurrentIndex(chosenStyle);
                sheet->GetButton(1)->click();
            });
        options->GetItemAction(position)->trigger();
        EXPECT_EQ(QStringLiteral("Column Options"), title);
        EXPECT_EQ(own[0].first, style) << "the first run's point style";
        EXPECT_GE(colorEntry, 0);
        EXPECT_EQ(own[0].second, color) << "the first run's colour";
    };
    ASSERT_NO_FATAL_FAILURE(edit(-1));
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ(own[i].first, runs[i]->GetPointStyle()) << i;
        EXPECT_EQ(own[i].second, runs[i]->GetColor()) << i;
    }
    const int other = own[0].first == 3 ? 4 : 3;
    ASSERT_NO_FATAL_FAILURE(edit(other));
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ(other, runs[i]->GetPointStyle()) << i;
        EXPECT_EQ(own[i].second, runs[i]->GetColor()) << "the colours left as shown stay each run's own";
    }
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

// The relative luminance and contrast ratio of sRGB colours, as the web's
// accessibility guidelines define them.
double Luminance(int red, int green, int blue)
{
    const auto linear = [](int channel)
    {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}
double Contrast(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    const double la = Luminance(a[0], a[1], a[2]);
    const double lb = Luminance(b[0], b[1], b[2]);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a recording of one page object's drawing says of its texts: each
// text with its colour and where it starts, in device pixels.
struct SDrawnText
{
    std::wstring text;
    std::array<int, 3> color{};
    double x = 0.0;
};
std::vector<SDrawnText> DrawnTexts(const RecordingDC& device)
{
    std::vector<SDrawnText> texts;
    for (const std::string& call : device.mCalls)
    {
        if (call.rfind("draw text \"", 0) != 0)
            continue;
        SDrawnText drawn;
        const size_t end = call.find('"', 11);
        drawn.text = GTextUtils::ConvertNarrowToWide(call.substr(11, end - 11));
        // "... rgb(r,g,b) at m11 m12 m21 m22 dx dy"
        const size_t rgb = call.find("rgb(", end);
        if (rgb != std::string::npos)
            std::sscanf(call.c_str() + rgb, "rgb(%d,%d,%d)", &drawn.color[0], &drawn.color[1],
                        &drawn.color[2]);
        std::istringstream in(call.substr(call.find(" at ", end) + 4));
        in.imbue(std::locale::classic());
        double m11, m12, m21, m22, dy;
        in >> m11 >> m12 >> m21 >> m22 >> drawn.x >> dy;
        texts.push_back(drawn);
    }
    return texts;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mPaints;
        return false;
    }
    int mPaints = 0;
};

// Connecting to a Tarvik that never answers: the connection waits for it off
// the window's thread, the window goes on painting under the busy cursor, a
// small window says what is waited for, and its Cancel ends the wait: no
// question to try again, no interface.
TEST_F(TarvikLesson, ConnectingToASilentTarvikKeepsTheWindowPaintedAndCanBeCancelled)
{
    ScopedMessageBoxLog boxes({false});
    TarvikPeer peer({"silent"});
    mFrame->resize(800, 600);
    mFrame->show();
    QWidget* view = mFrame->centralWidget();
    ASSERT_NE(nullptr, view);
    PaintCounter paints(view);
    // The page asks to be painted again and again, as a running display does.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, view, [view] { view->update(); });
    repaint.start(20);

    bool waited = false;
    bool busy = false;
    bool inputBlocked = false;
    QString said;
    int paintedWhileWaiting = -1;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* wait = qobject_cast<QProgressDialog*>(modal);
            ASSERT_NE(nullptr, wait) << "the wait's own window";
            waited = true;
            said = wait->labelText();
            busy =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            inputBlocked = wait->isModal();
            const int before = paints.mPaints;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            paintedWhileWaiting = paints.mPaints - before;
            // For a person to look at: the wait's window (connect-wait.png).
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            wait->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("connect-wait.png"))
                                            : QDir(bin).filePath(QStringLiteral("../connect-wait.png")));
            auto* cancel = wait->findChild<QPushButton*>();
            ASSERT_NE(nullptr, cancel);
            cancel->click();
        });
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    repaint.stop();
    EXPECT_TRUE(waited) << "the connection's wait shows its window";
    EXPECT_NE(-1, said.indexOf(QString::fromStdWString(Named(peer)))) << said.toStdString();
    EXPECT_TRUE(busy) << "the busy cursor";
    EXPECT_TRUE(inputBlocked);
    EXPECT_GT(paintedWhileWaiting, 3) << "the window painted while the connection waited";
    EXPECT_TRUE(C().WasConnectionCancelled());
    EXPECT_EQ(nullptr, source) << "no interface is left";
    EXPECT_EQ(0u, boxes.Questions()) << "a cancelled connection asks nothing";
    EXPECT_EQ(nullptr, QApplication::overrideCursor()) << "the busy cursor goes with the wait";
    mFrame->hide();
}

// Four runs of the lesson analysed on the pressure's graph, as the teacher
// meets them on the screen and on paper: the table keeps one order of
// columns for every run, also after the document is opened again, and can
// read every run's names; new boxes lie clear of the others; the examine
// box says which run each row reads; every box's text lies inside its box
// as laid out on the screen, also printed; the integral's shading lies
// under the traces and the fit; the statistics say their units.
TEST_F(TarvikLesson, FourRunsAnalysedReadAsTheyShouldOnTheScreenAndOnPaper)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer(LessonPeer());
    mFrame->resize(1200, 800);
    mFrame->show();
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_NO_FATAL_FAILURE(PlugInTheSensors(peer, *source));
    for (int run = 0; run < 4; ++run)
    {
        if (run > 0)
            Command(L"SvRn");
        ASSERT_NO_FATAL_FAILURE(CollectAveraged());
    }

    // The table: the columns of each run in one order.
    const auto runsInTable = [this]
    {
        std::vector<std::vector<std::wstring>> runs;
        const std::vector<GUITable*> tables = PageObjects<GUITable>(kTableType);
        if (tables.empty())
            return runs;
        const GStdObject* set = nullptr;
        for (int id : tables.front()->GetColumnIDs())
            if (const auto* column = dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            {
                if (column->GetParent() != set)
                    runs.emplace_back();
                set = column->GetParent();
                runs.back().push_back(column->GetName());
            }
        return runs;
    };
    const std::vector<std::vector<std::wstring>> runs = runsInTable();
    ASSERT_EQ(4u, runs.size());
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[0], runs[i]) << "run " << i;

    // Their names stand out from the header: the fourth run's pale colour
    // darkened until it reads.
    GUITable* table = PageObjects<GUITable>(kTableType).front();
    {
        RecordingDC device(96, 96);
        GXDrawingContext context(true);
        const GRealRect bounds = table->GetXBounds();
        context.SetTransformation(GRealRect(0, 0, bounds.Width(), bounds.Height()),
                                  GRealRect(0, 0, bounds.Width() * 96, bounds.Height() * 96));
        context.mResolution = 96;
        context.mDeviceContext = &device;
        table->ResizeElementAreas(&context);
        table->XDrawSelf(&context);
        const std::array<int, 3> header = {218, 218, 218};
        int names = 0;
        for (const SDrawnText& drawn : DrawnTexts(device))
            for (const std::vector<std::wstring>& run : runs)
                if (std::find(run.begin(), run.end(), drawn.text) != run.end())
                {
                    ++names;
                    EXPECT_GE(Contrast(drawn.color, header), 4.5)
                        << GTextUtils::ConvertWideToNarrow(drawn.text);
                }
        EXPECT_GE(names, 4) << "the names of the runs' columns are drawn";
    }

    // The pressure's graph: a fit of the latest run and one of the first,
    // the latest run's integral and statistics, then examine and tangent.
    GColumn* pressure = ColumnOf(source->GetID(), 2);
    ASSERT_NE(nullptr, pressure);
    GUIGraphCartesian* graph = PressureGraph(*pressure);
    ASSERT_NE(nullptr, graph);
    GColumn* firstPressure = nullptr;
    for (int id : Brain().GetDataWorld()->GetColumnIDsByName(pressure->GetName()))
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
            column && column->GetDataSetName() != pressure->GetDataSetName() &&
            graph->IsColumnPlotted(column->GetID()) && !firstPressure)
            firstPressure = column;
    ASSERT_NE(nullptr, firstPressure) << "the graph shows an earlier run's pressure";
    // The graph made as large as the page, with room for every box beside
    // the others.
    graph->SetXBounds(Page().GetXBounds());
    Shoot(QStringLiteral("lesson-four-runs-graph.png"));
    auto* fit = Analyze<GUIHelperDataCurveFit>(*graph, L"LnFt", *pressure);
    auto* firstFit = Analyze<GUIHelperDataCurveFit>(*graph, L"LnFt", *firstPressure);
    auto* integral = Analyze<GUIHelperDataIntegral>(*graph, L"Intg", *pressure);
    auto* statistics = Analyze<GUIHelperDataStatistics>(*graph, L"Stat", *pressure);
    ASSERT_TRUE(fit && firstFit && integral && statistics);
    Shoot(QStringLiteral("lesson-four-runs-boxes.png"));
    Page().SelectAll(false);
    Page().SelectObjectsByID({graph->GetID()});
    Command(L"ExTg");
    Command(L"TgTg");
    Shoot(QStringLiteral("lesson-four-runs-examine.png"));
    std::vector<GUIObject*> placed;
    graph->GetSubordinateObjects(placed, 0);
    GUIHelper* examine = nullptr;
    for (GUIObject* box : placed)
        if (box->GetType() == 84)
            examine = dynamic_cast<GUIHelper*>(box);
    ASSERT_NE(nullptr, examine) << "the examine box";
    for (GUIObject* a : placed)
        for (GUIObject* b : placed)
            if (a < b && a->IsVisible() && b->IsVisible() && dynamic_cast<GUIHelper*>(a) &&
                dynamic_cast<GUIHelper*>(b))
            {
                GRealRect ra = a->GetXBounds();
                GRealRect rb = b->GetXBounds();
                EXPECT_FALSE(ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom &&
                             rb.top < ra.bottom)
                    << a->GetType() << " over " << b->GetType();
            }

    // The examine box's rows of the two fits' pressures each name their run.
    std::vector<std::wstring> rows;
    for (const std::wstring& line : examine->GetContentLines())
        if (line.find(pressure->GetName()) != std::wstring::npos)
            rows.push_back(line);
    ASSERT_GE(rows.size(), 2u) << Joined(examine->GetContentLines());
    for (const GColumn* run : {pressure, firstPressure})
        EXPECT_EQ(1, std::count_if(rows.begin(), rows.end(),
                                   [&](const std::wstring& row)
                                   { return row.find(run->GetDataSetName()) != std::wstring::npos; }))
            << GTextUtils::ConvertWideToNarrow(run->GetDataSetName()) << "\n"
            << Joined(rows);

    // Each box's text inside the box the screen laid out, on the screen (96
    // pixels an inch) and printed (1200), as the page's printing draws it:
    // its bounds as they are.
    std::vector<GUIObject*> shownBoxes;
    for (GUIObject* box : placed)
        if (box->IsVisible() && dynamic_cast<GUIHelper*>(box))
            shownBoxes.push_back(box);
    ASSERT_GE(shownBoxes.size(), 5u);
    for (const int dpi : {96, 1200})
        for (GUIObject* box : shownBoxes)
        {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, box of type " + std::to_string(box->GetType()));
            RecordingDC device(dpi, dpi);
            GXDrawingContext context(true);
            const GRealRect bounds = box->GetXBounds();
            context.SetTransformation(GRealRect(0, 0, bounds.Width(), bounds.Height()),
                                      GRealRect(0, 0, bounds.Width() * dpi, bounds.Height() * dpi));
            context.mResolution = dpi;
            context.mDeviceContext = &device;
            context.mDrawBackgrounds = dpi == 96;
            box->XDrawSelf(&context);
            GXStTextPen pen(&context, box->GetFontSpec());
            const double right = bounds.Width() * dpi;
            int texts = 0;
            for (const SDrawnText& drawn : DrawnTexts(device))
            {
                ++texts;
                const double end = drawn.x + pen.OSGetDrawAtPointExtent(drawn.text).x * dpi;
                // A gap of at least two screen pixels to the frame.
                EXPECT_LE(end, right - 2.0 * dpi / 96.0) << GTextUtils::ConvertWideToNarrow(drawn.text);
                // The examine box's rows in their runs' colours, each readable.
                if (box == examine)
                {
                    EXPECT_GE(Contrast(drawn.color, {255, 255, 255}), 4.5)
                        << GTextUtils::ConvertWideToNarrow(drawn.text);
                }
            }
            EXPECT_GT(texts, 0);
        }

    // The integral's shading is drawn before the traces and the fits.
    {
        RecordingDC device(1000, 1000);
        GXDrawingContext context(true);
        const GRealRect bounds = graph->GetXBounds();
        context.SetTransformation(GRealRect(0, 0, bounds.Width(), bounds.Height()),
                                  GRealRect(0, 0, bounds.Width() * 1000, bounds.Height() * 1000));
        context.mResolution = 1000;
        context.mDeviceContext = &device;
        graph->ResizeElementAreas(&context);
        graph->XDrawSelf(&context);
        // The shading, and the traces' lines (of many points, where the
        // axes, ticks and grid draw lines of two).
        size_t shading = device.mCalls.size();
        std::vector<size_t> traces;
        for (size_t i = 0; i < device.mCalls.size(); ++i)
        {
            const std::string& call = device.mCalls[i];
            if (call.rfind("polygon", 0) == 0 && shading == device.mCalls.size())
                shading = i;
            if (call.rfind("polyline", 0) == 0 && std::count(call.begin(), call.end(), '(') >= 10)
                traces.push_back(i);
        }
        ASSERT_LT(shading, device.mCalls.size()) << "the shading";
        ASSERT_GE(traces.size(), 4u) << "the runs' pressures";
        for (const size_t trace : traces)
            EXPECT_LT(shading, trace) << "under the traces";
    }

    // The statistics say the units of what they give.
    const std::wstring units = pressure->GetUnits();
    ASSERT_FALSE(units.empty());
    for (const wchar_t* label : {L"ZUZI_MIN", L"ZUZI_MAX", L"ZUZI_MEAN", L"ZUZI_MEDIAN", L"ZUZI_SDEV"})
    {
        const std::wstring text = Joined(statistics->GetContentLines());
        const size_t at = text.find(Key(label));
        ASSERT_NE(std::wstring::npos, at) << GTextUtils::ConvertWideToNarrow(label);
        const size_t number = text.find_first_of(L"0123456789", at);
        const size_t after = text.find_first_not_of(L"0123456789.-+eE", number);
        EXPECT_EQ(L" " + units, text.substr(after, units.size() + 1))
            << GTextUtils::ConvertWideToNarrow(text);
    }

    // Saved and opened again: the table keeps its order.
    const std::wstring file = TemporaryFolder() + L"Four runs.tvrk";
    Document().SetFileRef(GFileRef(file, 0));
    Document().SetFileName(L"Four runs.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
    {
        ScopedDialogDouble no(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
        const GFileRef ref(file, 0);
        ASSERT_TRUE(Document().OpenFile(&ref, false, L"", true));
    }
    Spin([] { return false; }, 1);
    EXPECT_EQ(runs, runsInTable()) << "the order after opening";
    mFrame->hide();
}

// Sensors pulled out of the interface of a new experiment the user has not
// changed: the page is laid out again as for an interface with nothing
// plugged in, which tells to plug sensors into the Tarvik; and so it is
// when the program starts again and connects the interface it had.
TEST_F(TarvikLesson, SensorsPulledOutOfANewExperimentLayItsPageOutAgain)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer({"good", "firmware=6.07", "ids=2:13:0:0:0:0", "plugged=0:0:0:0:0:0"});
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_EQ((std::vector<std::wstring>{L"STS", L"PRS"}), SensorsOf(*source));
    ASSERT_EQ(1u, PageObjects<GUITable>(kTableType).size());
    ASSERT_FALSE(PageObjects<GUIGraphCartesian>(kGraphType).empty());
    ASSERT_TRUE(PageTexts().empty());

    ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
    peer.Plug();
    ASSERT_TRUE(Spin([&] { return SensorsOf(*source).empty(); }));
    const std::vector<std::wstring> hint = {Key(L"ZUZI_DEFAULT_JQ_TEXT_TARVIK")};
    EXPECT_TRUE(Spin([&] { return PageTexts() == hint; }, 10)) << "the page is laid out for no sensors";
    for (GUIGraphCartesian* graph : PageObjects<GUIGraphCartesian>(kGraphType))
        for (int id : graph->GetPlottedColumnIDsOfType68(true))
            if (const auto* column = dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            {
                EXPECT_FALSE(column->GetSensorColumn()) << "a graph of a sensor pulled out stays";
            }
    EXPECT_TRUE(Document().CountsAsNewFile());

    Quit();
    StartProgram();
    ASSERT_NE(nullptr, Tarvik()) << "the interface connected at quit is connected again";
    EXPECT_TRUE(Spin([&] { return PageTexts() == hint; }, 10)) << "the page tells to plug sensors into the Tarvik";
}

// One of two sensors pulled out of a new experiment: its column leaves the
// table and its graph leaves the page, which is laid out again as a new
// experiment with the one sensor left is: the same objects in the same
// places (a table, a meter and one graph of the page's height).
TEST_F(TarvikLesson, ASensorPulledOutOfTwoTakesItsGraphAndThePageIsLaidOutForTheOneLeft)
{
    ScopedMessageBoxLog boxes;
    // The page's objects as a paint arranges them: the kind of each, and for
    // a graph whether it takes the page's height (each run's page has the
    // size its window gives it).
    const auto layout = [this]
    {
        if (Page().IsArrangePending())
            Page().DoAutoArrange();
        const GRealRect page = Page().GetXBounds();
        std::vector<std::pair<int, bool>> objects;
        for (int id : Page().GetChildIDVector())
            if (const auto* object = dynamic_cast<GUIObject*>(Page().GetChildPtrFromID(id)))
            {
                const GRealRect b = object->GetXBounds();
                objects.push_back({object->GetType(), b.Height() > 0.95 * page.Height()});
            }
        std::sort(objects.begin(), objects.end());
        return objects;
    };
    std::vector<std::pair<int, bool>> afterPulling;
    {
        TarvikPeer peer({"good", "firmware=6.07", "ids=2:13:0:0:0:0", "plugged=2:0:0:0:0:0"});
        ZIVATarvikSource* source = ConnectFromMenu(peer);
        ASSERT_NE(nullptr, source);
        ASSERT_EQ((std::vector<std::wstring>{L"STS", L"PRS"}), SensorsOf(*source));
        ASSERT_EQ(2u, PageObjects<GUIGraphCartesian>(kGraphType).size()) << "a graph for each sensor";
        ASSERT_TRUE(Spin([this] { return C().AreLiveReadoutsRunning(); }, 10));
        peer.Plug();
        ASSERT_TRUE(Spin([&] { return SensorsOf(*source).size() == 1; }));
        Spin([] { return false; }, 1);
        for (GUIGraphCartesian* graph : PageObjects<GUIGraphCartesian>(kGraphType))
            EXPECT_FALSE(graph->HasNoTraces()) << "no graph of nothing stays";
        afterPulling = layout();
        // For a person to look at, where there is a screen.
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        {
            mFrame->resize(1200, 800);
            mFrame->show();
            Shoot(QStringLiteral("lesson-sensor-pulled-out.png"));
            mFrame->hide();
        }
        Quit();
    }
    StartProgram();
    TarvikPeer alone({"good", "firmware=6.07", "ids=2:0:0:0:0:0"});
    ZIVATarvikSource* source = ConnectFromMenu(alone);
    ASSERT_NE(nullptr, source);
    ASSERT_EQ(std::vector<std::wstring>{L"STS"}, SensorsOf(*source));
    Spin([] { return false; }, 1);
    const std::vector<std::pair<int, bool>> fresh = layout();
    EXPECT_EQ(1, std::count(fresh.begin(), fresh.end(), std::pair{kGraphType, true})) << "one full-height graph";
    EXPECT_EQ(fresh, afterPulling) << "laid out as a new experiment with the one sensor";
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

// Experiment > Calibrate > the pressure sensor after Experiment > Change
// Units to atm: every page's calibration list names the calibration that
// gives the pressure and says that it is shown in atm, the units the
// Calibrate tab and the column read; before the change it names the
// calibration alone. A calibration chosen is applied in its own units:
// once one is chosen the lists say no more, and Done shows kilopascals.
TEST_F(TarvikLesson, TheCalibrationSheetOfAPressureShownInAtmSaysItsCalibrationIsShownInAtm)
{
    ScopedMessageBoxLog boxes;
    TarvikPeer peer(LessonPeer());
    ZIVATarvikSource* source = ConnectFromMenu(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_NO_FATAL_FAILURE(PlugInTheSensors(peer, *source));
    GColumn* pressure = ColumnOf(source->GetID(), 2);
    ASSERT_NE(nullptr, pressure);
    pressure->AppendValue(43.09);

    // The list of each page (Sensor Info, Calibrate, Equation, Calibration
    // Storage), each page shown in turn, and the Calibrate tab's units.
    const int lists[] = {1465, 1467, 1463, 1488};
    const auto list = [&](CWinCalibrateMultiDlg* sheet, int page)
    { return dynamic_cast<QComboBox*>(CWinDialogTemplate::FindControl(sheet->GetPage(page), lists[page])); };
    const auto pageTexts = [&](CWinCalibrateMultiDlg* sheet)
    {
        std::vector<std::wstring> texts;
        for (int page : {1, 2, 3, 0})
        {
            sheet->SetActivePage(page);
            QCoreApplication::processEvents();
            if (QComboBox* combo = list(sheet, page))
                texts.push_back(combo->currentText().toStdWString());
        }
        sheet->SetActivePage(1);
        std::wstring units;
        GDialogs::OSGetControlText(sheet->GetPage(1), 2568, &units);
        texts.push_back(units);
        return texts;
    };
    // Experiment > Calibrate > the pressure sensor, the action on the sheet
    // shown, which then is cancelled when the action left it open.
    const auto calibrate = [&](const std::function<void(CWinCalibrateMultiDlg*)>& action)
    {
        bool shown = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinCalibrateMultiDlg*>(modal);
                ASSERT_NE(nullptr, sheet);
                ASSERT_EQ(4, sheet->GetPageCount());
                shown = true;
                action(sheet);
                if (sheet->isVisible())
                    sheet->GetButton(2)->click();
            });
        COwnerDrawMenu* menu = ExperimentMenu(L"ZUZI_MENU_EXPERIMENT_CALIBRATE");
        ASSERT_NE(nullptr, menu);
        const ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), 2);
        ASSERT_NE(nullptr, sensor);
        const int i = ItemOf(*menu, *sensor);
        ASSERT_LE(0, i) << "the sensor has its entry under Calibrate";
        menu->GetItemAction(i)->trigger();
        EXPECT_TRUE(shown) << "Experiment > Calibrate > the pressure sensor shows the sheet";
    };
    const auto picture = [](CWinCalibrateMultiDlg* sheet, const QString& name)
    {
        QCoreApplication::processEvents();
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        EXPECT_TRUE(sheet->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(name)
                                                     : QDir(bin).filePath(QStringLiteral("../") + name)));
    };
    const std::wstring kilopascals = L"Kilopascals (sensor catalogue)";
    const std::wstring shownInAtm = L"Kilopascals (sensor catalogue), shown in atm";
    using Texts = std::vector<std::wstring>;

    Texts texts;
    ASSERT_NO_FATAL_FAILURE(calibrate(
        [&](CWinCalibrateMultiDlg* sheet)
        {
            texts = pageTexts(sheet);
            picture(sheet, QStringLiteral("calibrate-kilopascals.png"));
        }));
    EXPECT_EQ((Texts{kilopascals, kilopascals, kilopascals, kilopascals, L"kPa"}), texts);

    ASSERT_NO_FATAL_FAILURE(ChangeUnits(*source, L"atm"));
    ASSERT_EQ(L"atm", pressure->GetUnits());
    texts.clear();
    ASSERT_NO_FATAL_FAILURE(calibrate(
        [&](CWinCalibrateMultiDlg* sheet)
        {
            texts = pageTexts(sheet);
            picture(sheet, QStringLiteral("calibrate-atmospheres.png"));
        }));
    EXPECT_EQ((Texts{shownInAtm, shownInAtm, shownInAtm, shownInAtm, L"atm"}), texts);
    EXPECT_EQ(L"atm", pressure->GetUnits()) << "the sheet cancelled changes nothing";

    // The calibration chosen again on the Sensor Info page: the list names
    // it alone at once, and so does every page; Done shows it in its own
    // units, the pressure in kilopascals again.
    Texts chosen;
    ASSERT_NO_FATAL_FAILURE(calibrate(
        [&](CWinCalibrateMultiDlg* sheet)
        {
            sheet->SetActivePage(0);
            QComboBox* info = list(sheet, 0);
            ASSERT_NE(nullptr, info);
            const int current = info->currentIndex();
            ASSERT_GE(current, 0);
            info->setCurrentIndex(current);
            Q_EMIT info->activated(current);
            chosen.push_back(info->currentText().toStdWString());
            for (int page : {1, 2, 3})
            {
                sheet->SetActivePage(page);
                QCoreApplication::processEvents();
                if (QComboBox* combo = list(sheet, page))
                    chosen.push_back(combo->currentText().toStdWString());
            }
            sheet->GetButton(1)->click();
        }));
    EXPECT_EQ((Texts{kilopascals, kilopascals, kilopascals, kilopascals}), chosen);
    Spin([] { return false; }, 1);
    EXPECT_EQ(L"kPa", pressure->GetUnits());
    ASSERT_LT(0u, pressure->GetNumCells());
    const std::uint32_t last = pressure->GetNumCells() - 1;
    EXPECT_NEAR(43.09, pressure->GetValueAt(last), 1e-9) << "the value in kilopascals again";
    EXPECT_EQ(GTextUtils::ConvertNumberToString(43.09, 2, 1, false), pressure->GetValueString(last))
        << "with the places of kilopascals";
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
