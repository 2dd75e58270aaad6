// The colour and point-protector style a data set gives a column joining it,
// and the colour of a new function model.
#include "DataTestSupport.h"

#include "GCalcColumnSource.h"
#include "GFunctionModel.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GXColor.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <sstream>

namespace
{
// Colours are compared as text such as "(7, 4660, 17185)", so a failed check shows the channels.
// Just red, green and blue take part: two colours that differ in another field, such as the
// standard index, read as equal.
std::string Describe(const GXColor& color)
{
    std::ostringstream text;
    text << "(" << color.red << ", " << color.green << ", " << color.blue << ")";
    return text.str();
}

GXColor Trace(unsigned set, unsigned column)
{
    return GXColor::GetTraceColor(set, column);
}

// A colour of no family and no palette.
GXColor Custom(std::uint16_t n)
{
    return GXColor(n, 0x1234, 0x4321);
}

// Two ways lead a column into a data set here. Add lets the data set choose the look, which is
// what the tests examine; Existing forces a look, which sets the scene. Calculated leaves its
// column outside, for the test to insert, ask about or delete.
class ColumnColor : public DataWorldWithControllerTest
{
protected:
    void SetFamilies(bool same) { GetAppPrefs()->mColorFamilySame = same; }
    GDataSet* NewDataSet(const std::wstring& name, bool shown = true)
    {
        auto* dataSet = new GDataSet(mWorld);
        dataSet->SetName(name);
        dataSet->SetShowInDataBrowser(shown);
        mWorld->InsertObject(dataSet, 0, false);
        return dataSet;
    }
    // A column joining the data set with a colour choice.
    GColumn* Add(GDataSet* dataSet, const std::wstring& name, const std::wstring& units = L"")
    {
        // Name and units are in place before the column joins, because the choice made while
        // joining looks for columns with the same name and units.
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        column->SetUnits(units);
        dataSet->AddDataObject(column, true);
        return column;
    }
    // A column already in the data set with the look given.
    GColumn* Existing(GDataSet* dataSet, const std::wstring& name, const GXColor& color, int style = 0)
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        dataSet->InsertObject(column, 0, false);
        column->SetColor(color);
        column->SetPointStyle(style);
        return column;
    }
    GColumn* Calculated(GDataSet* dataSet, const std::wstring& name, const std::vector<int>& inputs)
    {
        // The column is made for the data set but not put into it, so a caller either inserts it
        // or has to delete it.
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        auto source = std::make_unique<GCalcColumnSource>(nullptr);
        source->SetEquation(EquationReading(inputs));
        // Column and source are tied both ways by ID. The parse comes last, so the inputs are
        // known before a test asks which columns this one reads.
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        source->EnsureParsed();
        mSources.push_back(std::move(source));
        return column;
    }

    // Leaves the first data set alone and empty.
    void EmptyWorld()
    {
        // Goes from the last child to the first, because a deletion moves later children down and
        // would make a rising index skip one.
        for (int i = mWorld->GetChildCount() - 1; i >= 0; --i)
            if (GStdObject* child = mWorld->GetChildPtrFromIndex(i); child != mDataSet)
                GStdObject::DeleteChildByID(mWorld, child->GetID());
        for (int id : mDataSet->GetColumnIDs(true))
            GStdObject::DeleteChildByID(mDataSet, id);
    }

    // Owns the sources, as a column holds just its source's ID. They pile up here until the
    // fixture goes, even when their columns are deleted sooner.
    std::vector<std::unique_ptr<GCalcColumnSource>> mSources;
};

TEST_F(ColumnColor, FirstColumnsOfADocument)
{
    for (bool same : {true, false})
    {
        SetFamilies(same);
        EmptyWorld();
        GDataSet* dataSet = NewDataSet(same ? L"Families" : L"Palette");
        const GXColor expected[] = {Trace(0, 0), Trace(0, 1),
                                    same ? Trace(0, 2) : GXColor::GetPaletteColor(1)};
        for (int i = 0; i < 3; ++i)
        {
            GColumn* column = Add(dataSet, L"Column " + std::to_wstring(i));
            EXPECT_EQ(Describe(expected[i]), Describe(column->GetColor()))
                << "column " << i << ", families " << same;
            EXPECT_EQ(i, column->GetPointStyle()) << "column " << i;
        }
    }
    EXPECT_EQ(Describe(GXColor()), Describe(Trace(0, 0))) << "the first column is black";
}

