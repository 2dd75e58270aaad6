// The photogate's distance or length: the user-parameter constant that its
// calculated columns use, edited with its units.
#include "ZIVAInterface.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"
#include "SCalibrationRecord.h"
#include "SMathConstant.h"
#include "SSetDistanceLengthDlgData.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

namespace
{
const char* const kFunction = "ZIVAInterface::SetPhotogateDistance";

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

GColumn* ColumnOf(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

GCalcColumnSource* CalculationOf(GColumn* column)
{
    return column ? dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()) : nullptr;
}

// Where the length stands in the photogates' equations: the dividend, the
// third argument of the column-based step, or inside the first argument of max.
GTreeNode* FindLengthNode(const GTreeNode* root)
{
    if (!root)
        return nullptr;
    switch (root->GetNodeType())
    {
    case GTreeNode::kTypeDivide:
        return root->GetChild(0);
    case GTreeNode::kTypeStepColumnBased:
        return root->GetChild(2);
    case GTreeNode::kTypeMax:
        return root->GetChild(0) ? root->GetChild(0)->GetChild(0) : nullptr;
    default:
        return nullptr;
    }
}

// A number written into the equation; a reference to a constant is no literal.
bool IsLiteralNumber(const GTreeNode* node)
{
    return node && node->GetNodeType() == GTreeNode::kTypeNumber && node->GetName().empty();
}

// Makes the first literal length of the columns' equations a new
// user-parameter constant that the equation refers to; its name, or empty.
std::wstring ConvertLiteralToConstant(GDocument& document, const std::vector<GColumn*>& involved)
{
    for (GColumn* column : involved)
    {
        GCalcColumnSource* calculation = CalculationOf(column);
        calculation->EnsureParsed();
        const GTreeNode* tree = calculation->GetTree();
        if (!GUtils::Assert(tree != nullptr, __FILE__, kFunction, __LINE__))
            continue;
        if (!IsLiteralNumber(FindLengthNode(tree)))
            continue;
        GTreeNode* copy = GTreeNode::CopyTree(nullptr, tree);
        GTreeNode* literal = FindLengthNode(copy);
        const std::wstring name =
            document.AddMathConstant(document.GetPhotogateConstantName(), literal->GetValue(), 1.0, std::wstring());
        const std::size_t index = document.GetMathConstants().size() - 1;
        literal->SetName(GTextUtils::ConvertWideToNarrow(
            std::wstring(1, GCalcColumnSource::kMathConstantReferenceStart[0]) + std::to_wstring(index)));
        std::wstring equation;
        GTreeNode::TreeToString(copy, equation, true, false, true, 0.0);
        GTreeNode::DeleteTree(copy);
        calculation->SetEquation(equation);
        return name;
    }
    return std::wstring();
}

std::vector<std::wstring> PresetsFor(const std::wstring& calibrationID)
{
    std::vector<std::wstring> presets;
    if (calibrationID == Text(L"ZUZI_PHOTOGATE_CALIB_MOTION_ID"))
    {
        const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_QPG_MENU_HALVORN_PICKET_FENCE");
        const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_QPG_MENU_USER_DEFINED");
        for (unsigned index = first; index <= last; ++index)
            presets.push_back(GTextUtils::GetStringByIndex(index));
    }
    else if (calibrationID == Text(L"ZUZI_PHOTOGATE_CALIB_PULSE_ID"))
        presets.push_back(Text(L"ZUZI_QPG_MENU_DISTANCE_BETWEEN_GATES"));
    else if (calibrationID == Text(L"ZUZI_PHOTOGATE_CALIB_GATE_ID"))
        presets.push_back(Text(L"ZUZI_QPG_MENU_LENGTH"));
    return presets;
}
} // namespace

