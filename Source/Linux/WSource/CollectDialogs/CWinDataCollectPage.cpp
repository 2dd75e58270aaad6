/*
 * Gives the settings pages their common wiring: the mode combo, the slot entry and the symbol
 * buttons. A mode choice is written to the record copy first and the sheet is then asked to
 * rebuild, since the rebuild reads the mode from that copy. Symbol fields are numbered by
 * position, and SymbolCommand reverses the arithmetic that MakeSymbolFields used, so both must
 * keep the same constants and order.
 */
#include "CWinDataCollectPage.h"

#include "CWinDataCollectMultiDlg.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "GDataCollectionDialog.h"
#include "GDialogs.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>

namespace
{
constexpr int kFirstSymbolCommand = 4345;
constexpr int kSymbolCommandsPerButton = 99;
} // namespace

CWinDataCollectPage::CWinDataCollectPage(int templateID, int slot, int modeComboID, GDataCollectionDialog* dialog)
    : CWinSmartPropertyPage(templateID), mSlot(slot), mModeComboID(modeComboID), mDialog(dialog)
{
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(modeComboID)))
        connect(combo, &QComboBox::activated, this, [this] { OnCollectionMode(); });
}

// A page that goes leaves no window in its slot.
CWinDataCollectPage::~CWinDataCollectPage()
{
    // The slot is cleared only while it still points here, so a page that has taken it over
    // meanwhile is left alone.
    if (mDialog && mDialog->GetPageWindow(mSlot) == this)
        mDialog->SetPageWindow(mSlot, nullptr);
}

CWinDataCollectMultiDlg* CWinDataCollectPage::FindSheet(const char* function) const
{
    auto* sheet = dynamic_cast<CWinDataCollectMultiDlg*>(GetSheet());
    GUtils::Assert(sheet != nullptr, __FILE__, function, __LINE__);
    return sheet;
}

void CWinDataCollectPage::OnCollectionMode()
{
    CWinDataCollectMultiDlg* sheet = FindSheet("CWinDataCollectPage::OnCollectionMode");
    if (!sheet || !mDialog)
        return;
    // A negative result leaves the copy and the pages as they are.
    const int mode = GDataCollectionDialog::GetSelectedMode(this, mModeComboID);
    if (mode < 0)
        return;
    mDialog->GetRecordCopy()->SetCollectMode(mode);
    // Queued: this page may be deleted by the swap only after its handler.
    QMetaObject::invokeMethod(sheet, [sheet] { sheet->ReConfigPages(); }, Qt::QueuedConnection);
}

void CWinDataCollectPage::FinishInitDialog()
{
    if (mDialog)
        mDialog->SetPageWindow(mSlot, this);
    if (GDataCollectionDialog::IsControllerCollecting())
        GDialogs::OSEnableControl(GetSheet(), GDataCollectionDialog::kOKButtonID, false);
}

void CWinDataCollectPage::MakeSymbolFields(const std::vector<std::pair<int, int>>& buttonsAndEdits)
{
    mSymbolFields = buttonsAndEdits;
    for (const auto& field : buttonsAndEdits)
    {
        // An edit missing from the template is skipped but stays in mSymbolFields, so later fields
        // keep their command ranges.
        const int editID = field.second;
        if (!GetDlgItem(editID))
            continue;
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, editID);
        WUtils::SubclassDialogItem(this, editID, rich);
    }
    for (std::size_t k = 0; k < buttonsAndEdits.size(); ++k)
    {
        const int buttonID = buttonsAndEdits[k].first;
        if (!GetDlgItem(buttonID))
            continue;
        auto* button = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, buttonID, button);
        button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        // With nine fields the last button, k = 8, starts at 4345 + 99 * 8 = 5137 and its range
        // ends at 5235.
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        connect(button, &QAbstractButton::clicked, this,
                [this, buttonID, first] { ShowSymbolMenu(first, GetDlgItem(buttonID)->mapToGlobal(QPoint(0, 0))); });
    }
}

std::pair<int, int> CWinDataCollectPage::SymbolCommand(int commandID) const
{
    for (std::size_t k = 0; k < mSymbolFields.size(); ++k)
    {
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        if (commandID >= first && commandID < first + kSymbolCommandsPerButton)
            return {mSymbolFields[k].second, commandID - first};
    }
    // Edit 0 marks a command outside all ranges, such as 5236 with nine fields; callers must test
    // it before using the symbol index.
    return {0, 0};
}

// Pages without symbol fields keep this empty default.
void CWinDataCollectPage::ShowSymbolMenu(int, const QPoint&) {}
