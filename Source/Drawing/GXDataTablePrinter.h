// Lays out and draws a data table's columns as printed pages. The rows are
// cut into blocks that fit the page's height; each column of a block is a
// segment with its own width. Narrow blocks go side by side on a page, a
// block wider than the page is spread over several pages. One printer
// serves one print job.
#pragma once

#include "GFontSpec.h"
#include "GRealRect.h"
#include "SPrintSegment.h"
#include "SSegmentText.h"

#include <cstdint>
#include <vector>

class GUITable;
class GXDrawingContext;

class GXDataTablePrinter
{
public:
    explicit GXDataTablePrinter(GUITable* table);
    virtual ~GXDataTablePrinter() = default;
    GXDataTablePrinter(const GXDataTablePrinter&) = delete;
    GXDataTablePrinter& operator=(const GXDataTablePrinter&) = delete;

    // Lays the table out for the page; 0 for a table without columns or rows.
    std::uint32_t GetNumberOfPages(GXDrawingContext* context, const GRealRect& page);
    // Draws the page (from 1). Pages may come in any order, and after any
    // number of page counts: the segments of the pages before it are taken
    // first, without drawing, whenever the position does not stand right
    // after the page before.
    void DrawPageInJob(std::uint32_t pageNumber, GXDrawingContext* context, const GRealRect& page);

    void Preflight(GXDrawingContext* context, const GRealRect& page);
    // Takes the segments of the next page, drawing them when draw is set.
    void DrawPage(std::uint32_t pageNumber, bool draw);
    // The texts of the column's segment; false when the ID names no column
    // of a data set.
    bool MakeSegmentText(std::int32_t columnID, double width, const SPrintSegment& segment, double x,
                         SSegmentText& text);
    // The widest of the rows' texts (with a space), the data set's name, the
    // column's name and units (with four spaces each); a positive limit caps
    // it. 0 for an ID that names no column or an empty range.
    double MeasureSegmentWidth(std::int32_t columnID, std::uint32_t firstRow, std::uint32_t lastRow,
                               double widthLimit);
    // The numbers of the segment's rows at x, which moves past them.
    void DrawRowNumbers(const SPrintSegment& segment, double& x, const GRealRect& page);
    void DrawSegment(const SSegmentText& text, const GRealRect& page);

    // --- The layout, for the print command and tests ---
    const std::vector<SPrintSegment>& GetSegments() const { return mSegments; }
    double GetRowNumberWidth() const { return mRowNumberWidth; }
    double GetRowHeight() const { return mRowHeight; }
    bool IsSideBySide() const { return mSideBySide; }
    std::uint32_t GetBlocksPerPage() const { return mBlocksPerPage; }
    double GetBlockWidth() const { return mBlockWidth; }
    std::int32_t GetLastColumnID() const { return mLastColumnID; }
    std::uint32_t GetPageCount() const { return mPageCount; }
    std::uint32_t GetSegmentsOnLastPage() const { return mSegmentsOnLastPage; }
    std::uint32_t GetLastPageDrawn() const { return mLastPageDrawn; }
    const GFontSpec& GetPrintFont() const { return mPrintFont; }

private:
    // The segment ends its row block.
    bool EndsBlock(std::size_t index) const;
    // How many segments from the index fill one page: at least one, never
    // past the end of a block unless blocks go side by side.
    std::size_t CollectPage(std::size_t first) const;

    GUITable* mTable;
    std::vector<SPrintSegment> mSegments;
    double mRowNumberWidth = 0.0;
    bool mSideBySide = false;
    std::uint32_t mColumnCount = 0;
    std::uint32_t mBlocksPerPage = 0;
    double mBlockWidth = 0.0;
    std::int32_t mLastColumnID = 0;
    std::uint32_t mPageCount = 0;
    std::uint32_t mSegmentsConsumed = 0;
    std::uint32_t mSegmentsOnLastPage = 0;
    std::uint32_t mLastPageDrawn = 0;
    // The page the segment position stands after: 0 after a layout.
    std::uint32_t mPositionPage = 0;
    double mRowHeight = 0.0;
    GXDrawingContext* mContext = nullptr;
    GRealRect mPage;
    GFontSpec mPrintFont;
};
