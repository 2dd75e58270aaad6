// The sensor-site button and the interface window's shared behaviour over
// the real controller: the channel's menu opens where it should, offers the
// model's items with their states and the sensors to choose (families as
// submenus), and what is chosen reaches the model; the window refreshes its
// names, values and enabled states and routes Identify, the firmware
// button, Enter and Escape.
#include "InterfaceWindowFixture.h"
#include "ModalDialogs.h"

#include "COwnerDrawMenu.h"
#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "WUtils.h"
#include "ZIVASensor.h"

#include <QFontMetricsF>
#include <QMouseEvent>

#include <cmath>

using namespace interface_test;

namespace
{
// The string starts empty, so a control whose text is not delivered reads as empty here rather
// than as leftover text.
std::wstring Text(CWinSmartDialog& window, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(&window, id, &text);
    return text;
}

bool Enabled(CWinSmartDialog& window, int id)
{
    return GDialogs::OSIsControlEnabled(&window, id, nullptr);
}
} // namespace

// Shows the model's window before asking it for a site button, and keeps the button of site 2 as
// the one most tests drive. A test that needs another site asks the window for it by number.
class SensorSiteButton : public InterfaceWindowFixture
{
protected:
    SensorSiteButton()
    {
        mModel->OSShow();
        mButton = W().GetSiteButton(2);
    }
    // Runs before the base fixture's destructor, so the window is already off the screen when the
    // base takes its objects down.
    ~SensorSiteButton() override { W().hide(); }
    // The assertion sits in a helper that returns nothing, so a failed connection marks the test
    // as failed but leaves only this helper; the calling test goes on to its next line.
    void Connect(int channel, const wchar_t* idName)
    {
        ASSERT_TRUE(C().ConnectSensorToChannel(SourceID(), channel, idName, 0, false));
    }
    CWinSensorSiteButton* mButton = nullptr;
};

TEST_F(SensorSiteButton, TheWindowAttachesSixSitesWithTheirChannelsAndSourceAndBothCatalogues)
{
    EXPECT_EQ(6, W().GetSiteCount());
    // Site numbers start at 1, not 0, and right after the first show each site's channel equals
    // its number.
    for (int site = 1; site <= 6; ++site)
    {
        CWinSensorSiteButton* button = W().GetSiteButton(site);
        ASSERT_NE(nullptr, button) << site;
        EXPECT_EQ(site, button->GetChannel());
        EXPECT_EQ(SourceID(), button->GetSourceID());
        EXPECT_TRUE(button->IsOwnerDrawn());
        // Nothing is connected yet: the picture of no sensor.
        EXPECT_EQ(L"", button->GetSensorIDName());
    }
    EXPECT_NE(nullptr, W().GetCatalog(true));
    EXPECT_NE(nullptr, W().GetCatalog(false));

    // A reset site has no channel, no source and the blank name.
    mButton->ResetSite();
    // The cleared channel is -1 while the cleared source is 0. The name becomes the text under
    // ZUZI_BLANK, which is looked up here as well so that the comparison follows the string table.
    EXPECT_EQ(-1, mButton->GetChannel());
    EXPECT_EQ(0, mButton->GetSourceID());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLANK"), mButton->GetSensorIDName());
}

