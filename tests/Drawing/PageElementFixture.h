// PageElementFixture: a brain (the real top-level objects) whose current page
// is a 10 x 7.5 inch ElementPage drawn at 72 pixels per inch, with page
// objects (TestElement) that fill their content with a colour and count
// their drawing, and a render of the page into an image as the page window
// paints it. The display grays are blue and light blue while it lives, so
// that handles and highlights stand out.
#pragma once

#include "BrainFixture.h"
#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIObject.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXStPen.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

// A page that records the rectangles it is asked to repaint and the mouse
// events handed to it (passing them on only when told).
class ElementPage : public GPage
{
public:
    using GPage::GPage;
    void OS_XInvalidateRect(const GRealRect& rect) override
    {
        mInvalidated.push_back(rect);
        GPage::OS_XInvalidateRect(rect);
    }
    void XHandleMouseEvent(GXMouseEvent& event) override
    {
        mEvents.push_back(event);
        if (mPassOn)
            GPage::XHandleMouseEvent(event);
    }
    std::vector<GRealRect> mInvalidated;
    std::vector<GXMouseEvent> mEvents;
    bool mPassOn = false;
};

// A page object whose content is its rectangle filled with one colour.
class TestElement : public GUIObject
{
public:
    explicit TestElement(GStdObject* parent) : GUIObject(82, parent) { SetBroadcastCount(1); }

    void XDrawSelf(GXDrawingContext* context) override
    {
        ++mDrawSelfCount;
        if (mFilled)
        {
            GXStPen pen(context, mFill, 0.0, 1, mFill, 0);
            pen.OSRectangle(GRealRect(0.0, 0.0, mBounds.Width(), mBounds.Height()));
        }
        if (mContent)
            mContent(context);
    }
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override
    {
        ++mOverlayCount;
        GUIObject::XDrawAfterCachedBitmap(context);
    }
    void XDrawSubordinateData(GXDrawingContext* context) override
    {
        if (mSubordinateData)
            mSubordinateData(context);
    }
    bool IsResizable() const override { return mResizable; }
    GRealRect GetFixedMargins() const override { return mMargins; }

    GXColor mFill{0xFFFF, 0, 0};
    bool mFilled = true;
    int mDrawSelfCount = 0;
    int mOverlayCount = 0;
    bool mResizable = true;
    GRealRect mMargins;
    std::function<void(GXDrawingContext*)> mSubordinateData;
    // Drawn over the fill, in element-local units.
    std::function<void(GXDrawingContext*)> mContent;
};

// An object that lists the messages broadcast to it.
class BroadcastListener : public GStdObject
{
public:
    BroadcastListener() : GStdObject(200, nullptr) {}
    int Message(int message, void* data) override
    {
        if (message == 264 && data)
            mMoved.push_back(*static_cast<int*>(data));
        return GStdObject::Message(message, data);
    }
    std::vector<int> mMoved;
};

class PageElementFixture : public BrainFixture
{
protected:
    PageElementFixture()
        : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch), mSavedDark(gDarkDisplayGray),
          mSavedLight(gLightDisplayGray)
    {
        GDocument* document = Brain().GetDocument();
        // After the brain's start-up, which measures the screen.
        GDrawing::sScreenPixelsPerInch = 72.0;
        gDarkDisplayGray = GXColor(0, 0, 0xFFFF);
        gLightDisplayGray = GXColor(0x8080, 0x8080, 0xFFFF);
        mPage = new ElementPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mPage->GetDrawingContext().SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        GMessenger::ClearPendingMessages();
    }
    ~PageElementFixture() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
        gDarkDisplayGray = mSavedDark;
        gLightDisplayGray = mSavedLight;
    }

    // A page object at the front of the page, with its bitmaps, its content
    // clean and nothing recorded yet.
    TestElement* Add(const GRealRect& bounds)
    {
        auto* element = new TestElement(mPage);
        element->SetXBounds(bounds);
        EXPECT_TRUE(mPage->InsertObject(element, 0, false));
        element->OS_XInitializeOSUIObject(mPage);
        mPage->mInvalidated.clear();
        return element;
    }

    // The page and its objects in display order, as the page window paints
    // them, into a 720 x 540 image; update limits the repaint (page units).
    QImage Render(const GRealRect& update = GRealRect())
    {
        QImage image(720, 540, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(&painter);
        GXDrawingContext& context = mPage->GetDrawingContext();
        context.mDeviceContext = &dc;
        context.mUpdateRect = update;
        mPage->XDraw(&context);
        for (int i = 0; i < mPage->GetChildCount(); ++i)
            if (auto* object = dynamic_cast<GUIObject*>(mPage->GetChildPtrFromIndex(i)))
                object->XDraw(&context);
        context.mDeviceContext = nullptr;
        context.mUpdateRect = GRealRect();
        painter.end();
        return image;
    }

    // The colour as the image holds it.
    static QRgb Rgb(const GXColor& color)
    {
        const PlatformRGB rgb = color.ToPlatformRGB();
        return qRgb(rgb.red, rgb.green, rgb.blue);
    }
    static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

    ElementPage* mPage = nullptr;

private:
    double mSavedPixelsPerInch;
    GXColor mSavedDark;
    GXColor mSavedLight;
};
