// The graph's curve-fit and model commands: the column to fit, the curve-fit
// dialog, and what a completed fit leaves behind: the box and its model on
// the graph and, when asked, a calculated column of the fitted function
// whose coefficients become document constants.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GParser.h"
#include "GPreferences.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUIHelperDataCurveFit.h"
#include "GUtils.h"
#include "GXColor.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SCurveFitDlgOptions.h"
#include "SDataBrowserSelection.h"
#include "SSelectNamesDlgData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// DoCurveFit drives everything here. It gathers the options, runs the dialog, stores the user
// equations back in the document and, if a fit completed, hands the helper to the graph or deletes
// it. AddFitColumn does the optional column: BuildFitEquation rewrites the model's parse tree into
// column and constant references, and the text of that tree becomes the column's equation. The
// column is made before the helper is placed or deleted, because its equation is read from the
// helper's model.
constexpr int kFitColorIndex = 46;
// Coefficient node types are taken as consecutive: slot k is kTypeCoefficient1 + k, for k from 0
// to 5.
constexpr int kCoefficientSlots = 6;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::string NarrowNumber(std::size_t n)
{
    return std::to_string(n);
}

// The distance between the column's first two valid numbers; 0 with fewer
// than two.
double FirstValueSpacing(const GColumn& column)
{
    bool haveFirst = false;
    double first = 0.0;
    for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
    {
        if (!column.IsValidNumber(row))
            continue;
        const double value = column.GetValueAt(row);
        // The two numbers need not be in neighbouring rows: cells of 2.0, blank, 2.5 give 0.5. A
        // falling column gives a positive spacing too.
        if (haveFirst)
            return std::fabs(value - first);
        first = value;
        haveFirst = true;
    }
    return 0.0;
}

// A box the graph does not take goes, through its parent when one still
// holds it.
void DeleteHelper(GUIHelperDataCurveFit* helper)
{
    GStdObject* parent = helper->GetParent();
    // Deletion through the parent goes by ID, so the pointer is compared first: the ID must lead
    // to this very helper, otherwise it is deleted directly.
    if (parent && parent->GetChildPtrFromID(helper->GetID()) == helper)
        GStdObject::DeleteChildByID(parent, helper->GetID());
    else
        delete helper;
}

// The equation of the fitted model as a calculated column over the base
// column: the variable becomes the base column, each coefficient the
// document constant made for it (named after it with "1" appended). Empty
// when the model's equation does not parse.
std::wstring BuildFitEquation(GFunctionModel& model, const GColumn& base, GDocument& document)
{
    const char* const kFunction = "GUIGraph2D::DoCurveFit";
    // The tree belongs to this function, which frees it at the end once its text is written.
    // Parsing comes before any constant is added, so an equation that fails to parse leaves the
    // document's constants as they were.
    GTreeNode* tree = GParser::ParseFunctionEquation(model.GetEquationString(false, false), model.GetVariableName());
    if (!tree)
    {
        GUtils::Trace(L"The fitted equation does not parse: " + model.GetEquationString(false, false), __FILE__,
                      kFunction, __LINE__);
        return std::wstring();
    }
    const std::vector<double> coefficients = model.GetCoefficients();

    std::vector<GTreeNode*> variables;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeVariable, tree, variables);
    // A base column with ID 12 is referred to as "!12.".
    const std::string reference = "!" + std::to_string(base.GetID()) + ".";
    for (GTreeNode* node : variables)
    {
        node->SetNodeType(GTreeNode::kTypeColumn);
        node->SetName(reference);
        node->SetValue(base.GetID());
    }

    for (int k = 0; k < kCoefficientSlots; ++k)
    {
        // Read before AddMathConstant, since the new constant is expected at the end of the list:
        // with 3 constants already there, its index is 3 and the nodes are named "z3".
        const std::size_t index = document.GetMathConstants().size();
        std::vector<GTreeNode*> nodes;
        GTreeNode::GetNodesOfType(GTreeNode::kTypeCoefficient1 + k, tree, nodes);
        // A coefficient the equation does not use gets no constant, but later slots are still
        // looked at.
        if (nodes.empty())
            continue;
        if (!GUtils::Assert(static_cast<std::size_t>(k) < coefficients.size(), __FILE__, kFunction, __LINE__))
            break;
        const double value = coefficients[static_cast<std::size_t>(k)];
        document.AddMathConstant(GTextUtils::ConvertNarrowToWide(nodes.front()->GetName()) + L"1", value, 1.0,
                                 std::wstring());
        // A coefficient that occurs several times in the equation has one constant, which all its
        // nodes share.
        for (GTreeNode* node : nodes)
        {
            node->SetNodeType(GTreeNode::kTypeNumber);
            node->SetName("z" + NarrowNumber(index));
            node->SetValue(value);
        }
    }

    std::wstring equation;
    GTreeNode::TreeToString(tree, equation, false, false, false, 0.0);
    GTreeNode::DeleteTree(tree);
    return equation;
}
} // namespace

