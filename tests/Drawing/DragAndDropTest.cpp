// Internal drag and drop between page elements: the steps of a drag over the
// page (entering, moving over and leaving targets), the target's decision by
// its drop areas, the release, and the drag's data.
#include "GDragInfo.h"
#include "GUtils.h"
#include "PageElementFixture.h"
#include "PlatformCursors.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// What a target was told, kept outside it so that it outlives the target.
struct STargetLog
{
    int entered = 0;
    int left = 0;
    std::vector<std::wstring> drops;
};

// A page object with one drop area "Drop" at local (1, 1)-(2, 2); it allows
// drops when told to and records what reaches it.
class DropTarget : public TestElement
{
public:
    DropTarget(GStdObject* parent, STargetLog* log, std::int32_t kind = 5) : TestElement(parent), mLog(log)
    {
        GXElementArea area(3, 0, -2);
        area.rect = GRealRect(1, 1, 2, 2);
        area.acceptDropKind = kind;
        SetElementArea(L"Drop", area);
    }
    void XDragEnter(GDragInfo*) override { ++mLog->entered; }
    bool XDragOperationAllowedInArea(GDragInfo*, const std::wstring&, const GXMouseEvent&) override
    {
        return mAllow;
    }
    bool XDragPerformDropInArea(GDragInfo* info, const std::wstring& name) override
    {
        const std::vector<std::int32_t>* ids = info->GetIDListPayload();
        mLog->drops.push_back(name + L":" + std::to_wstring(ids ? ids->size() : 0));
        return true;
    }

    STargetLog* mLog;
    bool mAllow = true;
};

// A page object that starts drags as the data table does: the dragged
// column IDs as the payload, offering kinds 1 and 5.
class DragSource : public TestElement
{
public:
    using TestElement::TestElement;
    GDragInfo* StartDrag(const std::vector<std::int32_t>& columns)
    {
        auto* info = new GDragInfo;
        info->source = this;
        info->SetIDListPayload(columns);
        info->offeredKinds = {1, 5};
        mDragInfo = info;
        OS_XSetDragCursor(GXMouseEvent(), info, columns.size() == 1 ? L"column" : L"multi_column");
        return info;
    }
};

class DragAndDrop : public PageElementFixture
{
protected:
    DragAndDrop()
    {
        mSource = new DragSource(mPage);
        mSource->SetXBounds(GRealRect(1, 1, 3, 3));
        EXPECT_TRUE(mPage->InsertObject(mSource, 0, false));
        mSource->OS_XInitializeOSUIObject(mPage);
    }
    ~DragAndDrop() override { GApplicationBrain::OSSetCursorType(0); }

    DropTarget* AddTarget(const GRealRect& bounds, STargetLog* log, std::int32_t kind = 5)
    {
        auto* target = new DropTarget(mPage, log, kind);
        target->SetXBounds(bounds);
        EXPECT_TRUE(mPage->InsertObject(target, 0, false));
        target->OS_XInitializeOSUIObject(mPage);
        return target;
    }

    // The source's event for the page point.
    GXMouseEvent At(double x, double y) const
    {
        GXMouseEvent event;
        event.position = mSource->PageToLocal(GRealPoint(x, y));
        event.buttonDown = true;
        return event;
    }
    void Move(GDragInfo* info, double x, double y) { mSource->DragOverPage(At(x, y), info); }
    void Release(GDragInfo* info, double x, double y)
    {
        mPage->mInvalidated.clear();
        mSource->SetContentDirty(false);
        mSource->DropOnPage(At(x, y), info);
    }

    // After a release: the drag is over in every way.
    void ExpectDragEnded()
    {
        EXPECT_EQ(nullptr, mSource->GetDragInfo());
        EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
        EXPECT_TRUE(mSource->IsContentDirty());
        bool repainted = false;
        for (const GRealRect& rect : mPage->mInvalidated)
            repainted = repainted || rect.Contains(GRealPoint(2, 2));
        EXPECT_TRUE(repainted);
    }

    DragSource* mSource = nullptr;
};

// The drop area of a target at (5, 2)-(8, 5) covers page (6, 3)-(7, 4).
TEST_F(DragAndDrop, ADropWhereTheTargetAcceptsDeliversThePayload)
{
    STargetLog log;
    DropTarget* target = AddTarget(GRealRect(5, 2, 8, 5), &log);
    GDragInfo* info = mSource->StartDrag({11, 12});
    Move(info, 6.5, 3.5);
    EXPECT_EQ(target->GetID(), info->targetID);
    EXPECT_EQ(1, log.entered);
    EXPECT_EQ(0, info->acceptedKind);
    EXPECT_TRUE(target->GetDropHighlightArea().empty()); // the first DragOver comes with the next move

    Move(info, 6.6, 3.6);
    EXPECT_EQ(5, info->acceptedKind);
    EXPECT_EQ(L"Drop", target->GetDropHighlightArea());

    Release(info, 6.6, 3.6);
    EXPECT_EQ(std::vector<std::wstring>{L"Drop:2"}, log.drops);
    EXPECT_TRUE(target->GetDropHighlightArea().empty());
    ExpectDragEnded();
}

