// The Experiment menu's commands in the main frame: Collect from the toolbar
// and the menu with its text following the collection, the lists of
// interfaces and sensors rebuilt as the menu opens (set up, calibrate,
// change units, remove) with their choosers, entries past a list that
// shrank, and the camera commands.
#include "BrainFixture.h"

#include "COwnerDrawMenu.h"
#include "CWinCollectionToolbar.h"
#include "CWinMainFrame.h"
#include "ControllerDouble.h"
#include "DialogDoubles.h"
#include "FakeCaptureDevices.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GPage.h"
#include "GDynamicMenus.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GVideoCaptureDlg.h"
#include "GUITable.h"
#include "GVideoCaptureWindow.h"
#include "GXDrawingContext.h"
#include "RecordingDC.h"
#include "SSelectNamesDlgData.h"
#include "SSourceChannel.h"
#include "SUnitRecord.h"
#include "SUnitsChangeRequest.h"
#include "TestBrains.h"
#include "TestDeviceSource.h"
#include "ZIVAInterface.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Gives the main frame menu commands and watches what comes out: messages at the brain, requests
// at the controller double, and the entries of the menus. The lists are rebuilt when the
// Experiment menu opens, so a test changes sources or flags, opens the menu again and then reads
// ids, labels, checks and grey states. Command ids are a base plus the entry's place in its list.
// The doubles only record collection, removal, calibration and unit changes, so one test can give
// several commands against the same lists. Choosers are replaced for the length of a scope by a
// function that answers for the user.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The brain keeps the messages the test names from going further, and lists
// every message with its integer data.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // The data is read as an int for these four messages alone, since others may carry
        // something else. Null is logged as 0, which is why a Collect shows as {271, 0}.
        if (message == 271 || message == 284 || message == 546 || message == 547)
            mSent.push_back({message, data ? *static_cast<int*>(data) : 0});
        // Runs before the message is held back or passed on, so the callback sees the state
        // exactly as the collection's start arrives.
        if (message == 271 && mOnCollect)
            mOnCollect();
        // A held message is answered with 0 and goes no further. It has been logged by then, so
        // tests can still count it.
        if (std::find(mKept.begin(), mKept.end(), message) != mKept.end())
            return 0;
        return GApplicationBrain::Message(message, data);
    }
    // 546 is logged but not held, because the test of the set-up list needs the interface windows
    // to react to it.
    std::vector<int> mKept = {271, 284, 547};
    std::vector<std::pair<int, int>> mSent;
    // Run as the collection's start reaches the brain.
    std::function<void()> mOnCollect;
};

// The controller double of the Experiment lists: firmware updates as the
// test says, the interfaces it is asked to remove, the calibrations and
// unit changes asked of it.
class ExperimentController : public TestDUDBrain
{
public:
    bool IsAnySourceUpdatingFirmware() const override { return mUpdatingFirmware; }
    // Lets Collect through whatever the state of the test's sources, so that its button and its
    // item are enabled.
    bool IsDoCollectOK() const override { return true; }
    // Notes the ids and removes nothing. The interfaces stay in the lists, so later commands in a
    // test still find the same entries at the same places.
    void RemoveInterfaces(const std::vector<int>& ids) override { mRemoved.push_back(ids); }
    void GetRemoteSetupSourceIDs(std::vector<int>& ids, int) const override { ids = mRemoteSetup; }
    int Message(int message, void* data) override
    {
        // The record is copied, so a test can read it after the sender's own has gone. The message
        // is then answered with 0 further down and doesn't reach the base class.
        if (message == 331 && data)
            mCalibrated.push_back(*static_cast<SSourceChannel*>(data));
        // A unit change is copied and answered here, so the sensor keeps its units. Without data
        // the message goes on to the base class.
        if (message == 327 && data)
        {
            mUnitChanges.push_back(*static_cast<SUnitsChangeRequest*>(data));
            return 0;
        }
        if (message == 331)
            return 0;
        return TestDUDBrain::Message(message, data);
    }

    bool mUpdatingFirmware = false;
    std::vector<int> mRemoteSetup;
    std::vector<std::vector<int>> mRemoved;
    std::vector<SSourceChannel> mCalibrated;
    std::vector<SUnitsChangeRequest> mUnitChanges;
};

