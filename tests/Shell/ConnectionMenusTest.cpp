// The Experiment menu's interface lists in the main frame: each family's
// unused ports in the Connect popup with its chooser past twenty, the
// retrieve-remote lists of the Remote popup, the offline interfaces and the
// automatic set-up; what the acquisition controller is asked for each.
#include "BrainFixture.h"

#include "COwnerDrawMenu.h"
#include "CWinMainFrame.h"
#include "CWinSmartDialog.h"
#include "ControllerDouble.h"
#include "DialogControls.h"
#include "DialogDoubles.h"
#include "FakeGarminUSB.h"
#include "FakeHGPS.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSelectNamesDlg.h"
#include "GSolvantaDevice.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "PlatformDeviceLibraries.h"
#include "SSelectNamesDlgData.h"
#include "ScopedDeviceListing.h"
#include "TestBrains.h"
#include "ZIVABrightwingSource.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The controller double: the collection and firmware state as the test
// says, and every connection, offline interface and set-up asked of it.
class ConnectController : public TestDUDBrain
{
public:
    bool IsAnySourceUpdatingFirmware() const override { return mUpdatingFirmware; }
    void AddOnlineSourceOrCheckForRemoteData(unsigned menuIndex, int typeCode) override
    {
        mConnected.emplace_back(static_cast<int>(menuIndex), typeCode);
    }
    int UserAddOfflineInterface(int typeCode) override
    {
        mOffline.push_back(typeCode);
        return 0;
    }
    void AutoSetupAllLiveInterfaces(bool clearRemembered) override { mAutoSetups.push_back(clearRemembered); }

    bool mUpdatingFirmware = false;
    std::vector<std::pair<int, int>> mConnected;
    std::vector<int> mOffline;
    std::vector<bool> mAutoSetups;
};

// The device library of the Solvanta family listing the units it is given
// by device type; nothing else of it is used here.
class ListingRKIO : public PlatformRKIO
{
public:
    ListingRKIO() { PlatformRKIO::Install(this); }
    ~ListingRKIO() override { PlatformRKIO::Install(nullptr); }
    Handle Open() override { return 7; }
    Handle OpenDeviceList(Handle, int deviceType, int* count, std::uint32_t) override
    {
        *count = static_cast<int>(mUnits[deviceType].size());
        return static_cast<Handle>(100 + deviceType);
    }
    int GetDeviceListEntry(Handle list, int index, char* name, int size, std::uint32_t*) override
    {
        const std::vector<std::string>& units = mUnits[static_cast<int>(list) - 100];
        if (index < 0 || static_cast<std::size_t>(index) >= units.size())
            return -1;
        std::strncpy(name, units[static_cast<std::size_t>(index)].c_str(),
                     static_cast<std::size_t>(size) - 1);
        return 0;
    }
    void CloseDeviceList(Handle) override {}

    std::map<int, std::vector<std::string>> mUnits;
};

// A wireless sensor holding logged runs, as the controller lists it.
class LoggingSensor : public ZIVABrightwingSource
{
public:
    LoggingSensor(GStdObject* parent, int number) : ZIVABrightwingSource(parent)
    {
        SetPortRef(GPortRef(GPortRef::kStackAddress, L"00:11:22:33:44:" + std::to_wstring(10 + number),
                            L"Sensor " + std::to_wstring(number)));
    }
    void CheckRemoteDataAvailable() override
    {
        mRemoteDataChecked = true;
        mRemoteDataAvailable = true;
    }
};

struct ConnectObjects : TopLevelObjects
{
    ConnectObjects() : TopLevelObjects(kAll & ~kController) {}
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new ConnectController; }
    mutable ConnectController* made = nullptr;
};

