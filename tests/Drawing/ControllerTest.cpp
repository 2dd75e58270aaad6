// Controller strips and their controls: mouse routing (a press reaches the
// first control hit, a drag moves only the slider), the slider's track and
// value, button pictures by state, and the top strip of movies and pictures
// (its layout, tooltips and what it draws in either mode). The page is
// drawn at 72 pixels per inch, so a pixel is 1/72 inch.
#include "AssertionTesting.h"
#include "PageElementFixture.h"
#include "RecordingDC.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIQuickTime.h"
#include "GXButtonControl.h"
#include "GXController.h"
#include "GXSliderControl.h"
#include "GXTextControl.h"
#include "GXTopController.h"

#include <filesystem>
#include <memory>
#include <sstream>

namespace
{
// Page geometry is in inches, so the tests state pixels and convert them: Px(36) is 0.5.
double Px(double pixels)
{
    return pixels / 72.0;
}

// A movie whose strip shows what the test sets.
class MovieDouble : public GUIQuickTime
{
public:
    explicit MovieDouble(GStdObject* parent) : GUIQuickTime(74, parent) {}
    double GetCurrentTime() const override { return mTime; }
    int GetCurrentFrameIndex() const override { return mFrame; }
    int GetFrameCount() const override { return mFrameCount; }
    std::wstring GetExamineText() const override { return mExamined; }
    std::wstring GetGelAnalysisStatusText() const override { return mStatus; }
    double GetMaxContentWidth() const override { return 1.0; }
    double GetMaxContentHeight() const override { return 1.0; }
    std::wstring GetMissingFileText() const override { return std::wstring(); }
    bool IsStillPicture() const override { return false; }
    bool ShowsPicture() const override { return true; }

    // The strip's area, element-local.
    void SetStrip(const GRealRect& rect)
    {
        GXElementArea area;
        area.rect = rect;
        SetElementArea(L"PictureTopControl", area);
    }

    double mTime = 0;
    int mFrame = 0;
    int mFrameCount = 0;
    std::wstring mExamined;
    std::wstring mStatus;
};

// A controller of the test's own controls that lists the control events.
class ListingController : public GXController
{
public:
    ListingController() : GXController(nullptr, Px(20), Px(300), 1) {}
    void Add(GXControl* control) { AddControl(control); }
    // Left empty, as is PositionControls, so the list holds just what Add puts in, in the order of
    // the calls. That order decides which control a press reaches and which tooltip belongs to it.
    void CreateControls() override {}
    void PositionControls() override {}
    void ControlEvent(GXControl* control, const GXMouseEvent& /*event*/) override
    {
        mEvents.push_back(control->GetControlID());
    }
    void GetBounds(GRealRect& bounds) override { bounds = GRealRect(0, 0, Px(300), Px(20)); }
    void UpdateControls() override { ++mUpdates; }
    // Tooltip texts stand one after another in the string table. This is the index of the first
    // control's text; the control at position 2 of the list uses this index plus 2.
    std::int32_t GetTooltipBaseIndex() override
    {
        return static_cast<std::int32_t>(GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_FRAME_COUNT_TOOLTIP"));
    }
    std::vector<std::int32_t> mEvents;
    int mUpdates = 0;
};

// The kind becomes the click count: 0 for a move or drag, 1 for a press, 2 for a double press.
// With kind 0, the button makes the difference between a drag and a mere move.
GXMouseEvent Mouse(double x, double y, int kind, bool down)
{
    GXMouseEvent event;
    event.position = GRealPoint(x, y);
    event.clickCount = kind;
    event.buttonDown = down;
    return event;
}

GXTextControl* Text(std::int32_t id, const GRealRect& bounds)
{
    auto* text = new GXTextControl(id);
    text->SetBounds(bounds);
    return text;
}

class Controllers : public PageElementFixture
{
protected:
    // Reads mBaseKey at each call, so a test can switch to another run of texts by changing the
    // key. The offset is the control's position in the list, not its ID.
    std::wstring Tooltip(unsigned offset)
    {
        return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(mBaseKey) + offset);
    }

