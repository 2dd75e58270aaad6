// The Solvanta family's interface window over handheld and Mini sources on
// the simulated library: what each unit shows, the device picture chosen at
// the first show, the version line once per show, the compact layout with
// the library's version, the built-in sensors' boxes and Configure menus,
// the generator buttons and the help page by unit. And the full window with
// a sensor on CH1, for a person to look at.
#include "DialogDoubles.h"
#include "HandheldFixture.h"
#include "OverriddenStringTables.h"
#include "SolvantaWindowModel.h"

#include "CWinBitmap.h"
#include "CWinDUDSolvantaInterfaceDlg.h"
#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "GDialogs.h"
#include "GFunctionGeneratorWindow.h"
#include "WUtils.h"
#include "ZIVASensorMap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace solvanta_test;

namespace
{
using Model = ZIVASolvantaInterface;

// Holds one window at a time. Open builds the model, fills its catalogue and shows it; the helpers
// below then reach the controls through W(), so none of them may be called while mModel is empty.
class SolvantaInterfaceWindow : public Handhelds
{
protected:
    // A constructor can't use the fatal ASSERT macros, so a sensor map that fails to load is
    // reported here and the test body still runs.
    SolvantaInterfaceWindow()
    {
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        ZIVASolvantaInterface::ForgetCachedSettings();
    }
    // The model is reset by hand so that its window is gone before the settings are forgotten.
    // Left to the member's own destruction, it would go after both calls, and the closing window
    // could still touch the settings.
    ~SolvantaInterfaceWindow() override
    {
        mModel.reset();
        ZIVASolvantaInterface::ForgetCachedSettings();
        WUtils::ResetSmallScreenSettingForTesting();
    }

    // When a model is already open, the new one is built first and the old one is destroyed by the
    // assignment, so both exist for a moment. The returned reference holds until the next Open or
    // reset of mModel.
    CWinDUDSolvantaInterfaceDlg& Open(ZIVASource* source, int templateID = SolvantaWindowModel::kFull)
    {
        mModel = std::make_unique<SolvantaWindowModel>(source->GetID(), templateID);
        mModel->BuildSensorCatalog();
        mModel->OSShow();
        return W();
    }
    // Needs a model whose platform window is a CWinDUDSolvantaInterfaceDlg, since the result of
    // the cast is dereferenced straight away.
    CWinDUDSolvantaInterfaceDlg& W() { return *dynamic_cast<CWinDUDSolvantaInterfaceDlg*>(mModel->GetPlatformWindow()); }
    // isHidden tells whether the control itself is hidden, whatever the state of its parents. The
    // control must exist in the layout: GetDlgItem gives null for one the layout lacks.
    bool Shown(int id) { return !W().GetDlgItem(id)->isHidden(); }
    bool Enabled(int id) { return W().GetDlgItem(id)->isEnabled(); }
    bool Checked(int id)
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(&W(), id, &checked);
        return checked;
    }
    // Gives an empty string for a control the layout lacks, so an empty result alone does not
    // prove that the control is there.
    std::wstring Text(int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(&W(), id, &text);
        return text;
    }
    // The ASSERT leaves just this helper, not the calling test. Qt's click() does nothing on a
    // disabled button, which is why some tests enable a control by hand before clicking it.
    void Click(int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(W().GetDlgItem(id));
        ASSERT_NE(nullptr, button) << id;
        button->click();
    }
    // Loads the resource afresh, so that tests compare the pixels of two images and not a resource
    // number.
    static QImage Picture(int id)
    {
        CWinBitmap bitmap;
        EXPECT_TRUE(bitmap.LoadDIBResource(id));
        return bitmap.GetImage();
    }
    static GVersion Version(const wchar_t* text)
    {
        GVersion version;
        version.FromString(text);
        return version;
    }

    // Held by the base type because the compact layout's test creates a plain
    // ZIVASolvantaInterface, while Open creates a SolvantaWindowModel.
    std::unique_ptr<ZIVASolvantaInterface> mModel;
};

