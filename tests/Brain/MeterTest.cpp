// Meters on a page: binding a column from messages, creation and drops,
// examine mode, the audio read-out and its command, and the digital meter's
// alarm, colours, redraws, unit changes, reading and drawing.
#include "PageFixture.h"

#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GParser.h"
#include "GTreeNode.h"
#include "GUIDigitalMeter.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SLiveReadoutValue.h"
#include "SSelectNamesDlgData.h"
#include "SUnitChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Ids = std::vector<int>;
// Message takes its data as a plain void*, so tests pass this constant's address through a
// const_cast. That holds only as long as the meter reads the value and never writes through the
// pointer.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A digital meter whose tones and warning sounds are heard by the test.
class HeardMeter : public GUIDigitalMeter
{
public:
    using GUIDigitalMeter::GUIDigitalMeter;
    // Records the call instead of sounding it, as (frequency, milliseconds). Tests compare whole
    // pairs, so the order of the two matters.
    void PlayTone(int frequency, int milliseconds) override { mTones.push_back({frequency, milliseconds}); }
    void PlayWarningSound() override { ++mWarnings; }

    // Grows over the meter's whole life and is not reset between messages, so tests look at the
    // last entry or compare sizes before and after a step.
    std::vector<std::pair<int, int>> mTones;
    int mWarnings = 0;
};

// Drives meters through Message(number, data). The data must be of the type that number expects: a
// column for 92 and 94, a row range for 95, a live value for 104, a list of IDs for 85 and a
// double for 249. The void* hides a mismatch from the compiler.
class Meters : public PageFixture
{
protected:
    // Returns the meter already inserted in the page, and no test deletes it. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    HeardMeter* AddMeter()
    {
        auto* meter = new HeardMeter(mPage);
        EXPECT_TRUE(mPage->InsertObject(meter, 0, false));
        return meter;
    }
    // A data set with a time column and the named columns, latest values set.
    GDataSet* Run(const std::vector<std::wstring>& names)
    {
        // The running number gives each data set of a test its own name: Run 1, Run 2 and so on.
        GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run " + std::to_wstring(++mRuns));
        GColumn* time = set->CreateColumn(L"Time");
        time->SetMatchTag(L"Time");
        for (const std::wstring& name : names)
        {
            GColumn* column = set->CreateColumn(name);
            // One appended value makes row 0 exist, the row the tests' SColumnRowRange names. The
            // latest value is set separately, and a meter bound to the column then shows 5.
            column->AppendValue(5.0);
            column->SetLatestValue(5.0);
        }
        return set;
    }
    // Index 0 is the time column, so the names given to Run start at index 1. An index past the
    // end throws instead of returning a wrong column.
    GColumn* Column(GDataSet* set, std::size_t index)
    {
        return set->GetColumn(set->GetColumnIDs(true).at(index));
    }
    int mRuns = 0;
};

TEST_F(Meters, AMeterWithoutAColumnIgnoresColumnMessagesAndNewDataGivesItASensorColumn)
{
    GDataSet* set = Run({L"Plain", L"Force"});
    GColumn* time = Column(set, 0);
    GColumn* plain = Column(set, 1);
    GColumn* force = Column(set, 2);
    // The time column is flagged as a sensor column as well, so when the meter passes it over, the
    // reason cannot be a missing flag.
    time->SetSensorInputColumn(true);
    force->SetSensorInputColumn(true);
    HeardMeter* meter = AddMeter();
    // With audio on, any value that got through to the unbound meter could also leave a tone,
    // which makes the empty tone list below a meaningful check.
    meter->SetAudio(true);

    SColumnRowRange rows{force->GetID(), 0, 0, false};
    SLiveReadoutValue live;
    live.value = 3.0;
    live.columnID = force->GetID();
    // Both columns and rows are real and carry values. Only the missing binding keeps the shown
    // value at NaN.
    meter->Message(92, force);
    meter->Message(94, force);
    meter->Message(95, &rows);
    meter->Message(104, &live);
    EXPECT_TRUE(std::isnan(meter->GetShownValue()));
    EXPECT_TRUE(meter->mTones.empty());

    // The time column and the plain column are passed over.
    Ids added{set->GetID()};
    // The list may hold a data set's ID, as here, or a column's ID, as in the second round below.
    meter->Message(85, &added);
    EXPECT_EQ(force->GetID(), meter->GetColumnID());
    // Binding works both ways: the meter stores the column's ID, and the column lists the meter
    // among the objects it broadcasts to.
    EXPECT_TRUE(force->IsBroadcastTarget(meter->GetID()));
    // A bound meter keeps its column.
    plain->SetSensorInputColumn(true);
    // The plain column now has the sensor flag and would qualify, so only the existing binding can
    // keep the meter on Force.
    Ids again{plain->GetID()};
    meter->Message(85, &again);
    EXPECT_EQ(force->GetID(), meter->GetColumnID());
}

