// The factory's calibration tools, a program beside the application:
//   calibration-tool jotlink   calibrates Jot! Link interfaces
//   calibration-tool jottemp   calibrates Jot! Temp probes against a master
// It starts the application object and its brain without a document window
// (the tools need the acquisition controller and the device libraries), runs
// the tool and ends when the tool's window closes.
#include "CWinCalibrateToolJotLinkDlg.h"
#include "CWinCalibrateToolJotTempDlg.h"
#include "CWinTarn.h"
#include "GUtils.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const bool link = argc == 2 && std::strcmp(argv[1], "jotlink") == 0;
    const bool temp = argc == 2 && std::strcmp(argv[1], "jottemp") == 0;
    if (!link && !temp)
    {
        std::fprintf(stderr, "usage: calibration-tool jotlink|jottemp\n");
        return 2;
    }
    // The tool's name is not a document for the application object to open.
    int appArgc = 1;
    CWinTarn app(appArgc, argv);
    const QString support = QString::fromStdWString(GUtils::OSGetSupportFolder());
    if (!QFileInfo(support).isDir())
    {
        std::fprintf(stderr, "calibration-tool: the support folder %s is missing\n", qPrintable(support));
        return 1;
    }
    if (!app.InitInstance())
        return app.ExitInstance(1);
    app.InitTheApplicationBrain();
    if (link)
    {
        CWinCalibrateToolJotLinkDlg tool(nullptr);
        tool.DoModal();
    }
    else
    {
        CWinCalibrateToolJotTempDlg tool(nullptr);
        tool.DoModal();
    }
    app.DeleteTheApplicationBrain();
    return app.ExitInstance(0);
}
