// Saving the document: compression, number format and progress of a write,
// Save As (stationery, a given target, the dialog's folder), what a save
// clears and deletes, failed writes that keep the previous file, and the
// question before the experiment is closed.
#include "DocumentFileFixture.h"

#include "CWinMainFrame.h"
#include "CWinTarnDoc.h"

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "ModalDialogs.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <locale>
#include <string>
#include <system_error>
#include <vector>

#include <sys/resource.h>

namespace
{
using Ids = std::vector<int>;

// Most tests name the document, run a save and compare the file's bytes and the document's state
// afterwards. The mOnWrite hook runs during the write, so it is the place to look at state that
// exists only then, or to make the write large or fail.
class DocumentSave : public DocumentFileFixture
{
protected:
    // The document is named after its file, which does not exist yet.
    void Name(const std::string& file)
    {
        // Path and shown name are set separately, because the document keeps them apart: a test
        // below gives it a name without a path.
        Document().SetFileRef(GFileRef(PathOf(file), 0));
        Document().SetFileName(GTextUtils::ConvertNarrowToWide(file));
    }
    bool Save(int purpose = 0)
    {
        // No target and no name are given, so the document's own are used. The last two arguments
        // allow the progress monitor and the clearing of the modified flag.
        return Document().DoSaveCurrentFile(purpose, false, nullptr, L"", true, true);
    }

    // Runs the save with writes limited to the size in bytes (a full disk).
    template <typename F> auto WithFileSizeLimit(rlim_t bytes, F&& save)
    {
        struct rlimit old;
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the
        // limit fail with an error that the save can report, so this must come before the limit is
        // lowered.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, which lets an ordinary process
        // raise the soft one again afterwards.
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        auto result = save();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        return result;
    }
    // Every write from now on carries that many more characters.
    void PadWrites(size_t characters)
    {
        // The hook stays on the document until another replaces it, so the count is captured by
        // value and outlives this call.
        Document().mOnWrite = [characters](std::wostream& stream)
        { stream << std::wstring(characters, L'x'); };
    }
};

TEST_F(DocumentSave, CompressionFollowsTheSettingAndTheNumberOfCells)
{
    struct Case
    {
        // With setting 2 the size decides: 24999 cells stay plain and 25000 are compressed.
        // Setting 0 leaves even 25000 cells plain, and setting 1 compresses even an empty
        // document.
        const char* setting;
        std::uint32_t cells;
        bool gzip;
    } cases[] = {
        {"2", 24999, false}, {"2", 25000, true}, {"0", 25000, false}, {"1", 0, true}, {"1", 30, true}};
    Name("Run.tvrk");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.setting) + " with " + std::to_string(c.cells));
        SetSetting("ZUZI_FILE_USE_COMPRESSION", c.setting);
        // Cells of an earlier case would add up: 24999 and then 25000 would make 49999, and the
        // limit would no longer be tested at its edge.
        mBrain.GetDataWorld()->DeleteAllDataSets();
        if (c.cells > 0)
            DataSetWithCells(c.cells);
        ASSERT_EQ(c.cells, mBrain.GetDataWorld()->GetTotalColumnPoints());
        EXPECT_TRUE(Save());
        EXPECT_EQ(c.gzip, IsGzip(ReadBytes(PathOf("Run.tvrk"))));
    }
}

