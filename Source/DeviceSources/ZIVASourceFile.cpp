// ZIVASource: the tags every device source writes into a document and reads
// back, and the description of a source that messages and file names use.
#include "ZIVASource.h"

#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <sstream>

void ZIVASource::WriteToXDUDStream(std::wostream& stream)
{
    GStdObject::WriteToXDUDStream(stream);
    std::wstring element;
    mPortRef.WriteToXDUDStream(element);
    GFileIO::WriteTag(stream, GFileIO::kTagDUDPortRef, GTextUtils::EscapeForTag(element, true));
    GFileIO::WriteInt(stream, GFileIO::kTagDUDAnalogOutWaveForm, mAnalogOutput.waveform);
    GFileIO::WriteDouble(stream, GFileIO::kTagDUDAnalogOutFrequency, mAnalogOutput.frequency);
    GFileIO::WriteDouble(stream, GFileIO::kTagDUDAnalogOutAmplitude, mAnalogOutput.amplitude);
    GFileIO::WriteFlag(stream, GFileIO::kTagDUDAnalogOutCreateConstant, mAnalogOutput.createConstant);
    GFileIO::WriteTag(stream, GFileIO::kTagDUDSerialNumber, GTextUtils::EscapeForTag(mSerialNumber, false));
}

bool ZIVASource::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts suspended(*this);
    // A document is outside input: values the interface cannot produce are
    // brought into its ranges here, so that they never reach the device.
    switch (tag)
    {
    case GFileIO::kTagDUDAnalogOutWaveForm:
        mAnalogOutput.waveform =
            SAnalogOutSettings::ClampWaveform(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDUDAnalogOutFrequency:
        mAnalogOutput.frequency =
            SAnalogOutSettings::ClampFrequency(GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDUDAnalogOutAmplitude:
        mAnalogOutput.amplitude =
            SAnalogOutSettings::ClampAmplitude(GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDUDAnalogOutCreateConstant:
        mAnalogOutput.createConstant = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case GFileIO::kTagDUDSerialNumber:
        mSerialNumber = GTextUtils::UnescapeCharacters(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagDUDPortRef:
    {
        std::wistringstream element(GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)));
        GPortRef port;
        port.ProcessTag(element);
        // A source read from a document starts offline, with its port's names.
        port.SetPortType(GPortRef::kNoPort);
        mPortRef = port;
        return true;
    }
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}

std::wstring ZIVASource::GetSourceDescription(bool forFileName) const
{
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_SOURCE_DESCRIPTION");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_SOURCE_DESCRIPTION_NAME_SUB"),
                                  GetStdTypeName(GetType()));
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_SOURCE_DESCRIPTION_PORT_SUB"), mName);
    if (forFileName)
        for (const wchar_t* removed : {L":", L"\\", L"/"})
            text = GTextUtils::ReplaceAll(text, removed, std::wstring());
    return text;
}
