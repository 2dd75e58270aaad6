// The GPS windows: the Garmin and HGPS interface-window models on the
// windows they make, and the Garmin receiver's retrieve dialog, its logic on
// the real window of template 2959.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "FakeHGPS.h"
#include "GPSFixture.h"
#include "ModalDialogs.h"
#include "ScopedDeviceListing.h"

#include "CWinDUDGPSGarminInterfaceDlg.h"
#include "CWinDUDHGPSInterfaceDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinFloatingDlg.h"
#include "CWinGPSGarminRetrieveRemoteDataDlg.h"
#include "GColumn.h"
#include "GDUDGPSGarminInterface.h"
#include "GDUDGPSGarminSource.h"
#include "GDUDHGPSInterface.h"
#include "GDUDHGPSSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDialogsGPS.h"
#include "GHelp.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "SCalibrationRecord.h"
#include "SGPSRetrieveSelection.h"
#include "SSensorRecord.h"
#include "WUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// With DUNMAR_RENDER_FOLDER set, the window's picture goes there.
void Render(QWidget* window, const char* name)
{
    // getenv gives null when the variable is unset, so a normal run neither grabs the window nor
    // writes a file. The result of save is not looked at, so a picture that cannot be written does
    // not fail the test that asked for it.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/") + QString::fromLatin1(name));
}

bool Enabled(ZIVAInterface& model, int id)
{
    return GDialogs::OSIsControlEnabled(model.GetPlatformWindow(), id, nullptr);
}

// A brain whose live state the tests set by hand. The base asks AreLiveReadoutsRunning, and here
// the answer is just the public flag, so a test can start and stop the readouts without starting a
// collection.
class LiveController : public ZIVABrain
{
public:
    // Empty, so a call from the base sets up nothing and the sources are those the test makes.
    void AutoSetupAllLiveInterfaces(bool) override {}
    bool AreLiveReadoutsRunning() const override { return live; }
    bool live = false;

protected:
    // Returns at once, so code that waits through the brain costs the test no time.
    void WaitMilliseconds(unsigned) override {}
};

// Keeps a brain with a sensor map, a collection record and a latest data set ready for each test.
// Sources and sensors are made with new and handed to the server or the brain; the tests never
// delete them. The destructor's order matters, see there.
class GPSWindows : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The function is const, so the pointer it fills has to be mutable. The brain goes to the
        // caller; the factory only remembers where it is.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new LiveController; }
        mutable LiveController* controller = nullptr;
    };

    GPSWindows()
    {
        // This has to come first: C() dereferences the pointer that the factory fills when the
        // brain is created.
        MakeBrain(mFactory);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        // The world returns an ID, not a pointer, so the data set is looked up by it. It is the
        // set in which AddSensor later makes its columns.
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        // Messages queued by the setup are dropped here, so they cannot reach the windows a test
        // opens later.
        GMessenger::ClearPendingMessages();
    }
    ~GPSWindows() override
    {
        // The models go while the brain and its sources still exist. Left to the member's own
        // destructor, they would go only after DeleteBrain, since members are destroyed after this
        // body has run.
        mWindows.clear();
        // Done in the body, while the factory, the device listing and the fake SDK are still
        // alive.
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    // Valid only between MakeBrain and DeleteBrain.
    LiveController& C() { return *mFactory.controller; }
    // A sensor on the channel with a column of its own showing the value.
    GColumn* AddSensor(ZIVASource* source, int channel, const std::wstring& units, double value)
    {
        SSensorRecord record;
        record.idName = GDUDGPSSource::GetSensorIDNameFromChannelIndex(channel);
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord());
        // Channel 3, for example, gets a column with the names GPS3 and G3, so sensors on
        // different channels never share a column.
        GColumn* column =
            mLatest->AddNewColumn(L"GPS" + std::to_wstring(channel), L"G" + std::to_wstring(channel), units, false, true);
        column->SetLatestValue(value);
        // The match by column ID ties the sensor to its column. The readout in the window is
        // compared with this column's live text, so without the match there would be nothing to
        // show.
        sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
        C().InsertSensor(sensor);
        return column;
    }
    // The model over the source with its window, as the main window makes it.
    template <class Model> Model& Open(ZIVASource* source)
    {
        // The model is given the source's ID and not its pointer, so the source must already be
        // added to the server when Open is called.
        auto model = std::make_unique<Model>(nullptr, source->GetID());
        // Taken before the move. The reference stays good because moving a unique_ptr, or growing
        // the vector, moves only the pointer and not the model.
        Model& made = *model;
        EXPECT_NE(nullptr, made.GetPlatformWindow());
        mWindows.push_back(std::move(model));
        return made;
    }
    static std::wstring Text(ZIVAInterface& model, int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(model.GetPlatformWindow(), id, &text);
        return text;
    }

    // The fake SDK and the listing are members, so they are in place before the constructor's body
    // makes the brain, and they go only after the destructor's body has deleted it.
    FakeHGPS mSDK;
    ScopedDeviceListing mListing;
    Factory mFactory;
    GDataSet* mLatest = nullptr;
    // Holds only the models made by Open. Those that the main window makes are borrowed from it
    // and must not be put here.
    std::vector<std::unique_ptr<ZIVAInterface>> mWindows;
};
} // namespace

