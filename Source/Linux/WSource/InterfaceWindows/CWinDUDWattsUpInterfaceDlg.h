// The Watts up? power meter's interface window: the meter's description,
// one box per channel and Help. The model fills the texts and the boxes; a
// click on a box asks the model to switch that channel.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class ZIVAWattsUpInterface;

class CWinDUDWattsUpInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3041;
    static constexpr int kHelpTopic = 151;
    static constexpr int kFirstChannelBoxID = 2835;
    static constexpr int kChannelBoxCount = 4;

    CWinDUDWattsUpInterfaceDlg();
    ~CWinDUDWattsUpInterfaceDlg() override;

    using CWinDUDInterfaceDlg::InitDUDControls;
    // Stores the model (asserted to be the meter's) and checks that its
    // source is a meter. The model calls it once, right after making the
    // window.
    void InitDUDControls(ZIVAInterface* model);
    ZIVAWattsUpInterface* GetWattsUpInterface() const { return mWattsUp; }

    // Box 0 to 3 was clicked: the model switches that channel. Nothing
    // before the model is stored.
    void OnChannelBox(int box);
    void OnHelp() override;

protected:
    bool OnInitDialog() override;

private:
    ZIVAWattsUpInterface* mWattsUp = nullptr;
};
