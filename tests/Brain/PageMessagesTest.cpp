// The page's commands: edit commands and the first selected object, cut
// and copy, select all, analysis commands routed to graphs, the keys, the
// prediction switch, the new-experiment table, inserting a table, the
// default text, ids nobody else takes, and the enabling of the commands
// that depend on the page's contents.
#include "PageFixture.h"

#include "AssertionTesting.h"
#include "ControllerDouble.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUIRect.h"
#include "GUITable.h"
#include "GUITextEdit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;
using PageMessages = PageFixture;

Ids Only(const std::vector<int>& messages, int id)
{
    Ids found;
    for (int message : messages)
        if (message == id)
            found.push_back(message);
    return found;
}

TEST_F(PageMessages, CutWithOnlyLockedObjectsIsDisabledAndDoesNothing)
{
    auto* a = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    auto* b = Add<GUIRect>(GRealRect(3, 3, 4, 4));
    a->SetLocked(true);
    b->SetLocked(true);
    a->SetSelected(true);
    b->SetSelected(true);
    EXPECT_FALSE(Page().IsEnabledForMessage(13));
    EXPECT_FALSE(Page().IsEnabledForMessage(21));
    EXPECT_TRUE(Page().IsEnabledForMessage(14));
    Page().Message(13, nullptr);
    EXPECT_TRUE(Page().mCopied.empty());
    EXPECT_TRUE(Page().mDeletes.empty());

    // With one unlocked object the cut copies, then deletes as a cut.
    b->SetLocked(false);
    EXPECT_TRUE(Page().IsEnabledForMessage(13));
    Page().Message(13, nullptr);
    EXPECT_EQ(Ids{2}, Page().mCopied);
    EXPECT_EQ(std::vector<bool>{true}, Page().mDeletes);
}

TEST_F(PageMessages, CutDeletesNothingWhenTheClipboardDidNotTakeTheObjects)
{
    Add<GUIRect>(GRealRect(1, 1, 2, 2))->SetSelected(true);
    Page().mClipboardTakes = false;
    Page().Message(13, nullptr);
    EXPECT_EQ(Ids{1}, Page().mCopied);
    EXPECT_TRUE(Page().mDeletes.empty()) << "the objects would be lost";
}

TEST_F(PageMessages, TheFirstSelectedObjectTakesEditCommandsBeforeThePage)
{
    auto* box = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    box->SetSelected(true);
    // An object that answers 1 has done the copy itself.
    box->mAnswers = {{14, 1}};
    EXPECT_EQ(1, Page().Message(14, nullptr));
    EXPECT_TRUE(Page().mCopied.empty());
    // Otherwise the page copies as well.
    box->mAnswers.clear();
    EXPECT_EQ(0, Page().Message(14, nullptr));
    EXPECT_EQ(Ids{1}, Page().mCopied);
    EXPECT_EQ(Ids({14, 14}), Only(box->mMessages, 14));

    // Nothing selected: the page alone. 21 deletes (not a cut), 23 deletes
    // the object named.
    box->SetSelected(false);
    Page().Message(14, nullptr);
    EXPECT_EQ(Ids({14, 14}), Only(box->mMessages, 14));
    Page().Message(21, nullptr);
    EXPECT_EQ(std::vector<bool>{false}, Page().mDeletes);
    int id = box->GetID();
    Page().Message(23, &id);
    EXPECT_EQ(0, Page().GetChildCount());
}

TEST_F(PageMessages, SelectAllInATextBoxEditingInPlaceSelectsItsTextOnly)
{
    auto* text = Add<GUITextEdit>(GRealRect(1, 1, 3, 2));
    auto* other = Add<GUIRect>(GRealRect(4, 4, 5, 5));
    text->SetSelected(true);
    text->ActivateLocalEditInArea(std::wstring());
    text->mEnabled = {24};
    text->mAnswers = {{24, 1}};
    EXPECT_TRUE(Page().IsEnabledForMessage(24));
    EXPECT_EQ(1, Page().Message(24, nullptr));
    EXPECT_FALSE(other->IsSelected());
    EXPECT_EQ(Ids{24}, Only(text->mMessages, 24));

    // A text box not editing: the page selects every object.
    text->mAnswers.clear();
    text->mEnabled.clear();
    Page().Message(24, nullptr);
    EXPECT_TRUE(other->IsSelected());
    EXPECT_TRUE(text->IsSelected());
    EXPECT_FALSE(Page().IsEnabledForMessage(24)) << "everything is selected";

    // 25 falls back to deselecting everything.
    Page().Message(25, nullptr);
    EXPECT_FALSE(other->IsSelected());
    EXPECT_FALSE(text->IsSelected());
}

