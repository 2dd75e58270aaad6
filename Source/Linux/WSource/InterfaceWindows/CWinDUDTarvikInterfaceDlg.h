// The Tarvik's interface window: the four analog sites in a column and the
// two digital ones, the analog and digital sensor catalogues, the device
// picture, the version and battery line, the analog-output waveform in use,
// the enhanced-timing switch and Identify, Update Tarvik OS and Help. Built
// from the wide template, or the compact one on a small screen; both hold
// the same controls.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class CWinDUDTarvikInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kWideTemplateID = 3026;
    static constexpr int kCompactTemplateID = 3028;
    static constexpr int kHelpTopic = 90;
    static constexpr int kDeviceBitmapID = 1080;
    static constexpr int kEnhancedTimingID = 2174;
    static constexpr int kWaveformLabelID = 2175;
    // The picture of waveform kind k (1 to 6) is control 1324 + k.
    static constexpr int kWaveformPictureBase = 1324;
    static constexpr int kSiteCount = 6;

    explicit CWinDUDTarvikInterfaceDlg(int templateID);
    ~CWinDUDTarvikInterfaceDlg() override;

    // Without the application brain or the controller nothing happens. With
    // live readouts paused: a Tarvik whose device is open and that neither
    // collects nor updates reports its status afresh; the switch shows the
    // source's enhanced timing and the sites take the source.
    void InitDUDControls() override;
    // The sites, catalogues, Identify, firmware button and version line as
    // every catalogue window has them; the waveform label and the one
    // picture of the source's analog output; the switch.
    void UpdateControls() override;
    // The switch's state becomes the window's source's enhanced timing.
    void OnEnhancedTiming();
    void OnHelp() override;

protected:
    bool OnInitDialog() override;
};
