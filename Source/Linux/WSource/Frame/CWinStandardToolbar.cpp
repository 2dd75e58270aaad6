/*
 * Fills the main toolbar from its menu description and keeps its buttons in step with the document
 * and the controller. BuildButtons loads the pictures, places the items and ends with a call to
 * UpdateButtons, which shows or hides buttons, refreshes the page list and applies the enable
 * rules; UpdateEnabledButtons applies the enable rules alone. Hiding or showing a button goes
 * together with a change of the inherited button count, so the two must stay paired.
 * UpdateTemperatureButton works apart from these and uses the three unit images loaded by a build.
 */
#include "CWinStandardToolbar.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "SToolBarItem.h"
#include "ZIVABrain.h"

#include <algorithm>

namespace
{
constexpr int kControllerID = 4;

// What the acquisition controller answers into a flag.
bool AskController(int message)
{
    // Starts as false, so a message that nobody writes an answer to counts as a no.
    bool answer = false;
    GMessenger::SendMessageToObject(kControllerID, message, &answer);
    return answer;
}
} // namespace

CWinStandardToolbar::CWinStandardToolbar(QWidget* parent) : CWinSmartToolbar(parent)
{
    setObjectName(QStringLiteral("DunmarLiteToolBar"));
}

CWinStandardToolbar::~CWinStandardToolbar() = default;

// Works in two passes: the first adds the pictures, the second places the buttons, because the
// image lists are applied before a button refers to an image by its index. Without a menu
// description nothing is placed, yet the build flag is still cleared, the refresh and the sizing
// still run, and the result is true.
bool CWinStandardToolbar::BuildButtons()
{
    if (const ItemList* items = GetMenus())
    {
        const bool large = HasLargeButtons();
        auto picturesOf = [large](const SToolBarItem& item) -> const std::vector<std::int32_t>&
        { return large ? item.largeImages : item.smallImages; };
        // The page button and separators (command 0) are placed even without pictures; another
        // item is left out when it has none for the current size. The same test gives the count
        // and drives the placing loop, so both agree on the number of places.
        auto isShown = [&](const SToolBarItem& item)
        { return item.commandID == kPageButton || item.commandID == 0 || !picturesOf(item).empty(); };

        // A build starts the counts afresh: the band is measured from what
        // this build places.
        ResetCounts();
        ClearToolTipKeys();
        const int count = static_cast<int>(std::count_if(items->begin(), items->end(),
                                                         [&](const auto& item) { return isShown(*item); }));
        SetItemCount(count);
        CreateImageLists(GetImageWidth(), GetImageHeight(), ILC_COLOR24, static_cast<int>(items->size()));

        // Each item's own pictures, so that a button never shows another's
        // (the page item placed as a gap on a small screen keeps its pictures
        // unused).
        std::vector<int> imageOf(items->size(), -1);
        mTemperatureImagesPresent = false;
        for (std::size_t i = 0; i < items->size(); ++i)
        {
            const SToolBarItem& item = *(*items)[i];
            if (item.separator)
                continue;
            const std::vector<std::int32_t>& pictures = picturesOf(item);
            // An item needs its three pictures, all above zero, to get an image; otherwise its
            // index stays -1.
            if (pictures.size() == 3 && pictures[0] > 0 && pictures[1] > 0 && pictures[2] > 0)
                imageOf[i] = AddImageToList(pictures[0], pictures[1], pictures[2]);
            if (item.commandID == kTemperatureButton)
                mTemperatureImagesPresent = true;
        }
        // The unit images are added only when the description has the temperature button, and
        // after the items' own pictures. They have to be in the lists before ApplyImageLists runs.
        if (mTemperatureImagesPresent)
        {
            mCelsiusImage = AddImageToList(kCelsiusPictures[0], kCelsiusPictures[1], kCelsiusPictures[2]);
            mFahrenheitImage = AddImageToList(kFahrenheitPictures[0], kFahrenheitPictures[1], kFahrenheitPictures[2]);
            mNeutralImage = AddImageToList(kNeutralPictures[0], kNeutralPictures[1], kNeutralPictures[2]);
        }
        ApplyImageLists();
        SetButtons(count);

        // The places on the control follow the placed items: an item left
        // out takes no place, so every later button keeps its own label and tip.
        const bool labels = ShowTextLabels();
        // Runs over placed items only, while i runs over all of them. With items A, B, C and no
        // pictures for B, C has i = 2 but position 1, and still takes its picture from imageOf[2].
        int position = 0;
        for (std::size_t i = 0; i < items->size(); ++i)
        {
            const SToolBarItem& item = *(*items)[i];
            if (!isShown(item))
                continue;
            // Separators add their key too, so the keys run in step with the positions.
            AddToolTipKey(item.tooltipKey);
            // On a screen narrower than 800 the page item becomes a plain gap with command 0, and
            // SetUpPageButton is not called for it.
            if (item.commandID == 0 || (item.commandID == kPageButton && mScreenWidth < 800))
            {
                SetButtonInfo(position, 0, TBSTYLE_SEP, GetSeparatorWidth());
                CountSeparator();
            }
            else
            {
                SetButtonInfo(position, item.commandID, TBSTYLE_BUTTON, imageOf[i]);
                CountButton();
                if (labels)
                    SetButtonText(position, item.label);
                if (item.commandID == kPageButton)
                {
                    // The page button counts as one button and two separators when the band is
                    // measured.
                    CountSeparator();
                    CountSeparator();
                    SetUpPageButton(kPageButton);
                }
            }
            ++position;
        }
    }
    SetNeedsBuild(false);
    UpdateButtons();
    // Square buttons.
    mStoredButtonWidth = GetButtonSize().width() & 0xFFFF;
    SetButtonSize(GetButtonWidth(), GetButtonWidth());
    return true;
}

