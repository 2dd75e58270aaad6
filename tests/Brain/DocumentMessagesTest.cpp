// The document's message handler: the queries, the page commands, the
// toolbar flags, the file settings and math constants, the file-name
// messages, Save and Save As, and the default handling that offers every
// other id to the pages.
#include "DocumentFileFixture.h"

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GPreferences.h"
#include "ModalDialogs.h"
#include "SFileSettingsDlgOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// Messages go straight to the document's handler. Their effect is read from the document's state,
// from what the brain double received, and from the ids recorded by the pages.
class DocumentMessages : public DocumentFileFixture
{
protected:
    // Pages until the document has count; the pages made here record their ids.
    std::vector<MessagePage*> PagesUpTo(int count)
    {
        // Adds pages only while there are too few, so pages that the document already has are kept
        // and come first.
        while (Document().GetPageCount() < count)
            Document().InsertObject(Document().CreatePage(), 0, false);
        std::vector<MessagePage*> pages;
        // A page that is no MessagePage gives a null entry. The tests therefore use entries 1 and
        // 2, and leave entry 0 alone.
        for (int i = 0; i < count; ++i)
            pages.push_back(dynamic_cast<MessagePage*>(Document().GetPagePtr(unsigned(i))));
        return pages;
    }
    // Without data the handler gets a null pointer, which several tests use on purpose.
    int Send(int id, void* data = nullptr) { return Document().Message(id, data); }
};

TEST_F(DocumentMessages, TheModifiedFlagIsAskedSetAndCleared)
{
    // Message 10 answers by its return value: 0 for unmodified and -1 for modified. Messages 11
    // and 12 set and clear the flag and return 0 themselves.
    EXPECT_EQ(0, Send(10));
    EXPECT_EQ(0, Send(11));
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(-1, Send(10));
    EXPECT_EQ(0, Send(12));
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(0, Send(10));
}

TEST_F(DocumentMessages, AutoscaleTakesOnlyZeroAndOneButAlwaysReachesTheCurrentPage)
{
    const std::vector<MessagePage*> pages = PagesUpTo(2);
    // The page made by the test becomes the current one, because it records the ids it receives.
    Document().SetCurrentPageIndex(1, false);
    struct Case
    {
        int value;
        bool before;
        bool after;
    };
    // The value 2 is tried with the flag on and with it off, and the flag stays as it was both
    // times. A handler that took any nonzero value as true would fail the second of these.
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{0, true, false},
                          Case{2, false, false}, Case{-1, false, false}})
    {
        SCOPED_TRACE(c.value);
        Document().SetAutoscale(c.before);
        pages[1]->mMessages.clear();
        // The message takes a pointer to a plain int, and the case itself is const.
        int value = c.value;
        EXPECT_EQ(0, Send(240, &value));
        EXPECT_EQ(c.after, Document().GetAutoscale());
        EXPECT_EQ(Ids{240}, pages[1]->mMessages);
    }
}

TEST_F(DocumentMessages, PreviousAndNextStopAtTheEndsOfThePageList)
{
    // The first page is the current one at the start, so the first Previous has nowhere to go.
    PagesUpTo(3);
    mBrain.mMessages.clear();
    EXPECT_EQ(0, Send(414));
    EXPECT_EQ(0, Document().GetCurrentPageIndex());
    // Both the index and the messages are checked: a move from a page to itself would leave the
    // index right but still announce a change.
    EXPECT_TRUE(mBrain.Received({374, 375}).empty()) << "Previous on the first page";

    EXPECT_EQ(0, Send(415));
    EXPECT_EQ(1, Document().GetCurrentPageIndex());
    EXPECT_EQ(0, Send(415));
    EXPECT_EQ(2, Document().GetCurrentPageIndex());
    // The steps from page 0 to 2 may have announced themselves; clearing leaves just what the step
    // past the end sends.
    mBrain.mMessages.clear();
    EXPECT_EQ(0, Send(415));
    EXPECT_EQ(2, Document().GetCurrentPageIndex());
    EXPECT_TRUE(mBrain.Received({374, 375}).empty()) << "Next on the last page";

    EXPECT_EQ(0, Send(414));
    EXPECT_EQ(1, Document().GetCurrentPageIndex());
    // Message 416 takes a zero-based index by pointer and goes straight to that page, here from 1
    // to 0.
    int index = 0;
    EXPECT_EQ(0, Send(416, &index));
    EXPECT_EQ(0, Document().GetCurrentPageIndex());
}

