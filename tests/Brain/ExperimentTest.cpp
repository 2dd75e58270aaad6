// The brain's commands for the whole experiment: a new experiment with and
// without a start-up file, the questions before it, the footers of printed
// pages, and new data put on graphs.
#include "DocumentFileFixture.h"

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GPreferences.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// Each test starts with the start-up file switched off and a recovery file on disk, so it can tell
// a new experiment that left that file alone from one that deleted it. Tests that need a start-up
// file switch it on again themselves.
class Experiment : public DocumentFileFixture
{
protected:
    Experiment()
    {
        Prefs().mStartupFile = false;
        // A recovery file that a new experiment must leave alone unless it
        // asked about the changes.
        mRecovery = mBrain.GetAutoSaveFileRef().GetPath();
        // The folder has to exist before the bytes are written. The call does nothing when it is
        // already there.
        std::filesystem::create_directories(std::filesystem::path(mRecovery).parent_path());
        TestFolder::WriteBytes(std::filesystem::path(mRecovery), "recovery");
    }

    // Looks at the disk itself, which makes it a check independent of the brain's
    // mAutoSaveDeletions counter.
    bool RecoveryExists() const { return std::filesystem::exists(std::filesystem::path(mRecovery)); }

    // A document of two pages and a data set, saved as the file.
    void MakeOldExperiment(const std::wstring& path)
    {
        DataSetWithCells(6);
        GPage* second = Document().CreatePage();
        SPageSettings settings = GPage::MakeDefaultPageSettings();
        // The title marks the page as one read from disk: the start-up test looks for it on the
        // page at index 1 after the file has been opened.
        settings.title = L"From the file";
        second->SetPageSettings(settings);
        Document().InsertObject(second, 0, false);
        GFileRef file(path, 0);
        // A failed ASSERT in a helper returns from the helper alone, so the calling test still
        // runs on after a failed save, with the failure recorded.
        ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &file, L"", false, true));
        // A save removes the recovery file, as it should: put it back.
        TestFolder::WriteBytes(std::filesystem::path(mRecovery), "recovery");
    }

    // Call this after message 126. It describes the state expected both without a start-up file
    // and when the start-up file cannot be opened. The checks are EXPECTs, so one run reports all
    // the differences.
    void ExpectDefaultExperiment()
    {
        EXPECT_EQ(1, Document().GetPageCount());
        GDataWorld* world = mBrain.GetDataWorld();
        EXPECT_EQ(1, world->GetChildCount()) << "the default data set alone";
        EXPECT_TRUE(Document().IsStationery());
        EXPECT_EQ(2, Document().GetCreatorApp());
        EXPECT_TRUE(Document().CountsAsNewFile());
        EXPECT_FALSE(Document().IsOpenedByUser());
        // An unnamed document has an empty path but still shows a name, the localised text checked
        // next.
        EXPECT_TRUE(Document().GetFileRef().GetPath().empty());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLANK"), Document().GetFileName());
        EXPECT_TRUE(Document().GetMathConstant(L"pi", nullptr));
        EXPECT_FALSE(Document().IsModified());
    }

    std::wstring mRecovery;
};
} // namespace

TEST_F(Experiment, ANewExperimentFromAnUnchangedDocumentAsksNothing)
{
    MakeOldExperiment(PathOf("Old.tvrk"));
    // The flag is cleared here and again after the undo step, so whatever recording the step does
    // to it, the document counts as unchanged when the command arrives.
    Document().SetModified(false);
    mBrain.RecordComboUndo(L"step", false, false);
    Document().SetModified(false);
    // 2 is the answer that stands for Cancel. If the question were asked after all, the experiment
    // would stay as it was and the checks below would fail along with the call count.
    ScopedDialogDouble ask(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 2; });
    // The save in MakeOldExperiment deletes a recovery file too, so the counter is reset after it
    // to count the command's own deletions.
    mBrain.mAutoSaveDeletions = 0;

    mBrain.Message(126, nullptr);
    EXPECT_EQ(0, ask.Calls());
    EXPECT_EQ(0, mBrain.mAutoSaveDeletions);
    EXPECT_TRUE(RecoveryExists());
    ExpectDefaultExperiment();
    EXPECT_TRUE(mBrain.GetUndoStack().empty());
    EXPECT_FALSE(Document().GetFileIDString().empty());
}

