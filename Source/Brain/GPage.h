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
#include <functional>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

class CWinXOffscreenBitmap;
class CWinXPage;
class QMenu;
struct SPageInfo;
class GUIGraphCartesian;
class GUIObject;
class GUITable;

// Message 442: the page appends the IDs of its cartesian graphs whose base
// column is the column.
struct SBaseColumnGraphs
{
    int columnID = 0;
    std::vector<int> objectIDs;
};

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
    // The settings as the page dialogs' record, showing the page's number;
    // and the record's settings back.
    static SPageInfo MakePageInfo(const SPageSettings& settings, int pageNumber);
    static SPageSettings MakePageSettings(const SPageInfo& info);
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
    // Records the replay window as shown or not, with its present rectangle
    // when it exists.
    void SetReplayWindowShown(bool shown);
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
    // The text of a key without a code of its own (a letter, a digit) while
    // the page window offers it as key code 0; empty otherwise.
    const std::wstring& GetHeldKeyText() const { return mHeldKeyText; }
    void SetHeldKeyText(const std::wstring& text) { mHeldKeyText = text; }
    // The background in the page colour and the graph paper; the page
    // window draws the objects over it.
    void XDraw(GXDrawingContext* context) override;
    // Every mouse event on the page window ends here with its target set
    // (null for the page itself): cursor, tooltip, selection by click, the
    // drag that moves or resizes the selection, double clicks, a helper's
    // close box and the right-mouse menu.
    void XHandleMouseEvent(GXMouseEvent& event) override;
    // The visible object hit by the page point, the front-most first; null
    // for a miss.
    GUIObject* GetTopObjectAtPoint(const GRealPoint& point);
    // The first object, in display order, whose element captures the mouse.
    GUIObject* GetObjectCapturingMouse();
    bool IsMouseTracking() const { return mMouseTracking; }
    // Every selected object but the one with the ID ends its in-place edit
    // (committing it) and is deselected.
    void DeselectAllButOneObject(int objectID);
    // The tooltip shows once the mouse rests 500 ms at one point; any other
    // point hides it.
    void RequestTooltip(const GRealPoint& point, const std::wstring& text);
    // Message 56, the tooltip timer's.
    void ShowPendingTooltip();
    // The child order changed (layering, reading, a new object).
    void DisplayOrderChanged();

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
    // The page's commands: edit, layout, analysis, options, keys and its
    // timers. What the page does not take goes to the object base and, when
    // that answers 0, to every object.
    int Message(int message, void* data) override;
    // Whether the commands whose menu items depend on the page's contents
    // can run now; false for every other id.
    bool IsEnabledForMessage(int message) override;
    // The message goes to each selected object in display order, stopping
    // after the first non-zero answer unless sendToAll; the last answer (0
    // when nothing is selected).
    int MessageToSelectedObjects(int message, void* data, bool sendToAll);
    // The application's first selected object is the page itself.
    bool IsNothingSelected();
    // The page's own handling of the edit ids and of the key message 595,
    // used when no selected object took the command.
    int HandleEditCommand(int message, void* data);
    // Cut: only when a selected object is unlocked, and deleting only what
    // the clipboard took.
    void CutSelectedObjects();
    // True when the clipboard took the objects.
    bool CopySelectedObjectsToClipboard(const std::list<GUIObject*>& objects);
    void PasteFromClipboard();
    // The analysis commands for graphs: the selected graphs, else all or the
    // front-most one; one undo step; the targets' answer.
    int RouteGraphCommand(int message, void* data);
    // Message 451: a new, empty experiment's table starts editing its first
    // cell.
    void OnSetTableActive();
    // The page itself for its own ID, else the descendant with the ID; 0
    // when there is none.
    int MessageForID(int targetID, int message, void* data) override;
    // False for ID 0; the page's own answer for its ID, else the descendant's.
    bool AcceptsDragKindForID(int targetID, int kind, void* data);
    // Dragging and pasting come with the page clipboard: nothing is taken.
    bool AcceptsDragKind(int kind, void* data) override;
    bool AcceptDragData(int kind, void* data, const GRealPoint& position) override;
    bool AcceptClipData(int kind, void* data) override;
    // The paste of page-object text read from the stream (of about that many
    // characters, for the reader's limits), as AcceptClipData does it for a
    // text; false, doing nothing, when the stream holds no character.
    bool PastePageObjects(std::wistream& stream, std::size_t characters);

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

    // --- Queries and selection ---
    // Each walks the objects once from back to front, so every list comes in
    // display order; nothing is cached. Type 0 matches every object.
    std::vector<int> GetObjectIDsOfType(int type) const;
    std::vector<int> GetObjectIDsByTypeVector(const std::vector<int>& types) const;
    std::vector<int> GetSelectedObjectIDs() const;
    std::vector<int> GetSelectedIDsOfType(int type) const;
    // The selected objects of the types; when none is and fallBackToAll is
    // set, every object of the types.
    std::vector<int> GetSelectedIDsByTypeVector(const std::vector<int>& types, bool fallBackToAll) const;
    std::vector<int> GetSelectedUnlockedObjectIDs() const;
    std::vector<int> GetSelectedLockedObjectIDs() const;
    std::vector<int> GetUnlockedObjectIDs() const;
    std::vector<int> GetLockedObjectIDs() const;
    // The objects with an in-place edit open.
    std::vector<int> GetEditingObjectIDs() const;
    // The IDs of the page's graphs, in page order.
    virtual std::vector<int> GetGraphIDs();
    // The selected graphs; when no graph is selected and fallBackToAll is
    // set, every graph.
    std::vector<int> GetSelectedGraphIDs(bool fallBackToAll);
    // The selected objects with a value scale; when nothing at all is
    // selected and fallBackToAll is set, every object with one.
    std::vector<int> GetSelectedValueAxisObjectIDs(bool fallBackToAll) const;
    // The cartesian graphs whose base column is the column.
    std::vector<int> GetCartesianGraphIDsOfBaseColumn(int columnID) const;
    // The same, into the list (emptied first).
    void GetGraphsWithBaseColumn(int columnID, std::vector<int>& ids) const;
    // The graphs of the list follow each other's X axes: each adds the
    // others to its X links.
    void LinkGraphsX(const std::vector<int>& ids);
    // The objects whose bounds hold the point, edges included.
    std::vector<int> GetObjectIDsUnderPoint(const GRealPoint& point) const;
    // The selected objects of the type, in display order.
    std::list<GUIObject*> GetListOfSelected(int type);
    // Every object, in display order.
    std::vector<GUIObject*> GetGUIObjectPtrVector() const;
    // The first selected object, the page itself when nothing is selected.
    GStdObject* GetFirstSelectedObject();
    // Its ID: the page's own when nothing is selected.
    int GetFirstSelectedObjectID();
    // The first selected table, null when none is.
    GUITable* GetFirstSelectedTable() const;
    // The union of every object's bounds; all zero for an empty page.
    GRealRect GetObjectsUnionRect() const;
    // Every object selected (or deselected) and repainted.
    void SelectAll(bool select);
    // Selects every unselected object whose bounds lie wholly inside the
    // rectangle, edges included.
    void SelectInRect(const GRealRect& rect);
    // Selects each object of the page the IDs name; deselects nothing.
    void SelectObjectsByID(const std::vector<int>& ids);
    // Every object's screen-reader text and selected flag, in display order.
    void GetJAWSStrings(std::vector<std::wstring>* texts, std::vector<bool>* selected) const;

    // --- Objects ---
    // The objects as page-object text; empty until the page clipboard exists.
    void PageObjectsToText(const std::list<GUIObject*>& objects, std::wstring& text);
    // The same text written into the stream, which takes the file locale and
    // precision; the clipboard's writer gives it the clipboard's bytes.
    void WritePageObjects(const std::list<GUIObject*>& objects, std::wostream& stream);
    // Puts the objects on the clipboard; true when the clipboard took them.
    virtual bool PageObjectsToClipboard(const std::list<GUIObject*>& objects);
    // The selected contents of the objects as tab-separated text, one
    // object's after another's on a new line, as the clipboard's plain text;
    // nothing goes there when it is empty.
    void CopyObjectsAsText(const std::list<GUIObject*>& objects);
    // One data pass and one source pass of the page-object text: the data
    // sets (whole, or with just the listed columns) and the sources whose
    // IDs are listed, each pass closed by its marker.
    void WriteDataForClipboard(std::wostream& writer, const std::vector<int>& ids);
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
    // Deletes every automatically created text box; true when it found one.
    virtual bool DeleteAutoCreatedText();
    // The deletion step of Delete (cut false) and Cut (cut true).
    virtual void DoEditDelete(bool cut);
    // One alignment or distribution command (423 to 432).
    virtual void AlignObjects(int message);
    // One layering command (433 front, 434 forward, 435 backward, 436 back)
    // on the selected objects.
    virtual void LayerSelectedObjects(int message, bool recordUndo);

    // Every table that remembered being maximised maximises again (90).
    void RemaximizeTables();
    // Deletes the objects with the IDs, each with every object that hangs on
    // it (those first); IDs of no object of this page are passed over.
    virtual void DeleteGUIObjects(const std::vector<int>& objectIDs);
    // Deletes every selected object that is not locked, with its subordinates.
    void DeleteSelectedUnlockedObjects();
    // The IDs of the data the objects depend on (message 471), without
    // repeats: with owned, the data histogram and FFT graphs make for
    // themselves; otherwise the columns shown and the inputs of derived data.
    std::vector<int> CollectDataIDsForObjects(const std::list<GUIObject*>& objects, bool owned);

    // --- Layering ---
    // Takes every subordinate out of the display list into its principal's
    // temporary subordinate list, so that each group moves as one.
    void BuildDisplayListForLayering();
    // Reorder a list (the display list or a temporary list) and fold the
    // temporary lists of its members back into it.
    void MoveSelectedToFront(std::list<GUIObject*>& list);
    void MoveSelectedToBack(std::list<GUIObject*>& list);
    void MoveSelectedForward(std::list<GUIObject*>& list);
    void MoveSelectedBackward(std::list<GUIObject*>& list);
    // Moves the named objects to the front (back) of the display list, groups
    // not kept together, and leaves the selection as it was. No undo step.
    void MoveObjectsToFront(const std::vector<int>& objectIDs);
    void MoveObjectsToBack(const std::vector<int>& objectIDs);

    // --- Automatic arrangement ---
    // The Auto Arrange command: one undo step, the document modified, and
    // the page arranged at its next paint.
    void OnAutoArrange();
    // Sorts the objects into kinds and lays them out in regions: graphs on
    // the right, tables and small objects in a left column, pictures,
    // movies and gauges packed into the top-left corner, thermometers beside
    // their graphs or in columns. Run by the page window's paint while an
    // arrangement is pending.
    void DoAutoArrange();
    // Cell i of n in the region: n columns (two rows of n/2 for 4, 6 and
    // 8), n strips (two columns of n/2 for 4, 6 and 8), or always n strips.
    GRealRect VRegionPack(int n, int i, const GRealRect& region) const;
    GRealRect HRegionPack(int n, int i, const GRealRect& region) const;
    GRealRect HRegionPackStackOnly(int n, int i, const GRealRect& region) const;
    // Ascending object ID: the objects made first come first.
    void SortObjectsByID(std::vector<GUIObject*>& objects) const;
    // Packs the objects at their own sizes into the page's top-left corner;
    // the rectangle they cover.
    GRealRect PackFixedProportionObjects(const std::vector<GUIObject*>& objects, const GRealRect& page);
    // The content with its top-left corner, scaled down by one factor until
    // it fits the container; never enlarged.
    GRealRect ShrinkRectToFit(const GRealRect& content, const GRealRect& container) const;
    // Moves and scales the objects so that the rectangle they cover becomes
    // the target.
    void FitObjectsIntoRect(const GRealRect& target, const std::vector<GUIObject*>& objects);
    // The object's rectangle after its block is mapped onto the target;
    // with keep, one scale and fixed margins that do not scale.
    GRealRect MapRectIntoRect(const GRealRect& object, const GRealRect& block, const GRealRect& target,
                              bool keep, const GRealRect& margins) const;
    // The union of the bounds of the visible objects that count in a group's
    // bounds; all zero when there is none.
    GRealRect GetBoundsUnionOfObjects(const std::vector<GUIObject*>& objects) const;
    void PlaceGraphs(const std::vector<GUIObject*>& graphs, const GRealRect& region);
    void PlaceTables(const std::vector<GUIObject*>& tables, const GRealRect& region);
    void PlaceOtherObjects(const std::vector<GUIObject*>& objects, const GRealRect& region);
    void PlaceUnlinkedThermometers(const std::vector<GUIObject*>& thermometers, const GRealRect& region);
    void PlaceThermometers(const std::vector<GUIObject*>& thermometers);
    // The peak-integral summaries of the page's graphs place themselves
    // afresh.
    void PlaceGCSummaryHelpers();

    // --- Inserting ---
    // The Insert menu's commands: the text annotation's own command, else
    // an undo step, the object, and the user-created notice. 0.
    int OnInsertObject(int insertID, void* data);
    // One undo step labelled for the id, then the object; its ID, 0 when
    // none was made.
    int InsertNewObject(int insertID, void* data);
    // Makes, sets up and adds one object for the insert id; its ID, 0 when
    // none was made.
    virtual int CreateNewUIObject(int insertID, void* data);
    // A new object the user made lies wholly inside the page (shrunk to it
    // when larger, its proportions kept where it keeps them) and, where
    // there is room, over no other object: where it stands when that is
    // free, else the first free place at the page's top-left corner or
    // beside or below another object, row by row.
    void PlaceNewObject(GUIObject* object);
    // The page's default content: one transparent, automatically made text
    // box with the default text.
    virtual void ReplaceContentsWithDefaultText();
    // Scales and moves every object into the page, less a margin.
    void FitObjectsIntoPage();
    // Message 233: a text annotation on the selected object.
    virtual int HandleNewTextAnnotation();

    // --- Page commands ---
    // The on or off form of an analysis toggle (214, 217, 224, 237); other
    // ids unchanged.
    virtual int ReturnAnalyzeMessage(int message);
    void XLinkObjects(const std::vector<int>& graphIDs);
    void YLinkObjects(const std::vector<int>& objectIDs);
    void UnlinkObjects(const std::vector<int>& objectIDs);
    // Messages 412 (next) and 413 (previous); the object each would select.
    virtual void SelectNextObject(bool next);
    GUIObject* GetObjectAfterSelected();
    GUIObject* GetObjectBeforeSelected();
    // Messages 437 and 438.
    virtual void LockSelectedObjects(bool lock);
    // Selects every object that hangs, directly or through others, on a
    // selected one.
    virtual void SelectMissingSubordinates();
    // Leaves out the subordinate objects whose principal is not among the
    // IDs (objects).
    void RemoveDanglingSubordinates(std::vector<int>& objectIDs);
    void RemoveDanglingSubordinates(std::list<GUIObject*>& objects);
    // Message 375: the page has become the current one.
    void OnBecomeCurrentPage(GPage* page);
    // Message 459: the objects follow a page made on another screen.
    void HandleSizeObjectsToNewScreen(const GRealRect& rect);
    // The objects with the IDs, laid out on a page whose rectangle was
    // oldRect, are scaled to the page's present rectangle.
    void FitObjectsIntoPossibleResizedWindow(const GRealRect& oldRect, const std::vector<int>& objectIDs);
    // Moves every untagged object lying exactly on an earlier object of its
    // type by 0.25 right and down, kept on the page, until none does; stops
    // (with a trace line) at an object the page's edge keeps from moving.
    void ResetIdenticalBounds();
    // The objects whose Tagged flag equals the argument, in display order.
    std::vector<int> GetTaggedObjectIDs(bool tagged) const;
    // The selected graphs (all when none is) become the forced size in
    // screen pixels, top-left corner kept.
    void OnForceGraphSize();
    // Records the replay window as shown or hidden (toggled), with its
    // present rectangle, and marks the document modified; the new flag.
    bool ToggleReplayWindowShown();
    // Pulls the recorded replay-window rectangle onto the screen, keeping
    // its size.
    void KeepReplayWindowOnScreen();
    // Shows the page information once, when it is pending and to be shown.
    void ShowPageInfoIfPending();

    // --- Options ---
    // An editor of page objects; true when the user confirmed.
    using ObjectEditor = std::function<bool(const std::list<GUIObject*>& objects)>;
    // The editor on the one object given (when it is a page object), else on
    // the selected objects of the type.
    void EditObjectsOfType(const ObjectEditor& edit, int type, GStdObject* object);
    // The editor of the type on the selected objects of the type.
    virtual void EditSelectedObjectsOfType(int type, bool first, bool second);
    virtual bool EditPageOptions();
    bool EditGraphCartesianOptions(const std::list<GUIObject*>& objects);
    bool EditGraphHistogramOptions(const std::list<GUIObject*>& objects);
    bool EditGraphFFTOptions(const std::list<GUIObject*>& objects);
    bool EditGraphCartesianXAxisOptions(GUIGraphCartesian* graph);
    bool EditGraphCartesianYAxisOptions(GUIGraphCartesian* graph, bool rightAxis);
    bool EditTableOptions(const std::list<GUIObject*>& objects);
    bool EditQTMovieOptions(const std::list<GUIObject*>& objects);
    bool EditQTPictureOptions(const std::list<GUIObject*>& objects);
    bool EditDigitalMeterOptions(const std::list<GUIObject*>& objects);
    bool EditThermometerOptions(const std::list<GUIObject*>& objects);
    bool EditGaugeOptions(const std::list<GUIObject*>& objects);
    bool EditAnimatedMeterOptions(const std::list<GUIObject*>& objects);
    bool EditTextOptions(const std::list<GUIObject*>& objects);
    bool EditTextAnnotationOptions(const std::list<GUIObject*>& objects);
    bool EditOvalAndRectOptions(const std::list<GUIObject*>& objects, int type);
    bool EditConstantOptions(const std::list<GUIObject*>& objects);
    bool EditHelperPhotoDistanceOptions(const std::list<GUIObject*>& objects);
    bool EditHelperGCPeakIntegralSummaryOptions(const std::list<GUIObject*>& objects);
    virtual bool EditHelperDataInterpCalcOptions(const std::list<GUIObject*>& objects, bool recordUndo);
    // The options of the selected examine, integral, statistics, legend and
    // curve-fit boxes (their own commands; a double-click opens none of
    // them). True when the dialog was confirmed.
    bool EditHelperExamineOptions(const std::list<GUIObject*>& objects);
    bool EditHelperIntegralOptions(const std::list<GUIObject*>& objects);
    bool EditHelperStatisticsOptions(const std::list<GUIObject*>& objects);
    bool EditHelperLegendOptions(const std::list<GUIObject*>& objects);
    // With automatic the automatic fits' options, else the manual fits'
    // (their coefficients, steps, precision and switches).
    bool EditHelperCurveFitOptions(const std::list<GUIObject*>& objects, bool first, bool automatic);

    // --- Platform side ---
    // Whether the page has its window (there is none without a main view).
    bool OSHasWindow() const { return mPlatformWindow != nullptr; }
    // The window and the bitmap it paints through; null without a window.
    CWinXPage* OSGetWindow() const { return mPlatformWindow; }
    CWinXOffscreenBitmap* OSGetPageBitmap() const { return mPageBitmap; }
    // With a window: the whole window is repainted at the next flush.
    void OS_XInvalidateAll();
    // The same: the rectangle does not narrow the repaint.
    virtual void OS_XInvalidateRect(const GRealRect& rect);
    bool IsRedrawPending() const { return mRedrawPending; }
    // The repaint timer's tick: a pending repaint becomes one repaint.
    void OS_XFlushInvalidation();
    // More than 9 ms have passed on the millisecond tick since the page was
    // last brought up to date, so a refresh now can show. Nothing stamps the
    // page yet: the stamp stays 0.
    bool OSCanUpdateUI() const;
    // The clipboard offers page objects, and their text.
    virtual bool OSIsPageObjectClipboardDataAvailable();
    virtual bool OS_XGetClipboardText(std::wstring& text);
    // Opens the clipboard for the main view and empties it, leaving it open;
    // false when there is no view or the clipboard cannot be opened.
    virtual bool OS_XOpenAndEmptyClipboard();
    // The page-object text of the objects in the private format (written
    // straight into the clipboard's bytes), then, when a picture is wanted,
    // the bitmap of the objects; true when the text was taken.
    virtual bool OS_XPutObjectsOnClipboard(const std::list<GUIObject*>& objects, bool pictureWanted);
    // Pastes the page-object text of the clipboard, read straight from its
    // bytes; false when there was none or it was not pasted.
    virtual bool OS_XPasteFromClipboard();
    // Closes the clipboard when this program holds it open.
    virtual void OS_XCloseClipboard();
    // Adds the text in the private format to what the clipboard holds;
    // false, after the clipboard error, without a view or an open clipboard.
    virtual bool OS_XPutTextOnClipboard(const std::wstring& text);
    // Adds a 24-bit bitmap of the objects at ZUZI_BITMAP_DPI dots per inch,
    // halving the resolution while the bitmap cannot be made (down to more
    // than 10); true when one was added.
    virtual bool OS_XCopyObjectsAsBitmap(const std::list<GUIObject*>& objects);
    // Prints each graph with what hangs on it on a sheet of its own, with
    // the numbered footer; nothing (no dialog) for an empty list.
    virtual void OS_XPrintGraphs(const std::vector<int>& graphIDs);
    // The page's right-mouse menu with the page-choice submenu filled: one
    // item per page, the current one checked. The caller deletes it; null
    // without a main frame or a menu description.
    QMenu* OS_XGetContextualMenuPtr();
    // A page point in the page window's pixels.
    GIntPoint OS_XPageToWindowPoint(const GRealPoint& point);
    // The right-mouse menu of the event's target, else the page's.
    virtual void OS_XShowContextualMenu(const GXMouseEvent& event);
    // The application tooltip, at a page point.
    virtual void OS_XShowTooltip(const std::wstring& text, const GRealPoint& point);
    virtual void OS_XHideTooltip();
    // Nothing on this platform.
    void OS_XDisplayOrderChanged() {}

