// The calculator import's dialog: the port and cable, finding the calculator
// (or the stand-alone Tarvik, the variant a settings model of 254 makes), its
// catalogue with a heading row per section that selects or deselects the
// section, and the items to import, written into the settings on OK.
// Calculators that must send their variables themselves are listened to on
// a timer until their lists arrive.
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GTIImport.h"
#include "GXPlatformDlg.h"

#include <vector>

class GTIImportDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3060,
        kOKID = 1,
        kCancelID = 2,
        kHelpID = 2153,
        kCatalogID = 2772,
        kBlackLinkID = 2773,
        kGraySerialID = 2774,
        kModelID = 2775,
        kPortID = 2776,
        kScanID = 2777,
        kExperimentsID = 2778,
        kStatusID = 2779,
        kCalculatorHelpTopic = 34,
        kTarvikHelpTopic = 35,
        kTimerMs = 1280
    };

    GTIImportDlg();
    ~GTIImportDlg() override;

    void Initialize(GXPlatformWindow* window, SGTIImportSettings* settings);
    void ScanAndRefreshCatalog();
    void OnCatalogListChange();
    void OnPortChange();
    void OnBlackLinkCable();
    void OnGraySerialCable();
    bool OnOK() override;
    void OnHelp() override;
    void OnTimer() override;

    const STICatalogRows& GetRows() const { return mRows; }
    GQZTTimer& GetTimer() { return mTimer; }
    bool IsTarvik() const;

private:
    void UpdateCableControls();
    void ReadPortAndLinkType();
    void UpdateModelAndScanButton();
    void ShowRows(const STICatalogRows& rows);
    void ClearCatalog();
    void SetStatus(const wchar_t* key);
    // Selects or deselects the item rows first to last: all when any is
    // not selected, none otherwise.
    void ToggleSection(int first, int last);
    int SelectedPort() const;
    // A cable change drops the calculator found.
    void OnCableChange();

    SGTIImportSettings* mSettings = nullptr;
    STICatalogRows mRows;
    std::vector<int> mPortLinkTypes;
    GQZTTimerMessageObj mTimerTarget;
    GQZTTimer mTimer;
};
