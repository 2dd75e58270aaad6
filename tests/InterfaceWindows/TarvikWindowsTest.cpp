// The Tarvik's windows: the firmware-update window (rows, scrolling and
// progress, its place and its OK through the controller), the interface
// window in both layouts over a real Tarvik source under the test
// controller, and the remote set-up dialog.
#include "DialogDoubles.h"
#include "InterfaceWindowFixture.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"

#include "CWinDUDTarvikInterfaceDlg.h"
#include "CWinFirmwareUpdateDlg.h"
#include "CWinHelpViewer.h"
#include "CWinSensorCatalog.h"
#include "CWinTarn.h"
#include "CWinTarvikRemoteSetupDlg.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GFirmwareUpdateStatusList.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SAnalogOutSettings.h"
#include "WUtils.h"
#include "ZIVATarvikInterface.h"
#include "ZIVATarvikSource.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace interface_test;

namespace
{
// A Tarvik the tests can mark as updating its firmware.
class TestTarvik : public ZIVATarvikSource
{
public:
    using ZIVATarvikSource::ZIVATarvikSource;
    // Sets the source's flag directly, so a test can enter and leave the updating state without
    // running an update.
    void MarkUpdating(bool updating) { mUpdatingFirmware = updating; }
};

// Replaces only the Tarvik with the test's subclass and leaves the other source types to the base
// server. Sources created through the server can therefore be cast to TestTarvik.
class TarvikServer : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == ZIVATarvikInterface::kSourceType)
            return new TestTarvik(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

// The information line is derived from the source ID, so ID 7 gives "info 7" and a test can tell
// from the text whose row it sees.
SFirmwareUpdateStatus Record(int sourceID, int progress = 0, int total = 100, const wchar_t* status = L"")
{
    SFirmwareUpdateStatus record;
    record.sourceID = sourceID;
    record.progress = progress;
    record.total = total;
    record.statusText = status;
    record.infoText = L"info " + std::to_wstring(sourceID);
    return record;
}

class TarvikWindows : public BrainFixture
{
protected:
    // Keeps a plain pointer to the controller and to the server it makes, so that tests can reach
    // them after handing them to the brain. The creating methods are const, which is why the two
    // pointers are mutable.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new Controller; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new TarvikServer(&brain);
        }
        mutable Controller* controller = nullptr;
        mutable TarvikServer* server = nullptr;
    };

    TarvikWindows()
    {
        // Has to come first: C() dereferences the controller pointer, which is null until the
        // brain has called the factory.
        MakeBrain(mFactory);
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", Catalogue());
        // The sensor map is loaded before any model exists, because AddTarvik builds each model's
        // sensor catalogue straight away.
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Drops the messages that the set-up left in the queue, so a test starts with none
        // pending.
        GMessenger::ClearPendingMessages();
    }
    ~TarvikWindows() override
    {
        // The models go first, then an update window still open, and the brain last, since closing
        // that window needs the controller. The small-screen setting is reset because it would
        // otherwise carry over into the next test.
        mModels.clear();
        if (C().GetFirmwareUpdateWindow())
            C().CloseFirmwareUpdateWindow();
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        WUtils::ResetSmallScreenSettingForTesting();
    }

    Controller& C() { return *mFactory.controller; }
    // A Tarvik on a USB port, with its window's model.
    TestTarvik* AddTarvik()
    {
        const int id = mFactory.server->NewDUDSource(ZIVATarvikInterface::kSourceType, nullptr);
        auto* source = dynamic_cast<TestTarvik*>(GStdObject::GetObjectPtrFromID(id));
        EXPECT_NE(nullptr, source);
        // A source of another type or none gives null here and is also returned as null, which is
        // why tests assert on the result before using it.
        if (source)
            source->SetPortRef(GPortRef(GPortRef::kUSB, L"tarvik", L"tarvik", 1, 1));
        // Models are kept in the order of the calls, so the index given to Window, Enabled and
        // Shown is 0 for the first Tarvik added and 1 for the second.
        mModels.push_back(std::make_unique<ZIVATarvikInterface>(nullptr, id));
        mModels.back()->BuildSensorCatalog();
        return source;
    }
    // Valid only for a model added before: at() throws for an index past the end, and the cast
    // result is used without a null check.
    CWinDUDTarvikInterfaceDlg& Window(std::size_t i = 0)
    {
        return *dynamic_cast<CWinDUDTarvikInterfaceDlg*>(mModels.at(i)->GetPlatformWindow());
    }
    bool Enabled(int id, std::size_t i = 0) { return Window(i).GetDlgItem(id)->isEnabled(); }
    // Asks for the control's own hidden state and not isVisible(), which would also be false for
    // every control while the window itself is not on the screen.
    bool Shown(int id, std::size_t i = 0) { return !Window(i).GetDlgItem(id)->isHidden(); }
    // A channel without a sensor gives an empty string, so tests can compare it directly with L"".
    std::wstring SensorOn(int sourceID, int channel)
    {
        ZIVASensor* sensor = C().GetSensorForChannelIndex(sourceID, channel);
        return sensor ? sensor->GetIDName() : std::wstring();
    }

    Factory mFactory;
    TestFolder mCatalogue;
    std::vector<std::unique_ptr<ZIVATarvikInterface>> mModels;
};

