/*
 * Fits the coefficients of a function model to the points of a trace and keeps the error, validity
 * and uncertainties that result. UpdateCalculation drives it: it collects the points, orders them,
 * takes off the model's time offset, and then solves a line, runs the iterative fit, or only
 * measures the error of coefficients set by hand. The iterative fit first searches many start
 * vectors on a thinned copy of the data and then refines the best one on all points. Search, sine
 * start and refinement share one set of work arrays, so each allocates them, finishes and frees
 * them before the next begins. The model is held by ID and looked up again by the methods that
 * need it, and it receives coefficients, uncertainties and error code, while the box keeps the
 * error, correlation and validity.
 */
#include "GUIHelperDataCurveFit.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFunctionModel.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GNumericalMethods.h"
#include "GPreferences.h"
#include "GXElementArea.h"
#include "GRealPoint.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXBitmap.h"
#include "SModelLinearForm.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>

namespace
{
// Serves both as an open range end when points are collected and as the answer "no frequency" of
// EstimateSinFrequency.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A run stops once chi-square is no longer above this.
constexpr double kChiSquareFloor = 1.1e-99;
// The mark a run has to beat: a start vector whose chi-square stays at or above this is never
// chosen.
constexpr double kStartChiSquare = 1e30;
// No point collected leaves the extremes at these.
constexpr double kNoExtreme = 1e99;
// These type numbers are compared with GetModelType, so they must stay equal to the numbers the
// models report.
constexpr int kLinearType = 1;
constexpr int kExponentialDecayType = 11;
constexpr int kPowerOfTenType = 13;
constexpr int kGrowthType = 15;
constexpr int kNormalGaussianType = 17;
// Start coefficients are rescaled to data whose x reaches beyond this.
constexpr double kRescaleAbove = 10.0;
constexpr unsigned kUnitTrialVectors = 15;
// A sine fit still above the Nyquist frequency after this many retries fails.
constexpr unsigned kSineRetries = 100;
constexpr int kSineStartSteps = 30;
constexpr double kSineStartChiSquare = 1e6;
constexpr double kSineFrequencyFloor = 1e-6;
constexpr double kSineFrequencyFallback = 1e-4;
constexpr int kNotEnoughPoints = 2;
// The most steps of a final refinement that keeps falling past its limit.
constexpr unsigned kMostRefinementSteps = 3000;

// A whole-number tunable, truncated toward zero and held to [least, 2^32 - 1].
std::uint32_t ReadCount(const wchar_t* key, double defaultValue, double least)
{
    // Truncation comes before the limits, so 0.9 with a least of 1 becomes 0 and is then raised to
    // 1.
    double value = std::trunc(GTextUtils::GetNumberByKey(key, defaultValue));
    // Written as a negated comparison so that a NaN, which compares false with everything, also
    // falls back to the least value.
    if (!(value >= least))
        value = least;
    // The upper limit is needed because converting a double beyond the range of the integer type
    // is undefined.
    return static_cast<std::uint32_t>(std::min(value, 4294967295.0));
}

// 10^e by repeated squaring, inverted for a negative e.
double PowerOfTen(int e)
{
    // The bits of k select the squares to multiply. For e = 5 (binary 101) the result takes 10 and
    // then 10^4, giving 10^5; for e = -5 the same product is inverted at the end.
    unsigned k = static_cast<unsigned>(std::abs(e));
    double result = 1.0;
    double base = 10.0;
    while (k != 0)
    {
        if (k & 1u)
            result *= base;
        base *= base;
        k >>= 1;
    }
    return e < 0 ? 1.0 / result : result;
}

template <typename T> void Release(std::vector<T>& values)
{
    // Swapping with an empty temporary gives the memory back, whereas clear would keep the
    // capacity.
    std::vector<T>().swap(values);
}

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
} // namespace

// The search settings are read once here, so a changed tunable only affects boxes created
// afterwards.
GUIHelperDataCurveFit::GUIHelperDataCurveFit(GStdObject* parent) : GUIHelperData(89, parent)
{
    // Negative counts make no sense; a threshold of 0 would leave the search
    // no point.
    mTrialVectorCount = ReadCount(L"ZUZI_CURVEFIT_NUM_TRIAL_VECTORS", 130, 0);
    mTrialIterationCount = ReadCount(L"ZUZI_CURVEFIT_NUM_TRIAL_ITERATIONS", 40, 0);
    mTrialVectorDataThreshold = ReadCount(L"ZUZI_CURVEFIT_TRIALVECTOR_DATA_THRESHOLD", 300, 1);
    mMinChangeForImprovement = GTextUtils::GetNumberByKey(L"ZUZI_CURVEFIT_MINCHANGE_FOR_IMPROVEMENT", 1e-5);
    mTrialMaxNoChangeIterations = ReadCount(L"ZUZI_CURVEFIT_TRIAL_MAX_NUMBER_NOCHANGE_ITERATIONS", 4, 0);
    mTrialMaxChiSquare = GTextUtils::GetNumberByKey(L"ZUZI_CURVEFIT_TRIAL_MAX_CHISQR", 1e10);
    SetSGUIHelperDataCurveFitDlgOptions(GetDefaultDlgOptions());
    // Comes after the default options so that the precision from the preferences is the one that
    // stays.
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetPreferences())
    {
        SetPrecision(brain->GetPreferences()->mDefaultFitPrecision);
        SetPrecisionDecimal(brain->GetPreferences()->mDefaultFitPrecisionDecimal);
    }
    mSelectionArrow = GXBitmap::CreateFromSupportFile(L"seltxtarrow", L".bmp");
    SetElementArea(L"GXE_HelperDataCurveFitModel", GXElementArea(2, 53, 9));
}