TEST_F(DocumentMessages, TheGraphMatchButtonTogglesAndAnnouncesItself)
{
    const bool before = Document().GetShowGraphMatchOnToolbar();
    mBrain.mMessages.clear();
    Send(364);
    EXPECT_NE(before, Document().GetShowGraphMatchOnToolbar());
    Send(364);
    EXPECT_EQ(before, Document().GetShowGraphMatchOnToolbar());
    // Two toggles give 187 twice but 365 once, so 365 goes with one direction of the switch and
    // not with both.
    EXPECT_EQ((Ids{187, 365, 187}), mBrain.Received({187, 365}));
}

TEST_F(DocumentMessages, UnhandledIdsReachEveryPageOnlyWhenThereArePages)
{
    const std::vector<MessagePage*> pages = PagesUpTo(3);
    constexpr int kUnknown = 9876;
    // Making and inserting pages may already have recorded ids, and the comparison below is with
    // the whole list.
    for (MessagePage* page : {pages[1], pages[2]})
        page->mMessages.clear();
    EXPECT_EQ(0, Send(kUnknown));
    for (MessagePage* page : {pages[1], pages[2]})
        EXPECT_EQ(Ids{kUnknown}, page->mMessages);

    // 613 (the constants changed) marks the document modified on the way.
    pages[2]->mMessages.clear();
    // Sent without data, so the handler must manage with a null pointer here.
    Send(613);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(Ids{613}, pages[2]->mMessages);

    // None of the page pointers is used after this. What remains to check is that messages with no
    // page to go to still return 0.
    Document().DeleteAllChildren();
    EXPECT_EQ(0, Send(kUnknown));
    EXPECT_EQ(0, Send(177)) << "a notification without a current page";
}

TEST_F(DocumentMessages, QueriesFillTheirDataAndRefuseNullPointers)
{
    GFileRef ref(PathOf("Ramp.tvrk"), 0);
    Document().SetFileRef(ref);
    std::wstring text;
    EXPECT_EQ(0, Send(144, &text));
    EXPECT_EQ(ref.GetPath(), text);
    EXPECT_EQ(0, Send(145, &text));
    EXPECT_EQ(L"Ramp.tvrk", text);
    // Message 146 hands out the address of the document's own reference, not a copy, which is why
    // the comparison below is between addresses.
    GFileRef* address = nullptr;
    EXPECT_EQ(0, Send(146, &address));
    EXPECT_EQ(&Document().GetFileRef(), address);
    // Sent without data, these queries have nowhere to write their answer and must return -1
    // instead of writing through the null pointer.
    for (int id : {144, 145, 146})
        EXPECT_EQ(-1, Send(id)) << id;

    // A value that is neither null nor a page, so a handler that leaves the pointer untouched is
    // noticed. It is compared but not dereferenced.
    GPage* current = reinterpret_cast<GPage*>(1);
    EXPECT_EQ(0, Send(373, &current));
    EXPECT_EQ(Document().GetCurrentPage(), current);
}

TEST_F(DocumentMessages, AFileNameIsTakenAndAnEmptyOneNamesTheDocumentUntitled)
{
    Document().SetFileRef(GFileRef(PathOf("Ramp.tvrk"), 0));
    // Message 143 sets the name and leaves the reference, as long as the name is not empty; an
    // empty one clears both.
    std::wstring name = L"Ramp.tvrk";
    Send(143, &name);
    EXPECT_EQ(L"Ramp.tvrk", Document().GetFileName());
    EXPECT_EQ(PathOf("Ramp.tvrk"), Document().GetFileRef().GetPath()) << "the reference stays";

    std::wstring empty;
    Send(143, &empty);
    EXPECT_EQ(L"", Document().GetFileName());
    EXPECT_EQ(L"", Document().GetFileRef().GetPath());
    // The name is set again first, so that the clearing by a null pointer, which counts as an
    // empty name, can be seen.
    Send(143, &name);
    Send(143);
    EXPECT_EQ(L"", Document().GetFileName());
}

