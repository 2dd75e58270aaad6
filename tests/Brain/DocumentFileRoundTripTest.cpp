// Saving an experiment and opening it again through the document: pages, data
// and settings come back (plain and gzip, under a decimal-comma user), a
// template opens as stationery, the start-up file is named for a new save,
// colliding IDs are renumbered, and damaged files give way to a new
// experiment with a report of what they held.
#include "DocumentFileFixture.h"

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GUIGraph2D.h"
#include "GUIRect.h"
#include "GUtils.h"
#include "GzipBytes.h"
#include "ModalDialogs.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SGAppErrorDlgOptions.h"
#include "ScopedCommaUser.h"
#include "gzstream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Saves a known experiment, empties the document and opens the file again, so that the checks can
// tell what came from the file. The helpers work in that order: SaveExperiment writes the file and
// leaves a bare, modified document, Open reads a file with the question about unsaved changes
// already answered, and ExpectExperiment compares the document with what was saved. Document, data
// world and preferences are shared by the steps of a test, so a test that saves or opens several
// times starts each pass from what the last one left.
class DocumentFileRoundTrip : public DocumentFileFixture
{
protected:
    // A new experiment of two pages (the second titled "Motion"), a data set
    // of 100 cells and a constant; saved to the file, the document then changed.
    void SaveExperiment(const std::string& file)
    {
        // The helper begins with a cleared file and a fresh first page, because several tests call
        // it in a loop, after an open has already filled the document. Without this the page count
        // of 2 checked later would depend on the pass.
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        GPage* second = Document().CreatePage();
        SPageSettings settings = GPage::MakeDefaultPageSettings();
        settings.title = L"Motion";
        second->SetPageSettings(settings);
        Document().InsertObject(second, 0, false);
        // Makes two columns of 50 cells, where the cell in row i holds i * 0.25. The last row is
        // therefore 49 * 0.25 = 12.25, a value with a fraction that the decimal-comma test looks
        // for in the file's text.
        DataSetWithCells(100, 0.25);
        Document().AddMathConstant(L"g", 9.81, 0.1, L"m/s²");
        // The save below is given a null file reference, so it writes to the one the document
        // holds. Reference and name must be set first, or there would be no known file to read
        // back.
        Document().SetFileRef(GFileRef(PathOf(file), 0));
        Document().SetFileName(GTextUtils::ConvertNarrowToWide(file));
        // A failed ASSERT returns from this helper only, not from the test that called it. The
        // test then goes on with the document as it stands and reports further failures of its
        // own.
        ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
        // Pages and data are dropped after the save, leaving one page and no cells. The two pages
        // and 100 cells found after an open can then only have come from the file.
        Document().DeleteAllChildren();
        Document().CreateInitialPage();
        mBrain.GetDataWorld()->DeleteAllDataSets();
        // Leaves the document with unsaved changes, the harder state to open a file from. It also
        // gives meaning to the later check that the document is not modified: the open has to
        // reset the flag.
        Document().SetModified(true);
    }
    // Opens the file through the document's own OpenFile and returns its result. True does not
    // mean that the file was sound: damaged files that give way to a new experiment also return
    // true, while running out of memory returns false.
    bool Open(const GFileRef& ref, bool startupFile = false)
    {
        // Stands in for the dialog about unsaved changes and answers 1, so that no test waits for
        // a user. The double is a local and covers this one open only.
        ScopedDialogDouble no(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
        return Document().OpenFile(&ref, startupFile, L"", true);
    }
    // The experiment SaveExperiment wrote, read back.
    void ExpectExperiment()
    {
        // Checked with ASSERT since page index 1 is used two lines further down. The same holds
        // for the column list and the cell count below: each is checked before something is taken
        // from it.
        ASSERT_EQ(2, Document().GetPageCount());
        EXPECT_EQ(0, Document().GetCurrentPageIndex());
        EXPECT_EQ(L"Motion", Document().GetPagePtr(1)->GetPageTitle());
        GDataWorld* world = mBrain.GetDataWorld();
        EXPECT_EQ(100u, world->GetTotalColumnPoints());
        const std::vector<int> columns = world->GetColumnIDs();
        ASSERT_FALSE(columns.empty());
        GColumn* first = world->GetColumn(columns.front());
        ASSERT_EQ(50u, first->GetNumCells());
        // An exact comparison works here because multiples of 0.25 have an exact binary form: row
        // 49 must give 12.25 to the last bit, after a trip through decimal text.
        EXPECT_EQ(49 * 0.25, first->GetValueAt(49));
        SMathConstant g;
        ASSERT_TRUE(Document().GetMathConstant(L"g", &g));
        EXPECT_EQ(9.81, g.value);
        // Passing a null pointer asks only whether the constant exists. SaveExperiment never adds
        // "pi", so this shows that reading the file's constant "g" does not push out the others.
        EXPECT_TRUE(Document().GetMathConstant(L"pi", nullptr));
        EXPECT_FALSE(Document().IsModified());
    }
    // A saved experiment cut right after the first "FileCoherence" element.
    std::string CutAfterFirstCoherence(const std::string& file)
    {
        // The tag is searched for in the file's bytes, so the file must be written as plain text.
        // The setting stays at "0" for the rest of the calling test.
        SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
        SaveExperiment(file);
        std::string bytes = ReadBytes(PathOf(file));
        const size_t end = bytes.find("</FileCoherence>");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_NE(std::string::npos, end);
        // Keeps the closing tag itself and ends with a newline, so the cut falls between two
        // elements and not inside one. What is left has no pages and no data to show.
        return bytes.substr(0, end + std::string("</FileCoherence>").size()) + "\n";
    }
};

TEST_F(DocumentFileRoundTrip, ASavedExperimentOpensAsItWasSavedPlainOrCompressed)
{
    // Both settings go through the same checks. The second pass also opens a file over an
    // experiment that was itself opened from a file.
    for (const char* compression : {"0", "1"})
    {
        SCOPED_TRACE(compression);
        SetSetting("ZUZI_FILE_USE_COMPRESSION", compression);
        SaveExperiment("Run.tvrk");
        // Forgets the messages sent during the save, so that the 147 looked for below must have
        // been sent by the open.
        mBrain.mMessages.clear();
        ASSERT_TRUE(Open(GFileRef(PathOf("Run.tvrk"), 0)));
        ExpectExperiment();
        EXPECT_EQ(L"Run.tvrk", Document().GetFileName());
        EXPECT_EQ(PathOf("Run.tvrk"), Document().GetFileRef().GetPath());
        // The file just opened must be at the front of the recent list, not merely somewhere in
        // it.
        EXPECT_EQ(PathOf("Run.tvrk"), Prefs().GetRecentFileList().front());
        EXPECT_TRUE(Document().IsOpenedByUser());
        EXPECT_FALSE(Document().IsStationery());
        EXPECT_FALSE(Document().CountsAsNewFile());
        EXPECT_FALSE(mBrain.Received({147}).empty()) << "the controller reconciles its sensors";
        EXPECT_TRUE(GMessenger::IsMessagePending(367)) << "device reactions resume after the command";
        // A message still pending from the first pass would satisfy the check for 367 in the
        // second, so the queue is emptied at the end of each.
        GMessenger::ClearPendingMessages();
    }
}

// The file format keeps periods whatever the user's separator is. Saving and opening both have to
// work under the comma setting and leave it as they found it, which is why the separator is
// checked after each of the two.
TEST_F(DocumentFileRoundTrip, ADecimalCommaUserGetsPeriodsInTheFileAndCommasAfterwards)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    // Set before the save, so the numbers are written while the comma is in force. It lasts to the
    // end of the test and so covers the open as well.
    ScopedCommaUser comma(Prefs());
    SaveExperiment("Run.tvrk");
    const std::string bytes = ReadBytes(PathOf("Run.tvrk"));
    EXPECT_NE(std::string::npos, bytes.find("12.25")) << "a cell of the data set";
    // The comma form is looked for too: finding "12.25" alone would not rule out that another
    // place in the file holds the same value with a comma.
    EXPECT_EQ(std::string::npos, bytes.find("12,25"));
    EXPECT_EQ(L',', Prefs().GetDecimalSeparator());
    // The periods in the file must be read as decimal points although the user's separator is a
    // comma. A wrong reading would show in ExpectExperiment, as 12.25 or 9.81 not coming back.
    ASSERT_TRUE(Open(GFileRef(PathOf("Run.tvrk"), 0)));
    ExpectExperiment();
    EXPECT_EQ(L',', Prefs().GetDecimalSeparator());
}

