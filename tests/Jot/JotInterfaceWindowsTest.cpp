// The interface windows of the Jot! family over the simulated JotIO library:
// each model makes its family's window from its template, shows it set up,
// refreshes it only while it shows and never disables it, fills the Wren's
// catalogue, opens its help page, hides it when the window is closed and
// takes it with it when it goes.
#include "AssertionTesting.h"
#include "DialogDoubles.h"
#include "JotSourceFixture.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"

#include "CWinDUDTyndrelInterfaceDlg.h"
#include "CWinDUDUSBDirectTempInterfaceDlg.h"
#include "CWinDUDWrenInterfaceDlg.h"
#include "CWinFloatingDlg.h"
#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "CWinSmartStatic.h"
#include "GColumn.h"
#include "GDUDUSBDirectTempInterface.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "SCalibrationRecord.h"
#include "ZIVASensor.h"
#include "ZIVATyndrelInterface.h"
#include "ZIVAWrenInterface.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace jot_test;

namespace
{
// A model whose window the test can take away and which counts the
// requests to hide it.
class Observed
{
public:
    // A virtual function makes this type polymorphic, so a test that holds a ZIVAInterface can
    // reach this side of the object with dynamic_cast<Observed&>.
    virtual ~Observed() = default;
    virtual void DropWindow() = 0;
    // Counts calls that reach the model's Hide. A test sets it back to 0 just before the action it
    // measures.
    int hides = 0;
};

// Joins a real model to Observed without changing its behaviour. Model is a dependent base, so the
// inherited delete call needs this-> for its name to be looked up at instantiation.
template <class Model> class Windowless : public Model, public Observed
{
public:
    using Model::Model;
    void DropWindow() override { this->OSDeleteInterfaceDialog(); }
    // Counts first, then forwards, so the window is really hidden and a test can check both the
    // count and the visibility.
    void Hide() override
    {
        ++hides;
        Model::Hide();
    }
};

// One row of the table that most tests loop over. The two model factories return a raw pointer
// made with new, and the calling test must take ownership of it, as the loops do with unique_ptr.
struct Family
{
    const char* name;
    int templateID;
    // The bare file name. The help test compares it with what follows the last slash of the opened
    // address.
    const wchar_t* helpPage;
    // Whether the window is expected to have the catalogue list, control 2195.
    bool hasCatalogue;
    // A source of the family on a newly attached device.
    std::function<ZIVASource*(JotSources&)> source;
    // The model over a source ID, made as the main window makes it.
    std::function<ZIVAInterface*(int sourceID)> model;
    // The same, observed.
    std::function<ZIVAInterface*(int sourceID)> windowless;
};

// Returns an empty string if the call writes nothing, so a test that expects L"" should first know
// that the control exists.
std::wstring Text(CWinSmartDialog* window, int controlID)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, controlID, &text);
    return text;
}

// ASSERT_NE needs a function returning void, and on failure it leaves this helper alone: the
// calling test runs on. The help test notices a click that did not happen by the number of
// addresses opened.
void Click(CWinSmartDialog* window, int controlID)
{
    auto* button = qobject_cast<QAbstractButton*>(window->GetDlgItem(controlID));
    ASSERT_NE(nullptr, button);
    button->click();
}
} // namespace

class JotInterfaceWindows : public JotSources
{
protected:
    // These three forward to the inherited makers. The source lambdas in Families receive a
    // JotSources& and cast it down to this fixture to call them. The cast is unchecked, so callers
    // must pass a JotInterfaceWindows, as they do with *this.
    Wren* NewWren() { return MakeWren(); }
    Detector* NewDetector() { return MakeDetector(); }
    Probe* NewProbe() { return MakeProbe(); }

