/*
 * Runs the panel of a power meter source: check boxes that choose the channels it reports, and
 * price, second and currency fields stored in the meter. Nearly every handler looks the source up
 * anew through GetSource and works with what it finds. mShownSelection holds the selection the
 * boxes show: RefreshFromSource copies it from the source, and OnChannelBox changes it first and
 * then tells the source. Cost settings go from the controls through ValidateCostSettings to the
 * source, and LoadCostSettings then reads them back. Live activity is held off with a scoped
 * StStopDUDActivity around exchanges with the source that may reach the meter.
 */
#include "ZIVAWattsUpInterface.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASensorMap.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
const unsigned kDefaultPrice = 100;
const unsigned kDefaultSecond = 1000;
const int kDefaultCurrency = 0;

// The price in thousandths as a number with 7 decimals and a point.
std::wstring PriceText(int thousandths)
{
    // Widened before the absolute value is taken, so that even the smallest int has a positive
    // counterpart.
    const long long magnitude = std::llabs(static_cast<long long>(thousandths));
    std::wstring fraction = std::to_wstring(magnitude % 1000);
    // Pads the remainder to three digits, without which 1005 would read 1.5 instead of 1.005; the
    // result is "1.0050000".
    fraction.insert(0, 3 - fraction.size(), L'0');
    // The sign is added by hand because the whole part alone can lose it: -5 has the whole part 0
    // and must give "-0.0050000".
    return (thousandths < 0 ? L"-" : L"") + std::to_wstring(magnitude / 1000) + L"." + fraction + L"0000";
}
} // namespace

ZIVAWattsUpInterface::ZIVAWattsUpInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID),
      mChannelBoxIDs{kFirstChannelBoxID, kFirstChannelBoxID + 1, kFirstChannelBoxID + 2, kFirstChannelBoxID + 3,
                     kFirstChannelBoxID + 4}
{
    // The dialog must exist before the steps below, which all write to its controls.
    OSInitialize();
    if (GetSource())
    {
        // The names come first, since UpdateChannelBoxes hides each box that has no name.
        RebuildChannelNames();
        // The boxes show the source's selection from the start, not only
        // after the first refresh message.
        RefreshFromSource();
        // RefreshFromSource redraws only when the selection differs from the one held, so a source
        // that matches the initial state would otherwise leave the boxes undrawn.
        UpdateChannelBoxes();
    }
    LoadCostSettings();
    UpdateTitle();
}

ZIVAWattsUpInterface::~ZIVAWattsUpInterface()
{
    DestroyWindowDialog();
}

int ZIVAWattsUpInterface::Message(int message, void* data)
{
    if (message == Msg::kCollectionStarting || message == Msg::kCollectionStopped)
        UpdateChannelBoxes();
    return ZIVAInterface::Message(message, data);
}

void ZIVAWattsUpInterface::Enable()
{
    RefreshFromSource();
}

void ZIVAWattsUpInterface::Disable()
{
    RefreshFromSource();
}

void ZIVAWattsUpInterface::RefreshSensorSites()
{
    RefreshFromSource();
}

void ZIVAWattsUpInterface::UpdateReadouts()
{
    RefreshFromSource();
}

void ZIVAWattsUpInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void ZIVAWattsUpInterface::DestroyWindowDialog()
{
    OSDeleteInterfaceDialog();
}

// --- Channels ---

ZIVAWattsUpSource* ZIVAWattsUpInterface::GetSource() const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    // Null without a controller, without a source of this ID, or when the source is of another
    // type; callers have to test the result.
    return controller ? dynamic_cast<ZIVAWattsUpSource*>(controller->GetSourceByID(GetSourceID(), false)) : nullptr;
}

bool ZIVAWattsUpInterface::IsCollecting()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller && controller->IsCollecting();
}

void ZIVAWattsUpInterface::RebuildChannelNames()
{
    mChannelNames.clear();
    ZIVAWattsUpSource* source = GetSource();
    if (!source)
        return;
    // Channels count from 1, while the name list and the selection count from 0.
    for (int channel = source->GetFirstChannelIndex(); channel <= source->GetLastChannelIndex(); ++channel)
    {
        int autoID = 0;
        source->QueryChannelForID(channel, &autoID);
        SSensorRecord record;
        // The catalogue's stand-in for unknown sensors names no channel.
        if (ZIVASensorMap::FindSensorRecordByAutoID(autoID, false, &record) && autoID >= record.baseAutoID &&
            autoID < record.baseAutoID + record.numAutoIDs)
            mChannelNames.push_back(record.longName);
    }
}