TEST_F(Experiment, UnsavedChangesAreSavedOrDroppedOrTheNewExperimentIsCancelled)
{
    struct Case
    {
        const char* what;
        // 0 saves the changes, 1 drops them and 2 cancels the command.
        int answer;
        std::string file; // where the document was saved; "gone/..." cannot be written
        bool replaced;
        // Replacing the experiment after the question accounts for one deletion, which is all that
        // No gives. Yes adds the one made by the save, hence 2. Cancel and the failed save stop
        // before either, hence 0.
        int recoveryDeletions; // a save deletes the recovery file too
    } cases[] = {
        {"Cancel", 2, "Old.tvrk", false, 0},
        {"No", 1, "Old.tvrk", true, 1},
        {"Yes", 0, "Old.tvrk", true, 2},
        {"Yes, but the save fails and its Save As is cancelled", 0, "gone/Old.tvrk", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous round may have left either a default experiment or the old one with two
        // pages. Starting again from one initial page lets MakeOldExperiment reach the two pages
        // expected further down.
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        MakeOldExperiment(PathOf("Old.tvrk"));
        mBrain.mAutoSaveDeletions = 0;
        // MakeOldExperiment has written to Old.tvrk in every round. Pointing the document at the
        // row's path afterwards is what makes the last row's save fail, as its folder does not
        // exist.
        Document().SetFileRef(GFileRef(PathOf(c.file), 0));
        Document().SetFileName(L"Old");
        // With the file from the set-up removed, an Old.tvrk found after the command can only have
        // been written by the command.
        std::filesystem::remove(std::filesystem::path(GTextUtils::ConvertWideToNarrow(PathOf("Old.tvrk"))));
        Document().SetModified(true);
        ScopedMessageBoxLog boxes({false});
        ScopedDialogDouble ask(&GDialogs::DoSaveChangesDlg, [&](const std::wstring&) { return c.answer; });
        AnswerDialog(L"");

        mBrain.Message(126, nullptr);
        EXPECT_EQ(1, ask.Calls());
        EXPECT_EQ(c.recoveryDeletions, mBrain.mAutoSaveDeletions);
        // True for the Yes row alone: there the answer is 0 and the experiment is replaced. The
        // last row also answers 0, but its replaced is false, so no Old.tvrk may appear.
        EXPECT_EQ(c.answer == 0 && c.replaced, std::filesystem::exists(std::filesystem::path(
                                                   GTextUtils::ConvertWideToNarrow(PathOf("Old.tvrk")))));
        if (c.replaced)
            ExpectDefaultExperiment();
        else
        {
            // After a cancel or a failed save the user must lose nothing: both pages, the modified
            // flag and the old path are still there.
            EXPECT_EQ(2, Document().GetPageCount());
            EXPECT_TRUE(Document().IsModified());
            EXPECT_EQ(PathOf(c.file), Document().GetFileRef().GetPath());
        }
        // A round that never reached the file dialog may leave its answer behind, and the next
        // round must not pick it up.
        mAnswers.clear();
    }
}

TEST_F(Experiment, ARunningCollectionIsStoppedOnlyWhenTheUserAgrees)
{
    for (bool stop : {false, true})
    {
        SCOPED_TRACE(stop);
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        DataSetWithCells(4);
        // Two data sets, so that the old experiment can be told from a new one, which has a single
        // default set.
        DataSetWithCells(4);
        Controller().mCollecting = true;
        // Clearing the log ties a 270 found below to this round's command.
        Controller().mMessages.clear();
        ScopedMessageBoxLog boxes({stop});
        mBrain.Message(126, nullptr);
        EXPECT_EQ(1u, boxes.Questions());
        const std::vector<int>& sent = Controller().mMessages;
        // 270 must reach the controller when the user agrees and must not when the user refuses.
        // In the refused round the collection goes on and both data sets stay.
        EXPECT_EQ(stop, std::find(sent.begin(), sent.end(), 270) != sent.end());
        EXPECT_EQ(stop ? 1 : 2, mBrain.GetDataWorld()->GetChildCount());
        // The next round clears the document at its start, and that should not happen with a
        // collection still marked as running.
        Controller().mCollecting = false;
    }
}

TEST_F(Experiment, AStartupFileOpensAsStationeryAndKeepsItsNameOnlyWhenWritable)
{
    const std::wstring startup = PathOf("Startup.tvrk");
    MakeOldExperiment(startup);
    for (bool readOnly : {true, false})
    {
        SCOPED_TRACE(readOnly);
        Prefs().mStartupFile = true;
        Prefs().mStartupFileForFileNew = true;
        Prefs().mStartupFileReadOnly = readOnly;
        Prefs().mStartupFileRef = GFileRef(startup, 0);
        // No save question is answered in this test, so the document must count as unchanged
        // before the command, in the second round too, where it is the one opened by the first.
        Document().SetModified(false);

        mBrain.Message(126, nullptr);
        ASSERT_EQ(2, Document().GetPageCount()) << "the start-up file's pages";
        EXPECT_EQ(L"From the file", Document().GetPagePtr(1)->GetPageTitle());
        EXPECT_TRUE(Document().IsStationery());
        // Both rounds give stationery. What differs is the name: a read-only start-up file yields
        // a document that counts as new, while a writable one stays tied to its own path.
        EXPECT_EQ(readOnly, Document().CountsAsNewFile());
        if (readOnly)
        {
            EXPECT_TRUE(Document().GetFileRef().GetPath().empty()) << "saving asks for a name";
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLANK"), Document().GetFileName());
        }
        else
            EXPECT_EQ(startup, Document().GetFileRef().GetPath());
    }
}

TEST_F(Experiment, AStartupFileThatDoesNotOpenGivesAnUnnamedDefaultExperiment)
{
    MakeOldExperiment(PathOf("Old.tvrk"));
    // The old document has a path before the command, so the empty path checked at the end shows
    // that it was dropped and not carried over.
    Document().SetFileRef(GFileRef(PathOf("Old.tvrk"), 0));
    Document().SetModified(false);
    Prefs().mStartupFile = true;
    Prefs().mStartupFileForFileNew = true;
    // This is the setting under which a start-up file that opens keeps its path. The missing
    // file's path must not stick to the default experiment even so.
    Prefs().mStartupFileReadOnly = false;
    Prefs().mStartupFileRef = GFileRef(PathOf("missing/Startup.tvrk"), 0);
    ScopedMessageBoxLog boxes({false});

    mBrain.Message(126, nullptr);
    ExpectDefaultExperiment();
}

TEST_F(Experiment, ThePreferencesAreWrittenOnlyWhenTheDialogIsConfirmed)
{
    for (bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        Prefs().mUndoLevels = 3;
        // The log is emptied in each round so that a 196 from elsewhere cannot stand in for the
        // one expected after confirming.
        mBrain.mMessages.clear();
        ScopedDialogDouble prefs(&GDialogs::DoPrefsDlg, [&]() { return ok; });
        mBrain.Message(139, nullptr);
        EXPECT_EQ(1, prefs.Calls());
        EXPECT_EQ(ok ? Ids{196} : Ids{}, mBrain.Received({196}));
    }
}

// --- Footers ---

TEST_F(Experiment, FootersJoinTheSwitchedOnPartsInTheirOrder)
{
    SPrintOptions& options = Prefs().mPrintOptions;
    options.mFooterName = L"Ana";
    options.mFooterComment = L"Lab 3";
    Document().GetCurrentPage()->SetPageSettings(
        []
        {
            SPageSettings settings = GPage::MakeDefaultPageSettings();
            settings.title = L"Cooling";
            return settings;
        }());
    // The name is set with folder and extension to show that the footer prints neither, just
    // "Cooling curve".
    Document().SetFileName(PathOf("Runs/Cooling curve.tvrk"));
    const std::wstring now = GTimeUtils::GetCurrentDateTimeString();
    const struct
    {
        bool title, number, date, file;
        // The spacing belongs to the parts. Name, comment and title are each followed by two
        // spaces, the number by one, and date and file name have two in front. With everything on,
        // "(1) " meets "  " and the date, which gives the three spaces in the last row.
        std::wstring footer;
    } cases[] = {
        {false, false, false, false, L"Ana  Lab 3  "},
        {true, false, false, false, L"Ana  Lab 3  Cooling  "},
        {false, true, false, false, L"Ana  Lab 3  (1) "},
        {false, false, true, false, L"Ana  Lab 3    " + now},
        {false, false, false, true, L"Ana  Lab 3    Cooling curve"},
        {true, true, true, true, L"Ana  Lab 3  Cooling  (1)   " + now + L"  Cooling curve"},
    };
    options.mShowFooter = true;
    for (const auto& c : cases)
    {
        options.mShowFooterPageTitle = c.title;
        options.mShowFooterPageNumber = c.number;
        options.mShowFooterDate = c.date;
        options.mShowFooterFileName = c.file;
        EXPECT_EQ(c.footer, mBrain.GetFooterString(Document().GetCurrentPage()));
    }

    // The last row left all four parts on. Only the number stays on here, so that the 7 passed in
    // shows up in place of the page's own number.
    options.mShowFooterPageNumber = true;
    options.mShowFooterPageTitle = options.mShowFooterDate = options.mShowFooterFileName = false;
    EXPECT_EQ(L"Ana  Lab 3  (7) ", mBrain.GetNumberedFooterString(7, false));
    options.mShowFooter = false;
    EXPECT_EQ(L"", mBrain.GetFooterString(Document().GetCurrentPage()));
    EXPECT_EQ(L"", mBrain.GetNumberedFooterString(7, false));
    // With the last argument true, a switched-off footer still gives the page number, as the
    // localised text with its placeholder replaced by 7. With false it gives nothing, as checked
    // above.
    EXPECT_EQ(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PAGE_NUMBER"),
                                     GTextUtils::GetStringByKey(L"ZUZI_PAGE_NUMBER_SUB"), L"7"),
              mBrain.GetNumberedFooterString(7, true));
}

