#include "WinXPage.h"

#include "CPainterDC.h"
#include "GUIObject.h"
#include "GXDrawingContext.h"

#include <QFont>
#include <QPainter>

namespace
{
WinXPage* sInstalled = nullptr;
} // namespace

void WinXPage::DrawPageToDC(QPainter* painter, const GRealRect& source, const GIntRect& destination,
                            const std::vector<GUIObject*>& objects, GXDrawingContext* context, int resolution,
                            const std::wstring& footer, bool withBackgrounds)
{
    Get().Draw(painter, source, destination, objects, context, resolution, footer, withBackgrounds);
}

WinXPage& WinXPage::Get()
{
    static WinXPage real;
    return sInstalled ? *sInstalled : real;
}

WinXPage* WinXPage::Install(WinXPage* drawer)
{
    WinXPage* previous = sInstalled;
    sInstalled = drawer;
    return previous;
}

// Each object draws straight onto the device, in its own coordinates moved
// to its place (no cached bitmaps): its content and its overlay. The areas
// stay as the screen placed them: placing them anew would also move
// attached objects while a page is only printed or copied.
void WinXPage::Draw(QPainter* painter, const GRealRect& source, const GIntRect& destination,
                    const std::vector<GUIObject*>& objects, GXDrawingContext* context, int resolution,
                    const std::wstring& footer, bool withBackgrounds)
{
    // A window without client area (minimised, or collapsed in a splitter)
    // or an empty page has nothing to show.
    if (!painter || !context || source.IsEmpty() || destination.IsEmpty())
        return;
    CPainterDC dc(painter);
    GXDrawingContext device(withBackgrounds);
    device.SetTransformation(
        source, GRealRect(destination.left, destination.top, destination.right, destination.bottom));
    device.mResolution = resolution;
    device.mDeviceContext = &dc;
    for (GUIObject* object : objects)
    {
        if (!object)
            continue;
        const GRealRect bounds = object->GetXBounds();
        device.mOriginOffset = GRealPoint(bounds.left, bounds.top);
        object->XDrawSelf(&device);
        object->XDrawAfterCachedBitmap(&device);
    }
    device.mOriginOffset = GRealPoint();
    if (!footer.empty())
    {
        painter->save();
        QFont font = painter->font();
        font.setPointSizeF(9.0);
        painter->setFont(font);
        const QRect area(destination.left, destination.top, destination.Width(), destination.Height());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignBottom, QString::fromStdWString(footer));
        painter->restore();
    }
}
