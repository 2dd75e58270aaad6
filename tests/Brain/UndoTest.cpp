// Undo and redo: the brain's two stacks of snapshots, their depth, the
// modified flag and the menu texts; what a snapshot brings back, with and
// without the data world.
#include "DocumentFixture.h"

#include "ControllerDouble.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDUDDCUSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFFTSource.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIObject.h"
#include "GUITable.h"
#include "ModalDialogs.h"
#include "ScopedCommaUser.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using Labels = std::vector<std::wstring>;
using Ids = std::vector<int>;

// Page objects are looked up again by ID after a restore, because the restore may remake them and
// leave pointers taken earlier stale. The tests therefore keep GetID() results and pass them to
// Object().
class Undo : public DocumentFixture
{
protected:
    GPreferences& Prefs() { return *mBrain.GetPreferences(); }
    GPage& Page() { return *Document().GetCurrentPage(); }

    // A rectangle on the current page with the bounds.
    GUIObject* AddObject(const GRealRect& bounds)
    {
        auto* object = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(82, &Page()));
        Page().InsertObject(object, 0, false);
        object->SetXBounds(bounds);
        return object;
    }
    // The cast gives null for an object that is no GUIObject, so a non-null check on the result
    // also checks its kind.
    GUIObject* Object(int id) { return dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(id)); }

    // Labels come out in stack order, front to back. The step that goes next, whether undone or
    // redone, is the last label, so an undo stack of {two, three} undoes "three" first.
    static Labels LabelsOf(const std::deque<SUndoRecord>& stack)
    {
        Labels labels;
        for (const SUndoRecord& record : stack)
            labels.push_back(record.label);
        return labels;
    }

    // A data set with the columns, each holding the values.
    std::vector<GColumn*> DataSet(const std::vector<std::wstring>& names, const std::vector<double>& values)
    {
        // The result follows the order of the names, and every column gets the same values and so
        // the same length. The pointers hold only until the columns are remade; after undoing a
        // step recorded with data, find the columns by ID.
        GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        std::vector<GColumn*> columns;
        for (const std::wstring& name : names)
        {
            auto* column = new GColumn(set);
            column->SetName(name, false);
            set->InsertObject(column, 0, false);
            for (double value : values)
                column->AppendValue(value);
            columns.push_back(column);
        }
        return columns;
    }

    static std::vector<double> Values(const GColumn& column)
    {
        std::vector<double> values;
        for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
        {
            // Reset for each row and with the result of GetValue ignored, so a cell that yields no
            // number cannot show the number of the row before it.
            double value = 0;
            column.GetValue(row, value, false);
            values.push_back(value);
        }
        return values;
    }
};
} // namespace

// --- The stacks ---

TEST_F(Undo, TheDepthLimitKeepsTheNewestStepsAndEveryStepEmptiesRedo)
{
    // With a limit of 2, recording "three" pushes "one" off the front, which is why the oldest
    // step is the one lost.
    Prefs().mUndoLevels = 2;
    for (const wchar_t* label : {L"one", L"two", L"three"})
        mBrain.RecordComboUndo(label, false, false);
    EXPECT_EQ((Labels{L"two", L"three"}), LabelsOf(mBrain.GetUndoStack()));

    // Undo takes the step from the back of one stack and puts it on the back of the other: {two,
    // three} and {} become {two} and {three}.
    mBrain.DoAppUndo();
    EXPECT_EQ((Labels{L"two"}), LabelsOf(mBrain.GetUndoStack()));
    EXPECT_EQ((Labels{L"three"}), LabelsOf(mBrain.GetRedoStack()));

    // "three" is still waiting on the redo stack here. Its snapshot follows on from a history that
    // "four" now replaces, so it has to go.
    mBrain.RecordComboUndo(L"four", false, false);
    EXPECT_EQ((Labels{L"two", L"four"}), LabelsOf(mBrain.GetUndoStack()));
    EXPECT_TRUE(mBrain.GetRedoStack().empty()) << "a new step empties redo";

    // Redo moves a step back onto the undo stack within the limit.
    mBrain.DoAppUndo();
    // "four" is undone first and "two" after it, so "two" ends up at the back of redo and would be
    // redone first.
    mBrain.DoAppUndo();
    EXPECT_EQ((Labels{L"four", L"two"}), LabelsOf(mBrain.GetRedoStack()));
    // Both undos left the undo stack empty, so "five" and "six" just fill the limit of 2 and
    // nothing is pushed out. Dropping the last record then removes "six", the newest.
    mBrain.RecordComboUndo(L"five", false, false);
    mBrain.RecordComboUndo(L"six", false, false);
    mBrain.DropLastUndoRecord();
    EXPECT_EQ((Labels{L"five"}), LabelsOf(mBrain.GetUndoStack()));
}