// A document read, saved, read again by a user of a decimal comma and saved
// again saves the same bytes: constants written past the range of values
// with something after them (they take the limited value of the number
// alone), and a graph that shows every value of its base column as a major
// tick, whose base column is renumbered, or named again after the tag (the
// values shown follow the base column).
TEST_F(DocumentFileRoundTrip, ValuesOnceChangedByReopeningSaveAsTheyWereRead)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    // Builds a small document by hand, with one graph and one data set of two columns. The extra
    // graph tags land after ShowAllValuesAsMajorTicks, so a second GraphPlotBaseColumnID among
    // them changes the base column when the tick setting has already been read.
    const auto document = [](const std::string& graphTags)
    {
        return "<Document>\n<FileCoherence>1</FileCoherence>\n"
               "<MathConstantValue>1e308_</MathConstantValue>\n<MathConstantName>big</MathConstantName>\n"
               "<MathConstantValue>-4e150x</MathConstantValue>\n<MathConstantName>small</MathConstantName>\n"
               "<Page>\n<PageTitle>Data</PageTitle>\n<PageGraphCartesian>\n<ID>41 </ID>\n"
               "<Bounds>10 20 410 320 </Bounds>\n"
               "<GraphPlotBaseColumnID>5001 </GraphPlotBaseColumnID>\n"
               "<GraphPlotTraceIDPairs>1 5001 5003 </GraphPlotTraceIDPairs>\n"
               "<ShowAllValuesAsMajorTicks>1</ShowAllValuesAsMajorTicks>\n" +
               graphTags +
               "</PageGraphCartesian>\n</Page>\n"
               "<DataSet>\n<ID>5000 </ID>\n<DataSetName>Run 1</DataSetName>\n"
               "<DataColumn>\n<ID>5001 </ID>\n<DataObjectName>Day</DataObjectName>\n<ColumnCells>\n1\n2\n3\n"
               "</ColumnCells>\n</DataColumn>\n"
               "<DataColumn>\n<ID>5003 </ID>\n<DataObjectName>Mass</DataObjectName>\n<ColumnCells>\n4\n5\n6\n"
               "</ColumnCells>\n</DataColumn>\n</DataSet>\n<FileCoherence>1</FileCoherence>\n</Document>\n";
    };
    // Each case gives the extra graph tags, whether the ID 5001 is already taken, and whether the
    // tick setting should survive as 1. Only the last case expects 0: 7777 names no column, so
    // there are no values to show as ticks.
    const struct
    {
        const char* name;
        std::string graph;
        bool renumbered;
        bool ticks;
    } cases[] = {
        {"as written", "", false, true},
        {"the base column renumbered", "", true, true},
        {"another base column named after the tag",
         "<GraphPlotBaseColumnID>5003 </GraphPlotBaseColumnID>\n", false, true},
        {"a base column of no column named after the tag",
         "<GraphPlotBaseColumnID>7777 </GraphPlotBaseColumnID>\n", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opened and saved in place, as a user would.
        TestFolder::WriteBytes(std::filesystem::path(GTextUtils::ConvertWideToNarrow(PathOf("Crafted.tvrk"))),
                               document(c.graph));
        // A live object outside the document holds the base column's ID.
        std::unique_ptr<GStdObject> keeper;
        // The open must give column 5001 another ID, and the graph's reference has to follow. The
        // keeper is declared inside the loop over the cases, so it holds the ID through both
        // passes and is gone before the next case.
        if (c.renumbered)
        {
            keeper = std::make_unique<GStdObject>(82, nullptr);
            keeper->SetID(5001);
        }
        // The first pass reads the handwritten text, the second reads what the first one saved
        // over it. Comparing the two saves, and not a save with the handwritten text, leaves the
        // writer free in its layout but demands that it settle at once.
        std::string saved[2];
        for (int pass = 0; pass < 2; ++pass)
        {
            // An optional lets the comma setting begin on the second pass only and still last
            // until the end of the loop body, so that it covers the open, the checks and the save.
            std::optional<ScopedCommaUser> comma;
            if (pass == 1)
                comma.emplace(Prefs());
            ASSERT_TRUE(Open(GFileRef(PathOf("Crafted.tvrk"), 0)));
            SMathConstant big, small;
            ASSERT_TRUE(Document().GetMathConstant(L"big", &big));
            ASSERT_TRUE(Document().GetMathConstant(L"small", &small));
            // Values are limited to 1e99 in size: 1e308 becomes 1e99 and -4e150 becomes -1e99,
            // with the trailing "_" and "x" ignored. The second pass reads the limited values back
            // and must leave them unchanged.
            EXPECT_EQ(1e99, big.value) << pass;
            EXPECT_EQ(-1e99, small.value) << pass;
            auto* graph = dynamic_cast<GUIGraph2D*>(Document().GetPagePtr(0)->GetChildPtrFromIndex(0));
            ASSERT_NE(nullptr, graph);
            // Looked up through the graph's current ID and not through 5001, since in the
            // renumbered case 5001 belongs to the keeper and the column has a new number.
            const GColumn* base = mBrain.GetDataWorld()->GetColumn(graph->GetBaseColumnID());
            if (c.ticks)
            {
                ASSERT_NE(nullptr, base) << pass;
                // The name shows which column the graph ended up with, whatever its ID is. Without
                // extra tags it is 5001, "Day"; with the later tag naming 5003 it is "Mass". The
                // case with 7777 does not get here, as its ticks flag is false.
                EXPECT_EQ(c.graph.empty() ? L"Day" : L"Mass", base->GetName()) << pass;
            }
            // Writes back to Crafted.tvrk, the file the document has just been opened from, and so
            // provides the input of the second pass.
            ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", false, true));
            saved[pass] = ReadBytes(PathOf("Crafted.tvrk"));
            EXPECT_NE(std::string::npos, saved[pass].find("<ShowAllValuesAsMajorTicks>" +
                                                          std::string(c.ticks ? "1" : "0") +
                                                          "</ShowAllValuesAsMajorTicks>"))
                << pass;
        }
        // Compares whole files, so a difference anywhere counts, also in parts that the checks
        // above do not look at.
        EXPECT_EQ(saved[0], saved[1]);
    }
}

// Saving with 2 as the first argument writes to the reference handed in, here transfer.tvrk, and
// not to the document's own file. The copy is then opened as a document, and its 2 * 50 = 100
// cells show that none were left out of it.
TEST_F(DocumentFileRoundTrip, TheHandheldsFileKeepsItsCellsWithoutProgress)
{
    SaveExperiment("Run.tvrk");
    ASSERT_TRUE(Open(GFileRef(PathOf("Run.tvrk"), 0)));
    const GFileRef transfer(PathOf("transfer.tvrk"), 0);
    EXPECT_TRUE(Document().DoSaveCurrentFile(2, false, &transfer, L"Remote", false, false));
    ASSERT_TRUE(Open(transfer));
    EXPECT_EQ(100u, mBrain.GetDataWorld()->GetTotalColumnPoints());
}