class ConnectionMenus : public BrainFixture
{
protected:
    ConnectionMenus() : mBrain(MakeBrain(mObjects))
    {
        EXPECT_EQ(0, mFrame->OnCreate());
        GMessenger::ClearPendingMessages();
    }
    ~ConnectionMenus() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    ConnectController& C() { return *mObjects.made; }
    COwnerDrawMenu* Popup(const wchar_t* key)
    {
        return CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(key));
    }
    // The Experiment menu and then its Connect popup, as they open.
    void OpenConnectMenu()
    {
        COwnerDrawMenu* experiment = Popup(L"ZUZI_MENU_EXPERIMENT");
        COwnerDrawMenu* connect = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT");
        ASSERT_TRUE(experiment && connect);
        mFrame->OnInitMenuPopup(experiment);
        mFrame->OnInitMenuPopup(connect);
    }
    // The Remote popup's item of a popup: whether it can be chosen.
    static bool ItemEnabled(const COwnerDrawMenu& menu, const COwnerDrawMenu* popup)
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (menu.GetSubMenu(i) == popup)
                return !menu.IsItemGrayed(i);
        ADD_FAILURE() << "no such popup";
        return false;
    }
    static std::vector<int> Commands(const COwnerDrawMenu& menu)
    {
        std::vector<int> ids;
        for (const COwnerDrawMenuItem& record : menu.GetRecords())
            ids.push_back(record.separator ? 0 : static_cast<int>(record.command));
        return ids;
    }
    static std::vector<std::wstring> Labels(const COwnerDrawMenu& menu)
    {
        std::vector<std::wstring> labels;
        for (const COwnerDrawMenuItem& record : menu.GetRecords())
            labels.push_back(record.label);
        return labels;
    }
    // Wireless sensors holding logged runs, listed by the controller.
    void AddLoggingSensors(int count)
    {
        GSourceServer* server = mBrain.GetSourceServer();
        ASSERT_NE(nullptr, server);
        for (int i = 0; i < count; ++i)
        {
            auto* sensor = new LoggingSensor(server, i);
            server->AddSource(sensor);
            C().AddSource(sensor);
        }
    }
    // Serial ports ttyS0 ... for the Tarvik's list.
    void AddSerialPorts(int count)
    {
        for (int i = 0; i < count; ++i)
            mListing.AddSerialPort("/dev/ttyS" + std::to_string(i));
    }

    ScopedDeviceListing mListing;
    ConnectObjects mObjects;
    GApplicationBrain& mBrain;
};
} // namespace

TEST_F(ConnectionMenus, TwentyTarvikPortsGetEntriesTheRestAreChosenAndAGonePortConnectsNothing)
{
    AddSerialPorts(22);
    // Connect Interface can be opened the first time the menu opens, before
    // any of its lists was asked for its ports.
    mFrame->OnInitMenuPopup(Popup(L"ZUZI_MENU_EXPERIMENT"));
    EXPECT_TRUE(ItemEnabled(*Popup(L"ZUZI_MENU_EXPERIMENT"), Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT")));
    OpenConnectMenu();
    COwnerDrawMenu* tarvik = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK");
    ASSERT_NE(nullptr, tarvik);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(3866 + i);
    expected.push_back(3886);
    EXPECT_EQ(expected, Commands(*tarvik));
    EXPECT_EQ(L"ttyS19", tarvik->GetRecords()[19].label);
    EXPECT_EQ(Key(L"ZUZI_MORE"), tarvik->GetRecords()[20].label);
    for (int i = 0; i < tarvik->GetMenuItemCount(); ++i)
        EXPECT_FALSE(tarvik->IsItemGrayed(i)) << i;
    EXPECT_TRUE(ItemEnabled(*Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT"), tarvik));

    // An entry chosen in the menu, as the menu runs it.
    tarvik->GetItemAction(4)->trigger();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 32}}), C().mConnected);

    // More: every port offered, the first selected, one to choose, no help.
    SSelectNamesDlgData seen;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      seen = *data;
                                      if (data->names.size() < 22)
                                          return false;
                                      data->preselected = {21};
                                      data->names = {data->names[21]};
                                      return true;
                                  });
        tarvik->GetItemAction(20)->trigger();
        EXPECT_EQ(1, choose.Calls());
    }
    EXPECT_EQ(22u, seen.names.size());
    EXPECT_EQ(std::vector<int>{0}, seen.preselected);
    EXPECT_FALSE(seen.allowSeveral);
    EXPECT_EQ(SSelectNamesDlgData::kNoHelpTopic, seen.helpTopic);
    EXPECT_EQ(Key(L"ZUZI_CHOOSE_PORTS_TO_CONNECT"), seen.title);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 32}, {21, 32}}), C().mConnected);

    // Cancelled, the chooser connects nothing.
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        EXPECT_TRUE(mFrame->OnCommand(3886));
        EXPECT_EQ(1, cancel.Calls());
    }
    EXPECT_EQ(2u, C().mConnected.size());

    // Ports unplugged since the menu was shown: an entry past the list as it
    // is now asks the controller for nothing, from either list.
    for (int i = 2; i < 22; ++i)
        mListing.RemoveSerialPort("/dev/ttyS" + std::to_string(i));
    EXPECT_TRUE(mFrame->OnCommand(3866 + 5));
    EXPECT_TRUE(mFrame->OnCommand(4198 + 5));
    EXPECT_EQ(2u, C().mConnected.size());
    EXPECT_TRUE(mFrame->OnCommand(3866 + 1));
    EXPECT_EQ((std::pair<int, int>{1, 32}), C().mConnected.back());
}

