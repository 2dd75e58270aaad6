// The sensor catalogue: it keeps its sensors' names in order, sizes its
// caption font from the list's, and its drag connects the pressed sensor to
// the site of the right kind under the release, and nothing otherwise.
#include "InterfaceWindowFixture.h"

#include "CWinRectImageTracker.h"
#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "GDialogs.h"

#include <QGuiApplication>
#include <QMouseEvent>

using namespace interface_test;

namespace
{
// Plays a person's mouse on the sensor catalogues and checks what ends up connected. Drag presses
// in a list and moves a little, which starts an image tracker with an event loop of its own; the
// timer set by WhenDragging beforehand finds that tracker and moves, drops or cancels it from
// inside the loop. The results are read from the controller through SensorOn and from the site
// buttons. Other tests look at the lists' names, sizes and caption font, and at the mask of the
// dragged image.
void Mouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    // The event carries the local and the screen position, since it is sent straight to the widget
    // and no window system fills them in.
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// What the next drag does once its image follows the mouse: move to the
// screen point, then release there or press Escape.
enum class End
{
    Release,
    Escape,
    // A press of the right button while the left is still held, not a release.
    RightButton
};

// Call it before the move that starts the drag, because that move does not return until the drag
// is over. The flag is written through the pointer later, so the caller's variable must still
// exist then.
void WhenDragging(const QPoint& screen, End end, bool* cursorWhileDragging = nullptr)
{
    QTimer::singleShot(
        0,
        [=]
        {
            // No active tracker means no drag was started, as with a press beside the items; the
            // timer then does nothing and the flag stays as it was.
            CWinRectImageTracker* tracker = CWinRectImageTracker::GetActive();
            if (!tracker)
                return;
            const QPoint local = tracker->mapFromGlobal(screen);
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(screen), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(tracker, &move);
            // Read between the move and the end of the drag, as the cursor is put back once the
            // drag is over.
            if (cursorWhileDragging)
                *cursorWhileDragging = QGuiApplication::overrideCursor() != nullptr;
            if (end == End::Escape)
            {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(tracker, &escape);
                return;
            }
            const Qt::MouseButton button = end == End::Release ? Qt::LeftButton : Qt::RightButton;
            // For a release the left button is no longer among those held; for the right-button
            // press both are down.
            QMouseEvent up(end == End::Release ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress,
                           QPointF(local), QPointF(screen), button,
                           end == End::Release ? Qt::NoButton : Qt::LeftButton | Qt::RightButton,
                           Qt::NoModifier);
            QCoreApplication::sendEvent(tracker, &up);
        });
}
} // namespace

class SensorCatalog : public InterfaceWindowFixture
{
protected:
    // Both catalogues are filled before the window is shown, and the list pointers are fetched
    // after that, once the window has been set up.
    SensorCatalog()
    {
        W().SetAnalogSensorCatalog(L"Analog Sensors:",
                                   ZIVASensorMap::GetCatalogSensorsForInterface(kSixSiteType));
        W().SetDigitalSensorCatalog(L"Digital Sensors:",
                                    ZIVASensorMap::GetCatalogSensorsByKind(kSixSiteType, false));
        mModel->OSShow();
        QCoreApplication::processEvents();
        mAnalog = W().GetCatalog(true);
        mDigital = W().GetCatalog(false);
    }
    ~SensorCatalog() override { W().hide(); }