// One reference to one file is opened in two ways. Opened by the user and marked untitled, it
// gives stationery that keeps the file's name; opened as the start-up file by message 128, it
// gives a new file under the name "Untitled.tvrk".
TEST_F(DocumentFileRoundTrip, ATemplateOpensAsStationeryAndTheStartupFileIsNamedForANewSave)
{
    SaveExperiment("Template.tvrk");
    GFileRef templateRef(PathOf("Template.tvrk"), 0);
    // The untitled mark on the reference is what makes this open a template's. The document's own
    // reference must come out without the mark, as checked below, although it was opened from a
    // marked one.
    templateRef.SetUntitled(true);
    ASSERT_TRUE(Open(templateRef));
    EXPECT_TRUE(Document().IsStationery());
    EXPECT_FALSE(Document().GetFileRef().IsUntitled());
    EXPECT_EQ(L"Template.tvrk", Document().GetFileName());

    Prefs().mStartupFileReadOnly = true;
    // Message 128 takes the start-up route through the document, without the helper Open. The
    // reference is passed by address and has to stay alive during the call.
    mBrain.mMessages.clear();
    EXPECT_EQ(0, Document().Message(128, &templateRef));
    ExpectExperiment();
    EXPECT_EQ(L"Untitled.tvrk", Document().GetFileName());
    // The open has to set three flags together: the document counts as new, it came from the
    // start-up file, and the user did not open it. The saved experiment of two pages is still read
    // in full.
    EXPECT_TRUE(Document().CountsAsNewFile());
    EXPECT_TRUE(Document().IsOpenedAsStartupFile());
    EXPECT_FALSE(Document().IsOpenedByUser());
    EXPECT_TRUE(GMessenger::IsMessagePending(370)) << "the recovery check follows";
    GMessenger::ClearPendingMessages();

    // The next save asks for a name.
    AnswerDialog(L"");
    Document().Message(130, nullptr);
    // One recorded dialog shows that the save did not quietly go to Template.tvrk. The answer is
    // an empty name, so nothing is chosen.
    EXPECT_EQ(1u, mDialogs.size());
}

// The ID of a saved object is taken by a live one before the file is opened. The reader must then
// choose a new ID for the object it reads and carry the change into the link that pointed to it,
// leaving the live object alone.
TEST_F(DocumentFileRoundTrip, CollidingIDsAreRenumberedAndReferencesFollow)
{
    // The second page holds two rectangles, the first linked to the second.
    GPage* page = Document().CreatePage();
    Document().InsertObject(page, 0, false);
    auto* linked = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(82, page));
    auto* other = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(82, page));
    page->InsertObject(linked, 0, false);
    page->InsertObject(other, 0, false);
    // The link is stored as an ID, not as a pointer. That is why renumbering the target during the
    // read has to reach this list too.
    linked->SetXLinkIDs({other->GetID()});
    // Noted now, because the object is deleted below and its pointer cannot be used after that.
    const int otherID = other->GetID();
    Document().SetFileRef(GFileRef(PathOf("Run.tvrk"), 0));
    Document().SetFileName(L"Run.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));

    // A live object outside the document takes the second rectangle's ID.
    GStdObject::DeleteChildByID(page, otherID);
    // Built without a parent and held on the stack, so it is not part of the document and outlives
    // the pages that the open replaces.
    GStdObject keeper(82, nullptr);
    keeper.SetID(otherID);
    ASSERT_EQ(&keeper, GStdObject::GetObjectPtrFromID(otherID));

    ASSERT_TRUE(Open(GFileRef(PathOf("Run.tvrk"), 0)));
    EXPECT_EQ(&keeper, GStdObject::GetObjectPtrFromID(otherID)) << "the live object keeps its ID";
    ASSERT_EQ(2, Document().GetPageCount());
    GPage* read = Document().GetPagePtr(1);
    ASSERT_EQ(2, read->GetChildCount());
    // Children are read in the order they were inserted: index 0 is the linked rectangle and index
    // 1 its target. The target's new ID is taken from there.
    const int renumbered = read->GetChildPtrFromIndex(1)->GetID();
    EXPECT_NE(otherID, renumbered);
    EXPECT_TRUE(read->GetChildPtrFromIndex(0)->IsBroadcastTarget(renumbered));
    // Both directions are needed: the link must reach the new ID and must have let go of the old
    // one, which would now lead to the keeper.
    EXPECT_FALSE(read->GetChildPtrFromIndex(0)->IsBroadcastTarget(otherID));
}

// A loop of relations would send any walk along them round without end. Opening must cut exactly
// one relation, so that the objects form a tree again, and the operations that walk the tree must
// then finish and lose nothing.
TEST_F(DocumentFileRoundTrip, ObjectsSavedHangingOnEachOtherOpenWithTheLoopBroken)
{
    // Three rectangles each hanging on the next, round to the first (as a
    // damaged file may have them), and a fourth hanging on the first.
    GPage* page = Document().CreatePage();
    Document().InsertObject(page, 0, false);
    std::vector<GUIObject*> shapes;
    for (int i = 0; i < 4; ++i)
    {
        shapes.push_back(dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(82, page)));
        page->InsertObject(shapes.back(), 0, false);
    }
    // With the remainder of 3 the first three objects close a ring: 0 hangs on 1, 1 on 2, and 2 on
    // 0 again. Object 3 hangs on object 0 from outside and belongs to no loop.
    for (int i = 0; i < 3; ++i)
        shapes[i]->SetSubordinateToID(shapes[(i + 1) % 3]->GetID());
    shapes[3]->SetSubordinateToID(shapes[0]->GetID());
    Document().SetFileRef(GFileRef(PathOf("Loop.tvrk"), 0));
    Document().SetFileName(L"Loop.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));

    ASSERT_TRUE(Open(GFileRef(PathOf("Loop.tvrk"), 0)));
    ASSERT_EQ(2, Document().GetPageCount());
    GPage* read = Document().GetPagePtr(1);
    ASSERT_EQ(4, read->GetChildCount());
    std::vector<GUIObject*> objects;
    int free = 0;
    for (int i = 0; i < 4; ++i)
    {
        objects.push_back(dynamic_cast<GUIObject*>(read->GetChildPtrFromIndex(i)));
        // Counts the objects that hang on nothing, for which the ID is 0; the comparison adds 1 or
        // 0. Before the save the count was 0, as all four had a principal.
        free += objects.back()->GetSubordinateToID() == 0;
    }
    EXPECT_EQ(1, free) << "one relation of the loop is dropped";
    // The relation of the fourth object was never part of the ring and must not be the one that is
    // cut.
    EXPECT_EQ(objects[0]->GetID(), objects[3]->GetSubordinateToID());

    // Layering, selecting and deleting with the principal end, and nothing
    // is lost from the page.
    Document().SetCurrentPageIndex(1, false);
    // Object 0 has others hanging on it whichever relation was cut, since object 3 keeps to it.
    // Layering it therefore has to deal with subordinates, and each of the four must still be
    // found by its ID afterwards.
    objects[0]->SetSelected(true);
    read->LayerSelectedObjects(433, false);
    EXPECT_EQ(4, read->GetChildCount());
    for (GUIObject* object : objects)
        EXPECT_EQ(object, read->GetChildPtrFromID(object->GetID()));
    bool select = true;
    objects[2]->Message(562, &select);
    // The test does not fix which relation of the ring is cut, so it looks for the object that
    // came out free. The count above has made sure that there is one.
    GUIObject* top = objects[0]->GetSubordinateToID() == 0   ? objects[0]
                     : objects[1]->GetSubordinateToID() == 0 ? objects[1]
                                                             : objects[2];
    // All the others hang on the free object, directly or through one another. If object 0 is
    // free, 2 and 3 hang on it and 1 hangs on 2, which makes three.
    EXPECT_EQ(3u, top->GetDeepSubordinateObjectIDs().size());
    // Only the top object is named, and the page ends up empty, since deleting a principal takes
    // along everything that hangs on it.
    read->DeleteGUIObjects({top->GetID()});
    EXPECT_EQ(0, read->GetChildCount());
}

