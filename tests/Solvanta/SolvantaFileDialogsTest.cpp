// The handheld's file transport dialog and its command terminal, shown
// offscreen over a handheld whose file tree and programs the FakeRKIO
// library holds, driven through their controls as the user would.
#include "HandheldFixture.h"

#include "CWinSolvantaFileTransportDlg.h"
#include "CWinVQTerminalDlg.h"
#include "DialogControls.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "SSimpleEditDlgData.h"
#include "SSolvantaFileTransportDlgData.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <filesystem>
#include <memory>
#include <optional>

using namespace solvanta_test;
using namespace DialogControls;

namespace
{
using Names = std::vector<std::wstring>;
using Transport = GSolvantaFileTransportDlg;
using Terminal = GVQTerminalDlg;

// Entries with the flags a handheld reports for what the user may use:
// browsable folders, readable and writable files.
void Folder(FakeRKIO::Handheld& system, const std::string& path, unsigned char flags = 0x74)
{
    system.AddEntry(path, flags);
}

void File(FakeRKIO::Handheld& system, const std::string& path, const std::string& content = "x",
          unsigned char flags = 0x32)
{
    system.AddEntry(path, flags);
    system.entries.back().content = content;
}

Names ListTexts(QWidget* dialog, int id)
{
    Names names;
    if (auto* list = qobject_cast<QListWidget*>(Item(dialog, id)))
        for (int row = 0; row < list->count(); ++row)
            names.push_back(list->item(row)->text().toStdWString());
    if (auto* combo = qobject_cast<QComboBox*>(Item(dialog, id)))
        for (int row = 0; row < combo->count(); ++row)
            names.push_back(combo->itemText(row).toStdWString());
    return names;
}

// The user selects the rows of the list (and nothing else).
void SelectRows(QWidget* dialog, const std::vector<int>& rows)
{
    auto* list = qobject_cast<QListWidget*>(Item(dialog, Transport::kListID));
    ASSERT_NE(list, nullptr);
    list->clearSelection();
    for (const int row : rows)
        list->item(row)->setSelected(true);
}

class FileDialogs : public Handhelds
{
protected:
    FileDialogs() : mSource(MakeHandheld())
    {
        FakeRKIO::Handheld& system = SystemOf();
        Folder(system, "/Data");
        Folder(system, "/Data/Sub");
        Folder(system, "/Data/Locked", 0x34);
        File(system, "/Data/Sub/inner.txt");
    }

    // The dialog of the mode, shown in the folder.
    std::unique_ptr<CWinSolvantaFileTransportDlg> Show(int mode, const std::wstring& folder)
    {
        mData = SSolvantaFileTransportDlgData();
        mData.mode = mode;
        mData.source = mSource;
        mData.folder = folder;
        auto dialog = std::make_unique<CWinSolvantaFileTransportDlg>(
            mode == SSolvantaFileTransportDlgData::kDelete ? Transport::kDeleteTemplateID : Transport::kTemplateID,
            &mData);
        dialog->OnInitDialog();
        return dialog;
    }
    // The user types the name and presses OK: true when the dialog closed
    // with OK.
    bool TypeAndOK(CWinSolvantaFileTransportDlg& dialog, const std::wstring& name)
    {
        Type(&dialog, Transport::kFileNameID, name);
        dialog.setResult(0);
        Click(&dialog, Transport::kOKID);
        return dialog.result() == CWinSmartDialog::kIDOK;
    }

    // Message boxes from here on are answered (questions in turn) and kept.
    ScopedMessageBoxLog& Boxes(std::vector<bool> answers = {})
    {
        mBoxes.reset();
        return mBoxes.emplace(std::move(answers));
    }

