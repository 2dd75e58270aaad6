// The sensor confirmation as the controller shows it when an experiment's
// sensors are not all found: its rows and popups, Connect with a stand-in
// sensor and a free channel, a sensor plugged in while it shows, a sensor
// the file gave no interface, and the set-up settled without a window.
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "SensorChannelFixture.h"

#include "CWinChildView.h"
#include "CWinDialogTemplate.h"
#include "CWinSensorConflictDlg.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSensorConflictDialog.h"
#include "GTextUtils.h"
#include "SSensorConflictDlgData.h"
#include "TestFolder.h"
#include "ZIVACommon.h"
#include "ZIVASensorMap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// An interface of the test family with channels 1 to 4, opened on a port.
class PortSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    // Puts a FakeTransport where a real device would be opened, built from this source, the port
    // and mDevice. The 0 it returns reports success whatever the port is.
    int InitDevice(const GPortRef* portRef) override
    {
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        return 0;
    }
    // The bounds 1 and 4 are what the dialog tests count on: with channel 2 taken, they expect the
    // popup to list channels 1, 3 and 4.
    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return 4; }
    // Channel() in the fixture composes its expected texts from the same pattern, CH and the
    // number, so the two have to change together.
    std::wstring GetChannelShortName(int channel) override { return L"CH" + std::to_wstring(channel); }
    // The one location string fills both text arguments of the port. The source is given its port
    // before OpenDevice is called, and its device number after that.
    void GoOnline(const std::wstring& location)
    {
        const GPortRef port(GPortRef::kUSB, location, location);
        SetPortRef(port);
        OpenDevice(&port);
        SetDeviceNumber(1);
    }
};

// Builds one catalogue entry as XML. The long name is "Long " plus the ID name, which is why the
// tests look for "Long A1" in the dialog. The default calibration and the calibration itself both
// have to be called name + "_U", A1_U for instance. The family goes in as it is, so it must be a
// whole element or empty, and the name must hold no characters that XML reserves.
std::string Sensor(const std::string& name, int baseID, const std::string& family)
{
    return "<Sensor ID_Name=\"" + name + "\" BaseID=\"" + std::to_string(baseID) +
           "\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\"><LocalName>Long " + name +
           "</LocalName>" + family +
           "<TarvikSourceSupported>1</TarvikSourceSupported><ShowInCatalog_JQ>1</ShowInCatalog_JQ>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"" +
           name + "_U\"><Calibration IDName=\"" + name +
           "_U\" UserName=\"Units\" Units=\"u\" PrettyUnits=\"u\" DecimalPlaces=\"2\"><Equation Type=\"1\" "
           "K0=\"0\" K1=\"1\"/><DisplayRange YMin=\"0\" "
           "YMax=\"10\"/></Calibration></CalibrationList></Sensor>\n";
}

QWidget* Control(QWidget* dialog, int id)
{
    return CWinDialogTemplate::FindControl(dialog, id);
}

// Reads a combo box or a list widget alike. A control that is neither, or is not there, gives an
// empty vector, so a comparison with expected entries fails instead of crashing.
std::vector<std::wstring> Entries(QWidget* dialog, int id)
{
    std::vector<std::wstring> texts;
    if (auto* combo = qobject_cast<QComboBox*>(Control(dialog, id)))
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdWString());
    if (auto* list = qobject_cast<QListWidget*>(Control(dialog, id)))
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdWString());
    return texts;
}

// An empty result can mean an empty current text as well as a control that is no combo box, so
// compare it with a text that is not empty.
std::wstring Selected(QWidget* dialog, int id)
{
    auto* combo = qobject_cast<QComboBox*>(Control(dialog, id));
    return combo ? combo->currentText().toStdWString() : std::wstring();
}

// The flag starts as false and stays so if the query writes nothing; a test that expects a
// disabled control therefore can't tell it from an absent one.
bool Enabled(QWidget* dialog, int id)
{
    bool enabled = false;
    GDialogs::OSIsControlEnabled(dialog, id, &enabled);
    return enabled;
}

