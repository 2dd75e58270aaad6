// Choosing the Bluetooth stack of the wireless sensors and searching for
// them: with the maker's wireless library and the stack as the tests set
// them up, and through the simulated BlueZ on a private bus, which the code
// reaches in children of their own (see PrivateBus.h).
#include "ChildProcess.h"
#include "GBrightwingDevice.h"
#include "GTextUtils.h"
#include "IBTDevice.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"
#include "PlatformBluetooth.h"
#include "PlatformDeviceLibraries.h"
#include "PrivateBus.h"
#include "ScopedEnvironment.h"
#include "TableBluetooth.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The maker's wireless library answering the probe, or faulting as a
// library that cannot be loaded does.
class ProbedWlnk : public PlatformWlnk
{
public:
    // Construction puts this object in as the process-wide library and destruction takes it out
    // again, so the block a test declares it in is the time during which the library is present.
    // The destructor installs null rather than what was there before, so two of these must not
    // overlap.
    explicit ProbedWlnk(bool faults = false) : mFaults(faults) { PlatformWlnk::Install(this); }
    ~ProbedWlnk() override { PlatformWlnk::Install(nullptr); }
    Context OpenDeviceContext() override
    {
        // The throw comes before the count, so opened counts successful probes only.
        if (mFaults)
            throw std::runtime_error("the library cannot be loaded");
        ++opened;
        return 7;
    }
    // The handles are kept so that a test can compare them with the 7 that OpenDeviceContext gave
    // out: a context left open or closed twice shows as a list other than {7}.
    void CloseDeviceContext(Context context) override { closed.push_back(context); }

    int opened = 0;
    std::vector<Context> closed;

private:
    bool mFaults;
};

// The stack choice is static and outlives a test, so it is reset on both sides: before, so that no
// earlier choice is seen, and after, so that none is handed on. The table stack is a member, and
// so exists before SetUp runs and until after TearDown.
class StackChoice : public ::testing::Test
{
protected:
    void SetUp() override { GBrightwingDevice::ResetStackChoiceForTesting(); }
    void TearDown() override { GBrightwingDevice::ResetStackChoiceForTesting(); }

    TableBluetooth stack;
};

TEST_F(StackChoice, TheWirelessLibraryIsChosenBeforeTheSystemStack)
{
    {
        ProbedWlnk library;
        EXPECT_TRUE(GBrightwingDevice::OSInitialize(true));
        EXPECT_EQ(GBluetoothDevice::kWidcommStack, GBluetoothDevice::GetChosenStack());
        EXPECT_EQ(1, library.opened);
        // The context serves the probe alone: it is closed again before OSInitialize returns, with
        // the handle that was opened.
        EXPECT_EQ(std::vector<PlatformWlnk::Context>{7}, library.closed);
        // No probe of the system stack shows the order: the wireless library is asked first, and
        // its answer ends the search.
        EXPECT_EQ(0, stack.probes);

        // Its devices have no connection here: they cannot open.
        TraceCapture traces;
        const GPortRef port(GPortRef::kStackAddress, L"001122334455", L"", L"0042", nullptr, 0);
        GBrightwingDevice device(60, nullptr, &port);
        ASSERT_NE(nullptr, device.GetBinding());
        EXPECT_EQ(-1, device.Open(&port));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error opening Bluetooth device with id 0042"));
        int length = 3;
        const unsigned char bytes[] = {1, 2, 3};
        // A failed write must also set the length to 0, here from 3, so that a caller reading the
        // count does not take the bytes as sent.
        EXPECT_EQ(-1, device.GetBinding()->Write(bytes, &length));
        EXPECT_EQ(0, length);
    }
    // Without the library the system stack takes over at the next choice.
    EXPECT_TRUE(GBrightwingDevice::OSInitialize(true));
    // There is no reset between the two calls. A choice of the wireless library is therefore not
    // final: OSInitialize looks again and notices that the library has gone.
    EXPECT_EQ(GBluetoothDevice::kMicrosoftStack, GBluetoothDevice::GetChosenStack());
    {
        // What the library throws must stay inside OSInitialize; an exception coming out of it
        // would fail the test.
        ProbedWlnk faulting(true);
        EXPECT_TRUE(GBrightwingDevice::OSInitialize(true));
        EXPECT_EQ(GBluetoothDevice::kMicrosoftStack, GBluetoothDevice::GetChosenStack());
    }
}