TEST_F(Undo, WithNoLevelsAStepKeepsNothingButStillEmptiesRedoAndMarksTheDocument)
{
    // A step is recorded and undone while levels are still allowed, so that redo holds something
    // the next step can be seen to empty.
    mBrain.RecordComboUndo(L"kept", false, false);
    mBrain.DoAppUndo();
    ASSERT_EQ(1u, mBrain.GetRedoStack().size());
    Prefs().mUndoLevels = 0;
    // The flag and the message log are reset after the setup, so that what is checked below comes
    // from the ignored step alone.
    Document().SetModified(false);
    mBrain.mMessages.clear();

    mBrain.RecordComboUndo(L"ignored", false, false);
    EXPECT_TRUE(mBrain.GetUndoStack().empty());
    EXPECT_TRUE(mBrain.GetRedoStack().empty());
    EXPECT_TRUE(Document().IsModified());
    // Message 568 goes out exactly once although no record was kept: with zero levels the step is
    // still announced as a change.
    EXPECT_EQ((Ids{568}), mBrain.Received({568}));
}

TEST_F(Undo, NothingIsRecordedWhileAStepIsRestored)
{
    // Leaves "first" on the redo stack. A step wrongly accepted during the restore would empty
    // that stack, so its survival shows the call did nothing.
    mBrain.RecordComboUndo(L"first", false, false);
    mBrain.DoAppUndo();
    Document().SetModified(false);
    mBrain.mMessages.clear();

    // Setting the flag by hand imitates a restore in progress. Unlike a step taken with zero
    // levels, a step taken now leaves redo, the modified flag and the messages untouched.
    Document().SetRestoringUndo(true);
    mBrain.RecordComboUndo(L"during", true, false);
    Document().SetRestoringUndo(false);
    EXPECT_TRUE(mBrain.GetUndoStack().empty());
    EXPECT_EQ((Labels{L"first"}), LabelsOf(mBrain.GetRedoStack()));
    EXPECT_FALSE(Document().IsModified());
    EXPECT_TRUE(mBrain.Received({568}).empty());

    // Steps recorded by whatever runs inside a real restore are dropped too.
    mBrain.mOnMessage = [this](int message, void*)
    {
        if (message == 150)
            mBrain.RecordComboUndo(L"inside", false, false);
    };
    mBrain.DoAppRedo();
    // The handler is removed before the checks so that no later message records a step through it.
    mBrain.mOnMessage = nullptr;
    EXPECT_EQ((Labels{L"first"}), LabelsOf(mBrain.GetUndoStack()));
    EXPECT_TRUE(mBrain.GetRedoStack().empty());
}

TEST_F(Undo, UndoAndRedoGiveBackTheModifiedFlagOfTheirMoment)
{
    // The record takes the flag as it stands before the step, here false. Only then does recording
    // set the document to modified, which is why undo can return to false.
    Document().SetModified(false);
    mBrain.RecordComboUndo(L"move", false, false);
    EXPECT_TRUE(Document().IsModified());

    mBrain.DoAppUndo();
    EXPECT_FALSE(Document().IsModified()) << "back to the unmodified state";

    // A save after the undo: the step redone differs from the saved file.
    TestFolder folder;
    GFileRef target;
    target.SetPath((folder.Path() / "saved.tvrk").wstring());
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &target, L"saved", false, true));
    ASSERT_FALSE(Document().IsModified());
    mBrain.DoAppRedo();
    EXPECT_TRUE(Document().IsModified());

    // A step taken on a saved document, saved and then undone: the state
    // undone to is no longer the saved file.
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &target, L"saved", false, true));
    // The document has just been saved, so this record stores false. The save that follows turns
    // the stored flag to true; without that, undo would report the document as unmodified although
    // the file now holds the later state.
    mBrain.RecordComboUndo(L"resize", false, false);
    ASSERT_TRUE(Document().IsModified());
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &target, L"saved", false, true));
    ASSERT_FALSE(Document().IsModified());
    mBrain.DoAppUndo();
    EXPECT_TRUE(Document().IsModified()) << "the save marked the undo records modified";
}