// isVisibleTo asks whether the control would show along with the dialog, so the answer doesn't
// depend on the dialog being on the screen. An absent control counts as not shown.
bool Shown(QWidget* dialog, int id)
{
    QWidget* control = Control(dialog, id);
    return control && control->isVisibleTo(dialog);
}

// Picks the entry by its text, as a user would. A failed ASSERT leaves only this helper; the test
// that called it goes on.
void Choose(QWidget* dialog, int id, const std::wstring& text)
{
    auto* combo = qobject_cast<QComboBox*>(Control(dialog, id));
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromStdWString(text));
    ASSERT_GE(index, 0) << GTextUtils::ConvertWideToNarrow(text);
    combo->setCurrentIndex(index);
    // Qt emits activated for a user's choice only, not for setCurrentIndex, so it is emitted by
    // hand. Without it a handler connected to that signal would not run.
    Q_EMIT combo->activated(index);
}

// Qt ignores click() on a disabled button, so this passes without an effect there; callers have to
// check what the click brought about.
void Click(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Gives null for a dialog of another class, so a test has to check the result before it uses the
// logic.
GSensorConflictDialog* LogicOf(QWidget* dialog)
{
    auto* window = dynamic_cast<CWinSensorConflictDlg*>(dialog);
    return window ? window->GetLogic() : nullptr;
}

class SensorConfirmation : public SensorChannelFixture
{
protected:
    // Loads a catalogue of three sensors, puts one online interface on the source server and
    // leaves its four channels empty. A1 and A2 share the family Flow while B1 has none, so A2 can
    // be offered in place of A1 and B1 can't.
    SensorConfirmation()
    {
        const std::string family = "<SensorFamily>Flow</SensorFamily>";
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n" +
                                   Sensor("A1", 30, family) + Sensor("A2", 31, family) +
                                   Sensor("B1", 40, "") + "</SensorMap>\n");
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        mOnline = new PortSource(41, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(mOnline);
        mOnline->GoOnline(L"7-1");
        for (int channel = 1; channel <= 4; ++channel)
            mOnline->Script(channel, {{0, L"", 0}});
        // What the set-up has queued is dropped here, so a test starts without messages from it.
        GMessenger::ClearPendingMessages();
    }
    // Messages queued by the test go before the brain is deleted. The members are destroyed after
    // this body, so the catalogue folder is still there while DeleteBrain runs.
    ~SensorConfirmation() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    // The experiment's sensor on the interface's channel.
    void SetUp(int channel, const std::wstring& name)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(mOnline->GetID(), channel, name, 0, false)) << channel;
    }
    // Makes the channel report the sensor from now on. The auto-IDs the tests pass are the BaseID
    // values of the catalogue: 30 for A1 and 40 for B1.
    void Plug(int channel, const std::wstring& name, int autoID)
    {
        mOnline->Script(channel, {{0, name, autoID}});
    }
    // What the automatic set-up finds before it asks the controller to
    // reconcile.
    std::vector<SSensorMatch> Identify()
    {
        std::vector<SSensorMatch> matches;
        C().AutoIDAllSources(&mAutoIDs, false, false);
        std::vector<SSourceAutoIDValues> allChannels;
        C().GetAllChannelAutoIDValues(&allChannels);
        ZIVACommon::IdentifySensorConflicts(&mAutoIDs, &allChannels, &matches);
        return matches;
    }
    // Composes the text the channel popup should show from the program's own string resources, so
    // the tests don't depend on its wording. The channel's placeholder is replaced first, by CH3
    // for example, and then the source's in the result.
    std::wstring Channel(int channel) const
    {
        std::wstring text =
            GTextUtils::ReplaceAll(Str(L"ZUZI_CHANNEL_SOURCE"), Str(L"ZUZI_CHANNEL_SOURCE_CHANNEL"),
                                   L"CH" + std::to_wstring(channel));
        return GTextUtils::ReplaceAll(text, Str(L"ZUZI_CHANNEL_SOURCE_SOURCE"),
                                      mOnline->GetSourceDescription(false));
    }
    // Returns the first match for the document's sensor, or null. The pointer leads into the
    // vector, which ReconcileSensorConflicts may change, so look a match up after that call and
    // not before.
    static const SSensorMatch* Find(const std::vector<SSensorMatch>& matches,
                                    const std::wstring& documentName)
    {
        for (const SSensorMatch& match : matches)
            if (match.documentSensorIDName == documentName)
                return &match;
        return nullptr;
    }

    // Holds for the whole test. A test that needs to run without a user declares a second one with
    // false inside its own body.
    ScopedUserInterface mUserInterface{true};
    TestFolder mCatalogue;
    PortSource* mOnline = nullptr;
    // Filled by Identify; it is still empty in a test that makes up its matches by hand.
    std::vector<SSourceAutoIDValues> mAutoIDs;
};

