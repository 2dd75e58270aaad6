/*
 * Connects the controls of three dialogs about an animated display to their portable logic. Each
 * constructor first puts in the special colour or string controls and then attaches the handlers
 * by control id. The vector dialog also has a preview that reads the logic's working arrow
 * whenever it paints, so its handlers go through one routine that runs the logic and then asks for
 * a repaint.
 */
#include "CWinAnimatedMeterOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CPainterDC.h"
#include "CUnicodeStringsComboBox.h"
#include "CWinDialogTemplate.h"
#include "GUIAnimatedMeter.h"
#include "GXDrawingContext.h"
#include "WUtils.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// Draws the dialog's working vector from the middle of its area, the way
// the display draws it: its colour and direction (a vector of no known
// direction points right), at a length that fits.
class CWinArrowPreview : public QWidget
{
public:
    CWinArrowPreview(QWidget* parent, const GAnimatedVectorDlg* logic) : QWidget(parent), mLogic(logic) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::gray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // Read afresh on each paint and never cached, so an update() after an edit is enough to
        // show the new state.
        const GArrow& arrow = mLogic->GetWorkingArrow();
        // A hidden vector leaves just the white area and its frame.
        if (arrow.hidden)
            return;
        // The scale matters here only by its sign and by being zero, because the length is divided
        // out below: a negative scale turns the arrow round, a zero one leaves no direction.
        double dx = arrow.x * arrow.scale;
        double dy = arrow.y * arrow.scale;
        const double length = std::hypot(dx, dy);
        // Catches a zero vector, which would divide by zero, and infinite or not-a-number
        // components, which would put the arrow's ends nowhere.
        if (!std::isfinite(length) || length == 0.0)
        {
            dx = 1.0;
            dy = 0.0;
        }
        else
        {
            // Leaves a vector of length 1: components 3 and 4 become 0.6 and 0.8.
            dx /= length;
            dy /= length;
        }
        const double w = width();
        const double h = height();
        // Taken from the shorter side, so the arrow spans at most 80 percent of it in any
        // direction and stays inside the frame.
        const double reach = 0.4 * std::min(w, h);
        // The drawing context points to this object, which in turn uses the painter. As locals
        // they are destroyed in reverse order, so neither is left pointing to something already
        // gone; keep the declarations in this order.
        CPainterDC dc(&painter);
        GXDrawingContext context(true);
        context.mDeviceContext = &dc;
        context.SetTransformation(GRealRect(0.0, 0.0, w, h), GRealRect(0.0, 0.0, w, h));
        // Up is up in the space, down on the screen.
        const GRealPoint tail(w / 2.0 - dx * reach, h / 2.0 + dy * reach);
        // In an area of 200 by 100 the reach is 40, so the direction 0.6, 0.8 runs from the tail
        // at 76, 82 to the tip at 124, 18.
        const GRealPoint tip(w / 2.0 + dx * reach, h / 2.0 - dy * reach);
        // The size argument is a sixth of the reach, about 6.7 in that example, but at least 3 so
        // that it does not vanish in a small area.
        GUIAnimatedMeter::DrawVectorArrow(&context, tip, tail, std::max(3.0, reach / 6.0), arrow.color,
                                          false);
    }

private:
    // Borrowed from the dialog, which is also the preview's parent.
    const GAnimatedVectorDlg* mLogic;
};
} // namespace

CWinAnimatedMeterOptionsDlg::CWinAnimatedMeterOptionsDlg(SGUIAnimatedMeterDlgOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GAnimatedMeterOptionsDlg;
    // The special controls take their places before the handlers are attached below, since both
    // steps find a control by its id.
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    background->mTransparentEntry = true;
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));

    OnClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundColorButton(); });
    OnChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundColorCombo(); });
    OnClick(Logic::kSymmetricID, [this] { mLogic.OnSymmetric(); });
    OnClick(Logic::kAsymmetricID, [this] { mLogic.OnAsymmetric(); });
    // The four limits share one handler, so the id is captured by value: it tells the logic which
    // field changed and outlives the loop.
    for (const int id :
         {Logic::kHorizontalMinID, Logic::kHorizontalMaxID, Logic::kVerticalMinID, Logic::kVerticalMaxID})
        OnEdited(id, [this, id] { mLogic.OnRangeChange(id); });
    OnClick(Logic::kAnimatePointID, [this] { mLogic.OnAnimatePoint(); });
    for (const int id : {Logic::kVector1ID, Logic::kVector2ID, Logic::kVector3ID})
        OnClick(id, [this, id] { mLogic.OnVectorButton(id); });
    OnThreeStateClick(Logic::kFootprintsID, [this] { mLogic.OnLeaveFootprints(); });
    OnEdited(Logic::kFootprintIntervalID, [this] { mLogic.OnFootprintIntervalChange(); });
    OnThreeStateClick(Logic::kTraceID, [this] { mLogic.OnTrace(); });
    OnThreeStateClick(Logic::kShowAxesID, [this] { mLogic.OnShowAxes(); });
    OnThreeStateClick(Logic::kShowNamesID, [this] { mLogic.OnShowNames(); });
    OnThreeStateClick(Logic::kShowComponentsID, [this] { mLogic.OnShowComponents(); });
    OnThreeStateClick(Logic::kShowValuesID, [this] { mLogic.OnShowValues(); });
}

