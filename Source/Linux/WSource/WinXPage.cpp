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

// The objects draw through the drawing context; what the context puts on a
// device comes with the drawing layer, so for now the objects are asked to
// draw and the footer is the only thing that reaches the device itself.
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
        if (object)
            object->XDraw(&device);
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
