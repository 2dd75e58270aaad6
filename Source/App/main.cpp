// Dunmar Rozo: start-up. The main window is not built yet: the program starts
// the application object and the brain, finds its support folder and ends.
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GUtils.h"

#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    CWinTarn app(argc, argv);
    if (!app.InitInstance())
        return 1;
    const QString support = QString::fromStdWString(GUtils::OSGetSupportFolder());
    if (!QFileInfo(support).isDir())
    {
        std::fprintf(stderr, "dunmar-rozo: the support folder %s is missing\n", qPrintable(support));
        return 1;
    }
    app.InitTheApplicationBrain();
    std::printf("dunmar-rozo: support folder %s\n", qPrintable(support));
    GetAppBrain()->DoQuit();
    app.DeleteTheApplicationBrain();
    return 0;
}
