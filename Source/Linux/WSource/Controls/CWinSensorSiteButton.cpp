/*
 * Shows the picture of the sensor on one channel of one source and runs that channel's pop-up
 * menu. SetSourceID and SetChannel have to come first, as the lookups and actions here pass that
 * pair on. ShowSensorMenu fills the three menu lists, numbers the commands from them and hands the
 * chosen number to OnCommand, whose handlers turn it back into an index into the same lists. Those
 * lists therefore must not change between building the menu and running the command. DropSensor
 * connects a sensor by name without a menu.
 */
#include "CWinSensorSiteButton.h"

#include "COwnerDrawMenu.h"
#include "CWinDUDInterfaceDlg.h"
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <QMouseEvent>

#include <memory>

namespace
{
// Menus follow the right button as well as the left.
constexpr int kTrackRightButton = 0x0002;
} // namespace

CWinSensorSiteButton::CWinSensorSiteButton(QWidget* parent) : CButton(true, parent)
{
    ResetSite();
}

CWinSensorSiteButton::~CWinSensorSiteButton() = default;

void CWinSensorSiteButton::ResetSite()
{
    // Channel -1 and source 0 mark a button not yet tied to a site. The menu lists of an earlier
    // site stay until ShowSensorMenu fills them again.
    mChannel = -1;
    mSensorIDName = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    mSourceID = 0;
}

void CWinSensorSiteButton::UpdateSensor()
{
    // The application object is tested before the controller is asked for. With no controller the
    // name held so far is drawn again.
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    if (controller)
    {
        if (ZIVASensor* sensor = controller->GetSensorForChannelIndex(mSourceID, mChannel))
            mSensorIDName = sensor->GetIDName();
        else
            ClearSensor();
    }
    update();
}

void CWinSensorSiteButton::ClearSensor()
{
    mSensorIDName.clear();
    update();
}

bool CWinSensorSiteButton::DropSensor(const std::wstring& idName)
{
    // The name is read back from the controller after the drop, not copied from idName, so the
    // picture follows what the channel holds.
    ZIVAInterface::DragSensorToChannel(mSourceID, mChannel, idName);
    UpdateSensor();
    return true;
}

