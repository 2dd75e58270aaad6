// The factory's calibration tools over simulated Jot! Link interfaces and
// Jot! Temp probes: the real controller, sources and devices, the library
// answering from a model of each device. The tools' waits move the fake
// clock on, so measurements arrive as they would.
#include "JotSourceFixture.h"

#include "CWinCalibrateToolJotLinkDlg.h"
#include "CWinCalibrateToolJotTempDlg.h"
#include "CWinEditSerialNumberDlg.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GWrenDevice.h"
#include "OverriddenStringTables.h"
#include "ScopedFakeClock.h"
#include "ZIVASensor.h"
#include "ZIVAWrenBaseSource.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
using namespace jot_test;

// The tools' waits take no real time. A wait that never ends is a fault the
// tests must see rather than hang on.
template <class Tool>
class Clocked : public Tool
{
public:
    using Tool::Tool;
    std::vector<unsigned> mPauses;

protected:
    void Pause(unsigned milliseconds) override
    {
        mPauses.push_back(milliseconds);
        if (mPauses.size() > 200000)
            throw std::runtime_error("the tool waits for ever");
        Clock()->Advance(milliseconds);
    }
};

std::string Text(const CWinSmartDialog& dialog, int id)
{
    if (auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(id)))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)))
        return button->text().toStdString();
    return "<none>";
}

bool Enabled(const CWinSmartDialog& dialog, int id)
{
    QWidget* control = dialog.GetDlgItem(id);
    return control && control->isEnabled();
}

// The LED setting (0 to 3) a source's device shows.
int LED(ZIVABrain& controller, int sourceID)
{
    auto* source = dynamic_cast<ZIVAWrenBaseSource*>(controller.GetSourceByID(sourceID, false));
    return source ? source->GetLEDSetting() : -1;
}

// For a person to look at: into DUNMAR_RENDER_FOLDER when it is set.
void Save(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
    {
        window.show();
        EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name)));
    }
}

// --- The Jot! Link ---

// An interface whose input 1 reads gain1 x applied volts plus k x (DAC - d0)
// counts plus bias, and whose 5 V input 2 reads gain2 x (applied - 2.5 V).
struct LinkModel
{
    double applied = 0.0;
    double gain1 = 1.02;
    double gain2 = 0.98;
    int d0 = 5;
    int k = 30;
    int bias = 0;
};

std::int32_t Reading(const SimulatedJotIO::Device& device, const LinkModel& model)
{
    if (device.analogInput == 2)
        return static_cast<std::int32_t>(std::lround(model.gain2 * (model.applied - 2.5) * 65536.0 / 5.0));
    return static_cast<std::int32_t>(std::lround(model.gain1 * model.applied * 32768.0 / 10.0)) +
           model.k * (device.dac - model.d0) + model.bias;
}

const char* kLinkSettings = "ZUZI_CALIBRATE_NUM_SAMPLES \"10\"\n"
                            "ZUZI_CALIBRATE_DAC_BASE \"0\"\n"
                            "ZUZI_CALIBRATE_DAC_MAX_DELTA \"20\"\n"
                            "ZUZI_CALIBRATE_VLOW \"0\"\n"
                            "ZUZI_CALIBRATE_VHIGH \"4.5\"\n"
                            "ZUZI_CALIBRATE_VZERO_MAX_ERROR \"0.005\"\n"
                            "ZUZI_CALIBRATE_VHIGH_MAX_ERROR \"0.01\"\n";

class JotLinkTool : public JotSources
{
protected:
    using Tool = Clocked<CWinCalibrateToolJotLinkDlg>;

    explicit JotLinkTool(const std::string& settings = kLinkSettings) : mSettings(settings) {}

