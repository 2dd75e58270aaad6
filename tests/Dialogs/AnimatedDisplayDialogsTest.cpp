// The animated display's options dialog and the point and vector dialogs it
// opens, run by their factories on the record of two displays on a page
// with an ordinary and a video-analysis data set: the space and its ranges
// are checked before OK, the vector buttons open in turn, the point's
// video-analysis drawing is offered only for a point that video analysis
// drives, and what the small dialogs leave in the record after Cancel.
#include "BrainFixture.h"
#include "DialogControls.h"
#include "ModalDialogs.h"

#include "CWinAnimatedMeterOptionsDlg.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIAnimatedMeter.h"
#include "GXColor.h"
#include "SGUIAnimatedMeterDlgOptions.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace DialogControls;

namespace
{
using Options = GAnimatedMeterOptionsDlg;
using Point = GAnimatedPointDlg;
using Vector = GAnimatedVectorDlg;
// The id of the OK button, the same in the options, point and vector dialogs.
constexpr int kOK = 1;

// Expected messages and list entries are looked up by key, so the tests compare against the text
// in the string table and do not repeat its wording.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Once a dialog of that window class shows, runs the action on it; a
// dialog still open of another class is waited past.
template <class Window> void WhenDialogShows(std::function<void(Window*)> action)
{
    // The action is captured by value because it runs later, after this function has returned.
    WhenModalShows(
        [action](QWidget* modal)
        {
            if (auto* dialog = dynamic_cast<Window*>(modal))
            {
                // Lets events that are still pending after the dialog appeared be handled before
                // the action touches its controls.
                QApplication::processEvents();
                action(dialog);
                // A dialog that the action left open is cancelled here. Otherwise its modal loop
                // would go on and the factory that opened it would not return.
                if (dialog->isVisible())
                    static_cast<QDialog*>(dialog)->reject();
                return;
            }
            // Registers the same action again when the modal window is of another class. This
            // happens when a vector or point dialog is awaited while the options dialog that opens
            // it is still the one showing.
            WhenDialogShows<Window>(action);
        });
}

// Sets up two displays on the current page, both with default options, and four columns in two
// data sets. Tests edit a record taken from the displays, so a display itself changes only when a
// test passes options to it.
class AnimatedDisplayDialogs : public BrainFixture
{
protected:
    AnimatedDisplayDialogs() : mBrain(Brain())
    {
        GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mPosition = run->CreateColumn(L"Position");
        mForce = run->CreateColumn(L"Force");
        // This data set gets the name stored under the video-analysis key, in contrast to the
        // plain "Run". Its X and Y columns are the ones the point dialog must recognise as video
        // analysis.
        GDataSet* analysis = mBrain.GetDataWorld()->CreateDataSet(Str(L"ZUZI_VA_DATASET_NAME"));
        mVideoX = analysis->CreateColumn(L"X");
        mVideoY = analysis->CreateColumn(L"Y");
        GPage* page = mBrain.GetDocument()->GetCurrentPage();
        mFirst = new GUIAnimatedMeter(page);
        mSecond = new GUIAnimatedMeter(page);
        for (GUIAnimatedMeter* meter : {mFirst, mSecond})
        {
            // EXPECT is used because gtest's fatal assertions cannot be used in a constructor. A
            // failed insertion is recorded and the set-up goes on.
            EXPECT_TRUE(page->InsertObject(meter, 0, false));
            meter->SetSGUIAnimatedMeterDlgOptions(GUIAnimatedMeter::GetDefaultSGUIAnimatedMeterDlgOptions());
        }
    }
    ~AnimatedDisplayDialogs() override
    {
        // Qt deletes objects passed to deleteLater from the event loop, which may not run again
        // after a test. Sending those events here removes them while the fixture's members and its
        // base are still intact.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The record of both displays, as the page makes it: the first one's,
    // with the vector scales unset where the displays differ.
    SGUIAnimatedMeterDlgOptions Record() const
    {
        SGUIAnimatedMeterDlgOptions record = mFirst->GetSGUIAnimatedMeterDlgOptions();
        // The names of the components come from freshly made default options, not from the first
        // display's own.
        record.componentNames = GUIAnimatedMeter::GetDefaultSGUIAnimatedMeterDlgOptions().componentNames;
        const SGUIAnimatedMeterDlgOptions other = mSecond->GetSGUIAnimatedMeterDlgOptions();
        // Only the scale of the first vector is compared. With scales 1.0 and 4.0 the flag goes
        // off and the dialog opens with an empty scale; with equal scales the flag stays as it
        // was.
        if (record.vector1.scale != other.vector1.scale)
            record.vectorSet[0].scale = false;
        return record;
    }

    // Runs the factory on the record; the action runs on the shown dialog,
    // which is then cancelled unless the action closed it. Open tells
    // whether it was still open after the action.
    template <class Window, class Factory>
    bool Run(Factory factory, const std::function<void(Window*)>& action, bool* open = nullptr)
    {
        // Catches a factory that returns without having shown a dialog of the expected class. Its
        // answer alone would not tell that from a cancelled dialog.
        bool ran = false;
        // Capturing by reference works because the factory blocks until the dialog is closed, so
        // the action runs while these locals still exist.
        WhenDialogShows<Window>(
            [&](Window* dialog)
            {
                ran = true;
                action(dialog);
                // Read right after the action and before WhenDialogShows cancels a dialog left
                // open. It therefore tells whether the action itself, usually by clicking OK,
                // closed the dialog.
                if (open)
                    *open = dialog->isVisible();
            });
        const bool ok = factory();
        EXPECT_TRUE(ran);
        return ok;
    }
    // Of the three wrappers this one passes on the open flag, because the tests of refused input
    // need to know that the dialog stayed up after OK.
    bool RunOptions(SGUIAnimatedMeterDlgOptions* record,
                    const std::function<void(CWinAnimatedMeterOptionsDlg*)>& action, bool* open = nullptr)
    {
        return Run<CWinAnimatedMeterOptionsDlg>(
            [record] { return GDialogs::DoAnimatedMeterOptionsDlg(record); }, action, open);
    }
    bool RunPoint(SGUIAnimatedMeterDlgOptions* record,
                  const std::function<void(CWinAnimatedPointDlg*)>& action)
    {
        return Run<CWinAnimatedPointDlg>([record] { return GDialogs::DoAnimatedPointDlg(record); }, action);
    }
    // The vector number counts from 1, while the record's vectorSet counts from 0: vector 1 goes
    // with vectorSet[0].
    bool RunVector(SGUIAnimatedMeterDlgOptions* record, int vector,
                   const std::function<void(CWinAnimatedVectorDlg*)>& action)
    {
        return Run<CWinAnimatedVectorDlg>(
            [record, vector] { return GDialogs::DoAnimatedVectorDlg(record, vector); }, action);
    }

    // Takes the column's name from the display class by id, so that ChooseText looks for a name
    // made by that class and not for the bare column title.
    std::wstring NameOf(const GColumn* column) const
    {
        return GUIAnimatedMeter::GetComponentName(column->GetID());
    }

    GApplicationBrain& mBrain;
    // Held for the fixture's whole life, since the tests here open real modal dialogs through the
    // factories.
    ScopedUserInterface mUserInterface{true};
    GColumn* mPosition = nullptr;
    GColumn* mForce = nullptr;
    GColumn* mVideoX = nullptr;
    GColumn* mVideoY = nullptr;
    GUIAnimatedMeter* mFirst = nullptr;
    GUIAnimatedMeter* mSecond = nullptr;
};

// --- Options dialog ---

TEST_F(AnimatedDisplayDialogs, ASymmetricSpaceHasNoVerticalMaximumToCompare)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    record.symmetric = true;
    ScopedMessageBoxLog boxes;
    EXPECT_TRUE(RunOptions(&record,
                           [&](CWinAnimatedMeterOptionsDlg* dialog)
                           {
                               EXPECT_FALSE(IsEnabled(dialog, Options::kVerticalMaxID));
                               EXPECT_FALSE(IsEnabled(dialog, Options::kVerticalMaxLabelID));
                               EXPECT_TRUE(IsChecked(dialog, Options::kSymmetricID));
                               // 10 as the minimum and 5 as the maximum would be refused in an
                               // asymmetric space. In a symmetric one the maximum is disabled and
                               // left out of the comparison, so OK is accepted and vMin becomes
                               // 10.
                               Type(dialog, Options::kVerticalMinID, L"10");
                               Type(dialog, Options::kVerticalMaxID, L"5");
                               Click(dialog, kOK);
                           }));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(10.0, record.vMin);
}

TEST_F(AnimatedDisplayDialogs, AMaximumBelowItsMinimumIsRefusedWithTheMinimumFocusedAndEqualLimitsPass)
{
    struct Case
    {
        const char* name;
        int minID;
        int maxID;
        const wchar_t* min;
        const wchar_t* max;
        bool accepted;
    };
    // Equal limits are accepted and only a smaller maximum is refused: 3 with 3 passes, 3 with 2.5
    // does not. The vertical pairs are negative, so a comparison by size without the sign would
    // get -4 and -5 wrong.
    const Case cases[] = {
        {"horizontal equal", Options::kHorizontalMinID, Options::kHorizontalMaxID, L"3", L"3", true},
        {"horizontal below", Options::kHorizontalMinID, Options::kHorizontalMaxID, L"3", L"2.5", false},
        {"vertical equal", Options::kVerticalMinID, Options::kVerticalMaxID, L"-4", L"-4", true},
        {"vertical below", Options::kVerticalMinID, Options::kVerticalMaxID, L"-4", L"-5", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SGUIAnimatedMeterDlgOptions record = Record();
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool focused = false;
        const bool ok = RunOptions(
            &record,
            [&](CWinAnimatedMeterOptionsDlg* dialog)
            {
                // The vertical maximum can be edited, and is compared, only in an asymmetric
                // space, so this click has to come before the limits are typed.
                Click(dialog, Options::kAsymmetricID);
                EXPECT_TRUE(IsEnabled(dialog, Options::kVerticalMaxID));
                Type(dialog, c.minID, c.min);
                Type(dialog, c.maxID, c.max);
                Click(dialog, kOK);
                // The focus is read inside the action, while a refused dialog is still open. Once
                // the action returns, the dialog is cancelled and the answer would be lost.
                GDialogs::OSIsFocused(dialog, c.minID, &focused);
            },
            &open);
        EXPECT_EQ(c.accepted, ok);
        EXPECT_EQ(!c.accepted, open);
        // Expected for refused cases as well: the click on the asymmetric button has reached the
        // record even though OK was turned down.
        EXPECT_FALSE(record.symmetric);
        if (c.accepted)
            EXPECT_TRUE(boxes.Texts().empty());
        else
        {
            EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_WARNING_BADMINMAX")}, boxes.Texts());
            EXPECT_TRUE(focused);
        }
    }
}

TEST_F(AnimatedDisplayDialogs, ARangeLimitOrSpacingThatIsNoUsableNumberIsRefused)
{
    struct Case
    {
        int id;
        const wchar_t* typed;
        const wchar_t* message;
    };
    // A footprint every -5 points, or every 10^12, converts to no usable
    // spacing.
    const Case cases[] = {
        {Options::kHorizontalMinID, L"left", L"ZUZI_WARNING_INVALIDHMIN"},
        {Options::kHorizontalMaxID, L"1e999", L"ZUZI_WARNING_INVALIDHMAX"},
        {Options::kVerticalMinID, L"2x", L"ZUZI_WARNING_INVALIDVMIN"},
        {Options::kVerticalMaxID, L"top", L"ZUZI_WARNING_INVALIDVMAX"},
        {Options::kFootprintIntervalID, L"often", L"ZUZI_WARNING_INVALID_NUMBER"},
        {Options::kFootprintIntervalID, L"-5", L"ZUZI_WARNING_INVALID_NUMBER"},
        {Options::kFootprintIntervalID, L"0", L"ZUZI_WARNING_INVALID_NUMBER"},
        {Options::kFootprintIntervalID, L"1e12", L"ZUZI_WARNING_INVALID_NUMBER"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertIntToNarrowString(c.id));
        SGUIAnimatedMeterDlgOptions record = Record();
        // The vertical maximum is disabled in a symmetric space, and the spacing while footprints
        // are off. Both are switched over so that each field in the table is open for input.
        record.symmetric = false;
        record.footprints = true;
        // Kept for comparison after the dialog. Since a refused spacing must leave the old one in
        // place, the record has to hold this same number in all eight cases.
        const int interval = record.footprintInterval;
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool focused = false;
        RunOptions(
            &record,
            [&](CWinAnimatedMeterOptionsDlg* dialog)
            {
                Type(dialog, c.id, c.typed);
                Click(dialog, kOK);
                GDialogs::OSIsFocused(dialog, c.id, &focused);
            },
            &open);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        EXPECT_EQ(std::vector<std::wstring>{Str(c.message)}, boxes.Texts());
        EXPECT_EQ(interval, record.footprintInterval) << "a spacing out of range is never stored";
    }
}

TEST_F(AnimatedDisplayDialogs, TheFootprintSpacingIsOfferedWithFootprintsAndStoredWhole)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    record.footprints = false;
    EXPECT_TRUE(RunOptions(&record,
                           [&](CWinAnimatedMeterOptionsDlg* dialog)
                           {
                               EXPECT_FALSE(IsEnabled(dialog, Options::kFootprintIntervalID));
                               Click(dialog, Options::kFootprintsID);
                               EXPECT_TRUE(IsEnabled(dialog, Options::kFootprintIntervalID));
                               // The largest 32-bit signed value, so the upper edge of what is
                               // accepted. It must arrive exactly, without being rounded or cut on
                               // its way from text to an int.
                               Type(dialog, Options::kFootprintIntervalID, L"2147483647");
                               Click(dialog, kOK);
                           }));
    EXPECT_TRUE(record.footprints);
    EXPECT_EQ(2147483647, record.footprintInterval);
}

// An emptied limit is no number; whether the displays are to take it stays
// as it was.
TEST_F(AnimatedDisplayDialogs, AnEmptiedRangeFieldStoresNoNumberAndKeepsItsSetFlag)
{
    // Run with the flag on and off: the limit opens as "50" or empty, and in both rounds is
    // emptied before OK. The flag must come out as it went in.
    for (const bool set : {true, false})
    {
        SCOPED_TRACE(set);
        SGUIAnimatedMeterDlgOptions record = Record();
        record.hMaxSet = set;
        EXPECT_TRUE(RunOptions(&record,
                               [&](CWinAnimatedMeterOptionsDlg* dialog)
                               {
                                   EXPECT_EQ(set ? L"50" : L"", TextOf(dialog, Options::kHorizontalMaxID));
                                   QLineEdit* edit =
                                       qobject_cast<QLineEdit*>(Item(dialog, Options::kHorizontalMaxID));
                                   edit->clear();
                                   Click(dialog, kOK);
                               }));
        // A NaN is not equal to anything, itself included, so the value is tested with isnan and
        // not with EXPECT_EQ.
        EXPECT_TRUE(std::isnan(record.hMax));
        EXPECT_EQ(set, record.hMaxSet);
    }
}

TEST_F(AnimatedDisplayDialogs, EachVectorButtonOpensOnceTheVectorBeforeItIsDefined)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    // The test depends on starting with no vector defined; with one defined already, the buttons
    // would be enabled from the start and the steps below would show nothing.
    ASSERT_FALSE(record.vector1.vectorDefined || record.vector2.vectorDefined ||
                 record.vector3.vectorDefined);
    std::vector<std::vector<bool>> enabled;
    const auto buttons = [&](QWidget* dialog)
    {
        enabled.push_back({IsEnabled(dialog, Options::kVector1ID), IsEnabled(dialog, Options::kVector2ID),
                           IsEnabled(dialog, Options::kVector3ID)});
    };
    EXPECT_TRUE(RunOptions(&record,
                           [&](CWinAnimatedMeterOptionsDlg* dialog)
                           {
                               buttons(dialog);
                               for (const int id : {Options::kVector1ID, Options::kVector2ID})
                               {
                                   // Must be registered before the click, because the click opens
                                   // the vector dialog modally and returns only when it is closed.
                                   // Pressing OK without any input is enough to define the vector.
                                   WhenDialogShows<CWinAnimatedVectorDlg>([](CWinAnimatedVectorDlg* vector)
                                                                          { Click(vector, kOK); });
                                   Click(dialog, id);
                                   buttons(dialog);
                               }
                               Click(dialog, kOK);
                           }));
    // One row per look at the three buttons: on opening, after vector 1 was accepted and after
    // vector 2 was accepted. Each accepted vector opens exactly the next button.
    const std::vector<std::vector<bool>> expected = {
        {true, false, false}, {true, true, false}, {true, true, true}};
    EXPECT_EQ(expected, enabled);
    EXPECT_TRUE(record.vector1.vectorDefined);
    EXPECT_TRUE(record.vector2.vectorDefined);
    EXPECT_FALSE(record.vector3.vectorDefined);
}

