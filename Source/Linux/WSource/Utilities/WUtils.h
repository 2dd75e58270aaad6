// Small services of the window layer: dialog controls by dialog and control
// id, popup menus at a screen point, the installed fonts and the substitute
// Unicode font, text drawing, colour conversion, bitmaps and the sensor
// buttons' pictures, key translation, the system's last error, settings strings,
// the program's version, time conversions and device paths.
//
// The control functions share one rule: the dialog (any parent window) must
// be given (an internal error otherwise); a missing control does nothing,
// answers 0, false or -1 as its function says and leaves out-values alone,
// unless the function asserts the control. Changes made here send no
// notification (the controls' users listen to user signals only).
#pragma once

#include "CDC.h"
#include "GIntRect.h"
#include "PlatformRGB.h"
#include "PlatformRect.h"
#include "PlatformTime.h"
#include "Registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COwnerDrawMenu;
class GFontSpec;
class GXColor;
class QComboBox;
class QFont;
class QImage;
class QMenu;
class QPoint;
class QScrollBar;
class QString;
class QWidget;
struct PlatformDrawItem;
struct PlatformMeasureItem;

class WUtils
{
public:
    // --- Popup menus ---
    // The tracking flag: return the chosen command instead of running it.
    static constexpr int TPM_RETURNCMD = 0x0100;
    // Shows the menu at the screen point while the tracking flag is set (it
    // is clear again after, chosen or not). A chosen command runs through
    // the main frame unless the flags ask for it back. The chosen command,
    // 0 when the menu was dismissed. A null owner is the main frame; when
    // the owner is the frame's view, the view is told that the button went
    // up (the menu took that). The menu, the application brain, its main
    // window and its frame must exist (an internal error otherwise).
    static int TrackPopupMenu(QMenu* menu, int x, int y, int flags, QWidget* owner = nullptr);
    // A popup menu is open (the heartbeat waits meanwhile); also while a
    // menu of the menu bar is open.
    static bool IsTrackingPopupMenu() { return sTrackingPopupMenu; }
    static void SetTrackingPopupMenu(bool tracking) { sTrackingPopupMenu = tracking; }
    // A submenu entry: when the item identifier is a submenu on the list of
    // submenu labels, its width becomes its last label's width plus both
    // item margins, and true; else false, changing nothing.
    static bool MeasurePopupMenuItem(PlatformMeasureItem* measure);
    // Appends an owner-drawn item per string, with command IDs from firstID
    // on, checked when checks holds an equal string. A string holding the
    // marker text (ZUZI_FLOATING_MENU_SPECIAL_CHAR) opens a submenu: marker,
    // count N, marker, label; the next N strings go into it (N = 0: all the
    // rest), then the menu before it takes the strings again. A marker
    // string takes no command ID. The submenus made, which the caller keeps
    // as long as the menu is used.
    static std::vector<std::unique_ptr<COwnerDrawMenu>> AppendStringsToMenu(
        COwnerDrawMenu* menu, const std::vector<std::wstring>& strings, unsigned firstID,
        const std::vector<std::wstring>* checks);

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

    // The families of the installed scalable fonts, the bundled ones
    // included, sorted by code units; read once per process.
    static const std::vector<std::wstring>& GetInstalledFontNames();
    // Makes the fonts of the support folder's Fonts/ known to the
    // application; once, at start. False when none could be added.
    static bool RegisterBundledFonts();
    // The substitute font of characters that need a Unicode font: the
    // configured one when it is installed, else the configured second one
    // when that is, else the empty text.
    static std::wstring GetUnicodeFontFace();
    // The font of the spec for text shown on the device (a page window):
    // its family (the default font's when it names none), size in points and
    // styles.
    static QFont CreateFontFromSpec(QWidget* device, const GFontSpec& spec);
    // Tests fix the list (a sorted copy of names); nullptr gives the system's back.
    static void SetInstalledFontNamesForTesting(const std::vector<std::wstring>* names);

