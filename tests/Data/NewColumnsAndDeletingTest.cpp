// New manual and calculated columns, default data sets, columns added by
// name, the style of a new column, and deleting with its checks.
#include "DataCommandsTestSupport.h"

#include "GFunctionModel.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using ManualDialog = ScopedDialogDouble<bool, SColumnOptions*>;
using CalcDialog = ScopedDialogDouble<bool, SCalcColumnMultiDlgOptions*>;

// Drives the world's commands that create, name, style, move and delete columns and data sets, and
// checks both the resulting data and the steps taken on the way. Dialog doubles answer in place of
// the user, so they have to be in scope before the command runs. The brain double records
// messages, undo steps and dialogs in one ordered list, and many tests compare that whole list
// because the order is part of the behaviour. The records pile up, so a test that acts more than
// once clears them in between. The helper here counts one message where its position does not
// matter.
int Count(const std::vector<int>& messages, int message)
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

// --- New manual columns ---

using NewManualColumn = DataCommandsTest;

// The undo step is recorded after the dialog is confirmed but before anything is made, and
// messages 117 and 118 frame the whole command.
TEST_F(NewManualColumn, OKAddsTheColumnBetweenTheSelectionAndItsReturn)
{
    GDataSet* run = AddSet(L"Run 1");
    AddColumn(run, L"Time");
    mBrain.mBrowserSelection.selected = {run->GetID()};
    // The lambda edits the options as a user would before pressing OK, and the command then works
    // with the edited values.
    ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                        Answer<SColumnOptions>(true,
                                               [](SColumnOptions& options)
                                               {
                                                   options.objectOptions.name = L"Speed";
                                                   options.objectOptions.units = L"m/s";
                                               }));
    // Null passes no destinations, so the command has to find one itself. Run 1 is both the
    // selected and the only data set here.
    mWorld->NewManualColumn(nullptr);

    EXPECT_EQ((Events{"117", "dialog", "undo", "85", "b552", "174", "118"}), mBrain.mEvents);
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_NEWMANUALCOLUMNS")}, mBrain.mUndoTitles);
    GColumn* speed = run->GetColumnByName(L"Speed");
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ(L"m/s", speed->GetUnits());
    EXPECT_EQ(std::vector<int>{speed->GetID()}, mBrain.mNewObjectIDs);
    // The selection comes back with the new column selected and its data set open.
    EXPECT_EQ((std::vector<int>{run->GetID(), speed->GetID()}), mBrain.mSelectionBack.selected);
    EXPECT_EQ(std::vector<int>{run->GetID()}, mBrain.mSelectionBack.expanded);
}

TEST_F(NewManualColumn, CancelOnlyRefreshesTheBrowserAndGivesTheSelectionBack)
{
    GDataSet* run = AddSet(L"Run 1");
    mBrain.mBrowserSelection.selected = {run->GetID()};
    ManualDialog dialog(&GDialogs::DoManualColumnDlg, Answer<SColumnOptions>(false));
    mWorld->NewManualColumn(nullptr);

    // Without OK there is no undo step, but 118 still has to follow 117 so that the browser gets
    // its selection back.
    EXPECT_EQ((Events{"117", "dialog", "174", "118"}), mBrain.mEvents);
    EXPECT_TRUE(ColumnNames(run).empty());
    EXPECT_EQ(1, mWorld->GetChildCount());
    EXPECT_EQ(std::vector<int>{run->GetID()}, mBrain.mSelectionBack.selected);
}

