// The curve-fit box (page-object type 89): a fitted function model drawn over a trace.
//
// An automatic fit of the linear model is a least-squares regression; every
// other model linear in its coefficients (proportional, the polynomials, the
// fixed powers, a user equation of that kind) is solved directly, by a
// column-pivoting QR; the rest are fitted by a multi-start
// Levenberg-Marquardt search: many start vectors are refined briefly on at
// most a few hundred of the points, and the best one is refined on every
// point. A manual fit keeps the coefficients the user set and only measures
// their error.
#pragma once

#include "GRealRect.h"
#include "GUIHelperData.h"
#include "GXEdit.h"
#include "SGUIHelperDlgOptions.h"

#include <cstdint>
#include <string>
#include <vector>

class GFunctionModel;
class GUIGraph2D;
class GXBitmap;
struct SModelLinearForm;

// The options the box's dialogs exchange with it: each apply flag says
// whether the value after it is to be set.
struct SGUIHelperDataCurveFitDlgOptions : SGUIHelperDlgOptions
{
    bool applyPrecision = false;
    int precision = 0;
    bool applyDecimal = false;
    // The precision counts decimal places (else significant figures).
    bool decimal = false;
    // Not read by the box.
    bool spareFlag = true;
    // The fit offers no uncertainty: its dialog disables the switch.
    bool uncertaintyUnavailable = false;
    bool applyUncertainty = true;
    bool uncertainty = true;
    bool applyVisible = true;
    bool visible = true;
    bool applyRMSE = true;
    bool rmse = false;
    bool applyEntireRange = true;
    bool entireRange = false;
    // Per coefficient (manual fits): set its value, and set its increment.
    std::vector<bool> applyCoefficient;
    std::vector<double> coefficients;
    std::vector<bool> applyIncrement;
    std::vector<double> increments;
    // One true per coefficient when read from a box; not read by the box.
    std::vector<bool> thirdFlags;
    // The model's parameter names, for display.
    std::vector<std::wstring> parameterNames;
};

class GUIHelperDataCurveFit : public GUIHelperData
{
public:
    // fitMethod values.
    static constexpr int kManualFit = 0;
    static constexpr int kAutomaticFit = 1;

    // Reads the search's tunables, applies the default options and loads
    // the selection arrow.
    explicit GUIHelperDataCurveFit(GStdObject* parent);
    // Commits a running edit; the model stays with the curve-fit data set.
    ~GUIHelperDataCurveFit() override;

    const char* GetClassName() const override { return "GUIHelperDataCurveFit"; }

    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the options of the other curve-fit box.
    void CopyFromMostRecentlyCreated(GUIObject* other) override;
    // Asks the current page to edit its selected curve-fit boxes.
    void HandleDoubleClick(const GXMouseEvent& event) override;

    // Its PageHelperDataCurveFit element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Fits the model to the trace's points in the box's range (under the
    // wait cursor), refreshes the texts and broadcasts 552.
    void UpdateCalculation() override;
    // CurveFitFunctionID; the rest as every page object.
    bool ProcessTag(GFileIO& reader, int tag) override;

    // The function model the box shows, a child of the curve-fit data set;
    // 0 (null) while it has none.
    int GetFunctionModelID() const { return mModelID; }
    void SetFunctionModelID(int id) { mModelID = id; }
    // The curve-fit data set's child with the model's ID; null when the set
    // or the child is missing.
    virtual GFunctionModel* GetFunctionModel() const;

    // Sets the box up as a linear (or c0*10^(c1*x)) fit of its trace: a new
    // model in the curve-fit data set (made when missing), plotted on the
    // box's graph, without uncertainties; then the fit.
    void InitializeLinearFit();
    void InitializeExponentialFit();
    // The model's equation by type; recalculates when asked.
    void SetFunctionType(int type, double power, bool recalculate);
    // The model's equation from the text, written in the variable, shown in
    // GetShortVariableName's; always true.
    bool SetUserFunction(const std::wstring& equation, const std::wstring& variable);
    // Adds the model to the graph once per box.
    void PlotFunctionModel(GUIGraph2D* graph);
    // The equation's variable: a one-character short name of the base
    // column, else the default variable.
    std::wstring GetShortVariableName();

