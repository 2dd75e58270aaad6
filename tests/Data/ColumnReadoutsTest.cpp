// Live readouts of a column (value texts, readout lines, the motion-detector
// choice), decimal places, unit conversion, limited names, point-protector
// sizes and the first valid step.
#include "DataTestSupport.h"

#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "Registry.h"
#include "SColumnRowRange.h"
#include "SUnitChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{
// Expected texts are looked up by key, so the tests follow the string table instead of repeating
// its wording.
std::wstring T(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Failure messages go to a narrow stream, which cannot print a std::wstring directly.
std::string N(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Gives a running total. The tests do not clear the message log between steps, so a count of 2
// after an earlier 1 means exactly one more message.
int Count(const std::vector<int>& messages, int message)
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

// Keeps a copy of every row range broadcast to it.
class RangeListener : public GStdObject
{
public:
    RangeListener() : GStdObject(69, nullptr) {}
    int Message(int message, void* data) override
    {
        // The data pointer is untyped, and the cast is valid only for message 95, so the message
        // number must be tested before the cast. Null data is skipped.
        if (message == 95 && data)
            mRanges.push_back(*static_cast<const SColumnRowRange*>(data));
        return 0;
    }
    std::vector<SColumnRowRange> mRanges;
};

class ColumnReadouts : public DataWorldWithControllerTest
{
protected:
    // A sensor column fed by a sensor of that kind.
    GColumn* NewSensorColumn(const std::wstring& name, const std::wstring& idName)
    {
        GColumn* column = NewColumn(name);
        column->SetSensorColumn(true);
        column->SetSensorInputColumn(true);
        // The column has to exist first because the sensor refers to it by ID. The second argument
        // is the number of sensors the controller holds at that moment.
        mController.AddSensor(1, static_cast<int>(mController.mSensors.size()), idName, {column->GetID()});
        return column;
    }
    // The line as the pattern makes it, before padding.
    static std::wstring Line(const std::wstring& name, const std::wstring& value, const std::wstring& units)
    {
        // The three placeholders are replaced one after another, so an inserted name or value must
        // not itself contain a later placeholder. Callers append any padding themselves.
        std::wstring text =
            GTextUtils::ReplaceAll(T(L"ZUZI_LIVEREADOUT"), T(L"ZUZI_LIVEREADOUT_NAME_SUB"), name);
        text = GTextUtils::ReplaceAll(text, T(L"ZUZI_LIVEREADOUT_VALUE_SUB"), value);
        return GTextUtils::ReplaceAll(text, T(L"ZUZI_LIVEREADOUT_UNITS_SUB"), units);
    }
};

TEST_F(ColumnReadouts, DecimalPlaces)
{
    GColumn* column = NewColumn(L"Position");
    column->AppendValue(1.5);
    column->AppendValue(2.25);

    // A negative count switches to automatic precision. 1.5 needs one decimal and 2.25 needs two,
    // so the result is 2.
    column->SetDecimalPlaces(-1);
    EXPECT_TRUE(column->GetAutomaticDecimal());
    EXPECT_TRUE(column->GetUseDecimalPlaces());
    EXPECT_EQ(2, column->GetPrecision()) << "automatic precision fits the values already stored";

    // An explicit count ends automatic mode and pads with zeros: 2.25 in row 1 becomes 2.2500.
    column->SetDecimalPlaces(4);
    EXPECT_FALSE(column->GetAutomaticDecimal());
    EXPECT_TRUE(column->GetUseDecimalPlaces());
    EXPECT_EQ(4, column->GetPrecision());
    EXPECT_EQ(L"2.2500", column->GetValueString(1));
}

TEST_F(ColumnReadouts, ValueTexts)
{
    GColumn* gate = NewSensorColumn(L"Gate State", L"QPG");
    GColumn* temperature = NewSensorColumn(L"Temperature", L"TMP");
    temperature->SetDecimalPlaces(2);
    GColumn* notInput = NewColumn(L"Copied State");
    mController.AddSensor(1, 9, L"QPG", {notInput->GetID()});
    // With one decimal place the value 1.0 reads "1.0", which cannot be mistaken for a state text.
    // This column has a QPG sensor attached but never gets the sensor input flag that
    // NewSensorColumn sets.
    notInput->SetDecimalPlaces(1);

    // A gate turns its number into a state: 1.0 is blocked, while 0.0 and also 0.5 are unblocked.
    // NaN gives the unknown text on a gate but an empty text on a plain numeric column. 21.456 at
    // two places rounds to 21.46.
    struct Case
    {
        GColumn* column;
        double latest;
        std::wstring text;
    } cases[] = {
        {gate, 1.0, T(L"ZUZI_BLOCKED")},
        {gate, 0.0, T(L"ZUZI_UNBLOCKED")},
        {gate, 0.5, T(L"ZUZI_UNBLOCKED")},
        {gate, kNaN, T(L"ZUZI_BLOCKED_STATE_UNKNOWN")},
        {temperature, 21.456, L"21.46"},
        {temperature, kNaN, L""},
        // Only a column that receives the photogate's values shows its state.
        {notInput, 1.0, L"1.0"},
    };
    for (const Case& c : cases)
    {
        // Several cases share one column, so the previous latest value is cleared before the next
        // one is set.
        c.column->ClearLatestValue();
        c.column->SetLatestValue(c.latest);
        EXPECT_EQ(c.text, c.column->GetLiveReadoutText()) << N(c.column->GetName()) << " at " << c.latest;
    }
}

TEST_F(ColumnReadouts, LinesArePaddedToTheWidestValueSeen)
{
    GColumn* column = NewColumn(L"Force");
    column->SetShortName(L"F");
    column->SetUnits(L"N");
    column->SetDecimalPlaces(3);

    column->SetLatestValue(1.234); // five characters: the width becomes six
    EXPECT_EQ(Line(L"Force", L"1.234", L"N") + L" ", column->GetLiveReadoutString());
    EXPECT_EQ(Line(L"F", L"1.234", L"N") + L" ", column->GetShortLiveReadoutString());

    // The remembered width stays six although the text gets shorter, so the four characters of
    // "12.5" are followed by two spaces.
    column->SetDecimalPlaces(1);
    column->SetLatestValue(12.5); // four characters
    EXPECT_EQ(Line(L"Force", L"12.5", L"N") + L"  ", column->GetLiveReadoutString());
    EXPECT_EQ(Line(L"F", L"12.5", L"N") + L"  ", column->GetShortLiveReadoutString());

    // The lines are kept until something they show changes.
    column->SetDecimalPlaces(3);
    // A change of decimal places alone does not rebuild the line: it still shows 12.5, not 12.500.
    EXPECT_EQ(Line(L"Force", L"12.5", L"N") + L"  ", column->GetLiveReadoutString());
    // Renaming does rebuild it, and the pending three decimals appear at the same time. "12.500"
    // has six characters, which fills the width of six exactly, so no padding follows and the
    // width does not grow.
    column->SetName(L"Pull", false);
    EXPECT_EQ(Line(L"Pull", L"12.500", L"N"), column->GetLiveReadoutString());

    // A photogate keeps room for its state texts, not for the unknown one.
    GColumn* gate = NewSensorColumn(L"Gate State", L"QPG");
    gate->ClearLatestValue();
    const std::wstring unknown = T(L"ZUZI_BLOCKED_STATE_UNKNOWN");
    const std::size_t width = T(L"ZUZI_UNBLOCKED").size() + 1;
    // The sizes are unsigned, so the comparison must guard the subtraction: an unknown text longer
    // than the width would otherwise wrap to a huge count. If the width were ten and the unknown
    // text seven characters long, three spaces would follow.
    const std::wstring padding(unknown.size() < width ? width - unknown.size() : 0, L' ');
    EXPECT_EQ(Line(L"Gate State", unknown, gate->GetUnits()) + padding, gate->GetLiveReadoutString());
}

TEST_F(ColumnReadouts, OneChoiceCoversEveryMotionDetector)
{
    GColumn* first = NewSensorColumn(L"Position", L"MD");
    GColumn* second = NewSensorColumn(L"Distance", L"USB_MD");
    GColumn* other = NewSensorColumn(L"Force", L"DFS");
    GPreferences* prefs = GetAppPrefs();
    // Set directly to give a known starting point; the counts below show that this sends no
    // message 196.
    prefs->mEnableMDLiveReadouts = true;
    EXPECT_TRUE(second->GetShowLiveReadout());

    // Setting the flag on one detector column writes the shared preference, so the second column
    // changes too. The choice also reaches the registry as "0", and one message is sent.
    first->SetShowLiveReadout(false);
    EXPECT_FALSE(prefs->mEnableMDLiveReadouts);
    EXPECT_FALSE(second->GetShowLiveReadout());
    EXPECT_EQ(1, Count(mBrain.mMessages, 196));
    EXPECT_EQ(L"0", Registry::ReadString(Registry::kCurrentUser,
                                         L"Software\\Halvorn Software\\Dunmar Rozo\\Application",
                                         L"EnableMDLiveReadouts"));

    first->SetShowLiveReadout(false);
    second->SetShowLiveReadout(false);
    EXPECT_EQ(1, Count(mBrain.mMessages, 196)) << "an unchanged choice sends nothing";

    // Other columns keep their own flag.
    other->SetShowLiveReadout(true);
    EXPECT_TRUE(other->GetShowLiveReadout());
    EXPECT_FALSE(prefs->mEnableMDLiveReadouts);
    EXPECT_EQ(1, Count(mBrain.mMessages, 196));

    // The choice works from either column: set through the second, it is read back through the
    // first.
    second->SetShowLiveReadout(true);
    EXPECT_TRUE(first->GetShowLiveReadout());
    EXPECT_EQ(2, Count(mBrain.mMessages, 196));
}

// The limit is 30 characters. A name that fits is used as it is; otherwise the short name is used
// if it fits; if both are too long, the name is cut to its first 30 characters. In the third case
// that drops the final b.
TEST_F(ColumnReadouts, LimitedNames)
{
    const std::wstring thirty(30, L'a');
    const std::wstring thirtyOne = thirty + L"b";
    struct Case
    {
        std::wstring name;
        std::wstring shortName;
        std::wstring limited;
    } cases[] = {
        {thirty, L"short", thirty},
        {thirtyOne, L"short", L"short"},
        {thirtyOne, std::wstring(31, L's'), thirty},
        {thirtyOne, std::wstring(30, L's'), std::wstring(30, L's')},
    };
    GColumn* column = NewColumn(L"Any");
    for (const Case& c : cases)
    {
        column->SetName(c.name, false);
        column->SetShortName(c.shortName);
        EXPECT_EQ(c.limited, column->GetLimitedName()) << N(c.name) << " / " << N(c.shortName);
    }
}

TEST_F(ColumnReadouts, ConvertUnits)
{
    SUnitChange conversion;
    conversion.precision = 2;
    // x*100
    auto* product = new GTreeNode(GTreeNode::kTypeMultiply, 0.0, "");
    product->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    product->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 100.0, ""));
    conversion.conversion.expression = GTreeNode::ShareTree(product);

    GColumn* empty = NewColumn(L"Empty");
    Listen(*empty);
    // Even without cells the column takes over the precision and sends message 328; only the
    // broadcast to its listeners is left out.
    empty->ConvertUnits(conversion);
    EXPECT_EQ(2, empty->GetPrecision());
    EXPECT_FALSE(empty->GetAutomaticDecimal());
    EXPECT_TRUE(mListener.mReceived.empty()) << "an empty column broadcasts nothing";
    EXPECT_EQ(1, Count(mBrain.mMessages, 328));

    GColumn* column = NewColumn(L"Length");
    // Only valid, finite numbers are multiplied: 1.5 becomes 150 and 0.25 becomes 25. The blank,
    // the struck-out 2.0, the text cell with its stored 7.0 and the NaN must come through
    // unchanged.
    Fill(*column, {Num(1.5), Blank(), Num(2.0, GCell::kStruckOut), Text(L"x", GCell::kValid, 7.0), Num(kNaN),
                   Num(0.25)});
    RangeListener ranges;
    // Registered after the cells are filled, so that only the conversion's own broadcast is
    // recorded.
    column->AddBroadcastTarget(ranges.GetID());
    conversion.precision = -1;
    column->ConvertUnits(conversion);
    const std::vector<GCell> expected{
        Num(150.0), Blank(),  Num(2.0, GCell::kStruckOut), Text(L"x", GCell::kValid, 7.0),
        Num(kNaN),  Num(25.0)};
    EXPECT_EQ(Describe(expected), Describe(column->GetCells()));
    EXPECT_TRUE(column->GetAutomaticDecimal());
    // One range covers the whole column, rows 0 to 5, although only the first and last cells
    // changed.
    ASSERT_EQ(1u, ranges.mRanges.size());
    EXPECT_EQ(column->GetID(), ranges.mRanges[0].columnID);
    EXPECT_EQ(0, ranges.mRanges[0].firstRow);
    EXPECT_EQ(5, ranges.mRanges[0].lastRow);
    EXPECT_FALSE(ranges.mRanges[0].fromCollection);
    // The total includes the message from the empty column above, so this conversion added one.
    EXPECT_EQ(2, Count(mBrain.mMessages, 328));
}

