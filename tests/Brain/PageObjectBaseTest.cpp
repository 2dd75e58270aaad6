// What every page object shares: placement of new objects, the common
// elements written and read back, fonts for small contexts, selection, focus
// and in-place edits, the common messages, subordinate objects (display
// order, layering, annotations, arrowheads, scaling) and the X and Y links.
#include "PageFixture.h"

#include "GFileIO.h"
#include "GUIArrowhead.h"
#include "GUIConstant.h"
#include "GUIRect.h"
#include "GUITextAnnotation.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A rectangle whose element records the ends of its in-place edits.
class EditingRect : public GUIRect
{
public:
    using GUIRect::GUIRect;
    // Stands in for the base handling and only records the flag. The object clears its own editing
    // state without help from here, as IsLocalEditActive() shows after the deselection below.
    bool DeactivateLocalEdit(bool commit) override
    {
        mEditEnds.push_back(commit);
        return true;
    }
    std::vector<bool> mEditEnds;
};

// A rectangle that counts its redraws.
class CountingRect : public GUIRect
{
public:
    using GUIRect::GUIRect;
    // Counts first and then redraws as usual, so the object behaves like any other rectangle.
    void InvalidateAndRedraw() override
    {
        ++mRedraws;
        GUIRect::InvalidateAndRedraw();
    }
    int mRedraws = 0;
};

class PageObjectBase : public PageFixture
{
protected:
    // With the page's corner at (0, 0) and a known size, the positions in the tests can be worked
    // out by hand.
    PageObjectBase() { Page().ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5)); }

    // A rectangle on the page, at the front, with the bounds.
    template <typename Kind = GUIRect> Kind* Shape(const GRealRect& bounds)
    {
        // The constructor takes the page's next free position, so the bounds are set afterwards to
        // replace it. Once inserted, the object belongs to the page and goes with its children;
        // tests keep only the pointer. The check is an EXPECT because a fatal assertion cannot be
        // used in a function that returns a value.
        auto* object = new Kind(&Page());
        object->SetXBounds(bounds);
        EXPECT_TRUE(Page().InsertObject(object, 0, false));
        return object;
    }
    // For tests where the place does not matter: all such objects lie on top of each other.
    GUIRect* Shape() { return Shape(GRealRect(1.0, 1.0, 3.0, 2.0)); }

    // The IDs by child index, which is also the layering: the object at the back comes first and
    // the front-most last.
    std::vector<int> PageOrder()
    {
        std::vector<int> ids;
        for (int i = 0; i < Page().GetChildCount(); ++i)
            ids.push_back(Page().GetChildPtrFromIndex(i)->GetID());
        return ids;
    }
    // Keeps the order given, so a comparison with the result checks the sequence as well as the
    // members.
    static std::vector<int> IDs(std::initializer_list<const GUIObject*> objects)
    {
        std::vector<int> ids;
        for (const GUIObject* object : objects)
            ids.push_back(object->GetID());
        return ids;
    }
    static GRealPoint TopLeft(const GUIObject* object)
    {
        return GRealPoint(object->GetXBounds().left, object->GetXBounds().top);
    }
};

// --- Placement ---

TEST_F(PageObjectBase, ANewObjectTakesTheNextPositionAndAKindPlacingItselfAgainAdvancesTwice)
{
    const GRealPoint start = Page().GetNextObjectPosition();
    ASSERT_EQ(GRealPoint(1.0, 1.0), start);
    // The object is never inserted: the constructor alone takes the position, with a size of 2 by
    // 1, and moves the next one on by 0.3 each way.
    GUIObject plain(82, &Page());
    EXPECT_EQ(GRealRect(1.0, 1.0, 3.0, 2.0), plain.GetXBounds());
    EXPECT_EQ(GRealPoint(1.3, 1.3), Page().GetNextObjectPosition());

    // A constant places itself in its own constructor as well.
    Page().SetNextObjectPosition(GRealPoint(1.0, 1.0));
    // Two placements in one construction: the position goes from 1.0 over 1.3 to 1.6, and the
    // constant ends at the second one, 1.3. Adding 0.3 twice is not exact in binary, hence the
    // tolerance.
    GUIConstant constant(&Page());
    const GRealPoint next = Page().GetNextObjectPosition();
    EXPECT_NEAR(1.6, next.x, 1e-12);
    EXPECT_NEAR(1.6, next.y, 1e-12);
    EXPECT_NEAR(1.3, constant.GetXBounds().left, 1e-12);
}

