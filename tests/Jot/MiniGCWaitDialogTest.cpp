// The chromatograph's "GC Status" dialog over a real source and the
// simulated JotIO library, its ticks delivered as the window layer delivers
// them while the fake clock moves a second on: the state the instrument
// reports switches the texts, Collect and the status colour; values show
// with one decimal place; a failed read shows zeros and an unknown state;
// Cancel and Collect stop the polling; one modal run through the dialog
// factory. Also the chromatograph's interface window model.
#include "AssertionTesting.h"
#include "DialogDoubles.h"
#include "JotSourceFixture.h"
#include "ModalDialogs.h"

#include "CWinChildView.h"
#include "CWinDUDMiniGCInterfaceDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinFloatingDlg.h"
#include "CWinMiniGCWaitForCollectDlg.h"
#include "GDUDUSBDirectTempInterface.h"
#include "GDialogs.h"
#include "GMiniGCDevice.h"
#include "ZIVAMiniGCInterface.h"
#include "ZIVAMiniGCSource.h"

#include <QAbstractButton>
#include <QLabel>
#include <QUrl>

#include <cstdlib>
#include <memory>

using namespace jot_test;

namespace
{
using Logic = GMiniGCWaitForCollectDlg;

// Gives each test a chromatograph source that reports NOTRDY, a dialog opened without a modal
// loop, and a way to let one second pass. What the instrument reports, the dialog and the clock
// are moved separately, so a test decides what the next read finds. mTimerID is filled in by Open,
// so Open has to come before Tick.
class MiniGCWait : public JotSources
{
protected:
    MiniGCWait()
    {
        mSource = Make<ZIVAMiniGCSource>(ZIVAMiniGCSource::kSourceType, 7, "gc");
        Report("NOTRDY", 30.0f, "50");
        // Cleared last, so that calls made while the source was set up do not count. The first
        // test relies on this when it expects exactly one read after Open.
        mLibrary.ClearLog();
    }

    // Changes what the simulated instrument answers and leaves the dialog alone. The texts follow
    // at the next read, so an Open or a Tick has to come after it.
    void Report(const std::string& state, float temperature, const std::string& pressure)
    {
        SimulatedJotIO::ReportChromatograph(mLibrary.Named(Name("gc")), state, temperature, pressure);
    }
    // The dialog, opened as its window opens it.
    std::unique_ptr<CWinMiniGCWaitForCollectDlg> Open()
    {
        auto dialog = std::make_unique<CWinMiniGCWaitForCollectDlg>(mSource);
        dialog->OnInitDialog();
        // The number is kept apart from the dialog because Tick looks the timer up in the view by
        // it. A further Open replaces it, so Tick serves the dialog opened last.
        mTimerID = dialog->GetLogic().GetTimer().GetTimerID();
        return dialog;
    }
    // A second passes; the view delivers the dialog's tick when its timer runs.
    void Tick()
    {
        // The clock moves by the timer's whole interval of 1000 ms before the tick is delivered.
        // Once the timer is stopped only the clock moves, which the test of Cancel and Collect
        // relies on.
        mClock.Advance(1000);
        if (CWinChildView::IsTimerRunning(mTimerID))
            CWinChildView::OnTimer(mTimerID);
    }
    static std::wstring Text(QWidget* dialog, int controlID)
    {
        std::wstring text;
        GDialogs::OSGetControlText(dialog, controlID, &text);
        return text;
    }
    static bool CollectEnabled(CWinMiniGCWaitForCollectDlg& dialog)
    {
        // Starts as false, so a query that writes no answer counts as disabled.
        bool enabled = false;
        GDialogs::OSIsControlEnabled(&dialog, Logic::kCollectID, &enabled);
        return enabled;
    }
    static std::wstring Key(const wchar_t* key) { return GTextUtils::GetStringByKey(key); }

    ZIVAMiniGCSource* mSource = nullptr;
    int mTimerID = 0;
};
} // namespace

TEST_F(MiniGCWait, CollectIsEnabledWithinOneTickOfReadyAndOnlyWhileReady)
{
    std::unique_ptr<CWinMiniGCWaitForCollectDlg> dialog = Open();
    EXPECT_EQ(1, mLibrary.Count("JotReadSensorMemory")) << "the state is read as the dialog opens";
    EXPECT_EQ(GQZTTimer::kRunning, dialog->GetLogic().GetTimer().GetState());
    EXPECT_EQ(1000, dialog->GetLogic().GetTimer().GetInterval());

    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    // READY alone enables Collect and NOTRDY alone is shown in red; RUN, STOP and BUSY take the
    // not-ready texts in black. NOTRDY stands at both ends, so the way back from another state is
    // checked too.
    const struct
    {
        const char* state;
        int code;
        bool ready;
        QColor color;
    } steps[] = {
        {"NOTRDY", 1, false, red}, {"READY", 2, true, black}, {"RUN", 3, false, black},
        {"STOP", 0, false, black}, {"BUSY", 4, false, black}, {"NOTRDY", 1, false, red},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.state);
        Report(step.state, 30.0f, "50");
        Tick();
        EXPECT_EQ(step.code, dialog->GetLogic().GetState());
        EXPECT_EQ(step.ready, CollectEnabled(*dialog));
        EXPECT_EQ(Key(step.ready ? L"ZUZI_MINIGC_STATUS_READY" : L"ZUZI_MINIGC_STATUS_NOT_READY"),
                  dialog->windowTitle().toStdWString());
        EXPECT_EQ(Key(step.ready ? L"ZUZI_MINIGC_INFO_READY" : L"ZUZI_MINIGC_INFO_NOT_READY"),
                  Text(dialog.get(), Logic::kStatusID));
        EXPECT_EQ(step.color, dialog->StatusColor());
    }
    // One read while the dialog opens and six for the steps make seven.
    EXPECT_EQ(7, mLibrary.Count("JotReadSensorMemory")) << "one read a tick";
    EXPECT_EQ(0, mLibrary.Count("JotWriteSensorMemory")) << "polling writes nothing";
}

