// The page's questions about its objects (by type, selection, lock, edit,
// value scale, place) and its whole-page selection operations.
#include "AssertionTesting.h"
#include "DocumentFixture.h"

#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUITable.h"
#include "GUITextEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// A text box whose in-place edit the test opens.
class EditingText : public GUITextEdit
{
public:
    using GUITextEdit::GUITextEdit;
    // Sets the inherited flag that the override below returns, so an edit counts as open as soon
    // as this is called and the page's editing query can find the box without a window.
    void OpenEdit() { mEditActive = true; }
    // Open without an editor window.
    bool IsLocalEditActive() const override { return mEditActive; }
};

// A child of a page that is not a page object.
class Stranger : public GStdObject
{
public:
    // Deriving straight from GStdObject means a cast to GUIObject fails, while the page can still
    // take it as a child.
    explicit Stranger(GStdObject* parent) : GStdObject(30, parent) {}
};

// Each test gets a new fixture and so starts with an empty page. The page is a member of the
// derived class, so it is destroyed before the DocumentFixture base that supplied it.
class PageQueries : public DocumentFixture
{
protected:
    PageQueries() : mPage(Document().CreatePage()) {}

    // Objects stack in call order: the first one added is the backmost and comes first in query
    // results, which the expected lists below rely on. The pointer returned is for access only;
    // tests don't delete it.
    GUIObject* Add(int type, const GRealRect& bounds = GRealRect(1, 1, 2, 2))
    {
        auto* object = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(type, mPage.get()));
        EXPECT_NE(nullptr, object) << type;
        object->SetXBounds(bounds);
        mPage->InsertObject(object, 0, false);
        return object;
    }

    // The type codes of the IDs, in their order.
    static Ids Types(const Ids& ids)
    {
        // IDs are handed out at run time, so expectations are written as type codes instead. This
        // identifies objects exactly only while no type occurs twice, as on the mixed page.
        Ids types;
        for (int id : ids)
            types.push_back(GStdObject::GetTypeFromID(id));
        return types;
    }

    // A page of graphs (70 and 72), a text box, a gauge, a thermometer, an
    // animated meter and a rectangle, back to front.
    void AddMixedObjects()
    {
        // The index in mObjects follows this order, so mObjects[2] is the graph of type 72.
        for (int type : {70, 80, 72, 78, 77, 79, 82})
            mObjects.push_back(Add(type));
    }

    // Sets the flag both ways, so a call replaces the earlier selection and an empty set clears
    // it. Objects added through Add alone are not in mObjects and keep their state.
    void Select(const std::set<int>& types)
    {
        for (GUIObject* object : mObjects)
            object->SetSelected(types.count(object->GetType()) != 0);
    }

    std::unique_ptr<GPage> mPage;
    std::vector<GUIObject*> mObjects;
};

