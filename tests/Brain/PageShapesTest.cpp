// Ovals and rectangles (their defaults, options, elements and drawing) and
// the placeholder for page objects this edition cannot show.
#include "PageFixture.h"

#include "CPainterDC.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUIDummy.h"
#include "GUIOval.h"
#include "GUIRect.h"
#include "GXDrawingContext.h"
#include "ScopedCommaUser.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
// The fixture for shapes on one page. Tests build objects with Make or ReadShape and then check
// their getters, their written element or their drawn pixels.
class PageShapes : public PageFixture
{
protected:
    // The page gets fixed bounds before any shape is made, so nothing here depends on the bounds a
    // page would otherwise have.
    PageShapes() { Page().ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5)); }

    // The object is built with the page as its parent and then inserted, because construction
    // alone does not put it among the page's children. No test deletes the pointer it gets back,
    // and none uses it after DeleteAllChildren.
    template <typename Kind> Kind* Make()
    {
        auto* object = new Kind(&Page());
        EXPECT_TRUE(Page().InsertObject(object, 0, false));
        return object;
    }
    // The object's own element as a save writes it.
    static std::wstring WrittenObject(GUIObject& object)
    {
        std::wostringstream stream;
        // The classic locale keeps a decimal point and no digit grouping, so the exact text
        // searches in the tests hold on any machine.
        stream.imbue(std::locale::classic());
        // The nesting depth is static and shared by all writes. It is set back to 0 so that a
        // depth left by an earlier write cannot affect this text.
        GFileIO::sNestingDepth = 0;
        object.WriteToXDUDStream(stream);
        return stream.str();
    }
    // A page holding one shape element with the inner elements, read back.
    GUIObject* ReadShape(const std::wstring& element, const std::wstring& inner)
    {
        Page().DeleteAllChildren();
        GPage* read = ReadPage(L"<Page>\n<" + element + L">\n<Bounds>1 1 3 2</Bounds>\n" + inner + L"</" +
                               element + L">\n</Page>\n");
        EXPECT_EQ(1, read->GetChildCount());
        // The count is tested again because EXPECT_EQ reports a mismatch without leaving the
        // function. The result is null for a wrong count or for a child that is no GUIObject, and
        // the caller has to check it.
        return read->GetChildCount() == 1 ? dynamic_cast<GUIObject*>(read->GetChildPtrFromIndex(0)) : nullptr;
    }
    // Only the three channels are compared. A color that reads back with the same channels but
    // another standardIndex still counts as the same.
    static bool SameColor(const GXColor& a, const GXColor& b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

TEST_F(PageShapes, ANewOvalHasAThinBlackEdgeNoFillAndWritesItselfTransparent)
{
    auto* oval = Make<GUIOval>();
    // The numbers are left, top, right and bottom, so a new oval is 2 wide and 1 high.
    EXPECT_EQ(GRealRect(1.0, 1.0, 3.0, 2.0), oval->GetXBounds());
    EXPECT_EQ(3, oval->GetEdgeThickness());
    EXPECT_EQ(46, oval->GetEdgeColor().standardIndex);
    // The index alone would not show that the channels were filled in, so they are compared with
    // those of the standard color as well.
    EXPECT_TRUE(SameColor(GXColor::GetStandardColor(46), oval->GetEdgeColor()));
    EXPECT_EQ(41, oval->GetContentColor().standardIndex);
    EXPECT_TRUE(oval->IsContentTransparent());
    const std::wstring text = WrittenObject(*oval);
    EXPECT_NE(std::wstring::npos, text.find(L"<ContentTransparent>1 </ContentTransparent>")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"<BackgroundTransparent>1</BackgroundTransparent>")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"<EdgeThickness>3 </EdgeThickness>")) << text;

    auto* rect = Make<GUIRect>();
    const std::wstring rectText = WrittenObject(*rect);
    // The searches are exact to the space: a rectangle writes its value with a space on both
    // sides, an oval only with one after it.
    EXPECT_NE(std::wstring::npos, rectText.find(L"<EdgeThickness> 3 </EdgeThickness>")) << rectText;
    EXPECT_NE(std::wstring::npos, rectText.find(L"<ContentTransparent> 1 </ContentTransparent>")) << rectText;
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RMB_OVAL"), oval->GetContextualMenuKey());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RMB_RECTANGLE"), rect->GetContextualMenuKey());

    // Never smaller than a third of an inch.
    oval->SetSize(0.1, 2.0);
    // Each dimension is limited separately: the width of 0.1 is raised to 0.33 while the height of
    // 2.0 stays as asked.
    EXPECT_NEAR(0.33, oval->GetXBounds().Width(), 1e-12);
    EXPECT_NEAR(2.0, oval->GetXBounds().Height(), 1e-12);
}