TEST_F(ColumnReadouts, PointProtectorSizes)
{
    // The five sizes are read from consecutive string indexes starting at this key, so their order
    // in the string table matters.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_PP_SIZE_SIZE0");
    std::vector<double> table;
    for (unsigned k = 0; k < 5; ++k)
        table.push_back(GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByIndex(first + k)));
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(table[static_cast<std::size_t>(index)], GColumn::GetPointProtectorSize(index));
    // Without this check, a table of zeros could satisfy the comparisons above.
    EXPECT_LT(0.0, table[0]);

    // A point size from a document may be anything: it names the nearest step.
    EXPECT_EQ(table[0], GColumn::GetPointProtectorSize(-1));
    EXPECT_EQ(table[0], GColumn::GetPointProtectorSize(INT_MIN));
    EXPECT_EQ(table[4], GColumn::GetPointProtectorSize(5));
    EXPECT_EQ(table[4], GColumn::GetPointProtectorSize(INT_MAX));
}

// The step is the distance between the first two usable numbers, without sign. Blank, text,
// struck-out and non-finite cells are passed over, and fewer than two usable numbers give 0.
TEST_F(ColumnReadouts, FirstValidStep)
{
    // In the first case the usable numbers start with 3.0 and 1.5, giving 1.5; the text "4" does
    // not count and 9.0 comes too late. In the second, infinity is skipped and -2.0 to 2.5 gives
    // 4.5.
    struct Case
    {
        std::vector<GCell> cells;
        double step;
    } cases[] = {
        {{Blank(), Num(3.0), Text(L"4"), Num(kNaN), Num(5.0, GCell::kStruckOut), Num(1.5), Num(9.0)}, 1.5},
        {{Num(-2.0), Num(kInf), Num(2.5)}, 4.5},
        {{Num(7.0)}, 0.0},
        {{Blank(), Text(L"a")}, 0.0},
        {{}, 0.0},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new column, so no cells remain from the one before.
        GColumn* column = NewColumn(L"Steps");
        Fill(*column, c.cells);
        EXPECT_EQ(c.step, column->GetFirstValidStep()) << Describe(c.cells);
    }
}
} // namespace
