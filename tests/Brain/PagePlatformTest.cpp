// The page's platform layer: repainting through the timer, the bitmaps of a
// hidden page, the bitmap copy and its fall-back resolutions, the private
// clipboard text from other programs, graph printing, the page menu and
// the tooltip.
#include "DocumentFixture.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinToolTipWnd.h"
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "GDrawing.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataStatistics.h"
#include "GUIRect.h"
#include "PlatformClipboard.h"
#include "ModalDialogs.h"
#include "PlatformPrinter.h"
#include "RecordingDC.h"
#include "WinXPage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    // Returns false so that the event still reaches the widget: the filter only counts, and
    // painting goes on as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mPaints;
        return false;
    }
    int mPaints = 0;
};

// A page whose bitmap attempts can fail at chosen resolutions; every
// attempt is listed.
class BitmapPage : public GPage
{
public:
    using GPage::GPage;
    bool OS_XMakeObjectsBitmap(const std::vector<GUIObject*>& objects, const GRealRect& bounds,
                               int dotsPerInch, std::string& dib) override
    {
        // Listed before the limit is tested, so refused attempts appear in the list too.
        mAttempts.push_back(dotsPerInch);
        if (dotsPerInch > mLargestThatWorks)
            return false;
        return GPage::OS_XMakeObjectsBitmap(objects, bounds, dotsPerInch, dib);
    }
    std::vector<int> mAttempts;
    // Far above the 120 that a copy starts with, so nothing fails unless a test lowers it.
    int mLargestThatWorks = 1000;
};

// A printer that prints onto an image and lists the job.
class RecordingPrinter : public PlatformPrinter
{
public:
    // Installs itself and keeps the printer it replaces. The image is the whole sheet at the
    // resolution reported below: 8.5 by 11 at 10 dots gives 85 by 110 pixels.
    RecordingPrinter() : mImage(85, 110, QImage::Format_RGB32), mPrevious(Install(this)) {}
    ~RecordingPrinter() override
    {
        // Besides the previous printer, the page geometry and the two scale values are put back.
        // They are shared static state, so values left by a print job would carry over into later
        // tests.
        Install(mPrevious);
        GDrawing::SetDefaultPageGeometry();
        GDrawing::sPrinterScale = 72.0;
        GDrawing::sPrinterPixelsPerInch = 300.0;
    }
    std::unique_ptr<CDC> CreateMeasuringDC() override
    {
        // Null plays a printer that cannot be measured. Otherwise the area is 80 by 105 dots,
        // which matches the printable rectangle below: 8 by 10.5 at 10 dots.
        return mPresent ? std::make_unique<RecordingDC>(10, 10, 80, 105) : nullptr;
    }
    bool ChoosePrinter() override
    {
        mLog.push_back("dialog");
        return mChosen;
    }
    // Gives a painter only between StartDoc and EndDoc, and null outside a job.
    QPainter* GetPainter() override { return mPainter.get(); }
    int GetResolution() override { return 10; }
    GRealRect GetPaperRect() override { return GRealRect(0, 0, 8.5, 11); }
    GRealRect GetPrintableRect() override { return GRealRect(0.25, 0.25, 8.25, 10.75); }
    bool StartDoc(const std::wstring& name) override
    {
        mLog.push_back("start " + GTextUtils::ConvertWideToNarrow(name));
        mPainter = std::make_unique<QPainter>(&mImage);
        return true;
    }
    bool StartPage() override
    {
        mLog.push_back("sheet");
        return true;
    }
    bool EndPage() override
    {
        mLog.push_back("end sheet");
        // Reports failure from sheet number mFailAfter onwards: with 1, the first sheet already
        // gives 1 < 1, which is false. The count is not reset between jobs.
        return ++mSheetsEnded < mFailAfter;
    }
    void EndDoc() override
    {
        mLog.push_back("end");
        mPainter.reset();
    }

    std::vector<std::string> mLog;
    bool mChosen = true;
    bool mPresent = true;
    int mSheetsEnded = 0;
    int mFailAfter = 1000;

private:
    QImage mImage;
    // Declared after the image it paints on, so it is destroyed first; a painter must not outlive
    // its paint device.
    std::unique_ptr<QPainter> mPainter;
    PlatformPrinter* mPrevious;
};

