// The cartesian graph options sheet, its two pages and the three axis
// dialogs, on a document with three data sets (two of them with a "Time"
// column) and two graphs: what the record shows, what the user's clicks and
// typing change in it, and what the graphs take from an accepted dialog.
#include "BrainFixture.h"
#include "ModalDialogs.h"

#include "CWinCartesianAxisOptionsDlg.h"
#include "CWinDBListBox.h"
#include "CWinDoubleYOptionsDlg.h"
#include "CWinGraphCartesianOptionsDlg.h"
#include "CWinGraphCartesianOptionsMultiDlg.h"
#include "CWinSmartRichEdit.h"
#include "CWinXOptionsDlg.h"
#include "CWinYOptionsDlg.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDoubleYOptionsDlg.h"
#include "GDynamicMenus.h"
#include "GGraphCartesianAxesPanel.h"
#include "GGraphCartesianOptsPanel.h"
#include "GPage.h"
#include "GRememberedSheetPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GXOptionsDlg.h"
#include "GYOptionsDlg.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Axes = GGraphCartesianAxesPanel;
using GraphPanel = GGraphCartesianOptsPanel;
using Record = SGUIGraphCartesianMultiDlgOptions;
using Ids = std::vector<int>;

// Expected wording is fetched by key from the program's own strings, so a test compares key with
// key and does not break when the visible text changes.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The lookup tries both window kinds because sheet pages and dialogs each have their own
// GetDlgItem. The result is null when the window is neither kind, when it has no such control, or
// when the control is not of the requested class.
template <class Control> Control* Item(QWidget* window, int id)
{
    if (auto* page = dynamic_cast<CWinSmartPropertyPage*>(window))
        return dynamic_cast<Control*>(page->GetDlgItem(id));
    if (auto* dialog = dynamic_cast<CWinSmartDialog*>(window))
        return dynamic_cast<Control*>(dialog->GetDlgItem(id));
    return nullptr;
}

QString Text(QWidget* window, int id)
{
    auto* edit = Item<QLineEdit>(window, id);
    // The marker text keeps a missing field apart from an empty one. Tests that expect an empty
    // label would otherwise pass without a field.
    return edit ? edit->text() : QStringLiteral("<none>");
}

// What the user does: a choice from a list, typing, a click.
void Choose(QWidget* window, int id, int index)
{
    auto* combo = Item<QComboBox>(window, id);
    // An ASSERT in a helper returns only from the helper. The failure is recorded, but the calling
    // test carries on with its next step.
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is raised by
    // hand. The index is set first because a handler may read the combo box instead of its
    // argument.
    combo->activated(index);
}

void Type(QWidget* window, int id, const QString& text)
{
    auto* edit = Item<QLineEdit>(window, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
    // setText raises textChanged but not textEdited, which Qt keeps for real typing. Without this
    // line a page that tracks the user's edits would not see the new text as typed.
    edit->textEdited(text);
}

void Click(QWidget* window, int id)
{
    auto* button = Item<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr) << id;
    // click() toggles a check box and raises its signals as the mouse would, and it does nothing
    // on a disabled button.
    button->click();
}

Qt::CheckState State(QWidget* window, int id)
{
    auto* box = Item<QCheckBox>(window, id);
    // A missing box reads as partially checked, so an expectation of Checked or Unchecked cannot
    // be met by a control that is not there.
    return box ? box->checkState() : Qt::PartiallyChecked;
}

bool Enabled(QWidget* window, int id)
{
    // The value starts as false in case the call leaves it unwritten. A false result alone
    // therefore does not show that the control exists.
    bool enabled = false;
    GDialogs::OSIsControlEnabled(window, id, &enabled);
    return enabled;
}

CWinDBListBox* List(QWidget* window, int id)
{
    return Item<CWinDBListBox>(window, id);
}

bool SameColor(const GXColor& a, const GXColor& b)
{
    // Only the high byte of each component counts. For example 0x12FF and 0x1200 both shift to
    // 0x12 and match, while 0x1200 and 0x11FF differ although they are one apart.
    return a.red >> 8 == b.red >> 8 && a.green >> 8 == b.green >> 8 && a.blue >> 8 == b.blue >> 8;
}

// Base fixture, built afresh for each test. Run 1 holds Time, Position and Velocity, Run 2 holds
// Time and Position, and Other holds Clock and Pressure. Time is thus the X column shared by two
// data sets, and Other is the set that drops out when the lists narrow to it.
class GraphOptions : public BrainFixture
{
protected:
    GraphOptions()
    {
        mWorld = Brain().GetDataWorld();
        // Existing data sets go first, because the tests compare the lists' data set ids with
        // exact vectors and an extra set would break them.
        mWorld->DeleteAllDataSets();
        // The order of creation matters: the expected id vectors name Run 1, Run 2 and Other in
        // this order, and vector comparison is order-sensitive.
        mRun1 = mWorld->CreateDataSet(L"Run 1");
        mRun2 = mWorld->CreateDataSet(L"Run 2");
        mOther = mWorld->CreateDataSet(L"Other");
        mTime1 = Column(mRun1, L"Time");
        mPosition1 = Column(mRun1, L"Position");
        mVelocity1 = Column(mRun1, L"Velocity");
        mTime2 = Column(mRun2, L"Time");
        mPosition2 = Column(mRun2, L"Position");
        mClock = Column(mOther, L"Clock");
        mPressure = Column(mOther, L"Pressure");
        // The graphs come after the columns, since Graph() reads the ids of both the plotted
        // column and mTime1. They plot different columns, which gives the two-graph tests their
        // differing left axes.
        mFirst = Graph(mPosition1, GRealRect(1, 1, 5, 4));
        mSecond = Graph(mVelocity1, GRealRect(1, 4.5, 5, 7.5));
        // The remembered page lives outside the fixture, so it is cleared before a test and again
        // in the destructor. Otherwise a sheet accepted in one test would decide the opening page
        // in the next.
        GRememberedSheetPage::Reset();
    }
    ~GraphOptions() override { GRememberedSheetPage::Reset(); }

