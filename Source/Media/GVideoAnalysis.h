// The video-analysis state of one movie or picture page object: the scale,
// origin, rotation and y flip that turn a page position into analysis
// coordinates and back, the point series the marks go to, the tool mode and
// the steps of the analysis. Each media object embeds one by value.
#pragma once

#include "CObject.h"
#include "GRealPoint.h"
#include "GRealRect.h"
#include "GStateMachine.h"
#include "SVAPointSeries.h"

#include <string>
#include <vector>

class GColumn;
class GDataSet;
class GUIGraphCartesian;
class GUIQuickTime;

// -1 no kind chosen yet, 0 motion, 1 gel electrophoresis.
enum EVAType : int
{
    kVATypeNone = -1,
    kVATypeMotion = 0,
    kVATypeGel = 1
};

// The tool selected on the video-analysis control set. 8 is not used.
enum EVAToolMode : int
{
    kVAModeNone = 0,
    kVAModeAddPoint = 1,
    kVAModeSelectPoint = 2,
    kVAModeSetOrigin = 3,
    kVAModeSetScale = 4,
    kVAModeRotateAxes = 5,
    kVAModePhotoDistance = 6,
    kVAModeAddLane = 7,
    kVAModeStandard = 9
};

// The steps of an analysis, 0 to 9 (see SetVAType for their order).
enum EVideoAnalysisState : int
{
    kVAState0 = 0,
    kVAState1,
    kVAState2,
    kVAState3,
    kVAState4,
    kVAState5,
    kVAState6,
    kVAState7,
    kVAState8,
    kVAState9
};

// The marks of one series in the current time window.
struct SVAFramePoints
{
    int baseColumnID = 0;
    int xColumnID = 0;
    int yColumnID = 0;
    std::vector<int> rows;
};

// Page positions are inches from the top-left corner of the owner's content
// area, y growing downwards.
struct SVideoAnalysisData
{
    GRealPoint scaleStartPoint;
    GRealPoint scaleEndPoint;
    double actualDistance = 1.0;
    double pixelDistance = 0.0;
    GRealPoint origin;
    std::vector<SVAPointSeries> pointSeries;
    int graphID = 0;
    std::wstring scaleUnits;
    double offsetTime = 0.0;
    bool synchWithMovieOffset = true;
    bool multiplePointsPerFrame = false;
    bool trackExamine = true;
    double rotationAngle = 0.0;
    std::wstring rotationAngleParameterName;
    // Not cleared by a reset: rebuilt by UpdateFramePoints.
    std::vector<SVAFramePoints> framePoints;
    GRealPoint lastScaleStartPoint;
    GRealPoint lastScaleEndPoint{1.0, 0.0};
    GRealRect oldContentRect;
    int mode = kVAModeNone;
    bool showTrails = true;
    bool showAxis = false;
    bool showScale = false;
    int scalePointCount = 0;
    bool pointSelected = false;
    bool selectionStarted = false;
    bool selectedPointMoved = false;
    bool rotatingAxes = false;
    int selectedBaseColumnID = 0;
    int selectedXColumnID = 0;
    int selectedYColumnID = 0;
    int selectedRow = 0;
    int currentSeries = 0;
    GRealPoint examinePoint;
    // Not cleared by a reset.
    std::vector<GRealPoint> photoDistancePoints;
};

class GVideoAnalysis : public CObject
{
public:
    GVideoAnalysis();
    ~GVideoAnalysis() override;

    // --- Life cycle ---
    // Back to no kind and uncalibrated coordinates; the owner is dropped and
    // the state machine kept.
    void ResetVA();
    // Resets the data record, then ResetVA.
    void ClearVA();
    // Chooses motion (0 or anything but 1) or gel (1) analysis and runs its
    // state machine to its first working state.
    void SetVAType(int type);

    // --- Tool modes and states ---
    bool CanSetVAMode(int mode) const;
    // False (mode unchanged) when the step of the analysis does not allow the
    // mode; the selection is dropped whatever the answer.
    bool SetVAMode(int mode);
    // The tool's action was completed: the next step.
    void AdvanceVAState(int mode);
    int GetFirstSeriesIndex() const { return data.pointSeries.empty() ? -1 : 0; }