TEST_F(AnimatedDisplayDialogs, CancellingTheOptionsDialogAnswersFalseAfterThePointWasChanged)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    EXPECT_FALSE(RunOptions(&record,
                            [&](CWinAnimatedMeterOptionsDlg* dialog)
                            {
                                // The action for the point dialog waits while the options dialog
                                // is the modal one, and runs once the click below opens the
                                // second. The options dialog itself is not closed here, so the
                                // helper cancels it and the factory answers false.
                                WhenDialogShows<CWinAnimatedPointDlg>(
                                    [&](CWinAnimatedPointDlg* point)
                                    {
                                        ChooseText(point, Point::kHorizontalDriveID, NameOf(mPosition));
                                        Click(point, kOK);
                                    });
                                Click(dialog, Options::kAnimatePointID);
                            }));
    // The record holds the change; the page applies nothing after Cancel.
    EXPECT_EQ(mPosition->GetID(), record.point.xColumnID);
    // The display still has its fixed point: the dialogs wrote to the record, and nothing has
    // handed that record back to the display.
    EXPECT_TRUE(mFirst->GetPoint().fixedX);
}

// --- Point dialog ---

TEST_F(AnimatedDisplayDialogs, OnlyAPointDrivenByVideoAnalysisColumnsCanBeDrawnInTheMovie)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    // Collects the state after each choice: no column, video X alone, video X and Y, then video X
    // with the force. Only the third, with both directions driven by video analysis, may offer the
    // drawing.
    std::vector<bool> offered;
    RunPoint(&record,
             [&](CWinAnimatedPointDlg* dialog)
             {
                 offered.push_back(IsEnabled(dialog, Point::kDrawInVideoAnalysisID));
                 ChooseText(dialog, Point::kHorizontalDriveID, NameOf(mVideoX));
                 offered.push_back(IsEnabled(dialog, Point::kDrawInVideoAnalysisID));
                 ChooseText(dialog, Point::kVerticalDriveID, NameOf(mVideoY));
                 offered.push_back(IsEnabled(dialog, Point::kDrawInVideoAnalysisID));
                 ChooseText(dialog, Point::kVerticalDriveID, NameOf(mForce));
                 offered.push_back(IsEnabled(dialog, Point::kDrawInVideoAnalysisID));
                 // A direction that is driven by a column has no value of its own to type, so its
                 // field is disabled.
                 EXPECT_FALSE(IsEnabled(dialog, Point::kVerticalValueID));
             });
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), offered);
    // Cancelled: what was chosen stays in the record.
    EXPECT_EQ(mVideoX->GetID(), record.point.xColumnID);
    EXPECT_EQ(mForce->GetID(), record.point.yColumnID);
    EXPECT_FALSE(record.point.fixedX);
    EXPECT_FALSE(record.point.fixedY);
}

