// File references in a temporary folder: facts about entries, deleting
// (never through links), renaming, moving and copying without overwriting,
// folders and their listing, relative paths, unique and default names, the
// linked-file search, the movie paths of a document, and the dialogs.
#include "CAssertException.h"
#include "CWinFileDialogs.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "PlatformFileSync.h"
#include "TestBrains.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Folder listings come in no fixed order. Sorting goes by character value, so "." comes before
// capitals and capitals before small letters. The vector is taken by value, so the caller's is not
// changed.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring Wide(const fs::path& path)
{
    return GTextUtils::ConvertNarrowToWide(path.string());
}

// Content that can be made again for comparison. The part i * 7 alone would repeat every 256
// bytes. Adding i / 251 shifts it: byte 0 is 0 but byte 256 is 1, and byte 16384 is 65. A copy
// that repeats or swaps blocks is therefore noticed.
std::string Bytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Counts the names directly in the folder. Links count as one entry each, whether or not they lead
// anywhere.
size_t EntryCount(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A folder to delete: files, a subfolder, and links out of it to a folder
// and a file that must survive.
struct DeletionFixture
{
    explicit DeletionFixture(const TestFolder& dir) : doomed(dir.Path() / "doomed"), keep(dir.Path() / "keep")
    {
        // Two levels of folders and a hidden file, so that deleting has to go down more than once
        // and must not pass over names that begin with a dot.
        fs::create_directories(doomed / "sub" / "deeper");
        fs::create_directories(keep);
        TestFolder::WriteBytes(keep / "precious.txt", "keep me");
        TestFolder::WriteBytes(doomed / "a.txt", "a");
        TestFolder::WriteBytes(doomed / "sub" / "b.txt", "b");
        TestFolder::WriteBytes(doomed / "sub" / "deeper" / ".hidden", "c");
        // A deletion that followed this link would empty the folder to keep.
        fs::create_directory_symlink(keep, doomed / "folder-link");
        fs::create_symlink(keep / "precious.txt", doomed / "sub" / "file-link");
        // Asking whether this entry exists in the way that follows links gives no. A deletion
        // relying on that would leave it behind and then fail to remove the folder around it.
        fs::create_symlink(doomed / "missing", doomed / "dangling");
    }
    bool KeepIsWhole() const { return TestFolder::ReadBytes(keep / "precious.txt") == "keep me"; }

    fs::path doomed;
    fs::path keep;
};

// Answers the dialogs for the life of the object.
class ScopedAnswerer
{
public:
    explicit ScopedAnswerer(CWinFileDialogs::Answerer answerer)
    {
        CWinFileDialogs::SetAnswerer(std::move(answerer));
    }
    // Leaves no answerer at all, not the one before, so two of these objects must not overlap.
    ~ScopedAnswerer() { CWinFileDialogs::SetAnswerer(nullptr); }
    // A copy would take the answerer away when it is destroyed, while the first object still
    // counts on it.
    ScopedAnswerer(const ScopedAnswerer&) = delete;
    ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;
};
} // namespace

TEST(FileRef, FactsAboutEntries)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "data.bin", Bytes(70000));
    GFileRef file(dir.Wide("data.bin"), 0);
    EXPECT_TRUE(file.OSExists());
    EXPECT_FALSE(file.OSIsDirectory());
    EXPECT_FALSE(file.IsDirectory());
    EXPECT_EQ(file.OSGetFileSize(), 70000u);
    EXPECT_FALSE(file.OSIsReadOnly());
    // Taking away the write permission is seen through the reference made earlier: the answer
    // comes from the disk at each call.
    fs::permissions(dir.Path() / "data.bin", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(file.OSIsReadOnly());

    GFileRef folder(Wide(dir.Path()), 0);
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_TRUE(GFileRef(Wide(dir.Path()) + L"/", 0).OSIsDirectory());

    GFileRef missing(dir.Wide("missing"), 0);
    EXPECT_FALSE(missing.OSExists());
    EXPECT_FALSE(missing.OSIsDirectory());
    EXPECT_FALSE(missing.OSIsReadOnly());
    // A missing file also gives size 0, so the size cannot tell it from an empty one; OSExists
    // does.
    EXPECT_EQ(missing.OSGetFileSize(), 0u);
    EXPECT_FALSE(GFileRef().OSExists());
    EXPECT_FALSE(GFileRef().OSIsDirectory());

    // A link that names nothing is still an entry (a name that is taken).
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
    // Following the link would answer no, and a new file could then be given a name that is
    // already in use.
    EXPECT_TRUE(GFileRef(dir.Wide("dangling"), 0).OSExists());

    // Sizes beyond 4 GiB (a sparse file takes no room).
    const fs::path big = dir.Path() / "big.bin";
    TestFolder::WriteBytes(big, "");
    fs::resize_file(big, (5ull << 30) + 3);
    // Cut down to 32 bits this size would be (1 << 30) + 3, so the check fails if any step on the
    // way is too narrow.
    EXPECT_EQ(GFileRef(Wide(big), 0).OSGetFileSize(), (5ull << 30) + 3);

    // Paths far longer than 259 characters.
    fs::path deep = dir.Path();
    // Twelve names of 40 characters with their separators make 492. With "/long.txt" and the test
    // folder's own path the whole passes 500, while each single name stays well within what a file
    // system allows.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    TestFolder::WriteBytes(deep / "long.txt", "12345");
    GFileRef longFile(Wide(deep / "long.txt"), 0);
    ASSERT_GT(longFile.GetPath().size(), 500u);
    EXPECT_TRUE(longFile.OSExists());
    EXPECT_EQ(longFile.OSGetFileSize(), 5u);
}

