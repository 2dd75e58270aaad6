#include "ZIVARemoteColumnInfo.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace
{
// A device reads the record line by line: a line break inside a text would
// move every later field (and every later record) by a line.
void WriteText(std::wostream& stream, const std::wstring& text)
{
    std::wstring line = text;
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    stream << line << L'\n';
}

// The device reads numbers with "." whatever the user's locale: the
// stream's precision (6 significant digits by default) in the classic locale.
void WriteNumber(std::wostream& stream, double value)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text.precision(stream.precision());
    text << value;
    stream << text.str() << L'\n';
}

void WriteInteger(std::wostream& stream, long long value)
{
    stream << std::to_wstring(value) << L'\n';
}

void WriteFlag(std::wostream& stream, bool flag)
{
    stream << (flag ? L'1' : L'0') << L'\n';
}

// An empty line once the stream has ended.
std::wstring NextLine(std::wistream& stream)
{
    std::wstring line;
    if (!GTextUtils::OSGetLine(stream, line))
        line.clear();
    return line;
}

int ReadInteger(std::wistream& stream)
{
    return GTextUtils::ConvertStringToInteger(NextLine(stream));
}

// Within the program's range even when other characters follow the number
// on its line (read so, the leading number comes unclamped): a record read
// from a device's memory writes and reads back as itself.
double ReadDouble(std::wistream& stream)
{
    return GUtils::LimitMagnitude(GTextUtils::ConvertStringToNumber(NextLine(stream)));
}

// Unsigned on the device; written as its decimal, which must read back as
// itself. A negative number (the field written as a signed one) keeps its bits.
std::uint32_t ReadUnsigned(std::wistream& stream)
{
    std::uint32_t value = 0;
    return GCheckedNumbers::ToBits32(GTextUtils::ConvertStringToNumber(NextLine(stream)), &value) ? value : 0;
}

bool ReadFlag(std::wistream& stream)
{
    return ReadInteger(stream) == 1;
}
} // namespace

std::wostream& ZIVARemoteColumnInfo::WriteToStream(std::wostream& stream, const ZIVARemoteColumnInfo& info)
{
    WriteText(stream, info.name);
    WriteText(stream, info.shortName);
    WriteText(stream, info.units);
    WriteText(stream, info.equation);
    WriteInteger(stream, info.calibrationKind);
    WriteNumber(stream, info.intercept);
    WriteNumber(stream, info.slope);
    WriteNumber(stream, info.extraNumber1);
    WriteNumber(stream, info.extraNumber2);
    WriteFlag(stream, info.useDecimalPlaces);
    WriteInteger(stream, info.precision);
    WriteFlag(stream, info.automaticPrecision);
    WriteFlag(stream, info.forceScientific);
    WriteInteger(stream, info.displayInterval);
    WriteFlag(stream, info.automaticDisplayInterval);
    WriteFlag(stream, info.timeColumn);
    WriteFlag(stream, info.graphXColumn);
    WriteFlag(stream, info.graphThisColumn);
    WriteFlag(stream, info.extraFlag1);
    WriteFlag(stream, info.startAtZero);
    WriteFlag(stream, info.calculatedColumn);
    WriteFlag(stream, info.zeroAtTimeZero);
    WriteNumber(stream, info.zeroPointValue);
    WriteInteger(stream, info.geographicRole);
    for (bool flag : info.extraFlags)
        WriteFlag(stream, flag);
    return stream;
}

std::wistream& ZIVARemoteColumnInfo::ReadFromStream(std::wistream& stream, ZIVARemoteColumnInfo& info)
{
    info.name = NextLine(stream);
    info.shortName = NextLine(stream);
    info.units = NextLine(stream);
    info.equation = NextLine(stream);
    info.calibrationKind = ReadInteger(stream);
    info.intercept = ReadDouble(stream);
    info.slope = ReadDouble(stream);
    info.extraNumber1 = ReadDouble(stream);
    info.extraNumber2 = ReadDouble(stream);
    info.useDecimalPlaces = ReadFlag(stream);
    info.precision = ReadInteger(stream);
    info.automaticPrecision = ReadFlag(stream);
    info.forceScientific = ReadFlag(stream);
    info.displayInterval = ReadUnsigned(stream);
    info.automaticDisplayInterval = ReadFlag(stream);
    info.timeColumn = ReadFlag(stream);
    info.graphXColumn = ReadFlag(stream);
    info.graphThisColumn = ReadFlag(stream);
    info.extraFlag1 = ReadFlag(stream);
    info.startAtZero = ReadFlag(stream);
    info.calculatedColumn = ReadFlag(stream);
    info.zeroAtTimeZero = ReadFlag(stream);
    info.zeroPointValue = ReadDouble(stream);
    info.geographicRole = ReadInteger(stream);
    for (bool& flag : info.extraFlags)
        flag = ReadFlag(stream);
    return stream;
}
