// An icon push button of the data browser window that shows its tip
// through that window whenever the mouse comes to a new point over it.
#pragma once

#include "CButton.h"

class CWinSmartIconButton : public CButton
{
public:
    explicit CWinSmartIconButton(QWidget* parent = nullptr);

    // A point (button client coordinates) other than the last one shows the
    // tip text at that point of the data browser window, which must exist
    // (an internal error otherwise).
    void OnMouseMove(unsigned keyFlags, int x, int y);

    // The string-table index of the tip text; the data browser stores it.
    int mToolTipStringIndex = 0;
    int GetLastMouseX() const { return mLastMouseX; }
    int GetLastMouseY() const { return mLastMouseY; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int mLastMouseX = -1;
    int mLastMouseY = -1;
};
