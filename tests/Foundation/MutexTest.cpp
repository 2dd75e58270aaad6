// Operating-system mutexes: recursion, time-outs, names shared between
// processes, owners that die holding the mutex, and name mapping.
#include "ChildProcess.h"
#include "GQZTThread.h"
#include "PlatformMutex.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// A process-unique mutex name, removed again when the test ends.
class NamedMutex
{
public:
    // Joins stem, process number and counter: the first name made in process 4711 from the stem
    // Handles is Handles-4711-0. Test runs going on at the same time thus do not share a mutex.
    explicit NamedMutex(const std::wstring& stem)
        : mName(stem + L"-" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(sCount++))
    {
    }
    // Runs also when an ASSERT leaves the test early, so the shared name is removed in that case
    // too.
    ~NamedMutex() { PlatformMutex::RemoveSharedName(mName); }
    const std::wstring& Name() const { return mName; }

private:
    std::wstring mName;
    // Counts over the whole process, so two objects with the same stem still get different names.
    static int sCount;
};
int NamedMutex::sCount = 0;

// Runs the body in a child process; its result is the child's exit code.
template <typename Body> int InChild(Body body)
{
    const pid_t child = ::fork();
    // _exit ends the child without running destructors or exit handlers. The child's copies of the
    // parent's NamedMutex objects therefore remove nothing, and a mutex it holds is still held
    // when it ends.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was killed by a signal gives -1, which none of the expected exit codes equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mutexes are recursive, so exclusion can't be seen from the owning thread; the attempt has to
// come from another one. The thread is joined before returning, and with release false it ends
// while still holding the mutex.
bool LockOnOtherThread(GQZTThread::OSMutex mutex, int timeoutMs, bool release)
{
    bool locked = false;
    std::thread(
        [&]
        {
            locked = GQZTThread::OSTryLockMutex(mutex, timeoutMs);
            if (locked && release)
                GQZTThread::OSReleaseMutex(mutex);
        })
        .join();
    return locked;
}
} // namespace

TEST(MutexTest, UnnamedMutexIsRecursiveAndExcludesOtherThreads)
{
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(L"");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(GQZTThread::OSLockMutex(mutex));
    // The owner's depth is now 2, so two releases are needed before another thread can get in. The
    // checks below try after each of them.
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mutex, 0)) << "the owner takes it again";
    EXPECT_FALSE(LockOnOtherThread(mutex, 0, true));
    EXPECT_FALSE(LockOnOtherThread(mutex, 50, true)) << "times out";
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    EXPECT_FALSE(LockOnOtherThread(mutex, 20, true)) << "still held once";
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    EXPECT_TRUE(LockOnOtherThread(mutex, 1000, true));
    // The depth is back at 0 and the other thread has released its own lock, so this thread owns
    // nothing and the release reports false.
    EXPECT_FALSE(GQZTThread::OSReleaseMutex(mutex)) << "not ours to release";

    EXPECT_TRUE(GQZTThread::OSDestroyMutex(mutex));
    // OSDestroyMutex sets the caller's handle to null, so the variable can't be used by mistake
    // afterwards.
    EXPECT_EQ(mutex, nullptr);
}

TEST(MutexTest, TwoHandlesOfOneNameAreOneMutex)
{
    NamedMutex name(L"Handles");
    GQZTThread::OSMutex first = GQZTThread::OSCreateMutex(name.Name());
    GQZTThread::OSMutex second = GQZTThread::OSCreateMutex(name.Name());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(GQZTThread::OSTryLockMutex(first, 100));
    // Locked through one handle and tried through the other: this fails only if both stand for the
    // same mutex.
    EXPECT_FALSE(LockOnOtherThread(second, 30, true));
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(first));
    EXPECT_TRUE(GQZTThread::OSDestroyMutex(first));
    EXPECT_TRUE(LockOnOtherThread(second, 1000, true)) << "closing one handle leaves the other working";
    GQZTThread::OSDestroyMutex(second);
}

