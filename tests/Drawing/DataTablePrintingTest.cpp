// The data table's print-table command: when it asks about the number of
// sheets, which sheets it sends with which footers, what landscape chosen in
// the print dialog does, and that the page draws on the screen again
// afterwards in every case. The printer prints onto images.
#include "CWinTarn.h"
#include "GDrawing.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GXDataTablePrinter.h"
#include "ModalDialogs.h"
#include "PlatformPrinter.h"
#include "TableFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A printer of 100 pixels per inch whose printable part is 8 by 10.5 in
// (10.5 by 8 in landscape); each sheet is an image with room below the
// printable part for the footer. Its dialog answers as the test says.
class SheetPrinter : public PlatformPrinter
{
public:
    // Install returns the printer that was installed before. It is kept in mPrevious so the
    // destructor can put it back, and test printers can therefore be nested.
    SheetPrinter() : mPrevious(Install(this)) {}
    ~SheetPrinter() override
    {
        // The page geometry, scale and resolution are statics of GDrawing. They are set back here
        // because a later test would otherwise lay out with this printer's values.
        Install(mPrevious);
        GDrawing::SetDefaultPageGeometry();
        GDrawing::sPrinterScale = 72.0;
        GDrawing::sPrinterPixelsPerInch = 300.0;
    }
    bool ChoosePrinter() override
    {
        // The count lets a test tell a job declined at the question from one cancelled in the
        // dialog. The last page is copied at this moment, so SetPageRange has to be called before
        // the dialog opens for the test to see it.
        ++mDialogs;
        mOfferedLastPage = mLastPage;
        if (mChosenLandscape >= 0)
            mLandscape = mChosenLandscape == 1;
        return mChosen;
    }
    void SetPageRange(int lastPage) override { mLastPage = lastPage; }
    bool GetChosenPageRange(int& fromPage, int& toPage) override
    {
        // With mFrom left at 0 the answer is false, meaning no range was chosen, and the whole job
        // is expected: five sheets in the case 0 to 0.
        fromPage = mFrom;
        toPage = mTo;
        return mFrom > 0;
    }
    void SetLandscape(bool landscape) override { mLandscape = landscape; }
    bool IsLandscape() override { return mLandscape; }
    std::unique_ptr<CDC> CreateMeasuringDC() override
    {
        // The extents are the printable part in pixels: 8 by 10.5 inches at 100 per inch gives 800
        // by 1050, and the two swap in landscape.
        return mLandscape ? std::make_unique<RecordingDC>(100, 100, 1050, 800)
                          : std::make_unique<RecordingDC>(100, 100, 800, 1050);
    }
    QPainter* GetPainter() override { return mPainter.get(); }
    bool StartDoc(const std::wstring& name) override
    {
        mJob = name;
        return true;
    }
    bool StartPage() override
    {
        // The sheet is 50 pixels taller than the printable part in both orientations: 1100 against
        // 1050, or 850 against 800. The painter points at an image inside the vector, so EndPage
        // must drop it before the next sheet grows the vector and moves the images.
        mSheets.emplace_back(mLandscape ? 1050 : 800, mLandscape ? 850 : 1100, QImage::Format_RGB32);
        mSheets.back().fill(Qt::white);
        mPainter = std::make_unique<QPainter>(&mSheets.back());
        return true;
    }
    bool EndPage() override
    {
        mPainter.reset();
        return true;
    }
    void EndDoc() override { mPainter.reset(); }

    bool mChosen = true;
    int mChosenLandscape = -1; // -1 leaves the orientation as it was offered
    int mFrom = 0;
    int mTo = 0;
    int mDialogs = 0;
    int mOfferedLastPage = 0;
    std::wstring mJob;
    std::vector<QImage> mSheets;

private:
    PlatformPrinter* mPrevious;
    bool mLandscape = false;
    int mLastPage = 0;
    // Declared after mSheets, so it is destroyed first and never outlives the image it paints on.
    std::unique_ptr<QPainter> mPainter;
};

// A table whose sheet count the test sets, listing the sheets it is asked
// to draw, the footers it gives and the times it is laid out again.
class SheetTable : public GUITable
{
public:
    using GUITable::GUITable;
    std::uint32_t OSCountPrintPages(GXDataTablePrinter*, GXDrawingContext*, const GRealRect&) override
    {
        return mCount;
    }
    std::uint32_t XPrGetNumberOfPages(GXDrawingContext*, const GRealRect& page) override
    {
        // Each layout is recorded with its page rectangle, so a test can see both how often the
        // sheets were counted again and which way the page was turned.
        mLayouts.push_back(page);
        return mRecount;
    }
    void XPrDrawPage(std::uint32_t pageNumber, GXDrawingContext*, const GRealRect&) override
    {
        mDrawn.push_back(pageNumber);
    }
    std::wstring XPrGetFooterText(std::uint32_t pageNumber) override
    {
        // The request is noted before the real text is fetched from GUITable, so the list shows
        // which sheets had a footer and in what order.
        mFooters.push_back(pageNumber);
        return GUITable::XPrGetFooterText(pageNumber);
    }
    // mCount answers the count made before the question, and mRecount the one made after the
    // dialog. They differ only where a test changes the orientation.
    std::uint32_t mCount = 5;
    std::uint32_t mRecount = 5;
    std::vector<GRealRect> mLayouts;
    std::vector<std::uint32_t> mDrawn;
    std::vector<std::uint32_t> mFooters;
};

