// One style run of a styled text: the characters from start up to end (not
// included) in one font. In documents it is the StyleRun element.
#pragma once

#include "GFileIOObject.h"
#include "GFontSpec.h"

#include <cstdint>

class GStyleRun : public GFileIOObject
{
public:
    // 0 to 0 in the default font.
    GStyleRun() = default;
    GStyleRun(std::uint32_t runStart, std::uint32_t runEnd, const GFontSpec& spec)
        : start(runStart), end(runEnd), fontSpec(spec)
    {
    }
    GStyleRun(const GStyleRun& other) = default;
    GStyleRun& operator=(const GStyleRun& other) = default;
    ~GStyleRun() override = default;

    GFontSpec GetFontSpec() const { return fontSpec; }
    // As GFontSpec::SetFontName: an installed or empty name stays, any
    // other becomes the default font.
    void SetFontName(const std::wstring& name) { fontSpec.SetFontName(name); }

    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

    // What a negative or out-of-range position reads as.
    static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;

    std::uint32_t start = 0;
    std::uint32_t end = 0;
    GFontSpec fontSpec;
};

// Equal ranges and equal fonts.
bool operator==(const GStyleRun& a, const GStyleRun& b);
bool operator!=(const GStyleRun& a, const GStyleRun& b);
