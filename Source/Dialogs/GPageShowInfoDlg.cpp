/*
 * Sends the dialog's help request to its fixed help topic.
 */
#include "GPageShowInfoDlg.h"

#include "GHelp.h"

void GPageShowInfoDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
