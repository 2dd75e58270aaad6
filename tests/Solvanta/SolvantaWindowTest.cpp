// The Solvanta family's interface-window model on its window (the full
// layout): the controls it sets, the built-in sensors' boxes, the generator
// buttons and the dialog chosen for the screen.
#include "HandheldFixture.h"
#include "SolvantaWindowModel.h"

#include "CWinFloatingDlg.h"
#include "GDialogs.h"
#include "GFunctionGeneratorWindow.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "WUtils.h"
#include "ZIVASensorMap.h"
#include "ZIVASolvantaInterface.h"

#include <QDialog>
#include <QPushButton>

#include <cstdlib>
#include <memory>

using namespace solvanta_test;

namespace
{
using Window = ZIVASolvantaInterface;

// A fixture for one handheld or mini source and the window model on it. A test sets up the source
// first, then opens the window, drives it through its handlers or Click, and reads the result back
// from the widgets and from the controller's sensors. Controls follow later changes to a source
// when OSUpdateControls or a message asks for it.
class SolvantaWindow : public Handhelds
{
protected:
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    SolvantaWindow()
    {
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        ZIVASolvantaInterface::ForgetCachedSettings();
    }
    // The window goes before the settings are forgotten and before the base fixture is torn down.
    // Forgetting them here keeps an overridden setting from reaching the next test in the same
    // process.
    ~SolvantaWindow() override
    {
        mWindow.reset();
        ZIVASolvantaInterface::ForgetCachedSettings();
    }

    // The model on the source with its full window, shown.
    Window& Open(ZIVASource* source)
    {
        // The model's default template is the full layout, 3029, so these tests do not depend on
        // the screen.
        mWindow = std::make_unique<SolvantaWindowModel>(source->GetID());
        EXPECT_NE(nullptr, mWindow->GetPlatformWindow());
        mWindow->OSShow();
        return *mWindow;
    }
    GXPlatformWindow* Dialog() const { return mWindow->GetPlatformWindow(); }
    // isHidden reads the widget's own flag, not whether its parents are on screen. The id must be
    // on the layout, as the result is dereferenced.
    bool Shown(int id) const { return !WUtils::GetDlgItem(Dialog(), id)->isHidden(); }
    bool Enabled(int id) const { return WUtils::GetDlgItem(Dialog(), id)->isEnabled(); }
    bool Checked(int id) const
    {
        // Starts as false, so a lookup that writes nothing reads as unticked.
        bool checked = false;
        GDialogs::OSIsButtonChecked(Dialog(), id, &checked);
        return checked;
    }
    // The user clicks the box: it changes, then its handler runs.
    void Click(int id)
    {
        GDialogs::OSSetButtonChecked(Dialog(), id, !Checked(id));
        // Any id other than the temperature box runs the microphone's handler, so pass one of
        // these two boxes. The handler is called directly, which also reaches it when the box is
        // disabled.
        if (id == Window::kTemperatureCheckID)
            mWindow->OnBuiltInTemperature();
        else
            mWindow->OnBuiltInMicrophone();
    }
    static GVersion Version(const wchar_t* text)
    {
        GVersion version;
        version.FromString(text);
        return version;
    }

    // Null until Open or the test itself fills it; the helpers above dereference it unchecked.
    std::unique_ptr<Window> mWindow;
};
} // namespace

TEST_F(SolvantaWindow, AMiniShowsIdentifyAndHidesWhatItLacks)
{
    MiniSource* mini = MakeMini();
    Open(mini);
    EXPECT_TRUE(Shown(Window::kIdentifyButtonID));
    for (const int id : {Window::kCH4GroupID, Window::kTemperatureCheckID, Window::kTemperatureConfigureID,
                         Window::kMicrophoneCheckID, Window::kMicrophoneConfigureID, Window::kFunctionGeneratorID,
                         Window::kPowerAmplifierID, Window::kFirmwareUpdateButtonID})
        EXPECT_FALSE(Shown(id)) << id;
    // The handlers run although their buttons are hidden. Nothing is compared: on a mini they just
    // have to return.
    mWindow->OnFGENButton();
    mWindow->OnPAMPButton();
}