TEST(FileRef, LifeAndIdentity)
{
    TestFolder dir;
    GFileRef empty;
    EXPECT_EQ(empty.GetPath(), L"");
    EXPECT_EQ(empty.GetTextEncoding(), 1);

    GFileRef file(dir.Wide("notes.txt"), 7);
    EXPECT_EQ(file.GetFileType(), 7);
    EXPECT_EQ(file.GetFileName(), L"notes.txt");
    EXPECT_EQ(file.GetFolderPath(), Wide(dir.Path()) + L"/");
    // The flag and the encoding are set to values other than the defaults, so that the copy below
    // can be seen to carry them.
    file.SetReadOnly(true);
    file.SetTextEncoding(2);
    // The read-only flag belongs to the reference and does not stop it from being opened for
    // writing.
    ASSERT_TRUE(file.OSOpenFStream(GFileRef::kOut, false));

    // A copy carries the path and flags but never the stream, and type 0.
    GFileRef copy(file);
    EXPECT_EQ(copy.GetPath(), file.GetPath());
    EXPECT_TRUE(copy.IsReadOnly());
    EXPECT_EQ(copy.GetTextEncoding(), 2);
    EXPECT_EQ(copy.GetFileType(), 0);
    EXPECT_EQ(copy.GetStream(), nullptr);
    // Making the copy has not closed or taken over the source's stream: the text can still be
    // written and the save completed.
    EXPECT_TRUE(file.IsFStreamOpen());
    *file.GetStream() << L"text";
    EXPECT_TRUE(file.CloseFStream());

    file.Clear();
    EXPECT_EQ(file.GetPath(), L"");
    EXPECT_FALSE(file.IsReadOnly());
    // Clear empties the path and the read-only flag but keeps the text encoding.
    EXPECT_EQ(file.GetTextEncoding(), 2);
}

TEST(FileRef, DeletesFilesAndReportsFailure)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "gone.txt", "x");
    GFileRef file(dir.Wide("gone.txt"), 0);
    EXPECT_TRUE(file.OSDelete());
    EXPECT_FALSE(fs::exists(dir.Path() / "gone.txt"));
    // Nothing left to delete: a failure, not a success.
    EXPECT_FALSE(file.OSDelete());
    EXPECT_FALSE(GFileRef().OSDelete());
}

TEST(FileRef, DeletesFoldersWithoutFollowingLinks)
{
    TestFolder dir;
    DeletionFixture fixture(dir);
    EXPECT_TRUE(GFileRef(Wide(fixture.doomed), 0).OSDelete());
    // symlink_status looks at the entry itself, so this would also notice a link standing in the
    // folder's place.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fixture.doomed)));
    EXPECT_TRUE(fixture.KeepIsWhole());
    // The kept folder has lost nothing and gained nothing.
    EXPECT_EQ(EntryCount(fixture.keep), 1u);

    // A link to a folder is removed itself, its folder untouched, also when
    // the reference names it as a folder.
    for (const std::wstring end : {L"", L"/"})
    {
        fs::create_directory_symlink(fixture.keep, dir.Path() / "link");
        EXPECT_TRUE(GFileRef(dir.Wide("link") + end, 0).OSDelete());
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "link")));
        EXPECT_TRUE(fixture.KeepIsWhole());
    }
}

TEST(FileRef, FolderThatCannotBeRemovedIsAFailure)
{
    TestFolder dir;
    DeletionFixture fixture(dir);
    const std::wstring doomed = Wide(fixture.doomed);
    // With a single descriptor left the subfolders cannot be opened, so their
    // contents and the folder stay. Run apart: the process runs out of descriptors.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Descriptors are used up until open fails, then the last one is given back. One is enough to
    // open the folder itself but not a subfolder at the same time. The reference is built before
    // that, and the child reports through its exit code: 0 if OSDelete said that it failed.
    EXPECT_EXIT(
        {
            const GFileRef folder(doomed, 0);
            std::vector<int> held;
            for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
                held.push_back(fd);
            ::close(held.back());
            const bool deleted = folder.OSDelete();
            std::_Exit(deleted ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(fixture.doomed / "sub" / "b.txt"));
    EXPECT_TRUE(fixture.KeepIsWhole());
}

TEST(FileRef, DeletesFolderContentsAndKeepsTheFolder)
{
    TestFolder dir;
    DeletionFixture fixture(dir);
    GFileRef::DeleteFolderContents(Wide(fixture.doomed)); // no separator at the end
    EXPECT_TRUE(fs::is_directory(fixture.doomed));
    // The count takes in hidden files and links that lead nowhere, so those have to go too.
    EXPECT_EQ(EntryCount(fixture.doomed), 0u);
    EXPECT_TRUE(fixture.KeepIsWhole());
    GFileRef::DeleteFolderContents(L""); // nothing happens
}

TEST(FileRef, CreatesAndRemovesFolders)
{
    TestFolder dir;
    GFileRef folder(dir.Wide("new") + L"/", 0);
    // The separator at the end does not make it a folder: the disk is asked.
    EXPECT_FALSE(folder.IsDirectory());
    EXPECT_TRUE(folder.OSCreateFolder());
    EXPECT_TRUE(folder.OSIsDirectory());
    EXPECT_FALSE(folder.OSCreateFolder());                         // it exists
    EXPECT_FALSE(GFileRef(dir.Wide("a/b/c"), 0).OSCreateFolder()); // parents are not made
    // Unlike OSCreateFolder just above, OSCreate accepts a folder that is already there.
    EXPECT_TRUE(folder.OSCreate(0));
    EXPECT_TRUE(folder.OSDelete());
    EXPECT_FALSE(fs::exists(dir.Path() / "new"));
}

TEST(FileRef, RenamesWithoutReplacing)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "old.txt", "old");
    TestFolder::WriteBytes(dir.Path() / "taken.txt", "taken");
    GFileRef file(dir.Wide("old.txt"), 0);
    // OSRename takes a bare name: the file stays in its folder, and on success the reference
    // follows it to the new path.
    EXPECT_TRUE(file.OSRename(L"new.txt"));
    EXPECT_EQ(file.GetPath(), dir.Wide("new.txt"));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "new.txt"), "old");
    EXPECT_FALSE(fs::exists(dir.Path() / "old.txt"));

    // An existing name is not replaced; the reference keeps its path.
    EXPECT_FALSE(file.OSRename(L"taken.txt"));
    // The path changes only once the rename has worked, so the reference still leads to the file.
    EXPECT_EQ(file.GetPath(), dir.Wide("new.txt"));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "taken.txt"), "taken");
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "new.txt"), "old");

    GFileRef missing(dir.Wide("missing.txt"), 0);
    EXPECT_FALSE(missing.OSRename(L"other.txt"));
    // An empty reference has nothing to rename.
    GFileRef empty;
    // Having nothing to rename counts as success, in contrast to the missing file above.
    EXPECT_TRUE(empty.OSRename(L"x.txt"));
    EXPECT_EQ(empty.GetPath(), L"");
}

