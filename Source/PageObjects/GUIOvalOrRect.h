// What the oval and the rectangle share: an edge of a chosen thickness and
// colour around a content that is filled or transparent, their options,
// their document element and the page-object messages they answer.
#pragma once

#include "GFileIO.h"
#include "GUIObject.h"
#include "SOvalAndRectOptions.h"

class GUIOvalOrRect : public GUIObject
{
public:
    ~GUIOvalOrRect() override;

    // The shape's element around the common elements and the edge and
    // content elements; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces, 551 (data: the output stream) writes; the rest as any page
    // object.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the settings of the newest other shape of the same kind.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;

    // --- Page element ---
    // 0.33 by 0.33 in.
    void GetMinimumSize(double& width, double& height) const override;

    // --- Options ---
    SOvalAndRectOptions GetOptions() const;
    // Takes the values whose apply flags are set, then broadcasts 560.
    void SetOptions(const SOvalAndRectOptions& options);

    int GetEdgeThickness() const { return mEdgeThickness; }
    GXColor GetEdgeColor() const { return mEdgeColor; }
    GXColor GetContentColor() const { return mContentColor; }
    bool IsContentTransparent() const { return mContentTransparent; }

    // The thickest edge the options dialog offers, points.
    static constexpr int kMaxEdgeThickness = 6;

protected:
    // shapeKind: 0 the oval, 1 the rectangle.
    GUIOvalOrRect(int type, GStdObject* parent, int shapeKind, GFileIO::ETag elementTag);

    // Every apply flag set, a 3-point black edge and a transparent white
    // content.
    static SOvalAndRectOptions DefaultOptions(int shapeKind);

    // The edge thickness and content-transparent texts as the shape's
    // element writes them.
    virtual std::wstring ThicknessText() const = 0;
    virtual std::wstring ContentTransparentText() const = 0;

private:
    int mShapeKind;
    GFileIO::ETag mElementTag;
    std::int32_t mEdgeThickness = 3;
    GXColor mEdgeColor{0, 0, 0, 0xFFFF, 0};
    GXColor mContentColor{0, 0, 0, 0xFFFF, 0};
    bool mContentTransparent = true;
};