GUIHelperDataCurveFit::~GUIHelperDataCurveFit()
{
    // The pointer is cleared before the edit is ended, so nothing that ending it sets off can meet
    // a deleted bitmap.
    delete mSelectionArrow;
    mSelectionArrow = nullptr;
    DeactivateLocalEditIfActive(true);
    mLocalEdit.OSDestroy();
}

// Takes ownership: the former bitmap is deleted here and the new one by the destructor or the next
// call. Null is accepted and leaves the box without an arrow.
void GUIHelperDataCurveFit::SetSelectionArrow(GXBitmap* arrow)
{
    delete mSelectionArrow;
    mSelectionArrow = arrow;
}

void GUIHelperDataCurveFit::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO;
    GFileIO::WriteStartTag(stream, T::kTagPageHelperDataCurveFit, true);
    // The base's elements are nested inside this element, ahead of the fit's own.
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteInt(stream, T::kTagCurveFitFunctionID, mModelID);
    GFileIO::WriteInt(stream, T::kTagCurveFitColumnID, mOutputColumnID);
    GFileIO::WriteDouble(stream, T::kTagCurveFitError, mFitError);
    GFileIO::WriteInt(stream, T::kTagCurveFitMethod, mFitMethod);
    GFileIO::WriteFlag(stream, T::kTagCurveFitUncertainty, mShowUncertainty);
    GFileIO::WriteStartTag(stream, T::kTagManualCurveFitIncrements, false);
    stream << GUtils::ConvertDoubleVectorToString(mParameterIncrements, true);
    GFileIO::WriteEndTag(stream, T::kTagManualCurveFitIncrements, false);
    // Has to follow the method element: reading the method goes through SetCurveFitMethod, which
    // resets this flag, so the stored value survives only if it is read later.
    GFileIO::WriteFlag(stream, T::kTagManualCurveFitShowRMSE, mShowRMSE);
    GFileIO::WriteEndTag(stream, T::kTagPageHelperDataCurveFit, true);
}

bool GUIHelperDataCurveFit::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO;
    // Keeps the box from broadcasting while it is only partly read; the suspension ends with the
    // scope, on every return.
    StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case T::kTagCurveFitFunctionID:
    {
        const int id = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        // Zero stands for "no model", so negative or zero IDs all become that one value.
        mModelID = id > 0 ? id : 0;
        return true;
    }
    case T::kTagCurveFitColumnID:
    {
        const int id = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        mOutputColumnID = id > 0 ? id : 0;
        return true;
    }
    case T::kTagCurveFitError:
        mFitError = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case T::kTagCurveFitMethod:
        // Only the two methods exist; anything else is taken as automatic.
        SetCurveFitMethod(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == kManualFit
                              ? kManualFit
                              : kAutomaticFit);
        return true;
    // Either element can switch the uncertainty display on and neither switches it off, so their
    // order does not matter and one of them being 1 is enough.
    case T::kTagCurveFitStdDevSlope:
    case T::kTagCurveFitStdDevYIntercept:
        if (GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1)
            mShowUncertainty = true;
        return true;
    case T::kTagCurveFitUncertainty:
        mShowUncertainty = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case T::kTagManualCurveFitIncrements:
        mParameterIncrements = GUtils::ConvertStringToDoubleVector(reader.GetTagContent(tag));
        return true;
    case T::kTagManualCurveFitShowRMSE:
        mShowRMSE = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    default:
        // Tags that are not the fit's own go to the base, whose answer tells the reader whether
        // the tag was known.
        return GUIHelperData::ProcessTag(reader, tag);
    }
}

// Returns null when no model is set, when there is no curve fit data set, or when the ID belongs
// to some other kind of object. The pointer is not kept between calls, so a model that has gone
// away is noticed at the next lookup; callers must check for null.
GFunctionModel* GUIHelperDataCurveFit::GetFunctionModel() const
{
    if (mModelID == 0)
        return nullptr;
    GDataSet* fits = GDataSet::GetCurveFitDataSet(false);
    return fits ? dynamic_cast<GFunctionModel*>(fits->GetChildPtrFromID(mModelID)) : nullptr;
}


void GUIHelperDataCurveFit::RemapReferencedID(int oldID, int newID)
{
    GUIHelperData::RemapReferencedID(oldID, newID);
    // The trace and the underlying column are the base's part; only the model's ID is added here.
    if (mModelID == oldID)
        mModelID = newID;
}

// Changing the method also resets the RMSE display to that method's default: on for automatic, off
// for manual. A caller that wants another setting must set it after this call.
void GUIHelperDataCurveFit::SetCurveFitMethod(int method)
{
    mFitMethod = method;
    mShowRMSE = method == kAutomaticFit;
}

// --- The recalculation ---

