/*
 * Runs the common part of the interface windows: sensor sites, catalogues, the Configure menu and
 * the live lines. A derived window calls InitSiteControls once, which replaces template items with
 * the site buttons, value lines and catalogues. SetSiteSourceIDs then ties the buttons to the
 * interface's source, and the update methods look sensors up by each button's source and channel.
 * Sites are numbered from 1 in the methods' arguments, while control ids count from 0. The brain,
 * the source and the interface can each be missing, and the controls are then disabled or left
 * alone.
 */
#include "CWinDUDInterfaceDlg.h"

#include "COwnerDrawMenu.h"
#include "CPainterDC.h"
#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "CWinSmartStatic.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GFittedValueText.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <limits>

namespace
{
// The acquisition controller, which updates a source's firmware.
constexpr int kControllerID = 4;
// Menus follow the right button as well as the left.
constexpr int kTrackRightButton = 0x0002;
// The name lines of the catalogue windows.
constexpr int kNameFontPixels = 12;
} // namespace

CWinDUDInterfaceDlg::CWinDUDInterfaceDlg(int templateID) : CWinFloatingDlg(templateID) {}

CWinDUDInterfaceDlg::~CWinDUDInterfaceDlg() = default;

// Empty here and in UpdateControls: a window without its own set-up or refresh can still be called
// through the base.
void CWinDUDInterfaceDlg::InitDUDControls() {}

void CWinDUDInterfaceDlg::UpdateControls() {}

// Gives the site number, counted from 1, whose group box holds the screen point, or -1 when none
// does. Where boxes overlap, the lowest site wins.
int CWinDUDInterfaceDlg::HitTestSite(const QPoint& screenPoint)
{
    for (int i = 0; i < mSiteCount; ++i)
    {
        // A hidden site (the Solvanta Mini's CH4) takes no sensor.
        const QWidget* group = GetDlgItem(kSiteGroupID + i);
        if (!group || group->isHidden())
            continue;
        const GIntRect rect = WUtils::GetWindowRect(this, kSiteGroupID + i);
        // The right and bottom edges lie outside: a box from 10 to 50 takes x = 49 but not x = 50,
        // so boxes that touch never share a point.
        if (screenPoint.x() >= rect.left && screenPoint.x() < rect.right && screenPoint.y() >= rect.top &&
            screenPoint.y() < rect.bottom)
            return i + 1;
    }
    return -1;
}

void CWinDUDInterfaceDlg::AcceptDrop(int site, const std::wstring& idName)
{
    // The site counts from 1 and the ids from kSiteButtonID, hence the - 1: site 1 is the first
    // button. A site whose button was not replaced by InitSiteControls fails the cast and the drop
    // is ignored.
    if (auto* button = dynamic_cast<CWinSensorSiteButton*>(GetDlgItem(kSiteButtonID - 1 + site)))
        button->DropSensor(idName);
}

// Does nothing, so that an accept does not close this floating window; closing goes through
// reject.
void CWinDUDInterfaceDlg::accept() {}

void CWinDUDInterfaceDlg::OnIdentify()
{
    if (GUtils::Assert(mInterface != nullptr, __FILE__, "CWinDUDInterfaceDlg::OnIdentify", __LINE__))
        mInterface->OnIdentify();
}

void CWinDUDInterfaceDlg::OnUpdateFirmware()
{
    if (!GUtils::Assert(mInterface != nullptr, __FILE__, "CWinDUDInterfaceDlg::OnUpdateFirmware", __LINE__))
        return;
    // The message carries the address of this local, so the receiver has to read the ID before the
    // call returns.
    int sourceID = mInterface->GetSourceID();
    GMessenger::SendMessageToObject(kControllerID, Msg::kUpdateFirmware, &sourceID);
}

CWinSensorSiteButton* CWinDUDInterfaceDlg::GetSiteButton(int site) const
{
    // Null until InitSiteControls has put the site button in place, and for a site number the
    // window does not have.
    return dynamic_cast<CWinSensorSiteButton*>(GetDlgItem(kSiteButtonID - 1 + site));
}

