// The interface window of the Solvanta handheld and the Solvanta Mini: six
// sensor sites (the Mini has no CH4) under the device picture, the analog
// and digital catalogues, the built-in temperature sensor and microphone
// with their Configure menus, the function-generator and power-amplifier
// buttons, the device's version and battery line (and, in the compact
// layout, the library's version), Update OS, Identify and Help. The model
// decides what shows for the unit; the window forwards the clicks to it.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class ZIVASolvantaBaseSource;
class ZIVASolvantaInterface;

class CWinDUDSolvantaInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kFullTemplateID = 3029;
    static constexpr int kCompactTemplateID = 3030;
    static constexpr int kHandheldHelpTopic = 98;
    static constexpr int kMiniHelpTopic = 99;
    // The handheld's source type; the Mini is every other.
    static constexpr int kHandheldType = 43;
    static constexpr int kHandheldBitmapID = 1083;
    static constexpr int kMiniBitmapID = 6130;
    static constexpr int kSiteCount = 6;
    static constexpr int kInternalSensorsGroupID = 2639;
    static constexpr int kDeviceInfoGroupID = 2640;
    static constexpr int kCH4SiteButtonID = 1428;

    explicit CWinDUDSolvantaInterfaceDlg(int templateID);
    ~CWinDUDSolvantaInterfaceDlg() override;

    // The model and its source, both asserted to be of the family.
    ZIVASolvantaInterface* GetSolvantaInterface() const;
    ZIVASolvantaBaseSource* GetSolvantaSource() const;

    // Each show rewrites the version line once, at the next refresh.
    void ShowFloatingWindow() override;
    // At the first call the device picture (and, on a Mini, the hiding of
    // the internal sensors' group); at every call the sites take the
    // source. Live readouts keep running.
    void InitDUDControls() override;
    // Sites, catalogues, Identify and the firmware button as every catalogue
    // window has them; the version line once after each show; the library's
    // version; what the model shows for the unit; the CH4 site only on a
    // unit with four analog channels; the built-in sensors' controls are off
    // while a collection runs.
    void UpdateControls() override;

    // The model connects or removes the built-in sensor; while a
    // collection runs the box only goes back to its state.
    void OnBuiltInTemperature();
    void OnBuiltInMicrophone();
    void OnFunctionGenerator();
    void OnPowerAmp();
    // The handheld's page or the Mini's.
    void OnHelp() override;

    bool IsSetUpDone() const { return mSetUpDone; }
    bool IsVersionRefreshPending() const { return mRefreshVersion; }

protected:
    bool OnInitDialog() override;

private:
    // While a collection runs: the controls refresh and the click is refused.
    bool RefusedWhileCollecting();

    bool mSetUpDone = false;
    bool mRefreshVersion = false;
};
