// ZIVASensor: the DUDChannel block a document keeps of each sensor, and the
// repairs reading makes for what older documents and other creators wrote.
#include "ZIVASensor.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensorMap.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>

namespace
{
using T = GFileIO;

// The document's calibration goes into the sensor's list under this name instead of its own
// idName, so it can be told from the catalogue's entries.
const wchar_t* const kDocumentIDName = L"___ExpFile___";
// The source type asked for when a document holds -1 as its source.
// ZIVASensorMap::IsSupportedOnSourceType answers the same number with solvantaSourceSupported, so
// the two must change together.
constexpr int kSolvantaSourceType = 43;

// Texts stay inside their tag and on their line.
void WriteText(std::wostream& stream, int tag, const std::wstring& text)
{
    GFileIO::WriteTag(stream, tag, GTextUtils::EscapeForTag(text, false));
}

// Values written unsigned ("4294967295" for -1) come back as the signed
// 32-bit value they were; signed texts read as themselves. Anything else,
// or a number beyond 32 bits, reads 0 as other integers do.
int ReadWrapped(const std::wstring& text)
{
    // Takes leading spaces, one optional sign and then digits up to the first other character, so
    // " 12 m" gives 12. The number is built in 64 bits and turned into an int at the end, once its
    // sign and range are known.
    const wchar_t* begin = text.c_str();
    while (*begin && std::iswspace(static_cast<wint_t>(*begin)))
        ++begin;
    const bool negative = *begin == L'-';
    const wchar_t* digits = (*begin == L'-' || *begin == L'+') ? begin + 1 : begin;
    // Without a digit after the sign there is no number: an empty text, "-" and "abc" give 0.
    if (*digits < L'0' || *digits > L'9')
        return 0;
    // The limit is tested after each digit, so value is at most 4294967295 when the next digit
    // multiplies it by 10. The 64-bit number cannot overflow, however long the text is.
    std::uint64_t value = 0;
    for (; *digits >= L'0' && *digits <= L'9'; ++digits)
    {
        value = value * 10 + static_cast<std::uint64_t>(*digits - L'0');
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    // A minus sign allows values down to -2147483648: 2147483648 passes here, 2147483649 gives 0.
    // The negation is done in 64 bits because +2147483648 does not fit an int.
    if (negative)
        return value > 0x80000000ull ? 0 : static_cast<int>(-static_cast<std::int64_t>(value));
    // The cast through 32 unsigned bits undoes the writer's cast to unsigned: 4294967295 becomes
    // -1 and 4294967294 becomes -2, while values up to 2147483647 stay as they are.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

int ReadInt(const std::wstring& text)
{
    return GTextUtils::ConvertStringToInteger(text);
}

// Compares with 1 instead of testing for non-zero: a 2 or a -1 in a document reads as false.
bool ReadFlag(const std::wstring& text)
{
    return ReadInt(text) == 1;
}

// Undoes the escaping of WriteText. A text taken straight from GetTagContent would stay in its
// escaped form in the sensor and be escaped again at the next save.
std::wstring ReadText(const std::wstring& text)
{
    return GTextUtils::UnescapeCharacters(text);
}
} // namespace

// --- Writing ---

void ZIVASensor::WriteToXDUDStream(std::wostream& stream)
{
    // The order of the tags matters to ProcessChannelTag, which acts on them as they come. The
    // sensor's ID name stands ahead of the auto-ID, offset, calibration, column names and
    // conversion index because reading it can replace the whole mSensorMapRecord, which those tags
    // use or partly overwrite.
    GFileIO::WriteStartTag(stream, T::kTagDUDChannel, true);
    GFileIO::WriteUnsigned(stream, T::kTagDUDChannelIndex, static_cast<unsigned>(mChannelIndex));
    WriteText(stream, T::kTagDUDChannelSensorIDName, mSensorMapRecord.idName);
    GFileIO::WriteInt(stream, T::kTagDUDChannelSensorAutoID, GetAutoID());
    GFileIO::WriteFlag(stream, T::kTagDUDChannelManualSetup, mManualSetup);
    // Kind 0 is written as 3, the value that reading also puts in its place, so a sensor saved and
    // opened again has the kind its document states.
    GFileIO::WriteInt(stream, T::kTagDUDChannelCalibrationStorage,
                      mRequestedStorageKind == 0 ? 3 : mRequestedStorageKind);
    GFileIO::WriteInt(stream, T::kTagDUDChannelReverse, mReverse ? 1 : 0);
    GFileIO::WriteDouble(stream, T::kTagDUDChannelOffset, mOffset);
    GFileIO::WriteFlag(stream, T::kTagDUDChannelX4Mode, mX4Mode);
    GFileIO::WriteFlag(stream, T::kTagDUDChannelResetOnCollect, mResetOnCollect);
    GFileIO::WriteFlag(stream, T::kTagDUDChannelTrigger, mTrigger);

    // A sensor without a calibration writes no such block. Reading then leaves documentCalibration
    // at its defaults, apart from the storage kind and page index that ReadFromFile sets.
    if (mCalibration)
    {
        const SCalibrationRecord record = mCalibration->GetCalibrationRecord();
        GFileIO::WriteStartTag(stream, T::kTagDUDCalibration, true);
        WriteText(stream, T::kTagDUDCalibrationUnits, record.units);
        WriteText(stream, T::kTagDUDCalibrationPrettyUnits, record.prettyUnits);
        WriteText(stream, T::kTagDUDCalibrationIDName, record.idName);
        WriteText(stream, T::kTagDUDCalibrationUserName, record.userName);
        GFileIO::WriteInt(stream, T::kTagDUDCalibrationEquationType, record.equationType);
        GFileIO::WriteInt(stream, T::kTagDUDCalibrationIDValue, record.idValue);
        GFileIO::WriteInt(stream, T::kTagDUDCalibrationInterfaceOp, record.interfaceOp);
        GFileIO::WriteTag(stream, T::kTagDUDCalibrationCoefficients,
                          GUtils::ConvertDoubleVectorToString(record.coefficients, true));
        GFileIO::WriteDouble(stream, T::kTagDUDCalibrationYMin, record.yMin);
        GFileIO::WriteDouble(stream, T::kTagDUDCalibrationYMax, record.yMax);
        // Written unsigned, so -1 stands in the document as 4294967295; ReadWrapped turns it back
        // into -1.
        GFileIO::WriteUnsigned(stream, T::kTagDUDCalibrationNumPlaces,
                               static_cast<unsigned>(record.numPlaces));
        GFileIO::WriteUnsigned(stream, T::kTagDUDCalibrationDDSIndex, static_cast<unsigned>(record.ddsIndex));
        WriteText(stream, T::kTagDUDCalibrationRangeDesc, record.rangeDesc);
        WriteText(stream, T::kTagDUDCalibrationColumnName, record.columnName);
        WriteText(stream, T::kTagDUDCalibrationShortColumnName, record.shortColumnName);
        GFileIO::WriteInt(stream, T::kTagDUDCalibrationExperimentType, record.experimentType);
        GFileIO::WriteFlag(stream, T::kTagDUDCalibrationTrace, record.trace);
        // Calculated columns are nested blocks inside the calibration block, in list order.
        // ReadCalibrationFromFile appends them as they come, so their positions survive a save.
        for (const SColumnInfo& column : record.calcColumns)
        {
            GFileIO::WriteStartTag(stream, T::kTagDUDCalcColumnCalibration, true);
            WriteText(stream, T::kTagDUDCalcColumnName, column.name);
            WriteText(stream, T::kTagDUDCalcColumnShortName, column.shortName);
            WriteText(stream, T::kTagDUDCalcColumnUnits, column.units);
            WriteText(stream, T::kTagDUDCalcColumnEquation, column.equation);
            GFileIO::WriteDouble(stream, T::kTagDUDCalcColumnYMin, column.yMin);
            GFileIO::WriteDouble(stream, T::kTagDUDCalcColumnYMax, column.yMax);
            GFileIO::WriteFlag(stream, T::kTagDUDCalcColumnTrace, column.trace);
            GFileIO::WriteInt(stream, T::kTagDUDCalcColumnDecimalPlaces, column.decimalPlaces);
            GFileIO::WriteEndTag(stream, T::kTagDUDCalcColumnCalibration, true);
        }
        GFileIO::WriteEndTag(stream, T::kTagDUDCalibration, true);
    }

    // These two follow the sensor's ID name because reading that name loads the catalogue's column
    // names, which the document's own names then replace.
    WriteText(stream, T::kTagDUDColumnHeaderName, mSensorMapRecord.columnName);
    WriteText(stream, T::kTagDUDColumnHeaderShortName, mSensorMapRecord.shortColumnName);

    // The tag numbers after the tenth match belong to other tags: further
    // matches would be read back as those.
    for (std::size_t i = 0; i < mColumnMatches.size(); ++i)
    {
        const SColumnMatch& match = mColumnMatches[i];
        // The loop goes on past the limit instead of ending, so that each match left out gets its
        // own trace line.
        if (i >= kMaxDocumentMatches)
        {
            GUtils::Trace(L"Column match not kept in the document: column " +
                              GTextUtils::ConvertIntToString(match.columnID),
                          __FILE__, "ZIVASensor::WriteToXDUDStream", __LINE__);
            continue;
        }
        // The content is the column ID, a line break and the match tag: column 7 with tag Force
        // gives "7" and "Force" on two lines. Escaping keeps the tag on one line, which the reader
        // relies on when it splits the text. The tag is turned into its English form first, and
        // reading keeps that form.
        GFileIO::WriteTag(
            stream, T::kTagDUDChannelMatch0 + static_cast<int>(i),
            GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(match.columnID)) + L"\n" +
                GTextUtils::EscapeForTag(GTextUtils::GetEnglishStringFromLocalized(match.matchTag), false));
    }

    GFileIO::WriteUnsigned(stream, T::kTagDUDSensorSourceID, static_cast<unsigned>(mSourceID));
    // Index and units are written together, as in "1 m@ft" for entry 1 from m to ft, so that
    // ReadConversionIndex can find the entry by its units. An index outside the list writes no
    // tag, and reading then leaves the index alone.
    const int index = GetUnitConversionIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < mSensorMapRecord.unitConversions.size())
    {
        const SUnitRecord& entry = mSensorMapRecord.unitConversions[static_cast<std::size_t>(index)];
        WriteText(stream, T::kTagDUDSensorConversionIndex,
                  GTextUtils::ConvertIntToString(index) + L" " + entry.fromUnits + L"@" + entry.toUnits);
    }
    // The flag comes before the units text. Reading the flag sets metres or feet, and the text
    // that follows replaces that, so units other than these two survive.
    GFileIO::WriteFlag(stream, T::kTagDUDSensorPhotogateUnitsMeters,
                       mPhotogateUnits == GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS"));
    WriteText(stream, T::kTagDUDSensorPhotogateUnits, mPhotogateUnits);
    GFileIO::WriteDouble(stream, T::kTagDUDSensorOceanOpticsWavelength, mWavelength);
    GFileIO::WriteDouble(stream, T::kTagDUDSensorOceanOpticsWavelengthEnd, mWavelengthEnd);
    GFileIO::WriteFlag(stream, T::kTagDUDChannelZeroDefault, mZeroDefault);
    GFileIO::WriteEndTag(stream, T::kTagDUDChannel, true);
}

// --- Reading ---

void ZIVASensor::ReadFromFile(GFileIO& reader)
{
    // Gathers the document's calibration while the tags are read and matches it after the block
    // has ended, since the storage kind is a tag of its own and may stand on either side of the
    // calibration.
    SCalibrationRecord documentCalibration;
    reader.ReadObjectTags([&](int tag) { return ProcessChannelTag(reader, tag, documentCalibration); });

    // A block without the storage tag leaves the kind of a new sensor (0,
    // unsaved), which a document never asks for: it reads as the document's.
    if (mRequestedStorageKind == 0)
        mRequestedStorageKind = 3;
    mUsePageUnits = false;
    // These two are set here because the calibration block does not supply them: the kind belongs
    // to the channel, and a page index found in a document is not used for the matching.
    documentCalibration.storageKind = mRequestedStorageKind;
    documentCalibration.ddsIndex = -1;
    SelectMatchingCalibration(documentCalibration, false);
    // This runs after the tags, so these two calibrations turn X4 mode on even when the block's
    // own X4 tag said 0.
    if (documentCalibration.idName == L"RMSREV" || documentCalibration.idName == L"RMSANGLE4X")
        SetX4Mode(true);
    UpdateRotaryConversionParameter();
}

// Handles one tag and returns true, or returns false for a tag it does not know. Results go
// straight into the sensor, except for the calibration, which is also handed back through
// documentCalibration for ReadFromFile to match after the last tag.
bool ZIVASensor::ProcessChannelTag(GFileIO& reader, int tag, SCalibrationRecord& documentCalibration)
{
    // The content is fetched on demand, so a tag that opens a nested block, such as the
    // calibration, does not ask for plain content; that block's own reader takes the tags inside
    // it.
    auto content = [&] { return reader.GetTagContent(tag); };
    switch (tag)
    {
    case T::kEndTag:
        return true;
    case T::kTagDUDChannelSpecID:
        mChannelSpecID = ReadText(content());
        return true;
    case T::kTagDUDChannelNumber:
    {
        // Old channel numbers run 0 to 6 and 11, 12; any other names no
        // channel of that format and must not end the program.
        const unsigned number = static_cast<unsigned>(ReadWrapped(content()));
        // A negative number has become a large unsigned one by now and fails this test too. The
        // channel index then stays as it was.
        if (number <= 6 || number == 11 || number == 12)
            mChannelIndex = Tarvik::ConvertFromOld31ChannelNumToIndex(number);
        else
            GUtils::Trace(L"Old channel number out of range: " + GTextUtils::ConvertUnsignedToString(number),
                          __FILE__, "ZIVASensor::ReadFromFile", __LINE__);
        return true;
    }
    case T::kTagDUDChannelIndex:
        mChannelIndex = ReadWrapped(content());
        return true;
    case T::kTagDUDChannelSensorIDName:
    {
        std::wstring idName = ReadText(content());
        if (idName == L"OHAUS120")
            idName = L"OHAUS";
        // The name is kept even when the catalogue lacks it, so a save writes it back unless the
        // auto-ID identifies the sensor after all. When it is found, the whole record is replaced,
        // column names and unit conversions included.
        mSensorMapRecord.idName = idName;
        SSensorRecord found;
        if (ZIVASensorMap::FindSensorRecordByName(idName, &found))
            mSensorMapRecord = found;
        return true;
    }
    case T::kTagDUDChannelSensorAutoID:
    {
        const int autoID = ReadInt(content());
        if (mSensorMapRecord.unknown)
        {
            SSensorRecord found;
            if (ZIVASensorMap::FindSensorRecordByAutoID(autoID, mSensorMapRecord.channelKind == 1, &found) &&
                !found.unknown)
                mSensorMapRecord = found;
        }
        return true;
    }
    case T::kTagDUDChannelManualSetup:
        mManualSetup = ReadFlag(content());
        return true;
    case T::kTagDUDChannelReverse:
        mReverse = ReadFlag(content());
        return true;
    case T::kTagDUDChannelResetOnCollect:
        mResetOnCollect = ReadFlag(content());
        return true;
    case T::kTagDUDChannelTrigger:
        mTrigger = ReadFlag(content());
        return true;
    case T::kTagDUDChannelZeroDefault:
        mZeroDefault = ReadFlag(content());
        return true;
    case T::kTagDUDChannelCalibrationStorage:
    {
        const int kind = ReadInt(content());
        mRequestedStorageKind = kind == 0 ? 3 : kind;
        return true;
    }
    case T::kTagDUDChannelOffset:
    {
        // The number is checked before userOffsetSupported is looked at, so a damaged offset is
        // reported even for a sensor that does not support one. On such a sensor mOffset keeps its
        // value.
        double offset = GTextUtils::ConvertStringToNumber(content());
        // An offset that is no number would make every reading of the
        // channel one: it is damage, and the channel keeps none.
        if (!std::isfinite(offset))
        {
            reader.SetReadError(GFileIO::kReadDamaged);
            offset = 0.0;
        }
        if (mSensorMapRecord.userOffsetSupported)
            mOffset = offset;
        return true;
    }
    case T::kTagDUDChannelX4Mode:
        SetX4Mode(ReadFlag(content()));
        return true;
    case T::kTagDUDSensorSourceID:
    {
        // Here -1 asks for a source of kSolvantaSourceType, and the first one listed is used.
        // Without a controller the list stays empty and the result is 0, as when no such source is
        // present.
        int sourceID = ReadWrapped(content());
        if (sourceID == -1)
        {
            std::vector<int> ids;
            if (ZIVABrain* controller = GetDUDBrain(false))
                controller->GetDUDSourceIDs(ids, kSolvantaSourceType);
            // Without such a source the sensor stays unattached rather than
            // ending the program over one document.
            sourceID = ids.empty() ? 0 : ids.front();
            if (ids.empty())
                GUtils::Trace(L"Document sensor of a missing source left without one", __FILE__,
                              "ZIVASensor::ReadFromFile", __LINE__);
        }
        InitCalibration(sourceID);
        return true;
    }
    case T::kTagDUDSensorPhotogateUnitsMeters:
        mPhotogateUnits = GTextUtils::GetStringByKey(ReadFlag(content()) ? L"ZUZI_SENSORMAP_UNITS_METERS"
                                                                         : L"ZUZI_SENSORMAP_UNITS_FEET");
        return true;
    case T::kTagDUDSensorPhotogateUnits:
        mPhotogateUnits = ReadText(content());
        return true;
    case T::kTagDUDSensorConversionIndex:
        ReadConversionIndex(ReadText(content()));
        return true;
    case T::kTagDUDSensorOceanOpticsWavelength:
        mWavelength = GTextUtils::ConvertStringToNumber(content());
        return true;
    case T::kTagDUDSensorOceanOpticsWavelengthEnd:
        mWavelengthEnd = GTextUtils::ConvertStringToNumber(content());
        return true;
    case T::kTagDUDCalibration:
    {
        documentCalibration = ReadCalibrationFromFile(reader);
        // With at most one auto-ID there is just the base value to choose, so it replaces the
        // document's. With several auto-IDs the document's value stands.
        if (mSensorMapRecord.numAutoIDs <= 1)
            documentCalibration.idValue = mSensorMapRecord.baseAutoID;
        // The renamed copy goes into the sensor's list with kind 3, while documentCalibration
        // keeps its real name. Renaming documentCalibration itself would break the test for RMSREV
        // and RMSANGLE4X in ReadFromFile.
        SCalibrationRecord kept = documentCalibration;
        kept.idName = kDocumentIDName;
        kept.storageKind = 3;
        AddCalibrationToList(kept);
        return true;
    }
    case T::kTagDUDColumnHeader:
        ReadColumnHeaderFromFile(reader);
        return true;
    case T::kTagDUDColumnHeaderName:
        mSensorMapRecord.columnName = ReadText(content());
        return true;
    case T::kTagDUDColumnHeaderShortName:
        mSensorMapRecord.shortColumnName = ReadText(content());
        return true;
    default:
        if (tag >= T::kTagDUDChannelMatch0 && tag <= T::kTagDUDChannelMatch9)
        {
            // Tag 0 starts the list afresh, so the document's matches replace those the sensor
            // had. A block without match tags leaves them alone.
            if (tag == T::kTagDUDChannelMatch0)
                mColumnMatches.clear();
            const std::wstring text = GTextUtils::OSConvertLineEndingsToNewlines(content());
            const std::size_t lineEnd = text.find(L'\n');
            SColumnMatch match;
            // Without a line break lineEnd is npos, so the whole text is read as the column ID and
            // the match tag stays empty.
            match.columnID = ReadWrapped(text.substr(0, lineEnd));
            if (lineEnd != std::wstring::npos)
            {
                // The match tag ends at the next line break and further lines are ignored: "7",
                // "Force" and "x" on three lines give column 7 with tag Force.
                const std::size_t tagEnd = text.find(L'\n', lineEnd + 1);
                match.matchTag = ReadText(text.substr(
                    lineEnd + 1, tagEnd == std::wstring::npos ? std::wstring::npos : tagEnd - lineEnd - 1));
            }
            mColumnMatches.push_back(match);
            return true;
        }
        return false;
    }
}

void ZIVASensor::ReadConversionIndex(const std::wstring& text)
{
    // This is the list of the record that the sensor's ID name loaded, so that tag has to be
    // handled first. Against an empty list the index ends as -1.
    std::vector<SUnitRecord>& list = mSensorMapRecord.unitConversions;
    int index = ReadInt(text);
    // Without an application or document the creator stays -1, and the number read from the text
    // decides unless it is -1 itself.
    int creator = -1;
    if (GApplicationBrain* brain = GetAppBrain())
        if (GDocument* document = brain->GetDocument())
            creator = document->GetCreatorApp();
    // For index -1 or creator 3 the entry is looked up by its units. In "1 m@ft" space is 1 and at
    // is 3, which gives "m" and "ft"; the first entry with both becomes the index, whatever its
    // position. Without a match the number read stays and goes through the range test below.
    if (index == -1 || creator == 3)
    {
        const std::size_t space = text.find(L' ');
        const std::size_t at = text.find(L'@');
        if (space == std::wstring::npos || at == std::wstring::npos || at < space)
            GUtils::Trace(L"Conversion index without its units: " + text, __FILE__,
                          "ZIVASensor::ReadFromFile", __LINE__);
        else
        {
            const std::wstring from = text.substr(space + 1, at - space - 1);
            const std::wstring to = text.substr(at + 1);
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].fromUnits == from && list[i].toUnits == to)
                {
                    index = static_cast<int>(i);
                    break;
                }
        }
    }
    // An index that names no entry converts nothing; kept, it would be
    // written back and read as some other entry once the list grows.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        index = -1;
    SetUnitConversionIndex(index);
}

