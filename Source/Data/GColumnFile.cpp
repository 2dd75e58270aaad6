// GColumn: the DataColumn block of documents, undo records and the auto-save
// recovery document, with the cells as one line each.
#include "GColumn.h"

#include "GApplicationBrain.h"
#include "GByteStreambuf.h"
#include "GCalcColumnOrder.h"
#include "GCellLineFormatter.h"
#include "GDecimalPlaces.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GGeoDataUtils.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- Writing ---

// Whether the stream writes doubles as FormatDouble formats them: the file
// locale, default flags, no width, a precision of 1 to 40.
bool WritesPlainDoubles(std::wostream& stream)
{
    constexpr std::ios_base::fmtflags kSpecial = std::ios_base::floatfield | std::ios_base::showpoint |
                                                 std::ios_base::showpos | std::ios_base::uppercase;
    const std::streamsize precision = stream.precision();
    return (stream.flags() & kSpecial) == 0 && stream.width() == 0 && precision >= 1 && precision <= 40 &&
           stream.getloc() == GFileNumberFacet::GetFileLocale();
}

// A double as the stream's own insertion writes it: the general form with the
// stream's precision (or, when that text would not read back as the same
// double, with the fewest digits that do), the exponent with at least three
// digits. The stream's conversion goes through printf for every number; a
// save writes millions of them, so the common case (the file locale, default
// flags) is formatted here into the same text.
void PutDouble(std::wostream& stream, double value)
{
    if (!std::isfinite(value) || !WritesPlainDoubles(stream))
    {
        stream << value;
        return;
    }
    char text[GFileNumberFacet::kFormatBufferSize];
    const char* end =
        GFileNumberFacet::FormatDouble(value, static_cast<int>(stream.precision()), false, text);
    wchar_t wide[GFileNumberFacet::kFormatBufferSize];
    std::size_t size = 0;
    for (const char* p = text; p != end; ++p)
        wide[size++] = static_cast<wchar_t>(*p);
    stream.write(wide, static_cast<std::streamsize>(size));
}

// A header number through the cells' own writer, so that the header and the
// cells of a column share one number form.
void WriteCellFormDouble(std::wostream& stream, int tag, double value)
{
    GFileIO::WriteStartTag(stream, tag, false);
    PutDouble(stream, value);
    GFileIO::WriteEndTag(stream, tag, false);
}

// Times are written as the 32-bit signed values documents have always held;
// a time beyond that range keeps all its 64 bits instead of wrapping.
std::wstring TimeToText(std::int64_t seconds)
{
    char text[24];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, seconds);
    return std::wstring(text, result.ptr);
}

// The signed integer at the start of the text, 64 bits wide; 0 when there is
// none or it does not fit.
std::int64_t TextToTime(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() &&
           (text[at] == L' ' || text[at] == L'\t' || text[at] == L'\r' || text[at] == L'\n'))
        ++at;
    std::string digits;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
    {
        if (text[at] == L'-')
            digits.push_back('-');
        ++at;
    }
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9' && digits.size() < 24; ++at)
        digits.push_back(static_cast<char>(text[at]));
    std::int64_t value = 0;
    const std::from_chars_result result =
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc() ? value : 0;
}

std::wstring UnescapeText(std::wstring_view text)
{
    std::wstring result(text);
    if (text.find(L"&#") != std::wstring_view::npos)
        GTextUtils::ReplaceCharacterEscapesWithCharacters(result);
    return result;
}