    static GColumn* Column(GDataSet* run, const std::wstring& name)
    {
        GColumn* column = run->CreateColumn(name);
        for (double v : {1.0, 2.0, 4.0})
            column->AppendValue(v);
        return column;
    }
    GUIGraphCartesian* Graph(GColumn* plotted, const GRealRect& bounds)
    {
        GPage* page = Brain().GetCurrentPage();
        auto* graph = new GUIGraphCartesian(page);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer. The fixture keeps a plain pointer to the graph and does
        // not delete it.
        EXPECT_TRUE(page->InsertObject(graph, 0, false));
        graph->SetXBounds(bounds);
        // The plotted column's id goes first and the time column's second. Both graphs use Run 1's
        // Time as their X column.
        graph->AddTrace(plotted->GetID(), mTime1->GetID());
        return graph;
    }
    static void Change(GUIGraphCartesian* graph, const std::function<void(Record&)>& change)
    {
        // The record is a local copy, so nothing reaches the graph until it is set back below.
        // Fields that the callback leaves alone return with the values just read.
        Record record = graph->GetSGUIGraphCartesianMultiDlgOptions();
        change(record);
        graph->SetSGUIGraphCartesianMultiDlgOptions(record);
    }
    // Graph Options on the selected graphs, as the page's command runs it;
    // the action works the sheet and ends it.
    void EditSelected(const std::vector<GUIGraphCartesian*>& graphs,
                      const std::function<void(CWinGraphCartesianOptionsMultiDlg*)>& action)
    {
        GPage* page = Brain().GetCurrentPage();
        // Both graphs are set explicitly, selected or not, so a selection left by an earlier call
        // or loop pass does not add a graph to the sheet.
        for (GUIGraphCartesian* graph : {mFirst, mSecond})
            graph->SetSelected(std::find(graphs.begin(), graphs.end(), graph) != graphs.end());
        bool shown = false;
        // The callback has to be registered before the command is sent, because the command
        // returns only once the modal sheet has ended.
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinGraphCartesianOptionsMultiDlg*>(modal);
                ASSERT_NE(sheet, nullptr);
                shown = true;
                action(sheet);
                // Button 1 accepts and button 2 cancels. A sheet still open here, because it
                // refused or because an ASSERT left the action early, is cancelled so that the
                // modal run ends and the test does not hang.
                if (sheet->isVisible())
                    sheet->GetButton(2)->click();
            });
        // The Graph Options command on the selected graphs.
        page->Message(201, nullptr);
        // If the command opened no sheet, the expectations inside the callback would be skipped
        // without a word. This check turns that into a failure.
        EXPECT_TRUE(shown);
    }

    // As the first member it is built before the constructor body runs and destroyed after the
    // other members. A derived fixture's sheet goes earlier still, since derived members are
    // destroyed before base members.
    ScopedUserInterface mUserInterface{true};
    // These pointers do not own what they point to. They are handles for the tests to take ids and
    // names from.
    GDataWorld* mWorld = nullptr;
    GDataSet* mRun1 = nullptr;
    GDataSet* mRun2 = nullptr;
    GDataSet* mOther = nullptr;
    GColumn* mTime1 = nullptr;
    GColumn* mPosition1 = nullptr;
    GColumn* mVelocity1 = nullptr;
    GColumn* mTime2 = nullptr;
    GColumn* mPosition2 = nullptr;
    GColumn* mClock = nullptr;
    GColumn* mPressure = nullptr;
    GUIGraphCartesian* mFirst = nullptr;
    GUIGraphCartesian* mSecond = nullptr;
};

// The axes page of the fuller layout (log boxes and right axis) in a sheet
// shown without a modal run.
class AxesPage : public GraphOptions
{
protected:
    // The sheet works on the test's own record, not on a graph, so these tests see exactly what
    // the page writes. Page 1 is the axes page and page 0 the graph page.
    void Open(Record* record)
    {
        mRecord = record;
        mSheet = std::make_unique<CWinGraphCartesianOptionsMultiDlg>(record, GraphPanel::kTemplateID,
                                                                     Axes::kFullTemplateID);
        mSheet->show();
        mSheet->SetActivePage(1);
        mPage = mSheet->GetAxesPage();
    }
    // Stands for the user leaving the page, the moment at which the tests expect the controls'
    // values in the record. Expectations on typed or clicked values must come after this call.
    void Leave() { mPage->OnKillActive(); }
    ~AxesPage() override
    {
        // The sheet is null if the test ended before Open().
        if (mSheet)
            mSheet->hide();
    }

    Record* mRecord = nullptr;
    std::unique_ptr<CWinGraphCartesianOptionsMultiDlg> mSheet;
    CWinCartesianAxisOptionsDlg* mPage = nullptr;
};
} // namespace

// --- The axes page ---

