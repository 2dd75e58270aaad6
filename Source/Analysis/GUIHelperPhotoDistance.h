// The photo-distance box (page-object type 91): distances measured on a picture.
//
// The user marks two points on a picture or movie; the box, subordinate to
// that object, shows their distance in the units of its video-analysis
// scale, and draws on the picture the segment between the points and a
// leader line to itself. The points are kept as fractions of the picture's
// content area, so they move and stretch with the picture.
#pragma once

#include "GRealPoint.h"
#include "GUIHelper.h"
#include "SGUIHelperPhotoDistanceDlgOptions.h"

#include <string>

class GUIQuickTime;

class GUIHelperPhotoDistance : public GUIHelper
{
public:
    // Takes the default options.
    explicit GUIHelperPhotoDistance(GStdObject* parent);
    // Commits a running in-place edit first.
    ~GUIHelperPhotoDistance() override;

    const char* GetClassName() const override { return "GUIHelperPhotoDistance"; }

    // --- Document object ---
    // Its PageHelperPhotoDistance element: the common elements, both ratio
    // points, the precision flag and the precision; nothing while writing is
    // off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Read without broadcasting; a missing element leaves the default.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces, 188 (the picture's scale changed) redraws, 551 writes.
    int Message(int message, void* data) override;
    // Takes the font, colour and precision of the given photo-distance box.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // The text of ZUZI_RMB_HELPER_PHOTODISTANCE.
    std::wstring GetContextualMenuKey() const override;

    // --- The measurement ---
    // Point 0 or 1 as fractions of the content area: x from its left edge in
    // its widths, y from its top in its heights. An index of 2 or more is
    // refused (a failed check): (0, 0), or nothing set.
    GRealPoint GetRatio(int index) const;
    void SetRatio(int index, double x, double y);
    // The point in the picture's local coordinates; (0, 0) without a picture
    // or movie owner.
    GRealPoint GetPoint(int index) const;
    // The distance of the two points in the picture's scale; NaN without a
    // picture or movie owner.
    double GetDistance() const;
    int GetPrecision() const { return mPrecision; }
    bool IsPrecisionDecimal() const { return mPrecisionDecimal; }

    // --- Options ---
    // The default font at the box size of 12, colour 46, 4 significant
    // figures, every apply flag set.
    static SGUIHelperPhotoDistanceDlgOptions GetDefaultDlgOptions();
    SGUIHelperPhotoDistanceDlgOptions GetDlgOptions() const;
    void SetDlgOptions(const SGUIHelperPhotoDistanceDlgOptions& options);

    // --- Helper ---
    // The one line with the distance and its units; none while the points
    // coincide or the distance is not a finite number. Not while the page
    // is printed.
    void RebuildContent() override;
    // Empty, beside the midpoint of the two points.
    void SetInitialBounds() override;
    void XDrawContent(GXDrawingContext* context) override;

    // --- Page element ---
    // The line's size plus the text indent.
    void XComputeNewExtents(GXDrawingContext* context, double& width, double& height) override;
    // The text first, then the base's areas.
    void ResizeElementAreas(GXDrawingContext* context) override;
    // On the picture: the segment between the points and the leader line
    // from its middle to the box.
    void XDrawSubordinateData(GXDrawingContext* context) override;

protected:
    // A picture or a movie.
    bool IsAcceptableOwner(const GStdObject* owner) const override;

private:
    GUIQuickTime* GetOwnerMedia() const;
    // The displayed line, built afresh; empty when there is nothing to show.
    std::wstring BuildLine() const;

    GRealPoint mRatio[2];
    bool mPrecisionDecimal = false;
    int mPrecision = 4;
};
