/*
 * Edits a calculated column's names, units and equation on a property page. The constructor
 * exchanges the fields and symbol buttons and connects them to the panel logic. Buttons open
 * menus, whose choices come back through OnCommand as plain numbers and are sorted there by range.
 * The panel fills the controls when the page becomes active and reads them back when it is left.
 */
#include "CWinCalcColumnDefDlg.h"

#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "WUtils.h"

#include <QAbstractButton>

#include <array>

namespace
{
constexpr int kFirstSymbolCommand = 4345;
// Each button owns a block of 99 commands: 4345 to 4443, 4444 to 4542 and 4543 to 4641. The order
// of the table below decides which block belongs to which field.
constexpr int kSymbolCommandsPerButton = 99;
// The insert-symbol buttons and the fields they serve, in command order.
constexpr std::array<std::pair<int, int>, 3> kSymbolButtons{
    {{2037, GCalcColumnDefPanel::kNameID},
     {2041, GCalcColumnDefPanel::kShortNameID},
     {2042, GCalcColumnDefPanel::kUnitsID}}};
} // namespace

CWinCalcColumnDefDlg::CWinCalcColumnDefDlg() : CWinSmartPropertyPage(kTemplateID)
{
    using Panel = GCalcColumnDefPanel;
    const std::pair<int, void (Panel::*)()> edits[] = {
        {Panel::kNameID, &Panel::OnNameChange},
        {Panel::kShortNameID, &Panel::OnShortNameChange},
        {Panel::kUnitsID, &Panel::OnUnitsChange},
        {Panel::kEquationID, &Panel::OnEquationChange},
    };
    // Copies, not structured bindings: the lambdas capture them.
    for (const auto& edit : edits)
    {
        const int id = edit.first;
        const auto handler = edit.second;
        // A layout may lack a field; it is skipped, and the same goes for the symbol buttons
        // below.
        if (!GetDlgItem(id))
            continue;
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, id);
        WUtils::SubclassDialogItem(this, id, rich);
        // textChanged also fires when the program sets the text, so filling the field can reach
        // this handler as well as typing does.
        connect(rich, &QTextEdit::textChanged, this, [this, handler] { (mPanel.*handler)(); });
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
        // The same sum as in OnCommand, and the two have to stay alike, or a chosen symbol would
        // land in the wrong field.
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        connect(button, &QAbstractButton::clicked, this,
                [this, id, first]
                {
                    // The menu is placed at the button's upper left corner, while the menu buttons
                    // further down use MenuPoint, below the button. The control is looked up again
                    // at the click.
                    const QPoint corner = GetDlgItem(id)->mapToGlobal(QPoint(0, 0));
                    mPanel.ShowInsertSymbolMenu(first, corner.x(), corner.y(), 0);
                });
    }
    // The menu buttons of the fuller layout.
    const std::pair<int, void (Panel::*)(int, int)> menus[] = {
        {Panel::kFunctionsButtonID, &Panel::OnFunctionsButton},
        {Panel::kVariablesButtonID, &Panel::OnVariablesButton},
        {Panel::kParametersButtonID, &Panel::OnParametersButton},
    };
    for (const auto& menu : menus)
    {
        const int id = menu.first;
        const auto handler = menu.second;
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, id, handler]
                    {
                        const QPoint at = MenuPoint(id);
                        (mPanel.*handler)(at.x(), at.y());
                    });
    }
}

// The lower left corner of the control in screen coordinates, so that a menu opens beneath it; 0,
// 0 when there is no such control.
QPoint CWinCalcColumnDefDlg::MenuPoint(int controlID) const
{
    QWidget* control = GetDlgItem(controlID);
    return control ? control->mapToGlobal(QPoint(0, control->height())) : QPoint();
}

bool CWinCalcColumnDefDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // Fills the controls at once, the same way as each later activation does.
    return OnSetActive();
}

bool CWinCalcColumnDefDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinCalcColumnDefDlg::OnKillActive()
{
    // Fetches the edits before the page is left; the true result lets the change of page go ahead
    // whatever was typed.
    mPanel.GetControls();
    return true;
}

void CWinCalcColumnDefDlg::OnCommand(int commandID)
{
    using Panel = GCalcColumnDefPanel;
    for (std::size_t k = 0; k < kSymbolButtons.size(); ++k)
    {
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        if (commandID >= first && commandID < first + kSymbolCommandsPerButton)
        {
            // The panel gets the symbol's place within the block: command 4450 falls in the second
            // block, which starts at 4444, so symbol 6 goes to the short name.
            mPanel.InsertSymbol(kSymbolButtons[k].second, commandID - first);
            return;
        }
    }
    // Each range ends where the next begins, so the variable, parameter and function ids have to
    // stay in rising order below 4345. An id outside these ranges and the symbol blocks is
    // ignored.
    if (commandID >= Panel::kFirstFunctionCommand && commandID < kFirstSymbolCommand)
        mPanel.OnFunctionMenu(commandID);
    else if (commandID >= Panel::kFirstParameterCommand && commandID < Panel::kFirstFunctionCommand)
        mPanel.OnParameterMenu(commandID);
    else if (commandID >= Panel::kFirstVariableCommand && commandID < Panel::kFirstParameterCommand)
        mPanel.OnVariableMenu(commandID);
}