CWinSensorCatalog* CWinDUDInterfaceDlg::GetCatalog(bool analog) const
{
    return dynamic_cast<CWinSensorCatalog*>(GetDlgItem(analog ? kCatalogueID : kDigitalCatalogueID));
}

void CWinDUDInterfaceDlg::SetAnalogSensorCatalog(const std::wstring& title,
                                                 const std::vector<SSensorRecord>& sensors)
{
    // The title is set even when the window has no catalogue list; the sensors are then dropped.
    GDialogs::OSSetControlText(this, kAnalogTitleID, title);
    if (CWinSensorCatalog* list = GetCatalog(true))
        list->SetSensors(sensors, title, true);
}

void CWinDUDInterfaceDlg::SetDigitalSensorCatalog(const std::wstring& title,
                                                  const std::vector<SSensorRecord>& sensors)
{
    GDialogs::OSSetControlText(this, kDigitalTitleID, title);
    if (CWinSensorCatalog* list = GetCatalog(false))
        list->SetSensors(sensors, title, false);
}

// Builds the channel's calibration menu, shows it at the button's top-left corner and carries out
// the choice before returning. The item texts stay in mConfigureItems, because OnSensorChooser
// finds the chosen action by its text.
void CWinDUDInterfaceDlg::DoConfigure(int channel, int buttonID)
{
    if (!GUtils::Assert(mInterface != nullptr, __FILE__, "CWinDUDInterfaceDlg::DoConfigure", __LINE__))
        return;
    // Remembered for OnSensorChooser, which gets nothing but the command.
    mConfigureChannel = channel;
    std::vector<bool> enabled;
    std::vector<bool> checked;
    int defaultIndex = 0;
    ZIVAInterface::GetCalibrationMenuForChannel(mInterface->GetSourceID(), channel, &mConfigureItems,
                                                &enabled, &checked, &defaultIndex);
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR");
    COwnerDrawMenu menu;
    for (std::size_t i = 0; i < mConfigureItems.size(); ++i)
    {
        // A separator takes up an index too, so that text, flag, menu position and command stay in
        // step. With the items A, separator, B, the command of B is kFirstConfigureCommand + 2 and
        // leads back to index 2.
        if (mConfigureItems[i] == separator)
            menu.AppendMenu(COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
        else
            menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW,
                            static_cast<std::uintptr_t>(kFirstConfigureCommand + static_cast<int>(i)),
                            mConfigureItems[i].c_str(), std::wstring());
    }
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    {
        const auto bit = static_cast<std::size_t>(i);
        // An item beyond the end of the flag lists is shown disabled and unchecked.
        menu.SetEnable(i, bit < enabled.size() && enabled[bit]);
        menu.SetCheck(i, bit < checked.size() && checked[bit] ? 1 : 0);
    }
    QWidget* button = GetDlgItem(buttonID);
    if (!GUtils::Assert(button != nullptr, __FILE__, "CWinDUDInterfaceDlg::DoConfigure", __LINE__))
        return;
    const GIntRect rect = WUtils::GetWindowRect(button);
    // The commands come back to this window rather than to the frame.
    const int command =
        WUtils::TrackPopupMenu(&menu, rect.left, rect.top, kTrackRightButton | WUtils::TPM_RETURNCMD, this);
    // A result outside the command range is no choice from this menu and is ignored.
    if (command >= kFirstConfigureCommand && command <= kLastConfigureCommand)
        OnSensorChooser(command);
}

void CWinDUDInterfaceDlg::OnSensorChooser(int command)
{
    // Turns the command back into the item's index. It is valid only against the list of the last
    // DoConfigure, hence the range check before the list is read.
    const int index = command - kFirstConfigureCommand;
    if (!GUtils::Assert(mInterface != nullptr && index >= 0 &&
                            index < static_cast<int>(mConfigureItems.size()),
                        __FILE__, "CWinDUDInterfaceDlg::OnSensorChooser", __LINE__))
        return;
    ZIVAInterface::DoActionFromCalibrationMenu(mInterface->GetSourceID(), mConfigureChannel, mConfigureItems,
                                               mConfigureItems[static_cast<std::size_t>(index)]);
}