// --- The firmware-update window ---

TEST_F(TarvikWindows, FirmwareWindowShowsFourRowsAndScrollsTheRest)
{
    struct Case
    {
        int records;
        bool scrollBar;
        int rowsShown;
    };
    // Four places exist. Up to four records fill them from the top without a scroll bar; a fifth
    // brings the bar and leaves four rows in view.
    for (const Case& c : {Case{4, false, 4}, Case{5, true, 4}, Case{3, false, 3}})
    {
        SCOPED_TRACE(c.records);
        CWinFirmwareUpdateDlg window(&C());
        for (int i = 1; i <= c.records; ++i)
            window.AddRow(Record(100 + i, 0, 100, (L"device " + std::to_wstring(i)).c_str()));
        EXPECT_EQ(c.scrollBar, window.IsScrollBarShown());
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(place < c.rowsShown, window.IsRowShown(place)) << place;
        if (c.records == 5)
        {
            EXPECT_EQ(0, window.GetScrollBar()->minimum());
            // The range is the number of records that do not fit: 5 - 4 = 1.
            EXPECT_EQ(1, window.GetScrollBar()->maximum());
            window.OnVScroll(WUtils::kLineDown, 0, window.GetScrollBar());
            EXPECT_EQ(1, window.GetScrollBar()->value());
            // After scrolling down one line, place 0 shows the second record and place 3 the
            // fifth, hence place + 2 in names that count from 1.
            for (int place = 0; place < 4; ++place)
                EXPECT_EQ(QStringLiteral("device %1").arg(place + 2), window.GetStatusLine(place));
        }
    }
}

TEST_F(TarvikWindows, FirmwareWindowBarsShowThePercentageAndSurviveAnEmptyFile)
{
    struct Case
    {
        int progress;
        int total;
        int value;
    };
    // 50 of 200 gives 25. A total of 0 gives 0 instead of a division by zero, 300 of 200 would be
    // 150 and is held at 100, and -5 of 10 would be -50 and is held at 0.
    for (const Case& c : {Case{50, 200, 25}, Case{0, 0, 0}, Case{7, 0, 0}, Case{300, 200, 100}, Case{-5, 10, 0}})
    {
        SCOPED_TRACE(std::to_string(c.progress) + " of " + std::to_string(c.total));
        CWinFirmwareUpdateDlg window(&C());
        window.AddRow(Record(7, c.progress, c.total));
        EXPECT_EQ(c.value, window.GetProgressValue(0));
        // The text is the raw progress and not the percentage, and it is not limited: for 300 of
        // 200 the bar stands at 100 while the text says 300.
        EXPECT_EQ(QString::number(c.progress), window.GetProgressText(0));
        EXPECT_EQ(QStringLiteral("info 7"), window.GetInfoLine(0));
    }
}

