// Importing another native document: its data sets (names made unique,
// derived ones left out, colours), its calculated-column sources, the
// renumbered base column, and the handheld's event column.
#include "DocumentFileFixture.h"

#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GFFTSource.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GXColor.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// Tells the sources an import added from those already there: the tests keep a list of IDs from
// before the import and look for the ID that is not in it.
bool Contains(const Ids& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Each test writes the open experiment to a file, edits that text where needed, and imports it
// back into the same document. The file's IDs and names therefore meet their own originals, which
// is what makes renumbering and renaming visible.
class DocumentImport : public DocumentFileFixture
{
protected:
    // Turned off before any save, since the tests find and insert tags in the saved bytes as plain
    // text.
    DocumentImport() { SetSetting("ZUZI_FILE_USE_COMPRESSION", "0"); }

    // The experiment saved as a plain text file, with the lines added
    // before its last line.
    GFileRef SaveWith(const std::string& name, const std::string& extra)
    {
        // The reference is returned so that a test can hand the same file to the import. A failed
        // save is reported by the EXPECT below but does not stop the test.
        const GFileRef ref(PathOf(name), 0);
        EXPECT_TRUE(Document().DoSaveCurrentFile(0, false, &ref, L"", false, false));
        std::string text = ReadBytes(ref.GetPath());
        // The search starts at size - 2 to step over a newline that ends the text, so it finds the
        // one before the last line. For "a\nb\n" (size 4) it starts at index 2 and finds index 1;
        // the extra text goes in at 2, between "a" and "b". With no earlier newline, npos + 1
        // wraps to 0 and the text goes to the front.
        const std::size_t last = text.rfind('\n', text.size() - 2);
        text.insert(last + 1, extra);
        TestFolder::WriteBytes(GTextUtils::ConvertWideToNarrow(ref.GetPath()), text);
        return ref;
    }
    // Finds a column by its position in the data set, because an imported column's ID is not known
    // beforehand. An index past the end throws from at(), so a data set with too few columns fails
    // the test instead of reading outside the list.
    GColumn* Column(int dataSetID, size_t index)
    {
        return mBrain.GetDataWorld()->GetColumn(
            mBrain.GetDataWorld()->GetColumnIDsOfDataSet(dataSetID).at(index));
    }
    // A snapshot of the IDs at the time of the call. The tests take one before the import and one
    // after it, and cast what is new to GCalcColumnSource.
    Ids CalcSources() { return mBrain.GetSourceServer()->GetDeepChildIDVectorOfType(26); }
};

// A data set block that meets damaged text keeps what it read, and the user
// is told as an open of a damaged file tells; a sound file tells nothing.
TEST_F(DocumentImport, ADamagedBlockIsToldAndWhatWasReadComesIn)
{
    DataSetWithCells(6);
    const GFileRef sound = SaveWith("Sound.tvrk", "");
    std::string bytes = ReadBytes(sound.GetPath());
    const size_t end = bytes.find("</ColumnCells>");
    ASSERT_NE(std::string::npos, end);
    // Both tags are 14 characters long, so one letter changes and every other byte of the file
    // keeps its place.
    bytes.replace(end, 14, "</ColumnCellz>");
    const GFileRef damaged(PathOf("Damaged.tvrk"), 0);
    TestFolder::WriteBytes(GTextUtils::ConvertWideToNarrow(damaged.GetPath()), bytes);
    const struct
    {
        // Points at the references declared above, which outlive the table. An empty list of texts
        // means that no message box may appear.
        const GFileRef* file;
        std::vector<std::wstring> told;
    } cases[] = {
        {&sound, {}},
        {&damaged,
         {L"The file \"" + damaged.GetPath() +
          L"\" is damaged: the data read before the damage are shown. Save them under a new name to keep "
          L"them; the damaged file stays as it is."}},
    };
    // Both files go into the same document one after the other. The result lists what its own
    // import brought, so the count is 1 in the second pass too.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.file->GetPath()));
        // Made anew in each pass, so a text from one file is not counted for the other.
        ScopedMessageBoxLog boxes;
        const GDocument::SImportResult result = Document().OnFileImportDunmarPro(0, c.file, nullptr, true, false);
        EXPECT_EQ(1u, result.dataSetIDs.size());
        EXPECT_EQ(c.told, boxes.Texts());
    }
}

