// The FFT graph options dialog and the histogram options sheet, on a
// document with two runs holding a time column from 0 to 10 (and a third
// data set with a clock), an FFT graph and a histogram: what the dialogs
// show, what they refuse and ask, and what the graphs take from an
// accepted dialog.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDBListBox.h"
#include "CWinGraphCartesianOptionsMultiDlg.h"
#include "CWinGraphFFTOptionsDlg.h"
#include "CWinGraphHistogramOptionsDlg.h"
#include "CWinGraphHistogramOptionsMultiDlg.h"
#include "CWinHelpViewer.h"
#include "CWinHistogramAxisOptionsDlg.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDynamicMenus.h"
#include "GGraphFFTOptionsDlg.h"
#include "GGraphHistogramAxesPanel.h"
#include "GGraphHistogramOptsPanel.h"
#include "GHelp.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GRememberedSheetPage.h"
#include "GTextUtils.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "SGUIGraphFFTOptions.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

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
#include <string>
#include <vector>

namespace
{
using FFTLogic = GGraphFFTOptionsDlg;
using BinPanel = GGraphHistogramAxesPanel;
using HistogramPanel = GGraphHistogramOptsPanel;
using FFTRecord = SGUIGraphFFTOptions;
using HistogramRecord = SGUIGraphHistogramMultiDlgOptions;
using Ids = std::vector<int>;

// Expected message texts are looked up by the same keys the program uses, so the tests check which
// message was shown and not its wording.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The lookup goes through the window's own GetDlgItem, because sheet pages and dialogs are tried
// as separate classes. The result is null when the window is neither kind, when the id is not
// there, or when the control is of another type than Control. Callers that use the result directly
// therefore need both the id and the type to be right.
template <class Control> Control* Item(QWidget* window, int id)
{
    if (auto* page = dynamic_cast<CWinSmartPropertyPage*>(window))
        return dynamic_cast<Control*>(page->GetDlgItem(id));
    if (auto* dialog = dynamic_cast<CWinSmartDialog*>(window))
        return dynamic_cast<Control*>(dialog->GetDlgItem(id));
    return nullptr;
}

// The marker text keeps a missing edit apart from an empty one. A test that expects QString() then
// fails on a wrong id instead of passing by accident.
QString Text(QWidget* window, int id)
{
    auto* edit = Item<QLineEdit>(window, id);
    return edit ? edit->text() : QStringLiteral("<none>");
}

// What the user does: a choice from a list, typing, a click.
void Choose(QWidget* window, int id, int index)
{
    auto* combo = Item<QComboBox>(window, id);
    // A fatal assertion only leaves the function it stands in, and that function must return void.
    // A failure here skips the choice but the calling test runs on, so later failures in the same
    // test may only be consequences of this one.
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex. It is sent by hand so
    // that a dialog listening for either signal reacts as it would to a person.
    combo->activated(index);
}

void Type(QWidget* window, int id, const QString& text)
{
    auto* edit = Item<QLineEdit>(window, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
    // setText emits textChanged but not textEdited, which Qt keeps for typing. Without this line a
    // handler connected to textEdited would never hear of the new text.
    edit->textEdited(text);
}

void Click(QWidget* window, int id)
{
    auto* button = Item<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr) << id;
    // click() runs the button's full press and toggle, but Qt ignores it on a disabled button. A
    // click on a control that is off therefore changes nothing and reports nothing, which makes
    // the order of clicks matter in some tests.
    button->click();
}

// The state comes back through an out-parameter. It starts as false so that the result is defined
// whatever the call does with it.
bool Enabled(QWidget* window, int id)
{
    bool enabled = false;
    GDialogs::OSIsControlEnabled(window, id, &enabled);
    return enabled;
}

bool Focused(QWidget* window, int id)
{
    bool focused = false;
    GDialogs::OSIsFocused(window, id, &focused);
    return focused;
}

// Each test gets a new fixture, and so the same starting document. Most tests copy an options
// record from a graph, run a dialog on that copy and compare the copy afterwards. The tests that
// use EditSelected go through the page instead and read the graphs themselves.
class BinGraphOptions : public BrainFixture
{
protected:
    BinGraphOptions()
    {
        mWorld = Brain().GetDataWorld();
        // The world is emptied first because some tests compare complete lists, such as the four
        // base labels or the two data sets offered. A set left over from the base fixture would
        // change those lists.
        mWorld->DeleteAllDataSets();
        mRun1 = mWorld->CreateDataSet(L"Run 1");
        mRun2 = mWorld->CreateDataSet(L"Run 2");
        mOther = mWorld->CreateDataSet(L"Other");
        // Name and units are deliberately the same in both runs, so that the two time columns
        // share one label. The clock has a label of its own and is in one data set only. The tests
        // on the base column depend on this difference.
        mTime1 = Column(mRun1, L"Time", L"s", Ramp());
        mSignal1 = Column(mRun1, L"Signal", L"V", Wave());
        mTime2 = Column(mRun2, L"Time", L"s", Ramp());
        mSignal2 = Column(mRun2, L"Signal", L"V", Wave());
        mClock = Column(mOther, L"Clock", L"s", Ramp());
        mPressure = Column(mOther, L"Pressure", L"kPa", Wave());
        // The graphs come after the columns because a new graph takes its default columns from the
        // data present at that time. Several tests assert that the FFT graph starts on the time
        // column and that the histogram starts with a column.
        mFFT = Insert<GUIGraphFFT>(GRealRect(1, 1, 5, 4));
        mHistogram = Insert<GUIGraphHistogram>(GRealRect(1, 4.5, 5, 7.5));
        // The remembered page is static and outlives a test. Without the reset, the histogram
        // sheet could open on the page that an earlier test accepted.
        GRememberedSheetPage::Reset();
    }
    ~BinGraphOptions() override
    {
        // Reset here as well, so that tests of other fixtures in the same program do not inherit a
        // page accepted in this one.
        GRememberedSheetPage::Reset();
        GMessenger::ClearPendingMessages();
    }

