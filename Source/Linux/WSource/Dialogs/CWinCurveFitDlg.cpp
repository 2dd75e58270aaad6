/*
 * Joins the curve-fit window to mLogic, which makes the decisions. The constructor connects the
 * plain controls; OnInitDialog then creates the preview graph and the picture buttons and hands
 * window, record and graph to the logic. Rows of equations and coefficients use consecutive
 * control IDs, so a row number added to a first ID finds its control. The list scrolls through its
 * scroll bar, whose valueChanged signal tells the logic the new first row.
 */
#include "CWinCurveFitDlg.h"

#include "CWinElidedRadioButton.h"
#include "GUIGraph2D.h"
#include "SCurveFitDlgOptions.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <vector>

CWinCurveFitDlg::CWinCurveFitDlg(int templateID, SCurveFitDlgOptions* options, bool fitMode)
    : CWinSmartDialog(templateID, nullptr, false), mOptions(options), mFitMode(fitMode)
{
    using Logic = GCurveFitDlg;
    // A long equation shows cut with an ellipsis, whole in its tool tip and
    // in the equation line below the list once chosen.
    for (int row = 0; row < Logic::kRows; ++row)
        WUtils::SubclassDialogItem(this, Logic::kFirstEquationRadioID + row, new CWinElidedRadioButton(this));
    // Takes a control ID and a handler, and does nothing if the template has no such button, so
    // one list of connections serves both templates.
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    // Goes through the override of reject, so the button and the Escape key both let the logic
    // cancel first.
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kCreateColumnID, [this] { mLogic.OnCreateCalculatedColumn(); });
    onClick(Logic::kTryFitID, [this] { mLogic.OnTryFit(); });
    onClick(Logic::kDefineID, [this] { mLogic.OnDefineFunction(); });
    onClick(Logic::kDeleteID, [this] { mLogic.OnDeleteFunction(); });
    onClick(Logic::kManualID, [this] { mLogic.OnManual(); });
    onClick(Logic::kAutomaticID, [this] { mLogic.OnAutomatic(); });
    onClick(Logic::kTimeOffsetID, [this] { mLogic.OnTimeOffset(); });
    // The fit types and the equations are two groups on one window: the
    // logic checks each radio button itself, so that a click in one group
    // leaves the other's choice alone.
    std::vector<int> radios{Logic::kAutomaticID, Logic::kManualID};
    for (int row = 0; row < Logic::kRows; ++row)
        radios.push_back(Logic::kFirstEquationRadioID + row);
    // The buttons share one parent, so Qt would otherwise treat them as one group: choosing an
    // equation would uncheck the manual or automatic choice.
    for (const int id : radios)
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            radio->setAutoExclusive(false);
    // A coefficient's name keeps its first letters on one line.
    for (int row = 0; row < Logic::kRows; ++row)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(Logic::kFirstCoefficientNameID + row)))
            label->setWordWrap(false);
    for (int row = 0; row < Logic::kRows; ++row)
    {
        // row is captured by value, so each button keeps its own number: the button at
        // kFirstEquationRadioID + 2 calls OnEquationRadio(2). That is a visible row, and the
        // equation behind it depends on the scroll position.
        onClick(Logic::kFirstEquationRadioID + row, [this, row] { mLogic.OnEquationRadio(row); });
        // Only the user's typing: a text the program writes is no edit.
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kFirstCoefficientID + row)))
            connect(edit, &QLineEdit::textEdited, this, [this, row] { mLogic.OnCoefficientEdit(row); });
    }
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kPowerID)))
        connect(edit, &QLineEdit::textEdited, this, [this] { mLogic.OnPowerEdit(); });
    // Fires for changes by code as well as by the user, which OnVScroll relies on.
    if (auto* bar = qobject_cast<QScrollBar*>(GetDlgItem(Logic::kScrollBarID)))
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) { mLogic.OnEquationScroll(value); });
}

// Members go in reverse order of declaration, so mGraphButton and the preview graph it holds are
// destroyed while mLogic, whose address the graph was created with, still exists. Keep mLogic
// declared before mGraphButton.
CWinCurveFitDlg::~CWinCurveFitDlg() = default;

bool CWinCurveFitDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    using Logic = GCurveFitDlg;
    // The button is a member, not a heap object, and must take its place in the window before it
    // can create the graph.
    WUtils::SubclassDialogItem(this, Logic::kGraphButtonID, &mGraphButton);
    // Stays null when there is no record; the logic is then initialised without a graph.
    GUIGraph2D* graph = nullptr;
    if (mOptions)
        graph = mGraphButton.CreatePreviewGraph(&mLogic, mOptions->graphID, mOptions->columnID,
                                                mOptions->onRightAxis);
    AttachImageButton(this, mZoomInButton, Logic::kZoomInID, CWinImageButton::kZoomInPictures,
                      [this] { mLogic.OnZoomIn(); });
    AttachImageButton(this, mZoomOutButton, Logic::kZoomOutID, CWinImageButton::kZoomOutPictures,
                      [this] { mLogic.OnZoomOut(); });
    AttachImageButton(this, mAutoscaleButton, Logic::kAutoscaleID, CWinImageButton::kAutoscalePictures,
                      [this] { mLogic.OnAutoscale(); });
    // Each row gets three picture buttons. Up and down share one handler and differ in the flag:
    // row 1 calls OnSpinUpDown(1, true) or OnSpinUpDown(1, false).
    for (int row = 0; row < Logic::kRows; ++row)
    {
        AttachImageButton(this, mUpButtons[row], Logic::kFirstUpID + row, kUpBitmaps,
                          [this, row] { mLogic.OnSpinUpDown(row, true); });
        AttachImageButton(this, mDownButtons[row], Logic::kFirstDownID + row, kDownBitmaps,
                          [this, row] { mLogic.OnSpinUpDown(row, false); });
        AttachImageButton(this, mDeltaButtons[row], Logic::kFirstStepID + row, kDeltaBitmaps,
                          [this, row] { mLogic.OnDelta(row); });
    }
    // Comes last, when the graph and the buttons the logic may work on are in place.
    mLogic.Initialize(this, mOptions, graph, mFitMode);
    return true;
}

void CWinCurveFitDlg::OnOK()
{
    // done does not pass through reject, so an accepted dialog never runs the logic's OnCancel.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinCurveFitDlg::reject()
{
    // The logic cancels while the window is still open; the base call then closes it.
    mLogic.OnCancel();
    CWinSmartDialog::reject();
}

void CWinCurveFitDlg::OnVScroll(int code, int, QScrollBar* scrollBar)
{
    // A scroll message can come without a bar, and then there is nothing to move.
    if (!scrollBar)
        return;
    // Setting the value reports the new first row through valueChanged.
    scrollBar->setValue(scrollBar->value() + (code == kLineUp ? -1 : 1));
}

void CWinCurveFitDlg::wheelEvent(QWheelEvent* event)
{
    ScrollListOnWheel(event, 0, GCurveFitDlg::kScrollBarID, GCurveFitDlg::kVisibleEquations);
}