    // Nothing is attached while the table is built; a device appears when a row's source is
    // called. The order Wren, Tyndrel, probe matters, because the internal error test picks its
    // models by index 0, 1 and 2.
    std::vector<Family> Families()
    {
        return {
            {"Wren", 3035, L"JotLink.html", true,
             [](JotSources& f) -> ZIVASource* { return static_cast<JotInterfaceWindows&>(f).NewWren(); },
             [](int id) -> ZIVAInterface* { return new ZIVAWrenInterface(nullptr, id); },
             [](int id) -> ZIVAInterface* { return new Windowless<ZIVAWrenInterface>(nullptr, id); }},
            {"Tyndrel", 3024, L"JotMotion.html", false,
             [](JotSources& f) -> ZIVASource* { return static_cast<JotInterfaceWindows&>(f).NewDetector(); },
             [](int id) -> ZIVAInterface* { return new ZIVATyndrelInterface(nullptr, id); },
             [](int id) -> ZIVAInterface* { return new Windowless<ZIVATyndrelInterface>(nullptr, id); }},
            {"probe", 3039, L"JotTemp.html", false,
             [](JotSources& f) -> ZIVASource* { return static_cast<JotInterfaceWindows&>(f).NewProbe(); },
             [](int id) -> ZIVAInterface* { return new GDUDUSBDirectTempInterface(nullptr, id); },
             [](int id) -> ZIVAInterface*
             { return new Windowless<GDUDUSBDirectTempInterface>(nullptr, id); }},
        };
    }
    // The version line a refresh writes; a marker shows that none came.
    static constexpr const wchar_t* kMarker = L"not refreshed";
};

// Follows one model per family through its whole life: made hidden, shown and set up, then
// destroyed together with its window.
TEST_F(JotInterfaceWindows, EachModelMakesItsWindowHiddenFromItsTemplateAndShowsItSetUp)
{
    for (const Family& family : Families())
    {
        SCOPED_TRACE(family.name);
        ZIVASource* source = family.source(*this);
        ASSERT_NE(nullptr, source);
        std::unique_ptr<ZIVAInterface> model(family.model(source->GetID()));
        CWinFloatingDlg* window = model->GetPlatformWindow();
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(family.templateID, window->GetTemplateID());
        // Without a Qt parent no other widget will delete the window, so its model has to. The end
        // of this loop checks that it does.
        EXPECT_EQ(nullptr, window->parentWidget());
        EXPECT_FALSE(window->isVisible());
        // The title need only contain the source's description; find gives npos when it does not.
        EXPECT_NE(std::wstring::npos,
                  window->windowTitle().toStdWString().find(source->GetSourceDescription(false)));
        // Controls shared by the three windows. The tests below use 1425 as the sensor site, 2633
        // as the group box around it, 2337 as the sensor's name, 2454 as its reading, 2156 as
        // Identify and 2153 as Help.
        for (const int id : {1425, 2633, 2337, 2454, 2156, 2153})
            EXPECT_NE(nullptr, window->GetDlgItem(id)) << id;
        EXPECT_EQ(family.hasCatalogue, window->GetDlgItem(2195) != nullptr);
        // The version line still holds the template's own text, which shows that no refresh has
        // run before the first show.
        EXPECT_EQ(L"runtime firmware version", Text(window, 2163));

        model->OSShow();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(model->OSIsVisible());
        // The set-up ends with the refresh of the site and the controls.
        EXPECT_FALSE(model->GetVersionInfo(true).empty());
        // The check above rules out an empty version, so this equality cannot pass merely because
        // both sides are empty.
        EXPECT_EQ(model->GetVersionInfo(true), Text(window, 2163));
        EXPECT_TRUE(GDialogs::OSIsControlEnabled(window, 2156, nullptr)) << "an online source can identify";

        // The window goes with its model.
        const QPointer<CWinFloatingDlg> guard(window);
        // QPointer turns null when its object is destroyed, while the plain window pointer is left
        // dangling and must not be used after this. No event loop runs before the check, so a
        // deferred deletion would fail it.
        model.reset();
        EXPECT_TRUE(guard.isNull());
    }
}