TEST_F(Undo, UndoThenRedoRestoresEachStateAndKeepsTheLabelOnTop)
{
    GUIObject* first = AddObject(GRealRect(1, 1, 2, 2));
    const int firstID = first->GetID();
    // The step is recorded before the change it names. The snapshot therefore holds only the first
    // rectangle at (1, 1, 2, 2), and the two changes below belong to the step.
    mBrain.RecordComboUndo(L"add a rectangle", false, false);
    const int secondID = AddObject(GRealRect(3, 3, 4, 5))->GetID();
    first->SetXBounds(GRealRect(0.5, 0.25, 1.5, 1.125));

    // The second rectangle and the new bounds came after the record, so no snapshot holds them
    // yet. Undo has to capture the present state for redo before it restores the old one.
    mBrain.DoAppUndo();
    EXPECT_EQ((Ids{firstID}), Page().GetObjectIDsOfType(0));
    ASSERT_NE(nullptr, Object(firstID));
    EXPECT_EQ(GRealRect(1, 1, 2, 2), Object(firstID)->GetXBounds());
    EXPECT_TRUE(mBrain.GetUndoStack().empty());

    mBrain.DoAppRedo();
    // Restored objects keep their IDs and their order on the page, so IDs held elsewhere still fit
    // after an undo and a redo.
    EXPECT_EQ((Ids{firstID, secondID}), Page().GetObjectIDsOfType(0));
    EXPECT_EQ(GRealRect(0.5, 0.25, 1.5, 1.125), Object(firstID)->GetXBounds());
    EXPECT_EQ(GRealRect(3, 3, 4, 5), Object(secondID)->GetXBounds());
    EXPECT_EQ((Labels{L"add a rectangle"}), LabelsOf(mBrain.GetUndoStack()));
    EXPECT_TRUE(mBrain.GetRedoStack().empty());
}

TEST_F(Undo, UndoAndRedoWithEmptyStacksChangeNothing)
{
    const int objectID = AddObject(GRealRect(1, 1, 2, 2))->GetID();
    // The flag is cleared after the object is added, so a true at the end could only come from an
    // undo or redo that had nothing to work on.
    Document().SetModified(false);
    mBrain.DoAppUndo();
    mBrain.DoAppRedo();
    EXPECT_EQ((Ids{objectID}), Page().GetObjectIDsOfType(0));
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(Undo, TheMenuTextsNameTheNewestStepOrTheBlankText)
{
    const std::wstring sub = GTextUtils::GetStringByKey(L"ZUZI_UNDO_REDO_SUB");
    const std::wstring blank = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    // Builds the expected text from the same string table the brain uses, so the test does not
    // depend on the wording of the menus.
    auto expected = [&](const wchar_t* key, const std::wstring& label)
    { return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), sub, label); };
    // Guards the helper above: if the menu text lacked the placeholder, the replacement would
    // change nothing and the comparisons would pass whatever the label was.
    ASSERT_NE(std::wstring::npos, GTextUtils::GetStringByKey(L"ZUZI_UNDO").find(sub));

    EXPECT_EQ(expected(L"ZUZI_UNDO", blank), mBrain.GetUndoMenuText());
    EXPECT_EQ(expected(L"ZUZI_REDO", blank), mBrain.GetRedoMenuText());
    mBrain.RecordComboUndo(L"Move Objects", false, false);
    mBrain.RecordComboUndo(L"Delete", false, false);
    EXPECT_EQ(expected(L"ZUZI_UNDO", L"Delete"), mBrain.GetUndoMenuText());
    // "Delete" moves over to redo, so the two menus now name different steps, each from the back
    // of its own stack.
    mBrain.DoAppUndo();
    EXPECT_EQ(expected(L"ZUZI_UNDO", L"Move Objects"), mBrain.GetUndoMenuText());
    EXPECT_EQ(expected(L"ZUZI_REDO", L"Delete"), mBrain.GetRedoMenuText());
}

// --- What a snapshot holds ---

