// Copy and paste of data sets and columns: the markup that travels under the
// data world's own clipboard format, the tabbed text put beside it for other
// programs, and what a paste takes from a markup and makes of it.
#include "DataCommandsTestSupport.h"
#include "DocumentTestSupport.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GCalcColumnSource.h"
#include "GDataSource.h"
#include "GDocument.h"
#include "GFFTSource.h"
#include "GHistogramSource.h"
#include "GMessenger.h"
#include "GTemporaryObjects.h"
#include "ModalDialogs.h"
#include "TaggedStreamMutation.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
const QString kMarkupType = QStringLiteral("application/x-halvorn-tarn-dataworld-1.0");

// The application's main frame with its active view, the clipboard's owner,
// made before the brain so that the brain's main-window model takes it.
class MainFrameFirst
{
protected:
    MainFrameFirst()
    {
        mView = new CWinChildView(mFrame.get());
        mFrame->SetActiveView(mView);
        CWinTarn::GetApp()->SetMainFrame(mFrame.get());
    }
    ~MainFrameFirst() { CWinTarn::GetApp()->SetMainFrame(nullptr); }

    std::unique_ptr<CWinMainFrame> mFrame = std::make_unique<CWinMainFrame>();
    CWinChildView* mView = nullptr;
};

// A data world with a document, a source server and the main window, whose
// frame's view owns the system clipboard (empty at the start).
class ClipboardMarkup : protected MainFrameFirst, public DataCommandsTest
{
protected:
    ClipboardMarkup() : DataCommandsTest(TopLevelObjects::kTemporaryObjects | TopLevelObjects::kMainWindow)
    {
        mDocument = new GDocument(false);
        mBrain.InsertObject(mDocument, 0, false);
        QGuiApplication::clipboard()->clear();
    }
    ~ClipboardMarkup() override { QGuiApplication::clipboard()->clear(); }

    GColumn* AddNumbers(GDataSet* dataSet, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = AddColumn(dataSet, name);
        for (double value : values)
            column->AppendValue(value);
        return column;
    }

    std::wstring Markup(std::vector<int> ids)
    {
        std::wstring markup;
        EXPECT_EQ(0, mWorld->DataObjectsToTextMarkup(&ids, markup));
        return markup;
    }

    // The data sets of the world made since the IDs were noted.
    std::vector<GDataSet*> NewDataSets(const std::vector<int>& before) const
    {
        std::vector<GDataSet*> made;
        for (int id : mWorld->GetChildIDVector())
            if (std::find(before.begin(), before.end(), id) == before.end())
                made.push_back(mWorld->GetDataSet(id));
        return made;
    }

    static std::set<int> AllObjectIDs(const GStdObject& root)
    {
        const std::vector<int> ids = root.GetDeepChildIDVector();
        return std::set<int>(ids.begin(), ids.end());
    }

    GDocument* mDocument = nullptr;
};

std::wstring ClipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() ? data->text().toStdWString() : std::wstring();
}

bool HasMarkupOnClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(kMarkupType);
}

// The tabbed text taken apart: for each block its data set name and the line
// of column names.
struct STextBlock
{
    std::wstring name;
    std::wstring columns;
    bool operator==(const STextBlock&) const = default;
    friend void PrintTo(const STextBlock& block, std::ostream* out)
    {
        *out << "{\"" << GTextUtils::ConvertWideToNarrow(block.name) << "\", \""
             << GTextUtils::ConvertWideToNarrow(block.columns) << "\"}";
    }
};

std::vector<STextBlock> TextBlocks(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t end = text.find(L"\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::wstring::npos ? text.size() : end + 2;
    }
    std::vector<STextBlock> blocks;
    for (std::size_t i = 0; i + 3 < lines.size(); ++i)
        if (lines[i] == Str(L"ZUZI_HALVORN_FORMAT2"))
            blocks.push_back({lines[i + 2], lines[i + 3]});
    return blocks;
}

