// The Probetrix's interface window over the simulated NI-DAQmx library: the
// model makes it from its template, refreshes sites and controls when a
// collection starts or stops, fills both catalogues and opens its help page.
#include "DialogDoubles.h"
#include "ProbetrixSourceFixture.h"

#include "CWinDUDProbetrixInterfaceDlg.h"
#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "GDialogs.h"
#include "SAnalogOutSettings.h"
#include "ZIVAProbetrixInterface.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace probetrix_test;

namespace
{
std::wstring Text(CWinSmartDialog* window, int controlID)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, controlID, &text);
    return text;
}

std::vector<std::wstring> Names(const std::vector<SSensorRecord>& records)
{
    // The records' order is kept, so comparing these names with a list also compares the order of
    // its rows.
    std::vector<std::wstring> names;
    for (const SSensorRecord& record : records)
        names.push_back(record.idName);
    return names;
}

using ProbetrixInterfaceWindow = ProbetrixSources;
} // namespace

TEST_F(ProbetrixInterfaceWindow, TheModelMakesItsWindowFromItsTemplateWithTheNIDAQmxVersion)
{
    auto* source = Make();
    ZIVAProbetrixInterface model(nullptr, source->GetID());
    CWinFloatingDlg* window = model.GetPlatformWindow();
    ASSERT_NE(nullptr, dynamic_cast<CWinDUDProbetrixInterfaceDlg*>(window));
    EXPECT_EQ(3034, window->GetTemplateID());
    EXPECT_FALSE(window->isVisible());
    // Each site has one control from each of four consecutive groups, so the control ID is the
    // group's first ID plus the zero-based site: site 3 has 1428, 2636, 2340 and 2457.
    for (int site = 0; site < 4; ++site)
        for (const int id : {1425, 2633, 2337, 2454})
            EXPECT_NE(nullptr, window->GetDlgItem(id + site)) << id + site;
    for (const int id : {1325, 1326, 1327, 1328, 1329, 1330, 2195, 2196, 2163, 2153})
        EXPECT_NE(nullptr, window->GetDlgItem(id)) << id;
    EXPECT_EQ(nullptr, window->GetDlgItem(ZIVAInterface::kIdentifyButtonID));
    EXPECT_EQ(nullptr, window->GetDlgItem(ZIVAInterface::kFirmwareUpdateButtonID));
    // The ampersands mark the shortcut letters. Qt keeps them in the title, so they belong to the
    // text compared here.
    const wchar_t* sites[] = {L"CH&1", L"CH&2", L"CH&3", L"&DIG/SONIC1"};
    for (int site = 0; site < 4; ++site)
    {
        auto* group = qobject_cast<QGroupBox*>(window->GetDlgItem(2633 + site));
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(sites[site], group->title().toStdWString());
    }

    // The numbers are set after the window was made, so finding 20.1 shows that the version is
    // asked for at this call and not kept from the start.
    mDAQmx.mMajor = 20;
    mDAQmx.mMinor = 1;
    EXPECT_NE(std::wstring::npos, model.GetVersionInfo(true).find(L"20.1"));

    // Hidden, a collection's start and stop change nothing; shown, they
    // refresh the controls.
    GDialogs::OSSetControlText(window, 2163, L"marker");
    // Message 308 tells of a collection's start and 309 of its stop. Both answer 0 whether or not
    // the window is shown, so only the marker text tells if a refresh took place.
    EXPECT_EQ(0, model.Message(308, nullptr));
    EXPECT_EQ(L"marker", Text(window, 2163));
    model.OSShow();
    for (const int message : {308, 309})
    {
        // The marker is written again before each message. Without that, the refresh on 308 would
        // hide a missing one on 309.
        GDialogs::OSSetControlText(window, 2163, L"marker");
        EXPECT_EQ(0, model.Message(message, nullptr));
        EXPECT_EQ(model.GetVersionInfo(true), Text(window, 2163)) << message;
        EXPECT_TRUE(window->isEnabled()) << message;
    }
    // A picture is saved only when the environment variable names a folder; an ordinary run writes
    // nothing.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/probetrix-window.png"));
}

