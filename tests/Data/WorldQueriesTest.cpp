// Read-only queries of the data world over all data sets and columns: by
// name, by label, by units, similar and latest data sets, live calculated
// columns, the selected table rows, emptiness and the default data set.
#include "PageObjectDoubles.h"

#include "GCalcColumnSource.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Builds a small data world inside a brain double for each test and compares the answers of its
// queries with the sets and columns the test made. AddSet and AddColumn create the objects, and
// Calculate ties a column to an equation source by their ids. Expected id lists are written out in
// full, so they check order as well as membership: world order in most queries, the caller's order
// where the caller passes the ids.
class WorldQueries : public ::testing::Test
{
protected:
    WorldQueries()
    {
        // The tag types are set up before the world is made. The fixture hands the world to the
        // brain, keeps a plain pointer to it and never deletes it itself.
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
    }

    GDataSet* AddSet(const std::wstring& name) { return mWorld->CreateDataSet(name); }

    static GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name, const std::wstring& units = L"",
                              const std::vector<GCell>& cells = {})
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        column->SetUnits(units);
        dataSet->InsertObject(column, 0, false);
        Fill(*column, cells);
        return column;
    }

    // Makes the column calculated from the inputs: their sum, wrapped in the
    // call when one is given (its live-value window is the call's).
    void Calculate(GColumn* column, const std::vector<int>& inputs, const std::wstring& call = L"")
    {
        auto source = std::make_unique<GCalcColumnSource>(nullptr);
        // The equation text must be set before EnsureParsed at the end reads it. Column and source
        // know each other by id, so the source object has to be kept in mSources for as long as
        // the column is queried.
        const std::wstring sum = EquationReading(inputs);
        source->SetEquation(call.empty() ? sum : call + L"(" + sum + L")");
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        source->EnsureParsed();
        mSources.push_back(std::move(source));
    }

    SelectingAppBrain mBrain;
    GDataWorld* mWorld;
    // Sources in the order of the Calculate calls, so an index stands for the call: mSources[2] is
    // the third. Declared after mBrain, they are destroyed before it.
    std::vector<std::unique_ptr<GCalcColumnSource>> mSources;
};

