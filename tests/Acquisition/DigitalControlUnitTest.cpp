// The digital control unit: its rule switching an interface's digital
// channel as a watched column's latest value crosses the threshold, its
// messages, its document block, and the "Digital Out" dialog that edits the
// rule, run by its factory.
#include "SensorChannelFixture.h"

#include "DialogControls.h"
#include "ModalDialogs.h"

#include "CWinDigitalOutDlg.h"
#include "GColumn.h"
#include "GDUDDCUSource.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GDigitalOutDlg.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GParser.h"
#include "GTreeNode.h"
#include "OverriddenStringTables.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SDCUSettings.h"
#include "SLiveReadoutValue.h"
#include "SMathConstant.h"
#include "SUnitChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace DialogControls;

namespace
{
// Feeds column values and numbered messages straight to a control unit and compares the command
// strings an interface source records in place of driving hardware. One fixture sets up the
// interface, three columns and a rule (above 25, channel 5, line entry 4), and the dialog tests
// derive from it, so they start from the same rule. The unit remembers its last state and sends
// only on a change or after being re-armed, so the steps inside a test depend on their order. The
// recorded commands are cleared between steps to keep each expectation to its own step.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An interface whose digital-output commands are recorded: "set c v" and
// "off c".
class DigitalSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    // Channel first, then the line pattern: "set 5 3" is pattern 3 on channel 5. The expectations
    // compare these strings literally, so the format must not change on its own.
    void DUDSetDigitalOutput(int channel, int value) override
    {
        mSent.push_back("set " + std::to_string(channel) + " " + std::to_string(value));
    }
    // Kept distinct from "set c 0", so a test can tell a stop from a rule that merely evaluated to
    // off.
    void DUDDigitalOutputOff(int channel) override { mSent.push_back("off " + std::to_string(channel)); }
    std::vector<std::string> mSent;
};