// An interface whose sensors cannot be calibrated.
class NoCalibrationSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    bool AllowsSensorCalibration() override { return false; }
};

// An interface window without a platform window, shown as the model says.
class FlagInterface : public ZIVAInterface
{
public:
    using ZIVAInterface::ZIVAInterface;
    // Reports success without making a window. Showing and hiding then only change mShown, which
    // tests read and set directly; a new interface starts hidden.
    bool OSInitialize() override { return true; }
    bool OSIsVisible() override { return mShown; }
    void OSShow() override { mShown = true; }
    void OSHide() override { mShown = false; }
    bool mShown = false;
};

// Makes the main window produce interfaces of the kind above, which is what lets a test cast the
// result of GetDUDInterface to FlagInterface.
class FlagMainWindow : public GMainWindow
{
public:
    using GMainWindow::GMainWindow;

protected:
    ZIVAInterface* CreateInterfaceWindow(int, int sourceID) override { return new FlagInterface(this, sourceID); }
};

struct ExperimentObjects : TopLevelObjects
{
    // Leaves the controller and the main window out of the standard set, as the two functions
    // below supply them.
    ExperimentObjects() : TopLevelObjects(kAll & ~kController & ~kMainWindow) {}
    GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override { return new FlagMainWindow(&brain); }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new ExperimentController; }
    // Set from a const function, hence mutable. It is null until the brain has asked for its
    // controller.
    mutable ExperimentController* made = nullptr;
};

class ExperimentCommands : public BrainFixture
{
protected:
    ExperimentCommands() : mBrain(MakeBrainOf<RecordingBrain>(mObjects))
    {
        // OnCreate builds the frame's menus and gives 0 on success. It is checked with EXPECT, as
        // a fatal assertion can't be used in a constructor.
        EXPECT_EQ(0, mFrame->OnCreate());
        // What startup posted is dropped and not delivered, so it can't reach the brain's log in
        // the middle of a test.
        GMessenger::ClearPendingMessages();
    }
    // The queue is cleared after the brain has gone, so that messages posted while it was being
    // deleted are dropped as well.
    ~ExperimentCommands() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    // Usable once mBrain has been initialised, since building the brain is what fills in the
    // pointer.
    ExperimentController& C() { return *mObjects.made; }
    // A source of the type the controller lists, with its interface window.
    TestDeviceSource* AddSource(int type = 33)
    {
        auto* source = new TestDeviceSource(type, mBrain.GetSourceServer());
        mBrain.GetSourceServer()->AddSource(source);
        C().AddSource(source);
        int id = source->GetID();
        // The main window is told last, when the server and the controller both know the source.
        // After this call GetDUDInterface can find a window for the id.
        mBrain.GetMainWindow()->Message(543, &id);
        return source;
    }
    // A sensor named after its entry with the units to choose from.
    ZIVASensor* AddUnitsSensor(int sourceID, int channel, const std::wstring& name,
                               const std::vector<std::wstring>& units, int current)
    {
        ZIVASensor* sensor = C().AddSensor(sourceID, channel);
        sensor->SetLongName(name);
        std::vector<SUnitRecord> entries;
        for (const std::wstring& unit : units)
        {
            SUnitRecord entry;
            entry.toUnits = unit;
            entries.push_back(entry);
        }
        sensor->SetUnitConversionEntries(entries);
        // The index counts within the entries just set, so it comes after them. With {"b1", "b2"}
        // an index of 1 makes "b2" the current unit.
        sensor->SetUnitConversionIndex(current);
        return sensor;
    }
    COwnerDrawMenu* Popup(const wchar_t* key) { return CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(key)); }
    // The Experiment menu as it opens.
    COwnerDrawMenu* OpenExperimentMenu()
    {
        COwnerDrawMenu* menu = Popup(L"ZUZI_MENU_EXPERIMENT");
        // A missing menu is recorded as a failure, but null is still returned, so the callers
        // check the pointer before they use it.
        EXPECT_NE(nullptr, menu);
        if (menu)
            mFrame->OnInitMenuPopup(menu);
        return menu;
    }
    // The place of the command's item, or of the popup, in the menu.
    static int PositionOf(const COwnerDrawMenu& menu, int commandID)
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (static_cast<int>(menu.GetRecords()[static_cast<std::size_t>(i)].command) == commandID)
                return i;
        // -1 for a command that isn't in the menu. Callers test for 0 or more before they use the
        // place as an index.
        return -1;
    }
    // The same search for an item that opens a submenu, found by the submenu it opens and not by a
    // command id.
    static int PositionOf(const COwnerDrawMenu& menu, const COwnerDrawMenu* popup)
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (menu.GetSubMenu(i) == popup)
                return i;
        return -1;
    }
    // Separators appear as 0, so one list can be compared for ids, order and dividing lines
    // together.
    static std::vector<int> Commands(const COwnerDrawMenu& menu)
    {
        std::vector<int> ids;
        for (const COwnerDrawMenuItem& record : menu.GetRecords())
            ids.push_back(record.separator ? 0 : static_cast<int>(record.command));
        return ids;
    }
    std::vector<std::pair<int, int>> Sent(int message) const
    {
        std::vector<std::pair<int, int>> sent;
        for (const auto& entry : mBrain.mSent)
            if (entry.first == message)
                sent.push_back(entry);
        return sent;
    }

    // Declared before mBrain on purpose: members are initialised in the order of declaration, and
    // the brain is built from this object.
    ExperimentObjects mObjects;
    RecordingBrain& mBrain;
};
} // namespace

