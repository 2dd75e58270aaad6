// The ground of the interface-window tests: the real controller and source
// server with a six-site device source (sites 1 to 4 analog, 5 and 6
// digital) of a family that accepts every sensor, a small catalogue (two
// plain analog sensors, a family of two, a digital sensor), and a test
// window laid out like the multi-site templates with its model.
#pragma once

#include "BrainFixture.h"
#include "TestDeviceSource.h"
#include "TestFolder.h"

#include "CWinDUDInterfaceDlg.h"
#include "CWinSmartDialog.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace interface_test
{
// The type code of the six-site source: a family that accepts every sensor.
constexpr int kSixSiteType = 46;

class SixSiteSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    // Channels count from 1, so 0 and 7 are of neither kind. The two ranges do not overlap, which
    // lets the tests check that a sensor of the wrong kind is turned away.
    bool IsAnalogChannel(int channel) override { return channel >= 1 && channel <= 4; }
    bool IsDigitalChannel(int channel) override { return channel == 5 || channel == 6; }
};

// The real controller with its automatic set-up and waiting switched off, its state queries
// answered from plain flags and two messages caught and recorded. Everything else, such as
// connecting sensors, runs as in ZIVABrain.
class Controller : public ZIVABrain
{
public:
    // Does nothing, so this call puts no sensor on a site behind a test's back.
    void AutoSetupAllLiveInterfaces(bool) override {}
    bool IsCollecting() const override { return mCollecting; }
    bool AreLiveReadoutsRunning() const override { return mReadouts; }
    // Messages 314 and 607 stop here and answer 0; their argument is read as a pointer to int and
    // the value is kept for the test. All other messages go on to the real controller.
    int Message(int message, void* data) override
    {
        // The firmware update itself is the controller's, not the window's.
        if (message == 314)
        {
            // A message without data is still swallowed and answered with 0, but leaves no entry
            // in the list.
            if (data)
                mFirmwareRequests.push_back(*static_cast<int*>(data));
            return 0;
        }
        // So is the identify period.
        if (message == 607)
        {
            if (data)
                mIdentifyRequests.push_back(*static_cast<int*>(data));
            return 0;
        }
        return ZIVABrain::Message(message, data);
    }
    // Holds the values in order of arrival, so a test can check how many requests were made as
    // well as what they asked for.
    std::vector<int> mIdentifyRequests;
    // Set directly by a test; the window code sees it through IsCollecting without a collection
    // having to run.
    bool mCollecting = false;
    bool mReadouts = false;
    std::vector<int> mFirmwareRequests;

protected:
    // Returns at once, so code that pauses between steps does not slow the tests down.
    void WaitMilliseconds(unsigned) override {}
};

class Server : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    // Type 46 yields the six-site source and any other type goes to the real server. The fixture's
    // cast to SixSiteSource depends on this branch.
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == kSixSiteType)
            return new SixSiteSource(type, parent);
        return GSourceServer::NewSource(type, parent);
    }
};

// A window with six sites and both catalogues, laid out in pixels like the
// multi-site templates.
class SixSiteWindow : public CWinDUDInterfaceDlg
{
public:
    SixSiteWindow() : CWinDUDInterfaceDlg(0)
    {
        resize(900, 430);
        for (int i = 0; i < 6; ++i)
        {
            // Sites stand 147 pixels apart and are 142 wide, which leaves a gap of 5. The sixth
            // starts at 10 + 5 * 147 = 745 and ends at 887, inside the window's width of 900.
            const int left = 10 + i * 147;
            // Each kind of control has a run of ids, one per site: site n has the base id plus n -
            // 1. Code that looks up a site's control relies on the run having no holes.
            Add(new QGroupBox(QStringLiteral("CH%1").arg(i + 1), this), kSiteGroupID + i, left, 10, 142, 100);
            Add(new QPushButton(QStringLiteral("&"), this), kSiteButtonID + i, left + 8, 28, 44, 44);
            Add(new QLabel(this), kSiteNameID + i, left + 56, 28, 82, 34);
            Add(new QLabel(this), kSiteValueID + i, left + 56, 66, 82, 20);
        }
        Add(new QLabel(QStringLiteral("Analog Sensors:"), this), kAnalogTitleID, 10, 118, 430, 16);
        Add(new QLabel(QStringLiteral("Digital Sensors:"), this), kDigitalTitleID, 460, 118, 430, 16);
        Add(new QListWidget(this), kCatalogueID, 10, 136, 430, 220);
        Add(new QListWidget(this), kDigitalCatalogueID, 460, 136, 430, 220);
        Add(new QLabel(this), kVersionTextID, 10, 364, 600, 20);
        Add(new QPushButton(QStringLiteral("&Identify"), this), ZIVAInterface::kIdentifyButtonID, 10, 392, 90,
            26);
        Add(new QPushButton(QStringLiteral("&Update OS"), this), kUpdateFirmwareButtonID, 110, 392, 110, 26);
        // Comes last, when the controls of all six sites, the titles and both lists are registered
        // under their ids.
        InitSiteControls(6, true);
    }
    // Counts the call and then gives the sites their source ids. The count lets a test see whether
    // the window was set up again.
    void InitDUDControls() override
    {
        ++mInits;
        SetSiteSourceIDs();
    }
    void UpdateControls() override
    {
        ++mUpdates;
        UpdateSiteControls();
    }
    void OnHelp() override {}
    int mInits = 0;
    int mUpdates = 0;

private:
    // The caller creates the control with the window as parent, so Qt deletes it along with the
    // window. The id is put on the control itself and also registered with the window, so that it
    // can be found from either side.
    void Add(QWidget* control, int id, int x, int y, int width, int height)
    {
        control->setGeometry(x, y, width, height);
        control->setFont(font());
        CWinSmartDialog::SetControlID(control, id);
        ReplaceDlgItem(id, control);
    }
};