TEST_F(TarvikWindows, FirmwareWindowRefreshWaitsForItsSetUpAndUpdatesOnlyTheSource)
{
    // The second argument puts off the set-up until Create(). Until then a row is only stored and
    // the line keeps the label's own text.
    CWinFirmwareUpdateDlg window(&C(), false);
    window.AddRow(Record(1, 10, 100, L"first"));
    EXPECT_EQ(QStringLiteral("Status"), window.GetStatusLine(0)) << "nothing before the set-up";
    window.Create();
    EXPECT_FALSE(window.IsOKEnabled());
    window.AddRow(Record(2, 20, 100, L"second"));
    // A second row for source 1 does not replace the first: rows are appended, giving the IDs 1,
    // 2, 1.
    window.AddRow(Record(1, 30, 100, L"first again"));
    // The update is matched by source ID and reaches each row that has it, so rows 0 and 2 both
    // become "done" while row 1 keeps its 20 per cent.
    window.UpdateStatus(Record(1, 90, 100, L"done"));
    ASSERT_EQ(3u, window.GetRows().size());
    EXPECT_EQ(QStringLiteral("done"), window.GetStatusLine(0));
    EXPECT_EQ(QStringLiteral("second"), window.GetStatusLine(1));
    EXPECT_EQ(QStringLiteral("done"), window.GetStatusLine(2));
    EXPECT_EQ(20, window.GetProgressValue(1));
    EXPECT_EQ(90, window.GetProgressValue(2));
}

