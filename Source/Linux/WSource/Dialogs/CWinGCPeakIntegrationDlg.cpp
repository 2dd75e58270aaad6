/*
 * Runs the peak integration window: it builds the preview graph, hands it to the portable logic
 * and forwards clicks and typing there. The graph and the picture buttons are made in
 * OnInitDialog, before the logic starts, because the logic is given the graph. OK, Cancel and
 * closing without a user each pass through the logic before the window ends.
 */
#include "CWinGCPeakIntegrationDlg.h"

#include "GUIGraph2D.h"
#include "SGCPeakIntegralSummaryOptions.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QLineEdit>

CWinGCPeakIntegrationDlg::CWinGCPeakIntegrationDlg(SGCPeakIntegralSummaryOptions* options)
    : CWinSmartDialog(GGCPeakIntegrationDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GGCPeakIntegrationDlg;
    // Connects one button by ID; an ID without a button in the template is skipped.
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kAddID, [this] { mLogic.OnAdd(); });
    onClick(Logic::kSplitID, [this] { mLogic.OnSplit(); });
    onClick(Logic::kRemoveID, [this] { mLogic.OnDelete(); });
    // Only the user's typing: the texts the dialog shows for a peak are no
    // edit, and would land on the peak edited before.
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kPeakNumberID)))
        connect(edit, &QLineEdit::textEdited, this, [this] { mLogic.StorePeakNumber(); });
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kCompoundID)))
        connect(edit, &QLineEdit::textEdited, this, [this] { mLogic.StoreCompoundName(); });
}

// Members are destroyed in reverse order of declaration, so the graph button goes while mLogic
// still exists.
CWinGCPeakIntegrationDlg::~CWinGCPeakIntegrationDlg() = default;

bool CWinGCPeakIntegrationDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    using Logic = GGCPeakIntegrationDlg;
    // The graph button is a member of the dialog and not allocated here, unlike the replaced
    // controls of other dialogs.
    WUtils::SubclassDialogItem(this, Logic::kGraphButtonID, &mGraphButton);
    // Stays null without a record, and the logic is then started with no graph.
    GUIGraph2D* graph = nullptr;
    if (mOptions)
        graph = mGraphButton.CreatePreviewGraph(&mLogic, mOptions->graphID, mOptions->columnID, false);
    AttachImageButton(this, mZoomInButton, Logic::kZoomInID, CWinImageButton::kZoomInPictures,
                      [this] { mLogic.OnZoomIn(); });
    AttachImageButton(this, mZoomOutButton, Logic::kZoomOutID, CWinImageButton::kZoomOutPictures,
                      [this] { mLogic.OnZoomOut(); });
    AttachImageButton(this, mAutoscaleButton, Logic::kAutoscaleID, CWinImageButton::kAutoscalePictures,
                      [this] { mLogic.OnAutoscale(); });
    // Comes last, when the preview and the picture buttons are in place.
    mLogic.Initialize(this, mOptions, graph);
    return true;
}

void CWinGCPeakIntegrationDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinGCPeakIntegrationDlg::reject()
{
    // The logic is told first, while the window and its graph are still open.
    mLogic.OnCancel();
    CWinSmartDialog::reject();
}

int CWinGCPeakIntegrationDlg::OnCloseWithoutUI()
{
    OnOK();
    return 0;
}
