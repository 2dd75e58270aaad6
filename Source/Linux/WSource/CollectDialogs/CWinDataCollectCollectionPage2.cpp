/*
 * Forwards page events to the selected-events panel and sets up three symbol fields.
 * MakeSymbolFields gives each field its own block of menu commands by its position in the list.
 * ShowSymbolMenu passes a block's first command to the panel, and OnCommand maps a chosen command
 * back to its edit.
 */
#include "CWinDataCollectCollectionPage2.h"

#include "GDataCollectionDialog.h"

#include <QAbstractButton>
#include <QComboBox>

CWinDataCollectCollectionPage2::CWinDataCollectCollectionPage2(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kSelectedEventsSlot, GDataCollectionSEPanel::kModeComboID, dialog)
{
    // The text fields become rich edits first, then the symbol buttons
    // image buttons.
    MakeSymbolFields({{2038, 1806}, {2039, 1808}, {2040, 1812}});
    if (auto* time = qobject_cast<QAbstractButton*>(GetDlgItem(GDataCollectionSEPanel::kUseTimeColumnID)))
        connect(time, &QAbstractButton::clicked, this, [this] { mPanel.OnUseTimeColumn(); });
}

bool CWinDataCollectCollectionPage2::OnInitDialog()
{
    FindSheet("CWinDataCollectCollectionPage2::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetDialog()->GetRecordCopy());
    FinishInitDialog();
    return true;
}

bool CWinDataCollectCollectionPage2::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataCollectCollectionPage2::OnKillActive()
{
    mPanel.GetControls();
    return true;
}

void CWinDataCollectCollectionPage2::ShowSymbolMenu(int firstCommandID, const QPoint& corner)
{
    mPanel.ShowInsertSymbolMenu(firstCommandID, corner.x(), corner.y(), 0);
}

void CWinDataCollectCollectionPage2::OnCommand(int commandID)
{
    // The third field's block starts at 4543, so that command inserts symbol 0 into edit 1812; a
    // command outside the three blocks gives edit 0 and is ignored.
    const auto [editID, symbol] = SymbolCommand(commandID);
    if (editID != 0)
        mPanel.InsertSymbol(editID, symbol);
}
