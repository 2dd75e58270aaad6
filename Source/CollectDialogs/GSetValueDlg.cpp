/*
 * Moves one number between the record and an edit control, with OK enabled only while the virtual
 * IsAcceptable agrees; InitializeValue must run first, as the other methods use the window and
 * record it stores.
 */
#include "GSetValueDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SSetValueDlgData.h"

#include <cmath>

void GSetValueDlg::InitializeValue(GXPlatformWindow* window, SSetValueDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    if (!mData)
        return;
    GDialogs::OSSetControlText(window, mValueID,
                               GTextUtils::ConvertNumberToString(mData->value, 3, 0, false));
    // Tests the text just written to the edit, so OK follows the number as shown.
    GDialogs::OSEnableControl(window, kOKID, IsAcceptable(ReadValue()));
}

double GSetValueDlg::ReadValue() const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, mValueID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

bool GSetValueDlg::IsAcceptable(double value) const
{
    return std::isfinite(value);
}

void GSetValueDlg::OnValueChanged()
{
    const double value = ReadValue();
    // Stored even when unacceptable, so the record can hold NaN while OK is disabled.
    if (mData)
        mData->value = value;
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, IsAcceptable(value));
}

void GSetValueDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(mHelpTopic);
}
