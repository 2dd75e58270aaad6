// Generated and computed column values: generation of every type, the kinds
// of computed column, the live-value window, dependencies and the columns a
// calculated column depends on.
#include "DataTestSupport.h"
#include "DocumentTestSupport.h"

#include "GCalcColumnSource.h"
#include "GDataFilterSource.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"
#include "SDependencyIDList.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class GeneratedValues : public DataWorldTest
{
protected:
    // The new data set is both created under the world and inserted into it, so it counts among
    // the document's data sets. The flag decides whether it is listed by name when data set names
    // are generated.
    GDataSet* NewDataSet(const std::wstring& name, bool shown)
    {
        auto* dataSet = new GDataSet(mWorld);
        dataSet->SetName(name);
        dataSet->SetShowInDataBrowser(shown);
        mWorld->InsertObject(dataSet, 0, false);
        return dataSet;
    }
    // The texts of the column's cells; numbers as "#".
    static std::vector<std::wstring> Texts(const GColumn& column)
    {
        // A cell that is not a valid text, blank cells included, becomes the marker, so a wrong
        // kind of cell shows up in the comparison and does not shift the others.
        std::vector<std::wstring> texts;
        for (const GCell& cell : column.GetCells())
            texts.push_back(cell.kind == GCell::kText && cell.state == GCell::kValid ? cell.text : L"#");
        return texts;
    }
    // A cell that is not a valid number becomes NaN. NaN is unequal even to itself, so one such
    // cell makes a comparison with expected values fail.
    static std::vector<double> Values(const GColumn& column)
    {
        std::vector<double> values;
        for (const GCell& cell : column.GetCells())
            values.push_back(cell.kind == GCell::kNumber && cell.state == GCell::kValid ? cell.value : kNaN);
        return values;
    }
};

TEST_F(GeneratedValues, NumberSequences)
{
    // The direction comes from start and end, and the size of the step from the increment. The end
    // is included only if a step lands on it: 10 down to 1 by 2 stops at 2, because 0 would pass
    // the end.
    struct Case
    {
        double start, end, increment;
        std::vector<double> values;
    } cases[] = {
        {10, 1, 2, {10, 8, 6, 4, 2}},
        {1, 5, -1, {1, 2, 3, 4, 5}}, // the sign typed does not matter
        {5, 1, 1, {5, 4, 3, 2, 1}},
        // Each value is rounded to the decimals of start and increment: the
        // literals are the doubles nearest the decimal values.
        {0, 1, 0.1, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        {0.05, 0.3, 0.05, {0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
        {-1.5, -0.6, 0.3, {-1.5, -1.2, -0.9, -0.6}},
        {1, 2, 0.4, {1, 1.4, 1.8}},
    };
    GColumn* column = NewColumn(L"X");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        // The same column is filled again for each case, so every call must also replace the
        // values of the one before.
        EXPECT_TRUE(column->GenerateData(0, c.start, c.end, c.increment, 0, 0));
        // Compared without tolerance, which works only because of the rounding: 3 * 0.1 in doubles
        // is slightly more than 0.3.
        EXPECT_EQ(c.values, Values(*column));
    }

    EXPECT_TRUE(column->GenerateData(0, 1, 100, 1, 0, 0));
    const std::vector<double> values = Values(*column);
    ASSERT_EQ(100u, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(static_cast<double>(i + 1), values[i]);

    // The same decimals for a user with a decimal comma.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    EXPECT_TRUE(column->GenerateData(0, 0, 1, 0.1, 0, 0));
    // Index 3 is the sequence from 0 to 1 by 0.1. Adding a case before it in the table moves it.
    EXPECT_EQ(cases[3].values, Values(*column));
}

TEST_F(GeneratedValues, TheSettingsAreKeptAndTheOldCellsGo)
{
    GColumn* column = NewColumn(L"X");
    Fill(*column, {Num(7), Text(L"old"), Num(8)});
    Listen(*column);
    // Type 1 repeats the start value, here 2.5 three times. The end, the increment and the name
    // start play no part in the result but are stored all the same, as the getters below show.
    EXPECT_TRUE(column->GenerateData(1, 2.5, -3, 0.25, 4, 3));
    EXPECT_EQ((std::vector<double>{2.5, 2.5, 2.5}), Values(*column));
    EXPECT_TRUE(column->GetGenerateValues());
    EXPECT_EQ(1, column->GetGenerateType());
    EXPECT_EQ(2.5, column->GetGenerateStart());
    EXPECT_EQ(-3, column->GetGenerateEnd());
    EXPECT_EQ(0.25, column->GetGenerateIncrement());
    EXPECT_EQ(4, column->GetNameStart());
    EXPECT_EQ(3, column->GetNumber());
    EXPECT_EQ(std::vector<int>{94}, mListener.Messages()) << "removing the old rows";
    EXPECT_EQ(1, column->GetPrecision()) << "automatic precision followed the values";

    // A type outside 0 to 7 only empties the column.
    EXPECT_TRUE(column->GenerateData(8, 1, 2, 1, 0, 5));
    EXPECT_EQ(0u, column->GetNumCells());
    EXPECT_EQ(8, column->GetGenerateType());
    EXPECT_TRUE(column->GenerateData(-1, 1, 2, 1, 0, 5));
    EXPECT_EQ(0u, column->GetNumCells());
}

TEST_F(GeneratedValues, ATextColumnGetsTheNumbersAsText)
{
    // Type 4 makes it a text column, so the generated numbers must arrive as text cells.
    GColumn* column = NewColumn(L"Labels");
    column->SetDataType(4);
    EXPECT_TRUE(column->GenerateData(0, 0, 1, 0.25, 0, 0));
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"0.25", L"0.5", L"0.75", L"1"}), Texts(*column));
    {
        ScopedCommaUser comma(*mBrain.GetPreferences());
        // The text keeps the decimal point and gets no thousands separator even while the user's
        // preferences ask for a comma. The preferences are back to normal before the cells are
        // compared.
        EXPECT_TRUE(column->GenerateData(1, 1234.5, 0, 0, 0, 2));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"1234.5", L"1234.5"}), Texts(*column));
}

