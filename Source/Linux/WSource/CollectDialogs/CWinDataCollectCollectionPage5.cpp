/*
 * Links each value of the temperature program to a binding that serves both its edit and its
 * stepper, and shows the resulting profile in a graph button. The loop index over kValues doubles
 * as the binding key, so typing, stepping and loss of focus are all matched by the same number.
 * OnInitDialog works in a fixed order: the panel is initialised and builds its profile columns,
 * and these feed the graph that the panel then updates.
 */
#include "CWinDataCollectCollectionPage5.h"

#include "CWinSmartGraphButton.h"
#include "GDataCollectionDialog.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXControlBinding.h"
#include "SColumnOptions.h"
#include "WUtils.h"

#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace
{
constexpr int kAutoscaleMode = 2;
} // namespace

CWinDataCollectCollectionPage5::CWinDataCollectCollectionPage5(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kMiniGCSlot, GDataCollectMiniGCPanel::kModeComboID,
                          dialog)
{
    for (int key = 0; key < GDataCollectMiniGCPanel::kNumBindings; ++key)
    {
        const auto& value = GDataCollectMiniGCPanel::kValues[static_cast<std::size_t>(key)];
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(value.editID)))
        {
            edit->installEventFilter(this);
            // The binding is looked up at each signal, and a missing one is skipped, because these
            // connections exist before the panel is initialised.
            connect(edit, &QLineEdit::textEdited, this,
                    [key]
                    {
                        if (GXControlBinding* binding = GXControlBinding::FindBinding(key))
                            binding->OnTextEditChanged();
                    });
        }
        // Unlike textEdited, valueChanged also fires when code sets a different value, so
        // OnStepperChanged can run without user input.
        if (auto* stepper = qobject_cast<QSpinBox*>(GetDlgItem(value.stepperID)))
            connect(stepper, &QSpinBox::valueChanged, this,
                    [key]
                    {
                        if (GXControlBinding* binding = GXControlBinding::FindBinding(key))
                            binding->OnStepperChanged();
                    });
    }
}

bool CWinDataCollectCollectionPage5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (int key = 0; key < GDataCollectMiniGCPanel::kNumBindings; ++key)
            if (watched == GetDlgItem(GDataCollectMiniGCPanel::kValues[static_cast<std::size_t>(key)].editID))
                if (GXControlBinding* binding = mPanel.GetBinding(key))
                    binding->OnTextEditKillFocus();
    // The event goes on to the base filter, whose result decides whether the edit still sees it.
    return CWinDataCollectPage::eventFilter(watched, event);
}

bool CWinDataCollectCollectionPage5::OnInitDialog()
{
    FindSheet("CWinDataCollectCollectionPage5::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetDialog()->GetRecordCopy(), nullptr);
    // The slot is filled before the graph is built; FinishInitDialog stores the same pointer
    // again.
    if (GetDialog())
        GetDialog()->SetPageWindow(GetSlot(), this);
    std::vector<std::vector<double>> lists;
    std::vector<SColumnOptions> options;
    mPanel.BuildProfileColumns(&lists, &options);
    // Without this control in the template mGraphButton stays null, and so GetGraphButton returns
    // null.
    if (GetDlgItem(GDataCollectMiniGCPanel::kGraphButtonID))
    {
        mGraphButton = new CWinSmartGraphButton(this);
        WUtils::SubclassDialogItem(this, GDataCollectMiniGCPanel::kGraphButtonID, mGraphButton);
        GUIGraph2D* graph = mGraphButton->CreatePreviewGraph(&mPanel, lists, options, kAutoscaleMode);
        GUtils::Assert(graph != nullptr, __FILE__, "CWinDataCollectCollectionPage5::OnInitDialog", __LINE__);
        mPanel.SetGraph(graph);
        mPanel.UpdateProfileGraph();
        mGraphButton->update();
    }
    FinishInitDialog();
    return true;
}

bool CWinDataCollectCollectionPage5::OnSetActive()
{
    mPanel.FillControls();
    return true;
}

bool CWinDataCollectCollectionPage5::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