// With the columns Time, A, B the walk runs from the end: the first meter gets B, the second finds
// B taken and gets A. The third does not fall back to Time at index 0 but gets B again.
TEST_F(Meters, TheDefaultColumnIsTheLastOneNotShownByAMeterOfTheKindAndNeverTheFirstByTheWalk)
{
    GDataSet* set = Run({L"A", L"B"});
    const Ids columns = set->GetColumnIDs(true);
    HeardMeter* first = AddMeter();
    first->Message(258, nullptr);
    EXPECT_EQ(columns[2], first->GetColumnID());
    HeardMeter* second = AddMeter();
    second->Message(258, nullptr);
    EXPECT_EQ(columns[1], second->GetColumnID());
    // Every column past the first is shown: the last one again.
    HeardMeter* third = AddMeter();
    third->Message(258, nullptr);
    EXPECT_EQ(columns[2], third->GetColumnID());

    // A data set of one column gets it as the default candidate.
    mBrain.GetDataWorld()->DeleteAllDataSets();
    // Created directly, since Run would add a time column and the set would then have two.
    GDataSet* single = mBrain.GetDataWorld()->CreateDataSet(L"Single");
    GColumn* only = single->CreateColumn(L"Only");
    HeardMeter* fourth = AddMeter();
    fourth->Message(258, nullptr);
    EXPECT_EQ(only->GetID(), fourth->GetColumnID());
}

TEST_F(Meters, InExamineModeLiveValuesLeaveTheMeterWhileDirectValuesStillReachIt)
{
    GDataSet* set = Run({L"Force"});
    GColumn* force = Column(set, 1);
    HeardMeter* meter = AddMeter();
    meter->SetColumn(force->GetID());
    auto* graph = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    // The graph has to plot the meter's column, because examine mode reaches the meter through the
    // column they share.
    graph->SetBaseColumnID(Column(set, 0)->GetID(), false);
    graph->AddTrace(force->GetID(), 0);
    graph->SetExamineShown(true);
    // Both conditions are asserted, as the checks below would prove nothing if the column were not
    // examined or the meter did not start at 5.
    ASSERT_TRUE(meter->IsColumnExamined());
    ASSERT_EQ(5.0, meter->GetShownValue());

    // The column now holds 7 and the live value is 8 while the meter shows 5, so a message that
    // slipped through would show which source it took.
    force->SetLatestValue(7.0);
    SColumnRowRange rows{force->GetID(), 0, 0, false};
    SLiveReadoutValue live;
    live.value = 8.0;
    live.columnID = force->GetID();
    for (auto [message, data] : std::vector<std::pair<int, void*>>{{104, &live}, {95, &rows}, {560, nullptr}})
    {
        meter->Message(message, data);
        EXPECT_EQ(5.0, meter->GetShownValue()) << message;
    }
    meter->Message(289, nullptr);
    EXPECT_EQ(L"5", meter->GetShownText()) << "no clearing while examined";

    // This message makes the meter read the column's latest value, the 7 that was held back above.
    // Message 94 does the same with 6, while 249 brings its own value.
    meter->Message(92, force);
    EXPECT_EQ(7.0, meter->GetShownValue());
    force->SetLatestValue(6.0);
    meter->Message(94, force);
    EXPECT_EQ(6.0, meter->GetShownValue());
    double value = 9.0;
    meter->Message(249, &value);
    EXPECT_EQ(9.0, meter->GetShownValue());

    // Examine off: the live value arrives.
    graph->SetExamineShown(false);
    // The same live value that was ignored before now replaces the 9.
    meter->Message(104, &live);
    EXPECT_EQ(8.0, meter->GetShownValue());
}