// --- Writing the markup ---

TEST_F(ClipboardMarkup, ACalculatedColumnBringsTheColumnsOfItsEquationAndEveryWriteFlagIsOnAfterwards)
{
    GDataSet* run1 = AddSet(L"Run 1");
    AddNumbers(run1, L"Time", {0, 1, 2});
    AddNumbers(run1, L"Angle", {5, 6, 7});
    AddNumbers(run1, L"Other", {8, 9, 10});
    GColumn* sum = AddColumn(run1, L"Sum");
    auto* calc = new GCalcColumnSource(mServer);
    mServer->AddSource(calc);
    calc->SetEquation(L"\"Time\"+\"Angle\"");
    calc->SetOutputColumnID(sum->GetID());
    sum->SetDataSourceID(calc->GetID());
    calc->EnsureParsed();
    ASSERT_TRUE(sum->IsComputedColumn());
    GDataSet* run2 = AddSet(L"Run 2");
    AddNumbers(run2, L"X", {1});

    const std::wstring markup = Markup({sum->GetID()});
    EXPECT_EQ(0u, markup.find(L"<FileIDString>" + mDocument->GetFileIDString() + L"</FileIDString>"));
    const std::size_t stop = markup.find(L"<Stop>End of DataSets and Columns</Stop>");
    ASSERT_NE(std::wstring::npos, stop);
    EXPECT_LT(markup.rfind(L"</DataSet>"), stop);

    // Every write flag is on again, those of what was not copied too.
    for (int id : mWorld->GetDeepChildIDVector())
        EXPECT_TRUE(dynamic_cast<GFileIOObject*>(GStdObject::GetObjectPtrFromID(id))->IsWriteOn()) << id;

    const std::vector<int> before = mWorld->GetChildIDVector();
    EXPECT_EQ(0, mWorld->DataObjectsFromTextMarkup(markup, L"Paste"));
    const std::vector<GDataSet*> made = NewDataSets(before);
    ASSERT_EQ(1u, made.size());
    EXPECT_NE(L"Run 1", made[0]->GetName());
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Angle", L"Sum"}), ColumnNames(made[0]));
    GColumn* pastedTime = made[0]->GetColumn(made[0]->GetColumnIDs(true).front());
    ASSERT_EQ(3u, pastedTime->GetNumCells());
    EXPECT_EQ(2.0, pastedTime->GetValueAt(2));
}

TEST_F(ClipboardMarkup, NumbersAndTextsTravelExactlyWhateverTheUsersLocale)
{
    ScopedCommaUser commaUser(*GetAppPrefs());
    GDataSet* run = AddSet(L"Run 1");
    const std::vector<double> values = {0.1, 1.0 / 3, 12345.678901234567, -2.5e-7};
    GColumn* column = AddNumbers(run, L"Position", values);
    column->SetErrorValue(0.123456789012345);
    GColumn* notes = AddColumn(run, L"Notes");
    const std::wstring text = L"a<b & \"c\"\r\nline two \U0001F600";
    notes->AppendText(text);

    const std::vector<int> before = mWorld->GetChildIDVector();
    mWorld->DataObjectsFromTextMarkup(Markup({run->GetID()}), L"Paste");
    const std::vector<GDataSet*> made = NewDataSets(before);
    ASSERT_EQ(1u, made.size());
    const std::vector<GColumn*> columns = ColumnsOf(*made[0]);
    ASSERT_EQ(2u, columns.size());
    ASSERT_EQ(values.size(), columns[0]->GetNumCells());
    for (std::uint32_t row = 0; row < values.size(); ++row)
        EXPECT_EQ(values[row], columns[0]->GetValueAt(row)) << row;
    EXPECT_EQ(0.123456789012345, columns[0]->GetErrorValue());
    ASSERT_EQ(1u, columns[1]->GetNumCells());
    EXPECT_EQ(text, columns[1]->GetCellStore().GetText(0));
}

// --- Pasting ---