TEST_F(DocumentSave, NumbersAreWrittenWithPeriodsAndTheTruncatedPrecisionWhateverTheUser)
{
    // The fraction is cut off, not rounded: 6.9 gives a precision of 6.
    SetSetting("ZUZI_FILE_IO_PRECISION", "6.9");
    // The file has to be plain text, because its bytes are searched for "2.5" below.
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    ScopedCommaUser comma(Prefs());
    Name("Run.tvrk");
    std::streamsize precision = 0;
    wchar_t separator = 0;
    bool markChanged = false;
    // The values are taken inside the write, since the period and the changed mark hold only while
    // it runs. The number written here would come out as "2,5" if the stream followed the
    // process's locale.
    Document().mOnWrite = [&](std::wostream& stream)
    {
        precision = stream.precision();
        separator = Prefs().GetDecimalSeparator();
        markChanged = Document().GetDecimalMarkChanged();
        stream << 2.5;
    };
    EXPECT_TRUE(Save());
    EXPECT_EQ(6, precision);
    EXPECT_EQ(L'.', separator);
    EXPECT_TRUE(markChanged);

    // The user's numbers come back; the process's locale was never touched.
    EXPECT_EQ(L',', Prefs().GetDecimalSeparator());
    EXPECT_FALSE(Document().GetDecimalMarkChanged());
    EXPECT_EQ(L',', std::use_facet<std::numpunct<wchar_t>>(std::locale()).decimal_point());
    EXPECT_NE(std::string::npos, ReadBytes(PathOf("Run.tvrk")).find("2.5"));
}

TEST_F(DocumentSave, SettingsPastTheirRangeGiveTheirDefaults)
{
    // The defaults: 12 significant digits, and every document compressed.
    const struct
    {
        // Each text is given to both settings. "41" is too large a precision and gives 12, and as
        // a compression it leaves this empty document plain; "40" is the largest precision
        // accepted here. "0" is no valid precision but does switch compression off.
        const char* setting;
        std::streamsize precision;
        bool gzip;
    } cases[] = {
        {"1e20", 12, true}, {"-1e20", 12, true}, {"nan", 12, true}, {"inf", 12, true},
        // In an integer's range but past the digits a double has: the
        // precision's default; a compression other than 0 or 1 compresses
        // large documents only.
        {"41", 12, false}, {"0", 12, false}, {"40", 40, false}, {"1", 1, true},
    };
    Name("Run.tvrk");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting);
        SetSetting("ZUZI_FILE_IO_PRECISION", c.setting);
        SetSetting("ZUZI_FILE_USE_COMPRESSION", c.setting);
        std::streamsize precision = 0;
        // The hook refers to this round's local variable, so it is set anew before each save.
        Document().mOnWrite = [&](std::wostream& stream) { precision = stream.precision(); };
        EXPECT_TRUE(Save());
        EXPECT_EQ(c.precision, precision);
        EXPECT_EQ(c.gzip, IsGzip(ReadBytes(PathOf("Run.tvrk"))));
    }
}

TEST_F(DocumentSave, AnExceptionWhileWritingIsReportedAndPutsEverythingBack)
{
    ScopedCommaUser comma(Prefs());
    Name("Run.tvrk");
    // This first save makes the file that has to survive the failed one.
    ASSERT_TRUE(Save());
    const std::string before = ReadBytes(PathOf("Run.tvrk"));
    // With 2000 cells the save is large enough for a progress monitor, so the test can see that
    // the monitor is gone after the exception.
    DataSetWithCells(2000);
    Document().SetModified(true);
    bool monitorDuringWrite = false;
    Document().mOnWrite = [&](std::wostream& stream)
    {
        monitorDuringWrite = Document().GetSaveProgressMonitor() != nullptr;
        // Some text goes out before the exception, so a save that wrote straight into the previous
        // file would damage it and fail the comparison of bytes.
        stream << L"half a document";
        throw std::system_error(std::make_error_code(std::errc::io_error), "The disk went away");
    };
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(Save());
    EXPECT_TRUE(monitorDuringWrite);
    ASSERT_EQ(1u, boxes.Texts().size());
    // The text is searched for, not compared whole, because a system_error adds the description of
    // its error code to the message it was given.
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"The disk went away"));
    EXPECT_EQ(before, ReadBytes(PathOf("Run.tvrk")));
    // The failure has to undo what the save set up: the decimal mark, the monitor and the purpose
    // go back to rest, while the document still counts as modified.
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(L',', Prefs().GetDecimalSeparator());
    EXPECT_FALSE(Document().GetDecimalMarkChanged());
    EXPECT_EQ(nullptr, Document().GetSaveProgressMonitor());
    EXPECT_EQ(0, Document().GetSavePurpose());
}

