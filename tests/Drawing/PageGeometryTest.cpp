// Page geometry and device metrics: the conversions between page inches and
// window or printer pixels, the measured printer page with its footer and
// margins, the screen start-up, and the default font.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CWinTarn.h"
#include "GDrawing.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "PlatformPrinter.h"
#include "RecordingDC.h"
#include "WUtils.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Rectangles are compared as text such as "(0, 0, 720, 540)", so that a failure prints all four
// edges.
std::string Describe(const GIntRect& r)
{
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    return text.str();
}

// The printer of the tests: the metrics they choose, or none.
class ChosenPrinter : public PlatformPrinter
{
public:
    // Install returns the printer it replaces, which the destructor puts back. mPrevious is the
    // last member declared, so the metrics are already initialised when this object is installed.
    ChosenPrinter() : mPrevious(Install(this)) {}
    ~ChosenPrinter() override { Install(mPrevious); }
    // The caller owns the result, so it gets a copy and a test can assign new metrics to mDC
    // between measurements. Null stands for no printer; the attempt is counted in that case too.
    std::unique_ptr<CDC> CreateMeasuringDC() override
    {
        ++mMeasured;
        return mPresent ? std::make_unique<RecordingDC>(mDC) : nullptr;
    }
    bool mPresent = true;
    // Pixels per inch across and down, then width and height in pixels: 2400 x 3150 at 300 is a
    // page of 8 x 10.5 inches.
    RecordingDC mDC{300, 300, 2400, 3150};
    int mMeasured = 0;

private:
    PlatformPrinter* mPrevious;
};

// Every process-wide value of the geometry, put back at the end.
class PageGeometry : public BrainFixture
{
protected:
    // The private members have copied the old values by the time this body runs, so the resets
    // below do not reach the saved ones.
    PageGeometry()
    {
        // As before any measurement.
        GDrawing::sPrinterScale = 72.0;
        // Differs on purpose from the scale of 72: dividing the default 720 x 540 by 300 would
        // give a page of 2.4 x 1.8 inches, which the test without a printer would notice.
        GDrawing::sPrinterPixelsPerInch = 300.0;
        GDrawing::sPrinterOrigin = GIntPoint{0, 0};
        GDrawing::sWindowOrigin = GIntPoint{0, 0};
        GDrawing::SetDefaultPageGeometry();
    }
    // The brain goes first, so that the restored values have the last word whatever its teardown
    // does to them.
    ~PageGeometry() override
    {
        DeleteBrain();
        GDrawing::sScreenPixelsPerInch = mScreenPerInch;
        GDrawing::sPrinterPixelsPerInch = mPrinterPerInch;
        GDrawing::sArrowheadSize = mArrowhead;
        GDrawing::sWindowScale = mWindowScale;
        GDrawing::sPrinterScale = mPrinterScale;
        GDrawing::sWindowOrigin = mWindowOrigin;
        GDrawing::sPrinterOrigin = mPrinterOrigin;
        GDrawing::sClientRect = mClient;
        GDrawing::sScreenRect = mScreen;
        GDrawing::sDevicePageRect = mDevicePage;
        GDrawing::sPrintablePageRect = mPage;
        // There may be no application object, in which case there are no flags to reset.
        if (CWinTarn* app = CWinTarn::GetApp())
        {
            app->SetLandscapeChosen(false);
            app->SetPrinting(false);
        }
        // Takes back the substitute list. The vectors the font test passes in are its locals and
        // are gone by now.
        WUtils::SetInstalledFontNamesForTesting(nullptr);
    }
    // Margins in inches, as their texts.
    void SetMargins(const std::string& left, const std::string& top, const std::string& right,
                    const std::string& bottom)
    {
        // Read again at each printer measurement, so a test must call this before
        // UpdatePrinterConversion. The values are texts so that unreadable ones can be tried as
        // well.
        SetSetting("ZUZI_PRINT_MARGIN_LEFT", left);
        SetSetting("ZUZI_PRINT_MARGIN_TOP", top);
        SetSetting("ZUZI_PRINT_MARGIN_RIGHT", right);
        SetSetting("ZUZI_PRINT_MARGIN_BOTTOM", bottom);
    }