    // The centre of a site's group box on the screen.
    QPoint Site(int site) const
    {
        // Sites count from 1 and the control ids from the base, so site 1 has the base id itself.
        QWidget* group = mModel->Window()->GetDlgItem(CWinDUDInterfaceDlg::kSiteGroupID + site - 1);
        return group->mapToGlobal(group->rect().center());
    }
    QPoint ItemCentre(CWinSensorCatalog* list, int index) const
    {
        return list->visualItemRect(list->item(index)).center();
    }
    // Presses at the point of the list, moves a little and drags.
    void Drag(CWinSensorCatalog* list, const QPoint& at, const QPoint& screen, End end,
              bool* cursorWhileDragging = nullptr)
    {
        // An item view gets its mouse input through its viewport, and item rectangles are in
        // viewport coordinates too, so no conversion is needed.
        QWidget* viewport = list->viewport();
        Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        WhenDragging(screen, end, cursorWhileDragging);
        // This call lasts for the whole drag; the queued timer ends it from inside.
        Mouse(viewport, QEvent::MouseMove, at + QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
        // Escape and the right button end the drag with the left button still down, so the list is
        // sent the release that a real mouse would give. After a normal drop the tracker has
        // already had it.
        if (end != End::Release)
            Mouse(viewport, QEvent::MouseButtonRelease, at + QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    }

    CWinSensorCatalog* mAnalog = nullptr;
    CWinSensorCatalog* mDigital = nullptr;
};

TEST_F(SensorCatalog, SetSensorsKeepsTheNamesInRecordOrderAndTheTitlesGoToTheWindow)
{
    ASSERT_NE(nullptr, mAnalog);
    // The order of the records in Catalogue(), with the digital GATE left out of the analog list.
    EXPECT_EQ((std::vector<std::wstring>{L"ANA", L"TENV", L"TMPA", L"TMPB"}), mAnalog->GetIDNames());
    EXPECT_EQ((std::vector<std::wstring>{L"Analog", L"Ten volts", L"Water temperature", L"Air temperature"}),
              mAnalog->GetLocalNames());
    EXPECT_EQ((std::vector<std::wstring>{L"AN-1", L"TV-10", L"TA-2", L"TB-2"}), mAnalog->GetProductTexts());
    EXPECT_TRUE(mAnalog->IsAnalog());
    EXPECT_EQ(std::vector<std::wstring>{L"GATE"}, mDigital->GetIDNames());
    EXPECT_FALSE(mDigital->IsAnalog());
    EXPECT_EQ(4, mAnalog->count());
    EXPECT_EQ(QSize(48, 48), mAnalog->MeasureItem());
    EXPECT_EQ(48, mAnalog->visualItemRect(mAnalog->item(1)).height());
    EXPECT_EQ(L"SENSOR_ANA", CWinSensorCatalog::GetSensorBitmapName(L"ANA"));

    std::wstring title;
    // The title given in the fixture's constructor has to arrive in the window's own label, not in
    // the list.
    GDialogs::OSGetControlText(&W(), CWinDUDInterfaceDlg::kDigitalTitleID, &title);
    EXPECT_EQ(L"Digital Sensors:", title);
}

TEST_F(SensorCatalog, TheCaptionFontIsFourSmallerThanTheListsOrArialTenWithoutOne)
{
    CWinSensorCatalog sized;
    QFont eleven = sized.font();
    eleven.setPixelSize(11);
    sized.setFont(eleven);
    sized.SetSensors({}, L"", true);
    // A font of 11 pixels counts as height -11, and four less is -15. The sign marks a character
    // height, so the caption is in fact larger than the list's text.
    EXPECT_EQ(-15, sized.GetItemFontHeight());

    CWinSensorCatalog plain;
    plain.SetSensors({}, L"", false);
    // This list was given no font in pixels, so the fixed face and height are used instead.
    EXPECT_EQ(10, plain.GetItemFontHeight());
    EXPECT_EQ(L"Arial", plain.GetItemFontFace());
}

TEST_F(SensorCatalog, DraggingAnAnalogSensorOntoCH2ConnectsItThere)
{
    bool dropCursor = false;
    // Item 1 is the second record, TENV. The flag shows whether a drop cursor was set during the
    // drag.
    Drag(mAnalog, ItemCentre(mAnalog, 1), Site(2), End::Release, &dropCursor);
    EXPECT_EQ(L"TENV", SensorOn(2));
    // Checked on the button as well as in the controller, since the window has to follow the new
    // connection.
    EXPECT_EQ(L"TENV", W().GetSiteButton(2)->GetSensorIDName());
    EXPECT_TRUE(dropCursor) << "the drop cursor while armed";
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor()) << "the arrow after";
    EXPECT_FALSE(mAnalog->IsDragArmed());

    // The digital sensor onto a digital site.
    Drag(mDigital, ItemCentre(mDigital, 0), Site(6), End::Release);
    EXPECT_EQ(L"GATE", SensorOn(6));
}

TEST_F(SensorCatalog, WrongKindNoSiteAPressBesideTheItemsEscapeAndAPlainClickConnectNothing)
{
    // An analog sensor over a digital site, a digital one over an analog site.
    Drag(mAnalog, ItemCentre(mAnalog, 0), Site(5), End::Release);
    Drag(mDigital, ItemCentre(mDigital, 0), Site(1), End::Release);
    // Over no site.
    Drag(mAnalog, ItemCentre(mAnalog, 0), mDigital->mapToGlobal(QPoint(10, 10)), End::Release);
    // A press below the last item.
    const QPoint below(20, mDigital->visualItemRect(mDigital->item(0)).bottom() + 20);
    Drag(mDigital, below, Site(6), End::Release);
    // The press hit no item, so no index is kept and the move after it has nothing to drag.
    EXPECT_EQ(-1, mDigital->GetPressedIndex());
    // Escape and the right button during the drag.
    Drag(mAnalog, ItemCentre(mAnalog, 0), Site(1), End::Escape);
    Drag(mAnalog, ItemCentre(mAnalog, 0), Site(1), End::RightButton);
    // A cancelled drag has to put the cursor back too, not just a completed one.
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    // A click without movement.
    Mouse(mAnalog->viewport(), QEvent::MouseButtonPress, ItemCentre(mAnalog, 0), Qt::LeftButton,
          Qt::LeftButton);
    // The press alone arms the drag; it takes a move to start it, and a release before that
    // disarms it.
    EXPECT_TRUE(mAnalog->IsDragArmed());
    Mouse(mAnalog->viewport(), QEvent::MouseButtonRelease, ItemCentre(mAnalog, 0), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_FALSE(mAnalog->IsDragArmed());

    // One sweep at the end covers all the attempts above, since a connection made by any of them
    // would still be on its channel.
    for (int channel = 1; channel <= 6; ++channel)
        EXPECT_EQ(L"", SensorOn(channel)) << channel;
}

TEST_F(SensorCatalog, TheLastItemCutByTheBottomDragsItsVisiblePart)
{
    // Room for three items of 48 pixels and 20 more, so the fourth, which starts at 144, is cut
    // off by the lower edge.
    mAnalog->resize(mAnalog->width(), 48 * 3 + 20);
    QCoreApplication::processEvents();
    const QRect last = mAnalog->visualItemRect(mAnalog->item(3));
    // Without an item that really reaches past the edge the clipping check below would prove
    // nothing, so the test stops here.
    ASSERT_GT(last.bottom(), mAnalog->viewport()->rect().bottom());
    mAnalog->OnLButtonDown(last.topLeft() + QPoint(5, 5));
    EXPECT_EQ(3, mAnalog->GetPressedIndex());
    // The pressed rectangle ends where the viewport ends and not at the item's own bottom.
    EXPECT_EQ(mAnalog->viewport()->rect().bottom(), mAnalog->GetPressedRect().bottom());
    // Releases the press made above, so the list does not stay armed when the test ends.
    mAnalog->OnLButtonUp(last.topLeft() + QPoint(5, 5));
}

TEST_F(SensorCatalog, TheMaskLeavesOutWhitePixelsAndBlackensThem)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 0, qRgb(10, 20, 30));
    image.setPixel(3, 1, qRgb(200, 0, 0));
    // The image is passed by address because MakeMask changes it as well as returning the mask;
    // white is the colour to leave out.
    const QBitmap mask = CWinRectImageTracker::MakeMask(&image, qRgb(255, 255, 255), 0, 0);
    const QImage shape = mask.toImage();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Just the two pixels coloured above belong to the shape; the other six are
            // background.
            const bool kept = (x == 1 && y == 0) || (x == 3 && y == 1);
            // Set (black) where the shape shows.
            EXPECT_EQ(kept, qGray(shape.pixel(x, y)) < 128) << x << "," << y;
            if (!kept)
            {
                // Background pixels turn black in the image itself, while the mask keeps them out
                // of the shape.
                EXPECT_EQ(qRgb(0, 0, 0), image.pixel(x, y));
            }
        }
    // A pixel of the shape keeps its colour.
    EXPECT_EQ(qRgb(10, 20, 30), image.pixel(1, 0));
}