// --- Common elements ---

TEST_F(PageObjectBase, TheCommonElementsAndTheFontComeBackUnderACommaUser)
{
    // Lasts to the end of the test, so writing and reading both run under it. Text that followed
    // the user's format would hold 0,75, and the search for 0.75 would fail.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GUIRect* a = Shape(GRealRect(0.5, 0.75, 2.25, 1.5));
    GUIRect* b = Shape();
    GUIRect* c = Shape();
    // The principal was added after the object that hangs on it, so the reference has to survive
    // as an ID whatever the order in the text.
    a->SetSubordinateToID(c->GetID());
    a->SetSubordinateOffset(GRealPoint(0.25, -0.5));
    a->SetBackgroundColor(GXColor(0x1200, 0x3400, 0x5600, 0xFFFF, 0));
    a->SetAddNewData(true);
    a->SetLocked(true);
    a->SetAutoCreated(true);
    a->SetXLinkIDs({c->GetID(), b->GetID()});
    // The repeated ID is deliberate: X links come back just as listed, while Y links come back as
    // a sorted set.
    a->SetYLinkIDs({c->GetID(), b->GetID(), c->GetID()});
    GFontSpec font = a->GetFontSpec();
    font.size = 18;
    font.styles.bold = true;
    a->SetFontSpec(font);
    // Read now, since the three pointers are dead once the page's children are deleted.
    const int aID = a->GetID();
    const int bID = b->GetID();
    const int cID = c->GetID();
    const std::wstring text = Written(Page());
    EXPECT_NE(std::wstring::npos, text.find(L"0.75")) << "numbers in the classic locale";

    // The originals go first, and the objects read back are then found under the same IDs, which
    // the lookups below rely on.
    Page().DeleteAllChildren();
    GPage* read = ReadPage(text);
    auto* back = dynamic_cast<GUIRect*>(read->GetChildPtrFromID(aID));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(GRealRect(0.5, 0.75, 2.25, 1.5), back->GetXBounds());
    EXPECT_EQ(cID, back->GetSubordinateToID());
    EXPECT_EQ(GRealPoint(0.25, -0.5), back->GetSubordinateOffset());
    EXPECT_EQ(0x3400, back->GetBackgroundColor().green);
    EXPECT_TRUE(back->GetAddNewData());
    EXPECT_TRUE(back->IsLocked());
    EXPECT_TRUE(back->IsAutoCreated());
    EXPECT_EQ(std::vector<int>({cID, bID}), back->GetXLinkIDs()) << "in list order";
    std::vector<int> sorted = {bID, cID};
    // Sorted here rather than written out in order, so the test does not assume that IDs rise with
    // creation.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, back->GetYLinkIDs()) << "sorted without repeats";
    EXPECT_EQ(18, back->GetFontSpec().size);
    EXPECT_TRUE(back->GetFontSpec().styles.bold);
}