// Runs each operation twice per family, on the hidden and then on the shown window, and uses the
// version line as a trace of whether a refresh came through.
TEST_F(JotInterfaceWindows, RefreshesReachOnlyAShownWindowAndNeverDisableIt)
{
    struct Operation
    {
        const char* name;
        std::function<void(ZIVAInterface&)> run;
    };
    // The numbers are the message codes passed to the model's Message, here with no data. Direct
    // calls and messages share one table because the same rule is expected of both.
    const std::vector<Operation> operations = {
        {"update sensor sites", [](ZIVAInterface& m) { m.RefreshSensorSites(); }},
        {"update readouts", [](ZIVAInterface& m) { m.UpdateReadouts(); }},
        {"update controls", [](ZIVAInterface& m) { m.OSUpdateControls(); }},
        {"enable", [](ZIVAInterface& m) { m.Enable(); }},
        {"disable", [](ZIVAInterface& m) { m.Disable(); }},
        {"collection starts (308)", [](ZIVAInterface& m) { m.Message(308, nullptr); }},
        {"collection ends (309)", [](ZIVAInterface& m) { m.Message(309, nullptr); }},
        {"new readouts (280)", [](ZIVAInterface& m) { m.Message(280, nullptr); }},
        {"sensors changed (337)", [](ZIVAInterface& m) { m.Message(337, nullptr); }},
    };
    for (const Family& family : Families())
    {
        SCOPED_TRACE(family.name);
        ZIVASource* source = family.source(*this);
        ASSERT_NE(nullptr, source);
        std::unique_ptr<ZIVAInterface> model(family.model(source->GetID()));
        CWinFloatingDlg* window = model->GetPlatformWindow();
        // Hidden has to come first: the window starts hidden, and nothing in the loop hides it
        // again once OSShow has run.
        for (const bool shown : {false, true})
        {
            if (shown)
                model->OSShow();
            for (const Operation& operation : operations)
            {
                SCOPED_TRACE(operation.name);
                // Written anew before each operation, so text left by an earlier refresh cannot be
                // taken for the result of this one.
                GDialogs::OSSetControlText(window, 2163, kMarker);
                operation.run(*model);
                // On a hidden window the marker must survive. On a shown one the model's version
                // text must have replaced it.
                EXPECT_EQ(shown ? model->GetVersionInfo(true) : kMarker, Text(window, 2163));
                EXPECT_EQ(shown, window->isVisible());
                // Holds after Disable too: that call may refresh the controls but must leave the
                // window itself enabled.
                EXPECT_TRUE(window->isEnabled());
            }
        }
    }
}

TEST_F(JotInterfaceWindows, WhileACollectionRunsTheSiteAndIdentifyAreOffButTheWindowStaysEnabled)
{
    for (const Family& family : Families())
    {
        SCOPED_TRACE(family.name);
        std::unique_ptr<ZIVAInterface> model(family.model(family.source(*this)->GetID()));
        CWinFloatingDlg* window = model->GetPlatformWindow();
        model->OSShow();
        // Start comes before end, so the second pass shows that the controls come back and were
        // not just off from the beginning.
        for (const bool collecting : {true, false})
        {
            SCOPED_TRACE(collecting);
            // The state changes before the message goes out, so whatever asks the controller while
            // handling the message already gets the new answer.
            C().SetCollecting(collecting);
            model->Message(collecting ? 308 : 309, nullptr);
            EXPECT_TRUE(window->isEnabled());
            EXPECT_EQ(!collecting, GDialogs::OSIsControlEnabled(window, 1425, nullptr));
            EXPECT_EQ(!collecting, GDialogs::OSIsControlEnabled(window, 2156, nullptr));
            if (family.hasCatalogue)
            {
                EXPECT_EQ(!collecting, GDialogs::OSIsControlEnabled(window, 2195, nullptr));
            }
        }
    }
}

TEST_F(JotInterfaceWindows, AnOfflineSourceNeverOffersIdentifyAndHasNoVersionLine)
{
    // Each entry makes its source and model when called, not when the list is built. The caller
    // owns the model that comes back.
    const std::vector<std::function<ZIVAInterface*()>> offline = {
        [this] { return new ZIVAWrenInterface(nullptr, MakeOffline<Wren>()->GetID()); },
        [this] { return new ZIVATyndrelInterface(nullptr, MakeOffline<Detector>()->GetID()); },
        [this] { return new GDUDUSBDirectTempInterface(nullptr, MakeOffline<Probe>()->GetID()); },
    };
    for (const auto& make : offline)
    {
        std::unique_ptr<ZIVAInterface> model(make());
        // There is no Family row here to give a name, so the model's class name marks the failing
        // case.
        SCOPED_TRACE(model->GetClassName());
        model->OSShow();
        CWinFloatingDlg* window = model->GetPlatformWindow();
        EXPECT_FALSE(GDialogs::OSIsControlEnabled(window, 2156, nullptr));
        // The site stays on, so Identify is off because the source is offline and not because all
        // the controls were turned off.
        EXPECT_TRUE(GDialogs::OSIsControlEnabled(window, 1425, nullptr)) << "nothing collects";
        // Empty, not the template's text: the set-up has to clear the line when there is no
        // version to show.
        EXPECT_EQ(L"", Text(window, 2163));
    }
}