TEST(FileRef, FailureShowsTheFileErrorMessage)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "a.txt", "a");
    TestFolder::WriteBytes(dir.Path() / "b.txt", "b");
    // The interface has to be enabled for the message to show; other tests here run without it.
    ScopedUserInterface ui(true);
    std::wstring shown;
    // Set up before the rename, because the message box holds up OSRename until it is answered.
    // The click on Ok is what lets the call return.
    WhenModalShows(
        [&shown](QWidget* widget)
        {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            shown = box->text().toStdWString();
            box->button(QMessageBox::Ok)->click();
        });
    GFileRef file(dir.Wide("a.txt"), 0);
    EXPECT_FALSE(file.OSRename(L"b.txt"));
    // The message names the path that was in the way, b.txt, and not the file that was to be
    // renamed.
    EXPECT_EQ(shown, L"The file \"" + dir.Wide("b.txt") + L"\" could not be accessed (error 5).");
}

TEST(FileRef, MovesIntoAnotherFolder)
{
    TestFolder dir;
    fs::create_directory(dir.Path() / "into");
    TestFolder::WriteBytes(dir.Path() / "run.tvrk", "doc");
    GFileRef file(dir.Wide("run.tvrk"), 0);
    // The separator at the end marks the target as the folder to move into; the file keeps its own
    // name there.
    const GFileRef into(dir.Wide("into") + L"/", 0);
    EXPECT_TRUE(file.OSMoveTo(into));
    EXPECT_EQ(file.GetPath(), dir.Wide("into/run.tvrk"));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "into" / "run.tvrk"), "doc");
    EXPECT_FALSE(fs::exists(dir.Path() / "run.tvrk"));

    // A file of the same name there is not replaced.
    TestFolder::WriteBytes(dir.Path() / "run.tvrk", "second");
    GFileRef second(dir.Wide("run.tvrk"), 0);
    EXPECT_FALSE(second.OSMoveTo(into));
    // A refused move leaves the reference, the file it names and the file in the other folder all
    // as they were.
    EXPECT_EQ(second.GetPath(), dir.Wide("run.tvrk"));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "into" / "run.tvrk"), "doc");
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "run.tvrk"), "second");

    GFileRef empty;
    // As with renaming, an empty reference has nothing to move and reports success.
    EXPECT_TRUE(empty.OSMoveTo(into));
}

TEST(FileRef, AMoveToAnotherFileSystemKeepsModeAndTime)
{
    TestFolder dir;
    // mkdtemp writes the chosen letters over the six X's, so the template must be a string that
    // can be changed.
    std::string other = "/dev/shm/dunmar-test-XXXXXX";
    struct stat here, there;
    if (::stat(dir.Path().c_str(), &here) != 0 || ::mkdtemp(other.data()) == nullptr)
        GTEST_SKIP() << "no second file system (/dev/shm) to move to";
    const fs::path into = other;
    // On one file system a rename would do the move and no copy would be made, so there would be
    // nothing to test here.
    if (::stat(into.c_str(), &there) != 0 || there.st_dev == here.st_dev)
    {
        fs::remove_all(into);
        GTEST_SKIP() << "/dev/shm is on the same file system as " << dir.Path();
    }
    const struct timespec modified = {981173106, 123456789}; // 2001-02-03
    // With 0444 the copy must receive its content although its final mode allows no writing.
    for (mode_t mode : {0600, 0640, 0755, 0444})
    {
        // The mode goes into the name in decimal, so 0600 gives "run384.tvrk". What matters is
        // that the names differ from round to round.
        const std::string name = "run" + std::to_string(mode) + ".tvrk";
        TestFolder::WriteBytes(dir.Path() / name, Bytes(40000));
        ASSERT_EQ(::chmod((dir.Path() / name).c_str(), mode), 0);
        const struct timespec times[2] = {modified, modified};
        // The times are set last, since writing the content would change them. Setting them needs
        // ownership and not write permission, so it works for 0444 too. The fraction of a second
        // is there to show that it is not dropped on the way.
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir.Path() / name).c_str(), times, 0), 0);

        GFileRef file(dir.Wide(name), 0);
        EXPECT_TRUE(file.OSMoveTo(GFileRef(Wide(into) + L"/", 0)));
        EXPECT_EQ(file.GetPath(), Wide(into / name));
        EXPECT_FALSE(fs::exists(dir.Path() / name));
        struct stat moved;
        ASSERT_EQ(::stat((into / name).c_str(), &moved), 0);
        EXPECT_EQ(moved.st_mode & 07777, mode);
        EXPECT_EQ(moved.st_mtim.tv_sec, modified.tv_sec);
        EXPECT_EQ(moved.st_mtim.tv_nsec, modified.tv_nsec);
        EXPECT_EQ(TestFolder::ReadBytes(into / name), Bytes(40000));
    }
    // This folder lies outside the test folder, so nothing else removes it.
    fs::remove_all(into);
}

