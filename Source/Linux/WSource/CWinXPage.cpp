/*
 * Wraps a page's child widget. The guarded pointer turns null when the view deletes the widget
 * first, and every operation here then does nothing.
 */
#include "CWinXPage.h"

CWinXPage::CWinXPage(GPage* page, QWidget* view) : mPage(page), mWindow(new QWidget(view))
{
    mWindow->setObjectName(QStringLiteral("QZT_XPlatfromWindow"));
    mWindow->setGeometry(view->rect());
    mWindow->hide();
}

CWinXPage::~CWinXPage()
{
    delete mWindow.data();
}

void CWinXPage::Show()
{
    if (mWindow)
        mWindow->show();
}

void CWinXPage::Hide()
{
    if (mWindow)
        mWindow->hide();
}

void CWinXPage::InvalidateAll()
{
    if (mWindow)
        mWindow->update();
}
