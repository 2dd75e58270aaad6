// The window of the wavelength selection (template 3050): the preview graph
// in its graph button with the chosen wavelengths marked over it, picture
// buttons for the graph's view and the insert-symbol menus, rich edits for
// the entered-values column, and every control event forwarded to the
// portable part. The wheel scrolls the wavelength list while a mode other
// than the full spectrum is chosen.
#pragma once

#include "CWinImageButton.h"
#include "CWinSmartDialog.h"
#include "CWinSmartGraphButton.h"
#include "GSelectWavelengthsDlg.h"

struct SSelectWavelengthsDlgData;
class QWidget;

class CWinSelectWavelengthsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinSelectWavelengthsDlg(SSelectWavelengthsDlgData* data);
    ~CWinSelectWavelengthsDlg() override;

    bool OnInitDialog() override;
    void OnHelp() override { mLogic.OnHelp(); }
    void OnOK();
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    void OnCommand(int commandID) override;
    GSelectWavelengthsDlg& GetLogic() { return mLogic; }
    CWinSmartGraphButton& GetGraphButton() { return mGraphButton; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    GSelectWavelengthsDlg mLogic;
    SSelectWavelengthsDlgData* mData;
    CWinSmartGraphButton mGraphButton;
    CWinImageButton mAutoscaleButton;
    CWinImageButton mZoomInButton;
    CWinImageButton mZoomOutButton;
    // Draws the marked wavelengths over the graph; owned by the button.
    QWidget* mMarks = nullptr;
};
