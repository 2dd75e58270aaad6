#include "CWinSmartPropertySheet.h"

#include "CWinMainFrame.h"
#include "CWinSmartDialog.h"
#include "CWinSmartPropertyPage.h"
#include "CWinTarn.h"
#include "CWinDialogTemplate.h"
#include "GTextUtils.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>

namespace
{
// The button row, in pixels: the platform's standard push button.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 7;
constexpr int kGap = 6;
// A page without a template of the program.
constexpr int kDefaultPageWidth = 340;
constexpr int kDefaultPageHeight = 220;
} // namespace

CWinSmartPropertySheet::CWinSmartPropertySheet(const std::wstring& caption, QWidget*, int firstPage)
    : QDialog(CWinTarn::GetApp() ? CWinTarn::GetApp()->GetMainFrame() : nullptr), mPages(new QTabWidget(this)),
      mFirstPage(firstPage)
{
    setWindowTitle(QString::fromStdWString(caption));
    // The id first, then the edits and the live readouts, as the sheet's
    // pages expect the heartbeat held from the start.
    CWinSmartDialog::BeginModalWindow(kSheetDialogID, true, &mLiveReadoutsPaused);
    const struct
    {
        int id;
        const char* text;
    } buttons[] = {{kIDOK, "OK"}, {kIDCancel, "Cancel"}};
    for (const auto& button : buttons)
    {
        auto* push = new QPushButton(QString::fromLatin1(button.text), this);
        CWinDialogTemplate::SetControlID(push, button.id);
        push->setObjectName(QString::number(button.id));
        push->setAutoDefault(true);
        if (button.id == kIDOK)
        {
            push->setDefault(true);
            connect(push, &QPushButton::clicked, this, [this] { OnOK(); });
        }
        else
            connect(push, &QPushButton::clicked, this, [this] { reject(); });
    }
    connect(mPages, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
}

CWinSmartPropertySheet::~CWinSmartPropertySheet()
{
    delete mHelpButton;
    mHelpButton = nullptr;
    CWinSmartDialog::EndModalWindow(mLiveReadoutsPaused);
}

void CWinSmartPropertySheet::AddPage(CWinSmartPropertyPage* page)
{
    if (!page)
        return;
    const QSignalBlocker quiet(mPages);
    mPages->addTab(page, page->windowTitle());
}

CWinSmartPropertyPage* CWinSmartPropertySheet::RemovePage(int index)
{
    CWinSmartPropertyPage* page = GetPage(index);
    if (!page)
        return nullptr;
    mOpenedPages.erase(std::remove(mOpenedPages.begin(), mOpenedPages.end(), page), mOpenedPages.end());
    const QSignalBlocker quiet(mPages);
    mPages->removeTab(index);
    // The page shown next is opened or activated as if newly chosen.
    if (index == mCurrent)
        mCurrent = -1;
    else if (index < mCurrent)
        --mCurrent;
    return page;
}

int CWinSmartPropertySheet::GetPageCount() const
{
    return mPages->count();
}

CWinSmartPropertyPage* CWinSmartPropertySheet::GetPage(int index) const
{
    return dynamic_cast<CWinSmartPropertyPage*>(mPages->widget(index));
}

CWinSmartPropertyPage* CWinSmartPropertySheet::GetActivePage() const
{
    return GetPage(mPages->currentIndex());
}

bool CWinSmartPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= mPages->count())
        return false;
    if (index == mPages->currentIndex())
    {
        PageChanged(index);
        return true;
    }
    mPages->setCurrentIndex(index);
    return mPages->currentIndex() == index;
}

void CWinSmartPropertySheet::PageChanged(int index)
{
    if (index == mCurrent)
        return;
    if (CWinSmartPropertyPage* left = GetPage(mCurrent); left && !left->OnKillActive())
    {
        const QSignalBlocker quiet(mPages);
        mPages->setCurrentIndex(mCurrent);
        return;
    }
    mCurrent = index;
    CWinSmartPropertyPage* shown = GetPage(index);
    if (!shown)
        return;
    if (std::find(mOpenedPages.begin(), mOpenedPages.end(), shown) == mOpenedPages.end())
        OpenPage(index);
    else
        shown->OnSetActive();
}

QPushButton* CWinSmartPropertySheet::GetButton(int controlID) const
{
    if (controlID == kHelpButtonID)
        return mHelpButton;
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (CWinDialogTemplate::GetControlID(button) == controlID)
            return button;
    return nullptr;
}

void CWinSmartPropertySheet::RemoveButton(int controlID)
{
    QPushButton* button = GetButton(controlID);
    if (button == mHelpButton)
        mHelpButton = nullptr;
    delete button;
}