// Closes the next popup menu, keeping where it opened.
void WatchMenu(QPoint* shown)
{
    // Must be armed before the click that opens the menu: the timer fires when events are next
    // processed, and the menu has to be the active popup by then. With no menu open, the point
    // keeps its value. The caller's point must outlive the timer.
    QTimer::singleShot(0,
                       [shown]
                       {
                           if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                           {
                               *shown = menu->pos();
                               menu->close();
                           }
                       });
}
} // namespace

// Both units run through the same checks, with the handheld flag giving the expected visibility:
// the Identify button belongs to the Mini, CH4 and the internal sensors' group to the handheld,
// and the device information to both.
TEST_F(SolvantaInterfaceWindow, EachUnitShowsItsSitesGroupsPictureAndHelpPage)
{
    std::vector<std::wstring> opened;
    // Stands in for the opening of addresses while it is in scope, so that no browser starts. It
    // is declared after the list it writes to and is therefore destroyed before it.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    struct Case
    {
        const char* name;
        bool handheld;
        int picture;
        const wchar_t* page;
    };
    for (const Case& c : {Case{"Mini", false, 6130, L"/SolvantaMini.html"},
                          Case{"handheld", true, 1083, L"/Solvanta.html"}})
    {
        SCOPED_TRACE(c.name);
        // The cast gives both branches of the conditional a common type, as pointers to two
        // different source classes have none of their own.
        ZIVASource* source = c.handheld ? static_cast<ZIVASource*>(MakeHandheld("vq")) : MakeMini("mini");
        Open(source);
        EXPECT_EQ(!c.handheld, Shown(Model::kIdentifyButtonID));
        EXPECT_EQ(c.handheld, Shown(CWinDUDSolvantaInterfaceDlg::kCH4SiteButtonID)) << "CH4 site";
        EXPECT_EQ(c.handheld, Shown(Model::kCH4GroupID));
        EXPECT_EQ(c.handheld, Shown(CWinDUDSolvantaInterfaceDlg::kInternalSensorsGroupID));
        EXPECT_TRUE(Shown(CWinDUDSolvantaInterfaceDlg::kDeviceInfoGroupID));
        EXPECT_EQ(Picture(c.picture), W().GetDeviceBitmap().GetImage());
        for (int site = 1; site <= 6; ++site)
        {
            // All six site buttons must exist for the Mini too, where CH4's is merely hidden; code
            // that walks the sites can then rely on each button.
            ASSERT_NE(nullptr, W().GetSiteButton(site)) << site;
            EXPECT_EQ(source->GetID(), W().GetSiteButton(site)->GetSourceID()) << site;
            EXPECT_EQ(site, W().GetSiteButton(site)->GetChannel());
        }
        EXPECT_FALSE(W().GetCatalog(true)->count() == 0) << "the model filled the catalogue";
        // A sensor let go over the place of a hidden CH4 finds no site.
        QWidget* ch4 = W().GetDlgItem(Model::kCH4GroupID);
        EXPECT_EQ(c.handheld ? 4 : -1, W().HitTestSite(ch4->mapToGlobal(ch4->rect().center())));

        // The picture is chosen once: later shows leave it.
        W().GetDeviceBitmap().LoadDIBResource(1080);
        // 1080 is neither case's picture, so a second choice at this show would replace it and be
        // noticed.
        mModel->Hide();
        mModel->OSShow();
        EXPECT_EQ(Picture(1080), W().GetDeviceBitmap().GetImage());

        opened.clear();
        Click(2153);
        ASSERT_EQ(1u, opened.size());
        // Keeps the last slash, so the whole file name is compared: a local path ending in
        // /help/Solvanta.html gives /Solvanta.html.
        const std::wstring file = QUrl(QString::fromStdWString(opened[0])).toLocalFile().toStdWString();
        EXPECT_EQ(c.page, file.substr(file.rfind(L'/')));
        // Closes this unit's window before the next one is built; otherwise Open would build the
        // second model beside the first.
        mModel.reset();
    }
}

