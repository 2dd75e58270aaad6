// Help topics: the topic table, the page shown in the program's own help
// viewer, the page opened from the help folder of the interface language as
// a file address when the viewer cannot show it, and the box that names a
// page that cannot be found.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CWinHelpViewer.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ModalDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTextBrowser>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

class HelpTopics : public BrainFixture
{
protected:
    // The installed help folder of the language in use.
    static std::wstring HelpFolder() { return GUtils::OSGetExecutableFolder() + L"en-US/Support/Help/"; }

    ~HelpTopics() override
    {
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page the help viewer shows, empty without a viewer.
    static std::wstring ViewedPage()
    {
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        return viewer && viewer->isVisible() ? viewer->GetPagePath() : std::wstring();
    }

    // The addresses handed to the desktop's opener.
    std::vector<std::wstring> mOpened;
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};
};
} // namespace

TEST_F(HelpTopics, TopicsNameTheirPagesAndOpenThemAsFileAddresses)
{
    const struct
    {
        int topic;
        const wchar_t* page;
    } cases[] = {
        {0, L"HelpIntro.html"},     {2, L"XY-OptionsTab.html"},    {3, L"XY-OptionsTab.html"},
        {4, L"XY-OptionsTab.html"}, {26, L"CurveFitting.html"},    {156, L"CurveFitting.html"},
        {117, L"Zero.html"},        {120, L"ColumnOpts(XY).html"}, {131, L"1ConnectInterface.html"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(c.page, GHelp::GetTopicPageName(c.topic));
        mOpened.clear();
        GHelp::OSDisplayHTMLHelpPage(c.topic);
        ASSERT_EQ(1u, mOpened.size());
        // A file address, never a command line: the opener reads it back as
        // exactly the page's path.
        const QUrl url(QString::fromStdWString(mOpened[0]), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << Narrow(mOpened[0]);
        EXPECT_EQ(QStringLiteral("file"), url.scheme());
        EXPECT_EQ(HelpFolder() + c.page, url.toLocalFile().toStdWString());
    }
    EXPECT_EQ(L"HIDE-HELP-BUTTON", GHelp::GetTopicPageName(28));
    EXPECT_EQ(L"", GHelp::GetTopicPageName(-1));
    EXPECT_EQ(L"", GHelp::GetTopicPageName(GHelp::kTopicCount));
}

TEST_F(HelpTopics, EveryTopicButTheHiddenButtonShowsItsInstalledPageInTheViewer)
{
    ScopedMessageBoxLog boxes;
    for (int topic = 0; topic < GHelp::kTopicCount; ++topic)
    {
        if (topic == 28)
            continue;
        SCOPED_TRACE(topic);
        GHelp::OSDisplayHTMLHelpPage(topic);
        EXPECT_EQ(HelpFolder() + GHelp::GetTopicPageName(topic), ViewedPage());
        EXPECT_FALSE(CWinHelpViewer::GetViewer()->GetBrowser()->toPlainText().isEmpty());
    }
    // One viewer for every topic, and no desktop program was asked.
    EXPECT_TRUE(mOpened.empty());
    EXPECT_TRUE(boxes.Texts().empty());

    // The hidden button's marker names no page: the box says so.
    mOpened.clear();
    GHelp::OSDisplayHTMLHelpPage(28);
    EXPECT_TRUE(mOpened.empty());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(L"HIDE-HELP-BUTTON" + GTextUtils::GetStringByKey(L"ZUZI_NOT_FOUND"), boxes.Texts()[0]);
}

TEST_F(HelpTopics, TheViewerFollowsLinksBetweenHelpPages)
{
    ScopedUserInterface shown(true);
    GHelp::OSDisplayHTMLHelpPage(0);
    ASSERT_EQ(HelpFolder() + L"HelpIntro.html", ViewedPage());
    QTextBrowser* browser = CWinHelpViewer::GetViewer()->GetBrowser();
    // A link of the contents page, as a click on it gives it.
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("AddPage.html"))));
    EXPECT_EQ(HelpFolder() + L"AddPage.html", ViewedPage());
    EXPECT_FALSE(CWinHelpViewer::GetViewer()->windowTitle().isEmpty());
    EXPECT_TRUE(mOpened.empty());
}

TEST_F(HelpTopics, WithoutTheViewersPageTheHelpFolderPageGoesToTheDesktop)
{
    ScopedMessageBoxLog boxes;
    SetSetting("ZUZI_HELP_FILE_NAME_JQ", "Support/NoSuchHelpFile");
    GHelp::OSDisplayHTMLHelpPage(0);
    EXPECT_EQ(L"", ViewedPage());
    ASSERT_EQ(1u, mOpened.size());
    EXPECT_EQ(HelpFolder() + L"HelpIntro.html", QUrl(QString::fromStdWString(mOpened[0])).toLocalFile().toStdWString());
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(HelpTopics, APageMissingFromTheHelpFolderIsNamedInABox)
{
    SetSetting("ZUZI_HELP_FILE_NAME_JQ", "Support/NoSuchHelpFile");
    SetSetting("ZUZI_HELP_FOLDER_NAME", "Support/NoSuchHelp");
    SetSetting("ZUZI_NOT_FOUND", " is missing.");
    ScopedMessageBoxLog boxes;
    GHelp::OSDisplayHTMLHelpPage(117);
    EXPECT_TRUE(mOpened.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"Zero.html is missing."}, boxes.Texts());
}

TEST_F(HelpTopics, ATopicOutsideTheTableIsAnInternalError)
{
    for (int topic : {-1, GHelp::kTopicCount})
    {
        SCOPED_TRACE(topic);
        EXPECT_ASSERTION(GHelp::OSDisplayHTMLHelpPage(topic), "GHelp::OSDisplayHTMLHelpPage");
    }
    EXPECT_TRUE(mOpened.empty());
}