TEST_F(DocumentImport, DataSetsAndCalculatedColumnsComeInUnderNewIDsAndNames)
{
    GDataSet* first = DataSetWithCells(6);
    DataSetWithCells(4);
    GDataSet* histogram = DataSetWithCells(2);
    // Marked before the save, so that the file holds three data sets of which the import is to
    // bring two.
    histogram->SetHistogram(true);
    Column(first->GetID(), 0)->SetMatchTag(L"Time");
    // The ID goes into the file as the base column while the open document still holds that
    // column, so the import must translate it rather than pass it on.
    const int base = Column(first->GetID(), 0)->GetID();
    // The base column's tag and a calculated column's start tag inside
    // longer lines; the second start tag on a line is not seen.
    const GFileRef file = SaveWith(
        "Other.tvrk", "<Foo>1</Foo><GraphPlotBaseColumnID>" + std::to_string(base) +
                          "</GraphPlotBaseColumnID>\n<Foo></Foo><CalcColumnSource2><GraphPlotBaseColumnID>7"
                          "</GraphPlotBaseColumnID>\n<ID>" +
                          std::to_string(first->GetID()) + "</ID>\n</CalcColumnSource2>\n");
    // Taken after the save and just before the import, so that any difference found later is the
    // import's doing.
    const Ids before = mBrain.GetDataWorld()->GetShownDataSetIDs();
    const Ids sourcesBefore = CalcSources();
    // Making the data sets may have sent messages too; the count of 85 below is to cover the
    // import alone.
    mBrain.mMessages.clear();

    const GDocument::SImportResult result = Document().OnFileImportDunmarPro(0, &file, nullptr, true, false);
    ASSERT_EQ(2u, result.dataSetIDs.size()) << "the histogram data set is left out";
    const Ids after = mBrain.GetDataWorld()->GetShownDataSetIDs();
    EXPECT_EQ(before.size() + 2, after.size());
    std::vector<std::wstring> names;
    for (int id : after)
        names.push_back(mBrain.GetDataWorld()->GetDataSet(id)->GetName());
    // Sorting puts equal names side by side, which adjacent_find needs as it compares neighbours:
    // {A, B, A} becomes {A, A, B} and is caught. A result of end() means that no name occurs
    // twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end())) << "names made unique";
    for (int id : result.dataSetIDs)
    {
        EXPECT_EQ(before.end(), std::find(before.begin(), before.end(), id)) << "new IDs";
        EXPECT_FALSE(mBrain.GetDataWorld()->GetDataSet(id)->GetLatest());
    }

    // The first ID in the result belongs to the first data set of the file, so its column 0 is the
    // new form of the column whose ID was written as the base.
    GColumn* time = Column(result.dataSetIDs[0], 0);
    // The file names a base column twice, the second time as 7 behind a start tag that is not
    // seen. Reporting the first data set's column shows that the 7 did not replace it.
    EXPECT_EQ(time->GetID(), result.baseColumnID) << "the renumbered base column";
    EXPECT_NE(base, result.baseColumnID);
    EXPECT_TRUE(time->GetColor() == GXColor::GetStandardColor(46));
    // The six cells are counted over both columns together. The second data set was made with 4,
    // so the sum also confirms which one came first.
    EXPECT_EQ(6u, time->GetNumCells() + Column(result.dataSetIDs[0], 1)->GetNumCells());

    const Ids sources = CalcSources();
    // One source more, although two start tags stand in the file's lines and the block carries the
    // ID of a data set that is still open.
    ASSERT_EQ(sourcesBefore.size() + 1, sources.size());
    EXPECT_TRUE(GMessenger::IsMessagePending(489)) << "it computes its column on the next heartbeat";
    // These arguments leave one undo label for the whole import, while the import with false and
    // true at the end of the cancel test leaves none.
    EXPECT_EQ((std::vector<std::wstring>{L"Import"}), mBrain.mUndoLabels);
    // One message covers both data sets.
    EXPECT_EQ(1u, mBrain.Received({85}).size()) << "the new columns are announced";
}

