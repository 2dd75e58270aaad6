// The calculated-column source: the rewriting of an equation for the parser
// (column references, default arguments, separators, constants), and the
// source that parses it, listens to its inputs and fills its column, wholly
// or after a partial change, with live values and deletions followed.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "DocumentConstants.h"
#include "GCalcColumnSource.h"
#include "G3_0CalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GMathEngine.h"
#include "GMessenger.h"
#include "GParser.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIGraphHistogram.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SColumnRowRange.h"
#include "SLiveReadoutValue.h"
#include "SMathConstantMessages.h"
#include "SSelectNamesDlgData.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Stands for a blank row in the value lists: Fill turns it into an empty cell and Values gives it
// back for a row without a value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Records the messages it hears, copying the records of 95 and 104 (they
// live only while they are sent).
class Listener : public GStdObject
{
public:
    Listener() : GStdObject(69, nullptr) { ++mBroadcastCount; }
    // Each message number is kept in order of arrival, but a record only for 95 and 104 and only
    // when there is data, so mRanges and mReadings can be shorter than mMessages.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 95 && data)
            mRanges.push_back(*static_cast<const SColumnRowRange*>(data));
        if (message == 104 && data)
            mReadings.push_back(*static_cast<const SLiveReadoutValue*>(data));
        return 0;
    }
    std::vector<int> mMessages;
    std::vector<SColumnRowRange> mRanges;
    std::vector<SLiveReadoutValue> mReadings;
};

// A data set "Run 1" with the columns Time, Position, Gate and Velocity in
// that order, and the document's constants k and g.
class CalcColumnSource : public BrainFixture
{
protected:
    // The order matters to the tests. Velocity is the last column, which derivative("Time") falls
    // back on, and the constants' places give their parser names: k is z0 and g is z1.
    CalcColumnSource()
    {
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
        mTime = mRun->CreateColumn(L"Time");
        mPosition = mRun->CreateColumn(L"Position");
        mGate = mRun->CreateColumn(L"Gate");
        mVelocity = mRun->CreateColumn(L"Velocity");
        SetDocumentConstants(*Brain().GetDocument(), {{L"k", 2.0}, {L"g", 9.8}});
    }

    // The pattern with {T}, {P}, {G} and {V} replaced by the columns' IDs.
    std::wstring Expand(std::wstring pattern) const
    {
        // Column IDs are known only at run time, so the expected texts carry placeholders. If
        // Position had the ID 12, "!{P}.*2" would become "!12.*2".
        for (const auto& [key, column] : {std::pair<const wchar_t*, GColumn*>{L"{T}", mTime},
                                          {L"{P}", mPosition},
                                          {L"{G}", mGate},
                                          {L"{V}", mVelocity}})
            pattern = GTextUtils::ReplaceAll(pattern, key, std::to_wstring(column->GetID()));
        return pattern;
    }

    static void Fill(GColumn& column, const std::vector<double>& values)
    {
        // The old rows go first, so the column ends with exactly the given number of rows. A NaN
        // in the list becomes an empty cell, not a stored number.
        column.ClearData(false);
        for (double value : values)
            if (std::isnan(value))
                column.AppendEmptyCell();
            else
                column.AppendValue(value);
    }
    static std::vector<double> Values(const GColumn& column)
    {
        std::vector<double> values;
        for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
        {
            // Preset to NaN for each row, because the result of GetValue is not looked at: a row
            // that yields no value stays NaN and cannot repeat the value of the row before.
            double value = kNaN;
            column.GetValue(row, value, true);
            values.push_back(value);
        }
        return values;
    }
    // Equal, NaN matching NaN.
    static void ExpectValues(const std::vector<double>& expected, const GColumn& column, const char* what)
    {
        const std::vector<double> actual = Values(column);
        // An assertion that stops here, since the loop indexes both lists with the expected size.
        // NaN is unequal to itself, which is why blank rows take their own branch below.
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (std::isnan(expected[i]))
                EXPECT_TRUE(std::isnan(actual[i])) << what << " row " << i;
            else
                EXPECT_EQ(expected[i], actual[i]) << what << " row " << i;
    }

    // A source owned by the source server filling a new column of the data
    // set from the equation.
    GCalcColumnSource* NewSource(const std::wstring& equation, GColumn** output = nullptr)
    {
        // Column and source are tied together by ID in both directions: the source knows the
        // column it fills and the column knows its source. Each column is created as "Result", so
        // a test whose equations refer to one renames it first.
        GColumn* column = mRun->CreateColumn(L"Result");
        auto* source = new GCalcColumnSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        source->SetEquation(equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        if (output)
            *output = column;
        return source;
    }

    GDataSet* mRun = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mPosition = nullptr;
    GColumn* mGate = nullptr;
    GColumn* mVelocity = nullptr;
};

// --- Preprocessing ---

TEST_F(CalcColumnSource, PreprocessingRewritesEquationsForTheParser)
{
    const int run = mRun->GetID();
    // The qualified form names the data set before the bar, as in "Run 1|Position". It is built
    // from the data set's actual name, so the cases hold whatever name CreateDataSet settled on.
    const std::wstring qualified = L"\"" + mRun->GetName() + L"|Position\"";
    const struct
    {
        std::wstring equation;
        int dataSetID;
        // Plain names turn into "!ID." and qualified ones into "@ID.", and a comma followed by a
        // space becomes a semicolon. Missing arguments are filled in from the place where the call
        // stops: rate("Position") gets the time column and 0;40;60;0;0, while rate("Position",
        // "Time", 5) keeps its 5 and gets only 40;60;0;0. A constant is replaced only as a whole
        // word that is not called: k becomes z0, but kg and k(1) stay.
        std::wstring expected;
    } cases[] = {
        {L"\"Position\"*2", run, L"!{P}.*2"},
        {qualified + L"*2", run, L"@{P}.*2"},
        {L"\"Position\"*\"Position\"", run, L"!{P}.*!{P}."},
        // Names of no column and empty quotes stay, between names that are replaced.
        {L"\"Position\"+\"Nope\"-\"\"*\"Time\"+\"Nope\"/" + qualified + L"+\"Position\"", run,
         L"!{P}.+\"Nope\"-\"\"*!{T}.+\"Nope\"/@{P}.+!{P}."},
        // A quote left open ends the names.
        {L"\"Time\"+\"Position", run, L"!{T}.+\"Position"},
        // Without a data set only qualified names resolve, and nothing is filled in.
        {qualified + L"*2", 0, L"@{P}.*2"},
        {L"derivative(" + qualified + L")", 0, L"derivative(@{P}.)"},
        {L"derivative(\"Position\")", run, L"derivative(!{P}.;!{T}.)"},
        // Of the X column itself, against the last other column.
        {L"derivative(\"Time\")", run, L"derivative(!{T}.;!{V}.)"},
        {L"integral(\"Position\", \"Time\")", run, L"integral(!{P}.;!{T}.)"},
        {L"rate(\"Position\")", run, L"rate(!{P}.;!{T}.;0;40;60;0;0)"},
        {L"rate(\"Position\", \"Time\", 5)", run, L"rate(!{P}.;!{T}.;5;40;60;0;0)"},
        {L"BlockedToBlocked(\"Gate\")", run, L"BlockedToBlocked(!{T}.;!{G}.;!{G}.)"},
        {L"BlockedToBlocked(\"Time\", \"Gate\")", run, L"BlockedToBlocked(!{T}.;!{G}.;!{G}.)"},
        {L"PendulumPeriod(\"Gate\")", run, L"PendulumPeriod(!{T}.;!{G}.)"},
        {L"step(0, 0.1, 4)", run, L"step(0;0.1;4;1;0)"},
        {L"step(0, 0.1, 4, 2)", run, L"step(0;0.1;4;2;0)"},
        // A call without its closing parenthesis is left alone.
        {L"derivative(\"Position\"", run, L"derivative(!{P}."},
        {L"2*k+1", run, L"2*z0+1"},
        // Without a space the comma stays a comma.
        {L"g*max2(\"Position\",k)", run, L"z1*max2(!{P}.,z0)"},
        {L"k(1)", run, L"k(1)"},
        {L"kg*2", run, L"kg*2"},
        // The search ends at a longer word that ends like the function.
        {L"myderivative(\"Position\") + derivative(\"Position\")", run,
         L"myderivative(!{P}.) + derivative(!{P}.)"},
        {L"sin(derivative(\"Position\"))", run, L"sin(derivative(!{P}.;!{T}.))"},
    };
    // Only the expected text goes through Expand, as the equations name their columns. Both sides
    // are narrowed so that a failure prints readable text.
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(Expand(c.expected)), Narrow(GCalcColumnSource::PreprocessEquation(c.equation, c.dataSetID)))
            << Narrow(c.equation) << " in " << c.dataSetID;

    // A data set without a time column: its first column is the X column,
    // and step calls get their defaults all the same.
    GDataSet* other = Brain().GetDataWorld()->CreateDataSet(L"Other");
    GColumn* mass = other->CreateColumn(L"Mass");
    other->CreateColumn(L"Volume");
    EXPECT_EQ(L"step(0;0.1;4;1;0)", GCalcColumnSource::PreprocessEquation(L"step(0, 0.1, 4)", other->GetID()));
    EXPECT_EQ(L"!" + std::to_wstring(mass->GetID()) + L".*2",
              GCalcColumnSource::PreprocessEquation(L"\"Mass\"*2", other->GetID()));
    // An empty data set fills nothing in.
    GDataSet* empty = Brain().GetDataWorld()->CreateDataSet(L"Empty");
    // The separators are still rewritten, from "0, 0.1, 4" to "0;0.1;4"; just the two trailing
    // defaults 1 and 0 are absent.
    EXPECT_EQ(L"step(0;0.1;4)", GCalcColumnSource::PreprocessEquation(L"step(0, 0.1, 4)", empty->GetID()));
}

TEST_F(CalcColumnSource, UnknownNamesStayQuotedAndAreTraced)
{
    TraceCapture trace;
    EXPECT_EQ(L"\"Nope\"*2", GCalcColumnSource::PreprocessEquation(L"\"Nope\"*2", mRun->GetID()));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Bad equation string (\"Nope\"*2) in PreprocessEquation"));

    // A second capture is needed, because the first already holds the line whose absence is
    // checked here.
    TraceCapture clean;
    GCalcColumnSource::PreprocessEquation(L"\"Position\"*2", mRun->GetID());
    EXPECT_EQ(std::wstring::npos, clean.Text().find(L"Bad equation string"));
}