TEST_F(DocumentSave, TheProgressMonitorShowsFromItsNumberOfCellsWhenAllowed)
{
    Name("Run.tvrk");
    // The monitor is deleted after the write, so its values are copied while it exists. The
    // purpose starts at -1, which tells a hook that never ran from a save with purpose 0.
    struct Seen
    {
        bool monitor = false;
        std::wstring heading;
        int maximum = 0;
        int purpose = -1;
    } seen;
    Document().mOnWrite = [&](std::wostream&)
    {
        const GProgressMonitor* monitor = Document().GetSaveProgressMonitor();
        seen = Seen{monitor != nullptr, monitor ? monitor->mHeading : L"", monitor ? monitor->mMaximum : 0,
                    Document().GetSavePurpose()};
    };
    DataSetWithCells(999);
    EXPECT_TRUE(Save());
    EXPECT_FALSE(seen.monitor) << "999 cells";
    EXPECT_EQ(0, seen.purpose);

    // One more cell is added to the 999, which brings the total over all data sets to 1000, the
    // first number that shows the monitor.
    DataSetWithCells(1);
    EXPECT_TRUE(Save());
    EXPECT_TRUE(seen.monitor) << "1000 cells";
    EXPECT_EQ(L"Saving \"Run.tvrk\"...", seen.heading);
    EXPECT_EQ(1000, seen.maximum);
    EXPECT_EQ(nullptr, Document().GetSaveProgressMonitor()) << "deleted after the write";

    // A name given to the save takes the place of the file's name in the heading.
    EXPECT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"Lab 3", true, true));
    EXPECT_EQ(L"Saving \"Lab 3\"...", seen.heading);

    GFileRef handheld(PathOf("transfer.tvrk"), 0);
    // There are still 1000 cells, so the missing monitor comes from the argument that forbids
    // progress and not from the size.
    EXPECT_TRUE(Document().DoSaveCurrentFile(2, false, &handheld, L"Remote", false, false));
    EXPECT_FALSE(seen.monitor) << "without progress";
    EXPECT_EQ(2, seen.purpose);
    EXPECT_EQ(0, Document().GetSavePurpose()) << "back to rest";
}