    // The controller drawn into a white image of the page.
    QImage Drawn(GXController& controller)
    {
        // This is 10 by 7.5 inches at 72 pixels per inch, so pixel numbers in the image equal the
        // numbers given to Px.
        QImage image(720, 540, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(&painter);
        GXDrawingContext& context = mPage->GetDrawingContext();
        context.mDeviceContext = &dc;
        controller.XDraw(&context);
        // The device lives in this function while the context belongs to the page, so the pointer
        // must be cleared before returning.
        context.mDeviceContext = nullptr;
        painter.end();
        return image;
    }

    const wchar_t* mBaseKey = L"ZUZI_MOVIE_FRAME_COUNT_TOOLTIP";
};

TEST_F(Controllers, APressReachesOnlyTheFirstControlHitAndADragOnlyTheSlider)
{
    ListingController controller;
    // In pixels the first text covers 0 to 50, the second 40 to 90 and the slider 30 to 130. Being
    // last in the list, the slider yields to both texts on a press, while a drag passes them over.
    controller.Add(Text(1, GRealRect(0, 0, Px(50), Px(20))));
    controller.Add(Text(2, GRealRect(Px(40), 0, Px(90), Px(20))));
    auto* slider = new GXSliderControl;
    slider->SetBounds(GRealRect(Px(30), 0, Px(130), Px(20)));
    controller.Add(slider);

    // At 45 all three are hit and control 1 wins; at 60 control 2 comes first; at 100 only the
    // slider, ID 5759, is left. A drag at 30, exactly the slider's left edge, reports nothing:
    // that edge does not count as inside.
    const struct
    {
        const char* name;
        GXMouseEvent event;
        std::vector<std::int32_t> events;
    } cases[] = {
        {"press where all three overlap", Mouse(Px(45), Px(10), 1, true), {1}},
        {"press on the second and the slider", Mouse(Px(60), Px(10), 1, true), {2}},
        {"press on the slider alone", Mouse(Px(100), Px(10), 1, true), {5759}},
        {"press with the button up", Mouse(Px(45), Px(10), 1, false), {}},
        {"drag over all three", Mouse(Px(45), Px(10), 0, true), {5759}},
        {"move without the button", Mouse(Px(45), Px(10), 0, false), {}},
        {"drag on the slider's edge", Mouse(Px(30), Px(10), 0, true), {}},
        {"double press", Mouse(Px(45), Px(10), 2, true), {}},
        {"press off every control", Mouse(Px(200), Px(10), 1, true), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        controller.mEvents.clear();
        // The result is true even where no control was hit, so it does not tell a hit from a miss.
        EXPECT_TRUE(controller.XMouseEvent(c.event));
        EXPECT_EQ(c.events, controller.mEvents);
    }
    EXPECT_EQ(slider, controller.GetSlider());
    EXPECT_EQ(controller.GetControls()[1], controller.GetControl(2));
    EXPECT_EQ(nullptr, controller.GetControl(7));
    controller.SetSliderValue(40);
    EXPECT_EQ(40, slider->GetValue());

    // Tooltips follow the list: the first control hit, unless its tooltip
    // is off.
    EXPECT_EQ(Tooltip(0), controller.GetTooltipText(GRealPoint(Px(45), Px(10))));
    // With the first tooltip off, the search goes on to the next control under the point.
    // Positions do not shift: the second text still uses offset 1 and the slider offset 2.
    controller.GetControls()[0]->SetTooltipEnabled(false);
    EXPECT_EQ(Tooltip(1), controller.GetTooltipText(GRealPoint(Px(45), Px(10))));
    EXPECT_EQ(Tooltip(2), controller.GetTooltipText(GRealPoint(Px(100), Px(10))));
    EXPECT_EQ(L"", controller.GetTooltipText(GRealPoint(Px(200), Px(10))));
}

TEST_F(Controllers, DraggingAcrossTheSliderSetsZeroToAHundred)
{
    // 200 pixels wide: the track runs from 16 to 184 pixels in, 168 long.
    GXSliderControl slider;
    slider.SetBounds(GRealRect(Px(100), Px(100), Px(300), Px(120)));
    // The insets are 16 pixels at the left and right and 5 at the top and bottom: 100 + 16 = 116
    // and 300 - 16 = 284 across, 105 and 115 down.
    const GRealRect track = slider.GetTrackRect();
    EXPECT_DOUBLE_EQ(Px(116), track.left);
    EXPECT_DOUBLE_EQ(Px(284), track.right);
    EXPECT_DOUBLE_EQ(Px(105), track.top);
    EXPECT_DOUBLE_EQ(Px(115), track.bottom);

    // The value is the distance from the track's left end over its length, times 100: at 158 that
    // is 42 of 168, or 25. At 101 and 299 the mouse is on the slider but beyond the track, so the
    // value is clamped.
    const struct
    {
        double x;
        double value;
    } drags[] = {{101, 0}, {116, 0}, {158, 25}, {200, 50}, {284, 100}, {299, 100}};
    for (const auto& d : drags)
    {
        SCOPED_TRACE(d.x);
        slider.XMouseEvent(Mouse(Px(d.x), Px(110), 0, true));
        EXPECT_NEAR(d.value, slider.GetValue(), 1e-9);
    }
    // Without the button the value stays.
    slider.XMouseEvent(Mouse(Px(158), Px(110), 0, false));
    EXPECT_EQ(100, slider.GetValue());
    // The thumb is centred on the value's place.
    const GRealRect thumb = slider.GetThumbRect();
    // At value 100 the centre is the track's right end, 284. The thumb is 16 pixels wide and so
    // reaches from 276 to 292, past the track but within the bounds.
    EXPECT_DOUBLE_EQ(Px(276), thumb.left);
    EXPECT_DOUBLE_EQ(Px(292), thumb.right);

    // NaN is neither below 0 nor above 100, so clamping alone would not catch it; it counts as 0.
    const struct
    {
        double set;
        double value;
    } values[] = {{150, 100}, {-5, 0}, {42.5, 42.5}, {std::nan(""), 0}};
    for (const auto& v : values)
    {
        slider.SetValue(v.set);
        EXPECT_EQ(v.value, slider.GetValue()) << v.set;
    }
}

// A slider under 32 pixels wide has no track between its insets: the
// width counts as 1, as for a track of no width, instead of clamping the
// value into a reversed interval.
TEST_F(Controllers, ASliderWithoutATrackCountsItsWidthAsOne)
{
    // Taking 16 pixels off both ends leaves 0, -12 and -32 pixels for these widths.
    for (double width : {32.0, 20.0, 0.0})
    {
        SCOPED_TRACE(width);
        GXSliderControl slider;
        slider.SetBounds(GRealRect(Px(100), Px(100), Px(100 + width), Px(120)));
        EXPECT_EQ(1.0, slider.GetTrackWidth());
        // Offsets from here are in inches, not pixels: 0.05 of a width of 1 gives 5, and 2 lies
        // beyond the end and is held at 100.
        const double left = slider.GetTrackRect().left;
        const struct
        {
            double offset;
            double value;
        } drags[] = {{-0.01, 0}, {0.05, 5}, {0.5, 50}, {2, 100}};
        for (const auto& d : drags)
        {
            slider.XMouseEvent(Mouse(left + d.offset, Px(110), 0, true));
            EXPECT_NEAR(d.value, slider.GetValue(), 1e-9) << d.offset;
        }
    }
    GXSliderControl wide;
    wide.SetBounds(GRealRect(0, 0, 1, 1));
    EXPECT_DOUBLE_EQ(1 - Px(32), wide.GetTrackWidth());
}

TEST_F(Controllers, ButtonsShowThePictureOfTheirStateAndTogglesAreReleased)
{
    // The pictures are written before any button is made, so they are there whenever a button
    // loads them. A file name is the button's name, the suffix of the state and the extension.
    const std::filesystem::path folder = std::filesystem::path(SupportFolder()) /
                                         GTextUtils::GetStringByKey(L"ZUZI_BUTTON_BITMAP_FOLDER_NAME");
    std::filesystem::create_directories(folder);
    const std::wstring extension = GTextUtils::GetStringByKey(L"ZUZI_BUTTON_BITMAP_EXT");
    const struct
    {
        const wchar_t* suffixKey;
        QColor color;
    } pictures[] = {{L"ZUZI_BUTTON_BITMAP_ENABLE_SUFFIX", Qt::red},
                    {L"ZUZI_BUTTON_BITMAP_DOWN_SUFFIX", Qt::blue},
                    {L"ZUZI_BUTTON_BITMAP_DISABLE_SUFFIX", Qt::gray}};
    for (const auto& p : pictures)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        // One solid colour per state lets a single pixel of the drawn button tell which picture
        // was used, however the 8 by 8 pixels are fitted into the bounds.
        picture.fill(p.color);
        const std::filesystem::path path =
            folder / (L"play" + GTextUtils::GetStringByKey(p.suffixKey) + extension);
        ASSERT_TRUE(picture.save(QString::fromStdWString(path.wstring()), "PNG"));
    }

    ListingController controller;
    auto* toggle = new GXButtonControl(L"play", 1);
    toggle->SetToggle(true);
    toggle->SetBounds(GRealRect(Px(10), Px(10), Px(30), Px(30)));
    auto* plain = new GXButtonControl(L"play", 2);
    plain->SetBounds(GRealRect(Px(40), Px(10), Px(60), Px(30)));
    auto* missing = new GXButtonControl(L"nothing", 3);
    missing->SetBounds(GRealRect(Px(70), Px(10), Px(90), Px(30)));
    controller.Add(toggle);
    controller.Add(plain);
    controller.Add(missing);

    const QRgb background = PageElementFixture::Rgb(GXColor::GetStandardColor(42));
    // Pixels 20 and 50 are the centres of the first two buttons, 80 lies in the button without
    // pictures and 35 in a gap.
    QImage image = Drawn(controller);
    EXPECT_EQ(1, controller.mUpdates);
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(20, 20));
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(50, 20));
    EXPECT_EQ(background, image.pixel(80, 15)) << "no picture, nothing drawn";
    EXPECT_EQ(background, image.pixel(35, 15));

