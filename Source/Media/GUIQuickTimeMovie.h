// The movie (page-object type 74): a movie file shown on the page, optionally in step with a data set.
#pragma once

#include "GUIQuickTime.h"

class GUIQuickTimeMovie : public GUIQuickTime
{
public:
    explicit GUIQuickTimeMovie(GStdObject* parent);
    ~GUIQuickTimeMovie() override;

    const char* GetClassName() const override { return "GUIQuickTimeMovie"; }

    // Its PageMovie element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // A new movie is fitted into 280 by 210 screen pixels.
    double GetMaxContentWidth() const override;
    double GetMaxContentHeight() const override;
    std::wstring GetMissingFileText() const override;
    bool IsStillPicture() const override { return false; }
};
