// A static text that shows a file-system path shortened to its width (middle
// folders give way to "...") and the whole path as its tooltip.
#pragma once

#include "PlatformRect.h"

#include <QLabel>

#include <string>

class CDC;

class CWinSmartStaticPath : public QLabel
{
public:
    explicit CWinSmartStaticPath(QWidget* parent = nullptr);

    // Fills the rectangle with the device context's background colour and
    // draws the path shortened to the rectangle's width.
    void DrawItem(CDC* dc, const PlatformRect& item);

    // The path as it fits the width in the device context's selected font:
    // whole when it fits; else the leading folders that fit, "..." and the
    // name; else "..." and as much of the name as fits.
    static std::wstring CompactPath(CDC* dc, const std::wstring& path, int width);

    // The tip of the control: the whole path, however long.
    std::wstring GetToolTipText() const { return text().toStdWString(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
