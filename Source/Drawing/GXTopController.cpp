/*
 * Lays out and draws a strip of text fields whose contents are pulled from the owner at each draw.
 * In status mode a single field fills the strip; otherwise the fields are placed from the right
 * edge leftwards. Drawing also drives the layout: XDraw measures the read-out, stores its width in
 * mReadOutWidth and has PositionControls place the fields again before the final text is chosen.
 */
#include "GXTopController.h"

#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIQuickTime.h"
#include "GUtils.h"
#include "GXStTextPen.h"
#include "GXTextControl.h"

#include <algorithm>

namespace
{
// A text field's size, device pixels.
constexpr double kTextWidthPixels = 90.0;
constexpr double kTextHeightPixels = 15.0;
} // namespace

GXTopController::GXTopController(GUIQuickTime* owner, double height, double width, std::int32_t margin)
    : GXController(owner, height, width, margin)
{
    GXTopController::CreateControls();
}

void GXTopController::CreateControls()
{
    GPage* page = GetCurrentPage(false);
    // Without a current page the strip keeps no fields, and XDraw then finds none to fill.
    if (!GUtils::Assert(page != nullptr, __FILE__, "GXTopController::CreateControls", __LINE__))
        return;
    const GRealRect size(0.0, 0.0, GXControl::PixelsToLogical(kTextWidthPixels),
                         GXControl::PixelsToLogical(kTextHeightPixels));
    for (std::int32_t id : {kTimeID, kExaminedPointID, kFrameID, kStatusID})
    {
        auto* text = new GXTextControl(id);
        text->SetBounds(size);
        text->SetPreferredSize(size);
        AddControl(text);
    }
    EnableTooltips();
}

void GXTopController::PositionControls()
{
    // The margin is kept in device pixels and converted at each layout. x is the right edge of the
    // next field and moves left as fields are placed.
    const double m = GXControl::PixelsToLogical(mMargin);
    GRealRect b;
    GetBounds(b);
    double x = b.right - m;
    EnableTooltips();
    // A picture shows no clock and no frame count: their fields take no room.
    const bool still = mOwner && mOwner->IsStillPicture();
    auto widthOf = [still](const GXControl* control)
    {
        const std::int32_t id = control->GetControlID();
        if (still && (id == kTimeID || id == kFrameID))
            return 0.0;
        return control->HasPreferredSize() ? control->GetPreferredSize().Width() : 0.0;
    };
    // The read-out takes the width its text needs where the strip has room
    // beside the other fields.
    double others = 0.0;
    // A field of zero width still costs its margin, here as in the placing loop below; the two
    // must count alike or the room comes out wrong.
    for (const GXControl* control : mControls)
        if (control->GetControlID() != kStatusID && control->GetControlID() != kExaminedPointID)
            others += widthOf(control) + m;
    // With a strip 500 wide, a margin of 5 and two other fields of 90, others is 190 and room is
    // 500 - 10 - 190 - 5 = 295. The leftmost field then starts two margins in from the left edge.
    const double room = std::max(0.0, b.Width() - 2.0 * m - others - m);
    for (GXControl* control : mControls)
    {
        const std::int32_t id = control->GetControlID();
        if (id == kStatusID)
        {
            // The status field spans the strip and leaves x alone, so it overlaps the other fields
            // without shifting them.
            control->SetBounds(GRealRect(b.left + m, b.top + m, b.right - m, b.bottom));
            continue;
        }
        const double height = control->HasPreferredSize() ? control->GetPreferredSize().Height() : 0.0;
        double width = widthOf(control);
        // The width never falls below the preferred one, even when room is smaller. With 90
        // preferred and 400 wanted, a room of 295 gives 295, and a room of 40 gives 90.
        if (id == kExaminedPointID)
            width = std::min(std::max(width, mReadOutWidth), std::max(width, room));
        const double left = x - width;
        control->SetBounds(GRealRect(left, b.top + m, x, b.top + m + height));
        // A margin apart: neighbours that touched or overlapped would show
        // each other's tooltip over the shared edge.
        x = left - m;
    }
}

