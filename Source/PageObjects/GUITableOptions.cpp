// The data table's options record (what its options dialog edits) and
// maximising: growing the table over the page so that its columns and rows
// show, and going back to the bounds it had.
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>

namespace
{
// The margin kept from the page's edges by a maximised table, inches.
constexpr double kPageMargin = 0.05;

// A record with every flag set.
SGUITableDlgOptions RecordOf(const GFontSpec& font, const std::vector<int>& columns, bool blackAndWhite,
                             bool addNewData)
{
    // The apply flags are not assigned here; they keep the values the record is constructed with.
    SGUITableDlgOptions options;
    options.columns = columns;
    options.fontName = font.GetFontName();
    options.fontSize = font.size;
    options.bold = font.styles.bold;
    options.italic = font.styles.italic;
    options.blackAndWhite = blackAndWhite;
    options.addNewData = addNewData;
    return options;
}
} // namespace

SGUITableDlgOptions GUITable::GetDefaultSGUITableDlgOptions()
{
    GFontSpec font;
    GFontSpec::InitDefaults(font, true);
    return RecordOf(font, std::vector<int>(), false, true);
}

SGUITableDlgOptions GUITable::GetSGUITableDlgOptions() const
{
    // The whole list goes in, hidden columns included.
    return RecordOf(mFontSpec, mColumnIDs, mDisplayBlackAndWhite, mAddNewData);
}

// Takes over the groups whose apply flag is set and leaves the others alone. Broadcasts are held
// back so that several changes are announced together; every path has to reach the resume at the
// end, so an early return must not be added.
void GUITable::SetSGUITableDlgOptions(const SGUITableDlgOptions& options)
{
    SuspendBroadcasts();
    if (options.applyColumns)
        SetColumnIDs(options.columns, true);
    if (options.applyFontName)
        mFontSpec.SetFontName(options.fontName);
    // The record need not come from the dialog: a new table takes the newest
    // table's, whose font may come from a document. A size that gives no
    // rows is not taken.
    if (options.applyFontSize && options.fontSize <= 0)
        GUtils::Trace(L"Table font size " + std::to_wstring(options.fontSize) + L" refused", __FILE__,
                      "GUITable::SetSGUITableDlgOptions", __LINE__);
    else if (options.applyFontSize)
    {
        // A larger font may need a larger table; a smaller one leaves the bounds alone. The test
        // needs the old size, which is why the new one is stored last.
        if (options.fontSize > mFontSpec.size)
        {
            // Line height in inches, from 72 points to the inch. At a text scale of 1, size 36
            // gives 0.6 and so a minimum of 1.68 by 2.4; size 12 gives 0.2 and falls back to 1.5
            // by 2.0.
            double h = options.fontSize / 72.0 * 1.2;
            if (GApplicationBrain* brain = GetAppBrain())
                if (GPreferences* prefs = brain->GetPreferences())
                    h *= prefs->GetTextScaleFactor();
            const double minimumWidth = std::max(1.5, 2 * h * 1.4);
            const double minimumHeight = std::max(2.0, 4 * h);
            GRealRect bounds = GetXBounds();
            bool grown = false;
            // The table grows to the right and downwards; its upper left corner stays where it is.
            if (bounds.left + minimumWidth > bounds.right)
            {
                bounds.right = bounds.left + minimumWidth;
                grown = true;
            }
            if (bounds.top + minimumHeight > bounds.bottom)
            {
                bounds.bottom = bounds.top + minimumHeight;
                grown = true;
            }
            if (grown)
                SetBounds(bounds, false);
        }
        mFontSpec.size = options.fontSize;
    }
    if (options.applyBold)
        mFontSpec.styles.bold = options.bold;
    if (options.applyItalic)
        mFontSpec.styles.italic = options.italic;
    if (options.applyBlackAndWhite)
        mDisplayBlackAndWhite = options.blackAndWhite;
    if (options.applyAddNewData)
        mAddNewData = options.addNewData;
    ResumeBroadcastsAndNotify();
}