    // --- Coordinates ---
    GRealPoint ConvertVAPointPageToMovie(const GRealPoint& origin, double pixelDistance, double actualDistance,
                                         double angle, const GRealPoint& page) const;
    GRealPoint ConvertVAPointMovieToPage(const GRealPoint& origin, double pixelDistance, double actualDistance,
                                         double angle, const GRealPoint& point) const;
    GRealPoint PageToMovie(const GRealPoint& page) const;
    static double PixelToReal(double d, double pixelDistance, double actualDistance);
    static double RealToPixel(double r, double pixelDistance, double actualDistance);
    static GRealPoint RotatePoint(double angle, const GRealPoint& p);
    static double PointDistance(const GRealPoint& a, const GRealPoint& b);

    // --- Scale, origin, rotation ---
    // Equal ends make a line of one page unit that means 1.0.
    void SetScale(GRealPoint start, GRealPoint end, double actual);
    GRealPoint GetScaleStartPoint() const { return data.scaleStartPoint; }
    GRealPoint GetScaleEndPoint() const { return data.scaleEndPoint; }
    GRealPoint GetLastScaleStartPoint() const { return data.lastScaleStartPoint; }
    GRealPoint GetLastScaleEndPoint() const { return data.lastScaleEndPoint; }
    // Each moves every stored point so that it keeps its page position under
    // the new value; called while the old value is still held (the caller
    // stores the new one afterwards).
    void RescaleVAPoints(double newPixelDistance, double newActualDistance);
    void MoveVAOrigin(const GRealPoint& newOrigin);
    void RotateVAPoints(double newAngle);
    // Uncalibrated scale and the origin at the content's bottom-left corner.
    void InitVAOriginAndOldRectSize();
    void SetOldContentRect(const GRealRect& rect) { data.oldContentRect = rect; }
    // Scale line and origin follow a content that changed size.
    void FitToContentRect(const GRealRect& newRect);
    std::wstring GetScaleUnits() const { return data.scaleUnits; }

    // --- Point series and the time window ---
    int GetVADataSetID() const { return data.pointSeries.empty() ? 0 : data.pointSeries.front().dataSetID; }
    int GetVABaseColumnID() const { return data.pointSeries.empty() ? 0 : data.pointSeries.front().baseColumnID; }
    // Every time of the analysis's time column multiplied by a / b (the
    // movie's frame rate went from a to b); nothing without a time column.
    void ScaleTimeColumn(double a, double b);
    // The analysis's data time minus its movie time, seconds: the finite
    // times shift by the change (when any mark lies in the movie).
    void SetVADataOffsetTime(double newOffset);
    // The marks of [t0, t1] (movie time) of one series, or of all for -1.
    void UpdateFramePoints(double t0, double t1, int series);
    // Drop the series whose data set, or whose columns, are gone.
    void VerifyVADataSets();
    void VerifyVAColumns();
    // A new point series: motion or gel by the kind of analysis.
    void AddPointSeries();
    // The first series makes the analysis's data set and graph; each series
    // adds its own X and Y (and, on a movie, velocity) columns, and a
    // movie's series share the data set's time column.
    void AddMotionPointSeries();
    // Gel electrophoresis: the first series is the standard (its data set,
    // the graph of base pairs against distance, the base-pair column and the
    // exponential fit); each later one is a lane with a data set of its own
    // whose base pairs are read from the standard's fit.
    void AddGelPointSeries();
    // The point-series menu of the control set after its add item: each
    // series whose X and Y columns exist, by its columns' names in motion
    // analysis, by its data set's name in gel analysis (the standard is not
    // listed).
    void GetPointSeriesMenuNames(std::vector<std::wstring>& names) const;
    // Item 0 adds a series (a lane); item k chooses series k - 1 in motion
    // analysis, series k in gel analysis. Then the add-point tool, whose
    // answer is returned.
    bool SelectPointSeriesFromMenu(int item);