TEST_F(ColumnColor, NamesakesLendTheirHue)
{
    struct Case
    {
        bool families;
        int sensors;
        GXColor expected;
    } cases[] = {
        // The first free colour of hue 2 among the families.
        {true, 0, Trace(1, 2)},
        {true, 2, Trace(1, 2)},
        // One sensor, or no families: the first free palette colour (palette
        // colours 0 and 1 are the families' (0, 1) and (0, 2)).
        {true, 1, GXColor::GetPaletteColor(2)},
        {false, 0, GXColor::GetPaletteColor(1)},
    };
    for (const Case& c : cases)
    {
        SetFamilies(c.families);
        // The controller outlives a case, so sensors of the case before would add to this one's
        // count.
        mController.mSensors.clear();
        for (int i = 0; i < c.sensors; ++i)
            mController.AddSensor(1, i, L"TMP");
        GDataSet* run = NewDataSet(L"Run");
        GDataSet* other = NewDataSet(L"Other run");
        Existing(run, L"Time", Trace(0, 0));
        // The namesake sits in the other data set with colour (3, 2). It lends its hue 2 but not
        // its family: with families on and (0, 2) taken by Pressure below, the newcomer gets (1,
        // 2).
        Existing(other, L"Temperature", Trace(3, 2))->SetUnits(L"°C");
        Existing(other, L"Pressure", Trace(0, 2));
        Existing(other, L"Light", GXColor::GetPaletteColor(0));

        GColumn* column = Add(run, L"Temperature", L"°C");
        EXPECT_EQ(Describe(c.expected), Describe(column->GetColor()))
            << "families " << c.families << ", sensors " << c.sensors;
        EmptyWorld();
    }
}

TEST_F(ColumnColor, ASensorsCalculatedColumnTakesItsColour)
{
    for (bool same : {true, false})
    {
        SetFamilies(same);
        GColumn* sensor = Existing(mDataSet, L"Temperature", Custom(7));
        sensor->SetSensorColumn(true);
        Existing(mDataSet, L"Other", Custom(7));
        GColumn* calculated = Calculated(mDataSet, L"Kelvin", {sensor->GetID()});
        // Asks for the choice directly, without joining, so the column never becomes a child and
        // is deleted by hand below. The other two columns stay for the second round, where the
        // input's ID still leads to the right Temperature column.
        mDataSet->ChooseColumnColor(calculated);
        EXPECT_EQ(Describe(Custom(7)), Describe(calculated->GetColor())) << "families " << same;
        delete calculated;
    }
}

TEST_F(ColumnColor, WithoutFamiliesTheFirstSensorColumnsColour)
{
    SetFamilies(false);
    GDataSet* other = NewDataSet(L"Other run");
    Existing(other, L"Time", Trace(0, 0));
    Existing(mDataSet, L"Time", Trace(0, 0));
    GColumn* first = Existing(mDataSet, L"Force", Custom(1));
    first->SetSensorColumn(true);
    Existing(mDataSet, L"Light", Custom(2))->SetSensorColumn(true);

    EXPECT_EQ(Describe(Custom(1)), Describe(Add(mDataSet, L"Manual")->GetColor()));
    EXPECT_EQ(Describe(Custom(1)), Describe(Add(mDataSet, L"Manual")->GetColor()));
    // In another data set the choice is the usual one.
    EXPECT_EQ(Describe(GXColor::GetPaletteColor(0)), Describe(Add(other, L"Manual")->GetColor()));

    // The first sensor column itself keeps what the choice gave it.
    GDataSet* fresh = NewDataSet(L"Fresh");
    // Built by hand rather than with Add, because the sensor flag has to be set before the column
    // joins and its colour is chosen.
    auto* sensor = new GColumn(fresh);
    sensor->SetName(L"Pressure", false);
    sensor->SetSensorColumn(true);
    fresh->AddDataObject(sensor, true);
    // Palette colour 0 has just gone to the other data set's manual column, so the next free one
    // is 1.
    EXPECT_EQ(Describe(GXColor::GetPaletteColor(1)), Describe(sensor->GetColor()));
}

