#include "CWinHelpViewer.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CWinHelpViewer::CWinHelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // Gone with its window; the next topic makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mBrowser = new QTextBrowser(this);
    // Links between help pages open here; anything else (a web address)
    // is not followed, so a page can start no program.
    mBrowser->setOpenLinks(true);
    mBrowser->setOpenExternalLinks(false);
    layout->addWidget(mBrowser);
    connect(mBrowser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(mBrowser->documentTitle()); });
    resize(720, 600);
}

CWinHelpViewer* CWinHelpViewer::GetViewer()
{
    return sViewer.data();
}

std::wstring CWinHelpViewer::GetPagePath() const
{
    return mBrowser->source().toLocalFile().toStdWString();
}

bool CWinHelpViewer::ShowPage(const std::wstring& path)
{
    CWinTarn* app = CWinTarn::GetApp();
    const QString file = QString::fromStdWString(path);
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
    viewer->raise();
    viewer->activateWindow();
    return true;
}