// Records every sync with what it synced and whether the original of the
// move was still there; fails the sync of one kind of entry.
class WatchedSync : public PlatformFileSync
{
public:
    struct Seen
    {
        // What was synced, a folder or a file, and whether the original still existed at that
        // moment.
        bool folder;
        bool originalThere;
    };
    WatchedSync(fs::path original, int failFolder) : mOriginal(std::move(original)), mFailFolder(failFolder)
    {
        // Takes the place of the installed sync and keeps that one, so that the destructor can put
        // it back. The object must therefore live as long as the move it watches.
        mPrevious = PlatformFileSync::Install(this);
    }
    ~WatchedSync() override { PlatformFileSync::Install(mPrevious); }
    int Sync(int descriptor) override
    {
        struct stat st;
        // Sync gets no path, just a descriptor, so the kind of entry is read from the descriptor
        // itself.
        const bool folder = ::fstat(descriptor, &st) == 0 && S_ISDIR(st.st_mode);
        // Recorded before the failure is decided, so that a sync made to fail is seen in the list
        // too.
        mSyncs.push_back({folder, fs::exists(mOriginal)});
        // The flag is 0 for a file and 1 for a folder, so -1 never matches and each sync goes on
        // to the real one. An error is told by the returned number.
        if (mFailFolder == int(folder))
            return EIO;
        return PlatformFileSync::Sync(descriptor);
    }
    std::vector<Seen> mSyncs;

private:
    fs::path mOriginal;
    // 0: the file's sync fails, 1: the folder's, -1: none.
    int mFailFolder;
    PlatformFileSync* mPrevious;
};

TEST(FileRef, AMoveToAnotherFileSystemRemovesTheOriginalOnlyOnceTheCopyIsOnTheDisk)
{
    TestFolder dir;
    std::string other = "/dev/shm/dunmar-test-XXXXXX";
    struct stat here, there;
    if (::stat(dir.Path().c_str(), &here) != 0 || ::mkdtemp(other.data()) == nullptr)
        GTEST_SKIP() << "no second file system (/dev/shm) to move to";
    const fs::path into = other;
    if (::stat(into.c_str(), &there) != 0 || there.st_dev == here.st_dev)
    {
        fs::remove_all(into);
        GTEST_SKIP() << "/dev/shm is on the same file system as " << dir.Path();
    }
    // The cases differ in which sync fails. The last field tells whether the move must then
    // succeed, which also decides on which side the file is found.
    struct Case
    {
        const char* what;
        int failFolder;
        bool moved;
    } cases[] = {{"both syncs succeed", -1, true},
                 {"the copy's sync fails", 0, false},
                 {"its folder's sync fails", 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestFolder::WriteBytes(dir.Path() / "run.tvrk", Bytes(40000));
        GFileRef file(dir.Wide("run.tvrk"), 0);
        // A new watcher for each round, so that its list starts empty. It is told the original's
        // path in order to look for it at each sync.
        WatchedSync watch(dir.Path() / "run.tvrk", c.failFolder);
        EXPECT_EQ(c.moved, file.OSMoveTo(GFileRef(Wide(into) + L"/", 0)));
        // If the copy itself cannot be synced, the move stops there and the folder is not reached:
        // one sync. Otherwise there are two. The ASSERT guards the indexing below.
        ASSERT_EQ(c.failFolder == 0 ? 1u : 2u, watch.mSyncs.size());
        // The copy's content must be on the disk before its name is, and both before the original
        // goes. In any other order a power cut could leave no complete file in either place.
        EXPECT_FALSE(watch.mSyncs[0].folder) << "the copy first";
        EXPECT_TRUE(watch.mSyncs[0].originalThere);
        if (watch.mSyncs.size() > 1)
        {
            EXPECT_TRUE(watch.mSyncs[1].folder) << "then the folder that holds it";
            EXPECT_TRUE(watch.mSyncs[1].originalThere);
        }
        // In each case exactly one of the two files remains: the copy after success, the original
        // after a failure.
        EXPECT_EQ(!c.moved, fs::exists(dir.Path() / "run.tvrk"));
        EXPECT_EQ(c.moved, fs::exists(into / "run.tvrk")) << "a copy that is not on the disk is removed";
        // Clears the way for the next round, as a move does not replace a file. After a failed
        // round there is nothing to remove.
        fs::remove(into / "run.tvrk");
    }
    fs::remove_all(into);
}

TEST(FileRef, CopiesToAFreeName)
{
    TestFolder dir;
    // 49252 bytes, no multiple of a power-of-two block size, so the copy has to get a shorter last
    // piece right.
    const std::string content = Bytes(16384 * 3 + 100);
    TestFolder::WriteBytes(dir.Path() / "Run.tvrk", content);
    const GFileRef source(dir.Wide("Run.tvrk"), 0);

    GFileRef destination(dir.Wide("Copy.tvrk"), 0);
    EXPECT_TRUE(source.OSCopyTo(destination));
    EXPECT_EQ(destination.GetPath(), dir.Wide("Copy.tvrk"));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "Copy.tvrk"), content);

    // Onto an existing name: the first free numbered name, told through the destination.
    for (const char* expected : {"Run1.tvrk", "Run2.tvrk"})
    {
        GFileRef onto(dir.Wide("Run.tvrk"), 0);
        EXPECT_TRUE(source.OSCopyTo(onto));
        // The destination is changed by the call: it is the caller's way to learn which name the
        // copy got.
        EXPECT_EQ(onto.GetPath(), dir.Wide(expected));
        EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / expected), content);
    }
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "Run.tvrk"), content);

    // An empty file copies as an empty file.
    TestFolder::WriteBytes(dir.Path() / "empty", "");
    GFileRef emptyCopy(dir.Wide("empty-copy"), 0);
    EXPECT_TRUE(GFileRef(dir.Wide("empty"), 0).OSCopyTo(emptyCopy));
    EXPECT_EQ(fs::file_size(dir.Path() / "empty-copy"), 0u);
}

