// The document model: a new document, its pages and current page, adding and
// deleting pages, the math constants, the point counts, the modified flag,
// the file name in the caption and clearing the document.
#include "DocumentFixture.h"

#include "DialogDoubles.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SAddNewPageDlgOptions.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The tests act on the fixture's document and watch the effects through the brain's recorded
// messages and undo labels and the frame's caption. Helpers here build documents of several pages
// and read the constants' names.
class DocumentModel : public DocumentFixture
{
protected:
    // Appends pages until the document has count pages; the new pages are
    // titled "Page n" by their index and are not shown.
    std::vector<GPage*> PagesUpTo(int count)
    {
        while (Document().GetPageCount() < count)
        {
            GPage* page = Document().CreatePage();
            // The count is read before the insertion, so it is the new page's index: the page
            // added to a document of one page is titled "Page 1", although it is the second.
            page->SetPageSettings(Titled(L"Page " + std::to_wstring(Document().GetPageCount())));
            Document().InsertObject(page, 0, false);
        }
        std::vector<GPage*> pages;
        // The loop stays below count, because an index past the end would give the first page
        // again and not null.
        for (int i = 0; i < count; ++i)
            pages.push_back(Document().GetPagePtr(unsigned(i)));
        return pages;
    }

    static SPageSettings Titled(const std::wstring& title)
    {
        // Starting from the default settings keeps everything but the title the same.
        SPageSettings settings = GPage::MakeDefaultPageSettings();
        settings.title = title;
        return settings;
    }

    // The names of the document's constants, in order.
    std::vector<std::wstring> ConstantNames()
    {
        std::vector<std::wstring> names;
        for (const SMathConstant& constant : Document().GetMathConstants())
            names.push_back(constant.name);
        return names;
    }
};

using Names = std::vector<std::wstring>;
using Ids = std::vector<int>;
} // namespace

TEST_F(DocumentModel, ANewDocumentHasOneShownPageAndTheDefaultSettings)
{
    GDocument& document = Document();
    ASSERT_EQ(1, document.GetPageCount());
    EXPECT_EQ(0, document.GetCurrentPageIndex());
    GPage* page = document.GetPagePtr(0);
    EXPECT_EQ(page, document.GetCurrentPage());
    EXPECT_EQ(page->GetID(), document.GetCurrentPageID());
    EXPECT_TRUE(page->IsVisible()) << "the first page is shown";

    const std::vector<SMathConstant> constants = document.GetMathConstants();
    ASSERT_EQ(1u, constants.size());
    EXPECT_EQ(L"pi", constants[0].name);
    // The values are compared exactly, so pi has to be the very double that acos(-1) gives.
    EXPECT_EQ(std::acos(-1.0), constants[0].value);
    EXPECT_FALSE(constants[0].editable);
    EXPECT_EQ(3, constants[0].places);
    EXPECT_EQ(1.0, constants[0].increment);

    EXPECT_TRUE(GDocument::UseRadians());
    EXPECT_EQ(7, document.GetNumDerivativePoints());
    EXPECT_EQ(7, document.GetNumSmoothingPoints());
    EXPECT_TRUE(document.GetGraphMatchUseConstant());
    EXPECT_TRUE(document.GetGraphMatchUseLinear());
    EXPECT_FALSE(document.GetGraphMatchUseQuadratic());
    EXPECT_EQ(3, document.GetGraphMatchNumSections());
    EXPECT_FALSE(document.GetShowZeroOnToolbar());
    EXPECT_FALSE(document.GetShowGraphMatchOnToolbar());
    EXPECT_TRUE(document.GetSensorConflictEnabled());
    EXPECT_TRUE(document.GetAllowOptionsDialogs());
    EXPECT_TRUE(document.GetAllowAutoCurveFit());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ABSOLUTE_FILE_VERSION"), document.GetAbsoluteVersion());
    EXPECT_EQ(GTimeUtils::GetCurrentDateTimeString(), document.GetCreationDateTime());
    EXPECT_FALSE(document.GetFileIDString().empty());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(L"Dunmar Rozo - Untitled", mFrame->GetWindowText());

    // Beyond the last page is the first page.
    PagesUpTo(2);
    EXPECT_EQ(page, document.GetPagePtr(2));
    EXPECT_EQ(page, document.GetPagePtr(1000));
}

