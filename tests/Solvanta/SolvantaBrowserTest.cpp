// The File menu's handheld commands over handhelds whose file trees the
// FakeRKIO library holds: choosing the handheld (and connecting one for the
// occasion), opening, saving, deleting and importing documents through the
// application's temporary folder with the movie files they name, and the
// terminal. The dialogs answer through their doubles; the document works on
// real files.
#include "HandheldFixture.h"

#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GPage.h"
#include "GSolvantaBrowser.h"
#include "GUIQuickTimePicture.h"
#include "ModalDialogs.h"
#include "SSelectNamesDlgData.h"
#include "SSolvantaFileTransportDlgData.h"
#include "TestFolder.h"

#include <filesystem>
#include <optional>

using namespace solvanta_test;

namespace
{
using Names = std::vector<std::wstring>;
using Data = SSolvantaFileTransportDlgData;

void File(FakeRKIO::Handheld& system, const std::string& path, const std::string& content,
          unsigned char flags = 0x32)
{
    system.AddEntry(path, flags);
    system.entries.back().content = content;
}

class Browser : public Handhelds
{
protected:
    Browser() { GMessenger::ClearPendingMessages(); }

    ScopedMessageBoxLog& Boxes(std::vector<bool> answers = {})
    {
        mBoxes.reset();
        return mBoxes.emplace(std::move(answers));
    }
    GDocument& Document() { return *Brain().GetDocument(); }
    std::filesystem::path Temporary(const std::wstring& name) const
    {
        return std::filesystem::path(TemporaryFolder() + name);
    }
    // A document as the program writes it.
    std::string DocumentBytes()
    {
        const GFileRef file(mFolder.Wide("made.dr"), 0);
        EXPECT_TRUE(Document().DoSaveCurrentFile(0, false, &file, std::wstring(), false, false));
        return TestFolder::ReadBytes(mFolder.Path() / "made.dr");
    }
    // The transport dialog answers OK after the edit, or Cancel.
    template <class Edit> ScopedDialogDouble<bool, Data*> Transport(Edit edit, bool ok = true)
    {
        return ScopedDialogDouble<bool, Data*>(&GDialogs::DoSolvantaFileTransportDlg,
                                               [this, edit, ok](Data* data)
                                               {
                                                   mShown = *data;
                                                   edit(data);
                                                   return ok;
                                               });
    }
    HandheldSource* MakeHandheldWithData(const std::string& name = "vq")
    {
        return MakeHandheld(name, [](FakeRKIO::Handheld& system) { system.AddEntry("/Data", 0x74); });
    }
    // An attached handheld that no source holds.
    void AttachFree(const std::string& name)
    {
        mLibrary.AddUnit(GSolvantaDevice::kSolvantaType, name);
        FakeRKIO::Unit& ftl = mLibrary.AddUnit(GSolvantaDevice::kFileServiceType, name + "-ftl", name);
        ftl.hasSystem = true;
        for (const std::string& folder : {std::string("/home"), Root(), std::string("/usr"),
                                          std::string("/usr/bin"), std::string("/bin")})
            ftl.system.AddFolder(folder);
        ftl.system.SetProgram("/usr/bin/env", "", {0, {"PATH=/usr/bin:/bin\n"}, 0});
        // The system version the connection reads.
        ftl.system.AddFolder("/etc");
        ftl.system.AddFile("/etc/update-log", "1.2.0.0 installed\n");
    }
    std::vector<int> OnlineHandhelds()
    {
        std::vector<int> ids;
        C().GetOnlineDUDSourceIDs(ids, 43);
        return ids;
    }

