// The graph button (a live preview graph as the face, the mouse handed to
// the graph, its own graph deleted with it), the picture buttons and the
// data browser's icon buttons with their tips.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "CWinDataBrowserDlg.h"
#include "CWinImageButton.h"
#include "CWinSmartGraphButton.h"
#include "CWinSmartIconButton.h"
#include "GColumn.h"
#include "GDataBrowser.h"
#include "GDataSet.h"
#include "GPreviewGraphs.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GXMouseEvent.h"
#include "RecordingDC.h"
#include "SColumnOptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Paints the widget into an image of its own size over a magenta ground, so a pixel that is still
// magenta afterwards is one the widget left alone. The widget must have been resized first. The
// name only serves the saved file.
QImage Render(QWidget& widget, const std::string& name)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Only what the widget paints itself: no window ground under it.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // For a person to look at: DUNMAR_SHOT_DIR names a folder to keep them in.
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    return image;
}

// A graph that keeps the mouse events it is given.
class RecordingGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    // Keeps a copy and does not call the base class, so a test can look at the events after
    // sending them and the graph itself reacts to none.
    void XHandleMouseEvent(GXMouseEvent& event) override { mEvents.push_back(event); }
    std::vector<GXMouseEvent> mEvents;
};

// Makes SetPreviewGraph public so that Attach can put in a graph that CreatePreviewGraph did not
// make.
class TestGraphButton : public CWinSmartGraphButton
{
public:
    using CWinSmartGraphButton::SetPreviewGraph;
};

// Sends one event at a point in the widget's own pixels. sendEvent delivers it before returning,
// so its effects can be checked on the next line.
void Mouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint point)
{
    // Qt tells the button that caused the event from the buttons held after it: a press has the
    // button in both, a release and a move hold none.
    QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), button,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

class GraphButton : public BrainFixture
{
protected:
    GraphButton() { Brain(); }

    // A preview of y = x² over five points.
    GUIGraph2D* MakePreview(CWinSmartGraphButton& button)
    {
        return button.CreatePreviewGraph(nullptr, {{0, 1, 2, 3, 4}, {0, 1, 4, 9, 16}}, {}, 0);
    }
    GTemporaryObjects* Holder() { return Brain().GetTemporaryObjects(); }
    // A recording graph among the temporary objects, shown by the button.
    RecordingGraph* Attach(TestGraphButton& button)
    {
        auto* graph = new RecordingGraph(Holder());
        // The insert comes before the button is told of the graph. It is EXPECT and not ASSERT
        // because gtest's ASSERT macros return without a value, which a function returning a
        // pointer can't do.
        EXPECT_TRUE(Holder()->InsertObject(graph, 0, false));
        // The bounds come from the button's current size, so a test has to resize the button
        // before it calls Attach.
        graph->SetXBounds(button.GetPreviewBounds());
        button.SetPreviewGraph(graph);
        return graph;
    }
};
} // namespace

TEST_F(GraphButton, BoundsAreTheClientSizeInUnitsOf72Pixels)
{
    CWinSmartGraphButton button;
    button.resize(144, 72);
    GUIGraph2D* graph = MakePreview(button);
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(graph, button.GetPreviewGraph());
    // 144 / 72 = 2 across and 72 / 72 = 1 down.
    EXPECT_EQ(GRealRect(0, 0, 2, 1), graph->GetXBounds());
    EXPECT_EQ(&button, graph->GetOwnWindow());

    // The copy of an existing graph takes the same bounds; an ID that names
    // no graph leaves the button without one.
    CWinSmartGraphButton copy;
    copy.resize(216, 144);
    GUIGraph2D* copied = copy.CreatePreviewGraph(nullptr, graph->GetID(), 0, false);
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(GRealRect(0, 0, 3, 2), copied->GetXBounds());
    // The failed call also drops the copy shown before it: the button ends up with no graph, not
    // with the earlier one.
    EXPECT_EQ(nullptr, copy.CreatePreviewGraph(nullptr, 999999, 0, false));
    EXPECT_EQ(nullptr, copy.GetPreviewGraph());
}