// The file ends before its first page, so there is nothing worth showing. This is the harsher of
// the two outcomes for damaged files: an error report and a fresh document, in place of a warning
// and the data that could be read.
TEST_F(DocumentFileRoundTrip, AFileCutShortGivesAnUntitledNewExperimentAndAReport)
{
    const std::string cut = CutAfterFirstCoherence("Run.tvrk");
    TestFolder::WriteBytes(mFiles.Path() / "Cut.tvrk", cut);
    SGAppErrorDlgOptions shown;
    // The options are copied inside the double because the checks run after the open has returned,
    // when the pointer it was given may no longer be valid.
    ScopedDialogDouble report(&GDialogs::DoAppErrorDlg,
                              [&](SGAppErrorDlgOptions* options)
                              {
                                  shown = *options;
                                  return true;
                              });
    // Cleared after the save that produced the cut file, so the 126 expected at the end belongs to
    // this open.
    mBrain.mMessages.clear();
    EXPECT_TRUE(Open(GFileRef(PathOf("Cut.tvrk"), 0)));
    ASSERT_EQ(1, report.Calls());
    EXPECT_EQ(L"The file \"" + PathOf("Cut.tvrk") +
                  L"\" is damaged or incomplete and could not be read. A new experiment takes its place.",
              shown.message);
    // The report field holds the path of a file, so its text has to be read from disk.
    const std::string written = ReadBytes(shown.report);
    EXPECT_NE(std::string::npos, written.find("Function: OpenFile"));
    EXPECT_NE(std::string::npos, written.find("FileCoherence")) << "the file's contents";
    EXPECT_EQ(1, Document().GetPageCount());
    EXPECT_EQ(0u, mBrain.GetDataWorld()->GetTotalColumnPoints());
    // SaveExperiment had left "Run.tvrk" as the document's name. Both name and reference must now
    // be empty, so that the new experiment is tied neither to that file nor to the damaged one.
    EXPECT_EQ(L"", Document().GetFileName());
    EXPECT_EQ(L"", Document().GetFileRef().GetPath());
    EXPECT_FALSE(Document().IsModified());
    EXPECT_FALSE(mBrain.Received({126}).empty());
}

