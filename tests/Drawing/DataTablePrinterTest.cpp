// The data table printer: rows cut into blocks by the page's height, the
// blocks side by side or spread over pages by their width, the page count,
// the pages drawn in any order, and what each page shows (row numbers,
// headers, group labels, cells, struck-out cells). Pages are drawn at 72
// pixels per inch into a recording device (and once into an image).
#include "CPainterDC.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GStyledText.h"
#include "GUITable.h"
#include "GXDataTablePrinter.h"
#include "GXStTextPen.h"
#include "PageElementFixture.h"
#include "RecordingDC.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kPixelsPerInch = 72.0;

// A text as the device was asked to draw it: top-left in pixels.
struct SDrawnText
{
    std::string text;
    double x;
    double y;
    bool bold;
};

std::vector<SDrawnText> DrawnTexts(const RecordingDC& dc)
{
    std::vector<SDrawnText> texts;
    for (const std::string& call : dc.mCalls)
    {
        if (call.rfind("draw text \"", 0) != 0)
            continue;
        const std::size_t close = call.find('"', 11);
        SDrawnText drawn{call.substr(11, close - 11), 0, 0, call.find(" bold ", close) != std::string::npos};
        std::istringstream rest(call.substr(call.find(" at ") + 4));
        rest.imbue(std::locale::classic());
        double m11, m12, m21, m22;
        rest >> m11 >> m12 >> m21 >> m22 >> drawn.x >> drawn.y;
        texts.push_back(drawn);
    }
    return texts;
}

std::multiset<std::string> TextSet(const RecordingDC& dc)
{
    std::multiset<std::string> set;
    for (const SDrawnText& drawn : DrawnTexts(dc))
        set.insert(drawn.text);
    return set;
}

class DataTablePrinter : public PageElementFixture
{
protected:
    DataTablePrinter()
    {
        mTable = new GUITable(mPage);
        mTable->SetXBounds(GRealRect(1, 1, 4, 4));
        EXPECT_TRUE(mPage->InsertObject(mTable, 0, false));
        mContext.mDeviceContext = &mDC;
        // The print font's row height decides how many rows a page holds.
        GXDataTablePrinter measure(mTable);
        SetPage(8.0, 10.0);
        GXStTextPen pen(&mContext, measure.GetPrintFont());
        mRowHeight = pen.OSGetDrawAtPointExtent(L"55555y").y * 1.3;
    }
    ~DataTablePrinter() override { mContext.mDeviceContext = nullptr; }

    // The page from (0, 0), inches, at 72 pixels per inch.
    void SetPage(double width, double height)
    {
        mPageRect = GRealRect(0, 0, width, height);
        mContext.SetTransformation(mPageRect, GRealRect(0, 0, width * kPixelsPerInch, height * kPixelsPerInch));
    }
    // A page height with room for the rows (the printer keeps five for its
    // margin and headers).
    double HeightForRows(int rows) const { return (rows + 0.5) * mRowHeight; }

    // A data set with the columns (column c, row r: 1000 + 10 c + r) shown by
    // the table; no value looks like a row number.
    GDataSet* AddRun(const std::wstring& name, const std::vector<std::wstring>& columns, int rows,
                     const std::wstring& units = L"")
    {
        GDataSet* set = Brain().GetDataWorld()->CreateDataSet(name);
        std::vector<int> ids;
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            GColumn* column = set->CreateColumn(columns[c]);
            column->SetUnits(units);
            for (int r = 0; r < rows; ++r)
                column->AppendValue(1000.0 + 10.0 * c + r);
            ids.push_back(column->GetID());
        }
        mTable->AddColumns(ids, nullptr);
        return set;
    }
    GColumn* Column(std::size_t index) const
    {
        return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(mTable->GetColumnIDs().at(index)));
    }

    // What the page shows when the printer draws it as the next page of its job.
    std::vector<SDrawnText> Draw(GXDataTablePrinter& printer, std::uint32_t page)
    {
        mDC.mCalls.clear();
        printer.DrawPageInJob(page, &mContext, mPageRect);
        return DrawnTexts(mDC);
    }

    // The page drawn into an image, saved beside the test's other files.
    QImage Render(GXDataTablePrinter& printer, std::uint32_t page, const std::string& name)
    {
        QImage image(static_cast<int>(mPageRect.Width() * kPixelsPerInch),
                     static_cast<int>(mPageRect.Height() * kPixelsPerInch), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(&painter);
        mContext.mDeviceContext = &dc;
        printer.DrawPageInJob(page, &mContext, mPageRect);
        mContext.mDeviceContext = &mDC;
        painter.end();
        image.save(QString::fromStdString(std::string(::testing::TempDir()) + name));
        return image;
    }

    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    GUITable* mTable = nullptr;
    RecordingDC mDC;
    GXDrawingContext mContext{false};
    GRealRect mPageRect;
    double mRowHeight = 0.0;
};