void GXTopController::SetStatusMode(bool statusMode)
{
    // Tooltips switch at once, while the fields shown change only at the next XDraw.
    mStatusMode = statusMode;
    EnableTooltips();
}

void GXTopController::EnableTooltips()
{
    const bool still = mOwner && mOwner->IsStillPicture();
    for (GXControl* control : mControls)
    {
        const std::int32_t id = control->GetControlID();
        // Exactly one set of fields answers in each mode, since the status field lies over the
        // others. For a still picture only the read-out keeps its tooltip in normal mode.
        control->SetTooltipEnabled(mStatusMode ? id == kStatusID
                                               : id == kExaminedPointID || (id != kStatusID && !still));
    }
}

void GXTopController::ControlEvent(GXControl* /*control*/, const GXMouseEvent& /*event*/) {}

void GXTopController::GetBounds(GRealRect& bounds)
{
    bounds = mOwner ? mOwner->GetElementAreaRect(L"PictureTopControl") : GRealRect();
}

// Nothing to refresh here, as XDraw fetches the texts itself.
void GXTopController::UpdateControls() {}

void GXTopController::XDraw(GXDrawingContext* context)
{
    FillBackground(context);
    if (!context)
        return;
    GFontSpec font = GDrawing::GetDefaultFontSpec(false);
    font.size = mStatusMode ? 10
                            : GTextUtils::ConvertStringToInteger(
                                  GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_TOPCONTROL_FONT_SIZE"));
    font.styles.bold = true;
    auto fill = [this, &font](std::int32_t id, const std::wstring& text)
    {
        // The cast yields null for a missing control or one of another type, which is then
        // skipped.
        if (auto* control = dynamic_cast<GXTextControl*>(GetControl(id)))
        {
            control->SetFont(font);
            control->SetText(text);
        }
    };
    if (mStatusMode)
    {
        // Only the status field is filled and drawn in this mode, within the bounds
        // PositionControls last gave it.
        fill(kStatusID, mOwner ? mOwner->GetGelAnalysisStatusText() : std::wstring());
        if (GXControl* status = GetControl(kStatusID))
            status->XDraw(context);
        return;
    }
    if (mOwner)
    {
        // A picture has no clock and no frames to count.
        const bool still = mOwner->IsStillPicture();
        fill(kTimeID, still ? std::wstring()
                            : GTimeUtils::ConvertSecondsToElapsedTimeString(mOwner->GetShownFrameStartTime(), false,
                                                                            true, true, true));
        // The read-out's field widens for its numbers as far as the strip
        // has room; past that it shows fewer figures, never a lost label.
        if (GXControl* examined = GetControl(kExaminedPointID))
        {
            GXStTextPen pen(context, font);
            const std::wstring full = mOwner->GetExamineText();
            // The full text is measured in the font it will be drawn in, with two pixels of
            // padding for each side. Empty text gives 0, so the field falls back to its preferred
            // width.
            mReadOutWidth = full.empty() ? 0.0
                                         : pen.OSGetDrawAtPointExtent(full).x + 2.0 * GXControl::PixelsToLogical(2);
            // Must run between the measuring and the fill below, which reads the field's new width
            // to choose how much text fits.
            PositionControls();
            fill(kExaminedPointID,
                 mOwner->GetExamineText(examined->GetBounds().Width(), [&pen](const std::wstring& text)
                                        { return pen.OSGetDrawAtPointExtent(text).x; }));
        }
        fill(kFrameID, still ? std::wstring()
                             : GTextUtils::ConvertIntToString(mOwner->GetCurrentFrameIndex()) + L"/" +
                                   GTextUtils::ConvertIntToString(mOwner->GetFrameCount()));
    }
    for (GXControl* control : mControls)
        control->XDraw(context);
}

std::int32_t GXTopController::GetTooltipBaseIndex()
{
    return static_cast<std::int32_t>(GTextUtils::GetStringIndexByKey(
        mStatusMode ? L"ZUZI_MOVIE_STATUS_TOOLTIP" : L"ZUZI_MOVIE_FRAME_COUNT_TOOLTIP"));
}