TEST_F(DocumentModel, ADocumentWithoutPagesAnswersNoPage)
{
    GDocument& document = Document();
    // After clearing there is no page at all, so even the fallback to the first page has nothing
    // to give, and the answers are null, -1 and 0.
    document.ClearCurrentFile();
    EXPECT_EQ(0, document.GetPageCount());
    EXPECT_EQ(-1, document.GetCurrentPageIndex());
    EXPECT_EQ(nullptr, document.GetPagePtr(0));
    EXPECT_EQ(nullptr, document.GetCurrentPage());
    EXPECT_EQ(0, document.GetCurrentPageID());
    EXPECT_EQ(L"", document.GetPageMenuName(0));
    // With no page to delete the command returns without recording an undo step.
    document.DoDeleteCurrentPage();
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
}

TEST_F(DocumentModel, PointCountsStayWithinTheTable)
{
    const struct
    {
        // Values outside 3 to 97 are moved to the nearer end: -7 and 1 become 3, and 98 and 200
        // become 97. Values inside and both ends are kept.
        int given;
        int stored;
    } cases[] = {{1, 3}, {200, 97}, {13, 13}, {3, 3}, {97, 97}, {-7, 3}, {98, 97}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        Document().SetNumDerivativePoints(c.given);
        Document().SetNumSmoothingPoints(c.given);
        EXPECT_EQ(c.stored, Document().GetNumDerivativePoints());
        EXPECT_EQ(c.stored, Document().GetNumSmoothingPoints());
    }
}

TEST_F(DocumentModel, DeletingThePageMakesItsNeighbourCurrent)
{
    const struct
    {
        // The page before the deleted one becomes current, and only for the first page the one
        // after it. With three pages, deleting index 2 shows original page 1 at index 1, while
        // deleting index 0 shows original page 1, which has moved to index 0.
        int pages;
        int current;
        int newCurrent; // index in the original list
        int newIndex;
    } cases[] = {{3, 0, 1, 0}, {3, 2, 1, 1}, {3, 1, 0, 0}, {2, 1, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, deleting " + std::to_string(c.current));
        // Each case starts from an emptied document. Clearing leaves no page, so the initial one
        // is made again before the others are added.
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        const std::vector<GPage*> pages = PagesUpTo(c.pages);
        Document().SetCurrentPageIndex(c.current, true);
        // The ID is read before the deletion, because the page's pointer may not be used
        // afterwards. The lookup by ID then shows that the object is gone.
        const int deletedID = pages[size_t(c.current)]->GetID();
        // Only the labels recorded by the deletion itself should be compared below.
        mBrain.mUndoLabels.clear();

        Document().DoDeleteCurrentPage();
        EXPECT_EQ(c.pages - 1, Document().GetPageCount());
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(deletedID));
        EXPECT_EQ(c.newIndex, Document().GetCurrentPageIndex());
        EXPECT_EQ(pages[size_t(c.newCurrent)], Document().GetCurrentPage());
        EXPECT_TRUE(Document().GetCurrentPage()->IsVisible());
        EXPECT_EQ(Names{L"Delete Page"}, mBrain.mUndoLabels);
    }

    // The only page stays, and no undo step is recorded.
    Document().ClearCurrentFile();
    Document().CreateInitialPage();
    GPage* only = Document().GetPagePtr(0);
    mBrain.mUndoLabels.clear();
    Document().DoDeleteCurrentPage();
    EXPECT_EQ(1, Document().GetPageCount());
    EXPECT_EQ(only, Document().GetCurrentPage());
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
}

