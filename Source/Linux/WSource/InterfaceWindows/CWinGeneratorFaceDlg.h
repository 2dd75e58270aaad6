// What the two faces of the generator window share: a floating dialog with
// the application icon that hands its buttons, lists and frequency edits to
// the portable window and its bindings. Enter never closes it.
#pragma once

#include "CWinFloatingDlg.h"

#include <utility>
#include <vector>

class GFunctionGeneratorWindow;
class GXControlBinding;

class CWinGeneratorFaceDlg : public CWinFloatingDlg
{
public:
    GFunctionGeneratorWindow* GetWindow() const { return mWindow; }

    void accept() override {}

protected:
    CWinGeneratorFaceDlg(int templateID, GFunctionGeneratorWindow* window);

    // The binding under the number, when one is registered.
    static GXControlBinding* Binding(int number);
    // A click of the button, or a choice in the list, goes to the window.
    void OnWindowClick(int controlID, void (*handler)(GFunctionGeneratorWindow*));
    void OnWindowSelect(int controlID, void (*handler)(GFunctionGeneratorWindow*));
    // The edit's typing goes to its binding, and so does its losing the focus.
    void BindEdit(int editID, int bindingNumber);
    // An edit losing the focus ends its typing.
    bool eventFilter(QObject* watched, QEvent* event) override;

    GFunctionGeneratorWindow* mWindow;

private:
    // Edit control ids with their binding numbers.
    std::vector<std::pair<int, int>> mEdits;
};
