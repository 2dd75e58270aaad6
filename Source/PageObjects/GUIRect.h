// The rectangle (page-object type 82): its bounds, with an edge of a chosen
// thickness and colour, filled or transparent.
#pragma once

#include "GUIObject.h"
#include "SOvalAndRectOptions.h"

class GUIRect : public GUIObject
{
public:
    // 2.0 by 1.0 in at the next object position, with the default options.
    explicit GUIRect(GStdObject* parent);
    ~GUIRect() override;

    const char* GetClassName() const override { return "GUIRect"; }

    // The PageRectangle element around the common elements and the edge and content
    // elements; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces, 551 (data: the output stream) writes; the rest as any page
    // object.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the settings of the newest other rectangle.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // Whether the content is transparent.
    bool IsBackgroundTransparent() const override;

    // --- Page element ---
    // 0.33 by 0.33 in.
    void GetMinimumSize(double& width, double& height) const override;
    // The text of ZUZI_RMB_RECTANGLE.
    std::wstring GetContextualMenuKey() const override;
    // The background area, filled unless the content is transparent, then
    // framed.
    void XDrawSelf(GXDrawingContext* context) override;

    // --- Options ---
    // Shape kind 1, every apply flag set, a 3-point black edge and a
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