TEST_F(SensorSiteButton, AClickOpensTheMenuNearTheCornerAndARightReleaseAtTheMouse)
{
    QPoint shown;
    // The answer has to be arranged before the click, because the position is checked as soon as
    // click() returns. An empty path closes the menu without choosing anything.
    AnswerMenu({}, [&](QMenu* menu) { shown = menu->pos(); });
    mButton->click();
    // The offset of 10 and 10 is in the button's own coordinates, so it is mapped to the screen
    // before being compared with the menu's position.
    EXPECT_EQ(mButton->mapToGlobal(QPoint(10, 10)), shown);

    // Clears the position from the first menu; otherwise a right click that opened nothing would
    // be compared against a stale point.
    shown = QPoint();
    AnswerMenu({}, [&](QMenu* menu) { shown = menu->pos(); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 15), mButton->mapToGlobal(QPointF(20, 15)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mButton, &press);
    // The buttons argument is the state after the event, so the press carries the right button as
    // held and the release carries none. The point 20, 15 differs from the click's 10, 10, which
    // tells the two ways of placing the menu apart.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 15), mButton->mapToGlobal(QPointF(20, 15)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mButton, &release);
    EXPECT_EQ(mButton->mapToGlobal(QPoint(20, 15)), shown);
}

TEST_F(SensorSiteButton, WithoutASourceUnderItsIDNothingOpens)
{
    // Moves the button to an ID that no source in this test has, while its channel stays set, so
    // the missing source is the only reason for the menu not to open.
    mButton->SetSourceID(SourceID() + 999);
    bool opened = false;
    AnswerMenu({}, [&](QMenu*) { opened = true; });
    mButton->ShowSensorMenu(10, 10);
    // Lets queued events run before the check, so a menu opened with a delay would be noticed too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(mButton->GetMenuItems().empty());
}

TEST_F(SensorSiteButton, TheMenuShowsTheModelsItemsWithTheirStatesAndFamiliesAsSubmenus)
{
    // Channel 2 is the channel of mButton, so the model is asked about the same channel whose menu
    // is opened below.
    Connect(2, L"ANA");
    std::vector<std::wstring> items;
    std::vector<bool> enabled;
    std::vector<bool> ticked;
    int defaultIndex = 0;
    // Asks the model directly for what the menu should hold. The three lists run in parallel:
    // entry i of each describes the same item.
    ZIVAInterface::GetCalibrationMenuForChannel(SourceID(), 2, &items, &enabled, &ticked, &defaultIndex);
    ASSERT_FALSE(items.empty());

    std::vector<bool> grayed;
    std::vector<bool> checked;
    std::vector<bool> separators;
    std::vector<std::wstring> chooseTexts;
    std::vector<std::wstring> familyTexts;
    // Everything is copied out while the menu is open, since the checks below run after it has
    // closed. A failed assertion in the callback leaves only the callback; the lists then stay
    // empty and the size check after the menu stops the test.
    AnswerMenu({},
               [&](QMenu* shown)
               {
                   auto* menu = dynamic_cast<COwnerDrawMenu*>(shown);
                   ASSERT_NE(nullptr, menu);
                   for (int i = 0; i < menu->GetMenuItemCount(); ++i)
                   {
                       grayed.push_back(menu->IsItemGrayed(i));
                       checked.push_back(menu->IsItemChecked(i));
                       separators.push_back(menu->GetItemAction(i)->isSeparator());
                       // Goes two levels down: an item with a submenu is the list of sensors to
                       // choose, and an entry of that list with its own submenu is a family whose
                       // members are collected separately.
                       if (COwnerDrawMenu* choose = menu->GetSubMenu(i))
                           for (int k = 0; k < choose->GetMenuItemCount(); ++k)
                           {
                               chooseTexts.push_back(choose->GetItemAction(k)->text().toStdWString());
                               if (COwnerDrawMenu* family = choose->GetSubMenu(k))
                                   for (int m = 0; m < family->GetMenuItemCount(); ++m)
                                       familyTexts.push_back(family->GetItemAction(m)->text().toStdWString());
                           }
                   }
               });
    mButton->ShowSensorMenu(10, 10);

    // Must hold before the loop, which uses one index for the model's lists and for the recorded
    // ones.
    ASSERT_EQ(items.size(), grayed.size());
    // The model marks a separator by this text in its list of items, whereas the menu turns it
    // into a real separator action. Enabled and ticked states are compared only for the other
    // items.
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR");
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ(items[i] == separator, separators[i]) << i;
        if (items[i] == separator)
            continue;
        EXPECT_EQ(!enabled[i], grayed[i]) << i;
        EXPECT_EQ(static_cast<bool>(ticked[i]), checked[i]) << i;
    }
    EXPECT_EQ(items, mButton->GetMenuItems());
    // Plain sensors as items, the family of two as a submenu of two.
    EXPECT_EQ((std::vector<std::wstring>{L"Analog", L"Temperature", L"Ten volts"}), chooseTexts);
    EXPECT_EQ((std::vector<std::wstring>{L"Air temperature", L"Water temperature"}), familyTexts);
    // The IDs form one flat list in menu order with families opened out: Analog is 0, the two
    // members of Temperature are 1 and 2, and Ten volts is 3. The family's own entry takes no
    // place, so three entries in the menu stand for four sensors.
    EXPECT_EQ((std::vector<std::wstring>{L"ANA", L"TMPB", L"TMPA", L"TENV"}),
              mButton->GetChooseSensorIDNames());
}

