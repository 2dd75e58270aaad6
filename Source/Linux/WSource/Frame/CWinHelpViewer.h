// The program's own viewer of its HTML help: one window, kept while the
// program runs and reused for every topic, that shows a page of the help
// folder and follows its links, with Back and Forward through the pages
// seen and Home, the list of all topics. It stands where another platform
// has its help viewer, so help needs no web browser or desktop handler.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

class QAction;
class QTextBrowser;

class CWinHelpViewer : public QWidget
{
public:
    // Shows the page (a local HTML file) in the viewer, making the viewer
    // when there is none, and brings it to the front. False, showing
    // nothing, when the file is not there or the program runs without
    // user interface.
    static bool ShowPage(const std::wstring& path);
    // The viewer's window; null before a page was shown or once closed.
    static CWinHelpViewer* GetViewer();

    // The file of the page shown, empty before one is.
    std::wstring GetPagePath() const;
    QTextBrowser* GetBrowser() const { return mBrowser; }
    QAction* GetBackAction() const { return mBack; }
    QAction* GetForwardAction() const { return mForward; }
    QAction* GetHomeAction() const { return mHome; }

private:
    explicit CWinHelpViewer(QWidget* parent);
    // The list of all topics, in the folder of the page shown.
    void ShowHome();

    QTextBrowser* mBrowser = nullptr;
    QAction* mBack = nullptr;
    QAction* mForward = nullptr;
    QAction* mHome = nullptr;
    inline static QPointer<CWinHelpViewer> sViewer;
};