    toggle->SetPressed(true);
    plain->SetPressed(true);
    missing->SetPressed(true);
    EXPECT_TRUE(toggle->IsPressed());
    image = Drawn(controller);
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(20, 20));
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(50, 20));

    controller.ReleaseToggleButtons();
    EXPECT_FALSE(toggle->IsPressed());
    EXPECT_TRUE(plain->IsPressed());
    image = Drawn(controller);
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(20, 20)) << "released: the normal picture";
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(50, 20));

    // State 2 is disabled. It replaces the pressed state instead of adding to it, so IsPressed
    // turns false.
    plain->SetState(2);
    EXPECT_TRUE(plain->IsDisabled());
    EXPECT_FALSE(plain->IsPressed());
    image = Drawn(controller);
    // Qt::gray is A0A0A4; GXColor takes 16 bits a channel, hence the doubled bytes.
    EXPECT_EQ(PageElementFixture::Rgb(GXColor(0xA0A0, 0xA0A0, 0xA4A4)), image.pixel(50, 20));
}

class TopController : public Controllers
{
protected:
    TopController()
    {
        mMovie = std::make_unique<MovieDouble>(mPage);
        // The strip is 5 inches, or 360 pixels, wide and 17 pixels high. Make passes the same size
        // to the controller, so change the two together.
        mMovie->SetStrip(GRealRect(0, 0, 5, Px(17)));
    }
    std::unique_ptr<GXTopController> Make()
    {
        auto controller = std::make_unique<GXTopController>(mMovie.get(), Px(17), 5, 1);
        controller->PositionControls();
        return controller;
    }
    // Outlives the controllers, which are locals of the tests and are given the bare pointer, and
    // is destroyed before the base fixture that provides its parent page.
    std::unique_ptr<MovieDouble> mMovie;
};