TEST_F(AxesPage, StripChartScalingShowsTheWidthAndGoingBackShowsTheEnds)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    // Scale mode 2 is the one in which the user gives both ends, so the minimum and maximum set
    // here are the numbers the fields show.
    record.xAxis.scaleMode = 2;
    record.xAxis.minimum = 2;
    record.xAxis.maximum = 30;
    Open(&record);
    EXPECT_EQ(Text(mPage, Axes::kXLeftID), QStringLiteral("2"));
    // The label is fetched as a plain QWidget and read through Qt's property system, so the test
    // does not depend on the label's concrete class.
    EXPECT_EQ(Item<QWidget>(mPage, Axes::kXLeftLabelID)->property("text").toString().toStdWString(),
              Str(L"ZUZI_LEFT_LABEL"));

    Choose(mPage, Axes::kXScalingID, Axes::kStripChartMode);
    EXPECT_EQ(Item<QWidget>(mPage, Axes::kXLeftLabelID)->property("text").toString().toStdWString(),
              Str(L"ZUZI_WIDTH_LABEL"));
    // The ends 2 and 30 become a width of 30 - 2 = 28, shown in the field that held the left end.
    EXPECT_EQ(Text(mPage, Axes::kXLeftID), QStringLiteral("28")) << "the width of the ends shown";
    // isHidden is true only for a widget that was itself hidden. It does not depend on whether its
    // parent is showing, so it tests the page's own decision.
    EXPECT_TRUE(Item<QWidget>(mPage, Axes::kXRightID)->isHidden());
    EXPECT_TRUE(Item<QWidget>(mPage, Axes::kXRightLabelID)->isHidden());
    EXPECT_EQ(State(mPage, Axes::kXLogID), Qt::Unchecked);
    EXPECT_FALSE(Enabled(mPage, Axes::kXLogID));

    Choose(mPage, Axes::kXScalingID, 2);
    // The left end and the width share one field. Going back must bring 2 again, not the 28 that
    // the field showed in between.
    EXPECT_EQ(Text(mPage, Axes::kXLeftID), QStringLiteral("2"));
    EXPECT_EQ(Text(mPage, Axes::kXRightID), QStringLiteral("30"));
    EXPECT_FALSE(Item<QWidget>(mPage, Axes::kXRightID)->isHidden());
    EXPECT_TRUE(Enabled(mPage, Axes::kXLogID));

    // A width typed in the strip-chart scaling is the record's width.
    Choose(mPage, Axes::kXScalingID, Axes::kStripChartMode);
    // 12 differs from the derived 28, so the record's width below can only come from the typing.
    Type(mPage, Axes::kXLeftID, QStringLiteral("12"));
    Leave();
    EXPECT_EQ(record.xAxis.scaleMode, Axes::kStripChartMode);
    EXPECT_EQ(record.xAxis.stripChartWidth, 12);
    EXPECT_FALSE(record.xAxis.logarithmic);
}

TEST_F(AxesPage, XLogShowsTheLogEndsWithoutRotationAndOffShowsTheLinearOnesAgain)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    record.xAxis.scaleMode = 2;
    record.xAxis.minimum = 2;
    record.xAxis.maximum = 30;
    record.xAxis.tickAngle = 45;
    record.xAxis.showAllValuesAsMajorTicks = true;
    Open(&record);
    auto* rotation = Item<QComboBox>(mPage, Axes::kRotationID);
    EXPECT_EQ(rotation->currentText(), QStringLiteral("45"));
    EXPECT_EQ(State(mPage, Axes::kAllMajorID), Qt::Checked);
    // The 3 is typed but the page is not left, so the record does not yet need to hold it. Turning
    // the log box on and off must bring back this 3 and not the record's original 2.
    Type(mPage, Axes::kXLeftID, QStringLiteral("3"));

    Click(mPage, Axes::kXLogID);
    // The test sets no log ends. The 1 and 1000000 are the ends supplied for a fresh graph, kept
    // apart from the linear 3 and 30.
    EXPECT_EQ(Text(mPage, Axes::kXLeftID), QStringLiteral("1"));
    EXPECT_EQ(Text(mPage, Axes::kXRightID), QStringLiteral("1000000"));
    EXPECT_FALSE(Enabled(mPage, Axes::kRotationID));
    EXPECT_FALSE(Enabled(mPage, Axes::kAllMajorID));
    EXPECT_EQ(State(mPage, Axes::kAllMajorID), Qt::Unchecked);
    // The rotation is not only disabled but set back to 0, and turning log off enables the list
    // without restoring 45. The record therefore ends with an angle of 0, unlike in the X dialog,
    // which keeps the angle.
    EXPECT_EQ(rotation->currentText(), QStringLiteral("0"));

    Click(mPage, Axes::kXLogID);
    EXPECT_EQ(Text(mPage, Axes::kXLeftID), QStringLiteral("3")) << "the value typed before";
    EXPECT_EQ(Text(mPage, Axes::kXRightID), QStringLiteral("30"));
    EXPECT_TRUE(Enabled(mPage, Axes::kRotationID));
    EXPECT_TRUE(Enabled(mPage, Axes::kAllMajorID));
    Leave();
    EXPECT_FALSE(record.xAxis.logarithmic);
    EXPECT_EQ(record.xAxis.minimum, 3);
    EXPECT_EQ(record.xAxis.tickAngle, 0);
}

TEST_F(AxesPage, AnXColumnInTwoDataSetsNarrowsBothListsAndKeepsTheirColumns)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    // The record names its X column by label, not by id. Clock exists in one data set only, and in
    // that state both lists are expected to offer all three sets.
    record.xAxis.label = mClock->GetNameWithUnits();
    record.leftAxis.columnIDs = {mPosition1->GetID()};
    record.rightAxis.shown = true;
    // The left axis has a column from Run 1 and the right axis one from Run 2. Both runs contain
    // Time, so both ticks must survive the narrowing.
    record.rightAxis.columnIDs = {mPosition2->GetID()};
    Open(&record);
    const Ids all{mRun1->GetID(), mRun2->GetID(), mOther->GetID()};
    EXPECT_EQ(List(mPage, Axes::kYColumnsID)->GetDataSetIDs(), all);
    EXPECT_EQ(List(mPage, Axes::kYColumnsID)->GetExpandedIDs(), Ids{mRun1->GetID()}) << "where its column is";
    EXPECT_EQ(List(mPage, Axes::kRightColumnsID)->GetDataSetIDs(), all);

    auto* column = Item<QComboBox>(mPage, Axes::kXColumnID);
    const int time = column->findText(QString::fromStdWString(mTime1->GetNameWithUnits()));
    // findText gives -1 when the name is absent, and choosing -1 would clear the combo box instead
    // of selecting Time.
    ASSERT_GE(time, 0);
    Choose(mPage, Axes::kXColumnID, time);
    const Ids runs{mRun1->GetID(), mRun2->GetID()};
    EXPECT_EQ(List(mPage, Axes::kYColumnsID)->GetDataSetIDs(), runs);
    EXPECT_EQ(List(mPage, Axes::kRightColumnsID)->GetDataSetIDs(), runs);
    // Narrowing refills the lists, yet the ticks must stay. Losing them would drop the graph's
    // traces when the page is left.
    EXPECT_EQ(List(mPage, Axes::kYColumnsID)->GetTickedIDs(), Ids{mPosition1->GetID()});
    EXPECT_EQ(List(mPage, Axes::kRightColumnsID)->GetTickedIDs(), Ids{mPosition2->GetID()});
    Leave();
    EXPECT_EQ(record.xAxis.label, mTime1->GetNameWithUnits());
    EXPECT_EQ(record.leftAxis.columnIDs, Ids{mPosition1->GetID()});
}

