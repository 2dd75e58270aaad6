// Editing columns (one or many, merged into one record per kind) and data
// sets through their dialogs, the New Data Set command and its notices.
#include "DataCommandsTestSupport.h"
#include "TestDeviceSource.h"

#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GDocument.h"
#include "GPreferences.h"
#include "ZIVASource.h"

#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <functional>
#include <memory>

namespace
{
using ManualDialog = ScopedDialogDouble<bool, SColumnOptions*>;
using CalcDialog = ScopedDialogDouble<bool, SCalcColumnMultiDlgOptions*>;
using FFTHistDialog = ScopedDialogDouble<bool, SColumnDisplayOptions*>;
using DataSetDialog = ScopedDialogDouble<bool, SDataSetOptions*>;

// A calculated-column source that counts its recomputations.
class CountingCalcSource : public GCalcColumnSource
{
public:
    explicit CountingCalcSource(GStdObject* parent) : GCalcColumnSource(parent) {}
    // Only counts and never calls the base, so no cell of the output column is computed. A test
    // using this source can tell that a recomputation was asked for, not what it would have
    // yielded.
    void FilterData(GColumn*) override { ++mRecomputed; }
    int mRecomputed = 0;
};

// gtest builds a new fixture for each TEST_F, so both data sets start without columns there.
// Within one test they are shared by the cases of a loop, which is why such loops end by deleting
// the children of both.
class ColumnEditing : public DataCommandsTest
{
protected:
    ColumnEditing()
    {
        mRun1 = AddSet(L"Run 1");
        mRun2 = AddSet(L"Run 2");
    }

    // A calculated column of the data set reading the inputs.
    GColumn* AddCalculatedColumn(GDataSet* dataSet, const std::wstring& name, const std::wstring& equation)
    {
        // The column comes first because the source needs its ID as output. The link is then made
        // in both directions by ID: the source names its output column, the column names its
        // source.
        GColumn* column = AddColumn(dataSet, name);
        // Created with the server as parent and registered with it, so nothing in this fixture
        // deletes it.
        auto* source = new CountingCalcSource(mServer);
        mServer->AddSource(source);
        source->SetEquation(equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        // Comes last, once the equation and the output column are known, so the source is already
        // parsed when a test starts editing.
        source->EnsureParsed();
        return column;
    }
    // A column filled by an FFT (type 28) or histogram (27) source.
    GColumn* AddComputedColumn(GDataSet* dataSet, const std::wstring& name, int sourceType)
    {
        GColumn* column = AddColumn(dataSet, name);
        // A bare GStdObject with the type code is enough here, since the column is given only an
        // ID. The object must live on for that ID to lead anywhere, so the fixture keeps it in
        // mComputingSources.
        mComputingSources.push_back(std::make_unique<GStdObject>(sourceType, nullptr));
        column->SetDataSourceID(mComputingSources.back()->GetID());
        return column;
    }

    // Plain pointers to what AddSet made; the fixture does not delete them.
    GDataSet* mRun1;
    GDataSet* mRun2;
    std::vector<std::unique_ptr<GStdObject>> mComputingSources;
};

// --- Manual columns ---

TEST_F(ColumnEditing, OneManualColumnIsOfferedItsOwnRecord)
{
    // The 4 is the point style, checked again below in the offered display options.
    GColumn* column = AddColumn(mRun1, L"Angle", 4);
    column->SetUnits(L"rad");
    column->SetColor(GXColor::GetStandardColor(7));
    // Values from 1 to 5 in steps of 1 make five cells: 1, 2, 3, 4, 5. The cell count after the
    // edit is compared with this.
    column->GenerateData(0, 1.0, 5.0, 1.0, 0, 0);
    // What the column reports about itself, read before the command runs, so the start value in
    // the dialog's record can be compared with it.
    SColumnOptions own;
    column->GetColumnOptions(own);
    SColumnOptions offered;
    // The double answers for the dialog as long as it is in scope. The lambda copies the record as
    // it was handed to the dialog; offered is declared first because it is captured by reference
    // and has to outlive the double.
    ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                        Answer<SColumnOptions>(true, [&](SColumnOptions& options) { offered = options; }));
    const int id = column->GetID();
    mWorld->EditColumn(&id);

