// Small services of the window layer: popup menus at a screen point and the
// system's text for the last error.
#pragma once

class QMenu;

class WUtils
{
public:
    // Shows the menu at the screen point and runs the chosen command through
    // the main frame. The command ID chosen, 0 when the menu was dismissed.
    // flags: kept for the callers' sake; the menu always opens at the point.
    static int TrackPopupMenu(QMenu* menu, int x, int y, int flags);
    // A message box with the system's text for the last error (errno).
    static void ShowLastErrorMessage();
};
