// The wireless sensor's interface window (template 3023): name, version and
// battery lines, a box and a Configure button per built-in sensor, Manage
// Memory, Identify and Help. The model fills every control; the window only
// hands the clicks to it.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class ZIVABrightwingInterface;

class CWinDUDBrightwingInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3023;
    static constexpr int kHelpTopic = 143;

    CWinDUDBrightwingInterfaceDlg();
    ~CWinDUDBrightwingInterfaceDlg() override;

    using CWinDUDInterfaceDlg::InitDUDControls;
    // Stores the model; with a brain and a controller, checks that the
    // source and the model are the wireless sensor's and has the model fill
    // the window, live readouts paused meanwhile.
    void InitDUDControls(ZIVABrightwingInterface* model);
    ZIVABrightwingInterface* GetBrightwingInterface() const { return mBrightwing; }

    // The boxes: the model switches the channel's sensor.
    void OnForce();
    void OnAltimeter();
    void OnAccX();
    void OnAccY();
    void OnAccZ();
    // Manage Memory: the model lists the logged runs for deletion.
    void OnExamineMemory();
    void OnHelp() override;

protected:
    bool OnInitDialog() override;

private:
    // The model's toggle for the channel of the box (its index in the
    // model's table).
    void OnChannelBox(int box);

    ZIVABrightwingInterface* mBrightwing = nullptr;
};
