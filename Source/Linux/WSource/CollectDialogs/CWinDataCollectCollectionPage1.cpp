/*
 * Forwards page events to the entry panel and adds nine text fields, each with a button that opens
 * a menu of symbols. A button click reaches ShowSymbolMenu with the first command number of its
 * range, and the chosen command returns through OnCommand, which turns it back into an edit and a
 * symbol index. The order of the pairs given to MakeSymbolFields fixes those ranges.
 */
#include "CWinDataCollectCollectionPage1.h"

#include "GDataCollectionDialog.h"

#include <QAbstractButton>
#include <QComboBox>

CWinDataCollectCollectionPage1::CWinDataCollectCollectionPage1(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kEventsWithEntrySlot, GDataCollectionEWEPanel::kModeComboID, dialog)
{
    // The text fields become rich edits first, then the symbol buttons
    // image buttons.
    MakeSymbolFields({{2037, 1785}, {2041, 1787}, {2042, 1789}, {2043, 1791}, {2044, 1793},
                     {2045, 1795}, {2046, 1797}, {2047, 1799}, {2048, 1801}});
    if (auto* count = qobject_cast<QComboBox*>(GetDlgItem(GDataCollectionEWEPanel::kNumColumnsComboID)))
        connect(count, &QComboBox::activated, this, [this] { mPanel.OnNumColumns(); });
}

bool CWinDataCollectCollectionPage1::OnInitDialog()
{
    FindSheet("CWinDataCollectCollectionPage1::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetDialog()->GetRecordCopy());
    FinishInitDialog();
    return true;
}

bool CWinDataCollectCollectionPage1::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataCollectCollectionPage1::OnKillActive()
{
    mPanel.GetControls();
    return true;
}

void CWinDataCollectCollectionPage1::ShowSymbolMenu(int firstCommandID, const QPoint& corner)
{
    mPanel.ShowInsertSymbolMenu(firstCommandID, corner.x(), corner.y(), 0);
}

void CWinDataCollectCollectionPage1::OnCommand(int commandID)
{
    // Command 4450 lies in the second range, 4444 to 4542, and so gives edit 1787 and symbol 6.
    const auto [editID, symbol] = SymbolCommand(commandID);
    if (editID != 0)
        mPanel.InsertSymbol(editID, symbol);
}
