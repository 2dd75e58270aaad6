/*
 * Shows a borrowed run list through ten fixed rows of controls and writes the user's ticks
 * straight into its flags. Initialize evens out the lists, ticks everything and draws; after that
 * each click or scroll changes a flag, a toggle or the scroll offset and then calls
 * UpdateControls, which redraws everything from that state. A row is only a window on the list:
 * row plus scroll offset gives the run.
 */
#include "GBrightwingRetrieveRemoteDataDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SBrightwingRemoteRunList.h"

#include <algorithm>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring Fill(std::wstring text, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(std::move(text), Text(subKey), value);
}

// Relies on each column's controls having consecutive ids: the delete boxes run from 1575 to 1584,
// and 1585 is already the all/none button.
std::vector<int> TenFrom(int first)
{
    std::vector<int> ids;
    for (int row = 0; row < GBrightwingRetrieveRemoteDataDlg::kRows; ++row)
        ids.push_back(first + row);
    return ids;
}

// A list of the run list made as long as the runs, so that no row reads
// past a shorter one.
template <class T> bool Fit(std::vector<T>* list, std::size_t count)
{
    // Compared before the resize, so the caller learns whether the length was wrong. Missing
    // entries become false or 0 and surplus ones are cut off.
    const bool fits = list->size() == count;
    list->resize(count, T());
    return fits;
}
} // namespace

void GBrightwingRetrieveRemoteDataDlg::SetupIDs()
{
    mRunNumberIDs = TenFrom(kFirstRunNumberID);
    mDeleteIDs = TenFrom(kFirstDeleteID);
    mRetrieveIDs = TenFrom(kFirstRetrieveID);
    mPointsIDs = TenFrom(kFirstPointsID);
    mForceIDs = TenFrom(kFirstForceID);
    mXIDs = TenFrom(kFirstXID);
    mYIDs = TenFrom(kFirstYID);
    mZIDs = TenFrom(kFirstZID);
    mAltitudeIDs = TenFrom(kFirstAltitudeID);
}

void GBrightwingRetrieveRemoteDataDlg::Initialize(GXPlatformWindow* window, SBrightwingRemoteRunList* runs)
{
    mPlatformDialog = window;
    mRuns = runs;
    // Has to come before the loop over mRetrieveIDs and before UpdateControls, which index these
    // lists by row.
    SetupIDs();
    if (!GUtils::Assert(runs != nullptr, __FILE__, "GBrightwingRetrieveRemoteDataDlg::Initialize", __LINE__))
        return;
    GDialogs::OSSetDialogTitle(window, Text(runs->retrieveMode ? L"ZUZI_BRIGHTWING_RETRIEVE_TITLE"
                                                               : L"ZUZI_BRIGHTWING_MANAGE_MEMORY_TITLE"));
    GDialogs::OSSetControlText(window, kSensorNameID, runs->sensorName);

    const std::size_t count = runs->sampleCounts.size();
    // The number of sample counts sets the number of runs. In the lines below Fit stands left of
    // the &&, because the other way round one mismatch would skip the remaining resizes and leave
    // lists that UpdateControls reads past.
    bool consistent = Fit(&runs->force, count);
    consistent = Fit(&runs->x, count) && consistent;
    consistent = Fit(&runs->y, count) && consistent;
    consistent = Fit(&runs->z, count) && consistent;
    consistent = Fit(&runs->altimeter, count) && consistent;
    consistent = Fit(&runs->memorySizes, count) && consistent;
    GUtils::Assert(consistent, __FILE__, "GBrightwingRetrieveRemoteDataDlg::Initialize", __LINE__);
    GUtils::Assert(runs->totalMemory > 0, __FILE__, "GBrightwingRetrieveRemoteDataDlg::Initialize", __LINE__);

    runs->deleteFlags.assign(count, true);
    runs->retrieveFlags.assign(count, true);
    // False means that the next all/none click clears the flags, which suits a list that starts
    // fully ticked.
    mRetrieveToggle = false;
    mDeleteToggle = false;

    mScrollOffset = 0;
    const int n = RunCount();
    // With 25 runs the range is 0 to 24 and the page 10. The max keeps an empty list at 0 to 0
    // instead of ending at -1.
    GDialogs::OSSetScrollRange(window, kScrollBarID, 0, std::max(0, n - 1), kRows);
    GDialogs::OSSetScrollPosition(window, kScrollBarID, 0);

    for (const int id : mRetrieveIDs)
        GDialogs::OSEnableControl(window, id, runs->retrieveMode);
    GDialogs::OSEnableControl(window, kRetrieveHeadingID, runs->retrieveMode);
    GDialogs::OSEnableControl(window, kRetrieveAllNoneID, runs->retrieveMode);
    GDialogs::OSEnableControl(window, kDeleteHeadingID, n > 0);
    GDialogs::OSEnableControl(window, kDeleteAllNoneID, n > 0);
    UpdateControls();
}

