// Making page objects on the page: the Insert commands, the objects the
// program adds itself, and the page's default content.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUIText.h"
#include "GUtils.h"

#include <algorithm>
#include <vector>

namespace
{
// The objects fitted into the page keep this much of it free on every side:
// the page shrunk by 0.25 in about its middle.
constexpr double kFitMargin = 0.125;
// A new object keeps this far from the page's edges and from the objects it
// is placed beside, inches.
constexpr double kPlaceMargin = 0.1;

// The kinds that place themselves at the page's next object position
// (constants, digital meters, thermometers, gauges, text boxes, text
// annotations).
bool IsSelfPlacingType(int type)
{
    return type == 94 || type == 76 || type == 77 || type == 78 || type == 80 || type == 81;
}

struct SInsertKind
{
    int insertID;
    int type;
    const wchar_t* undoLabel;
};

// The text annotation (233) records its own undo step; video capture (403)
// is never inserted through the menu.
constexpr SInsertKind kInsertKinds[] = {
    {197, 70, L"ZUZI_INSERT_GRAPHCARTESIAN"},
    {198, 71, L"ZUZI_INSERT_GRAPHHISTOGRAM"},
    {199, 72, L"ZUZI_INSERT_GRAPHFFT"},
    {200, 70, L"ZUZI_INSERT_GRAPHSTRIPCHART"},
    {228, 94, L"ZUZI_INSERT_CONSTANT"},
    {233, 81, nullptr},
    {397, 73, L"ZUZI_INSERT_TABLE"},
    {398, 80, L"ZUZI_INSERT_TEXT"},
    {399, 83, L"ZUZI_INSERT_OVAL"},
    {400, 82, L"ZUZI_INSERT_RECTANGLE"},
    {401, 75, L"ZUZI_INSERT_QTPICTURE"},
    {402, 74, L"ZUZI_INSERT_QTMOVIE"},
    {403, 74, nullptr},
    {404, 76, L"ZUZI_INSERT_DIGITALMETER"},
    {405, 77, L"ZUZI_INSERT_THERMOMETER"},
    {409, 78, L"ZUZI_INSERT_GAUGE"},
    {410, 79, L"ZUZI_INSERT_ANIMATEDMETER"},
};

const SInsertKind* FindInsertKind(int insertID)
{
    for (const SInsertKind& kind : kInsertKinds)
        if (kind.insertID == insertID)
            return &kind;
    return nullptr;
}
} // namespace

int GPage::OnInsertObject(int insertID, void* data)
{
    if (insertID == 233)
        return HandleNewTextAnnotation();
    const int objectID = InsertNewObject(insertID, data);
    if (objectID != 0)
        if (auto* object = dynamic_cast<GUIObject*>(GetDeepChildPtrFromID(objectID)))
            object->UserCreated();
    return 0;
}

int GPage::InsertNewObject(int insertID, void* data)
{
    const SInsertKind* kind = FindInsertKind(insertID);
    if (kind && kind->undoLabel)
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(kind->undoLabel), true, false);
    const int objectID = CreateNewUIObject(insertID, data);
    // The kinds that take the next object position have placed themselves.
    if (kind && !IsSelfPlacingType(kind->type))
        if (auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromID(objectID)))
            PlaceNewObject(object);
    return objectID;
}