TEST_F(AxesPage, UncheckingTheRightAxisClearsItsColumnsAndLogBox)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    record.rightAxis.shown = true;
    record.rightAxis.columnIDs = {mPosition2->GetID()};
    // Columns and log are both set beforehand, so that the cleared state after the click is a real
    // change and not the starting value.
    record.rightAxis.logarithmic = true;
    Open(&record);
    EXPECT_EQ(State(mPage, Axes::kRightLogID), Qt::Checked);
    EXPECT_EQ(List(mPage, Axes::kRightColumnsID)->GetTickedIDs(), Ids{mPosition2->GetID()});

    Click(mPage, Axes::kRightAxisID);
    EXPECT_EQ(State(mPage, Axes::kRightAxisID), Qt::Unchecked);
    EXPECT_TRUE(List(mPage, Axes::kRightColumnsID)->GetTickedIDs().empty());
    EXPECT_EQ(State(mPage, Axes::kRightLogID), Qt::Unchecked);
    // Everything that belongs to the right axis follows its check box. The id is added to the
    // message because the loop shares one expectation.
    for (int id : {Axes::kRightLabelID, Axes::kRightColumnsID, Axes::kRightScalingID, Axes::kRightLogID})
        EXPECT_FALSE(Enabled(mPage, id)) << id;
    // The list keeps its own flag for how it is drawn, checked separately from whether the control
    // is enabled.
    EXPECT_FALSE(List(mPage, Axes::kRightColumnsID)->mActiveLook);
    Leave();
    EXPECT_FALSE(record.rightAxis.shown);
    EXPECT_FALSE(record.rightAxis.logarithmic);
}

TEST_F(AxesPage, ALimitUnderATimeOfDayFormatIsReadAsATimeOfDay)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    record.leftAxis.scaleMode = 2;
    // The number format decides how the typed limit is read. With this data type and a time
    // format, the text goes through the column's time conversion.
    record.leftAxis.numberFormat.dataType = 1;
    record.leftAxis.numberFormat.timeOfDayFormat = L"HH:mm:ss";
    Open(&record);
    const std::wstring typed = L"12:30:00";
    Type(mPage, Axes::kYBottomID, QString::fromStdWString(typed));
    Leave();
    // The expected value comes from the same conversion with the same format, so the test does not
    // fix the unit in which a time of day is stored.
    const double expected = GColumn::TextToValue(typed, record.leftAxis.numberFormat, -1.0);
    // A NaN compares unequal even to itself, so the next expectation could not hold. Stopping here
    // shows the real cause.
    ASSERT_TRUE(std::isfinite(expected));
    EXPECT_EQ(record.leftAxis.minimum, expected);
    // A plain number parser stops at the first colon of 12:30:00 and gives 12, which is finite
    // too. This rules that reading out.
    EXPECT_NE(record.leftAxis.minimum, 12.0) << "not the plain number the text begins with";
}

// --- The sheet on the page's graphs ---

TEST_F(GraphOptions, DifferingYColumnsShowNoChoiceAndAChoiceAppliesToBoth)
{
    const Ids before1 = mFirst->GetSGUIGraphCartesianMultiDlgOptions().leftAxis.columnIDs;
    const Ids before2 = mSecond->GetSGUIGraphCartesianMultiDlgOptions().leftAxis.columnIDs;
    // The test means something only while the graphs disagree. With equal columns the list would
    // have a common choice to show.
    ASSERT_NE(before1, before2);
    // The untouched pass has to come first. The second pass gives both graphs the same column, and
    // nothing sets them apart again.
    for (bool choose : {false, true})
    {
        SCOPED_TRACE(choose ? "a column chosen" : "untouched");
        EditSelected({mFirst, mSecond},
                     [&](CWinGraphCartesianOptionsMultiDlg* sheet)
                     {
                         sheet->SetActivePage(1);
                         CWinDBListBox* list = List(sheet->GetAxesPage(), Axes::kYColumnsID);
                         ASSERT_NE(list, nullptr);
                         // No tick stands for "the graphs differ". Accepting in this state must
                         // not be taken as a wish for no columns.
                         EXPECT_TRUE(list->GetTickedIDs().empty());
                         if (choose)
                             list->ToggleTick(mPosition1->GetID());
                         sheet->GetButton(1)->click();
                         EXPECT_FALSE(sheet->isVisible());
                     });
        // Untouched, each graph keeps its own ids from before the loop. After a choice both hold
        // only Position of Run 1.
        EXPECT_EQ(mFirst->GetSGUIGraphCartesianMultiDlgOptions().leftAxis.columnIDs,
                  choose ? Ids{mPosition1->GetID()} : before1);
        EXPECT_EQ(mSecond->GetSGUIGraphCartesianMultiDlgOptions().leftAxis.columnIDs,
                  choose ? Ids{mPosition1->GetID()} : before2);
    }
}