void GUIHelperDataCurveFit::UpdateCalculation()
{
    StWaitCursor wait;
    bool ok = false;
    // Cleared before the first early return, so a box that has lost its model no longer counts as
    // having a valid fit.
    mFitValid = false;
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return;
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (model->IsInitialized() && graph)
    {
        // The code is cleared first so that the status taken from it further down describes this
        // run and not an earlier one.
        model->SetFitErrorCode(0);
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        std::vector<double> x, y;
        GetCurveFitData(graph, xMin, xMax, x, yMin, yMax, y);
        // A run whose x only falls keeps its order.
        if (!GUtils::IsMonotonic(x))
            Sort(x, y);
        // The fit works in shifted x, so the range ends must move with the points. With an offset
        // of 2, points from 2 to 5 are fitted as 0 to 3.
        if (model->GetTimeOffsetOn())
        {
            const double offset = model->GetTimeOffset();
            xMin -= offset;
            xMax -= offset;
            for (double& value : x)
                value -= offset;
        }
        model->SanitizeCoefficients();

        if (mFitMethod == kAutomaticFit)
        {
            // With fewer than two points ok stays false and the model keeps its coefficients.
            if (x.size() < 2 || y.size() < 2)
                model->SetFitErrorCode(kNotEnoughPoints);
            else
            {
                ok = true;
                // A model without coefficients has nothing to fit and counts as valid as it
                // stands.
                if (!model->GetCoefficients().empty())
                {
                    if (model->GetModelType() == kLinearType)
                        ok = DoLinearFit(x, y);
                    else
                    {
                        // A sine fitted above the Nyquist frequency is tried
                        // again from the same start with new start vectors.
                        const std::vector<double> start = model->GetCoefficients();
                        unsigned attempts = 0;
                        do
                        {
                            // DoCurveFit stores its outcome in the model, so the start must be put
                            // back before each attempt; otherwise a retry would begin at the
                            // rejected result.
                            model->SetCoefficients(start);
                            ok = DoCurveFit(xMin, xMax, x, yMin, yMax, y);
                            // Bounds the loop at 101 runs, the first one and 100 retries. A run
                            // that fails by itself also ends the loop, because ok is tested before
                            // the Nyquist check.
                            if (++attempts > kSineRetries)
                                ok = false;
                        } while (ok && !IsNonSinFitOrSinFitOK(x));
                    }
                }
            }
        }
        else if (mFitMethod == kManualFit)
        {
            // Coefficients set by hand are valid by definition; only their error is calculated.
            ok = true;
            CalculateManualFitError(x, y);
        }

        // Validity is stored before the display is refreshed and the change is broadcast, so
        // whoever reacts to either finds the result of this run.
        mFitValid = ok;
        RefreshDisplay();
        mFitStatus = model->GetFitErrorCode() != 0 ? 1 : 0;
        Broadcast(Msg::kChanged, this);
    }
    // Only an empty list is filled, so increments that were read from a document or set earlier
    // are kept.
    if (mFitMethod != kAutomaticFit && mParameterIncrements.empty())
        InitializeParameterIncrements();
}

void GUIHelperDataCurveFit::GetCurveFitData(GUIGraph2D* graph, double& xMin, double& xMax,
                                            std::vector<double>& x, double& yMin, double& yMax,
                                            std::vector<double>& y)
{
    // The extremes start reversed, so the first point accepted replaces both ends. If none is
    // accepted, the minimum stays above the maximum, and callers must look at the size of x before
    // using them.
    xMin = yMin = kNoExtreme;
    xMax = yMax = -kNoExtreme;
    if (!graph)
        return;
    x.clear();
    y.clear();
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return;
    // A NaN end admits every x.
    const double from = mUseEntireRange ? kNaN : mRangeMin;
    const double to = mUseEntireRange ? kNaN : mRangeMax;
    std::vector<GRealPoint> points;
    world->GetValidPointsInRange(&points, graph->GetBaseColumnOfTrace(mTraceColumnID), mTraceColumnID, from,
                                 to, graph->GetBaseColumnTimeOrigin());
    const GFunctionModel* model = GetFunctionModel();
    const int invalid = model ? model->GetInvalidDataFlags() : 0;
    x.reserve(points.size());
    y.reserve(points.size());
    for (const GRealPoint& point : points)
    {
        // Drops points at which the model is not defined, before they can touch the extremes. With
        // both flags set, x values of -1, 0 and 2 leave only the point at 2.
        if (((invalid & GFunctionModel::kInvalidAtZero) && point.x == 0) ||
            ((invalid & GFunctionModel::kInvalidBelowZero) && point.x < 0))
            continue;
        xMin = std::min(xMin, point.x);
        xMax = std::max(xMax, point.x);
        yMin = std::min(yMin, point.y);
        yMax = std::max(yMax, point.y);
        x.push_back(point.x);
        y.push_back(point.y);
    }
}

// Orders the points by x and keeps each y with its x. Later steps rely on this order: the
// rescaling takes the ends of x as its extremes, and the Nyquist check takes the first spacing.
// Points with equal x may end up in either order, because std::sort is not stable.
void GUIHelperDataCurveFit::Sort(std::vector<double>& x, std::vector<double>& y)
{
    if (!GUtils::Assert(x.size() == y.size(), __FILE__, "GUIHelperDataCurveFit::Sort", __LINE__))
        return;
    // Two points are in order whichever way they run, so there is nothing to sort.
    if (x.size() < 3)
        return;
    std::vector<std::pair<double, double>> pairs(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        pairs[i] = {x[i], y[i]};
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        x[i] = pairs[i].first;
        y[i] = pairs[i].second;
    }
}

// --- Fits ---

