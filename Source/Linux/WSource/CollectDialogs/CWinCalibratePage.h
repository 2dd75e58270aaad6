// What the four pages of the calibration sheet share: the caller's record,
// the calibration list drawn with its own strings, the units field with its
// insert-symbol button, and connecting controls to the panel's handlers.
#pragma once

#include "CWinSmartPropertyPage.h"

#include <functional>

struct SCalibrateDlgData;
class GXPlatformDlg;

class CWinCalibratePage : public CWinSmartPropertyPage
{
public:
    CWinCalibratePage(int templateID, SCalibrateDlgData* data);
    ~CWinCalibratePage() override = default;

    SCalibrateDlgData* GetData() const { return mData; }

    // The symbol menu's commands go into the units field.
    void OnCommand(int commandID) override;

protected:
    // The units field becomes a rich edit, then the list one that draws its
    // own strings, then the symbol button an image button (in that order);
    // ids 0 are left out.
    void MakeControls(int unitsID, int comboID, int symbolButtonID);
    // The panel whose symbol menu and insertion the units field uses.
    void SetSymbolPanel(GXPlatformDlg* panel) { mSymbolPanel = panel; }
    void OnClick(int controlID, std::function<void()> handler);
    void OnSelection(int controlID, std::function<void()> handler);
    // Text changes of an edit or a rich edit.
    void OnTextChange(int controlID, std::function<void()> handler);

private:
    SCalibrateDlgData* mData;
    GXPlatformDlg* mSymbolPanel = nullptr;
    int mUnitsID = 0;
};
