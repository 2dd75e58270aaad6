// Where File > Open's dialog starts: the user's documents folder the first
// time (a fresh installation has no experiments folder), then the last
// folder a document was opened from or saved to; an experiments folder that
// exists is the first start.
#include "BrainFixture.h"
#include "ModalDialogs.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include "GDocument.h"
#include "GFileRef.h"
#include "GPreferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
namespace fs = std::filesystem;

class OpenDialogFolder : public BrainFixture
{
protected:
    OpenDialogFolder()
    {
        fs::create_directories(Folder("config"));
        fs::create_directories(Folder("Documents"));
        std::ofstream(Folder("config") / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << Folder("Documents").string() << "\"\n";
        mEnvironment.Set("XDG_CONFIG_HOME", Folder("config").string());
        // The system's data folders (the experiments folder's home) are the
        // test's own.
        mEnvironment.Set("XDG_DATA_DIRS", Folder("data").string());
    }
    fs::path Folder(const std::string& name) const { return mFolder.Path() / name; }

    // Runs the command, answering its file dialog with the action; gives
    // the folder the dialog started in.
    static std::string Answer(const std::function<void()>& command,
                              const std::function<void(QFileDialog*)>& action)
    {
        std::string started;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(nullptr, dialog);
                started = QDir::cleanPath(dialog->directory().absolutePath()).toStdString();
                action(dialog);
            });
        command();
        return started;
    }
    static void Choose(QFileDialog* dialog, const fs::path& file)
    {
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    }
    // File > Open; the folder its dialog started in.
    std::string Open(const std::function<void(QFileDialog*)>& action)
    {
        return Answer([this] { Brain().GetDocument()->OpenFile(nullptr, false, std::wstring(), true); },
                      action);
    }

    TestFolder mFolder;
    ScopedEnvironment mEnvironment;
    ScopedUserInterface mUserInterface{true};
};

const auto kCancel = [](QFileDialog* dialog) { dialog->reject(); };

TEST_F(OpenDialogFolder, TheFirstOpenStartsInTheDocumentsFolderAndEveryLaterOneWhereTheUserWas)
{
    GDocument& document = *Brain().GetDocument();
    const GFileRef experiments = Brain().GetPreferences()->GetDefaultFolderRef();
    ASSERT_FALSE(experiments.OSExists()) << "a fresh installation has no experiments folder";

    EXPECT_EQ(Folder("Documents").string(), Open(kCancel));

    // Saved into a folder of the user's: Open looks there next.
    fs::create_directories(Folder("Saved"));
    bool saved = false;
    Answer([&] { saved = document.SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true); },
           [&](QFileDialog* dialog) { Choose(dialog, Folder("Saved") / "first.tvrk"); });
    ASSERT_TRUE(saved);
    ASSERT_TRUE(fs::exists(Folder("Saved") / "first.tvrk"));
    EXPECT_EQ(Folder("Saved").string(), Open(kCancel));

    // Opened from another folder, nowhere near the experiments folder.
    fs::create_directories(Folder("Lessons"));
    fs::copy_file(Folder("Saved") / "first.tvrk", Folder("Lessons") / "lesson.tvrk");
    EXPECT_EQ(Folder("Saved").string(),
              Open([&](QFileDialog* dialog) { Choose(dialog, Folder("Lessons") / "lesson.tvrk"); }));
    EXPECT_EQ(L"lesson.tvrk", document.GetFileName());
    EXPECT_EQ(Folder("Lessons").string(), Open(kCancel));

    // A document opened without the dialog (the recent files) counts too.
    const GFileRef recent(Folder("Saved").wstring() + L"/first.tvrk", 0);
    ASSERT_TRUE(document.OpenFile(&recent, false, std::wstring(), true));
    EXPECT_EQ(Folder("Saved").string(), Open(kCancel));
}

TEST_F(OpenDialogFolder, AnExperimentsFolderThatExistsIsTheFirstStart)
{
    const GFileRef experiments = Brain().GetPreferences()->GetDefaultFolderRef();
    ASSERT_EQ(0u, experiments.GetPath().find(Folder("data").wstring())) << "the test's data folder";
    fs::create_directories(fs::path(experiments.GetPath()));
    EXPECT_EQ(QDir::cleanPath(QString::fromStdWString(experiments.GetPath())).toStdString(), Open(kCancel));
}
} // namespace
