/*
 * Shows a movie's options from a borrowed record, notes some changes as the user works, and reads
 * the controls back when the dialog is accepted. The record's fileValid and rateValid flags tell
 * whether there is a file and a speed to show, and the handlers set them once the user supplies
 * one. OnOK checks the speed and the overriding frame rate before it stores the remaining
 * switches.
 */
#include "GMovieOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SMovieOptions.h"

#include <cmath>
#include <string>

namespace
{
std::wstring RateText(double rate)
{
    return GTextUtils::ConvertNumberToPrecisionString(rate, 2, true);
}

// The text need not be a number, so OnOK tests the result for being finite before relying on it.
double NumberOf(GXPlatformWindow* window, int editID)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, editID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

bool IsChecked(GXPlatformWindow* window, int controlID)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(window, controlID, &checked);
    return checked;
}
} // namespace

void GMovieOptionsDlg::Initialize(GXPlatformWindow* window, SMovieOptions* options)
{
    // When this fails mOptions is not set, and the handlers and OnOK test for that.
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GMovieOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetDialogTitle(mPlatformDialog, GTextUtils::GetStringByKey(L"ZUZI_ONQTMOVIEOPTIONS"));
    GDialogs::OSSetControlText(mPlatformDialog, kFileNameID,
                               mOptions->fileValid ? mOptions->filePath : std::wstring());
    // The speed box is not filled when the rate is not valid; OnOK then does not check it either.
    if (mOptions->rateValid)
        GDialogs::OSSetControlText(mPlatformDialog, kSpeedID,
                                   GTextUtils::ConvertNumberToString(mOptions->replaySpeed, 3, 0, false));
    // Only state 1 ticks the box. OnOK writes back 1 for ticked and 2 for cleared, so any other
    // state becomes 2 if the box is left cleared.
    GDialogs::OSSetButtonChecked(mPlatformDialog, kTimeControlID, mOptions->topStripState == 1);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kMultiplePointsID, mOptions->multiplePointsPerFrame);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kCorrectAspectID, mOptions->correctForAspect);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kDeinterlaceID, mOptions->deinterlace);
    // The two restore boxes are requests rather than settings: they start cleared whatever the
    // record holds, and OnOK stores what was ticked this time.
    GDialogs::OSSetButtonChecked(mPlatformDialog, kRestoreSizeID, false);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kRestoreVerticalID, false);
    GDialogs::OSSetControlText(mPlatformDialog, kFrameRateID, RateText(mOptions->frameRate));
    GDialogs::OSEnableControl(mPlatformDialog, kFrameRateID, mOptions->overrideOn);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kOverrideID, mOptions->overrideOn);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kFirstPointZeroID, mOptions->firstPointDefinesTimeZero);
}

void GMovieOptionsDlg::OnBrowse()
{
    std::wstring path;
    if (!GDialogs::OSChooseMediaFile(true, &path))
        return;
    // Reached only when a file was chosen, so backing out of the chooser keeps the old path and
    // flag.
    GDialogs::OSSetControlText(mPlatformDialog, kFileNameID, path);
    if (mOptions)
        mOptions->fileValid = true;
}

void GMovieOptionsDlg::OnSpeedChange()
{
    if (mOptions)
        mOptions->rateValid = true;
}

// Works from the stored flag, not from the check box, and flips it at the end. It must therefore
// run once for each click, starting from the matching state that Initialize sets up.
void GMovieOptionsDlg::OnOverride()
{
    if (!mOptions)
        return;
    if (mOptions->overrideOn)
    {
        // Back to the movie's own rate, which is shown but not edited.
        GDialogs::OSSetControlText(mPlatformDialog, kFrameRateID, RateText(mOptions->naturalFrameRate));
        GDialogs::OSEnableControl(mPlatformDialog, kFrameRateID, false);
    }
    else
    {
        GDialogs::OSEnableControl(mPlatformDialog, kFrameRateID, true);
        GDialogs::OSSetFocus(mPlatformDialog, kFrameRateID);
    }
    mOptions->overrideOn = !mOptions->overrideOn;
}

bool GMovieOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GDialogs::OSGetControlText(mPlatformDialog, kFileNameID, &mOptions->filePath);
    mOptions->replaySpeed = NumberOf(mPlatformDialog, kSpeedID);
    // Zero, a negative speed and text that is no number are refused; 0.5 passes.
    if (mOptions->rateValid && !(std::isfinite(mOptions->replaySpeed) && mOptions->replaySpeed > 0))
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_MOVIE_PLAYBACKRATE_BAD"));
        GDialogs::OSSetFocus(mPlatformDialog, kSpeedID);
        return false;
    }
    // The check box has the last word here, over the flag that OnOverride kept.
    mOptions->overrideOn = IsChecked(mPlatformDialog, kOverrideID);
    // Without an override the rate box is ignored and frameRate keeps its stored value.
    if (mOptions->overrideOn)
    {
        const double rate = NumberOf(mPlatformDialog, kFrameRateID);
        if (!(std::isfinite(rate) && rate > 0))
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_MOVIE_FPS_BAD"));
            GDialogs::OSSetFocus(mPlatformDialog, kFrameRateID);
            return false;
        }
        mOptions->frameRate = rate;
    }
    // From here on nothing can be refused. An earlier refusal leaves these fields unchanged,
    // although the path and speed have been stored by then.
    mOptions->resetSize = IsChecked(mPlatformDialog, kRestoreSizeID);
    mOptions->topStripState = IsChecked(mPlatformDialog, kTimeControlID) ? 1 : 2;
    mOptions->multiplePointsPerFrame = IsChecked(mPlatformDialog, kMultiplePointsID);
    mOptions->resetRotation = IsChecked(mPlatformDialog, kRestoreVerticalID);
    mOptions->correctForAspect = IsChecked(mPlatformDialog, kCorrectAspectID);
    mOptions->deinterlace = IsChecked(mPlatformDialog, kDeinterlaceID);
    mOptions->firstPointDefinesTimeZero = IsChecked(mPlatformDialog, kFirstPointZeroID);
    return true;
}

void GMovieOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