TEST_F(GraphOptions, ALabelTypedOnTheAxesPageAppliesToBothEvenAsTheFirstGraphsOwn)
{
    // The titles differ as well, so the graph page also has an undecided field that accepting the
    // sheet must leave alone.
    mFirst->SetGraphTitle(L"First");
    mSecond->SetGraphTitle(L"Second");
    for (bool type : {false, true})
    {
        SCOPED_TRACE(type ? "typed" : "untouched");
        // The labels are set again in each pass, so that neither pass depends on what the other
        // one left in the graphs.
        Change(mFirst, [](Record& r) { r.leftAxis.label = L"Distance"; });
        Change(mSecond, [](Record& r) { r.leftAxis.label = L"Speed"; });
        EditSelected({mFirst, mSecond},
                     [&](CWinGraphCartesianOptionsMultiDlg* sheet)
                     {
                         sheet->SetActivePage(1);
                         QWidget* page = sheet->GetAxesPage();
                         EXPECT_EQ(Text(page, Axes::kYLabelID), QString());
                         // The typed text equals the first graph's own label. Comparing the result
                         // with the first graph would find no change, so the sheet has to go by
                         // the edit itself. The second graph shows the difference: it turns from
                         // Speed to Distance.
                         if (type)
                             Type(page, Axes::kYLabelID, QStringLiteral("Distance"));
                         sheet->GetButton(1)->click();
                     });
        EXPECT_EQ(mFirst->GetSGUIGraphCartesianMultiDlgOptions().leftAxis.label, L"Distance");
        EXPECT_EQ(mSecond->GetSGUIGraphCartesianMultiDlgOptions().leftAxis.label, type ? L"Distance" : L"Speed");
        // The graph page was shown and left untouched.
        EXPECT_EQ(mFirst->GetGraphTitle(), L"First");
        EXPECT_EQ(mSecond->GetGraphTitle(), L"Second");
    }
}

TEST_F(GraphOptions, AnUndecidedSwitchStaysUntouchedUntilClickedAndBarGraphTurnsLinesAndSymbolsOff)
{
    struct Case
    {
        const char* name;
        int clicked; // 0 for none
        // Index 0 is the first graph and index 1 the second, in both arrays.
        bool connectAfter[2];
        bool protectorsAfter[2];
        bool barAfter;
    };
    // Before each case the first graph connects its points and the second shows protectors. One
    // click on connect points gives false for both graphs and leaves the protectors at false and
    // true. The bar graph click gives false for both switches on both graphs.
    const Case cases[] = {
        {"untouched", 0, {true, false}, {false, true}, false},
        {"connect points clicked once", GraphPanel::kConnectPointsID, {false, false}, {false, true}, false},
        {"bar graph clicked", GraphPanel::kBarGraphID, {false, false}, {false, false}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case overwrites the switches through the sheet, so the differing start has to be
        // restored every time.
        Change(mFirst,
               [](Record& r)
               {
                   r.connectLines = true;
                   r.showPointProtectors = false;
                   r.barGraph = false;
               });
        Change(mSecond,
               [](Record& r)
               {
                   r.connectLines = false;
                   r.showPointProtectors = true;
                   r.barGraph = false;
               });
        EditSelected({mFirst, mSecond},
                     [&](CWinGraphCartesianOptionsMultiDlg* sheet)
                     {
                         sheet->SetActivePage(0);
                         QWidget* page = sheet->GetGraphPage();
                         EXPECT_EQ(State(page, GraphPanel::kConnectPointsID), Qt::PartiallyChecked);
                         EXPECT_EQ(State(page, GraphPanel::kPointProtectorsID), Qt::PartiallyChecked);
                         if (c.clicked != 0)
                             Click(page, c.clicked);
                         if (c.clicked == GraphPanel::kConnectPointsID)
                         {
                             // The first click on an undecided box clears it. It does not go to
                             // checked, so both graphs lose their lines.
                             EXPECT_EQ(State(page, c.clicked), Qt::Unchecked) << "one click from undecided";
                         }
                         if (c.clicked == GraphPanel::kBarGraphID)
                         {
                             EXPECT_EQ(State(page, GraphPanel::kBarGraphID), Qt::Checked);
                             // Choosing the bar graph turns two undecided boxes into decided,
                             // unchecked ones. That is why the values then apply to both graphs.
                             EXPECT_EQ(State(page, GraphPanel::kConnectPointsID), Qt::Unchecked);
                             EXPECT_EQ(State(page, GraphPanel::kPointProtectorsID), Qt::Unchecked);
                         }
                         sheet->GetButton(1)->click();
                     });
        const GUIGraphCartesian* graphs[] = {mFirst, mSecond};
        for (int i = 0; i < 2; ++i)
        {
            // The array holds pointers to const while the getter is not const. The graphs
            // themselves are not const objects, so casting the const away is allowed.
            const Record r =
                const_cast<GUIGraphCartesian*>(graphs[i])->GetSGUIGraphCartesianMultiDlgOptions();
            EXPECT_EQ(r.connectLines, c.connectAfter[i]) << i;
            EXPECT_EQ(r.showPointProtectors, c.protectorsAfter[i]) << i;
            EXPECT_EQ(r.barGraph, c.barAfter) << i;
        }
    }
}

TEST_F(GraphOptions, DifferingTitleColoursStayUnlessTheListIsUsed)
{
    const GXColor red = GXColor::GetStandardColor(5);
    const GXColor blue = GXColor::GetStandardColor(20);
    for (bool touch : {false, true})
    {
        SCOPED_TRACE(touch ? "colour chosen" : "untouched");
        Change(mFirst, [&](Record& r) { r.titleColor = red; });
        Change(mSecond, [&](Record& r) { r.titleColor = blue; });
        int chosenEntry = -1;
        EditSelected({mFirst, mSecond},
                     [&](CWinGraphCartesianOptionsMultiDlg* sheet)
                     {
                         QWidget* page = sheet->GetGraphPage();
                         auto* combo = Item<QComboBox>(page, GraphPanel::kTitleColorComboID);
                         ASSERT_NE(combo, nullptr);
                         // In Qt an index of -1 means that no entry is selected, which is how the
                         // list shows that the graphs have different colours.
                         EXPECT_EQ(combo->currentIndex(), -1);
                         if (touch)
                         {
                             // Standard colour n stands at entry n + 1, so colour 12 is entry 13.
                             // It differs from colours 5 and 20, so both graphs must change.
                             chosenEntry = 1 + 12; // after the custom entry
                             Choose(page, GraphPanel::kTitleColorComboID, chosenEntry);
                         }
                         sheet->GetButton(1)->click();
                     });
        const GXColor first = mFirst->GetSGUIGraphCartesianMultiDlgOptions().titleColor;
        const GXColor second = mSecond->GetSGUIGraphCartesianMultiDlgOptions().titleColor;
        // Colours are compared by their high bytes only, which tolerates a loss of the low byte on
        // the way through the list.
        EXPECT_TRUE(SameColor(first, touch ? GXColor::GetStandardColor(12) : red));
        EXPECT_TRUE(SameColor(second, touch ? GXColor::GetStandardColor(12) : blue));
    }
}

TEST_F(GraphOptions, ManualSensorConfigurationDisablesAddingNewDataOnTheFullerLayout)
{
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        // The mode is set before the sheet is built, so the page finds it in place whenever it
        // reads it. Mode 1 is the one in which the box must be disabled.
        Brain().SetSensorSetupMode(mode);
        Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
        // This pairs the fuller graph page with the plain axes page, the reverse of
        // AxesPage::Open().
        CWinGraphCartesianOptionsMultiDlg sheet(&record, GraphPanel::kFullTemplateID, Axes::kTemplateID);
        sheet.show();
        QWidget* page = sheet.GetGraphPage();
        // Enabled() also gives false for a missing control, so the box must be shown to exist
        // before the mode 1 expectation can mean anything.
        ASSERT_NE(Item<QCheckBox>(page, GraphPanel::kAddNewDataID), nullptr);
        EXPECT_EQ(Enabled(page, GraphPanel::kAddNewDataID), mode == 0);
        EXPECT_EQ(Item<QComboBox>(page, GraphPanel::kMajorColorComboID)->count(), 6) << "the short list";
        EXPECT_EQ(Item<QComboBox>(page, GraphPanel::kTitleColorComboID)->count(), 48) << "the full list";
        sheet.hide();
    }
    Brain().SetSensorSetupMode(0);
}

