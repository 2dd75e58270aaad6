// A static text that draws its text itself through the application's text
// drawing, so that characters the control's font lacks come out as on the
// pages: left, centred or right, vertically centred on one line.
#pragma once

#include "PlatformRect.h"

#include <QLabel>

class CDC;

class CWinSmartStatic : public QLabel
{
public:
    explicit CWinSmartStatic(QWidget* parent = nullptr);

    // 0 left (the default), 1 centred, 2 right; any other value left. The
    // owning dialog sets it before the control takes its item's place.
    void SetAlignment(int alignment);
    int GetAlignment() const { return mAlignment; }

    // Fills the rectangle with the device context's background colour and
    // draws the control's text in its selected font and text colour.
    void DrawItem(CDC* dc, const PlatformRect& item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mAlignment = 0;
};