    ChosenPrinter mPrinter;

private:
    // These initialisers run before the constructor's body and hold what the destructor writes
    // back. A test that changes another process-wide value needs a further pair of save and
    // restore.
    const double mScreenPerInch = GDrawing::sScreenPixelsPerInch;
    const double mPrinterPerInch = GDrawing::sPrinterPixelsPerInch;
    const double mArrowhead = GDrawing::sArrowheadSize;
    const double mWindowScale = GDrawing::sWindowScale;
    const double mPrinterScale = GDrawing::sPrinterScale;
    const GIntPoint mWindowOrigin = GDrawing::sWindowOrigin;
    const GIntPoint mPrinterOrigin = GDrawing::sPrinterOrigin;
    const GIntRect mClient = GDrawing::sClientRect;
    const GIntRect mScreen = GDrawing::sScreenRect;
    const GIntRect mDevicePage = GDrawing::sDevicePageRect;
    const GRealRect mPage = GDrawing::sPrintablePageRect;
};
} // namespace

TEST_F(PageGeometry, WithoutAPrinterTheDefaultPageStaysInPoints)
{
    // Page to pixels works before any measurement: 10 x 72 = 720 and 7.5 x 72 = 540.
    EXPECT_EQ(Describe(GIntRect(0, 0, 720, 540)), Describe(GDrawing::PageToPrinter(GRealRect(0, 0, 10, 7.5))));

    // No printer: the user hears of it once, the print paths are told, and
    // the page is still the default one at 72 per inch, not shrunk to the
    // stored 300 per inch.
    ScopedMessageBoxLog boxes;
    // CreateMeasuringDC now returns null.
    mPrinter.mPresent = false;
    EXPECT_FALSE(GDrawing::UpdatePrinterConversion());
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NO_PRINTER")}, boxes.Texts());
    EXPECT_EQ(GRealRect(0, 0, 10, 7.5), GDrawing::sPrintablePageRect);
    EXPECT_EQ(Describe(GIntRect(0, 0, 720, 540)), Describe(GDrawing::sDevicePageRect));
    EXPECT_EQ(Describe(GIntRect(0, 0, 720, 540)), Describe(GDrawing::PageToPrinter(GDrawing::sPrintablePageRect)));

    // A device that reports no resolution is no printer either.
    mPrinter.mPresent = true;
    mPrinter.mDC = RecordingDC(0, 0, 2400, 3150);
    // With 0 pixels per inch the page size in inches would be a division by zero, so this has to
    // fail like a missing printer and leave the default page in place.
    EXPECT_FALSE(GDrawing::UpdatePrinterConversion());
    EXPECT_EQ(GRealRect(0, 0, 10, 7.5), GDrawing::sPrintablePageRect);
    // The log still holds the first message: each failed measurement adds one.
    EXPECT_EQ(2u, boxes.Texts().size());
}

