// GMathEngine: the functions that look beyond their arguments: analysis and
// dataSets over the same-named columns of every data set, and
// ElectrophoresisInterpolate through a curve fit on the document's pages.
#include "GMathEngine.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GUIHelperDataCurveFit.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Row positions (from 0) are cut here, well clear of the open end's
// all-bits-set.
constexpr double kLastPosition = 2147483647.0;
// The page-object type of the curve-fit box.
constexpr int kCurveFitType = 89;

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

GDataWorld* DataWorld(const char* function)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GUtils::Assert(world != nullptr, __FILE__, function, __LINE__);
    return world;
}

// A 1-based row argument as a position from 0: the integer part, 0 below
// the first row.
double PositionOf(double row)
{
    return std::clamp(std::trunc(row - 1), 0.0, kLastPosition);
}
} // namespace

GTreeValue GMathEngine::tv_analysis(int columnID, const GTreeValue& b, const GTreeValue& c)
{
    const wchar_t* const function = L"analysis";
    if (!CheckColumnReference(columnID, 1, function))
        return Number(0);
    // Only the kinds are checked, whatever the keys say of the values.
    if (!b.IsScalar)
    {
        ReportArgumentError(L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE_INTEGER", 2, function);
        return Number(0);
    }
    if (!c.IsScalar)
    {
        ReportArgumentError(L"ZUZI_ARGUMENT_CANNOT_BE_NEGATIVE", 3, function);
        return Number(0);
    }
    GDataWorld* world = DataWorld("GMathEngine::tv_analysis");
    const auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
    if (!world || !column)
        return Number(0);

    const double n = b.Scalar;
    const double k = c.Scalar;
    const double first = std::isfinite(n - 1) ? PositionOf(n) : 0;
    // k > 0: rows n to k of every column (either way round), padded with
    // NaN past a column's end, so that each gives as many values.
    // k <= 0: the open end, each column's rows from n to its own last.
    // NaN k: the last position is 0, and nothing is padded.
    const bool openEnd = k <= 0;
    const bool padded = k > 0;
    const double last = padded ? PositionOf(k) : 0;
    // Each column gives the window's rows, padded: its size is the caller's.
    if (padded && std::fabs(last - first) + 1 > GColumn::kMostRows)
    {
        ReportArgumentError(L"ZUZI_ARGUMENT_TOO_MANY_ROWS", 3, function);
        return Number(0);
    }

    std::vector<double> values;
    for (int id : world->GetColumnIDsByName(column->GetName()))
    {
        const auto* same = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
        if (!GUtils::Assert(same != nullptr, __FILE__, "GMathEngine::tv_analysis", __LINE__))
            continue;
        const std::uint64_t rows = same->GetNumCells();
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        if (openEnd || !padded)
        {
            // Only rows the column has; none at or after n, nothing.
            lo = openEnd ? static_cast<std::uint64_t>(first) : 0;
            hi = openEnd ? rows : std::min(static_cast<std::uint64_t>(first) + 1, rows);
            if (lo >= hi)
                continue;
            --hi;
        }
        else
        {
            lo = static_cast<std::uint64_t>(std::min(first, last));
            hi = static_cast<std::uint64_t>(std::max(first, last));
        }
        for (std::uint64_t r = lo; r <= hi; ++r)
        {
            const auto row = static_cast<std::uint32_t>(r);
            values.push_back(r < rows && same->IsValidNumber(row) ? same->GetValueAt(row) : kNaN);
        }
    }
    return GTreeValue::MakeColumn(std::move(values));
}

GTreeValue GMathEngine::tv_dataSets(int columnID)
{
    if (!CheckColumnReference(columnID, 1, L"dataSets"))
        return Number(0);
    GDataWorld* world = DataWorld("GMathEngine::tv_dataSets");
    const auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
    if (!world || !column)
        return Number(0);
    GTreeValue result;
    result.IsScalar = false;
    result.IsText = true;
    const std::wstring name = column->GetName();
    for (int id : world->GetChildIDVector())
    {
        GDataSet* dataSet = world->GetDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GMathEngine::tv_dataSets", __LINE__))
            continue;
        if (dataSet->GetColumnByName(name))
            result.Texts.push_back(dataSet->GetName());
    }
    return result;
}

GTreeValue GMathEngine::tv_ElectrophoresisInterpolate(int firstColumnID, int secondColumnID, const GTreeValue& c)
{
    if (!CheckColumn(c, 3, L"ElectrophoresisInterpolate"))
        return Number(0);
    // Fits waiting for an update are brought up to date first.
    GMessenger::DeliverAllPendingMessages();
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    std::vector<double> values;
    if (!document)
        return GTreeValue::MakeColumn(std::move(values));
    for (int id : document->GetObjectIDsOfType(kCurveFitType))
    {
        auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GStdObject::GetObjectPtrFromID(id));
        if (!fit || fit->GetTraceColumnID() != secondColumnID || fit->GetXColumnID() != firstColumnID)
            continue;
        // A box whose model is gone has nothing to give: the next may.
        GFunctionModel* model = fit->GetFunctionModel();
        if (!model)
            continue;
        values.reserve(c.Values.size());
        for (double x : c.Values)
            values.push_back(model->CalculateValue(x));
        break;
    }
    return GTreeValue::MakeColumn(std::move(values));
}
