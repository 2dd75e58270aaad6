// The handheld Solvanta source: its built-in sensors and their markers on
// the unit, the microphone's conflicts, the terminal message, stand-alone
// collection, the device identity, the audio handler and the
// function-generator window.
#include "HandheldFixture.h"

#include "GFileRef.h"
#include "GFunctionGeneratorWindow.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "TestFolder.h"
#include "ZIVACollectHandlerSolvantaAudio.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensorMap.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

using namespace solvanta_test;

namespace
{
using Names = std::vector<std::string>;

// Opened in binary so that the text compares byte for byte with what the fake unit holds. A file
// that can't be opened gives an empty string, not an error, so a comparison with non-empty content
// also proves that the file is there.
std::string ReadLocal(const std::wstring& path)
{
    std::ifstream stream(GTextUtils::ConvertWideToNarrow(path), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Any earlier content is replaced. The stream closes on return, so code that runs next finds the
// whole content on disk.
void WriteLocal(const std::wstring& path, const std::string& content)
{
    std::ofstream stream(GTextUtils::ConvertWideToNarrow(path), std::ios::binary | std::ios::trunc);
    stream << content;
}

// While it lives, no file of this process can grow: every write fails as on
// a full disk, for the administrator as well (whom folder permissions do
// not stop).
class ScopedNoFileGrowth
{
public:
    ScopedNoFileGrowth()
    {
        // Passing the size limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write itself fails and the code under test sees an ordinary error. This has
        // to come before the limit is lowered.
        mSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &mLimit);
        // Only the soft limit goes to zero. The hard limit keeps its value, because a process
        // without privileges could not raise it again and the destructor could not restore the old
        // state.
        rlimit none = mLimit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undone in reverse order: the limit comes back first and the signal's handler after it, so at
    // no moment does a zero limit meet the default action that ends the process.
    ~ScopedNoFileGrowth()
    {
        ::setrlimit(RLIMIT_FSIZE, &mLimit);
        std::signal(SIGXFSZ, mSignal);
    }
    // A copy would put the old limit back when it went, while the first object still counts on
    // writes failing.
    ScopedNoFileGrowth(const ScopedNoFileGrowth&) = delete;
    ScopedNoFileGrowth& operator=(const ScopedNoFileGrowth&) = delete;

private:
    rlimit mLimit{};
    void (*mSignal)(int) = SIG_DFL;
};

// The texts of the next custom box and the button clicked in it.
struct Box
{
    std::wstring title;
    std::wstring message;
    std::vector<std::wstring> buttons;
    // Stays false when no box came up. The texts above are then empty too, so tests assert this
    // before they compare them.
    bool shown = false;
};

// With DUNMAR_RENDER_FOLDER set, the box is kept there as a picture.
void AnswerNextBox(Box* box, int button, const char* picture = nullptr)
{
    // This only arranges the answer. It must be called before the code that opens the box, since
    // that call waits for the click, and the Box must live until then because the handler keeps a
    // pointer to it.
    WhenModalShows(
        [box, button, picture](QWidget* dialog)
        {
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"); folder && picture)
                dialog->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(picture));
            box->shown = true;
            box->title = dialog->windowTitle().toStdWString();
            // The dialog's parts are found by object name: 1764 is the message, 1765 and 1766 are
            // buttons 0 and 1. All texts are copied before the click, because afterwards the
            // dialog may be closed.
            box->message = dialog->findChild<QLabel*>(QStringLiteral("1764"))->text().toStdWString();
            for (int i = 0; i < 2; ++i)
                box->buttons.push_back(
                    dialog->findChild<QPushButton*>(QString::number(1765 + i))->text().toStdWString());
            dialog->findChild<QPushButton*>(QString::number(1765 + button))->click();
        });
}
} // namespace

TEST_F(Handhelds, ABuiltInIsPresentByDefaultOnlyWhenItsTextIsExactlyOn)
{
    const struct
    {
        const char* text;
        bool present;
    } cases[] = {{"on", true}, {"On", false}, {"ON", false}, {"off", false}, {"", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        OverriddenStringTables tables(std::string("ZUZI_SOLVANTA_DEFAULT_BUILTIN_TEMP \"") + c.text +
                                      "\"\nZUZI_SOLVANTA_DEFAULT_BUILTIN_AUDIO \"" + c.text + "\"\n");
        // Built anew for each case while that case's table is in force, so it can't carry over an
        // answer from the case before. It is never opened, so no marker on a unit has a say in the
        // result.
        HandheldSource source(nullptr, &mClock);
        EXPECT_EQ(c.present, source.IsBuiltInSensorPresent(7));
        EXPECT_EQ(c.present, source.IsBuiltInSensorPresent(8));
        EXPECT_FALSE(source.IsBuiltInSensorPresent(3)) << "not a built-in channel";
    }
}

TEST_F(Handhelds, ConnectingMakesTheProgramsFoldersAndReadsTheMarkers)
{
    const struct
    {
        const char* what;
        Names markers;
        bool temperature;
        bool microphone;
    } cases[] = {{"none", {}, false, false},
                 {"microphone", {"ZJQMIC"}, false, true},
                 {"both", {"ZJQTMP", "ZJQMIC"}, true, true}};
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A name of its own for each case (vq0, vq1, vq2) gives each a separate unit, so the
        // markers of one case can't show up in the next.
        const std::string name = "vq" + std::to_string(n++);
        HandheldSource* source = MakeHandheld(name,
                                              [&](FakeRKIO::Handheld& system)
                                              {
                                                  system.AddFolder(System());
                                                  system.AddFolder(Markers());
                                                  for (const std::string& marker : c.markers)
                                                      system.AddFolder(Markers() + marker);
                                                  // A file of a marker's name is no marker.
                                                  if (c.markers.empty())
                                                      system.AddFile(Markers() + "ZJQMIC");
                                              });
        ASSERT_TRUE(source->IsDeviceOpen());
        // The set-up above adds only System() and Markers(). Identity() and Remote() are expected
        // as well, although the case did not lay them out.
        for (const std::string& folder : {System(), Markers(), Identity(), Remote()})
            EXPECT_TRUE(SystemOf(name).Exists(folder)) << folder;
        EXPECT_EQ(c.temperature, source->IsBuiltInSensorPresent(7));
        EXPECT_EQ(c.microphone, source->IsBuiltInSensorPresent(8));
    }
}

TEST_F(Handhelds, AFailedMarkerListingMakesEveryBuiltInAbsent)
{
    HandheldSource* source = MakeHandheld("vq",
                                          [](FakeRKIO::Handheld& system)
                                          {
                                              system.AddFolder(System());
                                              system.AddFolder(Markers());
                                              system.AddFolder(Markers() + "ZJQTMP");
                                              system.AddFolder(Markers() + "ZJQMIC");
                                          });
    // Both must be present first. Otherwise the two checks at the end would also pass on a unit
    // whose markers had never been read.
    ASSERT_TRUE(source->IsBuiltInSensorPresent(7));
    ASSERT_TRUE(source->IsBuiltInSensorPresent(8));
    // From here the listing is answered with an error, while the marker folders themselves stay on
    // the unit. The source must therefore drop what it knew and not keep the values of the last
    // good reading.
    mLibrary.SetReply("vq-ftl", 164, {{}, -9, -1});
    source->ReadBuiltInSensorMarkers();
    EXPECT_FALSE(source->IsBuiltInSensorPresent(7));
    EXPECT_FALSE(source->IsBuiltInSensorPresent(8));
}

TEST_F(Handhelds, TheFirstChangeOfTheBuiltInsDeletesEveryMarker)
{
    const auto withMarkers = [](FakeRKIO::Handheld& system)
    {
        system.AddFolder(System());
        system.AddFolder(Markers());
        system.AddFolder(Markers() + "ZJQTMP");
        system.AddFolder(Markers() + "ZJQMIC");
    };
    {
        SCOPED_TRACE("the interface window's switch, for a channel that stays present");
        HandheldSource* source = MakeHandheld("vq1", withMarkers);
        // Channel 7 is already present, so the value doesn't change, yet the call still empties
        // the marker folder. Both channels go on answering true, so after this the answer comes
        // from the source's own state and not from the folder.
        source->SetBuiltInSensorPresent(7, true);
        EXPECT_TRUE(SystemOf("vq1").Children(Markers()).empty());
        EXPECT_TRUE(source->IsBuiltInSensorPresent(7));
        EXPECT_TRUE(source->IsBuiltInSensorPresent(8));
        source->SetBuiltInSensorPresent(3, true);
        EXPECT_FALSE(source->IsBuiltInSensorPresent(3)) << "not a built-in channel";
    }
    {
        SCOPED_TRACE("the controller's set-up");
        HandheldSource* source = MakeHandheld("vq2", withMarkers);
        // The set-up has a sensor on channel 7 only. The update follows the set-up for both
        // channels: 7 stays present and 8 becomes absent, although its marker was on the unit.
        AddSensor(source, 7, L"ZJQTMP", 2);
        source->UpdateBuiltInSensorsFromSetup();
        EXPECT_TRUE(SystemOf("vq2").Children(Markers()).empty());
        EXPECT_TRUE(source->IsBuiltInSensorPresent(7));
        EXPECT_FALSE(source->IsBuiltInSensorPresent(8));
    }
    {
        SCOPED_TRACE("a sensor leaving a built-in channel");
        HandheldSource* source = MakeHandheld("vq3", withMarkers);
        // Unlike the update from the set-up, this touches the named channel only. Channel 7 stays
        // present though no sensor sits on it.
        source->DUDSensorRemovedFromChannel(8);
        EXPECT_FALSE(source->IsBuiltInSensorPresent(8));
        EXPECT_TRUE(source->IsBuiltInSensorPresent(7));
    }
}

TEST_F(Handhelds, TheMicrophoneIsAvailableFromTheRequiredSystemVersionOn)
{
    OverriddenStringTables tables("ZUZI_ZJQ_UMBRELLA_VERSION_REQUIRED \"1.2.0.0\"\n");
    HandheldSource source(nullptr, &mClock);
    const struct
    {
        const wchar_t* version;
        bool available;
    } cases[] = {{L"1.1.9.9", false}, {L"1.2.0.0", true}, {L"1.2.0.1", true}, {L"2.0.0.0", true}};
    for (const auto& c : cases)
    {
        GVersion version;
        version.FromString(c.version);
        source.SetSystemVersion(version);
        EXPECT_EQ(c.available, source.IsBuiltInChannelAvailable(8)) << c.version;
        EXPECT_TRUE(source.IsBuiltInChannelAvailable(7));
        EXPECT_FALSE(source.IsBuiltInChannelAvailable(1));
    }
}

TEST_F(Handhelds, AProbeWhileTheMicrophoneIsAttachedAsksWhichToDisconnect)
{
    SSensorRecord probe;
    ASSERT_TRUE(ZIVASensorMap::FindSensorRecordByName(L"TMP", &probe));
    for (const int button : {0, 1})
    {
        SCOPED_TRACE(button);
        HandheldSource* source = MakeHandheld("vq" + std::to_string(button));
        AddSensor(source, 8, L"ZJQMIC", 13);
        Box box;
        ScopedUserInterface ui(true);
        AnswerNextBox(&box, button, "handheld-sensor-conflict.png");
        // More than a question: depending on the button, the call also removes sensors. Button 0
        // gives up the probe, so it returns true and the microphone stays (count 1). Button 1
        // removes the microphone (count 0) and returns false, so the probe may be connected.
        const bool refused = source->IsConflictingSensors(1, L"TMP");
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(L"Cannot Connect Sensor", box.title);
        EXPECT_EQ(probe.longName + L" cannot be used while the built-in microphone is in use.", box.message);
        EXPECT_EQ((std::vector<std::wstring>{L"Disconnect " + probe.longName, L"Disconnect Microphone"}), box.buttons);
        EXPECT_EQ(button == 0, refused);
        EXPECT_EQ(button == 0 ? 1 : 0, C().CountSensorsWithIDName(L"ZJQMIC", source->GetID()));
    }
}

TEST_F(Handhelds, TheMicrophoneConflictsOnlyWithSensorsOnOtherChannels)
{
    {
        SCOPED_TRACE("every sensor on the microphone's channel");
        HandheldSource* source = MakeHandheld("vq1");
        // The only sensor is the microphone itself, on the very channel asked about. It must not
        // count as its own rival, so no box may appear.
        AddSensor(source, 8, L"ZJQMIC", 13);
        ScopedMessageBoxLog boxes;
        EXPECT_FALSE(source->IsConflictingSensors(8, L"ZJQMIC"));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    for (const int button : {0, 1})
    {
        SCOPED_TRACE(button);
        HandheldSource* source = MakeHandheld("vq-other" + std::to_string(button));
        // Two probes, so that disconnecting the others has to remove both: the count must fall
        // from 2 to 0, and stopping after the first would leave 1.
        AddSensor(source, 1, L"TMP", 2);
        AddSensor(source, 2, L"TMP", 2);
        Box box;
        ScopedUserInterface ui(true);
        AnswerNextBox(&box, button, "handheld-microphone-conflict.png");
        const bool refused = source->IsConflictingSensors(8, L"ZJQMIC");
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(L"Cannot Connect Microphone", box.title);
        EXPECT_EQ((std::vector<std::wstring>{L"Disconnect Other Sensors", L"Disconnect Microphone"}), box.buttons);
        // The buttons' effect is the reverse of the probe's case. Here button 0 removes the other
        // sensors and lets the microphone in, while button 1 gives up the microphone, so the call
        // returns true and both probes stay.
        EXPECT_EQ(button == 1, refused);
        EXPECT_EQ(button == 0 ? 0 : 2, C().CountSensorsWithIDName(L"TMP", source->GetID()));
    }
}

TEST_F(Handhelds, TheTerminalMessageAnswersOne)
{
    HandheldSource* source = MakeHandheld();
    EXPECT_EQ(1, source->Message(ZIVASolvantaSource::kRunTerminalMessage, nullptr));
    HandheldSource offline(nullptr, &mClock);
    EXPECT_EQ(1, offline.Message(ZIVASolvantaSource::kRunTerminalMessage, nullptr));
}

TEST_F(Handhelds, RemoteSetUpSendsTheDocumentAndCancellingRemovesIt)
{
    HandheldSource* source = MakeHandheld();
    const std::string setup = Remote() + N(ZIVASolvantaSource::REMOTE_SETUP_NAME);
    SystemOf().SetProgram("/bin/chmod", " 777 " + setup, {});
    SystemOf().SetProgram("/bin/rm", setup, {});
    EXPECT_TRUE(source->SupportsRemoteSetup());
    EXPECT_TRUE(source->ShowRemoteSetupDialog());
    ASSERT_TRUE(source->DoRemoteSetup());
    const std::wstring local = GUtils::OSGetApplicationTemporaryFolder() + source->GetSourceDescription(true) +
                               ZIVASolvantaSource::REMOTE_SETUP_NAME;
    const FakeRKIO::Handheld::Entry* sent = SystemOf().Find(setup);
    ASSERT_NE(nullptr, sent);
    EXPECT_FALSE(sent->content.empty());
    EXPECT_EQ(ReadLocal(local), sent->content) << "the document written to the temporary folder";
    // The last program started must be this one, and its argument text is compared as a whole,
    // including the space in front of 777.
    EXPECT_EQ((std::pair<std::string, std::string>{"/bin/chmod", " 777 " + setup}), SystemOf().starts.back());

    source->DUDAfterRemoteSetup();
    EXPECT_EQ((std::pair<std::string, std::string>{"/bin/rm", setup}), SystemOf().starts.back());
}

TEST_F(Handhelds, AnUnwrittenSetUpFailsTheRemoteSetUpAndNoEarlierFileIsSent)
{
    HandheldSource* source = MakeHandheld();
    const std::string setup = Remote() + N(ZIVASolvantaSource::REMOTE_SETUP_NAME);
    SystemOf().SetProgram("/bin/chmod", " 777 " + setup, {});
    const std::wstring local = GUtils::OSGetApplicationTemporaryFolder() + source->GetSourceDescription(true) +
                               ZIVASolvantaSource::REMOTE_SETUP_NAME;
    // A file left under the very name the set-up is saved to. If the failed save went unnoticed,
    // this old content could be sent to the unit in place of the new.
    WriteLocal(local, "the set-up of an earlier run");
    mLibrary.ClearLog();
    std::vector<std::wstring> boxes;
    {
        // The limit covers the command alone. The box texts are copied out before the block ends,
        // and the second attempt below needs to write again.
        const ScopedNoFileGrowth diskFull;
        const ScopedMessageBoxLog log;
        C().DoRemoteSetupOfSource(source->GetID());
        boxes = log.Texts();
    }
    EXPECT_FALSE(SystemOf().Exists(setup));
    EXPECT_EQ(std::vector<int>{}, FTLCommands(source)) << "nothing was sent to the unit";
    EXPECT_FALSE(GFileRef(local, 0).OSExists()) << "the earlier set-up is gone";
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_REMOTE_SETUP_ERROR"), boxes.back());
    EXPECT_EQ(2u, boxes.size()) << "the save's own box, then the set-up's";
    // Counts the waiting requests to remove this source as troubled. A full local disk must not
    // cost the user a working unit.
    EXPECT_EQ(0, TroublePosted(source->GetID())) << "a local failure is no trouble with the unit";

    // With room again the same command sends this run's set-up.
    ASSERT_TRUE(source->DoRemoteSetup());
    const FakeRKIO::Handheld::Entry* sent = SystemOf().Find(setup);
    ASSERT_NE(nullptr, sent);
    EXPECT_EQ(ReadLocal(local), sent->content);
    EXPECT_NE("the set-up of an earlier run", sent->content);
}

TEST_F(Handhelds, RemoteDataIsAvailableWhileItsFileIsOnTheUnitAndComesBackAsADocument)
{
    HandheldSource* source = MakeHandheld();
    const std::string collected = Remote() + N(ZIVASolvantaSource::REMOTE_RETRIEVAL_NAME);
    source->CheckRemoteDataAvailable();
    EXPECT_FALSE(source->IsRemoteDataAvailable());
    SystemOf().AddFolder(Remote() + N(ZIVASolvantaSource::REMOTE_RETRIEVAL_NAME) + "-folder");
    // 5003 bytes with a tail unlike the rest, so a copy that lost its end or repeated a part would
    // not compare equal.
    SystemOf().AddFile(collected, std::string(5000, 'd') + "end");
    source->CheckRemoteDataAvailable();
    EXPECT_TRUE(source->IsRemoteDataChecked());
    EXPECT_TRUE(source->IsRemoteDataAvailable());

    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring message;
    source->DoRetrieveRemoteData(runs, message);
    ASSERT_EQ(1u, runs.size());
    const std::wstring local = GUtils::OSGetApplicationTemporaryFolder() + source->GetSourceDescription(true) +
                               ZIVASolvantaSource::REMOTE_RETRIEVAL_NAME;
    EXPECT_EQ(local, runs[0]->documentFile.GetPath());
    EXPECT_EQ(std::string(5000, 'd') + "end", ReadLocal(local));
    // The caller owns the records it gets back. The pointer stays in the list after this, which is
    // why the list is cleared before it is used again.
    delete runs[0];

    source->ClearRemoteData();
    EXPECT_FALSE(SystemOf().Exists(collected));
    source->CheckRemoteDataAvailable();
    EXPECT_FALSE(source->IsRemoteDataAvailable());
    runs.clear();
    source->DoRetrieveRemoteData(runs, message);
    EXPECT_TRUE(runs.empty()) << "nothing to retrieve";
}

TEST_F(Handhelds, TheIdentityIsTheFirstEntryOfItsFolderAndSettingItLeavesOne)
{
    HandheldSource* source = MakeHandheld("vq",
                                          [](FakeRKIO::Handheld& system)
                                          {
                                              system.AddFolder(System());
                                              system.AddFolder(Identity());
                                              // The expected identity is 17, not the smaller
                                              // number 3: the entries are taken in listing order
                                              // and not compared as numbers. Setting 42 later must
                                              // remove both, or an old entry could still come
                                              // first.
                                              system.AddFolder(Identity() + "17");
                                              system.AddFolder(Identity() + "3");
                                          });
    EXPECT_TRUE(source->CanStoreDeviceID());
    EXPECT_EQ(L"17", source->GetDeviceID());
    source->SetDeviceID(L"42");
    EXPECT_EQ((Names{"42"}), SystemOf().Children(Identity()));
    EXPECT_EQ(L"42", source->GetDeviceID());
    HandheldSource offline(nullptr, &mClock);
    EXPECT_EQ(L"", offline.GetDeviceID());
}

TEST_F(Handhelds, TheMicrophonesHandlerOpensTheAudioChildUnderTheUnitsLock)
{
    mLibrary.AddUnit(GSolvantaDevice::kAudioServiceType, "vq-audio", "vq");
    HandheldSource* source = MakeHandheld();
    AddSensor(source, 8, L"ZJQMIC", 13);
    // Drops the calls made while connecting, so the order checked below holds only what creating
    // the handler causes.
    mLibrary.ClearLog();
    source->DUDCreateCollectHandler();
    EXPECT_NE(nullptr, dynamic_cast<ZIVACollectHandlerSolvantaAudio*>(source->GetCollectHandler(0)));
    const PlatformRKIO::Handle audio = source->GetSolvantaDevice()->GetRKIOAudioDeviceHandle(false);
    ASSERT_NE(0u, audio);
    // The audio child must be opened on the thread that creates the handler, not on a worker.
    EXPECT_EQ(std::this_thread::get_id(), mLibrary.Named("vq-audio").opener);
    std::vector<std::string> order;
    // Keeps the locking of the main handle and the opening of the audio child, and skips all other
    // calls. The exact match then proves one lock around the opening; opening after the unlock
    // would give LockDevice, UnlockDevice, OpenDevice.
    for (const FakeRKIO::Call& call : mLibrary.Calls())
        if ((call.name == "LockDevice" || call.name == "UnlockDevice") && call.handle == Main(source))
            order.push_back(call.name);
        else if (call.name == "OpenDevice" && call.text == "vq-audio")
            order.push_back(call.name);
    EXPECT_EQ((Names{"LockDevice", "OpenDevice", "UnlockDevice"}), order);
}

TEST_F(Handhelds, TheFunctionGeneratorWindowIsMadeOnRequestAndDeleted)
{
    HandheldSource* source = MakeHandheld();
    // With false the call only looks and makes nothing. With true it makes the window once, and a
    // second request returns the same one.
    EXPECT_EQ(nullptr, source->GetFunctionGeneratorWindow(false));
    GFunctionGeneratorWindow* window = source->GetFunctionGeneratorWindow(true);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(source, window->GetSource());
    EXPECT_EQ(window, source->GetFunctionGeneratorWindow(true));
    source->DeleteFunctionGeneratorWindow();
    EXPECT_EQ(nullptr, source->GetFunctionGeneratorWindow(false));
    // The play state belongs to the source and outlives the window. After the deletion it stands
    // at stopped and still accepts the steps to playing and then to paused.
    EXPECT_EQ(kFGenStopped, source->GetPlayStateMachine().mCurrentState);
    EXPECT_TRUE(source->GetPlayStateMachine().ChangeState(kFGenPlaying));
    EXPECT_TRUE(source->GetPlayStateMachine().ChangeState(kFGenPaused));
    EXPECT_EQ(L"/" + ZIVASolvantaSource::VQ_ABSTRACT_ROOT + L"/", source->GetBrowserFolder());
}