TEST_F(PageGeometry, ThePrinterPageLessFooterAndMargins)
{
    // Margins are turned into pixels with the resolution of their own direction, but the page
    // scale is the smaller of the two. At 600 x 300, a left margin of 0.5 is 300 pixels and a top
    // one 150; the right edge is 4800 - 0.25 x 600 = 4650 and the bottom 3000 - 0.25 x 300 = 2925.
    const struct
    {
        const char* what;
        int xPerInch, yPerInch, width, height;
        // Width and height change places only when landscape and printing are both set: 2400 x
        // 3150 becomes 3150 x 2400.
        bool footer, landscape, printing;
        // An unusable margin is dropped alone, but margins that use up the page are dropped
        // together. Twice 4 inches at 300 is 2400, the whole width, so the half inch at top and
        // bottom goes as well.
        std::string left, top, right, bottom;
        // The footer is taken from the full height: 4000 less 100, then less 150 of margin, gives
        // 3750. Taking the margin first would leave 3850 and a smaller footer.
        GIntRect device;
        double perInch;
    } cases[] = {
        {"the smaller resolution", 600, 300, 4800, 3000, false, false, false, "0", "0", "0", "0",
         GIntRect(0, 0, 4800, 3000), 300},
        {"footer before the bottom margin", 300, 300, 3000, 4000, true, false, false, "0", "0", "0", "0.5",
         GIntRect(0, 0, 3000, 3750), 300},
        {"half-inch margins", 300, 300, 2400, 3150, false, false, false, "0.5", "0.5", "0.5", "0.5",
         GIntRect(150, 150, 2250, 3000), 300},
        {"margins per direction", 600, 300, 4800, 3000, false, false, false, "0.5", "0.5", "0.25", "0.25",
         GIntRect(300, 150, 4650, 2925), 300},
        {"landscape while printing", 300, 300, 2400, 3150, false, true, true, "0", "0", "0", "0",
         GIntRect(0, 0, 3150, 2400), 300},
        {"landscape, not printing", 300, 300, 2400, 3150, false, true, false, "0", "0", "0", "0",
         GIntRect(0, 0, 2400, 3150), 300},
        {"printing, portrait", 300, 300, 2400, 3150, false, false, true, "0", "0", "0", "0",
         GIntRect(0, 0, 2400, 3150), 300},
        // A margin that is not a number, or a negative one, counts as none.
        {"unreadable margins", 300, 300, 2400, 3150, false, false, false, "wide", "-1", "nan", "0.5",
         GIntRect(0, 0, 2400, 3000), 300},
        // Margins that leave nothing to print on are not used.
        {"margins wider than the page", 300, 300, 2400, 3150, false, false, false, "4", "0.5", "4", "0.5",
         GIntRect(0, 0, 2400, 3150), 300},
        {"margins higher than the page", 300, 300, 2400, 3150, false, false, false, "0.5", "6", "0.5", "6",
         GIntRect(0, 0, 2400, 3150), 300},
    };
    GPreferences& preferences = *Brain().GetPreferences();
    CWinTarn* app = CWinTarn::GetApp();
    ASSERT_NE(nullptr, app);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every input is set in each round, because settings, preferences and flags keep the
        // values of the round before.
        SetMargins(c.left, c.top, c.right, c.bottom);
        preferences.mPrintOptions.mShowFooter = c.footer;
        app->SetLandscapeChosen(c.landscape);
        app->SetPrinting(c.printing);
        mPrinter.mDC = RecordingDC(c.xPerInch, c.yPerInch, c.width, c.height);
        ASSERT_TRUE(GDrawing::UpdatePrinterConversion());
        EXPECT_EQ(Describe(c.device), Describe(GDrawing::sDevicePageRect));
        EXPECT_EQ(c.perInch, GDrawing::sPrinterPixelsPerInch);
        // After a successful measurement both values agree, unlike the defaults of 72 and 300.
        EXPECT_EQ(c.perInch, GDrawing::sPrinterScale);
        // The margins are part of the rectangle and not of the origin: a left edge at 150 pixels
        // becomes 0.5 inch.
        EXPECT_EQ(GDrawing::PrinterToPage(c.device), GDrawing::sPrintablePageRect);
        // Computed without the conversion under test, this also shows that no origin was
        // subtracted: 4650 / 300 = 15.5.
        EXPECT_EQ(c.device.right / c.perInch, GDrawing::sPrintablePageRect.right);
    }

    // A device context handed in is measured instead of the printer's.
    RecordingDC given(100, 100, 800, 1000);
    // The loop leaves its last margins behind, and they would apply to this device context too.
    SetMargins("0", "0", "0", "0");
    preferences.mPrintOptions.mShowFooter = false;
    const int measured = mPrinter.mMeasured;
    ASSERT_TRUE(GDrawing::UpdatePrinterConversion(&given));
    // The installed printer was not asked. The result is 800 / 100 by 1000 / 100 inches.
    EXPECT_EQ(measured, mPrinter.mMeasured);
    EXPECT_EQ(GRealRect(0, 0, 8, 10), GDrawing::sPrintablePageRect);
}