// Call it once per window: a second call would connect Identify and Update Firmware again, and one
// click would act twice. Items the template lacks are passed over, so windows with fewer controls
// can share it.
void CWinDUDInterfaceDlg::InitSiteControls(int siteCount, bool withCatalogues)
{
    // A count outside 0 to kMaxSites is cut to the range; the loops over sites elsewhere rely on
    // this value.
    mSiteCount = std::clamp(siteCount, 0, kMaxSites);
    mHasCatalogues = withCatalogues;
    if (withCatalogues)
    {
        // The template may hold one catalogue, both or none.
        for (const int id : {kCatalogueID, kDigitalCatalogueID})
            if (GetDlgItem(id))
                WUtils::SubclassDialogItem(this, id, new CWinSensorCatalog(this));
    }
    for (int i = 0; i < mSiteCount; ++i)
    {
        if (!GetDlgItem(kSiteButtonID + i))
            continue;
        auto* button = new CWinSensorSiteButton(this);
        WUtils::SubclassDialogItem(this, kSiteButtonID + i, button);
        button->ResetSite();
        // Channels count from 1 and the loop from 0, so the first button gets channel 1.
        // UpdateSiteControls later finds the sensor by this number.
        button->SetChannel(i + 1);
        // A click opens the menu near the button's top-left corner.
        connect(button, &QAbstractButton::clicked, this,
                [button] {
                    button->ShowSensorMenu(CWinSensorSiteButton::kClickMenuOffset,
                                           CWinSensorSiteButton::kClickMenuOffset);
                });
    }
    for (int i = 0; i < mSiteCount; ++i)
        if (GetDlgItem(kSiteValueID + i))
            WUtils::SubclassDialogItem(this, kSiteValueID + i, new CWinSmartStatic(this));

    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    if (auto* identify = qobject_cast<QAbstractButton*>(GetDlgItem(ZIVAInterface::kIdentifyButtonID)))
        connect(identify, &QAbstractButton::clicked, this, [this] { OnIdentify(); });
    if (auto* firmware = qobject_cast<QAbstractButton*>(GetDlgItem(kUpdateFirmwareButtonID)))
        connect(firmware, &QAbstractButton::clicked, this, [this] { OnUpdateFirmware(); });

    if (withCatalogues)
    {
        QFont names(QStringLiteral("Arial"));
        names.setPixelSize(kNameFontPixels);
        // Runs over every possible site, not just mSiteCount, so a name line beyond the count gets
        // the font as well.
        for (int i = 0; i < kMaxSites; ++i)
            if (QWidget* name = GetDlgItem(kSiteNameID + i))
                name->setFont(names);
        if (QWidget* title = GetDlgItem(kAnalogTitleID))
            title->setFocus();
    }
}

// Must run after InitSiteControls, which makes the buttons. Without an interface they get source
// 0.
void CWinDUDInterfaceDlg::SetSiteSourceIDs()
{
    const int sourceID = mInterface ? mInterface->GetSourceID() : 0;
    for (int site = 1; site <= mSiteCount; ++site)
        if (CWinSensorSiteButton* button = GetSiteButton(site))
            button->SetSourceID(sourceID);
}

namespace
{
// A site's value line: the live readout fitted to the line's width as a
// table's cell fits its value (rounded, else cut on the right), and the
// units whole after it. A readout that is not the value's text (a
// photogate's state) is only cut.
std::wstring FitReadout(const QWidget* line, GColumn& column, const std::wstring& units)
{
    const std::wstring readout = column.GetLiveReadoutText();
    // Without a line, or with one that has no width yet, there is nothing to fit to and the text
    // goes out whole.
    if (!line || line->width() <= 0)
        return readout + units;
    const QFontMetricsF metrics(line->font());
    const auto widthOf = [&metrics](const std::wstring& text)
    { return metrics.horizontalAdvance(QString::fromStdWString(text)); };
    // The value is passed on only if its formatted text equals the readout. Otherwise NaN goes in
    // its place, so that a state text is not replaced by a rounded number.
    const double latest = column.GetLatestValue();
    const double value =
        column.FormatValueString(latest) == readout ? latest : std::numeric_limits<double>::quiet_NaN();
    // The units' width is taken off first: a line of 60 pixels with units of 20 leaves 40 for the
    // number.
    return GFittedValueText::Fit(&column, readout, value, line->width() - widthOf(units), widthOf) + units;
}
} // namespace

