// The colour swatch with its paired list, the coloured-text button and the
// print preview's page thumbnail.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CColoredTextButton.h"
#include "CPrintPreviewButton.h"
#include "DialogDoubles.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIRect.h"
#include "GXDrawingContext.h"
#include "CPainterDC.h"
#include "GXColor.h"
#include "RecordingDC.h"
#include "WUtils.h"
#include "WinXPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Renders the widget at its present size over a magenta ground, so a pixel that stays magenta is
// one nobody painted. Callers resize first, since the image takes its size from the widget. With
// DUNMAR_SHOT_DIR set the picture is also saved there; a repeated name, such as "swatch" in a
// loop, overwrites the earlier picture.
QImage Render(QWidget& widget, const std::string& name)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // DrawChildren given alone leaves out DrawWindowBackground. With that flag the widget's own
    // background would cover the magenta and hide what was left unpainted.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    return image;
}

// qRgb gives an opaque value, which is also what pixel() returns for a Format_RGB32 image, so the
// two can be compared directly.
QRgb Standard(int index)
{
    const PlatformRGB c = WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(index));
    return qRgb(c.red, c.green, c.blue);
}

PlatformRGB StandardRGB(int index)
{
    return WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(index));
}

// Every pixel of the image has the colour.
bool All(const QImage& image, QRgb color)
{
    // An image without pixels passes, so the result means something only for a widget that has
    // been given a size.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != color)
                return false;
    return true;
}

class OwnerDrawnButtons : public BrainFixture
{
protected:
    // The result is dropped: the call is there so that Brain() has run before a test body
    // constructs its first button.
    OwnerDrawnButtons() { Brain(); }
};
} // namespace

TEST_F(OwnerDrawnButtons, TheSwatchIsLightGreyUntilSetAndWhileSwitchedOff)
{
    CColorButton button;
    button.resize(30, 14);
    EXPECT_TRUE(All(Render(button, "swatch-new"), Standard(42)));
    EXPECT_EQ(GXColor::GetStandardColor(42), button.GetColor());

    button.SetColor(GXColor::GetStandardColor(2));
    EXPECT_TRUE(All(Render(button, "swatch-red"), Standard(2)));
    EXPECT_EQ(GXColor::GetStandardColor(2), button.GetColor());

    // EnableWindow takes three states, not a bool: 0 switches off swatch and window, 1 switches
    // both on, and 2 greys the swatch while the window still takes input.
    const struct
    {
        int enable;
        bool swatch;
        bool window;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}, {1, true, true}};
    for (const auto& c : cases)
    {
        button.EnableWindow(c.enable);
        EXPECT_EQ(c.swatch, button.IsSwatchEnabled()) << c.enable;
        EXPECT_EQ(c.window, button.isEnabled()) << c.enable;
        // Colour 2 is set once, before the loop. The rows with 1 must bring it back after a grey
        // state, so switching off may change only what is painted, not the colour held.
        EXPECT_TRUE(All(Render(button, "swatch"), Standard(c.swatch ? 2 : 42))) << c.enable;
    }
    // Switched off by other means the swatch keeps its colour.
    button.setEnabled(false);
    EXPECT_TRUE(All(Render(button, "swatch-disabled-window"), Standard(2)));
}

TEST_F(OwnerDrawnButtons, PairingFillsTheListInItsLayout)
{
    CColorButton button;
    CColorComboBox full;
    full.addItem(QStringLiteral("old"));
    // Set before the pairing, because AttachComboBox fills the list by the flags it finds at that
    // moment.
    full.mTransparentEntry = true;
    button.AttachComboBox(&full);
    EXPECT_EQ(&full, button.GetComboBox());
    // One transparent entry, one custom entry and the 47 standard colours 0 to 46 make 49. The
    // "old" item has to be cleared, or there would be 50.
    ASSERT_EQ(49, full.count());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TRANSPARENT"), full.itemText(0).toStdWString());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CUSTOM"), full.itemText(1).toStdWString());
    EXPECT_EQ(GXColor::GetStandardColorName(0), full.itemText(2).toStdWString());
    EXPECT_EQ(GXColor::GetStandardColorName(46), full.itemText(48).toStdWString());

    CColorComboBox plain;
    button.AttachComboBox(&plain);
    ASSERT_EQ(48, plain.count());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CUSTOM"), plain.itemText(0).toStdWString());

    CColorComboBox greys;
    greys.mShortList = true;
    button.AttachComboBox(&greys);
    ASSERT_EQ(6, greys.count());
    // The standard colour index behind each row of the short list. Row 0 carries the name given
    // for index -1; it is the row a colour outside the list selects.
    const int layout[] = {-1, 46, 44, 42, 43, 41};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GXColor::GetStandardColorName(layout[i]), greys.itemText(i).toStdWString()) << i;
}