TEST_F(PageGeometry, ConversionsBetweenPageAndDevice)
{
    GDrawing::sWindowScale = 96.0;
    GDrawing::sWindowOrigin = GIntPoint{0, 0};
    // The pixel value gets 0.5 added and is then cut toward zero. 19.2 becomes 19.7 and gives 19,
    // but -19.2 becomes -18.7 and gives -18, not -19.
    EXPECT_EQ(19, GDrawing::PageToWindow(0.2));
    EXPECT_EQ(-18, GDrawing::PageToWindow(-0.2));

    // The four origin values all differ, so a mix-up of axis or device shows in the results.
    GDrawing::sWindowOrigin = GIntPoint{10, 20};
    GDrawing::sPrinterScale = 300.0;
    GDrawing::sPrinterOrigin = GIntPoint{-5, 7};
    const double far = 1.0e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double value;
        // The first column of each device is a plain length without origin, the other two are
        // positions. The origin is added after rounding: -0.2 gives -18, then -8 across and 2
        // down. The limit of 2^30 also applies before the origin, which leaves room in an int to
        // add it.
        int window, windowX, windowY, printer, printerX, printerY;
    } cases[] = {
        {0.2, 19, 29, 39, 60, 55, 67},
        {-0.2, -18, -8, 2, -59, -64, -52},
        {1.0, 96, 106, 116, 300, 295, 307},
        // Far off the device the pixels stop at 2^30; NaN gives 0.
        {far, 1 << 30, (1 << 30) + 10, (1 << 30) + 20, 1 << 30, (1 << 30) - 5, (1 << 30) + 7},
        {-far, -(1 << 30), -(1 << 30) + 10, -(1 << 30) + 20, -(1 << 30), -(1 << 30) - 5, -(1 << 30) + 7},
        {nan, 0, 10, 20, 0, -5, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.window, GDrawing::PageToWindow(c.value));
        // The flag picks the origin's axis, true for x and false for y; without it no origin is
        // added.
        EXPECT_EQ(c.windowX, GDrawing::PageToWindow(c.value, true));
        EXPECT_EQ(c.windowY, GDrawing::PageToWindow(c.value, false));
        EXPECT_EQ(c.printer, GDrawing::PageToPrinter(c.value));
        EXPECT_EQ(c.printerX, GDrawing::PageToPrinter(c.value, true));
        EXPECT_EQ(c.printerY, GDrawing::PageToPrinter(c.value, false));
        // Mind the overloads: with two arguments the flag chooses the printer, with three the
        // first flag is the axis and the second the printer. Here false means a window length, and
        // on the next line the y position on the printer.
        EXPECT_EQ(c.window, GDrawing::PageToDevice(c.value, false));
        EXPECT_EQ(c.printerY, GDrawing::PageToDevice(c.value, false, true));
        const GIntPoint point = GDrawing::PageToDevice(GRealPoint(c.value, c.value), true);
        EXPECT_EQ(c.printerX, point.x);
        EXPECT_EQ(c.printerY, point.y);
        const GIntRect rect = GDrawing::PageToWindow(GRealRect(c.value, c.value, c.value, c.value));
        EXPECT_EQ(Describe(GIntRect(c.windowX, c.windowY, c.windowX, c.windowY)), Describe(rect));
    }

    // Back to page units, without rounding; rectangles edge by edge, not
    // normalised.
    EXPECT_EQ(GRealRect(1, 1, -0.5, 0), GDrawing::WindowToPage(GIntRect(106, 116, -38, 20)));
    // (106 - 10) / 96 = 1 and (-38 - 10) / 96 = -0.5, so the right edge stays left of the left
    // one.
    EXPECT_EQ(GRealRect(1, 1, -0.5, 0), GDrawing::DeviceToPage(GIntRect(106, 116, -38, 20), false));
    // The origin is subtracted before scaling: (145 + 5) / 300 and (157 - 7) / 300 are both 0.5.
    EXPECT_EQ(GRealPoint(0.5, 0.5), GDrawing::PrinterToPage(GIntPoint{145, 157}));
    EXPECT_EQ(GRealPoint(0.5, 0.5), GDrawing::DeviceToPage(GIntPoint{145, 157}, true));
    EXPECT_EQ(0.5, GDrawing::WindowToPage(48));
    // 58 - 10 and, on the next line, 68 - 20 are both the 48 pixels of the plain length above.
    EXPECT_EQ(0.5, GDrawing::WindowToPage(58, true));
    EXPECT_EQ(0.5, GDrawing::WindowToPage(68, false));
    EXPECT_EQ(0.5, GDrawing::PrinterToPage(150));
    EXPECT_EQ(0.5, GDrawing::DeviceToPage(145, true, true));
    EXPECT_EQ(0.5, GDrawing::DeviceToPage(48, false));
    EXPECT_EQ(GRealRect(0.5, 0.5, 1, 1), GDrawing::PrinterToPage(GIntRect(145, 157, 295, 307)));
}

