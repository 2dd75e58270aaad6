// The layer's named locks: another program holding the device or the table
// lock (a forked child that opens the same names), and the holding thread
// nesting the lock.
#include "SpectrometerFixture.h"

#include "ChildProcess.h"
#include "PlatformMutex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Another program that takes the named mutex and holds it until released.
class OtherProgram
{
public:
    // The constructor blocks until the child reports through the pipe that it has the mutex, so a
    // test can rely on the lock being taken from the next line on. Check Holding() first.
    explicit OtherProgram(const std::wstring& name)
    {
        // Without pipes no child is started: mChild stays 0, Holding() is false and Release()
        // answers -1.
        if (::pipe(mToChild) != 0 || ::pipe(mFromChild) != 0)
            return;
        // Plain copies of the two descriptors the child uses, so the lambda captures values and
        // not the object.
        const int toChild = mToChild[0], fromChild = mFromChild[1];
        mChild = StartChild(
            [name, toChild, fromChild]
            {
                // The child opens the mutex itself by name, as a separate program would. Its exit
                // codes tell the failures apart: 2 for the lock, 3 for reporting it, 4 for the
                // wait to let go.
                void* mutex = PlatformMutex::Create(name);
                if (!mutex || !PlatformMutex::TryLock(mutex, 5000))
                    return 2;
                const char held = 'h';
                if (::write(fromChild, &held, 1) != 1)
                    return 3;
                char go = 0;
                // Blocks here with the mutex held until Release() writes its byte.
                if (::read(toChild, &go, 1) != 1)
                    return 4;
                PlatformMutex::Release(mutex);
                return 0;
            });
        char held = 0;
        mHolding = ::read(mFromChild[0], &held, 1) == 1 && held == 'h';
    }

    ~OtherProgram() { Release(); }

    bool Holding() const { return mHolding; }

    // Lets the mutex go; the child's exit code (0 when all went well).
    int Release()
    {
        // A second call, such as the destructor's after an explicit Release(), ends here, so the
        // descriptors are not closed twice.
        if (mChild <= 0)
            return -1;
        const char go = 'g';
        (void)!::write(mToChild[1], &go, 1);
        // Waiting for the exit means the mutex has been let go by the time Release() returns; the
        // steps after it count on that.
        const int code = WaitForChild(mChild);
        mChild = 0;
        for (int fd : {mToChild[0], mToChild[1], mFromChild[0], mFromChild[1]})
            ::close(fd);
        return code;
    }

private:
    int mToChild[2] = {-1, -1};
    int mFromChild[2] = {-1, -1};
    pid_t mChild = 0;
    bool mHolding = false;
};

class SpecLockTest : public SpectrometerFixture
{
};