TEST_F(SolvantaWindow, AHandheldShowsItsBuiltInSensorsAndItsGenerator)
{
    HandheldSource* source = MakeHandheld();
    // Set before the window opens, so that its first update of the controls already sees this
    // version.
    source->SetSystemVersion(Version(L"1.2.0.0"));
    Open(source);
    EXPECT_FALSE(Shown(Window::kIdentifyButtonID));
    for (const int id : {Window::kCH4GroupID, Window::kTemperatureCheckID, Window::kTemperatureConfigureID,
                         Window::kMicrophoneCheckID, Window::kMicrophoneConfigureID, Window::kFunctionGeneratorID,
                         Window::kPowerAmplifierID})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_TRUE(Enabled(Window::kFunctionGeneratorID));
    EXPECT_FALSE(Checked(Window::kTemperatureCheckID));
    EXPECT_FALSE(Enabled(Window::kTemperatureConfigureID)) << "no sensor to configure";

    // Mode 1 is the generator's face and mode 2 the amplifier's. The window is fetched with false
    // both times, and the ASSERT stops the test before a null one is used.
    mWindow->OnFGENButton();
    ASSERT_NE(nullptr, source->GetFunctionGeneratorWindow(false));
    EXPECT_EQ(1, source->GetFunctionGeneratorWindow(false)->GetMode());
    mWindow->OnPAMPButton();
    EXPECT_EQ(2, source->GetFunctionGeneratorWindow(false)->GetMode());

    // An older system has neither the microphone nor the generator.
    source->SetSystemVersion(Version(L"1.1.0.0"));
    mWindow->OSUpdateControls();
    for (const int id : {Window::kMicrophoneCheckID, Window::kFunctionGeneratorID, Window::kPowerAmplifierID})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Shown(Window::kTemperatureCheckID));

    // The override comes after the setting was read for the first time, so an update alone still
    // gives the old answer. Once the cached value is forgotten, the next update reads "yes" and
    // shows the button.
    OverriddenStringTables tables("ZUZI_SOLVANTA_ALLOW_FIRMWARE_UPGRADE \"yes\"");
    mWindow->OSUpdateControls();
    EXPECT_FALSE(Shown(Window::kFirmwareUpdateButtonID)) << "read once per run";
    ZIVASolvantaInterface::ForgetCachedSettings();
    mWindow->OSUpdateControls();
    EXPECT_TRUE(Shown(Window::kFirmwareUpdateButtonID));
}

TEST_F(SolvantaWindow, TickingTheTemperatureBoxConnectsItsSensorAndEmptiesUndo)
{
    HandheldSource* source = MakeHandheld();
    Open(source);
    // Gives the undo stack something to lose; on an empty stack the check after the click would
    // prove nothing.
    Brain().RecordComboUndo(L"step", false, false);
    ASSERT_FALSE(Brain().GetUndoStack().empty());

    // The temperature sensor sits on channel index 7 and the microphone on 8. Ticking must agree
    // in three places: the controller's sensor, the source's own flag and the controls.
    Click(Window::kTemperatureCheckID);
    ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), 7);
    ASSERT_NE(nullptr, sensor);
    EXPECT_TRUE(source->IsBuiltInSensorPresent(7));
    EXPECT_TRUE(Checked(Window::kTemperatureCheckID));
    EXPECT_TRUE(Enabled(Window::kTemperatureConfigureID));
    EXPECT_TRUE(Brain().GetUndoStack().empty());

    // The second click unticks the box, and all three go back.
    Click(Window::kTemperatureCheckID);
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_FALSE(source->IsBuiltInSensorPresent(7));
    EXPECT_FALSE(Checked(Window::kTemperatureCheckID));
    EXPECT_FALSE(Enabled(Window::kTemperatureConfigureID));
}

TEST_F(SolvantaWindow, AConnectionThatFailsUnticksTheBoxAgain)
{
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    // Connected before the window opens, so the microphone's box starts ticked.
    AddSensor(source, 8, L"ZJQMIC", 13);
    Open(source);
    EXPECT_TRUE(Checked(Window::kMicrophoneCheckID));
    // The microphone excludes the temperature sensor; the user keeps it
    // (the box's first button).
    ScopedUserInterface shown(true);
    // Set up ahead of the click, because a modal box holds the click until something closes it.
    // Result 0 stands for the first button.
    WhenModalShows([](QWidget* box) { static_cast<QDialog*>(box)->done(0); });
    Click(Window::kTemperatureCheckID);
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_FALSE(source->IsBuiltInSensorPresent(7));
    // Click itself had ticked the box, so an unticked box here shows that the handler took the
    // tick back after the refusal.
    EXPECT_FALSE(Checked(Window::kTemperatureCheckID));
    EXPECT_FALSE(Enabled(Window::kTemperatureConfigureID));
    EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 8));
}