TEST_F(DocumentModel, ChangingTheCurrentPageNotifiesTheBrainInOrder)
{
    const std::vector<GPage*> pages = PagesUpTo(3);
    mBrain.mMessages.clear();
    Document().SetCurrentPageIndex(2, true);
    // The order matters as well as the set: 374 and 581 have to arrive before 375, and 186 after
    // it.
    EXPECT_EQ((Ids{374, 581, 375, 186}), mBrain.Received({374, 581, 375, 186}));
    for (const auto& [id, data] : mBrain.mMessages)
    {
        if (id == 375)
        {
            EXPECT_EQ(static_cast<void*>(pages[2]), data) << "375 carries the new page";
        }
    }
    EXPECT_EQ(2, Document().GetCurrentPageIndex());
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_TRUE(pages[2]->IsVisible());

    // Out of range: nothing at all.
    for (int index : {-1, 3, 1000})
    {
        SCOPED_TRACE(index);
        mBrain.mMessages.clear();
        Document().SetCurrentPageIndex(index, true);
        Document().SetCurrentPageIndex(index, false);
        EXPECT_TRUE(mBrain.mMessages.empty());
        EXPECT_EQ(2, Document().GetCurrentPageIndex());
    }

    // Without notification only the index changes.
    mBrain.mMessages.clear();
    // Index and shown page part here: page 1 is current, but page 2 stays visible, so a caller
    // that passes false has to show the page itself.
    Document().SetCurrentPageIndex(1, false);
    EXPECT_EQ(1, Document().GetCurrentPageIndex());
    EXPECT_TRUE(mBrain.mMessages.empty());
    EXPECT_FALSE(pages[1]->IsVisible());
    EXPECT_TRUE(pages[2]->IsVisible());
}

TEST_F(DocumentModel, PageLabelsNumberThePagesAndShowTheirTitles)
{
    const std::vector<GPage*> pages = PagesUpTo(2);
    // The label counts from 1, so index 1 gives "2: Results". A page without a title is labelled
    // with the word "Page" and its number.
    pages[1]->SetPageSettings(Titled(L"Results"));
    EXPECT_EQ(L"Page 1", Document().GetPageMenuName(0));
    EXPECT_EQ(L"2: Results", Document().GetPageMenuName(1));
    // Beyond the last page: the first page's label with that number.
    EXPECT_EQ(L"Page 6", Document().GetPageMenuName(5));
    // The number comes from the index asked for and the title from the page found: index 5 gives
    // the number 6 and, past the end, the first page's title.
    pages[0]->SetPageSettings(Titled(L"Intro"));
    EXPECT_EQ(L"6: Intro", Document().GetPageMenuName(5));
}

TEST_F(DocumentModel, PagesAnswerWhereThingsAre)
{
    const std::vector<GPage*> pages = PagesUpTo(3);
    auto* table = new RecordingTable(pages[1]);
    pages[1]->InsertObject(table, 0, false);
    auto* second = new RecordingTable(pages[2]);
    pages[2]->InsertObject(second, 0, false);
    // Page numbers start at 1, so the page at index 1 is number 2. A table's ID belongs to no page
    // and gives 3 + 1 = 4.
    EXPECT_EQ(2, Document().GetPageNumber(pages[1]->GetID()));
    EXPECT_EQ(4, Document().GetPageNumber(table->GetID())) << "no page has it: the count + 1";
    EXPECT_EQ(pages[2]->GetID(), Document().GetPageIDOfObject(second->GetID()));
    // An ID of 0 means that no page contains the object. A page is not an object on itself.
    EXPECT_EQ(0, Document().GetPageIDOfObject(pages[0]->GetID()));
    // The search goes over the pages in order, so the table on the second page comes before the
    // one on the third.
    EXPECT_EQ((Ids{table->GetID(), second->GetID()}), Document().GetObjectIDsOfType(73));
    EXPECT_TRUE(Document().GetObjectIDsOfType(70).empty());
}

TEST_F(DocumentModel, AddPageCancelledChangesNothing)
{
    GPage* first = Document().GetPagePtr(0);
    first->SetPageSettings(Titled(L"Intro"));
    SAddNewPageDlgOptions offered;
    ScopedDialogDouble dialog(&GDialogs::DoAddNewPageDlg,
                              [&](SAddNewPageDlgOptions* options)
                              {
                                  // The offered options are copied for the checks below. Returning
                                  // false plays Cancel.
                                  offered = *options;
                                  return false;
                              });
    mBrain.mMessages.clear();
    Document().AddNewPage();
    EXPECT_EQ(1, dialog.Calls());
    EXPECT_EQ(1, Document().GetPageCount());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
    EXPECT_TRUE(mBrain.mMessages.empty());
    EXPECT_FALSE(Document().IsModified());

    // What the dialog was offered.
    EXPECT_EQ(0, offered.startingContents);
    EXPECT_TRUE(offered.insertAfter);
    EXPECT_EQ(L"", offered.newPage.title);
    EXPECT_EQ(29, offered.newPage.backgroundColor.standardIndex);
    EXPECT_EQ(30, offered.newPage.lineColor.standardIndex);
    EXPECT_EQ(0.25, offered.newPage.lineSpacing);
    EXPECT_FALSE(offered.newPage.graphPaper);
    // The new page is offered the number after the current page's: the document has one page, so
    // the current one is 1 and the new one 2.
    EXPECT_EQ(2, offered.newPage.pageNumber);
    EXPECT_EQ(L"Intro", offered.currentPage.title);
    EXPECT_EQ(1, offered.currentPage.pageNumber);
}

