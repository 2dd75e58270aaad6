/*
 * Gives the objects on a page their common behaviour: bounds and placement, selection, focus and
 * in-place edits, writing and reading, and the relations between objects. A subordinate stores the
 * ID of its principal and an offset, and the principal finds it by scanning the children of their
 * shared parent. X and Y links are lists of IDs whose members are also registered as broadcast
 * targets. Since partners are known by ID and may be gone or not yet read, they are looked up at
 * each use, and walks along relations guard against loops. Message turns messages into calls of
 * the methods here, while ProcessTag restores what WriteToXDUDStream wrote, after which
 * FinishedReadingFromFile checks the principal.
 */
#include "GUIObject.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIArrowhead.h"
#include "GUITextAnnotation.h"
#include "GDrawing.h"
#include "GXDrawingContext.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

// While this constructor runs no override of a derived class is in effect, so the placement below
// works with this class's default size of 2 by 1, whatever the kind being made prefers.
GUIObject::GUIObject(int type, GStdObject* parent) : GStdObject(type, parent), GXPageElement(parent)
{
    GFontSpec::InitDefaults(mFontSpec, false);
    // The base version is named outright, which passes by the platform call and the redraw in this
    // class's SetVisible while the object is still being built.
    GStdObject::SetVisible(true);
    PlaceAtNextPosition();
}

// The space the object took on the page is repainted.
GUIObject::~GUIObject()
{
    // The derived parts are already destroyed here, so the calls below reach no override of a
    // derived class. Without an application brain, or for an object with its own window, nothing
    // is repainted.
    if (GetAppBrain() && !HasOwnWindow())
    {
        SetContentDirty(true);
        OS_XInvalidate();
    }
}

// What data points to depends on the message and is cast without a check: a wide output stream for
// kWriteBlock, an IDPair for kObjectRenumbered, a bool for kSelectSubordinates, a wide string for
// kStartLocalEdit. A sender has to pass exactly that type. Messages not listed go to the base
// class.
int GUIObject::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kClearAutoCreated:
        // The mark is cleared only on a selected object; an unselected one that gets the same
        // message keeps it.
        if (mSelected)
            mAutoCreated = false;
        return 0;
    case Msg::kDeleteSelf:
        if (auto* page = dynamic_cast<GPage*>(GetParent()))
        {
            // No member is used after this call, since the deletion may end this object's life. An
            // object whose direct parent is not a page leaves the message to the base class.
            page->DeleteGUIObjects({GetID()});
            return 0;
        }
        return GStdObject::Message(message, data);
    case Msg::kDropStaleLinks:
        ValidateLinks();
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kSelect:
        SetSelected(true);
        return 0;
    case Msg::kFocusTaken:
        // SetFocused sends the object as a GStdObject pointer. With two base classes the address
        // of that part may differ from the address of the whole object, so both sides must go
        // through the same cast for the untyped comparison to recognise the sender.
        if (data != static_cast<GStdObject*>(this))
            SetFocused(false);
        return 0;
    case Msg::kConstrainToPage:
        ConstrainToPage();
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kObjectRenumbered:
    {
        const auto* pair = static_cast<const IDPair*>(data);
        if (!GUtils::Assert(pair != nullptr, __FILE__, "GUIObject::Message", __LINE__))
            return 0;
        // The base class handles the renumbering first, so that RemapReferencedID, which compares
        // with this object's own ID, runs on the state it leaves.
        const int answer = GStdObject::Message(message, data);
        // 0 stands for "no principal". Remapping from 0 would match each object without a
        // principal and hang it on the new ID.
        if (pair->first != 0)
            RemapReferencedID(pair->first, pair->second);
        return answer;
    }
    case Msg::kSelectSubordinates:
        if (data)
            SetSelectedOfSubordinates(*static_cast<const bool*>(data));
        return 0;
    case Msg::kRedraw:
        InvalidateAndRedraw();
        return 0;
    case Msg::kRestartLocalEdit:
        ActivateLocalEditInArea(std::wstring());
        return 0;
    case Msg::kEndLocalEdits:
        DeactivateLocalEditIfActive(true);
        return 0;
    case Msg::kForgetMousePosition:
        SetMousePosition(GRealPoint(-1.0, -1.0));
        return 0;
    case Msg::kStartLocalEdit:
        if (data)
            ActivateLocalEditInArea(*static_cast<const std::wstring*>(data));
        return 0;
    default:
        return GStdObject::Message(message, data);
    }
}

// A subordinate whose principal can no longer be found counts as independent: its copy command is
// then left to the page like any other message.
bool GUIObject::IsEnabledForMessage(int message)
{
    // A subordinate is copied with its principal, never alone.
    if (message == Msg::kCopy && mSubordinateToID != 0 &&
        dynamic_cast<GUIObject*>(GetObjectPtrFromID(mSubordinateToID)))
        return false;
    // An object outside a page (a graph shown in a preview) enables nothing.
    GPage* page = GetPage();
    return page ? page->IsEnabledForMessage(message) : false;
}

void GUIObject::SetVisible(bool visible)
{
    // An unchanged state returns before the platform call and the redraw, so repeated calls cost
    // nothing. On a real change the flag is set first, and the two calls after it already see the
    // new state.
    if (visible == IsVisible())
        return;
    GStdObject::SetVisible(visible);
    OS_XVisibilityChanged(visible);
    InvalidateAndRedraw();
}

