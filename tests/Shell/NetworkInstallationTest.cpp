// The network-installation check: the local USB rules end it, the user's
// answer is kept, and the dialog stores it only when asked to.
#include "CWinDialogTemplate.h"
#include "CWinNetworkInstallationInfoDlg.h"
#include "GApplicationBrain.h"
#include "GDeviceIDs.h"
#include "ModalDialogs.h"
#include "Registry.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ScopedEnvironment.h"
#include "ScopedHives.h"
#include "TestFolder.h"
#include "WinNetworkInstallation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const wchar_t* const kValueName = L"ShowNetworkInstallationInfoAtStartup";

class NetworkInstallationTest : public ::testing::Test
{
protected:
    NetworkInstallationTest()
    {
        WinSetNetworkInstallationTracesForTesting(
            {mTraces.Wide("etc.rules"), mTraces.Wide("usr.rules"), mTraces.Wide("lib.rules")});
    }
    ~NetworkInstallationTest() override { WinSetNetworkInstallationTracesForTesting({}); }

    std::wstring Key() const { return GApplicationBrain::OSGetRegistryRoot() + L"Application"; }
    // The stored answer; "none" when there is none.
    std::wstring Stored() const
    {
        std::wstring text;
        return Registry::ReadString(Registry::kCurrentUser, Key(), kValueName, &text) ? text : L"none";
    }

    // Runs the check; when the dialog shows, the box is checked as asked and
    // OK pressed. True when the dialog showed.
    bool RunCheck(bool checkBox)
    {
        bool shown = false;
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, &answer,
                         [&]
                         {
                             auto* dialog =
                                 dynamic_cast<CWinNetworkInstallationInfoDlg*>(QApplication::activeModalWidget());
                             if (dialog == nullptr || !dialog->isVisible())
                                 return;
                             answer.stop();
                             shown = true;
                             auto* box = qobject_cast<QAbstractButton*>(
                                 dialog->GetDlgItem(CWinNetworkInstallationInfoDlg::kDoNotShowAgainID));
                             auto* ok = qobject_cast<QAbstractButton*>(
                                 dialog->GetDlgItem(CWinNetworkInstallationInfoDlg::kOKID));
                             ASSERT_NE(box, nullptr);
                             ASSERT_NE(ok, nullptr);
                             box->setChecked(checkBox);
                             ok->click();
                         });
        answer.start();
        WinShowNetworkInstallationInfo();
        return shown;
    }

    TestFolder mTraces;
    ScopedHives mHives;
};
} // namespace

TEST_F(NetworkInstallationTest, TheDialogShowsUntilTheUserAsksNotToSeeItAgain)
{
    ScopedUserInterface ui(true);
    const struct
    {
        const char* trace;  // a rule file present, or null
        const wchar_t* setting;  // the stored answer, or null
        bool checkBox;
        bool shown;
        const wchar_t* stored;
    } cases[] = {
        // No local installation, no answer: shown; a clear box stores nothing.
        {nullptr, nullptr, false, true, L"none"},
        // The box checked stores "0".
        {nullptr, nullptr, true, true, L"0"},
        // "0" is the only answer that ends the check.
        {nullptr, L"0", false, false, L"0"},
        {nullptr, L"1", false, true, L"1"},
        {nullptr, L"", false, true, L""},
        {nullptr, L"no", true, true, L"0"},
        // A rule file anywhere on the list: neither the answer nor the dialog.
        {"etc.rules", nullptr, false, false, L"none"},
        {"lib.rules", L"1", false, false, L"1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.trace ? c.trace : "no rule") << " / "
                                        << (c.setting ? std::string(c.setting, c.setting + std::wcslen(c.setting))
                                                      : std::string("no answer")));
        Registry::DeleteValue(Registry::kCurrentUser, Key(), kValueName);
        if (c.setting)
        {
            ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, Key(), kValueName, c.setting));
        }
        std::filesystem::remove_all(mTraces.Path());
        std::filesystem::create_directories(mTraces.Path());
        if (c.trace)
            TestFolder::WriteBytes(mTraces.Path() / c.trace, "");
        const int before = WinGetNetworkInstallationInfoRequests();
        EXPECT_EQ(RunCheck(c.checkBox), c.shown);
        EXPECT_EQ(WinGetNetworkInstallationInfoRequests(), before + 1);
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(NetworkInstallationTest, TheNextStartAfterTheAnswerShowsNothing)
{
    ScopedUserInterface ui(true);
    EXPECT_TRUE(RunCheck(false));
    EXPECT_TRUE(RunCheck(true));
    EXPECT_EQ(Stored(), L"0");
    EXPECT_FALSE(RunCheck(false));
}