TEST(FileRef, CopyFailuresReportFailureAndLeaveNoCopy)
{
    TestFolder dir;
    // A source that cannot be opened.
    GFileRef destination(dir.Wide("copy.bin"), 0);
    EXPECT_FALSE(GFileRef(dir.Wide("missing.bin"), 0).OSCopyTo(destination));
    EXPECT_FALSE(fs::exists(dir.Path() / "copy.bin"));

    // A source that opens but cannot be read: a folder.
    fs::create_directory(dir.Path() / "folder");
    // A folder can be opened for reading, but reading from it fails, so the error comes after the
    // first step and not at the open.
    EXPECT_FALSE(GFileRef(dir.Wide("folder"), 0).OSCopyTo(destination));
    EXPECT_FALSE(fs::exists(dir.Path() / "copy.bin"));

    // A destination folder that does not exist.
    TestFolder::WriteBytes(dir.Path() / "data.bin", Bytes(100000));
    GFileRef nowhere(dir.Wide("no/such/folder/copy.bin"), 0);
    EXPECT_FALSE(GFileRef(dir.Wide("data.bin"), 0).OSCopyTo(nowhere));

    // Writes that fail part-way (the file-size limit stands in for a full disk).
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Less than the 100000 bytes of the source, so part of the copy is written before the failure
    // and has to be removed.
    small.rlim_cur = 40000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the signal handling are back
    // before anything can report a failure.
    const bool copied = GFileRef(dir.Wide("data.bin"), 0).OSCopyTo(destination);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(fs::exists(dir.Path() / "copy.bin"));
    EXPECT_EQ(EntryCount(dir.Path()), 2u); // the folder and data.bin
}

TEST(FileRef, ListsFoldersWithWildcards)
{
    TestFolder dir;
    for (const char* name : {"a1.dat", "b2.dat", "c3.dat", "A4.dat", "notes.txt", "readme", ".hidden.txt"})
        TestFolder::WriteBytes(dir.Path() / name, "");
    fs::create_directory(dir.Path() / "sub.txt");
    GFileRef folder(Wide(dir.Path()) + L"/", 0);

    // The listing holds files, hidden files and folders alike, as bare names.
    EXPECT_EQ(Sorted(folder.OSListFolder()),
              (std::vector<std::wstring>{L".hidden.txt", L"A4.dat", L"a1.dat", L"b2.dat", L"c3.dat",
                                         L"notes.txt", L"readme", L"sub.txt"}));
    // The star also matches a name that begins with a dot, which a shell would pass over, and the
    // folder "sub.txt" is matched like a file.
    EXPECT_EQ(Sorted(folder.GetFolderContents(L"*.txt", false)),
              (std::vector<std::wstring>{L".hidden.txt", L"notes.txt", L"sub.txt"}));
    // The set [ab] does not take in the capital of A4.dat.
    EXPECT_EQ(Sorted(folder.GetFolderContents(L"[ab]?.dat", false)),
              (std::vector<std::wstring>{L"a1.dat", L"b2.dat"}));
    // The exclamation mark turns the set around: any first character but a small "a", so A4.dat is
    // in and a1.dat is out.
    EXPECT_EQ(Sorted(folder.GetFolderContents(L"[!a]*.dat", false)),
              (std::vector<std::wstring>{L"A4.dat", L"b2.dat", L"c3.dat"}));
    // Each question mark stands for exactly one character. The names of six characters are the
    // four .dat files and "readme".
    EXPECT_EQ(folder.GetFolderContents(L"??????", false).size(), 5u);
    EXPECT_EQ(folder.GetFolderContents(L"*.DAT", false), std::vector<std::wstring>{});

    // Full paths, also from a folder reference without its final separator.
    EXPECT_EQ(GFileRef(Wide(dir.Path()), 0).GetFolderContents(L"read*", true),
              std::vector<std::wstring>{dir.Wide("readme")});
    // The same result as from the reference without its separator: one is added when missing and
    // not doubled when present.
    EXPECT_EQ(folder.GetFolderContents(L"read*", true), std::vector<std::wstring>{dir.Wide("readme")});

    // A file or a missing folder lists nothing.
    EXPECT_TRUE(GFileRef(dir.Wide("readme"), 0).GetFolderContents(L"*", false).empty());
    EXPECT_TRUE(GFileRef(dir.Wide("missing/"), 0).OSListFolder().empty());
}

TEST(FileRef, RelativeAndAbsolutePaths)
{
    // GetRelativePath asserts that an application brain exists, so one is made for the length of
    // this test.
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    struct Case
    {
        std::wstring base, target, relative;
    };
    const Case cases[] = {
        {L"/A/B/doc.tvrk", L"/A/C/pic.jpg", L"../C/pic.jpg"},
        {L"/A/doc.tvrk", L"/A/pic.jpg", L"pic.jpg"},
        {L"/A/B/doc.tvrk", L"/A/B/movies/drop.mov", L"movies/drop.mov"},
        {L"/A/B/C/doc.tvrk", L"/X/pic.jpg", L"../../../X/pic.jpg"},
        // Names differ by letter case on this file system.
        {L"/a/doc.tvrk", L"/A/pic.jpg", L"../A/pic.jpg"},
        // A shared beginning of a name is no shared folder.
        {L"/lab/run1/doc.tvrk", L"/lab/run2/pic.jpg", L"../run2/pic.jpg"},
    };
    // Each case is checked in both directions. From /A/B/C/doc.tvrk to /X/pic.jpg nothing is
    // shared but the root, so three folders are climbed with three "../" and resolving them leads
    // back to the same target.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.target.begin(), c.target.end()));
        EXPECT_EQ(GFileRef::GetRelativePath(c.base, c.target), c.relative);
        EXPECT_EQ(GFileRef::ResolveRelativePath(c.base, c.relative), c.target);
    }

    EXPECT_EQ(GFileRef::ResolveRelativePath(L"/A/B/doc.tvrk", L"../C/pic.jpg"), L"/A/C/pic.jpg");
    // More steps up than folders: the root is as high as it goes.
    EXPECT_EQ(GFileRef::ResolveRelativePath(L"/A/doc.tvrk", L"../../../pic.jpg"), L"/pic.jpg");
    EXPECT_EQ(GFileRef::ResolveRelativePath(L"/doc.tvrk", L"../pic.jpg"), L"/pic.jpg");
    // The first step up removes the folder A and the second finds none left. In a path without a
    // root that step is kept, whereas one from the root drops it.
    EXPECT_EQ(GFileRef::ResolveRelativePath(L"A/doc.tvrk", L"../../pic.jpg"), L"../pic.jpg");
    EXPECT_EQ(GFileRef::ResolveRelativePath(L"doc.tvrk", L"../pic.jpg"), L"../pic.jpg");
    // Only leading steps climb.
    EXPECT_EQ(GFileRef::ResolveRelativePath(L"/A/B/doc.tvrk", L"movies/../drop.mov"),
              L"/A/B/movies/../drop.mov");
    // With no document path there is no folder to start from, and the relative path comes back as
    // it is.
    EXPECT_EQ(GFileRef::ResolveRelativePath(L"", L"pic.jpg"), L"pic.jpg");
}