TEST_F(GeneratedValues, NameLists)
{
    // The name start counts from 0 and wraps around. Month 11 is December and is followed by
    // January; weekday 0 is Sunday, so 15 is 15 - 2 * 7 = 1, Monday. A number of 0 gives an empty
    // column.
    struct Case
    {
        int type;
        std::uint32_t nameStart, number;
        std::vector<std::wstring> texts;
    } cases[] = {
        {2, 11, 3, {L"December", L"January", L"February"}},
        {3, 0, 2, {L"Jan", L"Feb"}},
        {4, 6, 2, {L"Saturday", L"Sunday"}},
        {5, 15, 1, {L"Mon"}},
        {2, 0, 0, {}},
    };
    GColumn* column = NewColumn(L"Names");
    for (const Case& c : cases)
    {
        EXPECT_TRUE(column->GenerateData(c.type, 0, 0, 0, c.nameStart, c.number));
        EXPECT_EQ(c.texts, Texts(*column)) << c.type;
    }

    // 25 month names from the first wrap twice and end with January.
    EXPECT_TRUE(column->GenerateData(2, 0, 0, 0, 0, 25));
    const std::vector<std::wstring> months = Texts(*column);
    // Entry i is month i modulo 12, so entries 12 and 24 are both January and entry 23 is
    // December.
    ASSERT_EQ(25u, months.size());
    EXPECT_EQ(L"January", months[12]);
    EXPECT_EQ(L"December", months[23]);
    EXPECT_EQ(L"January", months[24]);
    // Names are text in a number column too.
    EXPECT_EQ(0, column->GetDataType());
    EXPECT_TRUE(column->IsValidText(0));
}