// A drawer that lists what it is asked to draw.
class RecordingDrawer : public WinXPage
{
public:
    // Objects are kept as IDs and the painter as a flag, so a recorded sheet stays readable after
    // the job has ended and its painter is gone.
    struct Sheet
    {
        bool painter;
        GRealRect source;
        GIntRect destination;
        Ids objects;
        int resolution;
        std::wstring footer;
    };
    // Takes the place of the page drawer for its lifetime and puts the previous one back in the
    // destructor, the same way as RecordingPrinter.
    RecordingDrawer() : mPrevious(Install(this)) {}
    ~RecordingDrawer() override { Install(mPrevious); }
    std::vector<Sheet> mSheets;

protected:
    void Draw(QPainter* painter, const GRealRect& source, const GIntRect& destination,
              const std::vector<GUIObject*>& objects, GXDrawingContext*, int resolution,
              const std::wstring& footer, bool) override
    {
        Ids ids;
        for (GUIObject* object : objects)
            ids.push_back(object->GetID());
        mSheets.push_back({painter != nullptr, source, destination, ids, resolution, footer});
    }

private:
    WinXPage* mPrevious;
};

// Reads a little-endian number by starting at its highest byte. The bytes 58 02 00 00 give 0x258,
// which is 600. The at() call throws past the end, so callers check the length first.
std::uint32_t Read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

class PagePlatform : public DocumentFixture
{
protected:
    // Every test starts with an empty page of 10 by 7.5 and an empty clipboard. The clipboard is
    // shared by the whole program, so it is cleared again in the destructor.
    PagePlatform()
    {
        mPage = new BitmapPage(&Document());
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        Document().InsertObject(mPage, 0, false);
        QGuiApplication::clipboard()->clear();
    }
    ~PagePlatform() override { QGuiApplication::clipboard()->clear(); }

    template <typename Kind> Kind* Add(const GRealRect& bounds)
    {
        auto* object = new Kind(mPage);
        object->SetXBounds(bounds);
        EXPECT_TRUE(mPage->InsertObject(object, 0, false));
        return object;
    }

    // The packed bitmap on the clipboard; empty when there is none.
    std::string ClipboardBitmap()
    {
        std::string dib;
        // Opens the clipboard itself, so the caller must not be holding it open at that moment.
        if (PlatformClipboard::Open(mView))
        {
            PlatformClipboard::GetBytes(PlatformClipboard::kDIB, &dib);
            PlatformClipboard::Close();
        }
        return dib;
    }

    BitmapPage* mPage = nullptr;
};

TEST_F(PagePlatform, TenInvalidationsBetweenTicksGiveOneRepaint)
{
    mFrame->show();
    mPage->ShowPage();
    ASSERT_TRUE(mPage->OSHasWindow());
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    // Delivers the paints caused by showing the window before the counter is attached; otherwise
    // they would be counted as well.
    QCoreApplication::processEvents();
    PaintCounter counter;
    window->installEventFilter(&counter);
    // Ten different squares along the diagonal, from (0, 0, 1, 1) to (9, 9, 10, 10), so the single
    // repaint must come from collecting them and not from their being equal.
    for (int i = 0; i < 10; ++i)
        mPage->OS_XInvalidateRect(GRealRect(i, i, i + 1, i + 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, counter.mPaints);
    // Message 621 acts as the timer's tick. It is sent by hand, so the test need not wait for real
    // time to pass.
    mPage->Message(621, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, counter.mPaints);
    // A tick with nothing pending repaints nothing.
    mPage->Message(621, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, counter.mPaints);
    window->removeEventFilter(&counter);
    // An idle tick must not stop the timer while the page is shown; the page stops it when it is
    // hidden.
    EXPECT_EQ(GQZTTimer::kRunning, mPage->GetRepaintTimer().GetState());
}

namespace
{
// Qt's warnings while it lives (an image Qt could not allocate is one).
class ScopedQtWarnings
{
public:
    // The list outlives each instance, so it is cleared here and a test does not see the texts of
    // an earlier one.
    ScopedQtWarnings() : mPrevious(qInstallMessageHandler(&Handle)) { Texts().clear(); }
    ~ScopedQtWarnings() { qInstallMessageHandler(mPrevious); }
    ScopedQtWarnings(const ScopedQtWarnings&) = delete;
    ScopedQtWarnings& operator=(const ScopedQtWarnings&) = delete;
    // Qt takes a plain function as its handler, which has no object to store into, so the list is
    // static.
    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Keeps warnings and everything more severe. While this handler is installed the messages
        // are not passed on to the previous one.
        if (type != QtDebugMsg && type != QtInfoMsg)
            Texts() << text;
    }
    QtMessageHandler mPrevious;
};
} // namespace

