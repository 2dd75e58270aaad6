/*
 * Shows a column's latest reading as text with the column's name and watches it against a limit.
 * ShowValue formats each reading through the column, and a changed text leads to CheckAlarm and a
 * redraw. XDrawSelf then takes its strings from GetLines and its colours from GetTextColor and
 * GetFillColor, which both depend on mAlarmActive. mLayout keeps the arrangement the last drawing
 * settled on until a change of size, options or column text sets it back to 2. Settings arrive
 * through SetOptions or, from a saved document, through ProcessTag.
 */
#include "GUIDigitalMeter.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFittedValueText.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "SUnitChange.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace
{
constexpr int kWhite = 41;
constexpr int kBlack = 46;
constexpr int kRed = 2;
constexpr int kCobalt = 27;

// Accepts the palette's red and custom colours close to it. 0xCCCC is four fifths of 0xFFFF and
// 0x3333 one fifth, so red 0xD000 with green and blue at 0x2000 counts, while green at 0x4000 does
// not.
bool IsRed(const GXColor& color)
{
    return color.standardIndex == kRed ||
           (color.red >= 0xCCCC && color.green <= 0x3333 && color.blue <= 0x3333);
}
} // namespace

GUIDigitalMeter::GUIDigitalMeter(GStdObject* parent) : GUIMeter(76, parent)
{
    mFontSpec.justification = 1;
    // The default options have their given flags set and no chosen name, so this sets the listed
    // settings and starts the meter without a column.
    SetOptions(GetDefaultOptions());
    PlaceAtNextPosition();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIDigitalMeter::~GUIDigitalMeter() = default;

void GUIDigitalMeter::GetDefaultSize(double& width, double& height) const
{
    width = 2.5;
    height = 1.0;
}

void GUIDigitalMeter::GetMinimumSize(double& width, double& height) const
{
    width = 1.2;
    height = 0.48;
}

std::wstring GUIDigitalMeter::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_METER");
}

void GUIDigitalMeter::SetXBounds(const GRealRect& bounds)
{
    // The size is read back after the base call, so the comparison uses the bounds really kept,
    // not the ones asked for. A plain move leaves the width and height equal and keeps the layout.
    const GRealRect old = GetXBounds();
    GUIMeter::SetXBounds(bounds);
    const GRealRect now = GetXBounds();
    if (now.Width() != old.Width() || now.Height() != old.Height())
        mLayout = 2;
}

// Every setting is marked as given, so passing the result to SetOptions resets them all. Fields
// not assigned here keep the record's own initial values.
SGUIDigitalMeterDlgOptions GUIDigitalMeter::GetDefaultOptions()
{
    SGUIDigitalMeterDlgOptions options;
    options.columnGiven = true;
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDataWorld())
        options.columnNames = brain->GetDataWorld()->GetQualifiedColumnNames();
    options.blackTextGiven = true;
    options.backgroundGiven = true;
    options.backgroundColor = GXColor::GetStandardColor(kWhite);
    options.backgroundTransparent = false;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontNameGiven = true;
    options.fontName = font.GetFontName();
    options.styleFlag0Given = true;
    options.styleFlag0 = font.styles.bold;
    options.styleFlag1Given = true;
    options.styleFlag1 = font.styles.italic;
    options.alarmEnabledGiven = true;
    options.alarmAboveGiven = true;
    options.alarmValueGiven = true;
    options.alertSoundGiven = true;
    options.useShortNameGiven = true;
    return options;
}

// Starts from the defaults to inherit the given flags and the list of column names, then
// overwrites the values with the meter's own. styleFlag0 carries bold and styleFlag1 italic, the
// same pairing SetOptions uses.
SGUIDigitalMeterDlgOptions GUIDigitalMeter::GetOptions() const
{
    SGUIDigitalMeterDlgOptions options = GetDefaultOptions();
    options.chosenName = MatchChosenName(options.columnNames);
    options.blackText = mBlackText;
    options.backgroundColor = mBackgroundColor;
    options.backgroundTransparent = mBackgroundTransparent;
    options.fontName = mFontSpec.GetFontName();
    options.styleFlag0 = mFontSpec.styles.bold;
    options.styleFlag1 = mFontSpec.styles.italic;
    options.alarmEnabled = mAlarmEnabled;
    options.alarmAbove = mAlarmAbove;
    options.alarmValue = mAlarmValue;
    options.alertSound = mAlertSound;
    options.useShortName = mUseShortName;
    return options;
}

