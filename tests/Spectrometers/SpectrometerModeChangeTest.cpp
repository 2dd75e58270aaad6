// The spectrometer source under the real controller and document: the
// change between full spectrum and a chosen wavelength (the peak of the last
// scan becomes the wavelength, the trigger stays), and the graph settings a
// new spectrometer sensor brings to the graphs that plot its column.
#include "BrainFixture.h"
#include "FakeUSBDirect.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "SPendingMessage.h"
#include "ScopedDeviceListing.h"
#include "Spec_Middleware_Common.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The real controller without the automatic set-up of live interfaces and
// without its pauses.
class ModeController : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}
    // The messages that reached it, in order.
    int Message(int message, void* data) override
    {
        // Recorded before it is passed on, so a message sent while this one is handled comes after
        // it in the list.
        mMessages.push_back(message);
        return ZIVABrain::Message(message, data);
    }
    std::vector<int> mMessages;

protected:
    void WaitMilliseconds(unsigned) override {}
};

class SpectrometerModeChange : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new ModeController; }
        // Mutable because the creating method is const. The pointer gives the fixture access to
        // the controller; the factory does not delete it.
        mutable ModeController* made = nullptr;
    };

    SpectrometerModeChange()
    {
        // The simulated USB and the skipped waits come before the brain is made, so nothing the
        // controller does at its start meets a real device or a pause.
        mUSBBefore = PlatformUSBDirect::Install(&usb);
        Spec_SetWaitForTesting(&NoWait);
        MakeBrain(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        // Messages left by the set-up would otherwise be counted as the test's own.
        GMessenger::ClearPendingMessages();
    }
    ~SpectrometerModeChange() override
    {
        // The sources switch their lamps off as they go.
        DeleteBrain();
        // The handles are closed after the sources are gone, since these still use them, and
        // before the simulated USB is taken out.
        ZIVASpectrometerSource::GHSpecCloseAllSpectrometers();
        Spec_CloseAllSpectrometers();
        Spec_SetWaitForTesting(nullptr);
        PlatformUSBDirect::Install(mUSBBefore);
        GMessenger::ClearPendingMessages();
    }

    ModeController& C() { return *mFactory.made; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    // A USB2000 of 2048 pixels from 339.7 to 1023.2 nm (its automatic range
    // 380 to 950 nm), its pixels reading 3000 above a dark level of 100,
    // and a source of the server bound to it.
    ZIVASpectrometerSource& BindUSB2000()
    {
        FakeUSBDirect::Device& device = usb.Plug("/dev/bus/usb/001/002", kSpecUSB2000ProductID, "USB2A001");
        const double first = 339.7;
        const double last = 1023.2;
        device.coefficients[0] = Number(first);
        // 2048 pixels have 2047 steps between them, about 0.334 nm each. With the two higher
        // coefficients at zero, the wavelength rises in a straight line.
        device.coefficients[1] = Number((last - first) / 2047.0);
        device.coefficients[2] = "0";
        device.coefficients[3] = "0";
        // The device takes its dark level from the pixels before 380 nm.
        device.pixels.assign(2048, 3000);
        // Pixel 30 lies near 349.7 nm, so the 30 dark pixels all stay well below the 380 nm where
        // the range begins.
        std::fill(device.pixels.begin(), device.pixels.begin() + 30, 100);
        mDevice = &device;
        std::vector<std::wstring> attached;
        ZIVASpectrometerSource::GetAttachedSerialNumbers(attached);
        auto* source = new ZIVASpectrometerSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        // The serial must be the one plugged in above, or the source would look for another
        // device.
        const GPortRef port(ZIVASpectrometerSource::kSpectrometerPortType, L"USB2A001", L"USB2A001");
        EXPECT_EQ(0, source->InitDevice(&port));
        source->SetPortRef(port);
        EXPECT_NE(nullptr, source->GetDeviceHandle());
        return *source;
    }
    std::vector<ZIVASensor*> Sensors(const ZIVASource& source, const std::wstring& idName)
    {
        std::vector<ZIVASensor*> sensors;
        C().GetSensorPtrVector(sensors, idName, source.GetID());
        return sensors;
    }
    // How often the controller got the message, delivered or still waiting.
    int Received(int message)
    {
        // A message may be handed over directly or wait in the queue. Both are counted, so the
        // result does not depend on whether the queue has been emptied.
        const auto waiting =
            std::count_if(GMessenger::sPendingMessages.begin(), GMessenger::sPendingMessages.end(),
                          [&](const SPendingMessage& record) { return record.target == 4 && record.message == message; });
        return static_cast<int>(std::count(C().mMessages.begin(), C().mMessages.end(), message) + waiting);
    }

    FakeUSBDirect usb;
    ScopedDeviceListing listing;
    FakeUSBDirect::Device* mDevice = nullptr;
    GDataSet* mLatest = nullptr;

private:
    static void NoWait(unsigned) {}
    static std::string Number(double value)
    {
        char text[64];
        // Twelve digits keep the rounding error of the step far below one pixel, even when
        // multiplied by 2047.
        std::snprintf(text, sizeof text, "%.12g", value);
        return text;
    }

    Factory mFactory;
    PlatformUSBDirect* mUSBBefore = nullptr;
};

// What a graph shows of the settings a new sensor may change.
struct GraphLook
{
    int xScale, yScale, rightYScale;
    bool pointProtectors, connectLines, rainbow;
    double xMin, xMax, defaultXMin, defaultXMax;

    // Copies the values, so a look taken earlier can be compared with the graph after a change.
    explicit GraphLook(GUIGraph2D& graph)
        : xScale(graph.GetXScaleMode()), yScale(graph.GetYScaleMode()), rightYScale(graph.GetRightYScaleMode()),
          pointProtectors(graph.GetShowPointProtectors()), connectLines(graph.GetConnectLines()),
          rainbow(graph.ShouldDrawRainbow()), xMin(graph.GetXMin()), xMax(graph.GetXMax()),
          defaultXMin(graph.GetXAxis().defaultMinimum), defaultXMax(graph.GetXAxis().defaultMaximum)
    {
    }
    // Compares every field exactly, the doubles included, so the smallest change to a graph is
    // noticed.
    bool operator==(const GraphLook&) const = default;
};

// Lets the test framework print both looks when a comparison fails.
std::ostream& operator<<(std::ostream& out, const GraphLook& look)
{
    return out << "scales " << look.xScale << '/' << look.yScale << '/' << look.rightYScale << " protectors "
               << look.pointProtectors << " lines " << look.connectLines << " rainbow " << look.rainbow << " x "
               << look.xMin << ".." << look.xMax << " default x " << look.defaultXMin << ".." << look.defaultXMax;
}
} // namespace

