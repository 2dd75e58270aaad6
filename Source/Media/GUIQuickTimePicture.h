// The picture (page-object type 75): a picture file shown on the page.
#pragma once

#include "GUIQuickTime.h"

class GUIQuickTimePicture : public GUIQuickTime
{
public:
    explicit GUIQuickTimePicture(GStdObject* parent);
    ~GUIQuickTimePicture() override;

    const char* GetClassName() const override { return "GUIQuickTimePicture"; }

    // Its PagePicture element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // A new picture is fitted into 50 by 50 screen pixels.
    double GetMaxContentWidth() const override;
    double GetMaxContentHeight() const override;
    std::wstring GetMissingFileText() const override;
    bool IsStillPicture() const override { return true; }

    // The kind of video analysis the picture is for (1: gel analysis).
    int GetVAType() const { return videoAnalysis.vaType; }
};