TEST_F(GPSWindows, GarminReadoutsShowOnlyWhileLiveReadoutsRun)
{
    auto* source = new GDUDGPSGarminSource(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(source);
    GColumn* latitude = AddSensor(source, 1, L"°", 45.25);
    AddSensor(source, 2, L"°", -122.5);
    using Window = GDUDGPSGarminInterface;
    // Open makes the window but does not show it, so the calls up to OSShow work on a hidden
    // window.
    Window& window = Open<Window>(source);
    // RefreshReadouts writes even to a hidden window, as the filled latitude further down proves;
    // UpdateReadouts does not.
    window.RefreshReadouts();
    EXPECT_EQ(L"", Text(window, Window::kLatitudeID)) << "the sensors exist, the readouts stopped";
    EXPECT_EQ(L"", Text(window, Window::kLongitudeID));
    EXPECT_EQ(L"Serial number: ", Text(window, Window::kSerialLineID));

    C().live = true;
    window.RefreshReadouts();
    // Guards the next check: an empty readout would leave only the unit to compare with.
    ASSERT_FALSE(latitude->GetLiveReadoutText().empty());
    EXPECT_EQ(latitude->GetLiveReadoutText() + L" °", Text(window, Window::kLatitudeID));
    EXPECT_EQ(L"", Text(window, Window::kAltitudeID)) << "no sensor on channel 3";

    // A hidden window is left alone until it shows.
    C().live = false;
    // The flag is already off, yet the old latitude stays, because this call skips a window that
    // is not visible. The show that follows catches up and empties the line.
    window.UpdateReadouts();
    EXPECT_NE(L"", Text(window, Window::kLatitudeID));
    window.OSShow();
    EXPECT_EQ(L"", Text(window, Window::kLatitudeID));
}

// Goes through the three cores in turn on one window: the plain one it starts with, NMEA and
// Garmin. Only the last turns the button on.
TEST_F(GPSWindows, DetailsIsEnabledOnlyForTheGarminCore)
{
    auto* source = new GDUDGPSGarminSource(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(source);
    using Window = GDUDGPSGarminInterface;
    Window& window = Open<Window>(source);
    QWidget* details = WUtils::GetDlgItem(window.GetPlatformWindow(), Window::kDetailsButtonID);
    window.UpdateDetailsButton();
    EXPECT_FALSE(details->isEnabled()) << "the plain core";
    source->InstallNMEACore();
    window.UpdateDetailsButton();
    EXPECT_FALSE(details->isEnabled());
    source->InstallGarminCore();
    // The last step shows the window instead of calling UpdateDetailsButton, which proves that a
    // show brings the button up to date too.
    window.OSShow();
    EXPECT_TRUE(details->isEnabled());
}

TEST_F(GPSWindows, TheGarminWindowOffersDetailsForTheGarminProtocolOnlyAndIsSetUpOnEveryShow)
{
    auto* source = new GDUDGPSGarminSource(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(source);
    source->InstallNMEACore();
    GColumn* latitude = AddSensor(source, 1, L"°", 45.25);
    using Model = GDUDGPSGarminInterface;
    Model& model = Open<Model>(source);
    auto* window = dynamic_cast<CWinDUDGPSGarminInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3025, window->GetTemplateID());
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(std::wstring::npos,
              window->windowTitle().toStdWString().find(source->GetSourceDescription(false)));
    for (const int id : {2086, 2093, 2094, 2092, 2153, 2016})
        EXPECT_NE(nullptr, window->GetDlgItem(id)) << id;
    // The window learns its model only at the first show; until then it has none. The Details test
    // below depends on this.
    EXPECT_EQ(nullptr, window->GetModel());

    C().live = true;
    model.OSShow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(&model, window->GetModel());
    EXPECT_FALSE(Enabled(model, Model::kDetailsButtonID)) << "an NMEA receiver has no details";
    EXPECT_EQ(latitude->GetLiveReadoutText() + L" °", Text(model, Model::kLatitudeID));
    EXPECT_EQ(L"Serial number: ", Text(model, Model::kSerialLineID));
    Render(window, "gps-garmin-window.png");
    // Without live readouts the position lines empty; the serial line stays.
    C().live = false;
    // There is no direct refresh call here: the message alone has to empty the latitude line of
    // the visible window.
    model.Message(280, nullptr);
    EXPECT_EQ(L"", Text(model, Model::kLatitudeID));
    EXPECT_EQ(L"Serial number: ", Text(model, Model::kSerialLineID));

    // Escape hides the window through its model; the next show sets it up
    // again for the receiver as it is then.
    PressKey(window, Qt::Key_Escape);
    // Escape only hides. The model keeps its window, so the Show below can use it again.
    EXPECT_FALSE(model.OSIsVisible());
    // The core is changed while the window is hidden, so the enabled button checked below can only
    // come from the show.
    source->InstallGarminCore();
    model.Show();
    EXPECT_TRUE(model.OSIsVisible());
    EXPECT_TRUE(Enabled(model, Model::kDetailsButtonID));
    window->hide();
}

TEST_F(GPSWindows, DetailsBeforeTheFirstShowIsAnInternalErrorAndAfterItShowsTheReceiversDetails)
{
    auto* source = new GDUDGPSGarminSource(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(source);
    source->InstallGarminCore();
    using Model = GDUDGPSGarminInterface;
    Model& model = Open<Model>(source);
    auto* details =
        qobject_cast<QAbstractButton*>(model.GetPlatformWindow()->GetDlgItem(Model::kDetailsButtonID));
    ASSERT_NE(nullptr, details);
    // The window has no model before its first show, so the click must end in the assertion that
    // names OnDetails. The button itself can be clicked already.
    EXPECT_ASSERTION(details->click(), "CWinDUDGPSGarminInterfaceDlg::OnDetails");

    model.OSShow();
    // Must exist before the click, since it records the texts of message boxes from here on.
    ScopedMessageBoxLog boxes;
    details->click();
    EXPECT_EQ(1u, boxes.Texts().size()) << "the receiver's protocol list";
    model.GetPlatformWindow()->hide();
}

TEST_F(GPSWindows, AGarminReceiverOnASerialPortOpensItsWindowFromTheMainWindowWithDetails)
{
    // The serial transport and the core time their reads by the real clock.
    GTimeUtils::SetMillisecondClock(nullptr);
    GPSPeer peer({"garmin"});
    // Not const, because Message takes the address of the ID as its argument.
    int id = C().CreateDUDSource(39, peer.Port());
    ASSERT_NE(nullptr, dynamic_cast<GDUDGPSGarminSource*>(C().GetSourceByID(id, false)));
    // The main window made this model when the source was created, so it is fetched here and not
    // made with Open.
    ZIVAInterface* model = Brain().GetMainWindow()->GetDUDInterface(id);
    ASSERT_NE(nullptr, model);
    ASSERT_NE(nullptr, dynamic_cast<CWinDUDGPSGarminInterfaceDlg*>(model->GetPlatformWindow()));
    // Experiment > Set Up Sensors > the receiver.
    Brain().Message(546, &id);
    EXPECT_TRUE(model->OSIsVisible());
    EXPECT_TRUE(Enabled(*model, GDUDGPSGarminInterface::kDetailsButtonID));
    // The receiver's unit id, as it answered the connection test.
    EXPECT_EQ(L"Serial number: 3412345678", Text(*model, GDUDGPSGarminInterface::kSerialLineID));
    Render(model->GetPlatformWindow(), "gps-garmin-serial-window.png");
    // The same message with the same ID now hides the window: it toggles, showing a hidden window
    // and hiding a visible one.
    Brain().Message(546, &id);
    EXPECT_FALSE(model->OSIsVisible());
}

TEST_F(GPSWindows, TheHGPSWindowOpensFromTheMainWindowWithWhatWasWrittenWhileHiddenAndGoesFirstOnClose)
{
    // The device has to be in the fake SDK before CreateDUDSource, under the same name that the
    // port reference below carries.
    FakeHGPS::Device& device = mSDK.Add("HGPS-B");
    device.infoText = "Model 9";
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kFix, 1);
    FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kPositionError, 3.0);
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kSatellites, 6);
    int id = C().CreateDUDSource(45, GPortRef(GPortRef::kUSB, L"HGPS-B", L"HGPS-B", 0x1546, 0x01A4));
    auto* source = dynamic_cast<GDUDHGPSSource*>(C().GetSourceByID(id, false));
    ASSERT_NE(nullptr, source);
    // Reads the device's record into the source. The values put into the record above reach the
    // window only after this.
    ASSERT_TRUE(source->UpdatePosition());
    AddSensor(source, 3, L"m", 120.0);
    auto* model = dynamic_cast<GDUDHGPSInterface*>(Brain().GetMainWindow()->GetDUDInterface(id));
    ASSERT_NE(nullptr, model);
    auto* window = dynamic_cast<CWinDUDHGPSInterfaceDlg*>(model->GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3040, window->GetTemplateID());
    // This id is local to the loop and hides the source's ID, which is needed again further down.
    for (const int id : {2789, 2790, 2786, 2785, 2791, 2788, 2153})
        EXPECT_NE(nullptr, window->GetDlgItem(id)) << id;

    C().live = true;
    for (const int message : {280, 308, 309, 337})
    {
        // The marker is written anew before each message, so finding 6 afterwards proves that this
        // very message rewrote the line. The window is hidden all the while: this model, unlike
        // the Garmin one, writes to a hidden window.
        GDialogs::OSSetControlText(window, GDUDHGPSInterface::kSatellitesID, L"marker");
        model->Message(message, nullptr);
        EXPECT_EQ(L"6", Text(*model, GDUDHGPSInterface::kSatellitesID)) << message;
    }
    EXPECT_FALSE(window->isVisible());
    // Kept from the hidden window, to check that showing it leaves the text as it was.
    const std::wstring altitude = Text(*model, GDUDHGPSInterface::kAltitudeID);
    EXPECT_NE(L"", altitude);
    Brain().Message(546, &id);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(altitude, Text(*model, GDUDHGPSInterface::kAltitudeID));
    EXPECT_EQ(L"3.0 m", Text(*model, GDUDHGPSInterface::kAccuracyID));
    EXPECT_NE(std::wstring::npos, Text(*model, GDUDHGPSInterface::kDescriptionID).find(L"Model 9"));
    Render(window, "gps-hgps-window.png");

    // The model's close takes the window first; later refreshes find none.
    const QPointer<CWinDUDHGPSInterfaceDlg> guard(window);
    model->ReleasePlatformWindow();
    EXPECT_TRUE(guard.isNull());
    // The messages must pass without a window, and the check after the loop shows that none of
    // them makes a new one.
    for (const int message : {280, 308, 309, 337})
        model->Message(message, nullptr);
    EXPECT_EQ(nullptr, model->GetPlatformWindow());
}