TEST_F(SensorSiteButton, ChoosingASensorConnectsItAndTheWindowRefreshesAfterEveryClose)
{
    const std::wstring choose = GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR");
    // The family's first sensor: command 5789 + 1 in menu order.
    AnswerMenu({choose, L"Temperature", L"Air temperature"});
    mButton->ShowSensorMenu(10, 10);
    EXPECT_EQ(L"TMPB", SensorOn(2));
    EXPECT_EQ(L"TMPB", mButton->GetSensorIDName());
    // Name controls are numbered from kSiteNameID for site 1, so site n is at kSiteNameID + n - 1
    // and site 2 is at + 1.
    EXPECT_FALSE(Text(W(), CWinDUDInterfaceDlg::kSiteNameID + 1).empty());

    // A plain item.
    AnswerMenu({choose, L"Ten volts"});
    mButton->ShowSensorMenu(10, 10);
    EXPECT_EQ(L"TENV", SensorOn(2));

    // Closed without a choice: still refreshed, the picture follows the
    // channel's sensor.
    ASSERT_TRUE(C().UserRemoveSensor(SourceID(), 2));
    // Removing the sensor through the controller does not touch the button, which still holds the
    // old name here. That makes the change after the menu closes proof of a refresh.
    EXPECT_EQ(L"TENV", mButton->GetSensorIDName());
    const int updates = W().mUpdates;
    AnswerMenu({});
    mButton->ShowSensorMenu(10, 10);
    EXPECT_EQ(L"", mButton->GetSensorIDName());
    // Exactly one refresh for one closing; the count was taken just before the menu was opened.
    EXPECT_EQ(updates + 1, W().mUpdates);
    EXPECT_EQ(L"", Text(W(), CWinDUDInterfaceDlg::kSiteNameID + 1));
}

TEST_F(SensorSiteButton, AMenuItemRunsTheModelsActionAndCommandsPastTheRangesDoNothing)
{
    ScopedMessageBoxLog boxes;
    Connect(2, L"ANA");
    const std::wstring remove = GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MENU_REMOVE_SENSOR");
    AnswerMenu({remove});
    mButton->ShowSensorMenu(10, 10);
    EXPECT_EQ(L"", SensorOn(2)) << "the remove item reached the model";

    Connect(2, L"ANA");
    // Opens and closes the menu once after the new connection, so the direct commands below act on
    // the item and sensor lists built for this state.
    AnswerMenu({});
    mButton->ShowSensorMenu(10, 10);
    // The 26th item and the 100th sensor have commands no handler takes.
    mButton->OnCommand(CWinSensorSiteButton::kLastMenuItemCommand + 1);
    mButton->OnCommand(CWinSensorSiteButton::kLastSensorCommand + 1);
    EXPECT_EQ(L"ANA", SensorOn(2));
    // The last sensor of the list by its command.
    mButton->OnCommand(CWinSensorSiteButton::kFirstSensorCommand + 3);
    EXPECT_EQ(L"TENV", SensorOn(2));
}

TEST_F(SensorSiteButton, NamesStayAndValuesShowOnlyWhileLiveReadoutsRun)
{
    Connect(1, L"ANA");
    Connect(5, L"GATE");
    // With readouts off, site 1 keeps its name and an empty value line. Site 2 has no sensor, so
    // its name is empty as well, which shows that a name comes from the connected sensor.
    C().mReadouts = false;
    W().UpdateSiteButtons();
    const std::wstring name = C().GetSensorForChannelIndex(SourceID(), 1)->GetColumnNameWithRange();
    EXPECT_EQ(name, Text(W(), CWinDUDInterfaceDlg::kSiteNameID));
    EXPECT_EQ(L"", Text(W(), CWinDUDInterfaceDlg::kSiteValueID));
    EXPECT_EQ(L"", Text(W(), CWinDUDInterfaceDlg::kSiteNameID + 1));
    EXPECT_EQ(L"ANA", W().GetSiteButton(1)->GetSensorIDName());
    EXPECT_EQ(L"GATE", W().GetSiteButton(5)->GetSensorIDName());

    C().mReadouts = true;
    // Changing the flag does not redraw anything by itself; the value line is read only after this
    // refresh.
    W().UpdateControls();
    ZIVASensor* sensor = C().GetSensorForChannelIndex(SourceID(), 1);
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
    ASSERT_NE(nullptr, column);
    // The value line is the column's readout, one space and the sensor's current units. The
    // expected text is built from the same column the sensor names as its primary one.
    EXPECT_EQ(column->GetLiveReadoutText() + L" " + sensor->GetCurrentUnits(),
              Text(W(), CWinDUDInterfaceDlg::kSiteValueID));
    EXPECT_EQ(name, Text(W(), CWinDUDInterfaceDlg::kSiteNameID));
}

