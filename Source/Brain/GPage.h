// A page of the document (type 69): a rectangle of page space, in inches, on
// which page objects lie in display order. The page's children are its page
// objects; the first is at the back, the last at the front.
//
// This class holds the page's settings, shows and hides it, and writes and
// reads its section of the document file. Its messages, queries, drawing,
// the mouse, arrangement, the clipboard and its window are the page's other
// topics; those not built yet answer as their callers need (noted there).
#pragma once

#include "GIntRect.h"
#include "GQZTTimer.h"
#include "GRealPoint.h"
#include "GRealRect.h"
#include "GStdObject.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "GXDrawingContextClient.h"
#include "GXMouseEvent.h"
#include "GXMouseResponder.h"
#include "SPageSettings.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CWinXOffscreenBitmap;
class CWinXPage;
class GUIObject;

class GPage : public GStdObject, public GXMouseResponder, public GXDrawingContextClient
{
public:
    // A page of the parent (normally the document), with the default
    // settings and the usable screen rectangle as its bounds; not shown. The
    // caller inserts it.
    explicit GPage(GStdObject* parent);
    // Releases the window first; the page objects go with the children.
    ~GPage() override;

    const char* GetClassName() const override { return "GPage"; }

    // --- Settings ---
    // Title and information empty (the ZUZI_BLANK text), standard colours 29
    // (page) and 30 (lines), graph paper off, spacing 0.25, page number 0.
    static SPageSettings MakeDefaultPageSettings();
    // The page's settings, page number 0.
    SPageSettings GetPageSettings() const;
    // Takes every setting but the page number; neither redraws nor records undo.
    void SetPageSettings(const SPageSettings& settings);
    std::wstring GetPageTitle() const { return mTitle; }
    GXColor GetPageColor() const { return mPageColor; }
    bool GetDisplayPageInfo() const { return mDisplayPageInfo; }
    std::wstring GetPageInfo() const { return mPageInfo; }
    bool HasGraphPaper() const { return mGraphPaper; }
    double GetGraphPaperSpacing() const { return mGraphPaperSpacing; }
    GXColor GetGraphPaperLineColor() const { return mGraphPaperLineColor; }
    // The page information has not been offered yet; cleared when it is
    // shown or the page options are edited.
    bool IsPageInfoPending() const { return mPageInfoPending; }
    void SetPageInfoPending(bool pending) { mPageInfoPending = pending; }
    // The user is about to draw a prediction on a graph.
    bool GetPredictionMode() const { return mPredictionMode; }
    void SetPredictionMode(bool on) { mPredictionMode = on; }
    // Where the next self-placing object goes while this is the current page.
    GRealPoint GetNextObjectPosition() const { return mNextObjectPosition; }
    void SetNextObjectPosition(const GRealPoint& position) { mNextObjectPosition = position; }
    // The replay window's visibility and place (screen pixels) for this
    // page; a rectangle with bottom 0 was never recorded.
    bool IsReplayWindowShown() const { return mReplayWindowShown; }
    GIntRect GetReplayWindowRect() const { return mReplayWindowRect; }
    void SetReplayWindowPosition(bool shown, const GIntRect& rect);
    // Set by ForceFullRedraw: the objects are arranged at the next paint.
    bool IsArrangePending() const { return mArrangePending; }
    void SetArrangePending(bool pending) { mArrangePending = pending; }
    // The repaint timer (100 ms, 621) and the tooltip timer (500 ms, 56).
    const GQZTTimer& GetRepaintTimer() const { return mRepaintTimer; }
    const GQZTTimer& GetTooltipTimer() const { return mTooltipTimer; }

    // --- Bounds and drawing ---
    GRealRect GetXBounds() const override { return mPageRect; }
    // Stores the page rectangle; a page with a window is told of the new size.
    void SetXBounds(const GRealRect& bounds) override;
    // False, changing nothing, when the rectangle equals the page's exactly.
    bool ChangePageBounds(const GRealRect& bounds);
    // The page's own drawing context, handed to the objects it draws.
    GXDrawingContext& GetDrawingContext() { return mDrawingContext; }
    // Background, graph paper and objects come with page drawing.
    void XDraw(GXDrawingContext* context) override;
    // Selecting, moving and resizing with the mouse come with page drawing.
    void XHandleMouseEvent(GXMouseEvent& event) override;

    // --- Shown and hidden ---
    // Becomes the page on screen: shown flag, window and repaint timer, the
    // page information the first time when asked for, every object stale.
    void ShowPage();
    // Tables leave their maximised state, the shown flag clears, and the
    // window gives back its bitmaps, stops repainting and hides.
    void HidePage();
    // The page's own shown flag.
    bool IsVisible() const override { return mShown; }
    void SetVisible(bool visible) override { mShown = visible; }