TEST_F(GPSWindows, HelpFromEitherWindowOpensTheGPSPage)
{
    // Declared before the double, whose lambda refers to it; it must outlive the double.
    std::vector<std::wstring> opened;
    // Takes the place of the real opener while it is in scope, so no browser starts and the
    // addresses are collected instead.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    auto* garmin = new GDUDGPSGarminSource(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(garmin);
    FakeHGPS::Device& device = mSDK.Add("HGPS-C");
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kFix, 1);
    const int id = C().CreateDUDSource(45, GPortRef(GPortRef::kUSB, L"HGPS-C", L"HGPS-C", 0x1546, 0x01A4));
    ASSERT_NE(nullptr, C().GetSourceByID(id, false));
    // One model comes from Open and the other from the main window, which made it with its source.
    // The loop treats both alike through the base class.
    ZIVAInterface* models[] = {&Open<GDUDGPSGarminInterface>(garmin),
                               Brain().GetMainWindow()->GetDUDInterface(id)};
    for (ZIVAInterface* model : models)
    {
        ASSERT_NE(nullptr, model);
        auto* help = qobject_cast<QAbstractButton*>(model->GetPlatformWindow()->GetDlgItem(2153));
        ASSERT_NE(nullptr, help);
        help->click();
    }
    // Opens page 96 directly as the reference. Its address is the third entry, so the test need
    // not spell it out.
    GHelp::OSDisplayHTMLHelpPage(96);
    // Two clicks and the direct call make three. It is an ASSERT because the lines below index the
    // vector.
    ASSERT_EQ(3u, opened.size());
    EXPECT_EQ(opened[2], opened[0]);
    EXPECT_EQ(opened[2], opened[1]);
}