TEST_F(PageGeometry, FooterAndPixelSizes)
{
    // A fortieth of the height with the fraction dropped fits these values: 4039 / 40 = 100.975
    // gives 100 and 39 / 40 gives 0. A rectangle with top and bottom exchanged counts by its
    // absolute height.
    EXPECT_EQ(100, GDrawing::GetFooterHeight(GIntRect(0, 0, 10, 4039)));
    EXPECT_EQ(100, GDrawing::GetFooterHeight(GIntRect(0, 4039, 10, 0)));
    EXPECT_EQ(0, GDrawing::GetFooterHeight(GIntRect(0, 0, 10, 39)));

    GDrawing::sScreenPixelsPerInch = 96.0;
    GDrawing::sPrinterPixelsPerInch = 600.0;
    EXPECT_EQ(1.0 / 96.0, GDrawing::GetMonitorPixelSize());
    EXPECT_EQ(1.0 / 600.0, GDrawing::GetPrinterPixelSize());
    // The pixel size is the reciprocal of the resolution, so a zero has to raise the assertion.
    GDrawing::sScreenPixelsPerInch = 0.0;
    GDrawing::sPrinterPixelsPerInch = 0.0;
    EXPECT_ASSERTION(GDrawing::GetMonitorPixelSize(), "GDrawing::GetMonitorPixelSize");
    EXPECT_ASSERTION(GDrawing::GetPrinterPixelSize(), "GDrawing::GetPrinterPixelSize");
}

TEST_F(PageGeometry, TheScreenIsMeasuredAtStartUp)
{
    // Values that the start-up must replace, so that leftovers of an earlier measurement cannot
    // pass the checks.
    GDrawing::sArrowheadSize = 0.08;
    GDrawing::sScreenRect = GIntRect();
    GDrawing::sClientRect = GIntRect();
    // Has to come before Brain(), since the client rectangle is taken from the view's size at
    // start-up.
    mView->resize(500, 300);
    Brain(); // the brain's start-up measures the screen
    EXPECT_EQ(0.06, GDrawing::sArrowheadSize);
    EXPECT_EQ(Describe(GIntRect(0, 0, 500, 300)), Describe(GDrawing::sClientRect));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    // The screen rectangle ends at the last pixel, so a width of 1920 gives 1919, while the client
    // rectangle above holds the full 500 x 300.
    EXPECT_EQ(Describe(GIntRect(0, 0, screen->geometry().width() - 1, screen->geometry().height() - 1)),
              Describe(GDrawing::sScreenRect));
    EXPECT_EQ(screen->logicalDotsPerInchX(), GDrawing::sScreenPixelsPerInch);
    EXPECT_EQ(GDrawing::sScreenPixelsPerInch, GDrawing::sWindowScale);
    EXPECT_EQ(0, GDrawing::sWindowOrigin.x);
    EXPECT_EQ(0, GDrawing::sWindowOrigin.y);
    // The usable area is the view in page units and not the whole screen; at 96 per inch, 500
    // pixels are about 5.2 inches.
    EXPECT_EQ(GDrawing::WindowToPage(GIntRect(0, 0, 500, 300)), GDrawing::GetUsableScreenRect());
}

