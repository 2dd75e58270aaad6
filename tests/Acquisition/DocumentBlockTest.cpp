// The controller's block of a document (written, read back, older wrapped
// files, damaged nesting), its diagnostic dump, and the text form of a
// remotely logged column's description.
#include "SensorChannelFixture.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GGoogleMaps.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The pieces are joined with no blank or line break between them. The text therefore serves both
// as input for Read and as a search pattern, which finds a written element only when the writer
// puts its value directly between the two tags.
std::wstring Tag(int tag, const std::wstring& content)
{
    return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
}

// The tests share one cycle: SetUp gives the controller settings unlike a new document's, Written
// takes the block as text, Forget resets the controller, and Read feeds text back in. Whatever a
// test wants to compare with, such as SensorsText or column IDs, must be taken before Forget.
class DocumentBlock : public SensorChannelFixture
{
protected:
    std::wstring Written()
    {
        std::wostringstream stream;
        // A new stream takes the global locale, so the file locale has to be set before anything
        // is written, or the numbers could follow the user's format.
        stream.imbue(GFileNumberFacet::GetFileLocale());
        // The nesting depth is static and shared by all writers, so the block starts from 0
        // whatever an earlier write left behind.
        GFileIO::sNestingDepth = 0;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot
        // stand in a function that returns text. The same holds for Read.
        EXPECT_EQ(0, C().Message(551, &stream));
        return stream.str();
    }
    // The document hands the controller its block (320) as it meets the tag.
    GFileIO::EReadError Read(const std::wstring& text)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        // The opening tag has to be consumed before message 320 is sent, since the controller
        // expects a reader that already stands inside its block.
        EXPECT_EQ(GFileIO::kTagDUDBrain, reader.GetNextTag());
        EXPECT_EQ(0, C().Message(320, &reader));
        return reader.GetReadError();
    }
    // A controller as a new document has it.
    void Forget()
    {
        // Sensors, collection record and map settings are reset here. The source and the data
        // set's columns stay, so a block read afterwards can find them again.
        C().DeleteAllSensors();
        C().CreateDefaultCollectionRecord();
        *C().GetGoogleMaps() = GGoogleMaps();
    }
    // Each sensor becomes name@source:channel and a blank, so comparing two such texts checks the
    // number and order of the sensors as well as their identity.
    std::wstring SensorsText()
    {
        std::wstring text;
        std::vector<ZIVASensor*> sensors;
        C().GetSensorPtrVector(sensors, std::wstring(), 0);
        for (const ZIVASensor* sensor : sensors)
            text += sensor->GetIDName() + L"@" + std::to_wstring(sensor->GetSourceID()) + L":" +
                    std::to_wstring(sensor->GetChannelIndex()) + L" ";
        return text;
    }
    // A set-up that differs from a new document's in every part of the block.
    void SetUp() override
    {
        mSource = AddSource();
        // A failed ASSERT in SetUp keeps the test body from running. That matters because the
        // sensor on channel 2 is dereferenced a few lines below.
        ASSERT_TRUE(C().ConnectSensorToChannel(mSource->GetID(), 1, L"TMP", 5, false));
        ASSERT_TRUE(C().ConnectSensorToChannel(mSource->GetID(), 2, L"TMP", 5, false));
        Record().SetCollectMode(2);
        Record().SetDeltaT(0.25);
        Record().SetDuration(42.0);
        // The map's value column is the primary column of channel 2, so its ID is known only after
        // that channel has been connected.
        mValue = SensorOn(mSource, 2)->GetPrimaryColumnID();
        C().GetGoogleMaps()->SetValueColumnID(mValue);
        C().GetGoogleMaps()->SetMarkerOptions(3);
        C().GetGoogleMaps()->SetOpenAnnotations(true);
    }

    ScriptedSource* mSource = nullptr;
    int mValue = 0;
};
} // namespace

