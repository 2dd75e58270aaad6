// The autosave of the document during collections: the timer's schedule,
// the recovery save with its binary companion, the offer of a recovery file
// at the start, what is deleted with it, and a second instance that keeps to
// its own file.
#include "DocumentFileFixture.h"

#include "GColumn.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "ScopedEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Gathers the program's traces for the scope.
class TraceCapture
{
public:
    // Tracing goes to a program-wide stream pointer that now refers to this object's own text, so
    // a capture must outlive every call whose traces a test wants to read.
    TraceCapture() { GUtils::SetDebugDumpStream(&mText); }
    // The stream is set to null, not put back to what it was before. A capture nested inside
    // another would therefore end the outer one's gathering too.
    ~TraceCapture() { GUtils::SetDebugDumpStream(nullptr); }
    // A copy's destructor would switch tracing off while the original is still gathering.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    // Searches everything gathered since construction. A test that asks the same question of a
    // second run needs a new capture, or the first run's traces would answer it.
    bool Has(const std::wstring& text) const { return mText.str().find(text) != std::wstring::npos; }

private:
    std::wostringstream mText;
};

const wchar_t kAskedTrace[] = L"Auto-Recovery File found during init";
// A process ID above any the kernel gives out (its limit is 2^22).
const int kEndedProcess = 99999999;

// Drives the autosave by hand: the test moves the clock and passes the timer and save messages to
// the brain itself, so no test waits for real time. The paths below are built the same way as the
// program's, which lets a test plant files before a call and look for them after it.
class AutoSave : public DocumentFileFixture
{
protected:
    fs::path Temp(const std::wstring& name) const
    {
        // The name is appended without a separator, so this relies on TemporaryFolder() ending in
        // one.
        return fs::path(GTextUtils::ConvertWideToNarrow(TemporaryFolder() + name));
    }
    fs::path Recovery() const { return Temp(L"Recovered Experiment.tvrk"); }
    fs::path Companion() const { return Temp(L"Recovered Experiment.tvrk.bin"); }
    // The name comes from the program's own function, so the tests don't repeat the rule by which
    // a process ID gets into it.
    fs::path RecoveryOf(int processID) const
    {
        return Temp(GApplicationBrain::GetRecoveryFileNameOfProcess(L"Recovered Experiment.tvrk", processID));
    }

    // One timer tick a minute after the previous one.
    void Tick()
    {
        // The clock moves first, so the handler already sees the new minute. Advance takes
        // milliseconds, while mClock.Seconds() and the last save time are in seconds.
        mClock.Advance(60000);
        mBrain.Message(369, nullptr);
    }
    bool SaveRequested() const { return GMessenger::IsMessagePending(133); }
    void DeliverSave()
    {
        // The queued request is dropped and the message handed over directly. One call thus makes
        // one save, whether or not a request was waiting, and SaveRequested() doesn't report the
        // old request afterwards.
        GMessenger::ClearPendingMessagesByMatchingID(133);
        mBrain.Message(133, nullptr);
    }
    // The document as the user saved it under a name of a test folder.
    void NameDocument(const std::string& file)
    {
        // Sets the reference and the name alone and writes no file, so a file found under this
        // path later would have been written by the save under test.
        Document().SetFileRef(GFileRef(PathOf(file), 0));
        Document().SetFileName(PathOf(file));
    }
    std::vector<double> CellsOfFirstColumn() const
    {
        GDataWorld* world = mBrain.GetDataWorld();
        std::vector<double> values;
        for (int dataSet : world->GetShownDataSetIDs())
            for (int id : world->GetColumnIDsOfDataSet(dataSet))
            {
                GColumn* column = world->GetColumn(id);
                for (std::uint32_t i = 0; i < column->GetNumCells(); ++i)
                    values.push_back(column->GetValueAt(i));
                // Leaves both loops at once: they serve to find the first column of the first
                // shown data set that has any. Without such a column the result is empty, as it is
                // for a column without cells.
                return values;
            }
        return values;
    }
};