    // An attached interface answering from its model.
    SimulatedJotIO::Device& Interface(const std::string& base, LinkModel& model, unsigned char id)
    {
        SimulatedJotIO::Device& device = Attach(kWrenProduct, base);
        device.deviceID = {0x10, 0x20, 0x30, 0x40, 0x50, id};
        device.generator = [&device, &model](int) { return Reading(device, model); };
        return device;
    }
    std::unique_ptr<Tool> Open()
    {
        auto tool = std::make_unique<Tool>(nullptr);
        tool->OnInitDialog();
        return tool;
    }
    static GWrenDevice::CalibrationRecord Stored(const SimulatedJotIO::Device& device)
    {
        return GWrenDevice::UnpackCalibrationRecord(device.pages[1].data());
    }

    OverriddenStringTables mSettings;
};

TEST_F(JotLinkTool, AFullPassCalibratesEveryInterfaceAndLightsItGreen)
{
    LinkModel first;
    LinkModel second;
    second.gain1 = 0.97;
    second.gain2 = 1.03;
    second.d0 = -3;
    SimulatedJotIO::Device& a = Interface("link-a", first, 0x0A);
    SimulatedJotIO::Device& b = Interface("link-b", second, 0x0B);
    a.pages[1][17] = 0x71; // kept as read
    auto tool = Open();
    EXPECT_EQ(0, tool->GetStepState());
    EXPECT_TRUE(Enabled(*tool, 1431));
    EXPECT_FALSE(Enabled(*tool, 1433));

    tool->OnInitializeDevices();
    ASSERT_EQ(2u, tool->GetRows().size());
    EXPECT_EQ(GTextUtils::GetNarrowStringByKey(L"ZUZI_CALIBRATE_TOOL_MSG_2"), Text(*tool, 2663));
    EXPECT_EQ(L"10203040500A", tool->GetRows()[0].serialNumber);
    EXPECT_EQ(1, tool->GetRows()[0].status);
    EXPECT_TRUE(Enabled(*tool, 1433));
    EXPECT_FALSE(Enabled(*tool, 1434));
    EXPECT_EQ("xxxx", Text(*tool, 2703));
    EXPECT_EQ("No device", Text(*tool, 2646));
    EXPECT_EQ("---", Text(*tool, 2672));

    tool->OnSetDACOffset();
    for (const SJotLinkToolRow& row : tool->GetRows())
        EXPECT_EQ(2, row.status) << "DAC step";
    EXPECT_EQ(5, a.dac);
    EXPECT_EQ(-3, b.dac);
    EXPECT_EQ(0, Stored(a).marker);
    EXPECT_EQ(5, Stored(a).unused16[0]);
    EXPECT_TRUE(Enabled(*tool, 1434));

    tool->OnLowVoltageSetup();
    for (const SJotLinkToolRow& row : tool->GetRows())
        EXPECT_EQ(3, row.status) << "low step";
    EXPECT_DOUBLE_EQ(0.0, tool->GetRows()[0].rawLow1);
    EXPECT_DOUBLE_EQ(-32113.0, tool->GetRows()[0].rawLow2);

    first.applied = second.applied = 4.5;
    tool->OnHighVoltageSetup();
    EXPECT_EQ(4, tool->GetStepState());
    for (std::size_t r = 0; r < 2; ++r)
    {
        const SJotLinkToolRow& row = tool->GetRows()[r];
        const LinkModel& model = r == 0 ? first : second;
        const SimulatedJotIO::Device& device = r == 0 ? a : b;
        EXPECT_EQ(4, row.status) << r;
        EXPECT_FALSE(row.failed) << r;
        // The formulas, from the readings the model gives.
        const double high1 = std::lround(model.gain1 * 4.5 * 3276.8);
        const double high2 = std::lround(model.gain2 * 2.0 * 13107.2);
        const double gain1 = 4.5 / (high1 * 10.0 / 32768.0 - row.rawLow1 * 10.0 / 32768.0);
        const double gain2 = 4.5 / ((high2 - row.rawLow2) * 5.0 / 65536.0);
        const GWrenDevice::CalibrationRecord record = Stored(device);
        EXPECT_EQ(1, record.unused0);
        EXPECT_EQ(GWrenDevice::kCalibrationMarker, record.marker);
        // 15 June 2021: day 165 of the year, week 24.
        EXPECT_EQ(0x24, record.unused2[0]);
        EXPECT_EQ(0x21, record.unused2[1]);
        EXPECT_FLOAT_EQ(static_cast<float>(gain1), record.wideGain);
        EXPECT_FLOAT_EQ(static_cast<float>(gain2), record.otherGain);
        EXPECT_EQ(static_cast<std::int16_t>(static_cast<int>(-row.rawLow1)), record.wideOffset);
        EXPECT_EQ(static_cast<std::int16_t>(static_cast<int>(-row.rawLow2 - 32768.0 / gain2)), record.otherOffset);
        EXPECT_EQ(static_cast<std::uint8_t>(device.dac), record.unused16[0]);
        EXPECT_NEAR(4.5, row.highInput1, 0.01);
        EXPECT_NEAR(0.0, row.lowInput2, 0.005);
        EXPECT_EQ(2, LED(C(), row.sourceID)) << r;
    }
    EXPECT_EQ(0x71, a.pages[1][17]);
    EXPECT_EQ("Calibrated", Text(*tool, 2670));
    EXPECT_EQ("4.500", Text(*tool, 2703));
    EXPECT_EQ("VinHigh 4.5", Text(*tool, 2702));
    EXPECT_FALSE(Enabled(*tool, 1436));
    EXPECT_TRUE(Enabled(*tool, 1431));
    Save(*tool, "calibrate-jotlink.png");
}