TEST_F(GraphButton, TheMouseReachesTheGraphScaledAndNeverClicksTheButton)
{
    TestGraphButton button;
    button.resize(144, 72);
    RecordingGraph* graph = Attach(button);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    int presses = 0;
    QObject::connect(&button, &QAbstractButton::pressed, [&presses] { ++presses; });

    // With 72 pixels to the unit, (72, 36) becomes (1.0, 0.5) in the graph and the move to (36,
    // 18) becomes (0.5, 0.25).
    Mouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(72, 36));
    Mouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(72, 36));
    Mouse(button, QEvent::MouseMove, Qt::NoButton, QPoint(36, 18));

    // Stops the test here if an event is lost, since the loop below indexes three of them.
    ASSERT_EQ(3u, graph->mEvents.size());
    const struct
    {
        double x;
        double y;
        int button;
        bool down;
        // One row for each event in the order sent: press, release, move. Only the press carries a
        // click count of 1, and the move has button 0.
        int count;
    } expected[] = {{1.0, 0.5, 1, true, 1}, {1.0, 0.5, 1, false, 0}, {0.5, 0.25, 0, false, 0}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const GXMouseEvent& e = graph->mEvents[i];
        EXPECT_DOUBLE_EQ(expected[i].x, e.position.x) << i;
        EXPECT_DOUBLE_EQ(expected[i].y, e.position.y) << i;
        EXPECT_EQ(expected[i].button, e.button) << i;
        EXPECT_EQ(expected[i].down, e.buttonDown) << i;
        EXPECT_EQ(expected[i].count, e.clickCount) << i;
        EXPECT_FALSE(e.shift || e.control) << i;
        EXPECT_EQ(static_cast<GXMouseResponder*>(graph), e.target) << i;
    }
    // The screen position stays in whole pixels; only the position within the graph is scaled.
    const QPoint screen = button.mapToGlobal(QPoint(72, 36));
    EXPECT_EQ(screen.x(), graph->mEvents[0].screenX);
    EXPECT_EQ(screen.y(), graph->mEvents[0].screenY);
    // A press and a release inside an ordinary Qt button would emit both signals, so the zeros
    // show that the events went to the graph instead of the button's own handling.
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(0, presses);
    EXPECT_FALSE(button.isDown());
}

TEST_F(GraphButton, WithoutAGraphOrASizeTheMouseGoesNowhereAndTheFaceStaysEmpty)
{
    TestGraphButton none;
    none.resize(144, 72);
    Mouse(none, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10));
    Mouse(none, QEvent::MouseMove, Qt::NoButton, QPoint(12, 10));
    RecordingDC dc;
    PlatformDrawItem item;
    item.dc = &dc;
    item.item = PlatformRect{0, 0, 144, 72};
    none.DrawItem(item);
    EXPECT_TRUE(dc.mCalls.empty());

    // A button squeezed to nothing drops the event rather than divide by 0.
    TestGraphButton flat;
    // The graph is attached at full size so that it has real bounds; then first the width and
    // after it the height goes to 0, with the graph still in place.
    flat.resize(144, 72);
    RecordingGraph* graph = Attach(flat);
    flat.resize(0, 72);
    flat.SendMouseEvent(0, 0, 10, 1, true, 1);
    flat.resize(144, 0);
    flat.SendMouseEvent(0, 10, 0, 1, true, 1);
    EXPECT_TRUE(graph->mEvents.empty());

    // A graph deleted by others is no longer shown or reached.
    TestGraphButton orphan;
    orphan.resize(144, 72);
    RecordingGraph* gone = Attach(orphan);
    // After this the pointer in gone is dangling and must not be used. The button has to notice by
    // itself, and the mouse event sent below must not reach the deleted object.
    GStdObject::DeleteChildByID(Holder(), gone->GetID());
    EXPECT_EQ(nullptr, orphan.GetPreviewGraph());
    orphan.SendMouseEvent(0, 10, 10, 1, true, 1);
}

TEST_F(GraphButton, GoingAwayDeletesOnlyItsOwnGraphAndWhatBelongsToIt)
{
    // Held by unique_ptr so that the test decides when each button dies and can look at the
    // temporary objects in between.
    auto outer = std::make_unique<CWinSmartGraphButton>();
    outer->resize(144, 72);
    GUIGraph2D* outerGraph = MakePreview(*outer);
    ASSERT_NE(nullptr, outerGraph);
    // The data set is found as the parent of the graph's base column. IDs are kept rather than
    // pointers, because they can still be looked up once the objects are gone.
    const int outerDataSet = GStdObject::GetObjectPtrFromID(outerGraph->GetBaseColumnID())->GetParent()->GetID();
    {
        // A dialog with a graph opened over the first one, with an object
        // hanging on its graph.
        auto inner = std::make_unique<CWinSmartGraphButton>();
        inner->resize(144, 72);
        GUIGraph2D* innerGraph = MakePreview(*inner);
        ASSERT_NE(nullptr, innerGraph);
        const int innerGraphID = innerGraph->GetID();
        const int innerDataSet =
            GStdObject::GetObjectPtrFromID(innerGraph->GetBaseColumnID())->GetParent()->GetID();
        auto* hanging = new GUIGraphCartesian(Holder());
        ASSERT_TRUE(Holder()->InsertObject(hanging, 0, false));
        // The object is a child of the holder, not of the graph; this link alone makes it go away
        // with the graph.
        innerGraph->AddSubordinateObject(hanging);
        const int hangingID = hanging->GetID();
        const int before = Holder()->GetChildCount();
        inner.reset();
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(innerGraphID));
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(innerDataSet));
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(hangingID));
        // The three are the inner graph, its data set and the hanging object. A smaller drop would
        // mean something was left behind, a larger one that the outer button's objects were taken
        // too.
        EXPECT_EQ(before - 3, Holder()->GetChildCount());
    }
    EXPECT_EQ(outerGraph, outer->GetPreviewGraph());
    EXPECT_NE(nullptr, GStdObject::GetObjectPtrFromID(outerDataSet));
    outer.reset();
    // With the last button gone nothing may remain among the temporary objects, the outer data set
    // included.
    EXPECT_EQ(0, Holder()->GetChildCount());
}