// Unlike the default choice by message 258, a drop takes index 0, here the time column. The new
// column and the cleared links together make one undo step.
TEST_F(Meters, ADroppedDataSetBindsItsFirstColumnAndClearsTheYLinks)
{
    GDataSet* set = Run({L"A"});
    HeardMeter* meter = AddMeter();
    HeardMeter* other = AddMeter();
    // Gives the meter a link to lose. Without it the empty list after the drop would prove
    // nothing.
    meter->AddYLinkID(other->GetID());
    ASSERT_FALSE(meter->GetYLinkIDs().empty());
    EXPECT_TRUE(meter->AcceptsDragKind(2, nullptr));
    EXPECT_FALSE(meter->AcceptsDragKind(0, nullptr));

    Ids dropped{set->GetID()};
    EXPECT_TRUE(meter->AcceptDragData(2, &dropped, GRealPoint()));
    EXPECT_EQ(Column(set, 0)->GetID(), meter->GetColumnID());
    EXPECT_TRUE(meter->GetYLinkIDs().empty());
    EXPECT_EQ(1, UndoSteps());
}

// Two values that are not finite count as equal whatever they are, so NaN against infinity and
// even infinity against minus infinity give false. A finite value differs from any that is not,
// and two finite ones are compared as numbers.
TEST_F(Meters, ValueDiffersComparesFinitenessFirst)
{
    HeardMeter* meter = AddMeter();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double shown, value;
        bool differs;
    } cases[] = {{kNaN, kNaN, false}, {kNaN, inf, false}, {kNaN, 1.0, true}, {1.0, kNaN, true},
                 {1.0, 1.0, false},   {1.0, 2.0, true},   {inf, -inf, false}};
    for (const Case& c : cases)
    {
        // A copy, because the case is const and Message needs a pointer to a mutable double.
        double shown = c.shown;
        meter->Message(249, &shown);
        EXPECT_EQ(c.differs, meter->ValueDiffers(c.value)) << c.shown << " " << c.value;
    }
}

TEST_F(Meters, AudioPlaysATonePerValueAndWaitsInSilenceWithoutARange)
{
    GDataSet* set = Run({L"Force"});
    GColumn* force = Column(set, 1);
    HeardMeter* meter = AddMeter();
    meter->SetColumn(force->GetID());
    meter->SetAudio(true);
    // Asked from the meter rather than written as a number, so the test follows the setting.
    const int length = GUIMeter::GetToneLength();

    // No graph, no sensor: the range is (0, 0).
    double value = 3.0;
    // An empty range gives no pitch, yet a call is still made: frequency -1 for the full tone
    // length stands for the silent wait.
    meter->Message(249, &value);
    ASSERT_EQ(1u, meter->mTones.size());
    EXPECT_EQ(std::make_pair(-1, length), meter->mTones.back());

    auto* graph = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    graph->SetBaseColumnID(Column(set, 0)->GetID(), false);
    graph->AddTrace(force->GetID(), 0);
    // The axis of a graph plotting the same column supplies the range, so 3 lies inside 0 to 10
    // and 20 does not.
    graph->SetValueAxisMin(0.0);
    graph->SetValueAxisMax(10.0);
    meter->Message(249, &value);
    EXPECT_EQ(GUtils::GetAudioGraphFrequency(3.0, 0.0, 10.0), meter->mTones.back().first);
    // Rules out that both sides of the comparison above agree on the silent -1.
    EXPECT_GT(meter->mTones.back().first, 0);
    value = 20.0;
    meter->Message(249, &value);
    EXPECT_EQ(std::make_pair(-1, length), meter->mTones.back()) << "outside the range";

    // A NaN value or audio off: nothing at all.
    const std::size_t heard = meter->mTones.size();
    // A NaN does not even cause the silent wait that a value outside the range does, so the count
    // must stay as it was.
    meter->Message(249, const_cast<double*>(&kNaN));
    meter->SetAudio(false);
    meter->Message(249, &value);
    EXPECT_EQ(heard, meter->mTones.size());
}

TEST_F(Meters, TheToneLengthSettingIsKeptToASaneBand)
{
    // Each tone holds the main thread for its length.
    struct Case
    {
        // A double, so that NaN, infinity and 1e12 can be judged before any conversion to int,
        // which would be undefined for them.
        double setting;
        // Values from 0 to 1000 are kept, both ends included. Others are not clamped to the nearer
        // end but become 50: 1001 gives 50, not 1000.
        int length;
    } cases[] = {{50, 50}, {0, 0},     {1000, 1000}, {1001, 50},
                 {-5, 50}, {kNaN, 50}, {1e12, 50},   {std::numeric_limits<double>::infinity(), 50}};
    for (const Case& c : cases)
        EXPECT_EQ(c.length, GUIMeter::SanitizeToneLength(c.setting)) << c.setting;
    EXPECT_EQ(50, GUIMeter::GetToneLength()) << "the shipped setting";
}

