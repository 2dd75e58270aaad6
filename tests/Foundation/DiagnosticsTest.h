// Fixture of the assertion, log and message-box tests: a private folder that
// serves as the desktop (through the XDG user folders) and as the temporary
// folder. Death-test children (threadsafe style, which runs the test again in
// a new process) find the same folder as their parent through the environment.
#pragma once

#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ScopedEnvironment.h"
#include "TestBrains.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DiagnosticsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The log files in the desktop folder, oldest name first.
    std::vector<std::filesystem::path> LogFiles() const;
    // The one log file's text; fails the test when there is not exactly one.
    std::string OnlyLogText() const;
    // The report written by a failed assertion, empty when there is none.
    std::string ReportText() const;
    static std::string Read(const std::filesystem::path& path) { return TestFolder::ReadBytes(path); }
    // The report and its texts come from the string table.
    static bool HasStringTable();

    std::filesystem::path mRoot;
    std::filesystem::path mDesktop;
    std::filesystem::path mTemp;

private:
    std::unique_ptr<TestFolder> mFolder;
    ScopedEnvironment mEnvironment;
};

// An application brain whose debug dump (message 57) runs the given action.
class DumpingBrain : public GApplicationBrain
{
public:
    explicit DumpingBrain(std::function<void()> onDump)
        : GApplicationBrain(TopLevelObjects(TopLevelObjects::kNone)), mOnDump(std::move(onDump))
    {
    }
    int Message(int message, void* data) override
    {
        if (message == 57 && mOnDump)
        {
            mOnDump();
            return 1;
        }
        return GApplicationBrain::Message(message, data);
    }

private:
    std::function<void()> mOnDump;
};

bool Contains(const std::string& text, const std::string& part);
// Regular expressions (Qt's syntax) over UTF-8 text: the whole text, or a part of it.
bool Matches(const std::string& text, const std::string& pattern);
bool Finds(const std::string& text, const std::string& pattern);
std::vector<std::string> Lines(const std::string& text);
