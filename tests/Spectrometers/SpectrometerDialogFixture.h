// The spectrometer's panel and dialogs under the real controller and
// document: spectrometer sources of the source server, bound to simulated
// Ocean Optics devices or given a model without a device, whose device
// reads can be replaced by a light model (counts rising with the
// integration time over a dark level) so that a calibration can be steered.
#pragma once

#include "BrainFixture.h"
#include "FakeUSBDirect.h"
#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "ScopedDeviceListing.h"
#include "Spec_Middleware_Common.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASpectrometerInterface.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The real controller without the automatic set-up of live interfaces and
// its pauses; a collection can be said to run.
class DialogController : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}
    bool IsCollecting() const override { return mCollecting || ZIVABrain::IsCollecting(); }
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 314)
        {
            mFirmwareSourceIDs.push_back(data ? *static_cast<const int*>(data) : 0);
            return 0;
        }
        return ZIVABrain::Message(message, data);
    }
    bool mCollecting = false;
    std::vector<int> mMessages;
    // The source IDs that firmware updates were asked for.
    std::vector<int> mFirmwareSourceIDs;

protected:
    void WaitMilliseconds(unsigned) override {}
};

// A spectrometer source whose model can be set without a device, and whose
// device reads, once a light model is given, answer from it: the reference
// at integration time t is light(t) per pixel, the dark the dark level.
class SteeredSpectrometer : public ZIVASpectrometerSource
{
public:
    using ZIVASpectrometerSource::ZIVASpectrometerSource;

    void SetModelForTest(int model) { mModelClass = model; }
    void SetWavelengthsForTest(const std::vector<double>& wavelengths)
    {
        mWavelengths = wavelengths;
        mNumPixels = static_cast<int>(wavelengths.size());
    }
    bool GetValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                             bool restrictToRange, bool applyFactors) override
    {
        if (!light)
            return ZIVASpectrometerSource::GetValuesFromDevice(values, integrationTime, boxcar, samples,
                                                               restrictToRange, applyFactors);
        times.push_back(integrationTime);
        if (failReference)
            return false;
        values = light(integrationTime);
        mLastSpectrum = values;
        return true;
    }
    bool GetDarkValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                                 bool restrictToRange, bool applyFactors) override
    {
        if (!light)
            return ZIVASpectrometerSource::GetDarkValuesFromDevice(values, integrationTime, boxcar, samples,
                                                                   restrictToRange, applyFactors);
        darkReads.push_back({integrationTime, samples});
        if (failDark)
            return false;
        values = dark;
        return true;
    }
    double GetMaximumIntensity() override { return maximumIntensity ? maximumIntensity : ZIVASpectrometerSource::GetMaximumIntensity(); }
    void EnableStrobe(int lampType) override
    {
        lamps.push_back(lampType);
        ZIVASpectrometerSource::EnableStrobe(lampType);
    }

    std::function<std::vector<double>(int)> light;
    std::vector<double> dark;
    bool failDark = false;
    bool failReference = false;
    double maximumIntensity = 0;
    // Integration times of the reference reads; (time, samples) of the dark reads.
    std::vector<int> times;
    std::vector<std::pair<int, int>> darkReads;
    std::vector<int> lamps;
};

class SpectrometerDialogFixture : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new DialogController; }
        mutable DialogController* made = nullptr;
    };

    SpectrometerDialogFixture()
    {
        mUSBBefore = PlatformUSBDirect::Install(&usb);
        Spec_SetWaitForTesting(&NoWait);
        MakeBrain(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        GMessenger::ClearPendingMessages();
    }
    ~SpectrometerDialogFixture() override
    {
        mPanels.clear();
        DeleteBrain();
        ZIVASpectrometerSource::GHSpecCloseAllSpectrometers();
        Spec_CloseAllSpectrometers();
        Spec_SetWaitForTesting(nullptr);
        PlatformUSBDirect::Install(mUSBBefore);
        GMessenger::ClearPendingMessages();
    }

    DialogController& C() { return *mFactory.made; }
    GCollectionRecord& Collection() { return *C().GetCollectionRecord(true); }

    // A source of the server; without a port unless one is bound.
    SteeredSpectrometer& AddSource()
    {
        auto* source = new SteeredSpectrometer(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return *source;
    }
    // A source bound to a simulated Ocean Optics device of 2048 pixels from
    // the first to the last wavelength.
    SteeredSpectrometer& AddBoundSource(std::uint16_t productID = kSpecUSB2000ProductID, double first = 339.7,
                                        double last = 1023.2)
    {
        char path[64];
        std::snprintf(path, sizeof path, "/dev/bus/usb/001/%03d", ++mNodes);
        const std::string serial = "USB" + std::to_string(mNodes);
        FakeUSBDirect::Device& device = usb.Plug(path, productID, serial);
        device.coefficients[0] = Number(first);
        device.coefficients[1] = Number((last - first) / 2047.0);
        device.coefficients[2] = "0";
        device.coefficients[3] = "0";
        std::vector<std::wstring> attached;
        ZIVASpectrometerSource::GetAttachedSerialNumbers(attached);
        SteeredSpectrometer& source = AddSource();
        const std::wstring wide(serial.begin(), serial.end());
        const GPortRef port(ZIVASpectrometerSource::kSpectrometerPortType, wide, wide);
        EXPECT_EQ(0, source.InitDevice(&port));
        source.SetPortRef(port);
        EXPECT_NE(nullptr, source.GetDeviceHandle());
        return source;
    }
    // The source's panel, made as the main window makes it when it has none.
    ZIVASpectrometerInterface& PanelOf(ZIVASource& source)
    {
        GMainWindow* main = Brain().GetMainWindow();
        auto* panel = dynamic_cast<ZIVASpectrometerInterface*>(main ? main->GetDUDInterface(source.GetID()) : nullptr);
        if (!panel)
        {
            mPanels.push_back(std::make_unique<ZIVASpectrometerInterface>(main, source.GetID()));
            panel = mPanels.back().get();
            source.SetInterfaceWindowID(panel->GetID());
        }
        return *panel;
    }
    std::vector<ZIVASensor*> Sensors(const ZIVASource& source, const std::wstring& idName)
    {
        std::vector<ZIVASensor*> sensors;
        C().GetSensorPtrVector(sensors, idName, source.GetID());
        return sensors;
    }
    // With DUNMAR_RENDER_FOLDER set, the window is kept there as a picture.
    static void Render(QWidget* window, const char* picture)
    {
        if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        {
            window->show();
            window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(picture));
        }
    }
    static std::string Number(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.12g", value);
        return text;
    }

    FakeUSBDirect usb;
    ScopedDeviceListing listing;
    GDataSet* mLatest = nullptr;

private:
    static void NoWait(unsigned) {}

    Factory mFactory;
    PlatformUSBDirect* mUSBBefore = nullptr;
    int mNodes = 0;
    // The panels made here (the main window keeps those it makes).
    std::vector<std::unique_ptr<ZIVASpectrometerInterface>> mPanels;
};
