// The scale dialog of a video analysis: the real length of the scale line
// drawn on a movie or picture, and its units. OK is offered only while the
// length reads as a finite number; a negative length counts as its size.
#pragma once

#include "GXPlatformDlg.h"

struct SVAScaleOptions;

class GVAScaleDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3067,
        kDistanceID = 2783,
        kUnitsID = 2784,
        kOKID = 1,
        kHelpTopic = 59
    };

    GVAScaleDlg() = default;
    ~GVAScaleDlg() override = default;

    // The record is borrowed. Empty units become metres in the record itself.
    void Initialize(GXPlatformWindow* window, SVAScaleOptions* options);
    // The length was edited: the record takes it, OK follows it.
    void OnDistanceChanged();
    bool OnOK() override;
    void OnHelp() override;

private:
    // The length the edit holds, NaN for no number.
    double ReadDistance() const;

    SVAScaleOptions* mOptions = nullptr;
};