    // --- Messages ---
    // 440 (data: the vector of page IDs, required): deletes the empty
    // automatically created objects and appends the page's ID when it
    // deleted any. 621: the repaint timer's tick. 57: the debug trace.
    // Other ids go to the base.
    int Message(int message, void* data) override;
    // The page itself for its own ID, else the descendant with the ID; 0
    // when there is none.
    int MessageForID(int targetID, int message, void* data) override;
    // False for ID 0; the page's own answer for its ID, else the descendant's.
    bool AcceptsDragKindForID(int targetID, int kind, void* data);
    // Dragging and pasting come with the page clipboard: nothing is taken.
    bool AcceptsDragKind(int kind, void* data) override;
    bool AcceptDragData(int kind, void* data, const GRealPoint& position) override;
    bool AcceptClipData(int kind, void* data) override;

    // --- The page's section of the document ---
    // Nothing while writing is off; else the Page element: the base tags,
    // the settings, the replay window's place and every object in display
    // order.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Makes an object of the type through the factory, reads it and puts it
    // at the front.
    void CreateGUIObjectFromFile(int type, GFileIO& reader);
    // The base trace, the page's own lines, then every object's (57).
    void DebugTrace() override;

    // --- Objects ---
    // The first selected object, the page itself when nothing is selected.
    GStdObject* GetFirstSelectedObject();
    // Its ID: the page's own when nothing is selected.
    int GetFirstSelectedObjectID();
    // The IDs of the page's graphs, in page order.
    virtual std::vector<int> GetGraphIDs();
    // Every object selected (or deselected).
    void SelectAll(bool select);
    // The selected objects of the type (every selected object for 0), in
    // display order.
    std::list<GUIObject*> GetListOfSelected(int type);
    // The objects as page-object text; empty until the page clipboard exists.
    void PageObjectsToText(const std::list<GUIObject*>& objects, std::wstring& text);
    // The objects are arranged anew at the next paint, and all redrawn.
    virtual void ForceFullRedraw();
    // Every object's cached drawing is stale, and the window repaints.
    void MarkAllObjectsStale();
    // Every table leaves its maximised state (message 88 with the flag),
    // remembering it when asked.
    void RestoreMaximizedTables(bool remember);
    // Deletes every automatically created object that shows no data; true
    // when it found one.
    virtual bool DeleteEmptyAutoCreatedObjects();

    // --- Platform side ---
    // Whether the page has its window (there is none without a main view).
    bool OSHasWindow() const { return mPlatformWindow != nullptr; }
    // With a window: the whole window is repainted at the next flush.
    void OS_XInvalidateAll();
    bool IsRedrawPending() const { return mRedrawPending; }
    // The repaint timer's tick: a pending repaint becomes one repaint.
    void OS_XFlushInvalidation();
    // More than 9 ms have passed on the millisecond tick since the page was
    // last brought up to date, so a refresh now can show. Nothing stamps the
    // page yet: the stamp stays 0.
    bool OSCanUpdateUI() const;

protected:
    // The window inside the main view and the page's bitmap; hidden.
    void OS_XInitOSUIObject();
    // Deletes them; first thing the destructor does.
    void OS_XDisposeOSUIObject();
    // Shows the window, starts the repaint timer.
    void OS_XShow();
    // Frees the bitmaps of the page and of its visible objects, stops the
    // repaint timer and hides the window.
    void OS_XHide();
    // The page size changed; nothing on this platform.
    void OS_XBoundsChanged();

    bool mRedrawPending = false;

private:
    // "PageReplayWindowPosition": the rectangle scaled from the document's
    // screen to this one; the first page of a file moves the replay window.
    void ReadReplayWindowPosition(const std::wstring& content);
    // "PageGroup": the graphs read inside it are X-linked to each other.
    void ReadPageGroup(GFileIO& reader);

    GRealRect mPageRect;
    GXDrawingContext mDrawingContext{true};
    CWinXPage* mPlatformWindow = nullptr;
    CWinXOffscreenBitmap* mPageBitmap = nullptr;
    std::wstring mTitle;
    GXColor mPageColor;
    bool mDisplayPageInfo = false;
    std::wstring mPageInfo;
    bool mGraphPaper = false;
    double mGraphPaperSpacing = 0.0;
    GXColor mGraphPaperLineColor;
    bool mPageInfoPending = true;
    bool mShown = false;
    bool mPredictionMode = false;
    GRealPoint mNextObjectPosition;
    bool mReplayWindowShown = false;
    GIntRect mReplayWindowRect;
    // The cartesian graphs read, in reading order.
    std::vector<int> mCartesianGraphsRead;
    bool mArrangePending = false;
    GQZTTimer mRepaintTimer;
    GRealPoint mTooltipPoint;
    std::wstring mTooltipText;
    GQZTTimer mTooltipTimer;
    bool mMouseTracking = false;
    bool mFirstMouseMove = true;
    GXMouseEvent mLastMouseEvent;
    std::uint32_t mLastUpdateTime = 0;
};
