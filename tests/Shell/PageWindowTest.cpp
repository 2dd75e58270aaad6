// The page window: painting the page through its bitmap, the mouse turned
// into page events for the object under it, typed characters, the drawing
// of a page onto another device, and the off-screen bitmap itself.
#include "BrainFixture.h"

#include "CPainterDC.h"
#include "CWinTarn.h"
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GUITable.h"
#include "GXDrawingContext.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GUIRect.h"
#include "RecordingDC.h"
#include "WUtils.h"
#include "WinXPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <QPainter>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace
{
// A brain that lists the keys it is sent.
class KeyBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        if (message == 595)
        {
            mKeys.push_back(*static_cast<int*>(data));
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    std::vector<int> mKeys;
};

// A page and a rectangle that list the mouse events they get.
class MousePage : public GPage
{
public:
    using GPage::GPage;
    void XHandleMouseEvent(GXMouseEvent& event) override { mEvents.push_back(event); }
    std::vector<GXMouseEvent> mEvents;
};

class MouseRect : public GUIRect
{
public:
    using GUIRect::GUIRect;
    void XHandleMouseEvent(GXMouseEvent& event) override { mEvents.push_back(event); }
    std::vector<GXMouseEvent> mEvents;
};

// Started up (the page windows take the mouse), with a brain, its document
// showing one 10 by 7.5 page in a 500 by 375 window.
class PageWindow : public BrainFixture
{
protected:
    PageWindow() : mBrain(MakeBrainOf<KeyBrain>())
    {
        CWinTarn::GetApp()->SetInitialised(true);
        GDocument& document = *mBrain.GetDocument();
        mPage = new MousePage(&document);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        document.InsertObject(mPage, 0, false);
        mWindow = mPage->OSGetWindow();
        if (mWindow)
            mWindow->GetWindow()->setGeometry(0, 0, 500, 375);
    }
    ~PageWindow() override
    {
        CWinTarn::GetApp()->SetInitialised(false);
        DeleteBrain();
    }

    MouseRect* AddRect(const GRealRect& bounds)
    {
        auto* rect = new MouseRect(mPage);
        rect->SetXBounds(bounds);
        // As the document's factory makes it: with its bitmaps.
        rect->OS_XInitializeOSUIObject(mPage);
        EXPECT_TRUE(mPage->InsertObject(rect, 0, false));
        return rect;
    }

    KeyBrain& mBrain;
    MousePage* mPage = nullptr;
    CWinXPage* mWindow = nullptr;
};

TEST(PageWindowMouse, EachMessageGivesItsButtonKindDownFlagAndClickCount)
{
    using M = CWinXPage::MouseMessage;
    const struct
    {
        M message;
        unsigned flags;
        int button;
        bool down;
        int clicks;
    } cases[] = {
        {M::Move, 0, 0, false, 0},
        {M::Move, CWinXPage::kLeftButtonFlag, 0, true, 0},
        {M::Move, CWinXPage::kRightButtonFlag, 0, false, 0},
        {M::LeftDown, 0, 1, true, 1},
        {M::LeftUp, 0, 1, false, 0},
        {M::LeftDoubleClick, 0, 1, true, 2},
        {M::RightDown, 0, 3, true, 1},
        {M::RightUp, 0, 3, false, 0},
        {M::RightDoubleClick, 0, 3, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.message));
        const CWinXPage::SMouseKind kind = CWinXPage::KindOf(c.message, c.flags);
        EXPECT_EQ(c.button, kind.button);
        EXPECT_EQ(c.down, kind.buttonDown);
        EXPECT_EQ(c.clicks, kind.clickCount);
    }
}

