// Making page objects on a page: the Insert commands with their undo step
// and selection, the set-up that may give up, the FFT graph's late
// selection, copying the newest object of a kind, the strip chart,
// self-placement at the next object position, and the default content.
#include "PageFixture.h"

#include "AssertionTesting.h"
#include "GTextUtils.h"
#include "GUIDigitalMeter.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIQuickTimeMovie.h"
#include "GUITable.h"
#include "GUIText.h"
#include "GUITextEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// A page object of a real kind that records its set-up (the data, and the
// objects selected on the page at that moment), answers it as told, and
// records being copied from the newest of its kind and its user-created
// notice.
template <typename Base> class SettingUp : public Base
{
public:
    explicit SettingUp(GStdObject* parent) : Base(parent) {}
    int Message(int message, void* data) override
    {
        if (message == 258 || message == 259)
        {
            mSetUps.push_back(message);
            mSetUpData = data;
            if (GPage* page = dynamic_cast<GPage*>(this->GetParent()))
                mSelectedDuringSetUp = page->GetSelectedObjectIDs();
            return mSetUpAnswer;
        }
        return Base::Message(message, data);
    }
    void CopyFromMostRecentlyCreated(GUIObject* newest) override { mCopiedFrom = newest->GetID(); }
    void UserCreated() override { ++mUserCreated; }

    std::vector<int> mSetUps;
    void* mSetUpData = nullptr;
    std::vector<int> mSelectedDuringSetUp;
    int mSetUpAnswer = 0;
    int mCopiedFrom = 0;
    int mUserCreated = 0;
};

// A page whose new objects may come from the test, and which records the
// annotation command.
class InsertPage : public GPage
{
public:
    using GPage::GPage;
    int HandleNewTextAnnotation() override
    {
        ++mAnnotations;
        return 7;
    }
    std::function<GStdObject*(int type, GStdObject* parent)> mMake;
    int mAnnotations = 0;

protected:
    GStdObject* CreatePageObjectOfType(int type) override
    {
        if (mMake)
            if (GStdObject* made = mMake(type, this))
                return made;
        return GPage::CreatePageObjectOfType(type);
    }
};

class PageInsert : public DocumentFixture
{
protected:
    PageInsert()
    {
        mPage = new InsertPage(&Document());
        mPage->ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5));
        Document().InsertObject(mPage, 0, false);
        Document().SetCurrentPageIndex(Document().GetChildIndexFromID(mPage->GetID()), false);
    }
    InsertPage& Page() { return *mPage; }

    // The next object of the type the page makes is the test's.
    template <typename Kind> Kind* Next(int type)
    {
        auto* made = new Kind(mPage);
        mPage->mMake = [made, type, used = false](int wanted, GStdObject*) mutable -> GStdObject*
        {
            if (used || wanted != type)
                return nullptr;
            used = true;
            return made;
        };
        return made;
    }
    GUIObject* Object(int id) { return dynamic_cast<GUIObject*>(mPage->GetChildPtrFromID(id)); }
    int LastChildID() { return mPage->GetChildIDVector().back(); }

    InsertPage* mPage = nullptr;
};

TEST_F(PageInsert, InsertingATableOverASelectedGraphLeavesOnlyTheTableSelected)
{
    Page().CreateNewUIObject(197, nullptr);
    const int graphID = LastChildID();
    ASSERT_TRUE(Object(graphID)->IsSelected());
    mBrain.mMessages.clear();

    EXPECT_EQ(0, Page().OnInsertObject(397, nullptr));
    const int tableID = LastChildID();
    ASSERT_NE(graphID, tableID);
    EXPECT_EQ(73, Object(tableID)->GetType());
    EXPECT_EQ(std::vector<int>{tableID}, Page().GetSelectedObjectIDs());
    ASSERT_EQ(1, static_cast<int>(mBrain.mUndoLabels.size()));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_INSERT_TABLE"), mBrain.mUndoLabels.back());
    // The data browser refills.
    EXPECT_EQ(std::vector<int>{174}, mBrain.Received({174}));
}

TEST_F(PageInsert, AnFFTGraphSeesTheEarlierSelectionWhileItSetsUpAndIsAloneSelectedAfterwards)
{
    Page().CreateNewUIObject(197, nullptr);
    const int graphID = LastChildID();
    auto* fft = Next<SettingUp<GUIGraphFFT>>(72);
    int data = 5;
    const int fftID = Page().CreateNewUIObject(199, &data);
    EXPECT_EQ(fft->GetID(), fftID);
    EXPECT_EQ(std::vector<int>{258}, fft->mSetUps);
    EXPECT_EQ(&data, fft->mSetUpData);
    EXPECT_EQ(std::vector<int>{graphID}, fft->mSelectedDuringSetUp);
    EXPECT_EQ(std::vector<int>{fftID}, Page().GetSelectedObjectIDs());

    // Every other kind sets up with nothing selected.
    auto* meter = Next<SettingUp<GUIDigitalMeter>>(76);
    Page().CreateNewUIObject(404, nullptr);
    EXPECT_TRUE(meter->mSelectedDuringSetUp.empty());
}