void CWinSmartPropertySheet::LayOut()
{
    int pageWidth = 0;
    int pageHeight = 0;
    for (int i = 0; i < mPages->count(); ++i)
    {
        const QWidget* page = mPages->widget(i);
        const bool sized = page->width() > 0 && page->testAttribute(Qt::WA_Resized);
        pageWidth = std::max(pageWidth, sized ? page->width() : kDefaultPageWidth);
        pageHeight = std::max(pageHeight, sized ? page->height() : kDefaultPageHeight);
    }
    if (pageWidth == 0)
    {
        pageWidth = kDefaultPageWidth;
        pageHeight = kDefaultPageHeight;
    }
    const QSize tabs = mPages->sizeHint().expandedTo(QSize(pageWidth, pageHeight + mPages->tabBar()->sizeHint().height() + 4));
    // Room for the Help button 4 button widths from Cancel.
    const int width =
        std::max(std::max(tabs.width(), pageWidth + 4) + 2 * kMargin, 2 * kMargin + 5 * kButtonWidth + kGap);
    const int rowTop = kMargin + tabs.height() + kMargin;
    const int height = rowTop + kButtonHeight + kMargin;
    mPages->setGeometry(kMargin, kMargin, width - 2 * kMargin, tabs.height());

    // OK then Cancel, at the end of the row: the right in left-to-right
    // layout, the left in right-to-left layout.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int x = width - kMargin - kButtonWidth;
    for (int id : {kIDCancel, kIDOK})
    {
        if (QPushButton* button = GetButton(id))
        {
            button->setGeometry(rightToLeft ? width - x - kButtonWidth : x, rowTop, kButtonWidth, kButtonHeight);
            x -= kButtonWidth + kGap;
        }
    }
    resize(width, height);
}

void CWinSmartPropertySheet::LocalizeButtons()
{
    if (mHelpButton)
        return;
    const QString face = font().family();
    if (face.isEmpty())
    {
        mButtonFont = QFont(QStringLiteral("Arial"));
        mButtonFont.setPixelSize(14);
    }
    else
    {
        mButtonFont = QFont(face);
        if (font().pixelSize() > 0)
            mButtonFont.setPixelSize(font().pixelSize());
        else
            mButtonFont.setPointSizeF(font().pointSizeF());
    }

    if (QPushButton* ok = GetButton(kIDOK))
        ok->setText(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_DONE")));
    QRect help(96, height() - 55, 176 - 96, 23);
    if (QPushButton* cancel = GetButton(kIDCancel))
    {
        cancel->setText(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_CANCEL")));
        const QRect place = cancel->geometry();
        const int w = place.width();
        const int sheetLeft = mapToGlobal(QPoint(0, 0)).x();
        const int sheetRight = sheetLeft + width();
        const int cancelLeft = cancel->mapToGlobal(QPoint(0, 0)).x();
        // On the far side of the row from the sheet's nearer edge.
        const bool nearLeft = std::abs(sheetLeft - cancelLeft) < std::abs(sheetRight - cancelLeft);
        help = QRect(place.left() + (nearLeft ? 4 * w : -4 * w), place.top(), w, place.height());
    }
    mHelpButton = new QPushButton(this);
    CWinDialogTemplate::SetControlID(mHelpButton, kHelpButtonID);
    mHelpButton->setObjectName(QString::number(kHelpButtonID));
    mHelpButton->setFocusPolicy(Qt::StrongFocus);
    mHelpButton->setAutoDefault(false);
    mHelpButton->setText(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_HELP")));
    mHelpButton->setGeometry(help);
    mHelpButton->setFont(mButtonFont);
    mHelpButton->show();
    connect(mHelpButton, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void CWinSmartPropertySheet::OpenPage(int index)
{
    CWinSmartPropertyPage* page = GetPage(index);
    if (!page || std::find(mOpenedPages.begin(), mOpenedPages.end(), page) != mOpenedPages.end())
        return;
    mOpenedPages.push_back(page);
    page->OnInitDialog();
}

int CWinSmartPropertySheet::DoModal()
{
    LayOut();
    if (mFirstPage >= 0 && mFirstPage < mPages->count())
    {
        const QSignalBlocker quiet(mPages);
        mPages->setCurrentIndex(mFirstPage);
    }
    return exec();
}

void CWinSmartPropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PageChanged(mPages->currentIndex());
}

void CWinSmartPropertySheet::EndDialog(int code)
{
    // Queued: a page may ask while the sheet is still opening.
    QMetaObject::invokeMethod(this, [this, code] { done(code); }, Qt::QueuedConnection);
}

void CWinSmartPropertySheet::OnOK()
{
    if (CWinSmartPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return;
    for (CWinSmartPropertyPage* page : mOpenedPages)
        page->OnOK();
    done(kIDOK);
}

void CWinSmartPropertySheet::reject()
{
    done(kIDCancel);
}