TEST_F(NetworkInstallationTest, AnAnswerThatCannotBeStoredIsLoggedAndAskedAgain)
{
    // The log goes to a desktop folder of the test.
    TestFolder root;
    ScopedEnvironment environment;
    std::filesystem::create_directories(root.Path() / "Desktop");
    std::filesystem::create_directories(root.Path() / "config");
    std::ofstream(root.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << root.Narrow("Desktop") << "\"\n";
    environment.Set("XDG_CONFIG_HOME", root.Narrow("config"));
    const std::filesystem::path log = GTextUtils::ConvertWideToNarrow(GUtils::OpenLogFile());
    ASSERT_TRUE(GUtils::IsLogging());

    // The user's store is a folder: it can be neither read nor replaced.
    std::filesystem::create_directories(root.Path() / "store");
    Registry::SetHiveFile(Registry::kCurrentUser, root.Wide("store"));
    ScopedUserInterface ui(true);
    EXPECT_TRUE(RunCheck(true));
    GUtils::CloseLogFile();
    const std::string text = TestFolder::ReadBytes(log);
    EXPECT_NE(text.find("WinShowNetworkInstallationInfo"), std::string::npos) << text;
    EXPECT_NE(text.find("Failed to close the Registry"), std::string::npos) << text;
    EXPECT_TRUE(RunCheck(true));
}

TEST_F(NetworkInstallationTest, WithoutUserInterfaceNothingIsStored)
{
    ScopedUserInterface ui(false);
    WinShowNetworkInstallationInfo();
    EXPECT_EQ(Stored(), L"none");

    CWinNetworkInstallationInfoDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), CWinSmartDialog::kIDOK);
    EXPECT_TRUE(dialog.GetShowAgain());
}

TEST_F(NetworkInstallationTest, TheDialogFollowsItsTemplate)
{
    CWinNetworkInstallationInfoDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTemplateID(), 2992);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network Installation Info"));
    auto* box = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(2343));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isCheckable());
    EXPECT_TRUE(dialog.GetShowAgain());
    // Both notes name this edition by its product name, never another's.
    const std::wstring product = GTextUtils::GetStringByKey(L"ZUZI_JQ_APPLICATION_NAME");
    ASSERT_FALSE(product.empty());
    std::vector<std::wstring> notes;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            notes.push_back(label->text().toStdWString());
    ASSERT_EQ(2u, notes.size());
    for (const std::wstring& note : notes)
    {
        EXPECT_NE(std::wstring::npos, note.find(L" " + product + L" is ")) << note;
        EXPECT_EQ(std::wstring::npos, note.find(L"Dunmar Pro")) << note;
    }
    // Help does nothing and leaves the flag alone.
    dialog.OnHelp();
    EXPECT_TRUE(dialog.GetShowAgain());
}