TEST_F(CalcColumnSource, ArgumentScannerAndWordStarts)
{
    // The scan starts at index 2, just after the opening parenthesis. The commas at 3 and 12
    // separate arguments, while the one at 8 lies inside g(b, c) and is passed over. The result is
    // the index of the closing parenthesis, 15, and the positions are the start followed by the
    // separating commas.
    const std::wstring call = L"f(a, g(b, c), d)";
    int count = 0;
    std::vector<int> positions;
    EXPECT_EQ(15, GCalcColumnSource::ScanForNumArguments(call, 2, &count, &positions));
    EXPECT_EQ(3, count);
    EXPECT_EQ((std::vector<int>{2, 3, 12}), positions);

    EXPECT_EQ(2, GCalcColumnSource::ScanForNumArguments(L"f()", 2, &count));
    EXPECT_EQ(1, count) << "an empty list is one argument";
    // Without a closing parenthesis the result is -1, yet the count still tells how many arguments
    // were seen. Callers must look at the result before they use the count.
    EXPECT_EQ(-1, GCalcColumnSource::ScanForNumArguments(L"f(a, b", 2, &count));
    EXPECT_EQ(2, count);

    // The first occurrence at or after the start decides. In "xderivative( derivative(" the search
    // from 0 finds index 1, which follows an x, and answers false without looking further; from 2
    // it finds the word at 13 and answers true. A text without the word gives false as well.
    const struct
    {
        const wchar_t* text;
        int start;
        bool expected;
    } cases[] = {
        {L"derivative(", 0, true},
        {L"2*derivative(", 0, true},
        {L"xderivative(", 0, false},
        {L"xderivative( derivative(", 0, false},
        {L"xderivative( derivative(", 2, true},
        {L"2*sin(1)", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GCalcColumnSource::IsWordStartAt(c.text, c.start, L"derivative("))
            << Narrow(c.text) << " from " << c.start;
}

// --- The source ---

TEST_F(CalcColumnSource, NewSourceStartsEmptyAndBroadcasts)
{
    GCalcColumnSource source(nullptr);
    EXPECT_EQ(26, source.GetType());
    EXPECT_EQ(1, source.GetBroadcastCount());
    EXPECT_EQ(L"", source.GetEquation());
    EXPECT_EQ(0, source.GetOutputColumnID());
    EXPECT_TRUE(source.GetWantNaNs());
    EXPECT_TRUE(source.GetVQFunctionColumnArray().empty());
    EXPECT_EQ(nullptr, source.GetTree());
    // The vector starts with a stray 5 to show that GetInputIDs replaces what it is given and does
    // not add to it.
    std::vector<int> ids{5};
    source.GetInputIDs(ids);
    EXPECT_TRUE(ids.empty());
    source.GetOutputIDs(ids);
    // A source without an output column still reports one output, the ID 0, so whoever walks the
    // outputs has to expect an ID that is no column.
    EXPECT_EQ(std::vector<int>{0}, ids);
}

TEST_F(CalcColumnSource, FilterDataFillsTheColumnAndAnnouncesItOnce)
{
    Fill(*mPosition, {1, 2, kNaN, 4});
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*2+1", &output);
    Listener listener;
    // Attached after the source has been set up, so that the messages recorded below come from
    // FilterData alone.
    output->AddBroadcastTarget(listener.GetID());

    source->FilterData(nullptr);
    ExpectValues({3, 5, kNaN, 9}, *output, "with NaNs");
    // One 94 stands for the whole column, though four rows were written. An announcement per cell
    // would make every dependent compute again for each row.
    EXPECT_EQ(std::vector<int>{94}, listener.mMessages);
    // The broadcast count has to come out balanced. The next test checks the same value after an
    // evaluation that gives up halfway.
    EXPECT_EQ(1, output->GetBroadcastCount());
    std::vector<int> inputs;
    source->GetInputIDs(inputs);
    EXPECT_EQ(std::vector<int>{mPosition->GetID()}, inputs);
    std::vector<int> outputs;
    source->GetOutputIDs(outputs);
    EXPECT_EQ(std::vector<int>{output->GetID()}, outputs);

    // Without NaNs the blank third row is dropped and the fourth moves up, so four input rows give
    // three results, and output rows no longer line up with input rows.
    source->SetWantNaNs(false);
    source->FilterData(nullptr);
    ExpectValues({3, 5, 9}, *output, "valid values only");

    // A single number is one row, whatever the inputs.
    Fill(*output, std::vector<double>(10, 1.0));
    // The column holds ten old rows at this point, so the single result must also take nine rows
    // away.
    source->SetEquation(L"2+3");
    source->FilterData(nullptr);
    ExpectValues({5}, *output, "a number");

    // A shorter result removes the rows beyond it.
    Fill(*output, std::vector<double>(10, 1.0));
    source->SetEquation(L"\"Position\"");
    // Switched back on because it was turned off above; otherwise the blank row would be dropped
    // and the result would have three rows, not four.
    source->SetWantNaNs(true);
    source->FilterData(nullptr);
    ExpectValues({1, 2, kNaN, 4}, *output, "ten rows become four");
}

TEST_F(CalcColumnSource, WhatCannotBeComputedLeavesTheColumnAlone)
{
    Fill(*mPosition, {1, 2});
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*", &output);
    // Three rows with values the inputs cannot give, so that both a rewritten and a shortened
    // column would be noticed.
    Fill(*output, {7, 8, 9});
    Listener listener;
    output->AddBroadcastTarget(listener.GetID());

    source->FilterData(nullptr);
    EXPECT_EQ(nullptr, source->GetTree());
    ExpectValues({7, 8, 9}, *output, "an equation that does not parse");
    // The partial path is tried as well as the full one. Neither may clear the column before it
    // knows that there is a tree to evaluate, and neither may announce anything.
    source->Update(nullptr);
    ExpectValues({7, 8, 9}, *output, "the same, updated");
    EXPECT_TRUE(listener.mMessages.empty());

    // An input that is no column any more.
    source->SetEquation(L"\"Position\"*3");
    // Parsed while the column still has its old ID. Giving the column a new one directly, without
    // the message 557 that tells a source about it, leaves the tree with a reference that finds no
    // column.
    source->EnsureParsed();
    ASSERT_NE(nullptr, source->GetTree());
    mPosition->SetID(987654);
    source->FilterData(nullptr);
    ExpectValues({7, 8, 9}, *output, "an input that is no column");
    // Giving up early must restore the broadcast count too, or the column would not announce its
    // later changes as before.
    EXPECT_EQ(1, output->GetBroadcastCount());
    source->Update(nullptr);
    ExpectValues({7, 8, 9}, *output, "the same, updated");
    EXPECT_TRUE(listener.mMessages.empty());
}

TEST_F(CalcColumnSource, UpdateAnnouncesTheRowsThatCanHaveChanged)
{
    const struct
    {
        // How many rows one live value needs, with 0 for the whole column. It decides how far a
        // change spreads: with a window of 3, two rows on each side can change, so 10 to 12 out of
        // 20 become 8 to 14, and 17 to 19 become 15 to 19, cut at the last row. With a window of 1
        // the range passes through as it is, or becomes the whole column, 0 to 9, when it lies
        // outside the rows.
        int window;
        int rows;
        int first, last;
        int expectedFirst, expectedLast;
        // The fromCollection flag expected in the announcement. Each change is sent with the flag
        // set, and only the cases with a window of 1 hand it on.
        bool exact;
    } cases[] = {
        {0, 10, 3, 5, -1, -1, false},
        {1, 10, 3, 5, 3, 5, true},
        {1, 10, 12, 14, 0, 9, true},
        {1, 10, -1, -1, 0, 9, true},
        {3, 10, 1, 1, -1, -1, false},
        {3, 20, -1, -1, -1, -1, false},
        {3, 20, 10, 12, 8, 14, false},
        {3, 20, 17, 19, 15, 19, false},
        // A last row far beyond the end does not overflow on its way down.
        {3, 20, 10, std::numeric_limits<std::int32_t>::max(), 8, 19, false},
    };
    // Equations whose live values need no row (a whole-column function),
    // one row and three rows.
    Brain().GetDocument()->SetNumSmoothingPoints(3);
    // The terms multiplied by 0 leave the values equal to Position and bring in only the function
    // that sets the window. smoothAve takes its 3 from the smoothing points set just above.
    const std::map<int, std::wstring> equations = {{0, L"\"Position\"+0*sum(\"Position\")"},
                                                   {1, L"\"Position\"*1"},
                                                   {3, L"\"Position\"+0*smoothAve(\"Position\")"}};
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*1", &output);
    Listener listener;
    output->AddBroadcastTarget(listener.GetID());
    for (const auto& c : cases)
    {
        Fill(*mPosition, std::vector<double>(static_cast<std::size_t>(c.rows), 1.0));
        source->SetEquation(equations.at(c.window));
        // A precondition of the case: if an equation had another window than the table says, the
        // expected rows would mean nothing.
        ASSERT_EQ(c.window, source->GetLiveValueWindow()) << Narrow(equations.at(c.window));
        // Cleared after the refill and the new equation, so that the one range counted below is
        // the one Update sends.
        listener.mRanges.clear();
        SColumnRowRange changed{mPosition->GetID(), c.first, c.last, true};
        source->Update(&changed);
        ASSERT_EQ(1u, listener.mRanges.size());
        const SColumnRowRange& sent = listener.mRanges.front();
        EXPECT_EQ(output->GetID(), sent.columnID);
        EXPECT_EQ(c.expectedFirst, sent.firstRow) << "window " << c.window << " rows " << c.first;
        EXPECT_EQ(c.expectedLast, sent.lastRow) << "window " << c.window << " rows " << c.first;
        EXPECT_EQ(c.exact, sent.fromCollection) << "window " << c.window << " rows " << c.first;
        // The announced range says what can have changed, not what exists: the output has all its
        // rows even when just a few are announced.
        EXPECT_EQ(static_cast<std::uint32_t>(c.rows), output->GetNumCells());
    }

    // A result shorter than its input announces no row beyond its end.
    Fill(*mPosition, {1, kNaN, 3, kNaN, 5, 6, 7, 8, 9, 10});
    source->SetWantNaNs(false);
    source->SetEquation(equations.at(1));
    listener.mRanges.clear();
    // The two blank rows are dropped from the ten, which leaves eight results in rows 0 to 7. The
    // announced end is therefore cut from 9 to 7, while the start stays at 5.
    SColumnRowRange changed{mPosition->GetID(), 5, 9, true};
    source->Update(&changed);
    ASSERT_EQ(1u, listener.mRanges.size());
    EXPECT_EQ(5, listener.mRanges.front().firstRow);
    EXPECT_EQ(7, listener.mRanges.front().lastRow);
    EXPECT_EQ(8u, output->GetNumCells());
}

TEST_F(CalcColumnSource, ParsingRegistersWithTheInputsOnce)
{
    // The equation names its input twice and is parsed twice, which gives several chances to
    // register. A second registration would make each change of the input compute the column
    // twice.
    GCalcColumnSource* source = NewSource(L"\"Position\"+\"Position\"");
    source->ParseEquation();
    source->ParseEquation();
    auto count = [&](const GStdObject& object)
    {
        // The list itself is counted, because a yes or no answer about the target would hide a
        // duplicate.
        const std::vector<int> targets = object.GetBroadcastToVector();
        return std::count(targets.begin(), targets.end(), source->GetID());
    };
    EXPECT_EQ(1, count(*mPosition));
    // The source listens to the data set as well as to the column the equation names. Time, which
    // the equation does not use, is left out.
    EXPECT_EQ(1, count(*mRun));
    EXPECT_EQ(0, count(*mTime));
}

TEST_F(CalcColumnSource, ADeletedInputTakesTheColumnAndTheSourceAlong)
{
    Fill(*mPosition, {1, 2});
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*2", &output);
    source->FilterData(nullptr);
    // Taken before anything is deleted. The pointers may dangle afterwards, so the checks look the
    // objects up by ID and do not touch source or output again.
    const int sourceID = source->GetID();
    const int outputID = output->GetID();
    const int timeID = mTime->GetID();

    // Another column's deletion changes nothing.
    GStdObject::DeleteChildByID(mRun, timeID);
    // Delivered first, so that a deletion wrongly put in the queue would have happened by the time
    // the source is looked up.
    GMessenger::DeliverAllPendingMessages();
    ASSERT_NE(nullptr, GStdObject::GetObjectPtrFromID(sourceID));
    EXPECT_NE(nullptr, mRun->GetChildPtrFromID(outputID));

    GStdObject::DeleteChildByID(mRun, mPosition->GetID());
    // The output column goes at once, within the deletion of its input. The source is looked for
    // only after the queue has been delivered, since its own deletion waits there.
    EXPECT_EQ(nullptr, mRun->GetChildPtrFromID(outputID));
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(sourceID));
}

