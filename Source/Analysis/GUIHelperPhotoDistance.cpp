/*
 * Turns two points marked on a picture into a line of text with their scaled distance, and draws
 * the text and the lines that tie it to the picture. The points are stored as fractions; GetPoint
 * maps them onto the picture's frame, GetDistance applies the picture's scale, and BuildLine makes
 * the text, or an empty string when there is nothing to show. XDrawContent draws the lines left by
 * the last RebuildContent, which ResizeElementAreas calls, whereas the measuring and the drawing
 * on the picture call BuildLine themselves.
 */
#include "GUIHelperPhotoDistance.h"

#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIQuickTime.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <cmath>
#include <sstream>

namespace
{
constexpr int kDefaultFontSize = 12;

double S(double inches)
{
    return GXDrawing::ScreenPixelsToPoints(inches);
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Reports a bad index as a failed check and leaves it to the caller to back out; negative numbers
// are refused as well.
bool IsValidIndex(int index, const char* function)
{
    return GUtils::Assert(index >= 0 && index < 2, __FILE__, function, __LINE__,
                          L"a photo distance has two points");
}
} // namespace

GUIHelperPhotoDistance::GUIHelperPhotoDistance(GStdObject* parent) : GUIHelper(91, parent)
{
    // The defaults take the same path as a user's choice, so the precision is set here only
    // because its apply flags are on in the default options.
    SetDlgOptions(GetDefaultDlgOptions());
}

GUIHelperPhotoDistance::~GUIHelperPhotoDistance()
{
    DeactivateLocalEditIfActive(true);
}

bool GUIHelperPhotoDistance::IsAcceptableOwner(const GStdObject* owner) const
{
    return dynamic_cast<const GUIQuickTime*>(owner) != nullptr;
}

GUIQuickTime* GUIHelperPhotoDistance::GetOwnerMedia() const
{
    // Looked up by ID at each call and not kept, and null for an owner of another class, so
    // callers test the result each time.
    return dynamic_cast<GUIQuickTime*>(GetObjectPtrFromID(GetSubordinateToID()));
}

std::wstring GUIHelperPhotoDistance::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_PHOTODISTANCE");
}

// --- The measurement ---

GRealPoint GUIHelperPhotoDistance::GetRatio(int index) const
{
    if (!IsValidIndex(index, "GUIHelperPhotoDistance::GetRatio"))
        return GRealPoint();
    return mRatio[index];
}

void GUIHelperPhotoDistance::SetRatio(int index, double x, double y)
{
    if (!IsValidIndex(index, "GUIHelperPhotoDistance::SetRatio"))
        return;
    // Stored as given, without a limit to the range 0 to 1; a fraction outside it gives a point
    // beyond the frame.
    mRatio[index] = GRealPoint(x, y);
}

GRealPoint GUIHelperPhotoDistance::GetPoint(int index) const
{
    if (!IsValidIndex(index, "GUIHelperPhotoDistance::GetPoint"))
        return GRealPoint();
    const GUIQuickTime* media = GetOwnerMedia();
    if (!media)
        return GRealPoint();
    const GRealRect content = media->GetFrameRect();
    // With a frame starting at 1 and 4 wide, a ratio of 0.25 gives x = 2. The frame is read at
    // each call, so the point follows a resized picture.
    return GRealPoint(content.left + content.Width() * mRatio[index].x,
                      content.top + content.Height() * mRatio[index].y);
}

double GUIHelperPhotoDistance::GetDistance() const
{
    const GUIQuickTime* media = GetOwnerMedia();
    if (!media)
        return std::numeric_limits<double>::quiet_NaN();
    const GRealPoint a = GetPoint(0);
    const GRealPoint b = GetPoint(1);
    const double onPage = GUtils::GetDistanceBetweenPoints({a.x, a.y}, {b.x, b.y});
    return onPage / media->GetVAPixelDistance() * media->GetVAActualDistance();
}

