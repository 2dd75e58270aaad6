#include "GDataCollectMiniGCPanel.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GXControlBinding.h"
#include "SColumnOptions.h"

#include <algorithm>

const std::array<GDataCollectMiniGCPanel::SValueControls, GDataCollectMiniGCPanel::kNumBindings>
    GDataCollectMiniGCPanel::kValues = {{
        {2365, 2366, 30.0, 120.0, 5.0, 0},
        {2359, 2360, 0.0, 999.0, 1.0, 0},
        {2363, 2364, 1.0, 10.0, 1.0, 0},
        {2357, 2358, 30.0, 120.0, 5.0, 0},
        {2355, 2356, 0.0, 999.0, 1.0, 0},
        {2367, 2368, 0.0, 999.0, 1.0, 1},
        {2361, 2362, 0.0, 21.0, 1.0, 1},
    }};

namespace
{
// Fixed decimals in the edits.
constexpr int kFixedDecimals = 1;
constexpr double kStartValue = 35.0;
constexpr double kOtherStartValue = 5.0;
constexpr int kMinutes = 2;
constexpr double kGraphMinimumY = 20.0;
constexpr double kGraphMaximumY = 120.0;
constexpr int kGraphXScaleMode = 2;
} // namespace

GDataCollectMiniGCPanel::GDataCollectMiniGCPanel() = default;

GDataCollectMiniGCPanel::~GDataCollectMiniGCPanel() = default;

void GDataCollectMiniGCPanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record, GUIGraph2D* graph)
{
    mPlatformDialog = page;
    mRecord = record;
    mGraph = graph;
    mFirstUpdate = true;
    for (int i = 0; i < kNumBindings; ++i)
    {
        const SValueControls& value = kValues[static_cast<std::size_t>(i)];
        auto binding = std::make_unique<GXControlBinding>(page, i, value.editID, value.stepperID, 0);
        binding->SetRange(value.minimum, value.maximum, value.step);
        binding->SetValue(i == kStartTemp ? kStartValue : kOtherStartValue);
        binding->SetNumberFormat(kFixedDecimals, value.decimals);
        binding->SetTarget(this);
        mBindings[static_cast<std::size_t>(i)] = std::move(binding);
    }
    FillControls();
}

GXControlBinding* GDataCollectMiniGCPanel::GetBinding(int index) const
{
    return index >= 0 && index < kNumBindings ? mBindings[static_cast<std::size_t>(index)].get() : nullptr;
}

double GDataCollectMiniGCPanel::Value(int index) const
{
    const GXControlBinding* binding = GetBinding(index);
    return binding ? binding->GetValue() : 0.0;
}

double GDataCollectMiniGCPanel::RampEnd() const
{
    double ramp = Value(kRampRate);
    if (ramp <= 0.0)
        ramp = 1.0;
    return Value(kHoldTime) + (Value(kFinalTemp) - Value(kStartTemp)) / ramp;
}

void GDataCollectMiniGCPanel::FillControls()
{
    GDialogs::OSShowControl(mPlatformDialog, kModeComboID, false);
    if (mRecord)
    {
        const double values[kNumBindings] = {
            mRecord->GetMiniGCStartTemp(),  mRecord->GetMiniGCHoldTime(),       mRecord->GetMiniGCRampRate(),
            mRecord->GetMiniGCFinalTemp(),  mRecord->GetMiniGCFinalHoldTime(),  mRecord->GetMiniGCTotalLength(),
            mRecord->GetMiniGCPressure(),
        };
        for (int i = 0; i < kNumBindings; ++i)
            if (GXControlBinding* binding = GetBinding(i))
                binding->SetValue(values[i]);
    }
    UpdateProfileGraph();
}

void GDataCollectMiniGCPanel::GetControls()
{
    if (!mRecord || !GetBinding(kPressure))
        return;
    mRecord->SetMiniGCStartTemp(Value(kStartTemp));
    mRecord->SetMiniGCHoldTime(Value(kHoldTime));
    mRecord->SetMiniGCRampRate(Value(kRampRate));
    mRecord->SetMiniGCFinalTemp(Value(kFinalTemp));
    mRecord->SetMiniGCFinalHoldTime(Value(kFinalHoldTime));
    mRecord->SetMiniGCTotalLength(Value(kTotalLength));
    mRecord->SetMiniGCPressure(Value(kPressure));
    mRecord->SetDuration(Value(kTotalLength) * 60.0);
    mRecord->SetTimeUnit(kMinutes);
}