// ElectrophoresisInterpolate delivers the queued messages while the source
// evaluates: a queued deletion of the output's data set takes the column
// and the source, tree and all, along in the middle of a full
// recomputation, an update or a live value, and nothing is touched after.
TEST_F(CalcColumnSource, AnOutputDeletedWhileEvaluatingIsLeftAlone)
{
    Fill(*mGate, {1, 2});
    GSourceServer* server = Brain().GetSourceServer();
    // 0 is the full recomputation, 1 an update of some rows and 2 a live value. Each pass builds
    // its own data set and source, because the pass before has destroyed them.
    for (const int path : {0, 1, 2})
    {
        GDataSet* other = Brain().GetDataWorld()->CreateDataSet(L"Other");
        GColumn* output = other->CreateColumn(L"Result");
        auto* source = new GCalcColumnSource(server);
        server->AddSource(source);
        // The product's node is read again after the function returns.
        source->SetEquation(
            L"ElectrophoresisInterpolate(\"Run 1|Time\", \"Run 1|Position\", \"Run 1|Gate\")*\"Run 1|Gate\"");
        source->SetOutputColumnID(output->GetID());
        output->SetDataSourceID(source->GetID());
        // Parsed before the deletion is queued, so that the evaluation below starts with a
        // finished tree and an output that still exists.
        source->EnsureParsed();
        ASSERT_NE(nullptr, source->GetTree());
        const int outputID = output->GetID();
        const int sourceID = source->GetID();
        // Only queues the deletion. It is carried out when the function inside the equation
        // delivers the queue, in the middle of the evaluation started below.
        other->DeleteSelf();
        if (path == 0)
            source->FilterData(nullptr);
        else if (path == 1)
        {
            SColumnRowRange range;
            range.columnID = mGate->GetID();
            range.firstRow = 1;
            range.lastRow = 1;
            source->Update(&range);
        }
        else
        {
            SLiveReadoutValue reading;
            reading.columnID = mGate->GetID();
            source->Message(104, &reading);
        }
        // After the call both pointers may point at freed objects, so only the IDs saved before
        // are used.
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(outputID)) << path;
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(sourceID)) << path;
    }
}

// dataSets gives texts, which the source writes as such; a data set that
// gains a column of the name joins (85), one whose column is renamed leaves.
TEST_F(CalcColumnSource, DataSetsFollowsTheColumnsOfItsName)
{
    GDataSet* b = Brain().GetDataWorld()->CreateDataSet(L"B");
    b->SetName(L"B");
    GColumn* bGate = b->CreateColumn(L"Gate");
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"dataSets(\"Gate\")", &output);
    const auto texts = [&output]
    {
        std::vector<std::wstring> found;
        for (std::uint32_t row = 0; row < output->GetNumCells(); ++row)
        {
            std::wstring text;
            EXPECT_TRUE(output->GetText(row, text)) << row;
            found.push_back(text);
        }
        return found;
    };
    source->FilterData(nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1", L"B"}), texts());

    GDataSet* c = Brain().GetDataWorld()->CreateDataSet(L"C");
    c->SetName(L"C");
    // Message 85 carries the IDs of the new columns in a vector. It goes straight to the source
    // here, and the new data set's name joins at the end of the list.
    std::vector<int> made{c->CreateColumn(L"Gate")->GetID()};
    source->Message(85, &made);
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1", L"B", L"C"}), texts());

    // With true as the second argument the renaming reaches the source by itself. The renaming
    // tests further down pass false and hand over message 84 themselves.
    bGate->SetName(L"Other", true);
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1", L"C"}), texts());
    // The text keeps "Gate" although one of the columns it reached has another name now, since the
    // Gate of Run 1 still bears it.
    EXPECT_EQ(L"dataSets(\"Gate\")", source->GetEquation());
}

TEST_F(CalcColumnSource, MessagesRecomputeFollowLiveValuesAndTrace)
{
    Fill(*mPosition, {1, 2});
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*2+1", &output);
    // Both messages compute the whole column. It is emptied before each one, so that the second
    // cannot pass on the values the first left behind.
    for (int message : {96, 150})
    {
        output->ClearData(false);
        EXPECT_EQ(0, source->Message(message, nullptr));
        ExpectValues({3, 5}, *output, message == 96 ? "96" : "150");
    }

    Listener listener;
    output->AddBroadcastTarget(listener.GetID());
    // The live value differs from the stored cells 1 and 2, so the result can only come from it: 3
    // * 2 + 1 = 7.
    mPosition->SetLatestValue(3);
    SLiveReadoutValue reading;
    reading.value = 3;
    reading.channel = 4;
    reading.columnID = mPosition->GetID();
    source->Message(104, &reading);
    EXPECT_EQ(7.0, output->GetLatestValue());
    ASSERT_EQ(1u, listener.mReadings.size());
    // The output sends a reading of its own: the computed value and its own column ID, with the
    // channel 4 taken over from the input's reading and the source ID left at 0.
    const SLiveReadoutValue& sent = listener.mReadings.front();
    EXPECT_EQ(7.0, sent.value);
    EXPECT_EQ(0.0, sent.secondaryValue);
    EXPECT_EQ(0, sent.sourceID);
    EXPECT_EQ(4, sent.channel);
    EXPECT_EQ(output->GetID(), sent.columnID);

    TraceCapture trace;
    source->Message(57, nullptr);
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"    Equation: \"Position\"*2+1"));
}

TEST_F(CalcColumnSource, ANewCalculatedColumnFollowsItsInput)
{
    Fill(*mPosition, {1, 2, 3});
    SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();
    // A field of the options counts only when its flag is set, so name and equation each need both
    // the flag and the text.
    options.objectOptions.nameSet = true;
    options.objectOptions.name = L"Twice";
    options.objectOptions.equationSet = true;
    options.objectOptions.equation = L"\"Position\"*2";
    GColumn* twice = mRun->AddNewCalculatedColumn(options);
    ASSERT_NE(nullptr, twice);
    ExpectValues({2, 4, 6}, *twice, "made");

    // The cell is changed and then announced by hand with 94, which makes the source compute all
    // rows again.
    mPosition->SetValue(1, 10);
    mPosition->Broadcast(94, mPosition);
    ExpectValues({2, 20, 6}, *twice, "a changed cell");

    Listener listener;
    twice->AddBroadcastTarget(listener.GetID());
    mPosition->AppendValue(4);
    // The range is inclusive and counted from 0, so the fourth row is 3 to 3.
    SColumnRowRange rows{mPosition->GetID(), 3, 3, false};
    mPosition->Broadcast(95, &rows);
    ExpectValues({2, 20, 6, 8}, *twice, "a row added");
    // A partial change stays partial on its way down: the listener hears one 95 and no 94, so
    // columns computed from this one can limit their work as well.
    EXPECT_EQ(std::vector<int>{95}, listener.mMessages);
}

// A collection into calculated columns, a few rows a tick with the ticks'
// updates, leaves each column as one evaluation of the whole run gives it:
// windowed functions have the rows at the end of their windows evaluated
// again, and blank rows, which the derivatives skip, stretch the windows.
TEST_F(CalcColumnSource, ACollectionTickByTickEndsAsOneWholeEvaluation)
{
    // A derivative window of 9 rows is wider than the 7 rows a tick adds, so the results at the
    // end of one tick depend on rows that arrive with the next.
    Brain().GetDocument()->SetNumSmoothingPoints(7);
    Brain().GetDocument()->SetNumDerivativePoints(9);
    // The list covers a function of single rows, windowed functions, windows inside windows, and a
    // mean, with which each new row changes every result before it.
    const std::wstring equations[] = {
        L"(\"Position\"+1)*\"Time\"",
        L"derivative(\"Position\",\"Time\")",
        L"smoothAve(\"Position\")",
        L"smoothSG(\"Position\",\"Time\")",
        L"secondDerivative(smoothAve(\"Position\"),\"Time\")+delta(\"Time\")",
        L"derivativeTimeShift(\"Position\",\"Time\")",
        L"\"Position\"-mean(\"Position\")",
    };
    // A data set of its own for each run, so that the sources of the runs
    // before do not follow it.
    const auto addSource = [this](GDataSet& run, const std::wstring& equation)
    {
        // Does what NewSource does, but in the given data set, and evaluates at once. The
        // collected column is thus computed first from empty inputs, and the reference column
        // later from the finished run.
        GColumn* column = run.CreateColumn(L"Result");
        auto* source = new GCalcColumnSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        source->SetEquation(equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        source->FilterData(nullptr);
        return column;
    };
    for (bool blanks : {false, true})
        for (const std::wstring& equation : equations)
        {
            SCOPED_TRACE(Narrow(equation) + (blanks ? " with blank rows" : ""));
            GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Collection");
            GColumn* time = run->CreateColumn(L"Time");
            GColumn* position = run->CreateColumn(L"Position");
            GColumn* collected = addSource(*run, equation);
            std::uint32_t rows = 0;
            // 60 ticks of 7 rows make 420 rows. first remembers where a tick begins, so that the
            // announced ranges run 0 to 6, then 7 to 13, and so on without gaps.
            for (int tick = 0; tick < 60; ++tick)
            {
                const std::uint32_t first = rows;
                for (int i = 0; i < 7; ++i, ++rows)
                {
                    // Time gets a value in each row, also where Position is blank, so both columns
                    // keep the same length and their rows belong together.
                    time->AppendValue(rows * 0.05);
                    // A stretch of blank rows, longer than any window.
                    if (blanks && ((rows >= 200 && rows < 230) || rows % 53 == 7))
                        position->AppendEmptyCell();
                    else
                        position->AppendValue(std::sin(rows * 0.07) + 0.001 * (rows % 11));
                }
                // Both inputs are filled before either is announced, as an equation over both must
                // find complete rows at the first of its two updates.
                for (GColumn* input : {time, position})
                {
                    SColumnRowRange added{input->GetID(), static_cast<std::int32_t>(first),
                                          static_cast<std::int32_t>(rows - 1), true};
                    input->Broadcast(95, &added);
                }
            }
            // A value changed well inside the run, as an edit would.
            position->SetValue(150, 3.5);
            // Sent as an edit, with fromCollection false. The windows on both sides of row 150
            // have to be computed again, far away from the end where the ticks worked.
            SColumnRowRange edited{position->GetID(), 150, 150, false};
            position->Broadcast(95, &edited);

            // The reference: the same equation evaluated once over the final data, including the
            // edited row.
            GColumn* whole = addSource(*run, equation);
            // The comparison is exact. A partial update has to take the same steps for a row as
            // the full evaluation, because a running total that rounds differently would already
            // fail here.
            ExpectValues(Values(*whole), *collected, "collected");
            // Guards against two columns that agree because they are nearly empty: of the 420
            // rows, more than 350 must be there.
            EXPECT_GT(collected->GetNumCells(), 350u);
        }
}
} // namespace

