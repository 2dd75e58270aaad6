/*
 * Copies the settings record into the controls when the dialog opens and back again on OK. The
 * point lists and the sections list are read by entry position, so filling and reading must use
 * the same source in the same order: GetPointCounts for the former, a run of the string table for
 * the latter. The graph-match controls follow their toolbar box, both at the start and on every
 * click. OnOK refuses one combination of settings and leaves the dialog open for it.
 */
#include "GFileSettingsDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SFileSettingsDlgOptions.h"

#include <cmath>
#include <utility>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The sections entries are the strings from this index up to, but not including,
// EndOfSectionsEntries. They must stay together in the string table, with the automatic entry
// first, since list position n stands for string first + n.
unsigned FirstSectionsEntry()
{
    return GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_MATCH_SECTIONS_AUTOMATIC");
}

unsigned EndOfSectionsEntries()
{
    return GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_MATCH_SECTIONS_LAST");
}

// The sections an entry's text stands for: its number, truncated; 0 for a
// text that is no finite number (the automatic entry).
int SectionsOfText(const std::wstring& text)
{
    const double value = GTextUtils::ConvertStringToNumber(text);
    return std::isfinite(value) ? static_cast<int>(value) : 0;
}

void FillPointList(GXPlatformWindow* window, int listID, int selected)
{
    std::vector<std::wstring> texts;
    for (int count : GFileSettingsDlg::GetPointCounts())
        texts.push_back(std::to_wstring(count));
    GDialogs::OSSetListContents(window, listID, texts, std::to_wstring(selected), -1, true);
}

// The position is looked up in the same vector that filled the list. With nothing chosen the
// record keeps its count, so a count that is not on offer is not replaced unless the user picks
// another.
void ReadPointList(GXPlatformWindow* window, int listID, int* points)
{
    int entry = -1;
    GDialogs::OSGetCurSel(window, listID, &entry, true);
    const std::vector<int>& counts = GFileSettingsDlg::GetPointCounts();
    if (entry >= 0 && entry < static_cast<int>(counts.size()))
        *points = counts[static_cast<std::size_t>(entry)];
}
} // namespace

GFileSettingsDlg::~GFileSettingsDlg() = default;

const std::vector<int>& GFileSettingsDlg::GetPointCounts()
{
    static const std::vector<int> counts{3, 5, 7, 9, 11, 15, 21, 29, 39, 51, 65, 81, 97};
    return counts;
}

// Fills three placeholders in one text. The document's date is formatted for display, but the
// comparison uses the unformatted text. When the program is not older, a single space takes the
// place of the extra warning.
std::wstring GFileSettingsDlg::MakeNewFileWarning(const std::wstring& documentBuild)
{
    const std::wstring programBuild = GTimeUtils::GetBuildDateTimeString();
    std::wstring warning = Text(L"ZUZI_NEW_FILE_WARNING");
    warning = GTextUtils::ReplaceAll(warning, Text(L"ZUZI_NEW_FILE_WARNING_FILE_SUB"),
                                     GTimeUtils::FormatBuildDate(documentBuild));
    warning = GTextUtils::ReplaceAll(warning, Text(L"ZUZI_NEW_FILE_WARNING_APP_SUB"), programBuild);
    const bool programIsOlder = GTimeUtils::CompareBuildDateTimes(programBuild, documentBuild) < 0;
    return GTextUtils::ReplaceAll(warning, Text(L"ZUZI_NEW_FILE_WARNING_WARNING_SUB"),
                                  programIsOlder ? Text(L"ZUZI_NEW_FILE_BUILD_DATE") : std::wstring(L" "));
}