TEST_F(AnimatedDisplayDialogs, AFixedPointValueIsTypedAndADriveTheDisplaysDifferInOpensUnchosen)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    // Marks the vertical drive as one in which the displays differ. It then opens with no entry
    // chosen and its value field disabled, while the horizontal drive opens as fixed with its
    // field enabled.
    record.verticalDriveSet = false;
    EXPECT_TRUE(RunPoint(&record,
                         [&](CWinAnimatedPointDlg* dialog)
                         {
                             EXPECT_EQ(Str(L"ZUZI_FIXED_COMPONENT"),
                                       TextOf(dialog, Point::kHorizontalDriveID));
                             EXPECT_TRUE(IsEnabled(dialog, Point::kHorizontalValueID));
                             EXPECT_EQ(L"", TextOf(dialog, Point::kVerticalDriveID));
                             EXPECT_FALSE(IsEnabled(dialog, Point::kVerticalValueID));
                             Type(dialog, Point::kHorizontalValueID, L"12.5");
                             // Choosing an entry settles the difference: the value field becomes
                             // available, and the record's verticalDriveSet is on afterwards.
                             ChooseText(dialog, Point::kVerticalDriveID, Str(L"ZUZI_FIXED_COMPONENT"));
                             EXPECT_TRUE(IsEnabled(dialog, Point::kVerticalValueID));
                             Type(dialog, Point::kVerticalValueID, L"-3");
                             Click(dialog, kOK);
                         }));
    EXPECT_TRUE(record.verticalDriveSet);
    EXPECT_EQ(12.5, record.point.x);
    EXPECT_EQ(-3.0, record.point.y);
    EXPECT_TRUE(record.point.fixedX && record.point.fixedY);
}