SCalibrationRecord ZIVASensor::ReadCalibrationFromFile(GFileIO& reader)
{
    // Fields whose tag is missing keep the defaults of SCalibrationRecord. The same holds for
    // SColumnInfo in ReadCalcColumnFromFile, which reads the nested blocks met here.
    SCalibrationRecord record;
    reader.ReadObjectTags(
        [&](int tag)
        {
            auto content = [&] { return reader.GetTagContent(tag); };
            switch (tag)
            {
            case T::kEndTag:
                return true;
            case T::kTagDUDCalibrationUnits:
                record.units = ReadText(content());
                return true;
            case T::kTagDUDCalibrationPrettyUnits:
                record.prettyUnits = ReadText(content());
                return true;
            case T::kTagDUDCalibrationIDName:
                record.idName = ReadText(content());
                return true;
            case T::kTagDUDCalibrationUserName:
                record.userName = ReadText(content());
                return true;
            case T::kTagDUDCalibrationEquationType:
                record.equationType = ReadInt(content());
                return true;
            case T::kTagDUDCalibrationIDValue:
                record.idValue = ReadInt(content());
                return true;
            case T::kTagDUDCalibrationInterfaceOp:
                record.interfaceOp = ReadInt(content());
                return true;
            case T::kTagDUDCalibrationCoefficients:
            {
                // For RMS the coefficients 0, 1, 0, 360 become 0, 360, 0, 360. The size test keeps
                // a shorter list from being read past its end, and a k3 of 0 leaves k1 alone. The
                // sensor's ID name must have been read by now.
                std::vector<double> values = GUtils::ConvertStringToDoubleVector(content());
                // Old rotary documents kept the counts per turn in k3.
                if (mSensorMapRecord.idName == L"RMS" && values.size() >= 4 && values[3] > 0.0)
                    values[1] = values[3];
                record.coefficients = values;
                return true;
            }
            case T::kTagDUDCalibrationYMin:
                record.yMin = GTextUtils::ConvertStringToNumber(content());
                return true;
            case T::kTagDUDCalibrationYMax:
                record.yMax = GTextUtils::ConvertStringToNumber(content());
                return true;
            case T::kTagDUDCalibrationNumPlaces:
                record.numPlaces = ReadWrapped(content());
                return true;
            case T::kTagDUDCalibrationDDSIndex:
                content();
                record.ddsIndex = -1;
                return true;
            case T::kTagDUDCalibrationRangeDesc:
                record.rangeDesc = ReadText(content());
                return true;
            case T::kTagDUDCalibrationColumnName:
                // The long name serves as the short one until a short-name tag follows. The writer
                // puts the short name second, so both survive; in the reverse order this line
                // would overwrite it.
                record.columnName = ReadText(content());
                record.shortColumnName = record.columnName;
                return true;
            case T::kTagDUDCalibrationShortColumnName:
                record.shortColumnName = ReadText(content());
                return true;
            case T::kTagDUDCalibrationExperimentType:
                record.experimentType = ReadInt(content());
                return true;
            case T::kTagDUDCalibrationTrace:
                record.trace = ReadFlag(content());
                return true;
            case T::kTagDUDCalcColumnCalibration:
                record.calcColumns.push_back(ReadCalcColumnFromFile(reader));
                return true;
            default:
                return false;
            }
        });
    return record;
}

