#include "GVideoCaptureOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "SVideoCaptureOptions.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <climits>
#include <cmath>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The text of the key with every occurrence of the placeholder key's text
// replaced.
std::wstring Substitute(const wchar_t* key, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(Text(key), Text(placeholderKey), value);
}

// The number a setting holds; NaN when it holds none or is missing.
double SettingNumber(const wchar_t* key)
{
    std::wstring text;
    return GTextUtils::FindStringByKey(key, &text) ? GTextUtils::ConvertStringToNumber(text) : NAN;
}

// Numbers the user reads and edits, in the user's own notation.
std::wstring Shown(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

// The current collection settings; null while there are none.
GCollectionRecord* CollectionRecord()
{
    ZIVABrain* brain = GetDUDBrain(false);
    return brain ? brain->GetCollectionRecord(false) : nullptr;
}
} // namespace

std::vector<std::wstring> GVideoCaptureOptionsDlg::GetIntervalEntries(int unit)
{
    const wchar_t* first = nullptr;
    const wchar_t* last = nullptr;
    switch (unit)
    {
    case 1:
        first = L"ZUZI_VIDEOCAPTURE_SECOND_INTERVAL01";
        last = L"ZUZI_VIDEOCAPTURE_SECOND_INTERVAL_LAST";
        break;
    case 2:
        first = L"ZUZI_VIDEOCAPTURE_MINUTE_INTERVAL01";
        last = L"ZUZI_VIDEOCAPTURE_MINUTE_INTERVAL_LAST";
        break;
    case 3:
        first = L"ZUZI_VIDEOCAPTURE_HOUR_INTERVAL01";
        last = L"ZUZI_VIDEOCAPTURE_HOUR_INTERVAL_LAST";
        break;
    default:
        return {};
    }
    std::vector<std::wstring> entries;
    const unsigned end = GTextUtils::GetStringIndexByKey(last);
    for (unsigned index = GTextUtils::GetStringIndexByKey(first); index < end; ++index)
        entries.push_back(GTextUtils::GetStringByIndex(index));
    return entries;
}

void GVideoCaptureOptionsDlg::Initialize(GXPlatformWindow* window, SVideoCaptureOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GVideoCaptureOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    m_options = options;

    // 1. The mode.
    m_modeRadios = {kSynchronizedRadioID, kCaptureOnlyRadioID};
    GDialogs::OSSetButtonChecked(window, kSynchronizedRadioID, m_options->m_startsCollection);
    GDialogs::OSSetButtonChecked(window, kCaptureOnlyRadioID, !m_options->m_startsCollection);

    // 2. The unit lists, seconds to hours, and time-lapse.
    const std::vector<std::wstring> units = GTimeUtils::GetTimeUnitStrings(false, true, 1);
    GDialogs::OSSetListContents(window, kDurationUnitsPopupID, units, std::wstring(), -1, true);
    GDialogs::OSSetButtonChecked(window, kTimeLapseCheckID, m_options->m_timeLapse);
    GDialogs::OSSetListContents(window, kIntervalUnitsPopupID, units, std::wstring(),
                                m_options->m_captureIntervalUnits - 1, true);

    // 3-4.
    GDialogs::OSSetControlText(window, kHintsTextID, Text(L"ZUZI_VIDEOCAPTURE_HINTS"));
    FillIntervalPopup();

    // 5-6. What the collection that a synchronised capture starts will do.
    if (const GCollectionRecord* record = CollectionRecord())
    {
        const double length = record->GetDuration();
        const int unit = record->GetTimeUnit();
        const double minimum = GVideoCaptureDlg::GetMinimumDuration();
        std::wstring duration;
        if (minimum > length)
            duration = GTimeUtils::ConvertSecondsToUnitsString(length, unit, true, true) +
                       Substitute(L"ZUZI_VIDEOCAPTURE_DURATION_FOR_SYNC", L"ZUZI_VIDEOCAPTURE_DURATION_FOR_SYNC_SUB",
                                  GTimeUtils::ConvertSecondsToUnitsString(minimum, 1, false, true));
        else
            duration = GTimeUtils::ConvertSecondsToUnitsString(length, unit, false, true);
        GDialogs::OSSetControlText(window, kCollectionDurationTextID, duration);
        GDialogs::OSSetControlText(window, kSampleIntervalTextID,
                                   Shown(GTimeUtils::ConvertSecondsToUnits(record->GetDeltaT(), unit)) + L" " +
                                       Substitute(L"ZUZI_UNITS_PER_SAMPLE", L"ZUZI_UNITS_PER_SAMPLE_SUB",
                                                  GTimeUtils::GetTimeUnitString(unit, false, true)));
    }

    // 7. The capture-only duration.
    GDialogs::OSSetControlText(window, kDurationEditID, Shown(m_options->m_duration));
    GDialogs::OSSetCurSel(window, kDurationUnitsPopupID, m_options->m_durationUnits - 1, true);

    // 8.
    EnableTimeLapseControls();
    EnableModeControls();
    UpdateEstimates();

    // 9-10.
    GDialogs::OSSetControlText(window, kPrefixEditID, m_options->m_baseName);
    m_photoTypeRadios = {kStandardAnalysisRadioID, kGelAnalysisRadioID, kPictureOnlyRadioID};
    const int type = m_options->m_takePhotoAnalysisType;
    GDialogs::OSSetButtonChecked(window, kPictureOnlyRadioID, type == -1);
    GDialogs::OSSetButtonChecked(window, kStandardAnalysisRadioID, type == 0);
    GDialogs::OSSetButtonChecked(window, kGelAnalysisRadioID, type == 1);
}