TEST_F(PageMessages, AnalysisCommandsReachAllGraphsOrTheFrontMostOne)
{
    auto* back = Add<GUIGraphCartesian>(GRealRect(1, 1, 4, 4));
    auto* front = Add<GUIGraphHistogram>(GRealRect(5, 1, 8, 4));
    auto* box = Add<GUIRect>(GRealRect(1, 5, 2, 6));
    box->SetSelected(true);

    // Examine (its "on" form 212) with no graph selected: both graphs, the
    // selection cleared, one undo step.
    Page().Message(214, nullptr);
    EXPECT_EQ(Ids{212}, Only(back->mMessages, 212));
    EXPECT_EQ(Ids{212}, Only(front->mMessages, 212));
    EXPECT_FALSE(box->IsSelected());
    ASSERT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_EXAMINE"), mBrain.mUndoLabels[0]);

    // Integral in the same state: the front-most graph only.
    Page().Message(218, nullptr);
    EXPECT_TRUE(Only(back->mMessages, 218).empty());
    EXPECT_EQ(Ids{218}, Only(front->mMessages, 218));
    EXPECT_EQ(2, UndoSteps());

    // A selected graph is the target, whatever is in front.
    back->SetSelected(true);
    Page().Message(218, nullptr);
    EXPECT_EQ(Ids{218}, Only(back->mMessages, 218));
    EXPECT_TRUE(back->IsSelected()) << "no fall-back, no deselection";

    // The curve fit records no step of its own and stops at the first 1.
    const int steps = UndoSteps();
    front->SetSelected(true);
    back->mAnswers = {{226, 1}};
    EXPECT_EQ(1, Page().Message(226, nullptr));
    EXPECT_TRUE(Only(front->mMessages, 226).empty());
    EXPECT_EQ(steps, UndoSteps());
}

TEST_F(PageMessages, StatisticsNeverReachesAnFFTGraph)
{
    auto* cartesian = Add<GUIGraphCartesian>(GRealRect(1, 1, 4, 4));
    auto* fft = Add<GUIGraphFFT>(GRealRect(5, 1, 8, 4));
    Page().Message(221, nullptr);
    EXPECT_EQ(Ids{221}, Only(cartesian->mMessages, 221));
    EXPECT_TRUE(Only(fft->mMessages, 221).empty());

    // A selected FFT graph is no target either: the fall-back applies.
    fft->SetSelected(true);
    Page().Message(221, nullptr);
    EXPECT_TRUE(Only(fft->mMessages, 221).empty());
    EXPECT_EQ(Ids({221, 221}), Only(cartesian->mMessages, 221));

    // Without graphs nothing happens and no step is recorded.
    Page().DeleteAllChildren();
    const int steps = UndoSteps();
    EXPECT_EQ(0, Page().Message(221, nullptr));
    EXPECT_EQ(steps, UndoSteps());
}

TEST_F(PageMessages, PredTurnsPredictionOnThenOff)
{
    // The command sends 474 while the mode is on, else 473.
    auto pred = [&]
    {
        bool on = true;
        Page().Message(475, &on);
        Page().Message(on ? 474 : 473, nullptr);
    };
    pred();
    EXPECT_TRUE(Page().GetPredictionMode());
    pred();
    EXPECT_FALSE(Page().GetPredictionMode());
}

TEST_F(PageMessages, TableAndDefaultTextMessages)
{
    // 86 inserts a table only where there is none.
    Page().Message(86, nullptr);
    EXPECT_EQ(Ids{397}, Page().mInserted);
    Add<GUITable>(GRealRect(1, 1, 3, 3));
    Page().Message(86, nullptr);
    EXPECT_EQ(Ids{397}, Page().mInserted);

    // 411 gives the page its default text; a data-set ID is not used.
    int dataSetID = 123;
    Page().Message(411, &dataSetID);
    Page().Message(411, nullptr);
    EXPECT_EQ(2, Page().mDefaultTexts);
}