    // 0 to 10 in steps of 1.
    static std::vector<double> Ramp()
    {
        std::vector<double> values;
        for (int i = 0; i <= 10; ++i)
            values.push_back(i);
        return values;
    }
    // Eleven values, as many as Ramp() gives, so each row has both a time and a signal. They run
    // through both signs, for instance 0 in the first row and about -0.35 at i = 5, and are the
    // same in each run of the tests.
    static std::vector<double> Wave()
    {
        std::vector<double> values;
        for (int i = 0; i <= 10; ++i)
            values.push_back(std::sin(i * 0.7));
        return values;
    }
    static GColumn* Column(GDataSet* run, const std::wstring& name, const std::wstring& units,
                           const std::vector<double>& values)
    {
        GColumn* column = run->CreateColumn(name);
        // The units are part of the label that the dialogs list and match by: "Time" with "s"
        // becomes "Time (s)". Two columns count as the same base only if name and units both
        // agree.
        column->SetUnits(units);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // A graph made as the user inserts one: its source and default columns.
    template <class Graph> Graph* Insert(const GRealRect& bounds)
    {
        GPage* page = Brain().GetCurrentPage();
        auto* graph = new Graph(page);
        // The graph is put on the page before it gets its bounds and its message, so both reach an
        // object that already belongs to the page.
        EXPECT_TRUE(page->InsertObject(graph, 0, false));
        graph->SetXBounds(bounds);
        graph->Message(258, nullptr);
        // Messages are queued, not handled at once. Delivering them here lets the graph settle
        // before a test reads its record or its analysed columns.
        GMessenger::DeliverAllPendingMessages();
        return graph;
    }
    // The FFT dialog on the record; the action works it. A dialog still
    // open afterwards is cancelled (stayedOpen tells).
    bool RunFFT(FFTRecord* record, const std::function<void(CWinGraphFFTOptionsDlg*)>& action,
                bool* stayedOpen = nullptr)
    {
        // The checks of a test run inside the callback. If no dialog came up they would all be
        // skipped without a failure, so this flag is what proves that they ran.
        bool shown = false;
        // The callback must be set before the dialog is started, since the call that starts it
        // returns only once the dialog has closed.
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* dialog = dynamic_cast<CWinGraphFFTOptionsDlg*>(modal);
                // On a dialog of another class this leaves the callback only, before shown is set.
                // The check after the call then fails too.
                ASSERT_NE(dialog, nullptr);
                shown = true;
                action(dialog);
                // Visibility is read before the cancel below, which would hide the dialog in any
                // case. It tells an OK that was refused, where the dialog is still open, from one
                // that closed it.
                if (stayedOpen)
                    *stayedOpen = dialog->isVisible();
                // A refused OK leaves the modal call waiting. Cancelling ends it, so a test of a
                // refusal gets false back instead of hanging.
                if (dialog->isVisible())
                    Click(dialog, CWinSmartDialog::kIDCancel);
            });
        const bool accepted = GDialogs::DoGraphFFTOptionsDlg(record);
        EXPECT_TRUE(shown);
        return accepted;
    }
    // The same for the histogram sheet.
    bool RunHistogram(HistogramRecord* record,
                      const std::function<void(CWinGraphHistogramOptionsMultiDlg*)>& action,
                      bool* stayedOpen = nullptr)
    {
        // Works as in RunFFT: the flag proves that the action ran, and the callback is set before
        // the call that waits for the sheet.
        bool shown = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinGraphHistogramOptionsMultiDlg*>(modal);
                ASSERT_NE(sheet, nullptr);
                shown = true;
                action(sheet);
                if (stayedOpen)
                    *stayedOpen = sheet->isVisible();
                // Button 2 closes the sheet without accepting it, and button 1, which the tests
                // click, is the one that accepts. An action that clicks neither therefore makes
                // RunHistogram return false.
                if (sheet->isVisible())
                    sheet->GetButton(2)->click();
            });
        const bool accepted = GDialogs::DoGraphHistogramOptionsDlg(record);
        EXPECT_TRUE(shown);
        return accepted;
    }
    // The page's options command on the selected graphs.
    void EditSelected(const std::vector<GUIObject*>& graphs, int message,
                      const std::function<void(QWidget*)>& action)
    {
        GPage* page = Brain().GetCurrentPage();
        // The command works on the selection, so each graph to be edited is selected first. With
        // two graphs the dialog has to show one merged state, which the tests on differing graphs
        // rely on.
        for (GUIObject* graph : graphs)
            graph->SetSelected(true);
        bool shown = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                shown = true;
                action(modal);
                if (modal->isVisible())
                    modal->close();
            });
        // The dialog opens and closes within this call. Accepted settings are already in the
        // graphs when it returns, so the tests read the results from the graphs and there is no
        // accepted value to hand back.
        page->Message(message, nullptr);
        EXPECT_TRUE(shown);
    }
    // The label is the same for mTime1 and mTime2, so it stands for the base column of both runs.
    std::wstring TimeLabel() const { return mTime1->GetNameWithUnits(); }

    // As a member with an initialiser this exists before the constructor's body runs, so before
    // any data set or graph is made, and it is destroyed only after the destructor's body has
    // finished.
    ScopedUserInterface mUserInterface{true};
    GDataWorld* mWorld = nullptr;
    GDataSet* mRun1 = nullptr;
    GDataSet* mRun2 = nullptr;
    GDataSet* mOther = nullptr;
    GColumn* mTime1 = nullptr;
    GColumn* mSignal1 = nullptr;
    GColumn* mTime2 = nullptr;
    GColumn* mSignal2 = nullptr;
    GColumn* mClock = nullptr;
    GColumn* mPressure = nullptr;
    GUIGraphFFT* mFFT = nullptr;
    GUIGraphHistogram* mHistogram = nullptr;
};
} // namespace

// --- The FFT dialog ---

