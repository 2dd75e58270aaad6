// The USB, HID and Bluetooth device searches over listings, stacks and
// wireless libraries the tests set up.
#include "ChildProcess.h"
#include "GDeviceIO.h"
#include "GTextUtils.h"
#include "PlatformBluetooth.h"
#include "PlatformDeviceLibraries.h"
#include "PrivateBus.h"
#include "ScopedDeviceListing.h"
#include "ScopedEnvironment.h"
#include "ScopedFakeClock.h"
#include "TraceCapture.h"
#include "WinEnumDevices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Fills only the node and the hardware ID. The numeric vendor, product and revision stay as
// PlatformDevice sets them, so a test that needs those numbers assigns them itself, as the link
// cable test does.
PlatformDevice Device(const std::string& node, const std::string& hardwareID)
{
    PlatformDevice device;
    device.deviceNode = node;
    device.hardwareID = hardwareID;
    return device;
}

// The ID is compared without regard to case and only up to the product: hidraw0 is listed in lower
// case and hidraw4 has no revision, yet both are found for product 0x1002.
TEST(DeviceEnum, DevicesAreMatchedByTheirHardwareIDPrefix)
{
    // Each number becomes four upper-case hexadecimal digits, padded with zeros: 0x100 gives 0100,
    // and below 0x91E gives 091E.
    EXPECT_EQ("HID\\VID_2457&PID_1002&REV_0100",
              PlatformDeviceEnum::MakeHardwareID("HID", 0x2457, 0x1002, 0x100));
    EXPECT_EQ("USB\\VID_091E&PID_0003&REV_0001", PlatformDeviceEnum::MakeHardwareID("USB", 0x91E, 3, 1));

    ScopedDeviceListing listing;
    // Five characters of "/dev/" and 255 more make a path of 260.
    const std::string tooLong = "/dev/" + std::string(255, 'h');
    listing.devices["hidraw"] = {
        Device("/dev/hidraw0", "hid\\vid_2457&pid_1002&rev_0100"),
        Device("/dev/hidraw1", "HID\\VID_2457&PID_1003&REV_0100"),
        // No node: nothing could open it.
        Device("", "HID\\VID_2457&PID_1002&REV_0100"),
        // A path longer than the room a path has.
        Device(tooLong, "HID\\VID_2457&PID_1002&REV_0100"),
        Device("/dev/hidraw4", "HID\\VID_2457&PID_1002"),
    };
    // The last ID stops after three digits of the product, so it is shorter than the prefix sought
    // for product 3 and must not match. Only the device at 005 is expected there.
    listing.devices["usb"] = {
        Device("/dev/bus/usb/001/004", "USB\\VID_2457&PID_1002&REV_0001"),
        Device("/dev/bus/usb/001/005", "USB\\VID_091E&PID_0003&REV_0001"),
        Device("/dev/bus/usb/001/006", "USB\\VID_091E&PID_000"),
    };
    struct Case
    {
        const wchar_t* interfaceClass;
        unsigned vendor, product;
        bool append;
        // The whole list after the call, so a case that appends counts the "earlier" entry too.
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {kHIDInterfaceClass, 0x2457, 0x1002, false, {L"/dev/hidraw0", L"/dev/hidraw4"}},
        {kHIDInterfaceClass, 0x2457, 0x1002, true, {L"earlier", L"/dev/hidraw0", L"/dev/hidraw4"}},
        {kHIDInterfaceClass, 0x2457, 0x1003, false, {L"/dev/hidraw1"}},
        {kHIDInterfaceClass, 0x2457, 0x1004, true, {L"earlier"}},
        {kLinkCableInterfaceClass, 0x2457, 0x1002, false, {L"/dev/bus/usb/001/004"}},
        {kLinkCableInterfaceClass, 0x91E, 3, true, {L"earlier", L"/dev/bus/usb/001/005"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.vendor << " " << c.product << " " << c.append);
        std::vector<std::wstring> paths = {L"earlier"};
        // Begins before the search so that its messages are caught.
        TraceCapture trace;
        const int added = WinEnumDevices(c.interfaceClass, c.vendor, c.product, paths, c.append);
        EXPECT_EQ(c.expected, paths);
        // The result counts the paths added, not the length of the list: three expected entries
        // with append set mean two added.
        EXPECT_EQ(static_cast<int>(c.expected.size()) - (c.append ? 1 : 0), added);
        if (c.interfaceClass == kHIDInterfaceClass)
        {
            // The HID search starts from a list of its own, because the first call has already
            // changed the other one.
            std::vector<std::wstring> hid = {L"earlier"};
            EXPECT_EQ(added, EnumHIDDevices(c.vendor, c.product, hid, c.append));
            EXPECT_EQ(c.expected, hid);
            // Expected for products 0x1003 and 0x1004 as well, though the device with the long
            // path has product 0x1002: the message does not depend on the device being the one
            // sought.
            EXPECT_NE(std::wstring::npos, trace.Text().find(L"Device path too long"));
        }
    }
    // Without a listing nothing is found, and the list is still emptied.
    listing.fails = true;
    std::vector<std::wstring> paths = {L"earlier"};
    // A failed listing gives 0 here, while a failed system Bluetooth search gives -1.
    EXPECT_EQ(0, EnumHIDDevices(0x2457, 0x1002, paths, false));
    EXPECT_TRUE(paths.empty());
}

TEST(DeviceEnum, LinkCablesAndPendingInstallations)
{
    ScopedDeviceListing listing;
    listing.devices["usb"] = {Device("/dev/bus/usb/002/003", "USB\\VID_2457&PID_1002&REV_0001")};
    listing.devices["usb"][0].vendor = 0x2457;
    listing.devices["usb"][0].product = 0x1002;
    // Copied after the numbers are set, so the second device differs from the first only in the
    // node cleared below. The single path found later shows that a match without a node is left
    // out.
    listing.devices["usb"].push_back(listing.devices["usb"][0]);
    listing.devices["usb"][1].deviceNode.clear();
    std::vector<std::wstring> paths = {L"earlier"};
    // A device of another maker is no link cable.
    EXPECT_EQ(0, EnumLinkCableDevices(paths));
    // The vendor and product pair passed in takes the place of the default choice, which did not
    // include this device. The path is added behind "earlier", since this search does not empty
    // the list.
    EXPECT_EQ(1, EnumLinkCableDevices(paths, {{0x2457, 0x1002}}));
    EXPECT_EQ((std::vector<std::wstring>{L"earlier", L"/dev/bus/usb/002/003"}), paths);
    EXPECT_EQ(0, EnumLinkCableDevices(paths, {{0x2457, 0x1003}}));

    // Asked before and after the flag changes: the answer follows the listing at each call and is
    // not kept from the first.
    EXPECT_FALSE(GDeviceIO::InstallEventsPending());
    listing.pending = true;
    EXPECT_TRUE(GDeviceIO::InstallEventsPending());
}

// Runs on the machine's real devices, with no listing set up, so it can only check that each
// record agrees with itself.
TEST(DeviceEnum, EveryDeviceUdevListsHasItsHardwareID)
{
    for (const char* subsystem : {"hidraw", "usb"})
    {
        const std::optional<std::vector<PlatformDevice>> devices =
            PlatformDeviceEnum::Get().Devices(subsystem);
        // Only a missing answer skips, and it ends the whole test, not just this subsystem. An
        // empty list is a valid answer and passes.
        if (!devices)
            GTEST_SKIP() << "no udev database here";
        for (const PlatformDevice& device : *devices)
        {
            SCOPED_TRACE(device.systemPath);
            // A device may have no node, but a node that is given must exist.
            EXPECT_TRUE(device.deviceNode.empty() || std::filesystem::exists(device.deviceNode));
            EXPECT_EQ(PlatformDeviceEnum::MakeHardwareID(std::string(subsystem) == "usb" ? "USB" : "HID",
                                                         device.vendor, device.product, device.revision),
                      device.hardwareID);
        }
    }
}

// The prefix and the one character after it are dropped only if something is left: "TMR-1" gives
// "1", while "TMR-" would leave nothing and stays whole. A null prefix leaves the name as it is.
TEST(Bluetooth, TheNameLessThePrefix)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* prefix;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"TMR-1234ABCD", L"TMR", L"1234ABCD"},
        {L"TMR-", L"TMR", L"TMR-"},
        {L"TMR-1", L"TMR", L"1"},
        {L"TMR", L"TMR", L"TMR"},
        {L"TMR-1234ABCD", nullptr, L"TMR-1234ABCD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, BluetoothNameLessPrefix(c.name, c.prefix)) << c.name;
}

