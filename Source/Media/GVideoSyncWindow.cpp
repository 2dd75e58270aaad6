/*
 * Keeps a working record, mSyncData, beside the dialog's controls. SetSyncData copies a record in
 * and fills the controls; graph clicks, movie movement and typing then change its times, and OnOK
 * reads the controls again and applies the result to the movie. A time that comes from a graph or
 * the movie is rounded to its displayed text before it is stored. Listening to the page's graphs
 * follows the data set chosen in the combo box: SetSyncData and OnDataSetChanged set it up, OnOK
 * and OnCancel end it.
 */
#include "GVideoSyncWindow.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIQuickTimeMovie.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXMouseEvent.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kGraphType = 70;

std::wstring TimeText(double value)
{
    return GTextUtils::ConvertNumberToString(value, 5, 2, false);
}
} // namespace

GVideoSyncWindow::GVideoSyncWindow(GStdObject* parent) : GUtilityWindow(10, parent)
{
    GVideoSyncWindow::OSInitialize();
    SetResizable(false);
}

GVideoSyncWindow::~GVideoSyncWindow() = default;

// --- Showing a record ---

void GVideoSyncWindow::SetSyncData(const SVideoSync& data)
{
    mSyncData = data;
    // An ID of 0 stands for no movie. OnOK compares the object found under this ID with the stored
    // pointer, so the pointer is not followed until the movie is known to exist still.
    mMovieID = data.movie ? data.movie->GetID() : 0;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    const std::vector<std::wstring> names = world ? world->GetTimeDataSetNames() : std::vector<std::wstring>();
    // The none entry must not be taken for a data set of that name.
    std::wstring none = GTextUtils::GetStringByKey(L"ZUZI_NONE");
    // Dots are added until the entry is unique: if the text is N and data sets N and N. exist, the
    // entry becomes N.. instead.
    while (std::find(names.begin(), names.end(), none) != names.end())
        none += L".";
    // The none entry must stay first: index 0 means no data set, and SelectedDataSet() > 0 is the
    // test for a real one.
    std::vector<std::wstring> entries{none};
    entries.insert(entries.end(), names.begin(), names.end());
    // An empty name means no data set. The label goes into the working copy only to select its
    // entry; OnOK clears the name again, so the label does not reach the movie.
    if (mSyncData.dataSetName.empty())
        mSyncData.dataSetName = none;
    GDialogs::OSSetListContents(OSGetDialog(), kDataSetCombo, entries, mSyncData.dataSetName, -1, true);
    if (OSGetDialog())
    {
        GDialogs::OSSetButtonChecked(OSGetDialog(), kSynchroniseVACheck, mSyncData.synchroniseVAData);
        GDialogs::OSSetButtonChecked(OSGetDialog(), kUseInCaptureCheck, mSyncData.useInVideoCapture);
    }
    GDialogs::OSEnableControl(OSGetDialog(), kSynchroniseVACheck, mSyncData.vaDataAvailable);
    GDialogs::OSSetControlText(OSGetDialog(), kGraphTimeEdit, TimeText(mSyncData.graphTime));
    GDialogs::OSSetControlText(OSGetDialog(), kGraphUnitsText,
                               GTimeUtils::GetTimeUnitString(mSyncData.graphTimeUnits, false, true));
    GDialogs::OSSetControlText(OSGetDialog(), kMovieTimeEdit, TimeText(mSyncData.movieTime));
    GDialogs::OSSetControlText(OSGetDialog(), kMovieUnitsText,
                               GTimeUtils::GetTimeUnitString(mSyncData.movieTimeUnits, false, true));
    // An invalid time typed for an earlier record may have left the button disabled.
    GDialogs::OSEnableControl(OSGetDialog(), kOKButton, true);
    UpdateOffsetText();
    UpdateControlStates();
    // Must follow the filling of the list, because the data set is taken from the combo box and
    // not from the record.
    RegisterGraphs();
}