// Changes only the settings whose given flag is set. Broadcasts are held until the settings are in
// place, so listeners do not see a half-changed meter; the layout, the alarm and the picture are
// brought up to date after that.
void GUIDigitalMeter::SetOptions(const SGUIDigitalMeterDlgOptions& options)
{
    SuspendBroadcasts();
    if (options.columnGiven)
    {
        // An empty name takes the column away, but a name that matches no column gives id 0 and
        // leaves the present column alone.
        if (options.chosenName.empty())
            SetColumn(0);
        else if (const int id = FindColumnIDByFullName(options.chosenName))
            SetColumn(id);
    }
    if (options.blackTextGiven)
        mBlackText = options.blackText;
    if (options.backgroundGiven)
    {
        mBackgroundColor = options.backgroundColor;
        SetBackgroundTransparent(options.backgroundTransparent);
    }
    if (options.fontNameGiven)
        mFontSpec.SetFontName(options.fontName);
    if (options.styleFlag0Given)
        mFontSpec.styles.bold = options.styleFlag0;
    if (options.styleFlag1Given)
        mFontSpec.styles.italic = options.styleFlag1;
    if (options.alarmEnabledGiven)
    {
        mAlarmEnabled = options.alarmEnabled;
        // CheckAlarm returns at once while the alarm is disabled, so an alarm in progress has to
        // be ended here or its colours would stay.
        if (!mAlarmEnabled)
            mAlarmActive = false;
    }
    if (options.alarmAboveGiven)
        mAlarmAbove = options.alarmAbove;
    if (options.alarmValueGiven)
        mAlarmValue = options.alarmValue;
    if (options.alertSoundGiven)
        mAlertSound = options.alertSound;
    if (options.useShortNameGiven)
        mUseShortName = options.useShortName;
    ResumeBroadcastsAndNotify();
    mLayout = 2;
    CheckAlarm();
    InvalidateAndRedraw();
}

void GUIDigitalMeter::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    CopyKeepingOwnColumn(*this, newest, "GUIDigitalMeter::CopyFromMostRecentlyCreated");
}

// The number is stored before the texts are compared, so mShownValue follows readings that format
// to the same text. Without a column nothing can be formatted, and the old text stays.
void GUIDigitalMeter::ShowValue(double value)
{
    GUIMeter::ShowValue(value);
    mShownValue = value;
    GColumn* column = GetColumnPtr();
    if (!column)
        return;
    std::wstring text;
    column->FormatValue(value, &text);
    // A value that looks the same as before costs no redraw.
    if (text == mShownText)
        return;
    mShownText = text;
    CheckAlarm();
    InvalidateAndRedraw();
}

// The limit itself counts as past it. With a limit of 50 and mAlarmAbove set, the readings 49, 50,
// 51, 49, 50 sound the warning at the first 50, stay silent at 51, end the alarm at 49 and sound
// again at the last 50.
void GUIDigitalMeter::CheckAlarm()
{
    if (!mAlarmEnabled)
        return;
    // A NaN compares false both ways: never in alarm.
    const bool inAlarm = mAlarmAbove ? mShownValue >= mAlarmValue : mShownValue <= mAlarmValue;
    if (mAlertSound && inAlarm && !mAlarmActive)
        PlayWarningSound();
    // Stored after the sound test, which needs the previous state to recognise the start of an
    // alarm.
    mAlarmActive = inAlarm;
}

// Returns either no strings or exactly two, the name first and the value second. XDrawSelf and
// GetJAWSText rely on that order.
std::vector<std::wstring> GUIDigitalMeter::GetLines() const
{
    GColumn* column = GetColumnPtr();
    if (!column)
        return {};
    return {mUseShortName ? column->GetShortName() : column->GetName(), GetValueWithUnits()};
}

std::wstring GUIDigitalMeter::GetValueWithUnits() const
{
    std::wstring text = mShownText + GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    // A time of day gets no units. The value text stays at the front of the string, where the
    // fitting step in XDrawSelf looks for it.
    if (GColumn* column = GetColumnPtr(); column && !column->IsTimeOfDay())
        text += column->GetUnits();
    return text;
}

// Keeps the text readable on its fill. In alarm, coloured text turns white, since the fill is then
// red or cobalt, while black text stays black unless the background colour is black too. Outside
// an alarm, text that equals the background becomes white, or black when the background is white:
// a white column colour on white is drawn black.
GXColor GUIDigitalMeter::GetTextColor() const
{
    const GXColor white = GXColor::GetStandardColor(kWhite);
    const GXColor black = GXColor::GetStandardColor(kBlack);
    GXColor color = black;
    if (!mBlackText)
        if (GColumn* column = GetColumnPtr())
            color = column->GetColor();
    if (mAlarmActive && color != black)
        return white;
    if (color != mBackgroundColor)
        return color;
    return mBackgroundColor != white || mAlarmActive ? white : black;
}

GXColor GUIDigitalMeter::GetFillColor() const
{
    if (!mAlarmActive)
        return mBackgroundColor;
    return GXColor::GetStandardColor(IsRed(mBackgroundColor) ? kCobalt : kRed);
}

// Each line ends with a bar and the alarm word stands before the value, not the name, giving for
// example "Force|Alarm! 12.3 N|" after the base text.
std::wstring GUIDigitalMeter::GetJAWSText() const
{
    std::wstring text = GUIMeter::GetJAWSText();
    const std::vector<std::wstring> lines = GetLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i == 1 && mAlarmActive)
            text += L"Alarm! ";
        text += lines[i] + L"|";
    }
    return text;
}