void GFileSettingsDlg::Initialize(GXPlatformWindow* window, SFileSettingsDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GFileSettingsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;

    std::wstring title;
    GDialogs::OSGetDialogTitle(window, &title);
    // The title set in the dialog holds %s where the file name goes; without a document it is
    // written back unchanged.
    if (document)
        title = GTextUtils::ReplaceAll(title, L"%s", document->GetUserFileName());
    GDialogs::OSSetDialogTitle(window, title);

    GDialogs::OSSetButtonChecked(window, kDegreesID, !options->useRadians);
    GDialogs::OSSetButtonChecked(window, kRadiansID, options->useRadians);

    FillPointList(window, kDerivativePointsID, options->derivativePoints);
    FillPointList(window, kSmoothingPointsID, options->smoothingPoints);

    GDialogs::OSSetButtonChecked(window, kShowZeroID, options->showZeroOnToolbar);
    GDialogs::OSSetButtonChecked(window, kConfirmSensorsID, options->sensorConflictEnabled);
    GDialogs::OSSetButtonChecked(window, kShowGraphMatchID, options->showGraphMatchOnToolbar);
    // Reads the box from the window, so it must come after the box has been set from the record.
    EnableGraphMatchControls();
    GDialogs::OSSetButtonChecked(window, kMatchConstantID, options->graphMatchUseConstant);
    GDialogs::OSSetButtonChecked(window, kMatchLinearID, options->graphMatchUseLinear);
    GDialogs::OSSetButtonChecked(window, kMatchQuadraticID, options->graphMatchUseQuadratic);

    // The automatic entry unless an entry names the record's count.
    const unsigned first = FirstSectionsEntry();
    const unsigned end = EndOfSectionsEntries();
    // Position 0 is the automatic entry and remains selected when no number matches. A record with
    // 0 sections, the value OnOK stores for that entry, therefore shows as automatic unless an
    // entry reads 0.
    int selected = 0;
    for (unsigned index = first; index < end; ++index)
    {
        // Texts that are not numbers, like that of the automatic entry, fail the finite test and
        // cannot match a count.
        const double value = GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByIndex(index));
        if (std::isfinite(value) && value == static_cast<double>(options->graphMatchNumSections))
        {
            selected = static_cast<int>(index - first);
            break;
        }
    }
    GDialogs::SetListContentsFromStringTable(window, kSectionsID, first, end, std::wstring(), selected, true);

    GDialogs::OSSetControlText(
        window, kNewFileWarningID,
        MakeNewFileWarning(document ? document->GetApplicationBuildDateTime() : std::wstring()));
}

bool GFileSettingsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GXPlatformWindow* window = mPlatformDialog;
    // One radio is enough to know the unit: degrees means that useRadians is false.
    GDialogs::OSIsButtonChecked(window, kRadiansID, &mOptions->useRadians);
    ReadPointList(window, kDerivativePointsID, &mOptions->derivativePoints);
    ReadPointList(window, kSmoothingPointsID, &mOptions->smoothingPoints);
    GDialogs::OSIsButtonChecked(window, kShowZeroID, &mOptions->showZeroOnToolbar);
    GDialogs::OSIsButtonChecked(window, kConfirmSensorsID, &mOptions->sensorConflictEnabled);
    GDialogs::OSIsButtonChecked(window, kShowGraphMatchID, &mOptions->showGraphMatchOnToolbar);
    GDialogs::OSIsButtonChecked(window, kMatchConstantID, &mOptions->graphMatchUseConstant);
    GDialogs::OSIsButtonChecked(window, kMatchLinearID, &mOptions->graphMatchUseLinear);
    GDialogs::OSIsButtonChecked(window, kMatchQuadraticID, &mOptions->graphMatchUseQuadratic);

    int entry = -1;
    GDialogs::OSGetCurSel(window, kSectionsID, &entry, true);
    const unsigned first = FirstSectionsEntry();
    // Position 3 stands for string first + 3, which is converted back into a count. A position
    // outside the list leaves the stored number of sections alone.
    if (entry >= 0 && first + static_cast<unsigned>(entry) < EndOfSectionsEntries())
        mOptions->graphMatchNumSections =
            SectionsOfText(GTextUtils::GetStringByIndex(first + static_cast<unsigned>(entry)));

    // Uses the values just read, so it has to follow the calls above. With the graph-match button
    // off, all three types may be unchecked; with it on, one checked type is enough.
    if (mOptions->showGraphMatchOnToolbar && !mOptions->graphMatchUseConstant &&
        !mOptions->graphMatchUseLinear && !mOptions->graphMatchUseQuadratic)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_MUST_CHECK_A_GRAPH_MATCH_GRAPH_TYPE"));
        return false;
    }
    return true;
}

void GFileSettingsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GFileSettingsDlg::OnShowGraphMatch()
{
    EnableGraphMatchControls();
}

// Takes the state from the box on screen rather than from the record, which does not change until
// OK.
void GFileSettingsDlg::EnableGraphMatchControls()
{
    bool shown = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kShowGraphMatchID, &shown);
    for (int id : {kMatchConstantID, kMatchLinearID, kMatchQuadraticID, kSectionsID})
        GDialogs::OSEnableControl(mPlatformDialog, id, shown);
}