TEST_F(GeneratedValues, DataSetAndDataObjectNames)
{
    GColumn* column = NewColumn(L"Names");
    // Neither the data set nor its column is shown. That separates the two types below: type 6
    // leaves hidden data sets out, while type 7 lists even their hidden columns.
    GDataSet* hidden = NewDataSet(L"Hidden", false);
    auto* hiddenColumn = new GColumn(hidden);
    hiddenColumn->SetName(L"H", false);
    hiddenColumn->SetVisible(false);
    hidden->InsertObject(hiddenColumn, 0, false);
    GDataSet* second = NewDataSet(L"Run 2", true);
    // A fitted model is a data object too and must be listed beside the columns.
    second->AddNewFunctionModel(L"Fit");

    EXPECT_TRUE(column->GenerateData(6, 0, 0, 0, 0, 0));
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1", L"Run 2"}), Texts(*column));
    // Every data object of every data set, this column included as it was
    // when its own rows were removed.
    EXPECT_TRUE(column->GenerateData(7, 0, 0, 0, 0, 0));
    // Each entry is the data set's name, a bar and the object's name, in the order of the data
    // sets in the document.
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1|Names", L"Hidden|H", L"Run 2|Fit"}), Texts(*column));
}

// The settings are checked before anything is touched. A refused call removes no rows, stores no
// settings and sends no message.
TEST_F(GeneratedValues, SettingsThatCannotBeCountedLeaveTheColumnAlone)
{
    struct Case
    {
        const char* name;
        double start, end, increment;
    } cases[] = {
        {"zero increment", 1, 10, 0},        {"increment not a number", 1, 10, kNaN},
        {"infinite increment", 1, 10, kInf}, {"start not a number", kNaN, 10, 1},
        {"infinite end", 1, -kInf, 1},       {"equal ends", 3, 3, 1},
    };
    GColumn* column = NewColumn(L"X");
    Fill(*column, {Num(1), Num(2)});
    Listen(*column);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(column->GenerateData(0, c.start, c.end, c.increment, 0, 0));
        EXPECT_EQ((std::vector<double>{1, 2}), Values(*column));
        EXPECT_FALSE(column->GetGenerateValues());
        // The start still has its initial value of 1. The cases that pass NaN or 3 would show a
        // setting stored too early.
        EXPECT_EQ(1.0, column->GetGenerateStart());
        EXPECT_TRUE(mListener.Messages().empty());
    }
    // Other types take such numbers as they are.
    EXPECT_TRUE(column->GenerateData(1, 3, 3, 0, 0, 1));
    EXPECT_EQ(std::vector<double>{3}, Values(*column));
}

// --- Computed columns ---

// A filter source of a given type with no inputs of its own.
class StubFilterSource : public GDataFilterSource
{
public:
    // The type number is all the tests need from it: it decides which kind of column the source
    // makes.
    explicit StubFilterSource(int type) : GDataFilterSource(type, nullptr) {}
    void GetInputIDs(std::vector<int>&) override {}
    void GetOutputIDs(std::vector<int>&) override {}
    void FilterData(GColumn*) override {}
    void DependentObjectDeleted(int) override {}
};

// A calculated-column source that adds objects of its own to a dependency
// collection.
class CollectingCalcSource : public GCalcColumnSource
{
public:
    CollectingCalcSource() : GCalcColumnSource(nullptr) {}
    // The record is cast without a check and written to at once, so it has to be an
    // SDependencyIDList and must not be null.
    void* CollectDependencies(void* record) override
    {
        static_cast<SDependencyIDList*>(record)->ids.push_back(mOwnDependency);
        return nullptr;
    }
    // Set by the test to an ID that is easy to recognise in the collected list.
    int mOwnDependency = 0;
};