class DigitalControlUnit : public SensorChannelFixture
{
protected:
    DigitalControlUnit()
    {
        mSource = new DigitalSource(41, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(mSource);
        GDataSet* latest = C().FindOrCreateLatestDataSet();
        // The order of the columns matters to the dialog tests: they pick Pressure as list entry 2
        // and expect Temperature, the second, when the rule's column is gone.
        mTime = latest->AddNewColumn(L"Time", L"t", L"s", false, true);
        mWatched = latest->AddNewColumn(L"Temperature", L"T", L"\u00B0C", false, true);
        mOther = latest->AddNewColumn(L"Pressure", L"P", L"kPa", false, true);
        mUnit = new GDUDDCUSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(mUnit);
        // Binds the unit to this interface by ID. An ID of 0 would let it drive the first
        // interface instead, and an unknown one would silence it.
        mUnit->SetDUDSourceID(mSource->GetID());
        // The comparison is not set here, so the tests rely on the default of the settings being
        // "above".
        SDCUSettings rule;
        rule.enabled = true;
        rule.channelIndex = 5;
        rule.columnID = mWatched->GetID();
        rule.value = 25.0;
        rule.lineIndex = 4; // "Lines 1 and 2": pattern 3
        // Giving settings also re-arms the unit: the next evaluation sends its result even if that
        // result is off.
        mUnit->SetSettings(rule);
    }

    // The watched (or another) column's latest value becomes v, reported as
    // a change of its data.
    void Value(double v, GColumn* column = nullptr)
    {
        column = column ? column : mWatched;
        // A missing value leaves no latest value.
        if (std::isnan(v))
            column->ClearLatestValue();
        else
            column->AppendValue(v);
        // Only the column is named; the unit takes the value itself from the column, which is why
        // the column is changed first.
        SColumnRowRange range;
        range.columnID = column->GetID();
        // Called directly on the unit instead of being posted, so any command is already in Sent()
        // when this returns.
        mUnit->Message(95, &range);
    }
    // Covers the fixture's own interface only; a test that adds a second one has to look at that
    // one's record itself.
    std::vector<std::string>& Sent() { return mSource->mSent; }

    DigitalSource* mSource = nullptr;
    GDUDDCUSource* mUnit = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mWatched = nullptr;
    // Never watched by the fixture's rule; it serves to show that changes elsewhere are ignored
    // and as the other choice in the dialog.
    GColumn* mOther = nullptr;
};

// One table: the value, the comparison, whether a send is due, what is sent.
TEST_F(DigitalControlUnit, TheRuleSendsThePatternOnlyWhenItsStateChanges)
{
    // The list is the complete record expected for the step, so an empty one means silence, and a
    // command sent twice fails as well.
    struct Step
    {
        const char* what;
        double value;
        std::vector<std::string> sent;
    };
    // The rows build on each other and cannot be reordered: 26 turns the state on and sends 3, 30
    // leaves it on and sends nothing, and the missing value turns it off, which is what makes 27
    // send again.
    const Step above[] = {
        // The first evaluation after the rule was given sends even when off.
        {"below, first", 20.0, {"set 5 0"}},
        {"below again", 21.0, {}},
        {"equal is off", 25.0, {}},
        {"above", 26.0, {"set 5 3"}},
        {"above again", 30.0, {}},
        {"missing is off", kNaN, {"set 5 0"}},
        {"above once more", 27.0, {"set 5 3"}},
    };
    for (const Step& step : above)
    {
        SCOPED_TRACE(step.what);
        Sent().clear();
        Value(step.value);
        EXPECT_EQ(step.sent, Sent());
    }

    // Starting from a copy of the current settings keeps channel, column, threshold and line
    // entry, so only the direction differs.
    SDCUSettings rule = mUnit->GetSettings();
    rule.above = false;
    mUnit->SetSettings(rule);
    // The state was on after 27, and the new settings force a send for 25, which is not less than
    // 25. In the last row 99 would give "set 5 0" if it were taken for the watched value.
    const Step below[] = {
        {"after new settings, equal is off and sent", 25.0, {"set 5 0"}},
        {"less", 24.0, {"set 5 3"}},
        {"another column is ignored", 99.0, {}},
    };
    for (const Step& step : below)
    {
        SCOPED_TRACE(step.what);
        Sent().clear();
        // The row's text selects the column: without the word "another" in it, 99 would go to the
        // watched column and switch the output off.
        Value(step.value, std::string(step.what).find("another") != std::string::npos ? mOther : nullptr);
        EXPECT_EQ(step.sent, Sent());
    }
    // The latest-value broadcast (104) evaluates as well.
    Sent().clear();
    // Appended without message 95, so the evaluation is left to 104. The state is on from 24, and
    // 26 is not below 25, hence the pattern 0.
    mWatched->AppendValue(26.0);
    SLiveReadoutValue live;
    live.columnID = mWatched->GetID();
    mUnit->Message(104, &live);
    EXPECT_EQ((std::vector<std::string>{"set 5 0"}), Sent());
}

TEST_F(DigitalControlUnit, AStopSwitchesOffAndAnOffRuleStaysQuietUntilTheNextStart)
{
    Value(30.0);
    // The stop below can only be seen to reset the state if it was on before.
    ASSERT_TRUE(mUnit->GetLastState());
    Sent().clear();
    // Message 309 is the stop. It uses the separate off command and clears the last state, so the
    // value 10 that follows is no change and sends nothing.
    mUnit->Message(309, nullptr);
    EXPECT_EQ((std::vector<std::string>{"off 5"}), Sent());
    EXPECT_FALSE(mUnit->GetLastState());
    Sent().clear();
    Value(10.0);
    EXPECT_TRUE(Sent().empty());
    // Message 308 is the start and re-arms the unit: the same value 10, silent a moment ago, now
    // sends "set 5 0".
    mUnit->Message(308, nullptr);
    Value(10.0);
    EXPECT_EQ((std::vector<std::string>{"set 5 0"}), Sent());
}

// Outputs are never sent to an interface the user did not set up: with the
// recorded interface gone the unit sends nothing; only a unit that never had
// one drives the first interface.
TEST_F(DigitalControlUnit, AUnitWhoseInterfaceIsGoneSendsNothing)
{
    // A second interface of the same type gives the unit something it could wrongly fall back to.
    auto* other = new DigitalSource(41, Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(other);
    // An ID no source has. Both the value 30, which meets the rule, and the stop would otherwise
    // leave a command in one of the two records.
    mUnit->SetDUDSourceID(987654);
    Value(30.0);
    mUnit->Message(309, nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(other->mSent.empty());

    mUnit->SetDUDSourceID(0);
    // The value 30 already met the rule, so the unit is re-armed to make 31 send whether or not
    // that state was kept.
    mUnit->Message(308, nullptr);
    Value(31.0);
    // Asks the controller which interface comes first instead of assuming it is the one added
    // first.
    const int first = C().GetSourceIDByIndex(0);
    auto* firstSource = first == mSource->GetID() ? mSource : other;
    EXPECT_EQ((std::vector<std::string>{"set 5 3"}), firstSource->mSent);
}

TEST_F(DigitalControlUnit, TheLineEntriesGiveTheirPatterns)
{
    // Entries count from 0 and their patterns are not their indices: entry 4 gives 3 and entry 7
    // gives 15. These two checks come before the string tables are overridden below.
    EXPECT_EQ(1, GDUDDCUSource::GetLinePattern(0));
    EXPECT_EQ(15, GDUDDCUSource::GetLinePattern(7));
    OverriddenStringTables tables("ZUZI_DCU_1 \"17\"\nZUZI_DCU_2 \"Both#x\"\n");
    // Without the special character the entry is converted whole; a text
    // that is no integer gives 0.
    EXPECT_EQ(17, GDUDDCUSource::GetLinePattern(0));
    // The table keys count from 1, so ZUZI_DCU_2 is entry 1.
    EXPECT_EQ(0, GDUDDCUSource::GetLinePattern(1));
}

TEST_F(DigitalControlUnit, ConstantsAndUnitsFollowTheDocument)
{
    Document().AddMathConstant(L"limit", 12.5, 1.0, L"\u00B0C");
    SDCUSettings rule = mUnit->GetSettings();
    rule.useConstant = true;
    rule.constantName = L"limit";
    mUnit->SetSettings(rule);

    // Message 230 carries two names, the old and the new. The rule follows only if it uses the old
    // one, as the second pair shows.
    std::wstring names[2] = {L"limit", L"threshold"};
    mUnit->Message(230, names);
    EXPECT_EQ(L"threshold", mUnit->GetSettings().constantName);
    std::wstring others[2] = {L"nothing", L"else"};
    mUnit->Message(230, others);
    EXPECT_EQ(L"threshold", mUnit->GetSettings().constantName);

    // The renamed constant is not in the document: the option goes, the
    // threshold stays.
    mUnit->Message(613, nullptr);
    // Only the unit was told of the new name; the document still holds "limit", so 613 finds no
    // "threshold" and gives up the constant.
    EXPECT_FALSE(mUnit->GetSettings().useConstant);
    EXPECT_TRUE(mUnit->GetSettings().constantName.empty());
    EXPECT_EQ(25.0, mUnit->GetSettings().value);
    rule = mUnit->GetSettings();
    // The option is still off from the step before, so the name alone is enough for 613 to bring
    // in the constant's value.
    rule.constantName = L"limit";
    mUnit->SetSettings(rule);
    mUnit->Message(613, nullptr);
    EXPECT_EQ(12.5, mUnit->GetSettings().value);

    // Units: only after 329, only for the watched column.
    SUnitChange change;
    change.columnID = mWatched->GetID();
    change.conversion.expression = GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"x*1.8+32", L"x"));
    // An expression that failed to parse would leave nothing to convert with, and the checks below
    // would mean little.
    ASSERT_NE(nullptr, change.conversion.expression);
    // Comes before 329, so the threshold stays as it is.
    mUnit->Message(328, &change);
    EXPECT_EQ(12.5, mUnit->GetSettings().value);
    mUnit->Message(329, nullptr);
    SUnitChange elsewhere = change;
    elsewhere.columnID = mOther->GetID();
    mUnit->Message(328, &elsewhere);
    EXPECT_EQ(12.5, mUnit->GetSettings().value);
    // The change for the other column did not use up the permission given by 329. The threshold
    // becomes 12.5 * 1.8 + 32 = 54.5.
    mUnit->Message(328, &change);
    EXPECT_DOUBLE_EQ(54.5, mUnit->GetSettings().value);
}

// The unit's block of a document: every field back, the old channel tag, a
// later tag replacing an earlier one.
TEST_F(DigitalControlUnit, ADocumentKeepsTheRule)
{
    SDCUSettings rule = mUnit->GetSettings();
    rule.above = false;
    rule.useConstant = true;
    // Markup characters and quotes in the name check that the text is escaped on writing and
    // restored on reading.
    rule.constantName = L"a <b> & \"c\"";
    // A sum of powers of two, so it survives the trip through text exactly and can be compared
    // with equality.
    rule.value = -0.125;
    rule.lineIndex = 6;
    rule.channelIndex = 6;
    mUnit->SetSettings(rule);
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    // The depth is static and shared by all writers, so it is reset in case an earlier write left
    // it elsewhere.
    GFileIO::sNestingDepth = 0;
    mUnit->WriteToXDUDStream(out);

    // The opening tag has to be consumed before ReadFromFile, which reads the rest of the block.
    // The unit has no parent, so the returned pointer owns it.
    auto read = [](const std::wstring& text)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        EXPECT_EQ(GFileIO::kTagDUDDCUSource, reader.GetNextTag());
        auto* unit = new GDUDDCUSource(nullptr);
        GStdObject::BeginIDRemapping();
        unit->ReadFromFile(reader);
        GStdObject::EndIDRemapping();
        EXPECT_FALSE(reader.HasReadError());
        return std::unique_ptr<GDUDDCUSource>(unit);
    };
    const auto copy = read(out.str());
    EXPECT_EQ(rule, copy->GetSettings());
    // Neither the interface's ID nor the column's, compared as part of the rule, may be altered by
    // the ID remapping around the read.
    EXPECT_EQ(mSource->GetID(), copy->GetDUDSourceID());