TEST_F(DocumentSave, ASaveClearsModifiedAndDeletesTheRecoveryFilesAnAutosaveDeletesNothing)
{
    Name("Run.tvrk");
    Document().SetModified(true);
    mBrain.mMessages.clear();
    EXPECT_TRUE(Save(0));
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(1, mBrain.mAutoSaveDeletions);
    EXPECT_EQ(Ids{132}, mBrain.Received({132})) << "movies are copied beside the document";
    // Only the controller's last message is compared, so whatever it received earlier does not
    // matter.
    EXPECT_EQ(Ids{135}, Ids(Controller().mMessages.end() - 1, Controller().mMessages.end()))
        << "the sensors keep their calibrations";

    Document().SetModified(true);
    mBrain.mMessages.clear();
    GFileRef recovery(PathOf("recovery.tvrk"), 0);
    // Purpose 1 is the autosave, here with a file of its own. The count of deletions stays at the
    // 1 left by the save above.
    EXPECT_TRUE(Document().DoSaveCurrentFile(1, false, &recovery, L"", true, true));
    EXPECT_EQ(1, mBrain.mAutoSaveDeletions) << "an autosave deletes nothing";
    EXPECT_TRUE(mBrain.Received({132}).empty()) << "and copies no movie";
    EXPECT_FALSE(Document().IsModified());

    // Without clearModified the flag stays.
    Document().SetModified(true);
    EXPECT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", true, false));
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(DocumentSave, AFailedWriteKeepsThePreviousFileAndTheDocumentModified)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    Name("Run.tvrk");
    ASSERT_TRUE(Save());
    const std::string before = ReadBytes(PathOf("Run.tvrk"));
    Document().SetModified(true);
    // Writing 300000 more characters goes well past the limit of 100000 bytes, so the file can be
    // created but not completed.
    PadWrites(300000);
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(WithFileSizeLimit(100000, [&] { return Save(); }));
    EXPECT_EQ(before, ReadBytes(PathOf("Run.tvrk")));
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(1, mBrain.mAutoSaveDeletions) << "only the first save deleted the recovery files";
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_FILE_WRITE_FAILURE")},
              boxes.Texts());
    EXPECT_TRUE(mDialogs.empty()) << "the file could be made: no other name is asked for";
    // The folder may hold one entry only, the previous Run.tvrk; a leftover of the failed write
    // would make it two.
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(mFiles.Path()),
                                std::filesystem::directory_iterator()))
        << "no temporary file is left";

    // A compressed file fails only when its close writes it out.
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "1");
    boxes.Clear();
    // The padding is one repeated character and compresses to very little, so the limit has to be
    // tiny. A gzip header and trailer alone take 18 bytes, which leaves 2 of the 20 for the data.
    EXPECT_FALSE(WithFileSizeLimit(20, [&] { return Save(); }));
    EXPECT_EQ(before, ReadBytes(PathOf("Run.tvrk")));
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(1, mBrain.mAutoSaveDeletions);
    EXPECT_EQ(1u, boxes.Texts().size());

    // Save As reports the failure too, and the document keeps its name and file.
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    AnswerDialog(PathOf("Other.tvrk"));
    // The write fails after a name was chosen, so the document may take over the new name and path
    // only once the write has succeeded.
    EXPECT_FALSE(WithFileSizeLimit(100000, [&] { return Document().SaveAs(0, 0, nullptr, L"", true); }));
    EXPECT_EQ(L"Run.tvrk", Document().GetFileName());
    EXPECT_EQ(PathOf("Run.tvrk"), Document().GetFileRef().GetPath());
}

TEST_F(DocumentSave, AFileThatCannotBeMadeOffersAnotherNameOnlyToTheUser)
{
    // The folder is missing, so the file cannot even be created. That is another failure than a
    // full disk, with its own message.
    const GFileRef nowhere(PathOf("no/such/folder/Run.tvrk"), 0);
    // Purposes 1 and 2 are not the user's own save: the failure is reported, but no dialog opens.
    for (int purpose : {1, 2})
    {
        SCOPED_TRACE(purpose);
        ScopedMessageBoxLog boxes;
        EXPECT_FALSE(Document().DoSaveCurrentFile(purpose, false, &nowhere, L"", false, false));
        EXPECT_EQ(
            std::vector<std::wstring>{L"The file \"Run.tvrk\" could not be written. Choose another name or "
                                      L"folder."},
            boxes.Texts());
        EXPECT_TRUE(mDialogs.empty());
    }

    ScopedMessageBoxLog boxes;
    Document().SetModified(true);
    // The answer is queued before the save, which asks for it when the given target turns out to
    // be unusable.
    AnswerDialog(PathOf("Run.tvrk"));
    EXPECT_TRUE(Document().DoSaveCurrentFile(0, false, &nowhere, L"", true, true))
        << "saved under the new name";
    ASSERT_EQ(1u, mDialogs.size());
    EXPECT_EQ(CWinFileDialogs::Kind::Save, mDialogs[0].kind);
    EXPECT_EQ(PathOf("Run.tvrk"), Document().GetFileRef().GetPath());
    EXPECT_TRUE(std::filesystem::exists(mFiles.Path() / "Run.tvrk"));
    EXPECT_FALSE(Document().IsModified());

    // Save As into a folder that does not exist asks again; Cancel ends it.
    AnswerDialog(PathOf("no/such/folder/Other.tvrk"));
    // The first answer leads to a folder that does not exist, so a second dialog follows, and its
    // empty answer stands for Cancel.
    AnswerDialog(L"");
    EXPECT_FALSE(Document().SaveAs(0, 0, nullptr, L"", true));
    EXPECT_EQ(PathOf("Run.tvrk"), Document().GetFileRef().GetPath()) << "the document kept its file";
    EXPECT_EQ(L"Run.tvrk", Document().GetFileName());
}

