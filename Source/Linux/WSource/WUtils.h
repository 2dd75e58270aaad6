// Small services of the window layer: popup menus at a screen point, the
// system's text for the last error, the installed fonts and the substitute
// Unicode font.
#pragma once

#include <string>
#include <vector>

class GFontSpec;
class QFont;
class QMenu;
class QWidget;

class WUtils
{
public:
    // Shows the menu at the screen point and runs the chosen command through
    // the main frame. The command ID chosen, 0 when the menu was dismissed.
    // flags: kept for the callers' sake; the menu always opens at the point.
    static int TrackPopupMenu(QMenu* menu, int x, int y, int flags);
    // A popup menu is open (the heartbeat waits meanwhile).
    static bool IsTrackingPopupMenu() { return sTrackingPopupMenu; }
    static void SetTrackingPopupMenu(bool tracking) { sTrackingPopupMenu = tracking; }
    // The portable key code of a virtual key (only its low byte counts):
    // Backspace 5, Tab 8, Return 7, Escape 6, Space 13, Page Up 9, Page Down
    // 10, Left 1, Up 3, Right 2, Down 4; 0 for any other.
    static int TranslateVirtualKey(unsigned virtualKey);
    // The portable key code of a typed character, by its whole code: only
    // Backspace, Tab, Return, Escape and Space have one, so no character
    // ("!", "%", a letter above U+00FF) reaches a page as a navigation key.
    static int TranslateCharacter(char32_t character);
    // The virtual key of a Qt key, 0 for keys without one.
    static unsigned VirtualKeyFromQtKey(int qtKey);
    // A message box with the system's text for the last error (errno).
    static void ShowLastErrorMessage();

    // The families of the installed fonts, the bundled ones included, sorted;
    // read once per process.
    static const std::vector<std::wstring>& GetInstalledFontNames();
    // Makes the fonts of the support folder's Fonts/ known to the
    // application; once, at start. False when none could be added.
    static bool RegisterBundledFonts();
    // The substitute font of characters that need a Unicode font: the
    // configured one when it is installed, else the configured second one.
    static std::wstring GetUnicodeFontFace();
    // The font of the spec for text shown on the device (a page window):
    // its family (the default font's when it names none), size in points and
    // styles.
    static QFont CreateFontFromSpec(QWidget* device, const GFontSpec& spec);
    // Tests fix the list (a sorted copy of names); nullptr gives the system's back.
    static void SetInstalledFontNamesForTesting(const std::vector<std::wstring>* names);

private:
    inline static bool sTrackingPopupMenu = false;
};
