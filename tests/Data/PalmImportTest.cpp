// The import of the handheld program's data files: its users are found in
// the settings store (the current user's hive, else the default user's),
// ordered by their last synchronisation, chosen and imported as text.
#include "DataCommandsTestSupport.h"

#include "GDataSet.h"
#include "GFileRef.h"
#include "GPalmImport.h"
#include "Registry.h"
#include "SSelectNamesDlgData.h"
#include "ScopedHives.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::wstring>;

// The closing bracket is left off on purpose: the text opens the users key when "]" follows and a
// user's own key when "/U1]" follows.
const char kUsersSection[] = "[Software/Halvorn Software/Tabwell/Users";

struct User
{
    // Names the user's key, the data file ("U1" gives "U1.txt") and so, after an import, the data
    // set.
    std::string name;
    std::string dateTime; // "-": no DateTime value
    // With false the hive still gets a FileName, but no file stands at that path.
    bool fileExists = true;
};

class PalmImport : public DataCommandsTest
{
protected:
    PalmImport() { GFileIO::InitTagTypes(); }

    // The users key with the users, in the named hive file; each existing
    // data file is a plain text file of one data set named after the user.
    void WriteUsers(const std::filesystem::path& hive, const std::vector<User>& users,
                    const std::string& extra = std::string())
    {
        // RecentUser has to come before the first user's section, or it would belong to that
        // user's key and not to the users key.
        std::string ini = std::string(kUsersSection) + "]\nRecentUser=someone\n" + extra;
        for (const User& user : users)
        {
            const std::filesystem::path file = mFolder.Path() / (user.name + ".txt");
            if (user.fileExists)
                TestFolder::WriteBytes(file, "1\t2\n3\t4\n");
            ini += std::string(kUsersSection) + "/" + user.name + "]\nFileName=" + file.string() + "\n";
            if (user.dateTime != "-")
                ini += "DateTime=" + user.dateTime + "\n";
        }
        // The hive text is complete before the registry is pointed at it. Both hives are set,
        // whichever one was written, so a test can leave either without users.
        TestFolder::WriteBytes(hive, ini);
        Registry::SetHiveFile(Registry::kCurrentUser, mHives.Folder().Wide("user.ini"));
        Registry::SetHiveFile(Registry::kUsers, mHives.Folder().Wide("defaultuser.ini"));
    }

    // Each data file holds the same four numbers, so the name of the data set is what tells whose
    // file was imported.
    Texts DataSetNames() const
    {
        Texts names;
        for (int id : mWorld->GetChildIDVectorOfType(65))
            names.push_back(mWorld->GetDataSet(id)->GetName());
        return names;
    }

    ScopedHives mHives;
    TestFolder mFolder;
};
} // namespace

TEST_F(PalmImport, UsersAreListedMostRecentFirstAndChosenFromASortedList)
{
    // The times 300, 200 and 100 give the order U3, U1, U2, which is neither the order written
    // here nor the alphabetical one.
    WriteUsers(mHives.User(), {{"U1", "200"}, {"U2", "100"}, {"U3", "300"}});
    EXPECT_EQ((Texts{L"U3", L"U1", L"U2"}), GPalmImport::GetUsers());

    SSelectNamesDlgData shown;
    ScopedDialogDouble dialog(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  // Copied before the answer goes into the same object, so that
                                  // the checks below see what was offered and not what was chosen.
                                  shown = *data;
                                  mBrain.Note("dialog");
                                  data->names = {L"U2"};
                                  return true;
                              });
    GPalmImport::FileImportPalmImport();
    EXPECT_EQ((Texts{L"U1", L"U2", L"U3"}), shown.names);
    // Index 2 of the sorted names is U3, the user with the latest time.
    EXPECT_EQ(std::vector<int>{2}, shown.preselected);
    EXPECT_FALSE(shown.allowSeveral);
    EXPECT_EQ(119, shown.helpTopic);
    EXPECT_EQ(Str(L"ZUZI_SELECT_PALM_USER"), shown.title);
    EXPECT_EQ(Str(L"ZUZI_SELECT_PALM_USER_INSTRUCTIONS"), shown.prompt);
    // One undo step of the handheld import; the text import records none.
    EXPECT_EQ(Texts{Str(L"ZUZI_FILEIMPORTPALM")}, mBrain.mUndoTitles);
    // U2 is neither the preselected user nor the most recent one, so only the dialog's answer can
    // have led to its file.
    EXPECT_EQ(Texts{L"U2"}, DataSetNames());
}

