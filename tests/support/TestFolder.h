// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Full path of a name inside the folder, as wide text.
    std::wstring Wide(const std::string& name) const;
    std::string Narrow(const std::string& name) const;

    static std::string ReadBytes(const std::filesystem::path& path);
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

private:
    std::filesystem::path mPath;
};
