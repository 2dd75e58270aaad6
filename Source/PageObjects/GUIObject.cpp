#include "GUIObject.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

// Focus, fonts, placement and local edits come with the page objects.
GUIObject::GUIObject(int type, GStdObject* parent) : GStdObject(type, parent), GXPageElement(parent)
{
    GStdObject::SetVisible(true);
}

GUIObject::~GUIObject() = default;

int GUIObject::Message(int message, void* data)
{
    switch (message)
    {
    case 551:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case 573:
        MarkStaleAndInvalidate();
        return 0;
    case 455:
        SetSelected(true);
        return 0;
    case 580:
        ActivateLocalEditInArea(std::wstring());
        return 0;
    case 581:
        DeactivateLocalEditIfActive(true);
        return 0;
    case 585:
        SetMousePosition(GRealPoint(-1.0, -1.0));
        return 0;
    case 557:
        if (const auto* pair = static_cast<const IDPair*>(data); pair && pair->first != 0)
            RemapReferencedID(pair->first, pair->second);
        return GStdObject::Message(message, data);
    default:
        return GStdObject::Message(message, data);
    }
}

void GUIObject::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO::ETag;
    GStdObject::WriteToXDUDStream(stream);

    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    GFileIO::WriteStartTag(stream, T::kTagBounds, false);
    stream << mBounds.left << space << mBounds.top << space << mBounds.right << space << mBounds.bottom
           << space;
    GFileIO::WriteEndTag(stream, T::kTagBounds, false);

    GFileIO::WriteInt(stream, T::kTagSubordinateToID, mSubordinateToID);
    GFileIO::WriteStartTag(stream, T::kTagSubordinateOffset, false);
    stream << mSubordinateOffset.x << L' ' << mSubordinateOffset.y;
    GFileIO::WriteEndTag(stream, T::kTagSubordinateOffset, false);
    GFileIO::WriteFlag(stream, T::kTagBackgroundTransparent, mBackgroundTransparent);
    GFileIO::WriteTag(stream, T::kTagBackgroundColor, GFileIO::RGBColorToString(mBackgroundColor));
    GFileIO::WriteFlag(stream, T::kTagAddNewData, mAddNewData);
    GFileIO::WriteFlag(stream, T::kTagLocked, mLocked);
    GFileIO::WriteFlag(stream, T::kTagAutoCreated, mAutoCreated);
    GFileIO::WriteTag(stream, T::kTagGraphLinkedIDs,
                      GUtils::ConvertIntVectorToString(mXLinkIDs, true, false));
    GFileIO::WriteTag(stream, T::kTagYLinkedIDs, GUtils::ConvertIntVectorToString(mYLinkIDs, true, false));
}

bool GUIObject::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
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
        SetXBounds(GRealRect(edges[0], edges[1], edges[2], edges[3]));
        return true;
    }
    case T::kTagSubordinateToID:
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
        SetXLinkIDs(GUtils::ConvertStringToIntVector(reader.GetTagContent(tag)));
        return true;
    case T::kTagYLinkedIDs:
        SetYLinkIDs(GUtils::ConvertStringToIntVector(reader.GetTagContent(tag)));
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}

void GUIObject::FinishedReadingFromFile() {}

// The edit areas and their text come with each kind of page object.
void GUIObject::ActivateLocalEditInArea(const std::wstring&)
{
    mEditActive = true;
}

void GUIObject::DeactivateLocalEditIfActive(bool)
{
    mEditActive = false;
}

void GUIObject::HandleDoubleClick(const GXMouseEvent&)
{
    if (GApplicationBrain* brain = GetAppBrain())
        if (GPage* page = brain->GetCurrentPage())
            page->EditSelectedObjectsOfType(GetType(), false, false);
}

void GUIObject::GetDefaultSize(double& width, double& height) const
{
    width = 2.0;
    height = 1.0;
}

GPage* GUIObject::GetPage() const
{
    for (GStdObject* parent = GetParent(); parent; parent = parent->GetParent())
        if (parent->GetType() == 69)
            return dynamic_cast<GPage*>(parent);
    return nullptr;
}

// Kinds with parts of their own (a graph's axes, a movie's controller)
// override it.
void GUIObject::ResizeInternalObjects(const GRealRect&, const GRealRect&) {}

// Cartesian graphs and animated meters complete their set-up in their own
// classes.
void GUIObject::UserCreated() {}

// Each kind copies its own settings.
void GUIObject::CopyFromMostRecentlyCreated(GUIObject*) {}