// Initialize Devices without an interface: every row is empty, the tool
// says that it found none (not that interfaces were found) and stays at
// its first step, and the DAC step, offered no more, does nothing.
TEST_F(JotLinkTool, WithoutInterfacesEveryRowIsEmptyAndTheToolSaysItFoundNone)
{
    auto tool = Open();
    tool->OnInitializeDevices();
    EXPECT_TRUE(tool->GetRows().empty());
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ("No device", Text(*tool, 2644 + r));
        EXPECT_EQ("---", Text(*tool, 2709 + r));
        EXPECT_EQ("---", Text(*tool, 2670 + r));
    }
    EXPECT_EQ(GTextUtils::GetNarrowStringByKey(L"ZUZI_CALIBRATE_TOOL_NONE_FOUND"), Text(*tool, 2663));
    EXPECT_EQ(0, tool->GetStepState());
    EXPECT_FALSE(Enabled(*tool, 1433));
    EXPECT_TRUE(Enabled(*tool, 1431));
    mLibrary.ClearLog();
    tool->OnSetDACOffset();
    EXPECT_TRUE(mLibrary.Commands().empty());
}

TEST_F(JotLinkTool, OnlyTheFirstSixInterfacesGetRows)
{
    std::array<LinkModel, 7> models;
    for (int i = 0; i < 7; ++i)
        Interface("many-" + std::to_string(i), models[static_cast<std::size_t>(i)],
                  static_cast<unsigned char>(i + 1));
    auto tool = Open();
    tool->OnInitializeDevices();
    EXPECT_EQ(6u, tool->GetRows().size());
}

// The DAC search, case by case: where it ends, the best value, the status.
TEST_F(JotLinkTool, TheDACSearchFollowsTheSignOfTheReadings)
{
    struct Case
    {
        const char* what;
        int d0;
        int k;
        int bias;
        int status;
        int dac;
        int dacReads;
    } cases[] = {
        // The zero lies between 4 and 5: the search ends on 5, the second of
        // the alternating pair, which also read nearer zero.
        {"alternating", 5, 30, 10, 2, 5, 6},
        {"exact zero", -4, 25, 0, 2, -4, 5},
        // A first reading beyond 10,000 counts gives up at once.
        {"hopeless", 100, 200, 0, 8, 0, 0},
    };
    LinkModel model;
    SimulatedJotIO::Device& device = Interface("dac", model, 0x21);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        model.d0 = c.d0;
        model.k = c.k;
        model.bias = c.bias;
        device.dac = 0;
        auto tool = Open();
        tool->OnInitializeDevices();
        mLibrary.ClearLog();
        tool->OnSetDACOffset();
        ASSERT_EQ(1u, tool->GetRows().size());
        EXPECT_EQ(c.status, tool->GetRows()[0].status);
        EXPECT_EQ(c.status != 2, tool->GetRows()[0].failed);
        EXPECT_EQ(c.dac, device.dac);
        EXPECT_EQ(c.dacReads, Count(43));
    }
}

