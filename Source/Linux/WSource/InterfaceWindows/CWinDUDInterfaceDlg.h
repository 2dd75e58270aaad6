// The base of the device interfaces' floating windows. The portable
// interface model makes its window hidden, stores itself in it, shows it and
// asks it to refresh; the window never closes on Enter, and its close box
// (or Escape) only asks the model to hide it: the window lives as long as
// the model.
#pragma once

#include "CWinBitmap.h"
#include "CWinFloatingDlg.h"

#include "SSensorRecord.h"

#include <QPoint>

#include <string>
#include <vector>

class CWinSensorCatalog;
class QPaintEvent;
class CWinSensorSiteButton;
class ZIVAInterface;
class ZIVASource;

class CWinDUDInterfaceDlg : public CWinFloatingDlg
{
public:
    // Controls of the one-site templates.
    static constexpr int kSiteButtonID = 1425;
    static constexpr int kSiteGroupID = 2633;
    static constexpr int kSiteNameID = 2337;
    static constexpr int kSiteValueID = 2454;
    static constexpr int kVersionTextID = 2163;
    static constexpr int kCatalogueID = 2195;
    // And of the multi-site templates.
    static constexpr int kMaxSites = 6;
    static constexpr int kDigitalCatalogueID = 2196;
    static constexpr int kAnalogTitleID = 2630;
    static constexpr int kDigitalTitleID = 2643;
    static constexpr int kUpdateFirmwareButtonID = 2782;
    // The application icon every interface window shows.
    static constexpr int kIconID = 6056;
    // Item i of a channel's configure menu is command 5713 + i.
    static constexpr int kFirstConfigureCommand = 5713;
    static constexpr int kLastConfigureCommand = 5737;

    explicit CWinDUDInterfaceDlg(int templateID);
    ~CWinDUDInterfaceDlg() override;

    // The portable model, not owned; null until the model stores itself.
    ZIVAInterface* GetInterface() const { return mInterface; }
    void SetInterface(ZIVAInterface* anInterface) { mInterface = anInterface; }

    // The set-up each show runs. Nothing in the base.
    virtual void InitDUDControls();
    // The site (1 to the window's site count) whose shown group box holds
    // the screen point, the first in site order; -1 for none (always in a
    // window without sites).
    virtual int HitTestSite(const QPoint& screenPoint);
    // A catalogue sensor released over the site connects through its site
    // button; anything else is ignored.
    virtual void AcceptDrop(int site, const std::wstring& idName);
    // Refreshes the controls from the device source. Nothing in the base.
    virtual void UpdateControls();
    // The site buttons take their sensors again, then the controls refresh.
    virtual void UpdateSiteButtons();
    void UpdateControlsIfVisible();

    // Enter never closes an interface window.
    void accept() override;
    // Identify: the model has the device identify itself.
    void OnIdentify();
    // Update firmware: the controller updates the source's firmware.
    void OnUpdateFirmware();

    // The catalogues the model fills: the title into its static, the
    // sensors into the list.
    void SetAnalogSensorCatalog(const std::wstring& title, const std::vector<SSensorRecord>& sensors);
    void SetDigitalSensorCatalog(const std::wstring& title, const std::vector<SSensorRecord>& sensors);

    // The configure menu of a channel without a site button, shown at the
    // top-left corner of the button that asked for it; the chosen item runs
    // through OnSensorChooser.
    void DoConfigure(int channel, int buttonID);
    // Item (command - 5713) of the last configure menu, asserted in range.
    void OnSensorChooser(int command);

    int GetSiteCount() const { return mSiteCount; }
    // The button of site 1 to 6; null when the window has none there.
    CWinSensorSiteButton* GetSiteButton(int site) const;
    CWinSensorCatalog* GetCatalog(bool analog) const;
    // The device picture drawn on the background of the catalogue windows.
    CWinBitmap& GetDeviceBitmap() { return mDeviceBitmap; }

protected:
    // The model's source, asserted to exist; null only after a failed check.
    ZIVASource* AssertedSource(const char* function) const;
    // What the one-site windows share: the site button is offered while
    // nothing collects, Identify also needs the source's port, and the
    // version line is filled in. Without a controller nothing changes.
    // Answers whether the controls are offered (nothing collects).
    bool UpdateOneSiteControls();
    // The site set-up of the one-site windows: as the windows with sites,
    // and the name line's mnemonic moves the focus to the site button.
    void InitOneSiteControls();
    // The name and value lines of the one-site windows: the sensor's name
    // after an "&" (its first character becomes the mnemonic; without a
    // sensor only the "&", which shows nothing) and, while live readouts
    // run, its value with units; otherwise an empty value line.
    void UpdateOneSiteLines();
    // The close box and Escape.
    void reject() override;

    // The set-up the windows with sites share as their template is built:
    // the site buttons 1425 + i take the template's places, reset, with
    // channel i + 1, the value lines 2454 + i draw themselves; the window
    // shows the application icon; Identify and Update firmware are routed.
    // With catalogues, the lists 2195 and 2196 become catalogues on white,
    // the background the button face with the device picture, the name
    // lines use a small Arial and the focus goes to the analog title.
    void InitSiteControls(int siteCount, bool withCatalogues);
    // The refresh of the multi-site windows: sites, catalogues and Identify
    // are offered while nothing collects and no firmware update runs
    // (Identify also needs a port); each site shows its sensor's name and,
    // while live readouts run, its value with units; then the firmware
    // button and the version line (unless the window writes it itself).
    void UpdateSiteControls(bool withVersion = true);
    // Sets the site button's source ID on every site.
    void SetSiteSourceIDs();
    // The button face with the device picture over it (catalogue windows).
    void paintEvent(QPaintEvent* event) override;

    ZIVAInterface* mInterface = nullptr;
    int mSiteCount = 0;
    bool mHasCatalogues = false;
    CWinBitmap mDeviceBitmap;
    int mConfigureChannel = 0;
    std::vector<std::wstring> mConfigureItems;
};