bool GUIHelperDataCurveFit::DoLinearFit(const std::vector<double>& x, const std::vector<double>& y)
{
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return false;
    // Must come before the test for distinct x, which reads x[0].
    if (x.empty())
    {
        model->SetFitErrorCode(kNotEnoughPoints);
        return false;
    }
    // Points that all share one x decide no line: no slope of 0 shown as valid.
    const std::size_t n = std::min(x.size(), y.size());
    // With no y values n is 0, and all_of over an empty range is true, so that case is refused
    // here as well.
    if (std::all_of(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n),
                    [&](double v) { return v == x[0]; }))
    {
        model->SetFitErrorCode(GFunctionModel::kFitErrorTooFewDistinctX);
        return false;
    }
    double slope = 0, intercept = 0, correlation = 0, error = 0, slopeUncertainty = 0,
           interceptUncertainty = 0;
    GUtils::CalculateLinearFitOfVectors(x, y, &slope, &intercept, &correlation, &error, &slopeUncertainty,
                                        &interceptUncertainty);
    // Coefficients and uncertainties are paired by position, slope first, so both lists must keep
    // this order.
    model->SetCoefficients({slope, intercept});
    model->SetUncertainties({slopeUncertainty, interceptUncertainty});
    mCorrelation = correlation;
    mFitError = error;
    return true;
}

// Solves a model that is linear in its coefficients directly; for others it picks a start, refines
// it step by step, stores the coefficients and derives error and uncertainties. The coefficients
// are stored even when the refinement fails, so a false return does not mean the model is
// unchanged.
bool GUIHelperDataCurveFit::DoCurveFit(double xMin, double xMax, const std::vector<double>& x, double yMin,
                                       double yMax, const std::vector<double>& y)
{
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return false;
    const unsigned n = static_cast<unsigned>(std::min(x.size(), y.size()));
    if (n < 2)
    {
        model->SetFitErrorCode(kNotEnoughPoints);
        return false;
    }
    // A model linear in its coefficients has one least-squares answer: it is
    // solved for, not searched (a search stops short of it).
    if (SModelLinearForm form; model->GetLinearForm(&form))
        return DoLinearModelFit(form, x, y);
    // A working copy: the refinement moves this vector, and the model receives it only after the
    // loop.
    std::vector<double> a = model->GetCoefficients();
    const unsigned m = static_cast<unsigned>(a.size());
    std::vector<int> flags = model->GetFitFlags();
    // Coefficients without a flag of their own are fitted.
    flags.resize(m, 1);
    // The return value is not needed: a failed step in the search spoils only one start vector,
    // and a holds a usable start either way.
    GetBestStartingCoefficientsForCurveFit(xMin, xMax, x, yMin, yMax, y, a);

    // Has to come after the start search, which allocates these arrays for its own point count and
    // frees them when it ends.
    AllocateFitArrays(n, m);
    double chi = kStartChiSquare;
    // Each run begins with a negative lambda, and the step carries the value on through the
    // pointer, so it must not be reset inside the loop.
    double lambda = -1.0;
    double best = kStartChiSquare;
    unsigned noChange = 0;
    unsigned k = 0;
    const unsigned limit = model->GetFitIterationLimit() > 0
                               ? static_cast<unsigned>(model->GetFitIterationLimit())
                               : mFinalIterationLimit;
    // A run stopped by its step limit while chi-square still falls has not
    // converged: hard models (a long curved valley) need hundreds of steps
    // more. It goes on in blocks of the same limit while it keeps falling.
    unsigned blockEnd = limit;
    // With a limit of 700 the run may be extended to 1400, 2100 and 2800 steps; another block
    // would end at 3500, beyond 3000, and is refused. A model's limit above 3000 becomes the
    // budget itself, so such a run gets one block.
    const unsigned budget = std::max(limit, kMostRefinementSteps);
    std::vector<double> chiAfterStep;
    bool ok = true;
    bool converged = false;
    while (ok && !converged)
    {
        while (chi > kChiSquareFloor && k < blockEnd)
        {
            if (!LevenbergMarquardtStep(x.data(), y.data(), static_cast<int>(n), a.data(), flags.data(),
                                        static_cast<int>(m), &chi, model, &lambda))
            {
                ok = false;
                break;
            }
            chiAfterStep.push_back(chi);
            if (best > chi)
            {
                noChange = 0;
                best = chi;
            }
            // Counted after an improving step too, so the count is 1 right after progress, and a
            // stop count of 4 is exceeded after four further steps without a new best value.
            ++noChange;
            // The condition on k gives every run at least 32 steps before a standstill may end it,
            // since early steps can be rejected while lambda settles.
            if (k > 30 && noChange > mFinalMaxNoChangeIterations)
            {
                converged = true;
                break;
            }
            ++k;
        }
        if (!ok || converged)
            break;
        // A chi-square at the floor is an exact fit; a run that has gone its
        // stop count of steps without improving (possible only under a
        // model's own short limit) has stopped moving too.
        if (!(chi > kChiSquareFloor) || noChange > mFinalMaxNoChangeIterations)
        {
            // A NaN chi-square also arrives here, because it compares false with the floor; the
            // finite test after the loop turns it into a failure.
            converged = true;
            break;
        }
        if (blockEnd + limit > budget || !StillFalling(chiAfterStep, limit))
            break;
        blockEnd += limit;
    }
    // Stored before the outcome is judged, and before the sine normalisation, which works on the
    // model's own copy.
    model->SetCoefficients(a);
    if (ok && !converged)
    {
        // Reported as the failure it is: the coefficients are kept, so that
        // fitting again goes on from them.
        model->SetFitErrorCode(GFunctionModel::kFitErrorNotConverged);
        ok = false;
    }
    // A run that diverged or overflowed in the model is no fit, whatever its
    // steps said.
    if (!std::isfinite(chi) || !AllFinite(a))
        ok = false;

    // The residual standard deviation: a chi-square of 32 from 10 points and 2 coefficients gives
    // sqrt(32 / 8) = 2. The comparison also guards the unsigned subtraction, which would divide by
    // zero for n equal to m and wrap around below it.
    mFitError = n > m ? std::sqrt(chi / (n - m)) : std::sqrt(chi);
    if (model->GetModelType() == GFunctionModel::kSineType)
        model->NormalizeSineCoefficients(GDocument::UseRadians());
    if (ok)
    {
        // One more step with lambda at 0 prepares the covariance matrix whose diagonal is read
        // below; it must run before the arrays are freed.
        lambda = 0.0;
        if (LevenbergMarquardtStep(x.data(), y.data(), static_cast<int>(n), a.data(), flags.data(),
                                   static_cast<int>(m), &chi, model, &lambda))
        {
            // The steps ran with unit weights, so the covariance knows nothing of the real scatter
            // and is scaled by it. A diagonal entry of 0.04 with a chi-square of 36, 12 points and
            // 3 coefficients gives 0.2 * 2 = 0.4.
            const double scale = n <= m ? 1.0 : std::sqrt(chi / (n - m));
            std::vector<double> uncertainties(m);
            for (unsigned i = 0; i < m; ++i)
                uncertainties[i] = std::sqrt(std::fabs(Covariance(i, i))) * scale;
            model->SetUncertainties(uncertainties);
        }
    }
    FreeFitArrays();
    return ok;
}