    // --- Text, fonts and bitmaps ---
    // Format flags of DrawTextW.
    enum : unsigned
    {
        DT_LEFT = 0x0000,
        DT_CENTER = 0x0001,
        DT_RIGHT = 0x0002,
        DT_VCENTER = 0x0004,
        DT_BOTTOM = 0x0008,
        DT_WORDBREAK = 0x0010,
        DT_SINGLELINE = 0x0020,
        DT_CALCRECT = 0x0400,
        DT_NOPREFIX = 0x0800
    };
    // Draws the text in the rectangle with the device context's selected
    // font and text colour through the drawing toolkit, so that characters
    // the font lacks come out as on the pages. DT_CALCRECT measures instead:
    // the rectangle's left and top with the laid-out text's width and height
    // (lines broken inside the rectangle's width). Else DT_WORDBREAK lays the
    // text out with line breaks from the top, else DT_SINGLELINE places it
    // by DT_CENTER or DT_RIGHT and DT_VCENTER or DT_BOTTOM; nothing fills
    // the background. No selected font, or none of those three flags, is an
    // internal error. mirrored: the text is drawn mirrored.
    static PlatformRect DrawTextW(CDC* dc, const std::wstring& text, const PlatformRect& rect, unsigned format,
                                  bool mirrored);
    // The high byte of each channel.
    static PlatformRGB GXColorToCOLORREF(const GXColor& color);
    // Each byte in both bytes of its channel, opaque, standard index 0.
    static GXColor COLORREFToGXColor(const PlatformRGB& color);
    // The device font for a GFontSpec (the default font at the preferences'
    // default size without one), sized for the device's output in device
    // units or else for the screen; null without a device context. Fonts
    // here are not turned: text at an angle is DrawRotatedText's work.
    static std::unique_ptr<CDC::Font> CreateFontFromSpec(CDC* dc, const GFontSpec* spec, bool deviceUnits,
                                                         double angle);
    // The scalable font families in the order the system lists them.
    static void FillFontComboBox(QComboBox* combo);
    // Adds the family to the names when it is a scalable font; always true
    // (the listing goes on).
    static bool EnumTrueTypeFamilyProc(const QString& family, std::vector<std::wstring>* names);
    // Some character lies above U+0100.
    static bool HasWideCharacters(const std::wstring& text);
    // The text in the selected font turned by the angle (degrees,
    // counter-clockwise) about its right-hand middle point, which lands on
    // (x, y - 1), in the colour.
    static void DrawRotatedText(CDC* dc, int x, int y, const std::wstring& text, const GXColor& color,
                                double angle);
    // A line with the device context's pen, its end point left out.
    static void DrawLine(CDC* dc, int x1, int y1, int x2, int y2);
    // Every other pixel of a vertical or horizontal line from the first point
    // to the second, both included, starting one further when the first
    // coordinate is odd and positive; any other line draws nothing.
    static void DrawDottedLine(CDC* dc, int x1, int y1, int x2, int y2, const PlatformRGB& color);
    // The bitmap's top-left width x height pixels at (x, y). A null bitmap
    // draws nothing.
    static void DrawBitmap(CDC* dc, const QImage& bitmap, int x, int y, int width, int height);
    // The bitmap's top-left source width x source height pixels stretched
    // into the rectangle at (x, y). A null bitmap draws nothing.
    static void StretchBitmap(CDC* dc, const QImage& bitmap, int x, int y, int width, int height, int sourceWidth,
                              int sourceHeight);
    // The whole bitmap stretched into the rectangle through its 24-bit
    // pixels. False, drawing nothing, for an empty rectangle or a bitmap
    // whose pixels cannot be read, so that the caller can draw otherwise.
    static bool StretchBitmapBits(CDC* dc, const QImage& bitmap, int x, int y, int width, int height);
    // The bitmap at (x, y) without its pixels of the transparent colour. The
    // device context's background is white and its text colour black after.
    static void DrawTransparentBitmap(CDC* dc, const QImage& bitmap, std::int16_t x, std::int16_t y,
                                      const PlatformRGB& transparent);
    // The same stretched into the rectangle; the colours stay.
    static void StretchTransparentBitmap(CDC* dc, const QImage& bitmap, std::int16_t x, std::int16_t y, int width,
                                         int height, const PlatformRGB& transparent);
    // The picture of a sensor by its catalogue ID name ("SENSOR_NULL" for
    // none): the program's own picture, else the one of the sensor pictures'
    // folder in the support folder, else the no-image picture; null when
    // even that is missing.
    static QImage LoadSensorPicture(const std::wstring& idName);
    // A sensor site button: raised, or sunken while pressed, the sensor's
    // picture inside and a menu marker in the bottom-right corner; the focus
    // rectangle only when the state is focus alone.
    static void DrawSensorPictureButton(const PlatformDrawItem& item, QWidget* button, const std::wstring& idName);
    // Fills the rectangle with the colour; the device context's brush stays.
    static void FillSolidRect(CDC* dc, const PlatformRect& rect, const PlatformRGB& color);
    // The device context of an owner-drawn control's paint: the control's
    // font selected, its ground as background colour and its text colour
    // (greyed while disabled).
    static void PrepareControlDC(QWidget* control, CDC* dc);
    // Tests read the justification setting again.
    static void ResetTextJustificationForTesting();