TEST_F(DocumentModel, AddPageInsertsBeforeOrAfterTheCurrentPage)
{
    const struct
    {
        // Inserting after page 1 of three puts the new page at index 2. Inserting before it puts
        // the new page at index 1 and moves the old one up.
        int pages;
        int current;
        bool after;
        int newIndex;
    } cases[] = {{1, 0, true, 1}, {1, 0, false, 0}, {3, 1, true, 2}, {3, 1, false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, current " + std::to_string(c.current) +
                     (c.after ? " after" : " before"));
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        const std::vector<GPage*> pages = PagesUpTo(c.pages);
        Document().SetCurrentPageIndex(c.current, true);
        ScopedDialogDouble dialog(&GDialogs::DoAddNewPageDlg,
                                  [&](SAddNewPageDlgOptions* options)
                                  {
                                      // The dialog changes the options in place, and returning
                                      // true makes the command use them.
                                      options->insertAfter = c.after;
                                      options->newPage.title = L"Motion";
                                      options->newPage.graphPaper = true;
                                      return true;
                                  });
        // Building the pages and choosing the current one has left labels and messages behind,
        // which must not mix with those of the command.
        mBrain.mUndoLabels.clear();
        mBrain.mMessages.clear();
        Document().AddNewPage();

        ASSERT_EQ(c.pages + 1, Document().GetPageCount());
        GPage* added = Document().GetPagePtr(unsigned(c.newIndex));
        EXPECT_EQ(L"Motion", added->GetPageTitle());
        EXPECT_TRUE(added->HasGraphPaper());
        EXPECT_EQ(c.newIndex, Document().GetCurrentPageIndex());
        EXPECT_TRUE(added->IsVisible());
        EXPECT_FALSE(pages[size_t(c.current)]->IsVisible());
        // This finds the former current page beside the new one. With three pages and insertion
        // before index 1 the new page is at 1, so the old one has to be at 2.
        EXPECT_EQ(pages[size_t(c.current)],
                  Document().GetPagePtr(unsigned(c.after ? c.newIndex - 1 : c.newIndex + 1)));
        EXPECT_EQ(Names{L"Add Page"}, mBrain.mUndoLabels);
        EXPECT_TRUE(Document().IsModified());
        const Ids received = mBrain.Received({375, 186});
        // The check for emptiness has to stop the test, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(186, received.back());
        EXPECT_TRUE(static_cast<MessagePage*>(added)->mDataSetIDs.empty()) << "a blank page";
    }
}

TEST_F(DocumentModel, AddPageWithADataSetMakesOneForTheNewPage)
{
    GDataWorld* world = mBrain.GetDataWorld();
    // The IDs are listed before and after the command, so that the new data set can be found as
    // the last of the longer list.
    const Ids before = world->GetChildIDVectorOfType(65);
    ScopedDialogDouble dialog(&GDialogs::DoAddNewPageDlg,
                              [](SAddNewPageDlgOptions* options)
                              {
                                  // Contents of 1 ask for a data set with the page, where the
                                  // default 0 gives a blank one.
                                  options->startingContents = 1;
                                  return true;
                              });
    Document().AddNewPage();

    const Ids after = world->GetChildIDVectorOfType(65);
    ASSERT_EQ(before.size() + 1, after.size());
    auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(after.back()));
    ASSERT_NE(nullptr, dataSet);
    EXPECT_FALSE(dataSet->GetAutoCreated()) << "the page's data set is the user's";
    // The position is left at its default, after the current page, so the added page is at index
    // 1.
    auto* added = static_cast<MessagePage*>(Document().GetPagePtr(1));
    EXPECT_EQ(Ids{dataSet->GetID()}, added->mDataSetIDs);
    EXPECT_EQ(added, Document().GetCurrentPage());
}