// A stack that answers with the devices set, taking the time set.
class FakeStack : public PlatformBluetooth
{
public:
    // mBefore is the last member, so the clock and the settings are ready before the stack is
    // installed. The destructor puts the former stack back before they go.
    FakeStack() : mBefore(Install(this)) {}
    ~FakeStack() override { Install(mBefore); }
    // Moves the fake clock on instead of waiting, so the caller sees a search of takesMs
    // milliseconds at no cost in real time.
    bool Search(std::vector<PlatformBluetoothDevice>& found) override
    {
        clock.Advance(takesMs);
        found = devices;
        return works;
    }
    ScopedFakeClock clock;
    std::vector<PlatformBluetoothDevice> devices;
    // The length of a full inquiry by default, so that a test must ask for a short one.
    unsigned takesMs = 7680;
    bool works = true;

private:
    PlatformBluetooth* mBefore;
};

// The last byte appears in hexadecimal in the address but in decimal in the object path: 0x13 ends
// the address with 13 and the path with dev_19.
PlatformBluetoothDevice Found(const std::string& name, std::uint8_t last)
{
    PlatformBluetoothDevice device;
    device.address = {0x00, 0x1A, 0x7D, 0xDA, 0x71, last};
    device.objectPath = "/org/bluez/hci0/dev_" + std::to_string(last);
    device.name = name;
    return device;
}

