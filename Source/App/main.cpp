// Dunmar Rozo: start-up. The main window's contents are not built yet: the
// program starts the application object, the main frame with its view and
// the brain, finds its support folder and ends.
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GUtils.h"

#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    GUtils::OSKeepFreedLargeBlocks();
    CWinTarn app(argc, argv);
    if (!app.InitInstance())
        return 1;
    const QString support = QString::fromStdWString(GUtils::OSGetSupportFolder());
    if (!QFileInfo(support).isDir())
    {
        std::fprintf(stderr, "dunmar-rozo: the support folder %s is missing\n", qPrintable(support));
        return 1;
    }
    // The brain finds the frame and its view when it starts.
    CWinMainFrame frame;
    auto* view = new CWinChildView(&frame);
    frame.setCentralWidget(view);
    frame.SetActiveView(view);
    app.SetMainFrame(&frame);

    app.InitTheApplicationBrain();
    std::printf("dunmar-rozo: support folder %s\n", qPrintable(support));
    GetAppBrain()->DoQuit();
    app.DeleteTheApplicationBrain();
    app.SetMainFrame(nullptr);
    return 0;
}
