// The curve-fit dialog: fits one of the built-in or user equations to a
// column of a graph, automatically or with hand-set coefficients, on a
// curve-fit box made among the temporary objects and shown on a preview
// graph. In its model mode the coefficients are always entered by hand.
// The caller adopts the box after OK; Cancel drops the box's model.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

class GFunctionModel;
class GUIGraph2D;
class GXMouseEvent;
struct SCurveFitDlgOptions;

class GCurveFitDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2927,
        kCompactTemplateID = 2928,
        kAutomaticID = 1702,
        kCreateColumnID = 1704,
        kManualID = 1722,
        kAutoscaleID = 1703,
        kZoomInID = 1762,
        kZoomOutID = 1763,
        kFirstEquationRadioID = 1705,
        kFirstEquationNameID = 1711,
        kEquationTextID = 1718,
        kErrorValueID = 1719,
        kFitTypeGroupID = 1720,
        kGraphButtonID = 1721,
        kFirstCoefficientID = 1723,
        kFirstStepID = 1729,
        kFirstCoefficientNameID = 1735,
        kFirstDownID = 1741,
        kFirstUpID = 1747,
        kPlotColumnID = 1753,
        kPowerID = 1755,
        kPowerLabelID = 1756,
        kErrorCaptionID = 1757,
        kShowCurveFitID = 1758,
        kStatusID = 1759,
        kTimeOffsetID = 1760,
        kTryFitID = 1761,
        kScrollBarID = 1717,
        kDefineID = 1695,
        kDeleteID = 1696,
        kHelpTopic = 16,
        kModelHelpTopic = 156,
        kUserType = 1000,
        kHelperType = 89,
        kOKID = 1
    };
    static constexpr int kRows = 6;
    static constexpr int kVisibleEquations = 6;

    GCurveFitDlg();
    ~GCurveFitDlg() override = default;

    // The index of the chosen equation in the combined list, and the last
    // power entered, for the next opening in this run.
    static unsigned sSelectedEquation;
    static double sLastPower;

    void InitControlIDs();
    // The record is borrowed; fitMode false opens the model mode.
    void Initialize(GXPlatformWindow* window, SCurveFitDlgOptions* options, GUIGraph2D* previewGraph,
                    bool fitMode);
    // A new model of the type in the curve-fit data set; its ID.
    int CreateFunctionModel(int type, double power);
    GFunctionModel* GetFunctionModelPtr() const;
    int GetSelectedFunctionType() const;
    bool IsAutomaticFit() const;
    double GetPowerFromControl() const;
    std::vector<double> GetCoefficientsFromControls() const;
    void SetupCoefficientRows(int count, const std::vector<std::wstring>& names);
    void Refresh();
    void ScrollToSelectedEquation();
    void OnGeneralEquations();
    void ResetFit(bool valid);
    void UpdateEquationText();
    void UpdateStatus();
    void OnTryFit();
    void CalculateFunction();
    void UpdateDialogAfterCalculation(GFunctionModel* model);
    void OnTimeOffset();
    void OnDefineFunction();
    void OnDeleteFunction();
    void OnSpinUpDown(int row, bool up);
    void OnDelta(int row);
    void OnPowerEdit();
    void OnCoefficientEdit(int row);
    void OnManual();
    void OnAutomatic();
    void OnFitTypeChanged();
    void OnCreateCalculatedColumn();
    void OnAutoscale();
    void OnZoomIn();
    void OnZoomOut();
    void OnEquationRadio(int row);
    void OnEquationScroll(int position);

    bool OnOK() override;
    void OnHelp() override;
    void OnCancel() override;
    // After a mouse event in the preview graph: a button's release (after
    // selecting a region, say) takes the time offset from the selection.
    void HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event,
                                                GXMouseResponder* element) override;

    int GetBuiltInCount() const { return mBuiltInCount; }
    int GetFirstVisibleRow() const { return mFirstVisibleRow; }
    double GetStep(int row) const { return row >= 0 && row < kRows ? mSteps[row] : 0.0; }
    bool IsCalculated() const { return mCalculated; }
    bool IsFitMode() const { return mFitMode; }
    const std::vector<std::wstring>& GetAllTexts() const { return mAllTexts; }
    const std::vector<std::wstring>& GetAllNames() const { return mAllNames; }
    GUIGraph2D* GetPreviewGraph() const { return mPreviewGraph; }

private:
    int GetListCount() const;
    void SetScrollRange();
    void EnableOK(bool enable);
    void GiveHelperItsRange();
    // The user lists equal in length: a damaged document's longer list is cut.
    void MatchUserLists();

    SCurveFitDlgOptions* mOptions = nullptr;
    GUIGraph2D* mPreviewGraph = nullptr;
    int mBuiltInCount = 0;
    double mSteps[kRows] = {0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    int mFirstVisibleRow = 0;
    std::vector<std::wstring> mBuiltInTexts;
    std::vector<std::wstring> mBuiltInNames;
    std::vector<std::wstring> mAllTexts;
    std::vector<std::wstring> mAllNames;
    std::vector<int> mFitTypeIDs;
    std::vector<int> mCoefficientIDs;
    std::vector<int> mCoefficientNameIDs;
    std::vector<int> mUpIDs;
    std::vector<int> mDownIDs;
    std::vector<int> mStepIDs;
    std::vector<int> mEquationRadioIDs;
    std::vector<int> mEquationNameIDs;
    bool mCalculated = false;
    bool mFitMode = true;
};