// Returns the number parsed back from the displayed text, so the stored time equals what OnOK
// later reads from the same edit. With five significant figures, 12.34567 is shown and stored as
// 12.346.
double GVideoSyncWindow::ShowTime(int editID, double value)
{
    const std::wstring text = TimeText(value);
    GDialogs::OSSetControlText(OSGetDialog(), editID, text);
    return GTextUtils::ConvertStringToNumber(text);
}

// Passes on whatever the conversion gives; callers that must reject bad input test the result with
// std::isfinite.
double GVideoSyncWindow::ReadTime(int editID)
{
    std::wstring text;
    GDialogs::OSGetControlText(OSGetDialog(), editID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

int GVideoSyncWindow::SelectedDataSet()
{
    // Stays -1 without a dialog, which callers treat like the none entry at 0.
    int selected = -1;
    if (OSGetDialog())
        GDialogs::OSGetCurSel(OSGetDialog(), kDataSetCombo, &selected, true);
    return selected;
}

void GVideoSyncWindow::UpdateControlStates()
{
    const bool chosen = SelectedDataSet() > 0;
    for (int id : {kSynchroniseVACheck, kGraphTimeEdit, kGraphUnitsText, kMovieTimeEdit, kMovieUnitsText,
                   kUseInCaptureCheck})
        GDialogs::OSEnableControl(OSGetDialog(), id, chosen);
}

void GVideoSyncWindow::UpdateOffsetText()
{
    // The two times may have different units, so both are converted to seconds first. A movie time
    // of 150 s and a graph time of 2 min give 150 - 120 = 30, shown as 30 ahead; a movie time of
    // 90 s gives -30, shown as 30 behind. Equal times use the ahead wording.
    const double offset = GTimeUtils::ConvertUnitsToSeconds(mSyncData.movieTime, mSyncData.movieTimeUnits) -
                          GTimeUtils::ConvertUnitsToSeconds(mSyncData.graphTime, mSyncData.graphTimeUnits);
    const std::wstring text = GTextUtils::GetStringByKey(offset >= 0.0 ? L"ZUZI_VIDEOSYNC_INFO_MOVIE_AHEAD"
                                                                       : L"ZUZI_VIDEOSYNC_INFO_MOVIE_BEHIND");
    GDialogs::OSSetControlText(OSGetDialog(), kOffsetText,
                               GTextUtils::ReplaceAll(text,
                                                      GTextUtils::GetStringByKey(L"ZUZI_VIDEOSYNC_INFO_MOVIE_SUB"),
                                                      TimeText(std::fabs(offset))));
}

// --- Graphs ---

std::vector<GUIGraph2D*> GVideoSyncWindow::PageGraphs()
{
    // The list is built anew on each call and the window stores no graph pointers, so graphs may
    // come and go between calls.
    std::vector<GUIGraph2D*> graphs;
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return graphs;
    for (int id : page->GetObjectIDsOfType(kGraphType))
    {
        auto* graph = dynamic_cast<GUIGraph2D*>(page->GetChildPtrFromID(id));
        if (GUtils::Assert(graph != nullptr, __FILE__, "GVideoSyncWindow::PageGraphs", __LINE__))
            graphs.push_back(graph);
    }
    return graphs;
}

void GVideoSyncWindow::RegisterGraphs()
{
    // Comes before the early returns, so that choosing the none entry also drops the listeners of
    // the previous choice.
    UnRegisterGraphs();
    if (SelectedDataSet() <= 0)
        return;
    std::wstring name;
    GDialogs::OSGetControlText(OSGetDialog(), kDataSetCombo, &name);
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GDataSet* dataSet = world ? world->GetDataSet(name) : nullptr;
    GColumn* time = dataSet ? dataSet->GetColumn(dataSet->GetTimeColumnID()) : nullptr;
    if (!time)
        return;
    // By label: a graph of another data set's time column of that name
    // follows too.
    const std::wstring label = time->GetNameWithUnits();
    for (GUIGraph2D* graph : PageGraphs())
        if (graph->GetBaseColumnNameWithUnits() == label)
            graph->SetMouseUpListener(this);
}

void GVideoSyncWindow::UnRegisterGraphs()
{
    // Graphs without a listener are passed over, so a second call in a row neither changes nor
    // redraws them.
    for (GUIGraph2D* graph : PageGraphs())
        if (graph->GetMouseUpListener())
        {
            graph->SetMouseUpListener(nullptr);
            graph->InvalidateAndRedraw();
        }
}

void GVideoSyncWindow::HandleGraphMouseEvent(const GXMouseEvent& event, GUIGraph2D* graph)
{
    if (!GUtils::Assert(graph != nullptr, __FILE__, "GVideoSyncWindow::HandleGraphMouseEvent", __LINE__))
        return;
    // The graph draws its examine line (black, one pixel) at the point.
    const GRealPoint data = graph->LocalToData(event.position, false);
    graph->SetExamineShown(true);
    graph->SetExaminePosition(data);
    graph->InvalidateAndRedraw();
    // The examine line stands at the exact point, while the record takes x as rounded by ShowTime,
    // so the two can differ slightly.
    mSyncData.graphTime = ShowTime(kGraphTimeEdit, data.x);
    UpdateOffsetText();
}

// --- The movie ---

void GVideoSyncWindow::HandleMovieTimeChange(GUIQuickTimeMovie* movie)
{
    if (!GUtils::Assert(movie != nullptr, __FILE__, "GVideoSyncWindow::HandleMovieTimeChange", __LINE__))
        return;
    mSyncData.movieTime = ShowTime(kMovieTimeEdit, movie->GetCurrentTime());
    UpdateOffsetText();
}

// --- The dialog's handlers ---

void GVideoSyncWindow::OnDataSetChanged()
{
    // The new name is not copied into mSyncData here; it stays in the combo box, where
    // RegisterGraphs and OnOK read it.
    UnRegisterGraphs();
    RegisterGraphs();
    UpdateControlStates();
}

void GVideoSyncWindow::OnGraphTimeChanged()
{
    // Unlike ShowTime, this leaves the edit's text alone; rewriting it would change the text while
    // the user is typing.
    mSyncData.graphTime = ReadTime(kGraphTimeEdit);
    GDialogs::OSEnableControl(OSGetDialog(), kOKButton, std::isfinite(mSyncData.graphTime));
    UpdateOffsetText();
}

void GVideoSyncWindow::OnMovieTimeChanged()
{
    mSyncData.movieTime = ReadTime(kMovieTimeEdit);
    GDialogs::OSEnableControl(OSGetDialog(), kOKButton, std::isfinite(mSyncData.movieTime));
    UpdateOffsetText();
}

bool GVideoSyncWindow::OnOK()
{
    // The controls are read into a copy, so a rejected time leaves mSyncData as it was.
    SVideoSync record = mSyncData;
    record.dataSetName.clear();
    if (SelectedDataSet() > 0)
        GDialogs::OSGetControlText(OSGetDialog(), kDataSetCombo, &record.dataSetName);
    record.graphTime = ReadTime(kGraphTimeEdit);
    record.movieTime = ReadTime(kMovieTimeEdit);
    // The change handlers set the OK button from one edit each, so the other may still hold an
    // invalid time; both are tested before anything is applied.
    if (!std::isfinite(record.graphTime) || !std::isfinite(record.movieTime))
        return false;
    // Without a dialog the two flags keep the values the record came with.
    if (OSGetDialog())
    {
        GDialogs::OSIsButtonChecked(OSGetDialog(), kSynchroniseVACheck, &record.synchroniseVAData);
        GDialogs::OSIsButtonChecked(OSGetDialog(), kUseInCaptureCheck, &record.useInVideoCapture);
    }
    mSyncData = record;
    // The movie may have gone from the page while the window showed.
    if (record.movie && GetObjectPtrFromID(mMovieID) == record.movie)
        record.movie->ApplySVideoSync(record);
    // Listening has to end with the window, or clicks in graphs would go on changing the record of
    // a hidden window.
    UnRegisterGraphs();
    OSHide();
    return true;
}

// The movie is not touched. mSyncData keeps the abandoned edits until the next SetSyncData
// replaces them.
void GVideoSyncWindow::OnCancel()
{
    UnRegisterGraphs();
    OSHide();
}

void GVideoSyncWindow::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