TEST(Bluetooth, SystemSearchListsTheDevicesOfThePrefix)
{
    FakeStack stack;
    stack.devices = {Found("TMR-1234ABCD", 0x13), Found("tmr-1", 0x14), Found("Other", 0x15)};
    // An entry from before, to show that the search replaces the list and does not add to it.
    std::vector<GPortRef> ports = {GPortRef(GPortRef::kSerial, L"old", L"old")};
    // Only the first device counts: the prefix is compared with regard to case, so "tmr-1" is left
    // out.
    ASSERT_EQ(1, EnumBluetoothDevicesMS(L"TMR", ports));
    ASSERT_EQ(1u, ports.size());
    EXPECT_EQ(GPortRef::kStackAddress, ports[0].GetPortType());
    EXPECT_EQ(L"001a7dda7113", ports[0].GetLocation());
    EXPECT_EQ(L"1234ABCD", ports[0].GetOSDeviceName());
    EXPECT_EQ(L"", ports[0].GetDisplayName());
    const std::string path = "/org/bluez/hci0/dev_19";
    // The byte block carries the stack's object path with its terminator, 22 characters and one
    // more here.
    ASSERT_EQ(path.size() + 1, ports[0].GetByteCount());
    EXPECT_EQ(0, std::memcmp(path.c_str(), ports[0].GetBytes(), path.size() + 1));

    // Without a prefix every device is listed in the stack's order, with its name whole. The entry
    // of the first search is gone, or there would be four.
    EXPECT_EQ(3, EnumBluetoothDevicesMS(nullptr, ports));
    EXPECT_EQ(L"Other", ports[2].GetOSDeviceName());
}

TEST(Bluetooth, FailedAndEmptySystemSearches)
{
    struct Case
    {
        bool works;
        unsigned takesMs;
        int expected;
    };
    // A stack that fails, or finds nothing at once, has failed; an empty
    // search of the full inquiry found nothing.
    const Case cases[] = {{false, 0, -1}, {false, 7680, -1}, {true, 10, -1}, {true, 7680, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.works << " " << c.takesMs);
        FakeStack stack;
        stack.works = c.works;
        stack.takesMs = c.takesMs;
        std::vector<GPortRef> ports = {GPortRef(GPortRef::kSerial, L"old", L"old")};
        EXPECT_EQ(c.expected, EnumBluetoothDevicesMS(L"TMR", ports));
        // The old entry goes even when the search fails.
        EXPECT_TRUE(ports.empty());
    }
}