class JotLinkNarrowBand : public JotLinkTool
{
protected:
    JotLinkNarrowBand()
        : JotLinkTool(std::string(kLinkSettings) + "ZUZI_CALIBRATE_DAC_MAX_DELTA \"3\"\n")
    {
    }
};

TEST_F(JotLinkNarrowBand, ABestValueOutsideTheBandFailsTheRow)
{
    LinkModel model;
    model.d0 = 6;
    SimulatedJotIO::Device& device = Interface("band", model, 0x31);
    auto tool = Open();
    tool->OnInitializeDevices();
    tool->OnSetDACOffset();
    EXPECT_EQ(8, tool->GetRows()[0].status);
    EXPECT_TRUE(tool->GetRows()[0].failed);
    // Nothing was written.
    EXPECT_EQ(0, mLibrary.Count("JotWriteSensorMemory"));
    EXPECT_EQ(6, device.dac);
    // The later steps pass over it.
    mLibrary.ClearLog();
    tool->OnLowVoltageSetup();
    EXPECT_TRUE(mLibrary.Commands().empty());
}

TEST_F(JotLinkTool, AFailedVerificationLeavesTheInterfaceMemoryAsItWas)
{
    LinkModel equal;
    LinkModel off;
    SimulatedJotIO::Device& same = Interface("equal", equal, 0x41);
    SimulatedJotIO::Device& wrong = Interface("off", off, 0x42);
    auto tool = Open();
    tool->OnInitializeDevices();
    tool->OnSetDACOffset();
    tool->OnLowVoltageSetup();
    const auto before = same.pages[1];
    const auto beforeWrong = wrong.pages[1];
    // The operator forgot the high voltage on the first; the second's input
    // 1 drifts between the gain's measurement and its check.
    off.applied = 4.5;
    int narrowReadings = 0;
    wrong.generator = [&wrong, &off, &narrowReadings](int)
    {
        if (wrong.analogInput == 2)
            ++narrowReadings;
        else if (narrowReadings > 0)
            return Reading(wrong, off) + 400;
        return Reading(wrong, off);
    };
    tool->OnHighVoltageSetup();
    const SJotLinkToolRow& first = tool->GetRows()[0];
    const SJotLinkToolRow& second = tool->GetRows()[1];
    EXPECT_EQ(10, first.status);
    EXPECT_EQ(10, second.status);
    EXPECT_TRUE(first.failed);
    // vH equal to vL: a gain of 1, in the cached copy only.
    auto* device = dynamic_cast<GWrenDevice*>(
        dynamic_cast<ZIVAWrenBaseSource*>(C().GetSourceByID(first.sourceID, false))->GetWrenDevice());
    ASSERT_NE(nullptr, device);
    EXPECT_FLOAT_EQ(1.0f, device->GetCalibrationRecord().wideGain);
    EXPECT_EQ(GWrenDevice::kCalibrationMarker, device->GetCalibrationRecord().marker);
    EXPECT_EQ(before, same.pages[1]);
    EXPECT_EQ(beforeWrong, wrong.pages[1]);
    EXPECT_EQ(0, LED(C(), first.sourceID));
    EXPECT_EQ(0, LED(C(), second.sourceID));
    // Failed rows show their readings.
    EXPECT_NE("xxxx", Text(*tool, 2703));
}