// Returns 0 when no column is chosen or its base is not a GColumn. Once the dialog has run the
// result is 1, even if it was cancelled.
int GUIGraph2D::DoCurveFit(bool curveFitMode)
{
    const char* const kFunction = "GUIGraph2D::DoCurveFit";
    const int columnID =
        ChooseOneShownColumn(L"ZUZI_SELECT_CUREVFIT_COLUMN_TITLE", L"ZUZI_SELECT_CURVEFIT_COLUMN_INSTRUCTIONS");
    if (columnID == 0)
        return 0;

    GApplicationBrain* brain = GetAppBrain();
    // Without a document the dialog runs with no user equations and no column can be made; without
    // preferences automatic fitting is allowed.
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    const int baseID = GetBaseColumnOfTrace(columnID);
    auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(baseID));
    if (!GUtils::Assert(base != nullptr, __FILE__, kFunction, __LINE__))
        return 0;

    SCurveFitDlgOptions options;
    options.graphID = GetID();
    options.columnID = columnID;
    options.helper = nullptr;
    options.createCalculatedColumn = false;
    options.plotColumn = false;
    options.showCurveFit = true;
    options.onRightAxis = IsRightYAxisShown() && IsOnRightYAxis(columnID);
    options.automaticFitAllowed = preferences ? preferences->mAllowAutomaticCurveFit : true;
    if (document)
    {
        options.userEquations = document->GetCustomCurveFits();
        options.userDescriptions = document->GetCustomCurveFitDescriptions();
    }
    options.sampleSpacing = FirstValueSpacing(*base);

    const bool completed = GDialogs::DoCurveFitDlg(&options, curveFitMode);
    // The dialog defines and deletes user equations even when cancelled.
    if (document)
        document->SetCustomCurveFits(options.userEquations, options.userDescriptions);

    // Null until the dialog sets it. After a completed fit, each path below either gives the
    // helper to the graph or deletes it.
    GUIHelperDataCurveFit* helper = options.helper;
    if (completed && GUtils::Assert(helper != nullptr, __FILE__, kFunction, __LINE__))
    {
        helper->SetTextColor(GXColor::GetStandardColor(kFitColorIndex));
        GUtils::Assert(brain && brain->GetCurrentPage() != nullptr, __FILE__, kFunction, __LINE__);
        // Recorded ahead of the changes below to the document and the graph.
        if (brain)
            brain->RecordComboUndo(Text(L"ZUZI_NEWHELPER"), true, false);

        GFunctionModel* model = helper->GetFunctionModel();
        if (options.createCalculatedColumn && model && document)
            AddFitColumn(*model, *base, *document, options.plotColumn);

        if (options.showCurveFit)
        {
            const int traceColumnID = helper->GetTraceColumnID();
            if (GUtils::Assert(dynamic_cast<GQZTData*>(GetObjectPtrFromID(traceColumnID)) != nullptr, __FILE__,
                               kFunction, __LINE__))
            {
                AddHelperDataObjectWithOffset(helper, traceColumnID);
                // The model is added as a trace of its own, over the same base column as the
                // fitted data.
                AddTrace(helper->GetFunctionModelID(), baseID);
                if (model)
                    model->SetColor(GXColor::GetStandardColor(kFitColorIndex));
            }
            else
                DeleteHelper(helper);
        }
        else
            DeleteHelper(helper);
    }

    InvalidateAndRedraw();
    return 1;
}

void GUIGraph2D::AddFitColumn(GFunctionModel& model, GColumn& base, GDocument& document, bool plot)
{
    const char* const kFunction = "GUIGraph2D::AddFitColumn";
    SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();
    // This call also adds the coefficient constants to the document, so it must run just once per
    // column.
    const std::wstring equation = BuildFitEquation(model, base, document);
    if (equation.empty())
        return;
    options.objectOptions.equationSet = true;
    options.objectOptions.equation = equation;

    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain && brain->GetDataWorld(), __FILE__, kFunction, __LINE__))
        return;
    // The browser's selection is fetched before the column exists, then extended and sent back
    // last, so what was selected stays selected beside the new column.
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);
    auto* set = dynamic_cast<GDataSet*>(base.GetParent());
    if (!GUtils::Assert(set != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GColumn* column = set->AddNewCalculatedColumn(options);
    if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
        return;
    if (plot)
        AddTrace(column->GetID(), 0);

    // The message carries the address of this local list, which is gone once the method returns: a
    // receiver must copy what it wants to keep.
    std::vector<int> made{column->GetID()};
    GMessenger::SendMessage(Msg::kNewDataObjects, &made);
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    selection.selected.push_back(column->GetID());
    selection.expanded.push_back(set->GetID());
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
}