TEST_F(ClipboardMarkup, PastingTwiceMakesNewObjectsThatBelongToTheUser)
{
    GDataSet* run = AddSet(L"Run 1");
    run->SetLatest(true);
    run->SetAutoCreated(true);
    GColumn* sensor = AddNumbers(run, L"Position", {1, 2});
    sensor->SetSensorColumn(true);
    sensor->SetSensorInputColumn(true);
    sensor->SetUserCreated(false);
    sensor->SetAllowUserDelete(false);
    std::vector<int> ids = {run->GetID()};
    ASSERT_EQ(0, mWorld->Message(112, &ids));

    std::set<int> seen = AllObjectIDs(*mWorld);
    std::set<std::wstring> names = {L"Run 1"};
    for (int paste = 0; paste < 2; ++paste)
    {
        SCOPED_TRACE(paste);
        mBrain.ClearRecords();
        const std::vector<int> before = mWorld->GetChildIDVector();
        ASSERT_EQ(0, mWorld->Message(113, nullptr));
        const std::vector<GDataSet*> made = NewDataSets(before);
        ASSERT_EQ(1u, made.size());
        EXPECT_TRUE(names.insert(made[0]->GetName()).second) << made[0]->GetName();
        EXPECT_FALSE(made[0]->GetLatest());
        EXPECT_FALSE(made[0]->GetAutoCreated());

        std::vector<int> newIDs = {made[0]->GetID()};
        for (GColumn* column : ColumnsOf(*made[0]))
        {
            newIDs.push_back(column->GetID());
            EXPECT_TRUE(column->GetUserCreated());
            EXPECT_FALSE(column->GetSensorColumn());
            EXPECT_FALSE(column->GetSensorInputColumn());
            EXPECT_TRUE(column->GetAllowUserDelete());
            EXPECT_EQ(2u, column->GetNumCells());
        }
        for (int id : newIDs)
            EXPECT_TRUE(seen.insert(id).second) << "ID taken: " << id;
        EXPECT_EQ(newIDs, mBrain.mNewObjectIDs);
        EXPECT_EQ(newIDs, mBrain.mSelectionBack.selected);
        EXPECT_EQ(newIDs, mBrain.mSelectionBack.expanded);
        EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_EDITPASTE")}, mBrain.mUndoTitles);
        std::vector<int> announced;
        for (int message : mBrain.mMessages)
            if (message == 117 || message == 174 || message == 118 || message == 85)
                announced.push_back(message);
        EXPECT_EQ((std::vector<int>{117, 174, 118, 85}), announced);
    }
    // The copied objects stay as they were.
    EXPECT_TRUE(run->GetLatest());
    EXPECT_TRUE(sensor->GetSensorColumn());
    EXPECT_FALSE(sensor->GetAllowUserDelete());
}

// Text from another program under the data world's format: only data sets
// before the Stop tag and the sources that compute columns after it are
// taken; pages, device sources and anything else are passed over.
TEST_F(ClipboardMarkup, APasteTakesOnlyDataSetsAndTheirFilterSources)
{
    GDataSet* run = AddSet(L"Run 1");
    AddNumbers(run, L"Time", {1, 2});
    std::wstring markup = Markup({run->GetID()});
    markup.insert(markup.find(L"<DataSet>"),
                  L"<Page>\r\n<ID>9000</ID>\r\n</Page>\r\n<DUDXSource>\r\n</DUDXSource>\r\n");
    markup += L"<FFTSource>\r\n  <ID>9001</ID>\r\n</FFTSource>\r\n<Page>\r\n</Page>\r\n"
              L"<CalcColumnSource2>\r\n  <ID>9002</ID>\r\n</CalcColumnSource2>\r\n"
              L"<DataSet>\r\n  <DataSetName>Late</DataSetName>\r\n</DataSet>\r\n"
              L"<HistogramSource>\r\n  <ID>9003</ID>\r\n</HistogramSource>\r\n";

    const std::set<int> documentBefore = AllObjectIDs(*mDocument);
    const std::vector<int> before = mWorld->GetChildIDVector();
    const int sourcesBefore = mServer->GetChildCount();
    EXPECT_EQ(0, mWorld->DataObjectsFromTextMarkup(markup, L"Paste"));

    const std::vector<GDataSet*> made = NewDataSets(before);
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ((std::vector<std::wstring>{L"Time"}), ColumnNames(made[0]));
    EXPECT_EQ(documentBefore, AllObjectIDs(*mDocument));
    ASSERT_EQ(sourcesBefore + 3, mServer->GetChildCount());
    EXPECT_NE(nullptr, dynamic_cast<GFFTSource*>(mServer->GetChildPtrFromIndex(sourcesBefore)));
    EXPECT_NE(nullptr, dynamic_cast<GCalcColumnSource*>(mServer->GetChildPtrFromIndex(sourcesBefore + 1)));
    EXPECT_NE(nullptr, dynamic_cast<GHistogramSource*>(mServer->GetChildPtrFromIndex(sourcesBefore + 2)));
    GMessenger::DeliverAllPendingMessages();
}

