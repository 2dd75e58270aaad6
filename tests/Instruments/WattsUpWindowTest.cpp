// The power meter's interface-window model on a connected simulated meter.
// The model drives its window through the dialog bridge; here the window
// also carries the cost controls and a fifth box, which the program's own
// layout leaves out, so that the bridge's controls show what the model set.
#include "WattsUpFixture.h"

#include "CWinDUDWattsUpInterfaceDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinFloatingDlg.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "ModalDialogs.h"
#include "ZIVASensor.h"
#include "ZIVAWattsUpInterface.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace wattsup_test;

namespace
{
using Kind = CWinDialogTemplate::Kind;

// The cost controls and a fifth channel box under the meter's window.
void LayOut(QWidget* window)
{
    // The identifiers are the ones the model looks its controls up by. 2839 follows the four
    // channel boxes from 2835 on, which makes it box 4.
    CWinDialogTemplate layout = CWinDialogTemplate::Make(3041, L"Watts Up", 282, 150,
                                                         {
                                                             {2839, Kind::CheckBox, L"", 15, 88, 150, 10},
                                                             {2841, Kind::ComboBox, L"", 7, 100, 80, 40},
                                                             {2843, Kind::Edit, L"", 90, 100, 40, 12},
                                                             {2846, Kind::Edit, L"", 135, 100, 40, 12},
                                                             {2845, Kind::PushButton, L"Apply", 7, 116, 50, 14},
                                                         });
    // Build() fills this map, but the tests do not need it: they find the controls through the
    // window by identifier.
    std::map<int, QPointer<QWidget>> controls;
    layout.Build(window, &controls);
}

QWidget* Control(ZIVAWattsUpInterface& model, int id)
{
    return CWinDialogTemplate::FindControl(model.GetPlatformWindow(), id);
}

// Compared as a whole, so that one failed expectation prints everything about the box, through the
// output operator below.
struct BoxState
{
    bool shown;
    bool checked;
    bool enabled;
    std::wstring text;
    bool operator==(const BoxState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BoxState& box)
{
    return out << (box.shown ? "shown " : "hidden ") << (box.checked ? "checked " : "unchecked ")
               << (box.enabled ? "enabled " : "disabled ") << GTextUtils::ConvertWideToNarrow(box.text);
}

std::string Selection(const std::string& first, const std::string& last)
{
    std::string text = "#C,W,18" + first;
    for (int k = 0; k < 14; ++k)
        text += ",0";
    return text + last + ";\\n\\r";
}
} // namespace

class WattsUpWindow : public WattsUpSources
{
protected:
    // The peer is made before the body runs, since Connect() needs a meter that is already there.
    WattsUpWindow() : mPeer({"tick=1000"})
    {
        mSource = Connect(mPeer);
        // A fatal assertion cannot be used in a constructor, as it returns from the function. The
        // failure is noted here, and each test asserts on mSource again before using it.
        EXPECT_NE(nullptr, mSource);
        if (mSource)
            mSource->SetUpCollectionForBuiltInSensor();
    }

    // The model on the test layout, brought up to date as it would be at
    // its making.
    std::unique_ptr<ZIVAWattsUpInterface> MakeWindow()
    {
        auto model = std::make_unique<ZIVAWattsUpInterface>(nullptr, mSource->GetID());
        // The extra controls have to exist before the three updates below, which can put their
        // state only into controls that are there.
        LayOut(model->GetPlatformWindow());
        model->UpdateChannelBoxes();
        model->RefreshFromSource();
        model->LoadCostSettings();
        return model;
    }
    BoxState Box(ZIVAWattsUpInterface& model, int box)
    {
        // Boxes count from 0 and channels from 1: box 1 has the identifier 2836 and stands for
        // channel 2.
        auto* button = qobject_cast<QAbstractButton*>(Control(model, 2835 + box));
        if (!button)
            return {};
        // isHidden() asks about the box itself; isVisible() would also be false for as long as the
        // window around it is not on screen.
        return {!button->isHidden(), button->isChecked(), button->isEnabled(), button->text().toStdWString()};
    }
    // The user clicks the box: it toggles, and the window tells the model.
    void Click(ZIVAWattsUpInterface& model, int box)
    {
        auto* button = qobject_cast<QAbstractButton*>(Control(model, 2835 + box));
        ASSERT_NE(nullptr, button);
        // Qt ignores click() on a disabled button, so the box must be enabled for this to reach
        // the model.
        button->click();
    }
    void Type(ZIVAWattsUpInterface& model, int id, const std::wstring& text)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(Control(model, id)))
            edit->setText(QString::fromStdWString(text));
        // The model is told after the text is in place, because it judges what the controls hold
        // at that moment.
        model.OnCostSettingsEdited();
    }
    bool Enabled(ZIVAWattsUpInterface& model, int id) { return Control(model, id)->isEnabled(); }
    std::wstring TextOf(ZIVAWattsUpInterface& model, int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(model.GetPlatformWindow(), id, &text);
        return text;
    }
    std::vector<std::string> Since(std::size_t before)
    {
        const std::vector<std::string> all = mPeer.Received();
        // The start is limited to the size of the log, so a count that is too large gives an empty
        // list and not an iterator past the end.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
    }
    bool HasSensor(int channel) { return C().GetSensorForChannelIndex(mSource->GetID(), channel) != nullptr; }

    MeterPeer mPeer;
    // Borrowed, never deleted here; null when the connection failed.
    TestMeter* mSource = nullptr;
};