TEST_F(PageWindow, AClickReachesTheObjectUnderItInItsOwnUnitsAndElseThePage)
{
    ASSERT_NE(nullptr, mWindow);
    MouseRect* rect = AddRect(GRealRect(4, 1, 6, 3));
    mWindow->OnMouseMessage(CWinXPage::MouseMessage::LeftDown, CWinXPage::kShiftFlag, 250, 50);
    ASSERT_EQ(1u, rect->mEvents.size());
    EXPECT_DOUBLE_EQ(1.0, rect->mEvents[0].position.x);
    EXPECT_DOUBLE_EQ(0.0, rect->mEvents[0].position.y);
    EXPECT_TRUE(rect->mEvents[0].shift);
    EXPECT_FALSE(rect->mEvents[0].control);
    EXPECT_EQ(1, rect->mEvents[0].button);

    mWindow->OnMouseMessage(CWinXPage::MouseMessage::RightUp, CWinXPage::kControlFlag, 50, 300);
    ASSERT_EQ(1u, mPage->mEvents.size());
    EXPECT_DOUBLE_EQ(1.0, mPage->mEvents[0].position.x);
    EXPECT_DOUBLE_EQ(6.0, mPage->mEvents[0].position.y);
    EXPECT_TRUE(mPage->mEvents[0].control);
    EXPECT_EQ(3, mPage->mEvents[0].button);
    EXPECT_FALSE(mPage->mEvents[0].buttonDown);

    // A target element given by the caller takes the event whatever lies
    // under the point.
    mWindow->HandleMouseEvent(0, 100, 100, 1, true, 1, rect);
    ASSERT_EQ(2u, rect->mEvents.size());
    EXPECT_DOUBLE_EQ(-2.0, rect->mEvents[1].position.x);
}

TEST_F(PageWindow, ADragStaysWithTheObjectHoldingTheMouse)
{
    ASSERT_NE(nullptr, mWindow);
    MouseRect* held = AddRect(GRealRect(1, 1, 2, 2));
    MouseRect* other = AddRect(GRealRect(5, 1, 7, 3));
    mBrain.GetDocument()->SetCurrentPageIndex(mBrain.GetDocument()->GetPageCount() - 1, false);
    ASSERT_EQ(mPage, mBrain.GetCurrentPage());
    mWindow->Show();
    held->OS_XCaptureMouse(true);
    mWindow->OnMouseMessage(CWinXPage::MouseMessage::Move, CWinXPage::kLeftButtonFlag, 300, 100);
    held->OS_XCaptureMouse(false);
    ASSERT_EQ(1u, held->mEvents.size());
    EXPECT_DOUBLE_EQ(5.0, held->mEvents[0].position.x);
    EXPECT_TRUE(held->mEvents[0].buttonDown);
    EXPECT_TRUE(other->mEvents.empty());
    mWindow->OnMouseMessage(CWinXPage::MouseMessage::Move, 0, 300, 100);
    EXPECT_EQ(1u, other->mEvents.size());
}

TEST_F(PageWindow, MouseInputIsDroppedBeforeStartUpUnderADialogAndInAWindowWithoutArea)
{
    ASSERT_NE(nullptr, mWindow);
    CWinTarn& app = *CWinTarn::GetApp();
    app.SetInitialised(false);
    EXPECT_FALSE(mWindow->HandleMouseEvent(0, 10, 10, 1, true, 1, nullptr));
    app.SetInitialised(true);
    app.PushInDialogID(2930);
    EXPECT_FALSE(mWindow->HandleMouseEvent(0, 10, 10, 1, true, 1, nullptr));
    app.PopInDialogID();
    for (const QSize size : {QSize(0, 375), QSize(500, 0)})
    {
        mWindow->GetWindow()->resize(size);
        EXPECT_FALSE(mWindow->HandleMouseEvent(0, 10, 10, 1, true, 1, nullptr)) << size.width();
    }
    EXPECT_TRUE(mPage->mEvents.empty());
    mWindow->GetWindow()->resize(500, 375);
    EXPECT_TRUE(mWindow->HandleMouseEvent(0, 10, 10, 1, true, 1, nullptr));
    EXPECT_EQ(1u, mPage->mEvents.size());
    DeleteBrain();
}