// Decides whether a run stopped by its step limit deserves another block.
bool GUIHelperDataCurveFit::StillFalling(const std::vector<double>& chiAfterStep, std::size_t span) const
{
    // Over the last span steps chi-square fell by more than the change that
    // counts as progress, relative to where it stood.
    if (chiAfterStep.size() < 2 || span == 0)
        return false;
    // The first block has no value from before its first step, so the span is cut by one there;
    // later blocks compare with the last step of the block before.
    span = std::min(span, chiAfterStep.size() - 1);
    const double before = chiAfterStep[chiAfterStep.size() - 1 - span];
    const double now = chiAfterStep.back();
    // The change is relative: with a threshold of 1e-5, a fall from 2.0 to 1.9 (0.05) continues
    // the run, while one from 1.0 to 0.999995 (5e-6) ends it. A NaN now makes the comparison false
    // and ends it too.
    return std::isfinite(before) && before > 0 && (before - now) / before > mMinChangeForImprovement;
}

// Replaces the coefficients with the start that a short run from each candidate shows to be best.
// A false return means that some step failed, not that no start was found; the coefficients are
// set in that case as well.
bool GUIHelperDataCurveFit::GetBestStartingCoefficientsForCurveFit(double xMin, double xMax,
                                                                   const std::vector<double>& x, double yMin,
                                                                   double yMax, const std::vector<double>& y,
                                                                   std::vector<double>& coefficients)
{
    if (!GUtils::Assert(!coefficients.empty(), __FILE__,
                        "GUIHelperDataCurveFit::GetBestStartingCoefficientsForCurveFit", __LINE__))
        return false;
    bool ok = true;
    const unsigned m = static_cast<unsigned>(coefficients.size());
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return true;

    // At most t points, evenly spread from the first.
    const std::size_t n = std::min(x.size(), y.size());
    const std::size_t t = mTrialVectorDataThreshold;
    std::vector<double> xUsed, yUsed;
    if (n > t)
    {
        // The quotient is at least 1 because n exceeds t, and t is held to at least 1 by the
        // constructor. With 1000 points and a threshold of 300 the step is 3, and the last index
        // read is 299 * 3 = 897.
        const std::size_t step = n / t;
        xUsed.resize(t);
        yUsed.resize(t);
        for (std::size_t i = 0; i < t; ++i)
        {
            xUsed[i] = x[i * step];
            yUsed[i] = y[i * step];
        }
    }
    else
    {
        xUsed.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
        yUsed.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    }
    const std::size_t v = xUsed.size();

    // Small data sets are cheap to search, so they get more start vectors.
    std::uint64_t trials = mTrialVectorCount;
    // With the defaults of 130 vectors and 300 points, fewer than 30 points give 1300 trials,
    // fewer than 60 give 650, fewer than 300 give 260, and 300 give 130. The 64-bit count keeps
    // the product from overflowing.
    if (v < t)
        trials *= v < t / 10 ? 10 : v < t / 5 ? 5 : 2;
    const double xRange = std::fabs(xMax - xMin);
    const double yRange = std::fabs(yMax - yMin);

    std::vector<std::vector<double>> list;
    const unsigned half = static_cast<unsigned>(std::min<std::uint64_t>(trials / 2, 0xFFFFFFFFu));
    // Three scales are tried because the size of a coefficient is not known beforehand: the extent
    // of the data, its largest values, and 1.
    AddTrialVectors(half, m, xRange, yRange, list);
    AddTrialVectors(half, m, xMax, yMax, list);
    AddTrialVectors(kUnitTrialVectors, m, 1.0, 1.0, list);
    if (model->GetModelType() == GFunctionModel::kSineType)
    {
        std::vector<double> sine = coefficients;
        sine[0] = yRange / 2;
        // Uses the shared work arrays and frees them, so it must run before they are allocated for
        // the search below.
        GetSinStartingCoefficients(xUsed, yUsed, sine);
        list.push_back(sine);
    }
    // The given start and its adjusted form must stay the last two entries, since firstOwn is
    // counted back from the end of the list.
    list.push_back(coefficients);
    AdjustCurveFitCoefficientsByFunctionType(xUsed, coefficients);
    list.push_back(coefficients);

    // The last two starts are the user's own (as given and as adjusted to
    // the data); every other start is a trial. Trials may land on another
    // minimum that matches the points as well (a sine sampled 20 times a
    // second at an angular frequency of 6 or of 6 + 40 pi), so a trial
    // replaces the user's start only when it does meaningfully better.
    const std::size_t firstOwn = list.size() - 2;
    std::vector<double> bestOwn = coefficients;
    std::vector<double> bestTrial = coefficients;
    double bestOwnChi = kStartChiSquare;
    double bestTrialChi = kStartChiSquare;
    std::size_t bestTrialIndex = 0;
    unsigned long long steps = 0;
    AllocateFitArrays(static_cast<unsigned>(v), m);
    // The search moves every coefficient, whatever the model holds.
    const std::vector<int> flags(m, 1);
    for (std::size_t p = 0; p < list.size(); ++p)
    {
        std::vector<double> current = list[p];
        double chi = kStartChiSquare;
        double last = kStartChiSquare;
        double lambda = -1.0;
        unsigned i = 0;
        unsigned noChange = 0;
        while (chi > kChiSquareFloor && i < mTrialIterationCount)
        {
            ++steps;
            // A failed step ends only this vector; the chi-square it had reached still takes part
            // in the comparison.
            if (!LevenbergMarquardtStep(xUsed.data(), yUsed.data(), static_cast<int>(v), current.data(),
                                        flags.data(), static_cast<int>(m), &chi, model, &lambda))
            {
                ok = false;
                break;
            }
            // The first step is exempt, so a poor start gets one chance to improve before it is
            // dropped.
            if (i > 0 && chi > mTrialMaxChiSquare)
                break;
            // Any decrease moves the mark; only a large one counts as progress.
            if (chi < last)
            {
                // The fall is measured in absolute terms here, unlike the relative test of
                // StillFalling.
                if (last - chi > mMinChangeForImprovement)
                    noChange = 0;
                last = chi;
            }
            ++noChange;
            if (i > 10 && noChange > mTrialMaxNoChangeIterations)
                break;
            ++i;
        }
        // Ties keep the earlier vector; a NaN chi-square never wins.
        const bool own = p >= firstOwn;
        double& bestChi = own ? bestOwnChi : bestTrialChi;
        // If no start of a group gets below the initial mark, that group keeps the adjusted
        // coefficients it was initialised with.
        if (bestChi > std::fabs(chi))
        {
            bestChi = std::fabs(chi);
            (own ? bestOwn : bestTrial) = current;
            if (!own)
                bestTrialIndex = p;
        }
    }
    // Meaningfully: by more than one unit of the noise variance that the
    // user's start leaves (its chi-square per degree of freedom).
    const double unit = v > m ? bestOwnChi / static_cast<double>(v - m) : 0.0;
    // With 22 points, 2 coefficients and an own chi-square of 20, one unit is 20 / 20 = 1: a trial
    // at 19.5 is passed over and one at 18.9 wins. Without spare points the unit is 0 and any
    // lower value wins.
    const bool trialWins = bestTrialChi < bestOwnChi - unit;
    const std::vector<double>& best = trialWins ? bestTrial : bestOwn;
    if (GUtils::IsLogging())
        GUtils::WriteToLog(
            L"Start search: " + GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(list.size())) +
                L" start vectors, " + GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(steps)) +
                L" steps on " + GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(v)) +
                L" points; " +
                (trialWins ? L"trial vector " + GTextUtils::ConvertUnsignedToString(
                                                    static_cast<unsigned>(bestTrialIndex)) +
                                 L" ChiSqr " + GTextUtils::ConvertNumberToString(bestTrialChi, 3, 0, false) +
                                 L" beat the given start's ChiSqr "
                           : std::wstring(L"kept the given start, ChiSqr ")) +
                GTextUtils::ConvertNumberToString(bestOwnChi, 3, 0, false),
            __FILE__, "GUIHelperDataCurveFit::GetBestStartingCoefficientsForCurveFit", __LINE__);
    coefficients = best;
    FreeFitArrays();
    return ok;
}