CWinAnimatedPointDlg::CWinAnimatedPointDlg(SGUIAnimatedMeterDlgOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GAnimatedPointDlg;
    // The drive lists are exchanged before their choice handlers are attached.
    WUtils::SubclassDialogItem(this, Logic::kHorizontalDriveID, new CUnicodeStringsComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kVerticalDriveID, new CUnicodeStringsComboBox(this));

    OnChoice(Logic::kHorizontalDriveID, [this] { mLogic.OnHorizontalDrive(); });
    OnChoice(Logic::kVerticalDriveID, [this] { mLogic.OnVerticalDrive(); });
    OnEdited(Logic::kHorizontalValueID, [this] { mLogic.OnHorizontalValueChange(); });
    OnEdited(Logic::kVerticalValueID, [this] { mLogic.OnVerticalValueChange(); });
    OnThreeStateClick(Logic::kDrawInVideoAnalysisID, [this] { mLogic.OnDrawInVideoAnalysis(); });
}

// The vector number is only stored here; the logic gets it in OnInitDialog.
CWinAnimatedVectorDlg::CWinAnimatedVectorDlg(SGUIAnimatedMeterDlgOptions* options, int vector)
    : CWinObjectOptionsDlg(options), mVector(vector)
{
    using Logic = GAnimatedVectorDlg;
    WUtils::SubclassDialogItem(this, Logic::kColorComboID, new CColorComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kColorButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kHorizontalComponentID, new CUnicodeStringsComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kVerticalComponentID, new CUnicodeStringsComboBox(this));

    // The preview fills the template's free area at the right.
    if (const CWinDialogTemplate* made = CWinDialogTemplate::Find(Logic::kTemplateID))
    {
        // Positions are in dialog units of the template's own font, so the preview scales with the
        // other controls. It runs from 250 to 325 across and from 7 to 103 down. If the template
        // is not found there is no preview and the dialog works without it.
        const QFont font = made->MakeFont();
        mPreview = new CWinArrowPreview(this, &mLogic);
        mPreview->setGeometry(
            CWinDialogTemplate::HorizontalPixels(font, 250), CWinDialogTemplate::VerticalPixels(font, 7),
            CWinDialogTemplate::HorizontalPixels(font, 75), CWinDialogTemplate::VerticalPixels(font, 96));
    }

    // Every handler of this dialog goes through Route; one attached directly to the logic would
    // leave the preview showing the old vector.
    OnChoice(Logic::kHorizontalComponentID, [this] { Route(&Logic::OnHorizontalComponent); });
    OnChoice(Logic::kVerticalComponentID, [this] { Route(&Logic::OnVerticalComponent); });
    OnEdited(Logic::kHorizontalValueID, [this] { Route(&Logic::OnHorizontalValueChange); });
    OnEdited(Logic::kVerticalValueID, [this] { Route(&Logic::OnVerticalValueChange); });
    OnEdited(Logic::kNameID, [this] { Route(&Logic::OnNameChange); });
    OnEdited(Logic::kScaleID, [this] { Route(&Logic::OnScaleChange); });
    OnClick(Logic::kColorButtonID, [this] { Route(&Logic::OnColorButton); });
    OnChoice(Logic::kColorComboID, [this] { Route(&Logic::OnColorCombo); });
    OnThreeStateClick(Logic::kHideID, [this] { Route(&Logic::OnHide); });
}

bool CWinAnimatedVectorDlg::OnInitDialog()
{
    // Calls CWinSmartDialog's start-up directly, because this logic's Initialize takes the vector
    // number besides the record.
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions, mVector);
    return true;
}

void CWinAnimatedVectorDlg::Route(void (GAnimatedVectorDlg::*handler)())
{
    (mLogic.*handler)();
    // Null when the template was not found. update() only schedules the paint, which then sees the
    // state the handler left.
    if (mPreview)
        mPreview->update();
}