// One name has to be free in both data sets. Run 2 could take the plain default name, but Run 1
// already has it, so both get the name ending in 2.
TEST_F(NewManualColumn, TwoDataSetsShareOneFreeNameAndEachGetsItsOwnStyle)
{
    GDataSet* first = AddSet(L"Run 1");
    AddColumn(first, Str(L"ZUZI_COLUMN"), 1);
    GDataSet* second = AddSet(L"Run 2");
    // A column made in a hidden data set has to start hidden too, which the last checks of this
    // test compare.
    second->SetVisible(false);
    // Keeps a copy of what the dialog was offered. It is declared before the dialog because the
    // answer writes to it by reference.
    SColumnOptions offered;
    ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                        Answer<SColumnOptions>(true, [&](SColumnOptions& options) { offered = options; }));
    const std::vector<int> destinations = {first->GetID(), second->GetID()};
    mWorld->NewManualColumn(&destinations);

    const std::wstring name = Str(L"ZUZI_COLUMN") + Str(L"ZUZI_SPACE") + L"2";
    EXPECT_EQ(name, offered.objectOptions.name);
    EXPECT_EQ(Str(L"ZUZI_COLUMN_SHORT_NAME"), offered.objectOptions.shortName);
    EXPECT_FALSE(offered.existingColumns);
    EXPECT_EQ(destinations, offered.destination.dataSetIDs);
    // With two destinations there is no single colour or point style to offer, so both are left
    // unset and chosen separately for each column.
    EXPECT_FALSE(offered.displayOptions.colorSet);
    EXPECT_FALSE(offered.displayOptions.pointStyleSet);

    GColumn* inFirst = first->GetColumnByName(name);
    GColumn* inSecond = second->GetColumnByName(name);
    ASSERT_NE(nullptr, inFirst);
    ASSERT_NE(nullptr, inSecond);
    // Each colour is its data set's next one; each style the least used when
    // the column was made, so the second column avoids the first one's.
    EXPECT_EQ(GXColor::GetTraceColor(0, 1), inFirst->GetColor());
    // The arguments are the data set's position and the number of columns it already had. Run 2 is
    // at position 1 and was empty, and Run 1 at position 0 had one column.
    EXPECT_EQ(GXColor::GetTraceColor(1, 0), inSecond->GetColor());
    // Style 1 belongs to the column already in Run 1, so the first new column takes 2. That makes
    // 3 the lowest unused style for the second.
    EXPECT_EQ(2, inFirst->GetPointStyle());
    EXPECT_EQ(3, inSecond->GetPointStyle());
    EXPECT_TRUE(inFirst->IsVisible());
    EXPECT_FALSE(inSecond->IsVisible());
    EXPECT_EQ((std::vector<int>{inFirst->GetID(), inSecond->GetID()}), mBrain.mNewObjectIDs);
}

TEST_F(NewManualColumn, OneDestinationOffersItsStyleAndKeepsTheUsersChoice)
{
    GDataSet* run = AddSet(L"Run 1");
    AddColumn(run, L"Time", 1);
    SColumnOptions offered;
    ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                        Answer<SColumnOptions>(true,
                                               [&](SColumnOptions& options)
                                               {
                                                   // Copied before the next line changes the style, so
                                                   // the checks see the offer and not the user's
                                                   // choice.
                                                   offered = options;
                                                   options.displayOptions.pointStyle = 7;
                                               }));
    mWorld->NewManualColumn(nullptr);

    EXPECT_TRUE(offered.displayOptions.colorSet);
    EXPECT_EQ(GXColor::GetTraceColor(0, 1), offered.displayOptions.color);
    // Style 1 is taken by Time, so 2 is offered. The user's 7 must then win over it in the
    // finished column.
    EXPECT_EQ(2, offered.displayOptions.pointStyle);
    GColumn* column = run->GetColumnByName(Str(L"ZUZI_COLUMN"));
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(7, column->GetPointStyle());
}