TEST(FileRef, RelativePathNeedsTheBrain)
{
    // A brain left over from another test would satisfy the assertion, and this test would prove
    // nothing.
    ASSERT_EQ(GetAppBrain(), nullptr);
    // The failed assertion throws in a child process, which tells by its exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 3 if the assertion threw and with 0 if the call went through. The
    // message is looked for in what the child wrote to its error output.
    EXPECT_EXIT(
        {
            GUtils::SetAssertThrows(true);
            try
            {
                GFileRef::GetRelativePath(L"/A/doc.tvrk", L"/A/pic.jpg");
            }
            catch (const CAssertException&)
            {
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "internal error in GFileRef::GetRelativePath");
}

TEST(FileRef, UniqueNames)
{
    TestFolder dir;
    const std::wstring folder = Wide(dir.Path()) + L"/";
    // A free name is given back unchanged, without a number.
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"Run.tvrk").GetPath(), folder + L"Run.tvrk");
    TestFolder::WriteBytes(dir.Path() / "Run.tvrk", "");
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"Run.tvrk").GetPath(), folder + L"Run1.tvrk");
    TestFolder::WriteBytes(dir.Path() / "Run1.tvrk", "");
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"Run.tvrk").GetPath(), folder + L"Run2.tvrk");
    // A taken Run3 is tried as Run3 once more, then continues with Run4.
    TestFolder::WriteBytes(dir.Path() / "Run3.tvrk", "");
    // The digits at the end of the name are split off and counted on from: "Run" and 3 first give
    // Run3 again, which is taken, then Run4. The gap at Run2 is not filled, unlike in the search
    // that began from a name without a number.
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"Run3.tvrk").GetPath(), folder + L"Run4.tvrk");
    // Digits only, and no extension.
    TestFolder::WriteBytes(dir.Path() / "42", "");
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"42").GetPath(), folder + L"43");
    // A dot-file's name is all name.
    TestFolder::WriteBytes(dir.Path() / ".settings", "");
    // Taking the part after the leading dot for an extension would have put the number in front of
    // it.
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L".settings").GetPath(), folder + L".settings1");
    // A "." in a folder's name is no extension.
    fs::create_directory(dir.Path() / "v1.2");
    TestFolder::WriteBytes(dir.Path() / "v1.2" / "log", "");
    // The search for an extension must stop at the last separator, or the number would end up in
    // the folder's name.
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"v1.2/log").GetPath(), folder + L"v1.2/log1");
    // A dangling link takes its name too.
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "Link.txt");
    EXPECT_EQ(GFileRef::GetUniqueFileRef(folder + L"Link.txt").GetPath(), folder + L"Link1.txt");
}