    EXPECT_TRUE(offered.existingColumns);
    EXPECT_EQ(std::vector<int>{id}, offered.objectOptions.columnIDs);
    EXPECT_FALSE(offered.objectOptions.nameFixed);
    // Confirming does not generate the values again unless asked.
    EXPECT_FALSE(offered.objectOptions.generateValues);
    // Two separate flags: generateSet says the generation settings in the record hold for the
    // columns, generateValues asks for a new run. A confirmed edit may carry the first without the
    // second.
    EXPECT_TRUE(offered.objectOptions.generateSet);
    EXPECT_EQ(own.objectOptions.start, offered.objectOptions.start);
    // With a single column there is nothing to differ from, so these flags are all on.
    for (bool set : {offered.objectOptions.nameSet, offered.objectOptions.unitsSet,
                     offered.displayOptions.colorSet, offered.displayOptions.pointStyleSet})
        EXPECT_TRUE(set);
    EXPECT_EQ(L"Angle", offered.objectOptions.name);
    EXPECT_EQ(L"rad", offered.objectOptions.units);
    EXPECT_EQ(GXColor::GetStandardColor(7), offered.displayOptions.color);
    EXPECT_EQ(4, offered.displayOptions.pointStyle);

    // Unchanged values still make one undo step and rebuild the browser.
    EXPECT_EQ((Events{"117", "dialog", "undo", "174", "118"}), mBrain.mEvents);
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_CURRENTCOLUMNOPTIONS")}, mBrain.mUndoTitles);
    // Still the five cells generated above; the confirmed edit neither emptied nor extended the
    // column.
    EXPECT_EQ(5u, column->GetNumCells());
}

TEST_F(ColumnEditing, CancelChangesNothingAndGivesNothingBack)
{
    GColumn* column = AddColumn(mRun1, L"Angle");
    // The answer changes the name and then declines. A command that wrote the record back without
    // looking at the result would leave the column named "Changed".
    ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                        Answer<SColumnOptions>(false, [](SColumnOptions& options)
                                               { options.objectOptions.name = L"Changed"; }));
    const int id = column->GetID();
    mWorld->EditColumn(&id);
    // 117 goes out before the dialog opens and so appears even here. The undo step, 174 and 118 of
    // a confirmed edit are absent.
    EXPECT_EQ((Events{"117", "dialog"}), mBrain.mEvents);
    EXPECT_EQ(L"Angle", column->GetName());
}