    auto tag = [](int t, const std::wstring& content)
    { return GFileIO::FormatStartTag(t) + content + GFileIO::FormatEndTag(t); };
    // The old tag holds another numbering than the index: 11 reads as 5 and 12 as 6.
    for (const auto& [channel, index] : {std::pair{L"11", 5}, std::pair{L"12", 6}})
    {
        const auto old = read(tag(GFileIO::kTagDUDDCUSource, tag(GFileIO::kTagDUDDCUSourceChannel, channel)));
        EXPECT_EQ(index, old->GetSettings().channelIndex) << channel;
    }
    // The tag after the repeated one shows that reading goes on normally past the repetition.
    const auto twice = read(tag(GFileIO::kTagDUDDCUSource, tag(GFileIO::kTagDUDDCUSourceLineIndex, L"2") +
                                                               tag(GFileIO::kTagDUDDCUSourceLineIndex, L"3") +
                                                               tag(GFileIO::kTagDUDDCUSourceUseConstant, L"1")));
    EXPECT_EQ(3, twice->GetSettings().lineIndex);
    EXPECT_TRUE(twice->GetSettings().useConstant);
}

// --- The dialog, run by its factory ---

class DigitalOutDialog : public DigitalControlUnit
{
protected:
    using Logic = GDigitalOutDlg;
    // Runs the factory; the action runs on the shown dialog, which is then
    // cancelled unless the action closed it.
    bool Run(SDCUSettings* rule, const std::function<void(QWidget*)>& action)
    {
        // Without this flag a factory that returned without showing a dialog would pass unnoticed.
        // It also stays false if the dialog is of the wrong class, since the assertion leaves the
        // lambda early.
        bool ran = false;
        // Has to be set up before the factory is called, because that call does not return until
        // the dialog has closed.
        WhenModalShows(
            [&](QWidget* modal)
            {
                ASSERT_NE(dynamic_cast<CWinDigitalOutDlg*>(modal), nullptr);
                ran = true;
                QApplication::processEvents();
                action(modal);
                // A dialog left open by the action would keep the factory from returning.
                if (modal->isVisible())
                    static_cast<QDialog*>(modal)->reject();
            });
        const bool ok = GDialogs::DoDigitalOutDlg(rule);
        EXPECT_TRUE(ran);
        return ok;
    }
    // Writes a picture only if the environment variable names a folder; otherwise it does nothing,
    // so ordinary runs leave no files.
    static void Save(QWidget* dialog, const char* name)
    {
        if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        {
            EXPECT_TRUE(dialog->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name)));
        }
    }

    // As a member of the derived class it is created after the base fixture's brain and sources
    // and destroyed before them.
    ScopedUserInterface mUserInterface{true};
};