SColumnInfo ZIVASensor::ReadCalcColumnFromFile(GFileIO& reader)
{
    SColumnInfo column;
    reader.ReadObjectTags(
        [&](int tag)
        {
            auto content = [&] { return reader.GetTagContent(tag); };
            switch (tag)
            {
            case T::kEndTag:
                return true;
            case T::kTagDUDCalcColumnName:
                column.name = ReadText(content());
                return true;
            case T::kTagDUDCalcColumnShortName:
                column.shortName = ReadText(content());
                return true;
            case T::kTagDUDCalcColumnUnits:
                column.units = ReadText(content());
                return true;
            case T::kTagDUDCalcColumnEquation:
                column.equation = ReadText(content());
                return true;
            // Written as numbers: read as integers they would lose their
            // fractions at every save and open.
            case T::kTagDUDCalcColumnYMin:
                column.yMin = GTextUtils::ConvertStringToNumber(content());
                return true;
            case T::kTagDUDCalcColumnYMax:
                column.yMax = GTextUtils::ConvertStringToNumber(content());
                return true;
            case T::kTagDUDCalcColumnTrace:
                column.trace = ReadFlag(content());
                return true;
            case T::kTagDUDCalcColumnDecimalPlaces:
                column.decimalPlaces = ReadInt(content());
                return true;
            default:
                return false;
            }
        });
    return column;
}

void ZIVASensor::ReadColumnHeaderFromFile(GFileIO& reader)
{
    // This nested form holds the same two tags that ProcessChannelTag also accepts directly in the
    // channel block, and it fills the same fields. WriteToXDUDStream writes the direct form.
    reader.ReadObjectTags(
        [&](int tag)
        {
            if (tag == T::kEndTag)
                return true;
            if (tag == T::kTagDUDColumnHeaderName)
                mSensorMapRecord.columnName = ReadText(reader.GetTagContent(tag));
            else if (tag == T::kTagDUDColumnHeaderShortName)
                mSensorMapRecord.shortColumnName = ReadText(reader.GetTagContent(tag));
            else
                return false;
            return true;
        });
}
