// GColumn: generated values, computed columns and automatic precision.
#include "GColumn.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDecimalPlaces.h"
#include "GException.h"
#include "GMathEngine.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDependencyIDList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace
{
constexpr std::uint32_t kLastRow = static_cast<std::uint32_t>(-1);

// The first key of each name list and its length, by generate type 2 to 5.
struct SNameList
{
    const wchar_t* firstKey;
    std::uint32_t length;
};
constexpr SNameList kNameLists[] = {
    {L"ZUZI_MONTH_NAME", 12},
    {L"ZUZI_SHORT_MONTH_NAME", 12},
    {L"ZUZI_DAY_OF_WEEK_NAME", 7},
    {L"ZUZI_SHORT_DAY_OF_WEEK_NAME", 7},
};
} // namespace

bool GColumn::GenerateData(int type, double start, double end, double increment, std::uint32_t nameStart,
                           std::uint32_t number)
{
    // Records filled from columns reach here unchecked (sensor columns, stored
    // runs, settings read from a document): a sequence that cannot be counted
    // leaves the column alone.
    if (type == 0 && !(std::isfinite(start) && std::isfinite(end) && std::isfinite(increment) &&
                       increment != 0 && start != end))
    {
        GUtils::Trace(L"No values generated for " + mName + L": start " +
                          GTextUtils::ConvertNumberToString(start, 0, 0, true) + L", end " +
                          GTextUtils::ConvertNumberToString(end, 0, 0, true) + L", increment " +
                          GTextUtils::ConvertNumberToString(increment, 0, 0, true),
                      __FILE__, "GColumn::GenerateData", __LINE__);
        return false;
    }

    mGenerateType = type;
    mGenerateStart = start;
    mGenerateEnd = end;
    mGenerateIncrement = increment;
    mNameStart = static_cast<int>(nameStart);
    mNumber = static_cast<int>(number);
    mGenerateValues = true;
    DeleteRows(0, kLastRow);

    GDataWorld* world = FindDataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GColumn::GenerateData", __LINE__))
        return true;

    // A text column takes numbers as their general text.
    auto appendNumber = [this](double value)
    {
        if (mDataType == 4)
            AppendText(GTextUtils::ConvertNumberToString(value, 3, 0, true));
        else
            AppendValue(value);
    };
    try
    {
        switch (type)
        {
        case 0:
        {
            // The sign the user typed does not matter: the values run from
            // start towards end.
            const double step = start < end ? std::fabs(increment) : -std::fabs(increment);
            const int count = GUtils::CalculateNumberOfIncrements(start, end, step);
            const std::vector<double> values = GMathEngine::step(start, step, count, 1, 0);
            mCells.Reserve(values.size());
            for (double value : values)
                appendNumber(value);
            break;
        }
        case 1:
            for (std::uint32_t i = 0; i < number; ++i)
                appendNumber(start);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        {
            const SNameList& list = kNameLists[type - 2];
            const unsigned first = GTextUtils::GetStringIndexByKey(list.firstKey);
            for (std::uint64_t i = nameStart; i < std::uint64_t{nameStart} + number; ++i)
                AppendText(GTextUtils::GetStringByIndex(first + static_cast<unsigned>(i % list.length)));
            break;
        }
        case 6:
            for (int i = 0; i < world->GetChildCount(); ++i)
            {
                auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
                if (GUtils::Assert(dataSet != nullptr, __FILE__, "GColumn::GenerateData", __LINE__) &&
                    dataSet->GetShowInDataBrowser())
                    AppendText(dataSet->GetName());
            }
            break;
        case 7:
            for (int i = 0; i < world->GetChildCount(); ++i)
            {
                auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
                if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GColumn::GenerateData", __LINE__))
                    continue;
                for (int j = 0; j < dataSet->GetChildCount(); ++j)
                {
                    auto* object = dynamic_cast<GQZTData*>(dataSet->GetChildPtrFromIndex(j));
                    if (GUtils::Assert(object != nullptr, __FILE__, "GColumn::GenerateData", __LINE__))
                        AppendText(object->GetQualifiedName());
                }
            }
            break;
        default:
            break;
        }
    }
    catch (const std::bad_alloc& exception)
    {
        if (GApplicationBrain* brain = GetAppBrain())
            brain->ReleaseEmergencyReserve();
        DeleteRows(0, kLastRow);
        GException::ShowExceptionMessage(&exception);
    }
    return true;
}

bool GColumn::IsCalculatedColumn() const
{
    return GetDataSourceType() == 26;
}

bool GColumn::IsHistogramColumn() const
{
    return GetDataSourceType() == 27;
}

bool GColumn::IsFFTColumn() const
{
    return GetDataSourceType() == 28;
}

bool GColumn::IsComputedColumn() const
{
    const int type = GetDataSourceType();
    return type == 26 || type == 27 || type == 28;
}

int GColumn::GetLiveValueWindow()
{
    if (auto* source = dynamic_cast<GCalcColumnSource*>(GetObjectPtrFromID(mDataSourceID)))
        return source->GetLiveValueWindow();
    return 1;
}

void* GColumn::CollectDependencies(void* record)
{
    auto* list = static_cast<SDependencyIDList*>(record);
    if (!list || mDataSourceID == 0 || !dynamic_cast<GCalcColumnSource*>(GetObjectPtrFromID(mDataSourceID)))
        return nullptr;
    // The source adds what it depends on before itself.
    const std::vector<int> local{mDataSourceID};
    for (int id : local)
        if (GStdObject* object = GetObjectPtrFromID(id))
            object->CollectDependencies(record);
    list->ids.insert(list->ids.end(), local.begin(), local.end());
    return nullptr;
}

namespace
{
// How many of the nine decimals of the value's text are not trailing zeros.
// Apart from the checks before it: a read of millions of cells calls those,
// and the text's room would weigh on each call.
[[gnu::noinline]] int NineDecimalsUsed(double value)
{
    char text[512];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 9);
    if (written.ec != std::errc())
        return 0;
    const char* point = std::find(text, written.ptr, '.');
    if (point == written.ptr)
        return 0;
    const char* end = written.ptr;
    while (end > point + 1 && end[-1] == '0')
        --end;
    return static_cast<int>(end - point - 1);
}
} // namespace

int GColumn::MostDecimalsOf(const double* values, std::size_t count)
{
    // As UpdateAutomaticPrecision does for each value as it is stored.
    int most = 0;
    for (std::size_t i = 0; i < count && most <= 8; ++i)
    {
        const double value = GUtils::LimitMagnitude(values[i]);
        if (std::isfinite(value) && !GDecimalPlaces::SurelyWithin(value, most))
            most = std::max(most, NineDecimalsUsed(value));
    }
    return most;
}

void GColumn::UpdateAutomaticPrecision(double value)
{
    if (!mAutomaticDecimal || !mUseDecimalPlaces || mPrecision > 8 || !std::isfinite(value))
        return;
    // Every collected point passes here, so the text is written only when
    // the bound shows that it may hold more decimals than the precision.
    if (GDecimalPlaces::SurelyWithin(value, mPrecision))
        return;
    const int decimals = NineDecimalsUsed(value);
    if (decimals > mPrecision)
    {
        SetPrecision(decimals);
        ClearNumberCellTexts();
    }
}