class TablePrinting : public TableFixture
{
protected:
    TablePrinting() : mContext(mPage->GetDrawingContext())
    {
        mApp->SetLandscapeChosen(false);
        mContext.mDeviceContext = &mScreenDC;
        // Taken after the screen device is attached and before anything prints, as the state
        // ExpectScreenContext compares with.
        mBefore = {mContext.mLogicalRect, mContext.mDeviceRect};
    }
    ~TablePrinting() override
    {
        mApp->SetLandscapeChosen(false);
        // The context belongs to the page, which outlives mScreenDC, a member of this class. It
        // must not keep a pointer to the device after that is gone.
        mContext.mDeviceContext = nullptr;
    }
    SheetTable* MakeSheetTable()
    {
        auto* table = new SheetTable(mPage);
        EXPECT_TRUE(mPage->InsertObject(table, 0, false));
        // Ten rows keep the table from being empty, since an empty table gives a message instead
        // of a job.
        AddRun(L"Run", {L"A"}, 10, table);
        return table;
    }
    void SetShowFooter(bool on) { Brain().GetPreferences()->mPrintOptions.mShowFooter = on; }
    // The page draws on the screen again as before.
    void ExpectScreenContext()
    {
        EXPECT_TRUE(mContext.mDrawBackgrounds);
        EXPECT_EQ(&mScreenDC, mContext.mDeviceContext);
        EXPECT_EQ(mBefore.first, mContext.mLogicalRect);
        EXPECT_EQ(mBefore.second, mContext.mDeviceRect);
    }

    CWinTarn* mApp = CWinTarn::GetApp();
    GXDrawingContext& mContext;
    RecordingDC mScreenDC;
    std::pair<GRealRect, GRealRect> mBefore;
    SheetPrinter mPrinter;
};

// Whether anything but white lies in the rectangle of the image.
bool Inked(const QImage& image, int left, int top, int right, int bottom)
{
    // The rectangle is clamped to the image, so a caller may name a band that runs past its edge;
    // right and bottom are excluded. The mask drops the alpha byte, leaving just the colour to
    // compare with white.
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                return true;
    return false;
}
} // namespace

TEST_F(TablePrinting, OneOrTwoSheetsPrintWithoutAskingAndMoreAskFirst)
{
    const struct
    {
        std::uint32_t sheets;
        bool answer;
        bool asked;
    } cases[] = {{1, false, false}, {2, false, false}, {3, false, true}, {12, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sheets);
        ScopedMessageBoxLog boxes({c.answer});
        // One or two sheets are confirmed even though the prepared answer is no, because the
        // question is never put. From three on, the result is the answer itself.
        EXPECT_EQ(c.answer || !c.asked, mTable->OSConfirmPrintPageCount(c.sheets));
        ASSERT_EQ(c.asked ? 1u : 0u, boxes.Texts().size());
        if (c.asked)
        {
            EXPECT_EQ(L"The table will print on " + std::to_wstring(c.sheets) + L" pages. Do you want to print it?",
                      boxes.Texts().front());
        }
    }
}

TEST_F(TablePrinting, AChosenRangeSendsJustItsSheetsWithTheirFooters)
{
    const struct
    {
        bool footer;
        int from, to;
        std::vector<std::uint32_t> sheets;
    } cases[] = {{true, 2, 3, {2, 3}}, {false, 2, 3, {2, 3}}, {true, 0, 0, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << (c.footer ? " with footers" : ""));
        // A new table for each case starts with empty lists, whereas the printer is shared and its
        // sheets have to be cleared by hand.
        SheetTable* table = MakeSheetTable();
        SetShowFooter(c.footer);
        mPrinter.mFrom = c.from;
        mPrinter.mTo = c.to;
        mPrinter.mSheets.clear();
        // Start at a row other than 0, so that the check for 0 after the job shows that printing
        // reset it.
        table->SetStartIndex(4);
        ScopedMessageBoxLog boxes({true});
        table->PrintTableData();
        EXPECT_EQ(1u, boxes.Questions()) << "five sheets ask first";
        EXPECT_EQ(5, mPrinter.mOfferedLastPage);
        EXPECT_EQ(c.sheets.size(), mPrinter.mSheets.size());
        EXPECT_EQ(c.sheets, table->mDrawn);
        EXPECT_EQ(c.footer ? c.sheets : std::vector<std::uint32_t>{}, table->mFooters);
        EXPECT_EQ(GApplicationBrain::GetApplicationName(), mPrinter.mJob);
        EXPECT_EQ(0, table->GetStartIndex());
        EXPECT_EQ(nullptr, table->GetTablePrinter());
        ExpectScreenContext();
    }
}

