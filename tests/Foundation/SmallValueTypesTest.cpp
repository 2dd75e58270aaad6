// Versions, the guarded state machine, points and the process stand-in.
#include "GProcess.h"
#include "GRealPoint.h"
#include "GStateMachine.h"
#include "GUtils.h"
#include "GVersion.h"

#include <gtest/gtest.h>

namespace
{
// Checks four small types on their own, without an application brain. Versions are read from text,
// written back in two ways and compared; a state machine is led along its declared transitions and
// then, in a child process, off them. Points are compared exactly, and the process type is shown
// to find and launch nothing.
GVersion Version(const std::wstring& text)
{
    GVersion version;
    EXPECT_TRUE(version.FromString(text));
    return version;
}

enum EPlayState
{
    kStopped,
    kPlaying,
    kPaused
};
} // namespace

TEST(Version, ReadsFourNumbersOrKeepsTheText)
{
    // With fewer than four numbers the text is kept, and GetString gives it back as it was read,
    // while ToString builds from the numbers and pads the minor one to the width: 2.01.
    GVersion v = Version(L"2.1");
    EXPECT_EQ(L"2.1", v.GetString(2));
    EXPECT_EQ(2u, v.mMajor);
    EXPECT_EQ(1u, v.mMinor);
    EXPECT_EQ(L"2.01", v.ToString(2));

    struct Case
    {
        const wchar_t* text;
        int width;
        const wchar_t* toString;
        const wchar_t* getString;
    } cases[] = {
        {L"2.1.0.7", 1, L"2.1.0.7", L"2.1.0.7"}, {L"2.1.0.0", 1, L"2.1", L"2.1.0.0"},
        {L"2.1.3.0", 1, L"2.1.3", L"2.1.3.0"},   {L"3.5.1.12", 2, L"3.05.01.12", L"3.05.01.12"},
        {L"3.5.0.0", 2, L"3.05", L"3.05.00.00"}, {L"12.345.6.7", 2, L"12.345.06.07", L"12.345.06.07"},
    };
    for (const Case& c : cases)
    {
        GVersion version = Version(c.text);
        EXPECT_EQ(c.toString, version.ToString(c.width));
        EXPECT_EQ(c.getString, version.GetString(c.width));
        EXPECT_TRUE(version.mText.empty());
    }
    GVersion beta = Version(L"3.2 beta");
    EXPECT_EQ(L"3.2 beta", beta.GetString(2));
    EXPECT_EQ(L"3.02", beta.ToString(2));
}

TEST(Version, ComparesNumberByNumber)
{
    EXPECT_TRUE(Version(L"3.10.0.0") > Version(L"3.9.9.9"));
    // Numbers that are not given count as 0, and 10 is more than 9 although it sorts lower as
    // text.
    EXPECT_TRUE(Version(L"3.10") > Version(L"3.9.9.9"));
    EXPECT_FALSE(Version(L"3.9.9.9") > Version(L"3.10"));
    EXPECT_TRUE(Version(L"3.9.0.1") > Version(L"3.9"));
    EXPECT_FALSE(Version(L"3.9") > Version(L"3.9.0.0"));
    EXPECT_TRUE(Version(L"3.9") == Version(L"3.9.0.0")) << "the kept text does not count";
    EXPECT_FALSE(Version(L"3.9.0.1") == Version(L"3.9.0.0"));
    GVersion copy = Version(L"4.0 rc");
    EXPECT_EQ(L"4.0 rc", copy.GetString(1));
}

TEST(StateMachine, ChangesOnlyAlongDeclaredTransitions)
{
    GStateMachine<EPlayState> machine;
    EXPECT_TRUE(machine.AddState(kStopped, L"Stopped"));
    EXPECT_TRUE(machine.AddState(kPlaying, L"Playing"));
    EXPECT_TRUE(machine.AddState(kPaused, L"Paused"));
    EXPECT_TRUE(machine.AddTransition(kStopped, kPlaying));
    EXPECT_TRUE(machine.AddTransition(kPlaying, kPaused));
    EXPECT_TRUE(machine.AddTransition(kPaused, kPlaying));
    EXPECT_TRUE(machine.AddTransition(kPlaying, kStopped));
    // The starting state is set directly, as ChangeState would need a declared transition to reach
    // it.
    machine.mCurrentState = kStopped;

    EXPECT_TRUE(machine.IsTransitionAllowed(kPlaying));
    EXPECT_FALSE(machine.IsTransitionAllowed(kPaused));
    EXPECT_FALSE(machine.IsTransitionAllowed(kStopped)) << "staying is a change too";
    EXPECT_TRUE(machine.ChangeState(kPlaying));
    EXPECT_EQ(kPlaying, machine.mCurrentState);
    EXPECT_TRUE(machine.ChangeState(kPaused));
    EXPECT_TRUE(machine.ChangeState(kPlaying));
    EXPECT_TRUE(machine.ChangeState(kStopped));
    EXPECT_EQ(3u, machine.GetStates().size());
}

TEST(StateMachineDeathTest, AnUndeclaredChangeIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GStateMachine<EPlayState> machine;
    machine.AddTransition(kStopped, kPlaying);
    machine.mCurrentState = kStopped;
    // The change runs in a child process, so the machine in this process keeps its state. The
    // pattern leaves the spelling of the template argument open.
    EXPECT_EXIT(machine.ChangeState(kPaused), ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode),
                "internal error in GStateMachine<.*>::ChangeState ");
    EXPECT_EQ(kStopped, machine.mCurrentState);
}

TEST(RealPoint, ComparesBothCoordinatesExactly)
{
    EXPECT_TRUE(GRealPoint(1.5, -2.0) == GRealPoint(1.5, -2.0));
    // A difference of 0.0000001 is enough, so no tolerance is applied.
    EXPECT_TRUE(GRealPoint(1.5, -2.0) != GRealPoint(1.5, -2.0000001));
    EXPECT_TRUE(GRealPoint(0.0, 1.0) != GRealPoint(1.0, 1.0));
}

TEST(Process, OtherProgramsAreNeverFoundHere)
{
    EXPECT_EQ(nullptr, GProcess::FindOrLaunch(GProcess::kSolvantaUpdaterWithIdentifier, true, L"/update"));
    EXPECT_EQ(nullptr, GProcess::FindOrLaunch(GProcess::kSiblingEdition, false, L""));
    GProcess process(GProcess::kThisApplication);
    // Even the running application is reported as not running, yet its signature is filled in.
    EXPECT_FALSE(process.OSIsRunning());
    EXPECT_FALSE(process.OSLaunchWithFlags(L""));
    EXPECT_EQ(L"Dunmar Rozo", process.GetSignature().mApplicationName);
}