// Refreshes the names, values and enabled states of all sites, then the window's common buttons.
// It can be called with no brain, controller or source: the lines are then blank and the controls
// disabled.
void CWinDUDInterfaceDlg::UpdateSiteControls(bool withVersion)
{
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    ZIVASource* source = controller ? AssertedSource("CWinDUDInterfaceDlg::UpdateControls") : nullptr;
    // Sensors may not be changed during a collection or a firmware update, nor without a source.
    const bool enabled = controller && source && !controller->IsCollecting() && !source->IsUpdatingFirmware();
    const bool readouts = controller && controller->AreLiveReadoutsRunning();
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    for (int i = 0; i < mSiteCount; ++i)
    {
        // The array-like control ids use i, but GetSiteButton wants the site number, i + 1.
        CWinSensorSiteButton* button = GetSiteButton(i + 1);
        if (!GUtils::Assert(button != nullptr, __FILE__, "CWinDUDInterfaceDlg::UpdateControls", __LINE__))
            continue;
        std::wstring name;
        std::wstring value;
        ZIVASensor* sensor =
            controller ? controller->GetSensorForChannelIndex(button->GetSourceID(), button->GetChannel())
                       : nullptr;
        if (sensor)
        {
            name = sensor->GetColumnNameWithRange();
            if (auto* column =
                    dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID())))
                value = FitReadout(GetDlgItem(kSiteValueID + i), *column, space + sensor->GetCurrentUnits());
        }
        // Written even when empty, so that the name of a removed sensor disappears.
        GDialogs::OSSetControlText(this, kSiteNameID + i, name);
        // While the live readouts are stopped the value is blanked but the name stays.
        GDialogs::OSSetControlText(this, kSiteValueID + i, readouts ? value : std::wstring());
        GDialogs::OSEnableControl(this, kSiteButtonID + i, enabled);
    }
    GDialogs::OSEnableControl(this, kCatalogueID, enabled);
    GDialogs::OSEnableControl(this, kDigitalCatalogueID, enabled);
    // The calls below need both pointers. On this path the version text and firmware controls keep
    // their last state.
    if (!source || !mInterface)
    {
        GDialogs::OSEnableControl(this, ZIVAInterface::kIdentifyButtonID, false);
        return;
    }
    // Identify also needs a source whose port type is not -1.
    GDialogs::OSEnableControl(this, ZIVAInterface::kIdentifyButtonID,
                              enabled && source->GetPortRef().GetPortType() != -1);
    mInterface->UpdateFirmwareControls();
    if (withVersion)
        GDialogs::OSSetControlText(this, kVersionTextID, mInterface->GetVersionInfo(true));
}

