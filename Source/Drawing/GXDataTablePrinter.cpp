/*
 * Turns a table into a flat list of segments, one per column for each block of rows, and deals
 * them out to pages. Preflight measures the segments and counts the pages; it has to run before a
 * page is drawn, since DrawPage does nothing while the page count is 0. Counting and drawing both
 * ask CollectPage how many segments a page takes, which keeps their page breaks the same. DrawPage
 * moves a running position through the list, so DrawPageInJob replays earlier pages without
 * drawing when the position is wrong. Columns are kept by ID and looked up again at each use.
 */
#include "GXDataTablePrinter.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDrawing.h"
#include "GStdObject.h"
#include "GUITable.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// The gap between blocks side by side, logical units.
constexpr double kBlockGap = 0.5;
// Standard colours of the outlines and of the line through struck-out cells.
constexpr int kDarkGray = 44;
constexpr int kBlack = 46;
// A struck-out cell's state.
constexpr std::int32_t kStruckOut = 3;

GColumn* ColumnOf(std::int32_t id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

GDataSet* DataSetOf(const GColumn* column)
{
    // Null for a null column too, so DrawPage can compare the data sets of two IDs without
    // checking either column first.
    return column ? dynamic_cast<GDataSet*>(column->GetParent()) : nullptr;
}

double TextWidth(GXDrawingContext* context, const GFontSpec& font, const std::wstring& text)
{
    GXStTextPen pen(context, font);
    return pen.OSGetDrawAtPointExtent(text).x;
}

void Outline(GXDrawingContext* context, const GRealRect& rect)
{
    GXStPen pen(context, GXColor::GetStandardColor(kDarkGray), 0.0, 1, GXColor(), 1);
    pen.OSRectangle(rect);
}
} // namespace

GXDataTablePrinter::GXDataTablePrinter(GUITable* table) : mTable(table)
{
    mPrintFont = GDrawing::GetDefaultFontSpec(false);
    mPrintFont.size = 8;
}

std::uint32_t GXDataTablePrinter::GetNumberOfPages(GXDrawingContext* context, const GRealRect& page)
{
    Preflight(context, page);
    return mPageCount;
}

void GXDataTablePrinter::DrawPageInJob(std::uint32_t pageNumber, GXDrawingContext* context, const GRealRect& page)
{
    mContext = context;
    // CollectPage reads the width from here. A page of another width than the one given to
    // Preflight would move the page breaks away from the counted ones.
    mPage = page;
    // The position in the segments belongs to the page last taken; a page
    // count since, or a page out of order (a preview going back), needs the
    // pages before this one taken again from the start.
    if (pageNumber != mPositionPage + 1)
    {
        // After page 2, page 3 is drawn directly, while page 5 first replays pages 1 to 4. Right
        // after a layout the position page is 0, so page 1 needs no replay.
        mSegmentsConsumed = 0;
        mPositionPage = 0;
        for (std::uint32_t before = 1; before < pageNumber; ++before)
            DrawPage(before, false);
    }
    DrawPage(pageNumber, true);
}

