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
    // The analysis's time column multiplied by the factor (the movie's frame
    // rate changed); it comes with the analysis's data set.
    void ScaleTimeColumn(double factor);
    // The analysis's data time minus its movie time, seconds; its columns
    // follow with the analysis's data set.
    void SetVADataOffsetTime(double offset);
    // The marks of [t0, t1] (movie time) of one series, or of all for -1.
    void UpdateFramePoints(double t0, double t1, int series);
    // Drop the series whose data set, or whose columns, are gone.
    void VerifyVADataSets();
    void VerifyVAColumns();
    // A new point series (its data set, columns and graph come with the
    // video-analysis data sets).
    void AddPointSeries();
    // Blanks the selected point; true.
    bool DeleteSelectedVAPoint();

    SVideoAnalysisData data;
    GUIQuickTime* owner = nullptr;
    bool pixelUnits = true;
    bool seriesMenuOpen = false;
    int vaType = kVATypeNone;
    bool flipY = false;
    GStateMachine<EVideoAnalysisState> state;

private:
    // One screen pixel in inches.
    static double OnePixel();
    void ResetData();
    void BuildStateTable(bool gel);
    bool Can(int target) const { return state.IsTransitionAllowed(static_cast<EVideoAnalysisState>(target)); }
    bool IsIn(int s) const { return static_cast<int>(state.mCurrentState) == s; }
    void ChangeTo(int target);
    // Moves every stored point from the current coordinate system to the new
    // one; broadcasts 94 from each series' columns.
    void RecomputePoints(const GRealPoint& newOrigin, double newPixel, double newActual, double newAngle);
};