TEST_F(OwnerDrawnButtons, SettingAColourSelectsItsEntryOrTheCustomOne)
{
    const PlatformRGB odd{1, 2, 3};
    // In the full list standard colour n sits at n + 2 with the transparent entry and at n + 1
    // without it: 17 gives 19, 46 gives 47. The short list goes by its own layout, so 42 gives 3,
    // while 2 is not in it and falls to entry 0.
    const struct
    {
        bool transparent;
        bool shortList;
        PlatformRGB color;
        int entry;
    } cases[] = {
        {true, false, odd, 1},
        {false, false, odd, 0},
        {true, false, StandardRGB(0), 2},
        {false, false, StandardRGB(0), 1},
        {true, false, StandardRGB(17), 19},
        {false, false, StandardRGB(46), 47},
        {false, true, StandardRGB(46), 1},
        {false, true, StandardRGB(42), 3},
        {false, true, StandardRGB(41), 5},
        {false, true, StandardRGB(2), 0},
    };
    for (const auto& c : cases)
    {
        CColorButton button;
        CColorComboBox list;
        list.mTransparentEntry = c.transparent;
        list.mShortList = c.shortList;
        button.AttachComboBox(&list);
        int notices = 0;
        QObject::connect(&list, &QComboBox::currentIndexChanged, [&notices] { ++notices; });
        // Clearing the selection makes sure the entry checked below was chosen by SetColorAndSync,
        // even where it is 0. The clearing may itself raise a notice, so the count is reset after
        // it.
        list.setCurrentIndex(-1);
        notices = 0;
        button.SetColorAndSync(c.color, true);
        EXPECT_EQ(c.entry, list.currentIndex()) << c.entry;
        // The index has moved from -1 to the entry, yet currentIndexChanged must not be heard: a
        // listener could not tell the sync from a choice made by the user.
        EXPECT_EQ(0, notices);
        EXPECT_EQ(c.color, button.GetDeviceColor());
        // Without syncing the list stays.
        button.SetColorAndSync(StandardRGB(44), false);
        // Colour 44 has an entry in each layout (46, 45 or 2), and none of these is the row's
        // expected entry, so an unwanted sync would show.
        EXPECT_EQ(c.entry, list.currentIndex());
        EXPECT_EQ(StandardRGB(44), button.GetDeviceColor());
    }
}

TEST_F(OwnerDrawnButtons, ChoosingFromThePairedListSetsTheSwatchAskingForACustomColour)
{
    CColorButton button;
    CColorComboBox list;
    list.mTransparentEntry = true;
    button.AttachComboBox(&list);
    button.SetColor(GXColor::GetStandardColor(25));

    // Transparent leaves the swatch.
    list.setCurrentIndex(0);
    // Changing the index in code does not stand in for the handler here; the test calls it by hand
    // after each choice.
    button.OnComboSelChange();
    EXPECT_EQ(GXColor::GetStandardColor(25), button.GetColor());
    // A colour becomes the swatch's; the list stays as chosen.
    list.setCurrentIndex(4);
    button.OnComboSelChange();
    // Entry 4 less the transparent and custom entries is standard colour 2.
    EXPECT_EQ(GXColor::GetStandardColor(2), button.GetColor());
    EXPECT_EQ(4, list.currentIndex());

    // The custom entry asks, starting from the present colour.
    GXColor offered;
    ScopedDialogDouble chooser(&GDialogs::OSChooseColor,
                               [&offered](GXColor* color)
                               {
                                   // The pointer works both ways: it arrives holding the colour to
                                   // start from and leaves holding the choice. The copy must be
                                   // taken before the next line overwrites it.
                                   offered = *color;
                                   *color = WUtils::COLORREFToGXColor(PlatformRGB{10, 20, 30});
                                   return true;
                               });
    list.setCurrentIndex(1);
    button.OnComboSelChange();
    EXPECT_EQ(1, chooser.Calls());
    EXPECT_EQ(GXColor::GetStandardColor(2), offered);
    EXPECT_EQ((PlatformRGB{10, 20, 30}), button.GetDeviceColor());
    EXPECT_EQ(1, list.currentIndex());
    // A chosen standard colour selects its entry.
    {
        // The block ends this double before the cancelling one is set up; the outer chooser stays
        // alive around both.
        ScopedDialogDouble standard(&GDialogs::OSChooseColor,
                                    [](GXColor* color)
                                    {
                                        *color = GXColor::GetStandardColor(8);
                                        return true;
                                    });
        EXPECT_TRUE(button.ChooseCustomColor());
        EXPECT_EQ(10, list.currentIndex());
    }
    // Cancel changes nothing.
    ScopedDialogDouble cancel(&GDialogs::OSChooseColor,
                              [](GXColor* color)
                              {
                                  *color = GXColor::GetStandardColor(0);
                                  // The double has already written colour 0, so this shows that
                                  // the return value decides: on false the written colour is
                                  // thrown away and both swatch and list keep colour 8, entry 10.
                                  return false;
                              });
    EXPECT_FALSE(button.ChooseCustomColor());
    EXPECT_EQ(GXColor::GetStandardColor(8), button.GetColor());
    EXPECT_EQ(10, list.currentIndex());
}