TEST_F(Meters, TheAudioCommandTogglesOneMeterAndOffersAChooserForSeveral)
{
    GDataSet* set = Run({L"A", L"B"});
    HeardMeter* first = AddMeter();
    // Stands in for the dialog while it is in scope. Its checks run only when the dialog is
    // called, which the first command must not do.
    ScopedDialogDouble chooser(&GDialogs::DoSelectNamesDlg,
                               [&](SSelectNamesDlgData* data)
                               {
                                   EXPECT_EQ(2u, data->names.size());
                                   EXPECT_EQ(std::vector<int>{0}, data->preselected);
                                   EXPECT_TRUE(data->allowSeveral);
                                   // The answer replaces the list of names by the chosen ones.
                                   // Meters left out of it are switched off, so this is a new
                                   // selection and not a toggle.
                                   data->names = {data->names.at(1)};
                                   return true;
                               });
    GUIMeter::OnAudioMeters();
    EXPECT_TRUE(first->GetAudio());
    EXPECT_EQ(0, chooser.Calls());

    // Page order: the newest meter comes first.
    HeardMeter* second = AddMeter();
    second->SetColumn(Column(set, 1)->GetID());
    first->SetColumn(Column(set, 2)->GetID());
    const Ids order = GUIMeter::GetMetersForAudio();
    ASSERT_EQ(2u, order.size());
    GUIMeter::OnAudioMeters();
    EXPECT_EQ(1, chooser.Calls());
    // The chooser listed the meter with audio on as preselected and the
    // second name alone was chosen.
    auto* listedFirst = dynamic_cast<GUIMeter*>(GStdObject::GetObjectPtrFromID(order[0]));
    auto* listedSecond = dynamic_cast<GUIMeter*>(GStdObject::GetObjectPtrFromID(order[1]));
    EXPECT_FALSE(listedFirst->GetAudio());
    EXPECT_TRUE(listedSecond->GetAudio());

    // Cancel changes nothing.
    ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
    GUIMeter::OnAudioMeters();
    EXPECT_TRUE(listedSecond->GetAudio());
}

// The warning goes with the change into the alarm state, not with each value beyond the limit. At
// limit 10, 9 is quiet, 11 sounds, 12 stays in alarm silently, 9 ends it and 11 sounds again,
// hence 0, 1, 1, 1, 2.
TEST_F(Meters, TheAlarmSoundsOnlyAsItBeginsAndANaNClearsIt)
{
    GDataSet* set = Run({L"Force"});
    HeardMeter* meter = AddMeter();
    meter->SetColumn(Column(set, 1)->GetID());
    SGUIDigitalMeterDlgOptions options;
    // Each option is set together with its Given flag. alarmAbove is left out at first, and the
    // alarm then works on values above the limit.
    options.alarmEnabledGiven = options.alarmValueGiven = options.alertSoundGiven = true;
    options.alarmEnabled = options.alertSound = true;
    options.alarmValue = 10.0;
    meter->SetOptions(options);

    std::vector<int> warnings;
    for (double value : {9.0, 11.0, 12.0, 9.0, 11.0})
    {
        meter->Message(249, &value);
        warnings.push_back(meter->mWarnings);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 2}), warnings);
    EXPECT_TRUE(meter->IsAlarmActive());
    // The last value was 11, so the alarm is still active here and only the NaN can end it.
    meter->Message(249, const_cast<double*>(&kNaN));
    EXPECT_FALSE(meter->IsAlarmActive());

    // Below the limit when the alarm is set for values under it.
    options.alarmAbove = false;
    options.alarmAboveGiven = true;
    meter->SetOptions(options);
    double low = 3.0;
    meter->Message(249, &low);
    EXPECT_TRUE(meter->IsAlarmActive());
}