TEST_F(DataTablePrinter, NarrowColumnsGoSideBySideOnOnePage)
{
    AddRun(L"Run 1", {L"X", L"Y", L"Z"}, 10);
    SetPage(8.0, HeightForRows(40));
    GXDataTablePrinter printer(mTable);
    EXPECT_EQ(1u, printer.GetNumberOfPages(&mContext, mPageRect));
    EXPECT_TRUE(printer.IsSideBySide());
    EXPECT_GE(printer.GetBlocksPerPage(), 2u);
    ASSERT_EQ(3u, printer.GetSegments().size());
    EXPECT_EQ(9u, printer.GetSegments()[0].lastRow);
    EXPECT_EQ(mTable->GetColumnIDs().back(), printer.GetLastColumnID());

    const std::multiset<std::string> drawn = [&] {
        Draw(printer, 1);
        return TextSet(mDC);
    }();
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(1u, drawn.count(std::to_string(row))) << row;
    for (const char* name : {"X", "Y", "Z", "Run 1", "1000", "1029"})
        EXPECT_EQ(1u, drawn.count(name)) << name;
    EXPECT_EQ(3u, printer.GetSegmentsOnLastPage());
    EXPECT_EQ(1u, printer.GetLastPageDrawn());

    Render(printer, 1, "table-print-narrow.png");
}

TEST_F(DataTablePrinter, RowsAreCutIntoBlocksByThePageHeight)
{
    AddRun(L"Run 1", {L"X"}, 100);
    SetPage(8.0, HeightForRows(40));
    GXDataTablePrinter printer(mTable);
    const std::uint32_t pages = printer.GetNumberOfPages(&mContext, mPageRect);
    const std::vector<SPrintSegment>& segments = printer.GetSegments();
    ASSERT_EQ(3u, segments.size());
    const std::uint32_t expected[3][2] = {{0, 35}, {36, 71}, {72, 99}};
    for (int block = 0; block < 3; ++block)
    {
        EXPECT_EQ(expected[block][0], segments[block].firstRow);
        EXPECT_EQ(expected[block][1], segments[block].lastRow);
    }
    // The blocks side by side show every row number once.
    std::multiset<std::string> drawn;
    for (std::uint32_t page = 1; page <= pages; ++page)
    {
        Draw(printer, page);
        const std::multiset<std::string> onPage = TextSet(mDC);
        drawn.insert(onPage.begin(), onPage.end());
    }
    for (int row = 1; row <= 100; ++row)
        EXPECT_EQ(1u, drawn.count(std::to_string(row))) << row;
    EXPECT_EQ(3u, drawn.count("X"));
}