TEST_F(WattsUpWindow, TheBoxesShowTheChannelsWithTheirSensorsAndTheDescription)
{
    ASSERT_NE(nullptr, mSource);
    // Puts the source's selection into effect at the meter. The boxes would otherwise stay
    // disabled, as they do when the two selections differ.
    mSource->WriteChannelSelection(mSource->GetChannelMap());
    auto model = MakeWindow();
    EXPECT_EQ((std::vector<std::wstring>{L"Power", L"Line Voltage", L"Line Current", L"Apparent Power"}),
              model->GetChannelNames());
    for (int box = 0; box < 4; ++box)
        EXPECT_EQ((BoxState{true, true, true, model->GetChannelNames()[static_cast<std::size_t>(box)]}),
                  Box(*model, box))
            << box;
    // There is no fifth channel, so the model has to hide the fifth box that the test layout
    // added.
    EXPECT_FALSE(Box(*model, 4).shown);
    EXPECT_EQ(mSource->GetDescription(), TextOf(*model, 2842));
    EXPECT_NE(std::wstring::npos, TextOf(*model, 2842).find(L"2008-12-31-14:15"));
    EXPECT_EQ(L"WattsUp.html", GHelp::GetTopicPageName(ZIVAWattsUpInterface::kHelpTopic));
    // The cost controls show what the meter keeps (its defaults here).
    EXPECT_EQ(L"0.1000000", TextOf(*model, 2843));
    EXPECT_EQ(L"1000", TextOf(*model, 2846));
    EXPECT_EQ(2, qobject_cast<QComboBox*>(Control(*model, 2841))->count());
    // Nothing has been edited yet, so there is nothing to apply.
    EXPECT_FALSE(Enabled(*model, 2845));
}

TEST_F(WattsUpWindow, UntickingAChannelTellsTheMeterAndRemovesItsSensorButTheLastStays)
{
    ASSERT_NE(nullptr, mSource);
    mSource->WriteChannelSelection(mSource->GetChannelMap());
    auto model = MakeWindow();
    std::size_t before = mPeer.Received().size();
    Click(*model, 1);
    EXPECT_FALSE(mSource->IsChannelEnabled(2));
    EXPECT_FALSE(HasSensor(2));
    ASSERT_TRUE(mPeer.WaitForCommands(before + 1));
    // Box 1 is channel 2, the middle one of the three leading values; the others stay on.
    EXPECT_EQ(Selection(",1,0,1", ",1"), Since(before).front());
    EXPECT_FALSE(Box(*model, 1).checked);
    EXPECT_TRUE(Box(*model, 1).enabled);

    // Ticked again: reported and its sensor back.
    before = mPeer.Received().size();
    Click(*model, 1);
    EXPECT_TRUE(mSource->IsChannelEnabled(2));
    EXPECT_TRUE(HasSensor(2));
    ASSERT_TRUE(mPeer.WaitForCommands(before + 1));
    EXPECT_EQ(Selection(",1,1,1", ",1"), Since(before).front());

    // Down to volt-amps alone: its box cannot be unticked.
    for (int box = 0; box < 3; ++box)
        Click(*model, box);
    before = mPeer.Received().size();
    // Catches the warning and keeps its text, so that no message box waits for a user.
    ScopedMessageBoxLog boxes;
    Click(*model, 3);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_WU_ONE_CHANNEL_WARNING")}, boxes.Texts());
    EXPECT_TRUE(mSource->IsChannelEnabled(4));
    EXPECT_TRUE(HasSensor(4));
    // The click itself has already unticked the box, so the model must tick it again to match the
    // source.
    EXPECT_TRUE(Box(*model, 3).checked);
    EXPECT_EQ(before, mPeer.Received().size()) << "nothing written";
    // A box past the channels does nothing.
    model->OnChannelBox(4);
    EXPECT_TRUE(boxes.Texts().size() == 1);
}

