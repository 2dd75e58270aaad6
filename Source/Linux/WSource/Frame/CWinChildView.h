// The main view: the window that hosts the current page and the main
// thread's clock. Every portable timer (GQZTTimer) is a timer of this view,
// kept in its process-wide timer registry. The main frame's active view owns
// the clipboard while the program works with it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class CWinDataBrowserDlg;
class CWinReplayWindowDlg;
class CWinSmartScrollBar;
class CWinVideoSyncWindowDlg;
class GQZTTimer;
class QListWidget;

class CWinChildView : public QWidget
{
public:
    // Registers the program's clipboard formats, kept for the program's
    // life (a failure is traced and start-up goes on), and lays the view out
    // (OnCreate).
    explicit CWinChildView(QWidget* parent = nullptr);
    // Deletes the floating windows the view made.
    ~CWinChildView() override;

    // Lays the view out right to left when ZUZI_RTL_LAYOUT_FOR_PAGE is
    // exactly "true", otherwise left to right.
    void OnCreate();
    // Makes the data browser, the replay window and the movie-synchronisation
    // window (hidden) and starts the heartbeat; once, before the frame shows.
    void OnInitialUpdate();
    // The first call (the first paint, through the event queue) creates the
    // application brain; later ones paint the margins around the current
    // page's window in the margin colour.
    void OnDraw(QPainter* painter);
    // The palette's mid colour: a grey desk, neither the page's white nor
    // black.
    QColor GetMarginColor() const;
    // The next draw is the program's first (it makes the brain). Tests
    // start the view's life anew: the network warning is read again too.
    static bool IsFirstDrawPending() { return sFirstDraw; }
    static void ResetFirstDraw(bool pending)
    {
        sFirstDraw = pending;
        sNetworkWarningRead = false;
    }

    // Where the current page's window lies inside the view, in pixels; (0, 0)
    // without a brain, a current page or its window.
    std::pair<int, int> GetPageWindowOffset() const;

    // A tooltip to show at the point, in the main frame's client
    // coordinates, once the mouse rests 500 ms: the same text again changes
    // nothing; an empty text hides the tooltip.
    void RequestToolTip(const std::wstring& text, int x, int y);
    static std::wstring GetDeferredToolTipText() { return sToolTipText; }

    // Sets the text as the clipboard's data of that format (the Unicode-text
    // format, 13, or a registered one) and closes the clipboard, which this
    // view must have opened. The result is that of closing.
    bool SetClipboardText(const std::wstring& text, unsigned format);
    // The same for an 8-bit text: under a registered format its bytes up to
    // the first zero and a zero, as other programs read such data; as
    // Unicode text it is read as UTF-8.
    bool SetClipboardText(const std::string& text, unsigned format);

    // Ends local edits and places every page's window centred in the view
    // at its page's proportions (whole pixels, truncated); an empty fit
    // moves nothing. The current page's objects then redraw at the new size.
    void ResizePageRect();
    // Prints the document's pages (all, or the range chosen in the print
    // dialog when it is shown), then marks every object of the current page
    // stale.
    void Print(bool showPrintDialog);
    // The pages offered and chosen for a print; sheets run from fromPage to
    // toPage.
    struct SPrintInfo
    {
        int minPage = 1;
        int maxPage = 1;
        int fromPage = 1;
        int toPage = 1;
        bool direct = false;
    };
    void OnPreparePrinting(SPrintInfo& info);
    // One sheet: page pageNumber (from 1) of the document with its footer.
    void OnPrint(QPainter* painter, int pageNumber);
    // The show-dialog flag of the last print.
    inline static bool sPrintWithDialog = true;
    // While the frame's print command runs, screen drawing does nothing.
    inline static bool sSuppressScreenDraw = false;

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
    // The floating replay and movie-synchronisation windows, made with the
    // data browser.
    inline static CWinReplayWindowDlg* sReplayWindow = nullptr;
    inline static CWinVideoSyncWindowDlg* sVideoSyncWindow = nullptr;
    // The hidden lists a screen reader reads: the page's objects (1001,
    // several selectable) and the sensors (1002); made on the first draw.
    inline static QPointer<QListWidget> sPageObjectsList;
    inline static QPointer<QListWidget> sSensorsList;
    // The scroll bar whose arrow or track is held down; timer 100 repeats it.
    inline static CWinSmartScrollBar* sScrollRepeatTarget = nullptr;
    static void SetScrollRepeatTarget(CWinSmartScrollBar* target) { sScrollRepeatTarget = target; }

    // --- Timer registry ---
    // The portable timers running on the view, in start order.
    static std::vector<std::pair<GQZTTimer*, int>> sTimerRegistry;
    static void AddTimer(GQZTTimer* timer, int timerID);
    // Kills the timer of that id and forgets every entry with it.
    static void RemoveTimer(int timerID);
    // Kills every registered timer and empties the registry: no portable
    // timer fires again.
    static void KillAllTimers();

    // Timer dispatch, nothing without an application brain. The heartbeat
    // (500) polls for devices and delivers the queued portable messages
    // while no dialog (but the sensor confirmation, 3019), box or popup menu
    // is open; 100 repeats the held scroll bar; 400 shows the deferred
    // tooltip; any other id reaches its registered portable timer.
    static void OnTimer(int timerID);
    // The first forced device poll has been made; tests start anew.
    static void ResetFirstPoll() { sFirstPollDone = false; }

    // The view's operating-system timers (main thread): a timer of an id that
    // runs already is restarted with the new period.
    static void SetTimer(int timerID, int intervalMs);
    static void KillTimer(int timerID);
    static bool IsTimerRunning(int timerID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void FirstDraw();
    static void Heartbeat();
    static void ShowDeferredToolTip();

    bool mMadeFloatingWindows = false;
    inline static bool sFirstDraw = true;
    inline static bool sFirstPollDone = false;
    inline static bool sNetworkWarningRead = false;
    inline static std::wstring sToolTipText;
    inline static int sToolTipX = 0;
    inline static int sToolTipY = 0;
    inline static unsigned sGUIObjectsFormat = 0;
    inline static unsigned sDataWorldFormat = 0;

public:
    // Set when a device family was left out because the system still
    // installs devices: the next heartbeat polls for devices again.
    static bool IsDevicePollPending() { return sDevicePollPending; }
    static void SetDevicePollPending(bool pending) { sDevicePollPending = pending; }

private:
    static inline bool sDevicePollPending = false;
};