    // --- Coefficients and texts ---
    void SetCoefficientsAndRefresh(const std::vector<double>& coefficients);
    std::vector<std::wstring> BuildContentLines();
    std::vector<std::wstring> BuildEquationLines();
    std::vector<std::wstring> GetErrorLines();
    std::wstring FormatNumber(double value) const;
    std::wstring GetRMSEString() const;
    std::vector<std::wstring> GetCoefficientStrings() const;
    // The model's value at each valid x of the base column into the output
    // column, which then broadcasts 552.
    void FillOutputColumn();
    // The fit's name in the interpolation calculator.
    std::wstring GetCurveFitAndColumnDisplayName();
    // Line indexes of the coefficients among the content lines.
    int GetFirstCoefficientIndex() const;
    int GetLastCoefficientLineIndex() const;
    bool IsCoefficientLine(int index) const;

    // --- Options ---
    static SGUIHelperDataCurveFitDlgOptions GetDefaultDlgOptions();
    SGUIHelperDataCurveFitDlgOptions GetSGUIHelperDataCurveFitDlgOptions() const;
    void SetSGUIHelperDataCurveFitDlgOptions(const SGUIHelperDataCurveFitDlgOptions& options);

    // --- Overrides: the precision is the model's ---
    void SetPrecision(int precision) override;
    int GetPrecision() const override;
    void SetPrecisionDecimal(bool decimal) override;
    bool IsPrecisionDecimal() const override;
    // Every x counts, and the data is always ready, in a manual fit.
    bool IsXInRange(double x) const override;
    bool IsDataReady() const override;
    // A model with a time offset starts it at the range minimum.
    void InitializeRangeAndTrace(double rangeMinimum, double rangeMaximum, int traceColumnID) override;
    // Centres the box on the graph's selection, else on its displayed ranges.
    void CenterAndConstrainBounds() override;
    // The model's curve takes the box's text colour.
    void SetTextColor(const GXColor& color) override;

    // --- Drawing and manual editing ---
    void XDrawContent(GXDrawingContext* context) override;
    // The line from the curve at mid-range to the box.
    void XDrawSubordinateData(GXDrawingContext* context) override;
    void ResizeElementAreas(GXDrawingContext* context) override;
    void XMouseDown(const GXMouseEvent& event) override;
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    int XGetCursorForEvent(const GXMouseEvent& event) override;
    // The linear-fit menu for a linear model, else the curve-fit one.
    std::wstring GetContextualMenuKey() const override;
    void XHandleKeyCommand(std::int32_t command) override;
    bool ActivateLocalEdit(const std::wstring& text) override;
    bool DeactivateLocalEdit(bool commit) override;
    // Sends the key code to the box as message 595.
    bool XNudge(std::int32_t code) override;
    // The names the operations go by.
    int GetCursorForPoint(const GXMouseEvent& event) { return XGetCursorForEvent(event); }
    QMenu* GetRMBPopupMenu() { return OS_XGetContextualMenuPtr(); }
    void HandleKeyCommand(std::int32_t code) { XHandleKeyCommand(code); }
    bool HandleManualFitKey(std::int32_t code) { return XNudge(code); }
    // The manual-fit key (message 595): 1 when a coefficient is selected.
    int HandleManualKey(int code);

    // --- Manual-editing state ---
    int GetSelectedCoefficient() const { return mSelectedCoefficient; }
    void SetSelectedCoefficient(int index) { mSelectedCoefficient = index; }
    int GetPressedCoefficient() const { return mPressedCoefficient; }
    int GetMouseMode() const { return mMouseMode; }
    int GetLastManualKey() const { return mLastManualKey; }
    const std::vector<GRealRect>& GetCoefficientLineRects() const { return mCoefficientLineRects; }
    const std::vector<GRealRect>& GetCoefficientValueRects() const { return mCoefficientValueRects; }
    void SetCoefficientRects(const std::vector<GRealRect>& lines, const std::vector<GRealRect>& values)
    {
        mCoefficientLineRects = lines;
        mCoefficientValueRects = values;
    }
    GXEdit& GetLocalEdit() { return mLocalEdit; }
    bool GetShowUncertainty() const { return mShowUncertainty; }
    void SetShowUncertainty(bool show) { mShowUncertainty = show; }
    bool GetShowRMSE() const { return mShowRMSE; }
    void SetShowRMSE(bool show) { mShowRMSE = show; }
    int GetOutputColumnID() const { return mOutputColumnID; }
    void SetOutputColumnID(int id) { mOutputColumnID = id; }
    bool IsModelPlotted() const { return mModelPlotted; }
    // Null when the bitmap file is missing; a seam for tests.
    void SetSelectionArrow(GXBitmap* arrow);