// A bitmap's size is checked without multiplying past 64 bits: a device
// rectangle that spans the int range is refused, as is a scratch drawing of
// any size past the largest image, counted in the elements' budget or not,
// before any image is asked of Qt; and an object that large draws on its
// page with bitmaps of the part its window shows only.
TEST_F(PagePlatform, AnObjectSpanningTheIntRangeDrawsWithoutABitmapOfItsSize)
{
    // Declared first, so that it also catches warnings from the very first bitmap below.
    const ScopedQtWarnings warnings;
    // The first two have sides of 4000000000 and 4294967295, too wide for an int, and areas past a
    // signed 64-bit number. 32768 by 32768 fits an int on each side but makes 2^30 pixels, 4 GiB
    // at four bytes each. The last one, 20 by 20 around the origin, shows that negative corners
    // alone are no reason to refuse.
    const struct
    {
        PlatformRect rect;
        bool made;
    } cases[] = {
        {PlatformRect{-2000000000, -2000000000, 2000000000, 2000000000}, false},
        {PlatformRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false},
        {PlatformRect{0, 0, 1 << 15, 1 << 15}, false},
        {PlatformRect{0, 0, INT_MAX, 1}, false},
        {PlatformRect{-10, -10, 10, 10}, true},
    };
    for (const auto& c : cases)
    {
        CWinXOffscreenBitmap bitmap;
        EXPECT_EQ(c.made, bitmap.Initialize(c.rect, nullptr, false)) << c.rect.left << " " << c.rect.right;
    }
    // Each side has to be checked by itself: INT_MIN times INT_MIN is a positive 2^62, so the sign
    // of the product does not betray negative sides. A width of 0 is refused too.
    const struct
    {
        int width;
        int height;
        bool made;
    } scratches[] = {
        {INT_MAX, INT_MAX, false},
        {1 << 15, 1 << 15, false},
        {INT_MAX, 1, false},
        {1, INT_MAX, false},
        {INT_MIN, INT_MIN, false},
        {0, 10, false},
        {20, 10, true},
    };
    const QImage start(20, 10, QImage::Format_ARGB32_Premultiplied);
    for (const bool counted : {false, true})
        for (const auto& s : scratches)
        {
            CWinXOffscreenBitmap bitmap;
            bitmap.SetInElementBudget(counted);
            EXPECT_EQ(s.made, bitmap.BeginScratch(s.width, s.height, QRect(0, 0, 20, 10), start))
                << s.width << " x " << s.height << (counted ? ", counted" : "");
            // The image must agree with the returned value, so a refused drawing leaves no image
            // behind.
            EXPECT_EQ(s.made, bitmap.HasImage());
        }
    // Qt warns when it cannot allocate an image. An empty list thus shows that the sizes were
    // turned down before Qt was asked.
    EXPECT_TRUE(warnings.Texts().isEmpty()) << warnings.Texts().join(QLatin1Char('\n')).toStdString();

    // The count is shared by all bitmaps, so the test measures the growth from here and not the
    // total.
    const long long before = CWinXOffscreenBitmap::GetElementBudgetBytesUsed();
    auto* huge = Add<GUIRect>(GRealRect(-2.0e7, -2.0e7, 2.0e7, 2.0e7));
    huge->OS_XInitializeOSUIObject(mPage);
    mFrame->show();
    mPage->ShowPage();
    ASSERT_TRUE(mPage->OSHasWindow());
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(huge->OSHoldsBitmapImages());
    // Allows two bitmaps of the window's size at four bytes a pixel: for a window of 800 by 600,
    // 3840000 bytes. The 4LL makes the product 64 bits wide.
    EXPECT_LE(CWinXOffscreenBitmap::GetElementBudgetBytesUsed() - before,
              2 * 4LL * window->width() * window->height());
}