TEST_F(GeneratedValues, KindsOfComputedColumn)
{
    // The sources are local objects that a column finds by ID, so they must outlive the checks. 27
    // is the histogram type, 28 the FFT type, and 24 is a filter type that counts as neither.
    StubFilterSource histogram(27), fft(28), bulk(24);
    GCalcColumnSource calculated(nullptr);
    struct Case
    {
        const char* name;
        int sourceID;
        bool calculated, histogram, fft;
        int window;
    } cases[] = {
        {"no source", 0, false, false, false, 1},
        {"a source that is gone", 999999, false, false, false, 1},
        {"calculated", calculated.GetID(), true, false, false, 0},
        {"histogram", histogram.GetID(), false, true, false, 1},
        {"FFT", fft.GetID(), false, false, true, 1},
        {"another filter source", bulk.GetID(), false, false, false, 1},
    };
    GColumn* column = NewColumn(L"X");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One column is pointed at each source in turn, so its kind must be worked out from the
        // current source and not remembered.
        column->SetDataSourceID(c.sourceID);
        EXPECT_EQ(c.calculated, column->IsCalculatedColumn());
        EXPECT_EQ(c.histogram, column->IsHistogramColumn());
        EXPECT_EQ(c.fft, column->IsFFTColumn());
        EXPECT_EQ(c.calculated || c.histogram || c.fft, column->IsComputedColumn());
        // Only a calculated column has a window of 0. A missing source, an ID without an object
        // and all the filter sources give 1.
        EXPECT_EQ(c.window, column->GetLiveValueWindow());
        SColumnDisplayOptions display = column->GetDisplayOptions();
        EXPECT_EQ(c.histogram, display.isHistogramColumn);
        EXPECT_EQ(c.fft, display.isFFTColumn);
    }
}

TEST_F(GeneratedValues, DependenciesOfACalculatedColumn)
{
    GColumn* time = NewColumn(L"Time");
    GColumn* position = NewColumn(L"Position");
    GColumn* other = NewColumn(L"Other");
    GColumn* velocity = NewColumn(L"Velocity");
    GColumn* acceleration = NewColumn(L"Acceleration");
    CollectingCalcSource velocitySource, accelerationSource;
    // Velocity reads position and time; acceleration reads velocity, time and itself. The path
    // from acceleration to position therefore takes two steps.
    velocitySource.SetEquation(EquationReading({position->GetID(), time->GetID()}));
    velocitySource.mOwnDependency = 77;
    velocity->SetDataSourceID(velocitySource.GetID());
    // A cycle of calculated columns ends.
    accelerationSource.SetEquation(EquationReading({velocity->GetID(), time->GetID(), acceleration->GetID()}));
    acceleration->SetDataSourceID(accelerationSource.GetID());
    // Both equations are parsed before any question is asked, because the columns they read are
    // needed to follow the dependencies.
    velocitySource.EnsureParsed();
    accelerationSource.EnsureParsed();

    // A column counts as depending on itself, even one without a source. Dependence runs one way
    // only: acceleration depends on velocity but not the reverse. The last case has to search
    // everything and must still end in spite of the cycle.
    struct Case
    {
        GColumn* column;
        GColumn* candidate;
        bool depends;
    } cases[] = {
        {other, other, true},
        {other, time, false},
        {velocity, position, true},
        {velocity, velocity, true},
        {velocity, acceleration, false},
        {acceleration, position, true}, // through the velocity's source
        {acceleration, other, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.depends, c.column->DependsOnColumn(c.candidate->GetID()))
            << GTextUtils::ConvertWideToNarrow(c.column->GetName() + L" on " + c.candidate->GetName());

    // The source adds what it depends on before itself, after what the
    // record held.
    SDependencyIDList record;
    record.ids = {5};
    // The column passes the record on to its source and then adds the source's own ID. The 5
    // already there stays first, followed by 77 from the source.
    EXPECT_EQ(nullptr, velocity->CollectDependencies(&record));
    EXPECT_EQ((std::vector<int>{5, 77, velocitySource.GetID()}), record.ids);
    record.ids.clear();
    other->CollectDependencies(&record);
    EXPECT_TRUE(record.ids.empty());
    // The source's override would write through a null record, so the column has to return before
    // it asks the source.
    EXPECT_EQ(nullptr, velocity->CollectDependencies(nullptr));
    StubFilterSource histogram(27);
    other->SetDataSourceID(histogram.GetID());
    other->CollectDependencies(&record);
    EXPECT_TRUE(record.ids.empty()) << "only calculated columns have dependencies";
}
} // namespace