int GBrightwingRetrieveRemoteDataDlg::RunCount() const
{
    return mRuns ? static_cast<int>(mRuns->sampleCounts.size()) : 0;
}

// Thousands are cut, not rounded: 9999 stays "9999", while 10000 and 10999 both put 10 into the
// thousands text.
std::wstring GBrightwingRetrieveRemoteDataDlg::PointsText(std::uint32_t points)
{
    if (points < kThousandsFrom)
        return std::to_wstring(points);
    return Fill(Text(L"ZUZI_QJX_MEMSTATUS_K"), L"ZUZI_QJX_MEMSTATUS_K_SUB", std::to_wstring(points / 1000));
}

// Adds up the bytes of all runs and of those not marked for deletion, then turns both into points
// free now and points free afterwards. Needs mRuns to be set, which UpdateControls checks before
// calling.
std::wstring GBrightwingRetrieveRemoteDataDlg::MemoryStatus() const
{
    // In 16-bit points: the sensor's memory sizes are bytes.
    const std::uint32_t capacity = static_cast<std::uint32_t>(std::max(0, mRuns->totalMemory)) / 2;
    std::uint64_t usedBytes = 0;
    std::uint64_t keptBytes = 0;
    int marked = 0;
    for (int run = 0; run < RunCount(); ++run)
    {
        // A negative size counts as 0; cast to unsigned as it is, it would become a huge number.
        const auto bytes = static_cast<std::uint64_t>(std::max(0, mRuns->memorySizes[run]));
        usedBytes += bytes;
        if (mRuns->deleteFlags[run])
            ++marked;
        else
            keptBytes += bytes;
    }
    // Held to the capacity, since run sizes that add up to more than the total would make the
    // unsigned subtractions below wrap round.
    const auto used = static_cast<std::uint32_t>(std::min<std::uint64_t>(usedBytes / 2, capacity));
    const auto kept = static_cast<std::uint32_t>(std::min<std::uint64_t>(keptBytes / 2, capacity));
    const std::uint32_t freeNow = capacity - used;
    const std::uint32_t freeAfter = capacity - kept;
    // The used share is cut to a whole number first, so the free share rounds up: 1000 used of
    // 3000 gives 100 - 33 = 67. The 64-bit cast keeps used * 100 from overflowing, and a capacity
    // of 0 gives 0 instead of a division by zero.
    const std::uint64_t percentNow = capacity ? 100 - static_cast<std::uint64_t>(used) * 100 / capacity : 0;
    const double percentAfter = capacity ? freeAfter * 100.0 / capacity : 0.0;

    // Marked runs decide first, even when they take no memory; only with nothing marked does it
    // matter whether any memory is used.
    std::wstring status = Text(marked > 0  ? L"ZUZI_QJX_MEMSTATUS_1"
                               : used == 0 ? L"ZUZI_QJX_MEMSTATUS_2"
                                           : L"ZUZI_QJX_MEMSTATUS_3");
    status = Fill(status, L"ZUZI_QJX_MEMSTATUS_SUB_POINTSAVAIL", PointsText(freeNow));
    status = Fill(status, L"ZUZI_QJX_MEMSTATUS_SUB_TOTAL", PointsText(capacity));
    status = Fill(status, L"ZUZI_QJX_MEMSTATUS_SUB_TOTAL_PER",
                  GTextUtils::ConvertNumberToPrecisionString(static_cast<double>(percentNow), 0, true));
    status = Fill(status, L"ZUZI_QJX_MEMSTATUS_SUB_AFTER_DELETE", PointsText(freeAfter));
    status = Fill(status, L"ZUZI_QJX_MEMSTATUS_SUB_AFTER_DELETE_PER",
                  GTextUtils::ConvertNumberToPrecisionString(percentAfter, 0, true));
    return status;
}