TEST_F(SolvantaWindow, DuringADropCounterCalibrationTheBuiltInBoxesAreDisabledAndClicksChangeNothing)
{
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    AddSensor(source, 7, L"ZJQTMP", 12);
    // Set before opening, so the boxes are disabled from the first update. The temperature box
    // still shows its tick, as the sensor stays connected.
    C().SetDropCounterRunning(true);
    Open(source);
    for (const int id : {Window::kTemperatureCheckID, Window::kTemperatureConfigureID, Window::kMicrophoneCheckID,
                         Window::kMicrophoneConfigureID})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Checked(Window::kTemperatureCheckID));
    // Click bypasses the disabled state and calls the handlers, so they must refuse by themselves:
    // no microphone appears on 8 and the temperature sensor stays on 7.
    Click(Window::kMicrophoneCheckID);
    Click(Window::kTemperatureCheckID);
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 8));
    EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));

    C().SetDropCounterRunning(false);
    // The message brings the controls up to date with the end of the calibration. Click had
    // flipped both boxes, yet the ticks now match the sensors again.
    mWindow->Message(Window::kSensorsChangedMessage, nullptr);
    EXPECT_TRUE(Enabled(Window::kTemperatureCheckID));
    EXPECT_TRUE(Enabled(Window::kTemperatureConfigureID));
    EXPECT_TRUE(Checked(Window::kTemperatureCheckID));
    EXPECT_FALSE(Checked(Window::kMicrophoneCheckID));
}

// Run by the two screen tests under virtual X servers of 1024 x 768 and
// 1000 x 768, which name the dialog they expect.
TEST_F(SolvantaWindow, ScreenChoosesTheDialog)
{
    // Holds the expected template id as decimal text. Without it the test is skipped, since an
    // ordinary run has no known screen size.
    const char* expected = std::getenv("DUNMAR_EXPECTED_SOLVANTA_DIALOG");
    if (!expected)
        GTEST_SKIP() << "runs under the screen tests";
    // Must come before the window is made, so that the choice is taken afresh from the current
    // screen.
    WUtils::ResetSmallScreenSettingForTesting();
    HandheldSource* source = MakeHandheld();
    // The plain class and not the model, which would fix the layout itself. mWindow stays null
    // here, so the fixture's helpers cannot be used.
    Window window(nullptr, source->GetID());
    EXPECT_EQ(std::atoi(expected), window.GetTemplateID());
    // The window is built from that dialog: the compact one has no
    // microphone and no generator buttons.
    CWinFloatingDlg* dialog = window.GetPlatformWindow();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(window.GetTemplateID(), dialog->GetTemplateID());
    const bool full = window.GetTemplateID() == Window::kLargeTemplateID;
    // Looks for null and not for a hidden widget: on the compact layout these controls do not
    // exist at all.
    for (const int id : {Window::kMicrophoneCheckID, Window::kFunctionGeneratorID, Window::kPowerAmplifierID})
        EXPECT_EQ(full, dialog->GetDlgItem(id) != nullptr) << id;
    EXPECT_NE(nullptr, dialog->GetDlgItem(Window::kTemperatureCheckID));
    window.OSShow();
    // Run without ticking the box first, and on the compact layout without any box; either way no
    // microphone may be connected.
    window.OnBuiltInMicrophone();
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 8));
}

TEST_F(SolvantaWindow, TheGeneratorButtonsOpenTheGeneratorsFaces)
{
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    mWindow = std::make_unique<SolvantaWindowModel>(source->GetID());
    mWindow->OSShow();
    // The cast gives null for a widget that is no push button, and the ASSERTs below stop the test
    // before a click on null.
    auto* generator = qobject_cast<QPushButton*>(WUtils::GetDlgItem(Dialog(), Window::kFunctionGeneratorID));
    auto* amplifier = qobject_cast<QPushButton*>(WUtils::GetDlgItem(Dialog(), Window::kPowerAmplifierID));
    ASSERT_NE(nullptr, generator);
    ASSERT_NE(nullptr, amplifier);
    EXPECT_TRUE(Shown(Window::kFunctionGeneratorID));
    EXPECT_TRUE(Shown(Window::kPowerAmplifierID));

    // A real Qt click, so the button's connection to its handler is tested too, unlike in the
    // tests that call OnFGENButton themselves.
    generator->click();
    GFunctionGeneratorWindow* faces = source->GetFunctionGeneratorWindow(false);
    ASSERT_NE(nullptr, faces);
    EXPECT_EQ(1, faces->GetMode());
    EXPECT_TRUE(faces->GetFuncGenDialog()->isVisible());
    // The pointer fetched after the first click is still used: the same window changes from mode 1
    // to mode 2, hiding one dialog and showing the other.
    amplifier->click();
    EXPECT_EQ(2, faces->GetMode());
    EXPECT_FALSE(faces->GetFuncGenDialog()->isVisible());
    EXPECT_TRUE(faces->GetPowerAmpDialog()->isVisible());

    // An older system has no generator: the buttons go.
    source->SetSystemVersion(Version(L"1.1.0.0"));
    mWindow->OSUpdateControls();
    EXPECT_FALSE(Shown(Window::kFunctionGeneratorID));
    EXPECT_FALSE(Shown(Window::kPowerAmplifierID));
}