TEST_F(MiniGCWait, ValuesShowWithOneDecimalPlaceAndAFailedReadShowsZerosAndAnUnknownState)
{
    // Reported before Open, because the first texts come from the read made while the dialog
    // opens.
    Report("READY", 35.26f, "101");
    std::unique_ptr<CWinMiniGCWaitForCollectDlg> dialog = Open();
    // 35.26 is rounded to 35.3 rather than cut to 35.2, and the pressure, reported as the text
    // 101, gains a decimal place.
    EXPECT_EQ(L"35.3", Text(dialog.get(), Logic::kTemperatureID));
    EXPECT_EQ(L"101.0", Text(dialog.get(), Logic::kPressureID));
    EXPECT_TRUE(CollectEnabled(*dialog));

    // The failure is used up by one read. The dialog may not keep the last good values or an
    // enabled Collect, which would offer a collection on a state it could not read.
    mLibrary.Fail("JotReadSensorMemory", 1);
    Tick();
    EXPECT_EQ(L"0.0", Text(dialog.get(), Logic::kTemperatureID));
    EXPECT_EQ(L"0.0", Text(dialog.get(), Logic::kPressureID));
    EXPECT_EQ(GMiniGCDevice::kStateOther, dialog->GetLogic().GetState());
    EXPECT_FALSE(CollectEnabled(*dialog));

    // Nothing new is reported here: the values come back because the polling went on after the
    // failed read.
    Tick();
    EXPECT_EQ(L"35.3", Text(dialog.get(), Logic::kTemperatureID)) << "a later read shows again";
    EXPECT_TRUE(CollectEnabled(*dialog));
}

TEST_F(MiniGCWait, CancelAndCollectStopThePolling)
{
    for (const bool collect : {false, true})
    {
        SCOPED_TRACE(collect ? "Collect" : "Cancel");
        // Collect can be clicked only while the instrument is ready. Qt ignores click() on a
        // disabled button, so the dialog would not end.
        Report("READY", 30.0f, "50");
        std::unique_ptr<CWinMiniGCWaitForCollectDlg> dialog = Open();
        Tick();
        auto* button = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(collect ? Logic::kCollectID : Logic::kCancelID));
        ASSERT_NE(nullptr, button);
        button->click();
        EXPECT_EQ(collect ? CWinSmartDialog::kIDOK : CWinSmartDialog::kIDCancel, dialog->result());
        EXPECT_EQ(GQZTTimer::kStopped, dialog->GetLogic().GetTimer().GetState());
        // Drops the reads of Open and of the earlier tick, so the zero below covers just the time
        // after the click.
        mLibrary.ClearLog();
        Tick();
        Tick();
        EXPECT_EQ(0, mLibrary.Count("JotReadSensorMemory")) << "no read after the dialog ended";
    }
}

TEST_F(MiniGCWait, TheFactoryRunsTheDialogModallyAndAnswersTrueForCollect)
{
    ScopedUserInterface userInterface(true);
    Report("READY", 35.26f, "101");
    std::wstring title;
    // The action is set up before the factory is called, because that call does not return until
    // the dialog ends. The click on Collect inside the action is what ends it.
    WhenModalShows(
        [&](QWidget* window)
        {
            title = window->windowTitle().toStdWString();
            // A picture is written only when the variable is set; otherwise the test leaves no
            // file.
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/gc-status.png"));
            auto* dialog = dynamic_cast<CWinMiniGCWaitForCollectDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(Logic::kCollectID))->click();
        });
    EXPECT_TRUE(GDialogs::DoMiniGCWaitForCollectDlg(mSource));
    EXPECT_EQ(Key(L"ZUZI_MINIGC_STATUS_READY"), title);

    Report("NOTRDY", 35.26f, "101");
    WhenModalShows(
        [](QWidget* window)
        {
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/gc-status-not-ready.png"));
            auto* dialog = dynamic_cast<CWinMiniGCWaitForCollectDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            // Collect is disabled: the click does nothing.
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(Logic::kCollectID))->click();
            // Ends the modal run: with Collect disabled, this click is what lets the factory
            // return.
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(Logic::kCancelID))->click();
        });
    EXPECT_FALSE(GDialogs::DoMiniGCWaitForCollectDlg(mSource));
    // No action waits for a window here, since a null source has to answer false without a dialog.
    EXPECT_FALSE(GDialogs::DoMiniGCWaitForCollectDlg(nullptr));
}