    // --- Dialog controls ---
    // The combo-or-list flag: true for a combo box, false for a list box.
    // The control of the dialog with the id; null when there is none.
    static QWidget* GetDlgItem(const QWidget* dialog, int id);
    // Asserts the control.
    static std::wstring GetWindowTextW(QWidget* dialog, int id);
    // The empty text when the control is missing; asserts the out-value.
    static void GetWindowTextW(QWidget* dialog, int id, std::wstring* text);
    // Sets the text only when it differs from the control's.
    static void SetWindowTextW(QWidget* dialog, int id, const std::wstring& text);
    static void SetWindowTextFromStringIndex(QWidget* dialog, int id, unsigned stringIndex);
    // Asserts the control.
    static bool IsButtonChecked(QWidget* dialog, int id);
    static void IsButtonChecked(QWidget* dialog, int id, bool* checked);
    static void SetButtonChecked(QWidget* dialog, int id, bool checked);
    // -1 clears the selection.
    static void SetCurSel(QWidget* dialog, int id, int index, bool isCombo);
    // The first entry equal to the text; without one the selection is cleared.
    static void SetCurSel(QWidget* dialog, int id, const std::wstring& text, bool isCombo);
    // The first entry equal to the text; without one the selection stays.
    static void SelectComboString(QComboBox* combo, const std::wstring& text);
    static void GetCurSel(QWidget* dialog, int id, int* index, bool isCombo);
    // -1 when the control is missing or nothing is selected.
    static int GetCurSel(QWidget* dialog, int id, bool isCombo);
    // Multiple-selection lists: exactly the given entries end up selected.
    static void SetMultipleSel(QWidget* dialog, int id, const std::vector<int>& indices);
    static void IsSelected(QWidget* dialog, int id, int index, bool* selected);
    static void SetSelected(QWidget* dialog, int id, int index, bool selected);
    static void GetSelCount(QWidget* dialog, int id, int* count);
    // Up to maximum selected indices in order; their count.
    static int GetSelItems(QWidget* dialog, int id, int maximum, int* indices);
    static void ResetContent(QWidget* dialog, int id, bool isCombo);
    static void AddString(QWidget* dialog, int id, const std::wstring& text, bool isCombo);
    // Fills the control (the separator entry shows as the separator line).
    // A combo box selects each entry equal to a non-empty selection text, then
    // a selection index of 0 or more (the index wins). A list box takes the
    // texts sanitised, and selects the entry equal to the selection text, else
    // the selection index (the text wins).
    static void AddStrings(QWidget* dialog, int id, const std::vector<std::wstring>& texts,
                           const std::wstring& selectionText, int selectionIndex, bool isCombo);
    // AddStrings with the string-table texts from first up to end (not included).
    static void AddStringRange(QWidget* dialog, int id, unsigned first, unsigned end,
                               const std::wstring& selectionText, int selectionIndex, bool isCombo);
    // Calculator list names written "L" and a subscript one to six become
    // "L1" to "L6" (the list boxes' font may lack the subscripts).
    static void SanitizeStringsForListBoxUsingBlacklist(std::vector<std::wstring>& texts);
    static void EnableWindow(QWidget* dialog, int id, bool enable);
    static void ShowWindow(QWidget* dialog, int id, bool show);
    static void SetFocus(QWidget* dialog, int id);
    // An edit control: all its text selected, the caret in view, the focus.
    static void SetFocusAndSel(QWidget* dialog, int id);
    // Asserts the control.
    static bool IsFocused(QWidget* dialog, int id);
    static void IsFocused(QWidget* dialog, int id, bool* focused);
    // Asserts the control.
    static bool IsEnabled(QWidget* dialog, int id);
    static void IsEnabled(QWidget* dialog, int id, bool* enabled);
    static void Invalidate(QWidget* dialog, int id);
    // Asserts the window.
    static GIntRect GetClientRect(QWidget* window);
    // On the screen; asserts the window.
    static GIntRect GetWindowRect(QWidget* window);
    // The control's rectangle on the screen; asserts the control.
    static GIntRect GetWindowRect(QWidget* dialog, int id);
    // Moves the window to (left, top) with the size of the rectangle.
    static void SetWindowRect(QWidget* window, int left, int top, int right, int bottom);
    static void SetScrollRange(QWidget* dialog, int id, int minimum, int maximum);
    // Scroll codes.
    enum : int
    {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
        kEndScroll = 8
    };
    // The scroll bar's position after the scroll code (clamped to its range,
    // the maximum itself included), set when it changed; returned.
    static int ComputeScrollPosition(int code, int position, QScrollBar* scrollBar);
    static bool HasDlgItem(const QWidget* window, int id);
    // Puts the control object in place of the dialog's item (its place, id,
    // text and visibility; the item goes). A rich edit then reports changes
    // and selection changes: the answer of its event-mask change, else 0.
    static long SubclassDialogItem(QWidget* dialog, int id, QWidget* control);
    // The primary screen is narrower or lower than the size (a screen
    // exactly that size is not), or the setting
    // ZUZI_LINUX_FORCE_SMALL_SCREEN is "yes" (read once per process).
    static bool IsScreenSmallerThan(int width, int height);
    // Tests read the setting again.
    static void ResetSmallScreenSettingForTesting();