TEST_F(DataTablePrinter, EachDataSetsColumnsGetTheirOwnCentredGroupLabel)
{
    AddRun(L"First run", {L"Time", L"Position"}, 5);
    AddRun(L"Second", {L"Time", L"Velocity"}, 5);
    SetPage(8.0, HeightForRows(40));
    GXDataTablePrinter printer(mTable);
    ASSERT_EQ(1u, printer.GetNumberOfPages(&mContext, mPageRect));
    const std::vector<SDrawnText> drawn = Draw(printer, 1);

    const std::vector<SPrintSegment>& segments = printer.GetSegments();
    const double left = printer.GetRowNumberWidth();
    const struct
    {
        const char* label;
        double groupX;
        double groupWidth;
    } groups[] = {
        {"First run", left, segments[0].width + segments[1].width},
        {"Second", left + segments[0].width + segments[1].width, segments[2].width + segments[3].width},
    };
    GFontSpec header = printer.GetPrintFont();
    header.styles.bold = true;
    for (const auto& group : groups)
    {
        SCOPED_TRACE(group.label);
        const auto found = std::find_if(drawn.begin(), drawn.end(),
                                        [&](const SDrawnText& text) { return text.text == group.label; });
        ASSERT_NE(drawn.end(), found);
        EXPECT_EQ(1, std::count_if(drawn.begin(), drawn.end(),
                                   [&](const SDrawnText& text) { return text.text == group.label; }));
        EXPECT_TRUE(found->bold);
        GXStTextPen pen(&mContext, header);
        const double width = pen.OSGetDrawAtPointExtent(std::wstring(group.label, group.label + std::strlen(group.label))).x;
        const double centre = (group.groupX + group.groupWidth / 2.0) * kPixelsPerInch;
        EXPECT_NEAR(centre, found->x + width * kPixelsPerInch / 2.0, 1.5);
        EXPECT_NEAR(mRowHeight * kPixelsPerInch, found->y, 8.0); // the label row under the empty top row
    }
    Render(printer, 1, "table-print-groups.png");
}