TEST_F(JotLinkTool, AnInterfaceThatStopsMeasuringFailsItsRowInsteadOfHoldingTheTool)
{
    LinkModel model;
    SimulatedJotIO::Device& device = Interface("unplugged", model, 0x51);
    auto tool = Open();
    tool->OnInitializeDevices();
    device.generator = nullptr;
    EXPECT_NO_THROW(tool->OnSetDACOffset());
    EXPECT_EQ(6, tool->GetRows()[0].status);
    EXPECT_TRUE(tool->GetRows()[0].failed);
    EXPECT_TRUE(Enabled(*tool, 1434));
    EXPECT_TRUE(Enabled(*tool, 2));
}

// --- The Jot! Temp ---

using Image = std::array<unsigned char, 128>;

float GetFloat(const Image& image, int at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(image[static_cast<std::size_t>(at + i)]) << (8 * i);
    return std::bit_cast<float>(bits);
}

void PutFloat(Image& image, int at, float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        image[static_cast<std::size_t>(at + i)] = static_cast<unsigned char>(bits >> (8 * i));
}

// The master's memory (the probe keeps it as page 1 of the library's
// records): sensor 60, three linear pages (C, F, K).
Image MasterImage()
{
    Image image{};
    image[0] = 1;
    image[1] = 60;
    image[5] = 0x20;
    image[6] = 0x11;
    image[57] = 1;
    image[58] = 1;
    PutFloat(image, 59, -20.0f);
    PutFloat(image, 63, 120.0f);
    image[68] = 2;
    image[69] = 0;
    PutFloat(image, 70, -50.0f);
    PutFloat(image, 74, 30.0f);
    PutFloat(image, 89, -58.0f);
    PutFloat(image, 93, 54.0f);
    PutFloat(image, 108, 223.0f);
    PutFloat(image, 112, 30.0f);
    image[127] = ZIVASensor::CalculateDDSDataChecksum(image.data());
    return image;
}

const char* kTempSettings = "ZUZI_MASTER_SERIAL_STRING \"AA0000000001\"\n"
                            "ZUZI_CALIBRATETOOL_MAX_DELTA_TEMP \"1.5\"\n"
                            "ZUZI_CALIBRATE_YMIN \"-40\"\n"
                            "ZUZI_CALIBRATE_YMAX \"135\"\n"
                            "ZUZI_DELTA_SETTLE_TIME \"2\"\n"
                            "ZUZI_MAX_TOTAL_SETTLE_TIME \"20\"\n"
                            "ZUZI_MAX_SETTLED_TEMP_DELTA \"0.05\"\n"
                            "ZUZI_JOTTEMP_MODELNUM \"61\"\n"
                            "ZUZI_SHOW_MASTER_ORANGE \"1\"\n";

// Raw counts of the probe's 5 V input for a voltage.
std::int32_t Counts(double volts)
{
    return static_cast<std::int32_t>(std::lround((volts - 2.5) * 65536.0 / 5.0));
}

class JotTempTool : public JotSources
{
protected:
    using Tool = Clocked<CWinCalibrateToolJotTempDlg>;

    explicit JotTempTool(const std::string& settings = kTempSettings) : mSettings(settings)
    {
        // The probe's sensor keeps its calibration in its smart memory, and
        // the sensor number may move on by one.
        std::string catalogue = Catalogue();
        const std::string probe = "<Sensor ID_Name=\"USB_TMP\" BaseID=\"60\" NumAutoIDs=\"1\"";
        catalogue.replace(catalogue.find(probe), probe.size(),
                          "<Sensor ID_Name=\"USB_TMP\" BaseID=\"60\" NumAutoIDs=\"2\" DDS=\"1\"");
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", catalogue);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        // The set-up finds the probe's built-in sensor on each new probe.
        C().mAutoSetup = [this]
        {
            std::vector<int> ids;
            C().GetOnlineDUDSourceIDs(ids, 35);
            for (const int id : ids)
                if (!C().GetSensorForChannelIndex(id, 1))
                    C().ConnectSensorToChannel(id, 1, L"USB_TMP", 60, false);
        };
    }