TEST_F(BinGraphOptions, TheFFTGraphsRecordIsWhatTheDialogShows)
{
    FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
    // The rest of the test compares with this label, so another default base column stops it here
    // with a clear cause.
    ASSERT_EQ(record.baseColumnName, TimeLabel());
    // Only the copy is changed, not the graph. The values include 7.5 and 12.25 to show that
    // fractions appear in full, while 2 and -3 show that whole numbers get no decimals.
    record.selectedRegion = true;
    record.selectedRegionFrom = 2;
    record.selectedRegionTo = 7.5;
    record.showLegend = true;
    record.showPeakFrequency = true;
    // Mode 2 is manual scaling, which is why the amplitude edits are expected to be enabled and to
    // hold the two limits set next.
    record.yScaleMode = 2;
    record.yMin = -3;
    record.yMax = 12.25;
    // False is expected because the action clicks nothing, so RunFFT cancels the dialog.
    EXPECT_FALSE(RunFFT(&record,
                        [&](CWinGraphFFTOptionsDlg* dialog)
                        {
                            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("FFT Graph Options"));
                            EXPECT_EQ(Item<QPushButton>(dialog, FFTLogic::kHelpID)->text(),
                                      QStringLiteral("Hel&p"));
                            EXPECT_EQ(Text(dialog, FFTLogic::kRestrictMinID), QStringLiteral("2"));
                            EXPECT_EQ(Text(dialog, FFTLogic::kRestrictMaxID), QStringLiteral("7.5"));
                            EXPECT_TRUE(Enabled(dialog, FFTLogic::kRestrictMinID));
                            EXPECT_EQ(Text(dialog, FFTLogic::kAmplitudeBottomID), QStringLiteral("-3"));
                            EXPECT_EQ(Text(dialog, FFTLogic::kAmplitudeTopID), QStringLiteral("12.25"));
                            EXPECT_TRUE(Enabled(dialog, FFTLogic::kAmplitudeTopID));
                            EXPECT_TRUE(Item<QCheckBox>(dialog, FFTLogic::kPeakFrequencyID)->isChecked());
                            // The base labels are the regular data sets' columns.
                            const std::vector<std::wstring> labels{L"Time (s)", L"Signal (V)", L"Clock (s)",
                                                                   L"Pressure (kPa)"};
                            // Six columns give four labels, since the time and signal of the two
                            // runs share theirs. The comparison is exact, so order counts and a
                            // column of an FFT graph's own data set would make it fail.
                            EXPECT_EQ(dialog->GetLogic().GetBaseLabels(), labels);
                            auto* base = Item<QComboBox>(dialog, FFTLogic::kBaseColumnID);
                            EXPECT_EQ(base->currentText().toStdWString(), TimeLabel());
                            // The time label is in two runs: only they are offered.
                            auto* list = Item<CWinDBListBox>(dialog, FFTLogic::kDataColumnsID);
                            // The third data set has a clock but no "Time (s)", so it must be
                            // absent from the list.
                            EXPECT_EQ(list->GetDataSetIDs(), (Ids{mRun1->GetID(), mRun2->GetID()}));
                            EXPECT_EQ(list->GetTickedIDs(), mFFT->GetAnalysedColumnIDs());
                            // The grid's colour lists are the short list of greys.
                            EXPECT_EQ(Item<QComboBox>(dialog, FFTLogic::kMajorColorComboID)->count(), 6);
                            EXPECT_GT(Item<QComboBox>(dialog, FFTLogic::kTitleColorComboID)->count(), 6);
                        }));
}

TEST_F(BinGraphOptions, UncheckingTheLegendDisablesThePeakFrequencyAtOnce)
{
    FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
    record.showLegend = true;
    // Both states are checked while the dialog is still open, so the box has to follow the legend
    // on the click itself and not on OK. The dialog is cancelled in the end and its result does
    // not matter.
    RunFFT(&record,
           [&](CWinGraphFFTOptionsDlg* dialog)
           {
               EXPECT_TRUE(Enabled(dialog, FFTLogic::kPeakFrequencyID));
               Click(dialog, FFTLogic::kLegendID);
               EXPECT_FALSE(Enabled(dialog, FFTLogic::kPeakFrequencyID));
               Click(dialog, FFTLogic::kLegendID);
               EXPECT_TRUE(Enabled(dialog, FFTLogic::kPeakFrequencyID));
           });
}

TEST_F(BinGraphOptions, AnEmptyBaseLabelAsksAndYesSkipsTheLimitChecks)
{
    for (bool yes : {true, false})
    {
        SCOPED_TRACE(yes ? "Yes" : "No");
        FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
        // Equal manual limits, which the limit checks refuse.
        record.xScaleMode = 2;
        // 4 and 4 are a trap: if the limit checks still ran after Yes, their message would show up
        // in the log and the list of texts below would no longer match.
        record.xMin = record.xMax = 4;
        // The log stands in for the message boxes and gives the scripted answer. It also collects
        // the texts and counts the questions, so nothing waits for a person.
        ScopedMessageBoxLog boxes({yes});
        bool stayedOpen = false;
        const bool accepted = RunFFT(
            &record,
            [&](CWinGraphFFTOptionsDlg* dialog)
            {
                // A base entry without text, chosen.
                GDialogs::OSSetUnicodeComboContents(dialog, FFTLogic::kBaseColumnID, {L""}, L"", 0, true);
                Click(dialog, CWinSmartDialog::kIDOK);
                // Focus is worth checking only after No, when the dialog is still open and should
                // point at the field to correct. After Yes it has closed.
                if (dialog->isVisible())
                {
                    EXPECT_TRUE(Focused(dialog, FFTLogic::kBaseColumnID));
                }
            },
            &stayedOpen);
        EXPECT_EQ(accepted, yes);
        EXPECT_EQ(stayedOpen, !yes);
        // Questions only: after Yes the one data column has no base column
        // of its own to be transformed over, which is asked too.
        const std::vector<std::wstring> asked =
            yes ? std::vector<std::wstring>{Str(L"ZUZI_FFT_NO_BASE_CHOSEN"), Str(L"ZUZI_SAME_BASETRACENAMES")}
                : std::vector<std::wstring>{Str(L"ZUZI_FFT_NO_BASE_CHOSEN")};
        // The comparison covers order as well as content: the missing base is asked about before
        // the data column without one.
        EXPECT_EQ(boxes.Texts(), asked);
        // As many questions as texts means that each box was a question and none a plain refusal.
        EXPECT_EQ(boxes.Questions(), asked.size());
    }
}

