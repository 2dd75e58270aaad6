// The logic of the data-collection settings sheet: a working copy of the
// controller's collection record that every page edits, the page windows
// by slot, the checks of OK and the help of the page shown. The caller's
// record changes only when OK passes every check.
//
// It also holds what the mode pages share: the mode combo, the information
// label of the collect handlers and the averaging box.
#pragma once

#include "GCollectionRecord.h"
#include "GXPlatformDlg.h"

#include <array>
#include <string>

class GDataCollectionDialog : public GXPlatformDlg
{
public:
    // Page slots: one per collection mode, then the triggering page.
    enum : int
    {
        kTimeBasedSlot = 0,
        kEventsWithEntrySlot = 1,
        kSelectedEventsSlot = 2,
        kDigitalEventsSlot = 3,
        kFullSpectrumSlot = 4,
        kMiniGCSlot = 5,
        kTriggeringSlot = 6,
        kNumSlots = 7
    };
    static constexpr int kOKButtonID = 1;

    GDataCollectionDialog() = default;
    ~GDataCollectionDialog() override = default;

    // Copies the caller's record (borrowed for the dialog's life) and clears
    // the page slots; OK is disabled while the controller collects.
    void Initialize(GXPlatformWindow* sheet, GCollectionRecord* record);
    GCollectionRecord* GetRecordCopy() { return &mCopy; }
    GXPlatformWindow* GetPageWindow(int slot) const;
    void SetPageWindow(int slot, GXPlatformWindow* page);

    // Validates the copy; on success it goes to the caller's record.
    // Otherwise the page that holds the failing field is shown with that
    // field focused.
    bool OnOK() override;
    // The topic of the mode page (by the copy's mode) or of the triggering page.
    void OnHelp() override;

    // --- Shared by the pages ---
    static bool IsControllerCollecting();
    // The selectable modes' names, the page's own mode selected when it is
    // among them (no selection otherwise).
    static void FillModeCombo(GXPlatformWindow* page, int comboID, int pageMode);
    // The mode at the combo's selection; -1 without one.
    static int GetSelectedMode(GXPlatformWindow* page, int comboID);
    // What each online source's first collect handler says of the record
    // in the mode, one text after the other.
    static std::wstring GetHandlerWarnings(const GCollectionRecord& record, int mode);
    // The averaging box: checked from the flag, captioned with the
    // averaging seconds, disabled with a digital sensor connected (and, when
    // asked, with a spectrometer).
    static void SetAveragingBox(GXPlatformWindow* page, int boxID, const GCollectionRecord& record, bool averaging,
                                bool disableForSpectrometer);

private:
    GCollectionRecord* mRecord = nullptr;
    GCollectionRecord mCopy;
    std::array<GXPlatformWindow*, kNumSlots> mPages{};
};
