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

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// What a help page holds, read as XML: its heading, the text of each
// paragraph and list item (the link back to the contents left out), and the
// links it makes with their words.
struct SHelpPage
{
    QString error;
    QStringList headings;
    QStringList blocks;
    std::vector<std::pair<QString, QString>> links;
};

SHelpPage ReadHelpPage(const std::wstring& path)
{
    SHelpPage page;
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly))
    {
        page.error = QStringLiteral("cannot be opened");
        return page;
    }
    QXmlStreamReader xml(&file);
    QString block;
    QString heading;
    QString linkTarget;
    QString linkText;
    int blockDepth = 0;
    bool inHeading = false;
    bool blockIsBackLink = false;
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement())
        {
            const QStringView name = xml.name();
            if (name == u"h1")
                inHeading = true;
            else if (name == u"p" || name == u"li")
            {
                if (blockDepth++ == 0)
                {
                    block.clear();
                    blockIsBackLink = false;
                }
            }
            else if (name == u"a")
            {
                linkTarget = xml.attributes().value(QStringLiteral("href")).toString();
                linkText.clear();
            }
        }
        else if (xml.isCharacters())
        {
            if (inHeading)
                heading += xml.text();
            if (blockDepth > 0)
                block += xml.text();
            if (!linkTarget.isEmpty())
                linkText += xml.text();
        }
        else if (xml.isEndElement())
        {
            const QStringView name = xml.name();
            if (name == u"h1")
            {
                page.headings.push_back(heading.simplified());
                heading.clear();
                inHeading = false;
            }
            else if (name == u"a")
            {
                page.links.emplace_back(linkTarget, linkText.simplified());
                if (linkTarget == QStringLiteral("HelpIntro.html") && block.simplified() == linkText.simplified())
                    blockIsBackLink = true;
                linkTarget.clear();
            }
            else if ((name == u"p" || name == u"li") && --blockDepth == 0 && !blockIsBackLink &&
                     !block.simplified().isEmpty())
                page.blocks.push_back(block.simplified());
        }
    }
    if (xml.hasError())
        page.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return page;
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

// Back and Forward walk the pages seen, in the viewer's own tool bar, each
// enabled only when there is somewhere to go; Home shows the list of all
// topics.
TEST_F(HelpTopics, TheViewersBackForwardAndHomeWalkThePagesSeen)
{
    ScopedUserInterface shown(true);
    GHelp::OSDisplayHTMLHelpPage(117);
    CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
    ASSERT_NE(nullptr, viewer);
    QAction* back = viewer->GetBackAction();
    QAction* forward = viewer->GetForwardAction();
    QAction* home = viewer->GetHomeAction();
    ASSERT_TRUE(back && forward && home);
    // Buttons of the window, with their names.
    for (QAction* action : {back, forward, home})
        EXPECT_FALSE(action->associatedObjects().isEmpty()) << action->text().toStdString();
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_HELP_BACK"), back->text().toStdWString());
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    GHelp::OSDisplayHTMLHelpPage(31);
    ASSERT_EQ(HelpFolder() + L"AddPage.html", ViewedPage());
    QTextBrowser* browser = viewer->GetBrowser();
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("Page.html"))));
    ASSERT_EQ(HelpFolder() + L"Page.html", ViewedPage());
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    back->trigger();
    EXPECT_EQ(HelpFolder() + L"AddPage.html", ViewedPage());
    back->trigger();
    EXPECT_EQ(HelpFolder() + L"Zero.html", ViewedPage());
    EXPECT_FALSE(back->isEnabled()) << "the first page seen";
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(HelpFolder() + L"AddPage.html", ViewedPage());

    home->trigger();
    EXPECT_EQ(HelpFolder() + L"HelpIntro.html", ViewedPage());
    // With DUNMAR_RENDER_FOLDER set, the viewer goes there for a person to look at.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        viewer->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("help-viewer.png")));
    EXPECT_FALSE(forward->isEnabled()) << "a new page ends the way forward";
    back->trigger();
    EXPECT_EQ(HelpFolder() + L"AddPage.html", ViewedPage());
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