TEST_F(TopController, TextFieldsRunLeftwardsFromTheRightMarginAMarginApart)
{
    const std::unique_ptr<GXTopController> controller = Make();
    const std::vector<GXControl*>& controls = controller->GetControls();
    ASSERT_EQ(4u, controls.size());
    const double m = Px(1);
    // In pixels of the 360 wide strip the data fields run from 269 to 359, 178 to 268 and 87 to
    // 177. The status field spans 1 to 359 and overlaps them all, but comes last in the list.
    const struct
    {
        std::int32_t id;
        GRealRect bounds;
    } expected[] = {
        {5773, GRealRect(5 - m - Px(90), m, 5 - m, m + Px(15))},
        {5774, GRealRect(5 - 2 * m - Px(180), m, 5 - 2 * m - Px(90), m + Px(15))},
        {5775, GRealRect(5 - 3 * m - Px(270), m, 5 - 3 * m - Px(180), m + Px(15))},
        {5776, GRealRect(m, m, 5 - m, Px(17))},
    };
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(expected[i].id, controls[i]->GetControlID());
        const GRealRect& b = controls[i]->GetBounds();
        EXPECT_NEAR(expected[i].bounds.left, b.left, 1e-12);
        EXPECT_NEAR(expected[i].bounds.top, b.top, 1e-12);
        EXPECT_NEAR(expected[i].bounds.right, b.right, 1e-12);
        EXPECT_NEAR(expected[i].bounds.bottom, b.bottom, 1e-12);
    }

    // Near each field's edges its own tooltip; in the gaps and over the
    // empty part of the strip none (the status field spans the strip but
    // shows only in status mode); off the strip none.
    const double y = Px(8);
    // Half a pixel inside either edge must find the field, half a pixel left of it must fall into
    // the gap. The offset has to stay below the gap's one pixel, or the test would touch the
    // neighbour.
    for (unsigned i = 0; i < 3; ++i)
    {
        const GRealRect& b = controls[i]->GetBounds();
        EXPECT_EQ(Tooltip(i), controller->GetTooltipText(GRealPoint(b.right - m / 2, y))) << i;
        EXPECT_EQ(Tooltip(i), controller->GetTooltipText(GRealPoint(b.left + m / 2, y))) << i;
        EXPECT_EQ(L"", controller->GetTooltipText(GRealPoint(b.left - m / 2, y))) << i;
    }
    EXPECT_EQ(L"", controller->GetTooltipText(GRealPoint(Px(10), y)));
    EXPECT_EQ(L"", controller->GetTooltipText(GRealPoint(2, Px(30))));

    controller->SetStatusMode(true);
    // From here on Tooltip counts from the status key. Over the first field the text at the key
    // itself is expected; at pixel 10 only the status field lies, position 3, hence offset 3.
    mBaseKey = L"ZUZI_MOVIE_STATUS_TOOLTIP";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_MOVIE_STATUS_TOOLTIP"),
              controller->GetTooltipText(GRealPoint(controls[0]->GetBounds().left + m, y)));
    EXPECT_EQ(Tooltip(3), controller->GetTooltipText(GRealPoint(Px(10), y)));
}