    // --- System helpers ---
    // The point of the main frame's active view (its scrolled drawing
    // coordinates) on the screen; the point itself without a view.
    static QPoint ViewPointToScreen(int x, int y);
    // Writes the text whole into the user's settings store: 0 on success,
    // otherwise an error code.
    static long RegSetStringValue(Registry::Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
                                  const std::wstring& text);
    // A string of the program's version information ("ProductVersion",
    // "FileVersion", "ProductName", ...); empty for another file, another
    // key or when there is none.
    static std::wstring GetVersionInfoString(const std::wstring& filePath, const std::wstring& key);
    // Seconds since 1970 and the 100-nanosecond units since 1601 of file
    // times, in 64 bits both ways.
    static FILETIME TimeTToFileTime(std::int64_t seconds);
    static std::int64_t FileTimeToTimeT(const FILETIME& fileTime);
    // Calendar times in the time base of the seconds (no zone conversion).
    static SYSTEMTIME TimeTToSystemTime(std::int64_t seconds);
    static std::int64_t SystemTimeToTimeT(const SYSTEMTIME& systemTime);
    // The value truncated toward zero when it lies within
    // +-9,223,372,036,854,774,784 (bounds included); false, storing
    // nothing, otherwise and for NaN.
    static bool DoubleToTimeTChecked(double seconds, std::int64_t* result);
    // The same value; outside the range the nearer bound, 0 for NaN.
    static std::int64_t DoubleToTimeT(double seconds);
    // The device-namespace prefix \\.\ of device paths: added when the path
    // holds it nowhere; the first one removed.
    static std::wstring EnsureDevicePathPrefix(const std::wstring& path);
    static std::wstring RemoveDevicePathPrefix(const std::wstring& path);
    static std::wstring UTF8ToWide(const std::string& text);

    // --- Owner-drawn controls ---
    // Pen styles of the device context's lines.
    enum : int
    {
        PS_SOLID = 1,
        PS_DASH = 2,
        PS_DOT = 3,
        PS_DASHDOT = 4,
        PS_DASHDOTDOT = 5
    };
    // The pen style of a tick style: 2 dashed, 3 dotted, 4 dash-dot, 5
    // dash-dot-dot, anything else solid.
    static int TickStyleToPenStyle(int tickStyle);
    // The dotted focus frame just inside the rectangle, drawn by inverting
    // what lies under it.
    static void DrawFocusRect(CDC* dc, const PlatformRect& rect);
    // The program's own picture of the number (Bitmaps/<number>.png in the
    // support folder); null when there is none.
    static QImage LoadBitmap(int bitmapID);

private:
    inline static bool sTrackingPopupMenu = false;
};

// The width of the texts side by side with the gap between each two, in the
// device context's selected font; 0 for none.
int MeasureTextsWidth(CDC* dc, int gap, const std::vector<std::wstring>& texts);