TEST_F(BinGraphOptions, TheRestrictedRangeMustHoldRowsOfTheBaseColumn)
{
    // A null message stands for a range that is accepted, and the focus is then not looked at.
    // Otherwise focus names the edit that must have the cursor after the refusal.
    struct Case
    {
        const char* name;
        QString from;
        QString to;
        const wchar_t* message;
        int focus;
    };
    // Both limits must be numbers and the first must be below the second. 5 to 2 and 4 to 4 fail
    // the order and send the focus to the minimum. An empty maximum and a minimum of "x" each get
    // the message and the focus of their own edit. 2 to 50 passes although the data ends at 10.
    const Case cases[] = {
        {"5 to 2", QStringLiteral("5"), QStringLiteral("2"), L"ZUZI_BAD_SELECTED_REGION_FROM_TO",
         FFTLogic::kRestrictMinID},
        {"from equals to", QStringLiteral("4"), QStringLiteral("4"), L"ZUZI_BAD_SELECTED_REGION_FROM_TO",
         FFTLogic::kRestrictMinID},
        {"empty maximum", QStringLiteral("2"), QString(), L"ZUZI_BAD_SELECTED_REGION_TO",
         FFTLogic::kRestrictMaxID},
        {"no minimum", QStringLiteral("x"), QStringLiteral("5"), L"ZUZI_BAD_SELECTED_REGION_FROM",
         FFTLogic::kRestrictMinID},
        {"beyond the data", QStringLiteral("20"), QStringLiteral("30"), nullptr, 0},
        {"2 to 5", QStringLiteral("2"), QStringLiteral("5"), nullptr, 0},
        {"to beyond the data", QStringLiteral("2"), QStringLiteral("50"), nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
        ScopedMessageBoxLog boxes;
        bool stayedOpen = false;
        const bool accepted = RunFFT(
            &record,
            [&](CWinGraphFFTOptionsDlg* dialog)
            {
                // The record starts unrestricted, so the edits are off until the box is clicked.
                // This also proves that the single click below turns the restriction on and not
                // off.
                EXPECT_FALSE(Enabled(dialog, FFTLogic::kRestrictMaxID));
                Click(dialog, FFTLogic::kRestrictID);
                EXPECT_TRUE(Enabled(dialog, FFTLogic::kRestrictMaxID));
                Type(dialog, FFTLogic::kRestrictMinID, c.from);
                Type(dialog, FFTLogic::kRestrictMaxID, c.to);
                Click(dialog, CWinSmartDialog::kIDOK);
                if (c.message)
                {
                    EXPECT_TRUE(Focused(dialog, c.focus));
                }
            },
            &stayedOpen);
        EXPECT_EQ(accepted, c.message == nullptr);
        EXPECT_EQ(stayedOpen, c.message != nullptr);
        if (c.message)
        {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts().front(), Str(c.message));
        }
        else
        {
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_TRUE(record.selectedRegion);
            EXPECT_EQ(record.selectedRegionFrom, c.from.toDouble());
        }
    }
}

// The limit edits of an unrestricted range are off and empty: they leave
// the graph's limits as they were.
TEST_F(BinGraphOptions, AnUnrestrictedRangeKeepsItsLimits)
{
    FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
    ASSERT_FALSE(record.selectedRegion);
    // 1 and 6 differ from 0 on purpose. Reading the empty edits as numbers on OK would put zeros
    // in their place, and the checks after the dialog would catch that.
    record.selectedRegionFrom = 1;
    record.selectedRegionTo = 6;
    EXPECT_TRUE(RunFFT(&record,
                       [&](CWinGraphFFTOptionsDlg* dialog)
                       {
                           EXPECT_EQ(Text(dialog, FFTLogic::kRestrictMinID), QString());
                           Click(dialog, CWinSmartDialog::kIDOK);
                       }));
    EXPECT_FALSE(record.selectedRegion);
    EXPECT_EQ(record.selectedRegionFrom, 1);
    EXPECT_EQ(record.selectedRegionTo, 6);
}

// A data set without the base column has no rows to restrict: its column is
// passed over there, and the last check asks about it.
TEST_F(BinGraphOptions, ARestrictedDataColumnWithoutABaseColumnIsAskedAbout)
{
    // The clock is only in the third data set and the one data column is from Run 1, so that
    // column has no base. The range of 5 to 2 would be refused if it were checked. A single text
    // in the log, the question about the base, shows that the range check was passed over.
    FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
    record.baseColumnName = mClock->GetNameWithUnits();
    record.columnIDs = {mSignal1->GetID()};
    record.selectedRegion = true;
    record.selectedRegionFrom = 5;
    record.selectedRegionTo = 2;
    ScopedMessageBoxLog boxes({true});
    EXPECT_TRUE(
        RunFFT(&record, [&](CWinGraphFFTOptionsDlg* dialog) { Click(dialog, CWinSmartDialog::kIDOK); }));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_SAME_BASETRACENAMES"));
}

TEST_F(BinGraphOptions, TheBaseColumnAsTheOnlyDataColumnIsAskedAbout)
{
    for (bool yes : {true, false})
    {
        SCOPED_TRACE(yes ? "Yes" : "No");
        FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
        ScopedMessageBoxLog boxes({yes});
        bool stayedOpen = false;
        const bool accepted = RunFFT(
            &record,
            [&](CWinGraphFFTOptionsDlg* dialog)
            {
                // The columns the graph already analyses are unticked first. Ticking the time
                // column of Run 1 then makes the base column the only data column, which is the
                // case the dialog asks about.
                auto* list = Item<CWinDBListBox>(dialog, FFTLogic::kDataColumnsID);
                for (int id : list->GetTickedIDs())
                    list->ToggleTick(id);
                list->ToggleTick(mTime1->GetID());
                Click(dialog, CWinSmartDialog::kIDOK);
                if (dialog->isVisible())
                {
                    EXPECT_TRUE(Focused(dialog, FFTLogic::kDataColumnsID));
                }
            },
            &stayedOpen);
        EXPECT_EQ(accepted, yes);
        EXPECT_EQ(stayedOpen, !yes);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_SAME_BASETRACENAMES"));
        if (yes)
        {
            // Yes is taken at its word: the record gets the time column as its data column,
            // although it is also the base.
            EXPECT_EQ(record.columnIDs, Ids{mTime1->GetID()});
        }
    }
}