// Appends random vectors whose entries spread over many powers of ten, with small exponents the
// most frequent. Each entry uses up several random numbers in a fixed order, so adding or moving a
// draw changes all vectors that follow.
void GUIHelperDataCurveFit::AddTrialVectors(unsigned count, unsigned coefficientCount, double firstScale,
                                            double secondScale, std::vector<std::vector<double>>& list)
{
    for (unsigned v = 0; v < count; ++v)
    {
        std::vector<double> vector(coefficientCount);
        for (double& entry : vector)
        {
            const double sign = DrawRandom() > 16383 ? 1.0 : -1.0;
            // The remainder is at most 32766, which keeps the fraction below 1.
            double fraction = (DrawRandom() % 32767) / 32767.0;
            fraction *= DrawRandom() < 16383 ? firstScale : secondScale;
            // e is 0 for j from 128 to 255, 1 from 64 to 127, ..., 7 for 1.
            const unsigned j = static_cast<unsigned>(DrawRandom() % 255) + 1;
            int e = 7 - (static_cast<int>(std::bit_width(j)) - 1);
            if (DrawRandom() > 16383)
                e = -e;
            // For a fraction of 0.5, a scale of 20 and j = 40, the bit width is 6 and e is 2; with
            // e negated and a negative sign the entry is -10 * 0.01 = -0.1.
            entry = sign * fraction * PowerOfTen(e);
        }
        list.push_back(std::move(vector));
    }
}