TEST_F(ExperimentCommands, CollectFromTheToolbarAndTheMenuStartsOrStopsOnceAndTheItemFollowsTheCollection)
{
    // The toolbar and its buttons are made here, so this comes before the button is looked up.
    mFrame->RebuildToolbars();
    CWinCollectionToolbar* toolbar = mFrame->GetCollectionToolbar();
    ASSERT_NE(nullptr, toolbar);
    QToolButton* button = toolbar->GetButtonWidget(CWinCollectionToolbar::kCollectButton);
    ASSERT_NE(nullptr, button);
    ASSERT_TRUE(button->isEnabled());
    button->defaultAction()->trigger();
    // The whole log is compared, so a second start or another logged message would fail the test.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{271, 0}}), mBrain.mSent);

    const struct
    {
        bool collecting;
        const wchar_t* key;
    } states[] = {{true, L"ZUZI_DUD_STOP_COLLECTION"}, {false, L"ZUZI_DUD_START_COLLECTION"}};
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.collecting);
        // Set before the menu opens, because the item's text is chosen at that moment: the stop
        // text while collecting, the start text otherwise.
        C().mCollecting = state.collecting;
        COwnerDrawMenu* menu = OpenExperimentMenu();
        ASSERT_NE(nullptr, menu);
        const int position = PositionOf(*menu, 3797);
        ASSERT_GE(position, 0);
        const COwnerDrawMenuItem& item = menu->GetRecords()[static_cast<std::size_t>(position)];
        // The item keeps its text in two parts, label and shortcut. Joined by a tab they must give
        // the two strings from the text table in full.
        EXPECT_EQ(Key(state.key) + Key(L"ZUZI_STARTSTOP_HOTKEY"), item.label + L"\t" + item.shortcut);
        EXPECT_EQ(L"F5", item.shortcut);
        EXPECT_FALSE(menu->IsItemGrayed(position));

        // The item chosen, as the menu runs it.
        mBrain.mSent.clear();
        menu->GetItemAction(position)->trigger();
        EXPECT_EQ((std::vector<std::pair<int, int>>{{271, 0}}), mBrain.mSent);
    }
    // The F5 key too.
    mBrain.mSent.clear();
    // The key's route goes by the menu code, which is turned into a command id first. It must end
    // in one 271, just like a click.
    mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"Coll"), -1);
    EXPECT_EQ(1u, Sent(271).size());
}