    // A probe reading a steady voltage; the master carries the memory.
    SimulatedJotIO::Device& AttachProbe(const std::string& base, unsigned char last, double volts,
                                        bool master = false)
    {
        SimulatedJotIO::Device& device = Attach(kProbeProduct, base);
        device.deviceID = {0xAA, 0x00, 0x00, 0x00, 0x00, last};
        device.generator = [volts](int) { return Counts(volts); };
        // The probe's memory is the record the library holds, page 1.
        device.heldPage = 1;
        if (master)
            device.pages[1] = device.held = MasterImage();
        return device;
    }
    std::unique_ptr<Tool> Open()
    {
        auto tool = std::make_unique<Tool>(nullptr);
        tool->OnInitDialog();
        return tool;
    }
    static double Volts(double volts) { return Counts(volts) * 5.0 / 65536.0 + 2.5; }

    OverriddenStringTables mSettings;
};

TEST_F(JotTempTool, ACalibrationGivesEveryProbeTheEquationOfTheMastersTemperature)
{
    AttachProbe("master", 0x01, 2.50, true);
    SimulatedJotIO::Device& near = AttachProbe("near", 0x02, 2.51);
    SimulatedJotIO::Device& nearer = AttachProbe("nearer", 0x03, 2.49);
    auto tool = Open();
    tool->OnReset();
    EXPECT_EQ(1, tool->GetStepState());
    EXPECT_EQ(L"AA0000000001", tool->GetMaster().serialNumber);
    ASSERT_EQ(2u, tool->GetRows().size());
    EXPECT_EQ(3, LED(C(), tool->GetRows()[0].sourceID));

    tool->OnCalibrate();
    EXPECT_EQ(3, tool->GetStepState());
    // The master's page: T = -50 + 30 V.
    const double master = -50.0 + 30.0 * Volts(2.50);
    EXPECT_NEAR(master, tool->GetMaster().current, 1e-4);
    for (const auto& [device, volts] : {std::pair{&near, 2.51}, std::pair{&nearer, 2.49}})
    {
        // K0 + K1 x the probe's volts is the master's temperature.
        const Image& memory = device->pages[1];
        const float k0 = static_cast<float>(master - 30.0 * Volts(volts));
        EXPECT_NEAR(k0, GetFloat(memory, 70), 1e-3);
        EXPECT_FLOAT_EQ(30.0f, GetFloat(memory, 74));
        EXPECT_NEAR(k0 * 9.0 / 5.0 + 32.0, GetFloat(memory, 89), 1e-3);
        EXPECT_FLOAT_EQ(54.0f, GetFloat(memory, 93));
        EXPECT_NEAR(k0 + 273.0, GetFloat(memory, 108), 1e-3);
        EXPECT_FLOAT_EQ(30.0f, GetFloat(memory, 112));
        EXPECT_FLOAT_EQ(-40.0f, GetFloat(memory, 59));
        EXPECT_FLOAT_EQ(135.0f, GetFloat(memory, 63));
        EXPECT_EQ(61, memory[1]);
        EXPECT_EQ(ZIVASensor::CalculateDDSDataChecksum(memory.data()), memory[127]);
    }
    for (const SJotTempToolRow& row : tool->GetRows())
    {
        EXPECT_FALSE(row.failed);
        EXPECT_EQ(1, row.status);
        EXPECT_EQ(2, LED(C(), row.sourceID));
    }
    EXPECT_EQ(3, LED(C(), tool->GetMaster().sourceID));
    EXPECT_EQ("OK", Text(*tool, 2670));
    EXPECT_EQ("No device", Text(*tool, 2652));
    Save(*tool, "calibrate-jottemp.png");
}