TEST_F(WattsUpWindow, DuringACollectionTheBoxesAreDisabledAndChangesStayInTheSource)
{
    ASSERT_NE(nullptr, mSource);
    mSource->WriteChannelSelection(mSource->GetChannelMap());
    auto model = MakeWindow();
    // The flag is set first, so that the model finds a running collection when the message reaches
    // it.
    C().collecting = true;
    EXPECT_EQ(0, model->Message(308, nullptr));
    for (int box = 0; box < 4; ++box)
        EXPECT_FALSE(Box(*model, box).enabled) << box;
    // During a collection the check is refused. The three outputs are not wanted here and are
    // passed as null.
    EXPECT_FALSE(model->ValidateCostSettings(nullptr, nullptr, nullptr));

    // Another path switches a channel off: only the source's selection changes.
    const std::size_t before = mPeer.Received().size();
    mSource->DisableChannel(3, false);
    EXPECT_EQ(0, model->Message(280, nullptr));
    EXPECT_FALSE(Box(*model, 2).checked);
    EXPECT_EQ(before, mPeer.Received().size());

    C().collecting = false;
    EXPECT_EQ(0, model->Message(309, nullptr));
    // Box 2 is among them: its channel is off, but it can be ticked again now.
    for (int box = 0; box < 4; ++box)
        EXPECT_TRUE(Box(*model, box).enabled) << box;
    EXPECT_TRUE(model->GetPlatformWindow()->isEnabled()) << "the window itself stays enabled";
}

TEST_F(WattsUpWindow, AMeterWhoseSelectionDiffersKeepsTheBoxesDisabledUntilTheNextWrite)
{
    ASSERT_NE(nullptr, mSource);
    // The meter is told to report channel 1 alone while the source still has all four on, so the
    // ticks would not show what the meter does.
    WU_ChannelMap other;
    other[0] = true;
    mSource->WriteChannelSelection(other);
    auto model = MakeWindow();
    for (int box = 0; box < 4; ++box)
        EXPECT_FALSE(Box(*model, box).enabled) << box;
    // The first live-readout query (as after every start of the live
    // readouts) writes the source's own selection.
    double value = 0.0;
    EXPECT_TRUE(mSource->QueryForLiveData(1, &value));
    // The write alone is not enough for this test: the message makes the model look at the
    // selection again.
    EXPECT_EQ(0, model->Message(309, nullptr));
    for (int box = 0; box < 4; ++box)
        EXPECT_TRUE(Box(*model, box).enabled) << box;
}

TEST_F(WattsUpWindow, CostSettingsAreCheckedAndAppliedToTheMeter)
{
    ASSERT_NE(nullptr, mSource);
    auto model = MakeWindow();
    struct Case
    {
        const wchar_t* price;
        const wchar_t* second;
        bool valid;
    };
    // The limits are 65.5 for the price and 5000 for the second value, both included, and neither
    // may be negative. Text that is no number does not make the check fail, nor does a price below
    // a thousandth.
    const Case cases[] = {
        {L"65.5", L"5000", true}, {L"66", L"0", false}, {L"1", L"5001", false}, {L"-1", L"0", false},
        {L"0", L"-1", false},     {L"abc", L"12", true}, {L"0.0005", L"0", true},
    };
    for (const Case& c : cases)
    {
        Type(*model, 2843, c.price);
        Type(*model, 2846, c.second);
        EXPECT_EQ(c.valid, Enabled(*model, 2845)) << GTextUtils::ConvertWideToNarrow(c.price) << " "
                                                  << GTextUtils::ConvertWideToNarrow(c.second);
    }

    Type(*model, 2843, L"65.5");
    Type(*model, 2846, L"5000");
    // The entry at index 1 becomes the last number of the command, just as the price goes out in
    // thousandths: 65.5 is sent as 65500.
    GDialogs::OSSetCurSel(model->GetPlatformWindow(), 2841, 1, true);
    const std::size_t before = mPeer.Received().size();
    model->OnApplyCostSettings();
    EXPECT_FALSE(Enabled(*model, 2845)) << "applied";
    const std::vector<std::string> sent = Since(before);
    // Counted instead of comparing the whole list, since commands that read the values back may be
    // in it too.
    EXPECT_EQ(10, std::count(sent.begin(), sent.end(), "#U,W,3,65500,5000,1;\\n\\r"));
    // What the meter now keeps is shown.
    EXPECT_EQ(L"65.5000000", TextOf(*model, 2843));
    int currency = -1;
    GDialogs::OSGetCurSel(model->GetPlatformWindow(), 2841, &currency, true);
    EXPECT_EQ(1, currency);

    // A meter that no longer answers leaves the defaults, and a failed
    // apply keeps the button.
    mPeer.Silence();
    mSource->mReplyTimeoutMs = 50;
    // The meter still keeps 65.5, but without an answer the controls fall back to 0.1 and 1000.
    model->LoadCostSettings();
    EXPECT_EQ(L"0.1000000", TextOf(*model, 2843));
    EXPECT_EQ(L"1000", TextOf(*model, 2846));
    // Silence is not enough to make an apply fail, because writes need no answer. The port itself
    // has to go, and the loop below waits until the source has noticed.
    mPeer.Unplug();
    double value = 0.0;
    MeterPeer::WaitFor([&] { return !mSource->QueryForLiveData(1, &value); });
    Type(*model, 2843, L"1");
    model->OnApplyCostSettings();
    EXPECT_TRUE(Enabled(*model, 2845));
}