    // --- The fit ---
    // kAutomaticFit or kManualFit.
    void SetCurveFitMethod(int method);
    int GetCurveFitMethod() const { return mFitMethod; }
    // Whether the last recalculation produced a usable fit.
    bool IsFitValid() const { return mFitValid; }
    // The RMSE of a general fit, the regression's standard error of a linear one.
    double GetFitError() const { return mFitError; }
    // The correlation r of the last linear fit.
    double GetCorrelation() const { return mCorrelation; }
    // 0 no error, 1 the model reports a fit error, 2 working (the dialog's).
    int GetFitStatus() const { return mFitStatus; }
    void SetFitStatus(int status) { mFitStatus = status; }
    // The step of each coefficient in a manual fit.
    const std::vector<double>& GetParameterIncrements() const { return mParameterIncrements; }
    void SetParameterIncrements(const std::vector<double>& increments) { mParameterIncrements = increments; }

    // The texts and the output column brought up to date with the fit.
    virtual void RefreshDisplay();

    // The trace's valid points whose x lies in the box's range (every x with
    // the entire range), in row order, less those outside the model's
    // domain, and their extremes (1e99 and -1e99 when there is none).
    // Without a graph only the extremes are set.
    void GetCurveFitData(GUIGraph2D* graph, double& xMin, double& xMax, std::vector<double>& x, double& yMin,
                         double& yMax, std::vector<double>& y);
    // The pairs sorted by x (fewer than three stay as they are).
    void Sort(std::vector<double>& x, std::vector<double>& y);
    // The least-squares line into the model, the correlation and the error;
    // false without a model or a point (fit error 2), or when every x is the
    // same (fit error 8).
    bool DoLinearFit(const std::vector<double>& x, const std::vector<double>& y);
    // A model linear in its coefficients by DoLinearModelFit; any other by
    // the search, then a refinement on every point: coefficients, their
    // uncertainties and the RMSE into the model. False when a step failed
    // or the result is not finite; with fewer than two points (fit error 2).
    bool DoCurveFit(double xMin, double xMax, const std::vector<double>& x, double yMin, double yMax,
                    const std::vector<double>& y);
    // The least-squares coefficients of a model of the form, solved
    // directly, with their uncertainties from the same factorisation and the
    // RMSE, into the model. A polynomial is solved in x centred and scaled
    // to [-1, 1] and taken back to the user's x, coefficients and
    // covariance alike. Coefficients the model holds (fit flag 0) stay.
    // False, leaving the coefficients, with fit error 8 for fewer distinct
    // x than coefficients to fit, 9 for coefficients the points cannot tell
    // apart, 5 where the model has no value and 6 for a result too large.
    bool DoLinearModelFit(const SModelLinearForm& form, const std::vector<double>& x,
                          const std::vector<double>& y);
    // Replaces coefficients by the best of the start vectors after a short
    // run each on at most trialVectorDataThreshold points: the given start's
    // run, unless a trial run ends lower by more than the noise variance the
    // given start leaves. The diagnostic log gets one summary line. False
    // when a step failed.
    bool GetBestStartingCoefficientsForCurveFit(double xMin, double xMax, const std::vector<double>& x,
                                                double yMin, double yMax, const std::vector<double>& y,
                                                std::vector<double>& coefficients);
    // Appends count random vectors of coefficientCount entries, each entry a
    // fraction of one of the scales times a power of ten from 1e-7 to 1e7.
    virtual void AddTrialVectors(unsigned count, unsigned coefficientCount, double firstScale,
                                 double secondScale, std::vector<std::vector<double>>& list);
    // Rescales the start coefficients of the exponential, growth and
    // Gaussian models to data whose x reaches beyond 10.
    void AdjustCurveFitCoefficientsByFunctionType(const std::vector<double>& x,
                                                  std::vector<double>& coefficients);
    // The sine's frequency from the data's spectrum, then its phase and
    // offset fitted with amplitude and frequency held.
    bool GetSinStartingCoefficients(const std::vector<double>& x, const std::vector<double>& y,
                                    std::vector<double>& coefficients);
    // The frequency of the largest peak of the detrended, windowed
    // spectrum; NaN without a peak.
    double EstimateSinFrequency(const std::vector<double>& x, const std::vector<double>& y);
    // False for a sine fitted above the Nyquist frequency of the first x
    // spacing; true for every other model.
    bool IsNonSinFitOrSinFitOK(const std::vector<double>& x);
    // The error of the model's coefficients as they stand, into fitError;
    // values the model cannot give are left out of the sum.
    void CalculateManualFitError(const std::vector<double>& x, const std::vector<double>& y);
    // One manual-fit step per coefficient: a tenth of its size, 0.1 for 0.
    void InitializeParameterIncrements();
    // The Levenberg-Marquardt arrays of one run of n points and m
    // coefficients, every standard deviation 1.
    void AllocateFitArrays(unsigned n, unsigned m);
    void FreeFitArrays();