// --- The document block ---

namespace
{
// The block a source writes.
std::wstring Written(GCalcColumnSource& source)
{
    std::wostringstream stream;
    source.WriteToXDUDStream(stream);
    return stream.str();
}

// The unescaped content of the first tag of that kind in a block; "-" when
// the block has none.
std::wstring ContentOf(const std::wstring& block, int tag)
{
    // An empty tag gives an empty text and a missing one gives "-", so the tests can tell the two
    // apart. The end tag is searched for from the content on, so that an earlier end tag of the
    // same kind is not taken.
    const std::wstring start = GFileIO::FormatStartTag(tag);
    const std::size_t at = block.find(start);
    if (at == std::wstring::npos)
        return L"-";
    const std::size_t from = at + start.size();
    return GTextUtils::UnescapeCharacters(block.substr(from, block.find(GFileIO::FormatEndTag(tag), from) - from));
}

// A document double that reads as written by a program older than the
// versions it is asked about for the calculated columns.
class OlderDocument : public GDocument
{
public:
    OlderDocument() : GDocument(false) {}
    bool IsReadingFileOlderThan(const std::wstring& forCreator2, const std::wstring& forCreator1,
                                const std::wstring& forCreator0) const override
    {
        // True for this one combination of versions and false for any other, so code that asks
        // about a different version still sees a current document.
        return forCreator2 == L"1.3" && forCreator1 == L"3.4" && forCreator0 == L"3.4";
    }
};
} // namespace

TEST_F(CalcColumnSource, WritesItsBlockInOrderWithTheEquationPrintedBack)
{
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"  *  2", &output);
    const std::wstring block = Written(*source);
    // The tags in the order the block must have them. The outer tag comes first, and its end tag
    // is later looked for behind the last of these.
    const int order[] = {GFileIO::kTagCalcColumnSource2, GFileIO::kTagID,           GFileIO::kTagBroadcastTo,
                         GFileIO::kTagVisible,           GFileIO::kTagCalcEquation, GFileIO::kTagCalcOutColumnID,
                         GFileIO::kTagCalcWantNANs};
    std::size_t previous = 0;
    for (int tag : order)
    {
        const std::size_t at = block.find(GFileIO::FormatStartTag(tag));
        // Has to stop the test: npos is the largest value of its type, so a missing tag would pass
        // the order check below and spoil the comparison for the next tag.
        ASSERT_NE(std::wstring::npos, at) << Narrow(GFileIO::GetTagName(tag));
        EXPECT_LE(previous, at) << Narrow(GFileIO::GetTagName(tag)) << " out of order in\n" << Narrow(block);
        previous = at;
    }
    EXPECT_NE(std::wstring::npos, block.find(GFileIO::FormatEndTag(GFileIO::kTagCalcColumnSource2), previous));
    EXPECT_EQ(L"\"Position\"*2", ContentOf(block, GFileIO::kTagCalcEquation));
    EXPECT_EQ(std::to_wstring(output->GetID()), ContentOf(block, GFileIO::kTagCalcOutColumnID));
    EXPECT_EQ(L"1", ContentOf(block, GFileIO::kTagCalcWantNANs));
    for (int tag : {GFileIO::kTagCalcFunction, GFileIO::kTagCalcFunctionColumnArray,
                    GFileIO::kTagCalcFunctionCoefficientArray, GFileIO::kTagCalcFunctionUserParameterArray})
        EXPECT_EQ(L"-", ContentOf(block, tag)) << "no handheld definition matches yet";
    for (int tag : {GFileIO::kTagBulkSourceInIDs, GFileIO::kTagBulkSourceOutIDs})
        EXPECT_EQ(L"-", ContentOf(block, tag)) << "the inputs follow from the equation";

    // The names written are the columns' current ones, qualified where the
    // equation qualified them.
    mPosition->SetName(L"Distance", false);
    // The column was renamed silently and no message told the source. The new name appears all the
    // same, because the text is printed from the tree, which holds column IDs.
    EXPECT_EQ(L"\"Distance\"*2", ContentOf(Written(*source), GFileIO::kTagCalcEquation));
    source->SetEquation(L"\"Run 1|Distance\"+sin(\"Gate\")");
    EXPECT_EQ(L"\"Run 1|Distance\"+sin(\"Gate\")", ContentOf(Written(*source), GFileIO::kTagCalcEquation));
}

TEST_F(CalcColumnSource, AnEquationThatDoesNotParseIsWrittenAsStored)
{
    ScopedCommaUser comma(*Brain().GetPreferences());
    // The unknown name and the open parenthesis leave no tree to print from, so the stored text
    // itself is written. Its decimal comma still has to become a point, as documents do not depend
    // on the user's settings.
    GCalcColumnSource* source = NewSource(L"2,5*\"Nowhere\"+(");
    EXPECT_EQ(L"2.5*\"Nowhere\"+(", ContentOf(Written(*source), GFileIO::kTagCalcEquation))
        << "in the form documents store";
}

TEST_F(CalcColumnSource, ReadsItsTagsQuietly)
{
    // sin under another name, as the user's language gives it.
    std::ifstream installed(GTextUtils::ConvertWideToNarrow(GUtils::OSGetSupportFolder()) + "LocalizableStrings.txt");
    // Builds a string table from the installed one: all lines from ZUZI_sin to
    // ZUZI_USER_PARAMETER_LAST are copied, and a single one is changed, so that every other
    // function keeps its name.
    std::string definitions = "ZUZI_LOCALIZED_LANGUAGE \"_TESTING\"\n";
    bool inside = false;
    for (std::string line; std::getline(installed, line);)
    {
        // Once true it stays true, so the lines after the first match are copied as well. The
        // space at the end of the searched text keeps longer keys that begin alike from starting
        // the copy.
        inside = inside || line.rfind("ZUZI_sin ", 0) == 0;
        if (!inside)
            continue;
        definitions += (line == "ZUZI_sin \"sin\"" ? "ZUZI_sin \"sinus\"" : line) + "\n";
        if (line.rfind("ZUZI_USER_PARAMETER_LAST ", 0) == 0)
            break;
    }
    OverriddenStringTables local(definitions);
    // Only an exact line is replaced in the copy. If the installed table wrote it differently
    // nothing would be replaced, and the test stops here instead of failing later for an unclear
    // reason.
    ASSERT_EQ(L"sinus", GTextUtils::GetStringByKey(L"ZUZI_sin"));

    const auto read = [&](const std::wstring& tags)
    {
        auto* source = new GCalcColumnSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Listener listener;
        // Listening begins before the reading and the broadcast count is noted, since reading must
        // neither announce anything nor leave the count changed.
        source->AddBroadcastTarget(listener.GetID());
        const int broadcasts = source->GetBroadcastCount();
        std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagCalcColumnSource2) + tags +
                                   GFileIO::FormatEndTag(GFileIO::kTagCalcColumnSource2));
        GFileIO reader(stream, 0, L"test");
        // Consumes the outer start tag. ReadFromFile expects the reader to stand just behind it.
        EXPECT_EQ(GFileIO::kTagCalcColumnSource2, reader.GetNextTag());
        source->ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError()) << Narrow(tags);
        EXPECT_EQ(broadcasts, source->GetBroadcastCount());
        EXPECT_TRUE(listener.mMessages.empty()) << Narrow(tags);
        return source;
    };
    const auto tagged = [](int tag, const std::wstring& content)
    { return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag); };

    // Only the text "1" means true. Another number or a letter counts as false and is no read
    // error, which the lambda checks for each content.
    const struct
    {
        const wchar_t* content;
        bool want;
    } flags[] = {{L"1", true}, {L"0", false}, {L"2", false}, {L"x", false}};
    for (const auto& c : flags)
        EXPECT_EQ(c.want, read(tagged(GFileIO::kTagCalcWantNANs, c.content))->GetWantNaNs()) << Narrow(c.content);

    GCalcColumnSource* source =
        read(tagged(GFileIO::kTagCalcOutColumnID, L"40") + tagged(GFileIO::kTagCalcFunction, L"velocity") +
             tagged(GFileIO::kTagCalcFunctionColumnArray, L"12 13 x 14") +
             tagged(GFileIO::kTagCalcEquation, L"sin(&quot;Position&quot;)"));
    EXPECT_EQ(40, source->GetOutputColumnID());
    // The list ends at the first entry that is no number: "12 13 x 14" keeps 12 and 13 and drops
    // the 14 behind the x.
    EXPECT_EQ((std::vector<int>{12, 13}), source->GetVQFunctionColumnArray());
    EXPECT_EQ(L"sinus(\"Position\")", source->GetEquation()) << "in the user's language";
    // A content that is no number gives 0, the same ID a new source without an output has.
    EXPECT_EQ(0, read(tagged(GFileIO::kTagCalcOutColumnID, L"x"))->GetOutputColumnID());

    ScopedCommaUser comma(*Brain().GetPreferences());
    EXPECT_EQ(L"2,5*\"Position\"",
              read(tagged(GFileIO::kTagCalcEquation, L"2.5*&quot;Position&quot;"))->GetEquation());
}

TEST_F(CalcColumnSource, SettingAnEquationDropsNaNArgumentsAndMendsOldSeparators)
{
    // The argument goes together with the separator before it, so no empty argument is left
    // behind.
    GCalcColumnSource* source = NewSource(L"max2(\"Position\", #NAN)");
    EXPECT_EQ(L"max2(\"Position\")", source->GetEquation());
    source->SetEquation(L"\"Run 1::Position\"*2");
    EXPECT_EQ(L"\"Run 1::Position\"*2", source->GetEquation()) << "a document of this version";

    // Takes the current document's place, after which the same equation has its old "::" separator
    // turned into a bar. The check above shows that a document of this version keeps the text as
    // it is.
    Brain().InsertObject(new OlderDocument, 0, false);
    ASSERT_TRUE(Brain().GetDocument()->IsReadingFileOlderThan(L"1.3", L"3.4", L"3.4"));
    source->SetEquation(L"\"Run 1::Position\"*2");
    EXPECT_EQ(L"\"Run 1|Position\"*2", source->GetEquation());
}

// --- References that follow names and IDs ---

namespace
{
// Hands the source the handheld column list as a document gives it.
void ReadColumnArray(GCalcColumnSource& source, const std::vector<int>& ids)
{
    // Each ID is followed by a space, as in "12 13 ". The block holds nothing but this list, so
    // the equation the source already has is left alone.
    std::wstring list;
    for (int id : ids)
        list += std::to_wstring(id) + L" ";
    std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagCalcColumnSource2) +
                               GFileIO::FormatStartTag(GFileIO::kTagCalcFunctionColumnArray) + list +
                               GFileIO::FormatEndTag(GFileIO::kTagCalcFunctionColumnArray) +
                               GFileIO::FormatEndTag(GFileIO::kTagCalcColumnSource2));
    GFileIO reader(stream, 0, L"test");
    // Steps over the outer start tag, behind which ReadFromFile begins.
    reader.GetNextTag();
    source.ReadFromFile(reader);
}
} // namespace