// The missing sensor plugged in while the dialog shows: the next tick drops
// its row and, no undetected sensor being left, closes the dialog with its
// timer stopped; a tick that still comes finds the dialog closing and does
// nothing.
TEST_F(SensorConfirmation, ASensorPluggedInDropsItsRowAndTheDialogClosesItself)
{
    SetUp(1, L"A1");
    SetUp(2, L"B1");
    Plug(2, L"B1", 40);
    std::vector<SSensorMatch> matches = Identify();
    // Taken after the sensors were set up, so the comparison at the end counts only what
    // reconciling adds.
    const int setupChanges = C().mSetupChanges;
    bool closedItself = false;
    bool timerStopped = false;
    // The two counts start out different, as -1 and -2, so the test fails if the callback does not
    // run or stops before it reaches them.
    int readsAfterLateTick = -1;
    int readsBeforeLateTick = -2;
    // Has to be registered before ReconcileSensorConflicts, which does not return while the dialog
    // is open. What is needed after the dialog has gone is carried out in the locals above.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            GSensorConflictDialog* logic = LogicOf(dialog);
            ASSERT_NE(nullptr, logic);
            EXPECT_TRUE(C().IsConflictDialogRunning());
            EXPECT_EQ(L"Sensor Confirmation", dialog->windowTitle().toStdWString());
            EXPECT_EQ(
                Str(L"ZUZI_LOCATE_SENSORS_INFO"),
                Control(dialog, GSensorConflictDialog::kInfoID)->property("text").toString().toStdWString());
            EXPECT_FALSE(Shown(dialog, GSensorConflictDialog::kScanID));
            EXPECT_FALSE(Shown(dialog, GSensorConflictDialog::kScanInfoID));
            EXPECT_EQ(std::vector<std::wstring>{L"Long A1"},
                      Entries(dialog, GSensorConflictDialog::kUndetectedListID));
            // The popup offers the missing sensor and the other one of its family. B1 has no
            // family and is left out.
            EXPECT_EQ((std::vector<std::wstring>{L"Long A1", L"Long A2"}),
                      Entries(dialog, GSensorConflictDialog::kSensorPopupID));
            EXPECT_EQ(L"Long A1", Selected(dialog, GSensorConflictDialog::kSensorPopupID));
            // Channel 2 holds an identified sensor.
            EXPECT_EQ((std::vector<std::wstring>{Channel(1), Channel(3), Channel(4)}),
                      Entries(dialog, GSensorConflictDialog::kChannelPopupID));
            std::wstring active;
            GDialogs::OSGetControlText(dialog, GSensorConflictDialog::kActiveSensorsID, &active);
            // Each entry ends with a line break, the last one too.
            EXPECT_EQ(L"Long B1\n", active);

            // A tick with nothing changed keeps the row.
            CWinChildView::OnTimer(logic->GetTimerID());
            EXPECT_TRUE(dialog->isVisible());
            // The rows hold the matched B1 as well as the undetected A1, hence two although the
            // list shows one.
            ASSERT_EQ(2u, logic->GetRows().size());

            Plug(1, L"A1", 30);
            // The tick is delivered by hand under the timer's ID, so the test need not wait for
            // the real interval.
            CWinChildView::OnTimer(logic->GetTimerID());
            closedItself = !dialog->isVisible();
            timerStopped = !logic->IsTimerRunning();
            for (const SConflictRow& row : logic->GetRows())
                EXPECT_NE(1, row.conflict.status);
            readsBeforeLateTick = mOnline->mAllChannelReads;
            // Called directly, past the stopped timer. A tick that did its work would read the
            // channels and raise the count, so equal counts show that it returned early.
            logic->OnTimer();
            readsAfterLateTick = mOnline->mAllChannelReads;
        });
    EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
    EXPECT_TRUE(closedItself);
    EXPECT_TRUE(timerStopped);
    EXPECT_EQ(readsBeforeLateTick, readsAfterLateTick);
    EXPECT_FALSE(C().IsConflictDialogRunning());
    EXPECT_EQ(setupChanges + 1, C().mSetupChanges);
    // The vector was passed by pointer and is updated in place: B1 as it was found, and A1 now
    // with status 0 on channel 1.
    ASSERT_EQ(2u, matches.size());
    const SSensorMatch* a1 = Find(matches, L"A1");
    ASSERT_NE(nullptr, a1);
    EXPECT_EQ(0, a1->status);
    EXPECT_EQ(1, a1->onlineChannel);
    EXPECT_EQ(L"A1", a1->sensorIDName);
}

