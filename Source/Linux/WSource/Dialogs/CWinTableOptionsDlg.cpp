/*
 * Makes the size box editable and links the font, size and switch controls to the logic's
 * handlers.
 */
#include "CWinTableOptionsDlg.h"

#include <QComboBox>

CWinTableOptionsDlg::CWinTableOptionsDlg(SGUITableDlgOptions* options) : CWinObjectOptionsDlg(options)
{
    using Logic = GTableOptionsDlg;
    // The size list also takes a typed size.
    if (auto* size = qobject_cast<QComboBox*>(GetDlgItem(Logic::kSizeID)))
    {
        size->setEditable(true);
        // Return in the box would otherwise add the typed size to the list as a new entry.
        size->setInsertPolicy(QComboBox::NoInsert);
    }

    OnChoice(Logic::kFontID, [this] { mLogic.OnFont(); });
    OnChoice(Logic::kSizeID, [this] { mLogic.OnSize(); });
    for (const int id : {Logic::kBoldID, Logic::kItalicID, Logic::kBlackTextID, Logic::kAddNewDataID})
        OnThreeStateClick(id, [this, id] { mLogic.OnSwitch(id); });
}