TEST_F(Undo, ASnapshotWithoutDataBringsBackTheDocumentAndLeavesTheDataAlone)
{
    TestDUDBrain controller;
    ScopedDUDBrain useController(&controller);
    // The sensor's conversion, the trigger's value and its constant switch get settings here that
    // the lines after the snapshot reverse: 1 to 0, 3.75 to -1 and true to false. Each must return
    // with the undo although it belongs to the controller.
    ZIVASensor* sensor = controller.AddSensor(1, 0, L"Temp");
    sensor->SetUnitConversionIndex(1);
    GTriggerRecord* trigger = controller.GetTriggerPtr();
    trigger->SetTriggerValue(3.75);
    trigger->SetUseConstant(true);

    GColumn* column = DataSet({L"Time"}, {1, 2, 3})[0];
    GSourceServer* server = mBrain.GetSourceServer();
    auto* fft = new GFFTSource(server);
    server->AddSource(fft);
    // Kept as a number because the sources are deleted further down. The source found after the
    // undo is recognised by this ID and its type, not by the old pointer.
    const int fftID = fft->GetID();

    Document().AddMathConstant(L"k", 2.5, 0.5, L"N/m");
    GUIObject* selected = AddObject(GRealRect(1, 1, 2, 2));
    GUIObject* other = AddObject(GRealRect(3, 3, 4, 4));
    selected->SetSelected(true);
    const int selectedID = selected->GetID();
    const int otherID = other->GetID();

    // The first false leaves the data world out of the snapshot. Columns and their cells are then
    // neither stored nor replaced by the undo.
    mBrain.RecordComboUndo(L"step", false, false);

    other->SetSelected(true);
    Document().SetMathConstantValue(L"k", 7, 1, L"N/m");
    Document().AddMathConstant(L"extra", 1, 1, L"");
    sensor->SetUnitConversionIndex(0);
    trigger->SetTriggerValue(-1);
    trigger->SetUseConstant(false);
    server->DeleteDataSourcesForUndo();
    // A cell changed after the step, on purpose: as the snapshot has no data, the 42 must survive
    // the undo, giving 42, 2, 3.
    column->SetValue(0, 42);

    mBrain.DoAppUndo();

    EXPECT_EQ(column, mBrain.GetDataWorld()->GetColumn(column->GetID())) << "the column was not remade";
    EXPECT_EQ((std::vector<double>{42, 2, 3}), Values(*column));
    ASSERT_NE(nullptr, Object(selectedID));
    ASSERT_NE(nullptr, Object(otherID));
    EXPECT_TRUE(Object(selectedID)->IsSelected());
    EXPECT_FALSE(Object(otherID)->IsSelected()) << "selected after the snapshot was taken";

    SMathConstant k;
    ASSERT_TRUE(Document().GetMathConstant(L"k", &k));
    EXPECT_EQ(2.5, k.value);
    // Null is passed for the result because only the existence of the constant is asked for. It
    // was added after the snapshot, so the undo must remove it and not merely reset values.
    EXPECT_FALSE(Document().GetMathConstant(L"extra", nullptr));
    EXPECT_EQ(1, sensor->GetUnitConversionIndex());
    EXPECT_EQ(3.75, trigger->GetTriggerValue());
    EXPECT_TRUE(trigger->GetUseConstant());
    const std::vector<GStdObject*> sources = server->GetChildPtrVectorOfType(0);
    ASSERT_EQ(1u, sources.size());
    EXPECT_NE(nullptr, dynamic_cast<GFFTSource*>(sources[0]));
    EXPECT_EQ(fftID, sources[0]->GetID());
}

