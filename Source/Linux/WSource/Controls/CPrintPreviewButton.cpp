/*
 * Draws one page of the document as a thumbnail that fills the button. A framed white sheet and
 * then the page go into an off-screen image, which is copied to the button's device context in one
 * step. The page is looked up by mPageIndex at every paint.
 */
#include "CPrintPreviewButton.h"

#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GUtils.h"
#include "WinXPage.h"

#include <QImage>
#include <QPainter>

CPrintPreviewButton::CPrintPreviewButton(QWidget* parent) : CButton(true, parent) {}

CPrintPreviewButton::~CPrintPreviewButton() = default;

void CPrintPreviewButton::DrawItem(const PlatformDrawItem& item)
{
    const int w = width();
    const int h = height();
    // An image without width or height would be null, and no painter can work on it.
    if (!item.dc || w <= 0 || h <= 0)
        return;
    QImage image(w, h, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is drawn from.
        QPainter painter(&image);
        CPainterDC memory(&painter);
        CDC::Pen black;
        black.width = 1;
        CDC::Brush white;
        white.color = PlatformRGB{255, 255, 255};
        white.empty = false;
        memory.SetPen(black);
        memory.SetBrush(white);
        memory.Rectangle(PlatformRect{0, 0, w, h});

        GApplicationBrain* brain = GetAppBrain();
        // A null brain leads to a null document and a null page, so brain is used below only when
        // it exists.
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        // The document answers its first page for an index it does not
        // have; the thumbnail takes that for the error it is.
        GPage* page = document && mPageIndex >= 0 && mPageIndex < document->GetPageCount()
                          ? document->GetPagePtr(static_cast<unsigned>(mPageIndex))
                          : nullptr;
        if (GUtils::Assert(page != nullptr, __FILE__, "CPrintPreviewButton::DrawItem", __LINE__,
                           L"the document has no page of the index"))
            WinXPage::DrawPageToDC(&painter, page->GetXBounds(), GIntRect(0, 0, w, h), page->GetGUIObjectPtrVector(),
                                   &page->GetDrawingContext(), static_cast<int>(GDrawing::sScreenPixelsPerInch),
                                   brain->GetFooterString(page), true);
    }
    // Reached without a page too; the button then shows the empty sheet.
    item.dc->DrawImage(PlatformRect{0, 0, w, h}, image);
}