TEST_F(JotInterfaceWindows, OnlyTheWrenFillsACatalogueWithItsSensorsAsAnalogSensors)
{
    Wren* wren = MakeWren();
    ZIVAWrenInterface model(nullptr, wren->GetID());
    model.BuildSensorCatalog();
    auto* window = dynamic_cast<CWinDUDWrenInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    // The expected names come from the sensor map for interface 33, in the map's order. The
    // comparison below is between vectors, so a different order fails as well as a missing or
    // extra sensor.
    std::vector<std::wstring> expected;
    for (const SSensorRecord& record : ZIVASensorMap::GetCatalogSensorsForInterface(33))
        expected.push_back(record.idName);
    CWinSensorCatalog* catalogue = window->GetCatalog(true);
    ASSERT_NE(nullptr, catalogue);
    EXPECT_TRUE(catalogue->IsAnalog());
    // Guards the comparison that follows: two empty lists would be equal and prove nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, catalogue->GetIDNames());
    EXPECT_EQ(nullptr, window->GetDlgItem(2630)) << "the Wren's catalogue has no title";
    auto* list = qobject_cast<QListWidget*>(window->GetDlgItem(2195));
    ASSERT_NE(nullptr, list);
    // Stops the test on a wrong count before item(0) is dereferenced, since Qt returns null for a
    // row that does not exist.
    ASSERT_EQ(static_cast<int>(expected.size()), list->count());
    // The small catalogue gives no long names: the sensors are listed by their IDs.
    EXPECT_EQ(QStringLiteral("ANA"), list->item(0)->text());

    // The other two keep the empty catalogue, and a Wren without a window
    // has nothing to fill.
    ZIVATyndrelInterface detector(nullptr, MakeDetector()->GetID());
    GDUDUSBDirectTempInterface probe(nullptr, MakeProbe()->GetID());
    // The element type is spelled out because a plain braced list of two different pointer types
    // has no common type to deduce.
    for (ZIVAInterface* other : std::vector<ZIVAInterface*>{&detector, &probe})
    {
        other->BuildSensorCatalog();
        EXPECT_EQ(nullptr, other->GetPlatformWindow()->GetDlgItem(2195));
    }
    // The window is taken away before the call, so BuildSensorCatalog must return without using it
    // and must not make a new one.
    Windowless<ZIVAWrenInterface> bare(nullptr, wren->GetID());
    bare.DropWindow();
    bare.BuildSensorCatalog();
    EXPECT_EQ(nullptr, bare.GetPlatformWindow());
}

TEST_F(JotInterfaceWindows, HelpFromTheModelOrTheWindowOpensTheFamilysPage)
{
    std::vector<std::wstring> opened;
    // Takes the place of OSOpenURL while it is in scope, so each address is recorded and no
    // browser starts.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    for (const Family& family : Families())
    {
        SCOPED_TRACE(family.name);
        std::unique_ptr<ZIVAInterface> model(family.model(family.source(*this)->GetID()));
        opened.clear();
        // The two routes to help, the model's own call and the window's Help button, must each
        // open one address, in total two per family.
        model->ShowHelp();
        Click(model->GetPlatformWindow(), 2153);
        // Must be an ASSERT: with nothing opened, the loop below would check nothing and pass.
        ASSERT_EQ(2u, opened.size());
        for (const std::wstring& address : opened)
        {
            // Turns the address into a local path and keeps it from the last slash, so a path
            // ending in /JotLink.html gives /JotLink.html. An address that is no file URL gives an
            // empty path; substr then throws, and the test fails.
            const std::wstring file = QUrl(QString::fromStdWString(address)).toLocalFile().toStdWString();
            EXPECT_EQ(std::wstring(L"/") + family.helpPage, file.substr(file.rfind(L'/')));
        }
    }
}