TEST_F(BinGraphOptions, TheAmplitudeAxisLimitsAreCheckedAgainstItsScalingAndLog)
{
    // As in the table for the restricted range, a null message means that the dialog accepts the
    // limits. Scaling is the index in the scaling list, where 1 is autoscale from 0 and 2 is
    // manual.
    struct Case
    {
        const char* name;
        int scaling;
        QString bottom;
        QString top;
        const wchar_t* message;
        int focus;
    };
    // With the log box on, a scale from 0 is refused when both limits are given, but passes when
    // the top is empty. Manual limits must be above 0, and the focus goes to the one that is not.
    // A top of -1 is also below the bottom of 1, yet the log message is the one shown. 5 and 5 are
    // positive, so they get the ordinary message for equal limits.
    const Case cases[] = {
        {"autoscale from 0, both limits", 1, QStringLiteral("1"), QStringLiteral("10"),
         L"ZUZI_BAD_LOG_AUTOSCALE", FFTLogic::kAmplitudeScalingID},
        {"autoscale from 0, no top", 1, QStringLiteral("1"), QString(), nullptr, 0},
        {"manual, bottom 0", 2, QStringLiteral("0"), QStringLiteral("10"), L"ZUZI_BAD_LOGAXISMINMAX",
         FFTLogic::kAmplitudeBottomID},
        {"manual, top -1", 2, QStringLiteral("1"), QStringLiteral("-1"), L"ZUZI_BAD_LOGAXISMINMAX",
         FFTLogic::kAmplitudeTopID},
        {"manual, equal", 2, QStringLiteral("5"), QStringLiteral("5"), L"ZUZI_BAD_AXISMINMAX",
         FFTLogic::kAmplitudeBottomID},
        {"manual, positive", 2, QStringLiteral("0.5"), QStringLiteral("50"), nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
        ScopedMessageBoxLog boxes;
        bool stayedOpen = false;
        const bool accepted = RunFFT(
            &record,
            [&](CWinGraphFFTOptionsDlg* dialog)
            {
                // The log box comes before the limits. Clicking a log box can replace the texts of
                // its limit edits, as the frequency axis shows in the next test, so limits typed
                // earlier could be lost.
                Click(dialog, FFTLogic::kAmplitudeLogID);
                Choose(dialog, FFTLogic::kAmplitudeScalingID, c.scaling);
                Type(dialog, FFTLogic::kAmplitudeBottomID, c.bottom);
                Type(dialog, FFTLogic::kAmplitudeTopID, c.top);
                Click(dialog, CWinSmartDialog::kIDOK);
                if (c.message)
                {
                    EXPECT_TRUE(Focused(dialog, c.focus));
                }
            },
            &stayedOpen);
        EXPECT_EQ(accepted, c.message == nullptr);
        EXPECT_EQ(stayedOpen, c.message != nullptr);
        if (c.message)
        {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts().front(), Str(c.message));
        }
        else
            EXPECT_TRUE(record.yLog && record.applyYLog);
    }
}

TEST_F(BinGraphOptions, ALogBoxShowsTheLimitsKeptForItsNewState)
{
    // The dialog keeps one pair of limits for the linear state and one for the log state. The
    // linear pair starts as 2 and 30 and becomes 3 and 30 by typing. The first click shows the log
    // pair, and the second brings 3 and 30 back.
    FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
    record.xScaleMode = 2;
    record.xMin = 2;
    record.xMax = 30;
    EXPECT_TRUE(RunFFT(&record,
                       [&](CWinGraphFFTOptionsDlg* dialog)
                       {
                           // Typed before the box is clicked, so the test also covers a value that
                           // is only in the edit. The click has to store it for the linear state
                           // before it shows the log limits.
                           Type(dialog, FFTLogic::kFrequencyLeftID, QStringLiteral("3"));
                           Click(dialog, FFTLogic::kFrequencyLogID);
                           EXPECT_EQ(Text(dialog, FFTLogic::kFrequencyLeftID), QStringLiteral("1"));
                           EXPECT_EQ(Text(dialog, FFTLogic::kFrequencyRightID), QStringLiteral("1000000"));
                           Click(dialog, FFTLogic::kFrequencyLogID);
                           EXPECT_EQ(Text(dialog, FFTLogic::kFrequencyLeftID), QStringLiteral("3"))
                               << "the value typed before";
                           EXPECT_EQ(Text(dialog, FFTLogic::kFrequencyRightID), QStringLiteral("30"));
                           Click(dialog, CWinSmartDialog::kIDOK);
                       }));
    // Two clicks end in the linear state, so the record must hold the linear pair. The log limits
    // that were on show in between must not end up in it.
    EXPECT_FALSE(record.xLog);
    EXPECT_EQ(record.xMin, 3);
    EXPECT_EQ(record.xMax, 30);
}

TEST_F(BinGraphOptions, AnotherBaseLabelRefillsTheDataListWithoutFFTDataSets)
{
    FFTRecord record = mFFT->GetSGUIGraphFFTOptions();
    // Taken before the dialog opens, as the ticks that must survive the change of the base label.
    const Ids analysed = mFFT->GetAnalysedColumnIDs();
    RunFFT(&record,
           [&](CWinGraphFFTOptionsDlg* dialog)
           {
               auto* base = Item<QComboBox>(dialog, FFTLogic::kBaseColumnID);
               auto* list = Item<CWinDBListBox>(dialog, FFTLogic::kDataColumnsID);
               // The entry is found by its text and not by a fixed index, so the test does not
               // depend on the order of the labels. Choose() also sends activated, as a user's
               // choice would.
               Choose(dialog, FFTLogic::kBaseColumnID,
                      base->findText(QString::fromStdWString(mClock->GetNameWithUnits())));
               // The clock is in one data set only: every data set but the
               // FFT graphs' own is offered.
               Ids offered = list->GetDataSetIDs();
               for (int id : offered)
               {
                   // GetFFT() tells the data sets that belong to FFT graphs from the others. The
                   // fixture's FFT graph is in the document during the whole test, so this
                   // exclusion is really put to use.
                   auto* dataSet = mWorld->GetDataSet(id);
                   ASSERT_NE(dataSet, nullptr);
                   EXPECT_FALSE(dataSet->GetFFT()) << id;
               }
               for (GDataSet* run : {mRun1, mRun2, mOther})
                   EXPECT_NE(std::find(offered.begin(), offered.end(), run->GetID()), offered.end());
               EXPECT_EQ(list->GetTickedIDs(), analysed) << "the columns chosen stay chosen";
               Choose(dialog, FFTLogic::kBaseColumnID, base->findText(QString::fromStdWString(TimeLabel())));
               // Going back to the shared label must narrow the list again to the two runs that
               // have it, so the refill works in both directions.
               EXPECT_EQ(list->GetDataSetIDs(), (Ids{mRun1->GetID(), mRun2->GetID()}));
           });
}

// --- The FFT dialog from the page, on two graphs ---

