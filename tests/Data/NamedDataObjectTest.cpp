// Named data objects: names, precision settings, the latest value, qualified
// names, copying, messages and the document tags.
#include "DataTestSupport.h"

#include "CAssertException.h"
#include "GCalcColumnSource.h"
#include "GFileIO.h"
#include "GQZTData.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
// Checks the settings that a named data object carries and the ways they change: through setters,
// Copy, numbered messages and document tags. Plain objects made by the fixture serve most tests,
// and columns stand in where broadcasts or a derived class's own behaviour matter. Setters raise a
// readout flag and may broadcast to a listener, so tests lower the flag or clear the listener
// before the step they check. Two helpers below turn an object into tagged text and tagged text
// back into settings, so writing and reading can be tested apart.
class NamedDataObject : public DataWorldTest
{
protected:
    // A data object of the data set, as a function model would be.
    GQZTData* NewData(const std::wstring& name)
    {
        auto* data = new GQZTData(66, mDataSet);
        // Passing false keeps the naming silent, so making an object adds no broadcast to a test.
        data->SetName(name, false);
        mDataSet->InsertObject(data, 0, false);
        return data;
    }
};

// The flag and the broadcast follow different rules. Setting the same name again raises the flag
// but sends nothing, and a new name sends message 91 only if the caller asks for it.
TEST_F(NamedDataObject, RenamingRaisesTheReadoutFlagAndBroadcastsOnlyRealChanges)
{
    struct Case
    {
        const wchar_t* newName;
        bool broadcast;
        std::vector<int> messages;
    };
    const Case cases[] = {{L"Temp", true, {}}, {L"Other", false, {}}, {L"Other", true, {91}}};
    for (const Case& c : cases)
    {
        // Every case gets a fresh column called Temp, so a rename in one case does not change what
        // counts as a new name in the next.
        GColumn* column = NewColumn(L"Temp");
        Listen(*column);
        mListener.Clear();
        column->SetReadoutChanged(false);
        column->SetName(c.newName, c.broadcast);
        EXPECT_EQ(c.newName, column->GetName());
        EXPECT_TRUE(column->GetReadoutChanged());
        EXPECT_EQ(c.messages, mListener.Messages()) << static_cast<int>(c.broadcast);
        if (!c.messages.empty())
        {
            // The message carries the renamed column itself, so a receiver can tell which object
            // changed.
            EXPECT_EQ(column, mListener.mReceived[0].second);
        }
    }
}

TEST_F(NamedDataObject, ShortNameAndLatestValueRaiseTheFlagOnlyWhenTheyChange)
{
    GQZTData* data = NewData(L"Temp");
    struct Case
    {
        const char* name;
        std::function<void(GQZTData&)> change;
        bool raised;
    };
    // The cases share one object and their order matters. "Latest value 2 again" stays quiet
    // because the case before it stored 2, and NaN stays quiet because no value has been set yet.
    // Infinity does not raise the flag either.
    const std::vector<Case> cases = {
        {"same short name", [](GQZTData& d) { d.SetShortName(L""); }, false},
        {"new short name", [](GQZTData& d) { d.SetShortName(L"T"); }, true},
        {"latest value NaN", [](GQZTData& d) { d.SetLatestValue(kNaN); }, false},
        {"latest value +inf", [](GQZTData& d) { d.SetLatestValue(kInf); }, false},
        {"latest value 2", [](GQZTData& d) { d.SetLatestValue(2); }, true},
        {"latest value 2 again", [](GQZTData& d) { d.SetLatestValue(2); }, false},
        {"latest value -1", [](GQZTData& d) { d.SetLatestValue(-1); }, true},
    };
    for (const Case& c : cases)
    {
        // The flag stays up once raised, so it is lowered before every change.
        data->SetReadoutChanged(false);
        c.change(*data);
        EXPECT_EQ(c.raised, data->GetReadoutChanged()) << c.name;
    }
    EXPECT_EQ(L"T", data->GetShortName());
    EXPECT_EQ(-1, data->GetLatestValue());
}