TEST_F(GPSWindows, TheHGPSWindowShowsTheErrorTheSatellitesAndTheDescription)
{
    FakeHGPS::Device& device = mSDK.Add("HGPS-A");
    device.infoText = "Model 7; Rev B";
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kFix, 1);
    // Shown with one decimal: 12.34 becomes "12.3 m".
    FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kPositionError, 12.34);
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kSatellites, 8);
    const int id = C().CreateDUDSource(45, GPortRef(GPortRef::kUSB, L"HGPS-A", L"HGPS-A", 0x1546, 0x01A4));
    auto* source = dynamic_cast<GDUDHGPSSource*>(C().GetSourceByID(id, false));
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->UpdatePosition());
    AddSensor(source, 3, L"m", 120.0);
    using Window = GDUDHGPSInterface;
    Window& window = Open<Window>(source);
    C().live = true;
    window.UpdateReadouts();
    EXPECT_EQ(L"12.3 m", Text(window, Window::kAccuracyID));
    EXPECT_EQ(L"8", Text(window, Window::kSatellitesID));
    EXPECT_EQ(source->GetDeviceDescription(), Text(window, Window::kDescriptionID));
    // The semicolon and the space after it in the device's text become a line break in the window.
    EXPECT_NE(std::wstring::npos, Text(window, Window::kDescriptionID).find(L"Model 7\nRev B"));
    EXPECT_NE(L"", Text(window, Window::kAltitudeID));
    C().live = false;
    // No refresh is called after the flag changes: Enable itself has to empty the altitude.
    window.Enable();
    EXPECT_EQ(L"", Text(window, Window::kAltitudeID));

    window.ReleasePlatformWindow();
    EXPECT_EQ(nullptr, window.GetPlatformWindow());
    // With the window gone, an update must simply do nothing.
    window.UpdateReadouts();
}

