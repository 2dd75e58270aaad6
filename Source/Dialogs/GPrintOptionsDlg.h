// The "Printing Options" dialog on the printing preferences: the footer and
// its contents, whether the dialog shows before each printout, black grid
// lines, and the visible spectrum of wavelength graphs.
#pragma once

#include "GXPlatformDlg.h"

struct SPrintOptions;

class GPrintOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2999,
        kFooterCommentID = 1986,
        kFooterDateID = 1987,
        kFooterFileNameID = 1988,
        kPrintFooterID = 1989,
        kFooterNameID = 1990,
        kFooterPageNumberID = 1991,
        kFooterPageTitleID = 1992,
        kAlwaysShowID = 2433,
        kGridLinesBlackID = 2434,
        kVisibleSpectrumID = 2435,
        kHelpTopic = 32
    };

    GPrintOptionsDlg() = default;
    ~GPrintOptionsDlg() override;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SPrintOptions* options);
    // Stores every field, then the record into the preferences. Always true.
    bool OnOK() override;
    void OnHelp() override;

    // The footer box enables its fields with its own state.
    void OnPrintFooter();

    // Some cartesian graph of the document draws the visible spectrum.
    static bool DocumentHasSpectrumGraph();

private:
    void EnableFooterControls();

    SPrintOptions* mOptions = nullptr;
};