TEST_F(PageMessages, UnknownIdsGoToTheObjectsAndTheirAnswerIsThePages)
{
    auto* a = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    auto* b = Add<GUIRect>(GRealRect(3, 3, 4, 4));
    b->mAnswers = {{9876, 7}};
    EXPECT_EQ(7, Page().Message(9876, nullptr));
    EXPECT_EQ(Ids{9876}, Only(a->mMessages, 9876));
    EXPECT_FALSE(Page().IsEnabledForMessage(9876));

    // 442 collects the cartesian graphs of a base column.
    auto* graph = Add<GUIGraphCartesian>(GRealRect(1, 1, 4, 4));
    GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    auto* column = new GColumn(set);
    set->InsertObject(column, 0, false);
    graph->SetBaseColumnID(column->GetID(), false);
    SBaseColumnGraphs record;
    record.columnID = column->GetID();
    Page().Message(442, &record);
    EXPECT_EQ(Ids{graph->GetID()}, record.objectIDs);
}

TEST_F(PageMessages, TheListMessagesNeedTheirListAndStrikeThroughIsOneUndoStep)
{
    for (int message : {440, 441, 442})
        EXPECT_ASSERTION(Page().Message(message, nullptr), "GPage::Message");

    auto* box = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    box->SetSelected(true);
    box->mAnswers = {{26, 1}};
    EXPECT_EQ(1, Page().Message(26, nullptr));
    ASSERT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_EDITSTRIKETHROUGH"), mBrain.mUndoLabels[0]);
}

TEST_F(PageMessages, EnablingFollowsTheSelection)
{
    auto* graph = Add<GUIGraphCartesian>(GRealRect(1, 1, 4, 4));
    auto* box = Add<GUIRect>(GRealRect(5, 5, 6, 6));
    auto* helper = Add<GUIRect>(GRealRect(2, 2, 3, 3));
    helper->SetSubordinateToID(graph->GetID());

    EXPECT_FALSE(Page().IsEnabledForMessage(14));
    EXPECT_TRUE(Page().IsEnabledForMessage(240));
    EXPECT_TRUE(Page().IsEnabledForMessage(241));
    EXPECT_FALSE(Page().IsEnabledForMessage(9));
    helper->SetVisible(false);
    EXPECT_TRUE(Page().IsEnabledForMessage(9)) << "a hidden box hangs on a graph";

    // Aligning needs two principals, or two subordinates when fewer
    // principals are selected, and one of them unlocked.
    auto* other = Add<GUIRect>(GRealRect(2, 3, 3, 3.5));
    other->SetSubordinateToID(graph->GetID());
    const struct
    {
        std::vector<GUIObject*> selected;
        bool locked;
        bool aligns;
    } cases[] = {
        {{graph, box}, false, true}, {{graph, helper}, false, false}, {{graph, helper, other}, false, true},
        {{box}, false, false},       {{graph, box}, true, false},
    };
    for (const auto& c : cases)
    {
        Page().SelectAll(false);
        for (GUIObject* object : c.selected)
        {
            object->SetSelected(true);
            object->SetLocked(c.locked);
        }
        EXPECT_EQ(c.aligns, Page().IsEnabledForMessage(423)) << c.selected.size() << c.locked;
        EXPECT_EQ(c.aligns, Page().IsEnabledForMessage(432));
        for (GUIObject* object : c.selected)
            object->SetLocked(false);
    }

    // Unlink needs a linked selected object.
    Page().SelectAll(false);
    graph->SetSelected(true);
    EXPECT_FALSE(Page().IsEnabledForMessage(422));
    graph->SetYLinkIDs({box->GetID()});
    EXPECT_TRUE(Page().IsEnabledForMessage(422));

    // Autoscale needs a graph.
    Page().DeleteAllChildren();
    EXPECT_FALSE(Page().IsEnabledForMessage(240));
}