void GUIObject::DebugTrace()
{
    GStdObject::DebugTrace();
    auto flag = [](bool value) { return value ? L'1' : L'0'; };
    std::wostringstream text;
    // The classic locale keeps the point as decimal sign and leaves out digit grouping, whatever
    // global locale is set.
    text.imbue(std::locale::classic());
    text << L"    Position(m_bounds-RealRect): (" << mBounds.left << L", " << mBounds.top << L") ("
         << mBounds.right << L", " << mBounds.bottom << L")\n";
    text << L"\t   Size: {W:" << mBounds.Width() << L" H:" << mBounds.Height() << L"    Focused: "
         << flag(mFocused) << L" EditActive " << flag(mEditActive) << L'\n';
    text << L"    Link IDs " << GUtils::ConvertIntVectorToString(mXLinkIDs, true, false) << L'\n';
    text << L"    YLink IDs " << GUtils::ConvertIntVectorToString(mYLinkIDs, true, false) << L'\n';
    if (IsSubordinate())
        text << L"    Subordinate to: " << mSubordinateToID << L" Offset: " << mSubordinateOffset.x << L' '
             << mSubordinateOffset.y << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUIObject::DebugTrace", __LINE__);
    for (const auto& [name, area] : GetElementAreas())
    {
        std::wostringstream line;
        line.imbue(std::locale::classic());
        line << L"    Element Area: " << name << L' ' << area.rect.left << L' ' << area.rect.top << L' '
             << area.rect.right << L' ' << area.rect.bottom;
        GUtils::Trace(line.str(), __FILE__, "GUIObject::DebugTrace", __LINE__);
    }
}

// The base class writes its part first. The elements written here are the ones ProcessTag below
// takes back, so a new setting needs a line in both methods.
void GUIObject::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO::ETag;
    GStdObject::WriteToXDUDStream(stream);

    // ProcessTag splits the edges at white space, so what stands between the four numbers has to
    // be white space for the bounds to read back.
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    GFileIO::WriteStartTag(stream, T::kTagBounds, false);
    stream << mBounds.left << space << mBounds.top << space << mBounds.right << space << mBounds.bottom
           << space;
    GFileIO::WriteEndTag(stream, T::kTagBounds, false);

    GFileIO::WriteInt(stream, T::kTagSubordinateToID, mSubordinateToID);
    GFileIO::WriteStartTag(stream, T::kTagSubordinateOffset, false);
    stream << mSubordinateOffset.x << L' ' << mSubordinateOffset.y;
    GFileIO::WriteEndTag(stream, T::kTagSubordinateOffset, false);
    GFileIO::WriteFlag(stream, T::kTagBackgroundTransparent, IsBackgroundTransparent());
    GFileIO::WriteTag(stream, T::kTagBackgroundColor, GFileIO::RGBColorToString(mBackgroundColor));
    GFileIO::WriteFlag(stream, T::kTagAddNewData, mAddNewData);
    GFileIO::WriteFlag(stream, T::kTagLocked, mLocked);
    GFileIO::WriteFlag(stream, T::kTagAutoCreated, mAutoCreated);
    GFileIO::WriteTag(stream, T::kTagGraphLinkedIDs,
                      GUtils::ConvertIntVectorToString(mXLinkIDs, true, false));
    // GetYLinkIDs cleans the list before returning it, so writing also drops dead and repeated Y
    // links from this object. The X links above are written as they stand and are cleaned by
    // ValidateLinks.
    GFileIO::WriteTag(stream, T::kTagYLinkedIDs, GUtils::ConvertIntVectorToString(GetYLinkIDs(), true, false));
    mFontSpec.WriteToXDUDStream(stream);
}

bool GUIObject::ProcessTag(GFileIO& reader, int tag)
{
    // The guard lives until the method returns, so it covers the setters called in the cases as
    // well as the base class's part in the default case.
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    // Only the number 1 reads as true; 0, 2 or any other number reads as false.
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };
    // Missing or unreadable numbers read as 0. A number with other
    // characters after it comes unclamped: it is clamped as a whole number
    // would be, so that what is written reads back the same.
    auto numbers = [&](double* values, int count)
    {
        std::wistringstream stream(reader.GetTagContent(tag));
        for (int i = 0; i < count; ++i)
        {
            std::wstring word;
            stream >> word;
            const double value = GTextUtils::ConvertStringToNumber(word);
            values[i] = std::isnan(value) ? 0.0 : GUtils::LimitMagnitude(value);
        }
    };

    switch (tag)
    {
    case T::kTagBounds:
    {
        double edges[4];
        numbers(edges, 4);
        // Inverted edges (a damaged file) would give a negative size: such a
        // width or height is kept at the minimum.
        double minWidth = 0;
        double minHeight = 0;
        GetMinimumSize(minWidth, minHeight);
        // With "1 2 3" as content the missing bottom reads as 0, which lies above the top of 2.
        // The bottom then becomes 2 plus the minimum height, while left 1 and right 3 stay.
        if (edges[2] < edges[0])
            edges[2] = edges[0] + minWidth;
        if (edges[3] < edges[1])
            edges[3] = edges[1] + minHeight;
        SetXBounds(GRealRect(edges[0], edges[1], edges[2], edges[3]));
        return true;
    }
    case T::kTagSubordinateToID:
        // The ID is stored unchecked, because the principal may stand later in the text.
        // FinishedReadingFromFile tests it for loops, and ValidateLinks drops it when it names no
        // page object.
        mSubordinateToID = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    case T::kTagSubordinateOffset:
    {
        double offset[2];
        numbers(offset, 2);
        mSubordinateOffset = GRealPoint(offset[0], offset[1]);
        return true;
    }
    case T::kTagBackgroundTransparent:
        SetBackgroundTransparent(flag());
        return true;
    case T::kTagBackgroundColor:
        mBackgroundColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case T::kTagAddNewData:
        mAddNewData = flag();
        return true;
    case T::kTagLocked:
        mLocked = flag();
        return true;
    case T::kTagAutoCreated:
        mAutoCreated = flag();
        return true;
    case T::kTagGraphLinkedIDs:
        // The setter replaces the whole list, leaves out this object's own ID and registers the
        // others as broadcast targets. The IDs are not looked up, so they may name objects still
        // to be read.
        SetXLinkIDs(GUtils::ConvertStringToIntVector(reader.GetTagContent(tag)));
        return true;
    case T::kTagYLinkedIDs:
        SetYLinkIDs(GUtils::ConvertStringToIntVector(reader.GetTagContent(tag)));
        return true;
    case T::kTagFont:
        mFontSpec.ReadFromFile(reader);
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}

