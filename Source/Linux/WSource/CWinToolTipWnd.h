// The application's tooltip window: one small frameless window for the
// whole program that shows a text at a screen point and hides itself again
// after three seconds.
#pragma once

#include <QLabel>
#include <QTimer>

#include <string>

class CWinToolTipWnd : public QLabel
{
public:
    // How long a tooltip stays, milliseconds.
    static constexpr int kShowTimeMs = 3000;

    explicit CWinToolTipWnd(QWidget* parent = nullptr);

    // Sizes the window to the text, shows it with its top-left corner at the
    // screen point and starts the hiding timer anew.
    void SetToolTipText(const std::wstring& text, int x, int y);
    void HideToolTip();

private:
    QTimer mHideTimer;
};