TEST_F(CalcColumnSource, RenamedColumnsAndDataSetsAreFollowedIntoTheEquation)
{
    GCalcColumnSource* c = NewSource(L"\"Position\"*2+\"Gate\"");
    GCalcColumnSource* d = NewSource(L"\"Run 1|Position\"+1");
    // Both are parsed while the old names still exist. The trees then hold column IDs, from which
    // the new names can be printed; parsed after the renaming, "Position" would name no column.
    c->EnsureParsed();
    d->EnsureParsed();

    // Renamed without telling anyone, so that message 84 below is what brings the new name into
    // the equations.
    mPosition->SetName(L"Z", false);
    for (GCalcColumnSource* source : {c, d})
        source->Message(84, mPosition);
    EXPECT_EQ(L"\"Z\"*2+\"Gate\"", c->GetEquation());
    EXPECT_EQ(L"\"Run 1|Z\"+1", d->GetEquation());

    mRun->SetName(L"Run 2");
    for (GCalcColumnSource* source : {c, d})
        source->Message(91, mRun);
    EXPECT_EQ(L"\"Z\"*2+\"Gate\"", c->GetEquation()) << "plain references stay";
    EXPECT_EQ(L"\"Run 2|Z\"+1", d->GetEquation());
    ASSERT_NE(nullptr, d->GetTree()) << "the new text parses";
    // The rewritten text is not just plausible to look at: parsed again, it leads to the same
    // column as before.
    std::vector<int> inputs;
    d->GetInputIDs(inputs);
    EXPECT_EQ((std::vector<int>{mPosition->GetID()}), inputs);

    // A name can change which columns dataSets and analysis reach: such an
    // equation is computed again, a plain one is not.
    GColumn* reaching = nullptr;
    GCalcColumnSource* e = NewSource(L"dataSets(\"Gate\")", &reaching);
    GColumn* plain = nullptr;
    GCalcColumnSource* f = NewSource(L"\"Gate\"*2", &plain);
    e->EnsureParsed();
    f->EnsureParsed();
    // One listener hears both columns. A single 94 therefore means that just one of the two
    // equations was computed again, though both name the renamed column.
    Listener listener;
    reaching->AddBroadcastTarget(listener.GetID());
    plain->AddBroadcastTarget(listener.GetID());
    mGate->SetName(L"Gate 2", false);
    e->Message(84, mGate);
    f->Message(84, mGate);
    EXPECT_EQ(std::vector<int>{94}, listener.mMessages);
    EXPECT_EQ(L"dataSets(\"Gate 2\")", e->GetEquation());
}

TEST_F(CalcColumnSource, RenumberingReachesTheOutputAndTheTree)
{
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*2", &output);
    source->EnsureParsed();
    const int outputID = output->GetID();
    const int positionID = mPosition->GetID();

    source->Message(557, nullptr);
    // A source that has no output yet holds 0 as its output ID, so an old ID of 0 must not be
    // taken for a match.
    GStdObject::IDPair none{0, 40};
    source->Message(557, &none);
    EXPECT_EQ(outputID, source->GetOutputColumnID()) << "a null record or an old ID of 0 does nothing";

    GStdObject::IDPair renumbered{outputID, 40};
    source->Message(557, &renumbered);
    EXPECT_EQ(40, source->GetOutputColumnID());
    EXPECT_EQ(L"40", ContentOf(Written(*source), GFileIO::kTagCalcOutColumnID));
    // The tree takes over the new ID of an input, while the equation keeps its text. The record
    // holds the old ID first and the new one second.
    GStdObject::IDPair input{positionID, 41};
    source->Message(557, &input);
    std::vector<int> inputs;
    source->GetInputIDs(inputs);
    EXPECT_EQ((std::vector<int>{41}), inputs);
    EXPECT_EQ(L"\"Position\"*2", source->GetEquation()) << "the text names columns, not IDs";
}

TEST_F(CalcColumnSource, RelativeDependentsAndLiveValueWindowsFollowCalculatedInputs)
{
    GColumn* cColumn = nullptr;
    GCalcColumnSource* c = NewSource(L"\"Position\"*2", &cColumn);
    cColumn->SetName(L"C", false);
    GColumn* eColumn = nullptr;
    GCalcColumnSource* e = NewSource(L"\"C\"+1", &eColumn);
    eColumn->SetName(L"E", false);
    std::vector<int> ids;
    e->GetRelativeDependentIDs(ids);
    // The direct input comes first, then what that one is computed from: E reads C, and C reads
    // Position.
    EXPECT_EQ((std::vector<int>{cColumn->GetID(), mPosition->GetID()}), ids);

    // A reference into another data set counts for the own data set's
    // column of that name.
    GDataSet* other = Brain().GetDataWorld()->CreateDataSet(L"Run 2");
    other->CreateColumn(L"Gate");
    GCalcColumnSource* qualified = NewSource(L"\"Run 2|Gate\"*2");
    ids.clear();
    qualified->GetRelativeDependentIDs(ids);
    EXPECT_EQ((std::vector<int>{mGate->GetID()}), ids);

    // Two columns naming each other stop.
    GColumn* loopColumn = nullptr;
    // F does not exist yet when this equation is set. The name is looked up when the dependents
    // are asked for, by which time the column has been made and renamed.
    GCalcColumnSource* loop = NewSource(L"\"F\"+1", &loopColumn);
    loopColumn->SetName(L"G", false);
    GColumn* fColumn = nullptr;
    NewSource(L"\"G\"+1", &fColumn);
    fColumn->SetName(L"F", false);
    ids.clear();
    loop->GetRelativeDependentIDs(ids);
    // The walk goes from G to F and back to G, and ends there because F is already in the list.
    // The column's own ID is part of the result.
    EXPECT_EQ((std::vector<int>{fColumn->GetID(), loopColumn->GetID()}), ids);

    Brain().GetDocument()->SetNumSmoothingPoints(5);
    EXPECT_EQ(1, c->GetLiveValueWindow());
    EXPECT_EQ(1, e->GetLiveValueWindow());
    c->SetEquation(L"smoothAve(\"Position\")");
    e->SetEquation(L"\"C\"+1");
    EXPECT_EQ(5, e->GetLiveValueWindow()) << "the larger of its own and its input's";
    c->SetEquation(L"\"Position\"+0*sum(\"Position\")");
    e->SetEquation(L"\"C\"+1");
    // Here 0 means that there is no live value, not a small window. It overrides the 1 of E's own
    // equation, where taking the larger of the two would give 1.
    EXPECT_EQ(0, e->GetLiveValueWindow()) << "an input that gives no live value";
}

TEST_F(CalcColumnSource, HandheldDocumentsGetTheColumnsTheyList)
{
    GColumn* x = mRun->CreateColumn(L"x");
    GCalcColumnSource* source = NewSource(L"derivative(\"Position\", \"Time\")");
    // The listed columns take the places of the quoted names in order: Gate for Position and
    // Velocity for Time. The list is used up by this and is empty afterwards.
    ReadColumnArray(*source, {mGate->GetID(), mVelocity->GetID()});
    source->CleanupSolvantaDifferences();
    EXPECT_EQ(L"derivative(\"Gate\", \"Velocity\")", source->GetEquation());
    EXPECT_TRUE(source->GetVQFunctionColumnArray().empty());

    // Only the name between quotes is replaced, not an x of a function name.
    source->SetEquation(L"derivative(exp(\"x\"), \"Time\")");
    ReadColumnArray(*source, {mVelocity->GetID(), mTime->GetID()});
    source->CleanupSolvantaDifferences();
    EXPECT_EQ(L"derivative(exp(\"Velocity\"), \"Time\")", source->GetEquation());

    // Three reasons to leave an equation alone: it already names the listed columns, the list is
    // shorter than the arguments, or the equation is no function call. The list is then kept, not
    // cleared.
    const struct
    {
        const wchar_t* equation;
        std::vector<int> stored;
    } unchanged[] = {
        {L"derivative(\"Position\", \"Time\")", {mPosition->GetID(), mTime->GetID()}},
        {L"derivative(\"Position\", \"Time\")", {mGate->GetID()}},
        {L"\"Position\"*\"Time\"+\"x\"", {mGate->GetID(), mVelocity->GetID()}},
    };
    for (const auto& u : unchanged)
    {
        GCalcColumnSource* kept = NewSource(u.equation);
        ReadColumnArray(*kept, u.stored);
        kept->CleanupSolvantaDifferences();
        EXPECT_EQ(u.equation, kept->GetEquation());
        EXPECT_EQ(u.stored, kept->GetVQFunctionColumnArray());
    }
    ASSERT_NE(nullptr, x);
}

// --- Questions about an equation before it is given to a source ---

TEST_F(CalcColumnSource, EquationsAreAskedForTheirColumnsBeforeTheyAreUsed)
{
    const int run = mRun->GetID();
    EXPECT_EQ((std::vector<int>{mPosition->GetID(), mGate->GetID()}),
              GCalcColumnSource::GetColumnIDsForDataSet(L"\"Position\"*2+\"Gate\"", run));
    EXPECT_EQ(0, GParser::GetErrorFlag());
    // An empty list alone does not mean failure, since an equation may name no column. The
    // parser's error flag has to be read as well, right after the call.
    EXPECT_TRUE(GCalcColumnSource::GetColumnIDsForDataSet(L"\"Position\"*(2", run).empty());
    EXPECT_NE(0, GParser::GetErrorFlag()) << "the parser tells why";

    // Only what analysis and dataSets reach, analysis first: each call's
    // columns of every data set of that name, then its argument itself.
    GDataSet* other = Brain().GetDataWorld()->CreateDataSet(L"Run 2");
    GColumn* otherGate = other->CreateColumn(L"Gate");
    const int g = mGate->GetID();
    const int p = mPosition->GetID();
    // analysis comes first though it stands second in the text. It gives Position of Run 1, the
    // one data set that has such a column, and then its argument, the same column again. dataSets
    // gives the Gate of both data sets and then its own argument. Repeats are kept, and Time is
    // missing because neither call reaches it.
    EXPECT_EQ((std::vector<int>{p, p, g, otherGate->GetID(), g}),
              GCalcColumnSource::GetIndirectColumnIDs(
                  L"\"Time\"+dataSets(\"Gate\")+analysis(\"Position\", 1, 2)", run));
    EXPECT_TRUE(GCalcColumnSource::GetIndirectColumnIDs(L"\"Time\"*2", run).empty());
    EXPECT_TRUE(GCalcColumnSource::GetIndirectColumnIDs(L"dataSets(\"Gate\"", run).empty());
    EXPECT_NE(0, GParser::GetErrorFlag());

    // Printed back as understood, in the user's form.
    const struct
    {
        const wchar_t* equation;
        const wchar_t* canonical;
        bool comma;
    } canonical[] = {
        {L"\"Position\"  *  2", L"\"Position\"*2", false},
        {L"sin( \"Run 1|Position\" )", L"sin(\"Run 1|Position\")", false},
        {L"2,5 * \"Position\"", L"2,5*\"Position\"", true},
        {L"\"Position\" *", L"", false},
    };
    for (const auto& c : canonical)
    {
        // Exists only for the cases that need it and ends with the pass, so the other equations
        // are read with a decimal point. An equation that does not parse gives an empty text.
        std::optional<ScopedCommaUser> comma;
        if (c.comma)
            comma.emplace(*Brain().GetPreferences());
        EXPECT_EQ(c.canonical, GCalcColumnSource::GetCanonicalEquation(c.equation, run)) << Narrow(c.equation);
    }
}