TEST_F(DocumentModel, ANewConstantTakesTheCounterUntilItsNameIsFree)
{
    // The counter's digits pile up on the name: "x" is taken, so 1 is added; "x1" is taken too, so
    // 2 is added to it and gives "x12", then "x123". It does not go on to "x2".
    EXPECT_EQ(L"x", Document().AddMathConstant(L"x", 1, 1, L""));
    EXPECT_EQ(L"x1", Document().AddMathConstant(L"x", 2, 1, L""));
    EXPECT_EQ(L"x12", Document().AddMathConstant(L"x", 3, 0.5, L"m"));
    EXPECT_EQ(L"x123", Document().AddMathConstant(L"x", 4, 1, L""));
    // The built-in constant counts as a taken name as well.
    EXPECT_EQ(L"pi1", Document().AddMathConstant(L"pi", 3, 1, L""));
    EXPECT_EQ((Names{L"pi", L"x", L"x1", L"x12", L"x123", L"pi1"}), ConstantNames());

    SMathConstant constant;
    ASSERT_TRUE(Document().GetMathConstant(L"x12", &constant));
    EXPECT_EQ(3.0, constant.value);
    EXPECT_EQ(0.5, constant.increment);
    EXPECT_EQ(L"m", constant.units);
    EXPECT_EQ(3, constant.places);
    EXPECT_TRUE(constant.editable);
    EXPECT_TRUE(constant.unitsEditable);
    // A null pointer is passed for a name that is not there, so the lookup serves as a plain test
    // for existence.
    EXPECT_FALSE(Document().GetMathConstant(L"y", nullptr));

    // With several of a name, the last one.
    std::vector<SMathConstant> list(3);
    list[0].name = L"a";
    list[1].name = L"b";
    list[2].name = L"a";
    // The name "a" stands at 0 and at 2, and the answer is 2; a missing name gives -1.
    EXPECT_EQ(2, GDocument::FindMathConstantIndex(list, L"a"));
    EXPECT_EQ(-1, GDocument::FindMathConstantIndex(list, L"c"));
    // Only pi in the first place cannot be changed.
    EXPECT_TRUE(GDocument::CanChangeMathConstant(list, 0));
    const std::vector<SMathConstant> constants = Document().GetMathConstants();
    EXPECT_FALSE(GDocument::CanChangeMathConstant(constants, 0));
    EXPECT_TRUE(GDocument::CanChangeMathConstant(constants, 1));
}

TEST_F(DocumentModel, SettingAConstantFixesItsStepAndAnnouncesTheFormerList)
{
    const struct
    {
        // A positive step such as 0.25 is kept. A step of 0 with 25 or -25 becomes 2.5, a tenth of
        // the size, while 0, 1e-100 and the negative step -3 given with 5 end at 1.
        double value;
        double increment;
        double stored;
    } cases[] = {{25, 0, 2.5}, {0, 0, 1.0}, {5, -3, 1.0}, {-25, 0, 2.5}, {5, 0.25, 0.25}, {1e-100, 0, 1.0}};
    Document().AddMathConstant(L"g", 9.8, 1, L"m/s²");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " by " + std::to_string(c.increment));
        // The constant "g" is at index 1, because pi keeps the first place.
        const double before = Document().GetMathConstants()[1].value;
        double announcedValue = -1;
        mBrain.mMessages.clear();
        // The former list is read while the message is being delivered, and its value is copied,
        // so nothing depends on the pointer afterwards.
        mBrain.mOnMessage = [&](int id, void* data)
        {
            if (id == 613)
                announcedValue = static_cast<std::vector<SMathConstant>*>(data)->at(1).value;
        };
        Document().SetMathConstantValue(L"g", c.value, c.increment, L"N/kg");
        SMathConstant g;
        ASSERT_TRUE(Document().GetMathConstant(L"g", &g));
        EXPECT_EQ(c.value, g.value);
        EXPECT_EQ(c.stored, g.increment);
        EXPECT_EQ(L"N/kg", g.units);
        EXPECT_EQ(Ids{613}, mBrain.Received({613}));
        // In the first round the announced value is 9.8 while the document already holds 25. A
        // receiver can thus compare the old list with the document's new one.
        EXPECT_EQ(before, announcedValue) << "613 carries the list as it was";
    }

    // The hook refers to a variable of the finished loop, so it has to go before another message
    // can arrive.
    mBrain.mOnMessage = nullptr;
    mBrain.mMessages.clear();
    // Setting an unknown constant neither adds it nor sends a message.
    Document().SetMathConstantValue(L"h", 1, 1, L"");
    EXPECT_TRUE(mBrain.mMessages.empty());
    EXPECT_EQ((Names{L"pi", L"g"}), ConstantNames());
}