void CWinStandardToolbar::SetUpPageButton(int commandID)
{
    SetExtendedStyle(GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
    SetButtonStyle(commandID, GetButtonStyle(commandID) | BTNS_DROPDOWN);
    mPageMenu = std::make_unique<COwnerDrawMenu>();
    mPageMenu->setObjectName(QStringLiteral("PageList"));
    mPageLabels.clear();
    const int width = GetButtonWidth();
    // Room for one and a half buttons and three separators: with a width of 24 and separators of 8
    // that is 24 + 12 + 24 = 60. The half is rounded down for an odd width.
    SetExtraWidth(width + width / 2 + 3 * GetSeparatorWidth());
}

// Does nothing until the brain has a document, since several of the rules ask it. The controller
// is asked once whether it is collecting, and that answer serves the whole pass.
void CWinStandardToolbar::UpdateButtons()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    const bool collecting = AskController(Msg::kIsCollecting);
    const std::vector<Item>& items = GetItems();
    // Acts only when the wanted state differs from the present one. That way a repeated refresh
    // does not count the same button in or out twice.
    auto show = [this](int id, bool shown)
    {
        const bool hidden = IsButtonHidden(id);
        if (shown && hidden)
        {
            HideButton(id, false);
            CountButton();
        }
        else if (!shown && !hidden)
        {
            HideButton(id, true);
            UncountButton();
        }
    };
    // Bounded by both the item count and the list's size, so that neither can lead past the end of
    // the list.
    for (int position = 0; position < GetItemCount() && position < static_cast<int>(items.size()); ++position)
    {
        const int id = items[static_cast<std::size_t>(position)].id;
        switch (id)
        {
        case 4067:
            show(id, AskController(Msg::kIsEntryMode));
            break;
        case 4066:
            show(id, AskController(Msg::kHasHeatPulserButton));
            break;
        case 4286:
            show(id, AskController(Msg::kHasSpectrometer));
            break;
        case 4290:
            show(id, document->GetShowZeroOnToolbar());
            break;
        case 3575:
            show(id, document->GetShowGraphMatchOnToolbar());
            break;
        case kPageButton:
            UpdatePageMenu();
            break;
        default:
            ApplyEnableRule(id, collecting);
            break;
        }
    }
}

// The enabled state is taken from the menu item with the same command, so button and menu agree.
// True means that the id has a rule, even if the state was left alone; UpdateButtons also sends
// ids without a rule here, and they come back false.
bool CWinStandardToolbar::ApplyEnableRule(int id, bool collecting)
{
    switch (id)
    {
    case 4288:
        // During a collection the temperature button keeps its state.
        if (collecting)
            return true;
        break;
    case 4287:
    case 4331:
    case 4341:
    case 5686:
    case 5688:
        break;
    default:
        return false;
    }
    EnableButton(id, GDynamicMenus::IsMenuItemEnabled(GDynamicMenus::OSGetMenuCodeFromCommandID(id)));
    return true;
}