TEST_F(CalcColumnSource, CircularReferencesAreFoundThroughTheColumnsSources)
{
    // E is being edited; C is computed from E and D from C. Neither source
    // has been asked anything yet.
    GColumn* e = nullptr;
    NewSource(L"\"Position\"*2", &e);
    e->SetName(L"E", false);
    GColumn* c = nullptr;
    NewSource(L"\"E\"+1", &c);
    c->SetName(L"C", false);
    GColumn* d = nullptr;
    NewSource(L"\"C\"*3", &d);
    d->SetName(L"D", false);
    GColumn* apart = nullptr;
    NewSource(L"\"Gate\"*3", &apart);

    const int edited = e->GetID();
    // The answer is the entry of the given list that leads to the edited column, not the column in
    // between: D is computed from C, and C from E, so the list with D gives D. The first such
    // entry counts, and 0 or an ID that belongs to no column is passed over.
    const struct
    {
        const char* what;
        std::vector<int> ids;
        int found;
    } cases[] = {
        {"the edited column itself", {mPosition->GetID(), edited, c->GetID()}, edited},
        {"a column computed from it", {mPosition->GetID(), c->GetID()}, c->GetID()},
        {"a column computed from one computed from it", {d->GetID()}, d->GetID()},
        {"columns that lead elsewhere", {mPosition->GetID(), apart->GetID(), 0, 999999}, 0},
        {"none", {}, 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.found, GCalcColumnSource::FindCircularReference(edited, k.ids)) << k.what;
}

// --- Math constants ---

TEST_F(CalcColumnSource, ConstantsInUseAreReportedAndFollowAReordering)
{
    Fill(*mPosition, {1, 2});
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*k*2+g", &output);
    SMathConstantInUseQuery k{L"k", false};
    source->Message(229, &k);
    EXPECT_TRUE(k.inUse);
    // Starts as true for a constant the equation does not use. A source only sets the flag, so an
    // answer given by one source survives when the same record is shown to the next.
    SMathConstantInUseQuery unknown{L"h", true};
    source->Message(229, &unknown);
    EXPECT_TRUE(unknown.inUse) << "never cleared";
    // Whole names are compared: the equation contains k, which does not make it use kk.
    EXPECT_FALSE(source->IsUsingConstant(L"kk"));

    // g and k swap places (a source the document's broadcasts do not
    // reach, so that only 231 tells it): the text and the values stay.
    GCalcColumnSource unreached(nullptr);
    unreached.SetEquation(L"\"Position\"*k*2+g");
    unreached.SetOutputColumnID(output->GetID());
    // With k = 2 and g = 9.8 the rows give 1 * 2 * 2 + 9.8 = 13.8 and 2 * 2 * 2 + 9.8 = 17.8.
    unreached.FilterData(nullptr);
    ExpectValues({13.8, 17.8}, *output, "before the reordering");
    SetDocumentConstants(*Brain().GetDocument(), {{L"g", 9.8}, {L"k", 2.0}});
    // One entry for each constant in the new order, holding its former place: g is first now and
    // was second. A tree that kept its places would read g for k and give 1 * 9.8 * 2 + 2 = 21.6
    // in the first row.
    std::vector<int> formerIndexes = {1, 0};
    unreached.Message(231, &formerIndexes);
    EXPECT_EQ(L"\"Position\"*k*2+g", unreached.GetEquation());
    unreached.FilterData(nullptr);
    ExpectValues({13.8, 17.8}, *output, "after the reordering");
}

TEST_F(CalcColumnSource, ChangedConstantsRecomputeAndRemovedOnesAreReplacedOrTakeTheColumn)
{
    Fill(*mPosition, {1, 2});
    GColumn* output = nullptr;
    GCalcColumnSource* source = NewSource(L"\"Position\"*k", &output);
    source->FilterData(nullptr);
    // Answers like a cancelled dialog and counts its calls, so a question asked by mistake shows
    // in the count and would also cost the column.
    ScopedDialogDouble never(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
    SetDocumentConstants(*Brain().GetDocument(), {{L"k", 3.0}, {L"g", 9.8}});
    EXPECT_EQ(0, never.Calls()) << "a changed value asks nothing";
    ExpectValues({3, 6}, *output, "the new value");

    // k removed: the user is asked once, and g takes its place.
    {
        SSelectNamesDlgData asked;
        ScopedDialogDouble chooseG(&GDialogs::DoSelectNamesDlg,
                                   [&](SSelectNamesDlgData* data)
                                   {
                                       // The whole record is copied while the dialog is open, so
                                       // that what the user was offered can be checked after the
                                       // call.
                                       asked = *data;
                                       // The choice is an index into the offered names. g is the
                                       // only constant left, so it has the index 0; returning true
                                       // stands for OK.
                                       data->preselected = {0};
                                       return true;
                                   });
        SetDocumentConstants(*Brain().GetDocument(), {{L"g", 9.8}});
        EXPECT_EQ(1, chooseG.Calls());
        EXPECT_EQ((std::vector<std::wstring>{L"g"}), asked.names);
        EXPECT_EQ(L"\"Position\"*k", asked.title);
        EXPECT_FALSE(asked.allowSeveral);
        EXPECT_NE(std::wstring::npos, asked.prompt.find(L"\"k\"")) << Narrow(asked.prompt);
    }
    EXPECT_EQ(L"\"Position\"*g", source->GetEquation());
    ExpectValues({9.8, 19.6}, *output, "with g");

    // The constants the equation keeps are printed by their own names
    // whatever their new places.
    SetDocumentConstants(*Brain().GetDocument(), {{L"k", 2.0}, {L"g", 9.8}, {L"h", 0.5}});
    source->SetEquation(L"\"Position\"*g*h");
    source->FilterData(nullptr);
    {
        ScopedDialogDouble chooseK(&GDialogs::DoSelectNamesDlg,
                                   [](SSelectNamesDlgData* data)
                                   {
                                       data->preselected = {0};
                                       return true;
                                   });
        // g is gone and h moves from the third place to the second. Index 0 of the offered names
        // is k, which replaces g, while h keeps its name and its value: 1 * 2 * 0.5 = 1.
        SetDocumentConstants(*Brain().GetDocument(), {{L"k", 2.0}, {L"h", 0.5}});
    }
    EXPECT_EQ(L"\"Position\"*k*h", source->GetEquation());
    ExpectValues({1, 2}, *output, "with k and h");

    // Cancelled: the column goes, and the source after the queued messages.
    const int sourceID = source->GetID();
    const int outputID = output->GetID();
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        SetDocumentConstants(*Brain().GetDocument(), {{L"h", 0.5}});
        EXPECT_EQ(1, cancel.Calls());
    }
    // The column is gone as soon as the constants are set, whereas the source is looked for only
    // after the queue has been delivered. IDs are used because both pointers are stale by then.
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(outputID));
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(sourceID));

    // With no constant left the column goes without a question.
    GColumn* second = nullptr;
    GCalcColumnSource* other = NewSource(L"\"Position\"*h", &second);
    other->FilterData(nullptr);
    const int secondID = second->GetID();
    // Would accept a choice if it were asked. With an empty list of constants there is nothing to
    // offer, so the count must stay at 0.
    ScopedDialogDouble unasked(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });
    SetDocumentConstants(*Brain().GetDocument(), {});
    EXPECT_EQ(0, unasked.Calls());
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(secondID));
}

// --- The calculated-column dialog's checks ---

namespace
{
SCalcColumnMultiDlgOptions NewColumnOptions(int dataSetID, const std::wstring& name, const std::wstring& equation)
{
    SCalcColumnMultiDlgOptions options;
    options.destinationDataSetID = dataSetID;
    options.objectOptions.nameSet = true;
    options.objectOptions.name = name;
    // An empty equation counts as not given, so a case with one tests the checks of the name
    // alone.
    options.objectOptions.equationSet = !equation.empty();
    options.objectOptions.equation = equation;
    return options;
}

SCalcColumnMultiDlgOptions EditOptions(const GColumn& column, const std::wstring& equation)
{
    // The name is filled in but nameSet is not touched here: an edit that does not rename the
    // column leaves the name out of the checks, unless a test sets the flag itself.
    SCalcColumnMultiDlgOptions options;
    options.existingColumns = true;
    options.objectOptions.columnIDs = {column.GetID()};
    options.objectOptions.name = column.GetName();
    options.objectOptions.equationSet = true;
    options.objectOptions.equation = equation;
    return options;
}

std::wstring Key(const wchar_t* key)
{
    // The expected texts come from the same table as the shown ones, so the checks do not depend
    // on the wording or the language.
    return GTextUtils::GetStringByKey(key);
}
} // namespace

