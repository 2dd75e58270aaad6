// The Probetrix's interface window: three analog sensor sites and the
// digital one, the analog and digital sensor catalogues to drag sensors
// from, the picture of the analog output's waveform, the version line (with
// the NI-DAQmx version) and Help.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class ZIVAProbetrixInterface;

class CWinDUDProbetrixInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3034;
    static constexpr int kHelpTopic = 97;
    static constexpr int kSiteCount = 4;
    // The picture of waveform w (1 to 6) is control 1324 + w.
    static constexpr int kWaveformPictureBase = 1324;

    CWinDUDProbetrixInterfaceDlg();
    ~CWinDUDProbetrixInterfaceDlg() override;

    // The set-up of each show, for the model that shows the window: without
    // the application brain or the controller nothing more; otherwise, with
    // live readouts paused, the source must be a ZIVAProbetrixSource
    // (asserted) and the four sites take its ID.
    void InitDUDControls(ZIVAProbetrixInterface* model);
    void InitDUDControls() override;
    // Sites, catalogues and version line as every catalogue window has
    // them; the one picture of the analog output's waveform (none for 0 or
    // a number outside 1 to 6).
    void UpdateControls() override;
    void OnHelp() override;

    // The model last given to InitDUDControls; null before the first show.
    ZIVAProbetrixInterface* GetModel() const { return mModel; }

protected:
    bool OnInitDialog() override;

private:
    ZIVAProbetrixInterface* mModel = nullptr;
};