TEST_F(PageObjectBase, FlagsReadTrueOnlyForOneAndInvertedBoundsKeepTheMinimumSize)
{
    struct Case
    {
        // Only the text 1 counts as true; 2 and x both read as false. Bounds stand as left, top,
        // right, bottom. For "3 2 1 1" both far edges are inverted, so left and top stay and the
        // others become 3 + 0.33 and 2 + 0.33. For "1 5 4 2" only the height is inverted and the
        // width of 3 stays.
        const wchar_t* elements;
        bool transparent;
        bool addNewData;
        GRealRect bounds;
    };
    // The rectangle's minimum size is 0.33 in each way.
    const Case cases[] = {
        {L"<BackgroundTransparent>2</BackgroundTransparent>\n<AddNewData>x</AddNewData>\n"
         L"<Bounds>1 1 3 2</Bounds>\n",
         false, false, GRealRect(1, 1, 3, 2)},
        {L"<BackgroundTransparent>1</BackgroundTransparent>\n<AddNewData>1</AddNewData>\n"
         L"<Bounds>3 2 1 1</Bounds>\n",
         true, true, GRealRect(3, 2, 3.33, 2.33)},
        {L"<Bounds>1 5 4 2</Bounds>\n", false, false, GRealRect(1, 5, 4, 5.33)},
    };
    for (const Case& c : cases)
    {
        // The base's own flags, which a plain page object answers with.
        std::wistringstream stream(std::wstring(L"<PageRectangle>\n") + c.elements + L"</PageRectangle>\n");
        GFileIO reader(stream, 0, L"test");
        // The opening tag has to be consumed first: ReadFromFile() starts with the elements inside
        // it.
        ASSERT_EQ(GFileIO::kTagPageRectangle, reader.GetNextTag());
        GUIObject plain(82, &Page());
        plain.ReadFromFile(reader);
        EXPECT_EQ(c.transparent, plain.IsBackgroundTransparent()) << c.elements;
        EXPECT_EQ(c.addNewData, plain.GetAddNewData()) << c.elements;

        // A rectangle keeps its own minimum size for inverted edges.
        Page().DeleteAllChildren();
        // The same elements once more, now through a whole page, so that the rectangle's own
        // reading is tested and not just the base's.
        GPage* read = ReadPage(std::wstring(L"<Page>\n<PageRectangle>\n") + c.elements +
                               L"</PageRectangle>\n</Page>\n");
        ASSERT_EQ(1, read->GetChildCount()) << c.elements;
        auto* shape = dynamic_cast<GUIObject*>(read->GetChildPtrFromIndex(0));
        const GRealRect bounds = shape->GetXBounds();
        EXPECT_NEAR(c.bounds.left, bounds.left, 1e-9) << c.elements;
        EXPECT_NEAR(c.bounds.top, bounds.top, 1e-9) << c.elements;
        EXPECT_NEAR(c.bounds.right, bounds.right, 1e-9) << c.elements;
        EXPECT_NEAR(c.bounds.bottom, bounds.bottom, 1e-9) << c.elements;
        // Each case adds a page to the document. Removing it only detaches it, so the test then
        // owns it and must delete it, in this order, or the document would keep a dead pointer.
        Document().RemoveChildByID(read->GetID());
        delete read;
    }
}

TEST_F(PageObjectBase, AContextShowingThePageSmallReducesTheFontButNeverEnlargesIt)
{
    GUIRect* shape = Shape();
    const GRealRect page = Page().GetXBounds();
    // Without a context the font keeps its stated size of 12.
    EXPECT_EQ(12, shape->GetFontSpecForContext(nullptr).size);
    // The page is 7.5 high, and the size shrinks in proportion below a height of 400: 200 gives 12
    // * 200 / 400 = 6 and 100 gives 3. At 800 the same rule would give 24, but the size stays at
    // 12.
    for (auto [height, size] : {std::pair{200.0, 6}, {400.0, 12}, {800.0, 12}, {100.0, 3}})
    {
        GXDrawingContext context(true);
        // The width follows from the page's proportions, so both axes have the same scale and only
        // the height given matters.
        context.SetTransformation(page, GRealRect(0, 0, height * page.Width() / page.Height(), height));
        EXPECT_EQ(size, shape->GetFontSpecForContext(&context).size) << height;
    }
}

// --- Selection, focus, edits, messages ---

TEST_F(PageObjectBase, OnlyTheOnlySelectedObjectTakesTheFocusAndDeselectingCommitsItsEdit)
{
    auto* first = Shape<EditingRect>(GRealRect(1, 1, 2, 2));
    auto* second = Shape<EditingRect>(GRealRect(3, 1, 4, 2));
    first->SetSelected(true);
    EXPECT_TRUE(first->IsFocused());
    second->SetSelected(true);
    EXPECT_FALSE(second->IsFocused()) << "two are selected";

    // Starting an edit focuses the object and takes the focus from others.
    EXPECT_TRUE(second->ActivateLocalEditInArea(L""));
    EXPECT_TRUE(second->IsFocused());
    EXPECT_FALSE(first->IsFocused());
    EXPECT_TRUE(second->IsLocalEditActive());

    // 470 naming the object itself keeps its focus.
    second->Message(470, static_cast<GStdObject*>(second));
    EXPECT_TRUE(second->IsFocused());

    second->SetSelected(false);
    // Exactly one entry: deselecting ends the edit once, with the commit flag set.
    EXPECT_EQ(std::vector<bool>({true}), second->mEditEnds) << "committed";
    EXPECT_FALSE(second->IsLocalEditActive());
    EXPECT_FALSE(second->IsFocused());
}