void GVideoCaptureOptionsDlg::FillIntervalPopup()
{
    if (!m_options)
        return;
    const std::wstring current = Shown(m_options->m_captureInterval);
    const std::vector<std::wstring> entries = GetIntervalEntries(m_options->m_captureIntervalUnits);
    bool listed = false;
    for (const std::wstring& entry : entries)
        listed = listed || entry == current;
    if (listed)
    {
        GDialogs::OSSetListContents(mPlatformDialog, kIntervalPopupID, entries, current, -1, true);
        return;
    }
    // An interval the list does not offer becomes its first entry.
    GDialogs::OSSetListContents(mPlatformDialog, kIntervalPopupID, entries, std::wstring(), entries.empty() ? -1 : 0,
                                true);
    if (!entries.empty())
        OnIntervalChanged();
}

void GVideoCaptureOptionsDlg::EnableModeControls()
{
    if (!m_options)
        return;
    const bool synchronized = m_options->m_startsCollection;
    for (const int id : {kDurationEditID, kDurationUnitsPopupID, kDurationLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, !synchronized);
    for (const int id :
         {kCollectionDurationLabelID, kCollectionDurationTextID, kSampleIntervalLabelID, kSampleIntervalTextID})
        GDialogs::OSEnableControl(mPlatformDialog, id, synchronized);
}

void GVideoCaptureOptionsDlg::EnableTimeLapseControls()
{
    if (!m_options)
        return;
    for (const int id : {kIntervalPopupID, kIntervalUnitsPopupID, kIntervalLabelID, kIntervalUnitsLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, m_options->m_timeLapse);
}

void GVideoCaptureOptionsDlg::UpdateEstimates()
{
    if (!m_options)
        return;
    VideoCaptureSettings* settings = m_options->m_deviceSettings;

    // 1. The time between two stored frames.
    if (m_options->m_timeLapse)
        m_frameInterval =
            GTimeUtils::ConvertUnitsToSeconds(m_options->m_captureInterval, m_options->m_captureIntervalUnits);
    else
    {
        int rate = 0;
        m_frameInterval = settings && settings->GetFrameRate(&rate) && rate != 0 ? 1.0 / rate : 1.0 / 30;
    }

    // 2. The capture's length: a synchronised one lasts the collection, but
    // never less than the minimum.
    if (m_options->m_startsCollection)
    {
        const GCollectionRecord* record = CollectionRecord();
        double length = record ? record->GetDuration() : 0.0;
        const double minimum = GVideoCaptureDlg::GetMinimumDuration();
        if (!(length >= minimum))
            length = minimum;
        m_durationSeconds = length;
    }
    else
        m_durationSeconds = GTimeUtils::ConvertUnitsToSeconds(m_options->m_duration, m_options->m_durationUnits);

    // 3-4. The movie's size as compressed by the usual compressor.
    std::wstring camera;
    std::uint32_t frameSize = 0;
    if (settings)
        settings->GetVideoDevice(&camera, &frameSize);
    m_estimatedFileSize = GVideoCaptureDlg::EstimateFileSize(std::int16_t(frameSize & 0xFFFF),
                                                             std::int16_t(frameSize >> 16), m_durationSeconds,
                                                             m_frameInterval, false);
    GDialogs::OSSetControlText(mPlatformDialog, kFileSizeTextID, GTextUtils::FormatFileSize(m_estimatedFileSize, false));
}

void GVideoCaptureOptionsDlg::SelectAndFocus(int controlID)
{
    GDialogs::OSSetEditSelection(mPlatformDialog, controlID, 0, -1);
    GDialogs::OSSetFocus(mPlatformDialog, controlID);
}

bool GVideoCaptureOptionsDlg::OnOK()
{
    if (!m_options)
        return false;

    // 1. A capture of its own lasts at least the minimum.
    if (!m_options->m_startsCollection)
    {
        const double minimum = GVideoCaptureDlg::GetMinimumDuration();
        if (!std::isfinite(m_durationSeconds) || m_durationSeconds < minimum)
        {
            const unsigned shown = minimum >= double(UINT_MAX) ? UINT_MAX : unsigned(minimum);
            GUtils::MessageBoxW(Substitute(L"ZUZI_VIDEO_CAPTURE_BAD_DURATION", L"ZUZI_VIDEO_CAPTURE_BAD_DURATION_SUB",
                                           GTextUtils::ConvertUnsignedToString(shown)));
            SelectAndFocus(kDurationEditID);
            return false;
        }
    }

    // 2. A very large movie only when the user wants it.
    const double threshold = SettingNumber(L"ZUZI_VIDEOCAPTURE_WARNING_THRESHHOLD_MD");
    if (m_estimatedFileSize / 1000 / 1000 > threshold &&
        !GUtils::YesNo(Substitute(L"ZUZI_VIDEOCAPTURE_MOVIE_IS_LONG_WARNING",
                                  L"ZUZI_VIDEOCAPTURE_MOVIE_IS_LONG_WARNING_SUB",
                                  GTextUtils::FormatFileSize(m_estimatedFileSize, false))))
    {
        SelectAndFocus(kDurationEditID);
        return false;
    }

    // 3. Time-lapse frames no closer than the camera can take them.
    if (m_options->m_timeLapse)
    {
        const double minimum = SettingNumber(L"ZUZI_VIDEOCAPTURE_MIN_CAPTURE_INTERVAL");
        if (!std::isfinite(m_frameInterval) || m_frameInterval < minimum)
        {
            GUtils::MessageBoxW(Text(L"ZUZI_VIDEO_CAPTURE_BAD_CAPTURE_INTERVAL"));
            SelectAndFocus(kIntervalPopupID);
            return false;
        }
    }

    // 4.
    GDialogs::OSGetControlText(mPlatformDialog, kPrefixEditID, &m_options->m_baseName);
    return true;
}

void GVideoCaptureOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// --- The controls' notifications ---

void GVideoCaptureOptionsDlg::OnModeRadio(int radioID)
{
    if (!m_options)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, m_modeRadios, radioID);
    bool synchronized = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kSynchronizedRadioID, &synchronized);
    m_options->m_startsCollection = synchronized;
    EnableModeControls();
    UpdateEstimates();
}