// Fits the given start to the width of the data for the model types that are sensitive to it;
// other types keep theirs.
void GUIHelperDataCurveFit::AdjustCurveFitCoefficientsByFunctionType(const std::vector<double>& x,
                                                                     std::vector<double>& coefficients)
{
    if (!GUtils::Assert(!x.empty(), __FILE__,
                        "GUIHelperDataCurveFit::AdjustCurveFitCoefficientsByFunctionType", __LINE__))
        return;
    const GFunctionModel* model = GetFunctionModel();
    if (!model)
        return;
    // The data are ordered, so the ends are the extremes.
    const double s = std::max(std::fabs(x.front()), std::fabs(x.back()));
    // The negated form also leaves the coefficients alone when the extreme is NaN.
    if (!(s > kRescaleAbove))
        return;
    const auto divide = [&](std::size_t k)
    {
        if (k < coefficients.size())
            coefficients[k] /= s;
    };
    switch (model->GetModelType())
    {
    case kExponentialDecayType:
    case kGrowthType:
        // Dividing by the extreme keeps the product of coefficient and x moderate: with x up to
        // 200, a coefficient of 1 becomes 0.005 and the product at the far end stays 1 rather than
        // 200.
        divide(2);
        break;
    case kPowerOfTenType:
        divide(1);
        break;
    case kNormalGaussianType:
        if (coefficients.size() > 1)
            coefficients[1] = s / 2;
        break;
    default:
        break;
    }
}

// Completes a sine start whose amplitude the caller has already put in coefficient 0. The
// frequency comes from the spectrum, and a short fit then finds the remaining coefficients.
bool GUIHelperDataCurveFit::GetSinStartingCoefficients(const std::vector<double>& x,
                                                       const std::vector<double>& y,
                                                       std::vector<double>& coefficients)
{
    double frequency = EstimateSinFrequency(x, y);
    const unsigned n = static_cast<unsigned>(std::min(x.size(), y.size()));
    const unsigned m = static_cast<unsigned>(coefficients.size());
    AllocateFitArrays(n, m);
    // Amplitude and angular coefficient held; phase and offset fitted.
    std::vector<int> flags(m, 1);
    for (unsigned k = 0; k < m && k < 2; ++k)
        flags[k] = 0;
    double lambda = -1.0;
    double chi = kSineStartChiSquare;
    bool result = true;
    GFunctionModel* model = GetFunctionModel();
    if (model && m > 1)
    {
        // NaN, when no frequency could be found, and values near zero are replaced, because a sine
        // that hardly turns over the data gives the fit nothing to follow.
        if (!std::isfinite(frequency) || frequency < kSineFrequencyFloor)
            frequency = kSineFrequencyFallback;
        // Turns cycles per unit of x into an angle per unit of x: 0.5 becomes about 3.14 in
        // radians or 180 in degrees.
        coefficients[1] = frequency * (GDocument::UseRadians() ? 2 * std::numbers::pi : 360.0);
        for (int step = 0; step < kSineStartSteps && chi > kChiSquareFloor; ++step)
            if (!LevenbergMarquardtStep(x.data(), y.data(), static_cast<int>(n), coefficients.data(),
                                        flags.data(), static_cast<int>(m), &chi, model, &lambda))
            {
                result = false;
                break;
            }
    }
    FreeFitArrays();
    return result;
}

double GUIHelperDataCurveFit::EstimateSinFrequency(const std::vector<double>& x, const std::vector<double>& y)
{
    if (std::min(x.size(), y.size()) < 2)
        return kNaN;
    std::vector<double> frequencies, amplitudes;
    GNumericalMethods::FFT(3, x, y, frequencies, amplitudes);
    const int i = GNumericalMethods::IndexOfLargestMagnitude(amplitudes, true);
    // A negative index becomes a huge unsigned number and fails the bound, so this one comparison
    // covers both ends.
    return static_cast<unsigned>(i) < frequencies.size() ? frequencies[static_cast<unsigned>(i)] : kNaN;
}

// Tells the retry loop whether a result can stand. It answers true when it cannot judge, so that a
// missing model or coefficient ends the retries.
bool GUIHelperDataCurveFit::IsNonSinFitOrSinFitOK(const std::vector<double>& x)
{
    const GFunctionModel* model = GetFunctionModel();
    if (!GUtils::Assert(model != nullptr && x.size() >= 2, __FILE__,
                        "GUIHelperDataCurveFit::IsNonSinFitOrSinFitOK", __LINE__))
        return true;
    if (model->GetModelType() != GFunctionModel::kSineType)
        return true;
    const std::vector<double> coefficients = model->GetCoefficients();
    if (!GUtils::Assert(coefficients.size() > 1, __FILE__, "GUIHelperDataCurveFit::IsNonSinFitOrSinFitOK",
                        __LINE__))
        return true;
    const double b = coefficients[1];
    // The first spacing stands for the whole trace, so the points must be in order here, and
    // evenly sampled data are assumed.
    if (!GUtils::IsFrequencyAboveNyquist(b, x[1] - x[0]))
        return true;
    GUtils::Trace(L"Got bad sin fit coefficient B: " + GTextUtils::ConvertNumberToString(b, 3, 0, false),
                  __FILE__, "GUIHelperDataCurveFit::IsNonSinFitOrSinFitOK", __LINE__);
    return false;
}

