/*
 * Gives a generator dialog its shared plumbing: helpers that tie buttons and lists to functions of
 * the portable window, and edit fields to numbered control bindings. Typing reaches a binding
 * through a signal, and loss of focus through eventFilter, which looks the field up in the mEdits
 * list that BindEdit fills.
 */
#include "CWinGeneratorFaceDlg.h"

#include "GFunctionGeneratorWindow.h"
#include "GXControlBinding.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

namespace
{
// The application icon of the floating windows.
constexpr int kIconID = 6056;
} // namespace

CWinGeneratorFaceDlg::CWinGeneratorFaceDlg(int templateID, GFunctionGeneratorWindow* window)
    : CWinFloatingDlg(templateID), mWindow(window)
{
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

GXControlBinding* CWinGeneratorFaceDlg::Binding(int number)
{
    return GXControlBinding::FindBinding(number);
}

void CWinGeneratorFaceDlg::OnWindowClick(int controlID, void (*handler)(GFunctionGeneratorWindow*))
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(controlID)))
        connect(button, &QAbstractButton::clicked, this,
                [this, handler]
                {
                    if (mWindow)
                        handler(mWindow);
                });
}

void CWinGeneratorFaceDlg::OnWindowSelect(int controlID, void (*handler)(GFunctionGeneratorWindow*))
{
    // The activated signal comes only from a user's choice, even of the item already shown, so
    // setting the list from code does not call the handler.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(controlID)))
        connect(combo, &QComboBox::activated, this,
                [this, handler]
                {
                    if (mWindow)
                        handler(mWindow);
                });
}

void CWinGeneratorFaceDlg::BindEdit(int editID, int bindingNumber)
{
    mEdits.emplace_back(editID, bindingNumber);
    // Unlike textChanged, textEdited is not emitted when code sets the text, so a binding that
    // writes to the field does not trigger itself.
    if (auto* line = qobject_cast<QLineEdit*>(GetDlgItem(editID)))
        connect(line, &QLineEdit::textEdited, this,
                [bindingNumber]
                {
                    if (GXControlBinding* binding = Binding(bindingNumber))
                        binding->OnTextEditChanged();
                });
}

bool CWinGeneratorFaceDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The floating window sees every event of the application.
    if (event->type() == QEvent::FocusOut)
        for (const auto& [editID, bindingNumber] : mEdits)
            if (watched == GetDlgItem(editID))
                if (GXControlBinding* binding = Binding(bindingNumber))
                    binding->OnTextEditKillFocus();
    // The event goes on to the base class in every case; noting the loss of focus does not consume
    // it.
    return CWinFloatingDlg::eventFilter(watched, event);
}
