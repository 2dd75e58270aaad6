#include "GStyledText.h"

#include "GDrawing.h"
#include "GFileIO.h"
#include "GUtils.h"

#include <algorithm>

void GStyledText::SetTextWithSingleStyle(const std::wstring& text, const GFontSpec& spec)
{
    mText = text;
    GStyleRun run(0, static_cast<std::uint32_t>(text.size()), spec);
    if (run.fontSpec.name.empty())
        run.fontSpec.name = GDrawing::GetDefaultFontSpec(false).name;
    mStyleRuns.assign(1, run);
}

void GStyledText::ExtendLastRunToEndOfText()
{
    if (!mStyleRuns.empty() && mStyleRuns.back().end < mText.size())
        mStyleRuns.back().end = static_cast<std::uint32_t>(mText.size());
}

int GStyledText::FindRunAtPosition(std::uint32_t position)
{
    if (mStyleRuns.empty())
        return -1;
    for (size_t i = 0; i < mStyleRuns.size(); ++i)
        if (mStyleRuns[i].start <= position && position < mStyleRuns[i].end)
            return static_cast<int>(i);
    mStyleRuns.back().end = position;
    return static_cast<int>(mStyleRuns.size() - 1);
}

void GStyledText::WriteToXDUDStream(std::wostream& stream)
{
    for (GStyleRun& run : mStyleRuns)
        run.WriteToXDUDStream(stream);
}

bool GStyledText::ProcessTag(GFileIO& reader, int tag)
{
    if (tag != GFileIO::kTagStyleRun)
        return false;
    GStyleRun run;
    run.ReadFromFile(reader);

    // A run that starts at or after its end (a negative start reads as the
    // largest position) names no characters: it is dropped before it can
    // remove the runs it appears to overlap.
    if (run.start >= run.end)
    {
        GUtils::Trace(L"Dropping a style run that starts (" + std::to_wstring(run.start) +
                          L") at or after its end (" + std::to_wstring(run.end) + L").",
                      __FILE__, "GStyledText::ProcessTag", __LINE__);
        return true;
    }
    // A later run replaces every earlier one it overlaps (the first stored
    // run replaces the single run set with the text).
    mStyleRuns.erase(std::remove_if(mStyleRuns.begin(), mStyleRuns.end(),
                                    [&](const GStyleRun& kept) { return kept.end > run.start; }),
                     mStyleRuns.end());
    const std::uint32_t length = static_cast<std::uint32_t>(mText.size());
    if (run.end > length)
    {
        GUtils::Trace(L"Fixing a style run overrun -- style run end (" + std::to_wstring(run.end) +
                          L") beyond length of text (" + std::to_wstring(length) + L").",
                      __FILE__, "GStyledText::ProcessTag", __LINE__);
        run.end = length;
    }
    if (run.start < run.end)
        mStyleRuns.push_back(run);
    return true;
}