TEST_F(GraphButton, DrawsTheGraphOverTheWholeFace)
{
    CWinSmartGraphButton button;
    button.resize(288, 216);
    ASSERT_NE(nullptr, MakePreview(button));
    const QImage image = Render(button, "graph-button");
    // Not the magenta underneath anywhere, and the graph's ink on it.
    int magenta = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            magenta += p == qRgb(255, 0, 255);
            // The magenta ground has a qGray of 255 * 16 / 32 = 127, so it never counts as dark;
            // only ink painted by the button does.
            dark += qGray(p) < 100;
        }
    EXPECT_EQ(0, magenta);
    EXPECT_GT(dark, 200);
}

namespace
{
// Three pictures of plain colours under numbers of their own.
class ImageButton : public BrainFixture
{
protected:
    ImageButton()
    {
        Picture(9001, Qt::green);
        Picture(9002, Qt::blue);
        Picture(9003, Qt::gray);
    }
    // Writes the picture as a PNG named by its number into the Bitmaps folder under
    // SupportFolder(), 9001.png for example, where the button finds it by ID.
    void Picture(int id, QColor color)
    {
        // Smaller than the 40 by 30 button on purpose: drawn unstretched, it could not cover both
        // corners of the face. One plain colour keeps its value however it is stretched.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(color);
        image.save(QString::fromStdWString(SupportFolder() + L"Bitmaps/" + std::to_wstring(id) + L".png"));
    }
    void Ids(CWinImageButton& button, int normal, int pressed, int disabled)
    {
        button.mNormalBitmapID = normal;
        button.mPressedBitmapID = pressed;
        button.mDisabledBitmapID = disabled;
        button.resize(40, 30);
    }
};
} // namespace

TEST_F(ImageButton, ShowsThePictureOfItsState)
{
    CWinImageButton button;
    Ids(button, 9001, 9002, 9003);
    EXPECT_EQ(qRgb(0, 255, 0), Render(button, "image-normal").pixel(20, 15));
    button.setDown(true);
    EXPECT_EQ(qRgb(0, 0, 255), Render(button, "image-pressed").pixel(20, 15));
    // Disabled wins over nothing but the press.
    button.setDown(false);
    // The press has to be released first, since a pressed button shows the pressed picture even
    // when disabled.
    button.setEnabled(false);
    const QImage disabled = Render(button, "image-disabled");
    EXPECT_EQ(QColor(Qt::gray).rgb(), disabled.pixel(20, 15));
    // Stretched over the whole face.
    EXPECT_EQ(QColor(Qt::gray).rgb(), disabled.pixel(0, 0));
    EXPECT_EQ(QColor(Qt::gray).rgb(), disabled.pixel(39, 29));

    // Selected together with disabled gives the pressed picture, grayed counts as disabled, and
    // focus alone changes nothing.
    const struct
    {
        unsigned state;
        int id;
    } cases[] = {{0, 9001},
                 {PlatformDrawItem::ODS_SELECTED | PlatformDrawItem::ODS_DISABLED, 9002},
                 {PlatformDrawItem::ODS_GRAYED, 9003},
                 {PlatformDrawItem::ODS_FOCUS, 9001}};
    for (const auto& c : cases)
        EXPECT_EQ(c.id, button.GetBitmapIDForState(c.state)) << c.state;
}

