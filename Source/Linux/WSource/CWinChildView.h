// The main view: the window that hosts the current page and the main
// thread's clock. Every portable timer (GQZTTimer) is a timer of this view,
// kept in its process-wide timer registry. The main frame's active view owns
// the clipboard while the program works with it.
#pragma once

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class CWinDataBrowserDlg;
class GQZTTimer;

class CWinChildView : public QWidget
{
public:
    // Registers the program's clipboard formats, kept for the program's life.
    explicit CWinChildView(QWidget* parent = nullptr);

    // Sets the text as the clipboard's data of that format (the Unicode-text
    // format, 13, or a registered one) and closes the clipboard, which this
    // view must have opened. The result is that of closing.
    bool SetClipboardText(const std::wstring& text, unsigned format);

    // Recomputes the page rectangle from the view's client size and resizes
    // the current page.
    void ResizePageRect();
    // Prints the current page, with or without the print dialog, then marks
    // every object of the current page stale. The print command itself
    // comes with the window layer's printing.
    void Print(bool showPrintDialog);
    // The show-dialog flag of the last print.
    inline static bool sPrintWithDialog = true;

    // The formats of page objects and of the data world's data objects; 0
    // until the first view has been made.
    static unsigned GetGUIObjectsClipboardFormat() { return sGUIObjectsFormat; }
    static unsigned GetDataWorldClipboardFormat() { return sDataWorldFormat; }

    // The view's own timer ids; portable timers use ids from 4096 on.
    enum
    {
        kHeartbeatTimerID = 500,
        kScrollRepeatTimerID = 100,
        kTimerID400 = 400
    };

    // The floating data browser, made once when the view starts; null until
    // then. Not owned by the portable data browser, which binds to it.
    static CWinDataBrowserDlg* sDataBrowser;

    // --- Timer registry ---
    // The portable timers running on the view, in start order.
    static std::vector<std::pair<GQZTTimer*, int>> sTimerRegistry;
    static void AddTimer(GQZTTimer* timer, int timerID);
    // Kills the timer of that id and forgets every entry with it.
    static void RemoveTimer(int timerID);
    // Kills every registered timer and empties the registry: no portable
    // timer fires again.
    static void KillAllTimers();

    // Timer dispatch: a registered id reaches its portable timer while the
    // application brain exists; other ids are ignored.
    static void OnTimer(int timerID);

    // The view's operating-system timers (main thread): a timer of an id that
    // runs already is restarted with the new period.
    static void SetTimer(int timerID, int intervalMs);
    static void KillTimer(int timerID);

private:
    inline static unsigned sGUIObjectsFormat = 0;
    inline static unsigned sDataWorldFormat = 0;
};