// A calculated column pasted without its source keeps its cells as an
// ordinary column of its own data set, which the auto-save companion stores
// and a sort rearranges; pasted with its source, it is computed again from
// the pasted input by a source of its own.
TEST_F(ClipboardMarkup, APastedCalculatedColumnIsComputedOnlyWithItsSource)
{
    GDataSet* run = AddSet(L"Run 1");
    GColumn* time = AddNumbers(run, L"Time", {0, 1, 2});
    GColumn* sum = AddNumbers(run, L"Sum", {30, 10, 20});
    auto* calc = new GCalcColumnSource(mServer);
    mServer->AddSource(calc);
    calc->SetEquation(L"\"Time\"*10");
    calc->SetOutputColumnID(sum->GetID());
    sum->SetDataSourceID(calc->GetID());
    calc->EnsureParsed();
    ASSERT_TRUE(sum->IsComputedColumn());
    const std::wstring markup = Markup({sum->GetID()});
    // The copy carries the source after the Stop tag; a markup of another
    // program may leave it out.
    const std::size_t start = markup.find(L"<CalcColumnSource2>");
    const std::wstring end = L"</CalcColumnSource2>";
    ASSERT_NE(std::wstring::npos, start);
    std::wstring withoutSource = markup;
    withoutSource.erase(start, markup.find(end, start) + end.size() - start);

    std::vector<int> before = mWorld->GetChildIDVector();
    std::vector<int> sourcesBefore = mServer->GetChildIDVector();
    ASSERT_EQ(0, mWorld->DataObjectsFromTextMarkup(withoutSource, L"Paste"));
    EXPECT_EQ(sourcesBefore, mServer->GetChildIDVector());
    std::vector<GDataSet*> made = NewDataSets(before);
    ASSERT_EQ(1u, made.size());
    GDataSet* ordinary = made[0];
    GColumn* copy = ordinary->GetColumnByName(L"Sum");
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0, copy->GetDataSourceID());
    EXPECT_FALSE(copy->IsComputedColumn());
    const std::vector<int> sortable = ordinary->GetColumnIDs(false);
    EXPECT_NE(sortable.end(), std::find(sortable.begin(), sortable.end(), copy->GetID()));
    ordinary->Sort(copy->GetID(), sortable, true);
    ASSERT_EQ(3u, copy->GetNumCells());
    EXPECT_EQ(10.0, copy->GetValueAt(0));
    EXPECT_EQ(30.0, copy->GetValueAt(2));
    // The rows of 10, 20, 30 were at times 1, 2, 0.
    EXPECT_EQ(1.0, ordinary->GetColumnByName(L"Time")->GetValueAt(0));
    // The original stays computed.
    EXPECT_EQ(calc->GetID(), sum->GetDataSourceID());

    before = mWorld->GetChildIDVector();
    ASSERT_EQ(0, mWorld->DataObjectsFromTextMarkup(markup, L"Paste"));
    GMessenger::DeliverAllPendingMessages();
    made = NewDataSets(before);
    ASSERT_EQ(1u, made.size());
    const std::vector<int> sources = mServer->GetChildIDVector();
    ASSERT_EQ(sourcesBefore.size() + 1, sources.size());
    auto* pastedCalc = dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(sources.back()));
    ASSERT_NE(nullptr, pastedCalc);
    GColumn* computed = made[0]->GetColumnByName(L"Sum");
    GColumn* pastedTime = made[0]->GetColumnByName(L"Time");
    ASSERT_TRUE(computed && pastedTime);
    EXPECT_EQ(pastedCalc->GetID(), computed->GetDataSourceID());
    EXPECT_EQ(computed->GetID(), pastedCalc->GetOutputColumnID());
    EXPECT_TRUE(computed->IsComputedColumn());
    EXPECT_EQ(10.0, computed->GetValueAt(1)) << "computed, not the copied cells";
    pastedTime->SetValue(1, 5);
    pastedTime->Broadcast(94, pastedTime);
    EXPECT_EQ(50.0, computed->GetValueAt(1)) << "from the pasted input";
    time->SetValue(1, 7);
    time->Broadcast(94, time);
    EXPECT_EQ(70.0, sum->GetValueAt(1));
    EXPECT_EQ(50.0, computed->GetValueAt(1)) << "not from the original's";

    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(mWorld->SaveColumnsAsBinaryData(file));
    std::string companion;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        companion.push_back(static_cast<char>(c));
    std::fclose(file);
    // Computed cells are computed again; the ordinary copy's are stored.
    auto stored = [&](const std::wstring& qualifiedName)
    {
        std::string name;
        GCell::AppendBinaryText(name, qualifiedName);
        return companion.find(name) != std::string::npos;
    };
    EXPECT_FALSE(stored(sum->GetQualifiedName()));
    EXPECT_FALSE(stored(computed->GetQualifiedName()));
    EXPECT_TRUE(stored(copy->GetQualifiedName()));
}

