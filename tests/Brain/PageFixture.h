// PageFixture: a DocumentFixture whose current page is a CommandPage,
// which lists the calls it makes into the page's later topics (layering,
// options, menus, tooltips, the clipboard, inserting); page objects of the
// real kinds that record what their elements are asked to do; a drawing
// context over a device that lists what is drawn; and mouse events built
// from page points.
#pragma once

#include "DocumentFixture.h"

#include "GUIObject.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

// A drawing context at 100 device pixels per inch over a device that lists
// what is drawn on it.
struct RecordedDrawing
{
    RecordedDrawing()
    {
        context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
        context.mDeviceContext = &device;
    }
    RecordingDC device{100, 100, 1000, 750};
    GXDrawingContext context{true};
};

// One move or resize an element was asked for.
struct ElementMove
{
    int kind;
    GRealPoint delta;
    bool keepProportions;
};

// A page object of a real kind whose element records its moves and
// resizes, answers a tooltip and a cursor, and records the drag of an area
// that drags itself (kind 9).
template <typename Base> class Recorded : public Base
{
public:
    explicit Recorded(GStdObject* parent) : Base(parent) {}

    void XMoveOrResizeInMouseEvent(int kind, const GRealPoint& delta, bool keepProportions) override
    {
        mMoves.push_back({kind, delta, keepProportions});
        Base::XMoveOrResizeInMouseEvent(kind, delta, keepProportions);
    }
    std::wstring GetToolTipText(const GXMouseEvent& event) override
    {
        return event.areaName == L"tip" ? mTooltip : std::wstring();
    }
    int XGetCursorForEvent(const GXMouseEvent&) override { return mCursor; }
    void XMouseDown(const GXMouseEvent&) override { mAreaEvents.push_back(L"down"); }
    int XMouseMoveWhileDown(const GXMouseEvent&, const GRealPoint&, const GRealPoint&, bool first) override
    {
        mAreaEvents.push_back(first ? L"first drag" : L"drag");
        return mDragAnswer;
    }
    void XMouseUp(const GXMouseEvent&, const GRealPoint&, const GRealPoint&) override
    {
        mAreaEvents.push_back(L"up");
    }
    void HandleDoubleClick(const GXMouseEvent&) override { ++mDoubleClicks; }
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (auto it =
                std::find_if(mAnswers.begin(), mAnswers.end(), [&](auto& a) { return a.first == message; });
            it != mAnswers.end())
            return it->second;
        return Base::Message(message, data);
    }
    bool IsEnabledForMessage(int message) override
    {
        return std::find(mEnabled.begin(), mEnabled.end(), message) != mEnabled.end();
    }

    std::vector<ElementMove> mMoves;
    std::wstring mTooltip;
    int mCursor = 0;
    std::vector<std::wstring> mAreaEvents;
    int mDragAnswer = 9;
    int mDoubleClicks = 0;
    std::vector<int> mMessages;
    // Message ids with the answer the object gives without passing them on.
    std::vector<std::pair<int, int>> mAnswers;
    std::vector<int> mEnabled;
};

// The page with its later topics recorded.
class CommandPage : public GPage
{
public:
    using GPage::GPage;

    void LayerSelectedObjects(int message, bool recordUndo) override
    {
        mLayering.push_back({message, recordUndo});
        GPage::LayerSelectedObjects(message, recordUndo);
    }
    bool EditPageOptions() override
    {
        ++mPageOptions;
        return false;
    }
    void EditSelectedObjectsOfType(int type, bool, bool) override { mEditedTypes.push_back(type); }
    void OS_XShowContextualMenu(const GXMouseEvent& event) override { mMenus.push_back(event.target); }
    void OS_XShowTooltip(const std::wstring& text, const GRealPoint& point) override
    {
        mTooltipsShown.push_back({text, point});
    }
    void OS_XHideTooltip() override { ++mTooltipsHidden; }
    bool PageObjectsToClipboard(const std::list<GUIObject*>& objects) override
    {
        mCopied.push_back(static_cast<int>(objects.size()));
        return mClipboardTakes;
    }
    void DoEditDelete(bool cut) override { mDeletes.push_back(cut); }
    int CreateNewUIObject(int insertID, void* data) override
    {
        mInserted.push_back(insertID);
        return GPage::CreateNewUIObject(insertID, data);
    }
    void ReplaceContentsWithDefaultText() override { ++mDefaultTexts; }

    std::vector<std::pair<int, bool>> mLayering;
    int mPageOptions = 0;
    std::vector<int> mEditedTypes;
    std::vector<GXMouseResponder*> mMenus;
    std::vector<std::pair<std::wstring, GRealPoint>> mTooltipsShown;
    int mTooltipsHidden = 0;
    bool mClipboardTakes = true;
    std::vector<int> mCopied;
    std::vector<bool> mDeletes;
    std::vector<int> mInserted;
    int mDefaultTexts = 0;
};

class PageFixture : public DocumentFixture
{
protected:
    PageFixture()
    {
        mPage = new CommandPage(&Document());
        Document().InsertObject(mPage, 0, false);
        Document().SetCurrentPageIndex(Document().GetChildIndexFromID(mPage->GetID()), false);
    }

    CommandPage& Page() { return *mPage; }

    // A recorded object of the class on the page, at the front.
    template <typename Kind> Recorded<Kind>* Add(const GRealRect& bounds)
    {
        auto* object = new Recorded<Kind>(mPage);
        object->SetXBounds(bounds);
        EXPECT_TRUE(mPage->InsertObject(object, 0, false));
        return object;
    }

    // Mouse events at a page point, addressed to the target (null: the
    // page), with the position local to the target as the window gives it.
    static GXMouseEvent Event(GUIObject* target, const GRealPoint& point)
    {
        GXMouseEvent event;
        event.target = target ? static_cast<GXMouseResponder*>(target) : nullptr;
        const GRealRect bounds = target ? target->GetXBounds() : GRealRect();
        event.position = GRealPoint(point.x - bounds.left, point.y - bounds.top);
        event.button = 0;
        event.cursor = 0;
        event.areaKind = target ? -1 : -2;
        return event;
    }
    static GXMouseEvent Press(GUIObject* target, const GRealPoint& point, int button = 1, int clicks = 1)
    {
        GXMouseEvent event = Event(target, point);
        event.buttonDown = true;
        event.button = button;
        event.clickCount = clicks;
        return event;
    }
    static GXMouseEvent Move(GUIObject* target, const GRealPoint& point) { return Event(target, point); }
    static GXMouseEvent Release(GUIObject* target, const GRealPoint& point)
    {
        GXMouseEvent event = Event(target, point);
        event.button = 1;
        return event;
    }
    void Send(GXMouseEvent event) { mPage->XHandleMouseEvent(event); }

    // The undo steps asked of the brain so far.
    int UndoSteps() const { return static_cast<int>(mBrain.mUndoLabels.size()); }

    CommandPage* mPage = nullptr;
};