TEST_F(PageObjectBase, CommonMessagesActOnlyWhereTheyShould)
{
    GUIRect* selected = Shape();
    GUIRect* other = Shape();
    GUIRect* subordinate = Shape();
    for (GUIRect* object : {selected, other})
        object->SetAutoCreated(true);
    selected->SetSelected(true);
    // Message 18 clears the auto-created mark, but only on a selected object, so both rectangles
    // get the message and one must ignore it.
    selected->Message(18, nullptr);
    other->Message(18, nullptr);
    EXPECT_FALSE(selected->IsAutoCreated());
    EXPECT_TRUE(other->IsAutoCreated()) << "not selected";

    // Copy is off for a subordinate of an existing object; the page decides
    // once the principal has gone.
    subordinate->SetSubordinateToID(other->GetID());
    EXPECT_FALSE(subordinate->IsEnabledForMessage(14));
    // 987654 is the ID of no object. The answer is compared with the page's own rather than a
    // fixed value, since it depends on the page's state.
    subordinate->SetSubordinateToID(987654);
    EXPECT_EQ(Page().IsEnabledForMessage(14), subordinate->IsEnabledForMessage(14));

    // An object outside any page answers false instead of asking a page.
    GUIRect loose(nullptr);
    EXPECT_FALSE(loose.IsEnabledForMessage(14));
    EXPECT_FALSE(loose.IsEnabledForMessage(22));

    // 557 from no old ID changes nothing.
    subordinate->SetSubordinateToID(0);
    // A zero is planted among the links on purpose. The pair asks to replace ID 0 by 5, and 0 also
    // means "no principal": taken literally, every free object would suddenly hang on object 5 and
    // the zero here would turn into 5.
    subordinate->SetXLinkIDs({0, other->GetID()});
    GStdObject::IDPair pair{0, 5};
    subordinate->Message(557, &pair);
    EXPECT_EQ(0, subordinate->GetSubordinateToID());
    EXPECT_EQ(std::vector<int>({0, other->GetID()}), subordinate->GetXLinkIDs());
}

// --- Subordinates ---

TEST_F(PageObjectBase, SubordinatesFollowTheirPrincipalInTheDisplayListAndThroughLayering)
{
    GUIRect* a = Shape();
    GUIRect* b = new GUIRect(&Page());
    GUIRect* c = new GUIRect(&Page());
    GUIRect* d = new GUIRect(&Page());
    // The three are not inserted by hand: AddSubordinateObject() puts them on the page too, right
    // behind the principal's group.
    a->AddSubordinateObject(b);
    a->AddSubordinateObject(c);
    b->AddSubordinateObject(d);
    // The page keeps each branch together, so d follows b directly. The list of IDs on the next
    // line goes level by level instead, with the direct subordinates b and c before d.
    EXPECT_EQ(IDs({a, b, d, c}), PageOrder());
    EXPECT_EQ(IDs({b, c, d}), a->GetDeepSubordinateObjectIDs());
    EXPECT_TRUE(a->IsBroadcastTarget(b->GetID()));

    GUIRect* e = new GUIRect(&Page());
    a->AddSubordinateObject(e);
    EXPECT_EQ(IDs({a, b, d, c, e}), PageOrder()) << "behind the last direct subordinate";

    // The list is extended in place and starts with the objects whose subordinates are wanted. The
    // direct ones b, c and e are added before d, which hangs one level lower.
    std::vector<int> all = {a->GetID()};
    GUIObject::AddAllSubordinateObjects(&all);
    EXPECT_EQ(IDs({a, b, c, e, d}), all);

    GUIRect* other = Shape();
    a->SetSelected(true);
    // Only a is selected, yet its whole group moves in front of the other rectangle and keeps its
    // inner order.
    Page().LayerSelectedObjects(433, false);
    EXPECT_EQ(IDs({other, a, b, d, c, e}), PageOrder());

    // A principal cannot hang on its own subordinate.
    d->AddSubordinateObject(a);
    EXPECT_EQ(0, a->GetSubordinateToID());
}