TEST_F(WorldQueries, ColumnsByNameLabelAndUnits)
{
    GDataSet* a = AddSet(L"A");
    GColumn* aTemp = AddColumn(a, L"Temp", L"°C");
    GColumn* aTime = AddColumn(a, L"Time", L"s");
    // A function model with the name of a column in B, so that the queries below show whether they
    // look at columns alone.
    auto* model = new GFunctionModel(a);
    model->SetName(L"Pressure", false);
    a->InsertObject(model, 0, false);
    GDataSet* b = AddSet(L"B");
    GColumn* bTemp = AddColumn(b, L"Temp", L"K");
    GColumn* bPressure = AddColumn(b, L"Pressure", L"kPa");
    GDataSet* c = AddSet(L"C");
    GColumn* cTemp = AddColumn(c, L"Temp", L"°C");
    // The combined name is taken from the column, so the test doesn't depend on how name and units
    // are joined. If °C and K gave the same text, the expectations for celsius would prove
    // nothing.
    const std::wstring celsius = aTemp->GetNameWithUnits();
    ASSERT_NE(celsius, bTemp->GetNameWithUnits());

    EXPECT_EQ((std::vector<GColumn*>{aTemp, aTime, bTemp, bPressure, cTemp}), mWorld->GetAllColumnPtrs());
    EXPECT_EQ((std::vector<int>{aTemp->GetID(), bTemp->GetID(), cTemp->GetID()}),
              mWorld->GetColumnIDsByName(L"Temp"));
    // Names match exactly: a different case or a trailing blank finds nothing.
    EXPECT_TRUE(mWorld->GetColumnIDsByName(L"temp").empty());
    EXPECT_TRUE(mWorld->GetColumnIDsByName(L"Temp ").empty());
    EXPECT_EQ((std::vector<int>{aTemp->GetID(), cTemp->GetID()}),
              mWorld->GetColumnIDsByNameWithUnits(celsius));
    EXPECT_EQ(std::vector<int>{bTemp->GetID()}, mWorld->GetColumnIDsByNameAndUnits(L"Temp", L"K"));
    // Empty units are no wildcard. All three Temp columns have units, so none matches.
    EXPECT_TRUE(mWorld->GetColumnIDsByNameAndUnits(L"Temp", L"").empty());
    EXPECT_TRUE(mWorld->GetColumnIDsByName(L"Pressure") == std::vector<int>{bPressure->GetID()}); // no model

    EXPECT_TRUE(mWorld->IsColumnName(L"Pressure"));
    EXPECT_FALSE(mWorld->IsColumnName(L"Volume"));
    EXPECT_TRUE(mWorld->IsColumnNameInParentDataSet(bTemp->GetID(), L"Pressure"));
    EXPECT_FALSE(mWorld->IsColumnNameInParentDataSet(aTime->GetID(), L"Pressure")); // a model, not a column
    EXPECT_FALSE(mWorld->IsColumnNameInParentDataSet(a->GetID(), L"Temp")); // a data set has no parent set
    EXPECT_FALSE(mWorld->IsColumnNameInParentDataSet(987654, L"Temp"));

    EXPECT_TRUE(mWorld->IsNameInMultipleDataSets(celsius));
    EXPECT_FALSE(mWorld->IsNameInMultipleDataSets(bTemp->GetNameWithUnits()));
    EXPECT_FALSE(mWorld->IsNameInMultipleDataSets(L"Volume"));
    EXPECT_EQ((std::vector<int>{a->GetID(), c->GetID()}), mWorld->GetDataSetsWithNamedChild(celsius));
    // Each matching set is followed by all its children, the model included. B is left out because
    // its Temp is in K.
    EXPECT_EQ((std::vector<int>{a->GetID(), aTemp->GetID(), aTime->GetID(), model->GetID(), c->GetID(),
                                cTemp->GetID()}),
              mWorld->GetObjectIDsOfDataSetsWithNamedChild(celsius));
    EXPECT_TRUE(mWorld->GetObjectIDsOfDataSetsWithNamedChild(L"Volume").empty());
}

TEST_F(WorldQueries, ColumnsWithValuesAndData)
{
    GDataSet* a = AddSet(L"A");
    GColumn* numbers = AddColumn(a, L"N", L"", {Num(1), Blank()});
    GColumn* blanks = AddColumn(a, L"B", L"", {Blank(), Blank()});
    GColumn* struck = AddColumn(a, L"S", L"", {Num(2, GCell::kStruckOut)});
    GColumn* empty = AddColumn(a, L"E");
    GColumn* texts = AddColumn(a, L"T", L"", {Text(L"x")});
    // Holds a finite 3, so its absence from the valid-value list below comes from its data type
    // and not from its cell.
    GColumn* typedText = AddColumn(a, L"TT", L"", {Num(3)});
    typedText->SetDataType(4);

    EXPECT_EQ(std::vector<int>{numbers->GetID()}, mWorld->GetValidValueColumnIDs());
    // A struck-out number is data; a text cell's stored 0 is a finite value.
    EXPECT_EQ((std::vector<int>{struck->GetID(), numbers->GetID(), texts->GetID()}),
              mWorld->GetColumnIDsWithData({struck->GetID(), blanks->GetID(), 987654, numbers->GetID(),
                                            empty->GetID(), texts->GetID()}));
}

