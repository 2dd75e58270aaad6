// Test main: Qt runs headless under the application object with the user
// interface off ("/noUI": message boxes answer at once, dialogs close
// themselves), and the tests run in the C++ classic locale unless a test
// installs another one itself. The user locale that Qt, the C library and
// the brain's number locale take from the environment is pinned too, so the
// suite runs the same whatever locale the machine's user has; tests of other
// locales build them. The registry's hives are files in a folder of this
// run, so no test reads or changes the user's real settings, and the
// system's temporary folder is one of this run too: the application's
// temporary folder, which a deleted brain empties, is never the user's. The
// current directory, which a brain's start-up changes, comes back after
// every test. No test reaches the system's logind (sleep prevention and the
// sleep watch): a silent power layer stands in unless a test installs one.
// Nor does any reach the machine's USB devices: the USB driver kit, the HID
// devices and the directly driven USB devices are simulated ones with
// nothing plugged in, unless a test installs others. The maker's USB vendor
// id, empty in the program's settings, is one of the tests' own.
#include <gtest/gtest.h>

#include "CWinTarn.h"
#include "FakeHID.h"
#include "FakeUSBDirect.h"
#include "GDeviceIDs.h"
#include "PlatformPower.h"
#include "Registry.h"
#include "SimulatedUSBKit.h"
#include "TestMakerVendor.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Puts the current directory back after each test.
class CurrentDirectoryKeeper : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        mDirectory = std::filesystem::current_path(ignored);
        // Each test starts with the maker's vendor id of the test run,
        // whatever a test before it set or read.
        GDeviceIDs::SetMakerUSBVendorID(kTestMakerVendorID);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        if (!mDirectory.empty())
            std::filesystem::current_path(mDirectory, ignored);
    }

private:
    std::filesystem::path mDirectory;
};

std::string sHiveFolder;
std::string sTemporaryFolder;
pid_t sHiveFolderOwner = 0;

// A forked child that ends with exit leaves its parent's folders alone.
void RemoveHiveFolder()
{
    if (::getpid() != sHiveFolderOwner)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(sHiveFolder, ignored);
    std::filesystem::remove_all(sTemporaryFolder, ignored);
}

// No test talks to the system's logind: sleep prevention and the sleep
// watch do nothing unless a test installs a power layer of its own.
class SilentPower : public PlatformPower
{
public:
    void BlockSleep() override {}
    void UnblockSleep() override {}
    void TakeSleepDelay() override {}
    void ReleaseSleepDelay() override {}
    void WatchSleep(std::function<void(bool)>) override {}
};
} // namespace

// A death test's child ends the process on purpose, in the middle of whatever
// it was doing (other threads included): what it still holds then is not a
// leak, and a leak check racing those threads only makes the test flaky.
extern "C" int __lsan_is_turned_off()
{
    return ::getpid() != sHiveFolderOwner ? 1 : 0;
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "C.UTF-8", 1);
    ::testing::InitGoogleTest(&argc, argv);

    // A death test's own process (started anew, or forked) uses the folders
    // of the process that runs the tests (TMPDIR is inherited), which alone
    // removes them.
    if (const char* inherited = std::getenv("DUNMAR_TEST_HIVES"))
        sHiveFolder = inherited;
    else
    {
        const std::filesystem::path system = std::filesystem::temp_directory_path();
        sHiveFolder = (system / "dunmar-hives-XXXXXX").string();
        sTemporaryFolder = (system / "dunmar-tmp-XXXXXX").string();
        if (!::mkdtemp(sHiveFolder.data()) || !::mkdtemp(sTemporaryFolder.data()))
            return 1;
        // Open to every user like the system's own, for the tests that write
        // as an ordinary user.
        ::chmod(sTemporaryFolder.c_str(), 01777);
        ::setenv("DUNMAR_TEST_HIVES", sHiveFolder.c_str(), 1);
        ::setenv("TMPDIR", sTemporaryFolder.c_str(), 1);
        // The user's runtime folder (the single-instance server's socket) is
        // this run's too: test programs running side by side never meet.
        const std::string runtime = sTemporaryFolder + "/runtime";
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        sHiveFolderOwner = ::getpid();
        std::atexit(RemoveHiveFolder);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentDirectoryKeeper);

    const std::wstring folder = std::filesystem::path(sHiveFolder).wstring() + L"/";
    Registry::SetHiveFile(Registry::kCurrentUser, folder + L"user.ini");
    Registry::SetHiveFile(Registry::kLocalMachine, folder + L"machine.ini");
    Registry::SetHiveFile(Registry::kUsers, folder + L"defaultuser.ini");
    GDeviceIDs::SetMakerUSBVendorID(kTestMakerVendorID);

    SilentPower power;
    PlatformPower::Install(&power);
    SimulatedUSBKit usbKit;
    PlatformUSBKit::Install(&usbKit);
    FakeHID hid;
    PlatformHID::Install(&hid);
    FakeUSBDirect usbDirect;
    PlatformUSBDirect::Install(&usbDirect);
    CWinTarn app(argc, argv);
    app.SetUIEnabled(false);
    return RUN_ALL_TESTS();
}