// The model that goes with the test window. It creates the window in its constructor, and the two
// then hold pointers to each other until the model is destroyed.
class SixSiteModel : public ZIVAInterface
{
public:
    SixSiteModel(int sourceID) : ZIVAInterface(nullptr, sourceID)
    {
        auto* window = new SixSiteWindow();
        mPlatformWindow = window;
        // The link back from the window to its model; it is set before anything is shown, so the
        // first set-up of the controls already has it.
        window->SetInterface(this);
    }
    // The model takes its window down with it, so a pointer got from Window() must not be used
    // after the model is gone.
    ~SixSiteModel() override { OSDeleteInterfaceDialog(); }
    // Nothing is left to initialise, as the window already exists once the constructor has run.
    bool OSInitialize() override { return true; }
    // The cast holds because the constructor stores a SixSiteWindow and nothing else in this
    // class.
    SixSiteWindow* Window() const { return static_cast<SixSiteWindow*>(mPlatformWindow); }
    // Names the GUtilityWindow version outright, which passes over any OSShow in between. The
    // sites get their source ids before the site buttons are brought up to date.
    void OSShow() override
    {
        GUtilityWindow::OSShow();
        Window()->InitDUDControls();
        Window()->UpdateSiteButtons();
    }
};

// Four analog sensors and one digital, told apart by CHType. TMPA and TMPB share the family
// Temperature, while the others name no family. The tests compare names in exactly this order, and
// look sensors up by ID_Name, so adding, renaming or moving an entry changes their expected lists.
// ANA is the one whose constants differ from 0 and 1.
inline const char* Catalogue()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n"
           "<Sensor ID_Name=\"ANA\" BaseID=\"20\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\""
           " Product=\"AN-1\" ColumnName=\"Level\" ShortColumnName=\"L\" Units=\"V\">"
           "<LocalName>Analog</LocalName>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"ana\" Units=\"V\"><Equation Type=\"1\" K0=\"1\" K1=\"2\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"TENV\" BaseID=\"30\" NumAutoIDs=\"1\" Type=\"Analog10V\" CHType=\"analog-in\""
           " Product=\"TV-10\" ColumnName=\"Potential\" ShortColumnName=\"P\" Units=\"V\">"
           "<LocalName>Ten volts</LocalName>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"tenv\" Units=\"V\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"TMPA\" BaseID=\"40\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\""
           " Product=\"TA-2\" ColumnName=\"Temperature\" ShortColumnName=\"T\" Units=\"C\">"
           "<LocalName>Water temperature</LocalName><SensorFamily>Temperature</SensorFamily>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"ta\" Units=\"C\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"TMPB\" BaseID=\"50\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\""
           " Product=\"TB-2\" ColumnName=\"Temperature\" ShortColumnName=\"T\" Units=\"C\">"
           "<LocalName>Air temperature</LocalName><SensorFamily>Temperature</SensorFamily>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"tb\" Units=\"C\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"GATE\" BaseID=\"70\" NumAutoIDs=\"1\" Type=\"Photogate\" CHType=\"digital-in\""
           " Product=\"PG-3\" ColumnName=\"State\" ShortColumnName=\"S\" Units=\"\">"
           "<LocalName>Light gate</LocalName>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"gate\" Units=\"\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "</SensorMap>\n";
}