// --- The retrieve dialog ---

namespace
{
using Logic = GGPSGarminRetrieveRemoteDataDlg;

// The number in a name is its index, so WPT24 is the item that appears as 24 in the selection. A
// count of 0 gives an empty list, which stands for a kind the receiver has none of.
std::vector<std::wstring> Names(const std::wstring& stem, int count)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_wstring(i));
    return names;
}

// Drives the dialog without running it modally: Open initializes it, the helpers press and read
// its controls by ID, and OnOK puts the choice into mSelection.
class GPSRetrieveDialog : public BrainFixture
{
protected:
    GPSRetrieveDialog() : mInterface(true) {}

    // The dialog opened on the record, as its factory opens it.
    CWinGPSGarminRetrieveRemoteDataDlg& Open(SGPSRetrieveSelection selection)
    {
        mSelection = std::move(selection);
        // The dialog works on the member and not on the caller's record, so a test that uses Open
        // reads the kind and the selection from mSelection.
        mDialog = std::make_unique<CWinGPSGarminRetrieveRemoteDataDlg>(&mSelection);
        // Called by hand, because nothing here runs the dialog.
        mDialog->OnInitDialog();
        return *mDialog;
    }
    QWidget* Item(int id) const { return mDialog->GetDlgItem(id); }
    // Asks isHidden and not isVisible: a child of a dialog that is not shown is never visible, but
    // isHidden still tells whether the control itself was hidden.
    bool Shown(int id) const { return !Item(id)->isHidden(); }
    bool Enabled(int id) const { return Item(id)->isEnabled(); }
    bool Checked(int id) const { return qobject_cast<QAbstractButton*>(Item(id))->isChecked(); }
    std::wstring Caption(int id) const { return qobject_cast<QAbstractButton*>(Item(id))->text().toStdWString(); }
    // Qt ignores click() on a disabled button, so this can do no more than a user could.
    void Click(int id) { qobject_cast<QAbstractButton*>(Item(id))->click(); }
    // Null if the control is not a QScrollBar, which the scrolling test checks before it uses the
    // bar.
    QScrollBar* Bar() const { return qobject_cast<QScrollBar*>(Item(Logic::kScrollBarID)); }

