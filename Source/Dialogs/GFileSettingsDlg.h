// The "Settings for This File" dialog: the settings saved with the document
// (angle units, points of derivative and smoothing calculations, toolbar
// buttons, graph-match types and sections), and a note when the file was
// written by a newer build of the program.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SFileSettingsDlgOptions;

class GFileSettingsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2952,
        // The fuller layout, which no factory asks for.
        kFullTemplateID = 2950,
        kDegreesID = 1872,
        kDerivativePointsID = 1873,
        kMatchConstantID = 1993,
        kMatchLinearID = 1994,
        kMatchQuadraticID = 1995,
        kNewFileWarningID = 1996,
        kShowGraphMatchID = 1997,
        kConfirmSensorsID = 1998,
        kShowZeroID = 1999,
        kSectionsID = 2152,
        kRadiansID = 2449,
        kSmoothingPointsID = 2609,
        kHelpTopic = 39
    };

    GFileSettingsDlg() = default;
    ~GFileSettingsDlg() override;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SFileSettingsDlgOptions* options);
    // Refuses graph matching without a graph type while its button is shown.
    bool OnOK() override;
    void OnHelp() override;

    // The graph-match box enables the types and sections with its own state.
    void OnShowGraphMatch();

    // The angle-unit radios, degrees first.
    const std::vector<int>& GetAngleUnitRadios() const { return mAngleUnitRadios; }
    // The point counts the two point lists offer, in order.
    static const std::vector<int>& GetPointCounts();
    // The note under the settings for a document written by the build of
    // that date-time text: ZUZI_NEW_FILE_WARNING with both dates, and the
    // newer-build warning when this program is older or a date is unreadable.
    static std::wstring MakeNewFileWarning(const std::wstring& documentBuild);

private:
    void EnableGraphMatchControls();

    SFileSettingsDlgOptions* mOptions = nullptr;
    std::vector<int> mAngleUnitRadios{kDegreesID, kRadiansID};
};