TEST_F(Undo, EachDigitalControlUnitGetsBackItsOwnOutputSettings)
{
    GSourceServer* server = mBrain.GetSourceServer();
    // The names and numbers are chosen to strain a snapshot kept as tagged text: angle brackets, a
    // percent sign, an empty name, a leading tab, a line break and a value as small as -1.25e-7.
    const struct
    {
        double value;
        bool useConstant;
        std::wstring name;
    } units[] = {
        {2.5, true, L"Air temp <high> 100%"},
        {0, false, L""},
        {-1.25e-7, true, L"\tfan\nspeed"},
    };
    std::vector<GDUDDCUSource*> sources;
    for (const auto& unit : units)
    {
        auto* source = new GDUDDCUSource(server);
        server->AddSource(source);
        SDCUSettings settings;
        settings.value = unit.value;
        settings.useConstant = unit.useConstant;
        settings.constantName = unit.name;
        // The channel index is the same before and after the change, and must still be 5 at the
        // end: restoring value, switch and name may not reset the other settings.
        settings.channelIndex = 5;
        source->SetSettings(settings);
        sources.push_back(source);
    }

    mBrain.RecordComboUndo(L"outputs", false, false);
    for (GDUDDCUSource* source : sources)
    {
        SDCUSettings settings = source->GetSettings();
        settings.value = 99;
        settings.useConstant = !settings.useConstant;
        settings.constantName = L"changed";
        source->SetSettings(settings);
        // Switched off here so that the true found after the undo must come from the restore
        // itself.
        source->SetSendAlways(false);
    }
    mBrain.DoAppUndo();

    for (std::size_t i = 0; i < std::size(units); ++i)
    {
        SCOPED_TRACE(i);
        // The pointers from before the undo are used again: these sources stay in place and only
        // have their settings put back, each unit its own.
        const SDCUSettings settings = sources[i]->GetSettings();
        EXPECT_EQ(units[i].value, settings.value);
        EXPECT_EQ(units[i].useConstant, settings.useConstant);
        EXPECT_EQ(units[i].name, settings.constantName);
        EXPECT_EQ(5, settings.channelIndex) << "the rest of the rule stays";
        EXPECT_TRUE(sources[i]->GetSendAlways()) << "the output is sent again";
    }
}

TEST_F(Undo, SelectedIDsThatNameNoPageObjectAreIgnored)
{
    const int objectID = AddObject(GRealRect(1, 1, 2, 2))->GetID();
    std::wostringstream text;
    std::vector<GCellVector> cells;
    Document().CreateUndo(text, cells, false, false);
    std::wostringstream extra;
    GFileIO::WriteStartTag(extra, GFileIO::kTagUndoSelectedObjects, false);
    // Three IDs follow the leading 3: one that names nothing, the page's own, which is no object
    // on the page, and the rectangle's. The real one stands last, so it is reached only if the
    // first two are skipped without ending the list.
    extra << L"3 987654 " << Page().GetID() << L" " << objectID << L" ";
    GFileIO::WriteEndTag(extra, GFileIO::kTagUndoSelectedObjects, false);

    // The rectangle was not selected when the snapshot was taken, so a selection after the restore
    // can only stem from the section appended here.
    std::wistringstream snapshot(text.str() + extra.str());
    Document().RestoreUndo(&snapshot, {}, false, true);
    ASSERT_NE(nullptr, Object(objectID));
    EXPECT_TRUE(Object(objectID)->IsSelected());
    EXPECT_EQ(1, Document().GetPageCount());
}

// A snapshot cut short is restored as far as it goes, and the user is told,
// as an open of a damaged file tells; a whole one tells nothing.
TEST_F(Undo, ASnapshotCutShortIsToldAndWhatWasReadStays)
{
    const int objectID = AddObject(GRealRect(1, 1, 2, 2))->GetID();
    std::wostringstream text;
    std::vector<GCellVector> cells;
    Document().CreateUndo(text, cells, false, false);
    const std::wstring whole = text.str();
    const struct
    {
        const char* what;
        std::wstring snapshot;
        std::vector<std::wstring> told;
    } cases[] = {
        {"whole", whole, {}},
        {"cut short", whole.substr(0, whole.rfind(L"</")),
         {L"The experiment could not be restored whole: what was read before the damage is shown."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::wistringstream snapshot(c.snapshot);
        // Made anew in each round, so the message of one case is not counted in the next. The
        // document itself carries over: the second restore starts from what the first left.
        ScopedMessageBoxLog boxes;
        Document().RestoreUndo(&snapshot, {}, false, true);
        EXPECT_EQ(c.told, boxes.Texts());
        EXPECT_NE(nullptr, Object(objectID));
        EXPECT_EQ(1, Document().GetPageCount());
    }
}

TEST_F(Undo, AFailureOfTheStreamIsReportedAndWhatWasReadStays)
{
    // The snapshot's text, then a failure of the storage under it instead of
    // its end.
    class FailingAtTheEnd : public std::wstreambuf
    {
    public:
        explicit FailingAtTheEnd(std::wstring text) : mText(std::move(text))
        {
            // The whole text is the read area, so underflow() is called only once every character
            // has been taken. The pointers lead into mText, hence they are set after the text has
            // been moved into the member.
            setg(mText.data(), mText.data(), mText.data() + mText.size());
        }

    protected:
        int_type underflow() override
        {
            throw std::system_error(std::make_error_code(std::errc::io_error), "The disk went away");
        }

    private:
        std::wstring mText;
    };

    const int objectID = AddObject(GRealRect(1, 1, 2, 2))->GetID();
    std::wostringstream text;
    std::vector<GCellVector> cells;
    Document().CreateUndo(text, cells, false, false);
    FailingAtTheEnd storage(text.str());
    std::wistream snapshot(&storage);
    // A standard stream catches what its buffer throws and only sets badbit. With badbit in the
    // mask it passes the original exception on, so the message text can reach RestoreUndo.
    snapshot.exceptions(std::ios::badbit);

    ScopedMessageBoxLog boxes;
    Document().RestoreUndo(&snapshot, {}, false, true);
    ASSERT_EQ(1u, boxes.Texts().size());
    // Searched for, not compared whole, because the what() text of a system_error also holds the
    // description of its error code.
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"The disk went away"));
    EXPECT_NE(nullptr, Object(objectID));
    EXPECT_EQ(1, Document().GetPageCount());
}