TEST_F(SolvantaInterfaceWindow, TheVersionLineIsReadAtEachShowAndNotAtRefreshes)
{
    HandheldSource* source = MakeHandheld();
    Open(source);
    const std::wstring version = mModel->GetVersionInfo(true);
    // An empty version would make the comparisons with the text pass without showing anything.
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version, Text(2163));
    EXPECT_FALSE(W().IsVersionRefreshPending());

    // The marker is a text that no version read would write, so any rewriting by the update or the
    // message shows up.
    GDialogs::OSSetControlText(&W(), 2163, L"marker");
    mModel->OSUpdateControls();
    mModel->Message(Model::kSensorsChangedMessage, nullptr);
    EXPECT_EQ(L"marker", Text(2163)) << "refreshes leave it";

    mModel->Hide();
    mModel->OSShow();
    EXPECT_EQ(version, Text(2163)) << "a show reads it again";
    EXPECT_EQ(L"", Text(Model::kLibraryVersionID)) << "the full layout has no library line";
    // The text helper returns an empty string for a missing control as well as for a blank one;
    // this tells the two apart.
    EXPECT_EQ(nullptr, W().GetDlgItem(Model::kLibraryVersionID));
}

// A small screen gets the compact layout; its handlers still find their
// controls, and those it lacks are never reached.
TEST_F(SolvantaInterfaceWindow, TheCompactLayoutShowsTheLibraryVersionAndKeepsWhatItHas)
{
    mLibrary.versionMajor = 4;
    mLibrary.versionMinor = 17;
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    {
        // The override lives just for this block, while the model's constructor picks its layout.
        // The setting is cached, so it is reset inside the block for the override to be read, and
        // again after it so that the forced value does not linger.
        const OverriddenStringTables tables("ZUZI_LINUX_FORCE_SMALL_SCREEN \"yes\"");
        WUtils::ResetSmallScreenSettingForTesting();
        // Built without a template ID, unlike in Open, because the choice of the template is what
        // is being tested.
        mModel = std::make_unique<ZIVASolvantaInterface>(nullptr, source->GetID());
    }
    WUtils::ResetSmallScreenSettingForTesting();
    EXPECT_EQ(3030, mModel->GetTemplateID());
    EXPECT_EQ(3030, W().GetTemplateID());
    mModel->OSShow();
    EXPECT_EQ(L"Library 4.17", Text(Model::kLibraryVersionID));
    for (const int id : {Model::kMicrophoneCheckID, Model::kMicrophoneConfigureID, Model::kFunctionGeneratorID,
                         Model::kPowerAmplifierID})
        EXPECT_EQ(nullptr, W().GetDlgItem(id)) << id;
    for (const int id : {2633, 2638, 1425, 1430, 2337, 2459, 2195, 2196, 2630, 2643, 2163, 2782, 2153, 2156, 2639,
                         2640, Model::kTemperatureCheckID, Model::kTemperatureConfigureID})
        EXPECT_NE(nullptr, W().GetDlgItem(id)) << id;

    Click(Model::kTemperatureCheckID);
    EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_TRUE(Enabled(Model::kTemperatureConfigureID));
    // The handlers of what the layout lacks change nothing there.
    W().OnBuiltInMicrophone();
    // The microphone has no box to click in this layout, so its handler was called directly;
    // channel 8 must stay without a sensor.
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 8));
    mModel->OSUpdateControls();
    EXPECT_EQ(L"Library 4.17", Text(Model::kLibraryVersionID));
}

TEST_F(SolvantaInterfaceWindow, TheTemperatureBoxConnectsOrRemovesItsSensorButNotDuringACollection)
{
    HandheldSource* source = MakeHandheld();
    Open(source);
    const int box = Model::kTemperatureCheckID;
    const int configure = Model::kTemperatureConfigureID;
    ASSERT_TRUE(Shown(box));
    EXPECT_FALSE(Checked(box));
    EXPECT_FALSE(Enabled(configure));

    Click(box);
    ASSERT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_TRUE(Checked(box));
    EXPECT_TRUE(Enabled(configure));

    // Collecting is switched on before the message is sent. The Configure button greys too,
    // although the temperature sensor on channel 7 stays connected.
    C().SetCollecting(true);
    mModel->Message(308, nullptr);
    EXPECT_FALSE(Enabled(box));
    EXPECT_FALSE(Enabled(configure));
    // A click that still arrives changes nothing and puts the box back.
    W().GetDlgItem(box)->setEnabled(true);
    // The click itself unchecks the box before the handler runs, so a box that is checked
    // afterwards was put back by the handler.
    Click(box);
    EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_TRUE(Checked(box));
    EXPECT_TRUE(source->IsBuiltInSensorPresent(7));

    C().SetCollecting(false);
    mModel->Message(309, nullptr);
    EXPECT_TRUE(Enabled(box));
    // The same click that was refused during the collection now removes the sensor, and the
    // Configure button greys with it.
    Click(box);
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_FALSE(Checked(box));
    EXPECT_FALSE(Enabled(configure));
}