TEST_F(PageShapes, OptionsApplyOnlyWhatTheirFlagsSayAndAlwaysAnnounceTheChange)
{
    auto* rect = Make<GUIRect>();
    auto* listener = Add<GUIRect>(GRealRect(5, 5, 6, 6));
    // Targets are registered by ID. The listener keeps what it receives in mMessages, which the
    // counts of message 560 below rely on.
    rect->AddBroadcastTarget(listener->GetID());

    SOvalAndRectOptions options = rect->GetOptions();
    EXPECT_EQ(1, options.shapeKind);
    // Two flags are cleared while the values they guard are changed. If the flags were ignored,
    // the thickness would become 6 instead of staying 3 and the content would turn opaque.
    options.applyThickness = false;
    options.applyContent = false;
    options.thickness = 6;
    options.contentTransparent = false;
    options.edgeColor = GXColor::GetStandardColor(5);
    rect->SetOptions(options);
    EXPECT_EQ(5, rect->GetEdgeColor().standardIndex);
    EXPECT_EQ(3, rect->GetEdgeThickness());
    EXPECT_TRUE(rect->IsContentTransparent());
    EXPECT_EQ(41, rect->GetContentColor().standardIndex);
    EXPECT_EQ(1, std::count(listener->mMessages.begin(), listener->mMessages.end(), 560));

    // Nothing to apply still announces.
    options.applyEdgeColor = false;
    // All three apply flags are now off, yet the count of message 560 goes from 1 to 2.
    rect->SetOptions(options);
    EXPECT_EQ(2, std::count(listener->mMessages.begin(), listener->mMessages.end(), 560));
}

TEST_F(PageShapes, ANewOvalTakesTheSettingsOfTheNewestOtherOval)
{
    // This oval keeps the default thickness of 3, so copying from the wrong oval would show as 3
    // instead of 5 in the checks below.
    auto* older = Make<GUIOval>();
    auto* newest = Make<GUIOval>();
    SOvalAndRectOptions options = GUIOval::GetDefaultOptions();
    options.thickness = 5;
    options.edgeColor = GXColor::GetStandardColor(7);
    options.contentColor = GXColor::GetStandardColor(9);
    options.contentTransparent = false;
    newest->SetOptions(options);
    // A rectangle made after the newest oval must be passed over, since only an object of the same
    // type may serve as the source.
    Make<GUIRect>()->SetOptions(GUIRect::GetDefaultOptions());

    auto* made = Make<GUIOval>();
    // By now the new oval is on the page itself, so the search must skip it; otherwise it would
    // copy its own defaults.
    made->CopyFromMostRecentOfSameType();
    EXPECT_EQ(5, made->GetEdgeThickness());
    EXPECT_EQ(7, made->GetEdgeColor().standardIndex);
    EXPECT_EQ(9, made->GetContentColor().standardIndex);
    EXPECT_FALSE(made->IsContentTransparent());
    EXPECT_EQ(3, older->GetEdgeThickness());
}