// --- Vector dialog ---

TEST_F(AnimatedDisplayDialogs, AScaleTheDisplaysDifferInShowsEmptyAndATypedOneIsSet)
{
    for (GUIAnimatedMeter* meter : {mFirst, mSecond})
    {
        SGUIAnimatedMeterDlgOptions options = meter->GetSGUIAnimatedMeterDlgOptions();
        options.vector1.vectorDefined = true;
        // 1.0 and 4.0 are different on purpose, so that Record clears the scale flag. The
        // assertion below checks this before the dialog is opened.
        options.vector1.scale = meter == mFirst ? 1.0 : 4.0;
        meter->SetSGUIAnimatedMeterDlgOptions(options);
    }
    SGUIAnimatedMeterDlgOptions record = Record();
    ASSERT_FALSE(record.vectorSet[0].scale);
    EXPECT_TRUE(RunVector(&record, 1,
                          [&](CWinAnimatedVectorDlg* dialog)
                          {
                              EXPECT_EQ(L"", TextOf(dialog, Vector::kScaleID));
                              Type(dialog, Vector::kScaleID, L"2.5");
                              Click(dialog, kOK);
                          }));
    // Typing 2.5 must turn the flag on as well as store the number, so that the scale counts as
    // decided again.
    EXPECT_TRUE(record.vectorSet[0].scale);
    EXPECT_EQ(2.5, record.vector1.scale);
    EXPECT_TRUE(record.vector1.vectorDefined);
}