// The base column is reported only when it is a column the import brought:
// another number would name whatever object of the experiment has it (a
// retrieval of logged data takes the reported column's name and units as
// its x), or an object gone.
TEST_F(DocumentImport, TheReportedBaseColumnIsNoneUnlessTheImportBroughtIt)
{
    GDataSet* run = DataSetWithCells(4);
    GDataSet* histogram = DataSetWithCells(2);
    histogram->SetHistogram(true);
    // The experiment is saved once, and each case below adds its own base column line to a copy of
    // this text.
    const std::string saved = ReadBytes(SaveWith("Saved.tvrk", "").GetPath());
    // Made after the save: a column of the experiment the file does not hold.
    const GColumn* later = run->CreateColumn(L"Later");
    const struct
    {
        const char* name;
        // The ID written to the file as the base column. The first three belong to objects of the
        // open document, so a check that merely asks whether the ID exists would let them through.
        int base;
    } cases[] = {
        {"a column of the experiment the file does not hold", later->GetID()},
        {"a column of the histogram data set left out", Column(histogram->GetID(), 0)->GetID()},
        {"a data set", run->GetID()},
        {"no object", 987654},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = saved;
        // The same place as in SaveWith, before the last line, but on a fresh copy, so the lines
        // of earlier cases do not pile up.
        text.insert(text.rfind('\n', text.size() - 2) + 1,
                    "<GraphPlotBaseColumnID>" + std::to_string(c.base) + "</GraphPlotBaseColumnID>\n");
        const GFileRef file(PathOf("Base.tvrk"), 0);
        TestFolder::WriteBytes(GTextUtils::ConvertWideToNarrow(file.GetPath()), text);
        const GDocument::SImportResult result = Document().OnFileImportDunmarPro(0, &file, nullptr, false, true);
        // The data set still comes in: an unusable base column costs the report of that column,
        // not the import. The histogram data set is the one left out.
        EXPECT_EQ(1u, result.dataSetIDs.size());
        // Zero stands for no base column.
        EXPECT_EQ(0, result.baseColumnID);
    }
}

TEST_F(DocumentImport, NothingIsImportedWhenTheUserKeepsTheCollectionOrCancelsTheChoice)
{
    DataSetWithCells(4);
    const GFileRef file = SaveWith("Other.tvrk", "");
    const size_t before = mBrain.GetDataWorld()->GetShownDataSetIDs().size();

    // With a collection running, the import first asks whether to stop it. The answer false below
    // keeps it going, and the import returns an empty result although a file was given.
    Controller().mCollecting = true;
    // Declared outside the block so that it can be checked after the message box log has gone, and
    // used again for the later calls.
    GDocument::SImportResult result;
    {
        ScopedMessageBoxLog keepCollecting({false});
        result = Document().OnFileImportDunmarPro(0, &file, nullptr, true, true);
        EXPECT_EQ(1u, keepCollecting.Questions());
    }
    EXPECT_TRUE(result.dataSetIDs.empty());
    EXPECT_FALSE(Contains(Controller().mMessages, 270)) << "the collection goes on";
    Controller().mCollecting = false;

    // An empty path plays the part of a cancelled dialog. Passing no file is what makes the import
    // ask for one.
    AnswerDialog(L"");
    result = Document().OnFileImportDunmarPro(0, nullptr, nullptr, true, true);
    EXPECT_TRUE(result.dataSetIDs.empty());
    // One dialog over both calls so far: the first call was given its file and opened none. The
    // ASSERT also stops the test if the dialog was not reached.
    ASSERT_EQ(1u, mDialogs.size());
    EXPECT_TRUE(mBrain.mUndoLabels.empty());

    AnswerDialog(file.GetPath());
    result = Document().OnFileImportDunmarPro(0, nullptr, nullptr, false, true);
    EXPECT_EQ(1u, result.dataSetIDs.size());
    // The folder of the chosen file is remembered, taken here from a path the dialog returned.
    EXPECT_EQ(file.GetFolderPath(), Document().GetLastImportFolder());
    // The refused and the cancelled import added nothing, so the one new data set is from the last
    // call.
    EXPECT_EQ(before + 1, mBrain.GetDataWorld()->GetShownDataSetIDs().size());
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
}

