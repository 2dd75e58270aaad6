/*
 * Keeps one shared help window and steers it through its text browser. ShowPage is the way in: it
 * checks the program and the file, creates the viewer if sViewer is empty, and sets the browser's
 * source. The title and the state of Back and Forward follow from the browser's signals, so no
 * history is kept here.
 */
#include "CWinHelpViewer.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GTextUtils.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// The page that lists every topic, beside the others.
const char* const kHomePage = "HelpIntro.html";

QString Text(const wchar_t* key)
{
    return QString::fromStdWString(GTextUtils::GetStringByKey(key));
}
} // namespace

CWinHelpViewer::CWinHelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // Gone with its window; the next topic makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mBack = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), Text(L"ZUZI_HELP_BACK"));
    mForward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), Text(L"ZUZI_HELP_FORWARD"));
    mHome = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), Text(L"ZUZI_HELP_HOME"));
    mBack->setShortcut(QKeySequence::Back);
    mForward->setShortcut(QKeySequence::Forward);
    // There is no history at first; the browser's availability signals, connected below, switch
    // the two on and off from then on.
    mBack->setEnabled(false);
    mForward->setEnabled(false);
    layout->addWidget(bar);
    mBrowser = new QTextBrowser(this);
    // Links between help pages open here; anything else (a web address)
    // is not followed, so a page can start no program.
    mBrowser->setOpenLinks(true);
    mBrowser->setOpenExternalLinks(false);
    layout->addWidget(mBrowser);
    // The signal comes once the new page is loaded, so documentTitle is already that of the new
    // page.
    connect(mBrowser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(mBrowser->documentTitle()); });
    connect(mBrowser, &QTextBrowser::backwardAvailable, mBack, &QAction::setEnabled);
    connect(mBrowser, &QTextBrowser::forwardAvailable, mForward, &QAction::setEnabled);
    connect(mBack, &QAction::triggered, mBrowser, &QTextBrowser::backward);
    connect(mForward, &QAction::triggered, mBrowser, &QTextBrowser::forward);
    // Does not use the browser's own home(), which returns to the first page of the history and
    // not to the list of topics.
    connect(mHome, &QAction::triggered, this, [this] { ShowHome(); });
    resize(720, 600);
}

CWinHelpViewer* CWinHelpViewer::GetViewer()
{
    // The QPointer clears itself when the window is destroyed, so this gives null then and not a
    // dangling pointer.
    return sViewer.data();
}

std::wstring CWinHelpViewer::GetPagePath() const
{
    return mBrowser->source().toLocalFile().toStdWString();
}

void CWinHelpViewer::ShowHome()
{
    // Home is looked up beside the page shown: from "/help/de/Print.html" it is
    // "/help/de/HelpIntro.html", which keeps the reader in the same language folder. If that file
    // is missing, the current page stays.
    const QFileInfo shown(mBrowser->source().toLocalFile());
    const QFileInfo home(shown.dir().filePath(QString::fromLatin1(kHomePage)));
    if (home.isFile())
        mBrowser->setSource(QUrl::fromLocalFile(home.absoluteFilePath()));
}

bool CWinHelpViewer::ShowPage(const std::wstring& path)
{
    CWinTarn* app = CWinTarn::GetApp();
    const QString file = QString::fromStdWString(path);
    // All checks come before the viewer is made, so a refused call neither opens a window nor
    // changes the page of an open one.
    if (!app || !app->IsUIEnabled() || !QFileInfo(file).isFile())
        return false;
    if (!sViewer)
    {
        // Owned by the main window, so it closes with the program.
        sViewer = new CWinHelpViewer(app->GetMainFrame());
    }
    CWinHelpViewer* viewer = sViewer.data();
    viewer->mBrowser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    viewer->show();
    // The viewer may already be open behind other windows, where show() alone changes nothing.
    viewer->raise();
    viewer->activateWindow();
    return true;
}