void GUIDigitalMeter::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    const GRealRect rect = GetBackgroundAreaRect();
    // A transparent meter still gets its filled rectangle during an alarm, because the fill colour
    // is what shows the alarm.
    if (!IsBackgroundTransparent() || mAlarmActive)
    {
        // Line width 0: one device pixel.
        GXStPen pen(context, GXColor::GetStandardColor(kBlack), 0.0, 1, GetFillColor(), 0);
        pen.OSRectangle(rect);
    }
    const std::vector<std::wstring> lines = GetLines();
    if (lines.size() != 2)
        return;
    GFontSpec font = GetFontSpecForContext(context);
    font.color = GetTextColor();
    // A value wider than the meter keeps its beginning, rounded as a table's
    // cell rounds it; the units stay whole after it.
    const auto fitValue = [this](const std::wstring& line, double room,
                                 const std::function<double(const std::wstring&)>& widthOf)
    {
        GColumn* column = GetColumnPtr();
        // A line that does not begin with the shown value, such as the column's name, is returned
        // unchanged.
        if (!column || line.compare(0, mShownText.size(), mShownText) != 0)
            return line;
        // The rest of the line is the separator and the units. If the room is 1.0 and this part
        // measures 0.2, the digits get 0.8.
        const std::wstring units = line.substr(mShownText.size());
        return GFittedValueText::Fit(column, mShownText, mShownValue, room - widthOf(units), widthOf) + units;
    };
    // Passing 2 lets the call choose an arrangement, and the one it used is kept below. Later
    // readings then reuse it, so the text does not jump between one and two lines as digits come
    // and go.
    const int used = GXDrawing::XDrawTwoTextsFitted(context, font, lines[0], lines[1], rect, mLayout, fitValue);
    // An empty value says nothing about the proportions the value will need.
    if (!mShownText.empty())
        mLayout = used;
}

int GUIDigitalMeter::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnOptionsChanged:
    case Msg::kNameChanged:
    case Msg::kLayoutChanged:
        mLayout = 2;
        return 0;
    case Msg::kUnitsConverted:
    {
        const auto* change = static_cast<const SUnitChange*>(data);
        if (!GUtils::Assert(change != nullptr, __FILE__, "GUIDigitalMeter::Message", __LINE__))
            return 0;
        // The conversion applies once per announced change and only for this meter's column.
        // Clearing the flag first keeps a repeated message from converting an already converted
        // limit.
        if (mUnitsChangePending && change->columnID == mColumnID)
        {
            mUnitsChangePending = false;
            const double converted = change->Convert(mAlarmValue);
            // A conversion that cannot be evaluated keeps the limit.
            if (std::isfinite(converted))
                mAlarmValue = converted;
            mLayout = 2;
            InvalidateAndRedraw();
        }
        return 0;
    }
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIMeter::Message(message, data);
    }
}

void GUIDigitalMeter::DebugTrace()
{
    GUIMeter::DebugTrace();
    GUtils::Trace(L"", __FILE__, "GUIDigitalMeter::DebugTrace", __LINE__);
}

// The base class writes inside this element, so its entries and the meter's own share one pair of
// tags.
void GUIDigitalMeter::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageMeter, true);
    GUIMeter::WriteToXDUDStream(stream);
    GFileIO::WriteFlag(stream, T::kTagMeterUseShortName, mUseShortName);
    GFileIO::WriteFlag(stream, T::kTagMeterDisplayBlackText, mBlackText);
    GFileIO::WriteFlag(stream, T::kTagMeterAlarmEnabled, mAlarmEnabled);
    GFileIO::WriteFlag(stream, T::kTagMeterAlarmAbove, mAlarmAbove);
    GFileIO::WriteDouble(stream, T::kTagMeterAlarmValue, mAlarmValue);
    GFileIO::WriteFlag(stream, T::kTagMeterAlertSound, mAlertSound);
    GFileIO::WriteEndTag(stream, T::kTagPageMeter, true);
}

bool GUIDigitalMeter::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    // Only content that reads as the integer 1 turns a setting on; other content turns it off.
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };
    switch (tag)
    {
    case T::kTagMeterUseShortName:
        mUseShortName = flag();
        return true;
    case T::kTagMeterDisplayBlackText:
        mBlackText = flag();
        return true;
    case T::kTagMeterAlarmEnabled:
        mAlarmEnabled = flag();
        return true;
    case T::kTagMeterAlarmAbove:
        mAlarmAbove = flag();
        return true;
    case T::kTagMeterAlarmValue:
    {
        const double value = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        // A limit that is not finite is ignored and the previous one kept, yet the tag still
        // counts as handled.
        if (std::isfinite(value))
            mAlarmValue = value;
        return true;
    }
    case T::kTagMeterAlertSound:
        mAlertSound = flag();
        return true;
    default:
        return GUIMeter::ProcessTag(reader, tag);
    }
}