// Running out of memory while a snapshot is restored is told as such; what
// was read stays and the program goes on, its reserve taken again.
TEST_F(Undo, RunningOutOfMemoryIsToldAndTheProgramGoesOn)
{
    // Serves the text like an ordinary buffer and throws bad_alloc when asked for more, so memory
    // runs out at a known point, after all objects have been read.
    class OutOfMemoryAtTheEnd : public std::wstreambuf
    {
    public:
        explicit OutOfMemoryAtTheEnd(std::wstring text) : mText(std::move(text))
        {
            setg(mText.data(), mText.data(), mText.data() + mText.size());
        }

    protected:
        int_type underflow() override { throw std::bad_alloc(); }

    private:
        std::wstring mText;
    };

    const int objectID = AddObject(GRealRect(1, 1, 2, 2))->GetID();
    std::wostringstream text;
    std::vector<GCellVector> cells;
    Document().CreateUndo(text, cells, false, false);
    OutOfMemoryAtTheEnd storage(text.str());
    // No exception mask is set on this stream, so by default it would turn the bad_alloc into a
    // mere badbit. Telling a lack of memory from other damage is thus left to RestoreUndo.
    std::wistream snapshot(&storage);

    ScopedMessageBoxLog boxes;
    Document().RestoreUndo(&snapshot, {}, false, true);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NOT_ENOUGH_MEMORY")}, boxes.Texts());
    EXPECT_NE(nullptr, Object(objectID));
    EXPECT_EQ(1, Document().GetPageCount());
    EXPECT_TRUE(mBrain.HasEmergencyReserve());
}

TEST_F(Undo, SnapshotsKeepEveryDigitOfPageObjectsUnderACommaUser)
{
    // Snapshots are for the program and not for the user, so the user's number format must not
    // shape them. This scope makes any use of that format show up as changed bounds.
    ScopedCommaUser comma(Prefs());
    // Twelve decimals, more than a stream writes by default: at its six significant digits
    // 3.000000000001 would come back as 3.
    const GRealRect bounds(0.123456789012, 1.5, 2.987654321098, 3.000000000001);
    const int id = AddObject(bounds)->GetID();
    mBrain.RecordComboUndo(L"move", false, false);
    Object(id)->SetXBounds(GRealRect(0, 0, 1, 1));
    mBrain.DoAppUndo();
    ASSERT_NE(nullptr, Object(id));
    const GRealRect restored = Object(id)->GetXBounds();
    // This comparison allows a few units in the last binary place, far less than the 1e-12 by
    // which the bottom edge differs from 3.
    EXPECT_DOUBLE_EQ(bounds.left, restored.left);
    EXPECT_DOUBLE_EQ(bounds.right, restored.right);
    EXPECT_DOUBLE_EQ(bounds.bottom, restored.bottom);
}

