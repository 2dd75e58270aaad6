#include "CWinCustomMessageDlg.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GTextUtils.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <climits>

// The box does not pause live readouts: a question raised while they run
// (a collection prompt, a sensor change) must not stop them behind the
// caller's back, so it is made with the no-pause flag.
CWinCustomMessageDlg::CWinCustomMessageDlg(QWidget* parent) : CWinSmartDialog(kTemplateID, parent, true)
{
    // No close box, as on the platform's template.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (int i = 0; i < 3; ++i)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(kFirstButtonID + i)))
        {
            connect(button, &QAbstractButton::clicked, this, [this, i] { done(i); });
            // Enter is handled here (the focused button); no button is
            // marked as the default one.
            if (auto* push = qobject_cast<QPushButton*>(button))
            {
                push->setAutoDefault(false);
                push->setDefault(false);
            }
        }
}

CWinCustomMessageDlg::~CWinCustomMessageDlg() = default;

void CWinCustomMessageDlg::SetButtonTexts(const std::vector<std::wstring>& texts)
{
    for (size_t i = 0; i < 3; ++i)
        mButtonTexts[i] = i < texts.size() ? texts[i] : std::wstring();
}

GIntRect CWinCustomMessageDlg::GetReferenceArea()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (frame && frame->isMinimized())
    {
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
        return GIntRect(20, 20, 20 + available.width() / 2, 20 + available.height() / 2);
    }
    if (CWinChildView* view = frame ? frame->GetActiveView() : nullptr)
    {
        const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
        return GIntRect(topLeft.x(), topLeft.y(), topLeft.x() + view->width(), topLeft.y() + view->height());
    }
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    return GIntRect(whole.left(), whole.top(), whole.left() + whole.width(), whole.top() + whole.height());
}

bool CWinCustomMessageDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    setWindowTitle(QString::fromStdWString(mTitle));
    auto* message = qobject_cast<QLabel*>(GetDlgItem(kMessageID));
    if (!message)
        return true;

    mMessageFont = font();
    message->setFont(mMessageFont);
    // Measured with the box's own font: no view is needed, so a box raised
    // at start-up or shutdown lays out as any other.
    const int lineHeight = QFontMetrics(mMessageFont).height();
    const GIntRect reference = GetReferenceArea();

    message->setText(QString::fromStdWString(mMessage));
    QWidget* buttons[3];
    for (int i = 0; i < 3; ++i)
    {
        buttons[i] = GetDlgItem(kFirstButtonID + i);
        if (auto* button = qobject_cast<QAbstractButton*>(buttons[i]))
        {
            if (!mButtonTexts[i].empty())
                button->setText(QString::fromStdWString(mButtonTexts[i]));
            else
                button->hide();
        }
    }

    const int s = kSpacing;
    int count = 0;
    long long buttonsWidth = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (buttons[i])
            buttons[i]->setFont(mMessageFont);
        if (buttons[i] && !mButtonTexts[i].empty())
        {
            ++count;
            buttonsWidth += buttons[i]->width();
        }
    }

    const GIntRect limit(0, 0, reference.right - 200, reference.bottom - 200);
    GIntRect text = GTextUtils::CalculateMessageTextRect(mMessage + L"\n", limit, lineHeight, 450);
    const long long least = buttonsWidth + 4LL * s;
    if (static_cast<long long>(text.right) - text.left <= least)
        text.right = static_cast<int>(std::min<long long>(text.left + least, INT_MAX));

    QWidget* first = buttons[0];
    if (!first)
        return true;
    const int textWidth = text.right - text.left;
    const int textHeight = text.bottom - text.top;
    message->setGeometry(s, s, textWidth, textHeight);
    const int w = first->width();
    const int h = first->height();
    const int rowTop = textHeight + 2 * s;
    const int clientWidth = textWidth + 2 * s;
    const int contentHeight = textHeight + h + 4 * s;
    const int x0 = std::max(0, (clientWidth - w * count - (count + 1) * s) / 2);
    for (int i = 0; i < 3; ++i)
        if (buttons[i])
            buttons[i]->setGeometry(x0 + (i + 1) * s + i * w, rowTop, w, h);
    // The window's frame and caption lie outside its client area here, so
    // the client is the content itself.
    setFixedSize(clientWidth, contentHeight);
    first->setFocus(Qt::OtherFocusReason);
    return true;
}

int CWinCustomMessageDlg::LastVisibleAnswer() const
{
    for (int i = 2; i >= 0; --i)
        if (!mButtonTexts[i].empty())
            return i;
    return kIDCancel;
}

int CWinCustomMessageDlg::OnCloseWithoutUI()
{
    // The framework's OK, which is the second button's answer: the callers
    // put the choice that changes nothing there. A box without a second
    // button answers its first one rather than a button it does not have.
    done(!mButtonTexts[1].empty() || mButtonTexts[0].empty() ? kIDOK : 0);
    return 0;
}

void CWinCustomMessageDlg::reject()
{
    // The framework's Cancel would read as the third button's answer.
    mClosedWithoutChoice = true;
    done(LastVisibleAnswer());
}

void CWinCustomMessageDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        // Enter presses the focused button (the first one unless the user
        // moved on); with no button to press it is the framework's OK.
        // The dialog's focus widget, not hasFocus(): it is known also while
        // the window is not the active one.
        QAbstractButton* pressed = nullptr;
        for (int i = 0; i < 3; ++i)
            if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(kFirstButtonID + i));
                button && !mButtonTexts[i].empty() && (!pressed || button == focusWidget()))
                pressed = button;
        if (pressed)
            pressed->click();
        else
            done(kIDOK);
        return;
    }
    CWinSmartDialog::keyPressEvent(event);
}
