/*
 * Turns one threshold rule on a column into switching of a device's digital output. Message passes
 * column changes to HandleDataValueChange, which compares the latest value with the rule, takes
 * the lines to switch from GetLinePattern and sends through the source that FindDUDSource returns.
 * mLastState and mSendAlways together decide whether anything is sent, so a steady state causes no
 * traffic. A collection start makes a send due and a stop switches the outputs off. Other messages
 * keep the threshold in step with constants and units.
 */
#include "GDUDDCUSource.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SLiveReadoutValue.h"
#include "SMathConstant.h"
#include "SUnitChange.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"

#include <cmath>
#include <string>

namespace
{
// A document's old channel tag: 11 was the first digital channel.
constexpr int kOldFirstDigitalChannel = 11;
constexpr int kFirstDigitalChannel = 5;
constexpr int kSecondDigitalChannel = 6;

int Integer(GFileIO& reader, int tag)
{
    return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
}
} // namespace

GDUDDCUSource::GDUDDCUSource(GStdObject* parent) : GDataSource(kSourceType, parent) {}

GDUDDCUSource::~GDUDDCUSource() = default;

void GDUDDCUSource::SetSettings(const SDCUSettings& settings)
{
    mSettings = settings;
    mSendAlways = true;
}

int GDUDDCUSource::GetLinePattern(int lineIndex)
{
    // The line texts follow one another in the string table, so the index is an offset from the
    // first entry; a negative index counts as 0.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_DCU_1");
    std::wstring text = GTextUtils::GetStringByIndex(first + static_cast<unsigned>(std::max(lineIndex, 0)));
    const std::wstring special = GTextUtils::GetStringByKey(L"ZUZI_SPECIAL_DCU_CHAR");
    if (!special.empty())
        if (const std::size_t at = text.find(special); at != std::wstring::npos)
            text = text.substr(at + special.size());
    return GTextUtils::ConvertStringToInteger(text);
}

ZIVASource* GDUDDCUSource::FindDUDSource() const
{
    if (mDUDSourceID != 0)
    {
        auto* source = dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(mDUDSourceID));
        if (!source)
            GUtils::Trace(L"The digital control unit's interface " + GTextUtils::ConvertIntToString(mDUDSourceID) +
                              L" is gone: nothing is sent",
                          __FILE__, "GDUDDCUSource::FindDUDSource", __LINE__);
        return source;
    }
    ZIVABrain* controller = GetDUDBrain(false);
    const int first = controller ? controller->GetSourceIDByIndex(0) : 0;
    return first != 0 ? dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(first)) : nullptr;
}

void GDUDDCUSource::HandleDataValueChange(GColumn* column)
{
    // Messages arrive for any column, so a change of an unwatched column, like a null column, ends
    // here.
    if (!column || column->GetID() != mSettings.columnID)
        return;
    ZIVASource* source = FindDUDSource();
    const double value = column->GetLatestValue();
    const double threshold = mSettings.value;
    // Equality and a missing value are off.
    const bool on = mSettings.above ? threshold < value : value < threshold;
    // With a threshold of 25 and above set, a latest value of 25.1 selects the line's pattern and
    // 25.0 selects 0.
    const int pattern = on ? GetLinePattern(mSettings.lineIndex) : 0;
    if (!mSendAlways && on == mLastState)
        return;
    // The state is noted before the source is tested, so it follows the data even while no device
    // is found.
    mLastState = on;
    mSendAlways = false;
    if (source)
        source->DUDSetDigitalOutput(mSettings.channelIndex, pattern);
}

void GDUDDCUSource::HandleStopCollection()
{
    const StStopDUDActivity stopped;
    if (ZIVASource* source = FindDUDSource())
        source->DUDDigitalOutputOff(mSettings.channelIndex);
    // The recorded state has to match the outputs that were just switched off; the next collection
    // start makes a fresh send due.
    mLastState = false;
}