void GDataCollectMiniGCPanel::BindingValueChanged(GXControlBinding* binding, double value, std::int32_t source)
{
    OnValueChanged(binding, value, source);
}

// A value typed is taken as it is; a step or leaving the edit fits the
// program around it. Each setting takes effect only within its range.
void GDataCollectMiniGCPanel::OnValueChanged(GXControlBinding* binding, double value, std::int32_t source)
{
    const bool adjust = source != GXControlBindingTarget::kFromTextEdit && binding;
    bool programBound = true;
    for (int i = kStartTemp; i <= kTotalLength; ++i)
        programBound = programBound && GetBinding(i);
    if (adjust && programBound)
    {
        const int key = binding->GetBindingKey();
        if (key == kTotalLength)
        {
            const double rampEnd = RampEnd();
            const double finalHold = value >= rampEnd ? value - rampEnd : 0.0;
            GetBinding(kFinalHoldTime)->SetValue(finalHold);
            GetBinding(kTotalLength)->SetValue(rampEnd + Value(kFinalHoldTime));
        }
        else if (key != kPressure)
        {
            if (key == kStartTemp)
                GetBinding(kStartTemp)->SetValue(std::min(Value(kFinalTemp), value));
            if (key == kFinalTemp)
                GetBinding(kFinalTemp)->SetValue(std::max(Value(kStartTemp), value));
            GetBinding(kTotalLength)->SetValue(RampEnd() + Value(kFinalHoldTime));
        }
    }
    if (adjust && binding->GetBindingKey() == kPressure && value < kMinimumPressure)
        if (GXControlBinding* pressure = GetBinding(kPressure))
            pressure->SetValue(kMinimumPressure);
    UpdateProfileGraph();
}

void GDataCollectMiniGCPanel::SetUpGraph()
{
    if (!mGraph)
        return;
    mGraph->SetXScaleMode(kGraphXScaleMode);
    mGraph->SetYMin(kGraphMinimumY, false, true);
    mGraph->SetYMax(kGraphMaximumY, false, true);
    mGraph->SetXMin(0.0, true);
    mGraph->SetXMax(mRecord ? mRecord->GetMiniGCTotalLength() : Value(kTotalLength), true);
    mGraph->InvalidateAndRedraw();
}

void GDataCollectMiniGCPanel::BuildProfileColumns(std::vector<std::vector<double>>* lists,
                                                  std::vector<SColumnOptions>* options) const
{
    const double start = Value(kStartTemp);
    const double hold = Value(kHoldTime);
    const double final = Value(kFinalTemp);
    if (lists)
        *lists = {{0.0, hold, RampEnd(), Value(kTotalLength)}, {start, start, final, final}};
    if (options)
    {
        options->assign(2, SColumnOptions());
        (*options)[0].objectOptions.nameSet = true;
        (*options)[0].objectOptions.name = L"Time";
        (*options)[0].objectOptions.unitsSet = true;
        (*options)[0].objectOptions.units = L"min";
        (*options)[1].objectOptions.nameSet = true;
        (*options)[1].objectOptions.name = L"Temperature";
        (*options)[1].objectOptions.unitsSet = true;
        (*options)[1].objectOptions.units = GTextUtils::GetStringByKey(L"ZUZI_CELSIUS_SHORT");
    }
}

void GDataCollectMiniGCPanel::UpdateProfileGraph()
{
    if (!mGraph || GStdObject::GetObjectPtrFromID(mGraph->GetID()) != mGraph)
        return;
    if (mFirstUpdate)
    {
        mFirstUpdate = false;
        SetUpGraph();
    }
    GetControls();
    std::vector<std::vector<double>> lists;
    BuildProfileColumns(&lists, nullptr);
    const std::vector<int> yColumns = mGraph->GetLeftYAxisColumnIDs();
    auto* times = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(mGraph->GetBaseColumnID()));
    auto* temperatures =
        yColumns.empty() ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(yColumns.front()));
    if (!times || !temperatures)
        return;
    for (std::uint32_t row = 0; row < 4; ++row)
    {
        times->SetValue(row, lists[0][row]);
        temperatures->SetValue(row, lists[1][row]);
    }
    mGraph->SetXMax(RampEnd() + Value(kFinalHoldTime));
    times->Broadcast(Msg::kColumnChanged, times);
    temperatures->Broadcast(Msg::kColumnChanged, temperatures);
}
