#include "ZIVAInterface.h"

#include "CWinFloatingDlg.h"

namespace
{
// The interface dialogs' template; their controls come with each family.
const int kInterfaceDialogTemplateID = 0;
// The size a new interface window takes until its family lays it out.
const int kDefaultWidth = 320;
const int kDefaultHeight = 240;

// The window until the families bring their own (with their help topics).
class InterfaceWindow : public CWinFloatingDlg
{
public:
    InterfaceWindow() : CWinFloatingDlg(kInterfaceDialogTemplateID) {}
    void OnHelp() override {}
};
} // namespace

bool ZIVAInterface::OSCreateInterfaceDialog()
{
    if (!mPlatformWindow)
    {
        mPlatformWindow = new InterfaceWindow();
        mPlatformWindow->setGeometry(0, 0, kDefaultWidth, kDefaultHeight);
    }
    return true;
}

void ZIVAInterface::OSDeleteInterfaceDialog()
{
    delete mPlatformWindow;
    mPlatformWindow = nullptr;
}

GXPlatformWindow* ZIVAInterface::OSGetPlatformDialog() const
{
    return mPlatformWindow;
}