TEST_F(GraphOptions, TheNextSheetOpensOnThePageLastAcceptedAndATitleKeepsItsSymbol)
{
    struct Step
    {
        int page;
        bool ok;
        int openedOn;
    };
    // The first sheet opens on page 0 after the reset and is accepted on page 1. The second opens
    // on 1, moves to 0 and is cancelled. The third still opens on 1, because only an accepted
    // sheet is remembered.
    const Step steps[] = {{1, true, 0}, {0, false, 1}, {1, true, 1}};
    for (const Step& step : steps)
    {
        int opened = -1;
        EditSelected({mFirst},
                     [&](CWinGraphCartesianOptionsMultiDlg* sheet)
                     {
                         // The opening page has to be read before the step moves to another one.
                         opened = GDialogs::OSGetActivePageIndex(sheet);
                         sheet->SetActivePage(step.page);
                         sheet->GetButton(step.ok ? 1 : 2)->click();
                     });
        EXPECT_EQ(opened, step.openedOn);
    }

    EditSelected({mFirst},
                 [&](CWinGraphCartesianOptionsMultiDlg* sheet)
                 {
                     // The steps above leave page 1 as the remembered page, so the graph page has
                     // to be brought up explicitly.
                     sheet->SetActivePage(0);
                     CWinGraphCartesianOptionsDlg* page = sheet->GetGraphPage();
                     auto* title = dynamic_cast<CWinSmartRichEdit*>(page->GetDlgItem(GraphPanel::kTitleID));
                     ASSERT_NE(title, nullptr);
                     title->SetText(L"Angle ");
                     // The text is six characters long with its trailing space, so the empty
                     // selection from 6 to 6 puts the caret at the end and the symbol lands after
                     // the space.
                     GDialogs::OSSetEditSelection(page, GraphPanel::kTitleID, 6, 6);
                     page->OnCommand(GraphPanel::kFirstSymbolCommand);
                     sheet->GetButton(1)->click();
                 });
    EXPECT_EQ(mFirst->GetGraphTitle(), L"Angle " + Str(L"ZUZI_INSERT_SYMBOL01"));
}

TEST_F(GraphOptions, TheAxesCheckClosesWithoutTheEmptyRightAxisOrKeepsTheSheetOpen)
{
    struct Case
    {
        const char* name;
        bool emptyRightAxis;
        bool answer;
        bool accepted;
        const wchar_t* message;
    };
    // The first two cases meet the same question and differ only in the answer: Yes drops the
    // right axis and closes, No keeps the sheet open. Equal limits are refused even though the
    // scripted answer is Yes.
    const Case cases[] = {
        {"right axis dropped", true, true, true, L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY"},
        {"right axis kept", true, false, false, L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY"},
        {"equal Y limits", false, true, false, L"ZUZI_BAD_AXISMINMAX"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
        record.rightAxis.shown = c.emptyRightAxis;
        // An axis that is shown but has no columns is the state that brings up the question.
        record.rightAxis.columnIDs.clear();
        if (!c.emptyRightAxis)
        {
            record.leftAxis.scaleMode = 2;
            record.leftAxis.minimum = record.leftAxis.maximum = 5;
        }
        ScopedMessageBoxLog boxes({c.answer});
        bool stayedOpen = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinGraphCartesianOptionsMultiDlg*>(modal);
                ASSERT_NE(sheet, nullptr);
                sheet->GetButton(1)->click();
                // The click runs the whole check before it returns, so visibility now tells
                // acceptance from refusal. A refused sheet is then cancelled, which makes the call
                // below return false.
                stayedOpen = sheet->isVisible();
                if (stayedOpen)
                    sheet->GetButton(2)->click();
            });
        EXPECT_EQ(GDialogs::DoGraphCartesianOptionsDlg(&record), c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        // front() on an empty vector is undefined, so the test stops here if no message came up.
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_EQ(boxes.Texts().front(), Str(c.message));
        if (c.accepted)
        {
            EXPECT_FALSE(record.rightAxis.shown);
        }
    }
}

// --- The axis dialogs ---

TEST_F(GraphOptions, TheXDialogStoresATypedStripWidthAndRefusesAnEmptyOne)
{
    struct Case
    {
        const char* name;
        QString width;
        bool accepted;
    };
    const Case cases[] = {{"typed", QStringLiteral("15"), true}, {"empty", QString(), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
        ScopedMessageBoxLog boxes;
        bool stayedOpen = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                // The scaling comes first because it turns the left field into the width field.
                // The text typed next is then taken as a width.
                Choose(modal, GXOptionsDlg::kScalingID, Axes::kStripChartMode);
                EXPECT_EQ(Item<QWidget>(modal, GXOptionsDlg::kLeftLabelID)
                              ->property("text")
                              .toString()
                              .toStdWString(),
                          Str(L"ZUZI_WIDTH_LABEL"));
                Type(modal, GXOptionsDlg::kLeftID, c.width);
                Click(modal, CWinSmartDialog::kIDOK);
                stayedOpen = modal->isVisible();
                if (stayedOpen)
                    Click(modal, CWinSmartDialog::kIDCancel);
            });
        EXPECT_EQ(GDialogs::DoXOptionsDlg(&record), c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(record.xAxis.scaleMode, Axes::kStripChartMode);
            EXPECT_EQ(record.xAxis.stripChartWidth, 15);
            EXPECT_TRUE(boxes.Texts().empty());
        }
        else
            EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Str(L"ZUZI_BAD_STRIPCHART_WIDTH")});
    }
}