// After the Stop tag a paste hands the server source blocks only: the tags
// of the server itself are passed over.
TEST_F(ClipboardMarkup, TheServersOwnTagsAfterStopArePassedOver)
{
    GDataSet* run = AddSet(L"Run 1");
    AddNumbers(run, L"Time", {1, 2});
    const std::vector<int> targets = mServer->GetBroadcastToVector();
    const bool visible = mServer->IsVisible();
    const int id = mServer->GetID();
    const std::wstring markup = Markup({run->GetID()}) + L"<BroadcastTo>" + std::to_wstring(run->GetID()) +
                                L"</BroadcastTo>\r\n<Visible>" + (visible ? L"0" : L"1") + L"</Visible>\r\n" +
                                L"<ID>4242</ID>\r\n";
    ASSERT_EQ(0, mWorld->DataObjectsFromTextMarkup(markup, L"Paste"));
    EXPECT_EQ(targets, mServer->GetBroadcastToVector());
    EXPECT_EQ(visible, mServer->IsVisible());
    EXPECT_EQ(id, mServer->GetID());
    EXPECT_EQ(2, mWorld->GetChildCount());
}

// Whatever the bytes under the data world's format, a paste ends, leaves the
// world holding data sets under unique names and touches nothing else.
TEST_F(ClipboardMarkup, MalformedMarkupNeverEndsTheProgram)
{
    // The same IDs whatever ran before, so that every input is the same.
    ScopedIDCounter ids(100);
    GDataSet* run = AddSet(L"Run 1");
    AddNumbers(run, L"Time", {0.5, 1.5});
    GColumn* notes = AddColumn(run, L"Notes");
    notes->AppendText(L"x & <y>");
    GColumn* sum = AddColumn(run, L"Sum");
    auto* calc = new GCalcColumnSource(mServer);
    mServer->AddSource(calc);
    calc->SetEquation(L"\"Run 1|Time\"");
    sum->SetDataSourceID(calc->GetID());
    calc->EnsureParsed();
    const std::string seed = GTextUtils::ConvertWideToNarrow(
        Markup({run->GetID(), sum->GetID()}) +
        L"<FFTSource>\r\n  <ID>9001</ID>\r\n  <InputIDs>1 2</InputIDs>\r\n</FFTSource>\r\n"
        L"<HistogramSource>\r\n  <ID>9003</ID>\r\n</HistogramSource>\r\n");
    const std::set<int> documentBefore = AllObjectIDs(*mDocument);
    const std::vector<int> sourcesBefore = mServer->GetChildIDVector();

    std::mt19937 random(30);
    for (int i = 0; i < 1000; ++i)
    {
        const std::string input = MutateTaggedStream(seed, random);
        mWorld->DataObjectsFromTextMarkup(GTextUtils::ConvertNarrowToWide(input), L"Paste");
        std::set<std::wstring> names;
        for (int id : mWorld->GetChildIDVector())
        {
            GDataSet* dataSet = mWorld->GetDataSet(id);
            ASSERT_NE(nullptr, dataSet) << "input " << i << ": " << input;
            EXPECT_TRUE(names.insert(dataSet->GetName()).second) << "input " << i << ": " << input;
        }
        EXPECT_EQ(documentBefore, AllObjectIDs(*mDocument)) << "input " << i << ": " << input;
        for (int id : mServer->GetChildIDVector())
            EXPECT_NE(nullptr, dynamic_cast<GDataSource*>(mServer->GetChildPtrFromID(id)));
        if (::testing::Test::HasFailure())
            FAIL() << "input " << i;
        // Back to the seed's world for the next input.
        for (int id : mWorld->GetChildIDVector())
            if (id != run->GetID())
                GStdObject::DeleteChildByID(mWorld, id);
        for (int id : mServer->GetChildIDVector())
            if (std::find(sourcesBefore.begin(), sourcesBefore.end(), id) == sourcesBefore.end())
                GStdObject::DeleteChildByID(mServer, id);
        // Deleting a computed column asks its source to go with it: that is
        // the clean-up's doing, not the paste's.
        GMessenger::ClearPendingMessages();
    }
}