TEST_F(MiniGCWait, HelpOpensTheChromatographsPage)
{
    std::vector<std::wstring> opened;
    // While opener lives, addresses land in the list and no browser is started. The dialog and the
    // interface window must add one address each.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    std::unique_ptr<CWinMiniGCWaitForCollectDlg> dialog = Open();
    dialog->OnHelp();
    ZIVAMiniGCInterface window(nullptr, mSource->GetID());
    window.ShowHelp();
    ASSERT_EQ(2u, opened.size());
    for (const std::wstring& address : opened)
    {
        // Only the part from the last slash is compared, so the folder that holds the help pages
        // does not matter.
        const std::wstring file = QUrl(QString::fromStdWString(address)).toLocalFile().toStdWString();
        EXPECT_EQ(L"/GasChromatograph.html", file.substr(file.rfind(L'/')));
    }
}

// --- The interface window ---

TEST_F(MiniGCWait, TheInterfaceWindowRefreshesItsTextsAtEachShowAndIsNeverDisabled)
{
    ZIVAMiniGCInterface window(nullptr, mSource->GetID());
    CWinFloatingDlg* platform = window.GetPlatformWindow();
    ASSERT_NE(nullptr, platform);
    auto* setup = qobject_cast<QLabel*>(platform->GetDlgItem(ZIVAMiniGCInterface::kSetupMessageID));
    auto* version = qobject_cast<QLabel*>(platform->GetDlgItem(ZIVAMiniGCInterface::kVersionID));
    ASSERT_NE(nullptr, setup);
    ASSERT_NE(nullptr, version);
    for (int show = 0; show < 2; ++show)
    {
        // Both labels are spoiled before each show. The second pass proves that the texts are set
        // again and not just when the window is made.
        setup->setText(QStringLiteral("old"));
        version->setText(QStringLiteral("old"));
        window.OSShow();
        EXPECT_EQ(Key(L"ZUZI_MINIGC_SETUP_MSG"), setup->text().toStdWString());
        EXPECT_EQ(window.GetVersionInfo(true), version->text().toStdWString());
    }
    window.Disable();
    EXPECT_TRUE(platform->isEnabled());
    window.Enable();
    EXPECT_TRUE(platform->isEnabled());

    // A second source is made for this so that mSource stays usable. The window keeps only the ID
    // it was given; once that source is destroyed, updating the controls has to raise the
    // assertion.
    auto* gone = Make<ZIVAMiniGCSource>(ZIVAMiniGCSource::kSourceType, 7, "gone");
    ZIVAMiniGCInterface orphan(nullptr, gone->GetID());
    C().DestroyDUDSource(gone->GetID(), true);
    GMessenger::ClearPendingMessages();
    EXPECT_ASSERTION(orphan.UpdateControls(), "ZIVAMiniGCInterface::UpdateControls");
}

TEST_F(MiniGCWait, TheInterfaceWindowShowsThePictureAndItsHelpGoesThroughTheModel)
{
    ZIVAMiniGCInterface model(nullptr, mSource->GetID());
    auto* window = dynamic_cast<CWinDUDMiniGCInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3031, window->GetTemplateID());
    EXPECT_EQ(&model, window->GetMiniGCInterface());
    auto* picture = qobject_cast<QLabel*>(window->GetDlgItem(CWinDUDMiniGCInterfaceDlg::kPictureID));
    ASSERT_NE(nullptr, picture);
    EXPECT_FALSE(picture->pixmap().isNull()) << "the instrument's picture";
    model.OSShow();
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/220-minigc-window.png"));

    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    auto* help = qobject_cast<QAbstractButton*>(window->GetDlgItem(2153));
    ASSERT_NE(nullptr, help);
    help->click();
    ASSERT_EQ(1u, opened.size());
    const std::wstring file = QUrl(QString::fromStdWString(opened[0])).toLocalFile().toStdWString();
    EXPECT_EQ(L"/GasChromatograph.html", file.substr(file.rfind(L'/')));

    // A window over another family's model has no mini GC to ask.
    GDUDUSBDirectTempInterface other(nullptr, mSource->GetID());
    CWinDUDMiniGCInterfaceDlg stray;
    stray.SetInterface(&other);
    // The stray window does hold an interface, but of another class, so the request for the mini
    // GC model asserts. The count below stays at one: no help page opens for it.
    EXPECT_ASSERTION(stray.OnHelp(), "CWinDUDMiniGCInterfaceDlg::GetMiniGCInterface");
    EXPECT_EQ(1u, opened.size());
}
