// The base of every object that lives on a page: graphs, the data table,
// text boxes, meters, pictures, the analysis boxes and the rest. It is at
// once a document object and a page element (bounds, cached drawing).
//
// On top of both it keeps what every page object shares: selection, focus
// and in-place edits, a font and background, the relation of hanging on
// another page object, and the objects whose ranges are linked with it.
#pragma once

#include "GFontSpec.h"
#include "GStdObject.h"
#include "GXColor.h"
#include "GXPageElement.h"

#include <list>
#include <string>
#include <vector>

class GPage;
class GUIArrowhead;
class GXDrawingContext;
class GXMouseEvent;

class GUIObject : public GStdObject, public GXPageElement
{
public:
    // Made by the document's factory with the page as parent; visible, and
    // placed at the current page's next object position with the base's
    // default size (kinds of another size place themselves again).
    GUIObject(int type, GStdObject* parent);
    ~GUIObject() override;

    const char* GetClassName() const override { return "GUIObject"; }

    // --- Document object ---
    // The common elements, which each kind writes inside its own element:
    // the base object's tags, Bounds, SubordinateToID, SubordinateOffset,
    // BackgroundTransparent, BackgroundColor, AddNewData, Locked,
    // AutoCreated, GraphLinkedIDs, YLinkedIDs and Font.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Redraws when the visibility changes.
    void SetVisible(bool visible) override;
    // 18 clears AutoCreated of a selected object, 39 deletes it through its
    // page, 52 validates the links, 57 traces, 455 selects, 470 (data: the
    // object that took the focus) drops the focus of every other object,
    // 472 keeps it on the page, 551 (data: the output stream) writes it, 557
    // (data: {old, new}) follows a renumbering, 562 (data: bool) selects the
    // subordinates, 573 redraws, 580 starts and 581 commits an in-place
    // edit, 585 forgets the mouse position, 586 (data: an area name) starts
    // an edit in that area. Others go to the base object.
    int Message(int message, void* data) override;
    // Copy (14) is off for a subordinate of an existing object; the rest is
    // the page's answer; false without a page.
    bool IsEnabledForMessage(int message) override;
    void DebugTrace() override;

    // --- The kinds' own operations, with the base answers ---
    // Takes the common state of another page object (not the font, links
    // or temporary list).
    virtual void Copy(GStdObject* other);
    // Takes the kind's settings from the newest other object of the kind.
    virtual void CopyFromMostRecentlyCreated(GUIObject* newest);
    // Whether an in-place edit (text entry) is running in the object.
    virtual bool IsLocalEditActive() const { return mEditActive; }
    // Whether an attached object is placed at its offset from its parent's
    // top-left corner: true for most kinds.
    virtual bool FollowsParentByOffset() const { return true; }
    // The arrowhead's anchor as fractions of the anchor rectangle from a page
    // point; false (nothing changed) for a rectangle without width or height.
    virtual bool XSetArrowheadAnchorFromLogicalPoint(GUIArrowhead* arrowhead, const GRealPoint& point);
    // Centres the arrowhead on its anchor.
    virtual void XSetArrowheadPositionFromAnchor(GUIArrowhead* arrowhead);
    // The rectangle arrowhead anchors are relative to: the bounds.
    virtual GRealRect GetArrowheadAnchorRect() const { return mBounds; }
    // The object was scaled from the old bounds to the new: the direct
    // subordinates' offsets scale with it.
    virtual void ResizeInternalObjects(const GRealRect& oldBounds, const GRealRect& newBounds);
    // Offsets the bounds and sets them.
    virtual void MoveBy(double dx, double dy);
    // Keeps the top-left corner; never below the element's minimum size.
    virtual void SetSize(double width, double height);
    // Whether the page counts the object in the extent of its objects.
    virtual bool IsIncludedInPageExtent() const { return true; }
    // The image a picture or movie keeps the proportions of; empty.
    virtual GRealRect GetAspectRect() const { return GRealRect(); }
    // The size of a new object of the kind, inches: 2.0 by 1.0.
    virtual void GetDefaultSize(double& width, double& height) const;
    // Whether the mouse may resize the object: true for most kinds.
    virtual bool IsResizable() const { return true; }
    // The size the content needs.
    virtual void GetNaturalSize(double& width, double& height) const;
    // Marks the cached drawing stale and asks for a redraw.
    virtual void InvalidateAndRedraw();
    bool IsDrawingStale() const { return IsContentDirty(); }
    bool IsBackgroundTransparent() const override { return mBackgroundTransparent; }
    // Whether a copy of count objects that holds this one puts plain text
    // (the selected contents) or a picture on the clipboard: by default a
    // picture and no text.
    virtual bool CopiesAsText(int count) const;
    virtual bool CopiesAsPicture(int count) const;
    // The selected contents as tab-separated text; empty for the kinds
    // without text.
    virtual std::wstring GetSelectedTabText() const;
    // Opens the options of the selected objects of this kind on the current
    // page.
    virtual void HandleDoubleClick(const GXMouseEvent& event);
    // Whether the object's in-place edit is committed before an undo step.
    virtual bool EndsLocalEditForUndo() const { return true; }
    // Whether the object shows a value scale that can be linked along Y:
    // graphs, gauges, thermometers and animated meters.
    virtual bool HasValueScale() const { return false; }
    // The object shows nothing yet: a meter or graph without a column, a
    // table without columns, a text box without text.
    virtual bool IsEmpty() const { return false; }
    // The type name, ":", then the bounds in whole points as left, top,
    // right and bottom separated by commas, and "|".
    virtual std::wstring GetJAWSText() const;
    // The kind's name, as the type names give it.
    virtual std::wstring GetTypeName() const;
    // Whether the page's automatic arrangement places the object.
    virtual bool TakesPartInAutoArrange() const { return true; }
    bool IsSubordinate() const { return mSubordinateToID != 0; }
    // --- Value axis (graphs: the left axis; thermometers and gauges: their
    // scale). Other kinds report NaN and false and ignore the setters. ---
    virtual double GetValueAxisMin() const;
    virtual void SetValueAxisMin(double) {}
    virtual double GetValueAxisMax() const;
    virtual void SetValueAxisMax(double) {}
    virtual bool IsValueAxisLog() const { return false; }
    virtual void SetValueAxisLog(bool) {}
    // What the object shows depends on changed data: it redraws.
    virtual void DependentDataChanged();
    // The user inserted the object: further set-up of the kinds that have one.
    virtual void UserCreated();
    // Drops a principal that no longer exists and the dead, repeated links.
    virtual void ValidateLinks();
    // Run by the page once the object has read its section.
    virtual void FinishedReadingFromFile();
    // The base's default size at the current page's next object position,
    // back to (0.3, 0.3) when it would stick out, cut to the page; the
    // position then moves on by 0.3 in each direction. Without a current
    // page the bounds stay as they are.
    virtual void PlaceAtNextPosition();
    // Whether the column is on the object's value axis.
    virtual bool IsColumnOnValueAxis(int columnID) const;