TEST_F(ConnectionMenus, WhileBusyEveryConnectPopupShowsOnlyTheGreyEmptyEntryAndItsItemIsDisabled)
{
    AddSerialPorts(3);
    COwnerDrawMenu* connect = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT");
    ASSERT_NE(nullptr, connect);
    for (const bool collecting : {true, false})
    {
        SCOPED_TRACE(collecting);
        C().mCollecting = collecting;
        C().mUpdatingFirmware = !collecting;
        OpenConnectMenu();
        for (const CWinMainFrame::SConnectList& list : CWinMainFrame::ConnectLists())
        {
            SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(list.key));
            COwnerDrawMenu* popup = Popup(list.key);
            ASSERT_NE(nullptr, popup);
            ASSERT_EQ(1, popup->GetMenuItemCount());
            EXPECT_EQ(Key(L"ZUZI_MENU_NO_ITEM"), popup->GetRecords()[0].label);
            EXPECT_TRUE(popup->IsItemGrayed(0));
            EXPECT_FALSE(ItemEnabled(*connect, popup));
        }
        EXPECT_FALSE(ItemEnabled(*Popup(L"ZUZI_MENU_EXPERIMENT"), connect));
    }
    // Idle again, the Tarvik's ports come back.
    C().mUpdatingFirmware = false;
    OpenConnectMenu();
    EXPECT_EQ(3, Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK")->GetMenuItemCount()) << "three ports, no more";
}

TEST_F(ConnectionMenus, SolvantaAndMiniPortsConnectWithTheirOwnTypesAndTheMiniPopupsCommandUpdatesTheMiniList)
{
    ListingRKIO library;
    library.mUnits[GSolvantaDevice::kSolvantaType] = {"VQ-1"};
    library.mUnits[GSolvantaDevice::kMiniType] = {"VM-1", "VM-2"};
    OpenConnectMenu();
    COwnerDrawMenu* solvanta = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA");
    COwnerDrawMenu* mini = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA_MINI");
    ASSERT_TRUE(solvanta && mini);
    EXPECT_EQ(std::vector<int>{3888}, Commands(*solvanta));
    EXPECT_EQ((std::vector<int>{3909, 3910}), Commands(*mini));
    EXPECT_EQ(std::vector<std::wstring>(2, Key(L"ZUZI_CONNECT_SOLVANTA_MINI")), Labels(*mini));

    mini->GetItemAction(1)->trigger();
    solvanta->GetItemAction(0)->trigger();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 44}, {0, 43}}), C().mConnected);

    // The Mini popup's own command (3908) and its first entry's both rebuild
    // the Mini's list.
    for (const int command : {3908, 3909})
    {
        SCOPED_TRACE(command);
        library.mUnits[GSolvantaDevice::kMiniType].push_back("VM-" + std::to_string(command));
        CWinMainFrame::SCommandUpdate update;
        update.commandID = command;
        ASSERT_TRUE(mFrame->OnUpdateCommand(update));
        EXPECT_TRUE(update.enabled);
        EXPECT_EQ(static_cast<int>(library.mUnits[GSolvantaDevice::kMiniType].size()),
                  mini->GetMenuItemCount());
    }
}