TEST_F(JotInterfaceWindows, ClosingTheWindowHidesItThroughItsModelAndKeepsIt)
{
    for (const Family& family : Families())
    {
        SCOPED_TRACE(family.name);
        std::unique_ptr<ZIVAInterface> model(family.windowless(family.source(*this)->GetID()));
        // A cast across to the other base of Windowless. It throws if the factory made a plain
        // model, so this test needs the windowless factory and not model.
        Observed& observed = dynamic_cast<Observed&>(*model);
        CWinFloatingDlg* window = model->GetPlatformWindow();
        const QPointer<CWinFloatingDlg> guard(window);
        // The close request comes first, then Escape on the same window. The second OSShow
        // therefore also proves that a closed window can be shown again.
        for (const bool byEscape : {false, true})
        {
            model->OSShow();
            ASSERT_TRUE(model->OSIsVisible());
            // Reset after the show, so that only what closing causes is counted.
            observed.hides = 0;
            if (byEscape)
                PressKey(window, Qt::Key_Escape);
            else
                window->close();
            // Exactly one: 0 would mean that the window hid without telling its model, 2 that the
            // request went round twice.
            EXPECT_EQ(1, observed.hides) << byEscape;
            EXPECT_FALSE(model->OSIsVisible()) << byEscape;
            EXPECT_FALSE(guard.isNull());
        }
    }
}

TEST_F(JotInterfaceWindows, ShowingWithoutAWindowOrOverASourceOfAnotherFamilyIsAnInternalError)
{
    // The models are kept together so that each can be checked by name below. Index 0 is the Wren,
    // 1 the Tyndrel and 2 the probe, as in Families.
    std::vector<std::unique_ptr<ZIVAInterface>> models;
    for (const Family& family : Families())
    {
        models.emplace_back(family.windowless(family.source(*this)->GetID()));
        dynamic_cast<Observed&>(*models.back()).DropWindow();
        EXPECT_EQ(nullptr, models.back()->GetPlatformWindow());
    }
    EXPECT_ASSERTION(models[0]->OSShow(), "ZIVAWrenInterface::OSShow");
    EXPECT_ASSERTION(models[1]->OSShow(), "ZIVATyndrelInterface::OSShow");
    EXPECT_ASSERTION(models[2]->OSShow(), "GDUDUSBDirectTempInterface::OSShow");
    // The window checks its source's family as it is set up.
    ZIVAWrenInterface wrenOverDetector(nullptr, MakeDetector("other")->GetID());
    // Making the model over a detector raises nothing. The mismatch is reported when OSShow sets
    // up the controls, and by the window's function, not the model's.
    EXPECT_ASSERTION(wrenOverDetector.OSShow(), "CWinDUDWrenInterfaceDlg::InitDUDControls");
}