    std::optional<ScopedMessageBoxLog> mBoxes{std::in_place};
    Data mShown;
    TestFolder mFolder;
};

TEST_F(Browser, SeveralHandheldsAreOfferedOneIsTakenAndNoneConnectsAFreeUnitForTheCommand)
{
    // A connection that fails is not tried again.
    Boxes({false, false, false});
    ZIVASolvantaSource* reached = nullptr;
    ScopedDialogDouble terminal(&GDialogs::DoVQTerminalDlg,
                                [&](ZIVASolvantaSource* source)
                                {
                                    reached = source;
                                    EXPECT_TRUE(source->IsDeviceOpen());
                                    return true;
                                });
    SSelectNamesDlgData offered;
    ScopedDialogDouble chooser(&GDialogs::DoSelectNamesDlg,
                               [&](SSelectNamesDlgData* data)
                               {
                                   offered = *data;
                                   data->names = {data->names.at(1)};
                                   data->preselected = {1};
                                   return true;
                               });

    // None online and none attached: nothing happens.
    GSolvantaBrowser::RunTerminal();
    EXPECT_EQ(0, terminal.Calls());

    // A free unit is connected for the command and removed after it.
    AttachFree("free");
    GSolvantaBrowser::RunTerminal();
    ASSERT_EQ(1, terminal.Calls());
    ASSERT_NE(reached, nullptr);
    EXPECT_TRUE(OnlineHandhelds().empty()) << "removed again";
    EXPECT_EQ(0, chooser.Calls());

    // The same for a file command, also when it is cancelled.
    auto cancel = Transport([](Data*) {}, false);
    GSolvantaBrowser::OpenFromSolvanta();
    EXPECT_EQ(1, cancel.Calls());
    EXPECT_NE(mShown.source, nullptr);
    EXPECT_TRUE(OnlineHandhelds().empty()) << "destroyed after the command";

    HandheldSource* first = MakeHandheld("vq1");
    GSolvantaBrowser::RunTerminal();
    EXPECT_EQ(first, reached) << "one online: taken without asking";
    EXPECT_EQ(0, chooser.Calls());
    EXPECT_EQ((std::vector<int>{first->GetID()}), OnlineHandhelds()) << "a source of the user's stays";

    HandheldSource* second = MakeHandheld("vq2");
    GSolvantaBrowser::RunTerminal();
    EXPECT_EQ(1, chooser.Calls());
    EXPECT_EQ(second, reached);
    EXPECT_EQ((Names{first->GetSourceDescription(false), second->GetSourceDescription(false)}), offered.names);
    EXPECT_FALSE(offered.allowSeveral);
    EXPECT_EQ(L"Choose a Solvanta", offered.title);

    ScopedDialogDouble refused(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
    GSolvantaBrowser::RunTerminal();
    EXPECT_EQ(3, terminal.Calls()) << "cancelling the choice ends the command";
    EXPECT_TRUE(mBoxes->Texts().empty());
}

TEST_F(Browser, TheFileMenusHandheldCommandsRunTheirDialogs)
{
    MakeHandheldWithData();
    std::vector<int> modes;
    auto transport = Transport([&](Data* data) { modes.push_back(data->mode); }, false);
    for (const int command : {4313, 4315, 4311, 4312})
        EXPECT_TRUE(mFrame->OnCommand(command)) << command;
    EXPECT_EQ((std::vector<int>{Data::kOpen, Data::kSaveAs, Data::kDelete, Data::kImport}), modes);
    EXPECT_TRUE(mBoxes->Texts().empty());
}

TEST_F(Browser, TheTerminalMessageOfAHandheldRunsTheTerminal)
{
    ScopedDialogDouble terminal(&GDialogs::DoVQTerminalDlg, [](ZIVASolvantaSource*) { return true; });
    HandheldSource* source = MakeHandheldWithData();
    EXPECT_EQ(1, source->Message(ZIVASolvantaSource::kRunTerminalMessage, nullptr));
    EXPECT_EQ(1, terminal.Calls());
}

TEST_F(Browser, AnOpenedDocumentIsUnnamedModifiedAndItsLocalCopyIsGone)
{
    HandheldSource* source = MakeHandheldWithData();
    File(SystemOf(), "/Data/run.svt", DocumentBytes());
    Document().SetModified(false);
    const std::wstring browserFolder = source->GetBrowserFolder();
    const std::filesystem::path local = Temporary(source->GetSourceDescription(true) + L"Open");
    auto transport = Transport(
        [&](Data* data)
        {
            data->folder = L"/Data/";
            data->chosenPath = L"/Data/run.svt";
        });
    GSolvantaBrowser::OpenFromSolvanta();
    EXPECT_EQ(Data::kOpen, mShown.mode);
    EXPECT_EQ(browserFolder, mShown.folder) << "the browser folder at first";
    EXPECT_TRUE(mBoxes->Texts().empty()) << mBoxes->Texts().front();
    EXPECT_EQ(L"", Document().GetFileRef().GetPath());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME") + GTextUtils::GetStringByKey(L"ZUZI_DOT") +
                  GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_EXTENSION_JQ"),
              Document().GetUserFileName());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_FALSE(std::filesystem::exists(local));
}

TEST_F(Browser, MovieFilesComeAlongUnderTheirOwnNamesAndOnlyIntoTheTemporaryFolder)
{
    HandheldSource* source = MakeHandheldWithData();
    const std::wstring start = GFileIO::FormatStartTag(GFileIO::kTagQTAbsolutePath);
    const std::wstring end = GFileIO::FormatEndTag(GFileIO::kTagQTAbsolutePath);
    const Names paths = {L"/anywhere/clip.mov", L"C:\\films\\win.mov", L"..", L"/x/..", L".", L"",
                         std::wstring(L"bad") + wchar_t(1) + L"name", L"/x/missing.mov"};
    std::wstring document;
    for (const std::wstring& path : paths)
        document += L"  " + start + path + end + L"\n";
    FakeRKIO::Handheld& system = SystemOf();
    File(system, "/Data/movies.svt", GTextUtils::ConvertWideToNarrow(document));
    File(system, "/Data/clip.mov", "clip");
    File(system, "/Data/win.mov", "win");
    const std::filesystem::path sentinel = Temporary(L"").parent_path().parent_path() / "kept";
    TestFolder::WriteBytes(sentinel, "kept");

    TestFolder::WriteBytes(mFolder.Path() / "movies.svt", GTextUtils::ConvertWideToNarrow(document));
    EXPECT_EQ(paths, GSolvantaBrowser::GetReferencedMoviePaths(mFolder.Wide("movies.svt")));
    EXPECT_TRUE(GSolvantaBrowser::GetReferencedMoviePaths(mFolder.Wide("none")).empty());
    Document().SetModified(false);
    // Opening replaces the experiment and its sources.
    const std::wstring description = source->GetSourceDescription(false);
    auto transport = Transport([](Data* data) { data->chosenPath = L"/Data/movies.svt"; });
    GSolvantaBrowser::OpenFromSolvanta();

    EXPECT_EQ("clip", TestFolder::ReadBytes(Temporary(L"clip.mov")));
    EXPECT_EQ("win", TestFolder::ReadBytes(Temporary(L"win.mov")));
    EXPECT_EQ("kept", TestFolder::ReadBytes(sentinel));
    EXPECT_TRUE(std::filesystem::is_directory(Temporary(L"")));
    Names expected;
    for (const std::wstring& path : {paths[2], paths[3], paths[4], paths[5], paths[6]})
        expected.push_back(L"The file \"" + path + L"\" could not be copied from " + description + L".");
    expected.push_back(L"The file \"/Data/missing.mov\" could not be copied from " + description + L".");
    // The document itself is no experiment: its own report follows.
    ASSERT_GE(mBoxes->Texts().size(), expected.size());
    EXPECT_EQ(expected, Names(mBoxes->Texts().begin(), mBoxes->Texts().begin() + expected.size()));
}

TEST_F(Browser, OnlyAPlainLastComponentNamesALocalMovieFile)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/a/b/clip.mov", L"clip.mov"},
        {L"clip.mov", L"clip.mov"},
        {L"C:\\a\\clip.mov", L"clip.mov"},
        {L"..", L""},
        {L"/a/..", L""},
        {L"a\\..", L""},
        {L"/a/.", L""},
        {L"/a/", L""},
        {L"", L""},
        {std::wstring(L"a") + wchar_t(0x1B) + L"b", L""},
        {std::wstring(L"a") + wchar_t(0x7F), L""},
        {L"...", L"..."},
        {L"caf\u00e9.mov", L"caf\u00e9.mov"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(name, GSolvantaBrowser::GetSafeMovieFileName(path)) << path;
}

TEST_F(Browser, SavingProposesTheDocumentNameWithTheExtensionAndSendsTheFile)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    HandheldSource* source = MakeHandheldWithData();
    TestFolder::WriteBytes(mFolder.Path() / "run.xyz", "");
    const GFileRef own(mFolder.Wide("run.xyz"), 0);
    Document().SetFileRef(own);
    auto transport = Transport(
        [](Data* data)
        {
            data->folder = L"/Data/";
            data->chosenPath = L"/Data/run.svt";
        });
    GSolvantaBrowser::SaveToSolvanta();
    EXPECT_EQ(Data::kSaveAs, mShown.mode);
    EXPECT_EQ(L"run.svt", mShown.chosenPath);
    const FakeRKIO::Handheld::Entry* sent = SystemOf().Find("/Data/run.svt");
    ASSERT_NE(sent, nullptr);
    EXPECT_NE(std::string::npos,
              sent->content.find(GTextUtils::ConvertWideToNarrow(GFileIO::FormatEndTag(GFileIO::kTagDocument))))
        << "the whole document";
    EXPECT_EQ(own.GetPath(), Document().GetFileRef().GetPath()) << "the document keeps its own file";
    EXPECT_FALSE(std::filesystem::exists(Temporary(source->GetSourceDescription(true) + L"Save")));
    EXPECT_EQ(L"/Data/", source->GetBrowserFolder());
    EXPECT_TRUE(mBoxes->Texts().empty());
}