TEST_F(ConnectionMenus, TheRemoteListsFollowTheirFamiliesAndAGPSEntryWithoutAPortDoesNothing)
{
    AddSerialPorts(2);
    COwnerDrawMenu* experiment = Popup(L"ZUZI_MENU_EXPERIMENT");
    COwnerDrawMenu* remote = Popup(L"ZUZI_MENU_EXPERIMENT_REMOTE");
    ASSERT_TRUE(experiment && remote);
    mFrame->OnInitMenuPopup(experiment);

    // The Tarvik's retrieve list shows the connect list's ports.
    COwnerDrawMenu* retrieve = Popup(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TARVIK");
    ASSERT_NE(nullptr, retrieve);
    OpenConnectMenu();
    EXPECT_EQ(Labels(*Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK")), Labels(*retrieve));
    EXPECT_EQ((std::vector<int>{4198, 4199}), Commands(*retrieve));
    EXPECT_FALSE(remote->IsItemGrayed(3));
    retrieve->GetItemAction(1)->trigger();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 32}}), C().mConnected);

    // No GPS receiver: its item (2) is disabled, and its list shows the grey
    // empty entry. (A serial port would be offered for a GPS receiver.)
    mListing.serialPorts.clear();
    mFrame->OnInitMenuPopup(experiment);
    EXPECT_EQ(Popup(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS"), remote->GetSubMenu(2));
    EXPECT_TRUE(remote->IsItemGrayed(2));
    EXPECT_TRUE(remote->GetSubMenu(2)->IsItemGrayed(0));
    // The wireless sensors' list offers the search for a sensor, as their
    // connect list does, without logged runs.
    COwnerDrawMenu* wireless = Popup(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS");
    ASSERT_NE(nullptr, wireless);
    EXPECT_EQ(wireless, remote->GetSubMenu(5));
    EXPECT_FALSE(remote->IsItemGrayed(5));
    ASSERT_FALSE(Labels(*wireless).empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"), Labels(*wireless).front());
    // A GPS entry maps to no port: the controller is not asked.
    C().mConnected.clear();
    for (const int command : {3844, 3844 + 3, 4176})
        EXPECT_TRUE(mFrame->OnCommand(command));
    EXPECT_TRUE(C().mConnected.empty());

    // Collecting, the Tarvik's retrieve item is disabled too.
    AddSerialPorts(2);
    mFrame->OnInitMenuPopup(experiment);
    EXPECT_FALSE(remote->IsItemGrayed(3));
    C().mCollecting = true;
    mFrame->OnInitMenuPopup(experiment);
    EXPECT_TRUE(remote->IsItemGrayed(3));
}

// Nothing to set up or retrieve: each list of the Remote popup, opened after
// the Experiment menu and the Remote popup, holds only its "(None)" entry,
// and that entry stays grey, as it chooses nothing.
TEST_F(ConnectionMenus, AnEmptyRemoteListsNoneEntryStaysGreyWhenTheListOpens)
{
    COwnerDrawMenu* experiment = Popup(L"ZUZI_MENU_EXPERIMENT");
    COwnerDrawMenu* remote = Popup(L"ZUZI_MENU_EXPERIMENT_REMOTE");
    ASSERT_TRUE(experiment && remote);
    for (const wchar_t* key : {L"ZUZI_MENU_EXPERIMENT_REMOTE_SETUP", L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS",
                               L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TARVIK",
                               L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_SOLVANTA"})
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(key));
        COwnerDrawMenu* list = Popup(key);
        ASSERT_NE(nullptr, list);
        mFrame->OnInitMenuPopup(experiment);
        mFrame->OnInitMenuPopup(remote);
        EXPECT_FALSE(ItemEnabled(*remote, list));
        mFrame->OnInitMenuPopup(list);
        ASSERT_EQ(1, list->GetMenuItemCount());
        EXPECT_EQ(Key(L"ZUZI_MENU_NO_ITEM"), list->GetRecords()[0].label);
        EXPECT_TRUE(list->IsItemGrayed(0));
    }
}

// Twenty-one wireless sensors with logged runs fill the TMRS retrieve list
// past its twenty items: its More item offers every entry of that list (the
// search for a sensor first, then the sensors), and the entry chosen there
// is retrieved as its item would be, also past the twentieth.
TEST_F(ConnectionMenus, TheRetrieveListsMoreOffersAllItsEntriesAndRetrievesTheOneChosen)
{
    AddLoggingSensors(21);
    mFrame->OnInitMenuPopup(Popup(L"ZUZI_MENU_EXPERIMENT"));
    COwnerDrawMenu* wireless = Popup(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS");
    ASSERT_NE(nullptr, wireless);
    const std::vector<std::wstring> listed = Labels(*wireless);
    ASSERT_EQ(21u, listed.size());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"), listed.front());
    EXPECT_EQ(Key(L"ZUZI_MORE"), listed.back());
    EXPECT_EQ(4262, Commands(*wireless).back());

    SSelectNamesDlgData seen;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      seen = *data;
                                      if (data->names.size() < 22)
                                          return false;
                                      data->preselected = {21};
                                      data->names = {data->names[21]};
                                      return true;
                                  });
        wireless->GetItemAction(20)->trigger();
        EXPECT_EQ(1, choose.Calls());
    }
    ASSERT_EQ(22u, seen.names.size());
    EXPECT_EQ(std::vector<std::wstring>(listed.begin(), listed.end() - 1),
              std::vector<std::wstring>(seen.names.begin(), seen.names.begin() + 20));
    EXPECT_EQ(std::vector<int>{0}, seen.preselected);
    EXPECT_FALSE(seen.allowSeveral);
    EXPECT_EQ(Key(L"ZUZI_RETRIEVEREMOTEDATA"), seen.title);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{21, 41}}), C().mConnected);

    // Cancelled, it retrieves nothing.
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        EXPECT_TRUE(mFrame->OnCommand(4262));
        EXPECT_EQ(1, cancel.Calls());
    }
    EXPECT_EQ(1u, C().mConnected.size());
}

