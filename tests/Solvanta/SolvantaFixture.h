// The ground of the Solvanta tests: the real controller with a latest data
// set, real Solvanta sources and devices over the FakeRKIO library (its
// library handle is the brain's), sensors with linear calibrations and
// columns of their own, and pauses of the sources that move the fixture's
// fake clock on.
#pragma once

#include "BrainFixture.h"
#include "FakeRKIO.h"
#include "TraceCapture.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIDs.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSolvantaDevice.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "SCalibrationRecord.h"
#include "SPendingMessage.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaBaseSource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace solvanta_test
{
// A unit of the family. What the Mini and the handheld answer for
// themselves (the version check, the four-part version, the built-in
// sensors present, logged runs) is set by the test.
class Unit : public ZIVASolvantaBaseSource
{
public:
    Unit(GStdObject* parent, int type, ScopedFakeClock* clock) : ZIVASolvantaBaseSource(type, parent), mClock(clock)
    {
    }
    bool CheckVersionInNeedOfUpdate() override { return versionAccepted; }
    bool HasFourPartDAQVersion() override { return fourPart; }
    bool IsBuiltInSensorPresent(int channel) override { return presentBuiltIns.count(channel) != 0; }
    void CheckRemoteDataAvailable() override
    {
        mRemoteDataChecked = true;
        mRemoteDataAvailable = remoteData;
    }
    bool RestartPending() const { return mLiveReadoutRestart; }

    bool versionAccepted = true;
    bool fourPart = false;
    bool remoteData = false;
    std::set<int> presentBuiltIns;
    unsigned pausedMs = 0;

protected:
    void SleepMs(unsigned milliseconds) override
    {
        pausedMs += milliseconds;
        mClock->Advance(milliseconds);
    }

private:
    ScopedFakeClock* mClock;
};

class Controller : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}
    // A drop counter's calibration runs, as far as the windows ask.
    void SetDropCounterRunning(bool running) { mDropCounterRunning = running; }
    // A collection runs, as far as the windows ask.
    void SetCollecting(bool collecting) { mCollecting = collecting; }

protected:
    void WaitMilliseconds(unsigned) override {}
};

class SolvantaUnits : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new Controller; }
        mutable Controller* made = nullptr;
    };

    SolvantaUnits()
    {
        ZIVASolvantaBaseSource::ForgetCachedSettings();
        MakeBrain(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        GColumn* time = mLatest->AddNewColumn(L"Time", L"Time", L"s", false, true);
        time->SetMatchTag(L"Time");
        GMessenger::ClearPendingMessages();
        mLibrary.ClearLog();
    }
    ~SolvantaUnits() override
    {
        // The sources' devices still talk to the library while they go.
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        ZIVASolvantaBaseSource::ForgetCachedSettings();
    }

    Controller& C() { return *mFactory.made; }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    static std::wstring Wide(const std::string& text) { return GTextUtils::ConvertNarrowToWide(text); }
    // The port of the unit as the controller makes it.
    static GPortRef Port(const std::string& name, bool mini)
    {
        return GPortRef(GPortRef::kUSB, Wide(name), Wide(name), GDeviceIDs::GetMakerUSBVendorID(), mini ? 8 : 5);
    }
    // A source of the type, registered with the server and not yet opened.
    Unit* NewSource(int type = 43)
    {
        auto* source = new Unit(&Server(), type, &mClock);
        Server().AddSource(source);
        return source;
    }
    // A unit attached under the name (a Mini listed as such), and a source
    // opened on it.
    Unit* Make(const std::string& name, bool mini = false)
    {
        mLibrary.AddUnit(mini ? GSolvantaDevice::kMiniType : GSolvantaDevice::kSolvantaType, name);
        if (mini)
            GSolvantaDevice::GetDeviceNames(1);
        Unit* source = NewSource(mini ? 44 : 43);
        const GPortRef port = Port(name, mini);
        source->OpenDevice(&port);
        return source;
    }
    static GSolvantaDevice* Device(const Unit* source) { return source->GetSolvantaDevice(); }
    static PlatformRKIO::Handle Main(const Unit* source)
    {
        return source->GetSolvantaDevice() ? source->GetSolvantaDevice()->GetRKIODeviceHandle() : 0;
    }

    // A sensor of the catalogue's kind on the channel, with a column of its
    // own (so that it shows live) and the calibration k0 + k1 x reading.
    // Kinds: channel kind 1 digital; channel type 2 an output.
    ZIVASensor* AddSensor(ZIVASource* source, int channel, const std::wstring& idName, int typeCode,
                          bool digital = false, bool output = false, double k0 = 0.0, double k1 = 1.0)
    {
        SSensorRecord record;
        record.idName = idName;
        record.typeCode = typeCode;
        record.channelKind = digital ? 1 : 0;
        record.channelType = output ? 2 : 0;
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord());
        SCalibrationRecord calibration;
        calibration.equationType = 1;
        calibration.coefficients = {k0, k1};
        sensor->SetCurrentCalibration(calibration);
        GColumn* column = mLatest->AddNewColumn(idName + std::to_wstring(channel), idName, L"", false, true);
        column->SetShowLiveReadout(true);
        sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
        C().InsertSensor(sensor);
        return sensor;
    }
    ZIVASensor* Analog(ZIVASource* source, int channel, double k0 = 0.0, double k1 = 1.0)
    {
        return AddSensor(source, channel, L"ANA", 2, false, false, k0, k1);
    }
    ZIVASensor* MotionDetector(ZIVASource* source, int channel)
    {
        return AddSensor(source, channel, L"MD", 6, true);
    }

    // The controller's messages 267 (remove a troubled source) waiting.
    static int TroublePosted(int sourceID)
    {
        int posted = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 267 && record.target == 4 && record.data &&
                *static_cast<const int*>(record.data) == sourceID)
                ++posted;
        return posted;
    }
    static bool Contains(const std::wstring& text, const std::wstring& part)
    {
        return text.find(part) != std::wstring::npos;
    }

    FakeRKIO mLibrary;
    Factory mFactory;
    GDataSet* mLatest = nullptr;
};
} // namespace solvanta_test