void CWinSensorSiteButton::ShowSensorMenu(int x, int y)
{
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    ZIVASource* source = controller ? controller->GetSourceByID(mSourceID, false) : nullptr;
    if (!source)
        return;

    std::vector<bool> enabled;
    std::vector<bool> checked;
    int defaultIndex = 0;
    ZIVAInterface::GetCalibrationMenuForChannel(mSourceID, mChannel, &mMenuItems, &enabled, &checked,
                                                &defaultIndex);
    ZIVASensorMap::GetChooseSensorPopupNames(source->IsAnalogChannel(mChannel), source->GetType(),
                                             &mChooseGroups, &mChooseIDNames);

    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR");
    const std::wstring chooseSensor = GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR");
    constexpr std::uint32_t kItem = COwnerDrawMenu::MF_OWNERDRAW;
    constexpr std::uint32_t kPopup = COwnerDrawMenu::MF_POPUP | COwnerDrawMenu::MF_OWNERDRAW;
    int command = 0;
    {
        // The submenus live until the menu has closed; the menu goes first.
        std::vector<std::unique_ptr<COwnerDrawMenu>> submenus;
        COwnerDrawMenu menu;
        // Each text adds exactly one entry to the top menu, separators and the submenu included.
        // Menu positions thus equal positions in mMenuItems, which the enable and check loop below
        // relies on.
        for (std::size_t i = 0; i < mMenuItems.size(); ++i)
        {
            const std::wstring& text = mMenuItems[i];
            if (text == separator)
            {
                menu.AppendMenu(COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
            }
            else if (text == chooseSensor)
            {
                auto choose = std::make_unique<COwnerDrawMenu>();
                // Numbers run on across the groups; headings and empty groups take none. The
                // groups {A} and {F, B, C} give A 5789, B 5790 and C 5791, so mChooseIDNames has
                // to hold A, B, C in that order.
                int next = kFirstSensorCommand;
                for (const std::vector<std::wstring>& group : mChooseGroups)
                {
                    if (group.empty())
                        continue;
                    // A group of one is a sensor by itself. In a longer group the first text is
                    // the submenu's heading and the sensors start at index 1.
                    if (group.size() == 1)
                    {
                        choose->AppendMenu(kItem, static_cast<std::uintptr_t>(next++), group.front().c_str(),
                                           std::wstring());
                        continue;
                    }
                    auto family = std::make_unique<COwnerDrawMenu>();
                    for (std::size_t k = 1; k < group.size(); ++k)
                        family->AppendMenu(kItem, static_cast<std::uintptr_t>(next++), group[k].c_str(),
                                           std::wstring());
                    choose->AppendMenu(kPopup, COwnerDrawMenu::Handle(family.get()), group.front().c_str(),
                                       std::wstring());
                    submenus.push_back(std::move(family));
                }
                menu.AppendMenu(kPopup, COwnerDrawMenu::Handle(choose.get()), text.c_str(), std::wstring());
                submenus.push_back(std::move(choose));
            }
            else
            {
                // The number carries the position in mMenuItems: item 3 becomes 5713 + 3 = 5716.
                menu.AppendMenu(kItem,
                                static_cast<std::uintptr_t>(kFirstMenuItemCommand + static_cast<int>(i)),
                                text.c_str(), std::wstring());
            }
        }
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        {
            const auto bit = static_cast<std::size_t>(i);
            // An entry past the end of either list is disabled or unchecked.
            menu.SetEnable(i, bit < enabled.size() && enabled[bit]);
            menu.SetCheck(i, bit < checked.size() && checked[bit] ? 1 : 0);
        }

        // The frame knows none of the menu's commands: they come back here, as
        // they would reach the button's own message map.
        const QPoint screen = mapToGlobal(QPoint(x, y));
        command = WUtils::TrackPopupMenu(&menu, screen.x(), screen.y(),
                                         kTrackRightButton | WUtils::TPM_RETURNCMD, this);
    }
    // The menus are already destroyed here, so the command runs without them. Zero means that
    // nothing was chosen.
    if (command != 0)
        OnCommand(command);
    UpdateSensor();
    UpdateControls();
}

void CWinSensorSiteButton::UpdateControls()
{
    // window() is the top-level widget, so the button may sit at any depth inside the dialog.
    auto* window = dynamic_cast<CWinDUDInterfaceDlg*>(this->window());
    if (GUtils::Assert(window != nullptr, __FILE__, "CWinSensorSiteButton::UpdateControls", __LINE__))
        window->UpdateControls();
}

void CWinSensorSiteButton::OnCommand(int command)
{
    if (command >= kFirstMenuItemCommand && command <= kLastMenuItemCommand)
        OnSensorChooser(command);
    else if (command >= kFirstSensorCommand && command <= kLastSensorCommand)
        OnSensorNames(command);
}

void CWinSensorSiteButton::OnSensorChooser(int command)
{
    const int index = command - kFirstMenuItemCommand;
    // OnCommand lets through indexes up to 24 whatever the length of the list, so the index is
    // checked against the list itself.
    if (!GUtils::Assert(index >= 0 && index < static_cast<int>(mMenuItems.size()), __FILE__,
                        "CWinSensorSiteButton::OnSensorChooser", __LINE__))
        return;
    ZIVAInterface::DoActionFromCalibrationMenu(mSourceID, mChannel, mMenuItems,
                                               mMenuItems[static_cast<std::size_t>(index)]);
}

void CWinSensorSiteButton::OnSensorNames(int command)
{
    // Command 5791 gives index 2, the third sensor of the flat list. The button's own name is left
    // alone; ShowSensorMenu refreshes it afterwards.
    const int index = command - kFirstSensorCommand;
    if (!GUtils::Assert(index >= 0 && index < static_cast<int>(mChooseIDNames.size()), __FILE__,
                        "CWinSensorSiteButton::OnSensorNames", __LINE__))
        return;
    ZIVAInterface::DragSensorToChannel(mSourceID, mChannel, mChooseIDNames[static_cast<std::size_t>(index)]);
}

void CWinSensorSiteButton::DrawItem(const PlatformDrawItem& item)
{
    WUtils::DrawSensorPictureButton(item, this, mSensorIDName);
}

// The right button opens the menu where it went up; the left one reaches
// the window as a click.
void CWinSensorSiteButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes the release first, because ShowSensorMenu returns only after the
    // menu has closed.
    CButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        ShowSensorMenu(event->position().toPoint().x(), event->position().toPoint().y());
}