// The retrieve list's chooser says what to choose, and the wheel over it
// scrolls its rows as its scroll bar does: one notch down shows the
// entries from the fourth on, one up the first again.
TEST_F(ConnectionMenus, TheRetrieveListsChooserSaysWhatToChooseAndScrollsWithTheWheel)
{
    AddLoggingSensors(21);
    mFrame->OnInitMenuPopup(Popup(L"ZUZI_MENU_EXPERIMENT"));
    COwnerDrawMenu* wireless = Popup(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS");
    ASSERT_NE(nullptr, wireless);
    ASSERT_EQ(21, wireless->GetMenuItemCount());
    ScopedUserInterface userInterface(true);
    std::wstring prompt;
    std::vector<QString> firstRows;
    int barValue = -1;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            auto* chooser = dynamic_cast<CWinSmartDialog*>(dialog);
            ASSERT_NE(nullptr, chooser);
            prompt = DialogControls::TextOf(dialog, GSelectNamesDlg::kPromptID);
            const auto firstRow = [&]
            {
                auto* row =
                    qobject_cast<QAbstractButton*>(chooser->GetDlgItem(GSelectNamesDlg::kFirstRadioButtonID));
                return row ? row->text() : QString();
            };
            firstRows.push_back(firstRow());
            QWidget* row = chooser->GetDlgItem(GSelectNamesDlg::kFirstRadioButtonID + 2);
            ASSERT_NE(nullptr, row);
            for (const int delta : {-120, 120})
            {
                // Over a row: the window system hands the wheel the row does
                // not take on to the dialog (a sent event goes no further).
                const QPointF over = row->mapTo(dialog, QPointF(row->width() / 2.0, row->height() / 2.0));
                QWheelEvent wheel(over, dialog->mapToGlobal(over), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(dialog, &wheel);
                firstRows.push_back(firstRow());
                if (delta < 0)
                    if (auto* bar =
                            qobject_cast<QScrollBar*>(chooser->GetDlgItem(GSelectNamesDlg::kScrollBarID)))
                        barValue = bar->value();
            }
            qobject_cast<QAbstractButton*>(chooser->GetDlgItem(CWinSmartDialog::kIDCancel))->click();
        });
    wireless->GetItemAction(20)->trigger();
    EXPECT_EQ(Key(L"ZUZI_RETRIEVEREMOTEDATA_INSTRUCT"), prompt);
    ASSERT_EQ(3u, firstRows.size());
    const int lines = std::min(QApplication::wheelScrollLines() < 0 ? 3 : QApplication::wheelScrollLines(),
                               GSelectNamesDlg::kVisibleRows - 1);
    EXPECT_EQ(lines, barValue) << "one notch down moves the wheel's lines";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"),
              firstRows[0].toStdWString());
    EXPECT_NE(firstRows[0], firstRows[1]) << "scrolled down";
    EXPECT_EQ(firstRows[0], firstRows[2]) << "and back up";
    EXPECT_TRUE(C().mConnected.empty());
}