// The button face, and the device picture centred between the first and
// the fifth site buttons, half a button below the top.
void CWinDUDInterfaceDlg::paintEvent(QPaintEvent* event)
{
    // A window without catalogues has no device picture and keeps the base's painting.
    if (!mHasCatalogues)
    {
        CWinFloatingDlg::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (mDeviceBitmap.IsEmpty())
        return;
    // Starts at the right edge: with fewer than five site buttons the picture falls outside the
    // window and does not show.
    int x = width();
    int y = 0;
    QWidget* first = GetDlgItem(kSiteButtonID);
    QWidget* fifth = GetDlgItem(kSiteButtonID + 4);
    if (first && fifth)
    {
        const GIntRect window = WUtils::GetWindowRect(this);
        const GIntRect one = WUtils::GetWindowRect(first);
        const GIntRect five = WUtils::GetWindowRect(fifth);
        // Screen positions are turned into window ones by taking off window.left. With the window
        // at 100, the first button ending at 150, the fifth starting at 350 and a picture 80 wide,
        // x is 50 + 100 - 40 - 2 = 108. A button 40 high gives y = 20.
        x = (one.right - window.left) + (five.left - one.right) / 2 - mDeviceBitmap.GetWidth() / 2 - 2;
        y = (one.bottom - one.top) / 2;
    }
    CPainterDC dc(&painter);
    WUtils::DrawTransparentBitmap(&dc, mDeviceBitmap.GetImage(), static_cast<std::int16_t>(x),
                                  static_cast<std::int16_t>(y), PlatformRGB{0, 0, 0});
}

// The buttons take up their sensors first; the derived window's UpdateControls then refreshes the
// texts.
void CWinDUDInterfaceDlg::UpdateSiteButtons()
{
    for (int site = 1; site <= mSiteCount; ++site)
        if (CWinSensorSiteButton* button = GetSiteButton(site))
            button->UpdateSensor();
    UpdateControls();
}

void CWinDUDInterfaceDlg::UpdateControlsIfVisible()
{
    // A hidden window skips the work, so whoever shows it has to see to a refresh.
    if (isVisible())
        UpdateControls();
}

// Finds the interface's source and asserts that it exists. The result can still be null, with no
// interface, no controller or an unknown source ID, so callers must test it.
ZIVASource* CWinDUDInterfaceDlg::AssertedSource(const char* function) const
{
    if (!GUtils::Assert(mInterface != nullptr, __FILE__, function, __LINE__))
        return nullptr;
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASource* source = controller ? controller->GetSourceByID(mInterface->GetSourceID(), false) : nullptr;
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

// The one-site counterpart of UpdateSiteControls, without the name and value lines. The result
// says whether the site may be changed: false without a controller or during a collection. A
// missing source does not make it false.
bool CWinDUDInterfaceDlg::UpdateOneSiteControls()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    const bool enabled = !controller->IsCollecting();
    GDialogs::OSEnableControl(this, kSiteButtonID, enabled);
    ZIVASource* source = AssertedSource("CWinDUDInterfaceDlg::UpdateControls");
    if (!source)
        return enabled;
    GDialogs::OSEnableControl(this, ZIVAInterface::kIdentifyButtonID,
                              enabled && source->GetPortRef().GetPortType() != -1);
    GDialogs::OSSetControlText(this, kVersionTextID, mInterface->GetVersionInfo(true));
    return enabled;
}

void CWinDUDInterfaceDlg::InitOneSiteControls()
{
    InitSiteControls(1, false);
    // Done after InitSiteControls, which puts the new button in place; the label's shortcut key
    // then moves the focus to that button.
    if (auto* name = qobject_cast<QLabel*>(GetDlgItem(kSiteNameID)))
        name->setBuddy(GetSiteButton(1));
}

// Writes the single site's name and value. It needs InitOneSiteControls first, and the source ID
// set in the button, since the sensor is looked up through it.
void CWinDUDInterfaceDlg::UpdateOneSiteLines()
{
    CWinSensorSiteButton* button = GetSiteButton(1);
    if (!GUtils::Assert(button != nullptr, __FILE__, "CWinDUDInterfaceDlg::UpdateControls", __LINE__))
        return;
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    std::wstring name;
    std::wstring value;
    if (ZIVASensor* sensor =
            controller ? controller->GetSensorForChannelIndex(button->GetSourceID(), button->GetChannel())
                       : nullptr)
    {
        name = sensor->GetColumnNameWithRange();
        if (auto* column =
                dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID())))
            value = FitReadout(GetDlgItem(kSiteValueID), *column,
                               GTextUtils::GetStringByKey(L"ZUZI_SPACE") + sensor->GetCurrentUnits());
    }
    // The ampersand makes the first letter the shortcut for the label's buddy: "Force" becomes
    // "&Force", and Alt+F reaches the site button.
    GDialogs::OSSetControlText(this, kSiteNameID, L"&" + name);
    // As with several sites, the value is blank while the live readouts are stopped and the name
    // stays.
    GDialogs::OSSetControlText(this, kSiteValueID,
                               controller && controller->AreLiveReadoutsRunning() ? value : std::wstring());
}

// The close box and Escape hide the window through its model.
void CWinDUDInterfaceDlg::reject()
{
    // The base's reject is not called, so the dialog is not ended here; without an interface the
    // window stays open.
    if (GUtils::Assert(mInterface != nullptr, __FILE__, "CWinDUDInterfaceDlg::OnCancel", __LINE__))
        mInterface->Hide();
}