    HandheldSource* mSource;
    SSolvantaFileTransportDlgData mData;
    std::optional<ScopedMessageBoxLog> mBoxes{std::in_place};
};

// --- The transport dialog ---

TEST_F(FileDialogs, TheFolderComboAndUpWalkThePath)
{
    Folder(SystemOf(), "/a");
    Folder(SystemOf(), "/a/b");
    Folder(SystemOf(), "/a/b/a");
    const struct
    {
        const wchar_t* folder;
        // -1: Up.
        int comboChoice;
        const wchar_t* after;
        Names combo;
    } cases[] = {
        {L"/Data/Sub/", 1, L"/Data/", {L"/", L"Data/"}},
        {L"/Data/Sub/", 0, L"/", {L"/"}},
        {L"/Data/Sub/", -1, L"/Data/", {L"/", L"Data/"}},
        {L"/Data/", -1, L"/", {L"/"}},
        // A name that also occurs higher up leads to the folder chosen.
        {L"/a/b/a/", 3, L"/a/b/a/", {L"/", L"a/", L"b/", L"a/"}},
        {L"/a/b/a/", 1, L"/a/", {L"/", L"a/"}},
    };
    for (const auto& c : cases)
    {
        auto dialog = Show(SSolvantaFileTransportDlgData::kOpen, c.folder);
        if (c.comboChoice < 0)
            Click(dialog.get(), Transport::kUpID);
        else
            Choose(dialog.get(), Transport::kFolderComboID, c.comboChoice);
        EXPECT_EQ(c.after, mData.folder) << c.folder << " " << c.comboChoice;
        EXPECT_EQ(c.combo, ListTexts(dialog.get(), Transport::kFolderComboID)) << c.folder;
        auto* combo = qobject_cast<QComboBox*>(Item(dialog.get(), Transport::kFolderComboID));
        EXPECT_EQ(static_cast<int>(c.combo.size()) - 1, combo->currentIndex()) << "the last one selected";
        EXPECT_EQ(std::wstring(c.after) != L"/", IsEnabled(dialog.get(), Transport::kUpID)) << c.folder;
    }

    auto dialog = Show(SSolvantaFileTransportDlgData::kOpen, L"/Data/Sub/");
    EXPECT_EQ((Names{L"/", L"Data/", L"Sub/"}), ListTexts(dialog.get(), Transport::kFolderComboID));
    EXPECT_EQ((Names{L"inner.txt"}), ListTexts(dialog.get(), Transport::kListID));
    EXPECT_FALSE(Item(dialog.get(), Transport::kNewFolderID)->isVisibleTo(dialog.get()));
    EXPECT_TRUE(mBoxes->Texts().empty());
}

TEST_F(FileDialogs, FoldersComeFirstThenPlainCharacterOrderAndOnlyFilesAndFoldersShow)
{
    FakeRKIO::Handheld& system = SystemOf();
    Folder(system, "/Mixed");
    File(system, "/Mixed/beta");
    Folder(system, "/Mixed/Alpha");
    File(system, "/Mixed/alpha");
    Folder(system, "/Mixed/Gamma");
    system.AddEntry("/Mixed/device", 0x01);
    auto dialog = Show(SSolvantaFileTransportDlgData::kOpen, L"/Mixed/");
    EXPECT_EQ((Names{L"Alpha", L"Gamma", L"alpha", L"beta"}), ListTexts(dialog.get(), Transport::kListID));
    auto* list = qobject_cast<QListWidget*>(Item(dialog.get(), Transport::kListID));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(QAbstractItemView::SingleSelection, list->selectionMode());
}

TEST_F(FileDialogs, BrowseActsOnTheTypedPathOrTheFolderAndEntersFolders)
{
    const struct
    {
        const wchar_t* folder;
        const wchar_t* typed;
        bool closes;
        const wchar_t* result;
        const wchar_t* folderAfter;
    } cases[] = {
        {L"/Data/Sub/", L"/Data/x.abc", true, L"/Data/x.abc", L"/Data/Sub/"},
        {L"/Data/", L"x", true, L"/Data/x", L"/Data/"},
        {L"/Data/", L"Sub", false, L"", L"/Data/Sub/"},
        {L"/", L"/Data/Sub", false, L"", L"/Data/Sub/"},
        {L"/", L"/Data/Sub/", true, L"/Data/Sub/", L"/"},
        {L"/Data/", L"inner.txt", true, L"/Data/inner.txt", L"/Data/"},
    };
    for (const auto& c : cases)
    {
        auto dialog = Show(SSolvantaFileTransportDlgData::kBrowse, c.folder);
        EXPECT_EQ(c.closes, TypeAndOK(*dialog, c.typed)) << c.typed;
        EXPECT_EQ(c.result, mData.browseResult) << c.typed;
        EXPECT_EQ(c.folderAfter, mData.folder) << c.typed;
        EXPECT_FALSE(IsEnabled(dialog.get(), Transport::kOKID)) << "disabled after every check";
    }
    // Double-clicking a folder enters it; a file closes the dialog.
    auto dialog = Show(SSolvantaFileTransportDlgData::kBrowse, L"/Data/");
    auto* list = qobject_cast<QListWidget*>(Item(dialog.get(), Transport::kListID));
    ASSERT_EQ((Names{L"Locked", L"Sub"}), ListTexts(dialog.get(), Transport::kListID));
    SelectRows(dialog.get(), {1});
    EXPECT_EQ(L"Sub", TextOf(dialog.get(), Transport::kFileNameID));
    Q_EMIT list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(L"/Data/Sub/", mData.folder);
    EXPECT_EQ((Names{L"inner.txt"}), ListTexts(dialog.get(), Transport::kListID));
    SelectRows(dialog.get(), {0});
    dialog->setResult(0);
    Q_EMIT list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(CWinSmartDialog::kIDOK, dialog->result());
    EXPECT_EQ(L"/Data/Sub/inner.txt", mData.browseResult);
    EXPECT_TRUE(mBoxes->Texts().empty());

    // A folder that may not be entered is named in a message.
    auto locked = Show(SSolvantaFileTransportDlgData::kBrowse, L"/Data/");
    EXPECT_FALSE(TypeAndOK(*locked, L"Locked"));
    EXPECT_EQ(L"/Data/", mData.folder);
    ASSERT_EQ(1u, mBoxes->Texts().size());
    EXPECT_EQ(L"The folder \"/Data/Locked\" cannot be opened.", mBoxes->Texts()[0]);
}

TEST_F(FileDialogs, AnEmptyNameDisablesOK)
{
    auto dialog = Show(SSolvantaFileTransportDlgData::kOpen, L"/Data/");
    EXPECT_FALSE(IsEnabled(dialog.get(), Transport::kOKID));
    Type(dialog.get(), Transport::kFileNameID, L"x");
    EXPECT_TRUE(IsEnabled(dialog.get(), Transport::kOKID));
    Type(dialog.get(), Transport::kFileNameID, L"");
    EXPECT_FALSE(IsEnabled(dialog.get(), Transport::kOKID));
    SelectRows(dialog.get(), {1});
    EXPECT_TRUE(IsEnabled(dialog.get(), Transport::kOKID));
    SelectRows(dialog.get(), {});
    EXPECT_EQ(L"", TextOf(dialog.get(), Transport::kFileNameID));
    EXPECT_FALSE(IsEnabled(dialog.get(), Transport::kOKID));

    mData.chosenPath = L"given.svt";
    CWinSolvantaFileTransportDlg proposed(Transport::kTemplateID, &mData);
    proposed.OnInitDialog();
    EXPECT_EQ(L"given.svt", TextOf(&proposed, Transport::kFileNameID));
    EXPECT_TRUE(IsEnabled(&proposed, Transport::kOKID));
}

TEST_F(FileDialogs, NewFolderAsksForANameAndListsTheFolderMade)
{
    ScopedDialogDouble edit(&GDialogs::DoSimpleEditDlg,
                            [](SSimpleEditDlgData* data)
                            {
                                EXPECT_EQ(L"New Folder Name", data->title);
                                data->text = L"Made";
                                return true;
                            });
    auto dialog = Show(SSolvantaFileTransportDlgData::kOpen, L"/Data/");
    dialog->GetLogic().OnNewFolder();
    EXPECT_TRUE(SystemOf().Exists("/Data/Made"));
    EXPECT_EQ((Names{L"Locked", L"Made", L"Sub"}), ListTexts(dialog.get(), Transport::kListID));
}

TEST_F(FileDialogs, OpenAndImportNeedAReadableFileAndNameTheLocalCopy)
{
    File(SystemOf(), "/Data/run.svt");
    File(SystemOf(), "/Data/secret.svt", "x", 0x22);
    const struct
    {
        int mode;
        const wchar_t* name;
        bool closes;
        const wchar_t* suffix;
    } cases[] = {
        {SSolvantaFileTransportDlgData::kOpen, L"run.svt", true, L"Open"},
        {SSolvantaFileTransportDlgData::kImport, L"run.svt", true, L"Import"},
        {SSolvantaFileTransportDlgData::kOpen, L"secret.svt", false, L"Open"},
    };
    for (const auto& c : cases)
    {
        mBoxes->Clear();
        auto dialog = Show(c.mode, L"/Data/");
        EXPECT_EQ(c.closes, TypeAndOK(*dialog, c.name)) << c.name;
        EXPECT_EQ(L"/Data/" + std::wstring(c.name), mData.chosenPath);
        EXPECT_EQ(TemporaryFolder() + mSource->GetSourceDescription(true) + c.suffix, mData.localFile.GetPath());
        EXPECT_EQ(c.closes ? 0u : 1u, mBoxes->Texts().size()) << c.name;
    }
    EXPECT_EQ(L"The file \"/Data/secret.svt\" cannot be read.", mBoxes->Texts().at(0));
}

TEST_F(FileDialogs, SaveAsAddsTheExtensionAndAsksBeforeReplacing)
{
    SetSetting("ZUZI_SOLVANTA_FILE_EXTENSION", "abc");
    File(SystemOf(), "/Data/old.abc");
    File(SystemOf(), "/Data/fixed.abc", "x", 0x12);
    const struct
    {
        const wchar_t* name;
        std::vector<bool> answers;
        bool closes;
        const wchar_t* checked;
        std::size_t boxes;
    } cases[] = {
        {L"run", {}, true, L"/Data/run.abc", 0},
        {L"run.", {}, true, L"/Data/run.abc", 0},
        {L"run.txt", {}, true, L"/Data/run.txt", 0},
        {L"old", {true}, true, L"/Data/old.abc", 1},
        {L"old", {false}, false, L"/Data/old.abc", 1},
        {L"fixed", {}, false, L"/Data/fixed.abc", 1},
    };
    for (const auto& c : cases)
    {
        ScopedMessageBoxLog& boxes = Boxes(c.answers);
        auto dialog = Show(SSolvantaFileTransportDlgData::kSaveAs, L"/Data/");
        EXPECT_EQ(c.closes, TypeAndOK(*dialog, c.name)) << c.name;
        EXPECT_EQ(c.checked, mData.chosenPath) << c.name;
        EXPECT_EQ(c.boxes, boxes.Texts().size()) << c.name;
    }
    ScopedMessageBoxLog& boxes = Boxes({false});
    auto dialog = Show(SSolvantaFileTransportDlgData::kSaveAs, L"/Data/");
    TypeAndOK(*dialog, L"old");
    ASSERT_EQ(1u, boxes.Questions());
    EXPECT_EQ(L"The file \"/Data/old.abc\" already exists. Do you want to replace it?", boxes.Texts().at(0));
}

TEST_F(FileDialogs, DeleteTakesTheNamedFileThenTheSelectedFilesButNoFolders)
{
    FakeRKIO::Handheld& system = SystemOf();
    Folder(system, "/Del");
    File(system, "/Del/a");
    File(system, "/Del/b");
    Folder(system, "/Del/F");
    auto dialog = Show(SSolvantaFileTransportDlgData::kDelete, L"/Del/");
    EXPECT_FALSE(IsEnabled(dialog.get(), Transport::kFileNameID));
    auto* list = qobject_cast<QListWidget*>(Item(dialog.get(), Transport::kListID));
    EXPECT_EQ(QAbstractItemView::MultiSelection, list->selectionMode());
    ASSERT_EQ((Names{L"F", L"a", L"b"}), ListTexts(dialog.get(), Transport::kListID));
    SelectRows(dialog.get(), {1, 2, 0});
    EXPECT_EQ(L"F", TextOf(dialog.get(), Transport::kFileNameID)) << "the first selected entry";
    // The name in the field comes first, then the selected files.
    GDialogs::OSSetControlText(dialog.get(), Transport::kFileNameID, L"a");
    Click(dialog.get(), Transport::kOKID);
    EXPECT_EQ(CWinSmartDialog::kIDOK, dialog->result());
    EXPECT_EQ((Names{L"/Del/a", L"/Del/b"}), mData.deleteList) << "the folder F is left out";
    EXPECT_FALSE(IsEnabled(dialog.get(), Transport::kOKID));

    auto other = Show(SSolvantaFileTransportDlgData::kDelete, L"/Del/");
    SelectRows(other.get(), {2, 1});
    EXPECT_EQ(L"a", TextOf(other.get(), Transport::kFileNameID));
    Click(other.get(), Transport::kOKID);
    EXPECT_EQ((Names{L"/Del/a", L"/Del/b"}), mData.deleteList);

    // A name that does not exist leaves the list empty.
    auto missing = Show(SSolvantaFileTransportDlgData::kDelete, L"/Del/");
    SelectRows(missing.get(), {1});
    GDialogs::OSSetControlText(missing.get(), Transport::kFileNameID, L"gone");
    Click(missing.get(), Transport::kOKID);
    EXPECT_TRUE(mData.deleteList.empty());
}

TEST_F(FileDialogs, AFolderThatCannotBeListedEndsTheDialogAsCancelled)
{
    HandheldSource offline(nullptr, &mClock);
    SSolvantaFileTransportDlgData data;
    data.source = &offline;
    data.folder = L"/Data/";
    EXPECT_FALSE(GDialogs::DoSolvantaFileTransportDlg(&data));
    ASSERT_EQ(1u, mBoxes->Texts().size());
    EXPECT_EQ(L"The files of " + offline.GetSourceDescription(false) +
                  L" could not be listed. Check that it is still connected.",
              mBoxes->Texts()[0]);
}

TEST_F(FileDialogs, TheTitleAndOKNameTheModeAndTheHandheld)
{
    const std::pair<int, std::wstring> cases[] = {
        {SSolvantaFileTransportDlgData::kOpen, L"Open"},   {SSolvantaFileTransportDlgData::kSaveAs, L"Save"},
        {SSolvantaFileTransportDlgData::kDelete, L"Delete"}, {SSolvantaFileTransportDlgData::kImport, L"Import"},
        {SSolvantaFileTransportDlgData::kBrowse, L"Choose"},
    };
    for (const auto& [mode, ok] : cases)
    {
        auto dialog = Show(mode, L"/Data/");
        EXPECT_EQ(ok, TextOf(dialog.get(), Transport::kOKID));
        EXPECT_NE(std::wstring::npos,
                  dialog->windowTitle().toStdWString().find(mSource->GetSourceDescription(false)))
            << mode;
    }
    auto dialog = Show(SSolvantaFileTransportDlgData::kOpen, L"/Data/");
    SelectRows(dialog.get(), {1});
    dialog->show();
    dialog->grab().save("solvanta-file-transport.png");
}

// --- The terminal ---

class TerminalDialog : public FileDialogs
{
protected:
    TerminalDialog() : mDialog(mSource) { mDialog.OnInitDialog(); }
    std::wstring Result() { return TextOf(&mDialog, Terminal::kResultID); }
    void Send(const std::wstring& line)
    {
        Type(&mDialog, Terminal::kCommandID, line);
        Click(&mDialog, Terminal::kSendID);
    }