TEST_F(Meters, TextAndFillColoursFollowTheAlarmAndTheBackground)
{
    GDataSet* set = Run({L"Force"});
    GColumn* force = Column(set, 1);
    const GXColor white = GXColor::GetStandardColor(41);
    const GXColor black = GXColor::GetStandardColor(46);
    const GXColor red = GXColor::GetStandardColor(2);
    const GXColor cobalt = GXColor::GetStandardColor(27);
    const GXColor green = GXColor::GetStandardColor(5);
    const GXColor nearRed(0xD000, 0x1000, 0x2000, 0xFFFF, -1);
    // Text that is not black takes the column's colour, so green is the expected text colour in
    // the first case and the clashing background in the fifth.
    force->SetColor(green);
    struct Case
    {
        const char* what;
        // When false, the text takes the column's colour.
        bool blackText;
        GXColor background;
        bool alarm;
        // The text turns white where it would vanish into a background of its own colour, and
        // coloured text also turns white in alarm.
        GXColor text;
        // The plain background without an alarm, red with one. If the background is already red or
        // close to it, cobalt is used so the alarm can still be seen.
        GXColor fill;
    } cases[] = {
        {"coloured text on white", false, white, false, green, white},
        {"coloured text in alarm turns white", false, white, true, white, red},
        {"black text stays black in alarm", true, white, true, black, red},
        {"black text on black turns white", true, black, false, white, black},
        {"coloured text on its own colour turns white", false, green, false, white, green},
        {"a red background turns cobalt", true, red, true, black, cobalt},
        {"a nearly red background turns cobalt", true, nearRed, true, black, cobalt},
    };
    HeardMeter* meter = AddMeter();
    meter->SetColumn(force->GetID());
    for (const Case& c : cases)
    {
        SGUIDigitalMeterDlgOptions options;
        options.blackTextGiven = options.backgroundGiven = options.alarmEnabledGiven =
            options.alarmValueGiven = true;
        options.blackText = c.blackText;
        options.backgroundColor = c.background;
        options.alarmEnabled = true;
        // The values sent are 51 or 52, so a limit of 0 is exceeded and one of 100 is not. The
        // alarm stays enabled in both cases.
        options.alarmValue = c.alarm ? 0.0 : 100.0;
        meter->SetOptions(options);
        double value = 50.0 + (c.alarm ? 1.0 : 2.0);
        meter->Message(249, &value);
        ASSERT_EQ(c.alarm, meter->IsAlarmActive()) << c.what;
        EXPECT_EQ(c.text, meter->GetTextColor()) << c.what;
        EXPECT_EQ(c.fill, meter->GetFillColor()) << c.what;
        // Lies below both limits, so the alarm ends and the next case starts without one.
        value = -1000;
        meter->Message(249, &value);
    }
}

TEST_F(Meters, ATransparentMeterIsFilledOnlyInAlarmAndWithoutAColumnDrawsNoText)
{
    GDataSet* set = Run({L"Force"});
    HeardMeter* meter = AddMeter();
    meter->SetXBounds(GRealRect(1.0, 1.0, 3.5, 2.0));
    // Lays out the element areas before drawing, as the texts change with the column and the
    // value. Each call uses a fresh recording and returns a copy of its calls, since the recording
    // ends with the lambda.
    auto draw = [&]
    {
        RecordedDrawing drawing;
        meter->ResizeElementAreas(&drawing.context);
        meter->XDrawSelf(&drawing.context);
        return drawing.device.mCalls;
    };
    auto count = [](const std::vector<std::string>& calls, const std::string& start)
    {
        int n = 0;
        // rfind with position 0 can match only at the start of the string, so this counts the
        // calls beginning with the given text.
        for (const std::string& call : calls)
            n += call.rfind(start, 0) == 0;
        return n;
    };
    std::vector<std::string> calls = draw();
    EXPECT_EQ(1, count(calls, "rectangle"));
    EXPECT_EQ(0, count(calls, "draw text")) << "no column, no text";

    meter->SetColumn(Column(set, 1)->GetID());
    EXPECT_GE(count(draw(), "draw text"), 1) << "name and value, on one line or two";

    SGUIDigitalMeterDlgOptions options;
    options.backgroundGiven = options.alarmEnabledGiven = options.alarmValueGiven = true;
    options.backgroundColor = GXColor::GetStandardColor(41);
    // Has no flag of its own here: it is taken over along with the background. The meter still
    // shows 5, under the limit of 10, so nothing is filled until 11 arrives.
    options.backgroundTransparent = true;
    options.alarmEnabled = true;
    options.alarmValue = 10.0;
    meter->SetOptions(options);
    EXPECT_EQ(0, count(draw(), "rectangle"));
    double value = 11.0;
    meter->Message(249, &value);
    EXPECT_EQ(1, count(draw(), "rectangle"));
}