// --- Graphing new data ---

namespace
{
// Adds short helpers that build graphs and columns on the current page. The tests find the graphs
// again through object type 70, the type AddGraph creates.
class NewData : public Experiment
{
protected:
    GUIGraphCartesian* AddGraph(GPage& page)
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, &page));
        page.InsertObject(graph, 0, false);
        return graph;
    }
    // A column of the data set with the name and units.
    GColumn* Column(GDataSet& set, const std::wstring& name, const std::wstring& units)
    {
        GColumn* column = set.AddNewColumn(name, name, units, false, true);
        // One value keeps the column from being empty.
        column->AppendValue(1);
        return column;
    }
    GDataSet& NewSet(const std::wstring& name) { return *mBrain.GetDataWorld()->CreateDataSet(name); }
    GPage& Page() { return *Document().GetCurrentPage(); }
};
} // namespace

TEST_F(NewData, AnImportOfOneColumnChangesNoGraph)
{
    GUIGraphCartesian* graph = AddGraph(Page());
    GDataSet& set = NewSet(L"Imported");
    Column(set, L"Time", L"s");
    mBrain.EnsureImportIsGraphed(nullptr);
    // One column leaves nothing to plot it against, so the page keeps its one graph, still without
    // traces and with 0, no base column.
    EXPECT_EQ((Ids{graph->GetID()}), Page().GetObjectIDsOfType(70));
    EXPECT_TRUE(graph->HasNoTraces());
    EXPECT_EQ(0, graph->GetBaseColumnID());
}