// Connect puts the chosen stand-in on the chosen channel, which then is no
// longer offered to the other undetected sensor; connecting the last one
// closes the dialog with every row resolved.
TEST_F(SensorConfirmation, ConnectAssignsTheChosenStandInAndChannel)
{
    SetUp(1, L"A1");
    SetUp(2, L"A2");
    SetUp(3, L"B1");
    Plug(3, L"B1", 40);
    std::vector<SSensorMatch> matches = Identify();
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_EQ((std::vector<std::wstring>{L"Long A1", L"Long A2"}),
                      Entries(dialog, GSensorConflictDialog::kUndetectedListID));
            EXPECT_EQ((std::vector<std::wstring>{Channel(1), Channel(2), Channel(4)}),
                      Entries(dialog, GSensorConflictDialog::kChannelPopupID));
            // No row is chosen first, so the choice goes to A1, the first in the list, as the
            // checks at the end confirm.
            Choose(dialog, GSensorConflictDialog::kSensorPopupID, L"Long A2");
            Choose(dialog, GSensorConflictDialog::kChannelPopupID, Channel(4));
            Click(dialog, GSensorConflictDialog::kConnectID);
            // A2 is still undetected, so the dialog has to stay open. The ASSERT ends the callback
            // here if it closed, before the steps that need it.
            ASSERT_TRUE(dialog->isVisible());
            EXPECT_EQ(std::vector<std::wstring>{L"Long A2"},
                      Entries(dialog, GSensorConflictDialog::kUndetectedListID));
            // Channel 3 holds B1 and channel 4 was just given away, which leaves 1 and 2.
            EXPECT_EQ((std::vector<std::wstring>{Channel(1), Channel(2)}),
                      Entries(dialog, GSensorConflictDialog::kChannelPopupID));
            std::wstring active;
            GDialogs::OSGetControlText(dialog, GSensorConflictDialog::kActiveSensorsID, &active);
            // In the rows' order: the matched sensor came first.
            EXPECT_EQ(L"Long B1\nLong A2\n", active);
            // The sensor popup is left alone this time, so A2 connects as the sensor suggested for
            // it. That was the last open row, and no Continue is needed to end the dialog.
            Choose(dialog, GSensorConflictDialog::kChannelPopupID, Channel(2));
            Click(dialog, GSensorConflictDialog::kConnectID);
        });
    EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
    const SSensorMatch* a1 = Find(matches, L"A1");
    const SSensorMatch* a2 = Find(matches, L"A2");
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(0, a1->status);
    EXPECT_EQ(mOnline->GetID(), a1->onlineSourceID);
    EXPECT_EQ(4, a1->onlineChannel);
    // The document's name stays the key of a match while sensorIDName tells what is really
    // connected. Both matches therefore end with A2, on channels 4 and 2.
    EXPECT_EQ(L"A2", a1->sensorIDName);
    EXPECT_EQ(0, a2->status);
    EXPECT_EQ(2, a2->onlineChannel);
    EXPECT_EQ(L"A2", a2->sensorIDName);
}