TEST_F(PageShapes, ShapeElementsReadBackUnderACommaUserAndBadThicknessesStayInRange)
{
    // The setting lasts to the end of the test, so the round trip after the loop is also written
    // and read under it.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    struct Case
    {
        const wchar_t* element;
        const wchar_t* inner;
        int thickness;
        bool transparent;
    };
    // Thickness ends up between 0 and 6: text that is no number gives 0, -4 is raised to 0 and
    // 2000000000 is lowered to 6. A setting without a tag keeps its default, 3 or transparent. A
    // transparency of 2 reads as false.
    const Case cases[] = {
        {L"PageOval", L"<EdgeThickness>5 </EdgeThickness>\n<ContentTransparent>0 </ContentTransparent>\n", 5,
         false},
        {L"PageRectangle", L"<EdgeThickness> 5 </EdgeThickness>\n<ContentTransparent> 0 </ContentTransparent>\n",
         5, false},
        {L"PageRectangle", L"<EdgeThickness>thick</EdgeThickness>\n", 0, true},
        {L"PageOval", L"<EdgeThickness>-4</EdgeThickness>\n", 0, true},
        {L"PageRectangle", L"<EdgeThickness>2000000000</EdgeThickness>\n", 6, true},
        {L"PageOval", L"<ContentTransparent>2</ContentTransparent>\n", 3, false},
    };
    for (const Case& c : cases)
    {
        GUIObject* read = ReadShape(c.element, c.inner);
        ASSERT_NE(nullptr, read) << c.inner;
        // No case expects -1, so an element read back as some other class fails the comparison.
        int thickness = -1;
        bool transparent = false;
        if (auto* oval = dynamic_cast<GUIOval*>(read))
        {
            thickness = oval->GetEdgeThickness();
            transparent = oval->IsContentTransparent();
        }
        else if (auto* rect = dynamic_cast<GUIRect*>(read))
        {
            thickness = rect->GetEdgeThickness();
            transparent = rect->IsContentTransparent();
        }
        EXPECT_EQ(c.thickness, thickness) << c.element << L" " << c.inner;
        EXPECT_EQ(c.transparent, transparent) << c.element << L" " << c.inner;
    }

    // A whole shape written and read back.
    auto* rect = Make<GUIRect>();
    SOvalAndRectOptions options = GUIRect::GetDefaultOptions();
    options.thickness = 2;
    // The three channels differ, so a mix-up of their order in writing or reading would be
    // noticed.
    options.contentColor = GXColor(0x1100, 0x2200, 0x3300);
    options.contentTransparent = false;
    rect->SetOptions(options);
    // The text is taken before the children are deleted; rect must not be used after that.
    const std::wstring text = Written(Page());
    Page().DeleteAllChildren();
    GPage* read = ReadPage(text);
    ASSERT_EQ(1, read->GetChildCount());
    auto* back = dynamic_cast<GUIRect*>(read->GetChildPtrFromIndex(0));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(2, back->GetEdgeThickness());
    EXPECT_FALSE(back->IsContentTransparent());
    EXPECT_TRUE(SameColor(GXColor(0x1100, 0x2200, 0x3300), back->GetContentColor()));
}

// The shape drawn at 72 pixels per inch into a white image of its size.
QImage Drawn(GUIObject& shape)
{
    const GRealRect bounds = shape.GetXBounds();
    // Adding 0.5 before the cast rounds to the nearest pixel: a shape 2 by 1 inches gives an image
    // of 144 by 72.
    const int width = static_cast<int>(bounds.Width() * 72 + 0.5);
    const int height = static_cast<int>(bounds.Height() * 72 + 0.5);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    // The mapping starts at 0, 0 and not at the shape's own corner, so callers place the shape at
    // the origin first.
    context.SetTransformation(GRealRect(0, 0, bounds.Width(), bounds.Height()), GRealRect(0, 0, width, height));
    context.mDeviceContext = &device;
    // The areas are laid out for this context before the drawing. The oval and rectangle test asks
    // for the background area afterwards to find its pixels.
    shape.ResizeElementAreas(&context);
    shape.XDrawSelf(&context);
    // Painting ends before the image is handed back, so no active painter is left on it.
    painter.end();
    return image;
}