TEST_F(PageObjectBase, AnnotationsStepThroughTheObjectAndWrapPastItsBottom)
{
    GUIRect* target = Shape(GRealRect(1, 1, 5, 4));
    // The target is 4 by 3. Four annotations step by 0.75 each way from its corner at (1, 1), down
    // to (4, 4) on the bottom edge. A fifth step would reach 4.75, below the bottom, so the
    // position wraps back inside.
    const GRealPoint expected[] = {{1.75, 1.75}, {2.5, 2.5}, {3.25, 3.25}, {4.0, 4.0}, {3.25, 2.875}};
    for (const GRealPoint& spot : expected)
    {
        const int id = target->AddTextAnnotationWithOffset();
        auto* annotation = dynamic_cast<GUITextAnnotation*>(GStdObject::GetObjectPtrFromID(id));
        ASSERT_NE(nullptr, annotation);
        EXPECT_NEAR(spot.x, TopLeft(annotation).x, 1e-12);
        EXPECT_NEAR(spot.y, TopLeft(annotation).y, 1e-12);
        EXPECT_EQ(target->GetID(), annotation->GetSubordinateToID());
        EXPECT_TRUE(annotation->IsSelected());
        const GRealPoint offset = annotation->GetSubordinateOffset();
        // The offset counts from the target's top left corner: 1.75 on the page is 0.75 here.
        EXPECT_NEAR(spot.x - 1.0, offset.x, 1e-12);
        // Its arrowhead stands half an inch right of its bottom right
        // corner, kept on the target.
        std::vector<GUIObject*> arrows;
        // The 93 restricts the search to arrowheads.
        annotation->GetSubordinateObjects(arrows, 93);
        ASSERT_EQ(1u, arrows.size());
        const GRealRect arrow = arrows[0]->GetXBounds();
        const GRealRect placed = annotation->GetXBounds();
        EXPECT_NEAR(std::min(5.0, placed.right + 0.5), (arrow.left + arrow.right) / 2, 1e-12);
        // The fourth annotation starts at y 4.0, so its bottom lies below the target and the
        // arrowhead is held at 4.0.
        EXPECT_NEAR(std::min(4.0, placed.bottom), (arrow.top + arrow.bottom) / 2, 1e-12);
    }
}

TEST_F(PageObjectBase, ScalingAPrincipalScalesItsSubordinatesOffsetsExceptAlongAnAxisItHadNone)
{
    GUIRect* principal = Shape(GRealRect(0, 0, 2, 1));
    GUIRect* subordinate = new GUIRect(&Page());
    principal->AddSubordinateObject(subordinate);
    subordinate->SetSubordinateOffset(GRealPoint(0.5, 0.25));
    // From 2 by 1 to 4 by 3 the factors are 2 and 3: 0.5 becomes 1.0 and 0.25 becomes 0.75. Only
    // the two rectangles passed in count, not the principal's own bounds.
    principal->ResizeInternalObjects(GRealRect(0, 0, 2, 1), GRealRect(0, 0, 4, 3));
    EXPECT_EQ(GRealPoint(1.0, 0.75), subordinate->GetSubordinateOffset());

    // From no width: x stays, y scales.
    principal->ResizeInternalObjects(GRealRect(1, 0, 1, 1), GRealRect(0, 0, 4, 2));
    EXPECT_EQ(GRealPoint(1.0, 1.5), subordinate->GetSubordinateOffset());
    // Neither axis had a size, so nothing changes at all.
    principal->ResizeInternalObjects(GRealRect(0, 0, 0, 0), GRealRect(0, 0, 4, 2));
    EXPECT_EQ(GRealPoint(1.0, 1.5), subordinate->GetSubordinateOffset());
}