TEST_F(JotTempTool, TheFirstProbeWithTheMasterNumberIsTheMaster)
{
    AttachProbe("m1", 0x01, 2.5, true);
    AttachProbe("m2", 0x01, 2.5, true);
    auto tool = Open();
    tool->OnReset();
    EXPECT_EQ(L"AA0000000001", tool->GetMaster().serialNumber);
    EXPECT_TRUE(tool->GetMaster().master);
    ASSERT_EQ(1u, tool->GetRows().size());
    EXPECT_EQ(L"AA0000000001", tool->GetRows()[0].serialNumber);
    EXPECT_FALSE(tool->GetRows()[0].master);
    EXPECT_EQ(3, LED(C(), tool->GetRows()[0].sourceID));
}

TEST_F(JotTempTool, WithoutAMasterCalibrateFailsEveryRow)
{
    SimulatedJotIO::Device& probe = AttachProbe("lonely", 0x07, 2.5);
    auto tool = Open();
    tool->OnReset();
    const Image before = probe.pages[1];
    tool->OnCalibrate();
    EXPECT_EQ(6, tool->GetMaster().status);
    EXPECT_EQ("Master not found", Text(*tool, 2661));
    ASSERT_EQ(1u, tool->GetRows().size());
    EXPECT_EQ(5, tool->GetRows()[0].status);
    EXPECT_TRUE(tool->GetRows()[0].failed);
    EXPECT_EQ(before, probe.pages[1]);
}

TEST_F(JotTempTool, AMasterThatNeverSettlesFailsEveryRow)
{
    SimulatedJotIO::Device& master = AttachProbe("drifting", 0x01, 2.5, true);
    AttachProbe("waiting", 0x02, 2.5);
    master.generator = [](int n) { return Counts(2.5 + 0.01 * n); };
    auto tool = Open();
    tool->OnReset();
    tool->OnCalibrate();
    EXPECT_EQ(2, tool->GetMaster().status);
    EXPECT_EQ(5, tool->GetRows()[0].status);
    // Ten rounds of 2 s within the 20 s allowed.
    EXPECT_EQ(10, std::count(tool->mPauses.begin(), tool->mPauses.end(), 2000u));
}

TEST_F(JotTempTool, AProbeTooFarFromTheMasterIsNotCalibrated)
{
    AttachProbe("master", 0x01, 2.5, true);
    SimulatedJotIO::Device& far = AttachProbe("far", 0x02, 2.6);
    auto tool = Open();
    tool->OnReset();
    tool->OnCalibrate();
    EXPECT_EQ(3, tool->GetRows()[0].status);
    EXPECT_EQ(0, LED(C(), tool->GetRows()[0].sourceID));
    EXPECT_EQ("Too far from master", Text(*tool, 2670));
    // It holds the master's memory, not a calibration of its own.
    EXPECT_FLOAT_EQ(-50.0f, GetFloat(far.pages[1], 70));
}

// A probe that has nothing to read once the master settled (a probe the
// settle test passes trivially, pulled out of its socket) gets no equation
// made of nothing.
TEST_F(JotTempTool, AProbeWithoutAReadingIsNotCalibrated)
{
    AttachProbe("master", 0x01, 2.5, true);
    SimulatedJotIO::Device& silent = AttachProbe("silent", 0x02, 2.5);
    silent.generator = nullptr;
    auto tool = Open();
    tool->OnReset();
    tool->OnCalibrate();
    EXPECT_EQ(3, tool->GetRows()[0].status);
    EXPECT_TRUE(tool->GetRows()[0].failed);
    EXPECT_FLOAT_EQ(-50.0f, GetFloat(silent.pages[1], 70));
}