TEST_F(DragAndDrop, OverEmptyPageTheTargetIsLeftAndTheReleaseDropsNothing)
{
    STargetLog log;
    DropTarget* target = AddTarget(GRealRect(5, 2, 8, 5), &log);
    GDragInfo* info = mSource->StartDrag({11});
    Move(info, 6.5, 3.5);
    Move(info, 6.5, 3.5);
    ASSERT_EQ(5, info->acceptedKind);

    Move(info, 9.5, 6.5);
    EXPECT_EQ(0, info->targetID);
    EXPECT_EQ(5, info->acceptedKind);
    EXPECT_TRUE(target->GetDropHighlightArea().empty());

    Release(info, 9.5, 6.5);
    EXPECT_TRUE(log.drops.empty());
    ExpectDragEnded();
}

TEST_F(DragAndDrop, MovingToAnotherTargetLeavesTheFirstAndEntersTheSecond)
{
    STargetLog firstLog;
    STargetLog secondLog;
    DropTarget* first = AddTarget(GRealRect(5, 0.5, 8, 3.5), &firstLog);
    DropTarget* second = AddTarget(GRealRect(5, 4, 8, 7), &secondLog);
    GDragInfo* info = mSource->StartDrag({11});
    Move(info, 6.5, 2);
    Move(info, 6.5, 2);
    ASSERT_EQ(L"Drop", first->GetDropHighlightArea());

    Move(info, 6.5, 5.5);
    EXPECT_TRUE(first->GetDropHighlightArea().empty());
    EXPECT_EQ(second->GetID(), info->targetID);
    EXPECT_EQ(1, secondLog.entered);
    EXPECT_TRUE(second->GetDropHighlightArea().empty());

    Move(info, 6.5, 5.5);
    EXPECT_EQ(L"Drop", second->GetDropHighlightArea());
    Release(info, 6.5, 5.5);
    EXPECT_TRUE(firstLog.drops.empty());
    EXPECT_EQ(1u, secondLog.drops.size());
}

TEST_F(DragAndDrop, ARefusedOperationKeepsTheHighlightButDropsNothing)
{
    STargetLog log;
    DropTarget* target = AddTarget(GRealRect(5, 2, 8, 5), &log);
    target->mAllow = false;
    GDragInfo* info = mSource->StartDrag({11});
    Move(info, 6.5, 3.5);
    Move(info, 6.5, 3.5);
    EXPECT_EQ(L"Drop", target->GetDropHighlightArea());
    EXPECT_EQ(0, info->acceptedKind);

    Release(info, 6.5, 3.5);
    EXPECT_TRUE(log.drops.empty());
    ExpectDragEnded();
}

TEST_F(DragAndDrop, AKindTheDragDoesNotOfferClearsTheHighlight)
{
    STargetLog log;
    DropTarget* target = AddTarget(GRealRect(5, 2, 8, 5), &log, 3);
    target->SetDropHighlight(L"Drop");
    GDragInfo* info = mSource->StartDrag({11});
    Move(info, 6.5, 3.5);
    Move(info, 6.5, 3.5);
    EXPECT_EQ(0, info->acceptedKind);
    EXPECT_TRUE(target->GetDropHighlightArea().empty());
    Release(info, 6.5, 3.5);
    EXPECT_TRUE(log.drops.empty());
}

