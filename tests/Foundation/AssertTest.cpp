// Assertions: a failure writes the report, shows the error dialog and ends the
// process; failures while one is reported nest once and then end at once.
#include "CAssertException.h"
#include "CWinTarn.h"
#include "DiagnosticsTest.h"
#include "GQZTTimer.h"
#include "GStdObject.h"
#include "ModalDialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace
{
using AssertTest = DiagnosticsTest;
// The failing calls run inside EXPECT_EXIT, in a child process, because a reported failure ends
// its process with this exit code. Variables changed in the child do not reach the test, so the
// child prints its findings to stderr for the pattern, and the test then reads the report and log
// files left on disk. DumpingBrain's callback runs while the first failure is being reported,
// which is where nested failures, live timers and a second failing thread are staged. The last
// test calls AssertDialog directly, which returns, and so needs no child.
const auto kFatal = ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode);

// Index of the first line matching the pattern, -1 when none does.
int FindLine(const std::vector<std::string>& lines, const std::string& pattern)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (Matches(lines[i], pattern))
            return static_cast<int>(i);
    return -1;
}

// Counts the ticks of a timer.
class TickCounter : public GStdObject
{
public:
    TickCounter() : GStdObject(70, nullptr) {}
    int Message(int, void*) override
    {
        ++ticks;
        return 0;
    }
    int ticks = 0;
};

// Delivers events for the given time, which a plain sleep would not do, so that timers can fire.
// The clock is checked between slices of at most about 5 ms; a slow handler can make the call run
// longer.
void SpinEvents(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}
} // namespace

TEST_F(AssertTest, HoldingConditionReturnsTrueAndTouchesNothing)
{
    // The log is opened although nothing should be written: an empty log would prove little if no
    // log were open.
    GUtils::OpenLogFile();
    EXPECT_TRUE(GUtils::Assert(true, "Source/Data/GColumn.cpp", "GColumn::GetCell", 12, L"unused"));
    GUtils::CloseLogFile();
    EXPECT_EQ(GUtils::GetAssertFailureCount(), 0u);
    // The record still has its initial values, such as line -1, and not the 12 or the file name
    // passed to the call above.
    const GUtils::AssertionRecord record = GUtils::GetAssertionRecord();
    EXPECT_EQ(record.line, -1);
    EXPECT_EQ(record.message, L"Caught unhandled exception!");
    EXPECT_TRUE(record.sourceFile.empty() && record.function.empty() && record.debugTrace.empty());
    EXPECT_EQ(OnlyLogText(), "");
}

TEST_F(AssertTest, FirstFailureWritesTheReportAndLogAndEndsTheProcess)
{
    // The report's file name is looked up in the string table, so without the table the test could
    // not tell which file to prepare.
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    // An earlier report of the same name is replaced.
    const std::string name = Narrow(GTextUtils::GetStringByKey(L"ZUZI_ASSERT_TEMPLATE_NAME"));
    TestFolder::WriteBytes(mTemp / name, "an earlier report");
    // The brain has to exist before the assertion fails, since its callback supplies the dump. The
    // pattern is matched against the child's stderr, the exit code against kFatal.
    EXPECT_EXIT(
        {
            GUtils::OpenLogFile();
            DumpingBrain brain([] { GUtils::Trace(L"== dump of the brain ==", nullptr, nullptr, -1); });
            GUtils::Assert(false, "Source/Data/GColumn.cpp", "GColumn::GetCell", 42, L"index out of range");
        },
        kFatal, "internal error in GColumn::GetCell");

    const std::string report = ReportText();
    EXPECT_TRUE(Contains(report, "Dunmar Rozo application error report")) << report;
    EXPECT_FALSE(Contains(report, "ReplaceMe"));
    EXPECT_FALSE(Contains(report, "an earlier report"));
    for (const char* part :
         {"Message: index out of range", "File: Source/Data/GColumn.cpp", "Function: GColumn::GetCell",
          "Line: 42", "Application: Dunmar Rozo", " Build Date/Time: ", "== dump of the brain =="})
        EXPECT_TRUE(Contains(report, part)) << part << "\n" << report;

    // The log has the failure's line and then the debug dump as a trace.
    const auto lines = Lines(OnlyLogText());
    // The time and the line inside AssertDialog may vary, so digits stand for them; the file,
    // function and 42 must be the ones passed to Assert.
    const int failed =
        FindLine(lines, "\\d\\d:\\d\\d:\\d\\d GUtilsAssert GUtils::AssertDialog:\\d+ Assert Failed! "
                        "index out of range Source/Data/GColumn\\.cpp GColumn::GetCell 42");
    // The pattern ends with an optional carriage return, so the line matches with or without one.
    const int dumped =
        FindLine(lines, "\\d\\d:\\d\\d:\\d\\d GUtils GUtils::Trace:687 == dump of the brain ==\\r?");
    EXPECT_GE(failed, 0);
    EXPECT_GE(dumped, 0);
}