// Fixes from both sides the size up to which a damaged file is copied into the report: at 50,000
// bytes its contents are there, at 60,000 a sentence takes their place.
TEST_F(DocumentFileRoundTrip, ALargeDamagedFileIsLeftOutOfTheReport)
{
    const std::string cut = CutAfterFirstCoherence("Run.tvrk");
    // The padding below is computed as c.size - cut.size() in unsigned numbers. A cut file larger
    // than 50,000 bytes would wrap round to an enormous count, so the test stops here first.
    ASSERT_LT(cut.size(), 50000u);
    struct Case
    {
        size_t size;
        bool contents;
    } cases[] = {{50000, true}, {60000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Spaces bring the file to exactly the size of the case without adding anything to the
        // document. The damage is the same in both cases and only the length differs.
        TestFolder::WriteBytes(mFiles.Path() / "Cut.tvrk", cut + std::string(c.size - cut.size(), ' '));
        SGAppErrorDlgOptions shown;
        ScopedDialogDouble report(&GDialogs::DoAppErrorDlg,
                                  [&](SGAppErrorDlgOptions* options)
                                  {
                                      shown = *options;
                                      return true;
                                  });
        EXPECT_TRUE(Open(GFileRef(PathOf("Cut.tvrk"), 0)));
        const std::string written = ReadBytes(shown.report);
        EXPECT_EQ(c.contents, written.find("FileCoherence") != std::string::npos);
        // Contents and replacement sentence exclude each other, so each case checks that one is
        // present and the other is not.
        EXPECT_EQ(!c.contents, written.find("File too large to load in webpage.") != std::string::npos);
    }
}

// Damage is told in one of two ways, depending on what could be read. If pages and data came
// through, they are shown untitled and modified with a warning; if nothing did, the error report
// appears and a new experiment takes over. In neither case may the file pass as sound or be
// offered as text.
TEST_F(DocumentFileRoundTrip, ADamagedFileIsNeverTakenForASoundOne)
{
    struct Case
    {
        const char* what;
        const char* compression;
        // The saved file's bytes made into the damaged ones.
        std::string (*damage)(std::string bytes);
        // Whether the data read before the damage are shown.
        bool shown;
    } cases[] = {
        {"gzip whose check no longer matches", "1",
         [](std::string bytes)
         {
             // The CRC of the inflated text: the first four of the last eight bytes.
             bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 0x5A);
             // Only the stored check value has changed and the compressed data are intact, so the
             // whole text still inflates. That is why both pages and all 100 cells are expected
             // although the file counts as damaged.
             return bytes;
         },
         true},
        {"plain, cut after its last coherence tag", "0",
         [](std::string bytes)
         {
             // Searches from the end, unlike CutAfterFirstCoherence. Pages and data lie before the
             // last coherence tag and survive; what is missing is the end of the document after
             // it.
             const size_t end = bytes.rfind("</FileCoherence>");
             return bytes.substr(0, end + std::string("</FileCoherence>").size()) + "\n";
         },
         true},
        {"gzip cut after a few dozen bytes", "1", [](std::string bytes) { return bytes.substr(0, 40); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Must be set before SaveExperiment, because it decides the form of the file that the
        // damage function then works on.
        SetSetting("ZUZI_FILE_USE_COMPRESSION", c.compression);
        SaveExperiment("Run.tvrk");
        const std::string damaged = c.damage(ReadBytes(PathOf("Run.tvrk")));
        // The damaged bytes go into a file of their own, so the name Run.tvrk that SaveExperiment
        // left in the document cannot be mistaken for a name taken from the damaged file.
        TestFolder::WriteBytes(mFiles.Path() / "Damaged.tvrk", damaged);
        ScopedDialogDouble report(&GDialogs::DoAppErrorDlg, [](SGAppErrorDlgOptions*) { return true; });
        // Any question (an offer to import the file as text) is answered Yes.
        ScopedMessageBoxLog boxes({true});
        EXPECT_TRUE(Open(GFileRef(PathOf("Damaged.tvrk"), 0)));
        EXPECT_EQ(0u, boxes.Questions()) << "never offered as text to import";
        // The two outcomes use different channels: a warning in a message box, or the error
        // dialog. Each branch therefore also counts the calls to the error dialog, which must be 0
        // in the one and 1 in the other.
        if (c.shown)
        {
            EXPECT_EQ(0, report.Calls());
            EXPECT_EQ(std::vector<std::wstring>{L"The file \"" + PathOf("Damaged.tvrk") +
                                                L"\" is damaged: the data read before the damage are shown. "
                                                L"Save them under a new name to keep them; the damaged file "
                                                L"stays as it is."},
                      boxes.Texts());
            EXPECT_EQ(2, Document().GetPageCount());
            EXPECT_EQ(100u, mBrain.GetDataWorld()->GetTotalColumnPoints());
            // Marked as modified so that the rescued data count as unsaved work: they exist
            // nowhere else in this form.
            EXPECT_TRUE(Document().IsModified());
            EXPECT_EQ(L"", Document().GetFileName()) << "untitled";
            EXPECT_EQ(L"", Document().GetFileRef().GetPath());
            // Save asks for a name; cancelled, the damaged file stays as it was.
            AnswerDialog(L"");
            Document().Message(130, nullptr);
            EXPECT_EQ(1u, mDialogs.size());
            EXPECT_EQ(damaged, ReadBytes(PathOf("Damaged.tvrk")));
            // The next case counts its dialogs from zero again.
            mDialogs.clear();
        }
        else
        {
            // Forty bytes of gzip are little more than the header and the beginning of the
            // compressed data, too few to yield a page or a cell.
            EXPECT_EQ(1, report.Calls()) << "reported as damaged";
            EXPECT_EQ(1, Document().GetPageCount());
            EXPECT_EQ(0u, mBrain.GetDataWorld()->GetTotalColumnPoints());
            EXPECT_FALSE(Document().IsModified());
            EXPECT_EQ(L"", Document().GetFileRef().GetPath());
        }
    }
}

// An opened file is read as a document unless its first bytes are text
// without a tag: a document of any writer, plain or compressed, with a mark
// or text before its first tag, opens as one; a CSV goes to the import (the
// user asked first) without being read as a document, which a document put
// after 64 KiB of text shows.
TEST_F(DocumentFileRoundTrip, OnlyAFileStartingAsTextWithoutATagGoesStraightToTheImport)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    SaveExperiment("Run.tvrk");
    const std::string document = ReadBytes(PathOf("Run.tvrk"));
    // The cases put text in front of these bytes and compress them once, which makes sense only if
    // they are plain to begin with.
    ASSERT_FALSE(IsGzip(document));
    struct Case
    {
        const char* what;
        const char* file;
        std::string bytes;
        bool document;
    } cases[] = {
        {"a document", "Doc.tvrk", document, true},
        {"after a UTF-8 mark", "Doc.tvrk", "\xEF\xBB\xBF" + document, true},
        {"after an XML declaration", "Doc.tvrk", "<?xml version=\"1.0\"?>\r\n" + document, true},
        {"after stray text", "Doc.tvrk", "stray text\n" + document, true},
        {"compressed", "Doc.tvrk", GzipBytes(document), true},
        {"a CSV", "Data.csv", "Time,Temperature\n1,20.5\n2,21\n", false},
        {"a document after 64 KiB of text", "Doc.tvrk", std::string(70000, 'x') + "\n" + document, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestFolder::WriteBytes(mFiles.Path() / c.file, c.bytes);
        // A question would be answered Yes, so a document wrongly offered for import would in fact
        // be imported and would then fail ExpectExperiment as well.
        ScopedMessageBoxLog boxes({true});
        ScopedDialogDouble report(&GDialogs::DoAppErrorDlg, [](SGAppErrorDlgOptions*) { return true; });
        EXPECT_TRUE(Open(GFileRef(PathOf(c.file), 0)));
        if (c.document)
        {
            // For a document the right outcome is silence: no question, and the full experiment.
            // The mark, the declaration or the stray text in front of it must leave no trace.
            EXPECT_EQ(0u, boxes.Questions());
            ExpectExperiment();
        }
        else
            EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_FILE_ERROR")}, boxes.Texts());
        // The CSV has two rows under two headings, so a completed import gives 2 * 2 = 4 cells.
        // The 70,000 letters of the last case are past the 65,536 that are looked at, and that
        // case is checked by its question alone.
        if (std::string(c.file) == "Data.csv")
        {
            EXPECT_EQ(4u, mBrain.GetDataWorld()->GetTotalColumnPoints()) << "imported";
        }
        // Puts the document back to unmodified, so that every case starts its open from the same
        // state whether the last one read a document or imported text.
        Document().SetModified(false);
    }
}

// A document cut short after its first column's cells keeps that column
// whole with its data set, plain as gzip: it opens untitled and modified,
// and its file is never saved over.
TEST_F(DocumentFileRoundTrip, ADocumentCutAfterItsFirstColumnKeepsThatColumnPlainOrGzip)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    SaveExperiment("Run.tvrk");
    const std::string whole = ReadBytes(PathOf("Run.tvrk"));
    // The first closing tag found ends the first column. The cut keeps the rest of that line with
    // its newline, so the column's cells are complete while its own element and the data set
    // around it are left open.
    const size_t cells = whole.find("</ColumnCells>");
    ASSERT_NE(std::string::npos, cells);
    const std::string cut = whole.substr(0, whole.find('\n', cells) + 1);
    for (const bool gzip : {false, true})
    {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        // The cut text is compressed after cutting, so the gzip data themselves are sound. The
        // damage has to be noticed from the document's text, not from a failed decompression.
        const std::string bytes = gzip ? GzipBytes(cut) : cut;
        TestFolder::WriteBytes(mFiles.Path() / "Cut.tvrk", bytes);
        ScopedDialogDouble report(&GDialogs::DoAppErrorDlg, [](SGAppErrorDlgOptions*) { return true; });
        ScopedMessageBoxLog boxes({true});
        EXPECT_TRUE(Open(GFileRef(PathOf("Cut.tvrk"), 0)));
        EXPECT_EQ(0u, boxes.Questions()) << "never offered as text to import";
        EXPECT_EQ(0, report.Calls());
        EXPECT_EQ(std::vector<std::wstring>{L"The file \"" + PathOf("Cut.tvrk") +
                                            L"\" is damaged: the data read before the damage are shown. "
                                            L"Save them under a new name to keep them; the damaged file "
                                            L"stays as it is."},
                  boxes.Texts());
        GDataWorld* world = mBrain.GetDataWorld();
        const std::vector<int> columns = world->GetColumnIDs();
        ASSERT_FALSE(columns.empty());
        GColumn* first = world->GetColumn(columns.front());
        // All 50 cells are wanted, the last of them 12.25: the column ended before the cut and
        // nothing of it may be given up.
        ASSERT_EQ(50u, first->GetNumCells());
        EXPECT_EQ(49 * 0.25, first->GetValueAt(49));
        // The data set's closing tag was never read. The column must still have been attached to
        // its data set and not be left without a parent.
        EXPECT_NE(nullptr, world->GetParentDataSet(first->GetID())) << "with its data set";
        EXPECT_GE(Document().GetPageCount(), 1);
        EXPECT_TRUE(Document().IsModified());
        EXPECT_EQ(L"", Document().GetFileName()) << "untitled";
        EXPECT_EQ(L"", Document().GetFileRef().GetPath());
        AnswerDialog(L"");
        Document().Message(130, nullptr);
        EXPECT_EQ(1u, mDialogs.size()) << "a save asks for a name";
        // Compares with the bytes as they were written, gzip or plain, after a save whose dialog
        // was cancelled.
        EXPECT_EQ(bytes, ReadBytes(PathOf("Cut.tvrk")));
        mDialogs.clear();
    }
}

// A compressed document of several members, and one of a single member as
// earlier builds wrote it, open exactly; damaged in a later member, either
// opens with what was read before the damage, as a damaged file always did,
// and its file is never saved over.
TEST_F(DocumentFileRoundTrip, ALargeCompressedDocumentOpensExactlyAndDamagedShowsWhatCameBefore)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    Document().ClearCurrentFile();
    Document().CreateInitialPage();
    // Two columns of 225,000 cells: several members of text.
    constexpr std::uint32_t kCells = 450000;
    // The same document is saved twice, first plain and then compressed. The plain text serves to
    // measure the size and to build the form with a single member, so all cases hold the same
    // data.
    DataSetWithCells(kCells, 0.25);
    Document().SetFileRef(GFileRef(PathOf("Plain.tvrk"), 0));
    Document().SetFileName(L"Plain.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "1");
    Document().SetFileRef(GFileRef(PathOf("Members.tvrk"), 0));
    Document().SetFileName(L"Members.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
    const std::string text = ReadBytes(PathOf("Plain.tvrk"));
    // Makes sure that the compressed save really has several members. With less text the cases for
    // later members would quietly test a single one.
    ASSERT_GT(text.size(), 3 * kGzMemberText);
    const std::string members = ReadBytes(PathOf("Members.tvrk"));
    const std::string single = GzipBytes(text);

    // The cells of each column hold i * 0.25 for their rows i.
    auto expectColumns = [&](std::size_t columns)
    {
        // Checks the first few columns in the order of their IDs. Every 997th row is compared, 226
        // rows of a column, and the last row on its own: the steps end at 224,325 and would miss
        // row 224,999.
        GDataWorld* world = mBrain.GetDataWorld();
        const std::vector<int> ids = world->GetColumnIDs();
        ASSERT_GE(ids.size(), columns);
        for (std::size_t c = 0; c < columns; ++c)
        {
            GColumn* column = world->GetColumn(ids[c]);
            ASSERT_EQ(kCells / 2, column->GetNumCells()) << c;
            for (std::uint32_t i = 0; i < kCells / 2; i += 997)
                ASSERT_EQ(i * 0.25, column->GetValueAt(i)) << c << " " << i;
            EXPECT_EQ((kCells / 2 - 1) * 0.25, column->GetValueAt(kCells / 2 - 1)) << c;
        }
    };
    // Works on a copy and returns it, so the sound bytes can be used for several cases. It either
    // cuts the file at four fifths of its length or flips one bit there, which is certain to
    // change the byte.
    auto damaged = [](std::string bytes, bool cut)
    {
        // In the second column's cells, past the first member.
        const std::size_t at = bytes.size() * 4 / 5;
        if (cut)
            return bytes.substr(0, at);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"members", members, false},
        {"single member", single, false},
        {"members cut", damaged(members, true), true},
        {"single member cut", damaged(single, true), true},
        {"members damaged", damaged(members, false), true},
        {"single member damaged", damaged(single, false), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the columns of the case before. Otherwise cells left over from a good read could
        // pass for cells read from a damaged file.
        mBrain.GetDataWorld()->DeleteAllDataSets();
        TestFolder::WriteBytes(mFiles.Path() / "Read.tvrk", c.bytes);
        ScopedDialogDouble report(&GDialogs::DoAppErrorDlg, [](SGAppErrorDlgOptions*) { return true; });
        ScopedMessageBoxLog boxes({true});
        EXPECT_TRUE(Open(GFileRef(PathOf("Read.tvrk"), 0)));
        EXPECT_EQ(0, report.Calls());
        EXPECT_EQ(0u, boxes.Questions()) << "never offered as text to import";
        if (!c.damaged)
        {
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(kCells, mBrain.GetDataWorld()->GetTotalColumnPoints());
            expectColumns(2);
            EXPECT_FALSE(Document().IsModified());
            EXPECT_EQ(L"Read.tvrk", Document().GetFileName());
            // The rest of the loop body deals with damaged files only. A sound one ends here,
            // named after its file, unmodified and without any message.
            continue;
        }
        EXPECT_EQ(std::vector<std::wstring>{L"The file \"" + PathOf("Read.tvrk") +
                                            L"\" is damaged: the data read before the damage are shown. "
                                            L"Save them under a new name to keep them; the damaged file "
                                            L"stays as it is."},
                  boxes.Texts());
        // Only the first column is checked, because the damage lies in the second and how much of
        // that one comes through is not laid down.
        expectColumns(1);
        EXPECT_TRUE(Document().IsModified());
        EXPECT_EQ(L"", Document().GetFileRef().GetPath()) << "untitled";
        AnswerDialog(L"");
        Document().Message(130, nullptr);
        EXPECT_EQ(1u, mDialogs.size()) << "a save asks for a name";
        // Neither the open nor the cancelled save may touch the damaged file, whose bytes are the
        // only full record of it.
        EXPECT_EQ(c.bytes, ReadBytes(PathOf("Read.tvrk")));
        mDialogs.clear();
    }
}

// Objects read come with their own bounds: reading leaves the page's next
// placement point where a new page has it, so that the next inserted object
// lands where it would have without the open.
TEST_F(DocumentFileRoundTrip, ReadingLeavesTheNextPlacementPointAlone)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    Document().ClearCurrentFile();
    Document().CreateInitialPage();
    GPage* second = Document().CreatePage();
    Document().InsertObject(second, 0, false);
    // Three objects with set bounds are enough to move the placement point, should reading them
    // count as placing them.
    for (int i = 0; i < 3; ++i)
    {
        auto* shape = new GUIRect(second);
        shape->SetXBounds(GRealRect(2.0 + i, 2.0, 3.0 + i, 3.0));
        ASSERT_TRUE(second->InsertObject(shape, 0, false));
    }
    Document().SetFileRef(GFileRef(PathOf("Shapes.tvrk"), 0));
    Document().SetFileName(L"Shapes.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));

    ASSERT_TRUE(Open(GFileRef(PathOf("Shapes.tvrk"), 0)));
    ASSERT_EQ(2, Document().GetPageCount());
    ASSERT_EQ(3, Document().GetPagePtr(1)->GetChildCount());
    // A page that was never used supplies the expected point, so the test contains no coordinates
    // of its own and keeps working if the starting point changes.
    const GPage fresh(nullptr);
    // Both pages are compared: the first, which has no objects, and the second, which was read
    // with three.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(fresh.GetNextObjectPosition() ==
                    Document().GetPagePtr(static_cast<unsigned>(i))->GetNextObjectPosition())
            << "page " << i << " at " << Document().GetPagePtr(static_cast<unsigned>(i))->GetNextObjectPosition().x;
}

// A part of a document that was not taken (an equation that cannot be read)
// is told: in the damaged-document warning of a damaged file, alone for a
// file otherwise sound.
TEST_F(DocumentFileRoundTrip, WhatAReadCouldNotTakeIsTold)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    Document().ClearCurrentFile();
    Document().CreateInitialPage();
    DataSetWithCells(10, 0.25);
    GFunctionModel* model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit 1");
    ASSERT_NE(nullptr, model);
    // A valid equation is set and saved first, since the broken one is to appear only in the file.
    // The document itself is never asked to take it.
    model->SetUserEquation(L"A*x+B", L"x", true);
    Document().SetFileRef(GFileRef(PathOf("Fit.tvrk"), 0));
    Document().SetFileName(L"Fit.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
    std::string bytes = ReadBytes(PathOf("Fit.tvrk"));
    const std::string tag = "<FunctionModelString>";
    const size_t at = bytes.find(tag);
    ASSERT_NE(std::string::npos, at);
    // Replaces everything between the opening tag and the next "<" with an equation whose bracket
    // is never closed. The length is the position of that "<" minus the end of the tag, so it fits
    // whatever text the save wrote there.
    bytes.replace(at + tag.size(), bytes.find('<', at + tag.size()) - at - tag.size(), "A*(x+");
    // Taken after the replacement, so the short file contains the same bad equation. It ends with
    // the line that closes the function model, which means that the model has been read when the
    // text breaks off.
    const std::string cut = bytes.substr(0, bytes.find('\n', bytes.find("</FunctionModel>")) + 1);
    const std::wstring unreadable = L"The equation in FunctionModelString cannot be read: A*(x+";

    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> told;
    } cases[] = {
        {"sound but for the equation", bytes, {unreadable}},
        {"cut short after the equation", cut,
         {L"The file \"" + PathOf("Damaged.tvrk") +
          L"\" is damaged: the data read before the damage are shown. Save them under a new name to keep "
          L"them; the damaged file stays as it is.\n\n" +
          unreadable}},
    };
    // In each case there must be exactly one message. For the cut file the equation's text follows
    // the damage warning after a blank line and does not open a second box.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestFolder::WriteBytes(mFiles.Path() / "Damaged.tvrk", c.bytes);
        ScopedMessageBoxLog boxes;
        ASSERT_TRUE(Open(GFileRef(PathOf("Damaged.tvrk"), 0)));
        EXPECT_EQ(c.told, boxes.Texts());
        // The 10 cells must be there in both cases: an equation that is refused costs nothing but
        // itself.
        EXPECT_EQ(10u, mBrain.GetDataWorld()->GetTotalColumnPoints());
    }
}