TEST_F(JotInterfaceWindows, AWrenSensorDroppedInsideTheJotGroupConnectsToChannelOneAndOutsideNowhere)
{
    Wren* wren = MakeWren();
    ZIVAWrenInterface model(nullptr, wren->GetID());
    auto* window = dynamic_cast<CWinDUDWrenInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    model.BuildSensorCatalog();
    model.OSShow();
    // Lets Qt deliver the pending show and layout events, because the drop points below are worked
    // out from the widgets' real positions.
    QCoreApplication::processEvents();
    CWinSensorSiteButton* button = window->GetSiteButton(1);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(1, button->GetChannel());
    EXPECT_EQ(wren->GetID(), button->GetSourceID());
    CWinSensorCatalog* list = window->GetCatalog(true);
    ASSERT_NE(nullptr, list);
    // The sensor on channel 1 before any drop, or an empty name if there is none. Drops that miss
    // are compared with this.
    const std::wstring before = [&]
    {
        ZIVASensor* sensor = C().GetSensorForChannelIndex(wren->GetID(), 1);
        return sensor ? sensor->GetIDName() : std::wstring();
    }();
    // If TENV were already connected, the final check would pass without a drop.
    ASSERT_NE(L"TENV", before);

    const auto names = list->GetIDNames();
    const auto found = std::find(names.begin(), names.end(), L"TENV");
    ASSERT_NE(names.end(), found);
    // The position in GetIDNames serves as the list row, so both must keep the same order. The
    // point is in the viewport's coordinates, as the mouse handlers take it.
    const QPoint item = list->visualItemRect(list->item(static_cast<int>(found - names.begin()))).center();
    // Plays a drag as a press on the TENV row and a release at a screen point. The release is
    // mapped into the list's viewport too, so for a target elsewhere its coordinates lie beyond
    // the list.
    auto drop = [&](const QPoint& screen)
    {
        list->OnLButtonDown(item);
        list->OnLButtonUp(list->viewport()->mapFromGlobal(screen));
    };
    QWidget* group = window->GetDlgItem(2633);
    ASSERT_NE(nullptr, group);
    // Just outside the group box, on the version line and on the catalogue.
    for (const QPoint& outside :
         {group->mapToGlobal(QPoint(group->width() + 1, group->height() / 2)),
          window->GetDlgItem(2163)->mapToGlobal(QPoint(2, 2)), list->viewport()->mapToGlobal(item)})
    {
        // -1 means no site. The first point has x = width + 1, while the group's own pixels run
        // from 0 to width - 1, so it lies just past the right edge.
        EXPECT_EQ(-1, window->HitTestSite(outside));
        drop(outside);
    }
    // Only site 1 takes a sensor.
    window->AcceptDrop(2, L"TENV");
    // Looked up again by channel instead of keeping a pointer from before the drops, since
    // connecting a sensor may replace the object.
    ZIVASensor* sensor = C().GetSensorForChannelIndex(wren->GetID(), 1);
    EXPECT_EQ(before, sensor ? sensor->GetIDName() : std::wstring());

    // The whole group box counts as the target: its centre is enough, and the drop need not hit
    // the site button.
    drop(group->mapToGlobal(group->rect().center()));
    sensor = C().GetSensorForChannelIndex(wren->GetID(), 1);
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(L"TENV", sensor->GetIDName());
    EXPECT_EQ(L"TENV", button->GetSensorIDName());
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/wren-window.png"));
    window->hide();
}

TEST_F(JotInterfaceWindows,
       TheProbesSiteShowsItsSensorsNameAfterTheButtonsMnemonicAndTheValueOnlyWhileReadoutsRun)
{
    Probe* probe = MakeProbe();
    ASSERT_NE(nullptr, probe);
    // Connected before the model is made, so the first show already has a sensor to name.
    ASSERT_TRUE(C().ConnectSensorToChannel(probe->GetID(), 1, L"USB_TMP", 60, false));
    GDUDUSBDirectTempInterface model(nullptr, probe->GetID());
    auto* window = dynamic_cast<CWinDUDUSBDirectTempInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    CWinSensorSiteButton* button = window->GetSiteButton(1);
    ASSERT_NE(nullptr, button) << "the site button draws its sensor";
    EXPECT_NE(nullptr, dynamic_cast<CWinSmartStatic*>(window->GetDlgItem(2454)));
    model.OSShow();
    EXPECT_EQ(probe->GetID(), button->GetSourceID());
    ZIVASensor* sensor = C().GetSensorForChannelIndex(probe->GetID(), 1);
    ASSERT_NE(nullptr, sensor);
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
    ASSERT_NE(nullptr, column);
    // Gives the column a value first, so the empty reading below is due to the readouts being off
    // and not to a lack of data.
    column->SetLatestValue(21.5);
    EXPECT_EQ(L"&" + sensor->GetColumnNameWithRange(), Text(window, 2337));
    auto* name = qobject_cast<QLabel*>(window->GetDlgItem(2337));
    ASSERT_NE(nullptr, name);
    // Qt treats the & in a label as a shortcut when the label has a buddy, and then gives the
    // focus to that buddy, here the site button.
    EXPECT_EQ(button, name->buddy());
    model.Message(280, nullptr);
    EXPECT_EQ(L"", Text(window, 2454)) << "live readouts are off";

    // Changing the flag does not itself rewrite the line; the message after it asks the window to
    // read the value again.
    C().readouts = true;
    model.Message(280, nullptr);
    EXPECT_EQ(column->GetLiveReadoutText() + L" " + sensor->GetCurrentUnits(), Text(window, 2454));
    EXPECT_FALSE(column->GetLiveReadoutText().empty());
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/220-probe-window.png"));
    C().readouts = false;
}

