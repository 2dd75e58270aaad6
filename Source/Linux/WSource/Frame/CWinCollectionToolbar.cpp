/*
 * Builds a two-button toolbar and keeps it in step with the collection. SetUp loads the pictures,
 * places both buttons, forgets the cached states and ends by calling Update. Update asks the
 * controller for its state through messages and changes the first button only when the remembered
 * state differs. The second button is hidden or shown by entry mode, and the button count follows
 * it.
 */
#include "CWinCollectionToolbar.h"

#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GDynamicMenus.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"

namespace
{
bool AskController(int message)
{
    // Stays false when no receiver fills it in, so an unanswered question reads as no.
    bool answer = false;
    GMessenger::SendMessageToObject(4, message, &answer);
    return answer;
}
} // namespace

CWinCollectionToolbar::CWinCollectionToolbar(QWidget* parent)
    : CWinSmartToolbar(parent), mCollectLabel(GTextUtils::GetStringByKey(L"ZUZI_TB_COLLECT_LABEL")),
      mStopLabel(GTextUtils::GetStringByKey(L"ZUZI_TB_STOP_LABEL")),
      mKeepLabel(GTextUtils::GetStringByKey(L"ZUZI_TB_KEEP_LABEL"))
{
    setObjectName(QStringLiteral("SecondaryToolBar"));
}

CWinCollectionToolbar::~CWinCollectionToolbar() = default;

bool CWinCollectionToolbar::SetUp()
{
    const bool large = HasLargeButtons();
    const int groupCount = GetMenus() ? static_cast<int>(GetMenus()->size()) : 0;
    CreateImageLists(large ? 64 : 40, large ? 32 : 20, ILC_COLOR24, groupCount);
    // A set-up measures the band from what it places.
    ResetCounts();
    SetItemCount(2);
    // The order of kPictures fixes the picture indexes: 0 and 1 are used by this set-up, 2
    // (Collect) and 3 (Stop) by Update.
    for (const SPictures& pictures : kPictures)
    {
        const int* ids = large ? pictures.large : pictures.small;
        AddImageToList(ids[0], ids[1], ids[2]);
    }
    ApplyImageLists();
    SetButtons(2);
    SetButtonInfo(0, kCollectButton, TBSTYLE_BUTTON, 0);
    // -1 equals neither 0 nor 1, so the next update that reaches the comparison applies the
    // enabling again.
    mCachedEnable = -1;
    // The button shows neither state yet, also after a set-up during a collection.
    mShowingCollect = -1;
    CountButton();
    SetButtonInfo(1, kKeepButton, TBSTYLE_BUTTON, 1);
    CountButton();
    if (ShowTextLabels())
    {
        SetButtonText(0, mCollectLabel);
        SetButtonText(1, mKeepLabel);
    }
    SetTooltips(false);
    SetNeedsBuild(false);
    Update();
    return true;
}

void CWinCollectionToolbar::SetTooltips(bool collecting)
{
    ClearToolTipKeys();
    // Keys go in button order: Collect or Stop first, then Keep.
    AddToolTipKey(collecting ? L"ZUZI_STOP_COLLECT_TOOLTIP" : L"ZUZI_START_COLLECT_TOOLTIP");
    AddToolTipKey(L"ZUZI_KEEP_TOOLTIP");
}

void CWinCollectionToolbar::Update()
{
    GApplicationBrain* brain = GetAppBrain();
    // Returning here leaves mShowingCollect as it was, so a later update still makes the pending
    // change.
    if (!brain || !GetMenus() || !brain->GetDocument())
        return;
    const bool collecting = AskController(Msg::kIsCollecting);
    const int collectIndex = CommandToIndex(kCollectButton);
    // Keep shown for this update only, as the platform needs it while
    // Collect changes.
    bool keepShownForNow = false;
    auto showKeepForNow = [&]
    {
        if (IsButtonHidden(kKeepButton))
        {
            HideButton(kKeepButton, false);
            EnableButton(kKeepButton, true);
            keepShownForNow = true;
        }
    };

    CWinTarn* app = CWinTarn::GetApp();
    if (app && app->GetMainFrame())
    {
        const int enabled = GDynamicMenus::IsMenuItemEnabled(L"Coll") ? 1 : 0;
        if (enabled != mCachedEnable)
        {
            mCachedEnable = enabled;
            EnableButton(kCollectButton, enabled == 1);
            showKeepForNow();
        }
    }
    const bool labels = ShowTextLabels();
    // 0 means Stop is showing and 1 means Collect; the button is rewritten only on a change, or
    // after a set-up (-1).
    if (collecting && mShowingCollect != 0)
    {
        showKeepForNow();
        SetButtonInfo(collectIndex, kCollectButton, TBSTYLE_BUTTON, 3);
        // The button was just set anew, so its enabling is forgotten: with 1 cached, the next
        // update compares 1 with -1 and calls EnableButton again.
        mCachedEnable = -1;
        if (labels)
            SetButtonText(0, mStopLabel);
        mShowingCollect = 0;
        SetTooltips(true);
    }
    else if (!collecting && mShowingCollect != 1)
    {
        showKeepForNow();
        SetButtonInfo(collectIndex, kCollectButton, TBSTYLE_BUTTON, 2);
        mCachedEnable = -1;
        if (labels)
            SetButtonText(0, mCollectLabel);
        mShowingCollect = 1;
        SetTooltips(false);
    }
    // Must come before keepHidden is read. Otherwise a Keep shown only for this update would look
    // visible, and without entry mode UncountButton would take off a button that was not counted,
    // leaving 0 instead of 1.
    if (keepShownForNow)
        HideButton(kKeepButton, true);

    const bool keepHidden = IsButtonHidden(kKeepButton);
    const bool entryMode = AskController(Msg::kIsEntryMode);
    const bool keepPossible = AskController(Msg::kIsEntryReady);
    if (entryMode)
    {
        // Runs on each update in entry mode, since readiness can change while Keep stays visible.
        EnableButton(kKeepButton, keepPossible);
        if (keepHidden)
        {
            HideButton(kKeepButton, false);
            CountButton();
        }
    }
    else if (!keepHidden)
    {
        HideButton(kKeepButton, true);
        UncountButton();
    }
}