TEST_F(DocumentBlock, ANewControllerWritesTheRecordThenTheMapSettingsAndNoBaseTags)
{
    Forget();
    const std::wstring text = Written();
    std::wostringstream record;
    record.imbue(GFileNumberFacet::GetFileLocale());
    // The record is searched for as one verbatim piece of the block. It must be written with the
    // same locale and at the depth it has there, one level inside the controller's tag.
    GFileIO::sNestingDepth = 1;
    Record().WriteToXDUDStream(record);

    const auto at = [&](const std::wstring& part) { return text.find(part); };
    ASSERT_EQ(0u, text.find_first_not_of(L" \t\r\n"));
    EXPECT_EQ(0u, at(GFileIO::FormatStartTag(GFileIO::kTagDUDBrain)));
    const std::size_t recordAt = at(record.str());
    const std::size_t markers = at(Tag(GFileIO::kTagDUDGoogleMapsMarkerOptions, L"0"));
    const std::size_t annotations = at(Tag(GFileIO::kTagDUDGoogleMapsOpenAnnotations, L"0"));
    const std::size_t map = at(GFileIO::FormatStartTag(GFileIO::kTagGoogleMapsSettings));
    const std::size_t end = at(GFileIO::FormatEndTag(GFileIO::kTagDUDBrain));
    // npos is the largest size_t, so a missing end tag would satisfy the last order check. Each
    // position is therefore proved found before the order is compared.
    ASSERT_NE(std::wstring::npos, recordAt);
    ASSERT_NE(std::wstring::npos, markers);
    ASSERT_NE(std::wstring::npos, annotations);
    ASSERT_NE(std::wstring::npos, map);
    ASSERT_NE(std::wstring::npos, end);
    EXPECT_LT(recordAt, markers);
    EXPECT_LT(markers, annotations);
    EXPECT_LT(annotations, map);
    EXPECT_LT(map, end);
    // After Forget the map has no value column (ID 0), and its tag is then left out altogether,
    // not written with an empty name.
    for (int absent : {GFileIO::kTagDUDGoogleMapsValueColumn, GFileIO::kTagID, GFileIO::kTagBroadcastTo,
                       GFileIO::kTagVisible, GFileIO::kTagDUDChannel})
        EXPECT_EQ(std::wstring::npos, at(GFileIO::FormatStartTag(absent))) << GFileIO::GetTagName(absent);
}

TEST_F(DocumentBlock, TheBlockReadsBackTheSettingsTheSensorsAndTheMapsValueColumn)
{
    const std::wstring sensors = SensorsText();
    const std::vector<int> columns = SensorOn(mSource, 1)->GetColumnIDs();
    const std::wstring text = Written();
    // The value column is stored by its qualified name, not its ID, so reading has to look the
    // column up again.
    EXPECT_NE(std::wstring::npos, text.find(Tag(GFileIO::kTagDUDGoogleMapsValueColumn,
                                                Column(mValue)->GetQualifiedName())));
    Forget();
    // The columns stay; only the sensors' reading makes them tell the
    // controller again.
    for (int id : columns)
        Column(id)->RemoveBroadcastTarget(4);

    EXPECT_EQ(GFileIO::kReadOK, Read(text)) << text;
    EXPECT_EQ(2, Record().GetCollectMode());
    EXPECT_DOUBLE_EQ(0.25, Record().GetDeltaT());
    EXPECT_DOUBLE_EQ(42.0, Record().GetDuration());
    EXPECT_EQ(sensors, SensorsText());
    // Equal IDs show that the sensors took up their existing columns and did not make new ones.
    EXPECT_EQ(columns, SensorOn(mSource, 1)->GetColumnIDs());
    // 4 is the controller's own ID, so this checks that changes to the columns reach the
    // controller again.
    for (int id : columns)
        EXPECT_TRUE(Column(id)->IsBroadcastTarget(4)) << id;
    EXPECT_EQ(mValue, C().GetGoogleMaps()->GetValueColumnID());
    EXPECT_EQ(3, C().GetGoogleMaps()->GetMarkerOptions());
    EXPECT_TRUE(C().GetGoogleMaps()->GetOpenAnnotations());
    // Writing once more and comparing the whole text also covers the parts of the block that have
    // no check of their own above.
    EXPECT_EQ(text, Written());
}