TEST_F(BinGraphOptions, AnEmptyFrequencyLabelOfDifferingGraphsIsNotAppliedATypedOneIs)
{
    GUIGraphFFT* second = Insert<GUIGraphFFT>(GRealRect(5.5, 1, 9, 4));
    for (bool type : {false, true})
    {
        SCOPED_TRACE(type ? "typed" : "untouched");
        // The labels are set anew in each round so that both start from graphs that differ. Both
        // pairs deduce to the same type, since the literals decay to const wchar_t*, and the
        // braced list needs that.
        for (auto [graph, label] : {std::pair{mFFT, L"Hertz"}, std::pair{second, L"Frequency"}})
        {
            FFTRecord r = graph->GetSGUIGraphFFTOptions();
            r.xLabel = label;
            // A graph takes from a record only what is flagged to be applied, so the label is set
            // together with its flag. The same flags let the dialog leave a differing setting
            // alone.
            r.applyXLabel = true;
            graph->SetSGUIGraphFFTOptions(r);
        }
        EditSelected({mFFT, second}, 205,
                     [&](QWidget* modal)
                     {
                         ASSERT_NE(dynamic_cast<CWinGraphFFTOptionsDlg*>(modal), nullptr);
                         // Two labels that differ cannot be shown as one, so the edit is empty.
                         // Here empty means undecided and not a label without text.
                         EXPECT_EQ(Text(modal, FFTLogic::kFrequencyLabelID), QString());
                         if (type)
                             Type(modal, FFTLogic::kFrequencyLabelID, QStringLiteral("Hz"));
                         Click(modal, CWinSmartDialog::kIDOK);
                         EXPECT_FALSE(modal->isVisible());
                     });
        // Untouched, the graphs keep "Hertz" and "Frequency". Once "Hz" is typed, both get it.
        EXPECT_EQ(mFFT->GetSGUIGraphFFTOptions().xLabel, type ? L"Hz" : L"Hertz");
        EXPECT_EQ(second->GetSGUIGraphFFTOptions().xLabel, type ? L"Hz" : L"Frequency");
    }
}

// An undecided box shows unchecked; OK without a click leaves each graph's
// own setting, a click decides it for both.
TEST_F(BinGraphOptions, AnUndecidedSwitchOfTheFFTDialogStaysUntilClicked)
{
    GUIGraphFFT* second = Insert<GUIGraphFFT>(GRealRect(5.5, 1, 9, 4));
    for (bool click : {false, true})
    {
        SCOPED_TRACE(click ? "clicked" : "untouched");
        // The two graphs are set to opposite states in each round, which makes both boxes
        // undecided when the dialog opens.
        mFFT->SetShowPeakFrequency(true);
        second->SetShowPeakFrequency(false);
        for (auto [graph, legend] : {std::pair{mFFT, true}, std::pair{second, false}})
        {
            FFTRecord r = graph->GetSGUIGraphFFTOptions();
            r.showLegend = legend;
            r.applyShowLegend = true;
            graph->SetSGUIGraphFFTOptions(r);
        }
        EditSelected({mFFT, second}, 205,
                     [&](QWidget* modal)
                     {
                         EXPECT_FALSE(Item<QCheckBox>(modal, FFTLogic::kPeakFrequencyID)->isChecked());
                         EXPECT_FALSE(Item<QCheckBox>(modal, FFTLogic::kLegendID)->isChecked());
                         if (click)
                         {
                             // The legend is clicked first because an unchecked legend disables
                             // the peak frequency box. In the other order the click on that box
                             // would have no effect.
                             Click(modal, FFTLogic::kLegendID);
                             Click(modal, FFTLogic::kPeakFrequencyID);
                         }
                         Click(modal, CWinSmartDialog::kIDOK);
                     });
        EXPECT_TRUE(mFFT->GetShowPeakFrequency());
        // The first graph is on in both rounds, so only the second can show the difference: it
        // stays off when nothing is clicked and follows the first when the boxes are.
        EXPECT_EQ(second->GetShowPeakFrequency(), click);
        EXPECT_TRUE(mFFT->GetSGUIGraphFFTOptions().showLegend);
        EXPECT_EQ(second->GetSGUIGraphFFTOptions().showLegend, click);
    }
}

// --- The histogram sheet ---

TEST_F(BinGraphOptions, ABinSizeMustBeAPositiveNumber)
{
    // The message is the same for each refused size, so the table needs only the text and whether
    // it passes. 0 is refused along with -1, so the limit itself is not allowed.
    struct Case
    {
        QString size;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("0"), false}, {QStringLiteral("-1"), false}, {QStringLiteral("0.5"), true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size.toStdString());
        HistogramRecord record = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
        ScopedMessageBoxLog boxes;
        bool stayedOpen = false;
        const bool accepted = RunHistogram(
            &record,
            [&](CWinGraphHistogramOptionsMultiDlg* sheet)
            {
                sheet->SetActivePage(1);
                Type(sheet->GetBinPage(), BinPanel::kBinSizeID, c.size);
                sheet->GetButton(1)->click();
            },
            &stayedOpen);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (c.accepted)
        {
            EXPECT_TRUE(boxes.Texts().empty());
            // 0.5 is the only size in the table that is accepted, so the value can stand here as a
            // literal.
            EXPECT_EQ(record.binSize, 0.5);
        }
        else
        {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_BIN_SIZE_MUST_BE_POSITIVE"));
        }
    }
}

TEST_F(BinGraphOptions, EqualManualFrequencyLimitsAreRefused)
{
    HistogramRecord record = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
    ScopedMessageBoxLog boxes;
    bool stayedOpen = false;
    EXPECT_FALSE(RunHistogram(
        &record,
        [&](CWinGraphHistogramOptionsMultiDlg* sheet)
        {
            sheet->SetActivePage(1);
            QWidget* page = sheet->GetBinPage();
            // Manual scaling must be chosen first, since it is what makes the limit edits count.
            // The check after it makes sure that the limits are typed into edits that are on.
            Choose(page, BinPanel::kFrequencyScalingID, 2);
            EXPECT_TRUE(Enabled(page, BinPanel::kFrequencyTopID));
            Type(page, BinPanel::kFrequencyTopID, QStringLiteral("10"));
            Type(page, BinPanel::kFrequencyBottomID, QStringLiteral("10"));
            sheet->GetButton(1)->click();
        },
        &stayedOpen));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // The message is the one the FFT dialog gives for equal manual limits on its amplitude axis.
    EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_BAD_AXISMINMAX"));
}