    CWinVQTerminalDlg mDialog;
    TestFolder mFolder;
};

TEST_F(TerminalDialog, SendSplitsAtTheFirstBlankAndShowsTheOutput)
{
    FakeRKIO::Handheld& system = SystemOf();
    system.SetProgram("ls", " -l /media", {0, {"a\nb"}, 0});
    system.SetProgram("/bin/fail", "", {2, {"partly\n"}, 0});
    system.starts.clear();
    EXPECT_FALSE(IsEnabled(&mDialog, Terminal::kSendID));
    Send(L"ls -l /media");
    ASSERT_FALSE(system.starts.empty());
    EXPECT_EQ((std::pair<std::string, std::string>{"ls", " -l /media"}), system.starts.front());
    EXPECT_EQ(L"a\nb", Result());
    auto* result = qobject_cast<QPlainTextEdit*>(Item(&mDialog, Terminal::kResultID));
    EXPECT_EQ(2, result->blockCount()) << "two lines";

    Send(L"/bin/fail");
    EXPECT_EQ(L"partly\nThe command ended with error code 2.", Result());
    Send(L"/bin/none at all");
    EXPECT_EQ(L"The command could not be run.", Result());
    EXPECT_TRUE(mBoxes->Texts().empty()) << "reported in the result, not in boxes";

    Type(&mDialog, Terminal::kCommandID, L"");
    EXPECT_FALSE(IsEnabled(&mDialog, Terminal::kSendID));
    mDialog.GetLogic().OnSend();
    EXPECT_EQ(L"", Result());
    mDialog.show();
    mDialog.grab().save("solvanta-terminal.png");
}

TEST_F(TerminalDialog, CopyToComputerJoinsTheFolderAndTheHandheldFileName)
{
    Folder(SystemOf(), "/x");
    File(SystemOf(), "/x/y.txt", "payload");
    const std::wstring folder = mFolder.Wide("Data");
    std::filesystem::create_directory(mFolder.Path() / "Data");
    for (const std::wstring& typed : {folder, folder + L"/"})
    {
        std::filesystem::remove(mFolder.Path() / "Data" / "y.txt");
        Type(&mDialog, Terminal::kComputerPathID, typed);
        Type(&mDialog, Terminal::kHandheldPathID, L"/x/y.txt");
        EXPECT_TRUE(IsEnabled(&mDialog, Terminal::kCopyToComputerID));
        EXPECT_FALSE(IsEnabled(&mDialog, Terminal::kCopyToSolvantaID));
        Click(&mDialog, Terminal::kCopyToComputerID);
        EXPECT_EQ("payload", TestFolder::ReadBytes(mFolder.Path() / "Data" / "y.txt")) << typed;
        EXPECT_EQ(L"File copied.", TextOf(&mDialog, Terminal::kStatusID));
        EXPECT_FALSE(IsEnabled(&mDialog, Terminal::kCopyToComputerID));
        Type(&mDialog, Terminal::kHandheldPathID, L"/x/y.txt");
        EXPECT_EQ(L"", TextOf(&mDialog, Terminal::kStatusID)) << "a path change empties the status";
    }
    EXPECT_TRUE(mBoxes->Texts().empty());
}

TEST_F(TerminalDialog, TheButtonsFollowWhatBothPathsAre)
{
    Folder(SystemOf(), "/x");
    File(SystemOf(), "/x/y.txt");
    TestFolder::WriteBytes(mFolder.Path() / "local.txt", "mine");
    const std::wstring file = mFolder.Wide("local.txt");
    const std::wstring folder = mFolder.Wide("");
    const struct
    {
        std::wstring computer;
        const wchar_t* handheld;
        bool toComputer;
        bool toSolvanta;
    } cases[] = {
        {file, L"/x/y.txt", false, false}, {folder, L"/x/y.txt", true, false}, {file, L"/x", false, true},
        {file, L"/x/", false, true},       {folder, L"/x", false, false},      {L"", L"/x/y.txt", false, false},
        {file, L"", false, false},         {file, L"/x/none", false, false},
    };
    for (const auto& c : cases)
    {
        Type(&mDialog, Terminal::kComputerPathID, c.computer);
        Type(&mDialog, Terminal::kHandheldPathID, c.handheld);
        EXPECT_EQ(c.toComputer, IsEnabled(&mDialog, Terminal::kCopyToComputerID)) << c.computer << c.handheld;
        EXPECT_EQ(c.toSolvanta, IsEnabled(&mDialog, Terminal::kCopyToSolvantaID)) << c.computer << c.handheld;
    }

    Type(&mDialog, Terminal::kHandheldPathID, L"/x");
    Click(&mDialog, Terminal::kCopyToSolvantaID);
    const FakeRKIO::Handheld::Entry* copied = SystemOf().Find("/x/local.txt");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ("mine", copied->content);
    EXPECT_EQ(L"File copied.", TextOf(&mDialog, Terminal::kStatusID));
    EXPECT_FALSE(IsEnabled(&mDialog, Terminal::kCopyToSolvantaID));
}

TEST_F(TerminalDialog, AFailedCopyIsReportedWithThePathAndTheHandheld)
{
    Folder(SystemOf(), "/x");
    File(SystemOf(), "/x/y.txt");
    // A folder stands where the copy would go.
    std::filesystem::create_directory(mFolder.Path() / "y.txt");
    Type(&mDialog, Terminal::kComputerPathID, mFolder.Wide(""));
    Type(&mDialog, Terminal::kHandheldPathID, L"/x/y.txt");
    Click(&mDialog, Terminal::kCopyToComputerID);
    ASSERT_EQ(1u, mBoxes->Texts().size());
    EXPECT_EQ(L"The file \"" + mFolder.Wide("y.txt") + L"\" could not be copied from " +
                  mSource->GetSourceDescription(false) + L".",
              mBoxes->Texts()[0]);
    EXPECT_EQ(L"", TextOf(&mDialog, Terminal::kStatusID));
}

TEST_F(TerminalDialog, ExitEndsTheDialogAsCancelled)
{
    mDialog.setResult(0);
    Click(&mDialog, Terminal::kExitID);
    EXPECT_EQ(CWinSmartDialog::kIDCancel, mDialog.result());
}

TEST_F(TerminalDialog, BrowsingTheHandheldStartsInItsBrowserFolderAndFillsThePath)
{
    File(SystemOf(), "/Data/z.txt");
    mSource->SetBrowserFolder(L"/Data/");
    ScopedDialogDouble transport(&GDialogs::DoSolvantaFileTransportDlg,
                                 [](SSolvantaFileTransportDlgData* data)
                                 {
                                     EXPECT_EQ(SSolvantaFileTransportDlgData::kBrowse, data->mode);
                                     EXPECT_EQ(L"/Data/", data->folder);
                                     data->browseResult = L"/Data/z.txt";
                                     return true;
                                 });
    Type(&mDialog, Terminal::kComputerPathID, mFolder.Wide(""));
    Click(&mDialog, Terminal::kBrowseHandheldID);
    EXPECT_EQ(1, transport.Calls());
    EXPECT_EQ(L"/Data/z.txt", TextOf(&mDialog, Terminal::kHandheldPathID));
    EXPECT_TRUE(IsEnabled(&mDialog, Terminal::kCopyToComputerID));
}
} // namespace