TEST_F(StackChoice, WithoutAStackTheUserIsToldAndTheChoiceStays)
{
    // The table stack now refuses the probe and no library is installed, so neither candidate
    // answers.
    stack.probeAnswers = false;
    {
        ScopedMessageBoxLog boxes;
        // The argument decides whether the user is told: true shows one message box on failure,
        // while false, further down, fails silently.
        EXPECT_FALSE(GBrightwingDevice::OSInitialize(true));
        EXPECT_EQ(GBluetoothDevice::kNoStack, GBluetoothDevice::GetChosenStack());
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NO_BLUETOOTH_DRIVERS_PRESENT")},
                  boxes.Texts());
    }
    {
        // The library lives for this block only. It leaves kWidcommStack as the choice, which the
        // next block needs to tell a kept choice from one set back to kNoStack.
        ProbedWlnk library;
        EXPECT_TRUE(GBrightwingDevice::OSInitialize(true));
    }
    {
        ScopedMessageBoxLog boxes;
        EXPECT_FALSE(GBrightwingDevice::OSInitialize(false));
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_FALSE(GBrightwingDevice::OSInitialize(true));
        EXPECT_EQ(1u, boxes.Texts().size());
        // A failed call leaves the earlier choice in place, although that library is gone. Whether
        // a stack is usable now is told by the result of OSInitialize, not by GetChosenStack.
        EXPECT_EQ(GBluetoothDevice::kWidcommStack, GBluetoothDevice::GetChosenStack());
    }
    // No box shows this text here; the check is that the lookup gives something other than the key
    // itself.
    EXPECT_NE(GTextUtils::GetStringByKey(L"ZUZI_XP_OR_LATER_REQUIRED"), L"ZUZI_XP_OR_LATER_REQUIRED");

    // Once the stack has answered it is not asked again.
    stack.probeAnswers = true;
    EXPECT_TRUE(GBrightwingDevice::OSInitialize(false));
    stack.probeAnswers = false;
    // The failed calls above have raised the count already, so it is compared with its value at
    // this point and not with a fixed number. As the stack would now refuse, the true result below
    // also has to come from the remembered answer.
    const int probes = stack.probes;
    EXPECT_TRUE(GBrightwingDevice::OSInitialize(true));
    EXPECT_EQ(probes, stack.probes);
    EXPECT_EQ(GBluetoothDevice::kMicrosoftStack, GBluetoothDevice::GetChosenStack());
}

// The platform hooks, reachable from the test.
class ReachableDevice : public GBrightwingDevice
{
public:
    using GBluetoothDevice::OSBytesAvailable;
    using GBluetoothDevice::OSClearIO;
    using GBluetoothDevice::OSClose;
    using GBluetoothDevice::OSOpen;
    using GBluetoothDevice::OSRead;
    using GBluetoothDevice::OSWrite;
    using GBrightwingDevice::GBrightwingDevice;
};

TEST_F(StackChoice, ADeviceMadeBeforeAnyChoiceFailsEveryHook)
{
    // The capture has to start before the device is made, because the constructor itself writes
    // the error looked for below.
    TraceCapture traces;
    const GPortRef port(GPortRef::kStackAddress, L"001122334455", L"", L"0042", nullptr, 0);
    {
        ReachableDevice device(60, nullptr, &port);
        EXPECT_EQ(nullptr, device.GetBinding());
        EXPECT_NE(
            std::wstring::npos,
            traces.Text().find(L"Error - GBrightwingDevice constructor, OSInitialize() returned false."));
        EXPECT_EQ(-1, device.Open(&port));
        EXPECT_FALSE(device.IsOpen());
        unsigned char buffer[4] = {1, 2, 3, 4};
        int length = 4;
        // The hooks are called directly, past Open and the other public methods, so that each
        // one's own answer to a missing binding is seen.
        EXPECT_EQ(-1, device.OSOpen(&port));
        EXPECT_EQ(-1, device.OSClose());
        EXPECT_EQ(-1, device.OSBytesAvailable());
        EXPECT_EQ(-1, device.OSRead(buffer, &length, 4));
        EXPECT_EQ(-1, device.OSWrite(buffer, &length));
        EXPECT_EQ(0, length);
        EXPECT_EQ(-1, device.OSClearIO());
    }
    // A choice made later does not reach it, but the next device has its
    // binding.
    ASSERT_TRUE(GBrightwingDevice::OSInitialize(false));
    // The binding is settled in the constructor, so a device made too early has to be made anew
    // after a successful choice.
    GBrightwingDevice device(60, nullptr, &port);
    EXPECT_NE(nullptr, device.GetBinding());
    EXPECT_EQ(8, device.GetChannelCount());
}