// The dialog can ask for a new data set, and one is also made when the world has none. In the
// second case the new set does not replace the ticked one: Run 1 and Pendulum both get a column.
TEST_F(NewManualColumn, ANewDataSetWhenAskedOrWhenThereIsNoDestination)
{
    struct Case
    {
        const char* name;
        bool newDataSet;
        std::wstring newName;
        bool withRun;
        std::vector<std::wstring> dataSetsAfter;
    };
    const std::wstring defaultName = Str(L"ZUZI_DATA_SET");
    const Case cases[] = {
        {"no data set at all", false, L"", false, {defaultName}},
        {"a named new data set beside the ticked one", true, L"Pendulum", true, {L"Run 1", L"Pendulum"}},
        {"a new data set alone", true, L"Pendulum", false, {L"Pendulum"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The world outlives a case, so it is emptied for the data set names to come out exactly
        // as listed.
        mWorld->DeleteAllDataSets();
        if (c.withRun)
            AddSet(L"Run 1");
        ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                            Answer<SColumnOptions>(true,
                                                   [&](SColumnOptions& options)
                                                   {
                                                       options.destination.newDataSet = c.newDataSet;
                                                       options.destination.newDataSetName = c.newName;
                                                   }));
        mWorld->NewManualColumn(nullptr);
        std::vector<std::wstring> names;
        for (int i = 0; i < mWorld->GetChildCount(); ++i)
        {
            auto* dataSet = static_cast<GDataSet*>(mWorld->GetChildPtrFromIndex(i));
            names.push_back(dataSet->GetName());
            // Checked for every data set in the world, so a set that was made but left without its
            // column would fail too.
            EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_COLUMN")}, ColumnNames(dataSet));
        }
        EXPECT_EQ(c.dataSetsAfter, names);
    }
}

// --- New calculated columns ---

using NewCalculatedColumn = DataCommandsTest;

TEST_F(NewCalculatedColumn, ASecondColumnCarriesTheNumberInBothNames)
{
    GDataSet* run = AddSet(L"Run 1");
    GColumn* time = AddColumn(run, L"Time");
    // Takes the default name, so the next calculated column must be numbered. The number goes into
    // the short name as well, which keeps the two names matching.
    AddColumn(run, Str(L"ZUZI_CALC_COLUMN"));
    SCalcColumnMultiDlgOptions offered;
    CalcDialog dialog(&GDialogs::DoCalcColumnDlg,
                      Answer<SCalcColumnMultiDlgOptions>(true, [&](SCalcColumnMultiDlgOptions& options)
                                                         { offered = options; }));
    mWorld->NewCalculatedColumn();

    const std::wstring suffix = Str(L"ZUZI_SPACE") + L"2";
    EXPECT_EQ(Str(L"ZUZI_CALC_COLUMN") + suffix, offered.objectOptions.name);
    EXPECT_EQ(Str(L"ZUZI_CALC_COLUMN_SHORT_NAME") + suffix, offered.objectOptions.shortName);
    EXPECT_FALSE(offered.existingColumns);
    // Every column of the world may protect or carry the error; none is chosen.
    const std::vector<std::wstring> choices = {
        time->GetQualifiedName(), run->GetColumnByName(Str(L"ZUZI_CALC_COLUMN"))->GetQualifiedName()};
    EXPECT_EQ(choices, offered.displayOptions.protectorColumnChoices);
    EXPECT_EQ(choices, offered.displayOptions.errorColumnChoices);
    EXPECT_EQ(-1, offered.displayOptions.protectorColumnIndex);
    EXPECT_EQ(-1, offered.displayOptions.errorColumnIndex);
    EXPECT_TRUE(offered.displayOptions.colorSet);
    // Position 0 is Run 1, and 2 is the number of columns it holds before the new one.
    EXPECT_EQ(GXColor::GetTraceColor(0, 2), offered.displayOptions.color);
    EXPECT_EQ(run->GetID(), offered.destinationDataSetID);

    GColumn* made = run->GetColumnByName(Str(L"ZUZI_CALC_COLUMN") + suffix);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(Str(L"ZUZI_CALC_COLUMN_SHORT_NAME") + suffix, made->GetShortName());
    EXPECT_TRUE(made->IsCalculatedColumn());
    // The same order as for a manual column: nothing is recorded for undo until the dialog has
    // been confirmed.
    EXPECT_EQ((Events{"117", "dialog", "undo", "85", "b552", "174", "118"}), mBrain.mEvents);
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_NEWCALCULATEDCOLUMN")}, mBrain.mUndoTitles);
    EXPECT_EQ(std::vector<int>{made->GetID()}, mBrain.mNewObjectIDs);
}

// Run 2 has a Time column like the destination and counts as similar, while Run 3 has Angle
// instead and must be left alone.
TEST_F(NewCalculatedColumn, SimilarDataSetsGetTheColumnBeforeTheDestination)
{
    GDataSet* first = AddSet(L"Run 1");
    AddColumn(first, L"Time");
    GDataSet* similar = AddSet(L"Run 2");
    AddColumn(similar, L"Time");
    GDataSet* other = AddSet(L"Run 3");
    AddColumn(other, L"Angle");
    // The order of the two rounds matters, because the first leaves a column called Double in Run
    // 1 and the second round's name depends on it.
    for (bool toAll : {true, false})
    {
        SCOPED_TRACE(toAll);
        mBrain.ClearRecords();
        CalcDialog dialog(&GDialogs::DoCalcColumnDlg,
                          Answer<SCalcColumnMultiDlgOptions>(true,
                                                             [&](SCalcColumnMultiDlgOptions& options)
                                                             {
                                                                 options.objectOptions.name = L"Double";
                                                                 options.addToAllSimilarDataSets = toAll;
                                                                 options.destinationDataSetID =
                                                                     first->GetID();
                                                             }));
        mWorld->NewCalculatedColumn();
        std::vector<int> expected;
        // The similar data set's column comes first in the list of new objects, and the
        // destination's comes last.
        if (toAll)
            expected.push_back(similar->GetColumnByName(L"Double")->GetID());
        // In the second round Double is already taken in Run 1, so the new column is called
        // "Double 2".
        expected.push_back(first->GetColumnByName(L"Double" + std::wstring(toAll ? L"" : L" 2"))->GetID());
        EXPECT_EQ(expected, mBrain.mNewObjectIDs);
        EXPECT_EQ(nullptr, other->GetColumnByName(L"Double"));
    }
}

// With no data set on show there is nowhere to put the column. The double would answer OK, so zero
// calls prove that the dialog never opened.
TEST_F(NewCalculatedColumn, WithEveryDataSetHiddenFromTheBrowserItOnlyRefreshes)
{
    GDataSet* run = AddSet(L"Run 1");
    run->SetShowInDataBrowser(false);
    CalcDialog dialog(&GDialogs::DoCalcColumnDlg, Answer<SCalcColumnMultiDlgOptions>(true));
    mWorld->NewCalculatedColumn();
    EXPECT_EQ((Events{"117", "174", "118"}), mBrain.mEvents);
    EXPECT_EQ(0, dialog.Calls());
    EXPECT_TRUE(ColumnNames(run).empty());
}

TEST_F(NewCalculatedColumn, CancelOnlyRefreshesTheBrowser)
{
    GDataSet* run = AddSet(L"Run 1");
    CalcDialog dialog(&GDialogs::DoCalcColumnDlg, Answer<SCalcColumnMultiDlgOptions>(false));
    mWorld->NewCalculatedColumn();
    EXPECT_EQ((Events{"117", "dialog", "174", "118"}), mBrain.mEvents);
    EXPECT_TRUE(ColumnNames(run).empty());
}

// --- Default data sets, columns by name, styles ---

using NewDataObjects = DataCommandsTest;

TEST_F(NewDataObjects, DefaultAndEmptyDataSets)
{
    // The command returns an ID, not a pointer, so the data set is looked up again before it is
    // checked.
    const int made = mWorld->NewDefaultDataSet();
    GDataSet* dataSet = mWorld->GetDataSet(made);
    ASSERT_NE(nullptr, dataSet);
    EXPECT_EQ(Str(L"ZUZI_DATA_SET"), dataSet->GetName());
    EXPECT_TRUE(dataSet->GetAutoCreated());
    EXPECT_EQ(std::vector<int>{174}, mBrain.mMessages);

    mBrain.ClearRecords();
    // The first data set already has the default name, so this one is numbered 2. It differs from
    // the default kind in two ways: it is not marked as created automatically and it sends no
    // message.
    GDataSet* empty = mWorld->GetDataSet(mWorld->NewEmptyDataSet());
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(Str(L"ZUZI_DATA_SET") + Str(L"ZUZI_SPACE") + L"2", empty->GetName());
    EXPECT_FALSE(empty->GetAutoCreated());
    EXPECT_TRUE(mBrain.mMessages.empty());
}

// The names come from outside, so the command has to check them itself. It returns null for a data
// set that does not exist and for a name that is empty or holds a separator or a quotation mark.
TEST_F(NewDataObjects, AColumnByNameForOtherPrograms)
{
    GDataSet* run = AddSet(L"Run 1");
    struct Case
    {
        std::wstring dataSet;
        std::wstring column;
        bool made;
    };
    const Case cases[] = {
        {L"Run 1", L"Pressure", true},
        {L"Run 9", L"Pressure", false},
        // Names from outside that no data object may carry.
        {L"Run 1", L"", false},
        {L"Run 1", L"a" + Str(L"ZUZI_SEPARATOR") + L"b", false},
        {L"Run 1", L"say \"hi\"", false},
        {L"", L"Pressure", false},
        {L"Run 1" + Str(L"ZUZI_SEPARATOR"), L"Pressure", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.column.begin(), c.column.end()));
        // Run 1 is kept across the cases, so the check compares growth, not a fixed number of
        // columns.
        const int before = run->GetChildCount();
        GColumn* column = mWorld->AddNewColumn(c.dataSet, c.column);
        EXPECT_EQ(c.made, column != nullptr);
        EXPECT_EQ(before + (c.made ? 1 : 0), run->GetChildCount());
        if (column)
        {
            EXPECT_EQ(run, column->GetParent());
            // The caller gives no short name, and Pressure, the one column made here, comes out
            // with "P".
            EXPECT_EQ(L"P", column->GetShortName());
        }
    }
}