TEST_F(AssertTest, SecondFailureWhileReportingIsShownNestedAndReturnsFalse)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    // The second Assert runs inside the first, from the dump. It has to return to the callback, so
    // that the dump can finish and the outer call can end the process.
    EXPECT_EXIT(
        {
            GUtils::OpenLogFile();
            DumpingBrain brain(
                []
                {
                    const bool second = GUtils::Assert(false, "Source/Data/GDataSet.cpp", "GDataSet::Dump", 7,
                                                       L"broken while dumping");
                    // The returned value exists in the child alone, so it is printed for the
                    // pattern below to check.
                    std::fprintf(stderr, "second failure returned %d\n", second ? 1 : 0);
                });
            GUtils::Assert(false, "Source/Data/GColumn.cpp", "GColumn::GetCell", 42, L"first");
        },
        kFatal, "second failure returned 0");

    // The second failure's line names the first; then the first is reported.
    const std::string log = OnlyLogText();
    const size_t second =
        log.find("Assert Failed! broken while dumping\n Second Error while Processing Error "
                 "at:Source/Data/GColumn.cppFile: GColumn::GetCell\nLine Number: 42 "
                 "Source/Data/GDataSet.cpp GDataSet::Dump 7");
    const size_t first = log.find("Assert Failed! first Source/Data/GColumn.cpp GColumn::GetCell 42");
    // Both positions are asserted before they are compared: npos is the largest size_t, so a
    // missing first line would otherwise pass as coming later.
    ASSERT_NE(second, std::string::npos) << log;
    ASSERT_NE(first, std::string::npos) << log;
    // The outer failure is logged after its dump has run, so the nested one stands earlier in the
    // log.
    EXPECT_LT(second, first);
    // The first failure's report comes last.
    EXPECT_TRUE(Contains(ReportText(), "Message: first"));
}

TEST_F(AssertTest, ThirdFailureEndsTheProcessAtOnce)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    EXPECT_EXIT(
        {
            GUtils::OpenLogFile();
            DumpingBrain brain(
                []
                {
                    GUtils::Assert(false, "Source/Data/GDataSet.cpp", "GDataSet::Dump", 7, L"second");
                    GUtils::Assert(false, "Source/Data/GDataSet.cpp", "GDataSet::Dump", 8, L"third");
                    std::fprintf(stderr, "still running after the third failure\n");
                });
            GUtils::Assert(false, "Source/Data/GColumn.cpp", "GColumn::GetCell", 42, L"first");
        },
        kFatal, "internal error in GDataSet::Dump \\(Source/Data/GDataSet.cpp, line 8\\): third");
    const std::string log = OnlyLogText();
    // Of the three failures just the second reaches the log: the third ends the process before
    // logging, and the first is still waiting for its dump.
    EXPECT_TRUE(Contains(log, "Assert Failed! second"));
    EXPECT_FALSE(Contains(log, "Assert Failed! third"));
    EXPECT_FALSE(Contains(log, "Assert Failed! first"));
    // Only the nested failure's report was written.
    EXPECT_TRUE(Contains(ReportText(), "Second Error while Processing Error at:"));
}

TEST_F(AssertTest, NoTimerFiresAfterTheFirstFailure)
{
    // The timer has to tick before the failure, or zero ticks afterwards would mean nothing. If it
    // does not, Assert is skipped, the block ends without an exit and the test fails.
    EXPECT_EXIT(
        {
            TickCounter counter;
            GQZTTimer timer;
            DumpingBrain brain(
                [&]
                {
                    // The dump runs after the timers were stopped.
                    const int before = counter.ticks;
                    // Events are delivered here for longer than the 30 ms that were enough for a
                    // tick before the failure, so a timer still running would be noticed.
                    SpinEvents(50);
                    std::fprintf(stderr, "ticks during the report: %d\n", counter.ticks - before);
                });
            timer.Initialize(1, &counter);
            timer.Start();
            SpinEvents(30);
            if (counter.ticks > 0)
                GUtils::Assert(false, "Source/Data/GColumn.cpp", "GColumn::GetCell", 42);
        },
        kFatal, "ticks during the report: 0");
}

TEST_F(AssertTest, FailureOnAWorkerWhileTheMainThreadIsBlockedStillReportsAndEnds)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    // The main thread waits in join and the worker would wait for the main thread to show the
    // dialog. The short hand-off timeout breaks that circle: once it has passed, the worker
    // reports and ends the process by itself.
    EXPECT_EXIT(
        {
            CWinTarn::SetHandOffTimeout(100);
            std::thread worker(
                [] {
                    GUtils::Assert(false, "Source/Transports/GPort.cpp", "GPort::Read", 9, L"from a worker");
                });
            worker.join(); // the main thread never returns to its event loop
        },
        kFatal, "internal error in GPort::Read");
    EXPECT_TRUE(Contains(ReportText(), "Message: from a worker"));
}