TEST_F(BinGraphOptions, NoColumnAsksAndYesClosesWithNoColumns)
{
    for (bool yes : {true, false})
    {
        SCOPED_TRACE(yes ? "Yes" : "No");
        HistogramRecord record = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
        // The histogram must start with a column. Otherwise the unticking below would do nothing
        // and the test would not show that the columns were removed.
        ASSERT_FALSE(record.columnIDs.empty());
        ScopedMessageBoxLog boxes({yes});
        bool stayedOpen = false;
        const bool accepted = RunHistogram(
            &record,
            [&](CWinGraphHistogramOptionsMultiDlg* sheet)
            {
                sheet->SetActivePage(1);
                auto* list = Item<CWinDBListBox>(sheet->GetBinPage(), BinPanel::kColumnsID);
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->GetTickedIDs(), record.columnIDs);
                // Toggling each ticked column leaves none ticked, which is the state the sheet
                // asks about on OK.
                for (int id : list->GetTickedIDs())
                    list->ToggleTick(id);
                sheet->GetButton(1)->click();
            },
            &stayedOpen);
        EXPECT_EQ(accepted, yes);
        EXPECT_EQ(stayedOpen, !yes);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_NO_HISTOGRAM_COLUMN"));
        if (yes)
        {
            // The flag matters as much as the empty list: it marks "no columns" as a choice to be
            // applied. Without it an empty list could not be told from columns left undecided.
            EXPECT_TRUE(record.columnIDs.empty() && record.applyColumns);
        }
    }
}

// A count typed with a fraction is truncated; a text that gives no whole
// number leaves the limit undecided, so it is not applied.
TEST_F(BinGraphOptions, TypedFrequencyLimitsAreWholeNumbersOrUndecided)
{
    // known tells whether the text decides the limit, and so what the apply flag must be. For
    // texts that do not, value is the limit the record held before.
    struct Case
    {
        QString bottom;
        bool known;
        int value;
    };
    // The fraction is dropped towards zero, so -2.7 gives -2 and not -3. 1e20 is a valid number
    // but far too large for an int, so it counts as undecided, like "abc" and an empty text, and
    // is not cut to some other value.
    const Case cases[] = {
        {QStringLiteral("2.7"), true, 2},
        {QStringLiteral("-2.7"), true, -2},
        {QStringLiteral("abc"), false, 0},
        {QStringLiteral("1e20"), false, 0},
        {QString(), false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bottom.toStdString());
        HistogramRecord record = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
        // A known starting value for the rows that must leave the limit alone: the 0 expected
        // there is this one, unchanged.
        record.yMin = 0;
        RunHistogram(&record,
                     [&](CWinGraphHistogramOptionsMultiDlg* sheet)
                     {
                         sheet->SetActivePage(1);
                         QWidget* page = sheet->GetBinPage();
                         Choose(page, BinPanel::kFrequencyScalingID, 2);
                         Type(page, BinPanel::kFrequencyBottomID, c.bottom);
                         // 40 is above each bottom in the table, so the check for equal limits
                         // cannot get in the way. Finding it in the record also shows that the
                         // sheet was accepted in the undecided rows.
                         Type(page, BinPanel::kFrequencyTopID, QStringLiteral("40"));
                         sheet->GetButton(1)->click();
                     });
        EXPECT_EQ(record.applyYMin, c.known);
        EXPECT_EQ(record.yMin, c.value);
        EXPECT_EQ(record.yMax, 40);
    }
}

TEST_F(BinGraphOptions, AnEmptyBinSizeOfDifferingHistogramsIsNeitherCheckedNorApplied)
{
    GUIGraphHistogram* second = Insert<GUIGraphHistogram>(GRealRect(5.5, 4.5, 9, 7.5));
    // Sizes of 0.5 and 2 are both valid but differ, so the sheet has no common size to show.
    for (auto [graph, size] : {std::pair{mHistogram, 0.5}, std::pair{second, 2.0}})
    {
        HistogramRecord r = graph->GetSGUIGraphHistogramMultiDlgOptions();
        r.binSize = size;
        r.applyBinSize = true;
        graph->SetSGUIGraphHistogramMultiDlgOptions(r, false);
    }
    ScopedMessageBoxLog boxes;
    EditSelected({mHistogram, second}, 204,
                 [&](QWidget* modal)
                 {
                     auto* sheet = dynamic_cast<CWinGraphHistogramOptionsMultiDlg*>(modal);
                     ASSERT_NE(sheet, nullptr);
                     sheet->SetActivePage(1);
                     // In a sheet for one histogram a size that is not positive is refused. Here
                     // the empty edit means that the sizes differ, so OK must let it pass.
                     EXPECT_EQ(Text(sheet->GetBinPage(), BinPanel::kBinSizeID), QString());
                     // Something else is changed on the same page, to show that OK does apply what
                     // was typed there while it leaves the bin sizes alone.
                     Type(sheet->GetBinPage(), BinPanel::kBinLabelID, QStringLiteral("Bins"));
                     sheet->GetButton(1)->click();
                     EXPECT_FALSE(sheet->isVisible());
                 });
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(mHistogram->GetSGUIGraphHistogramMultiDlgOptions().binSize, 0.5);
    EXPECT_EQ(second->GetSGUIGraphHistogramMultiDlgOptions().binSize, 2.0);
    EXPECT_EQ(second->GetSGUIGraphHistogramMultiDlgOptions().xLabel, L"Bins");
}

TEST_F(BinGraphOptions, TheNextHistogramSheetOpensOnThePageLastAcceptedAndTheCartesianKeepsItsOwn)
{
    HistogramRecord record = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
    // Cancel remembers nothing.
    RunHistogram(&record, [](CWinGraphHistogramOptionsMultiDlg* sheet) { sheet->SetActivePage(1); });
    RunHistogram(&record,
                 [](CWinGraphHistogramOptionsMultiDlg* sheet)
                 {
                     // Page 0 although the cancelled sheet before was left on page 1, so showing a
                     // page is not enough for it to be remembered. This sheet is then accepted on
                     // page 1, and the next one must open there.
                     EXPECT_EQ(GDialogs::OSGetActivePageIndex(sheet), 0);
                     sheet->SetActivePage(1);
                     sheet->GetButton(1)->click();
                 });
    RunHistogram(&record, [](CWinGraphHistogramOptionsMultiDlg* sheet)
                 { EXPECT_EQ(GDialogs::OSGetActivePageIndex(sheet), 1); });
    // The remembered page is kept for each kind of sheet. The cartesian sheet has not been
    // accepted here, so its entry must still be 0.
    EXPECT_EQ(GRememberedSheetPage::Get(GRememberedSheetPage::Kind::GraphCartesian), 0);
}