TEST_F(PageQueries, QueriesAnswerInDisplayOrderForEachSelection)
{
    AddMixedObjects();
    // Everything on the mixed page except the text box (80) and the rectangle (82), in page order,
    // hence 78 before 77.
    const Ids valueScales = {70, 72, 78, 77, 79};
    // Each row gives a label, the types to select, the query and the types expected back. The two
    // fall-backs differ: with only the text box selected, the graph query still returns every
    // graph, but the value scale query returns nothing, as it falls back only when the whole
    // selection is empty.
    const struct
    {
        const char* what;
        std::set<int> selected;
        std::function<Ids(GPage&)> query;
        Ids types;
    } cases[] = {
        {"type 0 lists everything",
         {},
         [](GPage& p) { return p.GetObjectIDsOfType(0); },
         {70, 80, 72, 78, 77, 79, 82}},
        {"one type", {}, [](GPage& p) { return p.GetObjectIDsOfType(78); }, {78}},
        {"no table on the page", {}, [](GPage& p) { return p.GetObjectIDsOfType(73); }, {}},
        {"types in any order",
         {},
         [](GPage& p) {
             // Asked for 82 before 70, yet the answer is 70, 82: page order wins over the order of
             // the request.
             return p.GetObjectIDsByTypeVector({82, 70});
         },
         {70, 82}},
        {"selected of the types, nothing selected",
         {},
         [](GPage& p) {
             return p.GetSelectedIDsByTypeVector({70, 71, 72}, false);
         },
         {}},
        {"selected of the types, falling back",
         {},
         [](GPage& p) {
             // With nothing selected, true widens the answer to all objects of the listed types.
             // No 71 is on the page, so 70 and 72 remain.
             return p.GetSelectedIDsByTypeVector({70, 71, 72}, true);
         },
         {70, 72}},
        {"selected of the types, one selected",
         {72, 80},
         [](GPage& p) {
             // One selected match is enough to stop the fall-back, so the unselected 70 stays out.
             // The selected text box is not of a listed type.
             return p.GetSelectedIDsByTypeVector({70, 71, 72}, true);
         },
         {72}},
        {"selected", {82, 70}, [](GPage& p) { return p.GetSelectedObjectIDs(); }, {70, 82}},
        {"selected of type 0", {82, 70}, [](GPage& p) { return p.GetSelectedIDsOfType(0); }, {70, 82}},
        {"selected of a type", {82, 70}, [](GPage& p) { return p.GetSelectedIDsOfType(82); }, {82}},
        {"graphs", {}, [](GPage& p) { return p.GetGraphIDs(); }, {70, 72}},
        {"selected graphs without fall-back",
         {80},
         [](GPage& p) { return p.GetSelectedGraphIDs(false); },
         {}},
        {"only a text box selected: every graph",
         {80},
         [](GPage& p) { return p.GetSelectedGraphIDs(true); },
         {70, 72}},
        {"a selected graph", {72}, [](GPage& p) { return p.GetSelectedGraphIDs(true); }, {72}},
        {"value scales, only a text box selected",
         {80},
         [](GPage& p) { return p.GetSelectedValueAxisObjectIDs(true); },
         {}},
        {"value scales, nothing selected",
         {},
         [](GPage& p) { return p.GetSelectedValueAxisObjectIDs(true); },
         valueScales},
        {"value scales, nothing selected, no fall-back",
         {},
         [](GPage& p) { return p.GetSelectedValueAxisObjectIDs(false); },
         {}},
        {"value scales, a gauge and a text box selected",
         {78, 80},
         [](GPage& p) { return p.GetSelectedValueAxisObjectIDs(true); },
         {78}},
    };
    for (const auto& c : cases)
    {
        // All rows share one page, so the selection has to be set afresh before every query.
        Select(c.selected);
        EXPECT_EQ(c.types, Types(c.query(*mPage))) << c.what;
    }
}

TEST_F(PageQueries, LockedAndEditingObjectsAreFound)
{
    // The three objects differ in state so that the queries give different answers: the rectangle
    // is locked and selected, the oval only selected, the text box only being edited.
    GUIObject* rect = Add(82);
    GUIObject* oval = Add(83);
    auto* text = new EditingText(mPage.get());
    mPage->InsertObject(text, 0, false);
    rect->SetLocked(true);
    rect->SetSelected(true);
    oval->SetSelected(true);
    text->OpenEdit();

    // Braces with one ID make a list holding that ID; round brackets would make a list of that
    // length.
    EXPECT_EQ(Ids{rect->GetID()}, mPage->GetLockedObjectIDs());
    // The extra parentheses keep the comma between the IDs from splitting the macro's arguments.
    EXPECT_EQ((Ids{oval->GetID(), text->GetID()}), mPage->GetUnlockedObjectIDs());
    EXPECT_EQ(Ids{rect->GetID()}, mPage->GetSelectedLockedObjectIDs());
    EXPECT_EQ(Ids{oval->GetID()}, mPage->GetSelectedUnlockedObjectIDs());
    EXPECT_EQ(Ids{text->GetID()}, mPage->GetEditingObjectIDs());
}