TEST_F(DocumentMessages, FileSettingsChangeTheDocumentOnlyOnOK)
{
    {
        // The double edits the record and then cancels. The document keeps its 7 smoothing points,
        // so the dialog works on a record apart from the document's own values.
        ScopedDialogDouble cancel(&GDialogs::DoFileSettingsDlg,
                                  [](SFileSettingsDlgOptions* options)
                                  {
                                      options->smoothingPoints = 21;
                                      return false;
                                  });
        mBrain.mMessages.clear();
        Send(140);
        EXPECT_EQ(1, cancel.Calls());
        EXPECT_EQ(7, Document().GetNumSmoothingPoints());
        EXPECT_FALSE(Document().IsModified());
        EXPECT_TRUE(mBrain.Received({141, 186}).empty());
    }
    {
        // OK sends 186 and 141 even when nothing was changed, yet the document stays unmodified:
        // the flag depends on a difference and not on the button.
        ScopedDialogDouble unchanged(&GDialogs::DoFileSettingsDlg,
                                     [](SFileSettingsDlgOptions*) { return true; });
        mBrain.mMessages.clear();
        Send(140);
        EXPECT_FALSE(Document().IsModified()) << "OK without a change";
        EXPECT_EQ((Ids{186, 141}), mBrain.Received({141, 186}));
    }
    // Declared before the hook that fills it. The hook copies the record, so the check does not
    // depend on the sender's record still being there after the call.
    SFileSettingsDlgOptions seen;
    ScopedDialogDouble edit(&GDialogs::DoFileSettingsDlg,
                            [](SFileSettingsDlgOptions* options)
                            {
                                options->useRadians = false;
                                options->smoothingPoints = 200;
                                options->showZeroOnToolbar = true;
                                options->graphMatchNumSections = 5;
                                return true;
                            });
    mBrain.mOnMessage = [&](int id, void* data)
    {
        if (id == 141)
            seen = *static_cast<SFileSettingsDlgOptions*>(data);
    };
    Send(140);
    // The hook refers to a local of this test, while the brain lives until the fixture is torn
    // down, so it is removed before the local goes.
    mBrain.mOnMessage = nullptr;
    EXPECT_TRUE(Document().IsModified());
    EXPECT_FALSE(GDocument::UseRadians());
    // The 200 from the dialog comes out as 97.
    EXPECT_EQ(97, Document().GetNumSmoothingPoints()) << "through the clamping setter";
    EXPECT_TRUE(Document().GetShowZeroOnToolbar());
    // Switching the button on in the dialog makes it the user's choice, so it no longer counts as
    // shown automatically.
    EXPECT_FALSE(Document().IsZeroShownAutomatically());
    EXPECT_EQ(5, Document().GetGraphMatchNumSections());
    EXPECT_EQ(5, seen.graphMatchNumSections) << "141 carries the dialog's record";
    // The setting is static and outlives this document, so it is put back for the tests that
    // follow.
    GDocument::SetUseRadians(true);
}