TEST_F(PageMessages, ATableOfANewEmptyExperimentStartsEditingItsFirstCell)
{
    GDataWorld* world = mBrain.GetDataWorld();
    world->DeleteAllChildren();
    GDataSet* set = world->CreateDataSet(L"Run 1");
    auto column = [&](const wchar_t* key)
    {
        auto* made = new GColumn(set);
        made->SetName(GTextUtils::GetStringByKey(key), false);
        set->InsertObject(made, 0, false);
        return made;
    };
    GColumn* x = column(L"ZUZI_X");
    GColumn* y = column(L"ZUZI_Y");
    auto* table = Add<GUITable>(GRealRect(1, 1, 3, 3));
    table->AddColumns({x->GetID(), y->GetID()}, nullptr);
    // The editor is placed through the page's drawing context.
    Page().GetDrawingContext().SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    ASSERT_EQ(2u, world->GetAllColumnIDs().size());

    // Not user-editable: nothing.
    x->SetUserEditable(false);
    Page().Message(451, nullptr);
    EXPECT_FALSE(table->IsSelected());
    EXPECT_FALSE(table->IsLocalEditActive());

    x->SetUserEditable(true);
    Page().Message(451, nullptr);
    EXPECT_TRUE(table->IsSelected());
    EXPECT_EQ(x->GetID(), table->GetFirstSelectedColumnID());
    EXPECT_EQ(0, table->GetFirstSelectedRow());
    EXPECT_TRUE(table->IsLocalEditActive());
}

// The keys need the controller's answer to the key trigger.
class KeyBrain : public DocumentBrain
{
public:
    using DocumentBrain::DocumentBrain;
    int Message(int message, void* data) override
    {
        const int answer = DocumentBrain::Message(message, data);
        return message == 272 ? mKeyTriggerAnswer : answer;
    }
    int mKeyTriggerAnswer = 0;
};

class WaitingController : public TestDUDBrain
{
public:
    bool IsWaitingForKeyTrigger() const override { return mWaiting; }
    bool mWaiting = false;
};

class PageKeys : public BrainFixture
{
protected:
    PageKeys() : mBrain(MakeBrainOf<KeyBrain>(DocumentFactory()))
    {
        mPage = new CommandPage(mBrain.GetDocument());
        mBrain.GetDocument()->InsertObject(mPage, 0, false);
        mBrain.GetDocument()->SetCurrentPageIndex(mBrain.GetDocument()->GetChildIndexFromID(mPage->GetID()),
                                                  false);
        mScopedController.emplace(&mController);
    }
    ~PageKeys() override
    {
        mScopedController.reset();
        DeleteBrain();
    }

    Ids Collection() const { return mBrain.Received({271, 272}); }
    int Key(int key) { return mPage->Message(595, &key); }

    KeyBrain& mBrain;
    CommandPage* mPage = nullptr;
    WaitingController mController;
    std::optional<ScopedDUDBrain> mScopedController;
};

TEST_F(PageKeys, SpaceStartsOrStopsACollectionUnlessAWaitingTriggerTakesIt)
{
    Key(13);
    EXPECT_EQ(Ids{271}, Collection()) << "nothing selected, no graph";
    Key(7);
    EXPECT_EQ(Ids{271}, Collection()) << "only space toggles";

    mController.mWaiting = true;
    mBrain.mKeyTriggerAnswer = 1;
    EXPECT_EQ(1, Key(13));
    EXPECT_EQ(Ids({271, 272}), Collection());
    Key(8);
    EXPECT_EQ(Ids({271, 272, 272}), Collection()) << "tab triggers too";

    // A trigger that does not take the key leaves space its toggle.
    mBrain.mKeyTriggerAnswer = 0;
    Key(13);
    EXPECT_EQ(Ids({271, 272, 272, 272, 271}), Collection());
}

TEST_F(PageKeys, AKeyGoesToTheSelectedObjectOrTheFrontMostGraph)
{
    auto* graph = new Recorded<GUIGraphCartesian>(mPage);
    mPage->InsertObject(graph, 0, false);
    auto* box = new Recorded<GUIRect>(mPage);
    mPage->InsertObject(box, 0, false);

    graph->mAnswers = {{595, 1}};
    EXPECT_EQ(1, Key(13));
    EXPECT_EQ(Ids{595}, Only(graph->mMessages, 595));
    EXPECT_TRUE(Collection().empty()) << "the graph took space";

    box->SetSelected(true);
    Key(1);
    EXPECT_EQ(Ids{595}, Only(box->mMessages, 595));
    EXPECT_EQ(Ids{595}, Only(graph->mMessages, 595));
}
} // namespace