TEST(FileRef, DefaultNamesAndFileKinds)
{
    const std::wstring name = GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME");
    // The extension is returned without its dot, which is put in here.
    EXPECT_EQ(GFileRef::GetDefaultFileName(0), name + L"." + GUtils::GetNativeFileExtension());
    EXPECT_EQ(GFileRef::GetDefaultFileName(1), name + L".txt");
    EXPECT_EQ(GFileRef::GetDefaultFileName(5), name + L".csv");
    // A type without an extension of its own still gets the dot, so the name ends with it.
    EXPECT_EQ(GFileRef::GetDefaultFileName(3), name + L".");
    EXPECT_EQ(GFileRef::OSGetFileFilter(0, true),
              GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_OPEN_FILTER_JQ"));
    EXPECT_EQ(GFileRef::OSGetFileFilter(0, false),
              GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_SAVE_FILTER_JQ"));
    EXPECT_EQ(GFileRef::OSGetFileFilter(2, true), GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_FILE_FILTER"));
    // A type that has no filter gives an empty string, not an error.
    EXPECT_EQ(GFileRef::OSGetFileFilter(4, true), L"");
    EXPECT_EQ(GFileRef::OSGetDefaultExtension(9), L"");
}

TEST(FileRef, LinkedFileSearchOrder)
{
    TestFolder dir;
    fs::create_directories(dir.Path() / "docs");
    fs::create_directories(dir.Path() / "movies");
    fs::create_directories(dir.Path() / "elsewhere");
    const GFileRef document(dir.Wide("docs/lab.tvrk"), 0);
    const std::wstring relative = L"../movies/drop.mov";
    const std::wstring absolute = dir.Wide("elsewhere/drop.mov");
    // The path relative to the document first (a folder copied whole finds its own movie), then the absolute
    // path, then beside the document.
    const fs::path candidates[] = {dir.Path() / "movies" / "drop.mov", dir.Path() / "elsewhere" / "drop.mov",
                                   dir.Path() / "docs" / "drop.mov"};
    for (const fs::path& candidate : candidates)
        TestFolder::WriteBytes(candidate, "movie");
    // All three files are there at first. Each round must find the best one left and then removes
    // it, so the order of the list is the order of the search.
    for (const fs::path& candidate : candidates)
    {
        GFileRef found = GFileRef::FindLinkedFile(document, relative, absolute);
        EXPECT_EQ(found.GetPath(), Wide(candidate));
        EXPECT_TRUE(found.OSExists());
        fs::remove(candidate);
    }
    // None: the last candidate, beside the program.
    GFileRef last = GFileRef::FindLinkedFile(document, relative, absolute);
    // The folder may come with or without a separator at the end, so one is added when it is
    // missing.
    std::wstring programFolder = GUtils::OSGetExecutableFolder();
    if (programFolder.back() != L'/')
        programFolder += L'/';
    EXPECT_EQ(last.GetPath(), programFolder + L"drop.mov");
    // The last candidate is returned without being there, so a caller has to ask OSExists before
    // using the result.
    EXPECT_FALSE(last.OSExists());

    // A document without a file: no document folder to try.
    TestFolder::WriteBytes(dir.Path() / "docs" / "drop.mov", "movie");
    // A file of that name does lie in the docs folder, but nothing leads there: the reference has
    // no path and the absolute path is empty.
    EXPECT_EQ(GFileRef::FindLinkedFile(GFileRef(), L"drop.mov", L"").GetPath(), programFolder + L"drop.mov");
}

TEST(FileRef, MoviePathsInADocument)
{
    GFileIO::InitTagTypes();
    TestFolder dir;
    // The text covers a path with letters beyond ASCII before a CRLF, the tag's name as plain
    // content of another tag, which is no match, a path that ends with its line and not with an
    // end tag, and an end tag followed by a new start tag on the same line.
    const std::wstring text = L"<Document>\n"
                              L"  <QTAbsolutePath>M/movies/\u00C5ngstr\u00F6m.mov</QTAbsolutePath>\r\n"
                              L"  <Other>QTAbsolutePath</Other>\n"
                              L"\n\n"
                              L"<QTAbsolutePath>no end tag.mov\n"
                              L"</QTAbsolutePath><QTAbsolutePath>end tag first.mov</QTAbsolutePath>\n"
                              L"</Document>\n";
    const std::vector<std::wstring> expected{L"M/movies/\u00C5ngstr\u00F6m.mov", L"no end tag.mov",
                                             L"end tag first.mov"};
    for (bool compress : {false, true})
    {
        const std::wstring path = dir.Wide(compress ? "doc.gz.tvrk" : "doc.tvrk");
        GFileRef writer(path, 0);
        ASSERT_TRUE(writer.OSOpenFStream(GFileRef::kOut, compress));
        *writer.GetStream() << text;
        ASSERT_TRUE(writer.CloseFStream());
        // The paths come in the order in which they stand in the document, and the caller does not
        // say whether the file is compressed.
        EXPECT_EQ(GFileRef::GetQTAbsolutePathsInFile(path), expected) << compress;
    }
    EXPECT_TRUE(GFileRef::GetQTAbsolutePathsInFile(dir.Wide("missing.tvrk")).empty());
}

TEST(FileRef, NarrowPathAndBufferedFiles)
{
    TestFolder dir;
    GFileRef file(L"/tmp/\u00E9t\u00E9.mov", 0);
    const GFileRef::NarrowPath record = file.OSGetNarrowPath();
    EXPECT_EQ(record.volume, 0);
    EXPECT_EQ(record.parentFolder, 0);
    // The first byte of the name holds the length and the text follows it. "/tmp/" has 5 bytes,
    // the three letters have 2 + 1 + 2 because of the accents, and ".mov" has 4: 14 together.
    ASSERT_EQ(record.name[0], 14); // UTF-8 bytes
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.name + 1), 14), "/tmp/\xC3\xA9t\xC3\xA9.mov");
    // 301 bytes are more than a one-byte length can tell. The record is left empty and not cut
    // short, as a cut path could name another file.
    EXPECT_EQ(GFileRef(L"/" + std::wstring(300, L'x'), 0).OSGetNarrowPath().name[0], 0);

    // The second argument chooses writing when true and reading when false.
    std::FILE* out = GFileRef::OSFOpen(dir.Wide("raw.bin"), true);
    ASSERT_NE(out, nullptr);
    std::fputs("raw", out);
    std::fclose(out);
    std::FILE* in = GFileRef::OSFOpen(dir.Wide("raw.bin"), false);
    ASSERT_NE(in, nullptr);
    char buffer[8] = {};
    // Eight bytes are asked for and three arrive, so nothing was added to the text on its way
    // through the file.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 3u);
    std::fclose(in);
    EXPECT_EQ(GFileRef::OSFOpen(dir.Wide("missing.bin"), false), nullptr);
}

TEST(FileRef, OpenDialogAsksAgainUntilTheFileExists)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "chosen.tvrk", "doc");
    // One answer for each time the dialog is shown. The first names a file that is missing, which
    // must make the dialog come back.
    std::vector<std::wstring> answers{dir.Wide("missing.tvrk"), dir.Wide("chosen.tvrk")};
    std::vector<CWinFileDialogs::Request> requests;
    int openDialogs = -1;
    ScopedAnswerer answerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            requests.push_back(request);
            // Read while the answer is being given, the one moment at which the application must
            // count the dialog as open.
            openDialogs = CWinTarn::GetApp()->GetDialogIDCount();
            *chosen = answers[requests.size() - 1];
            return true;
        });
    GFileRef file;
    const int before = CWinTarn::GetApp()->GetDialogIDCount();
    EXPECT_TRUE(GFileRef::OSUserSelectFile(Wide(dir.Path()), &file, L"Open a run", 0));
    EXPECT_EQ(file.GetPath(), dir.Wide("chosen.tvrk"));
    // An ASSERT, because the checks below look at the first request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, CWinFileDialogs::Kind::Open);
    EXPECT_EQ(requests[0].title, L"Open a run");
    EXPECT_EQ(requests[0].initialFolder, Wide(dir.Path()));
    EXPECT_EQ(requests[0].defaultExtension, GUtils::GetNativeFileExtension());
    EXPECT_EQ(requests[0].filter, GFileRef::OSGetFileFilter(0, true));
    // The dialog is marked while it shows, and only then.
    EXPECT_EQ(openDialogs, before + 1);
    EXPECT_EQ(CWinTarn::GetApp()->GetDialogIDCount(), before);
}

TEST(FileRef, CancelledDialogsLeaveTheReference)
{
    TestFolder dir;
    int shown = 0;
    ScopedAnswerer answerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            // First a missing file, then Cancel.
            *chosen = dir.Wide("missing");
            // True on the first call and false from then on. The open dialog is thus accepted once
            // with a missing file and then cancelled, and the save and folder dialogs further down
            // are cancelled at once.
            return ++shown == 1;
        });
    GFileRef file(dir.Wide("before.tvrk"), 0);
    EXPECT_FALSE(GFileRef::OSUserSelectFile(L"", &file, L"", 0));
    EXPECT_EQ(shown, 2);
    // The answerer fills in a path even when it cancels, so this also shows that the path is
    // ignored after a false.
    EXPECT_EQ(file.GetPath(), dir.Wide("before.tvrk"));
    EXPECT_FALSE(GFileRef::OSUserSelectSaveFile(L"", 0, &file));
    EXPECT_EQ(file.GetPath(), dir.Wide("before.tvrk"));
    EXPECT_FALSE(file.OSUserSelectDirectory());
    EXPECT_EQ(file.GetPath(), dir.Wide("before.tvrk"));
}