class InterfaceWindowFixture : public BrainFixture
{
protected:
    // Hands the test's own controller and server to the application brain and remembers both,
    // since the fixture has no other typed way to reach them.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new Controller; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new Server(&brain);
        }
        // Mutable because the create methods are const. Null until MakeBrain has had the objects
        // created, so C() must not be called before that.
        mutable Controller* controller = nullptr;
        mutable Server* server = nullptr;
    };

    // The order matters: the brain has to exist before the controller and server can be used, the
    // catalogue file before it is loaded, and the source before the model, which is built from the
    // source's id.
    InterfaceWindowFixture()
    {
        MakeBrain(mFactory);
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", Catalogue());
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        // Adds a collection record if there is none and leaves an existing one alone.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        const int id = mFactory.server->NewDUDSource(kSixSiteType, nullptr);
        // The server hands back an id and not a pointer. The cast gives null if the id is unknown
        // or belongs to another kind of source, which the next check reports.
        mSource = dynamic_cast<SixSiteSource*>(GStdObject::GetObjectPtrFromID(id));
        EXPECT_NE(nullptr, mSource);
        mSource->SetPortRef(GPortRef(GPortRef::kUSB, L"six", L"six", 1, 1));
        mModel = std::make_unique<SixSiteModel>(id);
        // Drops whatever the set-up itself has posted, so that a test starts with an empty queue.
        GMessenger::ClearPendingMessages();
    }
    ~InterfaceWindowFixture() override
    {
        // The model and its window go first, while the controller and source they refer to still
        // exist. The queue is emptied last, so nothing posted during the teardown reaches the next
        // test.
        mModel.reset();
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    Controller& C() { return *mFactory.controller; }
    SixSiteWindow& W() { return *mModel->Window(); }
    int SourceID() const { return mSource->GetID(); }
    // The ID name of the sensor on the channel; empty for none.
    std::wstring SensorOn(int channel)
    {
        // No sensor on the channel gives an empty name, so a test can check for an empty site with
        // a plain comparison.
        ZIVASensor* sensor = C().GetSensorForChannelIndex(SourceID(), channel);
        return sensor ? sensor->GetIDName() : std::wstring();
    }

    // The members outlive the destructor's body, so the factory and the catalogue folder are still
    // there while the brain is deleted.
    Factory mFactory;
    TestFolder mCatalogue;
    SixSiteSource* mSource = nullptr;
    std::unique_ptr<SixSiteModel> mModel;
};

// Answers the next popup menu: each step names the item to take at one
// level (its text); the last is chosen, the others open their submenus.
// What the top menu looked like is handed to the inspector first.
inline void AnswerMenu(std::vector<std::wstring> path, std::function<void(QMenu*)> inspect = {})
{
    // Must be called before the menu is opened: an open menu runs its own event loop and holds up
    // the caller, so the answer is queued now and runs from inside that loop.
    QTimer::singleShot(0,
                       [path = std::move(path), inspect = std::move(inspect)]() mutable
                       {
                           // The active popup is the innermost open menu, which is why the same
                           // code serves the top menu and each submenu.
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           // If no menu is open by then, the answer is used up without effect and
                           // does not wait for a later menu.
                           if (!menu)
                               return;
                           if (inspect)
                               inspect(menu);
                           // An empty path looks without choosing: the inspector has run, and the
                           // menu closes with no item taken.
                           if (path.empty())
                           {
                               menu->close();
                               return;
                           }
                           QAction* found = nullptr;
                           // The whole text has to match, and with two items of the same text the
                           // later one is taken.
                           for (QAction* action : menu->actions())
                               if (action->text().toStdWString() == path.front())
                                   found = action;
                           // An unknown item closes this menu with nothing chosen, so a wrong text
                           // shows up in what the test checks afterwards.
                           if (!found)
                           {
                               menu->close();
                               return;
                           }
                           // The keys sent below act on the menu's active item, so it has to be
                           // set first.
                           menu->setActiveAction(found);
                           if (path.size() == 1)
                           {
                               QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                               QCoreApplication::sendEvent(menu, &enter);
                               return;
                           }
                           // The Right key opens the submenu of the active item, as it would for a
                           // person at the keyboard.
                           QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                           QCoreApplication::sendEvent(menu, &right);
                           path.erase(path.begin());
                           // The rest of the path waits for a new timer, by which time the submenu
                           // is the active popup. With a path of two names, the first pass opens
                           // the first item's submenu and the second presses Return on the other.
                           // No inspector is passed on, so it sees the top menu alone.
                           AnswerMenu(std::move(path));
                       });
}
} // namespace interface_test