TEST_F(Browser, SavingSendsTheMoviesAndRemovesOnlyTheCopiesItMade)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    MakeHandheldWithData();
    // One movie opened from a handheld earlier lives in the temporary
    // folder; the other is the user's own, copied there by the save.
    TestFolder::WriteBytes(Temporary(L"opened.mov"), "opened");
    TestFolder::WriteBytes(mFolder.Path() / "own.mov", "own");
    GPage* page = Document().GetCurrentPage();
    for (const std::wstring& path : {Temporary(L"opened.mov").wstring(), mFolder.Wide("own.mov")})
    {
        auto* picture = new GUIQuickTimePicture(page);
        ASSERT_TRUE(page->InsertObject(picture, 0, false));
        picture->absolutePath = path;
    }
    auto transport = Transport(
        [](Data* data)
        {
            data->folder = L"/Data/";
            data->chosenPath = L"/Data/run.svt";
        });
    GSolvantaBrowser::SaveToSolvanta();
    EXPECT_TRUE(mBoxes->Texts().empty()) << mBoxes->Texts().front();
    for (const char* sent : {"/Data/opened.mov", "/Data/own.mov"})
    {
        const FakeRKIO::Handheld::Entry* entry = SystemOf().Find(sent);
        EXPECT_NE(entry, nullptr) << sent;
    }
    EXPECT_EQ("opened", TestFolder::ReadBytes(Temporary(L"opened.mov"))) << "the open document's movie stays";
    EXPECT_FALSE(std::filesystem::exists(Temporary(L"own.mov"))) << "the save's copy goes";
    EXPECT_EQ("own", TestFolder::ReadBytes(mFolder.Path() / "own.mov"));
    std::filesystem::remove(Temporary(L"opened.mov"));
}