TEST_F(AutoSave, TheFirstSaveComesOneWholeIntervalAfterTheStartThenEveryInterval)
{
    struct Case
    {
        const char* setting;
        int minutes;
    };
    // The fraction of a minute is cut off, not rounded: "2.9" gives a save on the second tick.
    const Case cases[] = {{"2.9", 2}, {"5", 5}, {"3", 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        SetSetting("ZUZI_AUTOSAVE_INTERVAL_MINUTES", c.setting);
        mBrain.StartAutoSaveTimer();
        EXPECT_EQ(GQZTTimer::kRunning, mBrain.GetAutoSaveTimer().GetState());
        // The value has three meanings in this test: 0 for no save since the start, 1 for a save
        // that was asked for but not yet made, and otherwise the clock's seconds at the last save.
        EXPECT_EQ(0, mBrain.GetLastAutoSaveTime());
        const std::int64_t start = mClock.Seconds();

        int tick = 0;
        // The limit makes a timer that never asks fail the comparison below with 20 ticks instead
        // of looping forever.
        while (!SaveRequested() && tick < 20)
        {
            Tick();
            ++tick;
        }
        EXPECT_EQ(c.minutes, tick) << "minutes after the start";
        EXPECT_EQ(1, mBrain.GetLastAutoSaveTime()) << "a save is pending";
        // Ticks while the save is pending ask for nothing more.
        GMessenger::ClearPendingMessagesByMatchingID(133);
        // The request is gone from the queue but was not carried out, so the brain must rely on
        // its own pending mark here. If it looked at the queue alone, it would ask again.
        Tick();
        EXPECT_FALSE(SaveRequested());

        mBrain.Message(133, nullptr);
        // The extra minute is the tick made while the save was pending. For "2.9" the request
        // comes at start + 120 and the save at start + 180. The next interval counts from the
        // save, so the following request is due at start + 300.
        EXPECT_EQ(start + (c.minutes + 1) * 60, mBrain.GetLastAutoSaveTime());
        for (int i = 1; i < c.minutes; ++i)
        {
            Tick();
            EXPECT_FALSE(SaveRequested()) << i << " minutes after the save";
        }
        Tick();
        EXPECT_TRUE(SaveRequested()) << "one interval after the save";

        mBrain.StopAutoSaveTimerAndSave();
        // Stopping may ask for a last save. A request left in the queue would end the next case's
        // loop before its first tick.
        GMessenger::ClearPendingMessagesByMatchingID(133);
        EXPECT_EQ(GQZTTimer::kStopped, mBrain.GetAutoSaveTimer().GetState());
        EXPECT_EQ(0, mBrain.GetLastAutoSaveTime());
    }
}

TEST_F(AutoSave, StoppingAsksForALastSaveOnlyOfAModifiedDocumentThatWasAutosaved)
{
    struct Case
    {
        bool enabled;
        bool modified;
        bool lastSave;
    };
    // The last save needs both conditions: the first case lacks the change, the third lacks the
    // running timer.
    const Case cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "enabled " << c.enabled << " modified " << c.modified);
        Prefs().mAutoSaveEnabled = c.enabled;
        mBrain.StartAutoSaveTimer();
        EXPECT_EQ(c.enabled ? GQZTTimer::kRunning : GQZTTimer::kStopped,
                  mBrain.GetAutoSaveTimer().GetState());
        Document().SetModified(c.modified);
        mBrain.StopAutoSaveTimerAndSave();
        EXPECT_EQ(GQZTTimer::kStopped, mBrain.GetAutoSaveTimer().GetState());
        EXPECT_EQ(c.lastSave, SaveRequested());
        // Stopping only queues the request; the file appears when the message is delivered.
        GMessenger::DeliverAllPendingMessages();
        EXPECT_EQ(c.lastSave, fs::exists(Recovery())) << "written on the next heartbeat";
        // Removing a file that doesn't exist is no error, so this also serves the cases without a
        // save. A file left behind would make the next case's check for existence meaningless.
        fs::remove(Recovery());
        fs::remove(Companion());
    }
}