TEST_F(DocumentModel, ThePhotogateConstantTakesTheFirstFreeName)
{
    EXPECT_EQ(L"PhotogateDistance1", Document().GetPhotogateConstantName());
    Document().AddMathConstant(L"PhotogateDistance1", 1, 1, L"m");
    // Asking for the name reserves nothing. It moves on to 2 only because the constant with 1 was
    // added.
    EXPECT_EQ(L"PhotogateDistance2", Document().GetPhotogateConstantName());
    // This fills the names 2 to 8. After that the last one is returned although it is taken, so a
    // caller cannot rely on the name being free.
    for (int i = 2; i <= 8; ++i)
        Document().AddMathConstant(L"PhotogateDistance" + std::to_wstring(i), 1, 1, L"m");
    EXPECT_EQ(L"PhotogateDistance8", Document().GetPhotogateConstantName()) << "all taken: the last one";
}

TEST_F(DocumentModel, ClearingTheModifiedFlagMarksTheUndoRecordsOnlyWhenItChanges)
{
    // A made-up caption shows whether it is written again: clearing a flag that is already clear
    // must leave it alone.
    mFrame->SetWindowText(L"untouched");
    Document().SetModified(false);
    EXPECT_EQ(L"untouched", mFrame->GetWindowText());
    EXPECT_EQ(0, mBrain.mUndoRecordsMarked);

    Document().SetModified(true);
    EXPECT_EQ(L"Dunmar Rozo - Untitled*", mFrame->GetWindowText());
    EXPECT_EQ(0, mBrain.mUndoRecordsMarked);
    // Setting the flag twice and clearing it once marks the undo records once, since only the step
    // from modified to unmodified counts.
    Document().SetModified(true);
    Document().SetModified(false);
    EXPECT_EQ(L"Dunmar Rozo - Untitled", mFrame->GetWindowText());
    EXPECT_EQ(1, mBrain.mUndoRecordsMarked);
}

TEST_F(DocumentModel, TheFileNameShowsInTheCaptionAndTheRecentFiles)
{
    EXPECT_EQ(L"Untitled.tvrk", Document().GetUserFileName());
    GFileRef ref(TemporaryFolder() + L"Ramp.tvrk", 0);
    Document().SetFileRef(ref);
    EXPECT_EQ(L"Ramp.tvrk", Document().GetUserFileName());
    // The untitled mark hides the name, although the path in the reference stays the same.
    ref.SetUntitled(true);
    Document().SetFileRef(ref);
    EXPECT_EQ(L"Untitled.tvrk", Document().GetUserFileName()) << "a template shows the default name";

    std::ofstream(GTextUtils::ConvertWideToNarrow(ref.GetPath())) << "x";
    // The caption follows the path given here. The document's reference is still marked untitled,
    // and yet the caption shows the file's name.
    Document().OSSetDocumentTitle(ref.GetPath());
    Document().OSUpdateUserFileNameDisplay();
    EXPECT_EQ(L"Dunmar Rozo - Ramp.tvrk", mFrame->GetWindowText());
    const std::vector<std::wstring> recent = mBrain.GetPreferences()->GetRecentFileList();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(ref.GetPath(), recent.front());

    // An empty path brings the caption back to the default name, and the star for unsaved changes
    // follows it.
    Document().OSSetDocumentTitle(L"");
    Document().SetModified(true);
    EXPECT_EQ(L"Dunmar Rozo - Untitled*", mFrame->GetWindowText());
}