TEST_F(SpecLockTest, AnotherProgramsDeviceLockTimesOperationsOut)
{
    FakeUSBDirect::Device& device = usb.Plug("/dev/bus/usb/001/002", 0x1022, "USB4C01234");
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    Scan(handle);
    // A short wait, since the calls below run into the held lock one after another.
    Spec_SetLockTimeoutForTesting(20);
    {
        OtherProgram other(L"SpectrometerDevice");
        ASSERT_TRUE(other.Holding());
        // Forgets the opening and the first scan, so the Sent() check below covers only the calls
        // made under the foreign lock.
        device.log.clear();

        int result = 0;
        Scan(handle, &result);
        EXPECT_EQ(kSpecTimeout, result);
        EXPECT_EQ(kSpecTimeout, Spec_SetIntegrationTime(handle, 50000));
        EXPECT_EQ(kSpecTimeout, Spec_AcquireDevice(handle, 20));
        // Some calls report success even without the lock. The starting values show what they did
        // with their output: the name is emptied, while the wavelength keeps -1 and the product ID
        // keeps 77.
        std::string name = "stale";
        EXPECT_EQ(kSpecSuccess, Spec_GetName(handle, name));
        EXPECT_EQ("", name);
        EXPECT_EQ(kSpecSuccess, Spec_SetStrobeEnable(handle, 1));
        double wavelength = -1;
        EXPECT_EQ(kSpecSuccess, Spec_GetWavelengths(handle, &wavelength));
        EXPECT_EQ(-1, wavelength);
        EXPECT_EQ(0, Spec_GetNumberOfPixels(handle));
        EXPECT_EQ(kSpecAlreadyInitialized, Spec_InitializeSpectrometer(handle));
        std::uint16_t product = 77;
        Spec_GetProductID(handle, &product);
        EXPECT_EQ(77, product);
        EXPECT_TRUE(device.Sent().empty()) << "nothing reached the device";

        // A close that cannot have the lock leaves the entry to a later one,
        // not ready meanwhile.
        EXPECT_EQ(kSpecTimeout, Spec_CloseSpectrometer(handle));
        EXPECT_EQ(1, usb.OpenHandles());
        EXPECT_EQ(0, other.Release());
    }
    // With the lock free again the scan no longer times out, but the failed close has left the
    // entry not ready. The second close then finishes the job and the USB handle goes.
    int result = 0;
    Scan(handle, &result);
    EXPECT_EQ(kSpecDeviceNotConnected, result);
    EXPECT_EQ(kSpecSuccess, Spec_CloseSpectrometer(handle));
    EXPECT_EQ(0, usb.OpenHandles());
}

TEST_F(SpecLockTest, AnotherProgramsTableLockLeavesOpeningEmptyHanded)
{
    usb.Plug("/dev/bus/usb/001/002", 0x1022, "USB4C01234");
    Spec_SetLockTimeoutForTesting(20);
    OtherProgram other(L"SpectrometerDeviceArray");
    ASSERT_TRUE(other.Holding());
    // Filled with non-null pointers so that the null checks prove both places were cleared.
    // Likewise count goes in as 2 and must come back as 0.
    SpecHandle handles[2] = {&handles, &handles};
    int count = 2;
    EXPECT_EQ(kSpecSuccess, Spec_OpenAllSpectrometers(0, 0, handles, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, handles[0]);
    EXPECT_EQ(nullptr, handles[1]);
    EXPECT_EQ(0, usb.OpenHandles());
    EXPECT_EQ(0, other.Release());
    // The same device opens once the table lock is free, so the failed attempt left nothing behind
    // that blocks it.
    EXPECT_EQ(1u, OpenAll().size());
}

TEST_F(SpecLockTest, TheHoldingThreadNestsTheLockWhileOthersWait)
{
    FakeHID::Device& device = PlugSP("/dev/hidraw1", 9);
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    Spec_SetLockTimeoutForTesting(20);

    ASSERT_EQ(kSpecSuccess, Spec_AcquireDevice(handle, 1000));
    // Only reports written after this point belong to the lamp call.
    const std::size_t mark = device.written.size();
    EXPECT_EQ(kSpecSuccess, Spec_SetLampType(handle, 3)) << "the lock taken again inside";
    std::vector<std::uint8_t> commands;
    for (std::size_t i = mark; i < device.written.size(); ++i)
        commands.push_back(device.written[i][1]);
    EXPECT_EQ((std::vector<std::uint8_t>{0x41, 0x42, 0x43, 0x43, 0x40}), commands) << "lamps, then a dropped scan";

    int pixels = -1;
    // The call needs its own thread, because on this one it would just nest the lock. Joining at
    // once makes pixels readable here, and 0 in place of -1 shows the call answered.
    std::thread([&] { pixels = Spec_GetNumberOfPixels(handle); }).join();
    EXPECT_EQ(0, pixels) << "another thread waits and times out";

    EXPECT_EQ(kSpecSuccess, Spec_ReleaseDevice(handle));
    // One release is enough, so the lamp call gave back its own nested hold.
    std::thread([&] { pixels = Spec_GetNumberOfPixels(handle); }).join();
    EXPECT_EQ(1241, pixels);
}
} // namespace