TEST_F(AutoSave, ARecoverySaveWritesTheDocumentAndItsCompanionAndLeavesTheDocumentAsItWas)
{
    DataSetWithCells(10);
    NameDocument("Lab 4.tvrk");
    Document().OSSetDocumentTitle(PathOf("Lab 4.tvrk"), false);
    // Title, stationery mark, file name and recent files are all given a known state first,
    // because the save writes under another name and must leave none of them changed.
    Document().SetStationery(true);
    Document().SetModified(false);
    const std::vector<std::wstring> recent = Prefs().GetRecentFileList();
    const std::wstring title = mFrame->GetActiveDocument()->GetTitle();

    // The second save finds the recovery file there, as every later one does.
    DeliverSave();
    DeliverSave();
    EXPECT_TRUE(fs::exists(Recovery()));
    EXPECT_GT(fs::file_size(Companion()), 0u);
    EXPECT_EQ(mClock.Seconds(), mBrain.GetLastAutoSaveTime());

    EXPECT_EQ(PathOf("Lab 4.tvrk"), Document().GetFileRef().GetPath());
    EXPECT_EQ(PathOf("Lab 4.tvrk"), Document().GetFileName());
    EXPECT_EQ(title, mFrame->GetActiveDocument()->GetTitle());
    EXPECT_TRUE(Document().IsStationery());
    // The document was marked unmodified before the saves, so the mark seen here was set in the
    // course of the recovery save.
    EXPECT_TRUE(Document().IsModified()) << "a recovery copy does not save the document";
    EXPECT_EQ(recent, Prefs().GetRecentFileList()) << "the recovery file is no recent file";
    // The second save wrote over an existing recovery file, and that must not count as a deletion.
    EXPECT_EQ(0, mBrain.mAutoSaveDeletions);
    EXPECT_FALSE(fs::exists(fs::path(GTextUtils::ConvertWideToNarrow(PathOf("Lab 4.tvrk")))));
}

TEST_F(AutoSave, OpeningTheOfferedFileRestoresPagesAndCellsThenDeletesTheFileAndAsksForANameToSave)
{
    DataSetWithCells(8, 0.25);
    Document().CreateInitialPage();
    const int pages = Document().GetPageCount();
    const std::vector<double> cells = CellsOfFirstColumn();
    // With no cells to begin with, the comparison after the recovery would hold for two empty
    // lists and prove nothing.
    ASSERT_FALSE(cells.empty());
    DeliverSave();
    ASSERT_TRUE(fs::exists(Companion()));

    // The next run starts from a new, empty experiment.
    Document().ClearCurrentFile();
    Document().CreateInitialPage();
    // The cells must be gone from memory, so that those found after the opening can only have come
    // from the disk.
    mBrain.GetDataWorld()->DeleteAllDataSets();
    Document().SetModified(false);
    ASSERT_TRUE(CellsOfFirstColumn().empty());

    TraceCapture traces;
    std::wstring message;
    {
        ScopedUserInterface ui(true);
        // The action is registered before the call that shows the box, since that call doesn't
        // return until the box is closed.
        WhenModalShows(
            [&](QWidget* dialog)
            {
                // The text is copied out before the click, because the box and its label may not
                // outlive it.
                message = dialog->findChild<QLabel*>(QStringLiteral("1764"))->text().toStdWString();
                dialog->findChild<QPushButton*>(QStringLiteral("1765"))->click();
            });
        mBrain.HandleAutoSaveFileOnInit();
    }
    EXPECT_TRUE(traces.Has(kAskedTrace));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RECOVERED_DATA_MSG"), message);
    EXPECT_EQ(pages, Document().GetPageCount());
    EXPECT_EQ(cells, CellsOfFirstColumn()) << "the cells come from the companion";
    EXPECT_FALSE(fs::exists(Recovery()));
    EXPECT_FALSE(fs::exists(Companion()));
    EXPECT_TRUE(Document().IsStationery()) << "saving asks for a name";
    EXPECT_TRUE(Document().IsModified()) << "the recovered experiment is saved nowhere yet";
}

