// A wide text with style runs, each a range of its characters in a font of
// its own. Runs are in order and do not overlap; they need not cover the
// whole text (the text pen draws characters outside every run in its own
// font). In documents the runs are StyleRun elements after the owner's text.
#pragma once

#include "GStyleRun.h"

#include <ostream>
#include <string>
#include <vector>

class GFileIO;

class GStyledText
{
public:
    explicit GStyledText(const std::wstring& text = std::wstring(),
                         const std::vector<GStyleRun>& runs = std::vector<GStyleRun>())
        : mText(text), mStyleRuns(runs)
    {
    }
    virtual ~GStyledText() = default;

    std::wstring GetText() const { return mText; }
    std::vector<GStyleRun> GetStyleRuns() const { return mStyleRuns; }

    // The text with one run over all of it in the font; a font without a
    // name takes the default font's. An empty text keeps one empty run.
    void SetTextWithSingleStyle(const std::wstring& text, const GFontSpec& spec);
    // The last run reaches the end of the text.
    void ExtendLastRunToEndOfText();
    // The index of the run holding the position; when none does, the last
    // run is stretched to the position. -1 when there are no runs.
    int FindRunAtPosition(std::uint32_t position);

    // The runs' elements, in order (the owner writes the text).
    void WriteToXDUDStream(std::wostream& stream);
    // Takes a StyleRun and keeps the runs sound: a run that starts at or
    // after its end (or at a negative position) is dropped with a trace, runs
    // it overlaps go, an end past the text is cut back (with a trace) and an
    // empty run is dropped.
    // The text must have been set before.
    bool ProcessTag(GFileIO& reader, int tag);

    friend bool operator==(const GStyledText& a, const GStyledText& b)
    {
        return a.mText == b.mText && a.mStyleRuns == b.mStyleRuns;
    }
    friend bool operator!=(const GStyledText& a, const GStyledText& b) { return !(a == b); }

private:
    std::wstring mText;
    std::vector<GStyleRun> mStyleRuns;
};