TEST(NetworkInstallationRule, TheCheckLooksForTheRuleTheBuildWritesAndSetupInstalls)
{
    WinSetNetworkInstallationTracesForTesting({});
    const std::vector<std::wstring> traces = WinGetNetworkInstallationTraces();
    ASSERT_EQ(3u, traces.size());
    EXPECT_EQ(L"/etc/udev/rules.d/60-dunmar-rozo.rules", traces[0]);
    EXPECT_EQ(L"/usr/lib/udev/rules.d/60-dunmar-rozo.rules", traces[1]);
    EXPECT_EQ(L"/lib/udev/rules.d/60-dunmar-rozo.rules", traces[2]);

    // The rule the build wrote from the support folder's settings, which
    // name no maker's vendor id: it grants the other vendors' devices and
    // leaves the maker's out.
    const char* bin = std::getenv("DUNMAR_BIN_DIR");
    if (!bin)
        GTEST_SKIP() << "run outside ctest: the build folder is not known";
    const std::string text =
        TestFolder::ReadBytes(std::filesystem::path(bin).parent_path() / "udev" / "60-dunmar-rozo.rules");
    EXPECT_NE(std::string::npos, text.find("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"091e\", TAG+=\"uaccess\""))
        << text;
    EXPECT_NE(std::string::npos, text.find("# The maker's USB vendor id is not set (ZUZI_MAKER_USB_VENDOR_ID)"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("idVendor}==\"\"")) << text;
}

// scripts/setup writes the rule with the script the build uses, from the
// setting ZUZI_MAKER_USB_VENDOR_ID: the administrator's settings file
// first, then the support folder's UserSettings.txt. The maker's devices
// are granted by the vendor id set, as udev compares it (four lower-case
// digits), and left out without one; the script prints only where the rule
// is installed.
TEST(NetworkInstallationRule, SetupWritesTheMakersDevicesFromTheVendorIdSet)
{
    const char* source = std::getenv("DUNMAR_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "run outside ctest: the checkout is not known";
    if (std::system("cmake --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "cmake is not at hand";
    TestFolder folder;
    const struct
    {
        const char* administrator;
        const char* support;
        const char* vendor;
    } cases[] = {
        {nullptr, "FFFE", "fffe"},
        {"0xfffe", "not a vendor", "fffe"},
        {"", "0xFE", "00fe"},
        {nullptr, "", nullptr},
        {"not a vendor", "FFFE", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.administrator ? c.administrator : "(none)") + " / " + c.support);
        const std::filesystem::path ini = folder.Path() / "admin.ini";
        std::filesystem::remove(ini);
        if (c.administrator)
            std::ofstream(ini) << "; the administrator's\n[Other]\nZUZI_MAKER_USB_VENDOR_ID=0x1\n"
                               << "[ Software / Halvorn Software / Dunmar Rozo ]\nZUZI_MAKER_USB_VENDOR_ID = "
                               << c.administrator << "\n";
        const std::filesystem::path settings = folder.Path() / "UserSettings.txt";
        std::ofstream(settings) << "// settings\nZUZI_MAKER_USB_VENDOR_ID \"" << c.support << "\" // its id\n";
        const std::filesystem::path rule = folder.Path() / "rule";
        const std::filesystem::path printed = folder.Path() / "printed";
        const std::string command = "cmake -DDUNMAR_SOURCE_DIR='" + std::string(source) +
                                    "' -DDUNMAR_UDEV_RULE_OUT='" + rule.string() + "' -DDUNMAR_ADMIN_SETTINGS='" +
                                    ini.string() + "' -DDUNMAR_USER_SETTINGS='" + settings.string() + "' -P '" +
                                    source + "/scripts/udev/udev-rule.cmake' > '" + printed.string() +
                                    "' 2> /dev/null";
        ASSERT_EQ(0, std::system(command.c_str()));
        EXPECT_EQ("/etc/udev/rules.d/60-dunmar-rozo.rules\n", TestFolder::ReadBytes(printed));
        const std::string text = TestFolder::ReadBytes(rule);
        EXPECT_NE(std::string::npos, text.find("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"2457\", TAG+=\"uaccess\""))
            << text;
        if (c.vendor)
        {
            const std::string vendor = c.vendor;
            EXPECT_NE(std::string::npos,
                      text.find("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"" + vendor + "\", TAG+=\"uaccess\""))
                << text;
            EXPECT_NE(std::string::npos,
                      text.find("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + vendor + "\", TAG+=\"uaccess\""))
                << text;
            EXPECT_EQ(std::string::npos, text.find("0001")) << "another section's value";
        }
        else
        {
            EXPECT_NE(std::string::npos, text.find("its devices are left out")) << text;
            EXPECT_EQ(std::string::npos, text.find("hidraw\", ATTRS")) << text;
        }
    }
}