// A value typed into a table's cell and not yet entered when Collect is
// pressed: the edit ends first, so the collection starts with the value in
// its column and no editor open over the table it fills.
TEST_F(ExperimentCommands, CollectEndsACellsEditBeforeTheCollectionStarts)
{
    GPage* page = mBrain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run 1");
    GColumn* column = run->CreateColumn(L"Mass");
    // Three rows, so that the edited one in the middle has a neighbour on either side. Its value
    // is 2.0 before the edit.
    for (double value : {1.0, 2.0, 3.0})
        column->AppendValue(value);
    auto* table = dynamic_cast<GUITable*>(mBrain.GetDocument()->CreateGUIObjectOfType(73, page));
    ASSERT_NE(nullptr, table);
    table->SetXBounds(GRealRect(1, 1, 5, 5));
    ASSERT_TRUE(page->InsertObject(table, 0, false));
    table->OS_XInitializeOSUIObject(page);
    table->InsertColumn(column->GetID(), 0, true);
    RecordingDC device(50, 50, 500, 375);
    GXDrawingContext context(true);
    // Maps 10 by 7.5 page units to 500 by 375 pixels, which is 50 pixels to a unit in both
    // directions.
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 500, 375));
    context.mDeviceContext = &device;
    // Gives the cells their areas, which have to be known before an edit can open in one.
    table->ResizeElementAreas(&context);
    mFrame->RebuildToolbars();
    QToolButton* button = mFrame->GetCollectionToolbar()->GetButtonWidget(CWinCollectionToolbar::kCollectButton);
    ASSERT_NE(nullptr, button);
    table->SelectCell(column->GetID(), 1);
    ASSERT_TRUE(table->ActivateLocalEditInArea(std::wstring()));
    // Selects the whole text, from 0 to the end, so that the typed number replaces what the cell
    // holds and isn't added to it.
    table->GetCellEdit().OSSetSelection(0, -1);
    table->GetCellEdit().OSInsertText(L"12.5");

    // Both start with values that fail the checks below, so the test can't pass if the callback
    // doesn't run.
    bool editing = true;
    double value = 0.0;
    // Reads the state at the moment 271 arrives. A look after the click would miss the order,
    // since an edit that ended too late would also be over by then.
    mBrain.mOnCollect = [&]
    {
        editing = table->IsLocalEditActive();
        value = column->GetValueAt(1);
    };
    ASSERT_TRUE(table->IsLocalEditActive());
    button->defaultAction()->trigger();
    EXPECT_EQ(1u, Sent(271).size());
    EXPECT_FALSE(editing);
    EXPECT_EQ(12.5, value);
    // The device lives only in this test, so the context gives up its pointer before either is
    // destroyed.
    context.mDeviceContext = nullptr;
}

TEST_F(ExperimentCommands, TheLiveReadoutsItemIsCheckedByTheSwitchAndExtendShowsTheLength)
{
    // The text of the Extend item comes from a collection record, so one has to exist before the
    // menu opens.
    C().CreateDefaultCollectionRecord();
    COwnerDrawMenu* menu = OpenExperimentMenu();
    ASSERT_NE(nullptr, menu);
    const int readouts = PositionOf(*menu, 4068);
    const int extend = PositionOf(*menu, 4065);
    ASSERT_GE(readouts, 0);
    ASSERT_GE(extend, 0);
    EXPECT_EQ(C().AreLiveReadoutsWanted(), menu->IsItemChecked(readouts));
    const COwnerDrawMenuItem& item = menu->GetRecords()[static_cast<std::size_t>(extend)];
    // An item without a shortcut is compared by its label alone; otherwise the two parts are
    // joined again by a tab.
    EXPECT_EQ(C().GetCollectionRecord(true)->GetExtendCollectionText() + Key(L"ZUZI_EXTEND_COLLECTION_HOT_KEY"),
              item.shortcut.empty() ? item.label : item.label + L"\t" + item.shortcut);

    // Both positions of the switch are tried, each followed by a fresh opening of the menu, so the
    // check mark can't be right merely because it was so at the start.
    C().DontWantLiveReadouts();
    mFrame->OnInitMenuPopup(menu);
    EXPECT_FALSE(menu->IsItemChecked(readouts));
    C().WantLiveReadouts();
    mFrame->OnInitMenuPopup(menu);
    EXPECT_TRUE(menu->IsItemChecked(readouts));
}