TEST_F(PageGeometry, TheConfiguredJustification)
{
    // The text must match exactly, in lower case and without blanks around it. Anything else gives
    // 0, the same as "left", so a misspelt setting cannot be told from a left one.
    const struct
    {
        const wchar_t* text;
        int justification;
    } cases[] = {
        {L"center", 1}, {L"Center", 0}, {L"right", 2}, {L"RIGHT", 0}, {L"left", 0}, {L"", 0}, {L"center ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.justification, GFontSpec::JustificationFromText(c.text))
            << GTextUtils::ConvertWideToNarrow(c.text);
}

TEST_F(PageGeometry, TheDefaultFontIsTheBundledOne)
{
    // The bundled family is installed and is the configured default.
    const std::vector<std::wstring>& installed = WUtils::GetInstalledFontNames();
    // The binary search on the next line is valid only on a sorted list.
    EXPECT_TRUE(std::is_sorted(installed.begin(), installed.end()));
    EXPECT_TRUE(std::binary_search(installed.begin(), installed.end(), std::wstring(L"DejaVu Sans")));
    EXPECT_EQ(L"DejaVu Sans", GDrawing::OSDefaultFontName());

    // Left unsorted on purpose: the fallback must be "Alpha Serif", the first by name, and not
    // "Zeta Sans", the first in the list.
    const std::vector<std::wstring> fixed{L"Zeta Sans", L"Alpha Serif", L"Mid Mono"};
    WUtils::SetInstalledFontNamesForTesting(&fixed);
    const struct
    {
        const char* configured;
        const wchar_t* name;
    } cases[] = {
        {"Mid Mono", L"Mid Mono"},
        {"Not Installed", L"Alpha Serif"}, // the first in sorted order
        {"mid mono", L"Alpha Serif"},
    };
    for (const auto& c : cases)
    {
        // The setting is looked up on each call, so a change takes effect at once. The match
        // respects case, which is why "mid mono" falls back.
        SetSetting("ZUZI_DEFAULT_FONT_WINDOWS", c.configured);
        EXPECT_EQ(c.name, GDrawing::OSDefaultFontName()) << c.configured;
    }
    const std::vector<std::wstring> none;
    WUtils::SetInstalledFontNamesForTesting(&none);
    // With no fonts at all there is no first name to fall back to, so this ends in the assertion.
    EXPECT_ASSERTION(GDrawing::OSDefaultFontName(), "GDrawing::OSDefaultFontName");
}

TEST_F(PageGeometry, TheDefaultFontSpecification)
{
    // The flag changes only the family among the fields checked here; size, colour and name are
    // the same for tables and other text.
    const struct
    {
        bool forTable;
        int family;
    } cases[] = {{true, 1}, {false, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.forTable);
        const GFontSpec spec = GDrawing::GetDefaultFontSpec(c.forTable);
        EXPECT_EQ(12, spec.size);
        EXPECT_EQ(c.family, spec.family);
        EXPECT_EQ(0, spec.justification); // the shipped "left"
        EXPECT_EQ(0, spec.verticalJustification);
        EXPECT_TRUE(spec.color == GXColor::GetStandardColor(46));
        EXPECT_EQ(L"DejaVu Sans", spec.name);
        EXPECT_EQ(0.0, spec.rotation);
        EXPECT_EQ(8, GDrawing::GetSmallDefaultFontSpec(c.forTable).size);
        EXPECT_EQ(c.family, GDrawing::GetSmallDefaultFontSpec(c.forTable).family);
    }

    // Every field is set again; of the colour only red, green and blue.
    GFontSpec spec;
    // Each field gets a value unlike its default, so one that InitDefaults forgets shows up below.
    spec.size = 30;
    spec.justification = 2;
    spec.verticalJustification = 1;
    spec.styles.bold = spec.styles.strikeout = true;
    spec.color = GXColor(0xFFFF, 0x1234, 0x5678, 0x8000, 7);
    spec.name = L"Other";
    spec.reserved = 4;
    spec.rotation = 90.0;
    spec.mirrored = true;
    GFontSpec::InitDefaults(spec, true);
    EXPECT_EQ(12, spec.size);
    EXPECT_EQ(0, spec.justification);
    EXPECT_EQ(0, spec.verticalJustification);
    EXPECT_FALSE(spec.styles.bold);
    EXPECT_FALSE(spec.styles.strikeout);
    EXPECT_EQ(1, spec.family);
    EXPECT_EQ(0, spec.color.red + spec.color.green + spec.color.blue);
    // A caller that reuses a specification therefore keeps its old alpha and colour index, here
    // 0x8000 and 7.
    EXPECT_EQ(0x8000, spec.color.alpha);
    EXPECT_EQ(7, spec.color.standardIndex);
    EXPECT_EQ(L"DejaVu Sans", spec.name);
    EXPECT_EQ(0, spec.reserved);
    EXPECT_EQ(0.0, spec.rotation);
    EXPECT_FALSE(spec.mirrored);
}