// A damaged document may name a principal that hangs on this object,
// directly or through others: walking such a loop (layering, moving and
// deleting with the principal) would never end, so the relation is dropped.
void GUIObject::FinishedReadingFromFile()
{
    if (mSubordinateToID != 0 && WouldCloseSubordinateLoop(mSubordinateToID))
    {
        GUtils::Trace(L"GUIObject: subordinate relation dropped, it would loop: object " +
                          GTextUtils::ConvertIntToString(GetID()) + L" on " +
                          GTextUtils::ConvertIntToString(mSubordinateToID),
                      __FILE__, "GUIObject::FinishedReadingFromFile", __LINE__);
        mSubordinateToID = 0;
    }
}

// Walks from the proposed principal upwards until it meets this object, a missing principal, the
// end of the chain or an ID seen before. For object 5 and principal 7, where 7 hangs on 5, the
// walk visits 7 and then 5 and answers true. An object proposed as its own principal is caught at
// the first step.
bool GUIObject::WouldCloseSubordinateLoop(int principalID) const
{
    // The chain is followed among the parent's children, where a page being
    // read keeps its objects before the page joins the document.
    const GStdObject* parent = GetParent();
    std::vector<int> seen;
    for (int id = principalID; id != 0;)
    {
        if (id == GetID())
            return true;
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            return false; // a loop elsewhere, which this object does not close
        seen.push_back(id);
        auto* principal = parent ? dynamic_cast<GUIObject*>(parent->GetChildPtrFromID(id)) : nullptr;
        if (!principal)
            return false;
        id = principal->GetSubordinateToID();
    }
    return false;
}

// --- Selection, focus, in-place edits ---

void GUIObject::SetSelected(bool selected)
{
    if (selected == mSelected)
        return;
    // The flag is set before the page is asked for its selected IDs, since the test below expects
    // this object among them.
    mSelected = selected;
    if (selected)
    {
        if (GPage* page = GetPage())
        {
            const std::vector<int> ids = page->GetSelectedObjectIDs();
            // Focus is taken only by the sole selected object. When a second object joins the
            // selection, this call moves no focus.
            if (ids.size() == 1 && ids.front() == GetID())
                SetFocused(true);
        }
    }
    else
    {
        // Losing the selection commits a running edit. The edit is ended before the focus is given
        // up.
        DeactivateLocalEditIfActive(true);
        SetFocused(false);
    }
    OS_XSelectionChanged(selected);
    InvalidateAndRedraw();
}

void GUIObject::SetFocused(bool focused)
{
    // Taking the focus is announced through the current page, and the objects the message reaches
    // drop theirs in the kFocusTaken case. They do so by calling this method with false, which
    // announces nothing, so the exchange ends after one round.
    if (focused)
        if (GApplicationBrain* brain = GetAppBrain())
            if (GPage* page = brain->GetCurrentPage())
                page->Message(Msg::kFocusTaken, static_cast<GStdObject*>(this));
    mFocused = focused;
}

bool GUIObject::ActivateLocalEditInArea(const std::wstring& areaName)
{
    // Every running edit, this object's included, is committed first.
    if (GApplicationBrain* brain = GetAppBrain())
    {
        int id = GetID();
        brain->Message(Msg::kEndLocalEdits, &id);
    }
    SetFocused(true);
    const bool started = ActivateLocalEdit(areaName);
    // The flag can only be set here, after kEndLocalEdits, because ending an edit clears it. A
    // start that is refused leaves it false, though the focus stays with this object.
    if (started)
        mEditActive = true;
    return started;
}

void GUIObject::DeactivateLocalEditIfActive(bool commit)
{
    // The flag makes repeated calls harmless: several paths end edits (deselection, the
    // kEndLocalEdits message), and DeactivateLocalEdit runs only for an edit that was started
    // through ActivateLocalEditInArea.
    if (mEditActive)
        DeactivateLocalEdit(commit);
    mEditActive = false;
}

void GUIObject::HandleDoubleClick(const GXMouseEvent&)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "GUIObject::HandleDoubleClick", __LINE__))
        return;
    // The page is asked to edit its selected objects of this type, so a double click acts on the
    // selection and not on this object alone.
    page->EditSelectedObjectsOfType(GetType(), false, false);
}

// --- Page ---

GPage* GUIObject::GetPage() const
{
    // The walk begins at the parent and ends at the nearest ancestor of type 69; higher ones are
    // not considered. The answer is null for an object outside a page, and callers here test for
    // it.
    for (GStdObject* parent = GetParent(); parent; parent = parent->GetParent())
        if (parent->GetType() == 69)
            return dynamic_cast<GPage*>(parent);
    return nullptr;
}

bool GUIObject::IsOnCurrentPage() const
{
    GPage* page = GetPage();
    GApplicationBrain* brain = GetAppBrain();
    // The test of page comes first because an object without a page, compared with a missing
    // current page, would otherwise give null equal to null and count as being on it.
    return page && brain && brain->GetCurrentPage() == page;
}

bool GUIObject::IsSelfOrAncestorSelected() const
{
    for (const GStdObject* object = this; object; object = object->GetParent())
    {
        const auto* pageObject = dynamic_cast<const GUIObject*>(object);
        // The walk ends at the first ancestor that is not a GUIObject, so a selection above that
        // point is not seen.
        if (!pageObject)
            return false;
        if (pageObject->IsSelected())
            return true;
    }
    return false;
}