TEST_F(OwnerDrawnButtons, AColouredTextButtonPaintsOnlyItsText)
{
    CColoredTextButton button;
    button.resize(120, 30);
    EXPECT_TRUE(All(Render(button, "coloured-text-empty"), qRgb(255, 0, 255)));

    button.mText = L"Velocity";
    button.mTextColor = PlatformRGB{0, 0, 200};
    const QImage image = Render(button, "coloured-text");
    // Grows to the box around the text's pixels. Magenta is as blue as the text, so the test for
    // low red is what keeps the ground out.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qBlue(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 100)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // At the top left, on the ground that was there.
    EXPECT_LT(ink.left(), 4);
    EXPECT_LT(ink.top(), 6);
    EXPECT_LT(ink.bottom(), 20);
    EXPECT_EQ(qRgb(255, 0, 255), image.pixel(119, 29));
}

namespace
{
// Stands in for the page drawing while it lives and records the arguments of each Draw call, one
// element per call in every vector. It paints nothing, so whatever a rendered thumbnail shows
// comes from the button itself.
class ThumbnailDrawer : public WinXPage
{
public:
    // The vectors are declared before mPrevious and so are constructed before Install makes this
    // object reachable.
    ThumbnailDrawer() : mPrevious(Install(this)) {}
    ~ThumbnailDrawer() override { Install(mPrevious); }
    std::vector<GRealRect> mPages;
    std::vector<GIntRect> mDevices;
    std::vector<std::wstring> mFooters;
    std::vector<bool> mInPage;
    std::vector<std::size_t> mObjects;

protected:
    void Draw(QPainter*, const GRealRect& pageRect, const GIntRect& deviceRect,
              const std::vector<GUIObject*>& objects, GXDrawingContext*, int, const std::wstring& footer,
              bool footerInPageRect) override
    {
        mPages.push_back(pageRect);
        mDevices.push_back(deviceRect);
        mFooters.push_back(footer);
        mInPage.push_back(footerInPageRect);
        mObjects.push_back(objects.size());
    }

private:
    WinXPage* mPrevious;
};
} // namespace

TEST_F(OwnerDrawnButtons, TheThumbnailDrawsItsPageWithTheFooterInsideAFrame)
{
    GDocument* document = Brain().GetDocument();
    if (document->GetPageCount() == 0)
    {
        auto* page = new GPage(document);
        ASSERT_TRUE(document->InsertObject(page, 0, false));
    }
    GPage* page = document->GetPagePtr(0);
    ASSERT_NE(nullptr, page);
    // The page is 4:3 and the button below 5:4, yet the device rectangle expected is the whole
    // button: fitting the page into it is not the button's work.
    page->SetXBounds(GRealRect(0, 0, 10, 7.5));
    CPrintPreviewButton button;
    button.resize(100, 80);
    {
        ThumbnailDrawer drawer;
        const QImage image = Render(button, "thumbnail-frame");
        ASSERT_EQ(1u, drawer.mPages.size());
        EXPECT_EQ(page->GetXBounds(), drawer.mPages[0]);
        EXPECT_EQ(GIntRect(0, 0, 100, 80), drawer.mDevices[0]);
        EXPECT_EQ(Brain().GetFooterString(page), drawer.mFooters[0]);
        EXPECT_TRUE(drawer.mInPage[0]);
        EXPECT_EQ(page->GetGUIObjectPtrVector().size(), drawer.mObjects[0]);
        EXPECT_EQ(qRgb(0, 0, 0), image.pixel(0, 0));
        EXPECT_EQ(qRgb(0, 0, 0), image.pixel(99, 79));
        // White at the centre is the button's own ground, as the recording drawer left the page
        // blank.
        EXPECT_EQ(qRgb(255, 255, 255), image.pixel(50, 40));
    }
    // As a person sees it, with the real drawing of a page with a shape.
    auto* shape = new GUIRect(page);
    ASSERT_TRUE(page->InsertObject(shape, 0, false));
    shape->SetXBounds(GRealRect(1, 1, 6, 5));
    {
        // Placed as the screen would place it before any thumbnail.
        QImage screen(720, 540, QImage::Format_RGB32);
        QPainter painter(&screen);
        CPainterDC dc(&painter);
        GXDrawingContext context(true);
        context.mDeviceContext = &dc;
        // 720 by 540 for a page of 10 by 7.5 is 72 pixels a unit, which puts the shape at 72 to
        // 432 across. The thumbnail below has 20 a unit, so areas kept from this pass would lie
        // partly outside its 200 pixels.
        context.SetTransformation(page->GetXBounds(), GRealRect(0, 0, 720, 540));
        shape->ResizeElementAreas(&context);
    }
    button.resize(200, 160);
    const QImage thumbnail = Render(button, "thumbnail");
    int ink = 0;
    // Starting two pixels in keeps the black frame out of the count, which must come from the
    // shape alone.
    for (int y = 2; y < 158; ++y)
        for (int x = 2; x < 198; ++x)
            ink += qGray(thumbnail.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50);

    // No page stands behind this index, and DrawItem has to report that by its assertion. It is
    // called directly with a recording context, so no widget rendering is involved.
    button.mPageIndex = 7;
    RecordingDC dc;
    PlatformDrawItem item;
    item.dc = &dc;
    EXPECT_ASSERTION(button.DrawItem(item), "CPrintPreviewButton::DrawItem");
}