void PutSmallInt(std::wostream& stream, std::int32_t value)
{
    wchar_t text[16];
    std::size_t size = 0;
    const bool negative = value < 0;
    std::int64_t rest = negative ? -static_cast<std::int64_t>(value) : value;
    do
    {
        text[size++] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        stream.put(L'-');
    while (size > 0)
        stream.put(text[--size]);
}

// Writes the lines of number cells. Where the stream writes numbers in the
// form PutDouble gives them, the lines are formatted as ASCII into a batch
// (GCellLineFormatter) that goes straight into a document file's bytes, or
// widened into the stream otherwise: the same characters as putting them one
// by one, without a round through the wide stream and its encoder per
// character. A long column's lines are then made side by side.
class CellLineWriter
{
public:
    explicit CellLineWriter(std::wostream& stream)
        : mStream(stream), mBytes(dynamic_cast<GByteStreambuf*>(stream.rdbuf())),
          mFast(WritesPlainDoubles(stream)),
          mFormat(static_cast<int>(stream.precision()), GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER_ENGLISH"))
    {
    }

    // Whether lines are made as bytes (and so may be made side by side).
    bool MakesBytes() const { return mFast; }
    const GCellLineFormatter& Formatter() const { return mFormat; }

    // A valid finite number.
    void Number(double value)
    {
        if (!mFast)
        {
            PutDouble(mStream, value);
            EndLine();
            return;
        }
        mUsed = static_cast<std::size_t>(mFormat.Format(Room(), GCell::kValid, GCell::kNumber, value) - mText);
    }

    // A number cell of another state (see GCellLineFormatter::Format); a
    // missing number as the English not-a-number text, which every
    // interface language reads back.
    void MarkedNumber(std::int32_t state, std::int32_t kind, double value)
    {
        char* const end = mFormat.Format(Room(), state, kind, value);
        if (end == nullptr)
        {
            Flush();
            mStream.put(L'Z');
            PutSmallInt(mStream, state);
            mStream.put(L' ');
            PutSmallInt(mStream, kind);
            mStream.put(L':');
            mStream << GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER_ENGLISH");
            EndLine();
            return;
        }
        mUsed = static_cast<std::size_t>(end - mText);
        if (!mFast)
            Flush();
    }

    // An ASCII line, its line break included.
    void Text(std::string_view line)
    {
        char* at = Room();
        at = std::copy(line.begin(), line.end(), at);
        mUsed = static_cast<std::size_t>(at - mText);
        if (!mFast)
            Flush();
    }

    // Lines made elsewhere, after those of the batch.
    void Put(const char* bytes, std::size_t size)
    {
        Flush();
        if (mBytes != nullptr)
        {
            if (size != 0 && mStream.good() && !mBytes->PutBytes(bytes, size))
                mStream.setstate(std::ios::badbit);
            return;
        }
        for (std::size_t at = 0; at < size;)
        {
            const std::size_t n = std::min(size - at, kBatchSize);
            std::copy_n(bytes + at, n, mText);
            mUsed = n;
            Flush();
            at += n;
        }
    }

    void Flush()
    {
        if (mUsed == 0)
            return;
        if (mBytes != nullptr)
        {
            if (mStream.good() && !mBytes->PutBytes(mText, mUsed))
                mStream.setstate(std::ios::badbit);
        }
        else
        {
            wchar_t wide[kBatchSize];
            for (std::size_t i = 0; i < mUsed; ++i)
                wide[i] = static_cast<wchar_t>(mText[i]);
            mStream.write(wide, static_cast<std::streamsize>(mUsed));
        }
        mUsed = 0;
        if (!mFast)
            mStream.flush();
    }

private:
    static constexpr std::size_t kBatchSize = 8192;

    char* Room()
    {
        if (kBatchSize - mUsed < GCellLineFormatter::kMaxLine)
            Flush();
        return mText + mUsed;
    }

    void EndLine()
    {
        mStream.put(L'\n');
        mStream.flush();
    }

    std::wostream& mStream;
    GByteStreambuf* mBytes;
    // Whether the numbers of the stream are those FormatDouble gives.
    bool mFast;
    GCellLineFormatter mFormat;
    char mText[kBatchSize];
    std::size_t mUsed = 0;
};

// --- Reading ---

template <typename Char> bool IsBlank(Char c)
{
    return c == ' ' || c == '\t';
}

// The integer at p (blanks before it passed over), as a stream would read it;
// false when there is none.
template <typename Char> bool ReadLineInteger(const Char*& p, const Char* end, std::int32_t& value)
{
    while (p != end && IsBlank(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
    {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p < '0' || *p > '9')
        return false;
    std::int64_t magnitude = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        if (magnitude <= INT32_MAX)
            magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > INT32_MAX)
        magnitude = INT32_MAX;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// What reading the lines of one cells block needs to know.
struct SCellLines
{
    bool numberColumn = true;
    // The not-a-number texts that struck-out missing numbers are written
    // with: the interface language's and the English one.
    std::wstring notANumber;
    std::wstring englishNotANumber;
    std::wstring scratch;
};

// A cell read from a line; a text cell's text is in `text`.
struct SReadCell
{
    double value = kNaN;
    std::int32_t state = GCell::kValid;
    std::int32_t kind = GCell::kNumber;
    std::wstring text;
};

enum class ECellLine
{
    kCell,
    kNothing, // a line of blanks only
    kDamaged  // a tag: the block's end tag is missing
};

template <typename Char> bool SameText(std::basic_string_view<Char> text, const std::wstring& other)
{
    return text.size() == other.size() &&
           std::equal(text.begin(), text.end(), other.begin(),
                      [](Char a, wchar_t b)
                      { return static_cast<wchar_t>(static_cast<std::make_unsigned_t<Char>>(a)) == b; });
}

// A number read from a cell line, whole or followed by other characters,
// limited as a number read whole is.
template <typename Char> double ReadCellNumber(std::basic_string_view<Char> text)
{
    double value = kNaN;
    // A number read whole comes limited already.
    if (!GTextUtils::ParseNumberText(text.data(), text.data() + text.size(), &value) && std::isfinite(value))
        value = GUtils::LimitMagnitude(value);
    return value;
}

// The same with the user's decimal separator accepted beside ".".
double ReadUserCellNumber(std::wstring_view text)
{
    double value = kNaN;
    if (!GTextUtils::TryConvertStringToNumber(text.data(), text.data() + text.size(), &value) &&
        std::isfinite(value))
        value = GUtils::LimitMagnitude(value);
    return value;
}

// A text cell's text: ASCII widened, escapes replaced.
template <typename Char> void SetCellText(std::basic_string_view<Char> text, std::wstring& to)
{
    to.assign(text.begin(), text.end());
    if (text.find(Char('&')) != std::basic_string_view<Char>::npos && to.find(L"&#") != std::wstring::npos)
        GTextUtils::ReplaceCharacterEscapesWithCharacters(to);
}

// One line of a cells block into a cell, the same for a line of characters
// and for one of ASCII bytes. The writer escapes every "<" of a text, so a
// line that starts with one (after its indentation) is a tag: the block's
// end tag is missing, and the line is no cell.
template <typename Char>
ECellLine ReadCellLine(std::basic_string_view<Char> text, SCellLines& lines, SReadCell& cell)
{
    using View = std::basic_string_view<Char>;
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    if (first == text.size())
        return ECellLine::kNothing;
    if (text[first] == '<')
        return ECellLine::kDamaged;

    // A number cell's content that stands for a missing number: nothing (a
    // valid missing number is written so), a "#" mark, or a not-a-number text.
    auto isMissingNumber = [&](View content)
    {
        return content.empty() || content[0] == '#' ||
               (!lines.notANumber.empty() && SameText(content, lines.notANumber)) ||
               (!lines.englishNotANumber.empty() && SameText(content, lines.englishNotANumber));
    };
    cell.value = kNaN;
    cell.state = GCell::kValid;
    cell.kind = GCell::kNumber;
    if (text.find(Char('Z')) == View::npos)
    {
        cell.value = ReadCellNumber(text);
        return ECellLine::kCell;
    }
    const Char* q = text.data() + 1;
    const Char* const textEnd = text.data() + text.size();
    std::int32_t state = 0;
    std::int32_t kind = 0;
    // As a stream reads them: a failed state leaves the kind unread.
    if (ReadLineInteger(q, textEnd, state))
        ReadLineInteger(q, textEnd, kind);
    const std::size_t colon = text.find(Char(':'));
    const View content = colon == View::npos ? text : text.substr(colon + 1);
    auto makeText = [&]
    {
        cell.value = 0.0;
        cell.kind = GCell::kText;
        SetCellText(content, cell.text);
    };
    if (kind != GCell::kText && isMissingNumber(content))
        cell.value = kNaN;
    else if (lines.numberColumn && kind != GCell::kText)
    {
        lines.scratch.assign(content.begin(), content.end());
        const double value = ReadUserCellNumber(lines.scratch);
        if (std::isfinite(value))
            cell.value = value;
        else
            makeText();
    }
    else
        makeText();
    // A state that no cell has reads as valid.
    cell.state = state == GCell::kBlank || state == GCell::kStruckOut ? state : GCell::kValid;
    return ECellLine::kCell;
}
} // namespace

// --- Writing ---

void GColumn::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagDataColumn, true);
    GQZTData::WriteToXDUDStream(stream);

    GFileIO::WriteTag(stream, T::kTagColumnUnits, GTextUtils::EscapeForTag(GetUnits(), true));
    if (mCollectionTimeUnit != -1)
        GFileIO::WriteInt(stream, T::kTagColumnCollectionTimeUnit, mCollectionTimeUnit);
    GFileIO::WriteFlag(stream, T::kTagColumnProtected, mLocked);
    GFileIO::WriteFlag(stream, T::kTagColumnUserEditable, mUserEditable);
    GFileIO::WriteFlag(stream, T::kTagColumnTreatAsText, mDataType == 4);
    GFileIO::WriteInt(stream, T::kTagColumnDataType, mDataType);
    GFileIO::WriteTag(stream, T::kTagStartTime, TimeToText(mStartTime));
    GFileIO::WriteTag(stream, T::kTagTimeOfDayFormat, GTextUtils::EscapeForTag(mTimeOfDayFormat, false));
    GFileIO::WriteTag(stream, T::kTagColumnGeoRole, GGeoDataUtils::GeoRoleToKeyword(mGeoRole));
    GFileIO::WriteTag(stream, T::kTagColumnGeoDisplay, GGeoDataUtils::GeoDisplayTypeToKeyword(mGeoDisplay));
    GFileIO::WriteFlag(stream, T::kTagColumnUserCreated, mUserCreated);
    GFileIO::WriteInt(stream, T::kTagColumnPPStyle, mPointStyle);
    GFileIO::WriteInt(stream, T::kTagColumnPPSize, mPointSize);
    GFileIO::WriteInt(stream, T::kTagColumnDisplayPPInterval, mPointInterval);
    GFileIO::WriteFlag(stream, T::kTagColumnDisplayPPIntervalAuto, mAutomaticInterval);
    GFileIO::WriteFlag(stream, T::kTagColumnDisplayPPFromColumn, mUseProtectorColumn);
    GFileIO::WriteUnsigned(stream, T::kTagColumnDisplayPPColumnID, mProtectorColumnID);
    GFileIO::WriteFlag(stream, T::kTagColumnUseErrorCalculations, mUseErrorCalculations);
    GFileIO::WriteFlag(stream, T::kTagColumnErrorFixed, mErrorFixed);
    GFileIO::WriteFlag(stream, T::kTagColumnErrorConstant, mErrorConstant);
    WriteCellFormDouble(stream, T::kTagColumnErrorValue, mErrorValue);
    GFileIO::WriteUnsigned(stream, T::kTagColumnErrorColumnID, mErrorColumnID);
    GFileIO::WriteFlag(stream, T::kTagColumnForceScientific, mForceScientific);
    GFileIO::WriteFlag(stream, T::kTagColumnSensorColumn, mSensorColumn);
    GFileIO::WriteFlag(stream, T::kTagColumnSensorInputColumn, mSensorInputColumn);
    GFileIO::WriteFlag(stream, T::kTagColumnAllowUserDelete, mAllowUserDelete);
    GFileIO::WriteTag(stream, T::kTagColumnMatchTag, GTextUtils::EscapeForTag(mMatchTag, false));
    GFileIO::WriteTag(stream, T::kTagColumnStartCollectTime, TimeToText(mStartCollectTime));
    GFileIO::WriteFlag(stream, T::kTagColumnGenerateValues, mGenerateValues);
    GFileIO::WriteInt(stream, T::kTagColumnGenerateType, mGenerateType);
    WriteCellFormDouble(stream, T::kTagColumnStart, mGenerateStart);
    WriteCellFormDouble(stream, T::kTagColumnEnd, mGenerateEnd);
    WriteCellFormDouble(stream, T::kTagColumnIncrement, mGenerateIncrement);
    GFileIO::WriteUnsigned(stream, T::kTagColumnNameStart, mNameStart);
    GFileIO::WriteUnsigned(stream, T::kTagColumnNumber, mNumber);
    GFileIO::WriteFlag(stream, T::kTagColumnShowLiveReadout, GetShowLiveReadout());
    GFileIO::WriteUnsigned(stream, T::kTagColumnLastDataCollectedMode, mLastDataCollectedMode);
    GFileIO::WriteUnsigned(stream, T::kTagColumnGroupID, mGroupID);

    // The recovery document keeps its cells in its binary companion; computed
    // columns are computed again, except in the file made for the handheld.
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    const int purpose = document ? document->GetSavePurpose() : 0;
    if (purpose != 1 && (!IsComputedColumn() || purpose == 2) && mWriteCells)
    {
        WriteCells(stream);
    }

    GFileIO::WriteEndTag(stream, T::kTagDataColumn, true);
}

void GColumn::WriteCells(std::wostream& stream)
{
    // A save's monitor moves on as the cells are written: a column of
    // millions of cells takes seconds.
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GProgressMonitor* const monitor = document ? document->GetSaveProgressMonitor() : nullptr;
    const std::uint32_t progressFrom = monitor ? monitor->GetValue() : 0;
    constexpr std::size_t kProgressStep = std::size_t{1} << 18;
    auto progress = [&](std::size_t rows)
    {
        monitor->SetValue(progressFrom + static_cast<std::uint32_t>(rows));
        monitor->Update();
    };
    if (monitor)
        progress(0);
    GFileIO::WriteStartTag(stream, GFileIO::kTagColumnCells, false);
    stream << L'\n';
    const std::size_t count = mCells.Size();
    if (count == 0)
    {
        // One blank cell: read back, it leaves the column empty.
        stream << L"Z2 1:\n";
        stream.flush();
    }
    CellLineWriter lines(stream);
    std::size_t row = 0;
    auto writeRows = [&](std::size_t end)
    {
        for (; row < end; ++row)
        {
            if (monitor && row % kProgressStep == 0 && row > 0)
                progress(row);
            const std::int32_t state = mCells.GetState(row);
            const std::int32_t kind = mCells.GetKind(row);
            const double value = mCells.GetValue(row);
            if (kind == GCell::kText)
            {
                lines.Flush();
                stream.put(L'Z');
                PutSmallInt(stream, state);
                stream.put(L' ');
                PutSmallInt(stream, kind);
                stream.put(L':');
                // A text stays on its line and inside its block.
                stream << GTextUtils::EscapeForTag(mCells.GetText(row), false);
                stream.put(L'\n');
                stream.flush();
            }
            else if (state == GCell::kValid && std::isfinite(value))
                lines.Number(value);
            else if (state == GCell::kValid)
                lines.Text("Z1 1:\n");
            else
                lines.MarkedNumber(state, kind, value);
        }
    };
    // A long column's lines are made side by side, a stretch at a time; the
    // rows from a text cell on to the stretch's end are written here.
    if (lines.MakesBytes())
        lines.Formatter().FormatSideBySide(mCells, 0, count,
                                           [&](const char* bytes, std::size_t size, std::size_t formattedEnd,
                                               std::size_t stretchEnd)
                                           {
                                               if (monitor && row / kProgressStep != stretchEnd / kProgressStep)
                                                   progress(row);
                                               lines.Put(bytes, size);
                                               row = formattedEnd;
                                               writeRows(stretchEnd);
                                               return stream.good();
                                           });
    writeRows(count);
    lines.Flush();
    if (monitor)
        progress(count);
    GFileIO::WriteEndTag(stream, GFileIO::kTagColumnCells, false);
}

// --- Reading ---

bool GColumn::ProcessTag(GFileIO& reader, int tag)
{
    StQuietBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    auto content = [&] { return reader.GetTagContent(tag); };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(content()); };
    auto flag = [&] { return integer() == 1; };
    // Generation settings that do not read as a number become 0.
    auto finiteNumber = [&]
    {
        const double value = GTextUtils::ConvertStringToNumber(content());
        return std::isfinite(value) ? value : 0.0;
    };

    switch (tag)
    {
    case T::kTagColumnUnits:
        SetUnits(GTextUtils::UnescapeCharacters(content()));
        return true;
    case T::kTagColumnCollectionTimeUnit:
        mCollectionTimeUnit = integer();
        return true;
    case T::kTagStartTime:
        mStartTime = TextToTime(content());
        return true;
    case T::kTagTimeOfDayFormat:
        mTimeOfDayFormat = UnescapeText(content());
        return true;
    case T::kTagColumnProtected:
        mLocked = flag();
        return true;
    case T::kTagColumnUserEditable:
        mUserEditable = flag();
        return true;
    case T::kTagColumnTreatAsText:
        if (flag())
            SetDataType(4);
        return true;
    case T::kTagColumnDataType:
        SetDataType(integer());
        return true;
    case T::kTagColumnUserCreated:
        mUserCreated = flag();
        return true;
    case T::kTagColumnPPStyle:
        SetPointStyle(integer());
        return true;
    case T::kTagColumnPPSize:
        mPointSize = integer();
        return true;
    case T::kTagColumnDisplayPPInterval:
        mPointInterval = SnapPointInterval(integer());
        mAutomaticInterval = false;
        return true;
    case T::kTagColumnDisplayPPIntervalAuto:
        mAutomaticInterval = flag();
        return true;
    case T::kTagColumnDisplayPPFromColumn:
        mUseProtectorColumn = flag();
        return true;
    case T::kTagColumnDisplayPPColumnID:
        SetProtectorColumnID(integer());
        return true;
    case T::kTagColumnUseErrorCalculations:
        mUseErrorCalculations = flag();
        return true;
    case T::kTagColumnErrorFixed:
        mErrorFixed = flag();
        return true;
    case T::kTagColumnErrorConstant:
        mErrorConstant = flag();
        return true;
    case T::kTagColumnErrorValue:
        mErrorValue = GTextUtils::ConvertStringToNumber(content());
        return true;
    case T::kTagColumnErrorColumnID:
        SetErrorColumnID(integer());
        return true;
    case T::kTagColumnForceScientific:
        mForceScientific = flag();
        return true;
    case T::kTagColumnSensorColumn:
    case T::kTagColumnAutoIDSensorColumn:
        mSensorColumn = flag();
        return true;
    case T::kTagColumnSensorInputColumn:
    case T::kTagColumnAutoIDSensorInputColumn:
        mSensorInputColumn = flag();
        return true;
    case T::kTagColumnAllowUserDelete:
    case T::kTagColumnAutoIDAllowUserDelete:
        mAllowUserDelete = flag();
        return true;
    case T::kTagColumnMatchTag:
    case T::kTagColumnAutoIDInstanceID:
        mMatchTag = UnescapeText(content());
        return true;
    case T::kTagColumnStartCollectTime:
        mStartCollectTime = TextToTime(content());
        return true;
    case T::kTagColumnGenerateValues:
        mGenerateValues = flag();
        return true;
    case T::kTagColumnGenerateType:
        mGenerateType = integer();
        return true;
    case T::kTagColumnNameStart:
        mNameStart = integer();
        return true;
    case T::kTagColumnNumber:
        mNumber = integer();
        return true;
    case T::kTagColumnLastDataCollectedMode:
        mLastDataCollectedMode = integer();
        return true;
    case T::kTagColumnGroupID:
        mGroupID = integer();
        return true;
    case T::kTagColumnStart:
        mGenerateStart = finiteNumber();
        return true;
    case T::kTagColumnEnd:
        mGenerateEnd = finiteNumber();
        return true;
    case T::kTagColumnIncrement:
        mGenerateIncrement = finiteNumber();
        return true;
    case T::kTagColumnShowLiveReadout:
    {
        SetShowLiveReadout(flag());
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (GUtils::Assert(document != nullptr, __FILE__, "GColumn::ProcessTag", __LINE__))
            document->SetNoLiveReadoutSettings(false);
        return true;
    }
    case T::kTagGaugetonCalcEquation:
        mGaugetonCalcEquation = content();
        return true;
    case T::kTagColumnGeoRole:
        mGeoRole = GGeoDataUtils::KeywordToGeoRole(content());
        return true;
    case T::kTagColumnGeoDisplay:
        SetGeoDisplay(GGeoDataUtils::KeywordToGeoDisplayType(content()));
        return true;
    case T::kTagColumnCells:
        if (!ReadCells(reader))
            reader.SetReadError(GFileIO::kReadDamaged);
        return true;
    case T::kTagDataObjectPrecision:
    case T::kTagDataObjectPrecisionDecimal:
    case T::kTagDataObjectAutomaticDecimal:
    {
        // A damaged or hand-made block may give the precision after the
        // cells: an automatic precision still covers the cells read.
        const bool taken = GQZTData::ProcessTag(reader, tag);
        for (std::size_t row = 0; row < mCells.Size(); ++row)
            if (mCells.GetKind(row) == GCell::kNumber)
                UpdateAutomaticPrecision(mCells.GetValue(row));
        return taken;
    }
    default:
        return GQZTData::ProcessTag(reader, tag);
    }
}