    // Margins that do not scale with the object (a frame, a controller
    // strip): all zero for most kinds.
    virtual GRealRect GetFixedMargins() const { return GRealRect(); }

    // --- Selection, focus, in-place edits ---
    bool IsSelected() const override { return mSelected; }
    // Selecting the page's only selected object focuses it; deselecting
    // commits a running edit and drops the focus.
    void SetSelected(bool selected);
    bool IsFocused() const { return mFocused; }
    // Taking the focus makes the page's other objects drop theirs.
    void SetFocused(bool focused);
    // Commits every running edit, focuses the object and starts an edit in
    // the named area (the default area for an empty name); whether the
    // element started it.
    bool ActivateLocalEditInArea(const std::wstring& areaName);
    // Ends a running in-place edit, keeping the typed text when commit is
    // true; the flag is cleared in any case.
    void DeactivateLocalEditIfActive(bool commit);

    // --- Page ---
    // The page the object is on (up the parents), null when none.
    GPage* GetPage() const;
    bool IsOnCurrentPage() const;
    // Whether the object or a page object above it is selected.
    bool IsSelfOrAncestorSelected() const;
    // The font, reduced for a context that shows the page less than 400
    // device units high (previews); never enlarged.
    GFontSpec GetFontSpecForContext(GXDrawingContext* context) const;
    const GFontSpec& GetFontSpec() const { return mFontSpec; }
    void SetFontSpec(const GFontSpec& spec) { mFontSpec = spec; }
    // Takes the settings of the newest other object of the kind in the
    // document.
    void CopyFromMostRecentOfSameType();
    // 0.07 inch in screen pixels, at least 6.
    static int GetSmallMarginPixels();

    // --- Flags ---
    bool IsLocked() const { return mLocked; }
    void SetLocked(bool locked) { mLocked = locked; }
    bool IsAutoCreated() const { return mAutoCreated; }
    void SetAutoCreated(bool autoCreated) { mAutoCreated = autoCreated; }
    bool GetAddNewData() const { return mAddNewData; }
    void SetAddNewData(bool add) { mAddNewData = add; }
    // A change reaches the element's bitmaps at its next drawing.
    void SetBackgroundTransparent(bool transparent);
    GXColor GetBackgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(const GXColor& color) { mBackgroundColor = color; }