    // --- Data sets, columns and the graph ---
    // Removes the empty analysis data sets that no movie or picture uses,
    // before an analysis makes its first series.
    void IntialVAStartupTasks();
    // No movie or picture of the document is synchronised with it.
    static bool IsDataSetUnused(const GDataSet* dataSet);
    // A new analysis data set; false when out is null.
    bool CreateNewVADataSet(int standardDataSetID, int* out);
    // The time column of the series's data set, made when missing.
    void CreateVABaseColumn(SVAPointSeries* series);
    // The series's own X and Y; without showInTables data tables do not
    // take X up when told of the new columns.
    void CreateXYColumns(SVAPointSeries* series, bool showInTables);
    void CreatePointSeriesColumns(SVAPointSeries* series);
    // The calculated X and Y velocities of the series.
    void CreateSpecialVAAnalysisColumns(SVAPointSeries* series, bool addTraces);
    // The velocities' units: the scale units per time unit, empty unless
    // both are known.
    void SetVADerivativeUnits();
    // Every series's X and Y take the scale units.
    void AdjustVAColumnScaleUnits();
    // The analysis's graph on the current page (an empty one the program
    // made is taken up); false without a current page.
    bool CreateGraph();
    bool CreateGelGraph();
    void AddGraphTraces(const std::vector<int>& columnIDs);
    void SetGraphBaseColumn(int columnID);
    // Gel analysis: the standard's typed base pairs; a lane's computed from
    // the standard by the interpolation function (none without a standard).
    void CreateGelStandardColumns(SVAPointSeries* series);
    void CreateGelLaneColumns(SVAPointSeries* series);
    // The locked exponential fit of the standard's base pairs, at the top
    // right of the graph.
    void CreateGelLinearFit(SVAPointSeries* series);
    // The standard's data-set name (ID 0: numbered when the plain one is
    // taken), or a new lane's of that standard: one above its highest lane,
    // 2 for the first.
    std::wstring GetElectrophoresisDataSetName(int standardDataSetID) const;
    // The next step of a gel analysis, for the picture's top strip; empty
    // when none is left.
    std::wstring GetGelAnalysisStatusText() const;
    // The column's width (inches) in every data table of the document.
    void SizeGelColumns(GColumn* column, double width);
    // The point symbol of the lane added when n series exist.
    static int GetLanePointStyle(int n) { return (n + 6) % 15 + 1; }

    // --- Marking and editing points (page positions as the owner's mouse
    // gives them, element-local inches) ---
    // Marks a point of the current series on the frame shown: a picture
    // appends a row; a movie fills the row of the frame's time (a second
    // mark of the frame, where allowed, gets a row of its own) and steps one
    // frame on. A frame that already has its mark only steps. Always 0.
    int TryAddVAPoint(const GRealPoint& page);
    // Gel electrophoresis: marks a band of the standard and asks for its
    // size in base pairs; the press is ended first so that no button stays
    // held over the prompt. Cancel stores nothing. Always 0.
    int TryAddVAGelPointStandard(const GRealPoint& page);
    // Selects the first marked point (series by series, row by row) within
    // 0.05 of the position, among the current frame's or, with trails, all
    // marks up to it; whether one was found.
    bool TryVASelectPoint(const GRealPoint& page);
    // The selected point goes to the position.
    void MoveVASelectPoint(const GRealPoint& page);
    // One screen pixel's real distance along the analysis axes: 1 left,
    // 2 right, 3 up, 4 down.
    void NudgeVASelectedPoint(int direction);
    // Blanks the selected point's X and Y (its time stays); true.
    bool DeleteSelectedVAPoint();
    // The photo-distance point of that index takes the position; past the
    // end it is appended.
    void SetVAPhotoDistancePoint(int index, const GRealPoint& page);

    SVideoAnalysisData data;
    GUIQuickTime* owner = nullptr;
    bool pixelUnits = true;
    bool seriesMenuOpen = false;
    int vaType = kVATypeNone;
    bool flipY = false;
    GStateMachine<EVideoAnalysisState> state;

private:
    // The gel analysis's standard series; null when there is none.
    const SVAPointSeries* FindGelStandard() const;
    // One screen pixel in inches.
    static double OnePixel();
    void ResetData();
    void BuildStateTable(bool gel);
    bool Can(int target) const { return state.IsTransitionAllowed(static_cast<EVideoAnalysisState>(target)); }
    bool IsIn(int s) const { return static_cast<int>(state.mCurrentState) == s; }
    void ChangeTo(int target);
    // One algorithm for both graphs; gel sets a logarithmic left axis.
    bool CreateAnalysisGraph(bool gel);
    GUIGraphCartesian* GetGraph() const;
    // The column's X or Y settings of an analysis column.
    void SetXYColumnSettings(GColumn* column) const;
    // Moves every stored point from the current coordinate system to the new
    // one; broadcasts 94 from each series' columns.
    void RecomputePoints(const GRealPoint& newOrigin, double newPixel, double newActual, double newAngle);
};
