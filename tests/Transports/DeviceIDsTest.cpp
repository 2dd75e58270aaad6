// The maker's USB vendor id as a setting: how its text is read, where it
// comes from (the administrator's settings file before the support folder's
// UserSettings.txt), what the program says without one, and that every
// vendor match takes it: the controller's, the USB driver kit's match entry
// and the HID spectrometers' search.
#include "BrainFixture.h"
#include "ScopedEnvironment.h"
#include "ScopedHives.h"
#include "SimulatedUSBKit.h"
#include "TestFolder.h"
#include "TestMakerVendor.h"

#include "GApplicationBrain.h"
#include "GDeviceIDs.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Jungo.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The id the test run holds comes back after each test.
class MakerVendor : public BrainFixture
{
protected:
    ~MakerVendor() override { GDeviceIDs::SetMakerUSBVendorID(kTestMakerVendorID); }

    // The administrator's settings file holds the text under the program's
    // key path (nothing when the text is null).
    void Administrator(const ScopedHives& hives, const char* text)
    {
        std::ofstream file(hives.Machine(), std::ios::binary | std::ios::trunc);
        file << "[Software/Halvorn Software/Dunmar Rozo]\n";
        if (text)
            file << "ZUZI_MAKER_USB_VENDOR_ID=" << text << "\n";
    }
};
} // namespace

TEST(MakerVendorText, OneToFourHexadecimalDigitsNameAVendor)
{
    const struct
    {
        const wchar_t* text;
        int vendor;
    } cases[] = {
        {L"FFFE", 0xFFFE},       {L"fffe", 0xFFFE},       {L"0xFFFE", 0xFFFE},     {L"0XfFfE", 0xFFFE},
        {L" \tFFFE \r\n", 0xFFFE}, {L"fe", 0x00FE},         {L"0x0fe", 0x00FE},      {L"", -1},
        {L"   ", -1},            {L"0", -1},              {L"0x0000", -1},         {L"0x", -1},
        {L"1FFFE", -1},          {L"FF FE", -1},          {L"FFFG", -1},           {L"-1", -1},
        {L"x12", -1},            {L"0x0x12", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.vendor, GDeviceIDs::ParseUSBVendorID(c.text)) << std::wstring(c.text).size();
    EXPECT_EQ(GDeviceIDs::kNoVendorID, -1);
}

// The administrator's value wins over the support folder's; an empty one
// leaves the support folder's in force; the program's own settings name
// none, and then no vendor is the maker's.
TEST_F(MakerVendor, TheAdministratorsSettingComesBeforeTheSupportFolders)
{
    ScopedHives hives;
    const struct
    {
        const char* administrator;
        const char* support;
        int vendor;
    } cases[] = {
        {nullptr, nullptr, GDeviceIDs::kNoVendorID},
        {nullptr, "0xFFFE", 0xFFFE},
        {"", "FFFE", 0xFFFE},
        {"fffe", "", 0xFFFE},
        {"FFFE", "not a vendor", 0xFFFE},
        // The administrator's word stands, even when it names no vendor.
        {"not a vendor", "FFFE", GDeviceIDs::kNoVendorID},
        {nullptr, "12345", GDeviceIDs::kNoVendorID},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.administrator ? c.administrator : "(none)") + " / " +
                     (c.support ? c.support : "(none)"));
        Administrator(hives, c.administrator);
        if (c.support)
            SetSetting("ZUZI_MAKER_USB_VENDOR_ID", c.support);
        else
            GTextUtils::DiscardStringTables();
        EXPECT_EQ(c.vendor, GDeviceIDs::ReadMakerUSBVendorID());
        EXPECT_EQ(c.vendor, GDeviceIDs::GetMakerUSBVendorID());
        EXPECT_EQ(c.vendor != GDeviceIDs::kNoVendorID, GDeviceIDs::IsMakerUSBVendorID(0xFFFE));
        EXPECT_FALSE(GDeviceIDs::IsMakerUSBVendorID(GDeviceIDs::kNoVendorID));
    }
}

// Without a vendor id the diagnostic log says once that the maker's USB
// devices need the setting; with one it says nothing of it.
TEST_F(MakerVendor, WithoutAVendorTheLogSaysOnceWhatTheMakersDevicesNeed)
{
    ScopedHives hives;
    Administrator(hives, nullptr);
    TestFolder dir;
    std::filesystem::create_directories(dir.Path() / "Desktop");
    std::filesystem::create_directories(dir.Path() / "config");
    std::ofstream(dir.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (dir.Path() / "Desktop").string() << "\"\n";
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    const auto logText = [&]
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "Desktop"))
            text += TestFolder::ReadBytes(entry.path());
        return text;
    };
    ASSERT_FALSE(GUtils::OpenLogFile().empty());

    // A vendor id set: nothing to say.
    SetSetting("ZUZI_MAKER_USB_VENDOR_ID", "FFFE");
    GDeviceIDs::ReadMakerUSBVendorID();
    GDeviceIDs::LogMissingMakerUSBVendorID();
    // None: said once, however often the program asks.
    SetSetting("ZUZI_MAKER_USB_VENDOR_ID", "");
    GDeviceIDs::ReadMakerUSBVendorID();
    GDeviceIDs::LogMissingMakerUSBVendorID();
    GDeviceIDs::LogMissingMakerUSBVendorID();
    GUtils::CloseLogFile();
    const std::string text = logText();
    const std::string line = "The maker's USB devices (a Tarvik on USB, the spectrometers and the maker's other USB "
                             "interfaces) are not recognised: the setting ZUZI_MAKER_USB_VENDOR_ID is not set.";
    const std::size_t at = text.find(line);
    EXPECT_NE(std::string::npos, at) << text;
    EXPECT_EQ(std::string::npos, text.find("ZUZI_MAKER_USB_VENDOR_ID", at + line.size())) << text;
}

// Every match of the maker's devices takes the setting: with none, a
// device of any vendor is not the maker's Tarvik, and the USB driver kit has
// no match entry to register. (The HID spectrometers' search: the
// spectrometer tests.)
TEST_F(MakerVendor, TheControllerAndTheDriverKitMatchTheVendorSet)
{
    MakeBrain();
    ZIVABrain& controller = *Brain().GetDUDBrainPtr();
    for (const bool set : {true, false})
    {
        SCOPED_TRACE(set ? "set" : "none");
        GDeviceIDs::SetMakerUSBVendorID(set ? kTestMakerVendorID : GDeviceIDs::kNoVendorID);
        for (const int product : {1, 3, 7, 2, 4})
        {
            const GPortRef device(GPortRef::kUSB, L"1", L"1", kTestMakerVendorID, product);
            EXPECT_EQ(set, controller.DetermineSourceTypeFromPortRef(device) != 0) << product;
        }
        const GPortRef unknown(GPortRef::kUSB, L"1", L"1", GDeviceIDs::kNoVendorID, GDeviceIDs::kTarvikProductID);
        EXPECT_EQ(0, controller.DetermineSourceTypeFromPortRef(unknown));

        SimulatedUSBKit kit;
        ScopedUSBKit installed(kit);
        EXPECT_EQ(set, Jungo::SetUpKit());
        EXPECT_EQ(set ? std::vector<std::string>{"init " + std::to_string(kTestMakerVendorID) + " 1"}
                      : std::vector<std::string>{},
                  kit.Registrations());
        Jungo::ShutDownKit();
    }
}
