// Dunmar Rozo: start-up. The application object reads the command line,
// keeps to one instance unless the user asks for another, and shows the main
// frame maximised; the view's first paint then starts the application brain,
// which opens the document. The program runs until the brain quits.
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GUtils.h"
#include "PlatformMovie.h"
#include "PlatformMutex.h"
#include "PlatformSound.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    CWinTarn app(argc, argv);
    const QString support = QString::fromStdWString(GUtils::OSGetSupportFolder());
    if (!QFileInfo(support).isDir())
    {
        std::fprintf(stderr, "dunmar-rozo: the support folder %s is missing\n", qPrintable(support));
        return 1;
    }
    // Lock files of named mutexes that ended processes left behind.
    PlatformMutex::RemoveStaleSharedNames();
    // FFmpeg and ALSA tell the program's log, not the terminal.
    PlatformMovie::RouteLibraryMessages();
    PlatformSound::RouteLibraryMessages();
    // The document template: the frame with its view as central widget; the
    // brain finds both when it starts.
    std::unique_ptr<CWinMainFrame> frame;
    app.SetDocumentTemplate(
        [&frame]
        {
            frame = std::make_unique<CWinMainFrame>();
            auto* view = new CWinChildView(frame.get());
            frame->setCentralWidget(view);
            frame->SetActiveView(view);
            // Without its window, menus and accelerators the program ends.
            if (frame->OnCreate() != 0)
            {
                frame.reset();
                return static_cast<CWinMainFrame*>(nullptr);
            }
            view->OnInitialUpdate();
            return frame.get();
        });
    if (!app.InitInstance())
        return app.ExitInstance(0);
    const int code = CWinTarn::exec();
    app.DeleteTheApplicationBrain();
    // The movies went with the brain: their sound threads let go of the
    // sound device before the program ends (a stalled one is left behind).
    PlatformMovie::WaitForSoundThreads(500);
    app.SetMainFrame(nullptr);
    frame.reset();
    return app.ExitInstance(code);
}