// A page may hold any number of objects as large as its window (a document
// of three hundred such boxes took seconds a paint). One paint passes over
// element bitmaps for at most its allowance of window areas; the objects
// past it draw straight onto the page, the topmost still over the rest.
TEST_F(PagePlatform, APaintOfManyWindowSizedObjectsKeepsToItsAllowanceOfBitmapWork)
{
    const GXColor green(0, 0xFFFF, 0);
    const GXColor blue(0, 0, 0xFFFF);
    mFrame->show();
    mPage->ShowPage();
    ASSERT_TRUE(mPage->OSHasWindow());
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    for (const int count : {3, 300})
    {
        SCOPED_TRACE(testing::Message() << count << " objects");
        std::vector<GUIRect*> objects;
        for (int i = 0; i < count; ++i)
        {
            // Reaches 1 past the page on every side, so each box covers the whole window and costs
            // as much as an object on it can.
            auto* object = Add<GUIRect>(GRealRect(-1, -1, 11, 8.5));
            object->OS_XInitializeOSUIObject(mPage);
            objects.push_back(object);
        }
        // The colours follow the page's own order, whose last entry is the topmost object, and not
        // the order in which the test created the boxes.
        const std::vector<GUIObject*>& order = mPage->GetGUIObjectPtrVector();
        ASSERT_EQ(static_cast<std::size_t>(count), order.size());
        for (GUIObject* object : order)
        {
            SOvalAndRectOptions options = GUIRect::GetDefaultOptions();
            options.contentTransparent = false;
            // Only the topmost box is blue. A blue centre pixel therefore means it was painted
            // last, even when some boxes went through bitmaps and others straight onto the page.
            options.contentColor = object == order.back() ? blue : green;
            static_cast<GUIRect*>(object)->SetOptions(options);
        }
        const long long windowPixels = static_cast<long long>(window->width()) * window->height();
        ASSERT_GT(windowPixels, 0);
        // The first paint has to create the images and the second finds those that were kept. The
        // limit and the picture must hold in both.
        for (const char* paint : {"first paint", "again"})
        {
            SCOPED_TRACE(paint);
            const QImage shot = window->grab().toImage();
            ASSERT_FALSE(shot.isNull());
            EXPECT_LE(CWinXOffscreenBitmap::GetPaintPixelsPassed(),
                      CWinXOffscreenBitmap::kPaintWindowAreas * windowPixels);
            // The alpha bits are forced on, because the grabbed image may have a format without
            // meaningful alpha; only the colour is compared.
            EXPECT_EQ(qRgb(0, 0, 255), shot.pixel(shot.width() / 2, shot.height() / 2) | 0xFF000000u);
            const auto holding = std::count_if(objects.begin(), objects.end(),
                                               [](GUIRect* object) { return object->OSHoldsBitmapImages(); });
            // Reckons two window areas for each object: three boxes need an allowance of at least
            // 6 for all to keep their bitmaps, three hundred would need 600. Past that, only an
            // upper limit is checked.
            if (count * 2 <= CWinXOffscreenBitmap::kPaintWindowAreas)
                EXPECT_EQ(count, holding) << "an ordinary page keeps every object's bitmaps";
            else
                EXPECT_LE(holding, CWinXOffscreenBitmap::kPaintWindowAreas);
        }
        // Empties the page for the next count; the size check at the top of the loop relies on it.
        for (GUIRect* object : objects)
            ASSERT_TRUE(GStdObject::DeleteChildByID(mPage, object->GetID()));
    }
}

TEST_F(PagePlatform, AHiddenPageHoldsNoBitmaps)
{
    auto* box = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    box->OS_XInitializeOSUIObject(mPage);
    mPage->ShowPage();
    ASSERT_NE(nullptr, mPage->OSGetPageBitmap());
    // Gives the page bitmap an image of 40 by 30, so that hiding the page has something to
    // release.
    mPage->OSGetPageBitmap()->GetImage(40, 30);
    ASSERT_TRUE(box->OSHasOffscreenBitmaps());
    // The object's bitmaps get their images when it is drawn.
    ASSERT_FALSE(box->OSHoldsBitmapImages());

    mPage->HidePage();
    // The bitmap object outlives the hiding and only its image is gone, so it can still be asked
    // here.
    EXPECT_FALSE(mPage->OSGetPageBitmap()->HasImage());
    EXPECT_FALSE(box->OSHoldsBitmapImages());
    EXPECT_EQ(GQZTTimer::kStopped, mPage->GetRepaintTimer().GetState());
    EXPECT_FALSE(mPage->OSGetWindow()->IsShown());
}