TEST_F(DocumentModel, AutomaticSetUpFollowsThePreferenceOfTheDocumentsKind)
{
    GPreferences& prefs = *mBrain.GetPreferences();
    const struct
    {
        // Only the preference for the document's own kind counts. In the second row a new document
        // stays without automatic set up, although the preference for opened files is on.
        bool isNew;
        bool newPreference;
        bool openedPreference;
        bool enabled;
    } cases[] = {{true, true, false, true},
                 {true, false, true, false},
                 {false, true, false, false},
                 {false, false, true, true}};
    for (const auto& c : cases)
    {
        prefs.mAutomaticNewFileEnabled = c.newPreference;
        prefs.mAutomaticOpenedFileEnabled = c.openedPreference;
        Document().SetCountsAsNewFile(c.isNew);
        EXPECT_EQ(c.enabled, Document().IsAutomaticSetupEnabled());
    }
}

TEST_F(DocumentModel, ClearingEmptiesTheDocumentForANewExperiment)
{
    // The settings are first moved away from their defaults, because a check after clearing would
    // otherwise pass without anything being reset.
    PagesUpTo(3);
    Document().SetCurrentPageIndex(1, true);
    Document().AddMathConstant(L"k", 2, 1, L"");
    Document().SetNumDerivativePoints(21);
    Document().SetShowGraphMatchOnToolbar(true);
    Document().SetGraphMatchUseQuadratic(true);
    Document().SetStationery(true);
    Document().SetCountsAsNewFile(true);
    Document().SetOpenedAsStartupFile(true);
    Document().SetCreatorApp(2);
    Document().SetCustomCurveFits({L"A*x+B"}, {L"line"});
    // This setting is static and shared by all documents, so clearing has to put it back or the
    // next experiment would work in degrees.
    GDocument::SetUseRadians(false);
    Document().SetModified(true);
    mBrain.GetDataWorld()->CreateDataSet(L"Run");
    // A message is left waiting in the queue, so that the empty queue below shows that clearing
    // removes it.
    GMessenger::PostMessageToObject(5, 145, "test", __FILE__, __LINE__);
    mBrain.mMessages.clear();

    Document().ClearCurrentFile();
    EXPECT_EQ(0, Document().GetPageCount());
    EXPECT_EQ(nullptr, Document().GetCurrentPage());
    EXPECT_EQ(Names{L"pi"}, ConstantNames());
    EXPECT_EQ(7, Document().GetNumDerivativePoints());
    EXPECT_FALSE(Document().GetShowGraphMatchOnToolbar());
    EXPECT_FALSE(Document().GetGraphMatchUseQuadratic());
    EXPECT_TRUE(GDocument::UseRadians());
    EXPECT_FALSE(Document().IsStationery());
    EXPECT_FALSE(Document().CountsAsNewFile());
    EXPECT_FALSE(Document().IsOpenedAsStartupFile());
    EXPECT_EQ(-1, Document().GetCreatorApp());
    EXPECT_TRUE(Document().GetCustomCurveFits().empty());
    EXPECT_TRUE(Document().GetCustomCurveFitDescriptions().empty());
    EXPECT_FALSE(Document().IsModified());
    EXPECT_TRUE(mBrain.GetDataWorld()->GetChildIDVectorOfType(65).empty());
    EXPECT_EQ(50, mBrain.GetMainWindow()->GetCascadeOffset());
    // Message 177 has to come before 121. The log was emptied just before the call, so both belong
    // to the clearing.
    EXPECT_EQ((Ids{177, 121}), mBrain.Received({177, 121}));
    EXPECT_TRUE(GMessenger::sPendingMessages.empty());
    EXPECT_TRUE(GStdObject::sBroadcastsEnabled) << "broadcasting is on again";

    // Clearing leaves the document without pages, so a caller that goes on with a new experiment
    // has to make the first page itself.
    Document().CreateInitialPage();
    EXPECT_EQ(1, Document().GetPageCount());
    EXPECT_EQ(0, Document().GetCurrentPageIndex());
    EXPECT_TRUE(Document().GetCurrentPage()->IsVisible());
}