TEST_F(DigitalOutDialog, OpensOnTheRuleAndStoresWhatTheUserChose)
{
    // Emptied first so that the list positions are known: "first" is 0 and "second" is 1.
    Document().SetMathConstants({});
    Document().AddMathConstant(L"first", 1.5, 0.1, L"");
    Document().AddMathConstant(L"second", 40.0, 1.0, L"");
    SDCUSettings rule = mUnit->GetSettings();
    const bool ok = Run(&rule,
                        [&](QWidget* dialog)
                        {
                            EXPECT_TRUE(IsChecked(dialog, Logic::kEnabledID));
                            EXPECT_EQ(L"Temperature", TextOf(dialog, Logic::kColumnComboID));
                            EXPECT_EQ(L"\u00B0C", TextOf(dialog, Logic::kUnitsID));
                            EXPECT_TRUE(IsChecked(dialog, Logic::kGreaterID));
                            EXPECT_TRUE(IsChecked(dialog, Logic::kTypedValueID));
                            EXPECT_EQ(L"25", TextOf(dialog, Logic::kValueEditID));
                            EXPECT_EQ(L"Lines 1 and 2", TextOf(dialog, Logic::kLinesID));
                            EXPECT_TRUE(IsEnabled(dialog, Logic::kValueEditID));
                            EXPECT_FALSE(IsEnabled(dialog, Logic::kConstantComboID));
                            Save(dialog, "digital-out.png");
                            Choose(dialog, Logic::kColumnComboID, 2);
                            EXPECT_EQ(L"kPa", TextOf(dialog, Logic::kUnitsID));
                            Click(dialog, Logic::kLessID);
                            EXPECT_FALSE(IsChecked(dialog, Logic::kGreaterID));
                            // The constant: its value shows; OK stores its name
                            // and value whatever the edit shows.
                            Click(dialog, Logic::kConstantID);
                            EXPECT_FALSE(IsEnabled(dialog, Logic::kValueEditID));
                            EXPECT_TRUE(IsEnabled(dialog, Logic::kConstantComboID));
                            Choose(dialog, Logic::kConstantComboID, 1);
                            EXPECT_EQ(L"40", TextOf(dialog, Logic::kValueEditID));
                            Type(dialog, Logic::kValueEditID, L"7");
                            Choose(dialog, Logic::kLinesID, 7);
                            // Control 1 is OK. It closes the dialog, so Run has nothing left to
                            // cancel.
                            Click(dialog, 1);
                        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rule.enabled);
    EXPECT_EQ(mOther->GetID(), rule.columnID);
    EXPECT_FALSE(rule.above);
    EXPECT_TRUE(rule.useConstant);
    EXPECT_EQ(L"second", rule.constantName);
    // The constant's 40 wins over the typed 7.
    EXPECT_EQ(40.0, rule.value);
    // The rule keeps the entry's index, not its pattern, which for entry 7 would be 15.
    EXPECT_EQ(7, rule.lineIndex);
}

TEST_F(DigitalOutDialog, OpenCasesAndADisabledRule)
{
    Document().SetMathConstants({});
    Document().AddMathConstant(L"first", 1.5, 0.1, L"");
    SDCUSettings rule;
    rule.enabled = true;
    rule.columnID = 424242; // gone
    rule.constantName = L"unknown";
    rule.lineIndex = 99;    // tables of another edition
    rule.useConstant = true;
    Run(&rule,
        [&](QWidget* dialog)
        {
            // The second column; the first constant; the first line.
            EXPECT_EQ(L"Temperature", TextOf(dialog, Logic::kColumnComboID));
            EXPECT_EQ(L"Line 1", TextOf(dialog, Logic::kLinesID));
            Click(dialog, Logic::kEnabledID);
            for (const int id : {Logic::kColumnComboID, Logic::kGreaterID, Logic::kLessID, Logic::kTypedValueID,
                                 Logic::kConstantID, Logic::kLinesID, Logic::kValueEditID, Logic::kConstantComboID})
                EXPECT_FALSE(IsEnabled(dialog, id)) << id;
            // Disabling the rule greys the controls but leaves their contents, so OK still stores
            // them.
            EXPECT_EQ(L"Temperature", TextOf(dialog, Logic::kColumnComboID));
            Click(dialog, 1);
        });
    EXPECT_FALSE(rule.enabled);
    // The replacements made on opening are written back: the vanished column, the unknown constant
    // and the line entry 99 do not survive OK, even for a disabled rule.
    EXPECT_EQ(mWatched->GetID(), rule.columnID);
    EXPECT_EQ(L"first", rule.constantName);
    EXPECT_EQ(1.5, rule.value);
    EXPECT_EQ(0, rule.lineIndex);

    // A typed threshold that is no number is stored as missing.
    rule.useConstant = false;
    // The rule is still disabled from the first run, yet its typed threshold is read and stored.
    Run(&rule,
        [&](QWidget* dialog)
        {
            Type(dialog, Logic::kValueEditID, L"warm");
            Click(dialog, 1);
        });
    EXPECT_TRUE(std::isnan(rule.value));
}

// A latest data set without columns: an empty list, and OK stores a rule
// that watches nothing.
TEST_F(DigitalOutDialog, WithoutColumnsTheRuleWatchesNothing)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    // From here on mTime, mWatched and mOther point to deleted columns and must not be used.
    for (const int id : latest->GetColumnIDs(true))
        GStdObject::DeleteChildByID(latest, id);
    ASSERT_TRUE(latest->GetColumnIDs(true).empty());
    SDCUSettings rule = mUnit->GetSettings();
    const bool ok = Run(&rule,
                        [&](QWidget* dialog)
                        {
                            EXPECT_EQ(L"", TextOf(dialog, Logic::kColumnComboID));
                            Click(dialog, 1);
                        });
    EXPECT_TRUE(ok);
    // The unit's settings still named the deleted column when the dialog opened; OK replaces it
    // with 0, which stands for no column.
    EXPECT_EQ(0, rule.columnID);
}

// The constant option with no constant to choose keeps the typed threshold
// and names no constant.
TEST_F(DigitalOutDialog, TheConstantOptionWithoutConstantsKeepsTheTypedThreshold)
{
    Document().SetMathConstants({});
    SDCUSettings rule = mUnit->GetSettings();
    // A leftover name, to show that OK clears it and does not just leave the field alone.
    rule.constantName = L"stale";
    const bool ok = Run(&rule,
                        [&](QWidget* dialog)
                        {
                            Type(dialog, Logic::kValueEditID, L"33");
                            // Chosen without opening the constants' editor.
                            qobject_cast<QAbstractButton*>(Item(dialog, Logic::kTypedValueID))->setChecked(false);
                            // In Qt, setChecked emits toggled but not clicked, so handlers bound
                            // to a user's click do not run.
                            qobject_cast<QAbstractButton*>(Item(dialog, Logic::kConstantID))->setChecked(true);
                            Click(dialog, 1);
                        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rule.useConstant);
    EXPECT_TRUE(rule.constantName.empty());
    // With no constant to supply a value, the 33 in the edit is stored although the constant
    // option is on.
    EXPECT_EQ(33.0, rule.value);
}
} // namespace