void CWinStandardToolbar::UpdateEnabledButtons()
{
    GApplicationBrain* brain = GetAppBrain();
    if (!brain || !brain->GetDocument())
        return;
    const bool collecting = AskController(Msg::kIsCollecting);
    const std::vector<Item>& items = GetItems();
    for (int position = 0; position < GetItemCount() && position < static_cast<int>(items.size()); ++position)
        ApplyEnableRule(items[static_cast<std::size_t>(position)].id, collecting);
}

// Compares the stored labels with the document's page names and refills the list when they differ;
// otherwise it only moves the check mark to the current page. It needs the menu made by
// SetUpPageButton and returns at once without it.
void CWinStandardToolbar::UpdatePageMenu()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document || !mPageMenu)
        return;
    const int pages = document->GetPageCount();
    // A different number of labels already means a change, and the loop then does not run. This
    // also keeps the loop's index within mPageLabels.
    bool changed = static_cast<int>(mPageLabels.size()) != pages;
    for (int k = 0; !changed && k < pages; ++k)
        changed = mPageLabels[static_cast<std::size_t>(k)] != document->GetPageMenuName(static_cast<unsigned>(k));
    if (pages < 1)
        return;
    const int current = document->GetCurrentPageIndex();
    if (changed)
    {
        ++mPageMenuBuilds;
        mPageLabels.clear();
        // Deletes from the end towards the front, so the positions still to be deleted do not
        // shift.
        for (int position = mPageMenu->GetMenuItemCount(); position >= 0; --position)
            mPageMenu->DeleteMenu(position);
        for (int k = 0; k < pages && k < kPageMenuLimit; ++k)
        {
            const std::wstring label = document->GetPageMenuName(static_cast<unsigned>(k));
            mPageLabels.push_back(label);
            // Page k gets the command 5658 + k. With at most 20 pages listed the last one is 5677,
            // so the entry for more pages at 5678 does not collide with a page.
            mPageMenu->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(kFirstPageItem + k),
                                  label.c_str(), std::wstring());
            mPageMenu->SetCheck(k, k == current ? 1 : 0);
        }
        if (pages > kPageMenuLimit)
        {
            const std::wstring more = GTextUtils::GetStringByKey(L"ZUZI_MORE");
            mPageMenu->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(kMorePagesItem),
                                  more.c_str(), std::wstring());
        }
        return;
    }
    for (int k = 0; k < pages && k < kPageMenuLimit && k < mPageMenu->GetMenuItemCount(); ++k)
        mPageMenu->SetCheck(k, k == current ? 1 : 0);
}

// Maps the controller's setting to a picture: 0 gives the neutral one, 1 hides the button, 2 gives
// Celsius and 3 Fahrenheit; another value changes nothing. Without the button, a controller or a
// temperature sensor the button stays as it is.
void CWinStandardToolbar::UpdateTemperatureButton()
{
    if (GetItemCount() == 0)
        return;
    const std::vector<Item>& items = GetItems();
    int position = -1;
    for (int i = 0; i < GetItemCount() && i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<std::size_t>(i)].id == kTemperatureButton)
        {
            position = i;
            break;
        }
    if (position < 0)
        return;
    GApplicationBrain* brain = GetAppBrain();
    ZIVABrain* controller = brain ? brain->GetDUDBrainPtr() : nullptr;
    if (!controller)
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetTemperatureSensors(sensors, 0);
    if (sensors.empty())
        return;
    const int setting = controller->GetCurrentTemperatureSetting();
    // mTemperatureState holds what the button shows: 0 hidden, 1 neutral, 2 Celsius, 3 Fahrenheit.
    // Going from Celsius to setting 1 uncounts the button and stores 0; setting 3 after that sets
    // the picture, counts the button again and stores 3.
    auto giveImage = [&](int image, int state)
    {
        if (mTemperatureState == state)
            return;
        const bool wasHidden = mTemperatureState == 0;
        SetButtonInfo(position, kTemperatureButton, TBSTYLE_BUTTON, image);
        // A button given a picture shows again: the band takes it back.
        if (wasHidden)
            CountButton();
        mTemperatureState = state;
    };
    switch (setting)
    {
    case 0:
        giveImage(mNeutralImage, 1);
        break;
    case 1:
        // Hides and uncounts only once, however often the setting is reported as 1.
        if (mTemperatureState != 0)
        {
            HideButton(kTemperatureButton, true);
            UncountButton();
            mTemperatureState = 0;
        }
        break;
    case 2:
        giveImage(mCelsiusImage, 2);
        break;
    case 3:
        giveImage(mFahrenheitImage, 3);
        break;
    default:
        break;
    }
}