// The wheel over a selected table scrolls its rows by the system's lines
// per notch, parts of a notch adding up; elsewhere it is left to the window.
TEST_F(PageWindow, TheWheelScrollsTheSelectedTableUnderThePointer)
{
    ASSERT_NE(nullptr, mWindow);
    GDocument& document = *mBrain.GetDocument();
    document.SetCurrentPageIndex(document.GetChildIndexFromID(mPage->GetID()), false);
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run 1");
    GColumn* column = run->CreateColumn(L"Time");
    for (int row = 0; row < 200; ++row)
        column->AppendValue(row);
    auto* table = dynamic_cast<GUITable*>(document.CreateGUIObjectOfType(73, mPage));
    ASSERT_NE(nullptr, table);
    table->SetXBounds(GRealRect(4, 1, 8, 6));
    ASSERT_TRUE(mPage->InsertObject(table, 0, false));
    table->InsertColumn(column->GetID(), 0, true);
    RecordingDC device(50, 50, 500, 375);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 500, 375));
    context.mDeviceContext = &device;
    table->ResizeElementAreas(&context);
    ASSERT_TRUE(table->GetVerticalScrollBar().HasPlatformBar());
    const int lines = std::max(1, QApplication::wheelScrollLines());

    // Over the table (page point 6, 4), not yet selected: nothing moves.
    EXPECT_TRUE(mWindow->OnMouseWheel(0, 300, 200, 0, -120));
    EXPECT_EQ(0, table->GetStartIndex());
    table->SetSelected(true);
    EXPECT_TRUE(mWindow->OnMouseWheel(0, 300, 200, 0, -120));
    EXPECT_EQ(lines, table->GetStartIndex());
    EXPECT_TRUE(mWindow->OnMouseWheel(0, 300, 200, 0, -60));
    EXPECT_EQ(lines, table->GetStartIndex()) << "half a notch";
    EXPECT_TRUE(mWindow->OnMouseWheel(0, 300, 200, 0, -60));
    EXPECT_EQ(2 * lines, table->GetStartIndex());
    EXPECT_TRUE(mWindow->OnMouseWheel(0, 300, 200, 0, 240));
    EXPECT_EQ(0, table->GetStartIndex()) << "back up, never above the first row";
    EXPECT_TRUE(mWindow->OnMouseWheel(0, 300, 200, 0, 120));
    EXPECT_EQ(0, table->GetStartIndex());

    // Over the bare page, or under a dialog, the wheel is not taken.
    EXPECT_FALSE(mWindow->OnMouseWheel(0, 20, 20, 0, -120));
    CWinTarn::GetApp()->PushInDialogID(2930);
    EXPECT_FALSE(mWindow->OnMouseWheel(0, 300, 200, 0, -120));
    CWinTarn::GetApp()->PopInDialogID();
    EXPECT_EQ(0, table->GetStartIndex());

    // A real wheel event reaches the page window's widget.
    QWheelEvent wheel(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(mWindow->GetWindow(), &wheel);
    EXPECT_EQ(lines, table->GetStartIndex());

    // Over an in-place editor (a text edit on the page window, whose
    // viewport takes the event) the wheel still scrolls the table.
    auto* editor = new QTextEdit(mWindow->GetWindow());
    editor->setGeometry(250, 180, 100, 40);
    editor->show();
    editor->ensurePolished();
    QWidget* inside = editor->viewport();
    const QPointF at = inside->mapFrom(mWindow->GetWindow(), QPoint(300, 200));
    QWheelEvent overEditor(at, inside->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(inside, &overEditor);
    EXPECT_EQ(2 * lines, table->GetStartIndex());
    delete editor;
}

TEST(PageWindowMouse, NothingReachesAPageWithoutABrain)
{
    QWidget view;
    view.resize(500, 375);
    GPage* none = nullptr;
    CWinXPage window(none, &view);
    CWinTarn::GetApp()->SetInitialised(true);
    EXPECT_FALSE(window.HandleMouseEvent(0, 10, 10, 1, true, 1, nullptr));
    CWinTarn::GetApp()->SetInitialised(false);
    EXPECT_FALSE(CWinXPage::OnChar(U' '));
}

TEST_F(PageWindow, TypedCharactersReachThePageOnlyAsEditingKeys)
{
    const struct
    {
        char32_t character;
        int code;
    } cases[] = {
        {U'\b', 5}, {U'\t', 8}, {U'\r', 7}, {0x1B, 6}, {U' ', 13},
        // Characters whose codes equal navigation keys are characters.
        {U'!', 0}, {U'"', 0}, {U'%', 0}, {U'&', 0}, {U'\'', 0}, {U'(', 0}, {U'a', 0},
        // The whole code counts: these end in the bytes of Return and Tab.
        {U'\u010D', 0}, {U'\u0109', 0}, {U'\u0120', 0},
    };
    std::vector<int> expected;
    for (const auto& c : cases)
    {
        EXPECT_TRUE(CWinXPage::OnChar(c.character));
        expected.push_back(c.code);
    }
    EXPECT_EQ(expected, mBrain.mKeys);
}

TEST(PageWindowKeys, VirtualKeysTranslateByTheirLowByte)
{
    const struct
    {
        unsigned key;
        int code;
    } cases[] = {
        {0x08, 5}, {0x09, 8}, {0x0D, 7}, {0x1B, 6}, {0x20, 13}, {0x21, 9}, {0x22, 10},
        {0x25, 1}, {0x26, 3}, {0x27, 2}, {0x28, 4}, {0x2E, 0}, {0x41, 0}, {0x125, 1}, {0xFF27, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, WUtils::TranslateVirtualKey(c.key)) << std::hex << c.key;
}

// --- Painting ---

TEST_F(PageWindow, APaintComposesThePageAndItsVisibleObjectsAndCopiesItOut)
{
    ASSERT_NE(nullptr, mWindow);
    MouseRect* shown = AddRect(GRealRect(1, 1, 3, 2));
    MouseRect* hidden = AddRect(GRealRect(6, 4, 8, 6));
    hidden->SetVisible(false);
    (void)shown;
    // As the view does when it places the window.
    mPage->MarkAllObjectsStale();
    QImage screen(500, 375, QImage::Format_RGB32);
    screen.fill(Qt::magenta);
    {
        QPainter painter(&screen);
        mWindow->OnDraw(&painter, QRect(0, 0, 500, 375));
    }
    // The whole window is covered: the page colour where nothing lies, the
    // rectangle's frame where it lies, nothing of the hidden one.
    const QRgb page = screen.pixel(450, 20);
    EXPECT_NE(qRgb(255, 0, 255), page);
    for (const QPoint at : {QPoint(0, 0), QPoint(499, 374), QPoint(350, 250)})
        EXPECT_EQ(page, screen.pixel(at)) << at.x() << "," << at.y();
    int drawn = 0;
    for (int y = 40; y < 110; ++y)
        for (int x = 40; x < 160; ++x)
            drawn += screen.pixel(x, y) != page;
    EXPECT_GT(drawn, 100);
    // The page's context does not keep the ended paint's device.
    EXPECT_EQ(nullptr, mPage->GetDrawingContext().mDeviceContext);

    // An empty client area paints nothing.
    screen.fill(Qt::magenta);
    {
        QPainter painter(&screen);
        mWindow->OnDraw(&painter, QRect(0, 0, 0, 375));
    }
    EXPECT_EQ(qRgb(255, 0, 255), screen.pixel(10, 10));
}

// --- Drawing onto another device ---

class DrawnPage : public PageWindow
{
protected:
    // A footer measures the device as a printer.
    ~DrawnPage() override
    {
        GDrawing::SetDefaultPageGeometry();
        GDrawing::sPrinterScale = 72.0;
        GDrawing::sPrinterPixelsPerInch = 300.0;
    }

    // The rows of the sheet that hold anything but white.
    static std::pair<int, int> InkRows(const QImage& image)
    {
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }

    QImage Sheet(const std::vector<GUIObject*>& objects, const std::wstring& footer, bool inPage)
    {
        // The screen places the objects' areas first, as before any print.
        QImage screen(500, 375, QImage::Format_RGB32);
        {
            mPage->MarkAllObjectsStale();
            QPainter painter(&screen);
            mWindow->OnDraw(&painter, QRect(0, 0, 500, 375));
        }
        QImage image(720, 540, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        WinXPage::DrawPageToDC(&painter, GRealRect(0, 0, 10, 7.5), GIntRect(0, 0, 720, 540), objects,
                               &mPage->GetDrawingContext(), 72, footer, inPage);
        return image;
    }
};

TEST_F(DrawnPage, WithoutFooterThePageFillsTheSheetAndHiddenObjectsAreLeftOut)
{
    MouseRect* rect = AddRect(GRealRect(0, 6.5, 10, 7.5));
    MouseRect* hidden = AddRect(GRealRect(0, 0, 10, 1));
    hidden->SetVisible(false);
    const QImage sheet = Sheet({rect, hidden}, std::wstring(), false);
    const auto rows = InkRows(sheet);
    // Nothing reserved at the bottom: the rectangle (a little inside its
    // bounds) reaches the sheet's last rows; the hidden one left the top
    // white.
    EXPECT_GE(rows.first, 468);
    EXPECT_LT(rows.first, 480);
    EXPECT_GE(rows.second, 530);
}

TEST_F(DrawnPage, AFooterTakesTwiceItsHeightOffTheBottomAndSitsInItsRectangle)
{
    MouseRect* rect = AddRect(GRealRect(0, 0, 10, 7.5));
    const QImage inPage = Sheet({rect}, L"Footer Text", true);
    const QImage printable = Sheet({rect}, L"Footer Text", false);
    const QImage none = Sheet({rect}, std::wstring(), true);
    // The page is shrunk to keep its proportions above the footer's room,
    // centred across: its left column is white.
    EXPECT_EQ(qRgb(255, 255, 255), inPage.pixel(2, 270));
    EXPECT_NE(qRgb(255, 255, 255), none.pixel(2, 270));
    // 10 points in the page rectangle need more room than 7 in the
    // printable one.
    int inkInPage = 0;
    int inkPrintable = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 720; ++x)
        {
            inkInPage += inPage.pixel(x, y) != none.pixel(x, y);
            inkPrintable += printable.pixel(x, y) != none.pixel(x, y);
        }
    EXPECT_GT(inkInPage, 0);
    EXPECT_GT(inkPrintable, 0);
    EXPECT_NE(inPage, printable);
}

// --- The off-screen bitmap ---

TEST(OffscreenBitmap, EachInitializeGivesABitmapOfTheNewSize)
{
    CWinXOffscreenBitmap bitmap;
    EXPECT_FALSE(bitmap.IsDCReady());
    ASSERT_TRUE(bitmap.Initialize(PlatformRect{10, 10, 50, 30}, nullptr, false));
    EXPECT_TRUE(bitmap.IsDCReady());
    EXPECT_EQ(QSize(40, 20), bitmap.GetImage(40, 20).size());
    ASSERT_TRUE(bitmap.Initialize(PlatformRect{0, 0, 7, 9}, nullptr, false));
    EXPECT_TRUE(bitmap.HasImage());
    EXPECT_EQ(QSize(7, 9), bitmap.GetImage(7, 9).size());

    // Freed twice, the bitmap stays and a device context is made again.
    bitmap.FreeDC();
    bitmap.FreeDC();
    EXPECT_FALSE(bitmap.IsDCReady());
    EXPECT_EQ(nullptr, bitmap.GetMemoryDC());
    EXPECT_TRUE(bitmap.HasImage());
    EXPECT_TRUE(bitmap.MakeDC(nullptr));
    EXPECT_TRUE(bitmap.IsDCReady());
}

// An element cached while the main frame closes still gets its bitmap.
TEST_F(PageWindow, ABitmapNeedsNoMainFrame)
{
    mBrain.GetDocument()->SetCurrentPageIndex(mBrain.GetDocument()->GetPageCount() - 1, false);
    ASSERT_NE(nullptr, mBrain.GetCurrentPage());
    CWinTarn::GetApp()->SetMainFrame(nullptr);
    CWinXOffscreenBitmap bitmap;
    EXPECT_TRUE(bitmap.Initialize(PlatformRect{0, 0, 5, 5}, nullptr, false));
    CWinTarn::GetApp()->SetMainFrame(mFrame.get());
}

TEST(OffscreenBitmap, CopiesGoBothWaysAndAZeroSizedOneCopiesNothing)
{
    QImage source(20, 20, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::blue);
    source.setPixel(5, 6, qRgb(255, 0, 0));
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter from(&source);
        CPainterDC sourceDC(&from);
        CWinXOffscreenBitmap bitmap;
        ASSERT_TRUE(bitmap.Initialize(PlatformRect{0, 0, 4, 4}, nullptr, false));
        bitmap.CopyFrom(4, 4, &sourceDC, 4, 5);
        QPainter to(&target);
        CPainterDC targetDC(&to);
        bitmap.CopyTo(&targetDC, PlatformRect{10, 10, 14, 14}, 0, 0);

        CWinXOffscreenBitmap empty;
        EXPECT_FALSE(empty.Initialize(PlatformRect{3, 3, 3, 8}, &sourceDC, true));
        empty.CopyFrom(4, 4, &sourceDC, 0, 0);
        empty.CopyTo(&targetDC, PlatformRect{0, 0, 4, 4}, 0, 0);
        bitmap.CopyTo(&targetDC, PlatformRect{0, 0, 0, 4}, 0, 0);
    }
    EXPECT_EQ(qRgb(255, 0, 0), target.pixel(11, 11));
    EXPECT_EQ(qRgb(0, 0, 255), target.pixel(10, 10));
    EXPECT_EQ(qRgb(255, 255, 255), target.pixel(14, 14));
    EXPECT_EQ(qRgb(255, 255, 255), target.pixel(0, 0));
}


// A composition starts as its element's content: alike bitmaps are copied
// byte for byte, others blended in; either way as blending the content onto
// a transparent bitmap gives, half-transparent pixels included, and read
// while the content's own painter is still on it.
TEST(OffscreenBitmap, ABitmapInitializedWithAnotherHoldsItsPixels)
{
    CWinXOffscreenBitmap content;
    ASSERT_TRUE(content.Initialize(PlatformRect{0, 0, 30, 20}, nullptr, false));
    QImage& drawn = content.GetImage(30, 20);
    drawn.setPixel(3, 4, qRgba(0, 0, 128, 128));
    drawn.setPixel(29, 19, qRgba(200, 100, 0, 255));
    ASSERT_TRUE(content.IsDCReady());
    QImage expected(30, 20, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, drawn);
    }
    const struct
    {
        PlatformRect before; // the composition's last size
        PlatformRect now;
    } cases[] = {{{0, 0, 30, 20}, {5, 5, 35, 25}}, {{0, 0, 8, 8}, {0, 0, 30, 20}}, {{0, 0, 30, 20}, {0, 0, 12, 9}}};
    for (const auto& each : cases)
    {
        CWinXOffscreenBitmap composition;
        ASSERT_TRUE(composition.Initialize(each.before, nullptr, false));
        composition.GetImage(each.before.right - each.before.left, each.before.bottom - each.before.top)
            .fill(Qt::green);
        ASSERT_TRUE(composition.InitializeWith(each.now, nullptr, content));
        EXPECT_TRUE(composition.IsDCReady());
        const int width = each.now.right - each.now.left;
        const int height = each.now.bottom - each.now.top;
        EXPECT_EQ(expected.copy(0, 0, width, height), composition.GetImage(width, height)) << width << "x" << height;
    }
    EXPECT_TRUE(content.IsDCReady()) << "the content keeps its painter";
}

} // namespace