void ZIVAInterface::SetPhotogateDistance(ZIVASensor* sensor, ZIVASource* source)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GApplicationBrain* brain = GetAppBrain();
    ZIVABrain* controller = brain ? brain->GetDUDBrainPtr() : nullptr;
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(latest && document && world, __FILE__, kFunction, __LINE__))
        return;

    // The calculated columns of the latest run that follow the sensor's first column.
    const std::vector<int> sensorColumns = sensor->GetColumnIDs();
    const int firstColumnID = sensorColumns.empty() ? 0 : sensorColumns.front();
    std::vector<GColumn*> involved;
    for (int id : latest->GetColumnIDs(true))
    {
        GColumn* column = ColumnOf(id);
        if (column && column->IsComputedColumn() && firstColumnID != 0 && column->DependsOnColumn(firstColumnID) &&
            CalculationOf(column))
            involved.push_back(column);
    }

    std::wstring name;
    const int channels = source ? source->GetLastChannelIndex() - source->GetFirstChannelIndex() + 1 : 1;
    const unsigned firstName = GTextUtils::GetStringIndexByKey(L"ZUZI_D_USER_PARAMETER_NAME1");
    for (GColumn* column : involved)
    {
        for (int j = 1; j <= channels && name.empty(); ++j)
        {
            const std::wstring candidate = GTextUtils::GetStringByIndex(firstName + static_cast<unsigned>(j - 1));
            if (CalculationOf(column)->IsUsingConstant(candidate))
                name = candidate;
        }
        if (!name.empty())
            break;
    }
    if (name.empty())
        name = ConvertLiteralToConstant(*document, involved);
    if (name.empty())
    {
        GUtils::MessageBoxW(Text(L"ZUZI_COULD_NOT_SET_DISTANCE_LENGTH"));
        return;
    }

    SMathConstant constant;
    if (!GUtils::Assert(document->GetMathConstant(name, &constant), __FILE__, kFunction, __LINE__))
        return;
    SSetDistanceLengthDlgData data;
    data.distance = constant.value;
    SCalibrationRecord calibration;
    if (sensor->GetCurrentCalibrationRecord(&calibration))
    {
        data.sensorName = calibration.userName;
        data.calibrationIDName = calibration.idName;
    }
    data.choices = PresetsFor(data.calibrationIDName);

    std::vector<GColumn*> using_;
    for (int id : world->GetColumnIDs())
    {
        GColumn* column = ColumnOf(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
            continue;
        if (GCalcColumnSource* calculation = CalculationOf(column); calculation && calculation->IsUsingConstant(name))
            using_.push_back(column);
    }
    if (!using_.empty())
    {
        const std::wstring units = using_.front()->GetUnits();
        data.units = units.substr(0, units.find(L'/'));
    }
    std::wstring oldUnits = data.units;

    if (!GDialogs::DoSetDistanceLengthDlg(&data))
        return;

    const StStopDUDActivity stopped;
    document->SetMathConstantValue(name, data.distance, constant.increment, data.units);
    if (data.units == oldUnits)
        return;
    const bool timingGates = data.calibrationIDName == Text(L"ZUZI_PHOTOGATE_CALIB_PULSE_ID") ||
                             data.calibrationIDName == Text(L"ZUZI_PHOTOGATE_CALIB_GATE_ID");
    const std::wstring meters = Text(L"ZUZI_SENSORMAP_UNITS_METERS");
    const std::wstring feet = Text(L"ZUZI_SENSORMAP_UNITS_FEET");
    for (GColumn* user : using_)
        for (int id : world->GetColumnIDs())
        {
            GColumn* column = ColumnOf(id);
            if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
                continue;
            if (!column->DependsOnColumn(user->GetID()))
                continue;
            const std::wstring units = column->GetUnits();
            if (timingGates)
            {
                if (oldUnits == Text(L"ZUZI_SENSORMAP_UNITS_METERS_PER_SECOND"))
                    oldUnits = meters;
                else if (oldUnits == Text(L"ZUZI_SENSORMAP_UNITS_FEET_PER_SECOND"))
                    oldUnits = feet;
                // The lengths inside the column's units are taken as they stand.
                if (const std::size_t p = units.find(feet); data.units == meters && p != std::wstring::npos)
                    oldUnits = units.substr(0, p + 2);
                else if (const std::size_t q = units.find(meters); data.units == feet && q != std::wstring::npos)
                    oldUnits = units.substr(0, q + 1);
            }
            column->SetUnits(GTextUtils::ReplaceAll(units, oldUnits, data.units));
            oldUnits = data.units;
        }
}