void ZIVAWattsUpInterface::RefreshFromSource()
{
    ZIVAWattsUpSource* source = GetSource();
    if (!source)
        return;
    GDialogs::OSSetControlText(OSGetPlatformDialog(), kDescriptionID, source->GetDescription());
    WU_ChannelMap selection;
    for (int channel = source->GetFirstChannelIndex(); channel <= source->GetLastChannelIndex(); ++channel)
        selection[static_cast<std::size_t>(channel - 1)] = source->IsChannelEnabled(channel);
    // Refreshes come with each readout update, so the boxes are redrawn only on a real change.
    if (selection != mShownSelection)
    {
        mShownSelection = selection;
        UpdateChannelBoxes();
    }
}

void ZIVAWattsUpInterface::UpdateChannelBoxes()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    // The boxes are locked during a collection and while any source, not just this one, updates
    // its firmware.
    bool enabled = !IsCollecting() && !(controller && controller->IsAnySourceUpdatingFirmware());
    const ZIVAWattsUpSource* source = GetSource();
    // A meter that has not taken the source's selection yet would report
    // other channels than the boxes show.
    if (enabled && source && source->GetDeviceNumber() != -1)
        enabled = source->IsSelectionInEffect();
    // Box positions are shifted by the scroll offset: with an offset of 1, box 0 shows entry 1,
    // which is channel 2.
    GXPlatformWindow* window = OSGetPlatformDialog();
    for (int box = 0; box < kBoxCount; ++box)
    {
        const int n = box + mScrollOffset;
        const int id = mChannelBoxIDs[static_cast<std::size_t>(box)];
        const bool listed = n < static_cast<int>(mChannelNames.size());
        if (listed)
        {
            // The selection is read for entries 0 to 3 only; the test on n comes first so that a
            // fifth name never indexes past them.
            GDialogs::OSSetButtonChecked(window, id, n < 4 && mShownSelection[static_cast<std::size_t>(n)]);
            GDialogs::OSSetControlText(window, id, mChannelNames[static_cast<std::size_t>(n)]);
            GDialogs::OSEnableControl(window, id, enabled);
        }
        GDialogs::OSShowControl(window, id, listed);
    }
}

void ZIVAWattsUpInterface::OnChannelBox(int box)
{
    const int n = box + mScrollOffset;
    ZIVAWattsUpSource* source = GetSource();
    if (n < 0 || n > 3 || !source)
        return;
    // Lives until the method returns, so activity stays stopped through the warning box as well as
    // through the change to the source.
    const StStopDUDActivity stopped;
    const std::size_t entry = static_cast<std::size_t>(n);
    // The new state is the opposite of the held one and isn't read from the control, so
    // mShownSelection must match what the box showed before the click.
    mShownSelection[entry] = !mShownSelection[entry];
    if (mShownSelection.CountSelected() == 0)
    {
        // At least one channel stays selected: clearing the last one is undone here, and the
        // redraw after the warning ticks the box again.
        mShownSelection[entry] = true;
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_WU_ONE_CHANNEL_WARNING"));
        UpdateChannelBoxes();
        return;
    }
    // During a collection only the source's selection changes: the meter
    // takes it at the next live-readout start.
    const bool writeNow = !IsCollecting();
    const int channel = n + 1;
    if (mShownSelection[entry])
    {
        source->EnableChannel(channel, writeNow);
        // The channel's own fixed sensor (the catalogue's name for the
        // channel's auto-ID is its long name, which connects nothing).
        DragSensorToChannel(GetSourceID(), channel, source->GetSensorIDNameFromChannelIndex(channel));
    }
    else
    {
        source->DisableChannel(channel, writeNow);
        // The source has dropped the channel by now; the controller must also let go of the sensor
        // connected to it.
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->UserRemoveSensor(GetSourceID(), channel);
    }
}

// --- Cost settings ---