TEST_F(ExperimentCommands, DuringAFirmwareUpdateTheCalibrateRemoveAndChangeUnitsListsAreDisabled)
{
    TestDeviceSource* source = AddSource();
    // Two units to choose from give the sensor an entry in the units list, which would otherwise
    // have nothing whose grey state could be read.
    AddUnitsSensor(source->GetID(), 1, L"Temperature", {L"°C", L"°F"}, 0);
    COwnerDrawMenu* calibrate = Popup(L"ZUZI_MENU_EXPERIMENT_CALIBRATE");
    COwnerDrawMenu* remove = Popup(L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE");
    COwnerDrawMenu* units = Popup(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS");
    ASSERT_TRUE(calibrate && remove && units);
    // The update is on first and off second, over the same menus, so this also shows that the next
    // opening takes the grey away again.
    for (const bool updating : {true, false})
    {
        SCOPED_TRACE(updating);
        C().mUpdatingFirmware = updating;
        COwnerDrawMenu* menu = OpenExperimentMenu();
        ASSERT_NE(nullptr, menu);
        for (const COwnerDrawMenu* popup : {calibrate, remove, units})
        {
            const int position = PositionOf(*menu, popup);
            ASSERT_GE(position, 0);
            EXPECT_EQ(updating, menu->IsItemGrayed(position));
        }
        // The lists themselves were rebuilt with the state.
        ASSERT_EQ(1, units->GetMenuItemCount());
        EXPECT_EQ(updating, units->IsItemGrayed(0));
        EXPECT_EQ(updating, calibrate->IsItemGrayed(0));
        for (int i = 0; i < remove->GetMenuItemCount(); ++i)
        {
            const bool separator = remove->GetRecords()[static_cast<std::size_t>(i)].separator;
            // A separator has no grey state of interest, and for one both sides of the comparison
            // are false.
            EXPECT_EQ(updating && !separator, remove->IsItemGrayed(i) && !separator) << i;
        }
    }
}

TEST_F(ExperimentCommands, TheRemoveListShowsTwentyInterfacesThenMoreAndRemovesTheChosenInIDOrder)
{
    std::vector<int> ids;
    // Five interfaces more than the list has room for, so the entry for the rest has to appear.
    for (int i = 0; i < 25; ++i)
        ids.push_back(AddSource()->GetID());
    COwnerDrawMenu* menu = OpenExperimentMenu();
    COwnerDrawMenu* remove = Popup(L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE");
    ASSERT_TRUE(menu && remove);
    // The entry for all interfaces, a separator (0), twenty entries from 4130 to 4149, and 4150
    // for the rest.
    std::vector<int> expected = {5693, 0};
    for (int i = 0; i < 20; ++i)
        expected.push_back(4130 + i);
    expected.push_back(4150);
    EXPECT_EQ(expected, Commands(*remove));
    EXPECT_FALSE(menu->IsItemGrayed(PositionOf(*menu, remove)));

    // An entry removes its interface.
    mFrame->OnMenuCommand(4130 + 4, -1);
    ASSERT_EQ(1u, C().mRemoved.size());
    // The ids count from 4130, so 4134 stands for the fifth interface, ids[4].
    EXPECT_EQ(std::vector<int>{ids[4]}, C().mRemoved.back());

    // The chooser starts at the first interface the menu had no room for.
    SSelectNamesDlgData seen;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      // Copied before the answer is written in, so the checks
                                      // below see what the chooser was given.
                                      seen = *data;
                                      // Chosen out of order on purpose, with the names in the same
                                      // order. The removal must still come sorted by place: 3, 10,
                                      // 22.
                                      data->preselected = {22, 3, 10};
                                      data->names = {data->names[22], data->names[3], data->names[10]};
                                      return true;
                                  });
        mFrame->OnMenuCommand(4150, -1);
        EXPECT_EQ(1, choose.Calls());
    }
    // Places count from 0, so 20 is the twenty-first interface, the first after the twenty that
    // the menu shows.
    EXPECT_EQ(std::vector<int>{20}, seen.preselected);
    EXPECT_TRUE(seen.allowSeveral);
    EXPECT_EQ(125, seen.helpTopic);
    EXPECT_EQ(Key(L"ZUZI_CHOOSE_SOURCES_TO_DISCONNECT"), seen.title);
    EXPECT_EQ(25u, seen.names.size());
    ASSERT_EQ(2u, C().mRemoved.size());
    EXPECT_EQ((std::vector<int>{ids[3], ids[10], ids[22]}), C().mRemoved.back());

    // All Interfaces.
    mFrame->OnMenuCommand(5693, -1);
    ASSERT_EQ(3u, C().mRemoved.size());
    // All 25 ids are asked for again, including those named in the earlier requests, because the
    // double removed none.
    EXPECT_EQ(ids, C().mRemoved.back());
}