TEST_F(DocumentBlock, TheMapTagsReadTheirValuesAndAnUnknownColumnChangesNothing)
{
    struct Case
    {
        int tag;
        std::wstring content;
        int valueColumn;
        int markers;
        bool annotations;
    };
    const std::wstring latestName = Latest()->GetName();
    // Open annotations turns true for "1" but not for "2" or "yes", and marker options that are no
    // number give 0. The unknown column is looked up in a data set that does exist, so only its
    // column name fails to match.
    const Case cases[] = {
        {GFileIO::kTagDUDGoogleMapsOpenAnnotations, L"1", 0, 0, true},
        {GFileIO::kTagDUDGoogleMapsOpenAnnotations, L"2", 0, 0, false},
        {GFileIO::kTagDUDGoogleMapsOpenAnnotations, L"yes", 0, 0, false},
        {GFileIO::kTagDUDGoogleMapsMarkerOptions, L"7", 0, 7, false},
        {GFileIO::kTagDUDGoogleMapsMarkerOptions, L"many", 0, 0, false},
        {GFileIO::kTagDUDGoogleMapsValueColumn, Column(mValue)->GetQualifiedName(), mValue, 0, false},
        {GFileIO::kTagDUDGoogleMapsValueColumn, latestName + L"|No such column", 0, 0, false},
        {GFileIO::kTagID, L"77", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        *C().GetGoogleMaps() = GGoogleMaps();
        // A value that cannot be used is no read error: the result stays kReadOK and the setting
        // keeps its default.
        EXPECT_EQ(GFileIO::kReadOK, Read(Tag(GFileIO::kTagDUDBrain, Tag(c.tag, c.content))));
        EXPECT_EQ(c.valueColumn, C().GetGoogleMaps()->GetValueColumnID()) << c.content;
        EXPECT_EQ(c.markers, C().GetGoogleMaps()->GetMarkerOptions()) << c.content;
        EXPECT_EQ(c.annotations, C().GetGoogleMaps()->GetOpenAnnotations()) << c.content;
        // This is for the kTagID case: an ID of 77 in the block must not replace the controller's
        // 4, the number the columns' broadcasts are addressed to.
        EXPECT_EQ(4, C().GetID());
    }
}

TEST_F(DocumentBlock, AnOlderFileWrappingTheBlockReadsTheSameAndCountsAsVersionTwo)
{
    const std::wstring sensors = SensorsText();
    const std::wstring text = Written();
    const std::wstring open = GFileIO::FormatStartTag(GFileIO::kTagDUDBrain);
    const std::wstring close = GFileIO::FormatEndTag(GFileIO::kTagDUDBrain);
    // The inner text runs from behind the first opening tag to the last closing one, so it can be
    // put into the older wrapper without its own outer tags.
    const std::size_t from = text.find(open) + open.size();
    const std::wstring inner = text.substr(from, text.rfind(close) - from);
    Forget();
    // The version starts as "5", so the "2" expected below can only come from reading the wrapped
    // block.
    Document().SetFileVersion(L"5");

    EXPECT_EQ(GFileIO::kReadOK, Read(Tag(GFileIO::kTagDUDBrain, Tag(GFileIO::kTagDUDCollectConfig, inner))));
    EXPECT_EQ(L"2", Document().GetFileVersion());
    EXPECT_EQ(2, Record().GetCollectMode());
    EXPECT_DOUBLE_EQ(42.0, Record().GetDuration());
    EXPECT_EQ(sensors, SensorsText());
    EXPECT_EQ(3, C().GetGoogleMaps()->GetMarkerOptions());
}

TEST_F(DocumentBlock, WrappedBlocksNestedWithoutEndStopAtTheReadersDepthLimit)
{
    std::wstring text;
    // Twice the limit puts the marker options well beyond it. Each start tag gets its end tag, so
    // depth is the only thing that can stop the reader.
    for (int i = 0; i < 2 * GFileIO::kMaxReadDepth; ++i)
        text += GFileIO::FormatStartTag(GFileIO::kTagDUDCollectConfig);
    text += Tag(GFileIO::kTagDUDGoogleMapsMarkerOptions, L"9");
    for (int i = 0; i < 2 * GFileIO::kMaxReadDepth; ++i)
        text += GFileIO::FormatEndTag(GFileIO::kTagDUDCollectConfig);
    Forget();
    EXPECT_EQ(GFileIO::kReadTooDeep, Read(Tag(GFileIO::kTagDUDBrain, text)));
    // The part beyond the limit is skipped, not read.
    EXPECT_EQ(0, C().GetGoogleMaps()->GetMarkerOptions());
}

TEST_F(DocumentBlock, TheTraceNamesModeUnitSourcesLatestRunAndTheTriggerOnlyWhenOn)
{
    Record().SetTimeUnit(2);
    for (bool trigger : {false, true})
    {
        Record().SetTriggerEnabled(trigger);
        // The trigger value is set in both rounds, so only the enabled flag can decide whether the
        // trigger's line appears.
        Record().GetTrigger().SetTriggerValue(1.5);
        // A capture made anew in each round keeps the first round's output out of the second
        // round's text.
        TraceCapture trace;
        C().DebugTrace();
        const std::wstring text = trace.Text();
        EXPECT_NE(std::wstring::npos, text.find(L"    UserCollectMode: 2 Time Unit: 2\n")) << text;
        // A blank follows each source ID, the last one too, hence the blank before the line break.
        EXPECT_NE(std::wstring::npos, text.find(L"    DUDSourceIDs: " + std::to_wstring(mSource->GetID()) + L" \n"))
            << text;
        EXPECT_NE(std::wstring::npos,
                  text.find(L"    LatestDataSet ID: " + std::to_wstring(Latest()->GetID()) + L"\n"));
        EXPECT_EQ(trigger, text.find(L"    Trigger ON Source: ") != std::wstring::npos) << text;
        if (trigger)
        {
            EXPECT_NE(std::wstring::npos, text.find(L"Trigger Value:1.5\n")) << text;
        }
        // Each sensor's own trace follows.
        EXPECT_NE(std::wstring::npos, text.find(L"Sensor ChannelIndex: 2 Name: TMP"));
    }
}

// --- The remote column record ---

namespace
{
// A line break ends a line and does not begin another: "a\n\nb\n" gives three lines, the second
// empty. The count thus equals the number of fields written, empty ones included.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wistringstream stream(text);
    std::wstring line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// No file locale is set on this stream, unlike for the document block. The writer itself has to
// see to the decimal point.
std::wstring WrittenRecord(const ZIVARemoteColumnInfo& info)
{
    std::wostringstream stream;
    ZIVARemoteColumnInfo::WriteToStream(stream, info);
    return stream.str();
}
} // namespace

TEST(RemoteColumnInfo, ANewRecordIs33LinesAndReadsBackEqual)
{
    const std::wstring text = WrittenRecord(ZIVARemoteColumnInfo());
    // The position in this list is the field's line index. The later tests rely on it: 0 to 3 are
    // the texts, 5 the intercept, 6 the slope and 13 the display interval, which is 1 in a new
    // record.
    const std::vector<std::wstring> expected = {
        L"",  L"",  L"",  L"",  L"0", L"0", L"0", L"0", L"0", L"1", L"3", L"0", L"0", L"1", L"0", L"0", L"0",
        L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0", L"0"};
    EXPECT_EQ(expected, Lines(text));
    std::wistringstream stream(text);
    ZIVARemoteColumnInfo read;
    // Values unlike a new record's are put in first, so the comparison fails if the reader leaves
    // a field untouched.
    read.precision = 9;
    read.name = L"old";
    ZIVARemoteColumnInfo::ReadFromStream(stream, read);
    EXPECT_TRUE(read == ZIVARemoteColumnInfo());
}

TEST(RemoteColumnInfo, NumbersHaveSixSignificantDigitsAndAPointWhateverTheUser)
{
    GPreferences prefs;
    for (bool comma : {false, true})
    {
        // The comma user exists only in the second round and ends with it, as the pointer is
        // declared inside the loop.
        std::unique_ptr<ScopedCommaUser> user;
        if (comma)
            user = std::make_unique<ScopedCommaUser>(prefs);
        ZIVARemoteColumnInfo info;
        info.intercept = 0.0001;
        // At six significant digits 1234567.0 becomes 1.23457e+06, while the same value in the
        // integer display interval keeps all seven digits and gets no grouping sign.
        info.slope = 1234567.0;
        info.extraNumber1 = -2.5;
        info.displayInterval = 1234567;
        const std::vector<std::wstring> lines = Lines(WrittenRecord(info));
        // The count is asserted first because the lines are indexed directly below.
        ASSERT_EQ(33u, lines.size());
        EXPECT_EQ(L"0.0001", lines[5]);
        EXPECT_EQ(L"1.23457e+06", lines[6]);
        EXPECT_EQ(L"-2.5", lines[7]);
        EXPECT_EQ(L"1234567", lines[13]);
    }
}

TEST(RemoteColumnInfo, EveryFieldGoesToItsOwnLineAndBack)
{
    ZIVARemoteColumnInfo info;
    // The tab and the degree sign must survive, as only line breaks separate fields.
    info.name = L"Temperature\tprobe \u00b0";
    info.shortName = L"T";
    info.units = L"\u00b0C";
    info.equation = L"\"A\"*2";
    info.calibrationKind = 1;
    info.intercept = -1.5;
    info.slope = 2.25;
    info.extraNumber2 = 7.0;
    info.useDecimalPlaces = false;
    info.precision = 5;
    info.automaticPrecision = true;
    info.displayInterval = 4;
    info.graphThisColumn = true;
    info.zeroAtTimeZero = true;
    info.zeroPointValue = 0.5;
    info.geographicRole = 2;
    // Flags 0 and 8 are set and the others left alone, so a flag read from a neighbouring line
    // would show.
    info.extraFlags[0] = true;
    info.extraFlags[8] = true;
    const std::wstring text = WrittenRecord(info);
    EXPECT_EQ(33u, Lines(text).size());
    // With a second record directly behind the first, the reader must take exactly 33 lines. One
    // too many or too few would shift every field of the second.
    std::wistringstream stream(text + WrittenRecord(ZIVARemoteColumnInfo()));
    ZIVARemoteColumnInfo first, second;
    ZIVARemoteColumnInfo::ReadFromStream(stream, first);
    ZIVARemoteColumnInfo::ReadFromStream(stream, second);
    EXPECT_TRUE(first == info);
    EXPECT_TRUE(second == ZIVARemoteColumnInfo());
}

// The interval is unsigned on the device: its largest values were read as a
// signed integer (out of range: 0), and -1 from a signed writer read as
// 4294967295, written so, then read back as 0.
TEST(RemoteColumnInfo, TheDisplayIntervalReadsBackAsItselfForEveryValueItCanHold)
{
    // Negative numbers wrap modulo 4294967296: -1 gives 4294967295 and -2147483648 gives
    // 2147483648. Numbers above 4294967295 and text without a number give 0.
    const struct
    {
        const wchar_t* line;
        std::uint32_t interval;
    } cases[] = {{L"0", 0u},
                 {L"1", 1u},
                 {L"2147483647", 2147483647u},
                 {L"2147483648", 2147483648u},
                 {L"4294967295", 4294967295u},
                 {L"-1", 4294967295u},
                 {L"-2147483648", 2147483648u},
                 {L"4294967296", 0u},
                 {L"1e300", 0u},
                 {L"none", 0u}};
    for (const auto& c : cases)
    {
        std::vector<std::wstring> lines = Lines(WrittenRecord(ZIVARemoteColumnInfo()));
        // Only the display interval's line is replaced, so the rest of the record stays as a new
        // one is written.
        lines[13] = c.line;
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\n";
        std::wistringstream stream(text);
        ZIVARemoteColumnInfo read;
        ZIVARemoteColumnInfo::ReadFromStream(stream, read);
        EXPECT_EQ(c.interval, read.displayInterval) << c.line;

        // What was read is written and read a second time, which shows that the value has settled
        // and does not change with each pass.
        std::wistringstream again(WrittenRecord(read));
        ZIVARemoteColumnInfo second;
        ZIVARemoteColumnInfo::ReadFromStream(again, second);
        EXPECT_TRUE(second == read) << c.line;
        EXPECT_EQ(WrittenRecord(read), WrittenRecord(second)) << c.line;
    }
}

// A number field with other characters after it (a device's damaged memory)
// reads as its leading number within the program's range (1e99 at most), as
// the same number alone on its line does: written and read again, the record
// stays as it was read.
TEST(RemoteColumnInfo, ANumberWithCharactersAfterItReadsWithinTheProgramsRange)
{
    // 5e124 is cut to 1e99 and -5e124 to -1e99, while 1e-120, too small for the range, becomes
    // 1.1e-99 and not 0. 2.5 lies inside the range and only loses the characters after it.
    const struct
    {
        const wchar_t* line;
        double intercept;
    } cases[] = {{L"5e124\v", 1e99}, {L"-5e124 x", -1e99}, {L"1e-120;", 1.1e-99}, {L"2.5 V", 2.5},
                 {L"5e124", 1e99}};
    for (const auto& c : cases)
    {
        std::vector<std::wstring> lines = Lines(WrittenRecord(ZIVARemoteColumnInfo()));
        lines[5] = c.line;
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\n";
        std::wistringstream stream(text);
        ZIVARemoteColumnInfo read;
        ZIVARemoteColumnInfo::ReadFromStream(stream, read);
        EXPECT_EQ(c.intercept, read.intercept) << GTextUtils::ConvertWideToNarrow(c.line);

        std::wistringstream again(WrittenRecord(read));
        ZIVARemoteColumnInfo second;
        ZIVARemoteColumnInfo::ReadFromStream(again, second);
        EXPECT_EQ(WrittenRecord(read), WrittenRecord(second)) << GTextUtils::ConvertWideToNarrow(c.line);
    }
}

TEST(RemoteColumnInfo, LineBreaksInsideTextsBecomeBlanksSoNoFieldMoves)
{
    ZIVARemoteColumnInfo info;
    // Each break character becomes one blank: "\r\n" gives two, and an equation of a single "\n"
    // gives " ", not an empty text.
    info.name = L"Two\nlines";
    info.shortName = L"A\r\nB";
    info.units = L"m\r";
    info.equation = L"\n";
    // The precision comes after the texts, so a line break that got through would move another
    // line into it and the 4 would be lost.
    info.precision = 4;
    std::wistringstream stream(WrittenRecord(info) + WrittenRecord(ZIVARemoteColumnInfo()));
    ZIVARemoteColumnInfo first, second;
    ZIVARemoteColumnInfo::ReadFromStream(stream, first);
    ZIVARemoteColumnInfo::ReadFromStream(stream, second);
    EXPECT_EQ(L"Two lines", first.name);
    EXPECT_EQ(L"A  B", first.shortName);
    EXPECT_EQ(L"m ", first.units);
    EXPECT_EQ(L" ", first.equation);
    EXPECT_EQ(4, first.precision);
    EXPECT_TRUE(second == ZIVARemoteColumnInfo());
}

TEST(RemoteColumnInfo, AStreamEndingEarlyLeavesWhatEmptyLinesGive)
{
    // These six lines fill the name, short name, units, an empty equation, the calibration kind
    // and the intercept. The stream ends before the slope.
    std::wistringstream stream(L"Name\nN\nm\n\n1\n2.5\n");
    ZIVARemoteColumnInfo info;
    // Both flags start as true, so the reader has to clear them even though their lines are
    // absent.
    info.timeColumn = true;
    info.extraFlags[8] = true;
    ZIVARemoteColumnInfo::ReadFromStream(stream, info);
    EXPECT_EQ(L"Name", info.name);
    EXPECT_EQ(L"m", info.units);
    EXPECT_EQ(1, info.calibrationKind);
    EXPECT_DOUBLE_EQ(2.5, info.intercept);
    // A real number without a line becomes NaN, not the 0 of a new record. NaN is unequal to
    // itself, so these fields need isnan.
    EXPECT_TRUE(std::isnan(info.slope));
    EXPECT_TRUE(std::isnan(info.zeroPointValue));
    EXPECT_FALSE(info.useDecimalPlaces);
    EXPECT_EQ(0, info.precision);
    // The interval becomes 0 here, not a new record's 1: missing lines count as empty ones and do
    // not bring back defaults.
    EXPECT_EQ(0u, info.displayInterval);
    EXPECT_FALSE(info.timeColumn);
    EXPECT_FALSE(info.extraFlags[8]);
}
