// Media objects on the page of PageFixture, at 72 screen pixels per inch: a
// media object of the test's own kind for the parts only the movie and the
// picture supply, and the real movie.
#pragma once

#include "../Brain/PageFixture.h"

#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GUIQuickTime.h"

#include <sstream>
#include <string>

// A movie-like media object (280 by 210 pixels) or, with still set, a
// picture-like one; its movie time is the test's.
class TestMedia : public GUIQuickTime
{
public:
    explicit TestMedia(GStdObject* parent) : GUIQuickTime(74, parent) {}
    double GetMaxContentWidth() const override { return GDrawing::PixelsToPageUnits(280); }
    double GetMaxContentHeight() const override { return GDrawing::PixelsToPageUnits(210); }
    std::wstring GetMissingFileText() const override { return L"missing %FILE%"; }
    bool IsStillPicture() const override { return mStill; }
    bool ShowsPicture() const override { return true; }
    double GetCurrentTimeValue() const override { return mTime; }
    void SetCurrentTimeValue(double time) override { mTime = time; }
    double GetDuration() const override { return mDuration; }

    bool mStill = false;
    double mTime = 0.0;
    double mDuration = 0.0;
};

class MediaFixture : public PageFixture
{
protected:
    MediaFixture() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        GDrawing::sScreenPixelsPerInch = 72.0;
        GUIQuickTime::ClearCopiedMediaFiles();
        GMessenger::ClearPendingMessages();
    }
    ~MediaFixture() override
    {
        GMessenger::ClearPendingMessages();
        GUIQuickTime::ClearCopiedMediaFiles();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    template <typename Kind = TestMedia> Kind* AddMedia(const GRealRect& bounds)
    {
        auto* media = new Kind(mPage);
        EXPECT_TRUE(mPage->InsertObject(media, 0, false));
        media->SetXBounds(bounds);
        return media;
    }

    // The object's elements in the file locale, as a save writes them.
    static std::wstring WrittenElements(GUIQuickTime& media)
    {
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        GFileIO::sNestingDepth = 0;
        media.WriteToXDUDStream(stream);
        return stream.str();
    }

    // Reads elements into the object, tag by tag, as its section is read.
    static void ReadElements(GUIQuickTime& media, const std::wstring& text)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        for (int tag = reader.GetNextTag(); tag >= 0 && tag != GFileIO::kEndOfStream; tag = reader.GetNextTag())
            if (!media.ProcessTag(reader, tag))
                reader.FlushTag(tag);
    }

    double mSavedPixelsPerInch;
};