TEST(MutexTest, NamedMutexExcludesASecondProcess)
{
    NamedMutex name(L"DataCollectionProtectionMutex");
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(name.Name());
    ASSERT_NE(mutex, nullptr);
    // Held by the parent while the first child runs, so that child's attempt must time out.
    ASSERT_TRUE(GQZTThread::OSLockMutex(mutex));

    // The child opens the name on its own and finds it taken.
    const std::wstring shared = name.Name();
    // The child's exit code tells the outcomes apart: 0 for locked, 1 for timed out, 2 for no
    // handle. Expecting exactly 1 keeps a failed Create from passing as exclusion.
    EXPECT_EQ(InChild(
                  [&]
                  {
                      GQZTThread::OSMutex own = PlatformMutex::Create(shared);
                      if (!own)
                          return 2;
                      return PlatformMutex::TryLock(own, 100) ? 0 : 1;
                  }),
              1);
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    // The same attempt after the parent's release. The child now has to lock and release, and 0
    // says that both worked.
    EXPECT_EQ(InChild(
                  [&]
                  {
                      GQZTThread::OSMutex own = PlatformMutex::Create(shared);
                      if (!own)
                          return 2;
                      return PlatformMutex::TryLock(own, 1000) && PlatformMutex::Release(own) ? 0 : 1;
                  }),
              0);
    GQZTThread::OSDestroyMutex(mutex);
}

TEST(MutexTest, AMutexWhoseOwnerDiedIsAcquired)
{
    NamedMutex name(L"DeviceMutex");
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(name.Name());
    ASSERT_NE(mutex, nullptr);
    const std::wstring shared = name.Name();
    // The child takes the mutex and ends without releasing it.
    ASSERT_EQ(InChild(
                  [&]
                  {
                      // The exit code 0 proves that the child really had the mutex when it ended;
                      // otherwise the parent's lock below would show nothing.
                      GQZTThread::OSMutex own = PlatformMutex::Create(shared);
                      return own && PlatformMutex::TryLock(own, 1000) ? 0 : 1;
                  }),
              0);
    // The parent's handle was open before the child died. The lock has to succeed here instead of
    // waiting for an owner that can't release any more.
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mutex, 2000));
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    // One release was enough to let another thread in, so the dead owner's lock left no extra
    // depth behind.
    EXPECT_TRUE(LockOnOtherThread(mutex, 1000, true)) << "usable as before";
    GQZTThread::OSDestroyMutex(mutex);
}

TEST(MutexTest, AThreadThatEndsHoldingAMutexLeavesItAcquirable)
{
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(L"");
    // With release false the thread takes the mutex and ends without giving it back.
    ASSERT_TRUE(LockOnOtherThread(mutex, 0, false));
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mutex, 1000));
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    GQZTThread::OSDestroyMutex(mutex);
}

TEST(MutexTest, NamesMapToDistinctSafeSharedNames)
{
    // The names are picked to collide under a careless mapping. A literal a%2Fb must not meet what
    // a/b becomes, and the two long names differ just in a final y, so cutting them to length
    // would make them equal.
    const std::wstring names[] = {L"COM1",
                                  L"/dev/ttyUSB0",
                                  L"\\\\.\\COM12",
                                  L"a/b",
                                  L"a\\b",
                                  L"a%2Fb",
                                  L"a%2fb",
                                  L"a b",
                                  L"Kanal \u00e9\u4e2d",
                                  std::wstring(400, L'x'),
                                  std::wstring(400, L'x') + L"y"};
    std::vector<std::string> mapped;
    for (const std::wstring& name : names)
    {
        const std::string shared = PlatformMutex::SharedName(name);
        EXPECT_EQ(shared.find('/'), std::string::npos);
        EXPECT_EQ(shared.find('\\'), std::string::npos);
        // Stays below the 255 bytes that a file name may have on Linux, even for the names of 400
        // characters.
        EXPECT_LE(shared.size(), 240u);
        // Each name is compared with those before it, so the 11 names are checked in all 55 pairs.
        for (const std::string& other : mapped)
            EXPECT_NE(shared, other);
        mapped.push_back(shared);
    }

    // Uses a name with both kinds of slash for a real mutex, since a mapped name must also work as
    // a file.
    NamedMutex port(L"/dev/ttyUSB0\\port");
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(port.Name());
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mutex, 100));
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    GQZTThread::OSDestroyMutex(mutex);
}