TEST_F(PagePlatform, ABitmapCopyIsA24BitBitmapOfTheObjectsAtTheSetResolution)
{
    // 5 wide and 4 high, which at 120 dots makes the 600 by 480 pixels expected below.
    auto* box = Add<GUIRect>(GRealRect(1, 1.5, 6, 5.5));
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    PlatformClipboard::Empty();
    ASSERT_TRUE(mPage->OS_XCopyObjectsAsBitmap({box}));
    // The copy closes the clipboard that the test opened, so nobody owns it now and
    // ClipboardBitmap can open it again.
    EXPECT_EQ(nullptr, PlatformClipboard::GetOwner());
    const std::string dib = ClipboardBitmap();
    ASSERT_GE(dib.size(), 40u);
    // The data begins with the 40-byte header of a Windows bitmap: its own size at 0, the width at
    // 4, the height at 8 and the byte count of the pixels at 20.
    EXPECT_EQ(40u, Read32(dib, 0));
    EXPECT_EQ(600u, Read32(dib, 4));
    EXPECT_EQ(480u, Read32(dib, 8));
    // The four bytes at 12 hold two 16-bit fields, the planes in the lower half and the bits per
    // pixel in the upper, hence the shift.
    EXPECT_EQ(24u, Read32(dib, 12) >> 16);
    // A row of 600 pixels at three bytes takes 1800 bytes, already a multiple of four, so it has
    // no padding.
    EXPECT_EQ(480u * 1800u, Read32(dib, 20));
    EXPECT_EQ(40u + 480u * 1800u, dib.size());
    // White where nothing is drawn.
    EXPECT_EQ(std::string(3, '\xFF'), dib.substr(40, 3));
    EXPECT_EQ(Ids{120}, Ids(mPage->mAttempts.begin(), mPage->mAttempts.end()));

    // Rows are padded to whole 4-byte words: a 601-pixel row takes 1804 bytes.
    QImage odd(601, 2, QImage::Format_RGB32);
    odd.fill(Qt::red);
    const std::string packed = PlatformClipboard::PackDIB24(odd);
    EXPECT_EQ(1804u * 2u, Read32(packed, 20));
    EXPECT_EQ(40u + 1804u * 2u, packed.size());
    // Pixels are stored blue, green, red, so red ends in FF. The length is given because the
    // literal begins with zero bytes, which would otherwise end the string at once.
    EXPECT_EQ(std::string("\x00\x00\xFF", 3), packed.substr(40, 3));
}