// The first problem in the check's order is shown, and its code names the
// field the dialog puts the focus on.
TEST_F(CalcColumnSource, DialogChecksShowTheFirstProblemAndNameItsField)
{
    // Has the four column names of Run 1 and so counts as similar to it. Extra is added to Run 1
    // alone, so a new column of that name in Run 2 can clash only through the other data set.
    GDataSet* similar = Brain().GetDataWorld()->CreateDataSet(L"Run 2");
    for (const wchar_t* name : {L"Time", L"Position", L"Gate", L"Velocity"})
        similar->CreateColumn(name);
    mRun->CreateColumn(L"Extra");
    const int run = mRun->GetID();
    const std::wstring notUnique = Key(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR");

    const struct
    {
        const char* what;
        SCalcColumnMultiDlgOptions options;
        // 0 lets the dialog close, 1 points at the name and 3 at the equation; 2, the short name,
        // has its turn in the next test. The first case is wrong in both name and equation and
        // must show a single box, the one about the name.
        int code;
        std::vector<std::wstring> boxes;
    } cases[] = {
        {"an empty name, and nothing else checked", NewColumnOptions(run, L"", L"\"Nope\"*"), 1,
         {Key(L"ZUZI_EMPTY_NAME_ERROR")}},
        {"the separator", NewColumnOptions(run, L"a|b", L""), 1, {Key(L"ZUZI_ILLEGAL_CHARACTER_ERROR")}},
        {"a double quote", NewColumnOptions(run, L"a\"b", L""), 1, {Key(L"ZUZI_ILLEGAL_CHARACTER_ERROR")}},
        {"a name the data set has", NewColumnOptions(run, L"Position", L""), 1,
         {GTextUtils::ReplaceAll(notUnique, Key(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR_SUB"), L"Position")}},
        {"a name a similar data set has", NewColumnOptions(similar->GetID(), L"Extra", L""), 1,
         {GTextUtils::ReplaceAll(notUnique, Key(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR_SUB"), L"Extra")}},
        {"an unknown column", NewColumnOptions(run, L"New", L"\"Nope\"*2"), 3,
         {GMathEngine::CheckCalcColumnEquation(L"\"Nope\"*2")}},
        {"a name that is no column, function or constant", NewColumnOptions(run, L"New", L"2*foo"), 3,
         {GTextUtils::ReplaceAll(Key(L"ZUZI_ERROR_IN_EXPRESSION_STRING"),
                                 Key(L"ZUZI_ERROR_IN_EXPRESSION_STRING_SUB1"), L"foo")}},
        {"a correct equation", NewColumnOptions(run, L"New", L"\"Position\"*k+sin(\"Time\")"), 0, {}},
    };
    for (const auto& c : cases)
    {
        // A new log for each case, so that a box from one case cannot count for the next.
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.code, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(c.options)) << c.what;
        EXPECT_EQ(c.boxes, boxes.Texts()) << c.what;
    }
    // If the key were missing from the table, the case above would merely compare one empty text
    // with another.
    EXPECT_FALSE(Key(L"ZUZI_EMPTY_NAME_ERROR").empty());

    // The parser's own text, and the library's argument message from the
    // trial evaluation.
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(NewColumnOptions(run, L"New", L"2**3")));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_FALSE(boxes.Texts()[0].empty());
        // The parser still holds its error text after the check, and the box must show exactly
        // that.
        EXPECT_EQ(GParser::GetErrorText(), boxes.Texts()[0]);
    }
    {
        ScopedMessageBoxLog boxes;
        // A text that cannot come from the check. It shows both that an old message is not
        // mistaken for a new one and that the check puts back what it found.
        GMathEngine::SetLastErrorText(L"left from before");
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(NewColumnOptions(run, L"New", L"stddev(3)")));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(L"left from before", boxes.Texts()[0]);
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(Key(L"ZUZI_stddev")));
        EXPECT_EQ(L"left from before", GMathEngine::GetLastErrorText()) << "the text around the check is back";
    }
    // A column computed while the check's evaluation delivers the queued
    // messages reports its own argument error: the check still shows the
    // error of the equation being checked.
    {
        Fill(*mGate, {1, 2});
        GCalcColumnSource* inner = NewSource(L"max2(5, 1)");
        inner->EnsureParsed();
        // Waits in the queue until ElectrophoresisInterpolate delivers it during the trial
        // evaluation. The inner source then computes its own wrong max2 call, after stddev(3) has
        // already reported the error that has to be shown.
        GMessenger::PostMessageToObject(inner->GetID(), 96, "test", __FILE__, __LINE__);
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(NewColumnOptions(
                         run, L"New",
                         L"stddev(3)+ElectrophoresisInterpolate(\"Time\", \"Position\", \"Gate\")")));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(Key(L"ZUZI_stddev"))) << boxes.Texts()[0];
        EXPECT_EQ(std::wstring::npos, boxes.Texts()[0].find(Key(L"ZUZI_max2"))) << boxes.Texts()[0];
    }
}

TEST_F(CalcColumnSource, DialogChecksOfEditedColumnsAndShortNames)
{
    // Editing Position without a new name passes by Gate's name.
    SCalcColumnMultiDlgOptions unchanged = EditOptions(*mPosition, L"\"Time\"*2");
    // Gate is the name of another column, which would be a clash if nameSet were true.
    unchanged.objectOptions.name = L"Gate";
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(0, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(unchanged));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    // Renamed to its own name it is no clash with itself.
    SCalcColumnMultiDlgOptions ownName = EditOptions(*mPosition, L"\"Time\"*2");
    ownName.objectOptions.nameSet = true;
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(0, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(ownName));
    }

    // A short name longer than the name is a question: No keeps the dialog
    // open on the short name, Yes goes on.
    SCalcColumnMultiDlgOptions shortName = NewColumnOptions(mRun->GetID(), L"Abc", L"");
    shortName.objectOptions.shortNameSet = true;
    shortName.objectOptions.shortName = L"Abcde";
    {
        // The list holds the answers for the questions to come: false is No here, and true in the
        // next block is Yes.
        ScopedMessageBoxLog boxes({false});
        EXPECT_EQ(2, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(shortName));
        EXPECT_EQ(1u, boxes.Questions());
    }
    {
        ScopedMessageBoxLog boxes({true});
        EXPECT_EQ(0, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(shortName));
        EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_SHORT_NAME_TOO_LONG")}), boxes.Texts());
    }
    {
        // Without a user nothing shows and the question counts as Yes.
        ScopedUserInterface none(false);
        // The empty name is still refused with its code although no box can appear, so callers
        // without a user depend on the result alone.
        SCalcColumnMultiDlgOptions empty = NewColumnOptions(mRun->GetID(), L"", L"");
        EXPECT_EQ(1, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(empty));
        EXPECT_EQ(0, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(shortName));
    }

    // A column computed from itself, directly.
    GColumn* c = nullptr;
    NewSource(L"\"Position\"*2", &c);
    c->SetName(L"C", false);
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(EditOptions(*c, L"\"C\"*2")));
        // The message has two places to fill, first the column and then its data set. The last
        // check of this block makes sure that the second one really was replaced.
        std::wstring expected = GTextUtils::ReplaceAll(Key(L"ZUZI_CIRCULAR_COLUMNS_IN_EXPRESSION"),
                                                       Key(L"ZUZI_CIRCULAR_COLUMNS_IN_EXPRESSION_SUB1"), L"C");
        expected = GTextUtils::ReplaceAll(expected, Key(L"ZUZI_CIRCULAR_COLUMNS_IN_EXPRESSION_SUB2"), L"Run 1");
        EXPECT_EQ((std::vector<std::wstring>{expected}), boxes.Texts());
        EXPECT_NE(std::wstring::npos, expected.find(L"Run 1"));
    }

    // A new column T gathering every column named T through analysis would
    // read itself.
    GDataSet* a = Brain().GetDataWorld()->CreateDataSet(L"A");
    // For the first two checks A is the one data set with a T. B gets its own T only afterwards,
    // since the new column must not already clash by its name.
    GColumn* aT = a->CreateColumn(L"T");
    GDataSet* b = Brain().GetDataWorld()->CreateDataSet(L"B");
    b->CreateColumn(L"x");
    const std::wstring analysisCircular = GTextUtils::ReplaceAll(Key(L"ZUZI_ANALYSIS_CIRCULAR_REF"),
                                                                 Key(L"ZUZI_ANALYSIS_CIRCULAR_REF_SUB"), L"T");
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(
                         NewColumnOptions(b->GetID(), L"T", L"analysis(\"A|T\", 1, 0)")));
        EXPECT_EQ((std::vector<std::wstring>{analysisCircular}), boxes.Texts());
    }
    {
        ScopedMessageBoxLog boxes;
        // The same equation under another name is accepted: analysis gathers the columns named T,
        // and U is none of them.
        EXPECT_EQ(0, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(
                         NewColumnOptions(b->GetID(), L"U", L"analysis(\"A|T\", 1, 0)")));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    // Editing B's T to gather the Ts: the gathering reaches T itself, which
    // the check of edited columns finds first.
    GColumn* bT = nullptr;
    {
        // Set up by hand, as NewSource puts its columns into Run 1 and this one belongs to B.
        auto* source = new GCalcColumnSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        bT = b->CreateColumn(L"T");
        source->SetEquation(L"\"x\"*2");
        source->SetOutputColumnID(bT->GetID());
        bT->SetDataSourceID(source->GetID());
    }
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(EditOptions(*bT, L"analysis(\"A|T\", 1, 0)")));
        ASSERT_EQ(1u, boxes.Texts().size());
        // The data set's name in quotes is looked for, which tells this message from the analysis
        // one above, where only T is filled in.
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"\"B\"")) << Narrow(boxes.Texts()[0]);
    }
    // Gathering by something that is no column.
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(3, GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(
                         NewColumnOptions(a->GetID(), L"New", L"analysis(\"T\"*2, 1, 5)")));
        EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_ANALYSIS_BAD_COLUMN_NAME")}), boxes.Texts());
    }
    ASSERT_NE(nullptr, aT);
}