TEST_F(GraphOptions, TheXDialogsLogBoxShowsTheLogEndsAndKeepsTheRotation)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    record.xAxis.scaleMode = 2;
    record.xAxis.minimum = 2;
    record.xAxis.maximum = 30;
    record.xAxis.tickAngle = 45;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* rotation = Item<QComboBox>(modal, GXOptionsDlg::kRotationID);
            ASSERT_NE(rotation, nullptr);
            EXPECT_EQ(rotation->currentText(), QStringLiteral("45"));
            Click(modal, GXOptionsDlg::kLogID);
            EXPECT_EQ(Text(modal, GXOptionsDlg::kLeftID), QStringLiteral("1"));
            EXPECT_EQ(Text(modal, GXOptionsDlg::kRightID), QStringLiteral("1000000"));
            EXPECT_FALSE(Enabled(modal, GXOptionsDlg::kAllMajorID));
            // Here the angle stays at 45 while log is on, whereas the axes page of the sheet sets
            // it to 0. The two windows share the record but not this rule.
            EXPECT_EQ(rotation->currentText(), QStringLiteral("45"));
            Click(modal, GXOptionsDlg::kLogID);
            // Nothing was typed, so the linear ends that return are the record's own 2 and 30.
            EXPECT_EQ(Text(modal, GXOptionsDlg::kLeftID), QStringLiteral("2"));
            EXPECT_EQ(Text(modal, GXOptionsDlg::kRightID), QStringLiteral("30"));
            EXPECT_TRUE(Enabled(modal, GXOptionsDlg::kAllMajorID));
            Click(modal, CWinSmartDialog::kIDOK);
        });
    // The dialog is built directly so that the test can pick the template with the log box, which
    // the callback clicks.
    CWinXOptionsDlg dialog(&record, GXOptionsDlg::kTemplateWithLogID);
    EXPECT_EQ(dialog.DoModal(), CWinSmartDialog::kIDOK);
    EXPECT_EQ(record.xAxis.tickAngle, 45);
    EXPECT_FALSE(record.xAxis.logarithmic);
}

TEST_F(GraphOptions, TheYDialogAcceptsUnorderedLimitsAndRefusesEqualOnes)
{
    struct Case
    {
        QString bottom;
        QString top;
        bool accepted;
    };
    // A bottom of 10 above a top of 0 is accepted and must be stored as typed, not swapped. Only
    // equal limits such as 5 and 5 are refused.
    const Case cases[] = {{QStringLiteral("10"), QStringLiteral("0"), true},
                          {QStringLiteral("5"), QStringLiteral("5"), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bottom.toStdString());
        Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
        // The left axis record carries the name of its X column. With Time here, only the two runs
        // qualify and Other is left out of the list.
        record.leftAxis.xLabel = mTime1->GetNameWithUnits();
        ScopedMessageBoxLog boxes;
        Ids offered;
        WhenModalShows(
            [&](QWidget* modal)
            {
                offered = List(modal, GYOptionsDlg::kColumnsID)->GetDataSetIDs();
                // The limits are typed only after this choice, because scaling 2 is the mode in
                // which the bottom field is expected to be enabled.
                Choose(modal, GYOptionsDlg::kScalingID, 2);
                EXPECT_TRUE(Enabled(modal, GYOptionsDlg::kBottomID));
                Type(modal, GYOptionsDlg::kBottomID, c.bottom);
                Type(modal, GYOptionsDlg::kTopID, c.top);
                Click(modal, CWinSmartDialog::kIDOK);
                if (modal->isVisible())
                    Click(modal, CWinSmartDialog::kIDCancel);
            });
        EXPECT_EQ(GDialogs::DoYOptionsDlg(&record), c.accepted);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(offered, (Ids{mRun1->GetID(), mRun2->GetID()})) << "the data sets with the base column";
        if (c.accepted)
        {
            EXPECT_EQ(record.leftAxis.minimum, 10);
            EXPECT_EQ(record.leftAxis.maximum, 0);
        }
        else
            EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Str(L"ZUZI_BAD_AXISMINMAX")});
    }
}