TEST_F(WorldQueries, SimilarLatestAndShownDataSets)
{
    GDataSet* reference = AddSet(L"Ref");
    AddColumn(reference, L"Time");
    AddColumn(reference, L"Temp");
    // Has both columns of Ref, in another order and with one extra, which still counts as similar.
    // Fewer lacks Time and doesn't.
    GDataSet* more = AddSet(L"More");
    AddColumn(more, L"Temp");
    AddColumn(more, L"Extra");
    AddColumn(more, L"Time");
    GDataSet* fewer = AddSet(L"Fewer");
    AddColumn(fewer, L"Temp");
    GDataSet* fft = AddSet(L"FFT");
    AddColumn(fft, L"Time");
    AddColumn(fft, L"Temp");
    fft->SetFFT(true);
    GDataSet* hidden = AddSet(L"Hidden");
    AddColumn(hidden, L"Time");
    AddColumn(hidden, L"Temp");
    hidden->SetShowInDataBrowser(false);
    GDataSet* bare = AddSet(L"Bare");

    EXPECT_EQ(std::vector<int>{more->GetID()}, mWorld->GetSimilarDataSets(reference->GetID()));
    // A set without columns asks for nothing, so even Fewer qualifies. FFT and Hidden stay out
    // whatever their columns are.
    EXPECT_EQ((std::vector<int>{reference->GetID(), more->GetID(), fewer->GetID()}),
              mWorld->GetSimilarDataSets(bare->GetID()));
    EXPECT_TRUE(mWorld->GetSimilarDataSets(fft->GetID()).empty());
    EXPECT_ASSERTION(mWorld->GetSimilarDataSets(987654), "GDataWorld::GetSimilarDataSets");

    // Unlike the similarity query, this one keeps the FFT and the hidden set.
    EXPECT_EQ((std::vector<std::wstring>{L"Ref", L"More", L"FFT", L"Hidden"}),
              mWorld->GetNamesOfDataSetsWithTimeColumn());
    EXPECT_EQ(5, mWorld->CountDataSetsShownInBrowser());

    EXPECT_EQ(0, mWorld->GetLatestDataSetID());
    fewer->SetLatest(true);
    bare->SetLatest(true);
    // With two sets flagged, the earlier one is reported; the later flag doesn't take over.
    EXPECT_EQ(fewer->GetID(), mWorld->GetLatestDataSetID());
}

TEST_F(WorldQueries, EmptinessCountsOnlyTheRegularDataSets)
{
    EXPECT_TRUE(mWorld->IsEmpty());
    GDataSet* shown = AddSet(L"Shown");
    GColumn* column = AddColumn(shown, L"X");
    GDataSet* hidden = AddSet(L"Hidden");
    AddColumn(hidden, L"Y", L"", {Num(1)});
    hidden->SetShowInDataBrowser(false);
    GDataSet* histogram = AddSet(L"Histogram");
    AddColumn(histogram, L"Z", L"", {Num(1)});
    histogram->SetHistogram(true);
    // X has no cells yet, and the numbers in the hidden set and the histogram don't count, so the
    // world is still empty.
    EXPECT_TRUE(mWorld->IsEmpty());
    column->AppendValue(2);
    EXPECT_FALSE(mWorld->IsEmpty());
}

TEST_F(WorldQueries, DefaultNamedDataSets)
{
    const std::wstring base = GTextUtils::GetStringByKey(L"ZUZI_DATA_SET");
    GDataSet* first = mWorld->CreateDefaultNamedDataSet();
    GDataSet* second = mWorld->CreateDefaultNamedDataSet();
    EXPECT_EQ(base, first->GetName());
    // The first set gets the bare name and numbering begins at 2. The texts are fetched by key, so
    // the test holds whatever they say.
    EXPECT_EQ(base + GTextUtils::GetStringByKey(L"ZUZI_SPACE") + L"2", second->GetName());
    EXPECT_EQ((std::vector<int>{first->GetID(), second->GetID()}), mWorld->GetChildIDVector());
}