TEST_F(NewData, AnImportOfTwoColumnsGoesOnASuitableGraphOrANewOne)
{
    GDataSet& first = NewSet(L"Run 1");
    GColumn* time = Column(first, L"Time", L"s");
    GColumn* position = Column(first, L"Position", L"m");
    GUIGraphCartesian* graph = AddGraph(Page());
    graph->SetBaseColumnID(time->GetID(), true);
    // AddTrace takes the plotted column first and the base column second, the reverse of the pairs
    // given to EnsureColumnsAreGraphed.
    graph->AddTrace(position->GetID(), time->GetID());

    GDataSet& imported = NewSet(L"Imported");
    GColumn* t = Column(imported, L"Time", L"s");
    GColumn* x = Column(imported, L"Position", L"m");
    mBrain.EnsureImportIsGraphed(nullptr);
    EXPECT_EQ((Ids{graph->GetID()}), Page().GetObjectIDsOfType(70)) << "the same label and units";
    // The base column moves to the imported time, yet the trace of the first run stays, and the
    // imported one follows it.
    EXPECT_EQ(t->GetID(), graph->GetBaseColumnID());
    EXPECT_EQ((Ids{position->GetID(), x->GetID()}), graph->GetPlottedColumnIDs(false));

    GDataSet& other = NewSet(L"Temperatures");
    GColumn* when = Column(other, L"Time", L"s");
    GColumn* temperature = Column(other, L"Temperature", L"°C");
    // The list names the one data set to look at, while the null pointer used before names none.
    const std::vector<int> only{other.GetID()};
    mBrain.EnsureImportIsGraphed(&only);
    const Ids graphs = Page().GetObjectIDsOfType(70);
    // Stops the test here if no graph was added, because graphs[1] below would then be out of
    // range.
    ASSERT_EQ(2u, graphs.size()) << "no graph plots degrees";
    auto* made = dynamic_cast<GUIGraphCartesian*>(GStdObject::GetObjectPtrFromID(graphs[1]));
    EXPECT_EQ(when->GetID(), made->GetBaseColumnID());
    const Ids traces = made->GetPlottedColumnIDs(false);
    // Searches for the column instead of comparing whole lists, so the new graph may hold other
    // traces as well.
    EXPECT_NE(traces.end(), std::find(traces.begin(), traces.end(), temperature->GetID()));
}