TEST_F(ColumnColor, HueIndexPassesOverColumnsCalculatedFromALiveInput)
{
    SetFamilies(true);
    GDataSet* other = NewDataSet(L"Other run");
    // Takes hues 0 to 3 of family 0, so a newcomer of one of these hues has to move to family 1,
    // and the hue chosen can be read off the result.
    for (unsigned i = 0; i <= 3; ++i)
        Existing(other, L"Used " + std::to_wstring(i), Trace(0, i));
    GColumn* live = Existing(mDataSet, L"Live", Custom(1));
    live->SetSensorInputColumn(true);
    // If this column counted, the newcomer would get hue 2 and the colour (1, 2) instead of (1,
    // 1).
    GColumn* fromLive = Calculated(mDataSet, L"From live", {live->GetID()});
    mDataSet->InsertObject(fromLive, 0, false);
    fromLive->SetColor(Custom(2));

    // Before it: one column that counts, so hue 1, whose first free colour is (1, 1).
    EXPECT_EQ(Describe(Trace(1, 1)), Describe(Add(mDataSet, L"New")->GetColor()));
}

TEST_F(ColumnColor, PointStyles)
{
    // In these rows the lowest style from 1 up that no column uses wins: with 0, 2 and 5 taken it
    // is 1. In the last row 1 to 16 are taken; the answer is then 2, the number of columns already
    // in the data set, even though 0 is free.
    struct Case
    {
        std::vector<int> otherStyles;
        int style;
    } cases[] = {
        {{0, 1}, 2},
        {{0, 1, 2}, 3},
        {{0, 2, 5}, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 2},
    };
    for (const Case& c : cases)
    {
        GDataSet* dataSet = NewDataSet(L"Styles");
        GDataSet* other = NewDataSet(L"Others");
        // The first two styles go to the data set that the new column joins and the rest to
        // another one, so the new column is third in its data set and styles elsewhere count too.
        for (std::size_t i = 0; i < c.otherStyles.size(); ++i)
            Existing(i < 2 ? dataSet : other, L"Column", Custom(static_cast<std::uint16_t>(i)),
                     c.otherStyles[i]);
        GColumn* column = Add(dataSet, L"Third");
        EXPECT_EQ(c.style, column->GetPointStyle()) << "case " << &c - cases;
        EmptyWorld();
    }
}

TEST_F(ColumnColor, FunctionModels)
{
    for (bool same : {true, false})
    {
        SetFamilies(same);
        // The hidden data set still takes a number: counting from 0 it is 1 and the next is 2,
        // which gives the family in Trace(2, 1) below.
        NewDataSet(L"Hidden", false);
        GDataSet* third = NewDataSet(L"Third");
        Existing(third, L"Time", Custom(3));
        GFunctionModel* first = third->AddNewFunctionModel(new GFunctionModel(third), true);
        GFunctionModel* second = third->AddNewFunctionModel(new GFunctionModel(third), true);
        EXPECT_EQ(Describe(GXColor()), Describe(first->GetColor())) << "families " << same;
        EXPECT_EQ(Describe(Trace(2, 1)), Describe(second->GetColor())) << "families " << same;
        EmptyWorld();
    }
}
} // namespace