std::wstring GUIHelperPhotoDistance::BuildLine() const
{
    const GUIQuickTime* media = GetOwnerMedia();
    // The fractions are compared exactly, so only identical points count as coinciding; the
    // smallest difference is shown as a distance.
    if (!media || (mRatio[0].x == mRatio[1].x && mRatio[0].y == mRatio[1].y))
        return std::wstring();
    const double distance = GetDistance();
    // A scale whose pixel distance is 0 makes the division give infinity or NaN; the box then
    // shows no line instead of a meaningless number.
    if (!std::isfinite(distance))
        return std::wstring();
    const std::wstring number =
        GTextUtils::ConvertNumberToPrecisionString(distance, mPrecision, mPrecisionDecimal);
    std::wstring line = GTextUtils::ReplaceAll(Text(L"ZUZI_PHOTODISTANCE_DISPLAY"),
                                               Text(L"ZUZI_PHOTODISTANCE_DISPLAY_NUM_SUB"), number);
    // The units go in last, so nothing in their text can be taken for the number's placeholder.
    return GTextUtils::ReplaceAll(line, Text(L"ZUZI_PHOTODISTANCE_DISPLAY_UNITS_SUB"),
                                  media->GetVAScaleUnits());
}

// --- Options ---

SGUIHelperPhotoDistanceDlgOptions GUIHelperPhotoDistance::GetDefaultDlgOptions()
{
    SGUIHelperPhotoDistanceDlgOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontName = font.GetFontName();
    options.textSize = GetHelperTextSize(kDefaultFontSize);
    options.textColor = GXColor::GetStandardColor(46);
    options.precision = 4;
    options.precisionDecimal = false;
    return options;
}

SGUIHelperPhotoDistanceDlgOptions GUIHelperPhotoDistance::GetDlgOptions() const
{
    SGUIHelperPhotoDistanceDlgOptions options;
    GetAppearanceOptions(options);
    options.precision = mPrecision;
    options.precisionDecimal = mPrecisionDecimal;
    return options;
}

void GUIHelperPhotoDistance::SetDlgOptions(const SGUIHelperPhotoDistanceDlgOptions& options)
{
    // Broadcasts are held back until all settings are in, so listeners do not react to a
    // half-changed box. The apply flags let a caller change one setting and leave the others as
    // they are.
    SuspendBroadcasts();
    ApplyAppearanceOptions(options);
    if (options.applyPrecision)
        mPrecision = options.precision;
    if (options.applyPrecisionDecimal)
        mPrecisionDecimal = options.precisionDecimal;
    ResumeBroadcastsAndNotify();
}

void GUIHelperPhotoDistance::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* box = dynamic_cast<GUIHelperPhotoDistance*>(newest);
    if (!GUtils::Assert(box != nullptr, __FILE__, "GUIHelperPhotoDistance::CopyFromMostRecentlyCreated",
                        __LINE__))
        return;
    // The marked points are not part of the options, so this box keeps its own.
    SetDlgOptions(box->GetDlgOptions());
}

// --- Helper ---

void GUIHelperPhotoDistance::RebuildContent()
{
    // A printout shows what the screen showed.
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->IsPrintingCurrentPage())
        return;
    // Cleared before the new line is tested, so an old distance disappears once there is nothing
    // to show.
    mContentLines.clear();
    const std::wstring line = BuildLine();
    if (!line.empty())
        mContentLines.push_back(line);
}

void GUIHelperPhotoDistance::SetInitialBounds()
{
    const GUIQuickTime* media = GetOwnerMedia();
    if (!media)
    {
        SetXBounds(GRealRect(0.0, 0.0, 0.0, 0.0));
        return;
    }
    // GetPoint answers in the picture's local coordinates, while the box's bounds lie on the page,
    // so both points are converted before the midpoint is taken.
    const GRealPoint a = media->LocalToPage(GetPoint(0));
    const GRealPoint b = media->LocalToPage(GetPoint(1));
    const double x = (a.x + b.x) / 2.0 + 0.1;
    const double y = (a.y + b.y) / 2.0 - 0.1;
    // The rectangle has no width or height yet: a midpoint of (3, 2) puts it at (3.1, 1.9), to the
    // right and above.
    SetXBounds(GRealRect(x, y, x, y));
}

void GUIHelperPhotoDistance::XComputeNewExtents(GXDrawingContext* context, double& width, double& height)
{
    width = 0.0;
    height = 0.0;
    // Built afresh and not read from the content lines, so the size does not depend on an earlier
    // RebuildContent.
    const std::wstring line = BuildLine();
    if (!line.empty() && context && context->mDeviceContext)
    {
        GXStTextPen pen(context, GetFontSpec());
        const GRealPoint extent = pen.OSGetDrawAtPointExtent(line);
        width = extent.x;
        height = extent.y;
    }
    // Added even when there is no line. It equals the left offset of the text in XDrawContent; if
    // it were smaller, the end of the text would be cut off.
    width += S(0.076);
}