TEST_F(PageQueries, TheFirstSelectedObjectIsThePageWhenNothingIsSelected)
{
    EXPECT_EQ(mPage.get(), mPage->GetFirstSelectedObject()) << "empty page";
    AddMixedObjects();
    EXPECT_EQ(mPage.get(), mPage->GetFirstSelectedObject());
    EXPECT_EQ(mPage->GetID(), mPage->GetFirstSelectedObjectID());
    // Rules out that the two IDs matched above merely because both were zero.
    EXPECT_NE(0, mPage->GetFirstSelectedObjectID());

    Select({79, 72});
    EXPECT_EQ(mObjects[2]->GetID(), mPage->GetFirstSelectedObjectID()) << "the backmost selected";
    EXPECT_EQ(nullptr, mPage->GetFirstSelectedTable());

    GUIObject* table = Add(73);
    GUIObject* second = Add(73);
    EXPECT_EQ(nullptr, mPage->GetFirstSelectedTable()) << "tables not selected";
    // The later table is selected first, to show that an unselected one in front of it in the list
    // is skipped.
    second->SetSelected(true);
    EXPECT_EQ(second, mPage->GetFirstSelectedTable());
    table->SetSelected(true);
    EXPECT_EQ(table, mPage->GetFirstSelectedTable());

    const std::list<GUIObject*> selectedTables = mPage->GetListOfSelected(73);
    EXPECT_EQ((std::list<GUIObject*>{table, second}), selectedTables);
    // Types 72 and 79 are still selected from before, which with the two tables makes four.
    EXPECT_EQ(4u, mPage->GetListOfSelected(0).size());
}

TEST_F(PageQueries, SelectInRectTakesOnlyObjectsWhollyInside)
{
    const GRealRect area(1, 1, 4, 3);
    GUIObject* equal = Add(82, area);
    GUIObject* inside = Add(83, GRealRect(2, 2, 3, 2.5));
    // Normalised this is (2, 1.5, 3, 2.5), which lies within the area.
    GUIObject* inverted = Add(83, GRealRect(3, 2.5, 2, 1.5));
    // This and the next object each cross one edge by 0.0001, enough to be left out.
    GUIObject* right = Add(82, GRealRect(2, 2, 4.0001, 2.5));
    GUIObject* above = Add(82, GRealRect(2, 0.9999, 3, 2));
    GUIObject* outside = Add(82, GRealRect(5, 5, 6, 6));
    // Clears the flags first, so that one found set later must come from the selection.
    for (GUIObject* object : mPage->GetGUIObjectPtrVector())
        object->SetContentDirty(false);

    mPage->SelectInRect(GRealRect(4, 3, 1, 1)); // given inverted
    EXPECT_TRUE(equal->IsSelected()) << "the rectangle's own edges count as inside";
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_TRUE(inverted->IsSelected()) << "bounds are compared normalised";
    EXPECT_FALSE(right->IsSelected());
    EXPECT_FALSE(above->IsSelected());
    EXPECT_FALSE(outside->IsSelected());
    EXPECT_TRUE(outside->IsContentDirty()) << "a selection marks every object stale";

    outside->SetContentDirty(false);
    mPage->SelectInRect(GRealRect(10, 10, 11, 11));
    EXPECT_FALSE(outside->IsContentDirty()) << "nothing newly selected, nothing redrawn";
}

TEST_F(PageQueries, SelectingAllByIDAndUnderAPoint)
{
    GUIObject* back = Add(82, GRealRect(0, 0, 2, 2));
    GUIObject* front = Add(83, GRealRect(2, 2, 3, 3));
    // The point is the lower right corner of one object and the upper left of the other, so both
    // are hit, back one first.
    EXPECT_EQ((Ids{back->GetID(), front->GetID()}), mPage->GetObjectIDsUnderPoint(GRealPoint(2, 2)))
        << "edges included";
    EXPECT_EQ(Ids{front->GetID()}, mPage->GetObjectIDsUnderPoint(GRealPoint(2.5, 3)));
    EXPECT_EQ(Ids{}, mPage->GetObjectIDsUnderPoint(GRealPoint(5, 5)));

    // The unknown ID and the page's own ID are passed over without disturbing the valid one.
    mPage->SelectObjectsByID({front->GetID(), 999999, mPage->GetID()});
    EXPECT_FALSE(back->IsSelected());
    EXPECT_TRUE(front->IsSelected());
    mPage->SelectObjectsByID({back->GetID()});
    EXPECT_TRUE(front->IsSelected()) << "nothing is deselected";

    mPage->SelectAll(false);
    EXPECT_EQ(Ids{}, mPage->GetSelectedObjectIDs());
    mPage->SelectAll(true);
    EXPECT_EQ((Ids{back->GetID(), front->GetID()}), mPage->GetSelectedObjectIDs());
    EXPECT_EQ((std::vector<GUIObject*>{back, front}), mPage->GetGUIObjectPtrVector());
}

