// The window of a page: a child of the main view covering its client area,
// hidden until its page is shown. The page owns this object; the window
// itself belongs to the view, so it may go first when the view closes.
// Painting the page and dispatching the mouse come with page drawing.
#pragma once

#include <QPointer>
#include <QWidget>

class GPage;

class CWinXPage
{
public:
    // The window inside the view, hidden, with a back-pointer to the page.
    CWinXPage(GPage* page, QWidget* view);
    // Closes and deletes the window when it still exists.
    ~CWinXPage();
    CWinXPage(const CWinXPage&) = delete;
    CWinXPage& operator=(const CWinXPage&) = delete;

    GPage* GetPage() const { return mPage; }
    QWidget* GetWindow() const { return mWindow.data(); }
    void Show();
    void Hide();
    bool IsShown() const { return mWindow && mWindow->isVisible(); }
    // Repaints the whole window, background included.
    void InvalidateAll();

private:
    GPage* mPage;
    QPointer<QWidget> mWindow;
};