GFontSpec GUIObject::GetFontSpecForContext(GXDrawingContext* context) const
{
    GFontSpec spec(mFontSpec);
    if (!context)
        return spec;
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return spec;
    const GRealRect device = context->LogicalToDeviceRealRect(page->GetXBounds());
    // Text shrinks with a small drawing of the page but is never enlarged. A page 200 device units
    // high gives a scale of 0.5, and a size of 9 becomes 4.5 plus 0.5, truncated to 5. At 400
    // units or more the size stays. The absolute value allows for a device rectangle whose top and
    // bottom are exchanged.
    const double scale = std::fabs(device.bottom - device.top) / 400.0;
    if (scale < 1.0)
        spec.size = static_cast<int>(scale * spec.size + 0.5);
    return spec;
}

void GUIObject::CopyFromMostRecentOfSameType()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    const int id = document->GetMostRecentIDOfType(GetID(), GetType());
    // When the ID found names no page object the cast gives null, and this object keeps the
    // settings it has.
    if (auto* newest = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
        CopyFromMostRecentlyCreated(newest);
}

int GUIObject::GetSmallMarginPixels()
{
    // The margin follows the page's scale but does not fall below 6: a converted value of 4 gives
    // 6, one of 10 stays 10.
    return std::max(GDrawing::PageToWindow(0.07), 6);
}

// --- The kinds' own operations ---

void GUIObject::Copy(GStdObject* other)
{
    auto* source = dynamic_cast<GUIObject*>(other);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIObject::Copy", __LINE__))
        return;
    // Selection and focus go through their setters, with the effects these have on the page; a
    // focused source passes its focus on this way. The principal's ID is taken over too, so the
    // copy hangs on the same principal as the source. The links and the font are not copied here.
    SetSelected(source->mSelected);
    SetFocused(source->mFocused);
    mSubordinateToID = source->mSubordinateToID;
    mBackgroundColor = source->mBackgroundColor;
    SetBackgroundTransparent(source->IsBackgroundTransparent());
    mAddNewData = source->mAddNewData;
    mLocked = source->mLocked;
    mAutoCreated = source->mAutoCreated;
    mSubordinateOffset = source->mSubordinateOffset;
    SetXBounds(source->GetXBounds());
}

// Each kind copies its own settings.
void GUIObject::CopyFromMostRecentlyCreated(GUIObject*) {}

void GUIObject::GetDefaultSize(double& width, double& height) const
{
    width = 2.0;
    height = 1.0;
}

void GUIObject::GetNaturalSize(double& width, double& height) const
{
    width = mNaturalWidth;
    height = mNaturalHeight;
}

void GUIObject::MoveBy(double dx, double dy)
{
    // A copy is moved and handed to SetXBounds instead of changing mBounds in place, so that a
    // move takes the same path as any other change of bounds.
    GRealRect bounds = mBounds;
    bounds.Offset(dx, dy);
    SetXBounds(bounds);
}

// The top left corner stays fixed. With a minimum of 1 by 0.5, a request for 0.2 by 3 gives 1 by
// 3; a negative request ends at the minimum as well.
void GUIObject::SetSize(double width, double height)
{
    double minWidth = 0;
    double minHeight = 0;
    GetMinimumSize(minWidth, minHeight);
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    SetXBounds(GRealRect(mBounds.left, mBounds.top, mBounds.left + width, mBounds.top + height));
}

void GUIObject::ResizeInternalObjects(const GRealRect& oldBounds, const GRealRect& newBounds)
{
    // An old rectangle without width or height gives no scale along that
    // axis: those offsets stay as they are rather than becoming infinite.
    const double oldWidth = oldBounds.Width();
    const double oldHeight = oldBounds.Height();
    std::vector<GUIObject*> direct;
    GetSubordinateObjects(direct, 0);
    // Only direct subordinates are scaled, since a deeper one's offset is relative to its own
    // principal. When the width goes from 2 to 3, an x offset of 0.5 becomes 0.75. The offsets
    // alone change here, not the subordinates' bounds.
    for (GUIObject* object : direct)
    {
        GRealPoint offset = object->GetSubordinateOffset();
        if (oldWidth != 0)
            offset.x *= newBounds.Width() / oldWidth;
        if (oldHeight != 0)
            offset.y *= newBounds.Height() / oldHeight;
        object->SetSubordinateOffset(offset);
    }
}

void GUIObject::InvalidateAndRedraw()
{
    // The content is marked before the repaint is requested, so that a repaint following at once
    // already finds it out of date.
    SetContentDirty(true);
    OS_XInvalidate();
}

// Cartesian graphs and animated meters complete their set-up in their own
// classes.
void GUIObject::UserCreated() {}

void GUIObject::DependentDataChanged()
{
    InvalidateAndRedraw();
}

// The answer for an object without a value axis. IsColumnInYLinks asks this of each linked object,
// so a kind with such an axis has to answer for its own columns.
bool GUIObject::IsColumnOnValueAxis(int) const
{
    return false;
}

void GUIObject::PlaceAtNextPosition()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return;
    double width = 0;
    double height = 0;
    GetDefaultSize(width, height);
    const GRealRect pageRect = page->GetXBounds();
    GRealPoint corner = page->GetNextObjectPosition();
    // New objects cascade by 0.3 and start again at the upper left when the next one would pass an
    // edge. On a page 7 wide and 5 high from the origin, a corner at (5.5, 1) with width 2 would
    // reach 7.5, so the object goes to (0.3, 0.3) and the following one is offered (0.6, 0.6).
    if (corner.x + width > pageRect.right || corner.y + height > pageRect.bottom)
        corner = GRealPoint(0.3, 0.3);
    GRealRect bounds(corner.x, corner.y, corner.x + width, corner.y + height);
    // Even from the restart corner an object can be larger than a small page; its right and bottom
    // edges are then cut to the page's.
    bounds.right = std::min(bounds.right, pageRect.right);
    bounds.bottom = std::min(bounds.bottom, pageRect.bottom);
    SetXBounds(bounds);
    page->SetNextObjectPosition(GRealPoint(bounds.left + 0.3, bounds.top + 0.3));
}