TEST_F(PageInsert, ACancelledMovieLeavesNoMovieNothingSelectedAndOneStep)
{
    Page().CreateNewUIObject(197, nullptr);
    const int children = Page().GetChildCount();
    auto* movie = Next<SettingUp<GUIQuickTimeMovie>>(74);
    movie->mSetUpAnswer = -1;
    EXPECT_EQ(0, Page().InsertNewObject(402, nullptr));
    EXPECT_EQ(children, Page().GetChildCount());
    EXPECT_TRUE(Page().GetObjectIDsOfType(74).empty());
    EXPECT_TRUE(Page().GetSelectedObjectIDs().empty());
    ASSERT_EQ(1, static_cast<int>(mBrain.mUndoLabels.size()));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_INSERT_QTMOVIE"), mBrain.mUndoLabels.back());

    // Video capture sets up with 259 and records no step of its own.
    auto* captured = Next<SettingUp<GUIQuickTimeMovie>>(74);
    EXPECT_EQ(captured->GetID(), Page().CreateNewUIObject(403, nullptr));
    EXPECT_EQ(std::vector<int>{259}, captured->mSetUps);
    EXPECT_EQ(1, static_cast<int>(mBrain.mUndoLabels.size()));
}

TEST_F(PageInsert, TheUserIsNotedOnlyForTheInsertCommandAndTheAnnotationHasItsOwnCommand)
{
    auto* meter = Next<SettingUp<GUIDigitalMeter>>(76);
    Page().CreateNewUIObject(404, nullptr);
    EXPECT_EQ(0, meter->mUserCreated);
    auto* second = Next<SettingUp<GUIDigitalMeter>>(76);
    Page().OnInsertObject(404, nullptr);
    EXPECT_EQ(1, second->mUserCreated);

    EXPECT_EQ(7, Page().OnInsertObject(233, nullptr));
    EXPECT_EQ(1, Page().mAnnotations);
    EXPECT_EQ(1, static_cast<int>(mBrain.mUndoLabels.size()));
}

TEST_F(PageInsert, SelfPlacingObjectsStepFromTheNextPositionAndStartAgainAtTheCorner)
{
    auto near = [](const GRealRect& expected, const GRealRect& actual)
    {
        return std::fabs(expected.left - actual.left) < 1e-9 && std::fabs(expected.top - actual.top) < 1e-9 &&
               std::fabs(expected.right - actual.right) < 1e-9 &&
               std::fabs(expected.bottom - actual.bottom) < 1e-9;
    };
    auto nearPoint = [](const GRealPoint& expected, const GRealPoint& actual)
    { return std::fabs(expected.x - actual.x) < 1e-9 && std::fabs(expected.y - actual.y) < 1e-9; };

    // Every object is placed by the base first; a text box places itself
    // again (with its own size, 1.5 by 2), so it takes the second position
    // and the point moves on twice.
    EXPECT_EQ(GRealPoint(1.0, 1.0), Page().GetNextObjectPosition());
    const int first = Page().CreateNewUIObject(398, nullptr);
    const int second = Page().CreateNewUIObject(398, nullptr);
    EXPECT_TRUE(near(GRealRect(1.3, 1.3, 2.8, 3.3), Object(first)->GetXBounds()));
    EXPECT_TRUE(near(GRealRect(1.9, 1.9, 3.4, 3.9), Object(second)->GetXBounds()));
    EXPECT_TRUE(nearPoint(GRealPoint(2.2, 2.2), Page().GetNextObjectPosition()));
    // A new text box is ready for typing.
    EXPECT_TRUE(Object(second)->IsLocalEditActive());

    // Beyond the right edge: back to (0.3, 0.3), where the base places it.
    Page().SetNextObjectPosition(GRealPoint(8.5, 1.0));
    const int third = Page().CreateNewUIObject(404, nullptr);
    // A digital meter is 2.5 by 1.
    EXPECT_TRUE(near(GRealRect(0.6, 0.6, 3.1, 1.6), Object(third)->GetXBounds()));
    EXPECT_TRUE(nearPoint(GRealPoint(0.9, 0.9), Page().GetNextObjectPosition()));

    // A page smaller than the object cuts it at its edges.
    Page().ChangePageBounds(GRealRect(0.0, 0.0, 1.5, 1.0));
    const int fourth = Page().CreateNewUIObject(228, nullptr);
    EXPECT_TRUE(near(GRealRect(0.3, 0.3, 1.5, 1.0), Object(fourth)->GetXBounds()));

    // Kinds without placement of their own are placed once, by the base.
    Page().ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5));
    Page().SetNextObjectPosition(GRealPoint(2.0, 2.0));
    const int oval = Page().CreateNewUIObject(399, nullptr);
    EXPECT_TRUE(near(GRealRect(2.0, 2.0, 4.0, 3.0), Object(oval)->GetXBounds()));
    EXPECT_TRUE(nearPoint(GRealPoint(2.3, 2.3), Page().GetNextObjectPosition()));
}