TEST_F(AutoSave, ACompanionIsWrittenAfterItsDocumentAndReadOnlyWithIt)
{
    DataSetWithCells(8, 0.25);
    DeliverSave();
    const std::string firstDocument = TestFolder::ReadBytes(Recovery());
    const std::string firstCompanion = TestFolder::ReadBytes(Companion());
    GDataWorld* world = mBrain.GetDataWorld();
    GColumn* column = world->GetColumn(world->GetColumnIDs().front());

    // A document that fails to be written gets no new companion: the pair
    // on the disk stays as it was.
    column->AppendValue(100);
    mClock.Advance(60000);
    Document().mOnWrite = [](std::wostream& stream) { stream.setstate(std::ios::badbit); };
    DeliverSave();
    // Without this reset the next save would fail as well, and there would be no second pair to
    // work with.
    Document().mOnWrite = nullptr;
    EXPECT_EQ(firstDocument, TestFolder::ReadBytes(Recovery()));
    EXPECT_EQ(firstCompanion, TestFolder::ReadBytes(Companion()));

    // The next save is killed between its two renames: its document stands
    // beside the companion of the save before, whose cells are an interval old.
    DeliverSave();
    const std::vector<double> cells = CellsOfFirstColumn();
    const std::string secondCompanion = TestFolder::ReadBytes(Companion());
    // The two saves must differ on the disk, or the first companion could not be told apart from
    // the second document's own.
    ASSERT_NE(firstDocument, TestFolder::ReadBytes(Recovery()));
    // The same document is opened twice, first beside the older companion and then beside its own,
    // so the companion is the one thing that differs between the rounds.
    for (const bool paired : {false, true})
    {
        SCOPED_TRACE(paired ? "its own companion" : "the companion of the save before");
        TestFolder::WriteBytes(Companion(), paired ? secondCompanion : firstCompanion);
        // Opening the offered file deletes it, so its bytes are kept here and written back at the
        // end of the round.
        const std::string document = TestFolder::ReadBytes(Recovery());
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        world->DeleteAllDataSets();
        Document().SetModified(false);
        TraceCapture traces;
        {
            ScopedUserInterface ui(true);
            WhenModalShows([](QWidget* dialog)
                           { dialog->findChild<QPushButton*>(QStringLiteral("1765"))->click(); });
            mBrain.HandleAutoSaveFileOnInit();
        }
        ASSERT_TRUE(traces.Has(kAskedTrace));
        // With the wrong companion the document still opens, but without cells: missing data is
        // preferred to data that is an interval old.
        EXPECT_EQ(paired ? cells : std::vector<double>(), CellsOfFirstColumn());
        EXPECT_EQ(!paired, traces.Has(L"belongs to another recovery save"));
        // Back for the next round.
        TestFolder::WriteBytes(Recovery(), document);
    }
}

TEST_F(AutoSave, AtTheStartEmptyFilesGoWithoutAQuestionAndEndedSecondInstancesFilesAreOffered)
{
    struct Case
    {
        std::string what;
        fs::path file;
        std::string bytes;
        bool deleted;
    };
    // The parent process waits while the test runs, so its ID stands for a running instance. In
    // the last name "12a" is not a whole number, so the file belongs to no process and is left
    // alone.
    const Case cases[] = {
        {"empty, own", Recovery(), "", true},
        {"ended second instance", RecoveryOf(kEndedProcess), "x", true},
        {"running second instance", RecoveryOf(static_cast<int>(::getppid())), "x", false},
        {"another name", Temp(L"Recovered Experiment-12a.tvrk"), "x", false},
    };
    for (const Case& c : cases)
        TestFolder::WriteBytes(c.file, c.bytes);
    // A companion beside the empty recovery file, to show that the two are removed together.
    TestFolder::WriteBytes(Temp(L"Recovered Experiment.tvrk.bin"), "y");

    // Without a user interface the box answers Delete.
    {
        TraceCapture traces;
        mBrain.HandleAutoSaveFileOnInit();
        EXPECT_TRUE(traces.Has(kAskedTrace)) << "the ended instance's file was offered";
    }
    for (const Case& c : cases)
        EXPECT_EQ(c.deleted, !fs::exists(c.file)) << c.what;
    EXPECT_FALSE(fs::exists(Companion()));

    // The running instance's file and the one with the other name are still in the folder, so the
    // missing question below covers them as well.
    TestFolder::WriteBytes(Recovery(), "");
    TraceCapture traces;
    mBrain.HandleAutoSaveFileOnInit();
    EXPECT_FALSE(traces.Has(kAskedTrace)) << "an empty file needs no question";
    EXPECT_FALSE(fs::exists(Recovery()));
}