    // --- The search's tunables ---
    unsigned GetTrialVectorCount() const { return mTrialVectorCount; }
    unsigned GetTrialIterationCount() const { return mTrialIterationCount; }
    unsigned GetTrialVectorDataThreshold() const { return mTrialVectorDataThreshold; }
    double GetMinChangeForImprovement() const { return mMinChangeForImprovement; }
    unsigned GetTrialMaxNoChangeIterations() const { return mTrialMaxNoChangeIterations; }
    double GetTrialMaxChiSquare() const { return mTrialMaxChiSquare; }

protected:
    void RemapReferencedID(int oldID, int newID) override;
    // One step of the kernel on the work arrays; a seam for tests.
    virtual bool LevenbergMarquardtStep(const double* x, const double* y, int ndata, double* a, const int* ia,
                                        int ma, double* chiSquare, GFunctionModel* model, double* lambda);
    // The next number of the process-wide generator, 0 to 32767; a seam for
    // tests.
    virtual int DrawRandom();
    // True when the chi-squares after the steps of a refinement fell over
    // the last span steps by more than the smallest change that counts as
    // progress.
    bool StillFalling(const std::vector<double>& chiAfterStep, std::size_t span) const;
    // The covariance matrix the last kernel call left.
    double Covariance(unsigned i, unsigned j) const { return mCovarianceRows[i][j]; }

    // The key of a key code 0 whose text the page holds; the character
    // the editor opens with (0 when none).
    virtual wchar_t GetHeldKeyCharacter() const;

private:
    void InitializeFitOfType(int type, const wchar_t* nameKey);
    // Lines to the editor's rectangle keys; shared by the keys and the mouse.
    bool CanEditCoefficient(int index) const;

    GXEdit mLocalEdit;
    int mModelID = 0;
    double mFitError = 0.0;
    double mCorrelation = 0.0;
    bool mFitValid = false;
    bool mModelPlotted = false;
    int mFitMethod = kAutomaticFit;
    int mOutputColumnID = 0;

    std::uint32_t mTrialVectorCount = 130;
    std::uint32_t mTrialIterationCount = 40;
    std::uint32_t mFinalIterationLimit = 100;
    std::uint32_t mFinalMaxNoChangeIterations = 15;
    std::uint32_t mTrialVectorDataThreshold = 300;
    double mMinChangeForImprovement = 1e-5;
    std::uint32_t mTrialMaxNoChangeIterations = 4;
    double mTrialMaxChiSquare = 1e10;
    int mFitStatus = 0;

    // The work arrays of one run: the covariance and curvature matrices
    // (m x m, reached by row), sigma (n), the kernel's trial coefficients,
    // gradient and solution (m) and its m x 1 right-hand side.
    unsigned mFitPointCount = 0;
    unsigned mFitCoefficientCount = 0;
    std::vector<double> mCovarianceCells;
    std::vector<double*> mCovarianceRows;
    std::vector<double> mAlphaCells;
    std::vector<double*> mAlphaRows;
    std::vector<double> mSigma;
    std::vector<double> mTrialCoefficients;
    std::vector<double> mBeta;
    std::vector<double> mDelta;
    std::vector<double> mRightHandCells;
    std::vector<double*> mRightHandRows;

    bool mShowUncertainty = true;
    int mSelectedCoefficient = -1;
    int mLastDrawnSelection = -1;
    std::vector<double> mParameterIncrements;
    bool mShowRMSE = true;
    int mLastManualKey = 0;
    int mMouseMode = 0;
    double mSelectionMarkerWidth = 0.0;
    std::vector<GRealRect> mCoefficientLineRects;
    std::vector<GRealRect> mCoefficientValueRects;
    int mPressedCoefficient = -1;
    // Owned; null without the bitmap file.
    GXBitmap* mSelectionArrow = nullptr;
};