// A wireless library with device records set per index (an empty record is
// one the library does not give).
class TestWlnk : public PlatformWlnk
{
public:
    TestWlnk() { Install(this); }
    // Leaves no library installed, whatever was there before.
    ~TestWlnk() override { Install(nullptr); }
    Context OpenDeviceContext() override { return 7; }
    void CloseDeviceContext(Context context) override { closed = context; }
    // Adds up the pauses without waiting, so the test can check their sum however the search
    // divides them.
    void DiscoveryPause(unsigned milliseconds) override { pausedMs += milliseconds; }
    int DeviceCount(Context) override { return static_cast<int>(records.size()); }
    // Copies the record as given, so the caller's buffer needs room for kDeviceRecordSize bytes.
    bool DeviceRecord(Context, int index, unsigned char* record) override
    {
        const std::vector<unsigned char>& given = records[static_cast<size_t>(index)];
        if (given.empty())
            return false;
        std::memcpy(record, given.data(), given.size());
        return true;
    }
    // Lays out a record as the search reads it: the address from byte 4 with its lowest byte
    // first, the name from byte 11. With 0x13 the bytes 13 71 DA 7D 1A 00 read back as
    // 001a7dda7113.
    static std::vector<unsigned char> Record(const std::string& name, unsigned char last)
    {
        std::vector<unsigned char> record(kDeviceRecordSize, 0);
        const unsigned char address[6] = {last, 0x71, 0xDA, 0x7D, 0x1A, 0x00};
        std::memcpy(record.data() + 4, address, 6);
        // A shorter name is ended by the zeros already there; one that fills the room has no
        // terminator.
        std::memcpy(record.data() + 11, name.data(), std::min<size_t>(name.size(), kDeviceRecordSize - 11));
        return record;
    }

    std::vector<std::vector<unsigned char>> records;
    unsigned pausedMs = 0;
    Context closed = 0;
};

TEST(Bluetooth, WirelessLibrarySearch)
{
    std::vector<GPortRef> ports = {GPortRef(GPortRef::kSerial, L"old", L"old")};
    {
        // Absent: no device context, an answer at once.
        const auto start = std::chrono::steady_clock::now();
        // An absent library gives 0, not -1, and still empties the list.
        EXPECT_EQ(0, EnumBluetoothDevicesWlnk(L"TMR", ports));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(ports.empty());
    }
    // Created only now, because the block above needs the library to be absent.
    TestWlnk library;
    // A name that fills the record to its end has no terminator.
    const std::string unending(PlatformWlnk::kDeviceRecordSize - 11, 'N');
    // The empty second record is refused, and the search must go on to those after it.
    library.records = {TestWlnk::Record("TMR-1234ABCD", 0x13),
                       {},
                       TestWlnk::Record("Other", 0x15),
                       TestWlnk::Record(unending, 0x16)};
    ports = {GPortRef(GPortRef::kSerial, L"old", L"old")};
    ASSERT_EQ(1, EnumBluetoothDevicesWlnk(L"TMR", ports));
    // Checked before the second search, which would add its own pauses to the sum.
    EXPECT_EQ(15000u, library.pausedMs);
    // The context that was opened is the one closed; 0 would mean none was.
    EXPECT_EQ(7u, library.closed);
    ASSERT_EQ(1u, ports.size());
    EXPECT_EQ(GPortRef::kStackAddress, ports[0].GetPortType());
    EXPECT_EQ(L"001a7dda7113", ports[0].GetLocation());
    EXPECT_EQ(L"1234ABCD", ports[0].GetOSDeviceName());
    EXPECT_EQ(L"", ports[0].GetDisplayName());
    // Here the byte block is the library's whole device record, not an object path.
    ASSERT_EQ(static_cast<uint32_t>(PlatformWlnk::kDeviceRecordSize), ports[0].GetByteCount());
    EXPECT_EQ(0,
              std::memcmp(library.records[0].data(), ports[0].GetBytes(), PlatformWlnk::kDeviceRecordSize));

    ASSERT_EQ(3, EnumBluetoothDevicesWlnk(nullptr, ports));
    // The refused record leaves no gap: the third record is the second port.
    EXPECT_EQ(L"Other", ports[1].GetOSDeviceName());
    EXPECT_EQ(L"001a7dda7116", ports[2].GetLocation());
    // The name must be read only up to the record's end, as no terminator stops it.
    EXPECT_EQ(std::wstring(unending.size(), L'N'), ports[2].GetOSDeviceName());
}

// The system search in a child of its own, whose first use of the system
// bus connects to the address now in the environment. Its answer, the ports
// it listed as "location|OS name|display name|byte block", and how long it
// took (ms), through a pipe.
struct SearchOutcome
{
    // Stays if the child reports nothing, which keeps that apart from a search that failed with
    // -1.
    int result = -99;
    std::vector<std::string> ports;
    long tookMs = 0;
};

