// The options commands of the analysis boxes on a graph: one record is built
// from the selected boxes (a setting they disagree on is left undecided), the
// box kind's dialog edits it, and on OK every selected box takes the settings
// the record still says are to be applied, as one undo step.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDialogsAnalysisBoxes.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataIntegral.h"
#include "GUIHelperDataInterpCalc.h"
#include "GUIHelperDataStatistics.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIHelperLegend.h"
#include "GUIHelperPhotoDistance.h"
#include "GUIHelperPointsTangent.h"
#include "SGUIHelperFontDlgOptions.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
template <class Box> std::vector<Box*> BoxesOf(const std::list<GUIObject*>& objects)
{
    std::vector<Box*> boxes;
    for (GUIObject* object : objects)
        if (auto* box = dynamic_cast<Box*>(object))
            boxes.push_back(box);
    return boxes;
}

template <class Value> void Unify(bool& apply, const Value& kept, const Value& other)
{
    if (!(kept == other))
        apply = false;
}

void UnifyAppearance(SGUIHelperDlgOptions& kept, const SGUIHelperDlgOptions& other)
{
    Unify(kept.applyFont, kept.fontName, other.fontName);
    Unify(kept.applyTextSize, kept.textSize, other.textSize);
    Unify(kept.applyBold, kept.bold, other.bold);
    Unify(kept.applyItalic, kept.italic, other.italic);
    Unify(kept.applyUnderline, kept.underline, other.underline);
    Unify(kept.applyTextColor, kept.textColor, other.textColor);
    Unify(kept.applyBackgroundColor, kept.backgroundColor, other.backgroundColor);
}

// The precision block the precision-only records share.
template <class Record> void UnifyPrecision(Record& kept, const Record& other)
{
    UnifyAppearance(kept, other);
    Unify(kept.applyPrecision, kept.precision, other.precision);
    Unify(kept.applyPrecisionDecimal, kept.precisionDecimal, other.precisionDecimal);
}

void UnifyData(SGUIHelperDataDlgOptions& kept, const SGUIHelperDataDlgOptions& other)
{
    UnifyPrecision(kept, other);
    Unify(kept.applyVisible, kept.visible, other.visible);
    Unify(kept.applyUseEntireRange, kept.useEntireRange, other.useEntireRange);
}

void UnifyFont(SGUIHelperFontDlgOptions& kept, const SGUIHelperFontDlgOptions& other)
{
    Unify(kept.applyFace, kept.face, other.face);
    Unify(kept.applySize, kept.size, other.size);
}

void UnifyCurveFit(SGUIHelperDataCurveFitDlgOptions& kept, const SGUIHelperDataCurveFitDlgOptions& other)
{
    UnifyAppearance(kept, other);
    // The precision and its kind are decided together in this dialog.
    if (kept.precision != other.precision || kept.decimal != other.decimal)
        kept.applyPrecision = kept.applyDecimal = false;
    Unify(kept.applyUncertainty, kept.uncertainty, other.uncertainty);
    Unify(kept.applyVisible, kept.visible, other.visible);
    Unify(kept.applyRMSE, kept.rmse, other.rmse);
    Unify(kept.applyEntireRange, kept.entireRange, other.entireRange);
}

// Runs the dialog on the record of the first box, unified with the others';
// on OK applies it to every box as one undo step. False on Cancel.
template <class Box, class Record>
bool EditBoxes(const std::vector<Box*>& boxes, const wchar_t* undoKey,
               const std::function<Record(Box*)>& read,
               const std::function<void(Record&, const Record&)>& unify,
               const std::function<bool(Record*)>& run, const std::function<void(Box*, const Record&)>& apply)
{
    if (boxes.empty())
        return true;
    Record options = read(boxes.front());
    for (std::size_t i = 1; i < boxes.size(); ++i)
        unify(options, read(boxes[i]));
    if (!run(&options))
        return false;
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(undoKey), true, false);
    for (Box* box : boxes)
    {
        apply(box, options);
        box->InvalidateAndRedraw();
    }
    if (brain)
        brain->Message(Msg::kDropStaleLinks, nullptr);
    return true;
}
} // namespace

bool GPage::EditHelperPhotoDistanceOptions(const std::list<GUIObject*>& objects)
{
    using Box = GUIHelperPhotoDistance;
    using Record = SGUIHelperPhotoDistanceDlgOptions;
    return EditBoxes<Box, Record>(
        BoxesOf<Box>(objects), L"ZUZI_ONHELPERPHOTODISTANCEOPTIONS",
        [](Box* box) { return box->GetDlgOptions(); }, UnifyPrecision<Record>,
        GDialogs::DoHelperPhotoDistanceOptionsDlg,
        [](Box* box, const Record& options) { box->SetDlgOptions(options); });
}

bool GPage::EditHelperGCPeakIntegralSummaryOptions(const std::list<GUIObject*>& objects)
{
    using Box = GUIHelperGCPeakIntegralSummary;
    using Record = SGCPeakIntegralSummaryOptions;
    return EditBoxes<Box, Record>(
        BoxesOf<Box>(objects), L"ZUZI_ONHELPERGCPEAKINTEGRALSUMMARYOPTIONS",
        [](Box* box) { return box->GetDlgOptions(); }, UnifyPrecision<Record>,
        GDialogs::DoGCPeakSummaryOptionsDlg,
        [](Box* box, const Record& options) { box->SetDlgOptions(options); });
}

