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

    // The rule the build wrote gives the user at the computer the devices of
    // the maker's vendor id, as udev writes it: four lower-case digits.
    const char* bin = std::getenv("DUNMAR_BIN_DIR");
    if (!bin)
        GTEST_SKIP() << "run outside ctest: the build folder is not known";
    const std::string text =
        TestFolder::ReadBytes(std::filesystem::path(bin).parent_path() / "udev" / "60-dunmar-rozo.rules");
    char vendor[8] = {};
    std::snprintf(vendor, sizeof vendor, "%04x", static_cast<unsigned>(GDeviceIDs::kMakerUSBVendorID));
    const std::string line =
        std::string("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"") + vendor + "\", TAG+=\"uaccess\"";
    EXPECT_NE(std::string::npos, text.find(line)) << text;
}