TEST_F(PageObjectBase, AnArrowheadAnchorsAsFractionsOfTheAnchorRectangle)
{
    GUIRect* target = Shape(GRealRect(1, 1, 5, 3));
    GUIArrowhead arrow(&Page());
    arrow.SetXBounds(GRealRect(0, 0, 0.2, 0.1));
    // The target is 4 wide and 2 high from (1, 1). Point (3, 2) gives 2 / 4 and 1 / 2; point (2,
    // 2.5) gives 1 / 4 and 1.5 / 2.
    EXPECT_TRUE(target->XSetArrowheadAnchorFromLogicalPoint(&arrow, GRealPoint(3, 2)));
    EXPECT_EQ(GRealPoint(0.5, 0.5), arrow.GetAnchor());
    EXPECT_TRUE(target->XSetArrowheadAnchorFromLogicalPoint(&arrow, GRealPoint(2, 2.5)));
    EXPECT_EQ(GRealPoint(0.25, 0.75), arrow.GetAnchor());
    target->XSetArrowheadPositionFromAnchor(&arrow);
    // The way back: 1 + 0.25 * 4 = 2 and 1 + 0.75 * 2 = 2.5 is the arrowhead's centre, and its
    // size of 0.2 by 0.1 lies evenly around it.
    EXPECT_EQ(GRealRect(1.9, 2.45, 2.1, 2.55), arrow.GetXBounds());

    // A target without height offers no fraction to compute. The call answers false and the
    // earlier anchor stays.
    target->SetXBounds(GRealRect(1, 1, 5, 1));
    EXPECT_FALSE(target->XSetArrowheadAnchorFromLogicalPoint(&arrow, GRealPoint(3, 1)));
    EXPECT_EQ(GRealPoint(0.25, 0.75), arrow.GetAnchor());
}

// --- Links ---

TEST_F(PageObjectBase, LinkingTakesTheWholeGroupAndUnlinkingLeavesTheOthersLinked)
{
    GUIRect* a = Shape();
    GUIRect* b = Shape();
    GUIRect* c = Shape();
    b->AddXLinkIDs({c->GetID()});
    // a names only b, but b is already linked to c, so a takes both.
    a->AddXLinkIDs({b->GetID()});
    EXPECT_EQ(IDs({b, c}), a->GetXLinkIDs());
    EXPECT_TRUE(a->IsBroadcastTarget(c->GetID()));
    a->AddXLinkID(a->GetID());
    EXPECT_EQ(IDs({b, c}), a->GetXLinkIDs()) << "not with itself";

    // The group from each end.
    c->AddXLinkIDs({b->GetID()});
    b->AddXLinkIDs({a->GetID()});
    std::vector<int> group;
    c->GetAllXLinks(&group);
    // The object asked comes first, and each member is listed once although the lists name each
    // other.
    EXPECT_EQ(3u, group.size());
    EXPECT_EQ(c->GetID(), group.front());

    // Unlinking has to clean both directions: a's own list, and a's entry in the lists and among
    // the broadcast targets of the others. The link between b and c survives.
    a->UnlinkX();
    EXPECT_TRUE(a->GetXLinkIDs().empty());
    for (GUIRect* other : {b, c})
    {
        const std::vector<int> links = other->GetXLinkIDs();
        EXPECT_EQ(links.end(), std::find(links.begin(), links.end(), a->GetID()));
        EXPECT_FALSE(other->IsBroadcastTarget(a->GetID()));
    }
    EXPECT_EQ(IDs({b}), c->GetXLinkIDs());
}

