// The page: its defaults, showing and hiding it, its section of the document
// file (settings, the replay window's place, the page objects, page groups)
// and the page-object factory.
#include "DocumentFixture.h"

#include "DialogDoubles.h"
#include "GDrawing.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// The fixture for page tests. It keeps the one replay window a test may need and puts back the
// static screen rectangle that a test may change.
class Pages : public DocumentFixture
{
protected:
    ~Pages() override
    {
        // The screen rectangle is static and would otherwise carry over into later tests.
        GDrawing::sScreenRect = mScreen;
        // The window goes while the main window it was built with still exists, since the base
        // fixture is destroyed after this body.
        mReplayWindow.reset();
    }

    // A page of the document, not in its list.
    std::unique_ptr<GPage> NewPage() { return std::unique_ptr<GPage>(Document().CreatePage()); }

    // A page object of the type made by the factory and put on the page at
    // the front.
    static GUIObject* AddObject(GPage& page, int type, const GRealRect& bounds)
    {
        // The type must be one the factory makes as a page object, 70 to 94. The factory only sets
        // the parent; the insertion below is what puts the object on the page.
        auto* object = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(type, &page));
        EXPECT_NE(nullptr, object) << type;
        object->SetXBounds(bounds);
        page.InsertObject(object, 0, false);
        return object;
    }

    // The types come in child order, so comparing two of these lists checks the order of the
    // objects as well as their kinds.
    static Ids TypesOf(const GPage& page)
    {
        Ids types;
        for (int i = 0; i < page.GetChildCount(); ++i)
            types.push_back(page.GetChildPtrFromIndex(i)->GetType());
        return types;
    }

    // The result is null for a child that is no GUIObject. The index must be within the child
    // count.
    static GUIObject* ObjectAt(const GPage& page, int index)
    {
        return dynamic_cast<GUIObject*>(page.GetChildPtrFromIndex(index));
    }

    // The replay window (object 9), placed at the rectangle.
    PlacedReplayWindow& ReplayWindowAt(const GIntRect& rect)
    {
        // The fixture owns the window, so the returned reference holds until the test ends or
        // another call replaces the window.
        mReplayWindow = std::make_unique<PlacedReplayWindow>(mBrain.GetMainWindow());
        mReplayWindow->mBounds = rect;
        return *mReplayWindow;
    }

    std::unique_ptr<PlacedReplayWindow> mReplayWindow;
    // Copied when the fixture is built, before a test body can assign the static rectangle.
    const GIntRect mScreen = GDrawing::sScreenRect;
};

// Every page-object type code with its class and element.
const struct
{
    // The codes run from 70 to 94 without a gap and in rising order. The recompute test reads the
    // elements in this order and expects its messages in the same one, so a new row must keep it.
    int type;
    const char* className;
    // The name is stored without angle brackets; the tests add them for opening and closing tags.
    const wchar_t* element;
} kPageObjects[] = {
    {70, "GUIGraphCartesian", L"PageGraphCartesian"},
    {71, "GUIGraphHistogram", L"PageGraphHistogram"},
    {72, "GUIGraphFFT", L"PageGraphFFT"},
    {73, "GUITable", L"PageTable"},
    {74, "GUIQuickTimeMovie", L"PageMovie"},
    {75, "GUIQuickTimePicture", L"PagePicture"},
    {76, "GUIDigitalMeter", L"PageMeter"},
    {77, "GUIThermometer", L"PageThermometer"},
    {78, "GUIGauge", L"PageGauge"},
    {79, "GUIAnimatedMeter", L"PageAnimatedMeter"},
    {80, "GUITextEdit", L"PageText"},
    {81, "GUITextAnnotation", L"PageTextAnnotation"},
    {82, "GUIRect", L"PageRectangle"},
    {83, "GUIOval", L"PageOval"},
    {84, "GUIHelperPointsTangent", L"PageHelperPointsTangent"},
    {85, "GUIHelperDataIntegral", L"PageHelperDataIntegral"},
    {86, "GUIHelperDataGCPeakIntegral", L"PageHelperDataGCPeakIntegral"},
    {87, "GUIHelperDataInterpCalc", L"PageHelperDataInterpCalc"},
    {88, "GUIHelperDataStatistics", L"PageHelperDataStatistics"},
    {89, "GUIHelperDataCurveFit", L"PageHelperDataCurveFit"},
    {90, "GUIHelperLegend", L"PageHelperLegend"},
    {91, "GUIHelperPhotoDistance", L"PageHelperPhotoDistance"},
    {92, "GUIHelperGCPeakIntegralSummary", L"PageHelperGCPeakIntegralSummary"},
    {93, "GUIArrowhead", L"PageArrowhead"},
    {94, "GUIConstant", L"PageConstant"},
};
} // namespace