TEST_F(Undo, ASnapshotWithDataGivesEveryColumnItsCellsBack)
{
    std::vector<GColumn*> columns = DataSet({L"Time", L"Position"}, {0, 0.5, 1});
    // Row 1 becomes text and row 2 is struck out, so the test covers contents and cell states that
    // a plain list of numbers would lose.
    columns[1]->SetText(1, L"note");
    columns[1]->SetCellState(2, GCell::kStruckOut);
    const std::vector<int> ids{columns[0]->GetID(), columns[1]->GetID()};

    mBrain.RecordComboUndo(L"edit", true, false);
    // Refers to the record inside the stack, which the undo takes off. Everything needed from it
    // is read before DoAppUndo.
    const SUndoRecord& record = mBrain.GetUndoStack().back();
    ASSERT_EQ(2u, record.cells.size());
    EXPECT_EQ(std::wstring::npos, record.text.find(L"ColumnCells")) << "cells never pass through text";
    for (GColumn* column : columns)
        EXPECT_TRUE(column->GetWriteCells()) << "cell writing is back on";

    // The change makes 250 the maximum, and GetMax is asked before the undo so that any remembered
    // extreme is 250. After the undo the cells are 0, 0.5, 1 and the answer must be 1.
    columns[0]->SetValue(2, 250);
    columns[1]->AppendValue(7);
    double max = 0;
    ASSERT_TRUE(columns[0]->GetMax(max, nullptr, false));
    EXPECT_EQ(250, max);

    mBrain.DoAppUndo();
    GDataWorld* world = mBrain.GetDataWorld();
    ASSERT_EQ(ids, world->GetAllColumnIDs());
    GColumn* time = world->GetColumn(ids[0]);
    GColumn* position = world->GetColumn(ids[1]);
    EXPECT_EQ((std::vector<double>{0, 0.5, 1}), Values(*time));
    EXPECT_EQ(L"Position", position->GetName());
    ASSERT_EQ(3u, position->GetNumCells());
    std::wstring text;
    EXPECT_TRUE(position->GetText(1, text));
    EXPECT_EQ(L"note", text);
    EXPECT_EQ(GCell::kStruckOut, position->GetCellState(2));
    ASSERT_TRUE(time->GetMax(max, nullptr, false));
    EXPECT_EQ(1, max) << "the extremes describe the restored cells";

    // The undone step held data, so the record made for redo holds data too: the 250 and the
    // fourth cell, both written after the step, return.
    mBrain.DoAppRedo();
    EXPECT_EQ((std::vector<double>{0, 0.5, 250}), Values(*world->GetColumn(ids[0])));
    EXPECT_EQ(4u, world->GetColumn(ids[1])->GetNumCells());
}