TEST(MutexTest, LockFilesLiveInTheUsersPrivateRuntimeFolder)
{
    TestFolder runtime;
    ScopedEnvironment environment;
    // Set before the first name is used, because the folder follows the variable's current value,
    // as the loop at the end of this test shows.
    environment.Set("XDG_RUNTIME_DIR", runtime.Path().string());
    EXPECT_EQ(PlatformMutex::SharedFolder(), runtime.Path().string() + "/");
    NamedMutex name(L"Runtime");
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(name.Name());
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mutex, 100));
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mutex));
    // Checked before the handle is destroyed, since the last handle takes the file away.
    EXPECT_TRUE(std::filesystem::exists(runtime.Path() / PlatformMutex::SharedName(name.Name())));
    GQZTThread::OSDestroyMutex(mutex);

    // Without a runtime folder of the user's own the lock files go to /dev/shm.
    TestFolder::WriteBytes(runtime.Path() / "file", "");
    // The mode is set by chmod afterwards, because create_directory's own result depends on the
    // process's umask. 0755 lets others read the folder, which is enough to have it refused.
    std::filesystem::create_directory(runtime.Path() / "open");
    ::chmod((runtime.Path() / "open").c_str(), 0755);
    // One value for each reason to fall back: empty, relative, not existing, not a folder, and
    // open to others.
    for (const std::string& folder :
         {std::string(), std::string("relative/folder"), runtime.Narrow("missing"), runtime.Narrow("file"),
          runtime.Narrow("open")})
    {
        environment.Set("XDG_RUNTIME_DIR", folder);
        EXPECT_EQ(PlatformMutex::SharedFolder(), "/dev/shm/") << folder;
    }
}

TEST(MutexTest, ALockFileThatIsNotAPrivateFileOfOursIsNeverUsed)
{
    TestFolder runtime;
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", runtime.Path().string());
    struct Case
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"open to others", [](const std::filesystem::path& file) { ::chmod(file.c_str(), 0644); }},
        {"someone else's",
         [](const std::filesystem::path& file)
         {
             // Giving a file away needs privileges, and mode 0 does not stop the administrator
             // from opening one. Each branch covers the user for whom the other has no effect.
             if (::chown(file.c_str(), OrdinaryUserID(), OrdinaryGroupID()) != 0)
                 ::chmod(file.c_str(), 0); // not the administrator: a file that cannot be opened
         }},
        {"a folder",
         [](const std::filesystem::path& file)
         {
             std::filesystem::remove(file);
             // The second argument copies the attributes of the private parent folder, so the kind
             // of the entry is wrong but not its permissions.
             std::filesystem::create_directory(file, file.parent_path());
         }},
        {"a link",
         [](const std::filesystem::path& file)
         {
             // The link leads to the real lock file, so it is the link itself that has to be
             // refused and not what it points to.
             std::filesystem::rename(file, file.string() + ".target");
             std::filesystem::create_symlink(file.string() + ".target", file);
         }},
    };
    int count = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own name, so nothing from the case before affects it.
        NamedMutex name(L"NotOurs" + std::to_wstring(count++));
        // A real lock file of the name (kept: the last handle takes it
        // away), then changed.
        const std::filesystem::path file = PlatformMutex::SharedPath(name.Name());
        GQZTThread::OSMutex made = GQZTThread::OSCreateMutex(name.Name());
        // The order matters: copy while the handle keeps the file, destroy the handle, which
        // removes the original, then move the copy into its place. The result is a genuine lock
        // file that no handle has open.
        std::filesystem::copy_file(file, file.string() + ".kept");
        GQZTThread::OSDestroyMutex(made);
        std::filesystem::rename(file.string() + ".kept", file);
        c.make(file);

        // The callers get a handle whose locks fail, never a fatal error.
        GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(name.Name());
        ASSERT_NE(mutex, nullptr) << c.what;
        EXPECT_FALSE(GQZTThread::OSTryLockMutex(mutex, 10)) << c.what;
        // A lock without a time-out must report failure at once here instead of blocking for ever.
        EXPECT_FALSE(GQZTThread::OSLockMutex(mutex)) << c.what;
        EXPECT_FALSE(GQZTThread::OSReleaseMutex(mutex)) << c.what;
        EXPECT_TRUE(GQZTThread::OSDestroyMutex(mutex));
        // remove_all also takes the folder case and removes the link itself, not its target.
        std::filesystem::remove_all(file);
    }
}

