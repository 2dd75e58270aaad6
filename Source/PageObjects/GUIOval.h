// The oval (page-object type 83): the ellipse inscribed in its bounds, with an
// edge of a chosen thickness and colour, filled or transparent.
#pragma once

#include "GUIObject.h"
#include "SOvalAndRectOptions.h"

class GUIOval : public GUIObject
{
public:
    // 2.0 by 1.0 in at the next object position, with the default options.
    explicit GUIOval(GStdObject* parent);
    ~GUIOval() override;

    const char* GetClassName() const override { return "GUIOval"; }

    // The PageOval element around the common elements and the edge and content
    // elements; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces, 551 (data: the output stream) writes; the rest as any page
    // object.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the settings of the newest other oval.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // Always: the corners outside the ellipse show what lies below.
    bool IsBackgroundTransparent() const override;

    // --- Page element ---
    // 0.33 by 0.33 in.
    void GetMinimumSize(double& width, double& height) const override;
    // The text of ZUZI_RMB_OVAL.
    std::wstring GetContextualMenuKey() const override;
    // The ellipse inscribed in the background area, filled unless the
    // content is transparent, then framed.
    void XDrawSelf(GXDrawingContext* context) override;

    // --- Options ---
    // Shape kind 0, every apply flag set, a 3-point black edge and a
    // transparent white content.
    static SOvalAndRectOptions GetDefaultOptions();
    SOvalAndRectOptions GetOptions() const;
    // Takes the values whose apply flags are set, then broadcasts 560.
    void SetOptions(const SOvalAndRectOptions& options);

    int GetEdgeThickness() const { return mEdgeThickness; }
    GXColor GetEdgeColor() const { return mEdgeColor; }
    GXColor GetContentColor() const { return mContentColor; }
    bool IsContentTransparent() const { return mContentTransparent; }

    // The thickest edge the options dialog offers, points.
    static constexpr int kMaxEdgeThickness = 6;

private:
    std::int32_t mEdgeThickness = 3;
    GXColor mEdgeColor{0, 0, 0, 0xFFFF, 0};
    GXColor mContentColor{0, 0, 0, 0xFFFF, 0};
    bool mContentTransparent = true;
};