// Automatic precision cannot be on without decimal places. Turning automatic on switches decimal
// places on as well, and turning decimal places off switches automatic off. The setters return
// whether their own setting changed.
TEST_F(NamedDataObject, AutomaticPrecisionImpliesDecimalPlaces)
{
    struct Case
    {
        const char* name;
        bool decimalBefore, automaticBefore;
        std::function<bool(GQZTData&)> change;
        bool result, decimalAfter, automaticAfter;
    };
    // These two build the change for a case: a call that applies one setter with a fixed value and
    // hands on its result.
    auto automatic = [](bool on) { return [on](GQZTData& d) { return d.SetAutomaticDecimal(on); }; };
    auto decimal = [](bool on) { return [on](GQZTData& d) { return d.SetUseDecimalPlaces(on); }; };
    const std::vector<Case> cases = {
        {"automatic on in significant figures", false, false, automatic(true), true, true, true},
        {"automatic on in decimal places", true, false, automatic(true), true, true, true},
        {"automatic on again", true, true, automatic(true), false, true, true},
        {"automatic off", true, true, automatic(false), true, true, false},
        {"decimal places off with automatic", true, true, decimal(false), true, false, false},
        {"decimal places off again", false, false, decimal(false), false, false, false},
        {"decimal places on", false, false, decimal(true), true, true, false},
        {"decimal places on again, automatic kept", true, true, decimal(true), false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GQZTData data(66, nullptr);
        data.SetUseDecimalPlaces(c.decimalBefore);
        data.SetAutomaticDecimal(c.automaticBefore);
        // Catches a case with an impossible start. Asking for automatic without decimal places
        // would have switched decimal places on in the line above.
        ASSERT_EQ(c.decimalBefore, data.GetUseDecimalPlaces());
        EXPECT_EQ(c.result, c.change(data));
        EXPECT_EQ(c.decimalAfter, data.GetUseDecimalPlaces());
        EXPECT_EQ(c.automaticAfter, data.GetAutomaticDecimal());
    }
}

TEST_F(NamedDataObject, QualifiedNamesAndDataSources)
{
    GQZTData* data = NewData(L"Temp");
    EXPECT_EQ(L"Run 1", data->GetDataSetName());
    EXPECT_EQ(L"Run 1|Temp", data->GetQualifiedName());
    EXPECT_EQ(L"Run 1 | Temp", data->GetQualifiedDisplayName());

    // Its parent is the world, not a data set, so the data set part of its name is empty. The
    // separator remains, which gives "|Temp".
    GQZTData orphan(66, mWorld);
    orphan.SetName(L"Temp", false);
    EXPECT_EQ(L"", orphan.GetDataSetName());
    EXPECT_EQ(L"|Temp", orphan.GetQualifiedName());

    GCalcColumnSource source(nullptr);
    struct Case
    {
        int sourceID;
        bool isSource;
        int type;
    };
    // The listener is a living object but no column source, so the pointer is null while its type,
    // 69, is still reported. The IDs 0 and 99999 name nothing and give type 0.
    const Case cases[] = {
        {0, false, 0}, {source.GetID(), true, 26}, {mListener.GetID(), false, 69}, {99999, false, 0}};
    for (const Case& c : cases)
    {
        data->SetDataSourceID(c.sourceID);
        EXPECT_EQ(c.isSource ? &source : nullptr, data->GetDataSourcePtr()) << c.sourceID;
        EXPECT_EQ(c.type, data->GetDataSourceType()) << c.sourceID;
    }
}

TEST_F(NamedDataObject, CopyTakesTheUserVisibleSettings)
{
    GQZTData* source = NewData(L"Pressure");
    source->SetShortName(L"P");
    source->SetColor(GXColor::GetStandardColor(3));
    source->SetUseDecimalPlaces(false);
    source->SetPrecision(4);
    source->SetDataSourceID(321);
    source->SetThickLines(true);
    source->SetLatestValue(7.5);

    GColumn* target = NewColumn(L"Temp");
    // Set so that the copy has something to clear: setting the precision of a column ends its
    // following of the collection.
    target->SetPrecisionFollowsCollection(true);
    Listen(*target);
    // The qualified call runs the base class's copy on a column, while the setters it uses can
    // still be the column's own.
    target->GQZTData::Copy(source);
    EXPECT_EQ(L"Pressure", target->GetName());
    EXPECT_EQ(L"P", target->GetShortName());
    EXPECT_EQ(3, target->GetColor().standardIndex);
    EXPECT_FALSE(target->GetUseDecimalPlaces());
    EXPECT_FALSE(target->GetAutomaticDecimal());
    EXPECT_EQ(4, target->GetPrecision());
    EXPECT_FALSE(target->GetPrecisionFollowsCollection()); // through the column's SetPrecision
    EXPECT_EQ(321, target->GetDataSourceID());
    EXPECT_TRUE(target->GetThickLines());
    // The latest value 7.5 stays behind, because it is a reading and not a setting.
    EXPECT_TRUE(std::isnan(target->GetLatestValue()));
    // Of all the settings copied, the new name alone reaches the listener, and it does so once.
    EXPECT_EQ(std::vector<int>{91}, mListener.Messages());

    // The listener is a GStdObject but no data object, so the copy has to refuse it.
    EXPECT_ASSERTION(target->GQZTData::Copy(&mListener), "GQZTData::Copy");
}

TEST_F(NamedDataObject, Messages)
{
    GQZTData* data = NewData(L"Temp");
    std::wstring name = L"Renamed";
    EXPECT_EQ(0, data->Message(76, &name));
    EXPECT_EQ(L"Renamed", data->GetName());
    // Messages 76 and 80 need a string to work on and answer -1 without one.
    EXPECT_EQ(-1, data->Message(76, nullptr));
    std::wstring info = L"unchanged";
    EXPECT_EQ(0, data->Message(80, &info));
    EXPECT_EQ(L"", info);
    EXPECT_EQ(-1, data->Message(80, nullptr));

    // Both messages forget the latest value. It is set again in each round, so the second message
    // has something to clear.
    for (int message : {175, 289})
    {
        data->SetLatestValue(3);
        data->SetReadoutChanged(false);
        EXPECT_EQ(0, data->Message(message, nullptr));
        EXPECT_TRUE(std::isnan(data->GetLatestValue())) << message;
        EXPECT_TRUE(data->GetReadoutChanged()) << message;
    }

    struct Remap
    {
        int sourceID;
        GStdObject::IDPair pair;
        int after;
    };
    // The source ID changes only if it equals the first of the pair: 12 with {12, 40} becomes 40,
    // and with {13, 40} it stays 12. An ID of 0 means no source and stays 0 even when the pair
    // starts with 0.
    const Remap remaps[] = {{12, {12, 40}, 40}, {12, {13, 40}, 12}, {0, {0, 40}, 0}, {5, {0, 40}, 5}};
    for (const Remap& r : remaps)
    {
        data->SetDataSourceID(r.sourceID);
        // The message takes a pointer that is not const, so each case passes a copy of its pair.
        GStdObject::IDPair pair = r.pair;
        EXPECT_EQ(0, data->Message(557, &pair));
        EXPECT_EQ(r.after, data->GetDataSourceID()) << r.pair.first << " " << r.pair.second;
    }
    // Unlike messages 76 and 80, this one accepts a null pointer and still answers 0.
    EXPECT_EQ(0, data->Message(557, nullptr));
    EXPECT_EQ(0, data->Message(12345, nullptr));
}

TEST_F(NamedDataObject, DebugTraceNamesTheSource)
{
    GQZTData* data = NewData(L"Temp");
    data->SetDataSourceID(105);
    std::wostringstream traces;
    GUtils::SetDebugDumpStream(&traces);
    data->Message(57, nullptr);
    // The dump stream points at a local variable, so it has to be reset before the test returns.
    GUtils::SetDebugDumpStream(nullptr);
    EXPECT_NE(std::wstring::npos, traces.str().find(L"    Temp DataSourceID: 105\n"));
}

std::wstring Write(GQZTData& data)
{
    std::wostringstream stream;
    // The depth is static and outlasts a single write. Starting from 0 keeps the text independent
    // of whatever was written before.
    GFileIO::sNestingDepth = 0;
    data.WriteToXDUDStream(stream);
    return stream.str();
}

// Reads tags into the object, the way a document reads a data object's block.
void Read(GQZTData& data, const std::wstring& text)
{
    std::wistringstream stream(text);
    GFileIO reader(stream, 0, std::wstring());
    // The text holds the inner tags without an enclosing block, so reading simply runs to the end
    // of the stream.
    data.ReadFromFile(reader);
}

TEST_F(NamedDataObject, WritesItsTagsAfterTheBaseTags)
{
    GQZTData* data = NewData(L"a<b> °C");
    data->SetShortName(L"µ&");
    data->SetDataSourceID(105);
    // This also switches automatic precision off, which is why the expected text has 0 for
    // DataObjectAutomaticDecimal although nothing here sets it.
    data->SetUseDecimalPlaces(false);
    data->SetPrecision(-3);
    data->SetThickLines(true);
    const std::wstring text = Write(*data);
    // Markup characters and characters beyond ASCII are written as numeric references, so "<"
    // becomes &#60; and "°" becomes &#176;. No colour was set, so the tag holds the one an object
    // starts with, standard colour 46.
    const std::wstring ours = L"<DataObjectName>a&#60;b&#62; &#176;C</DataObjectName>\n"
                              L"<DataObjectShortName>&#181;&#38;</DataObjectShortName>\n"
                              L"<DataObjectColor>" +
                              GFileIO::RGBColorToString(GXColor::GetStandardColor(46)) +
                              L"</DataObjectColor>\n"
                              L"<DataObjectDataSource>105</DataObjectDataSource>\n"
                              L"<DataObjectPrecisionDecimal>0</DataObjectPrecisionDecimal>\n"
                              L"<DataObjectPrecision>-3</DataObjectPrecision>\n"
                              L"<DataObjectAutomaticDecimal>0</DataObjectAutomaticDecimal>\n"
                              L"<DataObjectThickLines>1</DataObjectThickLines>\n";
    // The subtraction below is unsigned and would wrap round if the text were shorter than the
    // expected part.
    ASSERT_GE(text.size(), ours.size()) << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_EQ(ours, text.substr(text.size() - ours.size()));
    EXPECT_EQ(0u, text.find(L"<ID>")) << GTextUtils::ConvertWideToNarrow(text);
}

TEST_F(NamedDataObject, ReadsItsTagsBack)
{
    GQZTData* data = NewData(L"a<b> °C");
    data->SetShortName(L"µ&");
    data->SetColor(GXColor::GetStandardColor(5));
    data->SetDataSourceID(105);
    data->SetPrecision(4);
    // A new object has automatic precision on, so the value read back has to come from the text.
    data->SetAutomaticDecimal(false);
    data->SetThickLines(true);
    const std::wstring text = Write(*data);

    GQZTData* read = NewData(L"");
    Read(*read, text);
    EXPECT_EQ(data->GetName(), read->GetName());
    EXPECT_EQ(data->GetShortName(), read->GetShortName());
    EXPECT_EQ(5, read->GetColor().standardIndex);
    EXPECT_EQ(105, read->GetDataSourceID());
    EXPECT_EQ(4, read->GetPrecision());
    EXPECT_TRUE(read->GetUseDecimalPlaces());
    EXPECT_FALSE(read->GetAutomaticDecimal());
    EXPECT_TRUE(read->GetThickLines());
}

TEST_F(NamedDataObject, ReadingTakesFlagsOnlyFromOneAndAutomaticOnlyWithDecimalPlaces)
{
    struct Case
    {
        const wchar_t* text;
        bool decimal, automatic, thick;
        int precision;
        const wchar_t* shortName;
    };
    // A new object starts with decimal places and automatic precision on, as the cases without
    // those tags show. A flag tag with 2 counts as off, and decimal places going off takes
    // automatic with it. A precision is read up to the first character that does not fit: "7
    // digits" gives 7 and "abc" gives 0.
    const Case cases[] = {
        {L"<DataObjectPrecisionDecimal>0</DataObjectPrecisionDecimal>"
         L"<DataObjectAutomaticDecimal>1</DataObjectAutomaticDecimal>",
         false, false, false, 0, L"S"},
        {L"<DataObjectPrecisionDecimal>1</DataObjectPrecisionDecimal>"
         L"<DataObjectAutomaticDecimal>1</DataObjectAutomaticDecimal>",
         true, true, false, 0, L"S"},
        {L"<DataObjectPrecisionDecimal>2</DataObjectPrecisionDecimal><DataObjectThickLines>2</"
         L"DataObjectThickLines>"
         L"<DataObjectPrecision>abc</DataObjectPrecision>",
         false, false, false, 0, L"S"},
        {L"<DataObjectThickLines>1</DataObjectThickLines><DataObjectPrecision>7 digits</DataObjectPrecision>",
         true, true, true, 7, L"S"},
        // Without a short name tag the sensor catalogue's (none here) takes its place.
        {L"<DataObjectName>Temperature</DataObjectName>", true, true, false, 0, L""},
        {L"<DataObjectName>Temperature</DataObjectName><DataObjectShortName>T</DataObjectShortName>", true,
         true, false, 0, L"T"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.text));
        GQZTData* data = NewData(L"Old");
        // A short name that no case's text contains, so the result shows whether reading kept it,
        // cleared it or replaced it.
        data->SetShortName(L"S");
        Read(*data, c.text);
        EXPECT_EQ(c.decimal, data->GetUseDecimalPlaces());
        EXPECT_EQ(c.automatic, data->GetAutomaticDecimal());
        EXPECT_EQ(c.thick, data->GetThickLines());
        EXPECT_EQ(c.precision, data->GetPrecision());
        EXPECT_EQ(c.shortName, data->GetShortName());
    }
}

TEST_F(NamedDataObject, ReadingANameBroadcastsNothing)
{
    GColumn* column = NewColumn(L"Old");
    Listen(*column);
    // The name does change here, yet the listener must hear nothing. The rename further down shows
    // that the silence ends with the reading.
    Read(*column, L"<DataObjectName>New</DataObjectName>");
    EXPECT_EQ(L"New", column->GetName());
    EXPECT_TRUE(mListener.Messages().empty());
    column->SetName(L"Newer", true);
    EXPECT_EQ(std::vector<int>{91}, mListener.Messages()); // the count is back
}
} // namespace