TEST_F(PagePlatform, ABitmapThatCannotBeMadeHalvesTheResolutionDownToFifteen)
{
    auto* box = Add<GUIRect>(GRealRect(1, 1, 6, 5));
    struct Case
    {
        int largestThatWorks;
        std::vector<int> attempts;
        std::uint32_t width;
    };
    // The width is 5 times the resolution that worked: 300 at 60 and 75 at 15. With a limit of 10
    // all four attempts fail, nothing is tried below 15, and a width of 0 stands for no bitmap.
    for (const Case& c :
         {Case{60, {120, 60}, 300}, Case{15, {120, 60, 30, 15}, 75}, Case{10, {120, 60, 30, 15}, 0}})
    {
        SCOPED_TRACE(c.largestThatWorks);
        QGuiApplication::clipboard()->clear();
        mPage->mAttempts.clear();
        mPage->mLargestThatWorks = c.largestThatWorks;
        EXPECT_EQ(c.width != 0, mPage->OS_XCopyObjectsAsBitmap({box}));
        EXPECT_EQ(c.attempts, mPage->mAttempts);
        const std::string dib = ClipboardBitmap();
        // The empty case is answered first, since Read32 would throw on a string without those
        // bytes.
        EXPECT_EQ(c.width, dib.empty() ? 0u : Read32(dib, 4));
    }

    // Bounds from a damaged document: no attempt can make such an image, and
    // the clipboard keeps its other forms.
    mPage->mLargestThatWorks = 1000;
    mPage->mAttempts.clear();
    // Even at 15 dots this is 150000000 pixels a side, so halving cannot help. The limit was
    // raised above, so the refusal comes from the page's real bitmap code and not from the double.
    box->SetXBounds(GRealRect(0, 0, 1e7, 1e7));
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    // Placed before the copy, so the test notices if a failing copy empties the clipboard first.
    PlatformClipboard::SetData(PlatformClipboard::kUnicodeText, L"kept");
    PlatformClipboard::Close();
    EXPECT_FALSE(mPage->OS_XCopyObjectsAsBitmap({box}));
    EXPECT_EQ((std::vector<int>{120, 60, 30, 15}), mPage->mAttempts);
    EXPECT_EQ(QStringLiteral("kept"), QGuiApplication::clipboard()->text());

    // 300 by 300 inches: each side is a size an image may have, only the
    // bytes of the rows (13500 rows of 40500 bytes, above 512 MB) are too many.
    const GRealRect huge(0, 0, 300, 300);
    box->SetXBounds(huge);
    const int dotsPerInch = 45;
    ASSERT_LT(300 * dotsPerInch, 0x7FFFFF);
    // 40500 times 13500 is 546750000 bytes against a limit of 536870912. The case sits just above
    // it: 44 dots would give 522720000 and fit.
    ASSERT_GT(std::int64_t{300} * dotsPerInch * 3 * 300 * dotsPerInch, std::int64_t{512} * 1024 * 1024);
    std::string dib;
    // Calls the bitmap code directly and not through the copy, so that this one resolution is
    // tried and no halving follows.
    EXPECT_FALSE(mPage->OS_XMakeObjectsBitmap({box}, huge, dotsPerInch, dib));
    EXPECT_TRUE(dib.empty());
}