// The tick style lists send nothing: the page reads them when it is left.
TEST_F(BinGraphOptions, TheTickStylesAreReadWhenTheGraphPageIsLeft)
{
    HistogramRecord record = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
    // With the flag off the style is undecided, and the list shows that as no entry at all, index
    // -1, whatever number the style field holds.
    record.applyMajorTickStyle = false;
    record.majorTickStyle = 0;
    RunHistogram(&record,
                 [&](CWinGraphHistogramOptionsMultiDlg* sheet)
                 {
                     QWidget* page = sheet->GetGraphPage();
                     auto* style = Item<QComboBox>(page, HistogramPanel::kMajorStyleID);
                     ASSERT_NE(style, nullptr);
                     EXPECT_EQ(style->currentIndex(), -1);
                     EXPECT_EQ(Item<QComboBox>(page, HistogramPanel::kMinorColorComboID)->count(), 6);
                     // Set directly and not through Choose(), so no activated signal is sent. That
                     // fits these lists, whose choice has to be picked up without any notice from
                     // them.
                     style->setCurrentIndex(2);
                     EXPECT_FALSE(record.applyMajorTickStyle);
                     sheet->SetActivePage(1);
                     // The sheet works on the caller's record itself, so the change can be seen as
                     // soon as the page is left, before any OK.
                     EXPECT_TRUE(record.applyMajorTickStyle);
                     EXPECT_EQ(record.majorTickStyle, 2);
                 });
}

// Help opens the FFT dialog's page, and the page of the sheet's page shown.
TEST_F(BinGraphOptions, HelpOpensThePageOfTheDialogOrOfThePageShown)
{
    std::vector<std::wstring> opened;
    // While this object lives, the call that opens an address only notes it down. No browser is
    // started, and the test can see what would have opened.
    ScopedDialogDouble<void, const std::wstring&> opener{
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); }};
    // The program's viewer shows a page it can; the desktop's opener the
    // others.
    auto lastShown = [&]
    {
        // There may be no viewer yet, or one that is hidden, and both count as no page shown. An
        // address passed to the opener takes precedence over the viewer's page.
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        const std::wstring shown = viewer && viewer->isVisible() ? viewer->GetPagePath() : std::wstring();
        return opened.empty() ? shown : opened.back();
    };
    auto expectTopic = [&](int topic)
    {
        const std::wstring shown = lastShown();
        // The page is looked for within the path or address, since the same page may be reached
        // through either and the folder before it differs.
        EXPECT_NE(shown.find(GHelp::GetTopicPageName(topic)), std::wstring::npos)
            << GTextUtils::ConvertWideToNarrow(shown);
        // Both traces of the last help page are removed: the noted addresses and the visible
        // viewer. Otherwise the next check could pass on the page from the click before.
        opened.clear();
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->hide();
    };
    FFTRecord fft = mFFT->GetSGUIGraphFFTOptions();
    RunFFT(&fft,
           [&](CWinGraphFFTOptionsDlg* dialog)
           {
               Click(dialog, FFTLogic::kHelpID);
               expectTopic(FFTLogic::kHelpTopic);
           });
    HistogramRecord histogram = mHistogram->GetSGUIGraphHistogramMultiDlgOptions();
    RunHistogram(&histogram,
                 [&](CWinGraphHistogramOptionsMultiDlg* sheet)
                 {
                     // The same help button is used on both pages, so the topic has to follow the
                     // active page: page 0 gives topic 6 and page 1 gives topic 7.
                     for (auto [page, topic] : {std::pair{0, 6}, std::pair{1, 7}})
                     {
                         sheet->SetActivePage(page);
                         ASSERT_NE(sheet->GetButton(CWinSmartDialog::kHelpButtonID), nullptr);
                         sheet->GetButton(CWinSmartDialog::kHelpButtonID)->click();
                         expectTopic(topic);
                     }
                 });
}

// The menus' FFT Graph Options and Histogram Options on the selected graph
// open their dialogs. For a person to look at (fft-options.png and
// histogram-options-*.png beside the build's programs).
TEST_F(BinGraphOptions, ScreenshotOfTheDialogsFromTheMenus)
{
    // Without the variable this is empty and the pictures go to the temporary folder. With it they
    // go one level above the folder it names.
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    auto save = [&](QWidget* window, const QString& file)
    {
        // Layout and painting that are still waiting are done first, so that the picture shows the
        // finished window.
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                      : QDir(bin).filePath("../" + file)));
    };
    // The selection is set on both graphs and not just on one, since the menu items depend on it
    // and the graphs were only just inserted.
    mHistogram->SetSelected(false);
    mFFT->SetSelected(true);
    ASSERT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"FFOp"));
    bool shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            // The class is noted in the flag and not asserted, so a wrong dialog is still
            // cancelled below and the test fails afterwards instead of hanging.
            shown = dynamic_cast<CWinGraphFFTOptionsDlg*>(modal) != nullptr;
            save(modal, QStringLiteral("fft-options.png"));
            Click(modal, CWinSmartDialog::kIDCancel);
        });
    // The command goes through the main frame by its menu code, as a choice from the menu does.
    // The test thus covers the way from the menu to the dialog, which the tests that start the
    // dialogs directly leave out.
    mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"FFOp"), -1);
    EXPECT_TRUE(shown);

    mFFT->SetSelected(false);
    mHistogram->SetSelected(true);
    ASSERT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"HsOp"));
    shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* sheet = dynamic_cast<CWinGraphHistogramOptionsMultiDlg*>(modal);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            EXPECT_EQ(sheet->windowTitle().toStdWString(), Str(L"ZUZI_GRAPH_HISTOGRAM_OPTIONS"));
            // The sheet opens on page 0 because the fixture has reset the remembered page. Taking
            // page 1 first makes each step a real change of page, so both pages are drawn after a
            // switch.
            for (int page : {1, 0})
            {
                sheet->SetActivePage(page);
                save(sheet, page == 1 ? QStringLiteral("histogram-options-bins.png")
                                      : QStringLiteral("histogram-options-graph.png"));
            }
            // The sheet is left without accepting it, so the histogram stays as it was.
            sheet->GetButton(2)->click();
        });
    mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"HsOp"), -1);
    EXPECT_TRUE(shown);
}