TEST_F(HelpTopics, EveryPageADialogOrMenuOpensIsWellFormedAndSaysHow)
{
    std::set<std::wstring> pages;
    for (int topic = 0; topic < GHelp::kTopicCount; ++topic)
        if (topic != 28)
            pages.insert(GHelp::GetTopicPageName(topic));
    for (const std::wstring& name : pages)
    {
        SCOPED_TRACE(Narrow(name));
        const SHelpPage page = ReadHelpPage(HelpFolder() + name);
        // Every page is reported, not only the first that fails.
        if (!page.error.isEmpty())
        {
            ADD_FAILURE() << page.error.toStdString();
            continue;
        }
        ASSERT_EQ(1, page.headings.size());
        EXPECT_FALSE(page.headings[0].isEmpty());
        // A real body: several paragraphs or steps, not a heading and a line.
        EXPECT_GE(page.blocks.size(), 4) << page.blocks.join(QStringLiteral(" | ")).toStdString();
        EXPECT_GE(page.blocks.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 30);
        // Every link leads to a page that is there.
        for (const auto& link : page.links)
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(HelpFolder()) + link.first))
                << link.first.toStdString();
    }
}

TEST_F(HelpTopics, TheContentsListEveryPageOnceUnderItsOwnTitle)
{
    const SHelpPage intro = ReadHelpPage(HelpFolder() + L"HelpIntro.html");
    ASSERT_TRUE(intro.error.isEmpty()) << intro.error.toStdString();
    // The index: the links of the contents' topic lists, counted by page and
    // by title; the lesson's links in the text above them are not entries.
    std::map<QString, int> byPage;
    std::map<QString, int> byTitle;
    QFile file(QString::fromStdWString(HelpFolder() + L"HelpIntro.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int listDepth = 0;
    bool inOrdered = false;
    QString target;
    QString words;
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"ol")
            inOrdered = true;
        else if (xml.isEndElement() && xml.name() == u"ol")
            inOrdered = false;
        else if (xml.isStartElement() && xml.name() == u"ul")
            ++listDepth;
        else if (xml.isEndElement() && xml.name() == u"ul")
            --listDepth;
        else if (xml.isStartElement() && xml.name() == u"a" && listDepth > 0 && !inOrdered)
        {
            target = xml.attributes().value(QStringLiteral("href")).toString();
            words.clear();
        }
        else if (xml.isCharacters() && !target.isEmpty())
            words += xml.text();
        else if (xml.isEndElement() && xml.name() == u"a" && !target.isEmpty())
        {
            ++byPage[target];
            ++byTitle[words.simplified()];
            target.clear();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const auto& [page, count] : byPage)
        EXPECT_EQ(1, count) << page.toStdString();
    for (const auto& [title, count] : byTitle)
        EXPECT_EQ(1, count) << title.toStdString();

    // Every page of the folder is an entry, and every entry is a page there.
    const QStringList files =
        QDir(QString::fromStdWString(HelpFolder())).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& name : files)
    {
        if (name != QStringLiteral("HelpIntro.html"))
        {
            EXPECT_EQ(1u, byPage.count(name)) << name.toStdString();
        }
    }
    for (const auto& entry : byPage)
        EXPECT_TRUE(files.contains(entry.first)) << entry.first.toStdString();
    // And so every page a dialog or menu opens is reachable from the contents.
    for (int topic = 1; topic < GHelp::kTopicCount; ++topic)
    {
        if (topic != 28 && GHelp::GetTopicPageName(topic) != L"HelpIntro.html")
        {
            EXPECT_EQ(1u, byPage.count(QString::fromStdWString(GHelp::GetTopicPageName(topic)))) << topic;
        }
    }
}