TEST_F(WorldQueries, LiveCalculatedColumnsFollowTheirChains)
{
    GDataSet* a = AddSet(L"A");
    GColumn* raw = AddColumn(a, L"Raw");
    GColumn* other = AddColumn(a, L"Other");
    // In column order: c4 needs c5, which comes later in the list.
    GColumn* c4 = AddColumn(a, L"C4");
    GColumn* c1 = AddColumn(a, L"C1");
    GColumn* c2 = AddColumn(a, L"C2");
    GColumn* notLive = AddColumn(a, L"NotLive");
    GColumn* afterNotLive = AddColumn(a, L"AfterNotLive");
    GColumn* windowed = AddColumn(a, L"Windowed");
    GDataSet* b = AddSet(L"B");
    GColumn* c5 = AddColumn(b, L"C5");
    GColumn* fromOther = AddColumn(b, L"FromOther");
    Calculate(c4, {c5->GetID()});
    Calculate(c1, {raw->GetID()});
    Calculate(c2, {other->GetID(), c1->GetID()});
    // A whole-column function gives no live value; a derivative needs three rows.
    Calculate(notLive, {raw->GetID()}, L"sum");
    // Its only input gives no live value, so it must be left out as well.
    Calculate(afterNotLive, {notLive->GetID()});
    Calculate(windowed, {raw->GetID()}, L"derivativeTimeShift");
    Calculate(c5, {raw->GetID()});
    Calculate(fromOther, {other->GetID()});

    std::vector<int> ids = {raw->GetID()};
    mWorld->AddLiveCalculatedColumnIDs(ids);
    // One listed input is enough: c2 comes in through c1 although Other isn't listed. c4 stands
    // last because its input c5 has to be added first, as a second pass over the columns would do.
    EXPECT_EQ((std::vector<int>{raw->GetID(), c1->GetID(), c2->GetID(), c5->GetID(), c4->GetID()}), ids);

    ids = {c1->GetID(), other->GetID()};
    mWorld->AddLiveCalculatedColumnIDs(ids);
    // c2 names both starting columns and is still added once.
    EXPECT_EQ((std::vector<int>{c1->GetID(), other->GetID(), c2->GetID(), fromOther->GetID()}), ids);

    ids = {};
    mWorld->AddLiveCalculatedColumnIDs(ids);
    EXPECT_TRUE(ids.empty());

    // The relative dependents: the columns of its own data set it names, once each.
    std::vector<int> dependents = {c1->GetID()};
    // This is the source of c2, which names Other and C1. C1 is already in the list and isn't
    // repeated.
    mSources[2]->GetRelativeDependentIDs(dependents);
    EXPECT_EQ((std::vector<int>{c1->GetID(), other->GetID()}), dependents);
}

TEST_F(WorldQueries, SelectedTableRows)
{
    GDataSet* a = AddSet(L"A");
    GColumn* column = AddColumn(a, L"X");
    column->AppendEmptyCells(20);
    // The pair is the first row and the number of rows; (-1, 0) means no selection. A graph, or a
    // table with nothing selected, gives the same answer.
    EXPECT_EQ((std::pair<int, int>(-1, 0)), mWorld->GetSelectedTableRows());

    CartesianGraphDouble graph(nullptr);
    mBrain.mSelected = &graph;
    EXPECT_EQ((std::pair<int, int>(-1, 0)), mWorld->GetSelectedTableRows());

    TableDouble table;
    mBrain.mSelected = &table;
    EXPECT_EQ((std::pair<int, int>(-1, 0)), mWorld->GetSelectedTableRows());
    struct Case
    {
        int first, last;
        std::pair<int, int> rows;
    };
    // Both ends belong to the selection and may come in either order: 5 to 9 and 9 to 5 are both 9
    // - 5 + 1 = 5 rows from 5. A last row of -1 reaches to the end of the column, 20 - 15 = 5
    // rows.
    const std::vector<Case> cases = {{5, 9, {5, 5}}, {9, 5, {5, 5}}, {3, 3, {3, 1}}, {15, -1, {15, 5}}};
    for (const Case& c : cases)
    {
        table.SelectRows(column->GetID(), c.first, c.last);
        EXPECT_EQ(c.rows, mWorld->GetSelectedTableRows()) << c.first << ".." << c.last;
    }
    // The brain outlives this function's locals, so it must not keep pointing at the table.
    mBrain.mSelected = nullptr;
}
} // namespace