TEST_F(DocumentSave, AUserSaveWithoutAPathNamesTheDocumentUntitled)
{
    std::wstring name = L"Lost.tvrk";
    // Message 143 sets the name alone, so the document has a name but no path to write to.
    Document().Message(143, &name);
    Document().SetModified(true);
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(Save());
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_SAVE_FILE_UNMOUNTED_SERVER_ERROR")},
              boxes.Texts());
    // The failed save drops the name as well, so that the document counts as unnamed, but its
    // changes still count as unsaved.
    EXPECT_EQ(L"", Document().GetFileName());
    EXPECT_EQ(L"", Document().GetFileRef().GetPath());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(0, Document().GetSavePurpose());
}

TEST_F(DocumentSave, SaveAsOfStationeryProposesTheDefaultNameAndWritesNoFlag)
{
    Name("Template.tvrk");
    Document().SetStationery(true);
    Document().SetLastSaveFolder(PathOf("saves/"));
    // It starts as true, so the check below also fails if the write never happens.
    bool stationeryWhileWriting = true;
    Document().mOnWrite = [&](std::wostream&) { stationeryWhileWriting = Document().IsStationery(); };
    AnswerDialog(PathOf("Mine.tvrk"));
    EXPECT_TRUE(Document().SaveAs(0, 0, nullptr, L"", true));
    ASSERT_EQ(1u, mDialogs.size());
    EXPECT_EQ(L"Untitled", mDialogs[0].proposedName);
    EXPECT_EQ(PathOf("saves/"), mDialogs[0].initialFolder) << "a template's own folder is not offered";
    // The flag has to be off before the write and not only after it, or the new file would itself
    // be written as stationery.
    EXPECT_FALSE(stationeryWhileWriting);
    EXPECT_FALSE(Document().IsStationery());
    EXPECT_EQ(PathOf("Mine.tvrk"), Document().GetFileRef().GetPath());
    EXPECT_FALSE(Document().GetFileRef().IsUntitled());
    EXPECT_EQ(L"Mine.tvrk", Document().GetFileName());
    EXPECT_EQ(mFiles.Path().wstring() + L"/", Document().GetLastSaveFolder());
    EXPECT_EQ(PathOf("Mine.tvrk"), Prefs().GetRecentFileList().front());

    // A named document's own folder and name are offered.
    mDialogs.clear();
    // The document now has a file of its own, so its folder is offered, and its name is proposed
    // without the extension. The empty answer cancels.
    AnswerDialog(L"");
    EXPECT_FALSE(Document().SaveAs(0, 0, nullptr, L"", true));
    ASSERT_EQ(1u, mDialogs.size());
    EXPECT_EQ(L"Mine", mDialogs[0].proposedName);
    EXPECT_EQ(mFiles.Path().wstring() + L"/", mDialogs[0].initialFolder);
}

TEST_F(DocumentSave, SaveAsWithATargetKeepsTheDocumentsOwnFile)
{
    Name("Run.tvrk");
    Document().SetShowZeroOnToolbar(true, true);
    const GFileRef target(PathOf("Copy.tvrk"), 0);
    // With a target no dialog is needed. The copy goes to the front of the recent files, but the
    // document keeps its own name and path.
    EXPECT_TRUE(Document().SaveAs(0, 0, &target, L"", true));
    EXPECT_TRUE(mDialogs.empty());
    EXPECT_TRUE(std::filesystem::exists(mFiles.Path() / "Copy.tvrk"));
    EXPECT_EQ(PathOf("Run.tvrk"), Document().GetFileRef().GetPath());
    EXPECT_EQ(L"Run.tvrk", Document().GetFileName());
    EXPECT_EQ(PathOf("Copy.tvrk"), Prefs().GetRecentFileList().front());
    EXPECT_FALSE(Document().IsZeroShownAutomatically());
}