TEST_F(ProbetrixInterfaceWindow, BothCataloguesHoldTheProbetrixSensorsUnderTheirTitles)
{
    ZIVAProbetrixInterface model(nullptr, Make()->GetID());
    model.BuildSensorCatalog();
    auto* window = dynamic_cast<CWinDUDProbetrixInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(L"Analog Sensors:", Text(window, 2630));
    EXPECT_EQ(L"Digital Sensors:", Text(window, 2643));
    // The expected names come from the sensor map itself, so the test follows the catalogue when
    // sensors are added. The checks below that both lists are filled and differ keep the later
    // comparisons from passing on empty or swapped lists.
    const auto analog = Names(ZIVASensorMap::GetCatalogSensorsForInterface(42));
    const auto digital = Names(ZIVASensorMap::GetCatalogSensorsByKind(42, true));
    EXPECT_FALSE(analog.empty());
    EXPECT_FALSE(digital.empty());
    EXPECT_NE(analog, digital);
    ASSERT_NE(nullptr, window->GetCatalog(true));
    ASSERT_NE(nullptr, window->GetCatalog(false));
    EXPECT_TRUE(window->GetCatalog(true)->IsAnalog());
    EXPECT_FALSE(window->GetCatalog(false)->IsAnalog());
    EXPECT_EQ(analog, window->GetCatalog(true)->GetIDNames());
    EXPECT_EQ(digital, window->GetCatalog(false)->GetIDNames());
    // The digital outputs are among the digital sensors.
    EXPECT_NE(digital.end(), std::find(digital.begin(), digital.end(), L"LINE"));
    // The list controls are counted as well as the names the catalogue keeps, because a drag finds
    // its sensor by using one row number for both.
    for (const auto& [id, expected] : {std::pair{2195, analog.size()}, std::pair{2196, digital.size()}})
    {
        auto* list = qobject_cast<QListWidget*>(window->GetDlgItem(id));
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(static_cast<int>(expected), list->count()) << id;
    }
}

TEST_F(ProbetrixInterfaceWindow, HelpFromTheModelOrTheWindowOpensTheProbetrixPage)
{
    std::vector<std::wstring> opened;
    // The double stands in for the opening of addresses as long as it lives, so no browser starts.
    // It writes into the vector by reference, which is why the vector is declared before it.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    ZIVAProbetrixInterface model(nullptr, Make()->GetID());
    model.ShowHelp();
    auto* button = qobject_cast<QAbstractButton*>(model.GetPlatformWindow()->GetDlgItem(2153));
    ASSERT_NE(nullptr, button);
    button->click();
    ASSERT_EQ(2u, opened.size());
    for (const std::wstring& address : opened)
    {
        // Only the file name is compared, since the folder depends on where the program is
        // installed. An address that is not a local file gives an empty path and cannot pass.
        const std::wstring file = QUrl(QString::fromStdWString(address)).toLocalFile().toStdWString();
        EXPECT_EQ(L"/Probetrix.html", file.substr(file.rfind(L'/')));
    }
}

namespace
{
class ShownProbetrixWindow : public ProbetrixSources
{
protected:
    // The source is made first because the model is built with its ID; the initialisers run in the
    // order the members are declared. The catalogues are filled before the window is shown.
    ShownProbetrixWindow()
        : mSource(Make()), mModel(std::make_unique<ZIVAProbetrixInterface>(nullptr, mSource->GetID()))
    {
        mWindow = dynamic_cast<CWinDUDProbetrixInterfaceDlg*>(mModel->GetPlatformWindow());
        EXPECT_NE(nullptr, mWindow);
        mModel->BuildSensorCatalog();
        mModel->OSShow();
        // Showing only queues work in Qt. The events are handled here so that the layout is
        // settled before a test turns control positions into screen points.
        QCoreApplication::processEvents();
    }
    // The model goes here, while the source and the brain still exist; the base class deletes the
    // brain afterwards.
    ~ShownProbetrixWindow() override { mModel.reset(); }

    bool Enabled(int id) const { return GDialogs::OSIsControlEnabled(mWindow, id, nullptr); }
    // The centre of a site's group box on the screen.
    QPoint Site(int site) const
    {
        // Sites count from 1 here, so site 1 is group box 2633.
        QWidget* group = mWindow->GetDlgItem(2632 + site);
        return group->mapToGlobal(group->rect().center());
    }
    // The catalogue's sensor pressed and released over the screen point.
    void Drop(bool analog, const std::wstring& idName, const QPoint& screen)
    {
        CWinSensorCatalog* list = mWindow->GetCatalog(analog);
        ASSERT_NE(nullptr, list);
        // A name's index is also its row in the list, which is how the item to press is found. A
        // failed assertion leaves only this helper, so the calling test goes on to its own checks.
        const auto& names = list->GetIDNames();
        const auto found = std::find(names.begin(), names.end(), idName);
        ASSERT_NE(names.end(), found);
        const QRect item = list->visualItemRect(list->item(static_cast<int>(found - names.begin())));
        list->OnLButtonDown(item.center());
        // The release point is turned from screen into list coordinates and may lie far outside
        // the list, as in a real drag that began there.
        list->OnLButtonUp(list->viewport()->mapFromGlobal(screen));
    }
    std::wstring SensorOn(int channel)
    {
        // A channel without a sensor gives an empty name, so tests can compare with an empty
        // string and need no null check.
        ZIVASensor* sensor = C().GetSensorForChannelIndex(mSource->GetID(), channel);
        return sensor ? sensor->GetIDName() : std::wstring();
    }