void GUIObject::SetBackgroundTransparent(bool transparent)
{
    // The mark is raised only when the value really changes, and setting the same value again does
    // not lower it.
    if (transparent != mBackgroundTransparent)
        SetTransparencyChanged(true);
    mBackgroundTransparent = transparent;
}

std::wstring GUIObject::GetTypeName() const
{
    return GetStdTypeName(GetType());
}

std::wstring GUIObject::GetJAWSText() const
{
    // Whole points: plus a half, truncated. Bounds read from a damaged file
    // may be anything, so the value is kept within int first.
    auto points = [](double inches)
    { return GTextUtils::ConvertIntToString(GCheckedNumbers::ClampToInteger<int>(inches * 72.0 + 0.5, 0)); };
    // Bounds of (0.3, 0.3, 2.3, 1.3) give "22,22,166,94|" after the type name and colon: 0.3 times
    // 72 is 21.6, and with the half added it truncates to 22.
    return GetTypeName() + L":" + points(mBounds.left) + L"," + points(mBounds.top) + L"," +
           points(mBounds.right) + L"," + points(mBounds.bottom) + L"|";
}

// Not a number means that the object has no value axis. It compares unequal to everything, itself
// included, so a caller must test with isnan and not by comparison. GetValueAxisMax answers
// likewise.
double GUIObject::GetValueAxisMin() const
{
    return std::numeric_limits<double>::quiet_NaN();
}

double GUIObject::GetValueAxisMax() const
{
    return std::numeric_limits<double>::quiet_NaN();
}

bool GUIObject::CopiesAsText(int) const
{
    return false;
}

bool GUIObject::CopiesAsPicture(int) const
{
    return true;
}

std::wstring GUIObject::GetSelectedTabText() const
{
    return std::wstring();
}

void GUIObject::RemapReferencedID(int oldID, int newID)
{
    // Two objects written with one ID (a damaged text) can turn a reference
    // to the one that kept it into a reference to itself: an object neither
    // hangs on nor is linked to itself.
    if (mSubordinateToID == oldID)
    {
        mSubordinateToID = newID == GetID() ? 0 : newID;
        // Even when the new ID is not this object's own, the renumbered principal may hang on this
        // object through others. The whole chain is therefore walked again, and a relation that
        // would loop is dropped.
        if (mSubordinateToID != 0 && WouldCloseSubordinateLoop(mSubordinateToID))
            mSubordinateToID = 0;
    }
    for (std::vector<int>* links : {&mXLinkIDs, &mYLinkIDs})
    {
        // The replacement can leave repeats: {5, 9} with 5 renumbered to 9 becomes {9, 9}.
        // CleanLinks reduces them to one later.
        std::replace(links->begin(), links->end(), oldID, newID);
        std::erase(*links, GetID());
    }
}

// --- Subordinates ---

void GUIObject::GetSubordinateObjects(std::vector<GUIObject*>& objects, int type) const
{
    // The result is replaced, not extended, and is empty without a parent. It follows the order of
    // the parent's children, which AddSubordinateObject relies on to find the last subordinate.
    // Type 0 takes objects of any type, and tagged ones are left out.
    objects.clear();
    const GStdObject* parent = GetParent();
    if (!parent)
        return;
    for (int i = 0; i < parent->GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(parent->GetChildPtrFromIndex(i));
        if (object && object != this && object->GetSubordinateToID() == GetID() && !object->IsTagged() &&
            (type == 0 || object->GetType() == type))
            objects.push_back(object);
    }
}

std::vector<int> GUIObject::GetSubordinateObjectIDs(int type) const
{
    std::vector<GUIObject*> objects;
    GetSubordinateObjects(objects, type);
    std::vector<int> ids;
    for (GUIObject* object : objects)
        ids.push_back(object->GetID());
    return ids;
}

std::vector<GUIObject*> GUIObject::GetTaggedSubordinateObjects() const
{
    std::vector<GUIObject*> objects;
    const GStdObject* parent = GetParent();
    if (!parent)
        return objects;
    for (int i = 0; i < parent->GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(parent->GetChildPtrFromIndex(i));
        // An untagged subordinate that is no longer a broadcast target counts here too, so the
        // same object can appear in this list and in that of GetSubordinateObjects.
        if (object && object != this && object->GetSubordinateToID() == GetID() &&
            (object->IsTagged() || !IsBroadcastTarget(object->GetID())))
            objects.push_back(object);
    }
    return objects;
}

// Unlike GetSubordinateObjects this extends the list it is given. Objects already in it count as
// visited and their subordinates are not followed, so a caller wanting the whole tree passes an
// empty list.
void GUIObject::GetDeepSubordinateObjects(std::vector<GUIObject*>& objects) const
{
    AppendDeepSubordinates(this, objects);
}

void GUIObject::AppendDeepSubordinates(const GUIObject* root, std::vector<GUIObject*>& objects) const
{
    // Each object is taken once (and never the one asked), so that a loop
    // read from a damaged file ends.
    std::vector<GUIObject*> direct;
    GetSubordinateObjects(direct, 0);
    std::vector<GUIObject*> added;
    for (GUIObject* object : direct)
        if (object != root && std::find(objects.begin(), objects.end(), object) == objects.end())
        {
            objects.push_back(object);
            added.push_back(object);
        }
    // The direct subordinates are all entered before any of them is descended into: if A has B and
    // C, and B has D, the order is B, C, D. Following only the newly added ones is what ends a
    // loop.
    for (GUIObject* object : added)
        object->AppendDeepSubordinates(root, objects);
}

