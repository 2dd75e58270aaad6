// The motion detector's remote set-up dialog over the simulated JotIO
// library: it shows the instructions and the settings, arms the detector as
// it opens and answers true only for OK; when arming fails the user is told
// and only Cancel is left; without user interface it ends as OK.
#include "DialogDoubles.h"
#include "JotSourceFixture.h"
#include "ModalDialogs.h"

#include "CWinHelpViewer.h"
#include "CWinSmartDialog.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTyndrelRemoteSetupDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace jot_test;

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring Text(CWinSmartDialog* dialog, int controlID)
{
    std::wstring text;
    GDialogs::OSGetControlText(dialog, controlID, &text);
    return text;
}

// Runs the action once the set-up dialog itself is the modal window (a
// message box may come first).
void WhenSetupDialogShows(std::function<void(CWinSmartDialog*)> action)
{
    // The timer has to run inside the nested event loop of the modal dialog, because the test
    // itself is blocked in the call that shows it. It looks every millisecond and belongs to the
    // application object.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, action]
                     {
                         auto* dialog = dynamic_cast<CWinSmartDialog*>(QApplication::activeModalWidget());
                         // A null window, a hidden one or one with another template number leaves
                         // the timer running, so a message box in front only delays the action.
                         if (!dialog || !dialog->isVisible() ||
                             dialog->GetTemplateID() != GTyndrelRemoteSetupDlg::kTemplateID)
                             return;
                         // Stopped before the action runs, so that event handling inside the
                         // action cannot start it a second time. deleteLater keeps the running
                         // lambda and its copy of the action alive until this call is over.
                         timer->stop();
                         timer->deleteLater();
                         action(dialog);
                     });
    timer->start();
}

void Click(CWinSmartDialog* dialog, int controlID)
{
    if (auto* button = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(controlID)))
        button->click();
    else
        ADD_FAILURE() << "no button " << controlID;
}
} // namespace

class TyndrelRemoteSetupDialog : public JotSources
{
protected:
    TyndrelRemoteSetupDialog()
    {
        mDetector = MakeDetector();
        EXPECT_TRUE(C().ConnectSensorToChannel(mDetector->GetID(), 1, L"USB_MD", 70, false));
        // Without handlers nothing reads live, and arming is refused while live readouts or a
        // collection run.
        mDetector->DUDDeleteCollectHandlers();
        // Settings that pass the set-up checks: time-based, a period above the 0.02 s limit, fewer
        // than 512 samples and no trigger, so no message box appears. The 200 samples are the
        // number the tests look for as armed.
        Record().SetCollectMode(0);
        Record().SetDeltaT(0.05);
        Record().SetNumSamples(200);
        Record().SetTriggerEnabled(false);
        mLibrary.ClearLog();
    }
    SimulatedJotIO::Device& Sim() { return mLibrary.Named(Name("md")); }

    Detector* mDetector = nullptr;
};

TEST_F(TyndrelRemoteSetupDialog, AnArmedDetectorShowsTheTextsAndOKAnswersTrue)
{
    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    const ScopedUserInterface userInterface(true);
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok);
        // Reset in each pass, so the 200 checked in the action comes from this dialog and not from
        // the one before.
        Sim().armed = 0;
        bool seen = false;
        WhenSetupDialogShows(
            [&](CWinSmartDialog* dialog)
            {
                seen = true;
                EXPECT_EQ(L"Jot! Motion Remote Setup", dialog->windowTitle().toStdWString());
                EXPECT_EQ(Key(L"ZUZI_TYNDREL_REMOTE_SETUP_INSTRUCTIONS1"), Text(dialog, 1769));
                const std::wstring settings = Text(dialog, 1770);
                EXPECT_EQ(mDetector->GetDescriptionForRemoteSettings(nullptr), settings);
                EXPECT_EQ(3, std::count(settings.begin(), settings.end(), L'\n')) << "three lines";
                EXPECT_EQ(200, Sim().armed) << "armed before the user answers";
                EXPECT_TRUE(GDialogs::OSIsControlEnabled(dialog, 1, nullptr));
                Click(dialog, CWinSmartDialog::kHelpButtonID);
                // Control 1 is OK and control 2 is Cancel. The answer differs, but the detector is
                // armed and in remote mode after either.
                Click(dialog, ok ? 1 : 2);
            });
        EXPECT_EQ(ok, GDialogs::DoTyndrelRemoteSetupDlg(mDetector));
        EXPECT_TRUE(seen);
        EXPECT_EQ(1, Sim().mode) << "remote mode";
        // Help shows the page in the program's own help viewer.
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        ASSERT_TRUE(viewer != nullptr && viewer->isVisible());
        const std::wstring file = viewer->GetPagePath();
        EXPECT_EQ(L"/RemoteSetup.html", file.substr(file.rfind(L'/')));
        viewer->close();
        // Runs the pending deletions now, so that a viewer deleted on closing is gone before the
        // next pass asks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(opened.empty()) << "the desktop's opener is not needed";
    EXPECT_EQ(L"RemoteSetup.html", GHelp::GetTopicPageName(GTyndrelRemoteSetupDlg::kHelpTopic));
}

TEST_F(TyndrelRemoteSetupDialog, ADetectorThatDoesNotAnswerIsReportedAndOnlyCancelIsLeft)
{
    // Command 26 sets the mode and comes first when arming. With it failing, the run is not
    // started and armed stays 0.
    mLibrary.FailCommand(26, -1);
    ScopedMessageBoxLog boxes;
    bool seen = false;
    WhenSetupDialogShows(
        [&](CWinSmartDialog* dialog)
        {
            seen = true;
            EXPECT_FALSE(GDialogs::OSIsControlEnabled(dialog, 1, nullptr));
            // A click on the disabled OK must change nothing; the click on Cancel further down is
            // what ends the modal call.
            Click(dialog, 1);
            EXPECT_TRUE(dialog->isVisible()) << "a disabled OK does not close";
            Click(dialog, 2);
        });
    EXPECT_FALSE(GDialogs::DoTyndrelRemoteSetupDlg(mDetector));
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_REMOTE_SETUP_ERROR")}, boxes.Texts());
    EXPECT_EQ(0, Sim().armed);
}

TEST_F(TyndrelRemoteSetupDialog, WithoutUserInterfaceTheDialogArmsAndEndsAsOK)
{
    const ScopedUserInterface userInterface(false);
    // No action is set up to click a button, so the call has to return by itself.
    EXPECT_TRUE(GDialogs::DoTyndrelRemoteSetupDlg(mDetector));
    EXPECT_EQ(200, Sim().armed);
    // The source's own entry runs the same dialog.
    Sim().armed = 0;
    EXPECT_TRUE(mDetector->RunRemoteSetupDialog());
    EXPECT_EQ(200, Sim().armed);
    // The answer as OK needs a source: null gives false even without user interface.
    EXPECT_FALSE(GDialogs::DoTyndrelRemoteSetupDlg(nullptr));
}
