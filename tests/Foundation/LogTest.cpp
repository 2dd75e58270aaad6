// The trace and the diagnostic log: where the log goes, its name and line
// layout, traces with and without location, the debug dump, and writers on
// several threads.
#include "DiagnosticsTest.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
using LogTest = DiagnosticsTest;

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Traces written while the stream is set go into it instead of the log's
// location-free debug output.
class Dump
{
public:
    Dump() { GUtils::SetDebugDumpStream(&mText); }
    ~Dump() { GUtils::SetDebugDumpStream(nullptr); }
    std::wstring Text() const { return mText.str(); }

private:
    std::wostringstream mText;
};
} // namespace

TEST_F(LogTest, LogFileIsNamedFromTheApplicationAndTheTimeInTheDesktopFolder)
{
    const std::filesystem::path path = Narrow(GUtils::OpenLogFile());
    EXPECT_TRUE(GUtils::IsLogging());
    EXPECT_EQ(path.parent_path(), mDesktop);
    const std::string name = path.filename().string();
    // Blanks become "_", "/" becomes "_" and ":" becomes "-"; the time ends the stamp.
    EXPECT_TRUE(Matches(name, "Dunmar_Rozo_Log_\\([^ /:]*_\\d\\d-\\d\\d-\\d\\d\\)\\.txt")) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(LogTest, WithoutADesktopFolderTheLogGoesToTheHomeFolder)
{
    ScopedEnvironment environment;
    std::filesystem::create_directories(mRoot / "home");
    environment.Set("HOME", (mRoot / "home").string());
    std::ofstream(mRoot / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (mRoot / "missing").string() << "\"\n";
    const std::filesystem::path path = Narrow(GUtils::OpenLogFile());
    EXPECT_EQ(path.parent_path(), mRoot / "home");
    EXPECT_TRUE(GUtils::IsLogging());
}

TEST_F(LogTest, AFolderThatCannotTakeTheFileLeavesLoggingOff)
{
    // Nothing can be created in /proc, whoever runs the test.
    std::ofstream(mRoot / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"/proc\"\n";
    EXPECT_EQ(GUtils::OpenLogFile(), L"");
    EXPECT_FALSE(GUtils::IsLogging());
    GUtils::WriteToLog(L"goes nowhere", "a.cpp", "A::b", 1);
}

TEST_F(LogTest, LinesShowTimeSourceStemMethodLineAndText)
{
    GUtils::OpenLogFile();
    GUtils::WriteToLog(L"written \u00C4\u20AC", "Source/Foundation/GTimeUtils.cpp", "GTimeUtils::Tick", 12);
    GUtils::Trace(L"traced", "Source/Data/GColumn.cpp", "GColumn::GetCell", 99);
    int cell = 0;
    GUtils::LogAllocation(&cell, "Source/Data/GColumn.cpp", "GColumn::New", 5);
    GUtils::CloseLogFile();
    EXPECT_FALSE(GUtils::IsLogging());

    const auto lines = Lines(OnlyLogText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(
        Matches(lines[0], "\\d\\d:\\d\\d:\\d\\d GTimeUtils GTimeUtils::Tick:12 written \xC3\x84\xE2\x82\xAC"))
        << lines[0];
    // A trace shows the trace function's own location, whatever the caller's.
    EXPECT_TRUE(Matches(lines[1], "\\d\\d:\\d\\d:\\d\\d GUtils GUtils::Trace:687 traced")) << lines[1];
    const std::string digits(2 * sizeof(void*), 'X');
    EXPECT_TRUE(
        Matches(lines[2], "\\d\\d:\\d\\d:\\d\\d GColumn GColumn::New:5 Allocated memory at: [0-9A-F]{" +
                              std::to_string(digits.size()) + "}"))
        << lines[2];
}

TEST_F(LogTest, NothingIsWrittenWhileLoggingIsOff)
{
    EXPECT_FALSE(GUtils::IsLogging());
    GUtils::WriteToLog(L"dropped", "a.cpp", "A::b", 1);
    GUtils::Trace(L"dropped", "a.cpp", "A::b", 1);
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(LogTest, OpeningTwiceGivesTwoFilesAndCompletesTheFirst)
{
    const std::wstring first = GUtils::OpenLogFile();
    GUtils::WriteToLog(L"into the first", "a.cpp", "A::b", 1);
    const std::wstring second = GUtils::OpenLogFile();
    GUtils::WriteToLog(L"into the second", "a.cpp", "A::b", 2);
    EXPECT_NE(first, second);
    const std::string firstText = Read(Narrow(first));
    EXPECT_TRUE(Contains(firstText, "into the first\n"));
    EXPECT_FALSE(Contains(firstText, "into the second"));
    GUtils::CloseLogFile();
    EXPECT_TRUE(Contains(Read(Narrow(second)), "A::b:2 into the second\n"));
}

TEST_F(LogTest, TraceLocationIsAddedOnlyWithFileFunctionAndPositiveLine)
{
    struct Case
    {
        const char* file;
        const char* function;
        int line;
        std::wstring expected;
    } cases[] = {
        {"Source/Data/GColumn.cpp", "GColumn::GetCell", 3,
         L"Source/Data/GColumn.cpp GColumn::GetCell(3) : text\n"},
        {nullptr, "GColumn::GetCell", 3, L"text"},
        {"Source/Data/GColumn.cpp", nullptr, 3, L"text"},
        {"Source/Data/GColumn.cpp", "GColumn::GetCell", 0, L"text"},
        {nullptr, nullptr, -1, L"text"},
    };
    for (const Case& c : cases)
    {
        Dump dump;
        GUtils::Trace(L"text", c.file, c.function, c.line);
        EXPECT_EQ(dump.Text(), c.expected) << (c.file ? c.file : "null") << " " << c.line;
    }
}

TEST_F(LogTest, DuringADumpTracesGoIntoTheDumpAndTheLog)
{
    GUtils::OpenLogFile();
    std::wstring dumped;
    {
        Dump dump;
        GUtils::Trace(L"GDataWorld: 3 data sets", nullptr, nullptr, -1);
        dumped = dump.Text();
    }
    GUtils::Trace(L"after the dump", nullptr, nullptr, -1);
    GUtils::CloseLogFile();
    EXPECT_EQ(dumped, L"GDataWorld: 3 data sets");
    const std::string log = OnlyLogText();
    EXPECT_TRUE(Contains(log, "GUtils::Trace:687 GDataWorld: 3 data sets\n"));
    EXPECT_TRUE(Contains(log, "GUtils::Trace:687 after the dump\n"));
}

TEST_F(LogTest, ClockAndRectangleTraces)
{
    Dump dump;
    const long count = GUtils::TraceClock();
    EXPECT_EQ(dump.Text(), L" clock: " + std::to_wstring(count) + L"\n");
    Dump rectangles;
    GUtils::TraceRect(10, 20, 110, 220);
    GUtils::TraceRect(0.5, 1.0, 2.25, 3.0);
    EXPECT_EQ(rectangles.Text(), L"{T: 10 L: 20 B: 110 R: 220}{H: 100 W: 200}\n"
                                 L"{T: 0.5 L: 1 B: 2.25 R: 3}{H: 1.75 W: 2}\n");
}

TEST_F(LogTest, LinesFromSeveralThreadsNeverInterleave)
{
    GUtils::OpenLogFile();
    constexpr int kThreads = 6;
    constexpr int kLines = 300;
    std::atomic<bool> writing{true};
    // The log is closed and opened again while the writers run: no line may be
    // cut, and no writer may touch a closed stream.
    std::thread reopener(
        [&]
        {
            for (int i = 0; i < 10 && writing; ++i)
            {
                GUtils::OpenLogFile();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back(
            [t]
            {
                const std::wstring padding(200, L'x');
                for (int i = 0; i < kLines; ++i)
                {
                    const std::wstring text = L"thread " + std::to_wstring(t) + L" line " +
                                              std::to_wstring(i) + L" " + padding + L" end";
                    if (i % 2)
                        GUtils::WriteToLog(text, "Source/Data/GWriter.cpp", "GWriter::Run", 7);
                    else
                        GUtils::Trace(text, nullptr, nullptr, -1);
                }
            });
    for (std::thread& writer : writers)
        writer.join();
    writing = false;
    reopener.join();
    GUtils::CloseLogFile();

    const std::string line(
        "\\d\\d:\\d\\d:\\d\\d (GWriter GWriter::Run:7|GUtils GUtils::Trace:687) thread \\d line "
        "\\d+ x{200} end");
    size_t total = 0;
    for (const auto& file : LogFiles())
        for (const std::string& text : Lines(Read(file)))
        {
            EXPECT_TRUE(Matches(text, line)) << text;
            ++total;
        }
    EXPECT_LE(total, static_cast<size_t>(kThreads * kLines));
    EXPECT_GT(total, 0u);
}