void GXDataTablePrinter::Preflight(GXDrawingContext* context, const GRealRect& page)
{
    if (!GUtils::Assert(mTable != nullptr, "GXDataTablePrinter", "GXDataTablePrinter::Preflight", __LINE__))
        return;
    mContext = context;
    mPage = page;
    // Cleared before the early returns below, so that a table without columns or rows ends with no
    // segments and 0 pages.
    mSegments.clear();
    mPageCount = 0;
    mSegmentsConsumed = 0;
    mPositionPage = 0;

    const std::vector<int> columnIDs = mTable->GetColumnIDs();
    mColumnCount = static_cast<std::uint32_t>(columnIDs.size());
    if (columnIDs.empty())
        return;
    mLastColumnID = columnIDs.back();

    {
        GXStTextPen pen(context, mPrintFont);
        // One sample text sets both measures: its width is the width of the row-number column, its
        // height plus 30 percent the height of every printed row.
        const GRealPoint size = pen.OSGetDrawAtPointExtent(L"55555y");
        mRowNumberWidth = size.x;
        mRowHeight = size.y * 1.3;
    }
    const double width = std::fabs(page.Width());
    const double height = std::fabs(page.Height());

    // Five rows of the page go to the margin and the headers. A page too low
    // for more still prints one row per block, so that the blocks advance.
    double rows = mRowHeight > 0.0 ? std::floor(height / mRowHeight) - 5.0 : 0.0;
    // Written as a negated comparison so that a NaN from the division also becomes 0.
    if (!(rows >= 0.0))
        rows = 0.0;
    // A page 50 rows high gives 50 - 5 + 1 = 46 rows per block; with the four rows above the cells
    // they fill it exactly. The upper bound keeps the conversion to 32 bits defined when the row
    // height is tiny.
    const double rowsPerBlockValue = std::min(rows + 1.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
    const auto rowsPerBlock = static_cast<std::uint32_t>(rowsPerBlockValue);

    // The longest column decides; shorter columns still get a segment in every block.
    std::uint32_t rowCount = 0;
    for (int id : columnIDs)
        if (const GColumn* column = ColumnOf(id))
            rowCount = std::max(rowCount, column->GetNumRowsWithData());
    if (rowCount == 0)
        return;

    mBlockWidth = 0.0;
    for (std::uint32_t first = 0; first < rowCount;)
    {
        // With 100 rows and 46 per block the ranges are 0-45, 46-91 and 92-99. The remaining rows
        // are compared, not first + rowsPerBlock, because that sum could wrap around.
        const std::uint32_t last = rowCount - first > rowsPerBlock ? first + rowsPerBlock - 1 : rowCount - 1;
        double blockWidth = mRowNumberWidth;
        for (int id : columnIDs)
        {
            // A segment is added even for an ID that names no column, with width 0. EndsBlock
            // finds block ends by dividing by the column count, so each block must hold exactly
            // one segment per column ID.
            SPrintSegment segment;
            segment.firstRow = first;
            segment.lastRow = last;
            segment.columnID = id;
            // The limit keeps a single column from taking more than half the page.
            segment.width = MeasureSegmentWidth(id, first, last, width / 2.0);
            blockWidth += segment.width;
            mSegments.push_back(segment);
        }
        // The widest block stands for all of them when the number side by side is chosen.
        mBlockWidth = std::max(mBlockWidth, blockWidth);
        if (last == rowCount - 1)
            break;
        first = last + 1;
    }

    // Two blocks and the gap between them must fit: on a page 7.5 wide, blocks of up to 3.5.
    if (mBlockWidth <= (width - kBlockGap) / 2.0)
    {
        mSideBySide = true;
        mBlocksPerPage = 2;
        // Each block is counted with a gap here. For blocks 2 wide on a page 10 wide, three need
        // 7.5 and are accepted; four need 10, which is not below the width, so three remain.
        while ((mBlocksPerPage + 1) * (mBlockWidth + kBlockGap) < width)
            ++mBlocksPerPage;
    }
    else
    {
        mSideBySide = false;
        mBlocksPerPage = 1;
    }

    // The pages are counted by taking them as DrawPage will, so that a block
    // wider than the page, whose columns do not fill each page exactly, gets
    // every page it needs.
    for (std::size_t first = 0; first < mSegments.size(); ++mPageCount)
        first += CollectPage(first);
}

bool GXDataTablePrinter::EndsBlock(std::size_t index) const
{
    return mColumnCount != 0 && (index + 1) % mColumnCount == 0;
}

std::size_t GXDataTablePrinter::CollectPage(std::size_t first) const
{
    const double width = std::fabs(mPage.Width());
    double running = 0.0;
    std::uint32_t blocks = 0;
    std::size_t index = first;
    for (; index < mSegments.size();)
    {
        // Each block on a page starts with its row numbers.
        const bool startsBlock = index == first || EndsBlock(index - 1);
        // In a block of three columns each 2 wide, with row numbers 0.5 wide on a page 6 wide, the
        // first two take 4.5 and the third would reach 6.5. It goes to the next page, where the
        // row numbers are charged again.
        const double needed = (startsBlock ? mRowNumberWidth : 0.0) + mSegments[index].width;
        // The first segment is taken whatever its width. Without that a segment wider than the
        // page would give a count of 0, and the counting loop in Preflight would not end.
        if (index != first && running + needed > width)
            break;
        running += needed;
        const bool endsBlock = EndsBlock(index);
        ++index;
        if (endsBlock)
        {
            // A block that is not side by side ends its page even when there is room left, so the
            // next block starts on a new one.
            if (!mSideBySide)
                break;
            running += kBlockGap;
            if (++blocks >= mBlocksPerPage)
                break;
        }
        if (running >= width)
            break;
    }
    return index - first;
}

void GXDataTablePrinter::DrawPage(std::uint32_t pageNumber, bool draw)
{
    if (pageNumber > mPageCount || mSegmentsConsumed >= mSegments.size())
        return;
    const std::size_t first = mSegmentsConsumed;
    const std::size_t count = CollectPage(first);

    if (draw && mContext)
    {
        double x = mPage.left;
        double groupX = x;
        double groupWidth = 0.0;
        for (std::size_t index = first; index < first + count; ++index)
        {
            const SPrintSegment& segment = mSegments[index];
            if (index == first || (mSideBySide && EndsBlock(index - 1)))
            {
                // Moves x past the row numbers, so the group has to start at the new x.
                DrawRowNumbers(segment, x, mPage);
                groupX = x;
                groupWidth = 0.0;
            }
            SSegmentText text;
            // When the column can't be found nothing is drawn for it, but x still advances by the
            // measured width and the following columns stay in place.
            const bool known = MakeSegmentText(segment.columnID, segment.width, segment, x, text);
            groupWidth += segment.width;
            const bool lastOnPage = index + 1 == first + count;
            const bool blockEnd = mSideBySide && EndsBlock(index);
            const GColumn* column = ColumnOf(segment.columnID);
            // The test for the last segment comes first and guards the access to index + 1, which
            // could otherwise lie past the end of the list.
            const bool groupEnds = lastOnPage || blockEnd ||
                                   DataSetOf(column) != DataSetOf(ColumnOf(mSegments[index + 1].columnID));
            if (groupEnds)
            {
                // The data set's name is drawn once, with the last column of its run, over the
                // width of the whole run. For widths 1, 1 and 2 from x = 0, with the first two
                // columns in one data set, the second column carries a label from 0 to 2 and the
                // third one from 2 to 4.
                text.groupX = groupX;
                text.groupWidth = groupWidth;
                groupX = x + segment.width;
                groupWidth = 0.0;
            }
            else
                text.groupLabel.clear();
            if (known)
                DrawSegment(text, mPage);
            x += segment.width;
            if (blockEnd)
                x += kBlockGap;
        }
    }

    mSegmentsOnLastPage = static_cast<std::uint32_t>(count);
    // Advanced whether or not the page was drawn; the replay in DrawPageInJob depends on it.
    mSegmentsConsumed += static_cast<std::uint32_t>(count);
    mLastPageDrawn = pageNumber;
    mPositionPage = pageNumber;
}

bool GXDataTablePrinter::MakeSegmentText(std::int32_t columnID, double width, const SPrintSegment& segment,
                                         double x, SSegmentText& text)
{
    GColumn* column = ColumnOf(columnID);
    if (!GUtils::Assert(column != nullptr, "GXDataTablePrinter", "GXDataTablePrinter::MakeSegmentText", __LINE__))
        return false;
    GDataSet* dataSet = DataSetOf(column);
    if (!GUtils::Assert(dataSet != nullptr, "GXDataTablePrinter", "GXDataTablePrinter::MakeSegmentText", __LINE__))
        return false;
    text.groupLabel = dataSet->GetName();
    text.columnName = column->GetName();
    text.units = column->GetParenthesizedUnits();
    text.cellTexts.clear();
    text.struckOut.clear();
    for (std::uint32_t row = segment.firstRow; row <= segment.lastRow; ++row)
    {
        text.cellTexts.push_back(column->GetValueString(row));
        // Kept at the same index as the cell's text, which is how DrawSegment pairs them.
        text.struckOut.push_back(column->GetCellState(row) == kStruckOut);
        // Incrementing the largest row number would wrap to 0 and the loop would never end. The
        // other loops over rows stop for the same reason.
        if (row == std::numeric_limits<std::uint32_t>::max())
            break;
    }
    text.x = x;
    text.width = width;
    return true;
}

double GXDataTablePrinter::MeasureSegmentWidth(std::int32_t columnID, std::uint32_t firstRow, std::uint32_t lastRow,
                                               double widthLimit)
{
    GColumn* column = ColumnOf(columnID);
    if (!column || firstRow > lastRow)
        return 0.0;
    double widest = 0.0;
    for (std::uint32_t row = firstRow; row <= lastRow; ++row)
    {
        widest = std::max(widest, TextWidth(mContext, mPrintFont, column->GetValueString(row) + L" "));
        // Once over the limit the result is the limit anyway, so the remaining rows need no
        // measuring.
        if (widthLimit > 0.0 && widest > widthLimit)
            break;
        if (row == std::numeric_limits<std::uint32_t>::max())
            break;
    }
    widest = std::max(widest, TextWidth(mContext, mPrintFont, column->GetDataSetName() + L"    "));
    if (!column->GetName().empty())
        widest = std::max(widest, TextWidth(mContext, mPrintFont, column->GetName() + L"    "));
    const std::wstring units = column->GetUnits();
    if (!units.empty())
        widest = std::max(widest, TextWidth(mContext, mPrintFont, units + L"    "));
    if (widthLimit > 0.0)
        widest = std::min(widest, widthLimit);
    return widest;
}

void GXDataTablePrinter::DrawRowNumbers(const SPrintSegment& segment, double& x, const GRealRect& page)
{
    GFontSpec font = mPrintFont;
    font.justification = 2;
    font.verticalJustification = 1;
    // Four rows down is where DrawSegment starts its cells; both must change together or the
    // numbers no longer line up with the values.
    double y = page.top + 4.0 * mRowHeight;
    for (std::uint32_t row = segment.firstRow; row <= segment.lastRow; ++row)
    {
        const GRealRect cell(x, y, x + mRowNumberWidth, y + mRowHeight);
        {
            GXStTextPen pen(mContext, font);
            // Rows count from 0 and are printed from 1. Widening before the addition keeps the
            // largest row number from wrapping to 0.
            pen.OSDrawInRect(std::to_wstring(static_cast<unsigned long long>(row) + 1), cell, page);
        }
        Outline(mContext, cell);
        y += mRowHeight;
        if (row == std::numeric_limits<std::uint32_t>::max())
            break;
    }
    x += mRowNumberWidth;
}

void GXDataTablePrinter::DrawSegment(const SSegmentText& text, const GRealRect& page)
{
    GFontSpec header = mPrintFont;
    header.styles.bold = true;
    header.justification = 1;
    header.verticalJustification = 1;
    // The first row stays empty, the second holds the data set's name, the third and fourth the
    // column's name and units. An empty label still uses up its row, so all columns stay level.
    double y = page.top + mRowHeight;
    if (!text.groupLabel.empty())
    {
        const GRealRect group(text.groupX, y, text.groupX + text.groupWidth, y + mRowHeight);
        {
            GXStTextPen pen(mContext, header);
            pen.OSDrawInRect(text.groupLabel, group, page);
        }
        Outline(mContext, group);
    }
    y += mRowHeight;
    {
        GXStTextPen pen(mContext, header);
        pen.OSDrawInRect(text.columnName, GRealRect(text.x, y, text.x + text.width, y + mRowHeight), page);
        if (!text.units.empty())
            pen.OSDrawInRect(text.units,
                             GRealRect(text.x, y + mRowHeight, text.x + text.width, y + 2.0 * mRowHeight), page);
    }
    Outline(mContext, GRealRect(text.x, y, text.x + text.width, y + 2.0 * mRowHeight));
    y += 2.0 * mRowHeight;

    GFontSpec cellFont = mPrintFont;
    cellFont.justification = 2;
    for (std::size_t row = 0; row < text.cellTexts.size(); ++row)
    {
        const GRealRect cell(text.x, y, text.x + text.width, y + mRowHeight);
        {
            GXStTextPen pen(mContext, cellFont);
            pen.OSDrawInRect(text.cellTexts[row], cell, page);
        }
        // The line through the cell goes on after the text, at half the row's height.
        if (row < text.struckOut.size() && text.struckOut[row])
        {
            GXStPen pen(mContext, GXColor::GetStandardColor(kBlack), 0.0, 1, GXColor(), 1);
            const double middle = y + mRowHeight / 2.0;
            pen.MoveTo(GRealPoint(text.x, middle));
            pen.LineTo(GRealPoint(text.x + text.width, middle));
        }
        y += mRowHeight;
        // A cell that starts beyond the bottom edge is not drawn.
        if (y > page.bottom)
            break;
    }
}