// A plugged Garmin receiver and HGPS sensor are offered in the GPS popup
// after the serial ports; each entry connects with its own source type.
TEST_F(ConnectionMenus, PluggedGPSReceiversAreOfferedAndConnectWithTheirTypes)
{
    AddSerialPorts(1);
    FakeGarminUSB usb;
    PlatformUSBDirect* previous = PlatformUSBDirect::Install(&usb);
    usb.PlugReceiver("/dev/bus/usb/001/004");
    FakeHGPS sdk;
    sdk.Add("HGPS-1");
    OpenConnectMenu();
    COwnerDrawMenu* gps = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_GPS");
    ASSERT_NE(nullptr, gps);
    EXPECT_EQ((std::vector<std::wstring>{L"ttyS0", Key(L"ZUZI_CONNECT_GPSGARMIN"), L"HGPS-1"}), Labels(*gps));
    EXPECT_EQ((std::vector<int>{3844, 3845, 3846}), Commands(*gps));
    gps->GetItemAction(2)->trigger();
    gps->GetItemAction(1)->trigger();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 45}, {1, 39}}), C().mConnected);
    PlatformUSBDirect::Install(previous);
}

TEST_F(ConnectionMenus, EachOfflineCommandAddsItsTypeOnceAndAutoSetUpRunsTheSetUp)
{
    // The mini gas chromatograph (34) among them: its source opens offline.
    const std::pair<int, int> offline[] = {
        {4070, 36}, {4071, 39}, {4072, 32}, {4073, 43}, {4074, 44}, {4077, 37}, {4078, 42},
        {4079, 33}, {4080, 38}, {4081, 35}, {4082, 34}, {4083, 41}, {4084, 46},
    };
    COwnerDrawMenu* menu = Popup(L"ZUZI_MENU_EXPERIMENT_ADD_OFFLINE");
    ASSERT_NE(nullptr, menu);
    for (const auto& [command, type] : offline)
    {
        SCOPED_TRACE(command);
        // Chosen in the menu, where each one has its item.
        const std::vector<int> items = Commands(*menu);
        const auto at = std::find(items.begin(), items.end(), command);
        ASSERT_NE(items.end(), at);
        C().mOffline.clear();
        menu->GetItemAction(static_cast<int>(at - items.begin()))->trigger();
        EXPECT_EQ(std::vector<int>{type}, C().mOffline);
    }
    EXPECT_TRUE(mFrame->OnCommand(3149));
    EXPECT_EQ(std::vector<bool>{true}, C().mAutoSetups);
    EXPECT_FALSE(mFrame->OnCommand(4075)) << "no offline interface has this command";
}