TEST_F(PageObjectBase, YLinksAreReadCleanAndDeadXLinksAreSkippedUntilValidated)
{
    GUIRect* a = Shape();
    GUIRect* three = Shape();
    GUIRect* seven = Shape();
    // One list with a wrong order, a repeat and an ID of no object: what is read back holds the
    // two live IDs once each, in ascending order.
    a->SetYLinkIDs({seven->GetID(), three->GetID(), seven->GetID(), 987654});
    std::vector<int> expected = {three->GetID(), seven->GetID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, a->GetYLinkIDs());

    // Three X-linked objects, one deleted: linking and unlinking again
    // before the next validation pass over its ID.
    GUIRect* b = Shape();
    GUIRect* c = Shape();
    a->AddXLinkIDs({b->GetID(), c->GetID()});
    b->AddXLinkIDs({a->GetID(), c->GetID()});
    // Deleting c leaves its ID in the lists of a and b, so the following calls must cope with an
    // ID that leads nowhere.
    const int gone = c->GetID();
    GStdObject::DeleteChildByID(&Page(), gone);
    GUIRect* d = Shape();
    d->AddXLinkIDs({a->GetID()});
    EXPECT_EQ(IDs({a, b}), d->GetXLinkIDs());
    std::vector<int> group;
    // d linked itself to a, which does not enter d in a's own list, so a's group is still just a
    // and b.
    a->GetAllXLinks(&group);
    EXPECT_EQ(IDs({a, b}), group);
    b->UnlinkX();
    // Message 52 validates the references. Unlinking b left only the dead ID in a's list, and this
    // drops it.
    a->Message(52, nullptr);
    EXPECT_EQ(std::vector<int>(), a->GetXLinkIDs());
}

// A subordinate hangs only on a page object: a damaged text can name the
// page or a data object as its principal, which the next validation drops
// just as it drops a principal that was deleted.
TEST_F(PageObjectBase, ValidationKeepsAPrincipalOnlyWhileItIsAPageObject)
{
    GUIRect* principal = Shape();
    GUIRect* gone = Shape();
    const int goneID = gone->GetID();
    GStdObject::DeleteChildByID(&Page(), goneID);
    struct Case
    {
        int principalID;
        int kept;
        const char* why;
    };
    const Case cases[] = {
        {principal->GetID(), principal->GetID(), "a shape on the page"},
        {goneID, 0, "a deleted shape"},
        {Page().GetID(), 0, "the page itself"},
    };
    GUIRect* subordinate = Shape();
    for (const Case& c : cases)
    {
        // The setter takes the ID as given, even the page's own; the check comes with message 52,
        // which resets an unsuitable principal to 0.
        subordinate->SetSubordinateToID(c.principalID);
        subordinate->Message(52, nullptr);
        EXPECT_EQ(c.kept, subordinate->GetSubordinateToID()) << c.why;
    }
}
} // namespace

// --- The common state, visibility, tagging and the current page ---

TEST_F(PageObjectBase, ACopyTakesTheCommonStateButNotTheFontOrTheLinks)
{
    // Source and copy start with different bounds and font sizes, so each comparison below shows
    // whether the value was taken over or kept.
    GUIRect* source = Shape(GRealRect(2.0, 1.5, 5.0, 4.0));
    GUIRect* principal = Shape();
    GUIRect* linked = Shape();
    source->SetSelected(true);
    source->SetSubordinateToID(principal->GetID());
    source->SetBackgroundColor(GXColor(0x1000, 0x2000, 0x3000));
    source->SetBackgroundTransparent(true);
    source->SetAddNewData(true);
    source->SetLocked(true);
    source->SetAutoCreated(true);
    source->SetSubordinateOffset(GRealPoint(0.25, 0.5));
    GFontSpec font = source->GetFontSpec();
    font.size = 31;
    source->SetFontSpec(font);
    source->AddXLinkID(linked->GetID());

    GUIRect* copy = Shape(GRealRect(6.0, 5.0, 7.0, 6.0));
    // Remembered before the copy, as the font has to come out unchanged.
    const GFontSpec ownFont = copy->GetFontSpec();
    copy->Copy(source);
    // Selection is part of the common state, so the copy ends up selected along with its source.
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(principal->GetID(), copy->GetSubordinateToID());
    EXPECT_EQ(source->GetBackgroundColor(), copy->GetBackgroundColor());
    EXPECT_TRUE(copy->IsBackgroundTransparent());
    EXPECT_TRUE(copy->GetAddNewData());
    EXPECT_TRUE(copy->IsLocked());
    EXPECT_TRUE(copy->IsAutoCreated());
    EXPECT_EQ(GRealPoint(0.25, 0.5), copy->GetSubordinateOffset());
    EXPECT_EQ(source->GetXBounds(), copy->GetXBounds());
    EXPECT_EQ(ownFont, copy->GetFontSpec());
    EXPECT_TRUE(copy->GetXLinkIDs().empty());
}