std::vector<int> GUIObject::GetDeepSubordinateObjectIDs() const
{
    std::vector<GUIObject*> objects;
    GetDeepSubordinateObjects(objects);
    std::vector<int> ids;
    for (GUIObject* object : objects)
        ids.push_back(object->GetID());
    return ids;
}

void GUIObject::AddAllSubordinateObjects(std::vector<int>* ids)
{
    if (!GUtils::Assert(ids != nullptr, __FILE__, "GUIObject::AddAllSubordinateObjects", __LINE__))
        return;
    // The list grows while it is walked, so subordinates of subordinates are reached in later
    // rounds: {A} becomes {A, B} and then {A, B, C}. An index is used because push_back may move
    // the elements and invalidate iterators.
    for (std::size_t i = 0; i < ids->size(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID((*ids)[i]));
        if (!GUtils::Assert(object != nullptr, __FILE__, "GUIObject::AddAllSubordinateObjects", __LINE__))
            continue;
        // Each ID once, so that a loop read from a damaged file ends.
        for (int id : object->GetSubordinateObjectIDs(0))
            if (std::find(ids->begin(), ids->end(), id) == ids->end())
                ids->push_back(id);
    }
}

void GUIObject::AddSubordinateObject(GUIObject* object)
{
    if (!object || object == this)
        return;
    if (WouldCloseSubordinateLoopWith(object))
    {
        GUtils::Trace(L"GUIObject: an object cannot hang on its own subordinate", __FILE__,
                      "GUIObject::AddSubordinateObject", __LINE__);
        return;
    }
    GStdObject* parent = GetParent();
    if (!GUtils::Assert(parent != nullptr, __FILE__, "GUIObject::AddSubordinateObject", __LINE__))
        return;
    std::vector<GUIObject*> direct;
    GetSubordinateObjects(direct, 0);
    // The object itself may already be the last subordinate. It is about to be taken out of the
    // parent's list, so it cannot serve as the mark to insert behind.
    std::erase(direct, object);
    GUIObject* after = direct.empty() ? this : direct.back();
    // An object already in the list moves behind its new principal.
    if (parent->GetChildPtrFromID(object->GetID()) == object)
        parent->RemoveChildByID(object->GetID());
    object->SetParent(parent);
    // The object goes directly behind the principal or its last untagged subordinate, which keeps
    // the group together in the parent's order. If that insertion fails, a second one is tried
    // without a mark.
    if (!parent->InsertObject(object, after->GetID(), true))
        parent->InsertObject(object, 0, false);
    object->SetSubordinateToID(GetID());
    AddBroadcastTarget(object->GetID());
    OS_XSubordinateAttached();
    object->InvalidateAndRedraw();
}

bool GUIObject::WouldCloseSubordinateLoopWith(const GUIObject* object) const
{
    // The object would hang on this one: a loop when this one hangs on it.
    std::vector<int> seen;
    const GStdObject* parent = GetParent();
    // Starts at this object's own principal and climbs. If this object hangs on 7 and 7 on 4, then
    // hanging 4 on this object meets 7, then 4, and is refused.
    for (const GUIObject* principal = this; principal && principal->GetSubordinateToID() != 0;)
    {
        const int id = principal->GetSubordinateToID();
        if (id == object->GetID())
            return true;
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            return false;
        seen.push_back(id);
        principal = parent ? dynamic_cast<const GUIObject*>(parent->GetChildPtrFromID(id)) : nullptr;
    }
    return false;
}

bool GUIObject::TagSubordinate(int id)
{
    // The broadcast registration goes first, even when the ID turns out to name no page object and
    // the answer is false.
    RemoveBroadcastTarget(id);
    auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id));
    if (!GUtils::Assert(object != nullptr, __FILE__, "GUIObject::TagSubordinate", __LINE__))
        return false;
    object->InvalidateAndRedraw();
    object->SetTagged(true);
    return true;
}

void GUIObject::TagAllSubordinates()
{
    // The subordinates are collected before any is tagged, because a tagged one no longer shows up
    // in the scan. Their broadcast registrations are kept, unlike in TagSubordinate.
    std::vector<GUIObject*> direct;
    GetSubordinateObjects(direct, 0);
    for (GUIObject* object : direct)
        object->SetTagged(true);
}

void GUIObject::SetSelectedOfSubordinates(bool selected)
{
    std::vector<GUIObject*> deep;
    GetDeepSubordinateObjects(deep);
    for (GUIObject* object : deep)
        object->SetSelected(selected);
}

// Lifts the whole tree of subordinates out of the parent's list, each object keeping its direct
// ones in its own temporary list. Until they are inserted again they are not among the parent's
// children, so scans and lookups there miss them; CollapseTempSubordinateList hands them back as
// one flat list.
void GUIObject::BuildTempSubordinateList()
{
    mTempSubordinates.clear();
    GStdObject* parent = GetParent();
    if (!GUtils::Assert(parent != nullptr, __FILE__, "GUIObject::BuildTempSubordinateList", __LINE__))
        return;
    std::vector<GUIObject*> direct;
    GetSubordinateObjects(direct, 0);
    for (GUIObject* object : direct)
    {
        // An earlier member's build may have taken it already; and an object
        // on a loop (left by a damaged document) is taken once.
        if (parent->GetChildPtrFromID(object->GetID()) != object)
            continue;
        // Taken out before the recursion, so that the deeper scans of the parent's children no
        // longer meet this object and a loop comes to an end.
        parent->RemoveChildByID(object->GetID());
        object->BuildTempSubordinateList();
        mTempSubordinates.push_back(object);
    }
}

