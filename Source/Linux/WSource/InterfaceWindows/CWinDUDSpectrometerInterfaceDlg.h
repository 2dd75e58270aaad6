// The spectrometer's setup panel: its sensor site, the device's identity,
// the four settings (sample time, smoothing, samples to average, wavelength
// range), Update Spectrometer, Restore Defaults and Help. The model fills
// and reads the settings; the window hands it every change the user types.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class ZIVASpectrometerInterface;

class CWinDUDSpectrometerInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3037;
    static constexpr int kHelpTopic = 95;
    // The settings' edits: sample time, smoothing, samples to average, and
    // the range's two ends.
    static constexpr int kEditIDs[] = {2622, 2618, 2617, 2620, 2619};
    static constexpr int kRestoreDefaultsID = 2621;

    CWinDUDSpectrometerInterfaceDlg();
    ~CWinDUDSpectrometerInterfaceDlg() override;

    using CWinDUDInterfaceDlg::InitDUDControls;
    // Stores the model (asserted to be a spectrometer's), checks its
    // source, gives the site button the source and has the model fill the
    // settings, live readouts paused.
    void InitDUDControls(ZIVAInterface* model);
    ZIVASpectrometerInterface* GetSpectrometerInterface() const { return mSpectrometer; }
    // The model refreshes the device's texts, once it is stored.
    void UpdateControls() override;
    // Delete goes to the settings' edit that has the focus, and never on
    // to the frame's accelerators (which would delete page objects); with
    // the focus elsewhere it is dropped. Other keys as in every floating
    // window.
    bool PreTranslateMessage(QKeyEvent* event) override;
    void OnHelp() override;

    // The handlers: each does nothing before the model is stored.
    void OnUpdateSpectrometer();
    void OnEditChanged(int editID);
    void OnRestoreDefaults();

protected:
    bool OnInitDialog() override;

private:
    ZIVASpectrometerInterface* mSpectrometer = nullptr;
    // A Delete on its way to an edit passes unseen.
    bool mForwardingKey = false;
};