// The kind accepted by the previous target is still set when the release
// comes on a new target before it answered a step: the new target takes the
// drop only where it would have accepted it.
TEST_F(DragAndDrop, AReleaseOnANewTargetBeforeItsFirstStepDropsOnlyWhereItAccepts)
{
    const struct
    {
        const char* what;
        std::int32_t kind;
        bool allow;
        double x, y; // page point of the release on the second target
        bool drops;
    } cases[] = {
        {"no drop area under the point", 5, true, 5.2, 4.2, false},
        {"an area of a kind not offered", 3, true, 6.5, 5.5, false},
        {"an area refusing the operation", 5, false, 6.5, 5.5, false},
        {"an area that accepts", 5, true, 6.5, 5.5, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        STargetLog firstLog;
        STargetLog secondLog;
        DropTarget* first = AddTarget(GRealRect(5, 0.5, 8, 3.5), &firstLog);
        DropTarget* second = AddTarget(GRealRect(5, 4, 8, 7), &secondLog, c.kind);
        second->mAllow = c.allow;
        GDragInfo* info = mSource->StartDrag({11});
        Move(info, 6.5, 2);
        Move(info, 6.5, 2);
        ASSERT_EQ(5, info->acceptedKind);
        Move(info, c.x, c.y);
        ASSERT_EQ(second->GetID(), info->targetID);

        Release(info, c.x, c.y);
        EXPECT_EQ(c.drops ? 1u : 0u, secondLog.drops.size());
        EXPECT_TRUE(firstLog.drops.empty());
        ExpectDragEnded();
        GStdObject::DeleteChildByID(mPage, first->GetID());
        GStdObject::DeleteChildByID(mPage, second->GetID());
    }
}

TEST_F(DragAndDrop, ATargetDeletedDuringTheDragIsNotToldToLeave)
{
    STargetLog log;
    DropTarget* target = AddTarget(GRealRect(5, 2, 8, 5), &log);
    GDragInfo* info = mSource->StartDrag({11});
    Move(info, 6.5, 3.5);
    Move(info, 6.5, 3.5);
    ASSERT_TRUE(GStdObject::DeleteChildByID(mPage, target->GetID()));

    Move(info, 6.5, 3.5); // the target's place is empty page now
    EXPECT_EQ(0, info->targetID);
    Release(info, 6.5, 3.5);
    EXPECT_TRUE(log.drops.empty());
    ExpectDragEnded();
}

TEST_F(DragAndDrop, OneColumnShowsTheColumnCursorAndSeveralTheMultiColumnOne)
{
    const struct
    {
        std::vector<std::int32_t> columns;
        int resource; // the cursors of types 23 and 29
    } cases[] = {{{11}, 1646}, {{11, 12, 13}, 1645}};
    for (const auto& c : cases)
    {
        GDragInfo* info = mSource->StartDrag(c.columns);
        const QCursor* expected = PlatformCursors::Load(c.resource);
        ASSERT_NE(nullptr, expected);
        ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
        EXPECT_EQ(expected->pixmap().toImage(), QGuiApplication::overrideCursor()->pixmap().toImage())
            << c.columns.size();
        Release(info, 9.5, 6.5);
        EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    }
}

TEST_F(DragAndDrop, TheDropAreaIsTheLowestPriorityAreaThatAcceptsAKind)
{
    TestElement element(nullptr);
    element.SetXBounds(GRealRect(0, 0, 4, 4));
    GXElementArea wide(5, 0, -2);
    wide.rect = GRealRect(0, 0, 4, 4);
    wide.acceptDropKind = 1;
    GXElementArea narrow(1, 0, -2);
    narrow.rect = GRealRect(1, 1, 2, 2);
    narrow.acceptDropKind = 5;
    GXElementArea none(0, 0, -2); // takes no drops, whatever its priority
    none.rect = GRealRect(0, 0, 4, 4);
    GXElementArea same(1, 0, -2); // equal priority, later in name order
    same.rect = GRealRect(1, 1, 3, 3);
    same.acceptDropKind = 5;
    element.SetElementArea(L"A wide", wide);
    element.SetElementArea(L"B narrow", narrow);
    element.SetElementArea(L"C none", none);
    element.SetElementArea(L"D same", same);

    const struct
    {
        GRealPoint point;
        const wchar_t* expected;
    } cases[] = {
        {{1.5, 1.5}, L"B narrow"}, {{2.0, 2.0}, L"B narrow"}, // edges included
        {{2.5, 2.5}, L"D same"},   {{3.5, 0.5}, L"A wide"},   {{4.5, 0.5}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, element.FindDropAreaAt(c.point)) << c.point.x << ", " << c.point.y;
}

TEST(DragInfo, PayloadsAreFreedByTheirType)
{
    // Leak checking shows a payload that is not freed.
    auto info = std::make_unique<GDragInfo>();
    info->SetIDListPayload({1, 2, 3});
    info->SetIDListPayload({4}); // replaces and frees the first list
    info->SetStringPayload(L"Time");
    ASSERT_NE(nullptr, info->GetIDListPayload());
    EXPECT_EQ(std::vector<std::int32_t>{4}, *info->GetIDListPayload());
    EXPECT_EQ(L"Time", *info->GetStringPayload());
    EXPECT_EQ(-1, info->targetID);
    EXPECT_EQ(0, info->acceptedKind);
}

// Fatal even where a failed check would otherwise throw: it fails inside a
// destructor.
TEST(DragInfoDeathTest, APayloadOfAnUnknownTypeIsAnInternalError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GUtils::SetAssertThrows(true);
            GDragInfo info;
            info.payloads[7] = nullptr;
        },
        "internal error in GDragInfo::~GDragInfo");
}
} // namespace