bool GColumn::ReadCells(GFileIO& reader)
{
    // Appends the cells line by line as the reader takes them from the
    // stream: a block of millions of lines is never held whole.
    class CellLines final : public GFileIO::LineReader
    {
    public:
        CellLines(GColumn& column, GFileIO& reader)
            : mColumn(column), mReader(reader),
              mRowRoom(column.mCells.Size() < kMostRows ? kMostRows - column.mCells.Size() : 0),
              mRoom(static_cast<std::size_t>(std::min<std::uint64_t>(mRowRoom, GetRoomForCells()))),
              mBoundByCells(mRoom < mRowRoom)
        {
            mLines.numberColumn = column.mDataType != 4;
            mLines.notANumber = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
            mLines.englishNotANumber = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER_ENGLISH");
        }
        bool ReadLine(std::wstring_view line) override { return Append(ReadCellLine(line, mLines, mCell)); }
        bool ReadLine(std::string_view line) override
        {
            // Most lines of a large block are a plain number and nothing else,
            // which std::from_chars reads whole: the cell of such a line is
            // made here, as ReadCellLine would make it.
            const char* const end = line.data() + line.size();
            const char* digits = line.data() + (!line.empty() && line[0] == '-' ? 1 : 0);
            double value = 0;
            if (digits != end && *digits >= '0' && *digits <= '9')
                if (const std::from_chars_result read = std::from_chars(line.data(), end, value);
                    read.ec == std::errc() && read.ptr == end)
                    return AppendNumber(Limited(value));
            return Append(ReadCellLine(line, mLines, mCell));
        }
        // The lines that are a plain number and nothing else, up to the
        // first that is not: where std::from_chars stops at a line break,
        // the line held nothing but the number.
        std::size_t ReadLines(const char* begin, const char* end, std::size_t longest) override
        {
            const char* p = begin;
            // The next line when it is a plain number, its line breaks taken.
            const auto plainNumber = [&p, end, longest](double& value)
            {
                if (p == end)
                    return false;
                const char* digits = p + (*p == '-' ? 1 : 0);
                if (digits == end || *digits < '0' || *digits > '9')
                    return false;
                const std::from_chars_result read = std::from_chars(p, end, value);
                if (read.ec != std::errc() || read.ptr == end || (*read.ptr != '\n' && *read.ptr != '\r') ||
                    static_cast<std::size_t>(read.ptr - p) >= longest)
                    return false;
                p = read.ptr;
                while (p != end && (*p == '\n' || *p == '\r'))
                    ++p;
                value = Limited(value);
                return true;
            };
            double value = 0;
            bool next = plainNumber(value);
            while (next && AppendNumber(value))
            {
                // The numbers after it go straight into the cells for as long
                // as the precision surely shows them; one that may need more
                // is appended as the first was.
                next = false;
                const bool checked =
                    mColumn.mAutomaticDecimal && mColumn.mUseDecimalPlaces && mColumn.mPrecision <= 8;
                const int precision = mColumn.mPrecision;
                mColumn.mCells.AppendNumbers(GCell::kValid,
                                             [&](double& number)
                                             {
                                                 if (!plainNumber(number))
                                                     return false;
                                                 if (checked &&
                                                     !GDecimalPlaces::SurelyWithin(number, precision))
                                                 {
                                                     value = number;
                                                     next = true;
                                                     return false;
                                                 }
                                                 return Take(1);
                                             });
            }
            return static_cast<std::size_t>(p - begin);
        }

        bool mWhole = true;
        // The block held more rows than a column may have, or more cells
        // than the document may still take.
        bool mTooLong = false;
        bool mTooManyCells = false;

    private:
        // Only a magnitude out of the column's range changes.
        static double Limited(double value)
        {
            const double magnitude = std::fabs(value);
            return magnitude > 1e98 || (magnitude < 1e-98 && value != 0) ? GUtils::LimitMagnitude(value)
                                                                         : value;
        }

        // Room for the rows, or the read ends here: a block of more rows
        // than a column may have, or of more cells than the document may
        // still take, is damage (a small compressed file may inflate to
        // billions of lines), and the rest is not read.
        bool Take(std::size_t rows)
        {
            if (rows <= mRoom)
            {
                mRoom -= rows;
                return true;
            }
            mWhole = false;
            if (mBoundByCells)
                mTooManyCells = true;
            else
                mTooLong = true;
            mReader.StopRead();
            return false;
        }

        // The cell of a line that is a plain number (its magnitude limited),
        // as ReadCellLine and Append would make it; false when there is no
        // room for it.
        bool AppendNumber(double value)
        {
            if (!Take(std::size_t{mPendingBlanks} + 1))
                return false;
            if (mColumn.mAutomaticDecimal && mColumn.mUseDecimalPlaces && mColumn.mPrecision <= 8 &&
                !GDecimalPlaces::SurelyWithin(value, mColumn.mPrecision))
                mColumn.UpdateAutomaticPrecision(value);
            if (mPendingBlanks != 0)
            {
                mColumn.AppendEmptyCells(mPendingBlanks);
                mPendingBlanks = 0;
            }
            mColumn.mCells.AppendNumber(value, GCell::kValid);
            return true;
        }

        bool Append(ECellLine line)
        {
            if (line == ECellLine::kDamaged)
            {
                // What was read before the damage stays.
                mWhole = false;
                return false;
            }
            if (line == ECellLine::kNothing)
                return true;
            if (mCell.kind == GCell::kNumber)
                mColumn.UpdateAutomaticPrecision(mCell.value);
            if (mCell.state == GCell::kBlank)
            {
                // Blanks are rows once a cell follows them: they count now.
                if (mPendingBlanks >= mRoom)
                    return Take(std::size_t{mPendingBlanks} + 1);
                ++mPendingBlanks;
                return true;
            }
            if (!Take(std::size_t{mPendingBlanks} + 1))
                return false;
            if (mPendingBlanks != 0)
            {
                // Blanks before a cell come back as missing numbers.
                mColumn.AppendEmptyCells(mPendingBlanks);
                mPendingBlanks = 0;
            }
            if (mCell.kind == GCell::kText)
            {
                mColumn.AppendCell(GCell(mCell.value, mCell.state, mCell.kind, mCell.text));
                return true;
            }
            // The cached statistics are renewed once the block is read.
            mColumn.mCells.AppendNumber(mCell.value, mCell.state);
            return true;
        }

        GColumn& mColumn;
        GFileIO& mReader;
        SCellLines mLines;
        SReadCell mCell;
        std::uint32_t mPendingBlanks = 0;
        // The rows the column may still take, and of those the cells the
        // document's columns may still take together.
        std::size_t mRowRoom;
        std::size_t mRoom;
        bool mBoundByCells;
    } lines(*this, reader);

    const std::size_t rowsBefore = mCells.Size();
    reader.ReadTagContentLines(GFileIO::kTagColumnCells, lines);
    if (mCells.Size() != rowsBefore)
        InvalidateCachedStatistics();
    if (lines.mTooLong || lines.mTooManyCells)
    {
        // The damaged-file message says why.
        GApplicationBrain* brain = GetAppBrain();
        if (GDocument* document = brain ? brain->GetDocument() : nullptr)
            document->SetReadErrorText(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(lines.mTooLong ? L"ZUZI_FILE_TOO_MANY_ROWS" : L"ZUZI_FILE_TOO_MANY_CELLS"),
                L"%LIMIT%", std::to_wstring(lines.mTooLong ? std::uint64_t{kMostRows} : kMostCells)));
    }
    GCalcColumnOrder::ComputeAfterReading(mDataSourceID, Msg::kCellsRead, "GColumn::ReadCells", __FILE__,
                                          __LINE__);
    return lines.mWhole;
}