TEST_F(ExperimentCommands, SetUpSensorsListsTheInterfacesCheckingThoseShownAndTogglesTheirWindows)
{
    COwnerDrawMenu* setup = Popup(L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS");
    ASSERT_NE(nullptr, setup);
    // No interface: the list says so, greyed, and its item is disabled.
    COwnerDrawMenu* menu = OpenExperimentMenu();
    ASSERT_NE(nullptr, menu);
    const int item = PositionOf(*menu, setup);
    ASSERT_GE(item, 0);
    EXPECT_TRUE(menu->IsItemGrayed(item));
    const int last = setup->GetMenuItemCount() - 1;
    EXPECT_EQ(Key(L"ZUZI_MENU_EXPERIMENT_NO_SENSOR_CONNECTED"),
              setup->GetRecords()[static_cast<std::size_t>(last)].label);
    EXPECT_TRUE(setup->IsItemGrayed(last));
    // The fixed entries of the description (without the list's place-holder)
    // and a separator come first, disabled too.
    EXPECT_EQ((std::vector<int>{5892, 5574, 3149, 0, 4265}), Commands(*setup));
    for (int i = 0; i < setup->GetMenuItemCount(); ++i)
        EXPECT_TRUE(setup->GetRecords()[static_cast<std::size_t>(i)].separator || setup->IsItemGrayed(i)) << i;

    TestDeviceSource* first = AddSource();
    TestDeviceSource* second = AddSource();
    auto* window = dynamic_cast<FlagInterface*>(mBrain.GetMainWindow()->GetDUDInterface(second->GetID()));
    ASSERT_NE(nullptr, window);
    // Set directly on the window, with no message sent, so the check mark has to come from asking
    // the window as the menu opens.
    window->mShown = true;
    mFrame->OnInitMenuPopup(menu);
    EXPECT_FALSE(menu->IsItemGrayed(item));
    // The two interfaces take 4265 and 4266 in the order they were added. They follow three fixed
    // entries and a separator, so their places are 4 and 5.
    EXPECT_EQ((std::vector<int>{5892, 5574, 3149, 0, 4265, 4266}), Commands(*setup));
    EXPECT_EQ(first->GetSourceDescription(false), setup->GetRecords()[4].label);
    EXPECT_FALSE(setup->IsItemChecked(4));
    EXPECT_TRUE(setup->IsItemChecked(5));

    // The shown window hides, and shows again.
    mFrame->OnMenuCommand(4266, -1);
    EXPECT_FALSE(window->mShown);
    mFrame->OnMenuCommand(4266, -1);
    EXPECT_TRUE(window->mShown);
    // Hiding and showing send the same message with the same id; which of the two happens depends
    // on whether the window is shown at that moment.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{546, second->GetID()}, {546, second->GetID()}}), Sent(546));

    // The more chooser shows what is chosen.
    SSelectNamesDlgData seen;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      seen = *data;
                                      data->preselected = {1, 0};
                                      return true;
                                  });
        // 4285 is 4265 plus 20, the id right after the room for the entries. The command works
        // even though the menu, with two interfaces, doesn't show it.
        mFrame->OnMenuCommand(4285, -1);
    }
    EXPECT_EQ(126, seen.helpTopic);
    EXPECT_EQ(Key(L"ZUZI_CHOOSE_SOURCE_FOR_SETUP_SENSORS"), seen.title);
    EXPECT_TRUE(seen.preselected.empty()) << "two fit in the menu";
    // In the order of the interfaces, whatever the order chosen.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{547, first->GetID()}, {547, second->GetID()}}), Sent(547));
}