    // --- Subordinates ---
    // The page object this one hangs on, 0 for none.
    int GetSubordinateToID() const { return mSubordinateToID; }
    void SetSubordinateToID(int id) { mSubordinateToID = id; }
    // The objects of the parent that hang directly on this one, in display
    // order; only those of the type unless it is 0. Tagged subordinates (on
    // their way out) are not among them.
    void GetSubordinateObjects(std::vector<GUIObject*>& objects, int type) const;
    std::vector<int> GetSubordinateObjectIDs(int type) const;
    // Those that name this one but were let go by TagSubordinate.
    std::vector<GUIObject*> GetTaggedSubordinateObjects() const;
    // Appends the direct subordinates, then each one's deep subordinates in
    // turn: B, C, D, E for A with B and C, B with D and C with E. Each
    // object comes once, also from a loop read from a damaged file.
    void GetDeepSubordinateObjects(std::vector<GUIObject*>& objects) const;
    std::vector<int> GetDeepSubordinateObjectIDs() const;
    // Appends to the IDs those of the subordinates of each entry, the
    // appended ones included; each ID once.
    static void AddAllSubordinateObjects(std::vector<int>* ids);
    // Makes the object hang on this one, right behind its last subordinate
    // in the parent's display list. An object that this one hangs on
    // (directly or not) is refused: the relation would loop.
    void AddSubordinateObject(GUIObject* object);
    // Lets the subordinate go: no longer a broadcast target, tagged for the
    // next deletion of tagged children.
    bool TagSubordinate(int id);
    void TagAllSubordinates();
    void SetSelectedOfSubordinates(bool selected);
    // Whether making this object hang on the principal would close a loop of
    // objects hanging on each other (among the parent's children).
    bool WouldCloseSubordinateLoop(int principalID) const;
    // Whether this object hangs, directly or not, on the object.
    bool WouldCloseSubordinateLoopWith(const GUIObject* object) const;

    // --- Layering ---
    // Empties the temporary list, then takes each direct subordinate out of
    // the parent's child list (in its order) into it, each having first
    // built its own.
    void BuildTempSubordinateList();
    // Appends each member of the temporary list to the list, each followed
    // at once by its own folded members, and empties the temporary lists.
    void CollapseTempSubordinateList(std::list<GUIObject*>& list);
    std::list<GUIObject*>& GetTempSubordinateList() { return mTempSubordinates; }

    // A text annotation on the current page that hangs on this object at
    // the next free step inside its bounds, selected, with an arrowhead and
    // its edit about to start; its ID, 0 when none was made.
    virtual int AddTextAnnotationWithOffset();

    // --- Links: objects whose X (value, Y) range moves with this one's ---
    // Setting (reading) drops the object's own ID and makes every other ID a
    // broadcast target.
    void SetXLinkIDs(const std::vector<int>& ids);
    std::vector<int> GetXLinkIDs() const { return mXLinkIDs; }
    void SetYLinkIDs(const std::vector<int>& ids);
    // Drops dead IDs and repeats (sorted) first.
    std::vector<int> GetYLinkIDs();
    // Links the whole group of each named object.
    void AddXLinkIDs(const std::vector<int>& ids);
    void AddXLinkID(int id) { AddXLinkIDs({id}); }
    void AddYLinkIDs(const std::vector<int>& ids);
    void AddYLinkID(int id) { AddYLinkIDs({id}); }
    void RemoveXLinkIDs(const std::vector<int>& ids);
    void RemoveXLinkID(int id) { RemoveXLinkIDs({id}); }
    void RemoveYLinkIDs(const std::vector<int>& ids);
    void RemoveYLinkID(int id) { RemoveYLinkIDs({id}); }
    // Appends the connected group, this object first, depth first; IDs of
    // objects that no longer exist are passed over.
    void GetAllXLinks(std::vector<int>* group);
    void GetAllYLinks(std::vector<int>* group);
    // Every linked object forgets this one; this one forgets them all.
    void UnlinkX();
    void UnlinkY();
    // Whether a Y-linked object shows the column on its value axis.
    bool IsColumnInYLinks(int columnID);
    void AddBroadcastTargets(const std::vector<int>& ids);
    void RemoveBroadcastTargets(const std::vector<int>& ids);

protected:
    double mNaturalWidth = 0.0;
    double mNaturalHeight = 0.0;
    bool mSelected = false;
    bool mFocused = false;
    bool mEditActive = false;
    GFontSpec mFontSpec;
    GXColor mBackgroundColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    bool mBackgroundTransparent = false;
    bool mAddNewData = false;
    bool mLocked = false;
    int mSubordinateToID = 0;
    // Filled only while a layering command runs.
    std::list<GUIObject*> mTempSubordinates;
    bool mAutoCreated = false;
    std::vector<int> mXLinkIDs;
    std::vector<int> mYLinkIDs;

    // Message 557 after a read renumbered an object: references to the old
    // ID follow the new one. The base mends the principal and the links.
    virtual void RemapReferencedID(int oldID, int newID);

private:
    void AppendDeepSubordinates(const GUIObject* root, std::vector<GUIObject*>& objects) const;
    void SetLinkIDs(std::vector<int>& links, const std::vector<int>& ids);
    // Drops the IDs of objects that no longer exist, sorts, drops repeats.
    static void CleanLinks(std::vector<int>& links);
    void AddLinkIDs(bool yLinks, const std::vector<int>& ids);
    void RemoveLinkIDs(std::vector<int>& links, const std::vector<int>& ids);
    void GetAllLinks(bool yLinks, std::vector<int>* group);
    void Unlink(bool yLinks);
};