// A plain text file in another encoding (Latin-1 from a logger or an older
// spreadsheet) holds malformed UTF-8 but no damaged document: it is still
// offered as text to import, not reported as damaged.
TEST_F(DocumentFileRoundTrip, ATextFileInAnotherEncodingIsStillOfferedForImport)
{
    // The string is split before "C" because a hex escape takes every hex digit that follows, so
    // "\xB0C" would be read as one number. The byte B0 is the degree sign in Latin-1 and cannot
    // stand alone in UTF-8.
    TestFolder::WriteBytes(mFiles.Path() / "Logger.txt", "Time\tTemp \xB0" "C\n0\t20.5\n1\t21\n");
    ScopedDialogDouble report(&GDialogs::DoAppErrorDlg, [](SGAppErrorDlgOptions*) { return true; });
    // The offer to import is declined: a new experiment is made.
    ScopedMessageBoxLog boxes({false});
    // The result is left unchecked, as the test is about which question is asked and not about
    // what OpenFile returns when it is declined.
    Open(GFileRef(PathOf("Logger.txt"), 0));
    EXPECT_EQ(1u, boxes.Questions()) << "offered as text to import";
    EXPECT_EQ(0, report.Calls()) << "not reported as damaged";
}

// Running out of memory while a file is read refuses the open: what was read
// is freed, the user is told, a new experiment takes the file's place, the
// program goes on with its reserve for the next time, and the recovery files
// of the unsaved work given up for the file stay.
TEST_F(DocumentFileRoundTrip, RunningOutOfMemoryWhileReadingRefusesTheOpenAndTheProgramGoesOn)
{
    // Run for both forms of the file, since the exception has to find its way out of a plain read
    // and out of a compressed one.
    for (const char* compression : {"0", "1"})
    {
        SCOPED_TRACE(compression);
        SetSetting("ZUZI_FILE_USE_COMPRESSION", compression);
        SaveExperiment("Run.tvrk");
        GDataWorld* world = mBrain.GetDataWorld();
        // After the file's data set has been read.
        Document().mOnRead = [world]
        {
            if (world->GetChildCount() > 0)
                throw std::bad_alloc();
        };
        // Set to zero after SaveExperiment, so that only deletions caused by the failing open are
        // counted.
        mBrain.mAutoSaveDeletions = 0;
        ScopedDialogDouble report(&GDialogs::DoAppErrorDlg, [](SGAppErrorDlgOptions*) { return true; });
        ScopedMessageBoxLog boxes;
        // Here the open reports failure, unlike with a damaged file: nothing is wrong with the
        // file, and the user can try again.
        EXPECT_FALSE(Open(GFileRef(PathOf("Run.tvrk"), 0)));
        // Removed before the second open further down, which would otherwise fail in the same way.
        Document().mOnRead = nullptr;
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_NOT_ENOUGH_MEMORY"), L"%FILENAME%",
                                                                   PathOf("Run.tvrk"))},
                  boxes.Texts());
        EXPECT_EQ(0, report.Calls()) << "the file is not damaged";
        EXPECT_EQ(0u, world->GetTotalColumnPoints()) << "what was read is freed";
        EXPECT_EQ(1, Document().GetPageCount());
        // The new experiment carries the standard blank name, while its file reference stays
        // empty. A later save can therefore not go to the file that was refused.
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLANK"), Document().GetFileName());
        EXPECT_TRUE(Document().GetFileRef().GetPath().empty());
        EXPECT_FALSE(Document().IsModified());
        EXPECT_TRUE(mBrain.HasEmergencyReserve());
        EXPECT_EQ(0, mBrain.mAutoSaveDeletions) << "the recovery files stay";

        // The program goes on: the same file opens once there is memory.
        ASSERT_TRUE(Open(GFileRef(PathOf("Run.tvrk"), 0)));
        ExpectExperiment();
    }
}
} // namespace