TEST_F(NewData, RemoteColumnsLandOnTheGraphWhoseLabelsMatchEvenBehindOneWithoutBase)
{
    GDataSet& old = NewSet(L"Run 1");
    GColumn* oldTime = Column(old, L"Time", L"s");
    GColumn* oldTemp = Column(old, L"Temperature", L"°C");
    GColumn* oldForce = Column(old, L"Force", L"N");
    GColumn* outside = Column(old, L"Outside", L"°C");
    // The graphs are added in the reverse of the order in which they should be chosen: no base
    // column, then matching units, then matching labels. Taking the first usable graph on the page
    // would put Temperature in the wrong place.
    GUIGraphCartesian* empty = AddGraph(Page());
    GUIGraphCartesian* byUnits = AddGraph(Page());
    byUnits->SetBaseColumnID(oldTime->GetID(), true);
    byUnits->AddTrace(oldForce->GetID(), oldTime->GetID());
    // The degrees go on the right axis and the newtons on the left, so a column matched by its
    // units has to follow its partner to the right.
    byUnits->AddTraceOnRightYAxis(outside->GetID());
    GUIGraphCartesian* matching = AddGraph(Page());
    matching->SetBaseColumnID(oldTime->GetID(), true);
    matching->AddTrace(oldTemp->GetID(), oldTime->GetID());

    GDataSet& remote = NewSet(L"Remote");
    GColumn* time = Column(remote, L"Time", L"s");
    GColumn* temp = Column(remote, L"Temperature", L"°C");
    GColumn* probe = Column(remote, L"Probe", L"°C");
    GColumn* pressure = Column(remote, L"Pressure", L"kPa");
    // Each pair is base column, then plotted column. Temperature matches a label, Probe matches no
    // label but shares °C, and Pressure in kPa matches neither. The false forbids creating graphs,
    // so Pressure has to use the empty one.
    mBrain.EnsureColumnsAreGraphed(
        {{time->GetID(), temp->GetID()}, {time->GetID(), probe->GetID()}, {time->GetID(), pressure->GetID()}},
        false);

    EXPECT_EQ((Ids{oldTemp->GetID(), temp->GetID()}), matching->GetPlottedColumnIDs(false)) << "first pass: labels";
    const Ids units = byUnits->GetPlottedColumnIDs(false);
    EXPECT_NE(units.end(), std::find(units.begin(), units.end(), probe->GetID())) << "second pass: units";
    EXPECT_TRUE(byUnits->IsOnRightYAxis(probe->GetID())) << "beside the matched column, on the right";
    EXPECT_EQ((Ids{pressure->GetID()}), empty->GetPlottedColumnIDs(false)) << "third pass: no base column";
    EXPECT_EQ(time->GetID(), empty->GetBaseColumnID());
    EXPECT_EQ(3u, Page().GetObjectIDsOfType(70).size()) << "nothing was created";
}