TEST_F(PageShapes, AnOvalIsInscribedAndEitherShapeIsFilledOnlyWhenNotTransparent)
{
    SOvalAndRectOptions filled = GUIOval::GetDefaultOptions();
    filled.contentColor = GXColor(0xFFFF, 0, 0);
    filled.contentTransparent = false;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0);
    for (bool transparent : {true, false})
    {
        filled.contentTransparent = transparent;
        auto* oval = Make<GUIOval>();
        oval->SetXBounds(GRealRect(0, 0, 2, 1));
        oval->SetOptions(filled);
        const QImage image = Drawn(*oval);
        // When the variable is set, its value is the start of the picture's path, to which the
        // ending is added. Without it nothing is saved and the checks are the same.
        if (std::getenv("DUNMAR_SHAPE_PNG"))
            image.save(QString::fromStdString(std::string(std::getenv("DUNMAR_SHAPE_PNG")) +
                                              (transparent ? "-oval-open.png" : "-oval-filled.png")));
        // The background area, in pixels, inside the selection band.
        const GRealRect b = oval->GetBackgroundAreaRect();
        const int left = static_cast<int>(b.left * 72 + 0.5);
        const int top = static_cast<int>(b.top * 72 + 0.5);
        const int right = static_cast<int>(b.right * 72);
        const int bottom = static_cast<int>(b.bottom * 72);
        const int w = image.width();
        const int h = image.height();
        // Two pixels in from the corner lies well outside an inscribed oval. In a box of 144 by
        // 72, (70/72)² + (34/36)² is about 1.84, and only points up to 1 are inside.
        EXPECT_EQ(white, image.pixel(left + 2, top + 2)) << "the corners stay clear";
        EXPECT_EQ(white, image.pixel(right - 2, bottom - 2));
        // Any color but white passes, so an edge pixel blended with the background counts too.
        EXPECT_NE(white, image.pixel(w / 2, top + 1)) << "the edge touches the top";
        EXPECT_NE(white, image.pixel(left + 1, h / 2)) << "and the left";
        EXPECT_EQ(white, image.pixel(w / 2, top - 2)) << "and stays inside";
        EXPECT_EQ(transparent ? white : red, image.pixel(w / 2, h / 2));

        auto* rect = Make<GUIRect>();
        rect->SetXBounds(GRealRect(0, 0, 2, 1));
        rect->SetOptions(filled);
        const QImage box = Drawn(*rect);
        if (std::getenv("DUNMAR_SHAPE_PNG"))
            box.save(QString::fromStdString(std::string(std::getenv("DUNMAR_SHAPE_PNG")) +
                                            (transparent ? "-rect-open.png" : "-rect-filled.png")));
        const GRealRect r = rect->GetBackgroundAreaRect();
        // One pixel in from the corner is already edge for a rectangle, where the oval leaves its
        // corners white.
        EXPECT_NE(white, box.pixel(static_cast<int>(r.left * 72 + 0.5) + 1, static_cast<int>(r.top * 72 + 0.5) + 1))
            << "the edge reaches the corner";
        EXPECT_EQ(transparent ? white : red, box.pixel(box.width() / 2, box.height() / 2));
    }
}

TEST_F(PageShapes, APlaceholderNamesTheKindAndIsNeverWritten)
{
    // 74 is the kind the placeholder stands for. Its own type is 95, so the two must not be
    // confused when children are looked up by type.
    auto* dummy = new GUIDummy(&Page(), 74);
    ASSERT_TRUE(Page().InsertObject(dummy, 0, false));
    EXPECT_EQ(95, dummy->GetType());
    const std::wstring notice = dummy->GetNotice();
    EXPECT_NE(std::wstring::npos, notice.find(GStdObject::GetStdTypeName(74))) << notice;
    EXPECT_EQ(std::wstring::npos, notice.find(GTextUtils::GetStringByKey(L"ZUZI_PAGE_OBJECT_NOT_SUPPORTED_SUB")));

    dummy->SetXBounds(GRealRect(0, 0, 3, 1));
    const QImage image = Drawn(*dummy);
    if (std::getenv("DUNMAR_SHAPE_PNG"))
        image.save(QString::fromStdString(std::string(std::getenv("DUNMAR_SHAPE_PNG")) + "-placeholder.png"));
    // Each comparison adds 0 or 1, which counts the pixels that are not white. The image has 216
    // by 72 pixels, and the low limit of 50 leaves room for differences between fonts.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(lit, 50) << "the notice is drawn";

    // Saved and read again, the page holds only the other object.
    Make<GUIRect>();
    const std::wstring text = Written(Page());
    // The placeholder writes an empty text, not an empty element, so a reader finds no trace of
    // it.
    EXPECT_EQ(WrittenObject(*dummy), L"");
    Page().DeleteAllChildren();
    GPage* read = ReadPage(text);
    EXPECT_EQ(1, read->GetChildCount());
    EXPECT_TRUE(read->GetChildListOfType(95).empty());
}
} // namespace