TEST_F(AnimatedDisplayDialogs, CancellingTheVectorDialogKeepsTheVectorButNotWhichFieldsWereTouched)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    // The flags are cleared so that those found on afterwards can only come from the fields
    // touched in the dialog.
    record.vectorSet[1] = {false, false, false, false, false, false};
    const GArrow before = record.vector2;
    // The action does not press OK, so the helper cancels the dialog after the four changes.
    RunVector(&record, 2,
              [&](CWinAnimatedVectorDlg* dialog)
              {
                  ChooseText(dialog, Vector::kHorizontalComponentID, NameOf(mForce));
                  Type(dialog, Vector::kNameID, L"F");
                  Type(dialog, Vector::kScaleID, L"3");
                  Click(dialog, Vector::kHideID);
              });
    // The vector is edited apart from the record and dropped on Cancel, so it must equal the copy
    // taken before. The scale and vectorDefined are also compared on their own.
    EXPECT_TRUE(record.vector2 == before);
    EXPECT_EQ(before.scale, record.vector2.scale);
    EXPECT_FALSE(record.vector2.vectorDefined);
    const auto& set = record.vectorSet[1];
    // Unlike the vector, the flags are written as soon as a field is touched and remain after
    // Cancel. The vertical component and the colour were left alone, so their flags stay off.
    EXPECT_TRUE(set.horizontal && set.name && set.scale && set.hidden);
    EXPECT_FALSE(set.vertical || set.color);
}

