/*
 * Connects the controls of a column's definition page to its panel, which holds the behaviour. The
 * constructor turns the three label fields into rich edits and gives each an insert-symbol button
 * with its own block of menu commands. The event filter reports focus changes of those fields to
 * the panel, and OnCommand turns a menu command back into a field and a symbol index. Showing the
 * page fills the controls from the panel, and leaving it reads them back.
 */
#include "CWinManualColumnDefDlg.h"

#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include <array>
#include <utility>

namespace
{
using Panel = GManualColumnDefPanel;
// Each button owns 99 consecutive commands: 4345 to 4443 for the name, 4444 to 4542 for the short
// name and 4543 to 4641 for the units. The order of kSymbolButtons decides which block a field
// gets, so the menus and OnCommand must use the same order.
constexpr int kFirstSymbolCommand = 4345;
constexpr int kSymbolCommandsPerButton = 99;
// The insert-symbol buttons and the fields they serve, in command order.
constexpr std::array<std::pair<int, int>, 3> kSymbolButtons{{{Panel::kNameSymbolID, Panel::kNameID},
                                                             {Panel::kShortNameSymbolID, Panel::kShortNameID},
                                                             {Panel::kUnitsSymbolID, Panel::kUnitsID}}};
} // namespace

CWinManualColumnDefDlg::CWinManualColumnDefDlg() : CWinSmartPropertyPage(kTemplateID)
{
    // The label fields send nothing: the panel reads them when the page is left.
    for (const auto& [button, field] : kSymbolButtons)
    {
        if (!GetDlgItem(field))
            continue;
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, field);
        WUtils::SubclassDialogItem(this, field, rich);
        // The filter is what lets eventFilter see this field gain and lose the focus.
        rich->installEventFilter(this);
    }
    for (std::size_t k = 0; k < kSymbolButtons.size(); ++k)
    {
        const int id = kSymbolButtons[k].first;
        if (!GetDlgItem(id))
            continue;
        auto* button = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, id, button);
        button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        // The button takes no focus, so that its field keeps it (and the
        // button stays shown) while the menu opens.
        button->setFocusPolicy(Qt::NoFocus);
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        // The button's place on the screen is worked out at each click, since the window may have
        // moved since the last one.
        connect(button, &QAbstractButton::clicked, this,
                [this, id, first]
                {
                    const QPoint corner = GetDlgItem(id)->mapToGlobal(QPoint(0, 0));
                    mPanel.ShowInsertSymbolMenu(first, corner.x(), corner.y(), 0);
                });
    }
    // The tables here are local, so each connection copies the member pointer into its lambda; a
    // reference to the table entry would dangle once the constructor returns.
    const std::pair<int, void (Panel::*)()> selections[] = {
        {Panel::kDataTypeID, &Panel::OnDataType},
        {Panel::kFormatID, &Panel::OnFormat},
        {Panel::kGenerateTypeID, &Panel::OnGenerateType},
    };
    for (const auto& [id, handler] : selections)
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, [this, handler = handler] { (mPanel.*handler)(); });
    const std::pair<int, void (Panel::*)()> clicks[] = {
        {Panel::kLockID, &Panel::OnLock},
        {Panel::kGenerateID, &Panel::OnGenerate},
        {Panel::kIdentifyID, &Panel::OnIdentify},
    };
    for (const auto& [id, handler] : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (mPanel.*handler)(); });
    // Unlike textEdited, textChanged also reports text set by code, unless the field's signals are
    // blocked.
    const std::pair<int, void (Panel::*)()> edits[] = {
        {Panel::kStartID, &Panel::OnStartChange},
        {Panel::kEndID, &Panel::OnEndChange},
        {Panel::kIncrementID, &Panel::OnIncrementChange},
    };
    for (const auto& [id, handler] : edits)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textChanged, this, [this, handler = handler] { (mPanel.*handler)(); });
}

bool CWinManualColumnDefDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A popup (the insert-symbol menu) takes the focus only for a moment.
    const bool popup = event->type() == QEvent::FocusOut &&
                       static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
    // Passing over the popup case keeps the button in place while its own menu is open. Other
    // focus changes go to the panel with the ID of the field concerned.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && !popup)
        for (const auto& [button, field] : kSymbolButtons)
            if (watched == GetDlgItem(field))
            {
                if (event->type() == QEvent::FocusIn)
                    mPanel.OnControlFocusGained(field);
                else
                    mPanel.OnControlFocusLost(field);
            }
    // The event is passed on to the base class even when it was reported to the panel, so the edit
    // still handles its focus normally.
    return CWinSmartPropertyPage::eventFilter(watched, event);
}

bool CWinManualColumnDefDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // The first showing takes the same path as later ones, so the controls are filled before the
    // user sees them.
    return OnSetActive();
}

bool CWinManualColumnDefDlg::OnSetActive()
{
    // The controls are filled first, and only then are the buttons of the unfocused fields dealt
    // with, so that filling cannot undo it.
    mPanel.SetControls();
    // Only the field being typed in shows its insert-symbol button: the
    // others' buttons go until their fields get the focus.
    for (const auto& [button, field] : kSymbolButtons)
        if (QWidget* edit = GetDlgItem(field); edit && !edit->hasFocus())
            mPanel.OnControlFocusLost(field);
    return true;
}

bool CWinManualColumnDefDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}

void CWinManualColumnDefDlg::OnCommand(int commandID)
{
    // The block gives the field and the offset gives the symbol. Command 4450 misses the first
    // block, falls in the second, which starts at 4444, and inserts symbol 6 in the short name. A
    // command outside all three blocks does nothing.
    for (std::size_t k = 0; k < kSymbolButtons.size(); ++k)
    {
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        if (commandID >= first && commandID < first + kSymbolCommandsPerButton)
        {
            mPanel.InsertSymbol(kSymbolButtons[k].second, commandID - first);
            return;
        }
    }
}