// Every sensor undetected: the controller asks first, and only the choice
// to set the sensors up opens the dialog. A row the file gave no interface
// offers no channel; going on without collecting leaves the list empty and
// the set-up unresolved.
TEST_F(SensorConfirmation, ARowWithoutAFileInterfaceOffersNoChannel)
{
    SetUp(1, L"A1");
    // Made by hand instead of by Identify, so that it names no interface. Status 1 marks it as
    // undetected.
    SSensorMatch orphan;
    orphan.status = 1;
    orphan.documentSensorIDName = L"A1";
    orphan.representativeIDName = L"A1";
    std::vector<SSensorMatch> matches{orphan};
    std::wstring question;
    bool disabled = false;
    std::wstring channelText;
    WhenModalShows(
        [&](QWidget* box)
        {
            if (auto* label = box->findChild<QWidget*>(QStringLiteral("1764")))
                question = label->property("text").toString().toStdWString();
            // The dialog opens only after the question is answered, so its callback is registered
            // from inside the first one, before the button is clicked.
            WhenModalShows(
                [&](QWidget* dialog)
                {
                    disabled = !Enabled(dialog, GSensorConflictDialog::kChannelPopupID) &&
                               !Enabled(dialog, GSensorConflictDialog::kSensorPopupID) &&
                               !Enabled(dialog, GSensorConflictDialog::kConnectID);
                    // The disabled popup still has a current text, and that is where the notice
                    // about the absent interface is shown.
                    channelText = Selected(dialog, GSensorConflictDialog::kChannelPopupID);
                    Click(dialog, GSensorConflictDialog::kContinueID);
                });
            if (auto* setUp = box->findChild<QPushButton*>(QStringLiteral("1766")))
                setUp->click();
        });
    EXPECT_FALSE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
    EXPECT_EQ(Str(L"ZUZI_NO_SENSORS_FOUND_WHADDA_WANT"), question);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(Str(L"ZUZI_LOCATE_SENSORS_NO_SOURCE_AVAILABLE"), channelText);
    EXPECT_TRUE(matches.empty());
}

// With the document's conflict question off and a free channel for every
// undetected sensor, no window opens: each takes the suggested sensor and
// the first offered channel. (A window would close at once without a user,
// leaving the sensor unresolved.)
TEST_F(SensorConfirmation, WithTheQuestionOffFreeChannelsSettleItWithoutAWindow)
{
    Document().SetSensorConflictEnabled(false);
    SetUp(1, L"A1");
    SetUp(3, L"B1");
    Plug(3, L"B1", 40);
    std::vector<SSensorMatch> matches = Identify();
    // Declared after Identify, so only reconciling runs without a user. As a local it is undone
    // before the fixture's own setting.
    ScopedUserInterface noUserInterface(false);
    EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
    const SSensorMatch* a1 = Find(matches, L"A1");
    ASSERT_NE(nullptr, a1);
    EXPECT_EQ(0, a1->status);
    // Channel 3 holds B1, so channel 1 is the first free one and the one offered first.
    EXPECT_EQ(1, a1->onlineChannel);
    EXPECT_EQ(L"A1", a1->sensorIDName);
}
// The dialog as a person sees it, under a virtual X server
// (sensor-confirmation.png in the build folder).
class SensorConfirmationScreen : public SensorConfirmation
{
};

// The class of its own gives this test a separate suite name, by which a test filter can pick it
// or leave it out.
TEST_F(SensorConfirmationScreen, TwoUndetectedSensors)
{
    SetUp(1, L"A1");
    SetUp(2, L"A2");
    SetUp(3, L"B1");
    Plug(3, L"B1", 40);
    std::vector<SSensorMatch> matches = Identify();
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // Lets pending layout and paint events run first, so that the picture shows the
            // finished dialog.
            QCoreApplication::processEvents();
            // With the variable set to build/bin, the picture goes to
            // build/bin/../sensor-confirmation.png. If it is unset or empty, the temporary folder
            // is used.
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            const QString file = QStringLiteral("sensor-confirmation.png");
            EXPECT_TRUE(dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                          : QDir(bin).filePath("../" + file)));
            // Ends the dialog with both sensors still undetected, which is why reconciling returns
            // false.
            Click(dialog, GSensorConflictDialog::kContinueID);
        });
    EXPECT_FALSE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
}
} // namespace