// Blocks wider than the page: every column is printed, on as many pages as
// the columns need, and no page holds more than its width (the row numbers
// that start each page included).
TEST_F(DataTablePrinter, AWideBlockTakesThePagesItsColumnsNeed)
{
    const struct
    {
        const char* what;
        int columns;
        int rows;
        // The page width from the row-number width r and the column width s.
        double (*pageWidth)(double r, double s);
        std::uint32_t pagesPerBlock;
    } cases[] = {
        // 2.5 page widths, three columns a page: 3, 3, 2.
        {"two and a half page widths", 8, 50, [](double r, double s) { return (r + 8 * s) / 2.5; }, 3},
        // 2.48 page widths counted as three pages, but only two columns fit a page.
        {"columns that leave each page part empty", 7, 10,
         [](double r, double s) { return std::max(r + 2 * s, (r + 7 * s) / 3) * 1.001; }, 4},
        // Three columns fill the page only without the row numbers.
        {"row numbers that take a column's room", 6, 10, [](double r, double s) { return r / 2 + 3 * s; }, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mTable->RemoveAllColumns();
        std::vector<std::wstring> names;
        for (int i = 1; i <= c.columns; ++i)
            names.push_back(L"Temperature sensor reading " + std::to_wstring(i));
        AddRun(L"Run", names, c.rows);

        SetPage(20.0, HeightForRows(40));
        GXDataTablePrinter measure(mTable);
        measure.GetNumberOfPages(&mContext, mPageRect);
        const double r = measure.GetRowNumberWidth();
        const double s = measure.GetSegments().at(0).width;
        ASSERT_LT(r, s / 3.0) << "the columns must be much wider than the row numbers";
        const double width = c.pageWidth(r, s);
        ASSERT_LT(s, width / 2.0);
        SetPage(width, HeightForRows(40));

        GXDataTablePrinter printer(mTable);
        const std::uint32_t pages = printer.GetNumberOfPages(&mContext, mPageRect);
        const std::uint32_t blocks = static_cast<std::uint32_t>(printer.GetSegments().size()) / c.columns;
        EXPECT_FALSE(printer.IsSideBySide());
        EXPECT_EQ(c.pagesPerBlock * blocks, pages);

        std::multiset<std::string> drawn;
        std::size_t taken = 0;
        for (std::uint32_t page = 1; page <= pages; ++page)
        {
            Draw(printer, page);
            const std::multiset<std::string> onPage = TextSet(mDC);
            drawn.insert(onPage.begin(), onPage.end());
            double used = printer.GetRowNumberWidth();
            for (std::uint32_t i = 0; i < printer.GetSegmentsOnLastPage(); ++i)
                used += printer.GetSegments().at(taken + i).width;
            taken += printer.GetSegmentsOnLastPage();
            EXPECT_LE(used, width + 1e-9) << "page " << page;
        }
        EXPECT_EQ(printer.GetSegments().size(), taken);
        for (const std::wstring& name : names)
            EXPECT_EQ(blocks, drawn.count(Narrow(name))) << Narrow(name);
        if (c.columns == 7)
            Render(printer, 1, "table-print-wide.png");
        Brain().GetDataWorld()->DeleteAllDataSets();
    }
}

TEST_F(DataTablePrinter, AStruckOutCellIsDrawnWithALineThroughIt)
{
    AddRun(L"Run 1", {L"X", L"Y"}, 5);
    Column(1)->SetCellState(2, 3);
    SetPage(8.0, HeightForRows(40));
    GXDataTablePrinter printer(mTable);
    ASSERT_EQ(1u, printer.GetNumberOfPages(&mContext, mPageRect));
    Draw(printer, 1);
    EXPECT_EQ(1u, TextSet(mDC).count("1012")); // the struck-out value still shows

    // Row 3 of the second column: its cell is the seventh row of the page.
    const SPrintSegment& segment = printer.GetSegments().at(1);
    const double x = printer.GetRowNumberWidth() + printer.GetSegments().at(0).width;
    const double middle = (6.0 * mRowHeight + mRowHeight / 2.0) * kPixelsPerInch;
    bool struck = false;
    for (const std::vector<GIntPoint>& line : mDC.Polylines(true))
        if (line.size() == 2 && std::abs(line[0].y - middle) <= 1.0 && std::abs(line[0].x - x * kPixelsPerInch) <= 1.0 &&
            std::abs(line[1].x - (x + segment.width) * kPixelsPerInch) <= 1.0)
            struck = true;
    EXPECT_TRUE(struck);
    EXPECT_EQ(1u, mDC.Polylines(true).size()); // no other cell is struck
    QImage image = Render(printer, 1, "table-print-struck.png");
    const QRgb onLine = image.pixel(static_cast<int>((x + segment.width * 0.05) * kPixelsPerInch), static_cast<int>(middle));
    EXPECT_LT(qGray(onLine), 100);
}

// Whatever pages were drawn or counted before, a page shows its own columns.
TEST_F(DataTablePrinter, APageShowsItsOwnContentInAnyOrder)
{
    std::vector<std::wstring> names;
    for (int i = 1; i <= 7; ++i)
        names.push_back(L"Temperature sensor reading " + std::to_wstring(i));
    AddRun(L"Run", names, 10);
    SetPage(20.0, HeightForRows(40));
    {
        GXDataTablePrinter measure(mTable);
        measure.GetNumberOfPages(&mContext, mPageRect);
        SetPage(measure.GetRowNumberWidth() + 2.5 * measure.GetSegments().at(0).width, HeightForRows(40));
    }
    // Each page's own texts, from a job drawn in order.
    std::vector<std::vector<std::string>> expected(1);
    {
        GXDataTablePrinter inOrder(mTable);
        const std::uint32_t pages = inOrder.GetNumberOfPages(&mContext, mPageRect);
        ASSERT_EQ(4u, pages);
        for (std::uint32_t page = 1; page <= pages; ++page)
        {
            std::vector<std::string> texts;
            for (const SDrawnText& drawn : Draw(inOrder, page))
                texts.push_back(drawn.text);
            expected.push_back(texts);
        }
    }
    const struct
    {
        const char* what;
        std::vector<int> steps; // a page to draw, or 0 for a page count
    } orders[] = {
        {"page 3 first", {3}},
        {"back to page 1", {2, 3, 1}},
        {"a page count between pages", {1, 0, 2}},
        {"the same page twice", {2, 2}},
        {"counted twice before the first page", {0, 0, 1, 2}},
    };
    for (const auto& order : orders)
    {
        SCOPED_TRACE(order.what);
        GXDataTablePrinter printer(mTable);
        printer.GetNumberOfPages(&mContext, mPageRect);
        for (int step : order.steps)
        {
            if (step == 0)
            {
                printer.GetNumberOfPages(&mContext, mPageRect);
                continue;
            }
            std::vector<std::string> texts;
            for (const SDrawnText& drawn : Draw(printer, static_cast<std::uint32_t>(step)))
                texts.push_back(drawn.text);
            EXPECT_EQ(expected.at(step), texts) << "page " << step;
        }
    }
}

TEST_F(DataTablePrinter, ATableWithoutColumnsOrRowsHasNoPages)
{
    SetPage(8.0, 10.0);
    {
        GXDataTablePrinter printer(mTable);
        EXPECT_EQ(0u, printer.GetNumberOfPages(&mContext, mPageRect));
        EXPECT_TRUE(Draw(printer, 1).empty());
    }
    AddRun(L"Empty", {L"X", L"Y"}, 0);
    GXDataTablePrinter printer(mTable);
    EXPECT_EQ(0u, printer.GetNumberOfPages(&mContext, mPageRect));
    EXPECT_TRUE(printer.GetSegments().empty());
    EXPECT_TRUE(Draw(printer, 1).empty());
}

// Five rows of every page go to the margin and the headers; a page with
// room for fewer still prints a row per block.
TEST_F(DataTablePrinter, APageTooLowForTheHeadersStillPrintsEveryRow)
{
    AddRun(L"Run 1", {L"X", L"Y"}, 12);
    for (double rows : {3.0, 0.5, 0.0})
    {
        SCOPED_TRACE(rows);
        SetPage(8.0, std::max(rows * mRowHeight, 0.01));
        GXDataTablePrinter printer(mTable);
        const std::uint32_t pages = printer.GetNumberOfPages(&mContext, mPageRect);
        ASSERT_EQ(24u, printer.GetSegments().size());
        EXPECT_EQ(printer.GetSegments()[2].firstRow, 1u);
        EXPECT_GE(pages, 1u);
        EXPECT_LE(pages, 12u);
    }
}

TEST_F(DataTablePrinter, ASegmentIsAsWideAsItsWidestText)
{
    GDataSet* set = AddRun(L"Data set with a long name", {L"X"}, 3, L"m");
    GColumn* column = Column(0);
    column->SetValue(1, 123456789.125);
    AddRun(L"R", {L"A column with a long name"}, 2, L"m");
    AddRun(L"R", {L"U"}, 2, L"units that are longer than all");
    SetPage(8.0, HeightForRows(40));
    GXDataTablePrinter printer(mTable);
    printer.GetNumberOfPages(&mContext, mPageRect);
    GXStTextPen pen(&mContext, printer.GetPrintFont());
    const auto width = [&](const std::wstring& text) { return pen.OSGetDrawAtPointExtent(text).x; };
    const std::vector<int> ids = mTable->GetColumnIDs();
    const struct
    {
        const char* what;
        int id;
        std::uint32_t first, last;
        double limit;
        double expected;
    } cases[] = {
        {"the data set's name", ids[0], 0, 0, 4.0, width(set->GetName() + L"    ")},
        {"a wide cell", ids[0], 0, 2, 4.0,
         std::max(width(column->GetValueString(1) + L" "), width(set->GetName() + L"    "))},
        {"the column's name", ids[1], 0, 1, 4.0, width(L"A column with a long name    ")},
        {"the units", ids[2], 0, 1, 4.0, width(L"units that are longer than all    ")},
        {"capped", ids[1], 0, 1, 0.3, 0.3},
        {"no column", 0, 0, 1, 4.0, 0.0},
        {"no rows", ids[0], 2, 1, 4.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, printer.MeasureSegmentWidth(c.id, c.first, c.last, c.limit), 1e-9) << c.what;
}
} // namespace