TEST_F(AssertTest, FailureOnAWorkerHandsTheDialogToTheMainThread)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    // Here the main thread does run an event loop, so it can take the dialog over. The worker is
    // detached because the main thread goes into its loop instead of joining.
    EXPECT_EXIT(
        {
            std::thread worker(
                []
                {
                    GUtils::Assert(false, "Source/Transports/GPort.cpp", "GPort::Read", 9, L"from a worker");
                    // Reached only if Assert returns on the worker, which would also leave the
                    // loop below running.
                    std::fprintf(stderr, "the worker went on\n");
                });
            worker.detach();
            QEventLoop loop;
            loop.exec(); // the process ends inside the loop
            std::fprintf(stderr, "the main thread left its loop\n");
        },
        kFatal, "internal error in GPort::Read");
    EXPECT_TRUE(Contains(ReportText(), "Message: from a worker"));
}

TEST_F(AssertTest, FailureOnAnotherThreadWhileOneIsReportedBlocksThatThread)
{
    // The exit code and stderr are all that is checked, so this test runs without the string
    // table.
    EXPECT_EXIT(
        {
            std::atomic<bool> workerFailing{false};
            std::atomic<bool> workerWentOn{false};
            DumpingBrain brain(
                [&]
                {
                    std::thread worker(
                        [&]
                        {
                            // Set just before the failing call, so the main thread starts its wait
                            // when the worker is about to enter Assert.
                            workerFailing = true;
                            GUtils::Assert(false, "Source/Transports/GPort.cpp", "GPort::Read", 9, L"worker");
                            workerWentOn = true;
                        });
                    // A join would wait for a thread that is meant to stay blocked, and destroying
                    // a std::thread that is still joinable would terminate the process.
                    worker.detach();
                    while (!workerFailing)
                        std::this_thread::yield();
                    // Gives the worker time to come back from Assert if nothing holds it; without
                    // the pause the flag could still be false merely because the worker had not
                    // run yet.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    std::fprintf(stderr, workerWentOn ? "worker went on\n" : "worker blocked\n");
                });
            GUtils::Assert(false, "Source/Data/GColumn.cpp", "GColumn::GetCell", 42, L"first");
        },
        kFatal, "worker blocked");
}

TEST_F(AssertTest, ThrowSwitchThrowsInsteadOfReporting)
{
    // The switch is set in the child, so it stays out of the tests that follow.
    EXPECT_EXIT(
        {
            GUtils::SetAssertThrows(true);
            try
            {
                GUtils::Assert(false, "Source/Data/GColumn.cpp", "GColumn::GetCell", 42);
            }
            catch (const CAssertException&)
            {
                // _Exit does not promise to flush open streams, so buffered output is written
                // first. The code 3 then shows that the handler was reached.
                std::fflush(nullptr);
                std::_Exit(3);
            }
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(ReportText(), "");
}

TEST_F(AssertTest, DialogShowsNoneForAnEmptyMessageAndLeavesTheLinePlaceholderForLineMinusOne)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    ScopedUserInterface ui(true);
    std::wstring shown;
    std::wstring title;
    // Has to be set up before the dialog opens, because AssertDialog does not return until the
    // dialog is closed.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            title = dialog->windowTitle().toStdWString();
            // Without such a label the text stays empty and the checks below fail, instead of the
            // callback using a null pointer.
            if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("1388")))
                shown = text->text().toStdWString();
            // Closes the dialog; without it the call below would keep waiting.
            qobject_cast<QDialog*>(dialog)->accept();
        });
    GUtils::AssertDialog(L"Source/Data/GColumn.cpp", L"GColumn::GetCell", -1, L"", L"the dump", L"");

    EXPECT_EQ(title, L"Error");
    const std::wstring headline = GTextUtils::GetStringByKey(L"ZUZI_ASSERT_MESSAGE");
    // One character more than the headline is compared, so the line break after it is checked too.
    EXPECT_EQ(shown.substr(0, headline.size() + 1), headline + L"\n");
    EXPECT_NE(shown.find(GTextUtils::GetStringByKey(L"ZUZI_NONE")), std::wstring::npos) << Narrow(shown);
    EXPECT_NE(shown.find(L"GColumn::GetCell"), std::wstring::npos);
    // With the line -1 its placeholder must still be in the text, while the one for the testing
    // information must be gone.
    EXPECT_NE(shown.find(GTextUtils::GetStringByKey(L"ZUZI_ASSERT_LINE_SUB")), std::wstring::npos);
    EXPECT_EQ(shown.find(GTextUtils::GetStringByKey(L"ZUZI_ASSERT_TESTINGINFO_SUB")), std::wstring::npos);

    // The report shows the number -1 and an empty message.
    const std::string report = ReportText();
    EXPECT_TRUE(Contains(report, "Line: -1")) << report;
    // The space and the carriage return are optional, but nothing else may follow the label:
    // unlike the dialog, the report does not put the word for none there.
    EXPECT_TRUE(Finds(report, "Message: ?\\r?\\n")) << report;
    EXPECT_TRUE(Contains(report, "the dump"));
}
