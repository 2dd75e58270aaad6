// The application's own tooltip: a small frameless popup with a black frame
// on a pale yellow ground that shows one line of text near a point of its
// reference window and hides itself again three seconds after the last text.
#pragma once

#include "CDC.h"

#include <QTimer>
#include <QWidget>

#include <string>

class CWinToolTipWnd : public QWidget
{
public:
    static constexpr int kHideTimerID = 256;
    // How long a tip stays, milliseconds.
    static constexpr int kShowTimeMs = 3000;
    // Tenths of a point.
    static constexpr int kFontPointSize = 89;

    CWinToolTipWnd();

    // Makes the popup over the reference window, whose client coordinates
    // the callers give; once. No reference window is an internal error.
    void Create(QWidget* reference);
    // Shows the text at (x, y) of the reference window, a little below the
    // point, sized to the text and two spaces, moved left or up to stay
    // inside the reference window, and (re)starts the three seconds. An
    // empty text changes nothing.
    void SetToolTipText(const std::wstring& text, int x, int y);
    void HideToolTip();
    // Any timer: the tip goes.
    void OnTimer(int timerID);

    std::wstring GetText() const { return mText; }
    int GetTipWidth() const { return mWidth; }
    int GetTipHeight() const { return mHeight; }
    QWidget* GetReferenceWindow() const { return mReference; }
    bool IsHideTimerRunning() const { return mHideTimer.isActive(); }
    // Milliseconds until the tip hides; -1 when it is not timed.
    int GetHideTimeRemaining() const { return mHideTimer.isActive() ? mHideTimer.remainingTime() : -1; }
    // The tip's font: Arial when it is installed, else the default font.
    CDC::Font GetTipFont() const { return mFont; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnPaint();
    void OnClose();

    QWidget* mReference = nullptr;
    std::wstring mText;
    int mWidth = 0;
    int mHeight = 0;
    CDC::Font mFont;
    QTimer mHideTimer;
};