TEST_F(ColumnEditing, TwoManualColumnsMergeIntoOneRecord)
{
    // Two columns to build, whether they share a data set, and the three flags the merged record
    // should then carry.
    struct Case
    {
        const char* name;
        std::wstring firstName, firstUnits;
        bool sameDataSet;
        std::wstring secondName, secondUnits;
        bool nameFixed, nameSet, unitsSet;
    };
    // The rows are opposites. "Angle" and "Speed" in one data set, both in rad, give nameFixed on,
    // nameSet off, unitsSet on. "Angle" twice in two data sets, in rad and deg, gives nameFixed
    // off, nameSet on, unitsSet off.
    const Case cases[] = {
        // The name cannot be shared in one data set, so the dialog fixes it.
        {"one data set", L"Angle", L"rad", true, L"Speed", L"rad", true, false, true},
        {"two data sets, one name, two units", L"Angle", L"rad", false, L"Angle", L"deg", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn* first = AddColumn(mRun1, c.firstName);
        first->SetUnits(c.firstUnits);
        GColumn* second = AddColumn(c.sameDataSet ? mRun1 : mRun2, c.secondName);
        second->SetUnits(c.secondUnits);
        SColumnOptions offered;
        ManualDialog dialog(
            &GDialogs::DoManualColumnDlg,
            Answer<SColumnOptions>(true, [&](SColumnOptions& options) { offered = options; }));
        const std::vector<int> ids = {first->GetID(), second->GetID()};
        mWorld->EditColumns(&ids);

        EXPECT_EQ(c.nameFixed, offered.objectOptions.nameFixed);
        EXPECT_EQ(c.nameSet, offered.objectOptions.nameSet);
        EXPECT_EQ(c.unitsSet, offered.objectOptions.unitsSet);
        // The record lists the columns in the order they were passed.
        EXPECT_EQ(ids, offered.objectOptions.columnIDs);
        // What differs stays each column's own.
        EXPECT_EQ(c.firstName, first->GetName());
        // The dialog was confirmed with the record untouched, so it is applied to both columns. If
        // the flags that are off were ignored, both would end up with one name in the first case
        // and one unit in the second.
        EXPECT_EQ(c.secondName, second->GetName());
        EXPECT_EQ(c.firstUnits, first->GetUnits());
        EXPECT_EQ(c.secondUnits, second->GetUnits());
        // Two columns edited together still make a single undo step.
        EXPECT_EQ(1u, mBrain.mUndoTitles.size());
        // The next case adds its columns to the same two data sets, and leftovers could clash with
        // its names. The records are cleared as well, or the undo titles would add up over the
        // cases.
        mRun1->DeleteAllChildren();
        mRun2->DeleteAllChildren();
        mBrain.ClearRecords();
    }
}

TEST_F(ColumnEditing, MergingClearsTheFlagsOfWhatDiffers)
{
    // setUp alters one or both of two columns that start out alike, each named "A" in its own data
    // set. flag then picks the one member of the offered record that this case is about, and set
    // is the value expected there.
    struct Case
    {
        const char* name;
        std::function<void(GColumn&, GColumn&)> setUp;
        std::function<bool(const SColumnOptions&)> flag;
        bool set;
    };
    auto generate = [](const SColumnOptions& o) { return o.objectOptions.generateSet; };
    auto locked = [](const SColumnOptions& o) { return o.objectOptions.lockedSet; };
    auto color = [](const SColumnOptions& o) { return o.displayOptions.colorSet; };
    auto errorValue = [](const SColumnOptions& o) { return o.displayOptions.errorValueSet; };
    // Unlike the selectors above, this reads a value and not a "set" flag: the merged record is
    // user editable only if both columns are.
    auto editable = [](const SColumnOptions& o) { return o.objectOptions.userEditable; };
    const Case cases[] = {
        {"the same generation",
         [](GColumn& a, GColumn& b)
         {
             a.GenerateData(1, 2.0, 0, 0, 0, 3);
             b.GenerateData(1, 2.0, 0, 0, 0, 3);
         },
         generate, true},
        // A NaN is never equal to itself: the group counts as different.
        {"NaN in the same generation member",
         [](GColumn& a, GColumn& b)
         {
             a.GenerateData(1, kNaN, 0, 0, 0, 3);
             b.GenerateData(1, kNaN, 0, 0, 0, 3);
         },
         generate, false},
        {"another generated count",
         [](GColumn& a, GColumn& b)
         {
             a.GenerateData(1, 2.0, 0, 0, 0, 3);
             b.GenerateData(1, 2.0, 0, 0, 0, 4);
         },
         generate, false},
        {"one locked", [](GColumn& a, GColumn&) { a.SetLocked(true); }, locked, false},
        // One column over two runs is drawn in a colour of each run's: the
        // first's is offered, as for one column; two columns of their own
        // colours offer none.
        {"two colours of one column over two runs", [](GColumn& a, GColumn&) { a.SetColor(GXColor::GetStandardColor(5)); },
         color, true},
        {"two colours of two columns",
         [](GColumn& a, GColumn& b)
         {
             a.SetColor(GXColor::GetStandardColor(5));
             // Renaming the second column is the only difference from the case above. With the
             // names "A" and "B" the two no longer count as one column over two runs, so the
             // differing colours switch the flag off.
             b.SetName(L"B", true);
         },
         color, false},
        {"two error values", [](GColumn& a, GColumn&) { a.SetErrorValue(0.5); }, errorValue, false},
        {"one not editable by the user", [](GColumn&, GColumn& b) { b.SetUserEditable(false); }, editable,
         false},
        {"both editable by the user", [](GColumn&, GColumn&) {}, editable, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn* first = AddColumn(mRun1, L"A");
        GColumn* second = AddColumn(mRun2, L"A");
        c.setUp(*first, *second);
        SColumnOptions offered;
        // Declining is enough, since only the record offered to the dialog is examined; nothing
        // has to be written back to the columns.
        ManualDialog dialog(
            &GDialogs::DoManualColumnDlg,
            Answer<SColumnOptions>(false, [&](SColumnOptions& options) { offered = options; }));
        const std::vector<int> ids = {first->GetID(), second->GetID()};
        // Calls the command for manual columns directly, without the sorting by kind that
        // EditColumns does first.
        mWorld->EditManualColumns(&ids);
        EXPECT_EQ(c.set, c.flag(offered));
        mRun1->DeleteAllChildren();
        mRun2->DeleteAllChildren();
    }
}

TEST_F(ColumnEditing, ASensorColumnBesideAPlainOneHidesTheUnits)
{
    // A local that outlives both edits below, as the sensor refers to it by ID.
    TestDeviceSource device(32, nullptr);
    GColumn* sensor = AddColumn(mRun1, L"Temperature");
    sensor->SetUnits(L"°C");
    GColumn* plain = AddColumn(mRun2, L"Temperature");
    plain->SetUnits(L"°C");
    // Ties the sensor to the first column only. The third string of each entry is what comes back
    // as a unit choice, here "°C" and then "°F".
    mController.AddSensor(device.GetID(), 0, L"Temp", {sensor->GetID()})
        ->SetUnitConversionEntries({{L"x", L"°C", L"°C"}, {L"x", L"°C", L"°F"}});
    const std::vector<std::wstring> choices = {L"°C", L"°F"};
    // Run in both orders because the merged record must come out the same whichever column is met
    // first.
    for (bool sensorFirst : {true, false})
    {
        SCOPED_TRACE(sensorFirst);
        SColumnOptions offered;
        ManualDialog dialog(
            &GDialogs::DoManualColumnDlg,
            Answer<SColumnOptions>(false, [&](SColumnOptions& options) { offered = options; }));
        const std::vector<int> ids = sensorFirst ? std::vector<int>{sensor->GetID(), plain->GetID()}
                                                 : std::vector<int>{plain->GetID(), sensor->GetID()};
        mWorld->EditManualColumns(&ids);
        // The sensor column's choices survive the merge although the plain column has no sensor.
        // The units are closed to free editing, yet the record as a whole does not count as a
        // sensor column, because one of the two is none.
        EXPECT_EQ(choices, offered.objectOptions.unitChoices);
        EXPECT_FALSE(offered.objectOptions.unitsEditable);
        EXPECT_FALSE(offered.objectOptions.isSensorColumn);
    }
}

TEST_F(ColumnEditing, EventAndRowIndexColumnsRelabelTheCollectionSettings)
{
    GCollectionRecord* record = mController.GetCollectionRecord(true);
    const SColumnHeader relabelled = {L"Drops", L"D", L"mL"};
    struct Case
    {
        const wchar_t* matchTag;
        int eweHeader; // -1: the row-index header
    };
    // The tags count from one and the headers from zero: "EWE2" belongs to header 1 and "EWE1" to
    // header 0. "RowIndex" has a header of its own outside that numbering, marked by -1.
    const Case cases[] = {{L"EWE2", 1}, {L"EWE1", 0}, {L"RowIndex", -1}};
    for (const Case& c : cases)
    {
        // Narrows the tag character by character for the trace text, which loses nothing because
        // the tags are plain ASCII.
        SCOPED_TRACE(std::string(c.matchTag, c.matchTag + std::wcslen(c.matchTag)));
        // Each case starts from a default record, fetched anew. Otherwise a header relabelled by
        // the case before would be taken for an untouched one.
        mController.CreateDefaultCollectionRecord();
        record = mController.GetCollectionRecord(true);
        // Copies, taken before the edit, so that changes to the record cannot reach the values
        // compared against.
        const std::array<SColumnHeader, 3> eweBefore = {
            record->GetEWEColumnHeader(0), record->GetEWEColumnHeader(1), record->GetEWEColumnHeader(2)};
        const SColumnHeader rowIndexBefore = record->GetSelectedEventColumnHeader();
        GColumn* column = AddColumn(mRun1, L"Event");
        column->SetMatchTag(c.matchTag);
        ManualDialog dialog(&GDialogs::DoManualColumnDlg,
                            Answer<SColumnOptions>(true,
                                                   [&](SColumnOptions& options)
                                                   {
                                                       auto& o = options.objectOptions;
                                                       o.name = relabelled.name;
                                                       o.shortName = relabelled.shortName;
                                                       o.units = relabelled.units;
                                                   }));
        const int id = column->GetID();
        mWorld->EditColumn(&id);
        // Exactly one header may change. For "EWE2", k = 1 expects the new labels while 0 and 2
        // expect the old ones. For "RowIndex" no k matches -1, so all three must be as before; the
        // cast keeps that comparison signed.
        for (std::uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(static_cast<int>(k) == c.eweHeader ? relabelled : eweBefore[k],
                      record->GetEWEColumnHeader(k));
        EXPECT_EQ(c.eweHeader == -1 ? relabelled : rowIndexBefore, record->GetSelectedEventColumnHeader());
        mRun1->DeleteAllChildren();
    }

    // Without a controller the column alone changes.
    ScopedDUDBrain noController(nullptr);
    GColumn* column = AddColumn(mRun1, L"Event");
    // In the loop above this tag leads to header 0 of the collection record. Here the edit has no
    // controller to get a record from and must still rename the column.
    column->SetMatchTag(L"EWE1");
    ManualDialog dialog(
        &GDialogs::DoManualColumnDlg,
        Answer<SColumnOptions>(true, [](SColumnOptions& options) { options.objectOptions.name = L"Drops"; }));
    const int id = column->GetID();
    mWorld->EditColumn(&id);
    EXPECT_EQ(L"Drops", column->GetName());
}

// --- Calculated, FFT and histogram columns ---

TEST_F(ColumnEditing, MixedKindsOpenOneDialogAndOneUndoStepEachInTurn)
{
    GColumn* histogram = AddComputedColumn(mRun2, L"Count", 27);
    GColumn* calculated = AddCalculatedColumn(mRun1, L"Double", L"2*\"A\"");
    GColumn* manual = AddColumn(mRun1, L"A");
    // The three handlers are written out instead of using Answer, which notes the same word
    // "dialog" for every kind. Their own notes show in the event list which dialog opened and
    // when.
    ManualDialog manualDialog(&GDialogs::DoManualColumnDlg,
                              [this](SColumnOptions*)
                              {
                                  mBrain.Note("manual");
                                  return true;
                              });
    CalcDialog calcDialog(&GDialogs::DoCalcColumnDlg,
                          [this](SCalcColumnMultiDlgOptions*)
                          {
                              mBrain.Note("calculated");
                              return true;
                          });
    FFTHistDialog fftHistDialog(&GDialogs::DoFFTHistColumnOptsDlg,
                                [this](SColumnDisplayOptions*)
                                {
                                    mBrain.Note("fft or histogram");
                                    return true;
                                });
    // Passed as histogram, calculated, manual, but expected back as manual, calculated, histogram:
    // the order of the dialogs follows the kind and not the list.
    const std::vector<int> ids = {histogram->GetID(), calculated->GetID(), manual->GetID()};
    mWorld->EditColumns(&ids);
    // Each kind finishes before the next begins: the second 117 comes only after the first 118.
    // The FFT and histogram edit adds just its dialog and its undo step, without 117, 174 or 118.
    EXPECT_EQ((Events{"117", "manual", "undo", "174", "118", "117", "calculated", "undo", "174", "118",
                      "fft or histogram", "undo"}),
              mBrain.mEvents);
    EXPECT_EQ(3u, mBrain.mUndoTitles.size());

    // One column opens the dialog of its kind.
    for (GColumn* column : {histogram, calculated, manual})
    {
        // Cleared for each column, so that a count of one undo title speaks for this edit alone.
        mBrain.ClearRecords();
        const int id = column->GetID();
        mWorld->EditColumn(&id);
        ASSERT_EQ(1u, mBrain.mUndoTitles.size());
    }
    // One call from the joint edit and one from the single edit make two for each dialog.
    EXPECT_EQ(2, manualDialog.Calls());
    EXPECT_EQ(2, calcDialog.Calls());
    EXPECT_EQ(2, fftHistDialog.Calls());
}

TEST_F(ColumnEditing, NullListsAndIDsOfNoColumn)
{
    // Would confirm if it were opened, and would be noted as an event. The empty event list below
    // therefore shows that none of these calls got as far as a dialog.
    ManualDialog dialog(&GDialogs::DoManualColumnDlg, Answer<SColumnOptions>(true));
    mWorld->EditColumn(nullptr);
    mWorld->EditColumns(nullptr);
    const std::vector<int> none;
    mWorld->EditColumns(&none);
    mWorld->EditDataSet(nullptr);
    // An ID that is no data set's is passed over silently by EditDataSet, as is a null pointer.
    const int notADataSet = 987654;
    mWorld->EditDataSet(&notADataSet);
    EXPECT_TRUE(mBrain.mEvents.empty());
    // A valid ID of the wrong kind of object. Unlike the null and empty lists, which are ignored,
    // this is expected to raise an assertion in both column commands.
    const int dataSetID = mRun1->GetID();
    EXPECT_ASSERTION(mWorld->EditColumn(&dataSetID), "GDataWorld::EditColumn");
    const std::vector<int> ids = {dataSetID};
    EXPECT_ASSERTION(mWorld->EditColumns(&ids), "GDataWorld::EditColumns");
}

TEST_F(ColumnEditing, CalculatedColumnsMergeAndReachTheirInputs)
{
    GColumn* input = AddColumn(mRun1, L"A");
    GColumn* doubled = AddCalculatedColumn(mRun1, L"Double", L"2*\"A\"");
    GColumn* tripled = AddCalculatedColumn(mRun1, L"Triple", L"3*\"A\"");
    // Makes the units equal on purpose, so the merged record has one thing in common beside a name
    // and an equation that differ.
    tripled->SetUnits(doubled->GetUnits());
    SCalcColumnMultiDlgOptions offered;
    CalcDialog dialog(&GDialogs::DoCalcColumnDlg,
                      Answer<SCalcColumnMultiDlgOptions>(true, [&](SCalcColumnMultiDlgOptions& options)
                                                         { offered = options; }));
    // A plain column among them is not edited here.
    const std::vector<int> ids = {doubled->GetID(), input->GetID(), tripled->GetID()};
    mWorld->EditCalculatedColumns(&ids);

    EXPECT_TRUE(offered.existingColumns);
    EXPECT_EQ((std::vector<int>{doubled->GetID(), tripled->GetID()}), offered.objectOptions.columnIDs);
    // Both columns are in the same data set, so the name is fixed as it is for two manual columns
    // there.
    EXPECT_TRUE(offered.objectOptions.nameFixed);
    EXPECT_FALSE(offered.objectOptions.nameSet);
    EXPECT_FALSE(offered.objectOptions.equationSet);
    EXPECT_TRUE(offered.objectOptions.unitsSet);
    EXPECT_EQ(L"Double", doubled->GetName());
    EXPECT_EQ((Events{"117", "dialog", "undo", "174", "118"}), mBrain.mEvents);

    // A change of the input reaches each source, each source its column, and
    // the input's data set its sources too.
    auto& source = *static_cast<CountingCalcSource*>(doubled->GetDataSourcePtr());
    EXPECT_TRUE(source.IsBroadcastTarget(doubled->GetID()));
    EXPECT_TRUE(mRun1->IsBroadcastTarget(source.GetID()));
    // Building the column and confirming the edit may already have counted, so the counter starts
    // again just before the broadcast.
    source.mRecomputed = 0;
    input->Broadcast(94, input);
    // Only asks for at least one recomputation, because the source may be reached by more than one
    // path, through the input and through its data set.
    EXPECT_GT(source.mRecomputed, 0);
}

TEST_F(ColumnEditing, FFTAndHistogramColumnsMergeTheirDisplayAndAnnounceIt)
{
    GColumn* first = AddComputedColumn(mRun1, L"Amplitude", 28);
    GColumn* second = AddComputedColumn(mRun2, L"Count", 27);
    // The colour is set on the first column only, and the names differ, so this is not one column
    // over two runs and the colour cannot be offered as shared.
    first->SetColor(GXColor::GetStandardColor(5));
    first->SetPointSize(4);
    first->SetForceScientific(true);
    // The noter listens to both columns, so an announcement made by each appears twice in the
    // events, as "b84", "b84".
    for (GColumn* column : {first, second})
        column->AddBroadcastTarget(mNoter.GetID());
    // Cancel has to come first: it expects the second column's precision still at 0, and the
    // confirmed pass then leaves it at 5.
    for (bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        mBrain.ClearRecords();
        SColumnDisplayOptions offered;
        FFTHistDialog dialog(&GDialogs::DoFFTHistColumnOptsDlg,
                             Answer<SColumnDisplayOptions>(ok,
                                                           [&](SColumnDisplayOptions& options)
                                                           {
                                                               // Copied before the precision is changed, so the
                                                               // checks see the record as it was offered and not as
                                                               // it was answered.
                                                               offered = options;
                                                               options.precision = 5;
                                                               options.automaticPrecision = false;
                                                           }));
        const std::vector<int> ids = {first->GetID(), second->GetID()};
        mWorld->EditColumns(&ids);

        EXPECT_FALSE(offered.colorSet);
        EXPECT_TRUE(offered.precisionSet);
        // Not compared for these columns: the first column's stands.
        EXPECT_TRUE(offered.pointSizeSet);
        // Only the first column was given size 4; the flag stays on all the same and the first
        // column's value is shown.
        EXPECT_EQ(4, offered.pointSize);
        EXPECT_TRUE(offered.scientificSet);
        // No selection is taken or given back, the browser is not rebuilt.
        const Events expected = ok ? Events{"dialog", "undo", "b84", "b84"} : Events{"dialog"};
        EXPECT_EQ(expected, mBrain.mEvents);
        // The new precision reaches the second column too, since precisionSet was on, while the
        // colour, whose flag was off, stays as it was on the first.
        EXPECT_EQ(ok ? 5 : 0, second->GetPrecision());
        EXPECT_EQ(GXColor::GetStandardColor(5), first->GetColor());
    }
}

// --- Data sets ---

TEST_F(ColumnEditing, ADataSetEditNotifiesInOrder)
{
    // Both columns report to the noter, which accounts for the two "b552" entries below, one from
    // each.
    AddColumn(mRun1, L"Time")->AddBroadcastTarget(mNoter.GetID());
    AddColumn(mRun1, L"Angle")->AddBroadcastTarget(mNoter.GetID());
    // The declined pass runs first, as it expects the comments to be empty still.
    for (bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        mBrain.ClearRecords();
        DataSetDialog dialog(&GDialogs::DoDataSetOptionsDlg,
                             Answer<SDataSetOptions>(ok, [](SDataSetOptions& options)
                                                     { options.comments = L"Pendulum, long string"; }));
        const int id = mRun1->GetID();
        mWorld->EditDataSet(&id);
        if (!ok)
        {
            EXPECT_EQ((Events{"dialog"}), mBrain.mEvents);
            EXPECT_EQ(L"", mRun1->GetComments());
            continue;
        }
        // The undo step is recorded directly after the dialog and ahead of all the notices. The
        // columns' broadcasts come next, then the remaining messages in this fixed order.
        EXPECT_EQ((Events{"dialog", "undo", "b552", "b552", "102", "261", "573", "174", "120", "563"}),
                  mBrain.mEvents);
        EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_EDITCURRENTDATASET")}, mBrain.mUndoTitles);
        EXPECT_EQ(L"Pendulum, long string", mRun1->GetComments());
    }
}

// --- New Data Set ---

class NewDataSet : public DataCommandsTest
{
protected:
    // A data set with rows in two columns.
    GDataSet* AddRunWithRows(const std::wstring& name)
    {
        GDataSet* run = AddSet(name);
        for (const wchar_t* columnName : {L"Time", L"Angle"})
        {
            GColumn* column = AddColumn(run, columnName);
            // Two rows in each column let the tests tell an emptied copy, with 0 cells, from an
            // existing data set that must keep its 2.
            column->AppendValue(1.0);
            column->AppendValue(2.0);
        }
        return run;
    }
};

TEST_F(NewDataSet, TheEmptyShapeOrNoRegularDataSetMakesADefaultOne)
{
    struct Case
    {
        const char* name;
        bool emptyShape;
        bool regularRun;
    };
    // Both rows end in a default data set by different routes. In the first the preference decides
    // although a regular run exists; in the second the preference asks for a copy but the only run
    // is not regular.
    const Case cases[] = {{"the empty shape is preferred", true, true},
                          {"no regular data set to copy", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Leaves the existing run at index 0 in each case, so the new one is expected at index 1.
        // The records are cleared afterwards, so nothing noted during the deletion is counted.
        mWorld->DeleteAllDataSets();
        mBrain.ClearRecords();
        GetAppPrefs()->mNewDataSetTemplate = c.emptyShape;
        GDataSet* existing = AddRunWithRows(L"Run 1");
        // Hiding the run from the data browser is what makes it not regular, and so not a
        // candidate for copying.
        existing->SetShowInDataBrowser(c.regularRun);
        // Stands for what the user has selected. After the command it must come back unchanged in
        // selected, with the new data set's ID apart from it in third.
        mBrain.mBrowserSelection.selected = {existing->GetID()};

        GDataSet* made = mWorld->NewDataSet();
        ASSERT_NE(nullptr, made);
        EXPECT_NE(existing, made);
        EXPECT_EQ(made, mWorld->GetChildPtrFromIndex(1));
        EXPECT_FALSE(made->GetAutoCreated());
        EXPECT_FALSE(made->GetLatest());
        EXPECT_TRUE(made->IsVisible());
        EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_NEWDATASET")}, mBrain.mUndoTitles);
        EXPECT_EQ((Events{"117", "undo", "174", "85", "174", "118"}), mBrain.mEvents);
        EXPECT_EQ(std::vector<int>{made->GetID()}, mBrain.mNewObjectIDs);
        EXPECT_EQ(std::vector<int>{made->GetID()}, mBrain.mSelectionBack.third);
        EXPECT_EQ(std::vector<int>{existing->GetID()}, mBrain.mSelectionBack.selected);
        // The existing run keeps its two rows; emptying is meant for the new data set alone.
        EXPECT_EQ(2u, existing->GetColumn(existing->GetColumnIDs(true).front())->GetNumCells());
    }
}

TEST_F(NewDataSet, TheCopyOfTheFirstRegularDataSetIsMadeAndEmptiedAndTheOthersStayAlone)
{
    // The markup reader needs the document.
    auto* document = new GDocument(false);
    // Handed to the brain and not deleted by the test.
    mBrain.InsertObject(document, 0, false);
    GetAppPrefs()->mNewDataSetTemplate = false;
    GDataSet* first = AddRunWithRows(L"Run 1");
    GDataSet* last = AddRunWithRows(L"Run 2");
    last->SetLatest(true);
    // Both runs are marked as latest, the copied one included, so the new data set would show the
    // flag if it were carried over with the copy.
    first->SetLatest(true);
    GDataSet* made = nullptr;
    // Goes through the message instead of calling NewDataSet, and the result comes back through
    // the pointer. It starts as null, so a message that is not answered fails the next check.
    mWorld->Message(62, &made);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, mWorld->GetChildPtrFromIndex(2));
    for (GDataSet* existing : {first, last})
    {
        EXPECT_NE(existing, made);
        for (int id : existing->GetColumnIDs(true))
            EXPECT_EQ(2u, existing->GetColumn(id)->GetNumCells());
        EXPECT_TRUE(existing->GetLatest());
    }
    // The copy has the first data set's columns, without rows, and is no
    // latest run.
    EXPECT_EQ(ColumnNames(first), ColumnNames(made));
    for (int id : made->GetColumnIDs(true))
        EXPECT_EQ(0u, made->GetColumn(id)->GetNumCells());
    EXPECT_FALSE(made->GetLatest());
    // Named as every new data set is, not after the run it copies ("Run 1
    // 2"), the next one past it.
    EXPECT_EQ(Str(L"ZUZI_DATA_SET"), made->GetName());
    // The markup reader records the command's one undo step.
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_NEWDATASET")}, mBrain.mUndoTitles);
    // A second copy while the first still has the default name: it gets that name, a space and
    // "2", and the first keeps its own.
    GDataSet* next = mWorld->NewDataSet();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(Str(L"ZUZI_DATA_SET") + Str(L"ZUZI_SPACE") + L"2", next->GetName());
    EXPECT_EQ(Str(L"ZUZI_DATA_SET"), made->GetName());
}

// A data set whose markup holds nothing, as a copy that makes nothing.
class UncopiableDataSet : public GDataSet
{
public:
    using GDataSet::GDataSet;
    // Writes no markup, so the reader has nothing to build a data set from and the copy fails
    // without any other error being staged.
    void WriteToXDUDStream(std::wostream&) override {}
};

TEST_F(NewDataSet, ACopyThatMakesNothingEmptiesNoExistingDataSet)
{
    auto* document = new GDocument(false);
    mBrain.InsertObject(document, 0, false);
    GetAppPrefs()->mNewDataSetTemplate = false;
    // Built by hand because AddSet returns a plain data set, and the override is needed for the
    // run that is to be copied.
    auto* only = new UncopiableDataSet(mWorld);
    only->SetName(L"Run 1");
    mWorld->AddDataSet(only);
    for (const wchar_t* columnName : {L"Time", L"Angle"})
    {
        GColumn* column = AddColumn(only, columnName);
        column->AppendValue(1.0);
        column->AppendValue(2.0);
    }
    only->SetLatest(true);
    // A failed copy is reported as null. The existing run is then the last data set in the world,
    // so a command that emptied the last one without checking would wipe its rows; the counts
    // below would drop from 2 to 0.
    EXPECT_EQ(nullptr, mWorld->NewDataSet());
    ASSERT_EQ(1, mWorld->GetChildCount());
    for (int id : only->GetColumnIDs(true))
        EXPECT_EQ(2u, only->GetColumn(id)->GetNumCells());
    // The flag would also be lost if the existing run were mistaken for the new one.
    EXPECT_TRUE(only->GetLatest());
    // No new object may be announced when none was made.
    EXPECT_TRUE(mBrain.mNewObjectIDs.empty());
}
} // namespace