TEST_F(Browser, DeletingReportsEveryFileThatWasNotDeletedInOneMessage)
{
    HandheldSource* source = MakeHandheldWithData();
    const std::wstring browserFolder = source->GetBrowserFolder();
    FakeRKIO::Handheld& system = SystemOf();
    File(system, "/Data/a", "a");
    File(system, "/Data/ro", "ro", 0x12);
    File(system, "/Data/b", "b");
    auto transport = Transport(
        [](Data* data)
        {
            data->folder = L"/Data/";
            data->deleteList = {L"/Data/ro", L"/Data/a"};
        });
    GSolvantaBrowser::DeleteFromSolvanta();
    EXPECT_EQ(Data::kDelete, mShown.mode);
    EXPECT_FALSE(system.Exists("/Data/a"));
    EXPECT_TRUE(system.Exists("/Data/ro"));
    EXPECT_EQ((Names{L"The file \"/Data/ro\" cannot be deleted."}), mBoxes->Texts());
    EXPECT_EQ(browserFolder, source->GetBrowserFolder()) << "kept only without errors";

    auto clean = Transport(
        [](Data* data)
        {
            data->folder = L"/Data/";
            data->deleteList = {L"/Data/b"};
        });
    GSolvantaBrowser::DeleteFromSolvanta();
    EXPECT_FALSE(system.Exists("/Data/b"));
    EXPECT_EQ(1u, mBoxes->Texts().size());
    EXPECT_EQ(L"/Data/", source->GetBrowserFolder());
    GSolvantaBrowser::DeleteFromSolvanta();
    EXPECT_EQ(L"/Data/", mShown.folder) << "the next command starts there";
}