void GPage::PlaceNewObject(GUIObject* object)
{
    if (!object)
        return;
    const GRealRect page = GetXBounds();
    GRealRect room(page.left + kPlaceMargin, page.top + kPlaceMargin, page.right - kPlaceMargin,
                   page.bottom - kPlaceMargin);
    if (!(room.Width() > 0.0) || !(room.Height() > 0.0))
        room = page;
    GRealRect bounds = object->GetXBounds();
    bounds.Normalize();

    // Larger than the page: shrunk to it. The control strips of an object
    // that keeps its proportions keep their size.
    double width = bounds.Width();
    double height = bounds.Height();
    if (width > room.Width() || height > room.Height())
    {
        if (object->KeepsAspectRatio())
        {
            const GRealRect m = object->GetFixedMargins();
            const double fixedWidth = m.left + m.right;
            const double fixedHeight = m.top + m.bottom;
            double scale = 1.0;
            if (width - fixedWidth > 0.0)
                scale = std::min(scale, (room.Width() - fixedWidth) / (width - fixedWidth));
            if (height - fixedHeight > 0.0)
                scale = std::min(scale, (room.Height() - fixedHeight) / (height - fixedHeight));
            scale = std::max(scale, 0.0);
            width = fixedWidth + (width - fixedWidth) * scale;
            height = fixedHeight + (height - fixedHeight) * scale;
        }
        else
        {
            width = std::min(width, room.Width());
            height = std::min(height, room.Height());
        }
        const GRealRect old = object->GetXBounds();
        object->SetBounds(GRealRect(bounds.left, bounds.top, bounds.left + width, bounds.top + height), true);
        object->ResizeInternalObjects(old, object->GetXBounds());
        bounds = object->GetXBounds();
        bounds.Normalize();
        width = bounds.Width();
        height = bounds.Height();
    }

    std::vector<GRealRect> others;
    for (GUIObject* other : GetGUIObjectPtrVector())
        if (other != object && other->IsVisible() && other->GetSubordinateToID() != object->GetID())
        {
            GRealRect rect = other->GetXBounds();
            rect.Normalize();
            others.push_back(rect);
        }
    auto at = [width, height](double x, double y) { return GRealRect(x, y, x + width, y + height); };
    auto inside = [&room](const GRealRect& rect)
    { return rect.left >= room.left && rect.top >= room.top && rect.right <= room.right && rect.bottom <= room.bottom; };
    auto free = [&others](const GRealRect& rect)
    {
        for (const GRealRect& other : others)
            if (rect.left < other.right && other.left < rect.right && rect.top < other.bottom &&
                other.top < rect.bottom)
                return false;
        return true;
    };

    // Where it stands, moved inside the page as little as it takes.
    const double x = std::clamp(bounds.left, room.left, std::max(room.left, room.right - width));
    const double y = std::clamp(bounds.top, room.top, std::max(room.top, room.bottom - height));
    GRealRect chosen = at(x, y);
    if (!free(chosen))
    {
        std::vector<double> xs{room.left};
        std::vector<double> ys{room.top};
        for (const GRealRect& other : others)
        {
            xs.push_back(other.right + kPlaceMargin);
            ys.push_back(other.bottom + kPlaceMargin);
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        bool found = false;
        for (double top : ys)
        {
            for (double left : xs)
                if (const GRealRect candidate = at(left, top); inside(candidate) && free(candidate))
                {
                    chosen = candidate;
                    found = true;
                    break;
                }
            if (found)
                break;
        }
    }
    if (chosen != bounds)
    {
        object->SetXBounds(chosen);
        MarkAllObjectsStale();
    }
}

int GPage::CreateNewUIObject(int insertID, void* data)
{
    const SInsertKind* kind = FindInsertKind(insertID);
    if (!GUtils::Assert(kind != nullptr, __FILE__, "GPage::CreateNewUIObject", __LINE__))
        return 0;
    // An FFT graph sets itself up from the selection made before it.
    const bool lateSelection = insertID == 199;
    if (!lateSelection)
        SelectAll(false);

    GStdObject* made = CreatePageObjectOfType(kind->type);
    auto* object = dynamic_cast<GUIObject*>(made);
    if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::CreateNewUIObject", __LINE__))
    {
        delete made;
        return 0;
    }
    const int answer = object->Message(insertID == 403 ? Msg::kSetUpNewMovie : Msg::kSetUpNewObject, data);
    if (!lateSelection)
        object->Message(Msg::kSelect, nullptr);
    // The object gave up during its set-up (a cancelled file choice).
    if (answer == -1 || !InsertObject(object, 0, false))
    {
        delete object;
        return 0;
    }
    // The start-up hint stands only on an empty page: the first object put
    // on the page takes its place (the hint itself is marked only after).
    DeleteAutoCreatedText();
    OS_XDisplayOrderChanged();

    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        if (const int newestID = document->GetMostRecentIDOfType(object->GetID(), kind->type))
            if (auto* newest = dynamic_cast<GUIObject*>(document->GetDeepChildPtrFromID(newestID)))
                object->CopyFromMostRecentlyCreated(newest);

    const int objectID = object->GetID();
    object->DependentDataChanged();

    if (insertID == 200)
    {
        auto* graph = dynamic_cast<GUIGraph2D*>(object);
        if (GUtils::Assert(graph != nullptr, __FILE__, "GPage::CreateNewUIObject", __LINE__))
        {
            graph->SetXScaleMode(4);
            graph->SetGraphTitle(GTextUtils::GetStringByKey(L"ZUZI_STRIP_CHART"));
        }
    }
    // A new text box is ready for typing.
    if (insertID == 398 && !object->IsAutoCreated())
        object->Message(Msg::kRestartLocalEdit, nullptr);

    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessageToObject(7, Msg::kUpdateMainWindow, nullptr);

    if (lateSelection)
    {
        SelectAll(false);
        object->Message(Msg::kSelect, nullptr);
    }
    MarkAllObjectsStale();
    return objectID;
}

GStdObject* GPage::CreatePageObjectOfType(int type)
{
    return GDocument::CreateGUIObjectOfType(type, this);
}

void GPage::ReplaceContentsWithDefaultText()
{
    DeleteGUIObjects(GetChildIDVector());
    const int textID = CreateNewUIObject(398, nullptr);
    auto* text = dynamic_cast<GUIText*>(GetChildPtrFromID(textID));
    if (!text)
        return;
    text->SetText(GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_JQ_TEXT"));
    text->SetAutoCreated(true);
    SGUITextDlgOptions options = text->GetSGUITextDlgOptions();
    options.applyFontName = options.applyJustification = options.applyMakeAllTextVisible = false;
    options.backgroundTransparent = true;
    text->SetSGUITextDlgOptions(options);
    FitObjectsIntoPage();
    GRealRect bounds = text->GetXBounds();
    const double width = bounds.right - bounds.left;
    const double height = bounds.bottom - bounds.top;
    bounds.left += width / 5.0;
    bounds.right -= width / 5.0;
    bounds.bottom -= height / 2.0;
    text->SetXBounds(bounds);
    SelectAll(false);
}

void GPage::FitObjectsIntoPage()
{
    const std::vector<GUIObject*> objects = GetGUIObjectPtrVector();
    if (objects.empty())
        return;
    GRealRect target = mPageRect;
    target.Inset(kFitMargin);
    FitObjectsIntoRect(target, objects);
}
