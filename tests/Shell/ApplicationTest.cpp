// The application object: its stacks and counts, handing work to the main
// thread, and the application-error dialog.
#include "CWinAppErrorDlg.h"
#include "CWinTarn.h"
#include "GDialogs.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "SGAppErrorDlgOptions.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace
{
CWinTarn& App()
{
    return *CWinTarn::GetApp();
}

const auto kFatal = ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode);

} // namespace

TEST(Application, StartsWithTheProgramFolderAndTheInterfaceLanguage)
{
    ASSERT_NE(CWinTarn::GetApp(), nullptr);
    EXPECT_TRUE(App().InitInstance());
    EXPECT_EQ(App().GetApplicationFolder(), GUtils::OSGetExecutableFolder());
    EXPECT_EQ(App().GetLanguageISO(), L"en-US");
    EXPECT_TRUE(CWinTarn::IsMainThread());
}

TEST(Application, DialogIDStackIsAStack)
{
    EXPECT_EQ(App().GetTopDialogID(), 0);
    App().PushInDialogID(2930);
    App().PushInDialogID(0);
    EXPECT_EQ(App().GetTopDialogID(), 0);
    EXPECT_EQ(App().GetDialogIDCount(), 2);
    App().PopInDialogID();
    EXPECT_EQ(App().GetTopDialogID(), 2930);
    App().PopInDialogID();
    EXPECT_EQ(App().GetDialogIDCount(), 0);
}

TEST(Application, PoppingAnEmptyDialogStackOrBoxCountIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(App().PopInDialogID(), kFatal, "CWinTarn::PopInDialogID");
    EXPECT_EXIT(App().PopInAMessageBox(), kFatal, "CWinTarn::PopInAMessageBox");
}

TEST(Application, WorkIsHandedToTheMainThreadAndRunsThere)
{
    std::thread::id ranOn;
    std::thread::id served;
    std::thread::id worker;
    bool handed = false;
    RunOnWorkerWithEvents(
        [&]
        {
            worker = std::this_thread::get_id();
            handed = CWinTarn::RunOnMainThread(
                [&]
                {
                    ranOn = std::this_thread::get_id();
                    served = CWinTarn::GetThreadServedByMainThread();
                },
                1000);
        });
    EXPECT_TRUE(handed);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(served, worker);
    EXPECT_EQ(CWinTarn::GetThreadServedByMainThread(), std::thread::id());

    // On the main thread it runs at once.
    bool ran = false;
    EXPECT_TRUE(CWinTarn::RunOnMainThread([&] { ran = true; }, 0));
    EXPECT_TRUE(ran);
}

TEST(Application, AnExceptionOfHandedWorkReachesTheCaller)
{
    bool caught = false;
    RunOnWorkerWithEvents(
        [&]
        {
            try
            {
                CWinTarn::RunOnMainThread([] { throw std::runtime_error("from the main thread"); }, 1000);
            }
            catch (const std::runtime_error&)
            {
                caught = true;
            }
        });
    EXPECT_TRUE(caught);
}

TEST(Application, WorkTheMainThreadDoesNotTakeInTimeIsDropped)
{
    std::atomic<int> runs{0};
    bool handed = true;
    std::thread worker([&] { handed = CWinTarn::RunOnMainThread([&] { ++runs; }, 20); });
    worker.join(); // the main thread processes no events meanwhile
    EXPECT_FALSE(handed);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

TEST(AppErrorDialog, ShowsMessageAndDetailsAndClosesItselfWithoutUserInterface)
{
    SGAppErrorDlgOptions options;
    options.message = L"An internal error";
    options.info = L"Details: none";
    options.report = L"/nonexistent/report.txt";
    EXPECT_TRUE(GDialogs::DoAppErrorDlg(&options));
    EXPECT_EQ(App().GetDialogIDCount(), 0);

    ScopedUserInterface ui(true);
    std::wstring text;
    int top = -1;
    bool hasReportButton = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            top = App().GetTopDialogID();
            text = dialog->findChild<QLabel*>(QStringLiteral("1388"))->text().toStdWString();
            hasReportButton = dialog->findChild<QPushButton*>(QStringLiteral("1423")) != nullptr;
            PressKey(dialog, Qt::Key_Escape);
        });
    EXPECT_FALSE(GDialogs::DoAppErrorDlg(&options));
    EXPECT_EQ(text, L"An internal error\nDetails: none");
    EXPECT_EQ(top, 2899);
    EXPECT_TRUE(hasReportButton);
}

TEST(AppErrorDialog, RaisedOnAWorkerItIsShownOnTheMainThread)
{
    SGAppErrorDlgOptions options;
    options.message = L"An internal error";
    bool shown = false;
    bool onMain = false;
    ScopedUserInterface ui(true);
    WhenModalShows(
        [&](QWidget* dialog)
        {
            onMain = dialog->thread() == QThread::currentThread() && CWinTarn::IsMainThread();
            qobject_cast<QDialog*>(dialog)->accept();
        });
    RunOnWorkerWithEvents([&] { shown = GDialogs::DoAppErrorDlg(&options); });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(onMain);
}