TEST_F(TablePrinting, AnotherOrientationChosenInTheDialogFlipsTheSettingAndLaysTheSheetsOutAgain)
{
    const struct
    {
        bool wasLandscape;
        int chosen;
        // The sheets drawn are the smaller of the two counts: 5 offered and 2 after turning gives
        // 1 and 2, while 5 offered and 7 after turning still gives 1 to 5.
        std::uint32_t recount;
        std::vector<std::uint32_t> sheets;
    } cases[] = {
        {false, 1, 2, {1, 2}}, // fewer sheets across: none goes out blank
        {true, 0, 7, {1, 2, 3, 4, 5}},
        {false, -1, 5, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.wasLandscape << " chose " << c.chosen);
        SheetTable* table = MakeSheetTable();
        table->mCount = 5;
        table->mRecount = c.recount;
        mApp->SetLandscapeChosen(c.wasLandscape);
        mPrinter.mChosenLandscape = c.chosen;
        mPrinter.mSheets.clear();
        ScopedMessageBoxLog boxes({true});
        table->PrintTableData();
        const bool landscape = c.chosen < 0 ? c.wasLandscape : c.chosen == 1;
        EXPECT_EQ(landscape, mApp->IsLandscapeChosen());
        // One layout is expected even in the case that leaves the orientation alone.
        ASSERT_EQ(1u, table->mLayouts.size());
        const GRealRect page = table->mLayouts.front();
        EXPECT_EQ(landscape, page.Width() > page.Height()) << "laid out on the sheet as turned";
        EXPECT_EQ(c.sheets, table->mDrawn);
        EXPECT_EQ(c.sheets.size(), mPrinter.mSheets.size());
        ExpectScreenContext();
    }
}

TEST_F(TablePrinting, NothingIsPrintedWhenCancelledDeclinedOrEmpty)
{
    SheetTable* table = MakeSheetTable();
    {
        mPrinter.mChosen = false;
        ScopedMessageBoxLog boxes({true});
        table->PrintTableData();
        // mDialogs is never reset, so the value 1 here must still be 1 after the two blocks below,
        // neither of which reaches the dialog.
        EXPECT_EQ(1, mPrinter.mDialogs);
        EXPECT_TRUE(mPrinter.mSheets.empty());
        ExpectScreenContext();
    }
    {
        mPrinter.mChosen = true;
        ScopedMessageBoxLog boxes({false});
        table->PrintTableData();
        EXPECT_EQ(1, mPrinter.mDialogs) << "declined before the dialog";
        EXPECT_TRUE(mPrinter.mSheets.empty());
        ExpectScreenContext();
    }
    {
        ScopedMessageBoxLog boxes;
        // mTable has had no columns added, so the message is the only box and no question follows.
        mTable->PrintTableData();
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NO_DATA_FOR_TABLE")}, boxes.Texts());
        EXPECT_EQ(1, mPrinter.mDialogs);
        ExpectScreenContext();
    }
}

TEST_F(TablePrinting, AWholeTablePrintsOnSheetsWithItsNumberedFooters)
{
    AddRun(L"Run 1", {L"Time", L"Position", L"Velocity"}, 150);
    SetShowFooter(true);
    ScopedMessageBoxLog boxes({true});
    mTable->PrintTableData();
    ASSERT_GE(mPrinter.mSheets.size(), 2u);
    ExpectScreenContext();
    const GRealRect page = GDrawing::sPrintablePageRect;
    // The page rectangle is in inches and the sheets have 100 pixels per inch. The footer band
    // checked below is therefore half an inch high, from 0.12 to 0.62 inch under the page.
    const int bottom = static_cast<int>(page.bottom * 100);
    for (std::size_t i = 0; i < mPrinter.mSheets.size(); ++i)
    {
        SCOPED_TRACE(i);
        const QImage& sheet = mPrinter.mSheets[i];
        if (const char* folder = std::getenv("DUNMAR_SAVE_SHEETS"))
            sheet.save(QString::fromUtf8(folder) + QString("/table-sheet-%1.png").arg(i + 1));
        EXPECT_TRUE(Inked(sheet, 0, 0, 800, 200)) << "the first rows";
        EXPECT_TRUE(Inked(sheet, 0, bottom + 12, 800, bottom + 62)) << "the footer band";
        EXPECT_FALSE(Inked(sheet, 0, bottom + 63, 800, sheet.height())) << "nothing below it";
    }
}