// One calculator at a time: its values belong to its own fit. Without an
// undo step when the calculator is being created.
bool GPage::EditHelperDataInterpCalcOptions(const std::list<GUIObject*>& objects, bool recordUndo)
{
    using Box = GUIHelperDataInterpCalc;
    using Record = SGUIHelperDataInterpCalcDlgOptions;
    const std::vector<Box*> boxes = BoxesOf<Box>(objects);
    if (boxes.empty())
        return true;
    Box* box = boxes.front();
    Record options = box->GetDlgOptions();
    if (!GDialogs::DoHelperInterpCalcOptionsDlg(&options))
        return false;
    GApplicationBrain* brain = GetAppBrain();
    if (brain && recordUndo)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ONHELPERINTERPCALCOPTIONS"), true, false);
    box->SetSGUIHelperDataInterpCalcDlgOptions(options);
    box->UpdateCalculation();
    box->InvalidateAndRedraw();
    if (brain)
        brain->Message(Msg::kDropStaleLinks, nullptr);
    return true;
}

bool GPage::EditHelperExamineOptions(const std::list<GUIObject*>& objects)
{
    using Box = GUIHelperPointsTangent;
    using Record = SGUIHelperFontDlgOptions;
    return EditBoxes<Box, Record>(
        BoxesOf<Box>(objects), L"ZUZI_ONHELPEREXAMINEOPTIONS",
        [](Box* box) { return Box::GetTextOptionsFrom(*box); }, UnifyFont,
        GDialogs::DoHelperExamineOptionsDlg,
        [](Box* box, const Record& options) { box->ApplyTextOptions(options); });
}

bool GPage::EditHelperIntegralOptions(const std::list<GUIObject*>& objects)
{
    using Box = GUIHelperDataIntegral;
    using Record = SGUIHelperDataDlgOptions;
    return EditBoxes<Box, Record>(
        BoxesOf<Box>(objects), L"ZUZI_ONHELPERINTEGRALOPTIONS", [](Box* box) { return box->GetDlgOptions(); },
        UnifyData, GDialogs::DoHelperIntegralOptionsDlg,
        [](Box* box, const Record& options)
        {
            box->SetDlgOptions(options);
            box->UpdateCalculation();
        });
}

bool GPage::EditHelperStatisticsOptions(const std::list<GUIObject*>& objects)
{
    using Box = GUIHelperDataStatistics;
    using Record = SGUIHelperDataDlgOptions;
    return EditBoxes<Box, Record>(
        BoxesOf<Box>(objects), L"ZUZI_ONHELPERSTATISTICSOPTIONS",
        [](Box* box) { return box->GetDlgOptions(); }, UnifyData, GDialogs::DoHelperStatisticsOptionsDlg,
        [](Box* box, const Record& options)
        {
            box->SetDlgOptions(options);
            box->UpdateCalculation();
        });
}

bool GPage::EditHelperLegendOptions(const std::list<GUIObject*>& objects)
{
    using Box = GUIHelperLegend;
    using Record = SGUIHelperFontDlgOptions;
    return EditBoxes<Box, Record>(
        BoxesOf<Box>(objects), L"ZUZI_ONHELPERLEGENDOPTIONS",
        [](Box* box) { return Box::GetTextOptionsFrom(*box); }, UnifyFont, GDialogs::DoHelperLegendOptionsDlg,
        [](Box* box, const Record& options) { box->ApplyTextOptions(options); });
}

// Automatic fits: the curve-fit (or, for a linear model, the linear-fit)
// options. Manual fits: the manual fit's options (coefficients, their steps,
// precision and switches) for the manual boxes among them.
bool GPage::EditHelperCurveFitOptions(const std::list<GUIObject*>& objects, bool, bool automatic)
{
    using Box = GUIHelperDataCurveFit;
    using Record = SGUIHelperDataCurveFitDlgOptions;
    std::vector<Box*> boxes = BoxesOf<Box>(objects);
    if (boxes.empty())
        return false;
    if (!automatic)
    {
        std::erase_if(boxes, [](Box* box) { return box->GetCurveFitMethod() == Box::kAutomaticFit; });
        if (boxes.empty())
            return false;
        return EditBoxes<Box, Record>(
            boxes, L"ZUZI_ONHELPERCURVEFITOPTIONS",
            [](Box* box)
            {
                Record options = box->GetSGUIHelperDataCurveFitDlgOptions();
                // The rows show every coefficient and step, but only those
                // the user changes are applied: the shown values are
                // rounded, and an untouched row must not round the fit.
                std::fill(options.applyCoefficient.begin(), options.applyCoefficient.end(), false);
                std::fill(options.applyIncrement.begin(), options.applyIncrement.end(), false);
                return options;
            },
            UnifyCurveFit, GDialogs::DoManualCurveFitOptsDlg,
            [](Box* box, const Record& options) { box->SetSGUIHelperDataCurveFitDlgOptions(options); });
    }
    const GFunctionModel* model = boxes.front()->GetFunctionModel();
    const bool linear = model && model->GetLinear();
    return EditBoxes<Box, Record>(
        boxes, L"ZUZI_ONHELPERCURVEFITOPTIONS",
        [](Box* box) { return box->GetSGUIHelperDataCurveFitDlgOptions(); }, UnifyCurveFit,
        [linear](Record* options) { return GDialogs::DoHelperCurveFitOptionsDlg(options, linear); },
        [](Box* box, const Record& options) { box->SetSGUIHelperDataCurveFitDlgOptions(options); });
}