TEST_F(SpectrometerModeChange, LeavingFullSpectrumPutsOneChosenWavelengthAtThePeakAndKeepsTheTrigger)
{
    ZIVASpectrometerSource& source = BindUSB2000();
    ASSERT_EQ(380, source.GetWavelengthRangeMin());
    ASSERT_EQ(950, source.GetWavelengthRangeMax());
    // The dips are placed by pixel index, because a round wavelength rarely falls exactly on a
    // pixel.
    const int at430 = source.GetIndexFromWavelength(430);
    const int at600 = source.GetIndexFromWavelength(600);
    const int at1000 = source.GetIndexFromWavelength(1000);
    // Least light, so most absorbance, at 430 nm within the range; less at
    // 600 nm; the most of all at 1000 nm, outside the range.
    mDevice->pixels[static_cast<size_t>(at430)] = 400;
    mDevice->pixels[static_cast<size_t>(at600)] = 800;
    mDevice->pixels[static_cast<size_t>(at1000)] = 50;
    ASSERT_TRUE(source.GetLastSpectrum().empty()) << "the scan is read for the change";

    Record().SetCollectMode(GCollectionRecord::kFullSpectrum);
    ASSERT_TRUE(C().ConnectSensorToChannel(source.GetID(), 1, L"OO_FULL", 0, false));
    ZIVASensor* full = C().GetSensorForChannelIndex(source.GetID(), 1);
    ASSERT_NE(nullptr, full);
    // The trigger has two parts: this flag on the sensor, and the enabled state and value on the
    // collection record. The change replaces the sensor, so the flag has to be carried over.
    full->SetTrigger(true);
    Record().SetTriggerEnabled(true);
    Record().GetTrigger().SetTriggerValue(0.35);
    GMessenger::ClearPendingMessages();
    // Both the waiting and the delivered messages are cleared, because the count taken after the
    // change adds them up.
    C().mMessages.clear();

    // The record gets the new mode first; the source is then told the old and the new one.
    Record().SetCollectMode(GCollectionRecord::kTimeBased);
    source.CollectionModeChanged(GCollectionRecord::kFullSpectrum, GCollectionRecord::kTimeBased);

    // The earlier sensor is no longer among the source's, so its pointer is not used from here on.
    EXPECT_TRUE(Sensors(source, L"OO_FULL").empty());
    const std::vector<ZIVASensor*> chosen = Sensors(source, L"OO_WAVE");
    ASSERT_EQ(1u, chosen.size());
    ZIVASensor* sensor = chosen.front();
    EXPECT_EQ(1, sensor->GetChannelIndex());
    // The wavelength is that of the pixel itself and not the round 430. One step is about 0.334
    // nm, so the tolerance of 0.5 below covers it.
    EXPECT_EQ(source.GetWavelengths()[static_cast<size_t>(at430)], sensor->GetWavelength());
    EXPECT_NEAR(430, sensor->GetWavelength(), 0.5);
    // The whole spectrum is kept, including the pixels outside the range that the peak search
    // leaves out.
    EXPECT_EQ(2048u, source.GetLastSpectrum().size());

    EXPECT_TRUE(Record().GetTriggerEnabled());
    EXPECT_EQ(0.35, Record().GetTrigger().GetTriggerValue());
    EXPECT_TRUE(sensor->GetTrigger()) << "the new sensor triggers";

    const std::vector<int> columns = sensor->GetColumnIDs();
    // Guards the front() below against an empty list.
    ASSERT_FALSE(columns.empty());
    const auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columns.front()));
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(sensor->GetSpectrometerColumnName(false), column->GetName());
    EXPECT_EQ(1, Received(300)) << "the live readouts start again";

    // And back: the chosen wavelength goes, one full-spectrum sensor comes,
    // and a second change adds no other.
    source.CollectionModeChanged(GCollectionRecord::kTimeBased, GCollectionRecord::kFullSpectrum);
    EXPECT_TRUE(Sensors(source, L"OO_WAVE").empty());
    EXPECT_EQ(1u, Sensors(source, L"OO_FULL").size());
    // The test last set the record to time based, so the full-spectrum mode seen here was written
    // by the change itself.
    EXPECT_EQ(GCollectionRecord::kFullSpectrum, Record().GetCollectMode());
    source.CollectionModeChanged(GCollectionRecord::kTimeBased, GCollectionRecord::kFullSpectrum);
    EXPECT_EQ(1u, Sensors(source, L"OO_FULL").size());
}