TEST_F(AnimatedDisplayDialogs, AcceptedComponentsNameAndColourReachTheRecordsVector)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    EXPECT_TRUE(RunVector(&record, 3,
                          [&](CWinAnimatedVectorDlg* dialog)
                          {
                              ChooseText(dialog, Vector::kHorizontalComponentID, NameOf(mForce));
                              // The value field follows the choice of component: a column disables
                              // it and the fixed entry enables it, which is why the -9.5 is typed
                              // after the fixed entry was chosen.
                              EXPECT_FALSE(IsEnabled(dialog, Vector::kHorizontalValueID));
                              ChooseText(dialog, Vector::kVerticalComponentID, Str(L"ZUZI_FIXED_COMPONENT"));
                              EXPECT_TRUE(IsEnabled(dialog, Vector::kVerticalValueID));
                              Type(dialog, Vector::kVerticalValueID, L"-9.5");
                              Type(dialog, Vector::kNameID, L"Thrust");
                              Choose(dialog, Vector::kColorComboID, 3);
                              Click(dialog, kOK);
                          }));
    const GArrow& arrow = record.vector3;
    EXPECT_TRUE(arrow.vectorDefined);
    EXPECT_FALSE(arrow.fixedX);
    EXPECT_EQ(mForce->GetID(), arrow.xColumnID);
    EXPECT_TRUE(arrow.fixedY);
    // A fixed component keeps no column, so its id is 0 while the horizontal one carries the id of
    // the force.
    EXPECT_EQ(0, arrow.yColumnID);
    EXPECT_EQ(-9.5, arrow.y);
    EXPECT_EQ(L"Thrust", arrow.name);
    // Entry 3 of the colour list is standard colour 2, so the list runs one ahead of the standard
    // colours here.
    const GXColor chosen = GXColor::GetStandardColor(2);
    // The shift drops the low eight bits of each channel, so a small difference there does not
    // count as another colour.
    EXPECT_EQ(chosen.red >> 8, arrow.color.red >> 8);
    EXPECT_EQ(chosen.green >> 8, arrow.color.green >> 8);
    EXPECT_EQ(chosen.blue >> 8, arrow.color.blue >> 8);
    EXPECT_FALSE(record.vector1.vectorDefined) << "only the vector opened";
}