// --- Copying to the clipboard ---

TEST_F(ClipboardMarkup, CopyPutsTheMarkupAndTheTextOfListedDataSetsThenOneBlockOfLooseColumns)
{
    GDataSet* run1 = AddSet(L"Run 1");
    AddNumbers(run1, L"Time", {1, 2});
    GColumn* angle = AddNumbers(run1, L"Angle", {3, 4});
    GColumn* x = AddNumbers(AddSet(L"Run 2"), L"X", {5});
    GColumn* y = AddNumbers(AddSet(L"Run 3"), L"Y", {6, 7, 8});
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));

    std::vector<int> ids = {y->GetID(), run1->GetID(), angle->GetID(), x->GetID()};
    EXPECT_EQ(0, mWorld->CopyDataObjects(&ids));

    EXPECT_TRUE(HasMarkupOnClipboard());
    // A column of a listed data set comes with its data set only; the loose
    // ones share one block, in list order, under the blank name.
    EXPECT_EQ((std::vector<STextBlock>{{L"Run 1", L"Time\tAngle"}, {Str(L"ZUZI_BLANK"), L"Y\tX"}}),
              TextBlocks(ClipboardText()));
    // The temporary data set is gone, and the world is as it was.
    EXPECT_EQ(0, GetAppBrain()->GetTemporaryObjects()->GetChildCount());
    EXPECT_EQ(3, mWorld->GetChildCount());
    EXPECT_EQ(mWorld->GetChildIDVector()[1], x->GetParentID());

    // The markup holds the loose columns in their own data sets.
    std::wstring markup;
    ASSERT_TRUE(mWorld->OSGetMarkupFromClipboard(markup));
    const std::vector<int> before = mWorld->GetChildIDVector();
    mWorld->DataObjectsFromTextMarkup(markup, L"Paste");
    std::vector<std::vector<std::wstring>> pasted;
    for (GDataSet* dataSet : NewDataSets(before))
        pasted.push_back(ColumnNames(dataSet));
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"Time", L"Angle"}, {L"X"}, {L"Y"}}), pasted);
}