void GVideoCaptureOptionsDlg::OnSynchronizedRadio()
{
    OnModeRadio(kSynchronizedRadioID);
}

void GVideoCaptureOptionsDlg::OnCaptureOnlyRadio()
{
    OnModeRadio(kCaptureOnlyRadioID);
}

void GVideoCaptureOptionsDlg::OnDurationChanged()
{
    if (!m_options)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kDurationEditID, &text);
    m_options->m_duration = GTextUtils::ConvertStringToNumber(text);
    UpdateEstimates();
}

void GVideoCaptureOptionsDlg::OnDurationUnitsChanged()
{
    if (!m_options)
        return;
    int index = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kDurationUnitsPopupID, &index, true);
    m_options->m_durationUnits = index + 1;
    UpdateEstimates();
}

void GVideoCaptureOptionsDlg::OnTimeLapseCheck()
{
    if (!m_options)
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kTimeLapseCheckID, &checked);
    m_options->m_timeLapse = checked;
    EnableTimeLapseControls();
    UpdateEstimates();
}

void GVideoCaptureOptionsDlg::OnIntervalChanged()
{
    if (!m_options)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kIntervalPopupID, &text);
    m_options->m_captureInterval = GTextUtils::ConvertStringToNumber(text);
    UpdateEstimates();
}

void GVideoCaptureOptionsDlg::OnIntervalUnitsChanged()
{
    if (!m_options)
        return;
    int index = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kIntervalUnitsPopupID, &index, true);
    m_options->m_captureIntervalUnits = index + 1;
    FillIntervalPopup();
    UpdateEstimates();
}

void GVideoCaptureOptionsDlg::OnPhotoTypeRadio(int radioID, int type)
{
    if (!m_options)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, m_photoTypeRadios, radioID);
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, radioID, &checked);
    if (checked)
        m_options->m_takePhotoAnalysisType = type;
}

void GVideoCaptureOptionsDlg::OnPictureOnlyRadio()
{
    OnPhotoTypeRadio(kPictureOnlyRadioID, -1);
}

void GVideoCaptureOptionsDlg::OnStandardAnalysisRadio()
{
    OnPhotoTypeRadio(kStandardAnalysisRadioID, 0);
}

void GVideoCaptureOptionsDlg::OnGelAnalysisRadio()
{
    OnPhotoTypeRadio(kGelAnalysisRadioID, 1);
}

void GVideoCaptureOptionsDlg::OnCameraSettingsButton()
{
    if (!m_options)
        return;
    VideoCapture* engine = m_options->m_captureEngine;
    if (!engine || !engine->IsOpen())
        return;
    // A camera that shows no settings has nothing to warn about.
    if (FAILED(engine->ShowVideoSourceProperties()))
        return;
    // Also a DV camera, whose compressor is its own: the estimates assume
    // the usual one.
    std::wstring compressor;
    if (m_options->m_deviceSettings && m_options->m_deviceSettings->GetVideoCompressor(&compressor) &&
        compressor != GVideoCaptureDlg::GetMJPEGCompressorName())
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_DIFFERENT_COMPRESSOR_SELECTED_WARNING"));
}