void GUIObject::CollapseTempSubordinateList(std::list<GUIObject*>& list)
{
    std::list<GUIObject*> members;
    // The swap empties this object's list before the descent, so coming back to it finds nothing
    // more to add. Each member is followed by its own tree: B with subordinate D, then C, gives B,
    // D, C. The list passed in is extended, not cleared.
    members.swap(mTempSubordinates);
    for (GUIObject* member : members)
    {
        list.push_back(member);
        member->CollapseTempSubordinateList(list);
    }
}

// Steps of 0.75 in down and right inside the object's bounds; past its
// edges the next column starts, every other one half a step lower.
int GUIObject::AddTextAnnotationWithOffset()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return 0;
    GStdObject* made = GDocument::CreateGUIObjectOfType(81, page);
    auto* annotation = dynamic_cast<GUITextAnnotation*>(made);
    if (!GUtils::Assert(annotation != nullptr, __FILE__, "GUIObject::AddTextAnnotationWithOffset", __LINE__))
    {
        delete made;
        return 0;
    }
    constexpr double kStep = 0.75;
    const GRealRect bounds = mBounds;
    double x = bounds.left;
    double y = bounds.top;
    int column = 2;
    std::vector<GUIObject*> direct;
    GetSubordinateObjects(direct, 0);
    // The spots are computed the same way on each call, so an annotation still at its spot
    // compares equal. The tolerance is so small that an annotation moved noticeably leaves its
    // spot free.
    auto taken = [&]
    {
        return std::any_of(direct.begin(), direct.end(),
                           [&](const GUIObject* object)
                           {
                               const GRealRect r = object->GetXBounds();
                               return std::fabs(r.left - x) < 1.1e-99 && std::fabs(r.top - y) < 1.1e-99;
                           });
    };
    // Each column holds a bounded number of spots, so that many annotations
    // (or huge bounds) still end.
    for (int tries = 0; tries < 100000; ++tries)
    {
        x += kStep;
        y += kStep;
        // For bounds (1, 1, 4, 3) the spots are (1.75, 1.75) and (2.5, 2.5); the next, at 3.25,
        // passes the bottom of 3. Column 3 then starts at x = 1 + 2.25 = 3.25 and y = 1 + 1.5 +
        // 0.375 = 2.875. The start of a column is not tested against the edges, so it may lie
        // outside the bounds.
        if (bounds.right < x || bounds.bottom < y)
        {
            ++column;
            y = bounds.top + 2 * kStep + (column % 2 == 1 ? kStep / 2 : 0.0);
            x = bounds.left + column * kStep;
        }
        if (!taken())
            break;
    }
    AddSubordinateObject(annotation);
    // AddSubordinateObject returns nothing, so whether the annotation arrived on this page is read
    // from its parent and the page's children. If it did not, it is deleted and the answer is 0.
    if (annotation->GetParent() != page || page->GetChildPtrFromID(annotation->GetID()) != annotation)
    {
        delete annotation;
        return 0;
    }
    // Only the size is taken from the bounds the annotation got when it was made. Bounds and
    // offset are then set from the same rectangle, so that they agree.
    const GRealRect size = annotation->GetXBounds();
    const GRealRect placed(x, y, x + size.Width(), y + size.Height());
    annotation->SetXBounds(placed);
    annotation->SetSubordinateOffset(placed.GetOffsetFrom(bounds));
    annotation->SetSelected(true);
    annotation->CreateNewArrowhead(0);
    // The edit is started by a message naming the annotation's ID instead of a direct call; its
    // Message answers by calling ActivateLocalEditInArea.
    GMessenger::PostMessageToObject(annotation->GetID(), Msg::kRestartLocalEdit,
                                    "GUIObject::AddTextAnnotationWithOffset", __FILE__, __LINE__);
    InvalidateAndRedraw();
    return annotation->GetID();
}

bool GUIObject::XSetArrowheadAnchorFromLogicalPoint(GUIArrowhead* arrowhead, const GRealPoint& point)
{
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUIObject::XSetArrowheadAnchorFromLogicalPoint",
                        __LINE__))
        return false;
    const GRealRect r = GetArrowheadAnchorRect();
    // The anchor is a fraction of the rectangle, so a side of length 0 would mean dividing by
    // zero. In a rectangle (1, 1, 5, 3) the point (2, 2) gives the anchor (0.25, 0.5).
    if (r.Width() == 0 || r.Height() == 0)
        return false;
    arrowhead->SetAnchor(GRealPoint((point.x - r.left) / r.Width(), (point.y - r.top) / r.Height()));
    return true;
}

void GUIObject::XSetArrowheadPositionFromAnchor(GUIArrowhead* arrowhead)
{
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUIObject::XSetArrowheadPositionFromAnchor", __LINE__))
        return;
    const GRealRect r = GetArrowheadAnchorRect();
    const GRealPoint anchor = arrowhead->GetAnchor();
    // The inverse of XSetArrowheadAnchorFromLogicalPoint. Being a fraction, the anchor follows a
    // resize: x = 0.25 lies at 2 in a rectangle from 1 to 5, and at 3 once it reaches from 1 to 9.
    arrowhead->CentreOn(GRealPoint(r.left + r.Width() * anchor.x, r.top + r.Height() * anchor.y));
}

// --- Links ---

void GUIObject::SetXLinkIDs(const std::vector<int>& ids)
{
    SetLinkIDs(mXLinkIDs, ids);
}

void GUIObject::SetYLinkIDs(const std::vector<int>& ids)
{
    SetLinkIDs(mYLinkIDs, ids);
}

// Replaces the list without looking the IDs up, so dead and repeated ones stay until CleanLinks
// runs. This object's own ID is skipped, as an object is not linked to itself.
void GUIObject::SetLinkIDs(std::vector<int>& links, const std::vector<int>& ids)
{
    links.clear();
    for (int id : ids)
        if (id != GetID())
        {
            links.push_back(id);
            AddBroadcastTarget(id);
        }
}