TEST_F(Meters, AValueShownAlreadyCausesNoRedraw)
{
    GDataSet* set = Run({L"Force"});
    HeardMeter* meter = AddMeter();
    meter->SetColumn(Column(set, 1)->GetID());
    // Not equal to 5 as a number, but shown as the same text. A redraw would change nothing on the
    // page.
    double value = 5.0000000001;
    // Clears the mark left by creating and binding the meter, so that a stale drawing can only
    // come from the messages below.
    meter->SetContentDirty(false);
    meter->Message(249, &value);
    EXPECT_EQ(L"5", meter->GetShownText());
    EXPECT_FALSE(meter->IsDrawingStale());
    value = 6.0;
    meter->Message(249, &value);
    EXPECT_TRUE(meter->IsDrawingStale());
}

// Two messages work together: 329 announces a change, and the next 328 for the meter's own column
// converts the limit, here 100 * 1.8 + 32 = 212.
TEST_F(Meters, AUnitChangeAnnouncedForTheColumnConvertsTheAlarmLimit)
{
    GDataSet* set = Run({L"Temperature"});
    HeardMeter* meter = AddMeter();
    meter->SetColumn(Column(set, 1)->GetID());
    SGUIDigitalMeterDlgOptions options;
    options.alarmValueGiven = true;
    options.alarmValue = 100.0;
    meter->SetOptions(options);
    SUnitChange change;
    change.columnID = meter->GetColumnID();
    change.conversion.expression = GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"x*1.8+32", L"x"));

    // Unannounced, or for another column: nothing.
    meter->Message(328, &change);
    EXPECT_EQ(100.0, meter->GetAlarmValue());
    meter->Message(329, nullptr);
    SUnitChange other = change;
    other.columnID = Column(set, 0)->GetID();
    // A change for another column neither converts the limit nor uses up the announcement, since
    // the matching change right after it still works.
    meter->Message(328, &other);
    EXPECT_EQ(100.0, meter->GetAlarmValue());
    meter->Message(328, &change);
    EXPECT_DOUBLE_EQ(212.0, meter->GetAlarmValue());
    // The announcement is used up.
    meter->Message(328, &change);
    EXPECT_DOUBLE_EQ(212.0, meter->GetAlarmValue());
}

TEST_F(Meters, TheMeterReadsBackItsSettingsUnderACommaUserAndKeepsALimitThatIsNoNumber)
{
    HeardMeter* meter = AddMeter();
    meter->SetAudio(true);
    SGUIDigitalMeterDlgOptions options = meter->GetOptions();
    // The meter has no column, so the options read from it must not set one when they are handed
    // back.
    options.columnGiven = false;
    options.alarmEnabled = options.alertSound = options.useShortName = options.blackText = true;
    options.alarmAbove = false;
    options.alarmValue = 2.5;
    meter->SetOptions(options);
    std::wostringstream stream;
    // Numbers in the file keep their decimal point whatever the user's locale, which is why 2.5
    // can be searched for below.
    stream.imbue(GFileNumberFacet::GetFileLocale());
    // The nesting depth is static and shared by all writing, so it is reset rather than taken over
    // from an earlier test.
    GFileIO::sNestingDepth = 0;
    meter->WriteToXDUDStream(stream);
    std::wstring text = stream.str();
    EXPECT_NE(std::wstring::npos, text.find(L"2.5"));

    auto read = [&](const std::wstring& section)
    {
        auto* copy = new HeardMeter(mPage);
        EXPECT_TRUE(mPage->InsertObject(copy, 0, false));
        std::wistringstream in(section);
        GFileIO reader(in, 0, L"test");
        // The section's tag has to be taken from the reader first, because ReadFromFile continues
        // behind it.
        EXPECT_EQ(GFileIO::kTagPageMeter, reader.GetNextTag());
        copy->ReadFromFile(reader);
        return copy;
    };
    HeardMeter* copy = read(text);
    const SGUIDigitalMeterDlgOptions back = copy->GetOptions();
    EXPECT_TRUE(back.alarmEnabled && back.alertSound && back.useShortName && back.blackText);
    // A new meter sounds its alarm above the limit, so false can only have come from the text.
    EXPECT_FALSE(back.alarmAbove);
    EXPECT_EQ(2.5, back.alarmValue);
    EXPECT_TRUE(copy->GetAudio());

    const std::size_t at = text.find(L"2.5");
    // Only the limit is spoiled, in a section that is otherwise whole. The new meter then keeps
    // its initial limit of 0.
    text.replace(at, 3, L"abc");
    EXPECT_EQ(0.0, read(text)->GetAlarmValue()) << "the limit stays as it was";
}
} // namespace
