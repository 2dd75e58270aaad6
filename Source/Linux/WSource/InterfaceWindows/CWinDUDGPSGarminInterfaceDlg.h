// The Garmin receiver's interface window: the receiver's serial line, the
// live latitude, longitude and altitude, Help and Details (the receiver's
// product details, offered when its protocol has them). The model writes
// every value.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class GDUDGPSGarminInterface;

class CWinDUDGPSGarminInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3025;
    static constexpr int kHelpTopic = 96;
    static constexpr int kSerialLineID = 2086;
    static constexpr int kDetailsButtonID = 2016;

    CWinDUDGPSGarminInterfaceDlg();
    ~CWinDUDGPSGarminInterfaceDlg() override;

    // The set-up of each show, for the model that shows the window: without
    // the application brain or the controller nothing more; otherwise, with
    // live readouts paused, the source must be a GDUDGPSGarminSource
    // (asserted) and Details is offered when its protocol core has details.
    void InitDUDControls(GDUDGPSGarminInterface* model);
    void InitDUDControls() override;
    // The model's refresh of the serial line and the readouts.
    void UpdateControls() override;
    // Details: the receiver's details through the model last given to
    // InitDUDControls (asserted).
    void OnDetails();
    void OnHelp() override;

    GDUDGPSGarminInterface* GetModel() const { return mModel; }

protected:
    bool OnInitDialog() override;

private:
    GDUDGPSGarminInterface* mModel = nullptr;
};