TEST_F(DocumentSave, ClosingAsksOnlyWhatItMustAndASaveThatFailsKeepsTheExperiment)
{
    Name("Run.tvrk");
    struct Case
    {
        // The answers are 0 for Yes, 1 for No and 2 for Cancel. In the firmware and collecting
        // cases the close is refused before the save question, so their answer is not used.
        const char* what;
        bool modified;
        bool updatingFirmware;
        bool collecting;
        int answer;
        bool result;
        int questions;
        bool written;
    } cases[] = {
        {"a firmware update refuses without a question", true, true, false, 0, false, 0, false},
        {"nothing changed", false, false, false, 0, true, 0, false},
        {"Cancel keeps everything", true, false, false, 2, false, 1, false},
        {"No closes without writing", true, false, false, 1, true, 1, false},
        {"Yes saves, then closes", true, false, false, 0, true, 1, true},
        {"collecting, and the user keeps it running", true, false, true, 0, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The file is removed in each round, so its existence afterwards shows that this very
        // round wrote it.
        std::filesystem::remove(mFiles.Path() / "Run.tvrk");
        Document().SetModified(c.modified);
        Controller().mQueryAnswers[274] = c.updatingFirmware;
        Controller().mCollecting = c.collecting;
        // This scripts a refusal for the message box that asks about the running collection. The
        // other cases never show that box.
        ScopedMessageBoxLog boxes({false});
        ScopedDialogDouble ask(&GDialogs::DoSaveChangesDlg,
                               [&](const std::wstring& name)
                               {
                                   EXPECT_EQ(L"Run.tvrk", name);
                                   return c.answer;
                               });
        EXPECT_EQ(c.result, Document().SaveModified());
        EXPECT_EQ(c.questions, ask.Calls());
        EXPECT_EQ(c.written, std::filesystem::exists(mFiles.Path() / "Run.tvrk"));
        // Only a write clears the flag. After No the close may go on, yet the document is still
        // modified.
        EXPECT_EQ(c.modified && !c.written, Document().IsModified());
        EXPECT_EQ(c.collecting ? 1u : 0u, boxes.Questions());
    }
    // The last case left the controller collecting, which would refuse the close before the save
    // is reached.
    Controller().mCollecting = false;
    Controller().mQueryAnswers.clear();

    // Yes, but the write fails: the experiment stays open.
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    // The first save question is answered with Yes, but the padded write breaks off at the limit,
    // and that failure has to reach the caller as a refusal to close.
    Document().SetModified(true);
    PadWrites(300000);
    ScopedMessageBoxLog boxes;
    ScopedDialogDouble yes(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 0; });
    EXPECT_FALSE(WithFileSizeLimit(100000, [&] { return Document().SaveModified(); }));
    EXPECT_TRUE(Document().IsModified());

    // An unnamed document: Yes asks for a name, and cancelling it keeps it.
    // The question names it as the window's title does.
    std::wstring none;
    // An empty name makes the document unnamed, so Yes leads to the file dialog, where the queued
    // empty answer cancels.
    Document().Message(143, &none);
    AnswerDialog(L"");
    std::wstring asked;
    ScopedDialogDouble yesNamed(&GDialogs::DoSaveChangesDlg,
                                [&asked](const std::wstring& name)
                                {
                                    asked = name;
                                    return 0;
                                });
    EXPECT_FALSE(Document().SaveModified());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME"), asked);
    ASSERT_NE(nullptr, mFrame->GetActiveDocument());
    EXPECT_EQ(mFrame->GetActiveDocument()->GetTitle(), asked);
}
} // namespace