void GUIObject::DependentDataChanged()
{
    MarkStaleAndInvalidate();
}

void GUIObject::GetSubordinateObjects(std::vector<GUIObject*>& objects, int type) const
{
    objects.clear();
    const GPage* page = GetPage();
    if (!page)
        return;
    for (int i = 0; i < page->GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(page->GetChildPtrFromIndex(i));
        if (object && object != this && object->GetSubordinateToID() == GetID() &&
            (type == 0 || object->GetType() == type))
            objects.push_back(object);
    }
}

// Where a subordinate sits relative to this one comes with the page objects'
// layout; for now it only hangs on this one.
void GUIObject::AddSubordinateObject(GUIObject* object)
{
    if (object && object != this)
        object->SetSubordinateToID(GetID());
}

void GUIObject::PlaceAtNextObjectPosition()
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
    if (corner.x + width > pageRect.right || corner.y + height > pageRect.bottom)
        corner = GRealPoint(0.3, 0.3);
    GRealRect bounds(corner.x, corner.y, corner.x + width, corner.y + height);
    bounds.right = std::min(bounds.right, pageRect.right);
    bounds.bottom = std::min(bounds.bottom, pageRect.bottom);
    SetXBounds(bounds);
    page->SetNextObjectPosition(GRealPoint(bounds.left + 0.3, bounds.top + 0.3));
}

void GUIObject::MarkStaleAndInvalidate()
{
    SetContentDirty(true);
    OS_XInvalidate();
}

// Focus and the end of local edits on deselection come with the page objects.
void GUIObject::SetBackgroundTransparent(bool transparent)
{
    if (transparent != mBackgroundTransparent)
        SetTransparencyChanged(true);
    mBackgroundTransparent = transparent;
}

void GUIObject::SetSelected(bool selected)
{
    mSelected = selected;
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
    {
        const double value = inches * 72.0 + 0.5;
        if (!(std::fabs(value) < 2e9))
            return GTextUtils::ConvertIntToString(std::isnan(value) ? 0
                                                  : value < 0       ? -2000000000
                                                                    : 2000000000);
        return GTextUtils::ConvertIntToString(static_cast<int>(value));
    };
    return GetTypeName() + L":" + points(mBounds.left) + L"," + points(mBounds.top) + L"," +
           points(mBounds.right) + L"," + points(mBounds.bottom) + L"|";
}

void GUIObject::SetXLinkIDs(const std::vector<int>& ids)
{
    SetLinkIDs(mXLinkIDs, ids);
}

void GUIObject::SetYLinkIDs(const std::vector<int>& ids)
{
    SetLinkIDs(mYLinkIDs, ids);
}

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

void GUIObject::GetDeepSubordinateObjects(std::vector<GUIObject*>& objects) const
{
    objects.clear();
    // A subordinate chain read from a damaged file may loop back: each
    // object is taken once.
    auto taken = [&](const GUIObject* object)
    { return object == this || std::find(objects.begin(), objects.end(), object) != objects.end(); };
    std::vector<GUIObject*> direct;
    // Depth first, each subordinate followed by its own.
    std::vector<GUIObject*> stack;
    GetSubordinateObjects(direct, 0);
    stack.assign(direct.rbegin(), direct.rend());
    while (!stack.empty())
    {
        GUIObject* object = stack.back();
        stack.pop_back();
        if (taken(object))
            continue;
        objects.push_back(object);
        object->GetSubordinateObjects(direct, 0);
        for (auto it = direct.rbegin(); it != direct.rend(); ++it)
            stack.push_back(*it);
    }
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

void GUIObject::AddXLinkIDs(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        if (id == GetID())
            continue;
        if (std::find(mXLinkIDs.begin(), mXLinkIDs.end(), id) == mXLinkIDs.end())
        {
            mXLinkIDs.push_back(id);
            AddBroadcastTarget(id);
        }
        if (auto* other = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
        {
            std::vector<int>& back = other->mXLinkIDs;
            if (std::find(back.begin(), back.end(), GetID()) == back.end())
            {
                back.push_back(GetID());
                other->AddBroadcastTarget(GetID());
            }
        }
    }
}

void GUIObject::RemoveXLinkIDs(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        if (std::find(mXLinkIDs.begin(), mXLinkIDs.end(), id) == mXLinkIDs.end())
            continue;
        mXLinkIDs.erase(std::remove(mXLinkIDs.begin(), mXLinkIDs.end(), id), mXLinkIDs.end());
        // Still a target while the object shows the other along Y.
        if (std::find(mYLinkIDs.begin(), mYLinkIDs.end(), id) == mYLinkIDs.end())
            RemoveBroadcastTarget(id);
    }
}