TEST_F(Pages, ANewPageHasTheDefaultSettingsAndIsNotShown)
{
    GPage page(&Document());
    EXPECT_EQ(L"", page.GetPageTitle());
    EXPECT_EQ(L"", page.GetPageInfo());
    EXPECT_FALSE(page.GetDisplayPageInfo());
    EXPECT_FALSE(page.HasGraphPaper());
    // 0.25 is exact in binary, as are the 0.5 and 0.125 used elsewhere, so comparing for equality
    // is sound.
    EXPECT_EQ(0.25, page.GetGraphPaperSpacing());
    const GXColor color = page.GetPageColor();
    EXPECT_EQ(29, color.standardIndex);
    // The channels are compared as one list, so a failure prints all three together.
    EXPECT_EQ((std::vector<int>{0xCCCC, 0xCCCC, 0xFFFF}),
              (std::vector<int>{color.red, color.green, color.blue}));
    const GXColor lines = page.GetGraphPaperLineColor();
    EXPECT_EQ(30, lines.standardIndex);
    EXPECT_EQ((std::vector<int>{0x8484, 0x7070, 0xFFFF}),
              (std::vector<int>{lines.red, lines.green, lines.blue}));
    EXPECT_EQ(GRealPoint(1.0, 1.0), page.GetNextObjectPosition());
    EXPECT_FALSE(page.IsVisible());
    EXPECT_FALSE(page.GetPredictionMode());
    EXPECT_TRUE(page.IsPageInfoPending());
    EXPECT_FALSE(page.IsReplayWindowShown());
    EXPECT_EQ(GIntRect(), page.GetReplayWindowRect());
    EXPECT_EQ(GDrawing::GetUsableScreenRect(), page.GetXBounds());
    EXPECT_EQ(100, page.GetRepaintTimer().GetInterval());
    // Both timers have their interval from the start but do not run. The repaint timer is started
    // by ShowPage and stopped by HidePage.
    EXPECT_EQ(GQZTTimer::kStopped, page.GetRepaintTimer().GetState());
    EXPECT_EQ(500, page.GetTooltipTimer().GetInterval());
    EXPECT_EQ(GQZTTimer::kStopped, page.GetTooltipTimer().GetState());
    EXPECT_TRUE(page.OSHasWindow()) << "the main view holds the page's window";
    EXPECT_EQ(1, page.GetBroadcastCount());

    // The settings record: the page number is the dialog's alone.
    SPageSettings settings = page.GetPageSettings();
    EXPECT_EQ(0, settings.pageNumber);
    settings.title = L"Forces";
    // The number is put into the record on purpose: SetPageSettings takes the title and spacing
    // but drops the 4, and the next record reads 0 again.
    settings.pageNumber = 4;
    settings.graphPaperSpacing = 0.5;
    page.SetPageSettings(settings);
    EXPECT_EQ(L"Forces", page.GetPageTitle());
    EXPECT_EQ(0.5, page.GetGraphPaperSpacing());
    EXPECT_EQ(0, page.GetPageSettings().pageNumber);
}

TEST_F(Pages, ShowingOffersThePageInformationOnceAndHidingRestoresTables)
{
    std::unique_ptr<GPage> page = NewPage();
    // A table that notes in mRestoreFlags each request to restore it, which makes the effect of
    // HidePage visible.
    auto* table = new RecordingTable(page.get());
    page->InsertObject(table, 0, false);
    GUIObject* oval = AddObject(*page, 83, GRealRect(1, 1, 2, 2));
    SPageSettings settings = page->GetPageSettings();
    settings.displayPageInfo = true;
    settings.pageInfo = L"Read me first";
    page->SetPageSettings(settings);
    std::vector<std::wstring> shown;
    // The dialog function is replaced while this object lives, so no real dialog opens. The lambda
    // fills shown by reference, which is why shown is declared first and outlives it.
    ScopedDialogDouble dialog(&GDialogs::DoPageShowInfoDlg,
                              [&](std::wstring* text)
                              {
                                  shown.push_back(*text);
                                  return true;
                              });

    // The flag is cleared by hand, so finding it set afterwards proves that ShowPage set it and
    // not the making of the oval.
    oval->SetContentDirty(false);
    page->ShowPage();
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(GQZTTimer::kRunning, page->GetRepaintTimer().GetState());
    EXPECT_EQ(std::vector<std::wstring>{L"Read me first"}, shown);
    EXPECT_FALSE(page->IsPageInfoPending());
    EXPECT_TRUE(oval->IsContentDirty()) << "every object is drawn anew";
    EXPECT_TRUE(page->IsRedrawPending());

    page->HidePage();
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(GQZTTimer::kStopped, page->GetRepaintTimer().GetState());
    // The list holds exactly one entry after a show and a hide, so hiding asks once and showing
    // does not ask at all.
    EXPECT_EQ(std::vector<bool>{false}, table->mRestoreFlags) << "tables leave their maximised state";

    page->ShowPage();
    // The first show cleared the pending flag and hiding did not set it again, so the count of
    // calls stays at 1.
    EXPECT_EQ(1, dialog.Calls()) << "the information is offered the first time only";
}