    ScopedUserInterface mInterface;
    // Declared before the dialog, which holds a pointer to it, and so destroyed after it.
    SGPSRetrieveSelection mSelection;
    std::unique_ptr<CWinGPSGarminRetrieveRemoteDataDlg> mDialog;
};
} // namespace

TEST_F(GPSRetrieveDialog, TwentyFiveWaypointsScrollTenAtATimeAndKeepTheirMarks)
{
    SGPSRetrieveSelection record;
    record.waypointNames = Names(L"WPT", 25);
    record.trackNames = Names(L"TRK", 2);
    Open(record);
    ASSERT_NE(nullptr, Bar());
    EXPECT_TRUE(Shown(Logic::kScrollBarID));
    // The range 0 to 24 with a page of 10: the bar's last position shows
    // the last page.
    EXPECT_EQ(0, Bar()->minimum());
    // That is 15, where the ten rows show items 15 to 24.
    EXPECT_EQ(24 - 10 + 1, Bar()->maximum());
    EXPECT_EQ(10, Bar()->pageStep());
    EXPECT_TRUE(Checked(Logic::kWaypointsID));
    EXPECT_TRUE(Shown(Logic::kSeveralHintID));
    EXPECT_FALSE(Enabled(Logic::kRoutesID));
    EXPECT_TRUE(Enabled(Logic::kTracksID));
    EXPECT_FALSE(Enabled(Logic::kOKID));
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_TRUE(Shown(Logic::kFirstCheckBoxID + row));
        EXPECT_FALSE(Shown(Logic::kFirstRadioButtonID + row));
    }

    // The bar is at 0, so row 1 is item 1.
    Click(Logic::kFirstCheckBoxID + 1);
    EXPECT_TRUE(Enabled(Logic::kOKID));
    Bar()->setValue(15);
    mDialog->GetLogic().OnScroll();
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_TRUE(Shown(Logic::kFirstCheckBoxID + row)) << row;
        EXPECT_EQ(L"WPT" + std::to_wstring(15 + row), Caption(Logic::kFirstCheckBoxID + row));
        // Row 1 now shows item 16 and must be clear, although the same check box was just checked
        // for item 1. Marks belong to items, not to rows.
        EXPECT_FALSE(Checked(Logic::kFirstCheckBoxID + row));
    }
    // Row 9 with the bar at 15 is item 15 + 9 = 24.
    Click(Logic::kFirstCheckBoxID + 9);
    Bar()->setValue(0);
    mDialog->GetLogic().OnScroll();
    EXPECT_TRUE(Checked(Logic::kFirstCheckBoxID + 1)) << "kept across scrolling";
    EXPECT_FALSE(Checked(Logic::kFirstCheckBoxID + 0));
    mDialog->OnOK();
    // Indexes into the whole list, in ascending order.
    EXPECT_EQ((std::vector<int>{1, 24}), mSelection.selected);
}