TEST_F(PageInsert, ANewObjectTakesTheSettingsOfTheNewestOfItsKind)
{
    auto* first = Next<SettingUp<GUIDigitalMeter>>(76);
    Page().CreateNewUIObject(404, nullptr);
    EXPECT_EQ(0, first->mCopiedFrom);
    Page().CreateNewUIObject(397, nullptr);
    auto* second = Next<SettingUp<GUIDigitalMeter>>(76);
    Page().CreateNewUIObject(404, nullptr);
    auto* third = Next<SettingUp<GUIDigitalMeter>>(76);
    Page().CreateNewUIObject(404, nullptr);
    EXPECT_EQ(first->GetID(), second->mCopiedFrom);
    EXPECT_EQ(second->GetID(), third->mCopiedFrom);
}

TEST_F(PageInsert, AStripChartIsACartesianGraphTitledAndScaledAsOne)
{
    const int id = Page().InsertNewObject(200, nullptr);
    auto* graph = dynamic_cast<GUIGraph2D*>(Object(id));
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(70, graph->GetType());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_STRIP_CHART"), graph->GetGraphTitle());
    EXPECT_EQ(4, graph->GetXScaleMode());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_INSERT_GRAPHSTRIPCHART"), mBrain.mUndoLabels.back());
}

TEST_F(PageInsert, AnUnknownInsertIdIsAnInternalError)
{
    EXPECT_ASSERTION(Page().CreateNewUIObject(406, nullptr), "GPage::CreateNewUIObject");
}

TEST_F(PageInsert, TheDefaultContentIsOneTransparentAutoCreatedTextInsetInThePage)
{
    Page().CreateNewUIObject(197, nullptr);
    Page().CreateNewUIObject(397, nullptr);
    Page().ReplaceContentsWithDefaultText();
    ASSERT_EQ(1, Page().GetChildCount());
    auto* text = dynamic_cast<GUIText*>(Page().GetChildPtrFromIndex(0));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(80, text->GetType());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_JQ_TEXT"), text->GetText());
    EXPECT_TRUE(text->IsAutoCreated());
    EXPECT_TRUE(text->IsBackgroundTransparent());
    EXPECT_FALSE(text->IsSelected());
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
    // Fitted into the page less 0.125 on every side (9.75 by 7.25), then a
    // fifth off each side and the lower half off.
    const GRealRect bounds = text->GetXBounds();
    EXPECT_NEAR(0.125 + 1.95, bounds.left, 1e-9);
    EXPECT_NEAR(0.125, bounds.top, 1e-9);
    EXPECT_NEAR(9.875 - 1.95, bounds.right, 1e-9);
    EXPECT_NEAR(7.375 - 3.625, bounds.bottom, 1e-9);
}

TEST_F(PageInsert, FittingIntoThePageLeavesEvenMarginsAndAnEmptyPageAlone)
{
    Page().FitObjectsIntoPage();
    EXPECT_EQ(0, Page().GetChildCount());
    const int a = Page().CreateNewUIObject(398, nullptr);
    const int b = Page().CreateNewUIObject(404, nullptr);
    Object(a)->SetXBounds(GRealRect(2, 2, 3, 3));
    Object(b)->SetXBounds(GRealRect(4, 3, 6, 4));
    Page().FitObjectsIntoPage();
    EXPECT_NEAR(0.125, Object(a)->GetXBounds().left, 1e-9);
    EXPECT_NEAR(0.125, Object(a)->GetXBounds().top, 1e-9);
    EXPECT_NEAR(9.875, Object(b)->GetXBounds().right, 1e-9);
    EXPECT_NEAR(7.375, Object(b)->GetXBounds().bottom, 1e-9);
}
} // namespace