TEST_F(ExperimentCommands, ChangeUnitsIDsStayInsideTheirEntrysBlockAndTheRange)
{
    TestDeviceSource* source = AddSource();
    const int id = source->GetID();
    AddUnitsSensor(id, 1, L"Alpha", {L"a1", L"a2"}, 0);
    AddUnitsSensor(id, 2, L"Beta", {L"b1", L"b2"}, 1);
    ZIVASensor* gamma = AddUnitsSensor(id, 3, L"Gamma", {L"g1", L"g2", L"g3"}, 0);
    COwnerDrawMenu* units = Popup(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS");
    ASSERT_NE(nullptr, units);
    OpenExperimentMenu();
    ASSERT_EQ(3, units->GetMenuItemCount());
    COwnerDrawMenu* third = units->GetSubMenu(2);
    ASSERT_NE(nullptr, third);
    // The third entry has j = 2, so its block starts at 3696 + 7 * 2 = 3710. Its three units take
    // the ids from there on.
    EXPECT_EQ((std::vector<int>{3710, 3711, 3712}), Commands(*third));
    EXPECT_TRUE(third->IsItemChecked(0));

    // The second unit of the third entry, chosen in its submenu.
    third->GetItemAction(1)->trigger();
    ASSERT_EQ(1u, C().mUnitChanges.size());
    EXPECT_EQ(gamma, C().mUnitChanges[0].sensor);
    // The second item of that submenu is 3711, one past the start of the block, which is the unit
    // at index 1.
    EXPECT_EQ(L"g2", C().mUnitChanges[0].newUnits);

    // Sixteen entries, one of them with nine units: no ID leaves its block.
    for (int channel = 4; channel <= 16; ++channel)
    {
        std::vector<std::wstring> choices;
        // Channel 5 gets nine units, two more than the seven ids of a block. The other new sensors
        // get two.
        for (int k = 0; k < (channel == 5 ? 9 : 2); ++k)
            choices.push_back(L"u" + std::to_wstring(k));
        AddUnitsSensor(id, channel, L"Sensor " + std::to_wstring(channel), choices, 0);
    }
    ASSERT_EQ(16u, GDynamicMenus::GetChangeUnitsSubMenuItems().size());
    OpenExperimentMenu();
    ASSERT_EQ(CWinMainFrame::kChangeUnitsEntries + 1, units->GetMenuItemCount());
    EXPECT_EQ(3795, static_cast<int>(units->GetRecords().back().command)) << "the later entries under More";
    for (int j = 0; j < CWinMainFrame::kChangeUnitsEntries; ++j)
    {
        SCOPED_TRACE(j);
        COwnerDrawMenu* entry = units->GetSubMenu(j);
        ASSERT_NE(nullptr, entry);
        for (int command : Commands(*entry))
        {
            // Entry j may use 3696 + 7j up to 3696 + 7j + 6, or the shared id 3795 for what
            // doesn't fit. An id beyond the block would be read as a unit of the next sensor.
            EXPECT_TRUE(command == 3795 || (command >= 3696 + 7 * j && command <= 3696 + 7 * j + 6)) << command;
            EXPECT_LE(command, 3795);
        }
    }
    // Channel 5 is the entry at j = 4, whose block is 3724 to 3730. Seven of its nine units fit;
    // the last two are reached through 3795.
    EXPECT_EQ(std::vector<int>({3724, 3725, 3726, 3727, 3728, 3729, 3730, 3795}), Commands(*units->GetSubMenu(4)));

    // More: a sensor (any sensor is offered, also one without units), then
    // its units, each chooser on the list it shows.
    C().AddSensor(id, 0)->SetLongName(L"Plain");
    ZIVASensor* wanted = C().GetSensorForChannelIndex(id, 5);
    std::vector<std::wstring> offered;
    int asked = 0;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      offered = data->names;
                                      // One double answers both choosers in turn, the first with a
                                      // sensor and the second with a unit. The list of names is
                                      // overwritten each time, so afterwards it holds the units.
                                      if (++asked == 1)
                                      {
                                          const auto at = std::find(offered.begin(), offered.end(),
                                                                    wanted->GetPrependedName(true, false));
                                          EXPECT_NE(offered.end(), at);
                                          data->preselected = {static_cast<int>(at - offered.begin())};
                                      }
                                      else
                                          data->preselected = {8};
                                      return true;
                                  });
        mFrame->OnMenuCommand(3795, -1);
    }
    ASSERT_EQ(2, asked);
    EXPECT_EQ(9u, offered.size()) << "the units of the sensor chosen";
    ASSERT_EQ(2u, C().mUnitChanges.size());
    EXPECT_EQ(wanted, C().mUnitChanges[1].sensor);
    // Index 8 is the ninth unit, one that the submenu had no room for.
    EXPECT_EQ(L"u8", C().mUnitChanges[1].newUnits);

    // A sensor of an interface that calibrates none is offered too, and the
    // one chosen is the one changed: calibration's shorter list plays no part.
    auto* uncalibrated = new NoCalibrationSource(33, mBrain.GetSourceServer());
    mBrain.GetSourceServer()->AddSource(uncalibrated);
    C().AddSource(uncalibrated);
    ZIVASensor* last = AddUnitsSensor(uncalibrated->GetID(), 1, L"Omega", {L"o1", L"o2"}, 0);
    asked = 0;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      const auto at = std::find(data->names.begin(), data->names.end(),
                                                                last->GetPrependedName(true, false));
                                      // The place of Omega is used on the first call alone. On the
                                      // second the list holds units, and index 1 means "o2".
                                      data->preselected = {++asked == 1 ? static_cast<int>(at - data->names.begin())
                                                                        : 1};
                                      return true;
                                  });
        mFrame->OnMenuCommand(3795, -1);
    }
    ASSERT_EQ(3u, C().mUnitChanges.size());
    EXPECT_EQ(last, C().mUnitChanges[2].sensor);
    EXPECT_EQ(L"o2", C().mUnitChanges[2].newUnits);
}