protected:
    // A new page object of the type through the document's factory.
    virtual GStdObject* CreatePageObjectOfType(int type);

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
    // One attempt of the bitmap copy: the packed 24-bit bitmap (header and
    // rows) of the objects covering the bounds at the resolution; false when
    // it cannot be made at that size.
    virtual bool OS_XMakeObjectsBitmap(const std::vector<GUIObject*>& objects, const GRealRect& bounds,
                                       int dotsPerInch, std::string& dib);

    bool mRedrawPending = false;

private:
    // Bounds from a document or a paste may be any finite numbers (a reader
    // takes a non-number as 0, and an object refuses bounds that are not
    // finite): the object is made no wider or taller than the largest page
    // and moved within it.
    static void KeepWithinLargestPage(GUIObject& object);
    // "PageReplayWindowPosition": the rectangle scaled from the document's
    // screen to this one; the first page of a file moves the replay window.
    void ReadReplayWindowPosition(const std::wstring& content);
    // "PageGroup": the graphs read inside it are X-linked to each other.
    void ReadPageGroup(GFileIO& reader);

    // The steps of the mouse handling; the page point is the event's
    // position plus the target's top-left corner.
    void SelectByClick(GXMouseEvent& event);
    void XMouseDown(GXMouseEvent& event, const GRealPoint& point);
    void XMouseMoveWhileDown(GXMouseEvent& event, const GRealPoint& point);
    void XMouseUp(GXMouseEvent& event, const GRealPoint& point);
    void XMoveOrResizeInMouseEvent(int kind, const GRealPoint& point, const GRealPoint& last,
                                   const std::list<GUIObject*>& objects, bool control, bool firstMove);
    // Message 595: a key for the page.
    int HandleKey(void* data);

    GRealRect mPageRect;
    GXDrawingContext mDrawingContext{true};
    std::wstring mHeldKeyText;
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
    // While a paste reads its objects: a group inside them brings page
    // objects only, never the page's own settings or identity.
    bool mReadingPastedObjects = false;
    bool mArrangePending = false;
    GQZTTimer mRepaintTimer;
    GRealPoint mTooltipPoint;
    std::wstring mTooltipText;
    GQZTTimer mTooltipTimer;
    bool mMouseTracking = false;
    bool mFirstMouseMove = true;
    GXMouseEvent mDownEvent;
    GRealPoint mLastMousePoint;
    std::uint32_t mLastUpdateTime = 0;
};