TEST_F(NewDataObjects, TheStyleOfANewColumn)
{
    GDataSet* first = AddSet(L"Run 1");
    GDataSet* second = AddSet(L"Run 2");
    AddColumn(second, L"Time", 1);
    AddColumn(second, L"Angle", 2);

    GXColor color = GXColor::GetStandardColor(3);
    std::int32_t style = 99;
    // This ID names no data set. The colour and style are passed by reference and must then keep
    // the values the caller put in.
    mWorld->GetNewColumnStyle(color, style, first->GetID() + 1000);
    EXPECT_EQ(GXColor::GetStandardColor(3), color);
    EXPECT_EQ(99, style);

    mWorld->GetNewColumnStyle(color, style, second->GetID());
    EXPECT_EQ(GXColor::GetTraceColor(1, 2), color);
    // Styles 1 and 2 are used once each, which makes 3 the lowest style not in use.
    EXPECT_EQ(3, style);
}

TEST_F(NewDataObjects, TheLeastUsedPointStyle)
{
    struct Case
    {
        const char* name;
        std::vector<int> styles;
        int least;
    };
    // Starts with an extra 3, so style 3 counts twice and the other fifteen once. The lowest of
    // the tied styles wins, which is 1.
    std::vector<int> everyStyleOnceAndThreeTwice = {3};
    for (int style = 1; style <= 16; ++style)
        everyStyleOnceAndThreeTwice.push_back(style);
    // For {0, 0, 1} the answer is 2, because style 1 is taken and 0 is never a candidate although
    // it occurs. For {1, 17, -1} the two odd values must be skipped, which leaves just style 1 as
    // taken.
    const Case cases[] = {
        {"no columns", {}, 1},
        {"every style once, 3 twice", everyStyleOnceAndThreeTwice, 1},
        {"1 and 2 taken", {2, 1}, 3},
        {"style 0 is never offered", {0, 0, 1}, 2},
        {"styles outside 0 to 16 are not counted", {1, 17, -1}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld->DeleteAllDataSets();
        GDataSet* first = AddSet(L"Run 1");
        GDataSet* second = AddSet(L"Run 2");
        // Columns alternate between the two data sets, so the result is right only if styles are
        // counted over the whole world.
        for (std::size_t i = 0; i < c.styles.size(); ++i)
            AddColumn(i % 2 ? second : first, L"C" + std::to_wstring(i), c.styles[i]);
        EXPECT_EQ(c.least, mWorld->GetLeastUsedPPStyle());
    }
}

// --- Deleting ---

class Deleting : public DataCommandsTest
{
protected:
    // Deletes the objects while the boxes are answered and their texts kept.
    std::vector<std::wstring> Delete(const std::vector<int>& ids)
    {
        // Has to exist before the deletion, so that boxes are answered and logged instead of
        // waiting for a user.
        ScopedMessageBoxLog boxes;
        mWorld->DeleteDataObjects(&ids);
        return boxes.Texts();
    }
    std::wstring CantDelete(const std::wstring& name)
    {
        // Builds the expected box text by putting the data set's name where the message has its
        // placeholder.
        return GTextUtils::ReplaceAll(Str(L"ZUZI_CANT_DELETE_DATASET"), Str(L"ZUZI_CANT_DELETE_DATASET_SUB"),
                                      name);
    }
};

// The world has to keep at least one data set. A latest run counts as one that remains, so with it
// present Run 1 may go.
TEST_F(Deleting, TheOnlyDeletableDataSetStaysUnlessALatestRunRemains)
{
    for (bool latestRun : {false, true})
    {
        SCOPED_TRACE(latestRun);
        mWorld->DeleteAllDataSets();
        mBrain.ClearRecords();
        GDataSet* run = AddSet(L"Run 1");
        AddColumn(run, L"Time");
        AddColumn(run, L"Angle");
        if (latestRun)
            AddSet(L"Latest")->SetLatest(true);
        // Saved now because the object is gone after a successful deletion and must not be asked
        // for its ID.
        const int runID = run->GetID();
        const std::vector<std::wstring> boxes = Delete({runID});
        if (!latestRun)
        {
            // A refusal shows one box and leaves no trace: no message and no undo step.
            EXPECT_EQ(std::vector<std::wstring>{CantDelete(L"Run 1")}, boxes);
            EXPECT_EQ(run, mWorld->GetDataSet(runID));
            EXPECT_TRUE(mBrain.mEvents.empty());
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(nullptr, mWorld->GetDataSet(runID));
        // The undo step comes before the first deletion, while the data is still complete. Message
        // 67 then appears once for each of the two columns and 615 once for the data set.
        EXPECT_EQ((Events{"undo", "67", "67", "615", "174", "563"}), mBrain.mEvents);
        EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_EDITDELETE")}, mBrain.mUndoTitles);
    }
}

TEST_F(Deleting, ADataSetSelectedWithOneOfItsColumnsGoesOnce)
{
    for (bool columnFirst : {false, true})
    {
        SCOPED_TRACE(columnFirst);
        mWorld->DeleteAllDataSets();
        mBrain.ClearRecords();
        GDataSet* run = AddSet(L"Run 1");
        GColumn* time = AddColumn(run, L"Time");
        AddColumn(run, L"Angle");
        GDataSet* kept = AddSet(L"Run 2");
        // Both orders matter. With the data set first, the column's ID names an object that has
        // gone with its parent by the time its turn comes.
        const std::vector<int> ids = columnFirst ? std::vector<int>{time->GetID(), run->GetID()}
                                                 : std::vector<int>{run->GetID(), time->GetID()};
        EXPECT_TRUE(Delete(ids).empty());
        EXPECT_EQ(1, mWorld->GetChildCount());
        EXPECT_EQ(kept, mWorld->GetChildPtrFromIndex(0));
        // Each column is announced once, the data set's deletion once.
        EXPECT_EQ(2, Count(mBrain.mMessages, 67));
        EXPECT_EQ(1, Count(mBrain.mMessages, 615));
        // The whole selection is one undo step, however many objects it holds.
        EXPECT_EQ(1u, mBrain.mUndoTitles.size());
    }
}

// Deletion is refused for a column that users may not delete, a column of an FFT data set, and the
// FFT data set itself.
TEST_F(Deleting, RefusedObjectsShowOneBoxEachAndRecordNothing)
{
    GDataSet* run = AddSet(L"Run 1");
    GColumn* sensor = AddColumn(run, L"Temperature");
    sensor->SetAllowUserDelete(false);
    GDataSet* fft = AddSet(L"FFT 1");
    fft->SetFFT(true);
    GColumn* amplitude = AddColumn(fft, L"Amplitude");
    auto* model = new GFunctionModel(run);
    // The model becomes a child of Run 1, which is why that data set is expected to hold two
    // children at the end.
    run->InsertObject(model, 0, false);

    // Five IDs lead to three boxes. The function model and the ID that names nothing are passed
    // over without one.
    const std::vector<std::wstring> boxes =
        Delete({sensor->GetID(), amplitude->GetID(), fft->GetID(), model->GetID(), 987654});
    EXPECT_EQ((std::vector<std::wstring>{Str(L"ZUZI_CANT_DELETE_SENSOR_COLUMN"),
                                         Str(L"ZUZI_NO_DELETE_HISTOGRAM_FFT_COLUMN"), CantDelete(L"FFT 1")}),
              boxes);
    // Nothing was deleted, so no undo step may be recorded, as it would undo nothing.
    EXPECT_TRUE(mBrain.mEvents.empty());
    EXPECT_EQ(2, mWorld->GetChildCount());
    EXPECT_EQ(2, run->GetChildCount());
    EXPECT_EQ(1, fft->GetChildCount());
}

TEST_F(Deleting, RefusalsDoNotStopTheOtherDeletions)
{
    GDataSet* run = AddSet(L"Run 1");
    AddColumn(run, L"Time");
    GColumn* angle = AddColumn(run, L"Angle");
    GDataSet* latest = AddSet(L"Latest");
    latest->SetLatest(true);
    GColumn* sensor = AddColumn(latest, L"Temperature");
    sensor->SetAllowUserDelete(false);
    GColumn* latestTime = AddColumn(latest, L"Time");

    // The refused sensor column comes first, which shows that a refusal does not end the loop over
    // the remaining IDs.
    const std::vector<std::wstring> boxes = Delete({sensor->GetID(), angle->GetID(), latestTime->GetID()});
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_CANT_DELETE_SENSOR_COLUMN")}, boxes);
    EXPECT_EQ(std::vector<std::wstring>{L"Time"}, ColumnNames(run));
    // The latest run's columns may go, the latest run itself not.
    EXPECT_EQ(std::vector<std::wstring>{L"Temperature"}, ColumnNames(latest));
    // Message 67 appears twice, for Angle and for the latest run's Time. There is no 615 because
    // no data set was deleted.
    EXPECT_EQ((Events{"undo", "67", "67", "174", "563"}), mBrain.mEvents);
}

TEST_F(Deleting, ByName)
{
    GDataSet* run = AddSet(L"Run 1");
    AddColumn(run, L"Time");
    AddColumn(run, L"Angle");
    GDataSet* other = AddSet(L"Run 2");
    const int otherID = other->GetID();

    // The undo step is recorded even when nothing matches.
    mWorld->DeleteDataSet(L"Run 9", true);
    EXPECT_EQ((Events{"undo"}), mBrain.mEvents);
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_DELETE_DATASETS")}, mBrain.mUndoTitles);

    mBrain.ClearRecords();
    // Passing false leaves out the undo step, so the deletion message stands alone in the record.
    mWorld->DeleteDataSet(L"Run 2", false);
    EXPECT_EQ(nullptr, mWorld->GetDataSet(otherID));
    EXPECT_EQ((Events{"615"}), mBrain.mEvents);

    // A bare column name is not a full name. It matches nothing, even though a column called Time
    // exists, and a wrong data set name matches nothing either.
    mWorld->DeleteDataObjectByFullName(L"Time");
    mWorld->DeleteDataObjectByFullName(L"Run 9" + Str(L"ZUZI_SEPARATOR") + L"Time");
    mWorld->DeleteDataObject(L"Run 9", L"Angle");
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Angle"}), ColumnNames(run));
    // The full name is the data set's name, the separator and the column's name, as one string.
    mWorld->DeleteDataObjectByFullName(L"Run 1" + Str(L"ZUZI_SEPARATOR") + L"Time");
    mWorld->DeleteDataObject(L"Run 1", L"Angle");
    EXPECT_TRUE(ColumnNames(run).empty());
}

TEST_F(Deleting, MovingAColumnRenamesItWhenTheNameIsTaken)
{
    GDataSet* from = AddSet(L"Run 1");
    GColumn* angle = AddColumn(from, L"Angle");
    AddColumn(from, L"Time");
    GDataSet* to = AddSet(L"Run 2");
    AddColumn(to, L"Angle");

    ScopedMessageBoxLog boxes;
    mWorld->MoveColumn(L"Speed", L"Run 1", L"Run 2");
    // Moving a column to the data set it is already in changes nothing. It must not be treated as
    // a clash with its own name, so no box appears.
    mWorld->MoveColumn(L"Angle", L"Run 1", L"Run 1");
    EXPECT_EQ(from, angle->GetParent());
    EXPECT_TRUE(boxes.Texts().empty());

    // The same column object changes its parent instead of being copied, so the pointer taken at
    // the start stays usable. Run 2 already has an Angle, so the moved column becomes "Angle 2".
    mWorld->MoveColumn(L"Angle", L"Run 1", L"Run 2");
    const std::wstring renamed = L"Angle" + Str(L"ZUZI_SPACE") + L"2";
    EXPECT_EQ(to, angle->GetParent());
    EXPECT_EQ(renamed, angle->GetName());
    EXPECT_EQ((std::vector<std::wstring>{L"Angle", renamed}), ColumnNames(to));
    EXPECT_EQ(std::vector<std::wstring>{L"Time"}, ColumnNames(from));
    // The box tells the user the new name, which follows directly after the message text.
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_TRIED_TO_ADD_SAME_NAME_COLUMN") + renamed}, boxes.Texts());
}
} // namespace