TEST_F(SolvantaInterfaceWindow, EachConfigureButtonOpensItsChannelsMenuAtItsTopLeft)
{
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    Open(source);
    Click(Model::kTemperatureCheckID);
    ASSERT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    for (const auto& [id, channel] : {std::pair{Model::kTemperatureConfigureID, 7},
                                      std::pair{Model::kMicrophoneConfigureID, 8}})
    {
        SCOPED_TRACE(id);
        // No microphone was connected here, and a disabled button would ignore the click, so the
        // button is enabled by hand.
        W().GetDlgItem(id)->setEnabled(true);
        QPoint shown;
        WatchMenu(&shown);
        Click(id);
        // The menu is a window of its own, so its position is in screen coordinates, and the
        // button's rectangle has to be as well.
        const GIntRect button = WUtils::GetWindowRect(&W(), id);
        EXPECT_EQ(QPoint(button.left, button.top), shown);
        std::vector<std::wstring> items;
        std::vector<bool> enabled;
        std::vector<bool> checked;
        int defaultIndex = 0;
        // The opened menu is already closed by now. This asks for the same channel's entries
        // separately and checks just that there are some.
        ZIVAInterface::GetCalibrationMenuForChannel(source->GetID(), channel, &items, &enabled, &checked,
                                                    &defaultIndex);
        EXPECT_FALSE(items.empty());
    }
}

TEST_F(SolvantaInterfaceWindow, TheGeneratorButtonsOpenTheGeneratorInItsTwoModes)
{
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    Open(source);
    ASSERT_TRUE(Shown(Model::kFunctionGeneratorID));
    Click(Model::kFunctionGeneratorID);
    GFunctionGeneratorWindow* generator = source->GetFunctionGeneratorWindow(false);
    ASSERT_NE(nullptr, generator);
    EXPECT_EQ(1, generator->GetMode());
    Click(Model::kPowerAmplifierID);
    // The mode is read through the pointer fetched before the second click, so that button has to
    // switch the open generator window from mode 1 to 2 and not replace it.
    EXPECT_EQ(2, generator->GetMode());
}

// --- As a person sees it ---

TEST_F(SolvantaInterfaceWindow, ScreenshotOfTheFullWindowWithASensorOnCH1)
{
    HandheldSource* source = MakeHandheld();
    source->SetSystemVersion(Version(L"1.2.0.0"));
    Open(source);
    // The catalogue's first sensor dropped on CH1, as the user drags it.
    const std::vector<std::wstring> analog = W().GetCatalog(true)->GetIDNames();
    ASSERT_FALSE(analog.empty());
    W().AcceptDrop(1, analog.front());
    ASSERT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 1));
    Click(Model::kTemperatureCheckID);
    W().move(40, 40);
    // Up to ten rounds of at most 20 ms let pending layout and paint events run before the picture
    // is taken.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const QString file = QStringLiteral("solvanta-window.png");
    // The picture goes beside the folder named by DUNMAR_BIN_DIR, or into the temporary folder
    // when that is unset. The test checks that it was saved, not what it looks like.
    EXPECT_TRUE(
        W().grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file)));

    const OverriddenStringTables tables("ZUZI_LINUX_FORCE_SMALL_SCREEN \"yes\"");
    MiniSource* mini = MakeMini();
    // The compact template is passed explicitly. The first window closes once the second model is
    // built, and the forced small screen lasts to the end of the test.
    Open(mini, SolvantaWindowModel::kCompact);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString compact = QStringLiteral("solvanta-mini-window.png");
    EXPECT_TRUE(W().grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(compact)
                                              : QDir(bin).filePath("../" + compact)));
}