TEST(MutexTest, TheLastProcessToCloseANameRemovesItsLockFile)
{
    TestFolder runtime;
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", runtime.Path().string());
    NamedMutex name(L"Movie");
    const std::filesystem::path file = PlatformMutex::SharedPath(name.Name());
    GQZTThread::OSMutex first = GQZTThread::OSCreateMutex(name.Name());
    GQZTThread::OSMutex second = GQZTThread::OSCreateMutex(name.Name());
    ASSERT_TRUE(std::filesystem::exists(file));
    // Both handles belong to this process, so the file must stay until the second one is closed
    // too.
    GQZTThread::OSDestroyMutex(first);
    EXPECT_TRUE(std::filesystem::exists(file)) << "another handle of this process has it";
    GQZTThread::OSDestroyMutex(second);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the last handle takes it away";

    // Another process that has the name keeps it, and the name stays one
    // mutex for both; when that process closes it last, the file goes.
    const std::wstring shared = name.Name();
    // The two pipes make the processes take turns. The child writes l once it has locked and r
    // once it has released, and waits for a g from the parent after each. Without this the checks
    // would race with the child.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(0, ::pipe(toChild));
    ASSERT_EQ(0, ::pipe(toParent));
    const pid_t child = StartChild(
        [&]
        {
            void* own = PlatformMutex::Create(shared);
            char step = 0;
            // Evaluated from left to right: open, lock, report, then block until the parent has
            // made its checks while the mutex is held.
            if (!own || !PlatformMutex::TryLock(own, 1000) || ::write(toParent[1], "l", 1) != 1 ||
                ::read(toChild[0], &step, 1) != 1)
                return 1;
            // Releases the mutex but keeps the handle, so the name remains in use by this process.
            PlatformMutex::Release(own);
            if (::write(toParent[1], "r", 1) != 1 || ::read(toChild[0], &step, 1) != 1)
                return 1;
            // Closing explicitly is what removes the file; a child that merely ended would leave
            // it behind, as the next test shows.
            PlatformMutex::Destroy(own);
            return 0;
        });
    char step = 0;
    // Blocks until the child reports that it holds the mutex.
    ASSERT_EQ(1, ::read(toParent[0], &step, 1));
    GQZTThread::OSMutex mine = GQZTThread::OSCreateMutex(name.Name());
    EXPECT_FALSE(GQZTThread::OSTryLockMutex(mine, 30)) << "one mutex: the child holds it";
    // The parent closes its handle while the child still has one, so the file must survive this.
    GQZTThread::OSDestroyMutex(mine);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the child still has the name";
    ASSERT_EQ(1, ::write(toChild[1], "g", 1));
    // Waits for the child's release, so the lock below does not depend on timing.
    ASSERT_EQ(1, ::read(toParent[0], &step, 1));
    mine = GQZTThread::OSCreateMutex(name.Name());
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mine, 1000)) << "the same mutex, released by the child";
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mine));
    GQZTThread::OSDestroyMutex(mine);
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(1, ::write(toChild[1], "g", 1));
    // The child removes the file before it ends, so waiting for its end comes before the check.
    EXPECT_EQ(0, WaitForChild(child));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the child closed it last";
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

TEST(MutexTest, LockFilesOfEndedProcessesAreRemovedAtStartAndNoOtherFiles)
{
    TestFolder runtime;
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", runtime.Path().string());
    NamedMutex left(L"LeftBehind");
    NamedMutex held(L"Held");
    const std::wstring leftName = left.Name();
    // A process that ends without closing its mutex leaves its file.
    ASSERT_EQ(0, InChild(
                     [&]
                     {
                         void* own = PlatformMutex::Create(leftName);
                         return own && PlatformMutex::TryLock(own, 1000) ? 0 : 1;
                     }));
    const std::filesystem::path stale = PlatformMutex::SharedPath(left.Name());
    ASSERT_TRUE(std::filesystem::exists(stale));
    // Opened but not locked: an open handle alone must keep the name from being cleaned up.
    GQZTThread::OSMutex mine = GQZTThread::OSCreateMutex(held.Name());
    const std::filesystem::path used = PlatformMutex::SharedPath(held.Name());
    TestFolder::WriteBytes(runtime.Path() / "someone-elses-file", "kept");

    // The folder holds three files now, the stale one, the one in use and a foreign one, and just
    // the first may be counted and removed.
    EXPECT_EQ(1, PlatformMutex::RemoveStaleSharedNames());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(used)) << "a name in use stays";
    EXPECT_TRUE(std::filesystem::exists(runtime.Path() / "someone-elses-file"));
    // The mutex must still work after the cleanup, not merely keep its file.
    EXPECT_TRUE(GQZTThread::OSTryLockMutex(mine, 100));
    EXPECT_TRUE(GQZTThread::OSReleaseMutex(mine));
    GQZTThread::OSDestroyMutex(mine);
    EXPECT_FALSE(std::filesystem::exists(used));
}

TEST(MutexDeathTest, LockingNoMutexIsFatal)
{
    // The threadsafe style starts the test program anew for the death test instead of going on in
    // a forked copy, which suits a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GQZTThread::OSTryLockMutex(nullptr, 0), "internal error in GQZTThread::OSTryLockMutex ");
}
