// The ground of the handheld and Mini tests: the real Mini and handheld
// sources over the FakeRKIO library, the handheld with its system behind
// the FTL child (a file tree holding the program's folders, a program
// runner), and pauses that move the fixture's fake clock on.
#pragma once

#include "SolvantaFixture.h"

#include "ZIVASolvantaMiniSource.h"
#include "ZIVASolvantaSource.h"

namespace solvanta_test
{
class MiniSource : public ZIVASolvantaMiniSource
{
public:
    MiniSource(GStdObject* parent, ScopedFakeClock* clock) : ZIVASolvantaMiniSource(parent), mClock(clock) {}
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

class HandheldSource : public ZIVASolvantaSource
{
public:
    HandheldSource(GStdObject* parent, ScopedFakeClock* clock) : ZIVASolvantaSource(parent), mClock(clock) {}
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

class Handhelds : public SolvantaUnits
{
protected:
    Handhelds() { ZIVASolvantaSource::ForgetCachedSettings(); }
    ~Handhelds() override { ZIVASolvantaSource::ForgetCachedSettings(); }

    // The shipped folder names joined as the source joins them.
    static std::string N(const std::wstring& text) { return GTextUtils::ConvertWideToNarrow(text); }
    static std::string Root() { return N(ZIVASolvantaSource::ROOT_FOLDER); }
    static std::string System() { return Root() + N(ZIVASolvantaSource::SYSTEM_FOLDER); }
    static std::string Markers() { return System() + N(ZIVASolvantaSource::SYSTEM_BUILTIN); }
    static std::string Identity() { return System() + N(ZIVASolvantaSource::SYSTEM_DEVICEID); }
    static std::string Remote() { return Root() + N(ZIVASolvantaSource::REMOTE_FOLDER); }

    // A handheld attached under the name, with its FTL child and the
    // folders above the program's root; prepare shapes its system before
    // the source opens it.
    template <class Prepare>
    HandheldSource* MakeHandheld(const std::string& name, Prepare prepare)
    {
        mLibrary.AddUnit(GSolvantaDevice::kSolvantaType, name);
        FakeRKIO::Unit& ftl = mLibrary.AddUnit(GSolvantaDevice::kFileServiceType, name + "-ftl", name);
        ftl.hasSystem = true;
        auto* source = new HandheldSource(&Server(), &mClock);
        Server().AddSource(source);
        for (const std::string& folder : {std::string("/home"), Root(), std::string("/usr"), std::string("/usr/bin"),
                                          std::string("/bin"), std::string("/media")})
            ftl.system.AddFolder(folder);
        ftl.system.SetProgram("/usr/bin/env", "", {0, {"HOME=/root\nPATH=/usr/bin:/bin\n"}, 0});
        prepare(ftl.system);
        const GPortRef port = Port(name, false);
        source->OpenDevice(&port);
        return source;
    }
    HandheldSource* MakeHandheld(const std::string& name = "vq")
    {
        return MakeHandheld(name, [](FakeRKIO::Handheld&) {});
    }
    FakeRKIO::Handheld& SystemOf(const std::string& name = "vq") { return mLibrary.Named(name + "-ftl").system; }
    static PlatformRKIO::Handle Main(const ZIVASolvantaBaseSource* source)
    {
        return source->GetSolvantaDevice() ? source->GetSolvantaDevice()->GetRKIODeviceHandle() : 0;
    }
    PlatformRKIO::Handle FTL(const ZIVASolvantaSource* source)
    {
        return source->GetSolvantaDevice() ? source->GetSolvantaDevice()->GetRKIOFTLDeviceHandle() : 0;
    }
    // The commands sent to the handheld's FTL child since the log was last
    // cleared.
    std::vector<int> FTLCommands(const ZIVASolvantaSource* source) { return mLibrary.Commands(FTL(source)); }

    MiniSource* MakeMini(const std::string& name = "mini")
    {
        mLibrary.AddUnit(GSolvantaDevice::kMiniType, name);
        GSolvantaDevice::GetDeviceNames(1);
        auto* source = new MiniSource(&Server(), &mClock);
        Server().AddSource(source);
        const GPortRef port = Port(name, true);
        source->OpenDevice(&port);
        return source;
    }
};
} // namespace solvanta_test