TEST_F(ImageButton, AnIdOf0DrawsNothingButTheFocusFrame)
{
    CWinImageButton button;
    Ids(button, 0, 9002, 9003);
    const QImage image = Render(button, "image-none");
    EXPECT_EQ(qRgb(255, 0, 255), image.pixel(20, 15));

    RecordingDC dc;
    PlatformDrawItem item;
    item.dc = &dc;
    item.item = PlatformRect{0, 0, 40, 30};
    item.itemAction = PlatformDrawItem::ODA_DRAWENTIRE;
    button.DrawItem(item);
    EXPECT_TRUE(dc.mCalls.empty());
    // The recorder was still empty after the first call, so whatever it holds now comes from the
    // focus action alone.
    item.itemAction |= PlatformDrawItem::ODA_FOCUS;
    button.DrawItem(item);
    EXPECT_FALSE(dc.mCalls.empty());

    // A focused button shows the frame over its picture, inverted.
    CWinImageButton focused;
    Ids(focused, 9001, 9002, 9003);
    focused.show();
    focused.activateWindow();
    focused.setFocus();
    QApplication::processEvents();
    // Whether a window gets the focus is up to the platform, so the frame is checked only where it
    // was granted.
    if (focused.hasFocus())
    {
        const QImage framed = Render(focused, "image-focus");
        // Inverting turns each channel c into 255 - c, so green (0, 255, 0) becomes (255, 0, 255)
        // on the edge, while the middle keeps its green.
        EXPECT_EQ(qRgb(255, 0, 255), framed.pixel(0, 0)) << "green inverted";
        EXPECT_EQ(qRgb(0, 255, 0), framed.pixel(20, 15));
    }
}

TEST_F(ImageButton, ClicksLikeAPushButton)
{
    CWinImageButton button;
    Ids(button, 9001, 9002, 9003);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // The same press and release that a graph button swallows make exactly one click here.
    Mouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    Mouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(1, clicks);
}

namespace
{
// Passes each tip on to the real dialog before noting it, so both GetTipText and the list of tips
// can be checked.
class RecordingBrowser : public CWinDataBrowserDlg
{
public:
    void ShowButtonTip(const std::wstring& text, int x, int y) override
    {
        CWinDataBrowserDlg::ShowButtonTip(text, x, y);
        mTips.push_back({text, QPoint(x, y)});
    }
    std::vector<std::pair<std::wstring, QPoint>> mTips;
};

class IconButton : public BrainFixture
{
protected:
    IconButton()
    {
        // Set before Brain() is called, so that the data browser has mBrowser as its platform
        // window, which the test checks first.
        CWinChildView::sDataBrowser = &mBrowser;
        Brain();
    }
    ~IconButton() override
    {
        // The brain goes while mBrowser still exists, as members are destroyed only after this
        // body; then the static pointer is cleared so that it doesn't outlive the dialog.
        DeleteBrain();
        CWinChildView::sDataBrowser = nullptr;
    }
    RecordingBrowser mBrowser;
};
} // namespace

TEST_F(IconButton, ShowsItsTipOnceForAStillMouseAndAgainAtANewPoint)
{
    ASSERT_EQ(&mBrowser, Brain().GetDataBrowser()->GetPlatformWindow());
    auto* button = new CWinSmartIconButton(&mBrowser);
    // The offset of (10, 20) tells the button's coordinates from the window's: a move at (5, 6)
    // must give a tip at (15, 26).
    button->setGeometry(10, 20, 24, 24);
    button->mToolTipStringIndex = static_cast<int>(GTextUtils::GetStringIndexByKey(L"ZUZI_CUSTOM"));
    // No point on the button has x = -1, so the first move always counts as a new point.
    EXPECT_EQ(-1, button->GetLastMouseX());

    Mouse(*button, QEvent::MouseMove, Qt::NoButton, QPoint(5, 6));
    Mouse(*button, QEvent::MouseMove, Qt::NoButton, QPoint(5, 6));
    ASSERT_EQ(1u, mBrowser.mTips.size());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CUSTOM"), mBrowser.mTips[0].first);
    // In the window's client coordinates.
    EXPECT_EQ(QPoint(15, 26), mBrowser.mTips[0].second);
    // Only x differs from the last point, which is enough for a new tip, at 10 + 7 = 17 and 20 + 6
    // = 26.
    button->OnMouseMove(0, 7, 6);
    ASSERT_EQ(2u, mBrowser.mTips.size());
    EXPECT_EQ(QPoint(17, 26), mBrowser.mTips[1].second);
    EXPECT_EQ(L"Custom", mBrowser.GetTipText());
    // The remembered point is in the button's own coordinates, not the window's (17, 26).
    EXPECT_EQ(7, button->GetLastMouseX());
    EXPECT_EQ(6, button->GetLastMouseY());
}

// Uses no fixture, so nothing here sets CWinChildView::sDataBrowser, and IconButton puts it back
// to null after its own tests.
TEST(IconButtonAlone, WithoutTheDataBrowserWindowAMoveIsAnInternalError)
{
    CWinSmartIconButton button;
    EXPECT_ASSERTION(button.OnMouseMove(0, 3, 4), "CWinSmartIconButton::OnMouseMove");
}