TEST_F(DocumentImport, AHandheldsEventColumnTakesTheNameOfThisProgramsTimeColumn)
{
    GDataSet* latest = DataSetWithCells(4);
    latest->SetLatest(true);
    // The tag marks this as the time column, while its name differs from the tag. Finding "Clock"
    // on the imported column shows that the name was taken and not the tag.
    GColumn* time = Column(latest->GetID(), 0);
    time->SetMatchTag(L"Time");
    time->SetName(L"Clock", false);
    // The controller double is told which data set is the latest, since that one holds the time
    // column whose name is to be used.
    Controller().mLatestDataSet = latest;

    struct Case
    {
        int mode;
        std::wstring firstName;
        // The names of the first two imported columns afterwards.
        std::wstring name0, short0, name1;
    };
    // Both modes turn a first column "Event" with short name "D" into "Clock" with short name
    // "Event". In the third case the name is "Drops", and the column keeps both "Drops" and "D",
    // so the name decides and not the mode.
    const Case cases[] = {
        {1, L"Event", L"Clock", L"Event", L"Y"},
        {2, L"Event", L"Clock", L"Event", L"Y"},
        {2, L"Drops", L"Drops", L"D", L"Y"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        GDataSet* source = DataSetWithCells(4);
        source->SetLatest(false);
        Column(source->GetID(), 0)->SetName(c.firstName, false);
        Column(source->GetID(), 0)->SetShortName(L"D");
        Column(source->GetID(), 1)->SetName(L"Y", false);
        const GFileRef file = SaveWith("Handheld.tvrk", "");
        // Removed once it is in the file, so that the columns checked below can have come from the
        // file alone.
        mBrain.GetDataWorld()->DeleteDataSet(source->GetName(), false);
        Controller().GetCollectionRecord(true)->SetCollectMode(c.mode);

        const auto result = Document().OnFileImportDunmarPro(2, &file, nullptr, false, true);
        // The file also holds the latest data set, so the import can bring more than one. The loop
        // passes over a data set whose first column has the short name "Clock"; if none is left,
        // the 0 stops the test below.
        int imported = 0;
        for (int id : result.dataSetIDs)
            if (id != latest->GetID() && Column(id, 0)->GetShortName() != L"Clock")
                imported = id;
        ASSERT_NE(0, imported);
        EXPECT_EQ(c.name0, Column(imported, 0)->GetName());
        EXPECT_EQ(c.short0, Column(imported, 0)->GetShortName());
        EXPECT_EQ(c.name1, Column(imported, 1)->GetName()) << "only the first event column";
        // Clears away what this pass imported, so that the next save does not carry it along.
        for (int id : result.dataSetIDs)
            mBrain.GetDataWorld()->DeleteDataSet(mBrain.GetDataWorld()->GetDataSet(id)->GetName(), false);
    }
}

// An imported calculated column's source reads its equation, flag and
// handheld column list, and its output follows the renumbering of the
// import: saved again it names the new column, by the same equation.
TEST_F(DocumentImport, CalculatedColumnSourcesAreReadWithTheirOutputRenumbered)
{
    // Its two columns serve the block below: y as the output column, which the import must
    // renumber, and x as the first entry of the function column list.
    GDataSet* dataSet = DataSetWithCells(6);
    const int x = Column(dataSet->GetID(), 0)->GetID();
    const int y = Column(dataSet->GetID(), 1)->GetID();
    const GFileRef file =
        SaveWith("Other.tvrk", "<CalcColumnSource2>\n\t\t<ID>9001</ID>\n\t\t<CalcEquation>2*&quot;X&quot;</CalcEquation>\n"
                               "\t\t<CalcOutColumnID>" + std::to_string(y) +
                                   "</CalcOutColumnID>\n\t\t<CalcFunctionColumnArray>" + std::to_string(x) +
                                   " 5 x 7 </CalcFunctionColumnArray>\n\t\t<CalcWantNANs>0</CalcWantNANs>\n"
                                   "\t</CalcColumnSource2>\n");
    const Ids before = CalcSources();

    const GDocument::SImportResult result = Document().OnFileImportDunmarPro(0, &file, nullptr, false, true);
    ASSERT_EQ(1u, result.dataSetIDs.size());
    const int newY = Column(result.dataSetIDs[0], 1)->GetID();
    // If the new column had the old ID, the checks of the output column could not tell a
    // renumbered ID from an unchanged one.
    ASSERT_NE(y, newY) << "the file's IDs are taken in the open document";
    GCalcColumnSource* calc = nullptr;
    for (int id : CalcSources())
        if (!Contains(before, id))
            calc = dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(id));
    // Null when no source was added and also when the added one is of another type, as
    // dynamic_cast then gives null.
    ASSERT_NE(nullptr, calc);
    // The quotation marks are written as &quot; in the file and arrive decoded.
    EXPECT_EQ(L"2*\"X\"", calc->GetEquation());
    EXPECT_EQ(newY, calc->GetOutputColumnID());
    EXPECT_FALSE(calc->GetWantNaNs());
    // The list reads "<x> 5 x 7": the ID and the 5 are taken, the letter x ends the reading, and
    // the 7 is not reached. The ID stays as the file has it, unlike the output column's.
    EXPECT_EQ((Ids{x, 5}), calc->GetVQFunctionColumnArray()) << "up to the first word that is no number";

    const GFileRef again(PathOf("Again.tvrk"), 0);
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, &again, L"", false, false));
    const std::string saved = ReadBytes(again.GetPath());
    // The quotation marks go out as plain characters here, although they were read from the
    // escaped form.
    EXPECT_NE(std::string::npos, saved.find("<CalcEquation>2*\"X\"</CalcEquation>")) << saved;
    EXPECT_NE(std::string::npos, saved.find("<CalcOutColumnID>" + std::to_string(newY) + "</CalcOutColumnID>"));
}