// Measures how well the present coefficients match the points without changing them, using the
// same error formula as the iterative fit.
void GUIHelperDataCurveFit::CalculateManualFitError(const std::vector<double>& x,
                                                    const std::vector<double>& y)
{
    GFunctionModel* model = GetFunctionModel();
    const std::size_t n = x.size();
    if (!model || n < 2)
    {
        mFitError = 0.0;
        return;
    }
    const std::size_t m = model->GetCoefficientCount();
    // The recalculation took the offset off x and the model takes it off again.
    const double offset = model->GetTimeOffsetOn() ? model->GetTimeOffset() : 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n && i < y.size(); ++i)
    {
        const double value = model->CalculateValue(x[i] + offset);
        // A single value that is not finite would make the whole sum useless, so such points add
        // nothing.
        if (!std::isfinite(value))
            continue;
        sum += (y[i] - value) * (y[i] - value);
    }
    mFitError = m < n ? std::sqrt(sum / static_cast<double>(n - m)) : std::sqrt(sum);
}

void GUIHelperDataCurveFit::InitializeParameterIncrements()
{
    const GFunctionModel* model = GetFunctionModel();
    if (!GUtils::Assert(model != nullptr, __FILE__, "GUIHelperDataCurveFit::InitializeParameterIncrements",
                        __LINE__))
        return;
    mParameterIncrements.clear();
    // The step is a tenth of the coefficient's size: -5 gives 0.5. A coefficient of 0 gets 0.1,
    // since a tenth of it would never move it.
    for (double c : model->GetCoefficients())
        mParameterIncrements.push_back(std::fabs(c) < kChiSquareFloor ? 0.1 : std::fabs(c) / 10);
}

// --- Work arrays ---

void GUIHelperDataCurveFit::AllocateFitArrays(unsigned n, unsigned m)
{
    // Sets the row lists back to empty; the loop below appends to them and would otherwise add to
    // the old rows.
    FreeFitArrays();
    mFitPointCount = n;
    mFitCoefficientCount = m;
    // The cells get their final size before any row pointer is taken, because a later resize could
    // move them and leave the rows dangling.
    mCovarianceCells.assign(static_cast<std::size_t>(m) * m, 0.0);
    mAlphaCells.assign(static_cast<std::size_t>(m) * m, 0.0);
    mRightHandCells.assign(m, 0.0);
    for (unsigned i = 0; i < m; ++i)
    {
        // The step expects matrices as arrays of row pointers, so each row points into one flat
        // block: with 3 coefficients, row 1 starts at cell 3. The right-hand side is a matrix one
        // column wide.
        mCovarianceRows.push_back(&mCovarianceCells[static_cast<std::size_t>(i) * m]);
        mAlphaRows.push_back(&mAlphaCells[static_cast<std::size_t>(i) * m]);
        mRightHandRows.push_back(&mRightHandCells[i]);
    }
    // Unit weights: chi-square is the plain sum of squared residuals.
    mSigma.assign(n, 1.0);
    mTrialCoefficients.assign(m, 0.0);
    mBeta.assign(m, 0.0);
    mDelta.assign(m, 0.0);
}

void GUIHelperDataCurveFit::FreeFitArrays()
{
    // With both counts at 0, LevenbergMarquardtStep refuses any real problem until the arrays are
    // allocated again.
    mFitPointCount = 0;
    mFitCoefficientCount = 0;
    Release(mCovarianceCells);
    Release(mCovarianceRows);
    Release(mAlphaCells);
    Release(mAlphaRows);
    Release(mSigma);
    Release(mTrialCoefficients);
    Release(mBeta);
    Release(mDelta);
    Release(mRightHandCells);
    Release(mRightHandRows);
}

// Makes one step on the shared arrays and updates a, chi-square and lambda in place. The sizes are
// checked against the last allocation, because the routine receives bare pointers and could not
// notice an overrun itself.
bool GUIHelperDataCurveFit::LevenbergMarquardtStep(const double* x, const double* y, int ndata, double* a,
                                                   const int* ia, int ma, double* chiSquare,
                                                   GFunctionModel* model, double* lambda)
{
    if (!GUtils::Assert(ndata >= 0 && ma >= 0 && static_cast<unsigned>(ndata) <= mFitPointCount &&
                            static_cast<unsigned>(ma) <= mFitCoefficientCount,
                        __FILE__, "GUIHelperDataCurveFit::LevenbergMarquardtStep", __LINE__))
        return false;
    return GNumericalMethods::LevenbergMarquardtStep(
        x, y, mSigma.data(), ndata, a, ia, ma, mCovarianceRows.data(), mAlphaRows.data(), chiSquare, model,
        lambda, mTrialCoefficients.data(), mBeta.data(), mDelta.data(), mRightHandRows.data());
}

// The start vectors draw all their random numbers through here, which makes it the one place to
// change their source.
int GUIHelperDataCurveFit::DrawRandom()
{
    return GMathEngine::Rand();
}
