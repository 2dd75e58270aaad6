/*
 * Parses a version from text and prints or compares it. FromString keeps the raw text unless four
 * numbers were read. GetString prefers that text, while ToString and both operators look at the
 * numbers alone.
 */
#include "GVersion.h"

#include <cwchar>
#include <tuple>

namespace
{
std::wstring Padded(unsigned value, int width)
{
    // Padding adds zeros but does not cut: width 2 turns 5 into 05 and leaves 123 alone.
    std::wstring digits = std::to_wstring(value);
    if (width > 0 && digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), L'0');
    return digits;
}
} // namespace

bool GVersion::FromString(const std::wstring& text)
{
    // For "3.5 beta" this gives 2: major and minor are set, the other two keep their values.
    int read = std::swscanf(text.c_str(), L"%u.%u.%u.%u", &mMajor, &mMinor, &mRevision, &mBuild);
    if (read < 4)
        mText = text;
    else
        mText.clear();
    return true;
}

std::wstring GVersion::GetString(int width) const
{
    if (!mText.empty())
        return mText;
    return std::to_wstring(mMajor) + L"." + Padded(mMinor, width) + L"." + Padded(mRevision, width) + L"." +
           Padded(mBuild, width);
}

std::wstring GVersion::ToString(int width) const
{
    std::wstring text = std::to_wstring(mMajor) + L"." + Padded(mMinor, width);
    if (mBuild != 0 || mRevision != 0)
        text += L"." + Padded(mRevision, width);
    if (mBuild != 0)
        text += L"." + Padded(mBuild, width);
    return text;
}

bool GVersion::operator>(const GVersion& other) const
{
    return std::tie(mMajor, mMinor, mRevision, mBuild) >
           std::tie(other.mMajor, other.mMinor, other.mRevision, other.mBuild);
}

bool GVersion::operator==(const GVersion& other) const
{
    return std::tie(mMajor, mMinor, mRevision, mBuild) ==
           std::tie(other.mMajor, other.mMinor, other.mRevision, other.mBuild);
}
