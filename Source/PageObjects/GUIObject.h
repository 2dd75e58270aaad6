// The base of every object that lives on a page: graphs, the data table,
// text boxes, meters, pictures, the analysis boxes and the rest. It is at
// once a document object and a page element (bounds, cached drawing).
//
// So far the object keeps what every page object shares and writes and
// reads it (the common elements); selection and focus beyond the flag,
// local edits, placement and drawing come with the page objects.
#pragma once

#include "GStdObject.h"
#include "GXColor.h"
#include "GXPageElement.h"

#include <list>
#include <string>
#include <vector>

class GPage;
class GXMouseEvent;

class GUIObject : public GStdObject, public GXPageElement
{
public:
    // Made by the document's factory with the page as parent; visible.
    GUIObject(int type, GStdObject* parent);
    ~GUIObject() override;

    const char* GetClassName() const override { return "GUIObject"; }

    // 551 (data: the output stream) writes the object's section, 573 marks
    // the cached drawing stale, 455 selects the object, 580 starts an
    // in-place edit in the default area, 581 ends one committing it, 585
    // forgets the remembered mouse position; 0 for each. Others go to the
    // base.
    int Message(int message, void* data) override;

    // --- Mouse and in-place edits ---
    // Whether the mouse may resize the object: true for most kinds.
    virtual bool IsResizable() const { return true; }
    // Whether an attached object is placed at its offset from its parent's
    // top-left corner: true for most kinds.
    virtual bool FollowsParentByOffset() const { return true; }
    // Starts an in-place edit in the named element area (the default area
    // for an empty name).
    virtual void ActivateLocalEditInArea(const std::wstring& areaName);
    // Ends a running in-place edit, keeping the typed text when commit is
    // true; nothing otherwise.
    virtual void DeactivateLocalEditIfActive(bool commit);
    // Opens the options of the selected objects of this kind on the current
    // page.
    virtual void HandleDoubleClick(const GXMouseEvent& event);

    // --- Persistence ---
    // The common elements, which each kind writes inside its own element:
    // the base object's tags, Bounds, SubordinateToID, SubordinateOffset,
    // BackgroundTransparent, BackgroundColor, AddNewData, Locked,
    // AutoCreated, GraphLinkedIDs and YLinkedIDs.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Run by the page once the object has read its section.
    virtual void FinishedReadingFromFile();

    // --- Size and place ---
    // The size of a new object of the kind, inches: 2.0 by 1.0.
    virtual void GetDefaultSize(double& width, double& height) const;
    // The page the object is on (up the parents), null when none.
    GPage* GetPage() const;
    // Margins that do not scale with the object (a frame, a controller
    // strip): all zero for most kinds.
    virtual GRealRect GetFixedMargins() const { return GRealRect(); }
    // The object was moved or scaled from the old bounds to the new: the
    // kinds with parts of their own follow.
    virtual void ResizeInternalObjects(const GRealRect& oldBounds, const GRealRect& newBounds);
    // Whether the page's automatic arrangement places the object.
    virtual bool TakesPartInArrangement() const { return true; }
    // Whether the object counts in the rectangle that a group of objects
    // covers.
    virtual bool TakesPartInBounding() const { return true; }

    // --- Creation ---
    // The user inserted the object: further set-up of the kinds that have one.
    virtual void UserCreated();
    // Takes the kind's settings from the newest other object of the kind.
    virtual void CopyFromMostRecentlyCreated(GUIObject* newest);
    // What the object shows depends on changed data: it redraws.
    virtual void DependentDataChanged();

    // Marks the cached drawing stale and asks for a redraw.
    void MarkStaleAndInvalidate();
    bool IsDrawingStale() const { return IsContentDirty(); }

    // --- Flags ---
    // Whether an in-place edit (text entry) is running in the object.
    virtual bool IsLocalEditActive() const { return mEditActive; }
    // Whether the object shows a value scale that can be linked along Y:
    // graphs, gauges, thermometers and animated meters.
    virtual bool HasValueScale() const { return false; }
    bool IsSelected() const override { return mSelected; }
    void SetSelected(bool selected);
    bool IsLocked() const { return mLocked; }
    void SetLocked(bool locked) { mLocked = locked; }
    bool IsAutoCreated() const { return mAutoCreated; }
    void SetAutoCreated(bool autoCreated) { mAutoCreated = autoCreated; }
    bool GetAddNewData() const { return mAddNewData; }
    void SetAddNewData(bool add) { mAddNewData = add; }
    bool IsBackgroundTransparent() const override { return mBackgroundTransparent; }
    // A change reaches the element's bitmaps at its next drawing.
    void SetBackgroundTransparent(bool transparent);
    GXColor GetBackgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(const GXColor& color) { mBackgroundColor = color; }

