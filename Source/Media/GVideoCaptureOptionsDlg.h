// The portable logic of the " Video Capture Options" dialog: whether a capture
// runs with a data collection or alone and for how long, time-lapse capture
// and its interval, the movie file name prefix and the picture "Take Photo"
// makes. Every change goes into the capture window's options record at once,
// and the dialog shows live what the choices mean: the collection's length
// and sampling interval, and the estimated size of the movie file. OK checks
// the duration, asks before a very large file, checks the time-lapse interval
// and takes the prefix.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SVideoCaptureOptions;

class GVideoCaptureOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3068,
        kHelpButtonID = 2801,
        kCameraSettingsButtonID = 2802,
        kDurationEditID = 2803,
        kIntervalPopupID = 2804,
        kIntervalLabelID = 2805,
        kIntervalUnitsPopupID = 2806,
        kSampleIntervalTextID = 2807,
        kSampleIntervalLabelID = 2808,
        kCollectionDurationTextID = 2809,
        kCollectionDurationLabelID = 2810,
        kDurationLabelID = 2811,
        kDurationUnitsPopupID = 2812,
        kFileSizeTextID = 2813,
        kFileSizeLabelID = 2814,
        kHintsTextID = 2815,
        kIntervalUnitsLabelID = 2816,
        kPrefixEditID = 2817,
        kGelAnalysisRadioID = 2818,
        kPictureOnlyRadioID = 2819,
        kStandardAnalysisRadioID = 2820,
        kSynchronizedRadioID = 2821,
        kCaptureOnlyRadioID = 2822,
        kTimeLapseCheckID = 2823,
        kHintsGroupID = 2154,
        kPhotoTypeGroupID = 2155,
        kHelpTopic = 68
    };

    GVideoCaptureOptionsDlg() = default;
    ~GVideoCaptureOptionsDlg() override = default;

    // The window and the capture window's record (borrowed) must both be
    // given; fills every control from the record.
    void Initialize(GXPlatformWindow* window, SVideoCaptureOptions* options);
    // False keeps the dialog open with the offending control selected.
    bool OnOK() override;
    void OnHelp() override;

    // The controls' notifications.
    void OnSynchronizedRadio();
    void OnCaptureOnlyRadio();
    void OnDurationChanged();
    void OnDurationUnitsChanged();
    void OnTimeLapseCheck();
    void OnIntervalChanged();
    void OnIntervalUnitsChanged();
    void OnPictureOnlyRadio();
    void OnStandardAnalysisRadio();
    void OnGelAnalysisRadio();
    void OnCameraSettingsButton();

    // The time-lapse interval entries of the unit (1 s, 2 min, 3 h); none for
    // any other unit.
    static std::vector<std::wstring> GetIntervalEntries(int unit);

    double GetDurationSeconds() const { return m_durationSeconds; }
    double GetFrameInterval() const { return m_frameInterval; }
    double GetEstimatedFileSize() const { return m_estimatedFileSize; }

protected:
    void FillIntervalPopup();
    void EnableModeControls();
    void EnableTimeLapseControls();
    void UpdateEstimates();

    SVideoCaptureOptions* m_options = nullptr;
    double m_durationSeconds = 0.0;
    double m_frameInterval = 0.0;
    double m_estimatedFileSize = 0.0;
    std::vector<int> m_modeRadios;
    std::vector<int> m_photoTypeRadios;

private:
    // Ticks the clicked radio of the photo type group and stores its type.
    void OnPhotoTypeRadio(int radioID, int type);
    void OnModeRadio(int radioID);
    // Selects the whole text of the control and gives it the focus.
    void SelectAndFocus(int controlID);
};