namespace
{
// The flag in a file depends on the command that writes it: message 17 writes 1, and an ordinary
// save under another name writes 0, even from the document just written as a template.
TEST_F(DocumentFileRoundTrip, OnlyTheStationeryCommandWritesTheFlag)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    Document().SetFileRef(GFileRef(PathOf("Template.tvrk"), 0));
    Document().SetFileName(L"Template.tvrk");
    ScopedMessageBoxLog boxes;
    Document().Message(17, nullptr);
    EXPECT_NE(std::string::npos, ReadBytes(PathOf("Template.tvrk")).find("<Stationery>1</Stationery>"));

    // Supplies the path that SaveAs gets from its dialog. The copy goes to a second file, so the
    // template can be read again afterwards to see that its flag is still 1.
    AnswerDialog(PathOf("Mine.tvrk"));
    ASSERT_TRUE(Document().SaveAs(0, 0, nullptr, L"", true));
    EXPECT_NE(std::string::npos, ReadBytes(PathOf("Mine.tvrk")).find("<Stationery>0</Stationery>"));
    EXPECT_NE(std::string::npos, ReadBytes(PathOf("Template.tvrk")).find("<Stationery>1</Stationery>"))
        << "the template stays as it was";
}
} // namespace

namespace
{
// Calculated-column blocks, written as this program writes them, come back
// from an open and a save byte for byte, in their place among the sources.
TEST_F(DocumentFileRoundTrip, CalculatedColumnBlocksComeBackByteForByte)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    SaveExperiment("Calc.tvrk");
    std::string bytes = ReadBytes(PathOf("Calc.tvrk"));
    const std::size_t serverEnd = bytes.find("</DataSourceServer>");
    ASSERT_NE(std::string::npos, serverEnd);
    // Line breaks and indentation belong to the expected text, since the blocks are searched for
    // as they stand. The first equation contains "&#60;", the escaped form of "<", which must be
    // decoded on reading and escaped the same way on writing.
    const std::string blocks[] = {
        "<CalcColumnSource2>\n      <ID>9001 </ID>\n      <BroadcastTo>0 </BroadcastTo>\n      <Visible>1</Visible>\n"
        "      <CalcEquation>2*\"X\"&#60;3</CalcEquation>\n      <CalcOutColumnID>0</CalcOutColumnID>\n"
        "      <CalcWantNANs>1</CalcWantNANs>\n    </CalcColumnSource2>",
        "<CalcColumnSource2>\n      <ID>9002 </ID>\n      <BroadcastTo>0 </BroadcastTo>\n      <Visible>1</Visible>\n"
        "      <CalcEquation>sin(\"Y\")</CalcEquation>\n      <CalcOutColumnID>0</CalcOutColumnID>\n"
        "      <CalcWantNANs>0</CalcWantNANs>\n    </CalcColumnSource2>",
    };
    // The last newline before the closing tag is found and the blocks go in right after it, ahead
    // of the tag's own indentation. They become the last sources in the server and start on lines
    // of their own.
    bytes.insert(bytes.rfind('\n', serverEnd) + 1, "    " + blocks[0] + "\n    " + blocks[1] + "\n");
    TestFolder::WriteBytes(GTextUtils::ConvertWideToNarrow(PathOf("Calc.tvrk")), bytes);

    ASSERT_TRUE(Open(GFileRef(PathOf("Calc.tvrk"), 0)));
    ExpectExperiment();
    // The sources take the IDs they were saved with.
    EXPECT_GT(GStdObject::GetNextObjectID(26), 9002);
    const GFileRef again(PathOf("Again.tvrk"), 0);
    // Saved to another file, so what is checked is the program's own output and not the text that
    // was inserted by hand.
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &again, L"", false, false));
    const std::string saved = ReadBytes(again.GetPath());
    const std::size_t first = saved.find(blocks[0]);
    const std::size_t second = saved.find(blocks[1]);
    ASSERT_NE(std::string::npos, first);
    ASSERT_NE(std::string::npos, second);
    EXPECT_LT(first, second);
    EXPECT_LT(second, saved.find("</DataSourceServer>"));
    // Together with the two finds above this proves that there are exactly two blocks: none was
    // dropped and none was written twice.
    EXPECT_EQ(std::string::npos, saved.find("<CalcColumnSource2>", second + 1));
}
} // namespace