TEST_F(NewData, RemoteColumnsLinkTheirGraphsAlongXExceptTheMotionDetectors)
{
    const std::wstring motion = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_USB_MD_COLUMN_NAME");
    // The exception for motion detectors is tied to this localised name, so the test means nothing
    // without it.
    ASSERT_FALSE(motion.empty());
    GDataSet& remote = NewSet(L"Remote");
    GColumn* time = Column(remote, L"Time", L"s");
    GColumn* distance = Column(remote, motion, L"m");
    GColumn* force = Column(remote, L"Force", L"N");

    // The page starts without graphs. The refused round must leave it at 0, and the allowed one
    // must take it from 0 to 1.
    for (bool allowed : {false, true})
    {
        SCOPED_TRACE(allowed);
        const size_t before = Page().GetObjectIDsOfType(70).size();
        mBrain.EnsureColumnsAreGraphed({{time->GetID(), distance->GetID()}}, allowed);
        EXPECT_EQ(before + (allowed ? 1 : 0), Page().GetObjectIDsOfType(70).size());
    }
    // A lone graph has nothing to be linked with. With a second one on the same time column, the
    // empty link lists below do show that motion graphs are left out.
    GUIGraphCartesian* second = AddGraph(Page());
    second->SetBaseColumnID(time->GetID(), true);
    second->AddTrace(distance->GetID(), time->GetID());
    mBrain.EnsureColumnsAreGraphed({{time->GetID(), distance->GetID()}}, true);
    for (int id : Page().GetObjectIDsOfType(70))
        EXPECT_TRUE(dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(id))->GetXLinkIDs().empty());

    GUIGraphCartesian* forceGraph = AddGraph(Page());
    forceGraph->SetBaseColumnID(time->GetID(), true);
    forceGraph->AddTrace(force->GetID(), time->GetID());
    GUIGraphCartesian* other = AddGraph(Page());
    other->SetBaseColumnID(time->GetID(), true);
    other->AddTrace(force->GetID(), time->GetID());
    // The force column is already on both graphs, so this call is about the links. Four graphs now
    // share the time column, and the exact lists below show that the two force graphs link to each
    // other and not to the motion ones.
    mBrain.EnsureColumnsAreGraphed({{time->GetID(), force->GetID()}}, true);
    EXPECT_EQ((Ids{other->GetID()}), forceGraph->GetXLinkIDs());
    EXPECT_EQ((Ids{forceGraph->GetID()}), other->GetXLinkIDs());
}