TEST_F(PalmImport, UsersWithoutADataFileOrATimeAreLeftOutOrGoLast)
{
    const std::string longName(200, 'n');
    // Gone has no file and is dropped. The largest signed 64-bit number comes first, then 7, then
    // -5. A missing time sorts below even a negative one, and "12abc" counts as missing: read as
    // 12 it would stand ahead of the 7.
    WriteUsers(mHives.User(), {{"Gone", "900", false},
                               {"NoTime", "-"},
                               {"Old", "-5"},
                               {"Garbled", "12abc"},
                               {"New", "9223372036854775807"},
                               {longName, "7"}});
    // A FileName of more than 127 characters is read whole: that user is listed.
    EXPECT_EQ((Texts{L"New", std::wstring(longName.begin(), longName.end()), L"Old", L"NoTime", L"Garbled"}),
              GPalmImport::GetUsers());
    GFileRef file;
    EXPECT_FALSE(GPalmImport::GetUserDataFile(&file, L"Nobody"));
    // Looking up a path doesn't need the file to exist. GetUsers leaves Gone out, yet its stored
    // path is still given; only an unknown name fails.
    ASSERT_TRUE(GPalmImport::GetUserDataFile(&file, L"Gone"));
    EXPECT_EQ(mFolder.Wide("Gone.txt"), file.GetPath());
}

TEST_F(PalmImport, OneUserIsImportedWithoutAskingAndCancellingImportsNothing)
{
    WriteUsers(mHives.User(), {{"Only", "1"}});
    // The double would cancel if asked, so the import below can succeed only by not asking.
    ScopedDialogDouble dialog(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
    GPalmImport::FileImportPalmImport();
    EXPECT_EQ(0, dialog.Calls());
    EXPECT_EQ(Texts{L"Only"}, DataSetNames());

    // The data set and records of the first half must go, or the empty results expected below
    // could not show that cancelling did nothing.
    mWorld->DeleteAllDataSets();
    mBrain.ClearRecords();
    WriteUsers(mHives.User(), {{"A", "1"}, {"B", "2"}});
    GPalmImport::FileImportPalmImport();
    EXPECT_EQ(1, dialog.Calls());
    EXPECT_TRUE(DataSetNames().empty());
    EXPECT_TRUE(mBrain.mUndoTitles.empty());
}

TEST_F(PalmImport, WithoutAUsersKeyThereIsNothingToImport)
{
    TestFolder::WriteBytes(mHives.User(), "[Software/Halvorn Software/Tabwell]\nx=1\n");
    // This double would accept, so the import ends because there are no users and not because of a
    // cancelled dialog.
    ScopedDialogDouble dialog(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });
    EXPECT_TRUE(GPalmImport::GetUsers().empty());
    GPalmImport::FileImportPalmImport();
    EXPECT_EQ(0, dialog.Calls());
    EXPECT_TRUE(mBrain.mUndoTitles.empty());
    EXPECT_TRUE(DataSetNames().empty());
    GPalmImport::ClearRecentUser();
    // The bytes are compared whole: clearing a mark that isn't there must neither create the users
    // key nor rewrite the file.
    EXPECT_EQ("[Software/Halvorn Software/Tabwell]\nx=1\n", TestFolder::ReadBytes(mHives.User()));
}

TEST_F(PalmImport, TheDefaultUsersKeyServesWhenTheCurrentUserHasNone)
{
    WriteUsers(mHives.DefaultUser(), {{"Guest", "1"}});
    EXPECT_EQ(Texts{L"Guest"}, GPalmImport::GetUsers());
    GPalmImport::FileImportPalmImport();
    EXPECT_EQ(Texts{L"Guest"}, DataSetNames());
    // That hive is only read: its mark stays.
    GPalmImport::ClearRecentUser();
    // The path needs ".DEFAULT" in front here although the section in the hive file starts at
    // "Software": the file stands for that one subkey of the users hive.
    EXPECT_EQ(L"someone", Registry::ReadString(Registry::kUsers, L".DEFAULT\\Software\\Halvorn Software\\Tabwell\\Users",
                                               L"RecentUser"));
}

TEST_F(PalmImport, TheRecentUserMarkIsRemoved)
{
    WriteUsers(mHives.User(), {{"U1", "1"}});
    const std::wstring key = L"Software\\Halvorn Software\\Tabwell\\Users";
    // Without this check the test would also pass if the mark had never been written.
    ASSERT_EQ(L"someone", Registry::ReadString(Registry::kCurrentUser, key, L"RecentUser"));
    GPalmImport::ClearRecentUser();
    bool found = true;
    std::wstring text;
    // This overload reports whether the value exists, which tells a removed mark from one that was
    // merely emptied.
    found = Registry::ReadString(Registry::kCurrentUser, key, L"RecentUser", &text);
    EXPECT_FALSE(found);
    EXPECT_EQ(Texts{L"U1"}, GPalmImport::GetUsers());
}