TEST(FileRef, SaveDialogProposesAName)
{
    TestFolder dir;
    CWinFileDialogs::Request seen;
    ScopedAnswerer answerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            // Copied, because the request is looked at after the dialog has returned.
            seen = request;
            *chosen = dir.Wide("saved.csv");
            return true;
        });
    // The file need not exist: just its name is used for the proposal.
    GFileRef file(L"/lab/Cooling.v2.csv", 0);
    EXPECT_TRUE(GFileRef::OSUserSelectSaveFile(Wide(dir.Path()), 5, &file));
    EXPECT_EQ(seen.kind, CWinFileDialogs::Kind::Save);
    // Only the last extension is taken off, so the dot inside the name survives.
    EXPECT_EQ(seen.proposedName, L"Cooling.v2");
    EXPECT_EQ(seen.defaultExtension, L"csv");
    EXPECT_EQ(seen.filter, GTextUtils::GetStringByKey(L"ZUZI_EXPORT_CSV_FILE_FILTER"));
    EXPECT_EQ(file.GetPath(), dir.Wide("saved.csv"));

    // A read-only reference, or one without a name, proposes the default name.
    const std::wstring defaultName = GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME");
    // The reference now names saved.csv. Being read-only, it must not propose that name again.
    file.SetReadOnly(true);
    GFileRef::OSUserSelectSaveFile(L"", 5, &file);
    EXPECT_EQ(seen.proposedName, defaultName);
    GFileRef unnamed;
    GFileRef::OSUserSelectSaveFile(L"", 0, &unnamed);
    EXPECT_EQ(seen.proposedName, defaultName);
}

TEST(FileRef, FolderBrowserFillsTheReference)
{
    TestFolder dir;
    CWinFileDialogs::Request seen;
    ScopedAnswerer answerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            seen = request;
            *chosen = Wide(dir.Path());
            return true;
        });
    GFileRef folder;
    EXPECT_TRUE(folder.OSUserSelectDirectory());
    EXPECT_EQ(seen.kind, CWinFileDialogs::Kind::Folder);
    EXPECT_EQ(seen.title, GTextUtils::GetStringByKey(L"ZUZI_SELECT_A_FOLDER"));
    // The answer came without a separator at the end; the reference gets one added.
    EXPECT_EQ(folder.GetPath(), Wide(dir.Path()) + L"/");
    EXPECT_TRUE(folder.IsDirectory());
}

TEST(FileRef, WithoutUserInterfaceOnlyTheSaveDialogAccepts)
{
    TestFolder dir;
    // The expectations below hold just without a user interface, so a setting left by another test
    // must stop this one.
    ASSERT_FALSE(CWinTarn::GetApp()->IsUIEnabled());
    GFileRef file(dir.Wide("Pendulum.tvrk"), 0);
    EXPECT_TRUE(GFileRef::OSUserSelectSaveFile(Wide(dir.Path()), 0, &file));
    // No dialog is shown: the name of the reference in the given folder is accepted as the answer.
    EXPECT_EQ(file.GetPath(), dir.Wide("Pendulum.tvrk"));
    EXPECT_FALSE(GFileRef::OSUserSelectFile(Wide(dir.Path()), &file, L"", 0));
    EXPECT_FALSE(file.OSUserSelectDirectory());
    // The open and folder dialogs return false, as a cancelled one does, and leave the reference
    // alone.
    EXPECT_EQ(file.GetPath(), dir.Wide("Pendulum.tvrk"));
}

TEST(FileRef, OpenDialogIsAQtFileDialog)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "Run 1.tvrk", "doc");
    ScopedUserInterface ui(true);
    QStringList filters;
    int topDialog = -1;
    // Runs while the dialog is up and holds back the call below. It has to be in place before that
    // call.
    WhenModalShows(
        [&](QWidget* widget)
        {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            // The ID is read here because the dialog is marked as open only while it shows.
            topDialog = CWinTarn::GetApp()->GetTopDialogID();
            dialog->selectFile(QString::fromStdWString(dir.Wide("Run 1.tvrk")));
            // The accept slot of QFileDialog is protected, so it is called by name through the
            // meta-object. The direct connection runs it at once, closing the dialog with the
            // selected file.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
    GFileRef file;
    EXPECT_TRUE(GFileRef::OSUserSelectFile(Wide(dir.Path()), &file, L"Open", 0));
    EXPECT_EQ(file.GetPath(), dir.Wide("Run 1.tvrk"));
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("Dunmar Rozo Files (*.tvrk)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(topDialog, 0);
}

// The input is pairs of label and pattern split by "|" and ended by "||". In the result the
// pattern goes into brackets behind the label, with spaces for semicolons, "*" for "*.*", and ";;"
// between the filters. A bracket already in the label is replaced, so the patterns do not appear
// twice.
TEST(FileRef, FiltersInQtForm)
{
    EXPECT_EQ(CWinFileDialogs::ConvertFilter(L"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"),
              QStringLiteral("Text Files (*.txt);;All Files (*)"));
    EXPECT_EQ(CWinFileDialogs::ConvertFilter(L"Data|*.txt; *.csv||"), QStringLiteral("Data (*.txt *.csv)"));
    EXPECT_EQ(CWinFileDialogs::ConvertFilter(L"Pictures (*.png, *.jpg)|*.png;*.jpg||"),
              QStringLiteral("Pictures (*.png *.jpg)"));
    // No filter stays no filter, without empty brackets.
    EXPECT_EQ(CWinFileDialogs::ConvertFilter(L""), QString());
}
