/*
 * Points the desktop and temporary folders at a private root before each test and reads back the
 * logs and reports left there. SetUp must run before anything asks for those folders, since it
 * redirects them through environment variables. The free functions at the end search the texts
 * that the fixture's readers return.
 */
#include "DiagnosticsTest.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
const char kRootVariable[] = "DUNMAR_DIAGNOSTICS_TEST_ROOT";
}

void DiagnosticsTest::SetUp()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death-test child inherits the variable and reuses the parent's root without owning a
    // folder. With a root of its own, its files would land where the parent does not look.
    if (const char* root = std::getenv(kRootVariable))
        mRoot = root;
    else
    {
        mFolder = std::make_unique<TestFolder>();
        mRoot = mFolder->Path();
        mEnvironment.Set(kRootVariable, mRoot.string());
    }
    mDesktop = mRoot / "Desktop";
    mTemp = mRoot / "tmp";
    std::filesystem::create_directories(mDesktop);
    std::filesystem::create_directories(mTemp);
    std::filesystem::create_directories(mRoot / "config");
    std::ofstream(mRoot / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << mDesktop.string() << "\"\n";
    mEnvironment.Set("XDG_CONFIG_HOME", (mRoot / "config").string());
    mEnvironment.Set("TMPDIR", mTemp.string());
}

void DiagnosticsTest::TearDown()
{
    // The log belongs to GUtils, not to the fixture, so it has to be closed between tests.
    GUtils::CloseLogFile();
}

std::vector<std::filesystem::path> DiagnosticsTest::LogFiles() const
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(mDesktop))
        files.push_back(entry.path());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string DiagnosticsTest::OnlyLogText() const
{
    const auto files = LogFiles();
    // EXPECT does not end the function, so the next line guards the index itself.
    EXPECT_EQ(files.size(), 1u);
    return files.size() == 1 ? Read(files[0]) : std::string();
}

std::string DiagnosticsTest::ReportText() const
{
    const std::wstring name = GTextUtils::GetStringByKey(L"ZUZI_ASSERT_TEMPLATE_NAME");
    const std::filesystem::path path =
        GTextUtils::ConvertWideToNarrow(GUtils::OSGetApplicationTemporaryFolder() + name);
    return !name.empty() && std::filesystem::is_regular_file(path) ? Read(path) : std::string();
}

bool DiagnosticsTest::HasStringTable()
{
    return !GTextUtils::GetStringByKey(L"ZUZI_ASSERT_TEMPLATE_NAME").empty();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool Matches(const std::string& text, const std::string& pattern)
{
    // Anchoring forces a match of the whole text. A dot still does not match a line feed unless
    // the pattern turns that on.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromStdString(pattern)));
    return re.match(QString::fromStdString(text)).hasMatch();
}

bool Finds(const std::string& text, const std::string& pattern)
{
    return QRegularExpression(QString::fromStdString(pattern)).match(QString::fromStdString(text)).hasMatch();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line feed adds no empty entry: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