TEST_F(DocumentMessages, EditedMathConstantsReplaceTheListAsOneUndoStep)
{
    Document().AddMathConstant(L"g", 9.8, 0.1, L"m/s²");
    {
        // The double empties the list it is given and cancels. The document still has its 2
        // constants, one from before and g, so the dialog was given a copy.
        ScopedDialogDouble cancel(&GDialogs::DoEditMathConstantsDlg,
                                  [](std::vector<SMathConstant>* constants)
                                  {
                                      constants->clear();
                                      return false;
                                  });
        Send(612);
        EXPECT_EQ(2u, Document().GetMathConstants().size());
        EXPECT_TRUE(mBrain.mUndoLabels.empty());
    }
    // Adding the constant may have set the flag; it is cleared so that the last check speaks for
    // the edit alone.
    Document().SetModified(false);
    ScopedDialogDouble edit(&GDialogs::DoEditMathConstantsDlg,
                            [](std::vector<SMathConstant>* constants)
                            {
                                // The last entry is g, as it was added at the end.
                                constants->back().value = 9.81;
                                return true;
                            });
    std::vector<SMathConstant> former;
    mBrain.mOnMessage = [&](int id, void* data)
    {
        // The list is copied while the message is handled, since the sender may not keep it
        // afterwards.
        if (id == 613)
            former = *static_cast<std::vector<SMathConstant>*>(data);
    };
    Send(612);
    mBrain.mOnMessage = nullptr;
    EXPECT_EQ(std::vector<std::wstring>{L"Edit Parameters"}, mBrain.mUndoLabels);
    SMathConstant g;
    ASSERT_TRUE(Document().GetMathConstant(L"g", &g));
    // An exact comparison works because the value is passed along without any arithmetic.
    EXPECT_EQ(9.81, g.value);
    ASSERT_EQ(2u, former.size());
    EXPECT_EQ(9.8, former.back().value) << "613 carries the list before the change";
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(DocumentMessages, SaveOnAnUnnamedDocumentIsSaveAs)
{
    // Both ask for a name; the dialog is cancelled, so nothing is written.
    for (int id : {130, 131})
    {
        SCOPED_TRACE(id);
        // Leaves the count below with the dialog of this id alone.
        mDialogs.clear();
        AnswerDialog(L"");
        EXPECT_EQ(0, Send(id));
        ASSERT_EQ(1u, mDialogs.size());
        EXPECT_EQ(CWinFileDialogs::Kind::Save, mDialogs[0].kind);
        EXPECT_EQ(L"Untitled", mDialogs[0].proposedName);
    }
}

TEST_F(DocumentMessages, SaveOnATemplateAsksForANewName)
{
    Document().SetFileRef(GFileRef(PathOf("Template.tvrk"), 0));
    Document().SetFileName(L"Template.tvrk");
    // The document has a file and a name, so the stationery mark is what turns Save into a request
    // for a new name.
    Document().SetStationery(true);
    AnswerDialog(L"");
    Send(130);
    ASSERT_EQ(1u, mDialogs.size());
    EXPECT_EQ(L"Untitled", mDialogs[0].proposedName);
    // The file was not on disk before, so its absence shows that the cancelled save wrote nothing
    // there.
    EXPECT_FALSE(std::filesystem::exists(mFiles.Path() / "Template.tvrk"))
        << "the template is not written over";
}

TEST_F(DocumentMessages, SaveAsStationeryOnANamedDocumentShowsOnlyTheSecondText)
{
    const std::wstring path = PathOf("Template.tvrk");
    Document().SetFileRef(GFileRef(path, 0));
    std::wstring name = L"Template.tvrk";
    // Reference and name are both set, so the document counts as named and is saved without a
    // dialog.
    Send(143, &name);
    ScopedMessageBoxLog boxes;
    Send(17);
    EXPECT_TRUE(mDialogs.empty());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(L"Saving current file with Stationery set.  The file will no longer be writable from inside "
              L"this application.",
              boxes.Texts()[0]);
    EXPECT_TRUE(Document().IsStationery());
    // Accepting the message box is followed by a real save to the document's own path.
    EXPECT_TRUE(std::filesystem::exists(GTextUtils::ConvertWideToNarrow(path)));
}

TEST_F(DocumentMessages, SaveAsStationeryOnAnUnnamedDocumentAsksForANameFirst)
{
    ScopedMessageBoxLog boxes;
    AnswerDialog(L"");
    Send(17);
    // The request for a name is the one text shown; the cancelled dialog ends the command before
    // the second.
    ASSERT_EQ(1u, boxes.Texts().size()) << "cancelled: nothing saved";
    EXPECT_EQ(L"Saving current file with Stationery set.  You must specify a file name to save to.",
              boxes.Texts()[0]);

    // Starts the count afresh, so the 2 below are the request for a name and the text that follows
    // once a name is given.
    boxes.Clear();
    AnswerDialog(PathOf("Template.tvrk"));
    Send(17);
    EXPECT_EQ(2u, boxes.Texts().size());
    EXPECT_EQ(L"Template.tvrk", Document().GetFileName());
    EXPECT_TRUE(Document().IsStationery());
}
} // namespace