// A readout wider than its line keeps its beginning, as a table's cell
// does: the number rounded to fewer figures, never its tail (which would
// read as another number); the units stay after it.
TEST_F(SensorSiteButton, AReadoutWiderThanItsLineShowsTheSameNumberRoundedWithItsUnits)
{
    Connect(1, L"ANA");
    C().mReadouts = true;
    ZIVASensor* sensor = C().GetSensorForChannelIndex(SourceID(), 1);
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
    ASSERT_NE(nullptr, column);
    // The leading space belongs to the units, so cutting this many characters off the end of the
    // line leaves the bare number for parsing.
    const std::wstring units = L" " + sensor->GetCurrentUnits();
    const QWidget* line = W().GetDlgItem(CWinDUDInterfaceDlg::kSiteValueID);
    ASSERT_NE(nullptr, line);
    // Widths are measured with the line's own font, because whether a text fits depends on the
    // font and not on its count of characters.
    const QFontMetricsF metrics(line->font());
    const auto widthOf = [&](const std::wstring& text) { return metrics.horizontalAdvance(QString::fromStdWString(text)); };
    column->SetDecimalPlaces(7);
    // A long negative number, a small one with leading zeros, a large one and a short one. Each
    // reaches the line only through SetLatestValue followed by UpdateControls.
    for (const double value : {-123456.78901234, 0.00399999123, 98765432.123, 1.5})
    {
        SCOPED_TRACE(value);
        column->SetLatestValue(value);
        W().UpdateControls();
        const std::wstring whole = column->GetLiveReadoutText() + units;
        const std::wstring shown = Text(W(), CWinDUDInterfaceDlg::kSiteValueID);
        // Guards the subtraction below: the sizes are unsigned, so a text shorter than the units
        // would wrap round to a huge start position.
        ASSERT_GE(shown.size(), units.size());
        EXPECT_EQ(units, shown.substr(shown.size() - units.size()));
        EXPECT_LE(widthOf(shown), line->width());
        // Which values fit depends on the machine's font, so both outcomes are accepted: a text
        // that fits must be unchanged, and one that does not must still read as the same number.
        if (widthOf(whole) <= line->width())
        {
            EXPECT_EQ(whole, shown) << "what fits shows whole";
            continue;
        }
        // The same number, to a few per cent.
        double read = 0.0;
        ASSERT_TRUE(GTextUtils::TryConvertStringToNumber(shown.substr(0, shown.size() - units.size()), &read))
            << GTextUtils::ConvertWideToNarrow(shown);
        // The margin is 5 per cent of the value. For 98765432.123 that is about 4.9 million, so
        // 98800000 passes while a tail such as 432.123 fails; for 0.00399999123 it is about
        // 0.0002, so 0.004 passes and 0.00 does not.
        EXPECT_NEAR(value, read, std::fabs(value) * 0.05) << GTextUtils::ConvertWideToNarrow(shown);
    }
}

TEST_F(SensorSiteButton, CollectingOrUpdatingFirmwareDisablesSitesCataloguesAndIdentify)
{
    const std::vector<int> controls = {1425, 1426, 1430, 2195, 2196, 2156};
    // Establishes that all six controls are enabled when idle, so that a disabled one below is the
    // effect of the state being set.
    W().UpdateControls();
    for (const int id : controls)
        EXPECT_TRUE(Enabled(W(), id)) << id;

    C().mCollecting = true;
    W().UpdateControls();
    for (const int id : controls)
        EXPECT_FALSE(Enabled(W(), id)) << "collecting " << id;
    // Cleared before the firmware flag is set, so each of the two states is shown to disable the
    // controls on its own.
    C().mCollecting = false;

    mSource->SetUpdatingFirmware(true);
    W().UpdateControls();
    for (const int id : controls)
        EXPECT_FALSE(Enabled(W(), id)) << "updating " << id;
    mSource->SetUpdatingFirmware(false);

    // Offline: never Identify, the rest as before.
    mSource->SetPortRef(GPortRef());
    // A default-made port reference has the port type -1; checking it first makes sure that the
    // source really counts as offline for the two expectations below.
    ASSERT_EQ(-1, mSource->GetPortRef().GetPortType());
    W().UpdateControls();
    EXPECT_FALSE(Enabled(W(), 2156));
    EXPECT_TRUE(Enabled(W(), 1425));
}