TEST_F(GraphOptions, TheRightAxisDialogAsksBeforeShowingAnAxisWithoutColumns)
{
    for (bool yes : {true, false})
    {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
        record.rightAxis.shown = true;
        record.rightAxis.columnIDs = {mPosition2->GetID()};
        ScopedMessageBoxLog boxes({yes});
        bool stayedOpen = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                // Switching the axis off clears its ticks, and switching it on again does not
                // bring them back. The dialog is thus accepted with an axis that has no columns,
                // which raises the question.
                Click(modal, GDoubleYOptionsDlg::kAxisOnID);
                EXPECT_TRUE(List(modal, GDoubleYOptionsDlg::kColumnsID)->GetTickedIDs().empty());
                EXPECT_FALSE(Enabled(modal, GDoubleYOptionsDlg::kColumnsID));
                Click(modal, GDoubleYOptionsDlg::kAxisOnID);
                Click(modal, CWinSmartDialog::kIDOK);
                stayedOpen = modal->isVisible();
                if (stayedOpen)
                    Click(modal, CWinSmartDialog::kIDCancel);
            });
        EXPECT_EQ(GDialogs::DoDoubleYOptionsDlg(&record), yes);
        EXPECT_EQ(stayedOpen, !yes);
        // One question per attempt, whatever the answer. Yes closes the dialog with the axis
        // switched off, and No leaves it open.
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Str(L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY")});
        if (yes)
        {
            EXPECT_FALSE(record.rightAxis.shown);
        }
    }
}

TEST_F(GraphOptions, ARightColumnAlsoOnTheLeftIsRefused)
{
    Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
    record.rightAxis.shown = true;
    record.rightAxis.columnIDs = {mPosition2->GetID()};
    ScopedMessageBoxLog boxes;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinDBListBox* list = List(modal, GDoubleYOptionsDlg::kColumnsID);
            // The first graph already plots this column on its left axis through the fixture's
            // AddTrace, so ticking it on the right makes it a duplicate.
            list->ToggleTick(mPosition1->GetID());
            Click(modal, CWinSmartDialog::kIDOK);
            EXPECT_TRUE(modal->isVisible());
            Click(modal, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoDoubleYOptionsDlg(&record));
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Str(L"ZUZI_SAME_TRACES")});
}

TEST_F(GraphOptions, TheAxisDialogsOpenWithoutFocusOnTheirFirstControl)
{
    struct Case
    {
        const char* name;
        // The three functions share one signature, so plain function pointers are enough and the
        // loop can treat the dialogs alike.
        bool (*factory)(Record*);
        int firstControl;
    };
    const Case cases[] = {
        {"X", &GDialogs::DoXOptionsDlg, GXOptionsDlg::kColumnID},
        {"Y", &GDialogs::DoYOptionsDlg, GYOptionsDlg::kLabelID},
        {"right Y", &GDialogs::DoDoubleYOptionsDlg, GDoubleYOptionsDlg::kAxisOnID},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Record record = mFirst->GetSGUIGraphCartesianMultiDlgOptions();
        // It starts as true so that the test fails if the query never writes a result.
        bool focused = true;
        WhenModalShows(
            [&](QWidget* modal)
            {
                // Focus moves through the event queue after a window shows. Without this the query
                // could run too early and find no focus whatever the dialog does.
                QApplication::processEvents();
                GDialogs::OSIsFocused(modal, c.firstControl, &focused);
                Click(modal, CWinSmartDialog::kIDCancel);
            });
        EXPECT_FALSE(c.factory(&record));
        EXPECT_FALSE(focused);
    }
}

// The menu's Graph Options on the selected graph opens the sheet. For a
// person to look at, its pages as the program shows them
// (graph-options-*.png beside the build's programs).
TEST_F(GraphOptions, ScreenshotOfThePagesFromTheMenu)
{
    mSecond->SetSelected(false);
    mFirst->SetSelected(true);
    // The command's state depends on the selection made above. Running it while disabled would
    // prove nothing, so the test stops here.
    ASSERT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"GrOp"));
    bool shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* sheet = dynamic_cast<CWinGraphCartesianOptionsMultiDlg*>(modal);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            EXPECT_EQ(sheet->windowTitle().toStdWString(), Str(L"ZUZI_GRAPH_CARTESIAN_OPTIONS"));
            // An unset variable gives an empty string, and the pictures then go to the temporary
            // directory. Otherwise they are saved one level above the directory it names.
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            for (int page : {1, 0})
            {
                sheet->SetActivePage(page);
                // Switching pages leaves layout and paint events pending. They are handled here so
                // that the picture shows the new page complete.
                QApplication::processEvents();
                const QString file = page == 1 ? QStringLiteral("graph-options-axes.png")
                                               : QStringLiteral("graph-options-graph.png");
                EXPECT_TRUE(sheet->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                             : QDir(bin).filePath("../" + file)));
            }
            sheet->GetButton(2)->click();
        });
    // Unlike EditSelected(), this goes through the frame's menu command, so it also covers the way
    // from the menu code to the page.
    mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"GrOp"), -1);
    EXPECT_TRUE(shown);
}

// The page's axis commands open the axis dialogs of the graph they name
// (axis-options-*.png beside the build's programs).
TEST_F(GraphOptions, ScreenshotOfTheAxisDialogsFromThePageCommands)
{
    struct Case
    {
        const char* file;
        // The entries open their dialogs in different ways, two by page messages and one by a
        // direct call, so each holds a callable. The lambdas capture by reference and run only
        // inside this test, while page is still alive.
        std::function<void()> open;
    };
    GPage* page = Brain().GetCurrentPage();
    const Case cases[] = {
        {"axis-options-x.png", [&] { page->Message(202, mFirst); }},
        {"axis-options-y.png", [&] { page->Message(203, mFirst); }},
        {"axis-options-right-y.png", [&] { page->EditGraphCartesianYAxisOptions(mFirst, true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Reset for each case, so that a dialog opened by an earlier command cannot hide one that
        // did not open.
        bool shown = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                // This checks only that a dialog of the common base class came up. Which axis it
                // is for can be seen in the saved picture.
                shown = dynamic_cast<CWinSmartDialog*>(modal) != nullptr;
                QApplication::processEvents();
                const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
                const QString file = QString::fromLatin1(c.file);
                EXPECT_TRUE(modal->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                             : QDir(bin).filePath("../" + file)));
                Click(modal, CWinSmartDialog::kIDCancel);
            });
        c.open();
        EXPECT_TRUE(shown);
    }
}