TEST_F(ClipboardMarkup, WithoutAListOrWithAnEmptyOneTheClipboardIsLeftAlone)
{
    AddNumbers(AddSet(L"Run 1"), L"Time", {1});
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    std::vector<int> none;
    EXPECT_EQ(0, mWorld->CopyDataObjects(&none));
    EXPECT_EQ(-1, mWorld->CopyDataObjects(nullptr));
    EXPECT_EQ(L"keep me", ClipboardText());
    EXPECT_FALSE(HasMarkupOnClipboard());
}

// --- The clipboard of this platform ---

TEST_F(ClipboardMarkup, TheMarkupTravelsAsUTF16WithAZeroUnitAndComesBackWhole)
{
    const std::wstring text = L"<a>\u00e9\U0001F600";
    QGuiApplication::clipboard()->setText(QStringLiteral("other text"));
    EXPECT_FALSE(mWorld->OSIsClipDataAvailable());

    ASSERT_TRUE(mWorld->OSCopyMarkupToClipboard(text, false));
    EXPECT_TRUE(mWorld->OSIsClipDataAvailable());
    EXPECT_EQ(L"other text", ClipboardText());
    const QByteArray expected("<\0a\0>\0\xe9\0\x3d\xd8\x00\xde\0\0", 14);
    EXPECT_EQ(expected, QGuiApplication::clipboard()->mimeData()->data(kMarkupType));
    std::wstring read;
    ASSERT_TRUE(mWorld->OSGetMarkupFromClipboard(read));
    EXPECT_EQ(text, read);

    // Emptied first, the clipboard holds the markup alone.
    ASSERT_TRUE(mWorld->OSCopyMarkupToClipboard(L"x", true));
    EXPECT_EQ(L"", ClipboardText());

    // Another program's data: read up to its first zero unit; an odd last
    // byte is no unit.
    auto* data = new QMimeData;
    data->setData(kMarkupType, QByteArray("y\0z\0\0\0w\0", 8));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(mWorld->OSGetMarkupFromClipboard(read));
    EXPECT_EQ(L"yz", read);
    data = new QMimeData;
    data->setData(kMarkupType, QByteArray("y\0z", 3));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(mWorld->OSGetMarkupFromClipboard(read));
    EXPECT_EQ(L"y", read);
}

TEST_F(ClipboardMarkup, APasteWithoutMarkupOrWithoutTheMainWindowChangesNothing)
{
    GDataSet* run = AddSet(L"Run 1");
    AddNumbers(run, L"Time", {1});
    std::vector<int> ids = {run->GetID()};
    {
        // Only text: nothing to paste, and no box.
        ScopedMessageBoxLog boxes;
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2"));
        EXPECT_EQ(-1, mWorld->Message(113, nullptr));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    ASSERT_EQ(0, mWorld->Message(112, &ids));
    mFrame->SetActiveView(nullptr);
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(mWorld->OSIsClipDataAvailable());
    EXPECT_EQ(-1, mWorld->Message(113, nullptr));
    EXPECT_EQ(-1, mWorld->Message(112, &ids));
    EXPECT_EQ((std::vector<std::wstring>{Str(L"ZUZI_CLIPBOARD_ERROR"), Str(L"ZUZI_CLIPBOARD_ERROR")}),
              boxes.Texts());
    EXPECT_EQ(1, mWorld->GetChildCount());
    EXPECT_TRUE(mBrain.mUndoTitles.empty());
}
} // namespace