TEST_F(ConnectionMenus, APopupKeyTheMenusDoNotHaveLeavesTheMenuUnchanged)
{
    AddSerialPorts(2);
    OpenConnectMenu();
    COwnerDrawMenu* tarvik = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK");
    ASSERT_NE(nullptr, tarvik);
    const std::vector<std::wstring> before = Labels(*tarvik);
    CWinMainFrame::SCommandUpdate update;
    update.commandID = 3866;
    update.enabled = true;
    mFrame->OnUpdateExperimentDevice01(&update, L"No such popup", 3866, 3886, {L"other"});
    EXPECT_EQ(before, Labels(*tarvik));
    EXPECT_TRUE(update.enabled) << "the asking item is left alone too";

    // Before the first paint makes the brain the lists are left as they are.
    DeleteBrain();
    CWinMainFrame::SCommandUpdate early;
    early.commandID = 3866;
    EXPECT_TRUE(mFrame->OnUpdateCommand(early));
    mFrame->UpdateRemoteRetrievalMenu(32);
    EXPECT_EQ(before, Labels(*tarvik));
}

namespace
{
void Settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

TEST_F(ConnectionMenus, ScreenshotOfTheGPSConnectList)
{
    // Needs an X server: the ConnectionMenusScreenshot test runs it under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    AddSerialPorts(1);
    FakeGarminUSB usb;
    PlatformUSBDirect* previous = PlatformUSBDirect::Install(&usb);
    usb.PlugReceiver("/dev/bus/usb/001/004");
    FakeHGPS sdk;
    sdk.Add("HGPS-1");
    mFrame->resize(1200, 800);
    mFrame->show();
    Settle();
    COwnerDrawMenu* experiment = Popup(L"ZUZI_MENU_EXPERIMENT");
    COwnerDrawMenu* connect = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT");
    COwnerDrawMenu* gps = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_GPS");
    ASSERT_TRUE(experiment && connect && gps);
    const auto open = [](COwnerDrawMenu* parent, COwnerDrawMenu* sub) -> QRect
    {
        for (int i = 0; i < parent->GetMenuItemCount(); ++i)
            if (parent->GetSubMenu(i) == sub)
            {
                QAction* action = parent->GetItemAction(i);
                parent->setActiveAction(action);
                const QRect item = parent->actionGeometry(action);
                sub->popup(parent->mapToGlobal(item.topRight()));
                return item;
            }
        return {};
    };
    experiment->popup(mFrame->mapToGlobal(QPoint(200, 30)));
    Settle();
    const QRect connectItem = open(experiment, connect);
    Settle();
    const QRect gpsItem = open(connect, gps);
    Settle();
    ASSERT_EQ(3, gps->GetMenuItemCount());
    QImage shot(experiment->width() + connect->width() + gps->width(),
                std::max({experiment->height(), connectItem.top() + connect->height(),
                          connectItem.top() + gpsItem.top() + gps->height()}),
                QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        painter.drawImage(0, 0, experiment->grab().toImage());
        painter.drawImage(experiment->width(), connectItem.top(), connect->grab().toImage());
        painter.drawImage(experiment->width() + connect->width(), connectItem.top() + gpsItem.top(),
                          gps->grab().toImage());
    }
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const QString file = QStringLiteral("connect-gps-menu.png");
    EXPECT_TRUE(
        shot.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file)));
    gps->hide();
    connect->hide();
    experiment->hide();
    Settle();
    PlatformUSBDirect::Install(previous);
}