TEST_F(PagePlatform, PrivateTextFromAnotherProgramIsReadByItsByteCount)
{
    // The private format travels under a MIME type of its own. Data set under that type looks to
    // the page like data from another program.
    const QString type = QString::fromStdWString(
        PlatformClipboard::GetFormatMimeType(CWinChildView::GetGUIObjectsClipboardFormat()));
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::wstring read;
    };
    // Each array states its length, because the bytes contain zeros. Text is read in 16-bit units:
    // five bytes give two units and the odd byte is dropped, and a zero unit ends the text early.
    // In the last case the units 4E16, D83D and DE00 become two characters, the last two units
    // together making U+1F600.
    const std::vector<Case> cases = {
        {"no terminating zero", QByteArray("A\0B\0", 4), L"AB"},
        {"an odd last byte", QByteArray("A\0B\0C", 5), L"AB"},
        {"a zero unit inside", QByteArray("A\0\0\0B\0", 6), L"A"},
        {"one byte", QByteArray("A", 1), L""},
        {"nothing", QByteArray(), L""},
        {"little-endian units and a surrogate pair", QByteArray("\x16\x4E\x3D\xD8\x00\xDE", 6),
         L"\u4E16\U0001F600"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Not deleted here: setMimeData hands the object over to the clipboard.
        auto* data = new QMimeData;
        data->setData(type, c.bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        // Holds for the empty array too: the presence of the format decides, not its length.
        EXPECT_TRUE(mPage->OSIsPageObjectClipboardDataAvailable());
        // Filled beforehand, so an empty result shows that the text was really overwritten and not
        // just left alone.
        std::wstring text = L"unchanged";
        EXPECT_TRUE(mPage->OS_XGetClipboardText(text));
        EXPECT_EQ(c.read, text);
    }
    // Written the same way, with its terminating zero unit.
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    PlatformClipboard::Empty();
    PlatformClipboard::SetData(CWinChildView::GetGUIObjectsClipboardFormat(), L"\u4E16\U0001F600");
    PlatformClipboard::Close();
    // Three units for the two characters and one zero unit make eight bytes.
    EXPECT_EQ(QByteArray("\x16\x4E\x3D\xD8\x00\xDE\0\0", 8),
              QGuiApplication::clipboard()->mimeData()->data(type));
    // A text that begins with U+FEFF keeps it.
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    PlatformClipboard::SetData(CWinChildView::GetGUIObjectsClipboardFormat(), L"\uFEFF\u4E16");
    PlatformClipboard::Close();
    // FF FE is also what a byte order mark looks like, so a converter could swallow it. Here it is
    // part of the text and must be written out.
    EXPECT_EQ(QByteArray("\xFF\xFE\x16\x4E\0\0", 6), QGuiApplication::clipboard()->mimeData()->data(type));

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(mPage->OSIsPageObjectClipboardDataAvailable());
    std::wstring text = L"unchanged";
    EXPECT_FALSE(mPage->OS_XGetClipboardText(text));
    // With nothing to read the call returns false and must leave the caller's text as it was.
    EXPECT_EQ(L"unchanged", text);
}

TEST_F(PagePlatform, GraphsPrintOneSheetEachWithWhatHangsOnThemAndANumberedFooter)
{
    RecordingPrinter printer;
    RecordingDrawer drawer;
    std::vector<Ids> expected;
    Ids graphs;
    for (int i = 0; i < 3; ++i)
    {
        // The graphs stand 2 apart, at 1, 3 and 5 from the top, each with a box to its right.
        // Every sheet therefore has a rectangle of its own to check.
        auto* graph = Add<GUIGraphCartesian>(GRealRect(1, 1 + 2 * i, 4, 2.5 + 2 * i));
        auto* box = Add<GUIHelperDataStatistics>(GRealRect(4, 1 + 2 * i, 5, 2 + 2 * i));
        box->SetSubordinateToID(graph->GetID());
        graphs.push_back(graph->GetID());
        expected.push_back({graph->GetID(), box->GetID()});
    }
    // Only the graphs' IDs are passed; the boxes have to be found through the graph they are
    // subordinate to.
    mPage->OS_XPrintGraphs(graphs);
    EXPECT_EQ(
        (std::vector<std::string>{
            "dialog", "start " + GTextUtils::ConvertWideToNarrow(GApplicationBrain::GetApplicationName()),
            "sheet", "end sheet", "sheet", "end sheet", "sheet", "end sheet", "end"}),
        printer.mLog);
    ASSERT_EQ(3u, drawer.mSheets.size());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const RecordingDrawer::Sheet& sheet = drawer.mSheets[static_cast<std::size_t>(i)];
        EXPECT_TRUE(sheet.painter);
        EXPECT_EQ(expected[static_cast<std::size_t>(i)], sheet.objects);
        // The smallest rectangle around a graph and its box: the graph ends at 4 across and the
        // box at 5, while the graph reaches lower. For the third graph that is (1, 5, 5, 6.5).
        EXPECT_EQ(GRealRect(1, 1 + 2 * i, 5, 2.5 + 2 * i), sheet.source);
        // The measured area of the printer in dots, the same for each sheet whatever the size of
        // the graph.
        EXPECT_EQ(GIntRect(0, 0, 80, 105), sheet.destination);
        EXPECT_EQ(10, sheet.resolution);
        EXPECT_EQ(mBrain.GetNumberedFooterString(i + 1, false), sheet.footer);
    }

    // A failing sheet ends the job after it; Cancel and an empty list print
    // nothing.
    printer.mLog.clear();
    drawer.mSheets.clear();
    // Three sheets have already been counted, so the next one ends as number 4, and 4 < 1 fails at
    // the first sheet of this job.
    printer.mFailAfter = 1;
    mPage->OS_XPrintGraphs(graphs);
    EXPECT_EQ(1u, drawer.mSheets.size());
    // The job is closed even after a failed sheet, which also releases the painter.
    EXPECT_EQ("end", printer.mLog.back());
    printer.mLog.clear();
    printer.mChosen = false;
    mPage->OS_XPrintGraphs(graphs);
    EXPECT_EQ(std::vector<std::string>{"dialog"}, printer.mLog);
    printer.mLog.clear();
    // Returns before asking for a printer: the log stays empty, without even the "dialog" that a
    // cancelled job leaves.
    mPage->OS_XPrintGraphs({});
    EXPECT_TRUE(printer.mLog.empty());

    // A printer that cannot be measured prints nothing; the user hears why.
    ScopedMessageBoxLog boxes;
    // Undoes the Cancel from above, so that the job gets past the dialog and fails only at the
    // measuring.
    printer.mChosen = true;
    printer.mPresent = false;
    drawer.mSheets.clear();
    mPage->OS_XPrintGraphs(graphs);
    // The measuring comes after the dialog and before the job, so no "start" is logged and there
    // is nothing to end.
    EXPECT_EQ(std::vector<std::string>{"dialog"}, printer.mLog);
    EXPECT_TRUE(drawer.mSheets.empty());
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NO_PRINTER")}, boxes.Texts());
}