// Returns 0 to accept the record and 1 to refuse it. A table without columns is allowed if the
// user says yes to it.
int GUITable::ValidateSGUITableDlgOptions(const SGUITableDlgOptions& options)
{
    if (options.applyFontSize && options.fontSize <= 0)
        return 1;
    if (options.applyColumns && options.columns.empty())
        return GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_NO_COLUMNS_TO_DISPLAY")) ? 0 : 1;
    return 0;
}

// --- Maximising ---

void GUITable::DoMaximizeTable()
{
    // A second call would otherwise store the maximised bounds as those to restore.
    if (mIsMaximized)
        return;
    GRealRect R = GetXBounds();
    if (mRemaximizePending)
    {
        // Back to the maximised bounds kept by "restore for later"; the
        // bounds it has now are what the next restore returns to.
        mRestoreBounds = R;
        R = mRemaximizeBounds;
        mRemaximizeBounds = GRealRect();
        mRemaximizePending = false;
        mIsMaximized = true;
        SetStartIndex(0);
        SetBounds(R, false);
    }
    else
    {
        mRestoreBounds = R;
        GRealRect P;
        if (GPage* page = GetPage())
            P = page->GetXBounds();
        // The natural size decides how far the table grows.
        double W = 0.0;
        double H = 0.0;
        GetNaturalSize(W, H);
        H += 0.05;
        R = GetXBounds();
        // A table already bigger than it needs keeps its bounds and is not marked as maximised, so
        // RestoreFromMaximize has nothing to undo.
        if (!IsBiggerThanNaturalSize())
        {
            mIsMaximized = true;
            // Stays false if nothing answers the message.
            bool collecting = false;
            GMessenger::SendMessageToObject(4, Msg::kIsCollecting, &collecting);
            const double m = kPageMargin;
            // If the columns fit to the right of the present left edge, the table stays there: on
            // a page 10 wide, left 2 and width 5 give a right edge of 7.1. Otherwise it moves to
            // the left margin and is cut off at the right one, so a width of 12 ends at 9.95.
            if (R.left + W <= P.right - m)
            {
                R.left = std::max(R.left, m);
                R.right = R.left + W + 0.1;
                if (!collecting && R.top + H <= P.bottom - m)
                {
                    R.top = std::max(R.top, m);
                    // Taking the margin off again cancels the 0.05 added to H, so the table ends
                    // at its natural height. A taller one keeps its bottom, as far as the page
                    // allows.
                    if (R.bottom - m < R.top + H)
                        R.bottom = R.top + H - m;
                    else
                        R.bottom = std::min(R.bottom, P.bottom - m);
                }
                else
                {
                    R.top = m;
                    if (collecting)
                        R.bottom = P.bottom - m;
                    else if (R.bottom < H)
                        R.bottom = std::min(H, P.bottom - m);
                }
            }
            else
            {
                R.top = m;
                R.left = m;
                R.right = R.left + W <= P.right - m ? R.left + W : P.right - m;
                if (collecting)
                    R.bottom = P.bottom - m;
                else if (R.bottom - m < R.top + H)
                    R.bottom = std::min(H, P.bottom - m);
            }
        }
        SetBounds(R, false);
        SetStartIndex(0);
    }
    if (GPage* page = GetPage())
        GMessenger::PostMessageToObject(page->GetID(), Msg::kBringToFront, "GUITable::DoMaximizeTable",
                                        __FILE__, __LINE__);
    SetFocused(true);
    SetSelected(true);
    InvalidateAndRedraw();
}

void GUITable::RestoreFromMaximize(bool keepRemaximize)
{
    // Done even when the table is not maximised: any bounds kept for a later return are then no
    // longer used.
    mRemaximizePending = false;
    if (!mIsMaximized)
        return;
    mIsMaximized = false;
    mRemaximizePending = keepRemaximize;
    // Read before the bounds are restored; with keepRemaximize, DoMaximizeTable goes back to
    // exactly these.
    const GRealRect B = GetXBounds();
    // Empty restore bounds mean there is nothing to return to, and the table stays as large as it
    // is.
    if (!mRestoreBounds.IsEmpty())
    {
        SetBounds(mRestoreBounds, false);
        mRestoreBounds = GRealRect();
        InvalidateAndRedraw();
        if (GPage* page = GetPage())
            page->MarkAllObjectsStale();
    }
    if (keepRemaximize)
        mRemaximizeBounds = B;
}