    // --- Clipboard ---
    // Whether a copy of count objects that holds this one puts plain text
    // (the selected contents) or a picture on the clipboard: by default a
    // picture and no text.
    virtual bool WantsTextOnClipboard(int count) const;
    virtual bool WantsPictureOnClipboard(int count) const;
    // The selected contents as tab-separated text; empty for the kinds
    // without text.
    virtual std::wstring GetSelectedTabText() const;

    // --- Screen reader ---
    // The kind's name, as the type names give it.
    virtual std::wstring GetTypeName() const;
    // The type name, ":", then the bounds in whole points as left, top,
    // right and bottom separated by commas, and "|".
    virtual std::wstring GetJAWSText() const;

    // --- Subordinates and links ---
    // The page object this one hangs on, 0 for none.
    int GetSubordinateToID() const { return mSubordinateToID; }
    void SetSubordinateToID(int id) { mSubordinateToID = id; }
    bool IsSubordinate() const { return mSubordinateToID != 0; }
    // The objects of the page that hang directly on this one, in display
    // order; only those of the type unless it is 0.
    void GetSubordinateObjects(std::vector<GUIObject*>& objects, int type) const;
    // Every object that hangs on this one, directly or through others,
    // each followed at once by its own; and their IDs.
    void GetDeepSubordinateObjects(std::vector<GUIObject*>& objects) const;
    std::vector<int> GetDeepSubordinateObjectIDs() const;
    // Makes the object hang on this one.
    void AddSubordinateObject(GUIObject* object);
    // The objects whose X (value, Y) range moves with this one's. Setting
    // drops the object's own ID and makes every other ID a broadcast target.
    void SetXLinkIDs(const std::vector<int>& ids);
    std::vector<int> GetXLinkIDs() const { return mXLinkIDs; }
    void SetYLinkIDs(const std::vector<int>& ids);
    std::vector<int> GetYLinkIDs() const { return mYLinkIDs; }
    // Adding keeps the list free of repeats and of the object's own ID; the
    // X links also link each named page object back to this one.
    void AddXLinkIDs(const std::vector<int>& ids);
    void RemoveXLinkIDs(const std::vector<int>& ids);
    void AddYLinkIDs(const std::vector<int>& ids);
    void RemoveYLinkIDs(const std::vector<int>& ids);

    // --- Layering ---
    // Empties the temporary list, then takes each direct subordinate out of
    // the parent's child list (in its order) into it, each having first
    // built its own.
    void BuildTempSubordinateList();
    // Appends each member of the temporary list to the list, each followed
    // at once by its own folded members, and empties the temporary lists.
    void CollapseTempSubordinateList(std::list<GUIObject*>& list);
    std::list<GUIObject*>& GetTempSubordinateList() { return mTempSubordinates; }

    // --- Place and contents ---
    // Offsets the bounds and sets them.
    virtual void MoveBy(double dx, double dy);
    // The object shows nothing yet: a meter or graph without a column, a
    // table without columns, a text box without text.
    virtual bool IsEmpty() const { return false; }
    // A text annotation on the current page that hangs on this object, just
    // off its bounds, selected and with an arrowhead; its ID, 0 when none
    // was made.
    virtual int AddTextAnnotationWithOffset();

    // --- Value axis (graphs: the left axis; thermometers and gauges: their
    // scale). Other kinds report NaN and false and ignore the setters. ---
    virtual double GetValueAxisMin() const;
    virtual double GetValueAxisMax() const;
    virtual bool GetValueAxisLog() const { return false; }
    virtual void SetValueAxisMin(double) {}
    virtual void SetValueAxisMax(double) {}
    virtual void SetValueAxisLog(bool) {}

protected:
    // The kinds that place themselves (constants, digital meters, gauges,
    // thermometers, text boxes and annotations) call this from their
    // constructors: the kind's default size at the current page's next
    // object position, back to (0.3, 0.3) when it would stick out, cut to
    // the page; the position then moves on by 0.3 in each direction.
    // Without a current page the bounds stay as they are.
    void PlaceAtNextObjectPosition();

    bool mSelected = false;
    bool mEditActive = false;
    GXColor mBackgroundColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    bool mBackgroundTransparent = false;
    bool mAddNewData = false;
    bool mLocked = false;
    int mSubordinateToID = 0;
    bool mAutoCreated = false;
    std::vector<int> mXLinkIDs;
    std::vector<int> mYLinkIDs;
    // Filled only while a layering command runs.
    std::list<GUIObject*> mTempSubordinates;

    // Message 557 after a read renumbered an object: references to the old
    // ID follow the new one. The base mends the principal and the links.
    virtual void RemapReferencedID(int oldID, int newID);

private:
    void SetLinkIDs(std::vector<int>& links, const std::vector<int>& ids);
};