TEST_F(WattsUpWindow, ACatalogueWithoutTheVoltAmpereSensorShowsThreeBoxes)
{
    ASSERT_NE(nullptr, mSource);
    const std::filesystem::path map = std::filesystem::path(SupportFolder()) / "sensormap.xml";
    std::ifstream in(map);
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the same file is written again further down.
    in.close();
    std::string xml = text.str();
    const std::size_t start = xml.find("<Sensor ID_Name=\"WU_VA\"");
    ASSERT_NE(std::string::npos, start);
    // Cuts from the opening tag through the closing one; 9 is the length of "</Sensor>".
    xml.erase(start, xml.find("</Sensor>", start) + 9 - start);
    // The unnamed stream is closed at the end of this statement, so the file is complete when the
    // map is loaded. The loading in turn comes before the model is made, which takes its channels
    // from the map.
    std::ofstream(map) << xml;
    ASSERT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));

    auto model = MakeWindow();
    EXPECT_EQ(3u, model->GetChannelNames().size());
    for (int box = 0; box < 5; ++box)
        EXPECT_EQ(box < 3, Box(*model, box).shown) << box;
}

TEST_F(WattsUpWindow, EachBoxOfTheWindowSwitchesItsOwnChannelOnceTheModelIsStored)
{
    ASSERT_NE(nullptr, mSource);
    mSource->WriteChannelSelection(mSource->GetChannelMap());
    auto model = MakeWindow();
    auto* window = dynamic_cast<CWinDUDWattsUpInterfaceDlg*>(model->GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3041, window->GetTemplateID());
    EXPECT_EQ(model.get(), window->GetWattsUpInterface()) << "stored as the window was made";
    auto enabled = [this]
    {
        std::vector<bool> channels;
        for (int channel = 1; channel <= 4; ++channel)
            channels.push_back(mSource->IsChannelEnabled(channel));
        return channels;
    };
    for (int box = 0; box < 4; ++box)
    {
        SCOPED_TRACE(box);
        // One box at a time goes off and on again. The other three stay on, so the rule about the
        // last channel does not step in.
        std::vector<bool> expected(4, true);
        Click(*model, box);
        expected[static_cast<std::size_t>(box)] = false;
        EXPECT_EQ(expected, enabled());
        Click(*model, box);
        EXPECT_EQ(std::vector<bool>(4, true), enabled());
    }
    // Runs when the variable names a folder and saves a picture of the window there; it adds no
    // expectation.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
    {
        // The window as the program shows it, without the test's controls.
        ZIVAWattsUpInterface shown(nullptr, mSource->GetID());
        shown.OSShow();
        shown.GetPlatformWindow()->grab().save(QString::fromLocal8Bit(folder) +
                                               QStringLiteral("/220-wattsup-window.png"));
    }

    // A window that has not been given its model ignores its boxes.
    CWinDUDWattsUpInterfaceDlg bare;
    // SetInterface() alone does not make the model the one that the boxes act on:
    // GetWattsUpInterface() stays null, and the click below changes no channel.
    bare.SetInterface(model.get());
    EXPECT_EQ(nullptr, bare.GetWattsUpInterface());
    auto* box = qobject_cast<QAbstractButton*>(bare.GetDlgItem(2835));
    ASSERT_NE(nullptr, box);
    box->click();
    EXPECT_EQ(std::vector<bool>(4, true), enabled());
}

TEST_F(WattsUpWindow, HelpFromTheWindowOpensTheMetersPage)
{
    ASSERT_NE(nullptr, mSource);
    auto model = MakeWindow();
    std::vector<std::wstring> opened;
    // Stands in for the opening of addresses as long as it is in scope: the address is recorded
    // and no browser starts. The list is captured by reference and therefore declared first.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    auto* help = qobject_cast<QAbstractButton*>(model->GetPlatformWindow()->GetDlgItem(2153));
    ASSERT_NE(nullptr, help);
    help->click();
    ASSERT_EQ(1u, opened.size());
    // Only the page name is compared, because the rest of the address depends on where the help is
    // kept.
    EXPECT_NE(std::wstring::npos, opened[0].find(GHelp::GetTopicPageName(151)));
    EXPECT_EQ(L"WattsUp.html", GHelp::GetTopicPageName(151));
}