namespace
{
// The text of every calculated-column block of a saved file, in order.
std::vector<std::string> CalcBlocksOf(const std::string& bytes)
{
    std::vector<std::string> blocks;
    const std::string start = "<CalcColumnSource2>";
    const std::string end = "</CalcColumnSource2>";
    // Each block is taken from its opening tag through its closing tag, so two files can be
    // compared block by block regardless of what surrounds them. A file without such blocks gives
    // an empty list.
    for (std::size_t at = bytes.find(start); at != std::string::npos; at = bytes.find(start, at + 1))
        blocks.push_back(bytes.substr(at, bytes.find(end, at) + end.size() - at));
    return blocks;
}

// Two calculated columns, the second computed from the first, come back
// from a save and an open computed from their inputs, follow a changed
// input cell, and the next save writes their blocks as they were read.
TEST_F(DocumentFileRoundTrip, CalculatedColumnsComeBackComputedAndAreWrittenAgainAsRead)
{
    for (const char* compression : {"0", "1"})
        for (bool comma : {false, true})
        {
            SCOPED_TRACE(std::string(compression) + (comma ? " decimal comma" : " decimal point"));
            // Lives for the whole pass, so that entering the equations, saving, opening and saving
            // again all happen under the same separator.
            std::optional<ScopedCommaUser> commaUser;
            if (comma)
                commaUser.emplace(Prefs());
            SetSetting("ZUZI_FILE_USE_COMPRESSION", compression);
            Document().ClearCurrentFile();
            Document().CreateInitialPage();
            GDataWorld* world = mBrain.GetDataWorld();
            // Gives two columns of three rows that hold 0, 1 and 2. Row 2 of the first is
            // therefore 2, from which A is 2 * 2.5 = 5 and B is 5 + 1 = 6.
            GDataSet* run = DataSetWithCells(6, 1.0);
            GColumn* input = world->GetColumn(world->GetColumnIDsOfDataSet(run->GetID()).front());
            // Kept as a copy, since the column is deleted with its data set before the file is
            // opened and the name is needed again to find the new one.
            const std::wstring inputName = input->GetName();
            // The name and equation count only together with their "Set" flags, so both flags are
            // raised. The lambda holds a plain pointer to the data set and can be used only as
            // long as that set exists.
            auto addCalculated = [run](const std::wstring& name, const std::wstring& equation)
            {
                SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();
                options.objectOptions.nameSet = true;
                options.objectOptions.name = name;
                options.objectOptions.equationSet = true;
                options.objectOptions.equation = equation;
                return run->AddNewCalculatedColumn(options);
            };
            // The factor is typed the way the user would type it, "2,5" or "2.5". The file must
            // hold "2.5" either way, as the blocks checked at the end show.
            GColumn* a = addCalculated(L"A", L"\"" + inputName + L"\"*" + (comma ? L"2,5" : L"2.5"));
            GColumn* b = addCalculated(L"B", L"\"A\"+1");
            ASSERT_TRUE(a && b);
            ASSERT_EQ(5.0, a->GetValueAt(2));
            ASSERT_EQ(6.0, b->GetValueAt(2));
            // The pointers a and b do not survive the clearing below, so the IDs are what ties the
            // columns read back to the ones saved.
            const int aID = a->GetID();
            const int bID = b->GetID();
            Document().SetFileRef(GFileRef(PathOf("Calc.tvrk"), 0));
            Document().SetFileName(L"Calc.tvrk");
            ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
            const std::string first = ReadBytes(PathOf("Calc.tvrk"));
            Document().DeleteAllChildren();
            Document().CreateInitialPage();
            world->DeleteAllDataSets();
            Document().SetModified(true);

            ASSERT_TRUE(Open(GFileRef(PathOf("Calc.tvrk"), 0)));
            // Messages left waiting by the open are delivered before any value is checked, as they
            // would be in the running program once the command is over.
            GMessenger::DeliverAllPendingMessages();
            a = world->GetColumn(aID);
            b = world->GetColumn(bID);
            ASSERT_TRUE(a && b) << "the columns keep their IDs";
            EXPECT_EQ(L"A", a->GetName());
            EXPECT_EQ(L"B", b->GetName());
            for (std::uint32_t row = 0; row < 3; ++row)
            {
                EXPECT_EQ(row * 2.5, a->GetValueAt(row)) << "row " << row;
                EXPECT_EQ(row * 2.5 + 1, b->GetValueAt(row)) << "row " << row;
            }
            input = world->GetColumn(world->GetColumnIDsByName(inputName).front());
            input->SetValue(1, 10);
            // The change of the cell is announced by message 94 and then has to travel two steps:
            // A becomes 10 * 2.5 = 25, and B, which depends on A, becomes 26.
            input->Broadcast(94, input);
            EXPECT_EQ(25.0, a->GetValueAt(1)) << "the inputs are followed after the open";
            EXPECT_EQ(26.0, b->GetValueAt(1));
            // Puts the old value back and announces it, so the document is saved with the data it
            // was read with.
            input->SetValue(1, 1);
            input->Broadcast(94, input);

            // The second save is always plain, so that its blocks can be read as text also in the
            // passes that opened a gzip file.
            SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
            const GFileRef again(PathOf("Again.tvrk"), 0);
            ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &again, L"", false, false));
            const std::vector<std::string> blocks = CalcBlocksOf(ReadBytes(again.GetPath()));
            ASSERT_EQ(2u, blocks.size());
            // Two things are checked at once: the factor is written with a period under either
            // separator, and the block names the column that receives its results by the ID it had
            // before the save.
            EXPECT_NE(std::string::npos,
                      blocks[0].find("<CalcEquation>\"" + GTextUtils::ConvertWideToNarrow(inputName) +
                                     "\"*2.5</CalcEquation>\n      <CalcOutColumnID>" + std::to_string(aID) +
                                     "</CalcOutColumnID>"))
                << blocks[0];
            EXPECT_NE(std::string::npos, blocks[1].find("<CalcEquation>\"A\"+1</CalcEquation>\n      <CalcOutColumnID>" +
                                                        std::to_string(bID) + "</CalcOutColumnID>"))
                << blocks[1];
            // The blocks of the first file can be extracted only if it is plain. In the gzip
            // passes the two checks above have to do.
            if (!IsGzip(first))
            {
                EXPECT_EQ(CalcBlocksOf(first), blocks) << "written again as they were read";
            }
            // Old messages are discarded, then the document and the data are emptied and the
            // messages caused by that are delivered, so the next combination begins with no
            // columns and nothing waiting.
            GMessenger::ClearPendingMessages();
            Document().DeleteAllChildren();
            world->DeleteAllDataSets();
            GMessenger::DeliverAllPendingMessages();
        }
}
// An equation that asks for more rows than any column holds (a count a
// document chose) opens: its column shows nothing computed, the document's
// other data is whole, and no memory for a billion rows is asked for.
TEST_F(DocumentFileRoundTrip, EquationsAskingForTooManyRowsOpenAndTheirColumnsShowNothing)
{
    Document().ClearCurrentFile();
    Document().CreateInitialPage();
    GDataWorld* world = mBrain.GetDataWorld();
    GDataSet* run = DataSetWithCells(6, 1.0);
    const std::wstring input = world->GetColumn(world->GetColumnIDsOfDataSet(run->GetID()).front())->GetName();
    // Each function is given one billion, 1e9, as its number of rows or size of window. The last
    // equation also refers to a real column, so it is refused for its count and not for a missing
    // input.
    const std::vector<std::wstring> equations = {L"constant(9.81, 1e9)", L"randInt(1, 6, 1e9)",
                                                 L"randReal(0, 1, 1e9)",
                                                 L"analysis(\"" + input + L"\", 1, 1e9)"};
    std::vector<int> ids;
    for (std::size_t i = 0; i < equations.size(); ++i)
    {
        SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();
        options.objectOptions.nameSet = true;
        options.objectOptions.name = L"C" + std::to_wstring(i);
        options.objectOptions.equationSet = true;
        options.objectOptions.equation = equations[i];
        GColumn* column = run->AddNewCalculatedColumn(options);
        // Such an equation is accepted when the column is made. The limit shows in the result, not
        // in a refusal to create the column, so that a document containing one can still be
        // opened.
        ASSERT_NE(nullptr, column) << GTextUtils::ConvertWideToNarrow(equations[i]);
        ids.push_back(column->GetID());
    }
    Document().SetFileRef(GFileRef(PathOf("Rows.tvrk"), 0));
    Document().SetFileName(L"Rows.tvrk");
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, true));
    Document().DeleteAllChildren();
    Document().CreateInitialPage();
    world->DeleteAllDataSets();
    Document().SetModified(true);

    ASSERT_TRUE(Open(GFileRef(PathOf("Rows.tvrk"), 0)));
    GMessenger::DeliverAllPendingMessages();
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(equations[i]));
        GColumn* column = world->GetColumn(ids[i]);
        ASSERT_NE(nullptr, column) << "the column is kept";
        // One cell at most is allowed, which leaves room for a single cell without a usable value
        // but rules out any attempt to fill the rows.
        EXPECT_LE(column->GetNumCells(), 1u);
        double value = 0.0;
        // analysis answers a refused window with 0, as for its other argument errors.
        if (equations[i].rfind(L"analysis", 0) != 0)
        {
            // Fails only if the one cell exists, yields a value and that value is finite. An empty
            // column, a cell without a value and a value that is not a number all count as showing
            // nothing.
            EXPECT_FALSE(column->GetNumCells() == 1 && column->GetValue(0, value, true) && std::isfinite(value))
                << "nothing computed is shown";
        }
    }
    // The source column still has its three rows, half of the six cells made at the start, so the
    // refused equations did not disturb their neighbour.
    EXPECT_EQ(3u, world->GetColumn(world->GetColumnIDsByName(input).front())->GetNumCells());
    GMessenger::ClearPendingMessages();
    Document().DeleteAllChildren();
    world->DeleteAllDataSets();
    GMessenger::DeliverAllPendingMessages();
}
} // namespace