// Redraws the whole dialog and keeps no record of what changed, so a handler only has to update
// the state and call this.
void GBrightwingRetrieveRemoteDataDlg::UpdateControls()
{
    if (!mRuns)
        return;
    GXPlatformWindow* window = mPlatformDialog;
    GDialogs::OSSetControlText(window, kMemoryStatusID, MemoryStatus());

    const int n = RunCount();
    const std::wstring on = Text(L"ZUZI_ON");
    for (int row = 0; row < kRows; ++row)
    {
        // With offset 15, row 3 shows index 18, which the user sees as run 19.
        const int r = mScrollOffset + row;
        const bool shown = r >= 0 && r < n;
        if (shown)
        {
            GDialogs::OSSetButtonChecked(window, mDeleteIDs[row], mRuns->deleteFlags[r]);
            GDialogs::OSSetButtonChecked(window, mRetrieveIDs[row], mRuns->retrieveFlags[r]);
            GDialogs::OSSetControlText(window, mRunNumberIDs[row], std::to_wstring(r + 1));
            const bool channels[] = {mRuns->force[r], mRuns->x[r], mRuns->y[r], mRuns->z[r],
                                     mRuns->altimeter[r]};
            // Must list the cells in the same order as channels above, as the loop pairs them by
            // index.
            const int cells[] = {mForceIDs[row], mXIDs[row], mYIDs[row], mZIDs[row], mAltitudeIDs[row]};
            int logged = 0;
            for (int c = 0; c < 5; ++c)
            {
                GDialogs::OSSetControlText(window, cells[c], channels[c] ? on : std::wstring());
                logged += channels[c] ? 1 : 0;
            }
            // Each logged channel adds one point per sample: 500 samples of x, y and z make 1500
            // points. Widened before multiplying, because five times a large count may not fit an
            // int.
            const std::int64_t points = static_cast<std::int64_t>(mRuns->sampleCounts[r]) * logged;
            GDialogs::OSSetControlText(window, mPointsIDs[row], std::to_wstring(points));
        }
        // Rows past the last run are hidden but keep their old texts and ticks, which are written
        // again before the row next appears.
        for (const int id : {mRunNumberIDs[row], mDeleteIDs[row], mRetrieveIDs[row], mPointsIDs[row],
                             mForceIDs[row], mXIDs[row], mYIDs[row], mZIDs[row], mAltitudeIDs[row]})
            GDialogs::OSShowControl(window, id, shown);
    }
    GDialogs::OSShowControl(window, kScrollBarID, n > kRows);

    const bool anyMarked =
        std::find(mRuns->deleteFlags.begin(), mRuns->deleteFlags.end(), true) != mRuns->deleteFlags.end() ||
        std::find(mRuns->retrieveFlags.begin(), mRuns->retrieveFlags.end(), true) !=
            mRuns->retrieveFlags.end();
    GDialogs::OSEnableControl(window, kOKID, anyMarked);
    // The caption names what the next click will do: a true toggle sets every flag, a false one
    // clears them.
    GDialogs::OSSetControlText(window, kDeleteAllNoneID,
                               Text(mDeleteToggle ? L"ZUZI_DELETE_ALL" : L"ZUZI_DELETE_NONE"));
    GDialogs::OSSetControlText(window, kRetrieveAllNoneID,
                               Text(mRetrieveToggle ? L"ZUZI_RETRIEVE_ALL" : L"ZUZI_RETRIEVE_NONE"));
}

// Copies the clicked box's state into the flag of the run that row shows. The ids go by row and
// the flags by run, so each index is checked against its own list; a click that fits no run is
// ignored.
void GBrightwingRetrieveRemoteDataDlg::OnRowCheck(int row, const std::vector<int>& ids,
                                                  std::vector<bool>* flags)
{
    const int r = mScrollOffset + row;
    if (row < 0 || row >= static_cast<int>(ids.size()) || r < 0 || r >= static_cast<int>(flags->size()))
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, ids[row], &checked);
    (*flags)[r] = checked;
    // A single tick changes the memory line too, so everything is redrawn.
    UpdateControls();
}

void GBrightwingRetrieveRemoteDataDlg::OnDeleteCheck(int row)
{
    if (mRuns)
        OnRowCheck(row, mDeleteIDs, &mRuns->deleteFlags);
}

void GBrightwingRetrieveRemoteDataDlg::OnRetrieveCheck(int row)
{
    if (mRuns)
        OnRowCheck(row, mRetrieveIDs, &mRuns->retrieveFlags);
}

void GBrightwingRetrieveRemoteDataDlg::OnScroll()
{
    int position = 0;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    // Only the lower end is limited here; an offset too near the end merely leaves rows hidden in
    // UpdateControls.
    mScrollOffset = std::max(0, position);
    UpdateControls();
}

void GBrightwingRetrieveRemoteDataDlg::OnRetrieveAllNone()
{
    if (!mRuns)
        return;
    // Uses the toggle before it turns over: the first click after Initialize clears all flags, the
    // second sets them all. Runs scrolled out of view are included.
    mRuns->retrieveFlags.assign(mRuns->retrieveFlags.size(), mRetrieveToggle);
    mRetrieveToggle = !mRetrieveToggle;
    UpdateControls();
}

void GBrightwingRetrieveRemoteDataDlg::OnDeleteAllNone()
{
    if (!mRuns)
        return;
    // Ticks made by hand leave the toggle alone, so after them the button still does what its
    // caption says.
    mRuns->deleteFlags.assign(mRuns->deleteFlags.size(), mDeleteToggle);
    mDeleteToggle = !mDeleteToggle;
    UpdateControls();
}

void GBrightwingRetrieveRemoteDataDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