TEST_F(Pages, ChangingTheBoundsTellsWhetherAnythingChanged)
{
    std::unique_ptr<GPage> page = NewPage();
    const GRealRect bounds = page->GetXBounds();
    // Setting the bounds the page already has is reported as no change; the different rectangle
    // below gives true and is stored.
    EXPECT_FALSE(page->ChangePageBounds(bounds));
    EXPECT_TRUE(page->ChangePageBounds(GRealRect(0, 0, 8, 6)));
    EXPECT_EQ(GRealRect(0, 0, 8, 6), page->GetXBounds());
}

TEST_F(Pages, MessagesForAnIDReachThePageOrItsObject)
{
    std::unique_ptr<GPage> page = NewPage();
    auto* table = new RecordingTable(page.get());
    page->InsertObject(table, 0, false);
    std::vector<int> ids;
    // The page passes the message on to the child with that ID. The table has recorded nothing
    // else, so its insertion sent it no message either.
    page->MessageForID(table->GetID(), 1234, nullptr);
    EXPECT_EQ(Ids{1234}, table->mMessages);
    EXPECT_EQ(0, page->MessageForID(987654, 440, &ids)) << "no such object";
    // An ID that is the page's own is answered as well: the result is 0 and the list passed in
    // stays empty.
    EXPECT_EQ(0, page->MessageForID(page->GetID(), 440, &ids));
    EXPECT_TRUE(ids.empty());
    // An ID of 0 and an ID that belongs to no object are both refused.
    EXPECT_FALSE(page->AcceptsDragKindForID(0, 2, nullptr));
    EXPECT_FALSE(page->AcceptsDragKindForID(987654, 2, nullptr));
}

TEST_F(Pages, AWrittenPageReadsBackWithEverySettingAndItsObjectsInOrder)
{
    std::unique_ptr<GPage> page = NewPage();
    SPageSettings settings;
    // The title holds characters that XML reserves and a piece that already looks like a character
    // reference. It must come back letter for letter, so the ampersand of &#38; has to be escaped
    // as well.
    settings.title = L"Cart <A> & \"B\" &#38;";
    // The page color is a custom one and the line color below a standard one, so the round trip
    // covers both kinds.
    settings.pageColor = GXColor(0x1234, 0x5678, 0x9ABC, 0xFFFF, GXColor::kCustomColor);
    settings.displayPageInfo = true;
    settings.pageInfo = L"Line one\r\nLine two <b>";
    settings.graphPaper = true;
    settings.graphPaperSpacing = 0.125;
    settings.graphPaperLineColor = GXColor::GetStandardColor(3);
    page->SetPageSettings(settings);
    page->SetReplayWindowPosition(true, GIntRect(10, 20, 310, 220));
    // Each object is moved by a tenth from the one before: index 3 runs from 0.3 to 2.55. The
    // different bounds reveal an object that came back in another's place.
    for (size_t i = 0; i < std::size(kPageObjects); ++i)
        AddObject(*page, kPageObjects[i].type, GRealRect(0.1 * double(i), 0.5, 0.1 * double(i) + 2.25, 1.75));
    const std::wstring text = Written(*page);
    for (const auto& object : kPageObjects)
        EXPECT_NE(std::wstring::npos, text.find(L"<" + std::wstring(object.element) + L">")) << object.type;

    Document().ClearCurrentFile();
    GPage* read = nullptr;
    {
        // The decimal comma holds only while reading. The text was written before it, so a spacing
        // of 0.125 must be understood with its point whatever the user prefers.
        ScopedCommaUser comma(*mBrain.GetPreferences());
        read = ReadPage(text);
    }
    const SPageSettings back = read->GetPageSettings();
    EXPECT_EQ(settings.title, back.title);
    EXPECT_EQ(settings.pageColor, back.pageColor);
    EXPECT_TRUE(back.displayPageInfo);
    EXPECT_EQ(settings.pageInfo, back.pageInfo);
    EXPECT_TRUE(back.graphPaper);
    EXPECT_EQ(0.125, back.graphPaperSpacing);
    EXPECT_EQ(settings.graphPaperLineColor, back.graphPaperLineColor);
    EXPECT_TRUE(read->IsReplayWindowShown());
    EXPECT_EQ(GIntRect(10, 20, 310, 220), read->GetReplayWindowRect());

    // This must stop the test when it fails, because the loop below uses one index for both pages.
    ASSERT_EQ(TypesOf(*page), TypesOf(*read));
    for (int i = 0; i < read->GetChildCount(); ++i)
    {
        SCOPED_TRACE(read->GetChildPtrFromIndex(i)->GetType());
        EXPECT_EQ(ObjectAt(*page, i)->GetXBounds(), ObjectAt(*read, i)->GetXBounds());
        // The parent has to be the page that was read, not the one that was written.
        EXPECT_EQ(read, ObjectAt(*read, i)->GetParent());
    }
    EXPECT_FALSE(read->IsArrangePending()) << "every object had its bounds";
}