// Remote > Brightwing (TMRS) Data from > More: the chooser of the retrieve
// list's entries (retrieve-more-chooser.png in the build folder).
TEST_F(ConnectionMenus, ScreenshotOfTheRetrieveListsChooser)
{
    // Needs an X server: the ConnectionMenusScreenshot test runs it under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    AddLoggingSensors(22);
    mFrame->resize(1200, 800);
    mFrame->show();
    Settle();
    mFrame->OnInitMenuPopup(Popup(L"ZUZI_MENU_EXPERIMENT"));
    COwnerDrawMenu* wireless = Popup(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS");
    ASSERT_NE(nullptr, wireless);
    ASSERT_EQ(21, wireless->GetMenuItemCount());
    ScopedUserInterface userInterface(true);
    QString title;
    QString firstEntry;
    bool scrolls = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            title = dialog->windowTitle();
            Settle();
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            const QString file = QStringLiteral("retrieve-more-chooser.png");
            EXPECT_TRUE(dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                          : QDir(bin).filePath("../" + file)));
            auto* chooser = dynamic_cast<CWinSmartDialog*>(dialog);
            ASSERT_NE(nullptr, chooser);
            if (auto* first = qobject_cast<QAbstractButton*>(chooser->GetDlgItem(GSelectNamesDlg::kFirstRadioButtonID)))
                firstEntry = first->text();
            if (auto* bar = qobject_cast<QScrollBar*>(chooser->GetDlgItem(GSelectNamesDlg::kScrollBarID)))
                scrolls = bar->isVisible() && bar->maximum() > 0;
            qobject_cast<QAbstractButton*>(chooser->GetDlgItem(CWinSmartDialog::kIDOK))->click();
        });
    wireless->GetItemAction(20)->trigger();
    Settle();
    EXPECT_EQ(Key(L"ZUZI_RETRIEVEREMOTEDATA"), title.toStdWString());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"), firstEntry.toStdWString());
    EXPECT_TRUE(scrolls) << "23 entries, more than the rows shown";
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 41}}), C().mConnected);
}

TEST_F(ConnectionMenus, ScreenshotOfTheConnectMenu)
{
    // Needs an X server: the ConnectionMenusScreenshot test runs it under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    AddSerialPorts(22);
    mFrame->resize(1200, 800);
    mFrame->show();
    Settle();
    COwnerDrawMenu* experiment = Popup(L"ZUZI_MENU_EXPERIMENT");
    COwnerDrawMenu* connect = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT");
    COwnerDrawMenu* tarvik = Popup(L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK");
    ASSERT_TRUE(experiment && connect && tarvik);
    // Each popup opens as a person would open it, its rules run by its own
    // opening.
    const auto open = [](COwnerDrawMenu* parent, COwnerDrawMenu* sub) -> QRect
    {
        for (int i = 0; i < parent->GetMenuItemCount(); ++i)
            if (parent->GetSubMenu(i) == sub)
            {
                QAction* action = parent->GetItemAction(i);
                parent->setActiveAction(action);
                const QRect item = parent->actionGeometry(action);
                sub->popup(parent->mapToGlobal(item.topRight()));
                return item;
            }
        return {};
    };
    experiment->popup(mFrame->mapToGlobal(QPoint(200, 30)));
    Settle();
    const QRect connectItem = open(experiment, connect);
    Settle();
    const QRect tarvikItem = open(connect, tarvik);
    Settle();
    ASSERT_EQ(21, tarvik->GetMenuItemCount());
    EXPECT_FALSE(tarvik->IsItemGrayed(0));

    QImage shot(experiment->width() + connect->width() + tarvik->width(),
                std::max({experiment->height(), connectItem.top() + connect->height(),
                          connectItem.top() + tarvikItem.top() + tarvik->height()}),
                QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        painter.drawImage(0, 0, experiment->grab().toImage());
        painter.drawImage(experiment->width(), connectItem.top(), connect->grab().toImage());
        painter.drawImage(experiment->width() + connect->width(), connectItem.top() + tarvikItem.top(),
                          tarvik->grab().toImage());
    }
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const QString file = QStringLiteral("connect-menu.png");
    EXPECT_TRUE(
        shot.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file)));

    // The More entry opens the port chooser; the port chosen there connects.
    ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                              [](SSelectNamesDlgData* data)
                              {
                                  data->preselected = {21};
                                  return true;
                              });
    tarvik->GetItemAction(20)->trigger();
    tarvik->hide();
    connect->hide();
    experiment->hide();
    Settle();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{21, 32}}), C().mConnected);
}