TEST_F(JotTempTool, AMemoryThatDoesNotReadBackAsWrittenFailsTheProbe)
{
    AttachProbe("master", 0x01, 2.5, true);
    AttachProbe("faulty", 0x02, 2.5);
    auto tool = Open();
    tool->OnReset();
    // The master's copy goes in; the calibration never reaches the probe.
    mLibrary.Fail("JotSetSensorRecord", 0);
    mLibrary.Fail("JotSetSensorRecord", -1);
    tool->OnCalibrate();
    EXPECT_EQ(4, tool->GetRows()[0].status);
    EXPECT_TRUE(tool->GetRows()[0].failed);
    EXPECT_EQ("Memory error", Text(*tool, 2670));
}

class JotTempNoSettleWait : public JotTempTool
{
protected:
    JotTempNoSettleWait()
        : JotTempTool(std::string(kTempSettings) + "ZUZI_DELTA_SETTLE_TIME \"0\"\nZUZI_SHOW_MASTER_ORANGE \"0\"\n")
    {
    }
};

TEST_F(JotTempNoSettleWait, ASettleTimeOfZeroWaitsTenMillisecondsAndTheMasterShowsGreen)
{
    AttachProbe("master", 0x01, 2.5, true);
    auto tool = Open();
    tool->OnReset();
    tool->mPauses.clear();
    tool->OnCalibrate();
    ASSERT_FALSE(tool->mPauses.empty());
    EXPECT_EQ(10u, tool->mPauses.front());
    EXPECT_EQ(2, LED(C(), tool->GetMaster().sourceID));
}

// A tool that answers the master serial-number prompt itself.
class AnsweringTool : public Clocked<CWinCalibrateToolJotTempDlg>
{
public:
    using Clocked::Clocked;
    std::wstring mAnswer;
    std::wstring mAsked;

protected:
    bool AskMasterSerialNumber(std::wstring* serialNumber) override
    {
        mAsked = *serialNumber;
        *serialNumber = mAnswer;
        return true;
    }
};

TEST_F(JotTempTool, ANewMasterNumberIsKeptForTheNextRun)
{
    AttachProbe("old", 0x01, 2.5, true);
    AttachProbe("new", 0x09, 2.5, true);
    {
        AnsweringTool tool(nullptr);
        tool.OnInitDialog();
        tool.mAnswer = L"AA0000000009";
        tool.OnNewMasterSerial();
        EXPECT_EQ(L"AA0000000001", tool.mAsked);
        EXPECT_EQ(L"AA0000000009", tool.GetMaster().serialNumber);
        EXPECT_EQ(0, tool.GetStepState());
        // A number no probe carries leaves the master not found.
        tool.mAnswer = L"FFFFFFFFFFFF";
        tool.OnNewMasterSerial();
        EXPECT_EQ(6, tool.GetMaster().status);
        tool.mAnswer = L"AA0000000009";
        tool.OnNewMasterSerial();
    }
    // The preference outlives the tool: a new one reads it from the store.
    Brain().GetPreferences()->ReadPreferences();
    auto tool = Open();
    EXPECT_EQ(L"AA0000000009", tool->GetMasterSerialNumber());
    EXPECT_EQ("AA0000000009", Text(*tool, 1894));
}

TEST(EditSerialNumberPrompt, ShowsTheNumberAndHandsBackTheEditedOne)
{
    CWinEditSerialNumberDlg prompt(nullptr, L"123456789012");
    prompt.OnInitDialog();
    auto* edit = qobject_cast<QLineEdit*>(prompt.GetDlgItem(CWinEditSerialNumberDlg::kEditID));
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ("123456789012", edit->text().toStdString());
    EXPECT_EQ("Dialog", prompt.windowTitle().toStdString());
    edit->setText(QStringLiteral("ABCDEF012345"));
    qobject_cast<QAbstractButton*>(prompt.GetDlgItem(1))->click();
    EXPECT_EQ(CWinSmartDialog::kIDOK, prompt.result());
    EXPECT_EQ(L"ABCDEF012345", prompt.GetSerialNumber());
    Save(prompt, "edit-master-serial.png");
}
} // namespace