// A step that changes no cells (a rename) shares every column's cells with
// its record instead of copying them; a write after the step leaves the
// record's cells as they were, and undo gives back names and cells.
TEST_F(Undo, AStepSharesTheCellsItDoesNotChangeAndUndoStillGivesThemBack)
{
    std::vector<GColumn*> columns = DataSet({L"Time", L"Position"}, {0, 0.5, 1});
    columns[1]->SetText(1, L"note");
    const std::vector<int> ids{columns[0]->GetID(), columns[1]->GetID()};
    GDataWorld* world = mBrain.GetDataWorld();

    // Renaming records its own step, with data and before the name changes; the test calls no
    // RecordComboUndo, yet one record is there.
    ASSERT_TRUE(world->ChangeObjectName(L"Distance", columns[1]));
    ASSERT_EQ(1u, mBrain.GetUndoStack().size());
    const SUndoRecord& record = mBrain.GetUndoStack().back();
    ASSERT_EQ(2u, record.cells.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_TRUE(record.cells[i].SharesCellsWith(columns[i]->GetCellStore())) << i;

    // The first write to a shared column must separate it from the record. Otherwise the 250 would
    // also appear in the record and undo would give back the changed cell.
    columns[0]->SetValue(2, 250);
    columns[1]->SetText(0, L"changed");
    const GCellVector& recorded = record.cells[0];
    EXPECT_EQ((std::vector<double>{0, 0.5, 1}),
              (std::vector<double>{recorded.GetValue(0), recorded.GetValue(1), recorded.GetValue(2)}));
    EXPECT_FALSE(record.cells[0].SharesCellsWith(columns[0]->GetCellStore()));

    mBrain.DoAppUndo();
    ASSERT_EQ(ids, world->GetAllColumnIDs());
    GColumn* time = world->GetColumn(ids[0]);
    GColumn* position = world->GetColumn(ids[1]);
    EXPECT_EQ(L"Position", position->GetName());
    EXPECT_EQ((std::vector<double>{0, 0.5, 1}), Values(*time));
    std::wstring text;
    EXPECT_TRUE(position->GetText(1, text));
    EXPECT_EQ(L"note", text);
    // Row 0 held the number 0 until it was overwritten with text after the step, so being a valid
    // number again shows that the recorded cells are back.
    EXPECT_TRUE(position->IsValidNumber(0)) << "the text written after the step is gone";

    mBrain.DoAppRedo();
    EXPECT_EQ(L"Distance", world->GetColumn(ids[1])->GetName());
    EXPECT_EQ((std::vector<double>{0, 0.5, 250}), Values(*world->GetColumn(ids[0])));
}

TEST_F(Undo, ATableThatWasEditingACellEditsItAgainAfterTheRestore)
{
    auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, &Page()));
    Page().InsertObject(table, 0, false);
    const int tableID = table->GetID();
    GColumn* column = mBrain.GetDataWorld()->CreateDataSet(L"Run")->CreateColumn(L"X");
    for (double value : {1.0, 2.0, 3.0, 4.0, 5.0})
        column->AppendValue(value);
    table->InsertColumn(column->GetID(), 0, true);
    // The editor opens only over a cell wholly in view.
    table->SetXBounds(GRealRect(0, 0, 4, 4));
    // Maps 10 by 7.5 page units to 720 by 540, which is 72 to the unit on both axes. The table's 4
    // by 4 thus takes 288 by 288 and lies wholly inside the view.
    Page().GetDrawingContext().SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    const int columnID = column->GetID();
    // Rows count from 0, so row 3 is the fourth cell, holding 4.0. The selection comes first,
    // since the call below names no cell of its own.
    table->SelectCell(columnID, 3);
    ASSERT_TRUE(table->ActivateLocalEditInArea(std::wstring()));
    mBrain.RecordComboUndo(L"typing", false, false);

    // Editor, table selection and cell selection are all undone by hand, so each has to come from
    // the snapshot. This is also the state that the undo stores for the redo.
    table->DeactivateLocalEditIfActive(true);
    table->SetSelected(false);
    table->ClearSelection();
    mBrain.DoAppUndo();
    auto* restored = dynamic_cast<GUITable*>(Object(tableID));
    ASSERT_NE(nullptr, restored);
    EXPECT_TRUE(restored->IsLocalEditActive());
    EXPECT_TRUE(restored->IsSelected());
    EXPECT_EQ(columnID, restored->GetFirstSelectedColumnID());
    EXPECT_EQ(3, restored->GetFirstSelectedRow());

    mBrain.DoAppRedo();
    restored = dynamic_cast<GUITable*>(Object(tableID));
    ASSERT_NE(nullptr, restored);
    EXPECT_FALSE(restored->IsLocalEditActive()) << "it was not editing when the redo step was taken";
}

TEST_F(Undo, ARestoredPageKeepsItsInformationSettingWithoutOfferingItAgain)
{
    SPageSettings settings = GPage::MakeDefaultPageSettings();
    settings.displayPageInfo = true;
    settings.pageInfo = L"Read me first";
    Page().SetPageSettings(settings);
    // Set before the snapshot, so the page is still waiting to show its information when the step
    // is recorded. The undo must bring back the setting and the text but not the waiting, or each
    // undo would offer the information again.
    Page().SetPageInfoPending(true);
    mBrain.RecordComboUndo(L"step", false, false);
    mBrain.DoAppUndo();
    EXPECT_TRUE(Page().GetDisplayPageInfo()) << "saved with the page again";
    EXPECT_EQ(L"Read me first", Page().GetPageInfo());
    EXPECT_FALSE(Page().IsPageInfoPending());
}

TEST_F(Undo, RestoringWithoutATextChangesNothing)
{
    const int objectID = AddObject(GRealRect(1, 1, 2, 2))->GetID();
    // The null text must be noticed before anything is cleared, even with the data flag set, or
    // the rectangle would be lost. The restoring flag may not stay on either, because later steps
    // would then be dropped unrecorded.
    Document().RestoreUndo(nullptr, {}, true, true);
    EXPECT_EQ((Ids{objectID}), Page().GetObjectIDsOfType(0));
    EXPECT_FALSE(Document().IsRestoringUndo());
}