TEST_F(AnimatedDisplayDialogs, AVectorNumberOutsideOneToThreeEditsTheFirst)
{
    SGUIAnimatedMeterDlgOptions record = Record();
    EXPECT_TRUE(RunVector(&record, 7,
                          [&](CWinAnimatedVectorDlg* dialog)
                          {
                              // The number 7 names no vector. The dialog must then show the first
                              // vector's name, and OK must define that vector.
                              EXPECT_EQ(record.vector1.name, TextOf(dialog, Vector::kNameID));
                              Click(dialog, kOK);
                          }));
    EXPECT_TRUE(record.vector1.vectorDefined);
}

TEST_F(AnimatedDisplayDialogs, ScreenshotsOfTheDialogs)
{
    // Grabs the dialog while it is open in its modal loop, after pending events have been handled.
    // The file goes to the temporary directory, or one level above DUNMAR_BIN_DIR if that is set.
    const auto save = [](QWidget* dialog, const char* name)
    {
        QApplication::processEvents();
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString file = QStringLiteral("animated-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                      : QDir(bin).filePath("../" + file)));
    };
    SGUIAnimatedMeterDlgOptions record = Record();
    // Fixed components of 3 and 2 give the vector dialog definite values to show in its picture.
    record.vector1.fixedX = record.vector1.fixedY = true;
    record.vector1.x = 3.0;
    record.vector1.y = 2.0;
    // The actions only save a picture, so each dialog is still open afterwards and is cancelled by
    // the helper. The answers are therefore not checked.
    RunOptions(&record, [&](CWinAnimatedMeterOptionsDlg* dialog) { save(dialog, "options"); });
    RunPoint(&record, [&](CWinAnimatedPointDlg* dialog) { save(dialog, "point"); });
    RunVector(&record, 1, [&](CWinAnimatedVectorDlg* dialog) { save(dialog, "vector"); });
}
} // namespace