TEST_F(GPSRetrieveDialog, SevenTracksAreChosenOneAtATime)
{
    SGPSRetrieveSelection record;
    record.trackNames = Names(L"TRK", 7);
    record.routeNames = Names(L"RTE", 1);
    Open(record);
    // The dialog picks the first kind that has items: the one route does not matter here, because
    // tracks come before routes.
    EXPECT_EQ(SGPSRetrieveSelection::kTracks, mSelection.kind) << "no waypoints: tracks first";
    EXPECT_TRUE(Checked(Logic::kTracksID));
    EXPECT_FALSE(Shown(Logic::kSeveralHintID));
    EXPECT_FALSE(Shown(Logic::kScrollBarID));
    EXPECT_FALSE(Enabled(Logic::kSelectAllID));
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_FALSE(Shown(Logic::kFirstCheckBoxID + row));
        // Rows 0 to 6 hold the seven tracks; rows 7 to 9 have no item and stay hidden.
        EXPECT_EQ(row < 7, Shown(Logic::kFirstRadioButtonID + row)) << row;
        EXPECT_EQ(row < 7, Enabled(Logic::kFirstRadioButtonID + row)) << row;
    }
    Click(Logic::kFirstRadioButtonID + 2);
    // The second choice replaces the first, so only row 5 stays checked.
    Click(Logic::kFirstRadioButtonID + 5);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(row == 5, Checked(Logic::kFirstRadioButtonID + row)) << row;
    // A click on a row left hidden chooses nothing.
    mDialog->GetLogic().OnItemCheck(8);
    mDialog->OnOK();
    // Still 5: the call for row 8, past the last track, neither added an item nor dropped the
    // earlier choice.
    EXPECT_EQ((std::vector<int>{5}), mSelection.selected);
}

TEST_F(GPSRetrieveDialog, RoutesOnlyDisableTheOtherKindsAndTheSelectionButtons)
{
    SGPSRetrieveSelection record;
    record.routeNames = Names(L"RTE", 3);
    Open(record);
    EXPECT_TRUE(Checked(Logic::kRoutesID));
    EXPECT_FALSE(Enabled(Logic::kWaypointsID));
    EXPECT_FALSE(Enabled(Logic::kTracksID));
    EXPECT_TRUE(Enabled(Logic::kRoutesID));
    EXPECT_FALSE(Shown(Logic::kSeveralHintID));
    EXPECT_FALSE(Enabled(Logic::kSelectAllID));
    EXPECT_FALSE(Enabled(Logic::kClearSelectionID));
    // Called on the logic directly, since a click on the disabled button would not get there. The
    // logic has to refuse by itself.
    mDialog->GetLogic().OnSelectAll();
    EXPECT_FALSE(Enabled(Logic::kOKID)) << "select all is for waypoints only";
}