TEST_F(Browser, AFailedMainCopyLeavesOutEverythingThatDependsOnIt)
{
    HandheldSource* source = MakeHandheldWithData();
    const std::wstring browserFolder = source->GetBrowserFolder();
    File(SystemOf(), "/Data/clip.mov", "clip");
    Document().SetModified(false);
    const std::wstring name = Document().GetUserFileName();
    const int dataSets = Brain().GetDataWorld()->GetChildCount();
    const struct
    {
        void (*command)();
        const wchar_t* path;
    } cases[] = {
        {&GSolvantaBrowser::OpenFromSolvanta, L"/Data/none.svt"},
        {&GSolvantaBrowser::ImportFromSolvanta, L"/Data/none.svt"},
    };
    for (const auto& c : cases)
    {
        ScopedMessageBoxLog& boxes = Boxes();
        const std::wstring path = c.path;
        auto transport = Transport(
            [path](Data* data)
            {
                data->folder = L"/Data/";
                data->chosenPath = path;
            });
        c.command();
        EXPECT_EQ((Names{L"The file \"/Data/none.svt\" could not be copied from " +
                         source->GetSourceDescription(false) + L"."}),
                  boxes.Texts());
        EXPECT_EQ(name, Document().GetUserFileName());
        EXPECT_FALSE(Document().IsModified());
        EXPECT_EQ(dataSets, Brain().GetDataWorld()->GetChildCount());
        EXPECT_EQ(browserFolder, source->GetBrowserFolder());
    }

    // Saving: a handheld that refuses the file keeps the movie step and the
    // folder from happening.
    auto saving = Transport([](Data* data) { data->chosenPath = L"/nowhere/at/all/run.svt"; });
    ScopedMessageBoxLog& boxes = Boxes();
    GSolvantaBrowser::SaveToSolvanta();
    EXPECT_EQ((Names{L"The file \"/nowhere/at/all/run.svt\" could not be copied to " +
                     source->GetSourceDescription(false) + L"."}),
              boxes.Texts());
    EXPECT_EQ(browserFolder, source->GetBrowserFolder());
}

TEST_F(Browser, ImportBringsTheHandheldDocumentsDataSetsIn)
{
    HandheldSource* source = MakeHandheldWithData();
    File(SystemOf(), "/Data/run.svt", DocumentBytes());
    const int dataSets = Brain().GetDataWorld()->GetChildCount();
    auto transport = Transport(
        [](Data* data)
        {
            data->folder = L"/Data/";
            data->chosenPath = L"/Data/run.svt";
        });
    GSolvantaBrowser::ImportFromSolvanta();
    EXPECT_EQ(Data::kImport, mShown.mode);
    EXPECT_LT(dataSets, Brain().GetDataWorld()->GetChildCount());
    EXPECT_FALSE(std::filesystem::exists(Temporary(source->GetSourceDescription(true) + L"Import")));
    EXPECT_EQ(L"/Data/", source->GetBrowserFolder());
    EXPECT_TRUE(mBoxes->Texts().empty());
}
} // namespace
