// The six-site test window as a person sees it, with two sensors, both
// catalogues and a site's menu open: screenshots for a person to look at
// (interface-window*.png in the build folder). Needs an X server: the
// InterfaceWindowsScreenshot test runs these under xvfb-run.
#include "InterfaceWindowFixture.h"

#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "GTextUtils.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

using namespace interface_test;

namespace
{
// Puts the six-site window on a real screen and saves two pictures of it, first the window alone
// and then with the menu of site 1 and its submenu open. Settle lets Qt draw before Screen grabs
// the whole display, and Save writes the image out. Apart from the two connections nothing is
// asserted, so a wrong look does not fail the test.
class InterfaceWindowScreen : public InterfaceWindowFixture
{
protected:
    static void Save(const QImage& image, const char* name)
    {
        // The picture goes to the folder above the one named by the variable, or to the temporary
        // folder when the variable is unset or empty.
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString file = QString::fromLatin1(name);
        image.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file));
    }
    static void Settle()
    {
        // Handling one event often posts others, such as a repaint after a layout, so one pass may
        // not be enough. Ten passes of at most about 20 ms each keep the wait near 200 ms.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
};
} // namespace

TEST_F(InterfaceWindowScreen, SixSitesWithTwoSensorsBothCataloguesAndASiteMenu)
{
    // Other platform plugins have no X screen to grab, so the test is skipped there instead of
    // saving useless pictures.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    W().GetDeviceBitmap().LoadDIBResource(1080, 0);
    W().SetAnalogSensorCatalog(L"Analog Sensors:",
                               ZIVASensorMap::GetCatalogSensorsForInterface(kSixSiteType));
    W().SetDigitalSensorCatalog(L"Digital Sensors:",
                                ZIVASensorMap::GetCatalogSensorsByKind(kSixSiteType, false));
    ASSERT_TRUE(C().ConnectSensorToChannel(SourceID(), 1, L"ANA", 0, false));
    ASSERT_TRUE(C().ConnectSensorToChannel(SourceID(), 5, L"GATE", 0, false));
    // Set before the window is shown, so its first update already finds the readouts running.
    C().mReadouts = true;
    W().move(40, 40);
    mModel->OSShow();
    Settle();
    Save(Screen(), "interface-window.png");

    // With an empty path the inspector does all the work; it runs inside the menu's event loop
    // once ShowSensorMenu has opened the menu.
    AnswerMenu({},
               [](QMenu* menu)
               {
                   // The item is found by its text from the string table, so the search does not
                   // depend on the wording.
                   const std::wstring choose = GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR");
                   for (QAction* action : menu->actions())
                       if (action->text().toStdWString() == choose && action->menu())
                       {
                           menu->setActiveAction(action);
                           // popup returns at once, unlike exec, so the picture can be taken while
                           // both menus are open. The submenu is placed at the right edge of its
                           // item.
                           action->menu()->popup(menu->mapToGlobal(QPoint(
                               menu->actionGeometry(action).right(), menu->actionGeometry(action).top())));
                       }
                   Settle();
                   Save(Screen(), "interface-window-menu.png");
                   // Submenus are closed before their parent, so that none stays on the screen
                   // when the menu goes.
                   for (QAction* action : menu->actions())
                       if (action->menu())
                           action->menu()->close();
                   menu->close();
               });
    W().GetSiteButton(1)->ShowSensorMenu(10, 10);
    W().hide();
}