// The detector's window names its sensor by its column name and, with a
// range, the range in parentheses, each piece from the string tables; the
// value line shows only while live readouts run; a collection takes the
// site button and Identify away.
TEST_F(JotInterfaceWindows, TheDetectorsSiteNamesItsSensorWithItsRangeAndOffersItselfOnlyWhileIdle)
{
    Detector* detector = MakeDetector();
    ASSERT_NE(nullptr, detector);
    ASSERT_TRUE(C().ConnectSensorToChannel(detector->GetID(), 1, L"USB_MD", 70, false));
    ZIVATyndrelInterface model(nullptr, detector->GetID());
    auto* window = dynamic_cast<CWinDUDTyndrelInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    CWinSensorSiteButton* button = window->GetSiteButton(1);
    ASSERT_NE(nullptr, button) << "the site button draws its sensor";
    EXPECT_EQ(1, button->GetChannel());
    EXPECT_NE(nullptr, dynamic_cast<CWinSmartStatic*>(window->GetDlgItem(2454)));
    ZIVASensor* sensor = C().GetSensorForChannelIndex(detector->GetID(), 1);
    ASSERT_NE(nullptr, sensor);
    ASSERT_EQ(L"Motion Detector", sensor->GetLongName());
    // Starts from the sensor's current record, so that the cases below change the range text and
    // nothing else.
    SCalibrationRecord calibration;
    ASSERT_TRUE(sensor->GetCurrentCalibrationRecord(&calibration));

    // Unusual brackets and spacing show that the window takes these pieces from the tables: a
    // fixed parenthesis or blank in the code would fail. The override lasts to the end of the
    // test, so the reading further down is also joined with an underscore.
    const OverriddenStringTables tables("ZUZI_LPAREN \"<\"\nZUZI_RPAREN \">\"\nZUZI_SPACE \"_\"");
    struct Case
    {
        const wchar_t* range;
        std::wstring name;
    };
    // With a range, the name is followed by the space piece and the bracketed range. With an empty
    // one, no brackets and no trailing space may remain.
    for (const Case& c : {Case{L"\u00b12 m", L"Motion Detector_<\u00b12 m>"},
                          Case{L"", L"Motion Detector"}})
    {
        SCOPED_TRACE(std::string(c.range[0] ? "with a range" : "without"));
        calibration.rangeDesc = c.range;
        sensor->SetCurrentCalibration(calibration);
        // In the second case the window is already visible, so showing it again must also refresh
        // the name.
        model.OSShow();
        EXPECT_EQ(detector->GetID(), button->GetSourceID());
        EXPECT_EQ(c.name, Text(window, 2337));
    }

    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
    ASSERT_NE(nullptr, column);
    column->SetLatestValue(1.25);
    model.Message(280, nullptr);
    EXPECT_EQ(L"", Text(window, 2454)) << "live readouts are off";
    C().readouts = true;
    model.Message(280, nullptr);
    // Checked first, so the comparison below cannot pass on a separator and units alone.
    EXPECT_FALSE(column->GetLiveReadoutText().empty());
    EXPECT_EQ(column->GetLiveReadoutText() + L"_" + sensor->GetCurrentUnits(), Text(window, 2454));
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/motion-detector-window.png"));
    C().readouts = false;

    for (const bool collecting : {true, false})
    {
        C().SetCollecting(collecting);
        model.Message(collecting ? 308 : 309, nullptr);
        // Asks the button object itself, where the test over all families goes through control
        // 1425.
        EXPECT_EQ(!collecting, button->isEnabled()) << collecting;
        EXPECT_EQ(!collecting, GDialogs::OSIsControlEnabled(window, 2156, nullptr)) << collecting;
    }
}