TEST_F(ExperimentCommands, AnEntryPastItsShrunkListOrACancelledChooserChangesNothing)
{
    TestDeviceSource* source = AddSource();
    AddSource();
    C().AddSensor(source->GetID(), 1);
    C().mRemoteSetup = {source->GetID()};
    // Each id lies past the end of its list: a third interface of two, a second remote set-up of
    // one, a second sensor of one, a fourth units entry where no sensor has units, and a third
    // interface to remove. Such an id can arrive when a list shrank after the menu was drawn.
    for (const int command : {4265 + 2, 4109 + 1, 3674 + 1, 3696 + 7 * 3, 4130 + 2})
    {
        SCOPED_TRACE(command);
        // True means that the frame took the command as its own, although it found nothing to do.
        EXPECT_TRUE(mFrame->OnCommand(command));
    }
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        for (const int command : {4285, 4129, 3694, 3795, 4150})
            EXPECT_TRUE(mFrame->OnCommand(command));
        // One chooser for each command. The one for units stops after its first question, since
        // cancelling the sensor leaves no units to ask about.
        EXPECT_EQ(5, cancel.Calls());
    }
    EXPECT_TRUE(mBrain.mSent.empty());
    EXPECT_TRUE(C().mRemoved.empty());
    EXPECT_TRUE(C().mCalibrated.empty());
    EXPECT_TRUE(C().mUnitChanges.empty());

    // Within their lists, the same entries ask for their work.
    mFrame->OnCommand(4109);
    mFrame->OnCommand(3674);
    // Only 284 is in the brain's log. The calibration goes to the controller as 331 and is found
    // in its own list.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{284, source->GetID()}}), mBrain.mSent);
    ASSERT_EQ(1u, C().mCalibrated.size());
    EXPECT_EQ(source->GetID(), C().mCalibrated[0].sourceID);
    EXPECT_EQ(1, C().mCalibrated[0].channel);
}

TEST_F(ExperimentCommands, TheCameraCommandsOpenTheCaptureWindow)
{
    // No camera of the machine running the tests is touched.
    ScopedCaptureDevices noCamera({});
    GMainWindow* model = mBrain.GetMainWindow();
    // No capture window exists until a command asks for one, so the window found after the next
    // command was made by it.
    ASSERT_EQ(nullptr, model->GetVideoCaptureWindow());
    EXPECT_TRUE(mFrame->OnCommand(5594));
    ASSERT_NE(nullptr, model->GetVideoCaptureWindow());
    GVideoCaptureWindow* window = model->GetVideoCaptureWindow();
    EXPECT_TRUE(window->OSIsVisible());
    ASSERT_NE(nullptr, window->GetVideoCaptureDlg());
    // The two commands differ in the mode they set: 5594 gives 1 and 3118 gives 0. The second
    // changes the mode of the window already open.
    EXPECT_EQ(1, window->GetVideoCaptureDlg()->GetWindowMode());
    EXPECT_TRUE(mFrame->OnCommand(3118));
    EXPECT_EQ(window, model->GetVideoCaptureWindow()) << "one window";
    EXPECT_EQ(0, window->GetVideoCaptureDlg()->GetWindowMode());
}