// The data world's index of colours, styles and namesakes, and each data set's
// index of names, give what a walk over every column gives, through every way
// columns come, go and change.
TEST_F(ColumnColor, IndexesAgreeWithAWalkThroughEveryChange)
{
    // Run after each change. A fatal check inside the lambda leaves just the lambda, so one bad
    // step does not stop the later ones.
    auto agree = [this](const std::string& step)
    {
        SCOPED_TRACE(step);
        for (int i = 0; i < mWorld->GetChildCount(); ++i)
        {
            auto* dataSet = dynamic_cast<GDataSet*>(mWorld->GetChildPtrFromIndex(i));
            ASSERT_NE(nullptr, dataSet);
            // A column about to join, one about to join as a namesake, and
            // every column already there.
            std::vector<GColumn*> columns;
            // The two newcomers are never inserted and die with the round. The plain pointers to
            // them below stay valid because their owners live in the same block.
            auto joining = std::make_unique<GColumn>(dataSet);
            joining->SetName(L"Newcomer", false);
            auto namesake = std::make_unique<GColumn>(dataSet);
            namesake->SetName(L"Temp", false);
            namesake->SetUnits(L"C");
            columns = {joining.get(), namesake.get()};
            for (int id : dataSet->GetColumnIDs(true))
                columns.push_back(dataSet->GetColumn(id));
            for (GColumn* column : columns)
            {
                // With true the look is worked out by walking the columns, with false from the
                // index. Both are asked for the same column before anything changes, so they have
                // to agree.
                const auto [walkColor, walkStyle] = dataSet->GetChosenColumnLook(column, true);
                const auto [color, style] = dataSet->GetChosenColumnLook(column, false);
                EXPECT_EQ(Describe(walkColor), Describe(color))
                    << GTextUtils::ConvertWideToNarrow(dataSet->GetName() + L" " + column->GetName());
                EXPECT_EQ(walkStyle, style)
                    << GTextUtils::ConvertWideToNarrow(dataSet->GetName() + L" " + column->GetName());
            }
            // Names: the unique one is free, and every one before it in the
            // counting is taken.
            std::set<std::wstring> taken;
            for (int c = 0; c < dataSet->GetChildCount(); ++c)
                if (auto* object = dynamic_cast<GQZTData*>(dataSet->GetChildPtrFromIndex(c)))
                    taken.insert(object->GetName());
            for (const std::wstring base : {L"Temp", L"Newcomer", L"Moved", L"Renamed"})
            {
                const std::wstring unique = dataSet->MakeUniqueDataObjectName(base, L"");
                EXPECT_EQ(0u, taken.count(unique)) << GTextUtils::ConvertWideToNarrow(unique);
                std::wstring before = base;
                // With Temp and Temp 2 taken the unique name should be Temp 3: the loop checks
                // Temp, then Temp 2, and stops. A name outside this series makes it reach a free
                // name, where the check ends the lambda, so the loop cannot run on for ever.
                for (int n = 2; before != unique; ++n)
                {
                    ASSERT_EQ(1u, taken.count(before)) << GTextUtils::ConvertWideToNarrow(before);
                    before = base + L" " + std::to_wstring(n);
                }
            }
        }
    };

    SetFamilies(true);
    GDataSet* first = NewDataSet(L"Run 1");
    GDataSet* second = NewDataSet(L"Run 2");
    for (int i = 0; i < 5; ++i)
        Add(first, L"Temp", L"C");
    GColumn* warm = Existing(second, L"Temp", Trace(2, 3), 4);
    warm->SetUnits(L"C");
    GColumn* cold = Existing(second, L"Cold", Trace(1, 1), 5);
    Add(second, L"Time", L"s");
    agree("columns added");

    cold->SetName(L"Temp", true);
    cold->SetUnits(L"C");
    agree("a namesake of another hue by renaming");
    cold->SetUnits(L"K");
    warm->SetColor(Trace(0, 1));
    warm->SetPointStyle(0);
    agree("units, colour and style changed");

    GColumn* live = Existing(second, L"Live", Custom(7), 6);
    live->SetSensorInputColumn(true);
    GColumn* fromLive = Calculated(second, L"From live", {live->GetID()});
    second->AddDataObject(fromLive, false);
    fromLive->SetColor(Trace(0, 2));
    GColumn* sensor = Existing(first, L"Sensor", Custom(8), 7);
    sensor->SetSensorColumn(true);
    GColumn* fromSensor = Calculated(first, L"From sensor", {sensor->GetID()});
    first->AddDataObject(fromSensor, true);
    agree("calculated columns");
    // With no source left, the column stops being calculated from a live input and has to count
    // towards the hue again.
    fromLive->SetDataSourceID(0);
    agree("a calculated column made plain");

    // Moved between data sets, as a drag does.
    second->RemoveChildByID(warm->GetID());
    // Removing a child does not delete it. The column gets its new parent before it joins the new
    // data set.
    warm->SetParent(first);
    first->AddDataObject(warm, false);
    warm->SetName(L"Moved", true);
    agree("a column moved");

    GColumn* copy = Add(second, L"Copy");
    copy->Copy(warm);
    agree("a column copied over another");

    GStdObject::DeleteChildByID(first, first->GetColumnIDs(true).front());
    agree("a column deleted");

    // Undo puts back a child list that was kept aside.
    std::list<GStdObject*> kept;
    for (int i = 0; i < second->GetChildCount(); ++i)
        kept.push_back(second->GetChildPtrFromIndex(i));
    auto* restored = new GColumn(second);
    restored->SetName(L"Renamed", false);
    restored->SetColor(Trace(0, 3));
    restored->SetPointStyle(9);
    kept.pop_front();
    kept.push_back(restored);
    // The new column never goes through an ordinary join, so the index has to pick up its name,
    // colour and style from the replaced list, and to drop the former first child, which the list
    // no longer holds.
    second->ReplaceChildList(kept);
    agree("a child list put back");
    restored->SetName(L"Temp", true);
    agree("a put-back column renamed");

    GStdObject::DeleteChildByID(mWorld, first->GetID());
    agree("a data set deleted");
    GDataSet* third = NewDataSet(L"Run 3");
    for (int i = 0; i < 20; ++i)
        Add(third, i % 2 ? L"Temp" : L"Newcomer", L"C");
    agree("a data set added");
}