bool ZIVAWattsUpInterface::ValidateCostSettings(unsigned* price, unsigned* second, int* currency)
{
    // Null pointers are allowed for values the caller doesn't need. On false none of the outputs
    // has been written.
    if (IsCollecting())
        return false;
    GXPlatformWindow* window = OSGetPlatformDialog();
    std::wstring text;
    GDialogs::OSGetControlText(window, kPriceID, &text);
    const double number = GTextUtils::ConvertStringToNumber(text) * 1000.0;
    // The low 32 bits of the whole thousandths, as the meter takes them; a
    // number beyond any 64-bit integer is out of range whatever its bits.
    unsigned thousandths = 0;
    // A number that isn't finite skips the conversion and counts as 0.
    if (std::isfinite(number))
    {
        // Digits past the thousandths are dropped: 0.1239 becomes 123.9 and then 123. The bound of
        // 9.0e18 lies just below the 64-bit limit, beyond which the cast would be undefined. A
        // negative whole number wraps, so -1 is compared as 4294967295.
        const double whole = std::floor(number);
        thousandths = std::fabs(whole) < 9.0e18
                          ? static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<std::int64_t>(whole)))
                          : std::numeric_limits<unsigned>::max();
    }
    text.clear();
    GDialogs::OSGetControlText(window, kSecondID, &text);
    const unsigned secondValue = static_cast<unsigned>(GTextUtils::ConvertStringToInteger(text));
    if (thousandths > kMaximumPrice || secondValue > kMaximumSecond)
        return false;
    if (price)
        *price = thousandths;
    if (second)
        *second = secondValue;
    if (currency)
    {
        int selected = 0;
        GDialogs::OSGetCurSel(window, kCurrencyID, &selected, true);
        *currency = selected;
    }
    return true;
}

void ZIVAWattsUpInterface::OnCostSettingsEdited()
{
    // Only the verdict is wanted here, so the Apply button follows the validity of the fields with
    // each edit.
    GDialogs::OSEnableControl(OSGetPlatformDialog(), kApplyID, ValidateCostSettings(nullptr, nullptr, nullptr));
}

void ZIVAWattsUpInterface::OnApplyCostSettings()
{
    unsigned price = 0;
    unsigned second = 0;
    int currency = 0;
    bool written = false;
    ZIVAWattsUpSource* source = GetSource();
    if (ValidateCostSettings(&price, &second, &currency) && source && !IsCollecting())
    {
        {
            // The inner block ends the stop before LoadCostSettings begins its own.
            const StStopDUDActivity stopped;
            written = source->WriteUserParameters(static_cast<int>(price), static_cast<int>(second), currency);
        }
        if (written)
            LoadCostSettings();
    }
    // After a failed write the button stays usable for another try.
    GDialogs::OSEnableControl(OSGetPlatformDialog(), kApplyID, !written);
}

void ZIVAWattsUpInterface::LoadCostSettings()
{
    GXPlatformWindow* window = OSGetPlatformDialog();
    if (ZIVAWattsUpSource* source = GetSource())
    {
        // These stand in for whatever isn't read: during a collection the meter isn't asked, and
        // the fields show 0.1000000, 1000 and the first currency.
        int price = static_cast<int>(kDefaultPrice);
        int second = static_cast<int>(kDefaultSecond);
        int currency = kDefaultCurrency;
        if (!IsCollecting())
        {
            const StStopDUDActivity stopped;
            source->ReadUserParameters(&price, &second, &currency);
        }
        GDialogs::OSSetControlText(window, kPriceID, PriceText(price));
        GDialogs::OSSetControlText(window, kSecondID, GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(second)));
        // The position chosen in this list is the currency value that gets written, so the order
        // of the entries must not change.
        GDialogs::OSSetListContents(window, kCurrencyID,
                                    {GTextUtils::GetStringByKey(L"ZUZI_WU_CURRENCY_US_DOLLARS"),
                                     GTextUtils::GetStringByKey(L"ZUZI_WU_CURRENCY_EUROS")},
                                    L"", currency, true);
    }
    // Freshly loaded fields hold nothing to apply; this also covers a panel without a source.
    GDialogs::OSEnableControl(window, kApplyID, false);
}
