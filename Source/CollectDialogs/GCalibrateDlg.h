// The calibration sheet's own logic: Done is always accepted (the pages
// keep their decisions in the shared record as they go) and Help opens the
// topic of the page shown. It also holds what the four pages share: the
// calibration list of a page and the choice of another calibration in it.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

struct SCalibrateDlgData;
struct SCalibrationRecord;

class GCalibrateDlg : public GXPlatformDlg
{
public:
    // The pages in the order the sheet adds them.
    enum : int
    {
        kSensorInfoPage = 0,
        kLivePage = 1,
        kEquationPage = 2,
        kStoragePage = 3
    };
    // The ID name of the calibration the live and equation pages make.
    static const wchar_t* const kSessionIDName;

    GCalibrateDlg() = default;
    ~GCalibrateDlg() override = default;

    bool OnOK() override { return true; }
    void OnHelp() override;
    // The help topic of a page index; 0 for any other.
    static int GetHelpTopic(int pageIndex);

    // Fills the page's calibration combo with the record's calibrations
    // (with where each is kept) and selects the current one.
    static void FillCalibrationList(GXPlatformWindow* page, int comboID, const SCalibrateDlgData* data);
    // The user chose in the combo: the selection becomes current and the
    // record changed (the list filled again when it said the sensor is
    // shown in other units: the choice is applied in its own). A selection
    // outside the list (none, after the list was refilled) changes
    // nothing: false.
    static bool ChooseCalibration(GXPlatformWindow* page, int comboID, SCalibrateDlgData* data);
    // The current record; null when the position is outside the list.
    static SCalibrationRecord* CurrentCalibration(SCalibrateDlgData* data);
    // Puts the record into the list as the session calibration: it takes
    // the place of the first session entry, else it is appended; either
    // way it becomes current.
    static void StoreSessionCalibration(SCalibrateDlgData* data, SCalibrationRecord record);
};
