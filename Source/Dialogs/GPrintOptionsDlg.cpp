/*
 * Copies the print options record into the dialog and back, driven by two tables that pair a
 * control ID with a member of the record. Initialize and OnOK walk the same tables, so an entry
 * added there is both loaded and stored without further code. The footer box governs whether its
 * dependent controls are enabled, and the spectrum box is shown only when a graph in the document
 * uses it. OnOK updates the borrowed record first and then copies it whole into the application
 * preferences.
 */
#include "GPrintOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GPreferences.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "SPrintOptions.h"

#include <utility>

namespace
{
constexpr int kCartesianGraphType = 70;

using Dlg = GPrintOptionsDlg;
// The check boxes with their fields, in the record's order.
constexpr std::pair<int, bool SPrintOptions::*> kBoxes[] = {
    {Dlg::kAlwaysShowID, &SPrintOptions::mAlwaysShowDialog},
    {Dlg::kPrintFooterID, &SPrintOptions::mShowFooter},
    {Dlg::kFooterDateID, &SPrintOptions::mShowFooterDate},
    {Dlg::kFooterPageTitleID, &SPrintOptions::mShowFooterPageTitle},
    {Dlg::kFooterPageNumberID, &SPrintOptions::mShowFooterPageNumber},
    {Dlg::kFooterFileNameID, &SPrintOptions::mShowFooterFileName},
    {Dlg::kGridLinesBlackID, &SPrintOptions::mPrintGridLinesBlack},
    {Dlg::kVisibleSpectrumID, &SPrintOptions::mPrintRainbow},
};
// Member pointers let one loop reach different fields: options->*field is the string that belongs
// to the control id.
constexpr std::pair<int, std::wstring SPrintOptions::*> kTexts[] = {
    {Dlg::kFooterNameID, &SPrintOptions::mFooterName},
    {Dlg::kFooterCommentID, &SPrintOptions::mFooterComment},
};
} // namespace

GPrintOptionsDlg::~GPrintOptionsDlg() = default;

// Stops at the first graph with drawRainbow set. No application object or no open document counts
// as no such graph.
bool GPrintOptionsDlg::DocumentHasSpectrumGraph()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return false;
    for (GStdObject* object : document->GetDeepChildListOfType(kCartesianGraphType))
    {
        // The type number and the class are expected to agree; an object that fails the cast is
        // reported and skipped, not dereferenced.
        auto* graph = dynamic_cast<GUIGraphCartesian*>(object);
        if (!GUtils::Assert(graph != nullptr, __FILE__, "GPrintOptionsDlg::DocumentHasSpectrumGraph",
                            __LINE__))
            continue;
        if (graph->GetSGUIGraphCartesianMultiDlgOptions().drawRainbow)
            return true;
    }
    return false;
}

void GPrintOptionsDlg::Initialize(GXPlatformWindow* window, SPrintOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GPrintOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    for (const auto& [id, field] : kBoxes)
        GDialogs::OSSetButtonChecked(window, id, options->*field);
    for (const auto& [id, field] : kTexts)
        GDialogs::OSSetControlText(window, id, options->*field);
    // The boxes must be set before this call, because it reads the footer state from the window
    // and not from the record.
    EnableFooterControls();
    // Hidden, the box keeps the stored state and OK writes it back as it was.
    GDialogs::OSShowControl(window, kVisibleSpectrumID, DocumentHasSpectrumGraph());
}

bool GPrintOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // Disabled and hidden controls are read as well, so the footer's details are stored even when
    // the footer is off.
    for (const auto& [id, field] : kBoxes)
        GDialogs::OSIsButtonChecked(mPlatformDialog, id, &(mOptions->*field));
    for (const auto& [id, field] : kTexts)
        GDialogs::OSGetControlText(mPlatformDialog, id, &(mOptions->*field));
    // The whole record is assigned, so fields without a control here are overwritten in the
    // preferences too. Without preferences only the borrowed record changes.
    if (GPreferences* preferences = GetAppPrefs())
        preferences->mPrintOptions = *mOptions;
    return true;
}

void GPrintOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GPrintOptionsDlg::OnPrintFooter()
{
    EnableFooterControls();
}

void GPrintOptionsDlg::EnableFooterControls()
{
    // Starting from false, the footer fields are disabled if the read leaves the value untouched.
    bool footer = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kPrintFooterID, &footer);
    for (int id : {kFooterNameID, kFooterCommentID, kFooterDateID, kFooterPageTitleID, kFooterPageNumberID,
                   kFooterFileNameID})
        GDialogs::OSEnableControl(mPlatformDialog, id, footer);
}