TEST_F(PageObjectBase, AVisibilityChangeRedrawsOnceAndNoChangeNotAtAll)
{
    auto* rect = new CountingRect(&Page());
    ASSERT_TRUE(Page().InsertObject(rect, 0, false));
    ASSERT_TRUE(rect->IsVisible());
    // Creating and inserting the object may have redrawn it already, so counting starts here.
    rect->mRedraws = 0;
    rect->SetVisible(true);
    EXPECT_EQ(0, rect->mRedraws);
    rect->SetVisible(false);
    EXPECT_FALSE(rect->IsVisible());
    EXPECT_EQ(1, rect->mRedraws);
    rect->SetVisible(false);
    EXPECT_EQ(1, rect->mRedraws);
    rect->SetVisible(true);
    EXPECT_TRUE(rect->IsVisible());
    EXPECT_EQ(2, rect->mRedraws);
}

// A tagged subordinate hears no more of its principal, is no longer among
// its subordinates but among the tagged ones, and goes with the next
// deletion of tagged objects; tagging them all keeps them listening.
TEST_F(PageObjectBase, ATaggedSubordinateIsLetGoAndDeletedWithTheTaggedObjects)
{
    GUIRect* principal = Shape();
    auto* kept = new GUIRect(&Page());
    auto* dropped = new GUIRect(&Page());
    auto* deep = new GUIRect(&Page());
    principal->AddSubordinateObject(kept);
    principal->AddSubordinateObject(dropped);
    kept->AddSubordinateObject(deep);
    const int droppedID = dropped->GetID();

    // Tagging takes the subordinate out of the principal's broadcasts at once, but the object
    // stays alive until the tagged ones are deleted. Until then it is found only in the tagged
    // list.
    EXPECT_TRUE(principal->TagSubordinate(droppedID));
    EXPECT_TRUE(dropped->IsTagged());
    EXPECT_FALSE(principal->IsBroadcastTarget(droppedID));
    // A kind of 0 stands for subordinates of every kind.
    EXPECT_EQ(IDs({kept}), principal->GetSubordinateObjectIDs(0));
    std::vector<GUIObject*> tagged = principal->GetTaggedSubordinateObjects();
    ASSERT_EQ(1u, tagged.size());
    EXPECT_EQ(dropped, tagged[0]);
    Page().DeleteTaggedChildren();
    // Looked up by ID, because the pointer is dead after the deletion.
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(droppedID));
    EXPECT_TRUE(principal->GetTaggedSubordinateObjects().empty());

    principal->TagAllSubordinates();
    EXPECT_TRUE(kept->IsTagged());
    EXPECT_FALSE(deep->IsTagged()) << "only the direct subordinates";
    // Here the two ways of tagging differ: tagging one subordinate ends its broadcasts, tagging
    // all of them does not.
    EXPECT_TRUE(principal->IsBroadcastTarget(kept->GetID()));
    tagged = principal->GetTaggedSubordinateObjects();
    ASSERT_EQ(1u, tagged.size());
    EXPECT_EQ(kept, tagged[0]);
}

TEST_F(PageObjectBase, AnObjectIsOnTheCurrentPageOnlyWhileItsPageIsTheCurrentOne)
{
    GUIRect* here = Shape();
    auto* otherPage = new CommandPage(&Document());
    // Inserting a page does not make it the current one, so the object on it answers false until
    // the index is changed.
    ASSERT_TRUE(Document().InsertObject(otherPage, 0, false));
    auto* there = new GUIRect(otherPage);
    ASSERT_TRUE(otherPage->InsertObject(there, 0, false));
    GUIRect loose(nullptr);

    EXPECT_TRUE(here->IsOnCurrentPage());
    EXPECT_FALSE(there->IsOnCurrentPage());
    EXPECT_FALSE(loose.IsOnCurrentPage());
    // The index is looked up from the page's ID, so the test does not depend on where the
    // insertion put the page.
    Document().SetCurrentPageIndex(Document().GetChildIndexFromID(otherPage->GetID()), false);
    EXPECT_FALSE(here->IsOnCurrentPage());
    EXPECT_TRUE(there->IsOnCurrentPage());
}