TEST_F(StackChoice, NoDropNoticeWithoutAnApplication)
{
    // Unlike the link tests, this fixture has no GApplicationBrain. The notice then has no
    // receiver and must not be queued; 2 and 319 are the target and message those tests count.
    const GPortRef port(GPortRef::kStackAddress, L"001122334455", L"", L"0042", nullptr, 0);
    GBluetoothDevice::PostDisconnectMessage(&port);
    EXPECT_EQ(0, CountQueuedMessages(2, 319));
}

TEST_F(StackChoice, NoChooserOnThisPlatform)
{
    GPortRef port;
    EXPECT_FALSE(GBrightwingDevice::OSHasDeviceChooser());
    EXPECT_FALSE(GBrightwingDevice::OSChooseDevice(GBrightwingDevice::kNamePrefix, &port));
    EXPECT_EQ(0, GBrightwingDevice::OSSetSynchronizedStartMode(true));
    // Nothing chosen: nothing searched.
    std::vector<GPortRef> ports{port};
    // The list goes in with one entry, the port the chooser left alone. Its coming back empty
    // shows that the search clears the caller's list even when it finds nothing to do.
    std::wstring message;
    GBrightwingDevice::OSGetAvailableDevicesOfType(ports, GBrightwingDevice::kNamePrefix, &message);
    EXPECT_TRUE(ports.empty());
    EXPECT_TRUE(message.empty());
}

// --- Through the simulated BlueZ ---

// The system stack with the inquiry's waits left out.
class QuickBlueZ : public PlatformBluetooth
{
public:
    // The simulated devices are given when the stack starts, so the search has nothing to wait
    // for.
    void InquiryPause(unsigned) override {}
};

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// In a child whose first use of the system bus is now: the stack choice's
// answer and the stack chosen, then what the search lists, one port a line
// as "Location|OS device name|DisplayName|byte block", and the message.
std::string ChooseAndSearchInChild(bool search)
{
    // The child takes over the environment as it is at this call, so a bus address set just before
    // takes effect. The installed stack and the static choice end with the child, and the returned
    // text is all that reaches the test.
    return TextFromChild(
        [search]
        {
            QuickBlueZ bluez;
            PlatformBluetooth::Install(&bluez);
            GBrightwingDevice::ResetStackChoiceForTesting();
            const bool chosen = GBrightwingDevice::OSInitialize(false);
            // The line reads "0 0" when no stack answered and "1 1" when the system stack was
            // chosen.
            std::string report =
                std::to_string(chosen) + " " + std::to_string(GBluetoothDevice::GetChosenStack()) + "\n";
            if (!search)
                return report;
            std::vector<GPortRef> ports;
            std::wstring message;
            GBrightwingDevice::OSGetAvailableDevicesOfType(ports, GBrightwingDevice::kNamePrefix, &message);
            for (const GPortRef& port : ports)
            {
                // The string is built with the byte count and so keeps the closing zero. The
                // report then prints the text up to the first zero and adds a visible \0 if the
                // block ends in one: the sensor's 37-character path is a block of 38 bytes.
                const std::string bytes(reinterpret_cast<const char*>(port.GetBytes()), port.GetByteCount());
                report += Narrow(port.GetLocation()) + "|" + Narrow(port.GetOSDeviceName()) + "|" +
                          Narrow(port.GetDisplayName()) + "|" + std::string(bytes.c_str()) +
                          (bytes.empty() || bytes.back() != '\0' ? "" : "\\0") + "\n";
            }
            return report + "message: " + Narrow(message) + "\n";
        });
}

// The stack's record of a device, read in a child.
std::string DeviceInChild(const std::string& path)
{
    return TextFromChild(
        [path]
        {
            PlatformBluetoothDevice device;
            if (!PlatformBluetooth::Get().GetDevice(path, device))
                return std::string("unknown");
            std::ostringstream text;
            text << device.name << "|" << device.paired << "|";
            // The cast makes the stream print numbers instead of characters: 0x1A gives "26." and
            // 0xDA gives "218.".
            for (const auto byte : device.address)
                text << static_cast<int>(byte) << ".";
            for (const std::string& uuid : device.uuids)
                text << "|" << uuid;
            return text.str();
        });
}