TEST_F(GPSRetrieveDialog, AKindChangeClearsTheSelectionAndDisablesOK)
{
    SGPSRetrieveSelection record;
    record.waypointNames = Names(L"WPT", 3);
    record.trackNames = Names(L"TRK", 4);
    Open(record);
    Click(Logic::kSelectAllID);
    EXPECT_TRUE(Enabled(Logic::kOKID));
    Click(Logic::kTracksID);
    EXPECT_EQ(SGPSRetrieveSelection::kTracks, mSelection.kind);
    EXPECT_FALSE(Enabled(Logic::kOKID));
    // The rows are the same controls for each kind, so their captions must change with it.
    EXPECT_EQ(L"TRK0", Caption(Logic::kFirstRadioButtonID));
    Click(Logic::kFirstRadioButtonID + 3);
    EXPECT_TRUE(Enabled(Logic::kOKID));
    Click(Logic::kWaypointsID);
    // Going back does not bring back the three marks that Select All had set before the change.
    EXPECT_FALSE(Enabled(Logic::kOKID));
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(Checked(Logic::kFirstCheckBoxID + row));
    Click(Logic::kSelectAllID);
    Click(Logic::kClearSelectionID);
    EXPECT_FALSE(Enabled(Logic::kOKID));
}

TEST_F(GPSRetrieveDialog, SelectAllThenOKThroughTheFactoryStoresEveryWaypoint)
{
    SGPSRetrieveSelection record;
    record.waypointNames = Names(L"WPT", 3);
    // Set before the factory is called, because that call does not return until the dialog is
    // closed. The lambda does the closing.
    WhenModalShows(
        [](QWidget* window)
        {
            qobject_cast<QAbstractButton*>(WUtils::GetDlgItem(window, Logic::kSelectAllID))->click();
            qobject_cast<QAbstractButton*>(WUtils::GetDlgItem(window, Logic::kOKID))->click();
        });
    // The factory gets the local record, so the result is read from there and mSelection plays no
    // part.
    ASSERT_TRUE(GDialogs::DoGPSGarminRetrieveRemoteDataDlg(&record));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), record.selected);

    // Cancel leaves the record without a selection.
    SGPSRetrieveSelection other;
    other.trackNames = Names(L"TRK", 2);
    WhenModalShows([](QWidget* window)
                   { qobject_cast<QAbstractButton*>(WUtils::GetDlgItem(window, Logic::kCancelID))->click(); });
    EXPECT_FALSE(GDialogs::DoGPSGarminRetrieveRemoteDataDlg(&other));
    EXPECT_TRUE(other.selected.empty());

    // Without user interface nothing is chosen, and OK cannot be pressed.
    ScopedUserInterface quiet(false);
    EXPECT_FALSE(GDialogs::DoGPSGarminRetrieveRemoteDataDlg(&other));
    EXPECT_TRUE(other.selected.empty());
}

TEST_F(GPSRetrieveDialog, Screenshot)
{
    SGPSRetrieveSelection record;
    record.waypointNames = Names(L"Waypoint ", 25);
    record.trackNames = Names(L"Track ", 3);
    Open(record);
    Click(Logic::kFirstCheckBoxID + 2);
    Click(Logic::kFirstCheckBoxID + 4);
    mDialog->move(40, 40);
    mDialog->show();
    // Gives Qt ten rounds of at most 20 milliseconds each to lay out and paint the dialog before
    // it is grabbed.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Empty when the variable is unset, and then the picture goes to the temporary folder.
    // Otherwise it goes to the parent of the named folder.
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const QString file = QStringLiteral("gps-retrieve-dialog.png");
    // Unlike Render, this runs every time, and a picture that cannot be saved fails the test.
    EXPECT_TRUE(
        mDialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file)));
    mDialog->hide();
}