TEST_F(PageQueries, TheUnionOfTheObjectsBounds)
{
    EXPECT_EQ(GRealRect(0, 0, 0, 0), mPage->GetObjectsUnionRect());
    Add(82, GRealRect(5, 6, 7, 8));
    EXPECT_EQ(GRealRect(5, 6, 7, 8), mPage->GetObjectsUnionRect()) << "not grown to take in the origin";
    // The vertical bounds are inverted; normalised they run from 7 to 9, so only the union's lower
    // edge moves, from 8 to 9.
    Add(83, GRealRect(6, 9, 6.5, 7));
    EXPECT_EQ(GRealRect(5, 6, 7, 9), mPage->GetObjectsUnionRect());
}

TEST_F(PageQueries, CartesianGraphsOfABaseColumn)
{
    auto* first = dynamic_cast<GUIGraph2D*>(Add(70));
    auto* second = dynamic_cast<GUIGraph2D*>(Add(70));
    auto* fft = dynamic_cast<GUIGraph2D*>(Add(72));
    ASSERT_TRUE(first && second && fft);
    // The second graph lacks the column and the type 72 graph has it but is not of the wanted
    // kind, so each tests one condition alone.
    first->SetBaseColumnID(555, false);
    fft->SetBaseColumnID(555, false);
    EXPECT_EQ(Ids{first->GetID()}, mPage->GetCartesianGraphIDsOfBaseColumn(555));
    EXPECT_EQ(Ids{}, mPage->GetCartesianGraphIDsOfBaseColumn(556));
}

TEST_F(PageQueries, ScreenReaderTextsComeWithTheSelection)
{
    // The text gives bounds in points, 72 to the inch, as left, top, right, bottom: 3.25 becomes
    // 234.
    GUIObject* graph = Add(70, GRealRect(1.0, 0.5, 4.0, 3.25));
    // 0.0625 times 72 is 4.5, which is reported as 5.
    GUIObject* oval = Add(83, GRealRect(0, 0, 0.0625, 1));
    oval->SetSelected(true);
    std::vector<std::wstring> texts;
    std::vector<bool> selected;
    // The two lists run in parallel: every object has a text, selected or not, and its flag stands
    // at the same index.
    mPage->GetJAWSStrings(&texts, &selected);
    ASSERT_EQ(2u, texts.size());
    // A graph goes on with its axis ends and traces.
    EXPECT_EQ(graph->GetTypeName() + L":72,36,288,234|0|100|0|100|", texts[0]);
    EXPECT_EQ(oval->GetTypeName() + L":0,0,5,72|", texts[1]) << "half a point rounds up";
    EXPECT_EQ((std::vector<bool>{false, true}), selected);
}

TEST_F(PageQueries, AChildThatIsNoPageObject)
{
    GUIObject* rect = Add(82);
    rect->SetSelected(true);
    mPage->InsertObject(new Stranger(mPage.get()), 0, false);

    // The selection queries pass over it...
    EXPECT_EQ(Ids{rect->GetID()}, mPage->GetSelectedObjectIDs());
    EXPECT_EQ(rect->GetID(), mPage->GetFirstSelectedObjectID());
    EXPECT_EQ(Ids{rect->GetID()}, mPage->GetUnlockedObjectIDs());
    // ...those that must see every object report an internal error.
    EXPECT_ASSERTION(mPage->GetObjectIDsOfType(0), "GPage::GetObjectIDsOfType");
    EXPECT_ASSERTION(mPage->SelectInRect(GRealRect(0, 0, 9, 9)), "GPage::SelectInRect");
    EXPECT_ASSERTION(mPage->GetJAWSStrings(nullptr, nullptr), "GPage::GetJAWSStrings");
}
} // namespace