// A source's ID that the open document holds already is replaced, and its
// column names the source by the new one, not the holder.
TEST_F(DocumentImport, ASourcesIDHeldInTheOpenDocumentIsReplacedInTheSourceAndItsColumn)
{
    GDataSet* dataSet = DataSetWithCells(6);
    // Set before the save, so that the column in the file names 9001 as its source and matches the
    // block added to the file.
    Column(dataSet->GetID(), 1)->SetDataSourceID(9001);
    const GFileRef file =
        SaveWith("Other.tvrk", "<CalcColumnSource2>\n\t\t<ID>9001</ID>\n\t\t<CalcEquation>2*&quot;X&quot;"
                               "</CalcEquation>\n\t</CalcColumnSource2>\n");
    // Made after the save, so the file knows nothing of it. It takes 9001 in the open document and
    // forces the import to find another ID.
    auto* holder = new GFFTSource(mBrain.GetSourceServer());
    mBrain.GetSourceServer()->AddSource(holder);
    holder->SetID(9001);
    // Without this ID on the holder there would be no clash, and the rest of the test would prove
    // nothing.
    ASSERT_EQ(9001, holder->GetID());
    const Ids before = CalcSources();

    const GDocument::SImportResult result = Document().OnFileImportDunmarPro(0, &file, nullptr, false, true);
    ASSERT_EQ(1u, result.dataSetIDs.size());
    const GColumn* column = Column(result.dataSetIDs[0], 1);
    EXPECT_NE(9001, column->GetDataSourceID());
    const GCalcColumnSource* calc = nullptr;
    for (int id : CalcSources())
        if (!Contains(before, id))
            calc = dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(id));
    ASSERT_NE(nullptr, calc);
    // The two must change together: a new ID on the source alone would leave the column pointing
    // at the holder.
    EXPECT_EQ(column->GetDataSourceID(), calc->GetID());
    EXPECT_EQ(L"2*\"X\"", calc->GetEquation());
}
} // namespace