    PacedProbetrix* mSource;
    std::unique_ptr<ZIVAProbetrixInterface> mModel;
    CWinDUDProbetrixInterfaceDlg* mWindow = nullptr;
};
} // namespace

TEST_F(ShownProbetrixWindow,
       TheSitesAreDrawnButtonsOfChannelsOneToFourAndACollectionDisablesThemAndTheCatalogues)
{
    EXPECT_EQ(mModel.get(), mWindow->GetModel());
    for (int site = 1; site <= 4; ++site)
    {
        CWinSensorSiteButton* button = mWindow->GetSiteButton(site);
        ASSERT_NE(nullptr, button) << site;
        EXPECT_EQ(site, button->GetChannel());
        EXPECT_EQ(mSource->GetID(), button->GetSourceID());
    }
    // Collecting comes first and idle second, so the second pass proves that the controls are
    // enabled again after having been disabled.
    for (const bool collecting : {true, false})
    {
        SCOPED_TRACE(collecting);
        // The flag is set before the message, so the controller already reports the new state when
        // the window refreshes.
        C().mCollecting = collecting;
        mModel->Message(collecting ? 308 : 309, nullptr);
        for (const int id : {1425, 1426, 1427, 1428, 2195, 2196})
            EXPECT_EQ(!collecting, Enabled(id)) << id;
        EXPECT_TRUE(mWindow->isEnabled());
    }
}

TEST_F(ShownProbetrixWindow, TheAnalogOutputShowsExactlyThePictureOfItsWaveform)
{
    for (int picture = 1; picture <= 6; ++picture)
    {
        auto* label = qobject_cast<QLabel*>(mWindow->GetDlgItem(1324 + picture));
        ASSERT_NE(nullptr, label) << picture;
        EXPECT_FALSE(label->pixmap().isNull()) << picture;
    }
    // Numbers outside 0 to 6 show none.
    for (const int waveform : {0, 1, 2, 3, 4, 5, 6, 7, -1})
    {
        // The settings are read, changed in one field and written back, so the other fields stay
        // as they were. The message then makes the window choose its picture anew; 0, 7 and -1
        // match none of the six and hide them all.
        SAnalogOutSettings settings = mSource->GetAnalogOutSettings();
        settings.waveform = waveform;
        mSource->SetAnalogOutSettings(settings);
        mModel->Message(309, nullptr);
        for (int picture = 1; picture <= 6; ++picture)
            EXPECT_EQ(picture == waveform, !mWindow->GetDlgItem(1324 + picture)->isHidden())
                << "waveform " << waveform << ", picture " << picture;
    }
}

TEST_F(ShownProbetrixWindow, AnAnalogSensorDroppedOnCH2ConnectsThereAndOnTheDigitalSiteNowhere)
{
    EXPECT_EQ(2, mWindow->HitTestSite(Site(2)));
    EXPECT_EQ(4, mWindow->HitTestSite(Site(4)));
    // The version text lies outside the four group boxes, so a drop there hits no site and gives
    // -1.
    EXPECT_EQ(-1, mWindow->HitTestSite(mWindow->GetDlgItem(2163)->mapToGlobal(QPoint(2, 2))));

    // The drop is checked twice: the controller must hold the sensor on channel 2, and the site's
    // button must show the same name.
    Drop(true, L"TEN", Site(2));
    EXPECT_EQ(L"TEN", SensorOn(2));
    EXPECT_EQ(L"TEN", mWindow->GetSiteButton(2)->GetSensorIDName());
    Drop(true, L"FIVE", Site(4));
    EXPECT_EQ(L"", SensorOn(4));
    // The digital catalogue's sensor goes onto the digital site.
    Drop(false, L"GATE", Site(4));
    EXPECT_EQ(L"GATE", SensorOn(4));
    EXPECT_EQ(L"", SensorOn(1));
    EXPECT_EQ(L"", SensorOn(3));
    SAnalogOutSettings settings = mSource->GetAnalogOutSettings();
    // This last waveform only serves the saved picture, which then shows connected sensors and an
    // output curve together.
    settings.waveform = 6;
    mSource->SetAnalogOutSettings(settings);
    mModel->Message(309, nullptr);
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        mWindow->grab().save(QString::fromLocal8Bit(folder) +
                             QStringLiteral("/probetrix-window-sensors.png"));
}