void GUIObject::AddYLinkIDs(const std::vector<int>& ids)
{
    for (int id : ids)
        if (id != GetID() && std::find(mYLinkIDs.begin(), mYLinkIDs.end(), id) == mYLinkIDs.end())
        {
            mYLinkIDs.push_back(id);
            AddBroadcastTarget(id);
        }
}

void GUIObject::RemoveYLinkIDs(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        if (std::find(mYLinkIDs.begin(), mYLinkIDs.end(), id) == mYLinkIDs.end())
            continue;
        mYLinkIDs.erase(std::remove(mYLinkIDs.begin(), mYLinkIDs.end(), id), mYLinkIDs.end());
        if (std::find(mXLinkIDs.begin(), mXLinkIDs.end(), id) == mXLinkIDs.end())
            RemoveBroadcastTarget(id);
    }
}

void GUIObject::BuildTempSubordinateList()
{
    mTempSubordinates.clear();
    GStdObject* parent = GetParent();
    if (!parent)
        return;
    std::vector<GUIObject*> direct;
    for (int i = 0; i < parent->GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(parent->GetChildPtrFromIndex(i));
        if (object && object != this && object->GetSubordinateToID() == GetID())
            direct.push_back(object);
    }
    for (GUIObject* object : direct)
    {
        // An earlier member's build may have taken it already.
        if (parent->GetChildPtrFromID(object->GetID()) != object)
            continue;
        object->BuildTempSubordinateList();
        parent->RemoveChildByID(object->GetID());
        mTempSubordinates.push_back(object);
    }
}

void GUIObject::CollapseTempSubordinateList(std::list<GUIObject*>& list)
{
    std::list<GUIObject*> members;
    members.swap(mTempSubordinates);
    for (GUIObject* member : members)
    {
        list.push_back(member);
        member->CollapseTempSubordinateList(list);
    }
}

void GUIObject::MoveBy(double dx, double dy)
{
    GRealRect bounds = mBounds;
    bounds.Offset(dx, dy);
    SetXBounds(bounds);
}

// The text annotation's own set-up comes with the text objects: it hangs on
// this object with its top-left corner inside the object's, and one
// arrowhead points from it at the object's centre.
int GUIObject::AddTextAnnotationWithOffset()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return 0;
    auto* annotation = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(81, page));
    if (!annotation || !page->InsertObject(annotation, 0, false))
    {
        delete annotation;
        return 0;
    }
    constexpr double kOffset = 0.3;
    GRealRect bounds = annotation->GetXBounds();
    const double width = bounds.Width();
    const double height = bounds.Height();
    bounds = GRealRect(mBounds.left + kOffset, mBounds.top + kOffset, mBounds.left + kOffset + width,
                       mBounds.top + kOffset + height);
    annotation->SetXBounds(bounds);
    annotation->SetSubordinateToID(GetID());
    annotation->SetSubordinateOffset(bounds.GetOffsetFrom(mBounds));
    annotation->SetSelected(true);

    if (auto* arrow = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(93, page)))
    {
        const double x = (mBounds.left + mBounds.right) / 2.0;
        const double y = (mBounds.top + mBounds.bottom) / 2.0;
        arrow->SetXBounds(GRealRect(x - 0.05, y - 0.05, x + 0.05, y + 0.05));
        arrow->SetSubordinateToID(annotation->GetID());
        arrow->SetSubordinateOffset(arrow->GetXBounds().GetOffsetFrom(bounds));
        if (!page->InsertObject(arrow, 0, false))
            delete arrow;
    }
    annotation->MarkStaleAndInvalidate();
    return annotation->GetID();
}

double GUIObject::GetValueAxisMin() const
{
    return std::numeric_limits<double>::quiet_NaN();
}

double GUIObject::GetValueAxisMax() const
{
    return std::numeric_limits<double>::quiet_NaN();
}

// --- Clipboard ---

bool GUIObject::WantsTextOnClipboard(int) const
{
    return false;
}

bool GUIObject::WantsPictureOnClipboard(int) const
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
        mSubordinateToID = newID == GetID() ? 0 : newID;
    for (std::vector<int>* links : {&mXLinkIDs, &mYLinkIDs})
    {
        std::replace(links->begin(), links->end(), oldID, newID);
        std::erase(*links, GetID());
    }
}