TEST_F(TopController, ShowsMovieDataOrInStatusModeOnlyTheStatus)
{
    mMovie->mTime = 75.5;
    mMovie->mFrame = 3;
    mMovie->mFrameCount = 120;
    mMovie->mExamined = L"x 1.5 y 2";
    const std::unique_ptr<GXTopController> controller = Make();

    // Draws once into a recorder and appends each text with its font size to the caller's list,
    // which therefore has to be cleared between draws. The calls are returned too, so that other
    // drawing can be counted.
    auto drawnTexts = [&controller, this](std::vector<std::pair<std::string, double>>* texts)
    {
        RecordingDC device;
        GXDrawingContext& context = mPage->GetDrawingContext();
        context.mDeviceContext = &device;
        controller->XDraw(&context);
        context.mDeviceContext = nullptr;
        for (const std::string& call : device.mCalls)
        {
            if (call.rfind("draw text \"", 0) != 0)
                continue;
            // The prefix with its opening quote is 11 characters long, so the text starts at 11
            // and ends at the first quote followed by a blank.
            const size_t close = call.find("\" ", 11);
            const std::string rest = call.substr(close + 2);
            // The first number after the text is taken as the font size, so no other digit may
            // precede it in the recorded call.
            std::istringstream in(rest.substr(rest.find_first_of("0123456789")));
            // Keeps the decimal point a point whatever the global locale; it must be set before
            // the number is read.
            in.imbue(std::locale::classic());
            double size = 0;
            in >> size;
            EXPECT_NE(std::string::npos, rest.find(" bold")) << call;
            texts->emplace_back(call.substr(11, close - 11), size);
        }
        return device.mCalls;
    };

    std::vector<std::pair<std::string, double>> texts;
    drawnTexts(&texts);
    const std::wstring time = GTimeUtils::ConvertSecondsToElapsedTimeString(75.5, false, true, true, true);
    const double size = GTextUtils::ConvertStringToInteger(
        GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_TOPCONTROL_FONT_SIZE"));
    const std::vector<std::pair<std::string, double>> movieData = {
        {std::string(time.begin(), time.end()), size}, {"x 1.5 y 2", size}, {"3/120", size}};
    EXPECT_EQ(movieData, texts);

    // Status mode with an empty status: the background alone.
    controller->SetStatusMode(true);
    texts.clear();
    const std::vector<std::string> calls = drawnTexts(&texts);
    EXPECT_TRUE(texts.empty());
    // Exactly one filling or outlining call may be left, whichever of the four kinds the
    // background uses.
    EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& call)
                               {
                                   return call.rfind("rectangle", 0) == 0 || call.rfind("fill", 0) == 0 ||
                                          call.rfind("polygon", 0) == 0 || call.rfind("polyline", 0) == 0;
                               }));

    // Set after the controller was made, so the status has to be fetched when drawing. Its size is
    // expected to be 10, while the movie data take theirs from the string table.
    mMovie->mStatus = L"Mark the wells";
    texts.clear();
    drawnTexts(&texts);
    const std::vector<std::pair<std::string, double>> status = {{"Mark the wells", 10}};
    EXPECT_EQ(status, texts);
}

TEST(TopControllerWithoutAPage, CannotCreateItsControls)
{
    // The test never calls CreateControls itself: constructing the controller gets there, and
    // without a movie it raises the assertion that names this method.
    EXPECT_ASSERTION(GXTopController(nullptr, 0.2, 5, 1), "GXTopController::CreateControls");
}
} // namespace
