// Histogram and FFT graphs as the page window paints them: bars in the
// colour of the analysed column inside the plot area.
#include "BinGraphFixture.h"

#include "CWinXPage.h"
#include "GDocument.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

namespace
{
// Paint has to run before Count. The image starts out null, with no rows to scan, so Count would
// give 0 and the check for an absent colour would pass without a picture.
class BinGraphPictures : public BinGraphFixture
{
protected:
    void Paint()
    {
        mImage = QImage(1000, 750, QImage::Format_RGB32);
        mImage.fill(Qt::white);
        ASSERT_NE(nullptr, Page().OSGetWindow());
        {
            // The inner block destroys the painter, which ends the painting, before the image is
            // saved and its pixels are read.
            QPainter painter(&mImage);
            Page().OSGetWindow()->OnDraw(&painter, QRect(0, 0, 1000, 750));
        }
        // Kept for a look at what the page shows.
        mImage.save(QString::fromStdString(std::string(::testing::TempDir()) + "bin-graphs.png"));
    }
    // Pixels of the colour inside the graph's bounds.
    int Count(const GUIObject* object, const GXColor& color)
    {
        const GRealRect bounds = object->GetXBounds();
        const GIntPoint from = Page().GetDrawingContext().LogicalToDevice(GRealPoint(bounds.left, bounds.top));
        const GIntPoint to = Page().GetDrawingContext().LogicalToDevice(GRealPoint(bounds.right, bounds.bottom));
        const PlatformRGB rgb = color.ToPlatformRGB();
        // RGB32 pixels read back with their alpha byte set, so both sides are cut to the 24 colour
        // bits. Only exact matches count; blended edge pixels do not.
        const QRgb want = qRgb(rgb.red, rgb.green, rgb.blue) & 0xFFFFFFu;
        int n = 0;
        // Clamped to the image, since QImage::pixel has no valid result outside it.
        for (int y = std::max(from.y, 0); y < std::min(to.y, mImage.height()); ++y)
            for (int x = std::max(from.x, 0); x < std::min(to.x, mImage.width()); ++x)
                n += (mImage.pixel(x, y) & 0xFFFFFFu) == want;
        return n;
    }
    template <typename Kind> Kind* Make(int type, const GRealRect& bounds)
    {
        auto* object = dynamic_cast<Kind*>(GDocument::CreateGUIObjectOfType(type, &Page()));
        EXPECT_NE(nullptr, object);
        EXPECT_TRUE(Page().InsertObject(object, 0, false));
        object->SetXBounds(bounds);
        return object;
    }

    QImage mImage;
};

TEST_F(BinGraphPictures, HistogramAndFFTDrawTheirBarsInTheColumnsColour)
{
    GDataSet* run = Run(L"Run");
    std::vector<double> times;
    std::vector<double> heights;
    std::vector<double> signal;
    // 128 samples 0.05 s apart make 20 samples a second, so the sines of 2 and 5 Hz lie below the
    // 10 Hz a spectrum of them can reach.
    for (int i = 0; i < 128; ++i)
    {
        times.push_back(i * 0.05);
        heights.push_back(1.5 + std::sin(i * 0.37) + 0.5 * std::sin(i * 1.3));
        signal.push_back(std::sin(2 * M_PI * 2.0 * i * 0.05) + 0.4 * std::sin(2 * M_PI * 5.0 * i * 0.05));
    }
    Column(run, L"Time", times, L"s");
    GColumn* height = Column(run, L"Height", heights, L"m");
    GColumn* wave = Column(run, L"Signal", signal, L"V");
    height->SetColor(GXColor::GetStandardColor(3));
    wave->SetColor(GXColor::GetStandardColor(4));

    auto* histogram = Make<GUIGraphHistogram>(71, GRealRect(0.2, 0.2, 4.9, 4.0));
    histogram->Message(258, nullptr);
    GMessenger::DeliverAllPendingMessages();
    // An inserted histogram starts with the run's last column, here Signal. Height replaces it, so
    // that the wave's colour can be absent here while the FFT shows it.
    Ids dropped{height->GetID()};
    histogram->SetSourceInputs(dropped);
    histogram->SetBinParameters(0.25, 0.0);
    histogram->DoAutoscale(6, nullptr);

    // The histogram ends at 4.9 and this graph starts at 5.1, so neither count picks up the
    // other's bars.
    auto* fft = Make<GUIGraphFFT>(72, GRealRect(5.1, 0.2, 9.5, 4.0));
    fft->Message(258, nullptr);
    GMessenger::DeliverAllPendingMessages();
    fft->DoAutoscale(6, nullptr);
    ASSERT_EQ(2u, fft->GetSourceInputIDs().size());

    // The axes' ticks follow the new ranges at the next layout.
    for (GUIGraph2D* graph : {static_cast<GUIGraph2D*>(histogram), static_cast<GUIGraph2D*>(fft)})
        graph->ResizeElementAreas(&Page().GetDrawingContext());
    Paint();
    EXPECT_GT(Count(histogram, height->GetColor()), 200) << "the histogram's bars";
    EXPECT_GT(Count(fft, wave->GetColor()), 100) << "the spectrum's bars";
    EXPECT_EQ(0, Count(histogram, wave->GetColor()));
}
} // namespace
