// A four-part version number (major.minor.revision.build), or the text it
// was read from when that text was not four numbers.
#pragma once

#include <string>

class GVersion
{
public:
    GVersion() = default;
    virtual ~GVersion() = default;
    GVersion(const GVersion&) = default;
    GVersion& operator=(const GVersion&) = default;

    // Reads "major.minor.revision.build". With fewer than four numbers the
    // text itself is kept (the numbers read before the failure stay assigned).
    bool FromString(const std::wstring& text);
    // The kept text when there is one; otherwise all four parts, minor,
    // revision and build zero-padded to width digits (width 2: 3.05.01.12).
    std::wstring GetString(int width) const;
    // The numbers only, trailing zero parts left out down to two (3.05).
    std::wstring ToString(int width) const;

    bool operator>(const GVersion& other) const;
    // The four numbers are equal; the text does not count.
    bool operator==(const GVersion& other) const;

    unsigned mMajor = 0;
    unsigned mMinor = 0;
    unsigned mRevision = 0;
    unsigned mBuild = 0;
    std::wstring mText;
};
