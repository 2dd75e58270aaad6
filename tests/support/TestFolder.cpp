/*
 * Each object makes its own uniquely named folder when constructed and deletes it when destroyed;
 * the other methods build paths inside it or move whole files as raw bytes.
 */
#include "TestFolder.h"

#include "GTextUtils.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TestFolder::TestFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dunmar-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    mPath = pattern;
}

TestFolder::~TestFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::wstring TestFolder::Wide(const std::string& name) const
{
    return GTextUtils::ConvertNarrowToWide((mPath / name).string());
}

std::string TestFolder::Narrow(const std::string& name) const
{
    return (mPath / name).string();
}

std::string TestFolder::ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TestFolder::WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