void GUIHelperPhotoDistance::ResizeElementAreas(GXDrawingContext* context)
{
    // XDrawContent does not rebuild, so the lines it draws have to be brought up to date here.
    RebuildContent();
    GUIHelper::ResizeElementAreas(context);
}

void GUIHelperPhotoDistance::XDrawContent(GXDrawingContext* context)
{
    if (!context || !context->mDeviceContext)
        return;
    const GRealRect r = GetBackgroundAreaRect();
    GXStClip clip(context, r);
    GXStTextPen pen(context, GetFontSpec());
    GRealPoint at(r.left + S(0.076), r.top + S(0.16) + S(0.04));
    for (const std::wstring& line : GetContentLines())
    {
        pen.OSDrawAtPoint(line, at, r);
        at.y += pen.OSGetDrawAtPointExtent(line).y;
    }
}

void GUIHelperPhotoDistance::XDrawSubordinateData(GXDrawingContext* context)
{
    const GUIQuickTime* media = GetOwnerMedia();
    if (!media)
    {
        // A box read onto something else is on its way out: nothing to draw.
        if (!IsOwnerUnverified())
            GUtils::Assert(false, __FILE__, "GUIHelperPhotoDistance::XDrawSubordinateData", __LINE__,
                           L"the box's owner is not a picture or movie");
        return;
    }
    // The lines show exactly when the distance does.
    if (!context || !IsVisible() || BuildLine().empty())
        return;
    // The lines on the picture take the text's colour, which shows which box they belong to when
    // there are several.
    const GXColor color = GetFontSpec().color;
    GXStPen pen(context, color, 0.0, 1, color, 1);
    const GRealPoint a = GetPoint(0);
    const GRealPoint b = GetPoint(1);
    pen.MoveTo(a);
    pen.LineTo(b);
    pen.MoveTo(GRealPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
    // The pen works in the picture's local coordinates, as the two points do, so the box's centre
    // has to be converted from the page; otherwise the leader line would miss the box.
    pen.LineTo(media->PageToLocal(GetXBounds().Center()));
}

// --- Document object ---

void GUIHelperPhotoDistance::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageHelperPhotoDistance, true);
    GUIHelper::WriteToXDUDStream(stream);
    // The order of the tags follows the index in mRatio, and ProcessTag maps them back in the same
    // way.
    const int tags[2] = {T::kTagPageHelperPhotoDistanceRatio0, T::kTagPageHelperPhotoDistanceRatio1};
    for (int i = 0; i < 2; ++i)
    {
        GFileIO::WriteStartTag(stream, tags[i], false);
        // The space is needed, because ProcessTag splits the content into words to get the two
        // numbers back.
        stream << mRatio[i].x << L' ' << mRatio[i].y;
        GFileIO::WriteEndTag(stream, tags[i], false);
    }
    GFileIO::WriteFlag(stream, T::kTagPageHelperPhotoDistancePrecisionDecimal, mPrecisionDecimal);
    GFileIO::WriteInt(stream, T::kTagPageHelperPhotoDistancePrecision, mPrecision);
    GFileIO::WriteEndTag(stream, T::kTagPageHelperPhotoDistance, true);
}

bool GUIHelperPhotoDistance::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case T::kTagPageHelperPhotoDistanceRatio0:
    case T::kTagPageHelperPhotoDistanceRatio1:
    {
        std::wistringstream words(reader.GetTagContent(tag));
        double values[2] = {0.0, 0.0};
        for (double& value : values)
        {
            std::wstring word;
            words >> word;
            const double number = GTextUtils::ConvertStringToNumber(word);
            // An unreadable number reads as 0, as the other page-object numbers do.
            value = std::isnan(number) ? 0.0 : GUtils::LimitMagnitude(number);
        }
        // The tag can only be one of the two ratio tags here, so the index is 0 or 1 and needs no
        // check.
        mRatio[tag == T::kTagPageHelperPhotoDistanceRatio0 ? 0 : 1] = GRealPoint(values[0], values[1]);
        return true;
    }
    case T::kTagPageHelperPhotoDistancePrecisionDecimal:
        // Only the number 1 reads as true; any other number turns the flag off.
        mPrecisionDecimal = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case T::kTagPageHelperPhotoDistancePrecision:
        mPrecision = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    default:
        return GUIHelper::ProcessTag(reader, tag);
    }
}

int GUIHelperPhotoDistance::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    // The scale belongs to the picture, and GetDistance reads it from there at each call, so the
    // box has no scale of its own to update.
    case Msg::kScaleLineChanged:
        InvalidateAndRedraw();
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIHelper::Message(message, data);
    }
}