SearchOutcome SearchInChild(const wchar_t* prefix)
{
    const std::string text = TextFromChild(
        [&]
        {
            std::vector<GPortRef> ports;
            const auto start = std::chrono::steady_clock::now();
            const int result = EnumBluetoothDevicesMS(prefix, ports);
            const long took = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - start)
                                                    .count());
            // The result and the time take the first two lines and each port one more; the parent
            // reads them back in this order.
            std::string report = std::to_string(result) + "\n" + std::to_string(took) + "\n";
            for (const GPortRef& port : ports)
            {
                // Built with its length so that a terminator at the end is kept. The report then
                // shows it as a visible backslash and zero, since the text is printed only up to
                // the first null.
                const std::string bytes(reinterpret_cast<const char*>(port.GetBytes()), port.GetByteCount());
                report += GTextUtils::ConvertWideToNarrow(port.GetLocation()) + "|" +
                          GTextUtils::ConvertWideToNarrow(port.GetOSDeviceName()) + "|" +
                          GTextUtils::ConvertWideToNarrow(port.GetDisplayName()) + "|" +
                          std::string(bytes.c_str()) + (bytes.empty() || bytes.back() != '\0' ? "" : "\\0") +
                          "\n";
            }
            return report;
        });
    SearchOutcome outcome;
    std::istringstream lines(text);
    std::string line;
    if (std::getline(lines, line))
        outcome.result = std::atoi(line.c_str());
    if (std::getline(lines, line))
        outcome.tookMs = std::atol(line.c_str());
    while (std::getline(lines, line))
        outcome.ports.push_back(line);
    return outcome;
}

TEST(Bluetooth, SearchThroughTheSystemStack)
{
    if (!std::filesystem::exists("/usr/bin/dbus-daemon"))
        GTEST_SKIP() << "no message bus daemon here";
    ScopedEnvironment environment;
    {
        // Set before the child starts, as the child takes the address from its environment. No bus
        // is there, so the search must fail at once and not wait out an inquiry.
        environment.Set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        const SearchOutcome outcome = SearchInChild(L"TMR");
        EXPECT_EQ(-1, outcome.result) << "without a bus";
        EXPECT_LT(outcome.tookMs, 1000);
    }
    PrivateBus bus;
    ASSERT_TRUE(bus.Ready());
    environment.Set("DBUS_SYSTEM_BUS_ADDRESS", bus.Address());
    EXPECT_EQ(-1, SearchInChild(L"TMR").result) << "without a stack";
    ASSERT_TRUE(bus.StartStack({"noadapter"}));
    EXPECT_EQ(-1, SearchInChild(L"TMR").result) << "without an adapter";

    // Only the first device may be listed: the second has the prefix in lower case, the third has
    // no name, and the fourth belongs to another adapter although its name fits.
    ASSERT_TRUE(
        bus.StartStack({"adapter", "/org/bluez/hci0/dev_00_1A_7D_DA_71_13|00:1A:7D:DA:71:13|TMR-1234ABCD",
                        "/org/bluez/hci0/dev_00_1A_7D_DA_71_14|00:1A:7D:DA:71:14|tmr-1",
                        "/org/bluez/hci0/dev_00_1A_7D_DA_71_15|00:1A:7D:DA:71:15|",
                        "/org/bluez/hci1/dev_00_1A_7D_DA_71_16|00:1A:7D:DA:71:16|TMR-OTHER"}));
    const SearchOutcome outcome = SearchInChild(L"TMR");
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ(std::vector<std::string>{"001a7dda7113|1234ABCD||/org/bluez/hci0/dev_00_1A_7D_DA_71_13\\0"},
              outcome.ports);
    // The inquiry: about 7.7 s on the default adapter.
    EXPECT_GE(outcome.tookMs, 7680);
    const std::string log = bus.Log();
    EXPECT_NE(std::string::npos, log.find("StartDiscovery /org/bluez/hci0\n"));
    EXPECT_NE(std::string::npos, log.find("StopDiscovery /org/bluez/hci0\n"));
    // The line end matters: it finds calls on the second adapter itself, not the path of a device
    // below it.
    EXPECT_EQ(std::string::npos, log.find("hci1\n")) << log;
}
} // namespace