TEST_F(PagePlatform, ThePageMenuListsEveryPageWithTheCurrentOneChecked)
{
    struct Case
    {
        int pages;
        int current;
    };
    // The current page is given as an index from 0. The second case goes on with the three pages
    // of the first and adds twenty, enough to test a long list whose current page lies near its
    // end.
    for (const Case& c : {Case{3, 1}, Case{23, 21}})
    {
        SCOPED_TRACE(c.pages);
        while (Document().GetPageCount() < c.pages)
            Document().InsertObject(Document().CreatePage(), 0, false);
        std::vector<std::wstring> titles;
        for (int i = 0; i < c.pages; ++i)
        {
            GPage* page = Document().GetPagePtr(static_cast<unsigned>(i));
            SPageSettings settings = page->GetPageSettings();
            settings.title = L"Title " + std::to_wstring(i + 1);
            page->SetPageSettings(settings);
            // As the Pages list names them: "1: Title 1".
            titles.push_back(std::to_wstring(i + 1) + L": " + settings.title);
        }
        Document().SetCurrentPageIndex(c.current, false);

        // The caller owns the returned menu, so the pointer deletes it together with its submenus
        // at the end of each pass.
        std::unique_ptr<QMenu> menu(mPage->OS_XGetContextualMenuPtr());
        ASSERT_NE(nullptr, menu);
        QMenu* pages =
            CWinMainFrame::GetSubMenuByKey(menu.get(), GTextUtils::GetStringByKey(L"ZUZI_RMB_PAGE"),
                                           GTextUtils::GetStringByKey(L"ZUZI_MENU_PAGE_GOTO_PAGE"));
        ASSERT_NE(nullptr, pages);
        // Items up to the block's limit in the submenu, the rest one level down.
        std::vector<QAction*> items;
        // Flattens both levels into one list in menu order, so that position i must be page i
        // wherever the split falls.
        for (QAction* action : pages->actions())
            if (action->menu())
            {
                EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_MORE"), action->text().toStdWString());
                for (QAction* more : action->menu()->actions())
                    items.push_back(more);
            }
            else
                items.push_back(action);
        ASSERT_EQ(static_cast<std::size_t>(c.pages), items.size());
        for (int i = 0; i < c.pages; ++i)
        {
            QAction* item = items[static_cast<std::size_t>(i)];
            EXPECT_EQ(titles[static_cast<std::size_t>(i)], item->text().toStdWString());
            EXPECT_EQ(i == c.current, item->isChecked()) << i;
            // Every item carries the same command number; the page is told apart only by the index
            // property checked next. That index is what the command handler is given below.
            EXPECT_EQ(5658, item->data().toInt());
            EXPECT_EQ(i, item->property(CWinMainFrame::kDynamicIndexProperty).toInt());
        }
        // Choosing an item shows that page, also past the block's own IDs.
        mFrame->OnMenuCommand(5658, c.pages - 1);
        EXPECT_EQ(c.pages - 1, Document().GetCurrentPageIndex());
    }
}

TEST_F(PagePlatform, TheTooltipShowsAtThePointAndHides)
{
    // A child widget counts as visible only while the window around it is shown, so the frame has
    // to come first.
    mFrame->show();
    CWinToolTipWnd* tooltip = mFrame->GetToolTipWnd();
    ASSERT_NE(nullptr, tooltip);
    mPage->OS_XShowTooltip(L"Slope: 2.5", GRealPoint(1, 1));
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(std::wstring(L"Slope: 2.5"), tooltip->GetText());
    mPage->OS_XHideTooltip();
    EXPECT_FALSE(tooltip->isVisible());
}
} // namespace