TEST_F(SensorSiteButton, EnterDoesNothingEscapeHidesAndTheNextShowSetsUpAgain)
{
    W().show();
    ASSERT_TRUE(W().isVisible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the catalogue inside the window, as if it had the focus. accept() is then
    // called directly, since that is where a QDialog normally ends up on Enter and would close.
    QCoreApplication::sendEvent(W().GetCatalog(true), &enter);
    W().accept();
    EXPECT_TRUE(W().isVisible());

    const int inits = W().mInits;
    // reject() is what QDialog calls on Escape. It is virtual, so calling it through the base
    // reference still runs the window's own version.
    static_cast<QDialog&>(W()).reject();
    EXPECT_FALSE(W().isVisible());
    mModel->OSShow();
    EXPECT_TRUE(W().isVisible());
    // Showing the hidden window again through its model runs the set-up one more time, not zero or
    // two times.
    EXPECT_EQ(inits + 1, W().mInits);
}

TEST_F(SensorSiteButton, OverlappingGroupBoxesHitTheLowerSiteAndADropConnectsThroughTheSite)
{
    QWidget* first = W().GetDlgItem(CWinDUDInterfaceDlg::kSiteGroupID);
    QWidget* second = W().GetDlgItem(CWinDUDInterfaceDlg::kSiteGroupID + 1);
    // Puts the second box 20 pixels to the right of the first at the same height. The point 5, 5
    // in the second box is then 25, 5 in the first, inside both, and the lower number, 1, must
    // win.
    second->setGeometry(first->x() + 20, first->y(), second->width(), second->height());
    const QPoint inBoth = second->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(1, W().HitTestSite(inBoth));
    EXPECT_EQ(
        6, W().HitTestSite(W().GetDlgItem(CWinDUDInterfaceDlg::kSiteGroupID + 5)->mapToGlobal(QPoint(5, 5))));
    EXPECT_EQ(-1, W().HitTestSite(W().GetCatalog(true)->mapToGlobal(QPoint(5, 5))));

    W().AcceptDrop(3, L"TENV");
    EXPECT_EQ(L"TENV", SensorOn(3));
    EXPECT_EQ(L"TENV", W().GetSiteButton(3)->GetSensorIDName());
    // No site button under the number: ignored.
    W().AcceptDrop(7, L"ANA");
    // HitTestSite gives -1 for a point outside the sites, so a drop that missed arrives here with
    // that number. Nothing is asserted afterwards: the two calls only have to return.
    W().AcceptDrop(-1, L"ANA");
}

TEST_F(SensorSiteButton, IdentifyAsksTheModelAndTheFirmwareButtonAsksTheController)
{
    auto* identify = qobject_cast<QAbstractButton*>(W().GetDlgItem(ZIVAInterface::kIdentifyButtonID));
    ASSERT_NE(nullptr, identify);
    identify->click();
    EXPECT_EQ(std::vector<int>{SourceID()}, C().mIdentifyRequests);

    auto* firmware =
        qobject_cast<QAbstractButton*>(W().GetDlgItem(CWinDUDInterfaceDlg::kUpdateFirmwareButtonID));
    ASSERT_NE(nullptr, firmware);
    // click() does nothing on a disabled button, so the test enables it itself rather than
    // depending on when the window offers an update.
    firmware->setEnabled(true);
    firmware->setVisible(true);
    firmware->click();
    EXPECT_EQ(std::vector<int>{SourceID()}, C().mFirmwareRequests);
}

TEST_F(SensorSiteButton, TheConfigureMenuOfAChannelOpensAtItsButtonAndRunsTheChosenItem)
{
    ScopedMessageBoxLog boxes;
    Connect(4, L"TENV");
    QPoint shown;
    bool separatorShown = false;
    AnswerMenu({GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MENU_REMOVE_SENSOR")},
               [&](QMenu* menu)
               {
                   shown = menu->pos();
                   for (QAction* action : menu->actions())
                       separatorShown = separatorShown || action->isSeparator();
               });
    // The second argument names the control at whose top left corner the menu opens. The Identify
    // button serves only as that anchor here and is not clicked.
    W().DoConfigure(4, ZIVAInterface::kIdentifyButtonID);
    const GIntRect button = WUtils::GetWindowRect(&W(), ZIVAInterface::kIdentifyButtonID);
    EXPECT_EQ(QPoint(button.left, button.top), shown);
    EXPECT_TRUE(separatorShown);
    EXPECT_EQ(L"", SensorOn(4));
}