// The fields are path, address, name, service UUIDs and pairing. The UUIDs are in upper case on
// purpose: the record read back must have them in lower case, the form in which the link tests
// write the serial port's UUID.
const char kSensorDevice[] =
    "/org/bluez/hci0/dev_00_1A_7D_DA_71_13|00:1A:7D:DA:71:13|HalvornTMRS 0042|"
    "00001200-0000-1000-8000-00805F9B34FB,00001101-0000-1000-8000-00805F9B34FB|paired";
// The name lacks the sensors' prefix, so the search must pass this device over. The last two
// fields are left out, which reads back as not paired and without UUIDs.
const char kOtherDevice[] = "/org/bluez/hci0/dev_00_1A_7D_DA_71_14|00:1A:7D:DA:71:14|OtherThing";

TEST(BlueZStack, TheSystemStackIsChosenWhenItAnswersWithOrWithoutAnAdapter)
{
    if (!std::filesystem::exists("/usr/bin/dbus-daemon"))
        GTEST_SKIP() << "no message bus daemon here";
    ScopedEnvironment environment;
    // An address that leads nowhere keeps the child off the machine's own system bus, whose stack
    // might answer.
    environment.Set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    EXPECT_EQ("0 0\n", ChooseAndSearchInChild(false)) << "without a bus";
    PrivateBus bus;
    ASSERT_TRUE(bus.Ready());
    environment.Set("DBUS_SYSTEM_BUS_ADDRESS", bus.Address());
    EXPECT_EQ("0 0\n", ChooseAndSearchInChild(false)) << "without a stack";
    ASSERT_TRUE(bus.StartStack({"noadapter"}));
    // A stack without an adapter still counts as chosen. The missing adapter comes out in the
    // search, which lists no port and gives the message instead.
    EXPECT_EQ("1 1\n" + std::string("message: ") +
                  Narrow(GTextUtils::GetStringByKey(L"ZUZI_NO_DONGLE_WITH_MICROSOFT_STACK")) + "\n",
              ChooseAndSearchInChild(true))
        << "without an adapter";
    ASSERT_TRUE(bus.StartStack({"adapter"}));
    EXPECT_EQ("1 1\n", ChooseAndSearchInChild(false)) << "with an adapter";
}

TEST(BlueZStack, TheSearchListsTheSensorsByTheirNumbers)
{
    if (!std::filesystem::exists("/usr/bin/dbus-daemon"))
        GTEST_SKIP() << "no message bus daemon here";
    PrivateBus bus;
    ASSERT_TRUE(bus.Ready());
    ScopedEnvironment environment;
    environment.Set("DBUS_SYSTEM_BUS_ADDRESS", bus.Address());
    ASSERT_TRUE(bus.StartStack({"adapter", kSensorDevice, kOtherDevice}));
    // The location is the address in lower case without colons, the OS device name is empty, and
    // the display name is what follows the prefix in "HalvornTMRS 0042".
    EXPECT_EQ("1 1\n"
              "001a7dda7113||0042|/org/bluez/hci0/dev_00_1A_7D_DA_71_13\\0\n"
              "message: \n",
              ChooseAndSearchInChild(true));

    // What the link checks before it connects.
    EXPECT_EQ("HalvornTMRS 0042|1|0.26.125.218.113.19.|00001200-0000-1000-8000-00805f9b34fb|"
              "00001101-0000-1000-8000-00805f9b34fb",
              DeviceInChild("/org/bluez/hci0/dev_00_1A_7D_DA_71_13"));
    EXPECT_EQ("OtherThing|0|0.26.125.218.113.20.", DeviceInChild("/org/bluez/hci0/dev_00_1A_7D_DA_71_14"));
    EXPECT_EQ("unknown", DeviceInChild("/org/bluez/hci0/dev_00_1A_7D_DA_71_15"));
}

TEST(BlueZStack, ConnectingWithoutAnAdapterFails)
{
    std::error_code ignored;
    // The directory can exist and be empty on a machine without an adapter, so its content is
    // checked too. If it cannot be read, is_empty gives false and the test is skipped.
    if (std::filesystem::exists("/sys/class/bluetooth") &&
        !std::filesystem::is_empty("/sys/class/bluetooth", ignored))
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    TraceCapture traces;
    // This is the real class, used in the test's own process and without the simulated bus, which
    // is why a machine with an adapter has to be ruled out first.
    PlatformBluetooth bluez;
    PlatformBluetoothDevice device;
    device.address = {0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};
    EXPECT_EQ(-1, bluez.ConnectSerialPort(device));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"service search failed")) << traces.Text();
}
} // namespace