int GDUDDCUSource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kColumnRowsChanged:
    case Msg::kLatestValueChanged:
    {
        if (!data)
            return 0;
        // The two messages bring different records, so the column ID has to be read through the
        // type that belongs to the message.
        const int columnID = message == Msg::kColumnRowsChanged
                                 ? static_cast<const SColumnRowRange*>(data)->columnID
                                 : static_cast<const SLiveReadoutValue*>(data)->columnID;
        HandleDataValueChange(dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID)));
        return 0;
    }
    case Msg::kConstantRenamed:
    {
        // The data is two strings in a row, the old name and then the new one.
        const auto* names = static_cast<const std::wstring*>(data);
        if (!GUtils::Assert(names != nullptr, __FILE__, "GDUDDCUSource::Message", __LINE__))
            return 0;
        if (mSettings.constantName == names[0])
            mSettings.constantName = names[1];
        return 0;
    }
    case Msg::kCollectionStarting:
        // The first evaluation of a new collection sends whatever the last state was, since an
        // earlier stop left the outputs off.
        mSendAlways = true;
        return 0;
    case Msg::kCollectionStopped:
        HandleStopCollection();
        return 0;
    case Msg::kUnitsConverted:
    {
        const auto* change = static_cast<const SUnitChange*>(data);
        if (!GUtils::Assert(change != nullptr && change->conversion.expression != nullptr, __FILE__,
                            "GDUDDCUSource::Message", __LINE__))
            return 0;
        // The threshold is in the column's units, so it has to be converted with them or the rule
        // would switch at another physical value. This happens only once kUnitsSwitching has set
        // the flag, which then stays set.
        if (mConvertOnUnitsChange && change->columnID == mSettings.columnID)
            mSettings.value = change->Convert(mSettings.value);
        return 0;
    }
    case Msg::kUnitsSwitching:
        mConvertOnUnitsChange = true;
        return 0;
    case Msg::kMathConstantsChanged:
    {
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        SMathConstant constant;
        if (document && document->GetMathConstant(mSettings.constantName, &constant))
            mSettings.value = constant.value;
        else
        {
            // The constant cannot be found: the rule drops the link and goes on with the number
            // last held in value.
            mSettings.useConstant = false;
            mSettings.constantName.clear();
        }
        return 0;
    }
    default:
        return GDataSource::Message(message, data);
    }
}

void GDUDDCUSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDDCUSource, true);
    GStdObject::WriteToXDUDStream(stream);
    GFileIO::WriteFlag(stream, GFileIO::kTagDUDDCUSourceEnabled, mSettings.enabled);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDDCUSourceChannelIndex, mSettings.channelIndex);
    // Despite the tag's name this is the watched column's ID; the device source is written under
    // kTagDUDDCUDUDSourceID below.
    GFileIO::WriteInt(stream, GFileIO::kTagDUDDCUSourceID, mSettings.columnID);
    GFileIO::WriteFlag(stream, GFileIO::kTagDUDDCUSourceAbove, mSettings.above);
    GFileIO::WriteDouble(stream, GFileIO::kTagDUDDCUSourceValue, mSettings.value);
    GFileIO::WriteFlag(stream, GFileIO::kTagDUDDCUSourceUseConstant, mSettings.useConstant);
    GFileIO::WriteTag(stream, GFileIO::kTagDUDDCUSourceConstantName, mSettings.constantName);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDDCUSourceLineIndex, mSettings.lineIndex);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDDCUDUDSourceID, mDUDSourceID);
    // mLastState and mSendAlways are not saved, so a loaded unit starts with a send due.
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDDCUSource, true);
}

bool GDUDDCUSource::ProcessTag(GFileIO& reader, int tag)
{
    const StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case GFileIO::kTagDUDDCUSourceEnabled:
        mSettings.enabled = Integer(reader, tag) == 1;
        return true;
    case GFileIO::kTagDUDDCUSourceChannel:
        // This tag holds the channel in the old numbering: 11 gives index 5 and any other number
        // index 6, while the next tag stores the index itself.
        mSettings.channelIndex =
            Integer(reader, tag) == kOldFirstDigitalChannel ? kFirstDigitalChannel : kSecondDigitalChannel;
        return true;
    case GFileIO::kTagDUDDCUSourceChannelIndex:
        mSettings.channelIndex = Integer(reader, tag);
        return true;
    case GFileIO::kTagDUDDCUSourceID:
        mSettings.columnID = Integer(reader, tag);
        return true;
    case GFileIO::kTagDUDDCUSourceAbove:
        mSettings.above = Integer(reader, tag) == 1;
        return true;
    case GFileIO::kTagDUDDCUSourceValue:
        mSettings.value = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagDUDDCUSourceUseConstant:
        mSettings.useConstant = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)) == 1.0;
        return true;
    case GFileIO::kTagDUDDCUSourceConstantName:
        mSettings.constantName = reader.GetTagContent(tag);
        return true;
    case GFileIO::kTagDUDDCUSourceLineIndex:
        mSettings.lineIndex = Integer(reader, tag);
        return true;
    case GFileIO::kTagDUDDCUDUDSourceID:
        mDUDSourceID = Integer(reader, tag);
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}