TEST_F(Pages, APageWithWritingOffWritesNothing)
{
    std::unique_ptr<GPage> page = NewPage();
    AddObject(*page, 73, GRealRect(1, 1, 3, 2));
    page->SetWriteOn(false);
    // Nothing at all is written, not even an empty page element.
    EXPECT_EQ(L"", Written(*page));
    bool on = true;
    // Message 37 takes the address of a bool and switches writing through it, so the test turns it
    // on again without calling SetWriteOn.
    page->Message(37, &on);
    EXPECT_NE(L"", Written(*page));
}

TEST_F(Pages, TagsReadAsTheFileFormatSays)
{
    // A spacing of 0 becomes 0.25 only if graph paper is already on when the spacing tag is read;
    // with the tags the other way round the 0 stays. For the page information flag 1 is true,
    // while 2 and the word true are false. A lone line feed and a carriage return reference both
    // become a full line end, and an unknown tag is passed over with its content.
    const struct
    {
        const wchar_t* content;
        // Each case brings its own lambda, and std::function gives these different types one
        // common type for the table.
        std::function<void(const GPage&)> check;
    } cases[] = {
        {L"<PageGraphPaper>1 </PageGraphPaper><PageGraphPaperLineSpacing>0 </PageGraphPaperLineSpacing>",
         [](const GPage& page) { EXPECT_EQ(0.25, page.GetGraphPaperSpacing()); }},
        {L"<PageGraphPaper>0 </PageGraphPaper><PageGraphPaperLineSpacing>0 </PageGraphPaperLineSpacing>",
         [](const GPage& page) { EXPECT_EQ(0.0, page.GetGraphPaperSpacing()); }},
        {L"<PageGraphPaperLineSpacing>0 </PageGraphPaperLineSpacing><PageGraphPaper>1 </PageGraphPaper>",
         [](const GPage& page) { EXPECT_EQ(0.0, page.GetGraphPaperSpacing()) << "graph paper came later"; }},
        {L"<PageDisplayPageInfo>2 </PageDisplayPageInfo>",
         [](const GPage& page) { EXPECT_FALSE(page.GetDisplayPageInfo()); }},
        {L"<PageDisplayPageInfo>true</PageDisplayPageInfo>",
         [](const GPage& page) { EXPECT_FALSE(page.GetDisplayPageInfo()); }},
        {L"<PageDisplayPageInfo>1 </PageDisplayPageInfo>",
         [](const GPage& page) { EXPECT_TRUE(page.GetDisplayPageInfo()); }},
        {L"<PageGraphPaper>1.0</PageGraphPaper>",
         [](const GPage& page) { EXPECT_TRUE(page.HasGraphPaper()); }},
        {L"<PagePageInfo>one\ntwo&#13;three</PagePageInfo>",
         [](const GPage& page) { EXPECT_EQ(L"one\r\ntwo\r\nthree", page.GetPageInfo()); }},
        {L"<NoSuchTag>x</NoSuchTag><PageTitle>After</PageTitle>",
         [](const GPage& page) { EXPECT_EQ(L"After", page.GetPageTitle()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.content);
        GPage* page = ReadPage(L"<Page>" + std::wstring(c.content) + L"</Page>");
        // The check gets only the page just read, so no case depends on the result of an earlier
        // one.
        c.check(*page);
    }
}

TEST_F(Pages, TheReplayPlaceIsScaledToThisScreenAndKeptWithinRange)
{
    // Rectangles here count to the last pixel, so 2047 by 1535 stands for a screen of 2048 by
    // 1536. The destructor puts the real rectangle back.
    GDrawing::sScreenRect = GIntRect(0, 0, 2047, 1535);
    const struct
    {
        // The screen on which the file was written. Its size against the present screen gives the
        // factor for the corner: 512 * 2047 / 1023 is about 1024.5 and is expected as 1024. The
        // size is added unscaled, so 300 wide ends at 1324.
        GIntRect written;
        const wchar_t* content;
        // The first number of the content. Only 1 means shown; the case with 2 reads as hidden.
        bool shown;
        // Sizes are limited with their sign kept. From 2147483647 to -2147483648 the width is far
        // below zero and becomes -2047, hence INT_MAX - 2047. From -2000000000 to 2000000000 the
        // height would not fit an int and becomes 1535. In the last case a screen of -1 turns the
        // corner positive, and adding a size to INT_MAX stays at INT_MAX.
        GIntRect read;
    } cases[] = {
        // 1024 by 768 pixels count as 1023 by 767: the size is kept.
        {GIntRect(0, 0, 1023, 767), L"1 512 384 812 584", true, GIntRect(1024, 768, 1324, 968)},
        // Written on this screen: as written.
        {GIntRect(0, 0, 2047, 1535), L"0 512 384 812 584", false, GIntRect(512, 384, 812, 584)},
        // No recorded screen: unscaled.
        {GIntRect(0, 0, 0, 767), L"2 512 384 812 584", false, GIntRect(512, 384, 812, 584)},
        // Missing numbers are 0.
        {GIntRect(), L"1 5 6", true, GIntRect(5, 6, 0, 0)},
        {GIntRect(), L"", false, GIntRect()},
        // Numbers a file may hold stay within range, and no size is larger
        // than this screen.
        {GIntRect(0, 0, 1, 1), L"1 2147483647 -2147483648 -2147483648 2147483647", true,
         GIntRect(INT_MAX, INT_MIN, INT_MAX - 2047, INT_MIN + 1535)},
        {GIntRect(0, 0, 1, 1), L"1 99999999999 -99999999999 0 0", true,
         GIntRect(INT_MAX, INT_MIN, INT_MAX - 2047, INT_MIN + 1535)},
        {GIntRect(0, 0, 2047, 1535), L"1 0 -2000000000 0 2000000000", true,
         GIntRect(0, -2000000000, 0, -2000000000 + 1535)},
        {GIntRect(0, 0, -1, -1), L"1 -2147483648 -2147483648 0 0", true,
         GIntRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.content);
        // The file's screen must be set before the page is read, since the place is scaled during
        // reading.
        Document().SetFileScreenRect(c.written);
        GPage* page = ReadPage(L"<Page><PageReplayWindowPosition>" + std::wstring(c.content) +
                               L"</PageReplayWindowPosition></Page>");
        EXPECT_EQ(c.shown, page->IsReplayWindowShown());
        EXPECT_EQ(c.read, page->GetReplayWindowRect());
    }
}

TEST_F(Pages, OnlyTheFirstPageOfAFileMovesTheReplayWindow)
{
    // The window starts at a place that neither page names, so a move can be told from standing
    // still.
    PlacedReplayWindow& window = ReplayWindowAt(GIntRect(1, 1, 101, 51));
    // Clearing the current file makes the next page read count as the first of a file. It is not
    // repeated before the second read, which is therefore a later page.
    Document().ClearCurrentFile();
    ReadPage(L"<Page><PageReplayWindowPosition>1 40 50 240 150</PageReplayWindowPosition></Page>");
    EXPECT_EQ(GIntRect(40, 50, 240, 150), window.mBounds);
    ReadPage(L"<Page><PageReplayWindowPosition>1 7 8 9 10</PageReplayWindowPosition></Page>");
    EXPECT_EQ(GIntRect(40, 50, 240, 150), window.mBounds) << "a later page only keeps its place";
}

TEST_F(Pages, APlaceNeverRecordedIsWrittenAsTheReplayWindowsPresentOne)
{
    std::unique_ptr<GPage> page = NewPage();
    EXPECT_NE(std::wstring::npos,
              Written(*page).find(L"<PageReplayWindowPosition>0 0 0 0 0</PageReplayWindowPosition>"))
        << "no replay window: zeros";
    // From here on there is a window to ask, and its rectangle is written in place of the zeros.
    // The leading flag stays 0 because the page itself has recorded nothing.
    ReplayWindowAt(GIntRect(5, 6, 7, 8));
    EXPECT_NE(std::wstring::npos,
              Written(*page).find(L"<PageReplayWindowPosition>0 5 6 7 8</PageReplayWindowPosition>"));
    // Writing only borrows the window's place. If it were stored in the page, later writes would
    // no longer follow the window.
    EXPECT_EQ(GIntRect(), page->GetReplayWindowRect()) << "the page's own place stays unrecorded";
    // Once the page has a place of its own, that one is written, although the window still stands
    // at 5 6 7 8.
    page->SetReplayWindowPosition(true, GIntRect(1, 2, 3, 4));
    EXPECT_NE(std::wstring::npos,
              Written(*page).find(L"<PageReplayWindowPosition>1 1 2 3 4</PageReplayWindowPosition>"));
}

TEST_F(Pages, PageGroupsLinkOnlyTheGraphsOfTheirOwnGroup)
{
    // By child index, 0 stands before the groups, 1 and 2 form the first group, and 3 to 6 form
    // the second with a table at 4.
    GPage* page = ReadPage(L"<Page>"
                           L"<PageGraphCartesian></PageGraphCartesian>"
                           L"<PageGroup><PageGraphCartesian></PageGraphCartesian>"
                           L"<PageGraphCartesian></PageGraphCartesian></PageGroup>"
                           L"<PageGroup><PageGraphCartesian></PageGraphCartesian><PageTable></PageTable>"
                           L"<PageGraphCartesian></PageGraphCartesian>"
                           L"<PageGraphCartesian></PageGraphCartesian></PageGroup>"
                           L"<PageTitle>After the groups</PageTitle>"
                           L"</Page>");
    // The groups leave no object of their own; their members become direct children of the page in
    // reading order. The assertion guards the fixed indexes used below.
    ASSERT_EQ((Ids{70, 70, 70, 70, 73, 70, 70}), TypesOf(*page));
    auto links = [&](int index) { return ObjectAt(*page, index)->GetXLinkIDs(); };
    // The IDs are taken from the objects read, since no ID stands in the text.
    auto id = [&](int index) { return ObjectAt(*page, index)->GetID(); };
    EXPECT_TRUE(links(0).empty()) << "a graph before any group is not linked";
    EXPECT_EQ(Ids{id(2)}, links(1));
    EXPECT_EQ(Ids{id(1)}, links(2));
    // A graph lists the others of its group in page order and leaves itself out, so 3 names 5 and
    // 6 while 5 names 3 and 6.
    EXPECT_EQ((Ids{id(5), id(6)}), links(3));
    EXPECT_EQ((Ids{id(3), id(6)}), links(5));
    EXPECT_EQ((Ids{id(3), id(5)}), links(6));
    // The table is inside the group but takes no part in the linking, and no graph names it
    // either.
    EXPECT_TRUE(links(4).empty());
    EXPECT_TRUE(ObjectAt(*page, 1)->IsBroadcastTarget(id(2))) << "linked graphs hear each other";
    EXPECT_EQ(L"After the groups", page->GetPageTitle());
}

TEST_F(Pages, AnObjectReadWithoutBoundsTakesItsDefaultSizeAtTheCorner)
{
    // First a page whose only object has bounds, to show that such a page does not ask to be
    // arranged.
    GPage* page = ReadPage(L"<Page><PageTable><Bounds>1 2 4 3 </Bounds></PageTable></Page>");
    EXPECT_EQ(GRealRect(1, 2, 4, 3), ObjectAt(*page, 0)->GetXBounds());
    EXPECT_FALSE(page->IsArrangePending());

    // The oval has no bounds element and the gauge has one of four zeros; both count as having
    // none. The table between them and the corner keeps its place, and one object without bounds
    // is enough to have the page arranged.
    page = ReadPage(L"<Page><PageTable><Bounds>1 2 4 3 </Bounds></PageTable><PageOval></PageOval>"
                    L"<PageGauge><Bounds>0 0 0 0 </Bounds></PageGauge></Page>");
    EXPECT_EQ(GRealRect(1, 2, 4, 3), ObjectAt(*page, 0)->GetXBounds());
    EXPECT_EQ(GRealRect(0, 0, 2, 1), ObjectAt(*page, 1)->GetXBounds());
    double w = 0;
    double h = 0;
    // The expected size is asked from the gauge itself, so this check does not depend on its
    // numbers.
    ObjectAt(*page, 2)->GetDefaultSize(w, h);
    EXPECT_EQ(GRealRect(0, 0, w, h), ObjectAt(*page, 2)->GetXBounds()) << "the gauge's own default size";
    EXPECT_TRUE(page->IsArrangePending()) << "the page is arranged anew";

    // Bounds of no width or height that are not all zero were saved so (a
    // paste scaled to nothing): they read back as themselves.
    page = ReadPage(L"<Page><PageRectangle><Bounds>1.1e-99 1.1e-99 1.1e-99 1.1e-99 </Bounds></PageRectangle>"
                    L"<PageOval><Bounds>1 2 1 3 </Bounds></PageOval></Page>");
    // These edges are tiny but not zero, so they do not count as missing bounds and get no default
    // size.
    EXPECT_EQ(GRealRect(1.1e-99, 1.1e-99, 1.1e-99, 1.1e-99), ObjectAt(*page, 0)->GetXBounds());
    EXPECT_EQ(GRealRect(1, 2, 1, 3), ObjectAt(*page, 1)->GetXBounds());
}

TEST_F(Pages, BoundsReadFromAFileAreClampedAsTheyWouldBeWrittenAndReadAgain)
{
    // A number followed by other characters reads unclamped; bounds beyond
    // the clamp would be written as a number that reads back otherwise.
    // Inverted edges keep the table's minimum size instead. The object is
    // then no larger than the largest page, 200 inches from its corner each
    // way, and within it: a size lost in the sum of a huge edge stays lost.
    double w = 0;
    double h = 0;
    // A temporary table without a page serves only to ask for the minimum size, which the expected
    // rectangles use as w and h.
    GUITable(nullptr).GetMinimumSize(w, h);
    // The expected numbers below have this limit written into them, so the test stops here if the
    // constant changes.
    ASSERT_EQ(200.0, GDrawing::kLargestPageExtent);
    const struct
    {
        const wchar_t* content;
        // A rectangle that sticks out is moved back with its size kept: 150 to 350 is 200 wide and
        // becomes 0 to 200. A width of 1e300 is cut to 400, which fills -200 to 200. Missing
        // numbers are 0, so 5 3e100 has inverted edges: the width becomes w, but 3e100 plus h is
        // still 3e100, the height is lost, and top and bottom both end at 200.
        GRealRect bounds;
    } cases[] = {
        {L"1 2 4 3", GRealRect(1, 2, 4, 3)},
        // Within the page the edges are kept exactly (the far edge as the
        // near edge plus the size would be 0.26189922480620165).
        {L"-0.06810077519379845 -0.11708333333333333 0.2618992248062016 0.2129166666666667",
         GRealRect(-0.06810077519379845, -0.11708333333333333, 0.2618992248062016, 0.2129166666666667)},
        {L"10 20 110 220", GRealRect(10, 0, 110, 200)},
        {L"-200 -150 200 0.5", GRealRect(-200, -150, 200, 0.5)},
        {L"150 150 350 250", GRealRect(0, 100, 200, 200)},
        {L"0 0 1e300 1e300", GRealRect(-200, -200, 200, 200)},
        {L"-5000 -1 -4990 1", GRealRect(-200, -1, -190, 1)},
        {L"5 3e100", GRealRect(5, 200, 5 + w, 200)},
        {L"5 3e100< -2e300x 1", GRealRect(5, 200, 5 + w, 200)},
        {L"5 3e+100 0 0", GRealRect(5, 200, 5 + w, 200)},
        {L"-1e300 4 -2e300 3", GRealRect(-200, 4, -200, 4 + h)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.content));
        GPage* page = ReadPage(std::wstring(L"<Page><PageTable><Bounds>") + c.content +
                               L"</Bounds></PageTable></Page>");
        // Every case goes through a table, since the minimum size for inverted edges depends on
        // the kind of object.
        EXPECT_EQ(c.bounds, ObjectAt(*page, 0)->GetXBounds());
    }
}

TEST_F(Pages, TheAnalysisHelpersRecomputeOnceTheDocumentIsRead)
{
    // The pending messages are static and shared between tests, so leftovers have to go before
    // this page adds its own.
    GMessenger::ClearPendingMessages();
    std::wstring text = L"<Page>";
    for (const auto& object : kPageObjects)
        text += L"<" + std::wstring(object.element) + L"></" + object.element + L">";
    GPage* page = ReadPage(text + L"</Page>");

    Ids recompute;
    // Targets are IDs that change from run to run, so each is turned into its type for the
    // comparison. A second request to the same box would show as a repeated type, so the list also
    // proves that each box is asked once.
    for (const SPendingMessage& pending : GMessenger::sPendingMessages)
        if (pending.message == 209)
            recompute.push_back(GStdObject::GetTypeFromID(pending.target));
    // The page asks the boxes 84, 85, 86, 88 and 89 to recompute; every
    // analysis box also checks its owner on it, so all nine are asked.
    EXPECT_EQ((Ids{84, 85, 86, 87, 88, 89, 90, 91, 92}), recompute);
    EXPECT_EQ(int(std::size(kPageObjects)), page->GetChildCount());
    // Cleared again so that no message aimed at an object of this test is left for the next one.
    GMessenger::ClearPendingMessages();
}

TEST_F(Pages, TheTraceDescribesThePageAndThenItsObjects)
{
    GPage* page = Document().CreatePage();
    // This page is put into the document's list, unlike those from NewPage, because the trace
    // prints its page number. The document owns it from here, so no unique_ptr holds it.
    Document().InsertObject(page, 0, false);
    SPageSettings settings = page->GetPageSettings();
    settings.title = L"Results";
    settings.graphPaper = true;
    settings.graphPaperSpacing = 0.5;
    settings.pageInfo = L"Measure twice";
    page->SetPageSettings(settings);
    page->SetXBounds(GRealRect(0, 0, 8.5, 6));
    GUIObject* table = AddObject(*page, 73, GRealRect(1, 1, 3, 2));

    std::wostringstream trace;
    // The dump stream is static and points at a local variable, so it must be set back to null
    // before the test ends.
    GUtils::SetDebugDumpStream(&trace);
    page->DebugTrace();
    GUtils::SetDebugDumpStream(nullptr);
    const std::wstring text = trace.str();
    // The lines are looked up one at a time, so their order among themselves is left open. Only
    // the place of the object's trace is compared, further down.
    for (const wchar_t* line :
         {L"    Bounds: 0 0 8.5 6\n", L"    Page Number: 2\n", L"    is background graph paper: true\n",
          L"    Graph paper spacing: 0.5\n", L"    The Title of this page is: Results\n",
          L"    m_bDisplayPageInfo is: false\n", L"    pageInfo is:Measure twice\n",
          L"    Display list size: 1\n"})
        EXPECT_NE(std::wstring::npos, text.find(line)) << line;
    const size_t pageLines = text.find(L"    Display list size: 1");
    const size_t objectTrace = text.find(L"ID: " + GTextUtils::ConvertIntToString(table->GetID()));
    // This has to stop the test: npos is the largest value of its type, so a missing trace would
    // pass the comparison below.
    ASSERT_NE(std::wstring::npos, objectTrace) << "every object traces itself";
    EXPECT_LT(pageLines, objectTrace);
}

TEST_F(Pages, TheFactoryMakesEveryPageObjectAndAPageWithoutBitmaps)
{
    std::unique_ptr<GPage> page = NewPage();
    for (const auto& c : kPageObjects)
    {
        SCOPED_TRACE(c.type);
        // The factory does not insert what it makes, so the test owns the object and frees it at
        // the end of each round, while the page that is its parent still lives.
        std::unique_ptr<GStdObject> made(GDocument::CreateGUIObjectOfType(c.type, page.get()));
        auto* object = dynamic_cast<GUIObject*>(made.get());
        ASSERT_NE(nullptr, object);
        EXPECT_STREQ(c.className, object->GetClassName());
        EXPECT_EQ(c.type, object->GetType());
        EXPECT_EQ(page.get(), object->GetParent());
        // An index of -1 means that the page has no child with this ID.
        EXPECT_EQ(-1, page->GetChildIndexFromID(object->GetID())) << "the caller inserts it";
        EXPECT_TRUE(object->OSHasOffscreenBitmaps());
    }

    // Type 69 is the page itself. Its parent is the document instead of a page, and it is not
    // inserted either.
    std::unique_ptr<GStdObject> made(GDocument::CreateGUIObjectOfType(69, &Document()));
    auto* newPage = dynamic_cast<GPage*>(made.get());
    ASSERT_NE(nullptr, newPage);
    EXPECT_EQ(nullptr, dynamic_cast<GXPageElement*>(made.get())) << "a page has no element bitmaps";
    EXPECT_EQ(&Document(), newPage->GetParent());
    EXPECT_EQ(-1, Document().GetChildIndexFromID(newPage->GetID()));

    // 68 and 95 lie just outside the range the factory knows. 95 is the type a GUIDummy reports,
    // so a placeholder cannot be made this way.
    for (int type : {0, 5, 65, 68, 95, 100})
        EXPECT_EQ(nullptr, GDocument::CreateGUIObjectOfType(type, page.get())) << type;
}