TEST_F(SpectrometerModeChange, ANewSensorSetsUpTheGraphsThatPlotItsColumnAndNoOther)
{
    // These settings supply the axis limits expected below: 2 and 7 for mode 1, and 120 as the
    // maximum for time. The full-spectrum limits come from the source's range of 400 to 700.
    SetSetting("ZUZI_SPECTROMETER_EWE_GRAPH_BASE_MIN", "2");
    SetSetting("ZUZI_SPECTROMETER_EWE_GRAPH_BASE_MAX", "7");
    SetSetting("ZUZI_SPECTROMETER_TIME_COLLECTION_LENGTH", "120");
    // Neither a server nor a device is given; the wavelength range is set by hand.
    ZIVASpectrometerSource source(nullptr);
    source.SetWavelengthRange(400, 700);
    GColumn* x = mLatest->AddNewColumn(L"Wavelength", L"WL", L"nm", false, true);
    GColumn* own = mLatest->AddNewColumn(L"Absorbance", L"Abs", L"", false, true);
    GColumn* another = mLatest->AddNewColumn(L"Other", L"O", L"", false, true);
    ZIVASensor sensor;
    // The column ID links the sensor to its graphs: a graph counts as the sensor's when it plots
    // this column.
    sensor.SetColumnMatches({{own->GetID(), std::wstring()}});

    GDocument* document = Brain().GetDocument();
    ASSERT_NE(nullptr, document);
    GPage* page = document->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // Clears the page of its graphs, so the two added below are the ones that decide about the
    // selection.
    for (int id : page->GetGraphIDs())
        GStdObject::DeleteChildByID(page, id);
    auto* plotting = new GUIGraphCartesian(page);
    ASSERT_TRUE(page->InsertObject(plotting, 0, false));
    plotting->AddTrace(own->GetID(), x->GetID());
    for (GColumn* column : {own, another})
    {
        // Both columns start from the same values, so a change to the sensor's own column and none
        // to the other can be told apart.
        column->SetAutomaticInterval(true);
        column->SetPointInterval(5);
    }
    auto* other = new GUIGraphCartesian(page);
    ASSERT_TRUE(page->InsertObject(other, 0, false));
    other->AddTrace(another->GetID(), x->GetID());
    // Taken before the first change and compared after each mode, so a change in any round is
    // caught.
    const GraphLook untouched(*other);

    struct Case
    {
        int mode;
        int scales;
        bool protectors, lines, rainbow;
        double xMin, xMax;
    };
    // Each mode changes what the one before set.
    const Case cases[] = {
        {GCollectionRecord::kFullSpectrum, 3, false, true, true, 400, 700},
        {1, 1, true, false, false, 2, 7},
        {GCollectionRecord::kTimeBased, 3, false, true, false, 2, 120},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Without this, a selection left from the round before would hide a call that selects
        // nothing.
        page->SelectAll(false);
        source.TweakSettingsForNewSensor(&sensor, c.mode);
        const GraphLook look(*plotting);
        EXPECT_EQ(c.scales, look.xScale);
        EXPECT_EQ(c.scales, look.yScale);
        EXPECT_EQ(c.scales, look.rightYScale);
        EXPECT_EQ(c.rainbow, look.rainbow);
        EXPECT_EQ(c.xMin, look.xMin);
        EXPECT_EQ(c.xMax, look.xMax);
        // The protector and line values in the full-spectrum row are not compared.
        if (c.mode != GCollectionRecord::kFullSpectrum)
        {
            EXPECT_EQ(c.protectors, look.pointProtectors);
            EXPECT_EQ(c.lines, look.connectLines);
        }
        // This mode also sets the axis defaults and turns the column from automatic intervals of 5
        // to fixed ones of 1.
        if (c.mode == 1)
        {
            EXPECT_EQ(2, look.defaultXMin);
            EXPECT_EQ(7, look.defaultXMax);
            EXPECT_FALSE(own->GetAutomaticInterval());
            EXPECT_EQ(1, own->GetPointInterval());
        }
        EXPECT_EQ(untouched, GraphLook(*other)) << "a graph not plotting the column";
        EXPECT_EQ(std::vector<int>{plotting->GetID()}, page->GetSelectedObjectIDs()) << "two graphs: it is selected";
    }
    // Checked after all three modes, so none of them has touched the column the sensor does not
    // own.
    EXPECT_TRUE(another->GetAutomaticInterval());
    EXPECT_EQ(5, another->GetPointInterval());

    // Alone on its page the graph is not selected.
    GStdObject::DeleteChildByID(page, other->GetID());
    // The selection depends on the number of graphs, so the count must be one before the last call
    // means anything.
    ASSERT_EQ(1u, page->GetGraphIDs().size());
    page->SelectAll(false);
    source.TweakSettingsForNewSensor(&sensor, GCollectionRecord::kFullSpectrum);
    EXPECT_TRUE(page->GetSelectedObjectIDs().empty());
}
