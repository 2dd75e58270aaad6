// The "Picture Options" dialog: the picture's file, the reset of its
// rotation, and the kind of analysis a picture not yet analysed gets.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SPictureOptions;

class GPictureOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3004,
        kBrowseID = 1422,
        kRestoreVerticalID = 2444,
        kFileNameID = 2445,
        kGelAnalysisID = 2446,
        kNoAnalysisID = 2447,
        kStandardAnalysisID = 2448,
        kHelpTopic = 62
    };

    GPictureOptionsDlg() = default;
    ~GPictureOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SPictureOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnBrowse();
    void OnAnalysis(int chosenID);

private:
    SPictureOptions* mOptions = nullptr;
    // None, standard, gel.
    std::vector<int> mAnalysisGroup{kNoAnalysisID, kStandardAnalysisID, kGelAnalysisID};
};