void GUIObject::CleanLinks(std::vector<int>& links)
{
    std::erase_if(links, [](int id) { return GetObjectPtrFromID(id) == nullptr; });
    // std::unique removes only neighbouring repeats, so the list must be sorted first: {7, 3, 7,
    // 9} with 9 gone becomes {3, 7}. The order in which links were added is therefore not kept.
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
}

// Fetching changes the object, as the list is cleaned first. The caller gets a copy and can walk
// it while the links themselves are altered.
std::vector<int> GUIObject::GetYLinkIDs()
{
    CleanLinks(mYLinkIDs);
    return mYLinkIDs;
}

void GUIObject::ValidateLinks()
{
    // Only a page object can be a principal: an ID naming a data object (a
    // damaged text) would leave a relation nothing follows, dropped as soon
    // as that object is gone.
    if (mSubordinateToID != 0 && !dynamic_cast<GUIObject*>(GetObjectPtrFromID(mSubordinateToID)))
        mSubordinateToID = 0;
    CleanLinks(mXLinkIDs);
    CleanLinks(mYLinkIDs);
}

void GUIObject::AddXLinkIDs(const std::vector<int>& ids)
{
    AddLinkIDs(false, ids);
}

void GUIObject::AddYLinkIDs(const std::vector<int>& ids)
{
    AddLinkIDs(true, ids);
}

// Linking to one object joins its whole group: adding B, which is linked to C, enters both B and
// C. Only this object's list changes; the partners' lists are left as they are.
void GUIObject::AddLinkIDs(bool yLinks, const std::vector<int>& ids)
{
    std::vector<int>& links = yLinks ? mYLinkIDs : mXLinkIDs;
    // Repeats would go with the next validation; they are not added at all,
    // so that the lists a link command leaves are already clean.
    auto append = [&](int id)
    {
        if (id != GetID() && std::find(links.begin(), links.end(), id) == links.end())
            links.push_back(id);
    };
    for (int id : ids)
    {
        if (id == GetID())
            continue;
        GStdObject* named = GetObjectPtrFromID(id);
        // A deleted object's ID stays in the lists until the next
        // validation: it links nothing.
        if (!named)
            continue;
        auto* other = dynamic_cast<GUIObject*>(named);
        // The data a meter shows is Y-linked by its own ID.
        if (!other)
        {
            append(id);
            continue;
        }
        std::vector<int> group;
        // The group includes the other object itself, since GetAllLinks enters the object it is
        // called on first. No separate append for it is needed.
        other->GetAllLinks(yLinks, &group);
        CleanLinks(group);
        for (int member : group)
            append(member);
    }
    AddBroadcastTargets(links);
}

void GUIObject::RemoveXLinkIDs(const std::vector<int>& ids)
{
    RemoveLinkIDs(mXLinkIDs, ids);
}

void GUIObject::RemoveYLinkIDs(const std::vector<int>& ids)
{
    RemoveLinkIDs(mYLinkIDs, ids);
}

void GUIObject::RemoveLinkIDs(std::vector<int>& links, const std::vector<int>& ids)
{
    std::erase_if(links, [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    RemoveBroadcastTargets(ids);
}

void GUIObject::GetAllXLinks(std::vector<int>* group)
{
    GetAllLinks(false, group);
}

void GUIObject::GetAllYLinks(std::vector<int>* group)
{
    GetAllLinks(true, group);
}

// Follows links from object to object and collects everything reachable, this object included. The
// group doubles as the record of visited objects, which ends the recursion when links run in
// circles; a caller normally starts with an empty one, because members already in it are not
// followed.
void GUIObject::GetAllLinks(bool yLinks, std::vector<int>* group)
{
    if (!GUtils::Assert(group != nullptr, __FILE__, "GUIObject::GetAllLinks", __LINE__))
        return;
    if (std::find(group->begin(), group->end(), GetID()) != group->end())
        return;
    group->push_back(GetID());
    const std::vector<int> links = yLinks ? GetYLinkIDs() : mXLinkIDs;
    for (int id : links)
    {
        if (std::find(group->begin(), group->end(), id) != group->end())
            continue;
        // Dead IDs wait for the next validation, and the data a meter shows
        // is no member of a group: neither leads anywhere.
        if (auto* other = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
            other->GetAllLinks(yLinks, group);
    }
}

void GUIObject::UnlinkX()
{
    Unlink(false);
}

void GUIObject::UnlinkY()
{
    Unlink(true);
}

// A link is kept on both sides, so the partners must forget this object as well. Otherwise
// GetAllLinks, called on a partner, would still lead back here. The object's own list is cleared
// only after the partners have been visited.
void GUIObject::Unlink(bool yLinks)
{
    const std::vector<int> links = yLinks ? GetYLinkIDs() : mXLinkIDs;
    for (int id : links)
        if (auto* other = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
        {
            if (yLinks)
                other->RemoveYLinkID(GetID());
            else
                other->RemoveXLinkID(GetID());
        }
    (yLinks ? mYLinkIDs : mXLinkIDs).clear();
}

bool GUIObject::IsColumnInYLinks(int columnID)
{
    for (int id : GetYLinkIDs())
    {
        // The Y links also name the data a meter shows: only page objects
        // are asked.
        auto* other = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id));
        if (other && other->IsColumnOnValueAxis(columnID))
            return true;
    }
    return false;
}

void GUIObject::AddBroadcastTargets(const std::vector<int>& ids)
{
    for (int id : ids)
        AddBroadcastTarget(id);
}

void GUIObject::RemoveBroadcastTargets(const std::vector<int>& ids)
{
    for (int id : ids)
        RemoveBroadcastTarget(id);
}
