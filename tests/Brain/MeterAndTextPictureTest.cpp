// Digital meters and text boxes as the page window paints them: the meter's
// name and value in the column's colour, its alarm fill, and a text box that
// shrinks an overfull text to stay inside its frame.
#include "PageFixture.h"

#include "CWinXPage.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GUIDigitalMeter.h"
#include "GUITextEdit.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
class Pictures : public PageFixture
{
protected:
    void Paint()
    {
        mImage = QImage(800, 600, QImage::Format_RGB32);
        mImage.fill(Qt::white);
        ASSERT_NE(nullptr, mPage->OSGetWindow());
        {
            QPainter painter(&mImage);
            mPage->OSGetWindow()->OnDraw(&painter, QRect(0, 0, 800, 600));
        }
        // Kept for a look at what the page shows.
        mImage.save(QString::fromStdString(std::string(::testing::TempDir()) + "meter-and-text.png"));
    }
    template <typename Kind> Kind* Add(int type, const GRealRect& bounds)
    {
        auto* object = dynamic_cast<Kind*>(GDocument::CreateGUIObjectOfType(type, mPage));
        EXPECT_NE(nullptr, object);
        EXPECT_TRUE(mPage->InsertObject(object, 0, false));
        object->SetXBounds(bounds);
        return object;
    }
    // How many pixels of the page rectangle (page units, through the page's
    // own transformation) pass the test.
    int Count(const GRealRect& rect, const std::function<bool(QRgb)>& test) const
    {
        const GIntPoint from = mPage->GetDrawingContext().LogicalToDevice(GRealPoint(rect.left, rect.top));
        const GIntPoint to = mPage->GetDrawingContext().LogicalToDevice(GRealPoint(rect.right, rect.bottom));
        int n = 0;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                n += test(mImage.pixel(x, y) & 0xFFFFFFu);
        return n;
    }
    static std::function<bool(QRgb)> Is(const GXColor& color)
    {
        const PlatformRGB rgb = color.ToPlatformRGB();
        return [want = qRgb(rgb.red, rgb.green, rgb.blue) & 0xFFFFFFu](QRgb pixel) { return pixel == want; };
    }
    static bool Any(QRgb) { return true; }
    // Darker than mid-grey: the glyphs of black text, smoothed edges included.
    static bool Dark(QRgb pixel) { return qGray(pixel) < 128; }
    static GRealRect Inset(const GRealRect& r, double by)
    {
        return GRealRect(r.left + by, r.top + by, r.right - by, r.bottom - by);
    }

    QImage mImage;
};

TEST_F(Pictures, AMeterShowsItsColumnInTheColumnColourAndFillsRedInAlarm)
{
    GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run 1");
    set->CreateColumn(L"Time");
    GColumn* force = set->CreateColumn(L"Force");
    force->SetUnits(L"N");
    force->AppendValue(12.345);
    force->SetLatestValue(12.345);
    force->SetColor(GXColor::GetStandardColor(17));
    const GRealRect plainRect(0.5, 0.5, 3.0, 1.5);
    const GRealRect alarmRect(0.5, 2.0, 3.0, 3.0);
    const GRealRect emptyRect(3.5, 2.0, 6.0, 3.0);
    Add<GUIDigitalMeter>(76, plainRect)->SetColumn(force->GetID());
    auto* alarm = Add<GUIDigitalMeter>(76, alarmRect);
    alarm->SetColumn(force->GetID());
    SGUIDigitalMeterDlgOptions options;
    options.alarmEnabledGiven = options.alarmValueGiven = true;
    options.alarmEnabled = true;
    options.alarmValue = 10.0;
    alarm->SetOptions(options);
    double value = 12.5;
    alarm->Message(249, &value);
    ASSERT_TRUE(alarm->IsAlarmActive());
    Add<GUIDigitalMeter>(76, emptyRect);
    Paint();

    const GXColor white = GXColor::GetStandardColor(41);
    const GXColor black = GXColor::GetStandardColor(46);
    const int area = Count(plainRect, Any);
    // The two lines fill a good part of the meter in the column's colour.
    EXPECT_GT(Count(Inset(plainRect, 0.1), Is(force->GetColor())), area / 20);
    EXPECT_GT(Count(GRealRect(plainRect.left, plainRect.top + 0.2, plainRect.left + 0.1, plainRect.bottom - 0.2),
                    Is(black)),
              0)
        << "framed in black";
    // In alarm: a red fill with the text in white, none in the column's colour.
    EXPECT_GT(Count(Inset(alarmRect, 0.1), Is(GXColor::GetStandardColor(2))), area / 2);
    EXPECT_GT(Count(Inset(alarmRect, 0.1), Is(white)), area / 20);
    EXPECT_EQ(0, Count(alarmRect, Is(force->GetColor())));
    // Without a column: the white background and the frame, no text.
    // (The background area lies inside the bounds, which keep room for the handles.)
    EXPECT_EQ(Count(Inset(emptyRect, 0.1), Any), Count(Inset(emptyRect, 0.1), Is(white)));
    EXPECT_GT(Count(GRealRect(emptyRect.left, emptyRect.top + 0.2, emptyRect.left + 0.1, emptyRect.bottom - 0.2),
                    Is(black)),
              0);
}

TEST_F(Pictures, AnOverfullTextBoxShrinksItsTextInsideItsFrameAndClipsItWithout)
{
    const GRealRect bounds(3.5, 3.0, 4.7, 3.6);
    auto* box = Add<GUITextEdit>(80, bounds);
    std::wstring text;
    for (int i = 0; i < 10; ++i)
        text += L"make all text visible ";
    box->SetText(text);
    // The strip between the text area and the frame at the bottom.
    const GRealRect bottom(bounds.left + 0.1, bounds.bottom - 0.06, bounds.right - 0.1, bounds.bottom);
    const GRealRect below(bounds.left, bounds.bottom + 0.02, bounds.right, bounds.bottom + 0.3);

    Paint();
    EXPECT_GT(Count(bounds, Dark), 100) << "the text is drawn";
    EXPECT_EQ(0, Count(bottom, Dark)) << "and fits";
    EXPECT_EQ(0, Count(below, Dark));

    SGUITextDlgOptions options = box->GetSGUITextDlgOptions();
    options.makeAllTextVisible = false;
    box->SetSGUITextDlgOptions(options);
    Paint();
    EXPECT_GT(Count(bottom, Dark), 0) << "the full-size text runs to the frame";
    EXPECT_EQ(0, Count(below, Dark)) << "clipped at the frame";
}
} // namespace
