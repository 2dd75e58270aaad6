/*
 * Connects the curve-fit dialog's controls to mLogic, which does the actual work, and gives it a
 * preview graph to draw in. The constructor makes the connections, OnInitDialog then creates the
 * graph and initializes mLogic, and the destructor removes the graph. Closing goes through mLogic
 * as well: OK can be refused, while cancelling is only reported to it.
 */
#include "CWinCurveFitDlg.h"

#include "GPreviewGraphs.h"
#include "GRealRect.h"
#include "GUIGraph2D.h"
#include "SCurveFitDlgOptions.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

CWinCurveFitDlg::CWinCurveFitDlg(int templateID, SCurveFitDlgOptions* options, bool fitMode)
    : CWinSmartDialog(templateID, nullptr, false), mOptions(options), mFitMode(fitMode)
{
    using Logic = GCurveFitDlg;
    // A control that is absent or is not a button is skipped silently, so a template may lack some
    // of these ids.
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kCreateColumnID, [this] { mLogic.OnCreateCalculatedColumn(); });
    onClick(Logic::kTryFitID, [this] { mLogic.OnTryFit(); });
    onClick(Logic::kDefineID, [this] { mLogic.OnDefineFunction(); });
    onClick(Logic::kDeleteID, [this] { mLogic.OnDeleteFunction(); });
    onClick(Logic::kManualID, [this] { mLogic.OnManual(); });
    onClick(Logic::kAutomaticID, [this] { mLogic.OnAutomatic(); });
    onClick(Logic::kAutoscaleID, [this] { mLogic.OnAutoscale(); });
    onClick(Logic::kZoomInID, [this] { mLogic.OnZoomIn(); });
    onClick(Logic::kZoomOutID, [this] { mLogic.OnZoomOut(); });
    onClick(Logic::kTimeOffsetID, [this] { mLogic.OnTimeOffset(); });
    // Each row's controls are found by adding the row to the first id of their kind, so the ids of
    // a kind must be consecutive: row 2 uses kFirstUpID + 2 and kFirstCoefficientID + 2.
    for (int row = 0; row < Logic::kRows; ++row)
    {
        onClick(Logic::kFirstUpID + row, [this, row] { mLogic.OnSpinUpDown(row, true); });
        onClick(Logic::kFirstDownID + row, [this, row] { mLogic.OnSpinUpDown(row, false); });
        onClick(Logic::kFirstStepID + row, [this, row] { mLogic.OnDelta(row); });
        onClick(Logic::kFirstEquationRadioID + row, [this, row] { mLogic.OnEquationRadio(row); });
        // Only the user's typing: a text the program writes is no edit.
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kFirstCoefficientID + row)))
            connect(edit, &QLineEdit::textEdited, this, [this, row] { mLogic.OnCoefficientEdit(row); });
    }
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kPowerID)))
        connect(edit, &QLineEdit::textEdited, this, [this] { mLogic.OnPowerEdit(); });
    if (auto* bar = qobject_cast<QScrollBar*>(GetDlgItem(Logic::kScrollBarID)))
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) { mLogic.OnEquationScroll(value); });
}

CWinCurveFitDlg::~CWinCurveFitDlg()
{
    // DestroyPreviewGraph takes no argument, so the flag limits the call to a dialog whose own
    // graph was created.
    if (mGraphMade)
        GPreviewGraphs::DestroyPreviewGraph();
}

bool CWinCurveFitDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    GUIGraph2D* graph = nullptr;
    if (mOptions)
    {
        QWidget* host = GetDlgItem(GCurveFitDlg::kGraphButtonID);
        // Pixels become graph units at 96 to the unit: a host of 384 by 288 pixels gives 4 by 3,
        // the same size used when there is no host.
        const double width = host ? host->width() / 96.0 : 4.0;
        const double height = host ? host->height() / 96.0 : 3.0;
        graph =
            GPreviewGraphs::CreatePreviewGraph(mOptions->graphID, mOptions->columnID, mOptions->onRightAxis,
                                               GRealRect(0, 0, width, height), host, nullptr);
        mGraphMade = graph != nullptr;
    }
    // Runs even without options or a graph, so mLogic must accept null for both.
    mLogic.Initialize(this, mOptions, graph, mFitMode);
    return true;
}

void CWinCurveFitDlg::OnOK()
{
    // When mLogic returns false the dialog stays open.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinCurveFitDlg::reject()
{
    // The Cancel button and Qt's Escape key both arrive here, so mLogic hears of either before the
    // dialog closes.
    mLogic.OnCancel();
    CWinSmartDialog::reject();
}

// Moves the list one row per call; QScrollBar clamps the value, so a step past either end changes
// nothing and emits no signal.
void CWinCurveFitDlg::OnVScroll(int code, int, QScrollBar* scrollBar)
{
    if (!scrollBar)
        return;
    // Setting the value reports the new first row through valueChanged.
    scrollBar->setValue(scrollBar->value() + (code == kLineUp ? -1 : 1));
}

void CWinCurveFitDlg::wheelEvent(QWheelEvent* event)
{
    unsigned keys = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= kWheelShift;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= kWheelControl;
    const QPoint global = event->globalPosition().toPoint();
    // The pointer position is passed in screen coordinates. A wheel turn that is not used for
    // scrolling goes on to the base class.
    if (ScrollOnMouseWheel(0, GCurveFitDlg::kScrollBarID, GCurveFitDlg::kVisibleEquations, keys,
                           event->angleDelta().y(), global.x(), global.y()))
        event->accept();
    else
        CWinSmartDialog::wheelEvent(event);
}