TEST_F(AutoSave, ABoxClosedWithoutAChoiceKeepsTheFile)
{
    TestFolder::WriteBytes(Recovery(), "x");
    {
        // The interface has to be on: without it the box answers Delete, and the file would be
        // gone.
        ScopedUserInterface ui(true);
        WhenModalShows([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
        mBrain.HandleAutoSaveFileOnInit();
    }
    EXPECT_TRUE(fs::exists(Recovery()));
}

TEST_F(AutoSave, ASecondInstanceKeepsToARecoveryFileOfItsOwn)
{
    TestFolder::WriteBytes(Recovery(), "the first instance's");
    TestFolder::WriteBytes(Companion(), "its cells");
    // Must come before the calls below, which choose their recovery file by it. The planted file
    // isn't empty, so a first instance would have offered it.
    mBrain.SetAnotherInstanceRunning(true);

    TraceCapture traces;
    mBrain.HandleAutoSaveFileOnInit();
    EXPECT_FALSE(traces.Has(kAskedTrace));

    DataSetWithCells(4);
    DeliverSave();
    const fs::path own = RecoveryOf(::getpid());
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(fs::exists(fs::path(own.string() + ".bin")));
    // Deletes the pair of this process. The first instance's files are compared by content further
    // down, which would also reveal that they had been overwritten.
    EXPECT_TRUE(mBrain.DeleteAutoSaveFile());
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(fs::path(own.string() + ".bin")));

    EXPECT_EQ("the first instance's", TestFolder::ReadBytes(Recovery()));
    EXPECT_EQ("its cells", TestFolder::ReadBytes(Companion()));
}

TEST_F(AutoSave, OnlyExtraRecoveryFilesInsideTheTemporaryFolderAreDeleted)
{
    const std::wstring users = PathOf("My movie.mp4");
    const std::wstring capture = TemporaryFolder() + L"capture 1.mp4";
    // Spelled from inside, it lies outside.
    const std::wstring climbing = TemporaryFolder() + L"../outside.mp4";
    TestFolder::WriteBytes(fs::path(GTextUtils::ConvertWideToNarrow(climbing)), "o");
    TestFolder::WriteBytes(fs::path(GTextUtils::ConvertWideToNarrow(users)), "m");
    TestFolder::WriteBytes(fs::path(GTextUtils::ConvertWideToNarrow(capture)), "c");
    TestFolder::WriteBytes(Recovery(), "x");
    mBrain.GetExtraRecoveryFiles() = {users, capture, climbing};

    EXPECT_TRUE(mBrain.DeleteAutoSaveFile());
    EXPECT_FALSE(fs::exists(Recovery()));
    EXPECT_FALSE(fs::exists(fs::path(GTextUtils::ConvertWideToNarrow(capture))));
    EXPECT_TRUE(fs::exists(fs::path(GTextUtils::ConvertWideToNarrow(users)))) << "the user's own file stays";
    EXPECT_TRUE(fs::exists(fs::path(GTextUtils::ConvertWideToNarrow(climbing))));
    // The list is emptied as a whole, including the two entries whose files were kept.
    EXPECT_TRUE(mBrain.GetExtraRecoveryFiles().empty());

    // Without a recovery file nothing is deleted, not even the list.
    mBrain.GetExtraRecoveryFiles() = {capture};
    // Having nothing to delete counts as success. The recovery file went with the first call, so
    // the list keeps its one entry.
    EXPECT_TRUE(mBrain.DeleteAutoSaveFile());
    EXPECT_EQ(1u, mBrain.GetExtraRecoveryFiles().size());
}

TEST_F(AutoSave, WithoutAPrivateTemporaryFolderAutosaveIsOffForTheRun)
{
    TestFolder blocked;
    // A plain file takes the name the program would give its folder under TMPDIR, and
    // XDG_CACHE_HOME below points to a plain file, in which no folder can be made. Both places are
    // thus closed.
    TestFolder::WriteBytes(blocked.Path() / ("Halvorn-" + std::to_string(::geteuid())), "not a folder");
    TestFolder::WriteBytes(blocked.Path() / "file", "x");
    ScopedEnvironment environment;
    environment.Set("TMPDIR", blocked.Narrow(""));
    environment.Set("XDG_CACHE_HOME", blocked.Narrow("file"));
    // Everything after this depends on there being no folder; an empty path is how the program
    // reports it.
    ASSERT_EQ(L"", GUtils::OSGetApplicationTemporaryFolder());

    TraceCapture traces;
    EXPECT_EQ(L"", mBrain.GetAutoSaveFileRef().GetPath());
    mBrain.StartAutoSaveTimer();
    EXPECT_EQ(GQZTTimer::kStopped, mBrain.GetAutoSaveTimer().GetState());
    Document().SetModified(false);
    // A save message can still arrive with autosave off. It must pass without a path to write to,
    // as must the deletion and the check at the start.
    DeliverSave();
    EXPECT_TRUE(mBrain.DeleteAutoSaveFile());
    mBrain.HandleAutoSaveFileOnInit();
    EXPECT_TRUE(traces.Has(L"autosave is off for this run"));
}
} // namespace
