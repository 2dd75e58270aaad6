/*
 * Carries a fit equation and its description from a borrowed record into the dialog's controls and
 * back. Initialize has to run first, because OnOK refuses to close without the record it stores.
 * OnOK tests the characters, then emptiness, then the engine's verdict; the first failure shows
 * its message and returns the focus to the equation.
 */
#include "GCustomCurveFitDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GMathEngine.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCustomCurveFitDlgOptions.h"

void GCustomCurveFitDlg::Initialize(GXPlatformWindow* window, SCustomCurveFitDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!mOptions)
        return;
    // The label holds the prefix up to its "=", the edit what follows it.
    const std::wstring& equation = mOptions->equation;
    // The split is at the first "=": "y=a*x" gives the label "y=" and the edit "a*x". Without an
    // "=" the label is cleared and the edit gets the whole text.
    const std::size_t equals = equation.find(L'=');
    const std::wstring prefix = equals == std::wstring::npos ? std::wstring() : equation.substr(0, equals + 1);
    const std::wstring rest = equals == std::wstring::npos ? equation : equation.substr(equals + 1);
    GDialogs::OSSetControlText(mPlatformDialog, kPrefixID, prefix);
    GDialogs::OSSetControlText(mPlatformDialog, kEquationID, rest);
    GDialogs::OSSetControlText(mPlatformDialog, kDescriptionID, mOptions->description);
}

bool GCustomCurveFitDlg::OnOK()
{
    if (!mOptions)
        return false;
    std::wstring equation;
    GDialogs::OSGetControlText(mPlatformDialog, kEquationID, &equation);
    // Stored ahead of the checks, so a refused OK still leaves the typed text in the record,
    // without the label's prefix. The validation further down reads it from there.
    mOptions->equation = equation;

    bool result = true;
    for (const wchar_t c : equation)
        if (static_cast<unsigned long>(c) > 0xFF && c != kPi)
        {
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CUSTOM_FIT_UNICODE"),
                                                       GTextUtils::GetStringByKey(L"ZUZI_CUSTOM_FIT_UNICODE_SUB"),
                                                       equation));
            result = false;
            break;
        }
    if (result)
    {
        GDialogs::OSGetControlText(mPlatformDialog, kDescriptionID, &mOptions->description);
        // The fix-up works on a copy used only for the emptiness test; the record keeps the
        // equation as typed.
        std::wstring normalised = equation;
        GMathEngine::FixupEquationString(normalised, 1, L"x");
        if (normalised.empty())
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_EXPRESSION_IS_EMPTY"));
            result = false;
        }
        else
        {
            const std::wstring error = GMathEngine::ValidateUserFunction(mOptions->equation, mOptions->variable);
            if (!error.empty())
            {
                GUtils::MessageBoxW(error);
                result = false;
            }
        }
    }
    if (!result)
        GDialogs::OSSetFocus(mPlatformDialog, kEquationID);
    return result;
}

void GCustomCurveFitDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