TEST_F(CalcColumnSource, TheLiveReadoutOptionShowsForEquationsOfLiveSensorColumns)
{
    TestDUDBrain controller;
    // Makes the controller the brain in use for the rest of the test, so the latest run and the
    // sensors are the ones set here.
    ScopedDUDBrain scope(&controller);
    GColumn* temperature = mRun->CreateColumn(L"Temperature");
    GColumn* doubled = nullptr;
    NewSource(L"\"Temperature\"*2", &doubled);
    doubled->SetName(L"Doubled", false);

    // No latest run: never.
    EXPECT_FALSE(GCalcColumnSource::IsShowShowLiveReadoutControl(L"\"Temperature\""));
    controller.mLatestDataSet = mRun;
    EXPECT_FALSE(GCalcColumnSource::IsShowShowLiveReadoutControl(L"\"Temperature\"")) << "no sensor yet";
    // The sensor is tied to the column by its ID. Both conditions are needed, a latest run and a
    // sensor that feeds one of the columns, as the two checks above show.
    controller.AddSensor(0, 1, L"Temp", {temperature->GetID()});

    // Spaces inside the quotes are ignored when the name is compared, and a calculated column
    // counts through its inputs: Doubled is computed from Temperature. Position has no sensor, and
    // a plain number has no column at all.
    const struct
    {
        const wchar_t* equation;
        bool shows;
    } cases[] = {
        {L"\"Temperature\"+1", true},
        {L"\" Temp erature \" * 2", true},
        {L"\"Run 1|Temperature\"", true},
        {L"sin(\"Doubled\")", true},
        {L"\"Position\"*2", false},
        {L"2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shows, GCalcColumnSource::IsShowShowLiveReadoutControl(c.equation)) << Narrow(c.equation);
}

// --- The handheld family's definitions ---

TEST_F(CalcColumnSource, HandheldSavesWriteTheRecognisedDefinition)
{
    GColumn* x = mRun->CreateColumn(L"x");
    GCalcColumnSource* quadratic = NewSource(L"2*\"x\"^2 + 3*\"x\" + 1");
    // 2 is the save for the handheld family, which adds the recognised definition to the block; 0
    // at the end of the test is the user's save, without it.
    Brain().GetDocument()->SetSavePurpose(2);
    std::wstring block = Written(*quadratic);
    EXPECT_EQ(L"QUADRATIC()", ContentOf(block, GFileIO::kTagCalcFunction));
    EXPECT_EQ(std::to_wstring(x->GetID()) + L" ", ContentOf(block, GFileIO::kTagCalcFunctionColumnArray));
    // The coefficients run from the highest power down, so 2x^2 + 3x + 1 gives 2, 3 and 1, each
    // followed by a space.
    EXPECT_EQ(L"2 3 1 ", ContentOf(block, GFileIO::kTagCalcFunctionCoefficientArray));
    // Present but empty: no named constant is used. A missing tag would read as "-".
    EXPECT_EQ(L"", ContentOf(block, GFileIO::kTagCalcFunctionUserParameterArray));

    // The named constant k (2) becomes the coefficient of A / X.
    SVQCalcDefinition divide;
    // A named constant appears twice in the definition, as the coefficient 2 and by its name among
    // the user parameters, so the reader can keep the link between them.
    ASSERT_TRUE(NewSource(L"k/\"Position\"")->GetVQDefinition(divide));
    EXPECT_EQ(L"AdivX()", divide.functionName);
    EXPECT_EQ(std::vector<double>{2}, divide.coefficients);
    EXPECT_EQ(std::vector<std::wstring>{L"k"}, divide.userParameters);
    EXPECT_EQ(std::vector<int>{mPosition->GetID()}, divide.columnIDs);

    // stepColumnBased with its increment named: start, increment, first row, gap.
    SVQCalcDefinition step;
    ASSERT_TRUE(NewSource(L"stepColumnBased(\"Time\", 0, k, 1, 0)")->GetVQDefinition(step));
    EXPECT_EQ((std::vector<double>{0, 2, 1, 0}), step.coefficients);

    // Where the named constant is missing nothing is invented: no definition.
    for (const wchar_t* equation : {L"stepColumnBased(\"Time\", 0, 0.5, 1, 0)",
                                    L"stepColumnBased(\"Time\", 0, nothere, 1, 0)", L"nothere/\"Position\""})
    {
        GCalcColumnSource* source = NewSource(equation);
        SVQCalcDefinition none;
        EXPECT_FALSE(source->GetVQDefinition(none)) << Narrow(equation);
        // The save purpose is still 2 here, so the tag is absent because no definition was found,
        // not because of the kind of save.
        EXPECT_EQ(L"-", ContentOf(Written(*source), GFileIO::kTagCalcFunction)) << Narrow(equation);
    }

    // A user's save writes none of it.
    Brain().GetDocument()->SetSavePurpose(0);
    block = Written(*quadratic);
    for (int tag : {GFileIO::kTagCalcFunction, GFileIO::kTagCalcFunctionColumnArray,
                    GFileIO::kTagCalcFunctionCoefficientArray, GFileIO::kTagCalcFunctionUserParameterArray})
        EXPECT_EQ(L"-", ContentOf(block, tag));
}

// --- Calculated columns, FFTs and histograms of older documents ---

namespace
{
std::wstring Tag(int tag, const std::wstring& content)
{
    // The content goes in as given, without escaping, so the quotes of an equation reach the
    // reader as plain quotes.
    return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
}

// A DataPipe's content: a name line, then the inputs and the outputs, each
// as a count and the IDs.
std::wstring Pipe(const std::vector<int>& inputs, const std::vector<int>& outputs)
{
    auto list = [](const std::vector<int>& ids)
    {
        std::wstring text = std::to_wstring(ids.size()) + L" ";
        for (int id : ids)
            text += std::to_wstring(id) + L" ";
        return text;
    };
    // The three parts end in a different way each, with \r, \n and \r\n, and more text follows the
    // outputs. Pipe({999}, {12}) gives the name line, then "1 999 ", then "1 12 "; the leading 7
    // belongs to the name line and must not be taken for a count.
    return L"7 not read\r" + list(inputs) + L"\n" + list(outputs) + L"\r\nignored";
}

// The source server reads the block as it meets it in a document.
void ReadOlderBlock(GSourceServer& server, const std::wstring& content)
{
    std::wistringstream stream(Tag(GFileIO::kTagCalcColumnSource, content));
    GFileIO reader(stream, 0, L"test");
    // The server is handed the reader after the start tag has been read, the position from which
    // it handles a block.
    reader.GetNextTag();
    server.ProcessTag(reader, GFileIO::kTagCalcColumnSource);
}

std::vector<std::pair<int, int>> Queued()
{
    // Lists message and target in the order of the queue without delivering anything, so a test
    // can check what is planned before it happens.
    std::vector<std::pair<int, int>> queued;
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
        queued.emplace_back(record.message, record.target);
    return queued;
}
} // namespace

TEST_F(CalcColumnSource, OlderCalculatedColumnBlocksBecomeSources)
{
    GSourceServer& server = *Brain().GetSourceServer();
    GColumn* doubled = mRun->CreateColumn(L"Doubled");
    GColumn* tripled = mRun->CreateColumn(L"Tripled");
    // Creating the columns may have queued messages of its own. They are dropped so that the queue
    // checked below comes from the block alone.
    GMessenger::ClearPendingMessages();
    const int before = server.GetChildCount();

    // No fitter type: a calculated column per pipe with outputs.
    ReadOlderBlock(server, Tag(GFileIO::kTagCalcExpression, L"2*\"Position\"") +
                               Tag(GFileIO::kTagDataPipe, Pipe({999}, {doubled->GetID()})) +
                               Tag(GFileIO::kTagDataPipe, Pipe({}, {})) +
                               Tag(GFileIO::kTagDataPipe, Pipe({}, {tripled->GetID(), 5})));
    // Three pipes give two sources, as the one without outputs is skipped. Of the third pipe's
    // outputs, the first one is taken and the 5 is left over.
    ASSERT_EQ(before + 2, server.GetChildCount());
    auto* first = dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(doubled->GetDataSourceID()));
    auto* second = dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(tripled->GetDataSourceID()));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(&server, first->GetParent());
    EXPECT_EQ(doubled->GetID(), first->GetOutputColumnID());
    EXPECT_EQ(L"2*\"Position\"", first->GetEquation());
    // The inputs come from the equation and not from the pipes, one of which names the unknown 999
    // and the other nothing at all.
    EXPECT_TRUE(mPosition->IsBroadcastTarget(first->GetID()));
    EXPECT_TRUE(mPosition->IsBroadcastTarget(second->GetID()));
    // One 489 for each new source and nothing computed yet: the rest of a document may still have
    // to be read before the inputs have their values.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{489, first->GetID()}, {489, second->GetID()}}), Queued());

    // Computed once the queue is delivered.
    Fill(*mPosition, {1, 2});
    // Position was filled after the block had been read, so the values 2 and 4 can only come from
    // the delayed computation.
    GMessenger::DeliverAllPendingMessages();
    ExpectValues({2, 4}, *doubled, "the converted column");
}

TEST_F(CalcColumnSource, OlderHistogramBlocksBecomeHistogramSourcesTheirGraphFollows)
{
    GSourceServer& server = *Brain().GetSourceServer();
    GDataSet* bins = Brain().GetDataWorld()->CreateDataSet(L"Histogram");
    GColumn* b1 = bins->CreateColumn(L"b1");
    GColumn* c1 = bins->CreateColumn(L"c1");
    GColumn* b2 = bins->CreateColumn(L"b2");
    GColumn* c2 = bins->CreateColumn(L"c2");
    GColumn* odd = bins->CreateColumn(L"odd");
    std::unique_ptr<GUIGraphHistogram> graph(new GUIGraphHistogram(nullptr));
    // An ID well above the next free one, so that it belongs to no object. The graph refers to the
    // block by it, and the new source has a different ID.
    const int blockID = GStdObject::GetNextObjectID(26) + 50;
    graph->SetDataSourceID(blockID);
    GMessenger::ClearPendingMessages();

    const std::vector<int> inputs{mPosition->GetID(), mGate->GetID()};
    const std::vector<int> outputs{b1->GetID(), c1->GetID(), b2->GetID(), c2->GetID(), odd->GetID()};
    ReadOlderBlock(server, Tag(GFileIO::kTagID, std::to_wstring(blockID)) +
                               Tag(GFileIO::kTagBroadcastTo, L"1 " + std::to_wstring(graph->GetID()) + L" ") +
                               Tag(GFileIO::kTagFilterPipeFitterType, L"3") +
                               Tag(GFileIO::kTagFilterOutputDataSetID, std::to_wstring(bins->GetID())) +
                               Tag(GFileIO::kTagDataPipe, Pipe(inputs, outputs)) +
                               Tag(GFileIO::kTagDataPipe, Pipe({mTime->GetID()}, {})));
    auto* source = dynamic_cast<GHistogramSource*>(GStdObject::GetObjectPtrFromID(b1->GetDataSourceID()));
    ASSERT_NE(nullptr, source);
    std::vector<int> ids;
    source->GetInputIDs(ids);
    EXPECT_EQ(inputs, ids);
    source->GetOutputIDs(ids);
    // Outputs come in pairs, so the fifth column is left out. The second pipe has no outputs, and
    // its input Time does not show up among the inputs either.
    EXPECT_EQ(std::vector<int>(outputs.begin(), outputs.begin() + 4), ids) << "trimmed so that they pair up";
    EXPECT_EQ(bins->GetID(), source->GetOutputDataSetID());
    for (GColumn* output : {b1, c1, b2, c2})
    {
        EXPECT_EQ(source->GetID(), output->GetDataSourceID());
        // The columns are filled by the source now, so the user may not type into them.
        EXPECT_FALSE(output->GetUserEditable());
    }
    EXPECT_TRUE(mPosition->IsBroadcastTarget(source->GetID()));
    EXPECT_TRUE(mGate->IsBroadcastTarget(source->GetID()));
    // The block's own list of listeners carries over to the new source, without which the graph
    // would miss later changes.
    EXPECT_TRUE(source->IsBroadcastTarget(graph->GetID()));

    // The graph is told the new ID, then the source computes, then the
    // graph's helpers are redrawn.
    ASSERT_EQ((std::vector<std::pair<int, int>>{{557, graph->GetID()}, {489, source->GetID()}, {261, graph->GetID()}}),
              Queued());
    // The first queued message carries the old ID and the new one, so that the graph can exchange
    // its reference. ownsData leaves the queue to free the pair.
    const auto* pair = static_cast<const std::pair<int, int>*>(GMessenger::sPendingMessages.front().data);
    EXPECT_EQ(std::make_pair(blockID, source->GetID()), *pair);
    EXPECT_TRUE(GMessenger::sPendingMessages.front().ownsData);
    // The messages still name the graph, which is destroyed at the end of this test, so they are
    // dropped and not delivered.
    GMessenger::ClearPendingMessages();
}

TEST_F(CalcColumnSource, OlderBlocksOfAnUnknownKindOrWithoutAServerChangeNothing)
{
    GSourceServer& server = *Brain().GetSourceServer();
    GColumn* output = mRun->CreateColumn(L"Out");
    GMessenger::ClearPendingMessages();
    const int before = server.GetChildCount();
    {
        // The expression and the pipe are complete, so the unknown type 7 is the one reason to
        // skip the block, and the trace has to say so.
        TraceCapture trace;
        ReadOlderBlock(server, Tag(GFileIO::kTagFilterPipeFitterType, L"7") +
                                   Tag(GFileIO::kTagCalcExpression, L"2*\"Position\"") +
                                   Tag(GFileIO::kTagDataPipe, Pipe({}, {output->GetID()})));
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"left out"));
    }
    // FFT and histogram blocks without pipes.
    ReadOlderBlock(server, Tag(GFileIO::kTagFilterPipeFitterType, L"2"));
    // Covers both blocks read so far: the unknown kind and the one of type 2 without a pipe.
    // Neither adds a source, claims the column or queues a message.
    EXPECT_EQ(before, server.GetChildCount());
    EXPECT_EQ(0, output->GetDataSourceID());
    EXPECT_TRUE(Queued().empty());

    // An FFT block without an output data set hands none on.
    ReadOlderBlock(server, Tag(GFileIO::kTagFilterPipeFitterType, L"2") +
                               Tag(GFileIO::kTagDataPipe, Pipe({mTime->GetID(), mPosition->GetID()},
                                                               {output->GetID(), mGate->GetID()})));
    // Found through the source ID that the reading gave the output column. The general base class
    // is enough here, since just the output data set is asked for.
    auto* fft = dynamic_cast<GBulkSource*>(GStdObject::GetObjectPtrFromID(output->GetDataSourceID()));
    ASSERT_NE(nullptr, fft);
    // Without the tag for it the ID stays 0, not the ID of the data set that the output columns
    // belong to.
    EXPECT_EQ(0, fft->GetOutputDataSetID());
    GMessenger::ClearPendingMessages();
}