TEST_F(TarvikWindows, FirmwareWindowOpensCentredAndItsOKClosesItThroughTheController)
{
    // The sources are entered in the controller's list first, because OSAddDeviceForUpdating is
    // given nothing but an ID.
    GFirmwareUpdateStatusList& list = C().GetFirmwareUpdateStatusList();
    for (const int id : {11, 12, 13})
        ASSERT_TRUE(list.AddSource(id));
    mFrame->setGeometry(100, 80, 900, 640);
    C().OSCreateFirmwareUpdateWindow();
    auto* window = static_cast<CWinFirmwareUpdateDlg*>(C().GetFirmwareUpdateWindow());
    ASSERT_NE(nullptr, window);
    const GIntRect main = WUtils::GetWindowRect(mFrame.get());
    const GIntRect own = WUtils::GetWindowRect(window);
    // The centre of the main window less half the update window's width. With edges at 100 and
    // 1000 and a width of 400 this is 550 - 200 = 350. The halves are integer divisions taken
    // separately, so odd sizes round here the same way each time.
    EXPECT_EQ((main.left + main.right) / 2 - (own.right - own.left) / 2, own.left);
    EXPECT_EQ((main.top + main.bottom) / 2 - (own.bottom - own.top) / 2, own.top);
    EXPECT_EQ(L"Updating Device Operating Systems", window->windowTitle().toStdWString());

    C().OSAddDeviceForUpdating(11);
    C().OSAddDeviceForUpdating(12);
    EXPECT_TRUE(window->isVisible());
    C().OSWaitForUserToCloseUpdateWindow();
    // OK stays off while devices are being updated and comes on only once the controller waits for
    // the user.
    EXPECT_TRUE(window->IsOKEnabled());
    // A second run while it is open: the same window, OK off again, rows after the old ones.
    C().OSCreateFirmwareUpdateWindow();
    EXPECT_EQ(window, C().GetFirmwareUpdateWindow());
    EXPECT_FALSE(window->IsOKEnabled());
    C().OSAddDeviceForUpdating(13);
    ASSERT_EQ(3u, window->GetRows().size());
    // The row from the second run comes third, after those of sources 11 and 12, which were not
    // cleared.
    EXPECT_EQ(13, window->GetRows()[2].sourceID);

    C().OSWaitForUserToCloseUpdateWindow();
    qobject_cast<QAbstractButton*>(window->GetDlgItem(CWinFirmwareUpdateDlg::kOKID))->click();
    // The click only asks for closing. Deleting the window here would destroy the button while its
    // own signal is still being handled, so the controller still has it at this point.
    EXPECT_EQ(window, C().GetFirmwareUpdateWindow()) << "not inside its own click";
    // Runs the event loop until the window is gone, for at most 100 rounds of up to 20 ms each, so
    // a window that never closes fails the test instead of hanging it.
    for (int i = 0; i < 100 && C().GetFirmwareUpdateWindow(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(nullptr, C().GetFirmwareUpdateWindow());
    EXPECT_EQ(L"OSUpdate.html", GHelp::GetTopicPageName(CWinFirmwareUpdateDlg::kHelpTopic));
}

// --- The interface window ---

TEST_F(TarvikWindows, TheScreenChoosesTheLayoutAndBothHoldEveryControl)
{
    std::vector<int> ids = {2195, 2196, 2630, 2643, 2163, 2782, 2153, 2156, 2174, 2175};
    // Adds six consecutive IDs for each of the five bases, 30 in all, to the ten single ones; both
    // layouts must have all 40.
    for (int i = 0; i < 6; ++i)
        for (const int base : {2633, 1425, 2337, 2454, 1325})
            ids.push_back(base + i);
    // The setting is remembered once it has been worked out, so it is reset before each window is
    // made; otherwise the second window would reuse the first one's layout.
    WUtils::ResetSmallScreenSettingForTesting();
    TestTarvik* wide = AddTarvik();
    ASSERT_NE(nullptr, wide);
    // The first layout depends on the screen the test runs on, so the expected template is chosen
    // by the same size test: 3028 below 890 by 388 and 3026 otherwise.
    EXPECT_EQ(WUtils::IsScreenSmallerThan(890, 388) ? 3028 : 3026, Window(0).GetTemplateID());
    {
        // The override lasts only to the end of this block, so the window must be created inside
        // it to get the small layout on a large screen.
        OverriddenStringTables tables("ZUZI_LINUX_FORCE_SMALL_SCREEN \"yes\"");
        WUtils::ResetSmallScreenSettingForTesting();
        AddTarvik();
        EXPECT_EQ(3028, Window(1).GetTemplateID());
    }
    WUtils::ResetSmallScreenSettingForTesting();
    for (std::size_t w = 0; w < 2; ++w)
    {
        SCOPED_TRACE(Window(w).GetTemplateID());
        for (const int id : ids)
            EXPECT_NE(nullptr, Window(w).GetDlgItem(id)) << id;
        EXPECT_EQ(6, Window(w).GetSiteCount());
        EXPECT_NE(nullptr, Window(w).GetCatalog(true));
        EXPECT_FALSE(Window(w).GetDeviceBitmap().IsEmpty());
    }
    EXPECT_EQ(L"&Enhanced Timing Accuracy", qobject_cast<QAbstractButton*>(Window(1).GetDlgItem(2174))->text().toStdWString());
    EXPECT_EQ(L"TarvikInterface.html", GHelp::GetTopicPageName(ZIVATarvikInterface::kHelpTopic));
}

TEST_F(TarvikWindows, TheTimingSwitchAndTheUpdateButtonActOnTheirWindowsSource)
{
    // Two sources with a window each, so that an action reaching the wrong one, or both, shows up.
    TestTarvik* first = AddTarvik();
    TestTarvik* second = AddTarvik();
    ASSERT_TRUE(first && second);
    mModels[0]->Show();
    mModels[1]->Show();
    // Both must start with the option on, as the click below is expected to turn it off for the
    // first source alone.
    ASSERT_TRUE(first->GetEnhancedTiming() && second->GetEnhancedTiming());
    auto* timing = qobject_cast<QAbstractButton*>(Window(0).GetDlgItem(2174));
    ASSERT_NE(nullptr, timing);
    EXPECT_TRUE(timing->isChecked());
    timing->click();
    EXPECT_FALSE(first->GetEnhancedTiming());
    EXPECT_TRUE(second->GetEnhancedTiming());

    auto* update = qobject_cast<QAbstractButton*>(Window(1).GetDlgItem(2782));
    ASSERT_NE(nullptr, update);
    // Made clickable by hand: a disabled button ignores click(), and no update has been offered in
    // this test.
    update->setEnabled(true);
    update->show();
    update->click();
    EXPECT_EQ(std::vector<int>{second->GetID()}, C().mFirmwareRequests);
}

TEST_F(TarvikWindows, ControlsFollowCollectionUpdatesAndTheWaveform)
{
    TestTarvik* tarvik = AddTarvik();
    ASSERT_NE(nullptr, tarvik);
    mModels[0]->Show();
    const std::vector<int> offered = {1425, 1426, 1427, 1428, 1429, 1430, 2195, 2196, 2174};
    struct Case
    {
        const char* name;
        bool collecting;
        bool updating;
        bool port;
        bool controls;
        bool identify;
    };
    // Collecting and updating each switch off both the controls and Identify. A missing port takes
    // away Identify alone, which is why it has its own column.
    for (const Case& c : {Case{"idle", false, false, true, true, true}, Case{"collecting", true, false, true, false, false},
                          Case{"updating", false, true, true, false, false},
                          Case{"idle without a port", false, false, false, true, false}})
    {
        SCOPED_TRACE(c.name);
        // Each case sets all three conditions anew, so nothing carries over from the case before.
        C().mCollecting = c.collecting;
        tarvik->MarkUpdating(c.updating);
        tarvik->SetPortRef(c.port ? GPortRef(GPortRef::kUSB, L"tarvik", L"tarvik", 1, 1) : GPortRef());
        // The states above do not refresh the window by themselves; the model brings the controls
        // up to date on receiving this message.
        mModels[0]->Message(337, nullptr);
        for (const int id : offered)
            EXPECT_EQ(c.controls, Enabled(id)) << id;
        EXPECT_EQ(c.identify, Enabled(2156));
    }
    C().mCollecting = false;
    tarvik->MarkUpdating(false);

    SAnalogOutSettings settings;
    settings.waveform = 3;
    tarvik->SetAnalogOutSettings(settings);
    mModels[0]->OSUpdateControls();
    EXPECT_TRUE(Shown(2175));
    // The pictures are numbered from 1325 for waveform 1, so waveform 3 shows 1325 + 3 - 1 = 1327
    // and hides the other five.
    for (int picture = 1325; picture <= 1330; ++picture)
        EXPECT_EQ(picture == 1327, Shown(picture)) << picture;
    // Waveform 0 has no picture: all six are hidden, and control 2175 with them.
    settings.waveform = 0;
    tarvik->SetAnalogOutSettings(settings);
    mModels[0]->OSUpdateControls();
    EXPECT_FALSE(Shown(2175));
    for (int picture = 1325; picture <= 1330; ++picture)
        EXPECT_FALSE(Shown(picture)) << picture;
}

// The catalogue lets an analog entry go only onto a site the source calls
// analog (its own tests drive the drag): the Tarvik's CH1 to CH4, not its
// DIG/SONIC sites; a sensor the window takes on CH2 is connected there.
TEST_F(TarvikWindows, ACatalogueSensorFitsOnlyItsKindOfSiteAndConnectsThere)
{
    TestTarvik* tarvik = AddTarvik();
    ASSERT_NE(nullptr, tarvik);
    mModels[0]->Show();
    // Lets the shown window settle before the points below are mapped to the screen.
    QCoreApplication::processEvents();
    // Takes a site number from 1 and gives the centre of its group box on the screen, the kind of
    // point HitTestSite expects.
    auto site = [this](int number)
    {
        QWidget* group = Window().GetDlgItem(CWinDUDInterfaceDlg::kSiteGroupID + number - 1);
        return group->mapToGlobal(group->rect().center());
    };
    for (int number = 1; number <= 6; ++number)
    {
        EXPECT_EQ(number, Window().HitTestSite(site(number)));
        // The two kinds do not overlap: 4 is the last analog site and 5 the first digital one, so
        // each of the six is exactly one of them.
        EXPECT_EQ(number <= 4, tarvik->IsAnalogChannel(number)) << number;
        // The digital catalogue drops only onto DIG/SONIC 1 and 2.
        EXPECT_EQ(number >= 5, tarvik->IsDigitalChannel(number)) << number;
    }
    const std::vector<std::wstring> analog = Window().GetCatalog(true)->GetIDNames();
    EXPECT_NE(analog.end(), std::find(analog.begin(), analog.end(), L"ANA"));
    Window().AcceptDrop(2, L"ANA");
    EXPECT_EQ(L"ANA", SensorOn(tarvik->GetID(), 2));
    // The drop changed the chosen channel alone; channel 5 is still without a sensor.
    EXPECT_EQ(L"", SensorOn(tarvik->GetID(), 5));
}

// --- The remote set-up dialog ---

TEST_F(TarvikWindows, RemoteSetupShowsTheSourcesTextsAndClosesAsOKWithoutAUser)
{
    TestTarvik* tarvik = AddTarvik();
    ASSERT_NE(nullptr, tarvik);
    ASSERT_TRUE(C().ConnectSensorToChannel(tarvik->GetID(), 1, L"ANA", 0, false));
    {
        CWinTarvikRemoteSetupDlg dialog(tarvik);
        EXPECT_EQ(L"Tarvik Remote Setup", dialog.windowTitle().toStdWString());
        // The dialog is not run modally here, so its set-up is called by hand to fill the controls
        // before they are read.
        dialog.OnInitDialog();
        // Pairs each control with the text the source or the collection record gives for it now.
        // Both sides come from the same getters, so the test checks that each text lands in the
        // right control, not its wording.
        const std::pair<int, std::wstring> texts[] = {
            {2179, tarvik->GetRemoteSetupInstructions()},
            {2180, GCollectionRecord::GetCollectModeName(C().GetCollectionRecord(true)->GetCollectMode())},
            {2182, tarvik->GetDescriptionForRemoteSettings()},
            {2181, tarvik->GetRemoteSupportText()},
            {2177, tarvik->GetBatteryStatusText()},
            {2178, tarvik->GetSensorCurrentText()},
            {2183, tarvik->GetWarmupTimeText()},
        };
        for (const auto& [id, text] : texts)
        {
            std::wstring shown;
            GDialogs::OSGetControlText(&dialog, id, &shown);
            EXPECT_EQ(text, shown) << id;
        }
        EXPECT_EQ(tarvik, dialog.GetLogic().GetSource());
    }
    // With no user to answer, the dialog must come back as accepted by itself; if it waited for a
    // click, the test would not finish. The setting holds until the end of the test.
    const ScopedUserInterface noUser(false);
    EXPECT_TRUE(GDialogs::DoTarvikRemoteSetupDlg(tarvik));
    EXPECT_EQ(L"RemoteSetup.html", GHelp::GetTopicPageName(GTarvikRemoteSetupDlg::kHelpTopic));
}

// --- As a person sees it ---

TEST_F(TarvikWindows, ScreenshotOfTheTarvikWindowWithTwoSensors)
{
    TestTarvik* tarvik = AddTarvik();
    ASSERT_NE(nullptr, tarvik);
    ASSERT_TRUE(C().ConnectSensorToChannel(tarvik->GetID(), 1, L"ANA", 0, false));
    ASSERT_TRUE(C().ConnectSensorToChannel(tarvik->GetID(), 5, L"GATE", 0, false));
    SAnalogOutSettings settings;
    // The last of the six waveforms, whose picture is 1325 + 6 - 1 = 1330.
    settings.waveform = 6;
    tarvik->SetAnalogOutSettings(settings);
    Window().move(40, 40);
    mModels[0]->Show();
    // Several rounds of events give the window time to lay itself out and paint before it is
    // grabbed.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const QString file = QStringLiteral("tarvik-window.png");
    // The picture goes into the folder above DUNMAR_BIN_DIR, or into the temporary folder when the
    // variable is unset or empty. A failed save fails the test.
    EXPECT_TRUE(Window().grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file)));

    CWinFirmwareUpdateDlg firmware(&C());
    // 7392 is half of 14784, so this bar stands at 50 per cent; the row below it has a total of 0
    // and shows an empty bar.
    firmware.AddRow(Record(tarvik->GetID(), 7392, 14784, L"Updating the firmware of Tarvik..."));
    firmware.AddRow(Record(99, 0, 0, L"Reading the firmware file..."));
    firmware.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString second = QStringLiteral("firmware-update-window.png");
    EXPECT_TRUE(firmware.grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(second) : QDir(bin).filePath("../" + second)));
}
} // namespace
