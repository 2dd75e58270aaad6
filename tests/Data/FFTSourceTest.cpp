// The FFT source: the output columns of its (x, y) pairs, the spectrum of
// each pair recomputed with the graph's region, trend removal and window,
// the amplitudes it shows, deleting inputs, and its document block.
#include "BinSourceTestSupport.h"
#include "DocumentTestSupport.h"
#include "SourceTestSupport.h"

#include "GFFTSource.h"
#include "GFourierWorkspace.h"
#include "GMathEngine.h"
#include "GNumericalMethods.h"
#include "OverriddenStringTables.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace
{
// 64 sample times 10 ms apart, in seconds times the scale.
std::vector<double> Times(double scale, std::size_t count = 64)
{
    // Sample i is i * 0.01 * scale, so 64 samples end at 0.63 with a scale of 1 and at 630 with a
    // scale of 1000. The next time in the series is 0.64, which a later test appends by hand.
    std::vector<double> times(count);
    for (std::size_t i = 0; i < count; ++i)
        times[i] = static_cast<double>(i) * 0.01 * scale;
    return times;
}

// A 5 Hz sine sampled every 10 ms, 20 samples to the period, on a ramp of 0.02 per sample that
// reaches 1.26 at sample 63. The ramp gives the trend removal something to remove, and 64 samples
// hold 3.2 periods, so the window matters too.
std::vector<double> Wave(std::size_t count = 64)
{
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = std::sin(2 * 3.14159265358979 * 5 * 0.01 * static_cast<double>(i)) + 0.02 * i;
    return values;
}

// Gives each test a graph, a source on that graph and two columns of 64 rows. The source starts
// without inputs; a test adds the pairs it needs.
class FFTSources : public BinSourceTest
{
protected:
    // How many times the listener heard the column announce new data.
    int Announced(int columnID)
    {
        // Message 94 carries the column itself as its data, so the pointer is compared with the
        // object the ID stands for now. The column must still be alive when this is called.
        int count = 0;
        for (const auto& [message, data] : mListener.mReceived)
            count += message == 94 && data == GStdObject::GetObjectPtrFromID(columnID);
        return count;
    }

    FFTSources()
    {
        // The source is built on the graph, so the graph has to come first. The column names
        // matter as well: the output names are made from them.
        mGraph = MakeGraph<FFTGraphDouble>();
        mSource = MakeSource<GFFTSource>(mGraph);
        mTime = Column(L"Time", L"s", Times(1));
        mPosition = Column(L"Position", L"m", Wave());
    }
    // Delivers the queued computation.
    void Compute() { GMessenger::DeliverAllPendingMessages(); }

    FFTGraphDouble* mGraph;
    GFFTSource* mSource;
    GColumn* mTime;
    GColumn* mPosition;
};

// Nothing calls Compute() here: the output columns, their data set, names and formats must be in
// place as soon as the pair is added, before any spectrum has been delivered.
TEST_F(FFTSources, EachNewPairGetsAFrequencyAndAnAmplitudeColumn)
{
    // The source never broadcasts itself; its columns do.
    EXPECT_EQ(2, mSource->GetBroadcastCount());
    Add(mSource, {mTime->GetID(), mPosition->GetID()});
    const std::vector<int> outputs = Outputs(mSource);
    ASSERT_EQ(2u, outputs.size());
    auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(mSource->GetOutputDataSetID()));
    ASSERT_NE(nullptr, dataSet);
    EXPECT_TRUE(dataSet->GetFFT());
    EXPECT_EQ(L"FFT", dataSet->GetName());
    EXPECT_EQ(L"FFT Graph", dataSet->GetSourceName());
    // The data set holds the two outputs and nothing else, in the same order as the source lists
    // them.
    EXPECT_EQ(outputs, dataSet->GetColumnIDs(true));

    // Indexed like the outputs of one pair: the frequency column comes first and the amplitude
    // column second. Only the frequencies count their precision in decimal places.
    const struct
    {
        std::wstring name;
        std::wstring shortName;
        std::wstring units;
        bool decimalPlaces;
        int precision;
    } expected[] = {{L"Time - Frequency", L"Freq", L"Hz", true, 2},
                    {L"Position - FFT", L"FFT", L"", false, 3}};
    for (int k = 0; k < 2; ++k)
    {
        GColumn* output = ColumnOf(outputs[k]);
        ASSERT_NE(nullptr, output);
        EXPECT_EQ(expected[k].name, output->GetName());
        EXPECT_EQ(expected[k].shortName, output->GetShortName());
        EXPECT_EQ(expected[k].units, output->GetUnits());
        EXPECT_EQ(expected[k].decimalPlaces, output->GetUseDecimalPlaces());
        EXPECT_FALSE(output->GetAutomaticDecimal());
        EXPECT_EQ(expected[k].precision, output->GetPrecision());
        EXPECT_TRUE(output->GetLocked());
        EXPECT_FALSE(output->GetUserEditable());
        EXPECT_EQ(mSource->GetID(), output->GetDataSourceID());
        // The links run from input to source and from source to output. The inputs are checked
        // after the loop; without those links a changed column would not reach the source.
        EXPECT_TRUE(mSource->IsBroadcastTarget(outputs[k]));
    }
    EXPECT_TRUE(mTime->IsBroadcastTarget(mSource->GetID()));
    EXPECT_TRUE(mPosition->IsBroadcastTarget(mSource->GetID()));
}

// A pair is identified by both IDs and their order. Equal pairs are dropped whether they come in
// separate calls or in one.
TEST_F(FFTSources, APairGivenTwiceMakesOnePairButTheSwappedPairIsAnother)
{
    GColumn* velocity = Column(L"Velocity", L"m/s", Wave());
    const int t = mTime->GetID();
    const int p = mPosition->GetID();
    const int v = velocity->GetID();
    Add(mSource, {t, p});
    Add(mSource, {t, p});
    EXPECT_EQ((std::vector<int>{t, p}), Inputs(mSource));
    EXPECT_EQ(2u, Outputs(mSource).size());
    Add(mSource, {p, t});
    // In one call too.
    Add(mSource, {t, v, t, v});
    // Seven pairs' worth of calls is not what counts, only the distinct ones: (t, p), (p, t) and
    // (t, v) in the order they first came. Pair k owns outputs 2k and 2k + 1, so three pairs give
    // six outputs.
    EXPECT_EQ((std::vector<int>{t, p, p, t, t, v}), Inputs(mSource));
    const std::vector<int> outputs = Outputs(mSource);
    ASSERT_EQ(6u, outputs.size());
    // In the swapped pair the position plays the part of x, so it names the frequency column, and
    // the time names the amplitudes.
    EXPECT_EQ(L"Position - Frequency", ColumnOf(outputs[2])->GetName());
    EXPECT_EQ(L"Time - FFT", ColumnOf(outputs[3])->GetName());

    // The outputs of every pair that uses a column, once per use.
    EXPECT_EQ((std::vector<int>{outputs[0], outputs[1], outputs[2], outputs[3]}),
              mSource->GetOutputIDsForInputs({p}));
    // The answer follows the order of the IDs asked for, and repeats are kept. v brings pair 2,
    // then t brings pairs 0, 1 and 2, so outputs 4 and 5 are listed twice. A caller that needs
    // each ID once has to remove the repeats.
    EXPECT_EQ((std::vector<int>{outputs[4], outputs[5], outputs[0], outputs[1], outputs[2], outputs[3],
                                outputs[4], outputs[5]}),
              mSource->GetOutputIDsForInputs({v, t}));
    // An ID that no pair uses gives an empty list.
    EXPECT_TRUE(mSource->GetOutputIDsForInputs({4711}).empty());
}

TEST_F(FFTSources, APairWithoutItsColumnsIsPassedOverSoThatTheListsStillPairUp)
{
    // No column has the ID 4711, so the whole pair goes, including its valid time column. Keeping
    // the time alone would shift the halves of every later pair.
    Add(mSource, {mTime->GetID(), 4711});
    // Only the first pair names a missing column. The second pair of the same call must still be
    // added.
    Add(mSource, {4712, mPosition->GetID(), mTime->GetID(), mPosition->GetID()});
    EXPECT_EQ((std::vector<int>{mTime->GetID(), mPosition->GetID()}), Inputs(mSource));
    EXPECT_EQ(2u, Outputs(mSource).size());
    // The recomputation finds its lists in order.
    Compute();
    // 64 samples give 64 frequencies.
    EXPECT_EQ(64u, Values(Outputs(mSource)[0]).size());
}

TEST_F(FFTSources, TheSpectrumFollowsTheGraphsTrendRemovalAndWindow)
{
    Add(mSource, {mTime->GetID(), mPosition->GetID()});
    const std::vector<int> outputs = Outputs(mSource);
    // The flags handed to the engine combine both settings: 1 for the trend removal and 2 for the
    // window, so both together make 3.
    const struct
    {
        bool highPass;
        bool window;
        unsigned flags;
    } cases[] = {{true, true, 3}, {true, false, 1}, {false, true, 2}, {false, false, 0}};
    for (const auto& c : cases)
    {
        // Changing the preparation is followed by an explicit message 489 below, which makes the
        // source recompute all its pairs at once; the values are read right after it without
        // delivering the queue.
        mGraph->SetPreparation(c.highPass, c.window);
        mListener.Clear();
        Listen(*ColumnOf(outputs[0]));
        Listen(*ColumnOf(outputs[1]));
        mSource->Message(489, nullptr);
        // The expected spectrum comes from the same engine function, so the comparison can be
        // exact. What is tested is which samples and flags the source passes on, not the
        // mathematics.
        const auto [frequencies, amplitudes] = GMathEngine::fft(Times(1), Wave(), c.flags);
        ASSERT_EQ(64u, frequencies.size());
        EXPECT_EQ(frequencies, Values(outputs[0])) << c.flags;
        EXPECT_EQ(amplitudes, Values(outputs[1])) << c.flags;
        // Each output announces its new data.
        EXPECT_LE(1, Announced(outputs[0])) << c.flags;
        EXPECT_LE(1, Announced(outputs[1])) << c.flags;
        // One recomputation makes one request to the graph. Taking the requests also empties the
        // list, otherwise the second case would find two entries.
        EXPECT_EQ((std::pair<std::vector<int>, bool>{{5}, true}), mGraph->TakeRequests()) << c.flags;
    }
}

// A sine of amplitude 2 on a mean of 1.5, on a frequency the graph lists
// (bin k of the padded transform of N points), reads 2 at its bin whatever
// the number of samples, and 1.5 at 0 Hz without the trend removed: numpy's
// 2 |X_k| / sum of the window, computed apart, agrees to 0.41 % for the
// plain samples (their sidelobes) and to 0.003 % with a window.
TEST_F(FFTSources, ASineOnAListedFrequencyReadsItsAmplitudeForAnyNumberOfSamples)
{
    // One sine: its number of samples, the length of the padded transform and the bin its
    // frequency falls on. Record r belongs to pair r of the source.
    struct Record
    {
        std::size_t n;
        std::size_t padded;
        std::size_t bin;
    };
    std::vector<Record> records;
    std::vector<int> inputs;
    const double dt = 0.01;
    for (const auto& [n, padded] : {std::pair<std::size_t, std::size_t>{1000, 2048}, {1024, 2048}, {1500, 2048},
                                    {2048, 4096}})
        for (const std::size_t bin : {padded / 8 + 3, padded / 5})
        {
            // For a padded length of 2048 the bins are 259 and 409, for 4096 they are 515 and 819.
            // Four lengths with two bins each make eight records.
            records.push_back({n, padded, bin});
            // Bin k of a transform of P points stands for k / (P * dt). Bin 259 of 2048 at 10 ms
            // is 259 / 20.48, about 12.65 Hz.
            const double frequency = static_cast<double>(bin) / (static_cast<double>(padded) * dt);
            std::vector<double> times(n);
            std::vector<double> values(n);
            for (std::size_t i = 0; i < n; ++i)
            {
                times[i] = static_cast<double>(i) * dt;
                values[i] = 1.5 + 2.0 * std::sin(2 * std::numbers::pi * frequency * times[i] + 0.7);
            }
            // Each record gets columns of its own, so no two pairs are equal and none is dropped.
            // That keeps the outputs of record r at 2r and 2r + 1.
            inputs.push_back(Column(L"t", L"s", times)->GetID());
            inputs.push_back(Column(L"y", L"", values)->GetID());
        }
    GFFTSource* source = MakeSource<GFFTSource>(mGraph);
    Add(source, inputs);
    const std::vector<int> outputs = Outputs(source);
    // One output per input ID. The indexing by record below relies on it.
    ASSERT_EQ(inputs.size(), outputs.size());
    for (const std::string window : {"Hann", "Bartlett", "Welch", ""})
    {
        // The override has to be in force while the source recomputes, so it is a named object
        // that lives for the whole pass over both preparations.
        OverriddenStringTables tables("ZUZI_FFT_WINDOW_TYPE \"" + window + "\"");
        for (const bool highPass : {true, false})
        {
            mGraph->SetPreparation(highPass, !window.empty());
            // One message recomputes all eight pairs, so it is sent once per setting and not once
            // per record.
            source->Message(489, nullptr);
            for (std::size_t r = 0; r < records.size(); ++r)
            {
                const Record& c = records[r];
                SCOPED_TRACE(window + " n " + std::to_string(c.n) + " bin " + std::to_string(c.bin) +
                             (highPass ? " trend removed" : ""));
                const std::vector<double> frequencies = Values(outputs[2 * r]);
                const std::vector<double> amplitudes = Values(outputs[2 * r + 1]);
                // The list is as long as the samples but never longer than half the padded
                // transform: 1000 samples give 1000 values, 1500 give 1024. The check also guards
                // the indexing by bin that follows.
                ASSERT_EQ(std::min(c.n, c.padded / 2), amplitudes.size());
                const double frequency = static_cast<double>(c.bin) / (static_cast<double>(c.padded) * dt);
                EXPECT_NEAR(frequency, frequencies[c.bin], 1e-12 * frequency);
                // The tolerance is 0.01 on an amplitude of 2, or 0.5 %, just above the 0.41 % that
                // the plain samples may be off.
                EXPECT_NEAR(2.0, amplitudes[c.bin], 0.005 * 2.0);
                // With the trend removed the mean is gone and the sine must be the largest value
                // of the list. Otherwise the mean shows at 0 Hz as itself, not doubled like the
                // other bins.
                if (highPass)
                    EXPECT_EQ(static_cast<int>(c.bin), GNumericalMethods::IndexOfLargestMagnitude(amplitudes, true));
                else
                    EXPECT_NEAR(1.5, amplitudes[0], 0.005 * 1.5);
            }
        }
    }
}

// With no graph there is no region, no trend removal and no window to ask for, yet the source
// still has to compute.
TEST_F(FFTSources, WithoutAGraphTheSamplesAreTakenAsTheyAre)
{
    GFFTSource* source = MakeSource<GFFTSource>(static_cast<FFTGraphDouble*>(nullptr));
    GColumn* x = Column(L"X", L"", {0, 1});
    GColumn* y = Column(L"Y", L"", {1, 1});
    Add(source, {x->GetID(), y->GetID()});
    Compute();
    const std::vector<int> outputs = Outputs(source);
    // Two samples one unit apart are padded to four points, so bin 1 lies at 1 / (4 * 1) = 0.25.
    // An x without a unit counts as seconds.
    EXPECT_EQ((std::vector<double>{0, 0.25}), Values(outputs[0]));
    const std::vector<double> amplitudes = Values(outputs[1]);
    ASSERT_EQ(2u, amplitudes.size());
    // The mean, and 2 |1 - i| over the two samples.
    EXPECT_NEAR(1.0, amplitudes[0], 1e-15);
    EXPECT_NEAR(std::sqrt(2.0), amplitudes[1], 1e-15);
}

TEST_F(FFTSources, TimesInAnyUnitGiveFrequenciesInHertz)
{
    mGraph->SetPreparation(false, false);
    // All three time columns describe the same 10 ms spacing: 10 in milliseconds and 0.01 / 60 in
    // minutes. The fourth x is in metres, which is no time unit, and its numbers are used as if
    // they were seconds.
    GColumn* milliseconds = Column(L"Time ms", L"ms", Times(1000));
    GColumn* minutes = Column(L"Time min", L"min", Times(1.0 / 60));
    GColumn* noTimeUnit = Column(L"Distance", L"m", Times(1));
    // The position is the y of four pairs. They stay four because the x differs each time.
    Add(mSource, {mTime->GetID(), mPosition->GetID(), milliseconds->GetID(), mPosition->GetID(),
                  minutes->GetID(), mPosition->GetID(), noTimeUnit->GetID(), mPosition->GetID()});
    Compute();
    const std::vector<int> outputs = Outputs(mSource);
    ASSERT_EQ(8u, outputs.size());
    const std::vector<double> seconds = Values(outputs[0]);
    ASSERT_EQ(64u, seconds.size());
    EXPECT_DOUBLE_EQ(100.0 / 128, seconds[1]); // 1 / (128 x 10 ms)
    for (std::size_t pair = 1; pair < 4; ++pair)
    {
        const std::vector<double> frequencies = Values(outputs[2 * pair]);
        ASSERT_EQ(seconds.size(), frequencies.size()) << pair;
        // Converting the unit may cost a rounding step, hence the relative tolerance. At index 0
        // the tolerance is 0, so the first frequency must be exactly 0 in every unit.
        for (std::size_t i = 0; i < seconds.size(); ++i)
            EXPECT_NEAR(seconds[i], frequencies[i], 1e-12 * seconds[i]) << pair << " at " << i;
        // The amplitudes do not depend on the time scale, so they must agree to the last bit.
        EXPECT_EQ(Values(outputs[1]), Values(outputs[2 * pair + 1])) << pair;
    }
}

TEST_F(FFTSources, TheSelectedRegionChoosesTheRows)
{
    mGraph->SetPreparation(false, false);
    // x 0..19 s; row 7 of y is struck out, so the row is left out of both.
    GColumn* x = Column(L"T", L"s", {});
    GColumn* y = Column(L"Y", L"", {});
    for (int i = 0; i < 20; ++i)
    {
        x->AppendValue(i);
        y->AppendValue(std::cos(i * 0.7) + i % 3);
    }
    // Only y is struck out at row 7, while x keeps a valid 7 there. Dropping the row from y alone
    // would pair each later y with the wrong x.
    y->SetRowsStruckOut(7, 7, true, false);
    Add(mSource, {x->GetID(), y->GetID()});
    const std::vector<int> outputs = Outputs(mSource);

    // Builds the samples expected for a range of rows, both ends included. Rows 5 to 12 without
    // row 7 give seven samples, and both lists skip the same row.
    auto rows = [](int first, int last, bool skipSeven)
    {
        std::pair<std::vector<double>, std::vector<double>> values;
        for (int i = first; i <= last; ++i)
            if (!(skipSeven && i == 7))
            {
                values.first.push_back(i);
                values.second.push_back(std::cos(i * 0.7) + i % 3);
            }
        return values;
    };
    // Region limits are x values, while first and last are row numbers. From 4.5 to 12 starts at
    // row 5, the first x not below 4.5, and includes row 12. With the region off, its limits of 50
    // and 60 must have no effect.
    const struct
    {
        const char* name;
        bool on;
        double from;
        double to;
        int first; // -1: no rows
        int last;
    } cases[] = {
        {"no region", false, 50, 60, 0, 19},
        {"inside the data", true, 4.5, 12, 5, 12},
        {"to beyond the last x: up to the last row", true, 5, 100, 5, 19},
        {"from beyond the last x: nothing", true, 25, 30, -1, -1},
        {"a single row: too few for a spectrum", true, 4.5, 4.7, -1, -1},
    };
    for (const auto& c : cases)
    {
        // Outputs filled before, so that emptying them shows.
        mGraph->SetRegion(false, 0, 0);
        mSource->Message(489, nullptr);
        ASSERT_FALSE(Values(outputs[0]).empty());

        mGraph->SetRegion(c.on, c.from, c.to);
        mSource->Message(489, nullptr);
        // Stays a pair of empty lists for the cases without a spectrum, so the outputs must have
        // been emptied and must not keep the full spectrum computed just before.
        std::pair<std::vector<double>, std::vector<double>> expected;
        if (c.first >= 0)
        {
            const auto [xs, ys] = rows(c.first, c.last, true);
            expected = GMathEngine::fft(xs, ys, 0);
            // Two empty lists would compare equal, so the expected spectrum has to hold something
            // before it can prove anything.
            ASSERT_FALSE(expected.first.empty()) << c.name;
        }
        EXPECT_EQ(expected.first, Values(outputs[0])) << c.name;
        EXPECT_EQ(expected.second, Values(outputs[1])) << c.name;
    }
}

// Only rows where both x and y are valid numbers are samples: a gap in
// either column drops that row, and every later y stays with its x.
TEST_F(FFTSources, ARowWithoutBothNumbersIsLeftOutOfBothLists)
{
    mGraph->SetPreparation(false, false);
    // x and y are the cells as entered; xs and ys are the samples that must remain. In the last
    // case row 2 goes because y holds text and row 5 because y has no such row, which leaves rows
    // 0, 1, 3 and 4.
    const struct
    {
        const char* name;
        std::vector<GCell> x;
        std::vector<GCell> y;
        std::vector<double> xs;
        std::vector<double> ys;
    } cases[] = {
        {"a blank y",
         {Num(0), Num(1), Num(2), Num(3), Num(4)},
         {Num(5), Blank(), Num(7), Num(6), Num(9)},
         {0, 2, 3, 4},
         {5, 7, 6, 9}},
        {"a blank x",
         {Num(0), Num(kNaN, GCell::kBlank), Num(2), Num(3), Num(4)},
         {Num(5), Num(8), Num(7), Num(6), Num(9)},
         {0, 2, 3, 4},
         {5, 7, 6, 9}},
        {"a text cell and a shorter y",
         {Num(0), Num(1), Num(2), Num(3), Num(4), Num(5)},
         {Num(5), Num(8), Text(L"n/a"), Num(6), Num(9)},
         {0, 1, 3, 4},
         {5, 8, 6, 9}},
    };
    for (const auto& c : cases)
    {
        GColumn* x = Column(L"X", L"s", {});
        GColumn* y = Column(L"Y", L"", {});
        Fill(*x, c.x);
        Fill(*y, c.y);
        Add(mSource, {x->GetID(), y->GetID()});
        const std::vector<int> outputs = Outputs(mSource);
        mSource->Message(489, nullptr);
        const auto [frequencies, amplitudes] = GMathEngine::fft(c.xs, c.ys, 0);
        ASSERT_FALSE(frequencies.empty()) << c.name;
        // Pairs pile up in the same source from case to case, so the pair just added is the last
        // one and its outputs are the last two.
        EXPECT_EQ(frequencies, Values(outputs[outputs.size() - 2])) << c.name;
        EXPECT_EQ(amplitudes, Values(outputs.back())) << c.name;
    }
}

TEST_F(FFTSources, AChangedColumnRecomputesOnlyItsPairs)
{
    GColumn* velocity = Column(L"Velocity", L"m/s", Wave());
    Add(mSource, {mTime->GetID(), mPosition->GetID(), mTime->GetID(), velocity->GetID()});
    // The computation queued by adding the pairs is delivered first, so that its announcements and
    // graph requests are not mistaken for those of the messages below.
    Compute();
    const std::vector<int> outputs = Outputs(mSource);
    for (int id : outputs)
        Listen(*ColumnOf(id));
    const std::vector<double> before = Values(outputs[3]);
    mGraph->TakeRequests();

    // The time column grows unannounced, so only the velocity's pair sees it.
    mTime->AppendValue(0.64);
    // The new velocity needs the time 0.64 beside it. Without a valid x in the same row it would
    // be left out, and the spectrum would not change.
    velocity->AppendValue(4);
    mListener.Clear();
    mSource->Message(94, velocity);
    // Counts cannot be negative, so a sum of 0 means that neither output of the position's pair
    // was announced.
    EXPECT_EQ(0, Announced(outputs[0]) + Announced(outputs[1]));
    EXPECT_LE(1, Announced(outputs[2]));
    EXPECT_LE(1, Announced(outputs[3]));
    EXPECT_NE(before, Values(outputs[3]));

    // Rows arriving during a collection name the column by ID.
    mTime->AppendValue(0.65);
    velocity->AppendValue(5);
    mListener.Clear();
    // The columns started with 64 rows and have grown twice, so the newest row has index 65.
    // Message 95 carries this range where message 94 carries the column.
    SColumnRowRange range{velocity->GetID(), 65, 65, false};
    mSource->Message(95, &range);
    EXPECT_EQ(0, Announced(outputs[0]) + Announced(outputs[1]));
    EXPECT_LE(1, Announced(outputs[3]));
    // One request for each of the two messages, gathered since the list was last emptied.
    EXPECT_EQ((std::pair<std::vector<int>, bool>{{5, 5}, true}), mGraph->TakeRequests());

    // A column that is no input changes nothing, but the graph still
    // rescales and redraws.
    GColumn* other = Column(L"Other", L"", {1, 2, 3});
    mListener.Clear();
    mSource->Message(94, other);
    EXPECT_TRUE(mListener.mReceived.empty());
    EXPECT_EQ((std::pair<std::vector<int>, bool>{{5}, true}), mGraph->TakeRequests());
}

TEST_F(FFTSources, DeletingAnInputDeletesItsPairsOutputsAndWhatHoldsNothingElse)
{
    // The data set goes when no pair is left, and the source goes with it. The graph goes only if
    // it plots nothing else, so the source can disappear while its graph stays.
    const struct
    {
        const char* name;
        bool secondPair; // (time, velocity) is analysed too
        bool plotsOther; // the graph also draws a fitted model
        bool dataSetGoes;
        bool graphGoes;
        bool sourceGoes;
    } cases[] = {
        {"the only pair", false, false, true, true, true},
        {"the graph plots more", false, true, true, false, true},
        {"another pair stays", true, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Messages left over from the fixture or from the case before must not be delivered in the
        // middle of this one.
        GMessenger::ClearPendingMessages();
        auto* graph = MakeGraph<FFTGraphDouble>();
        auto* source = MakeSource<GFFTSource>(graph);
        const int sourceID = source->GetID();
        GColumn* time = Column(L"Time", L"s", Times(1));
        GColumn* position = Column(L"Position", L"m", Wave());
        GColumn* velocity = Column(L"Velocity", L"m/s", Wave());
        std::vector<int> inputs{time->GetID(), position->GetID()};
        if (c.secondPair)
            inputs.insert(inputs.end(), {time->GetID(), velocity->GetID()});
        Add(source, inputs);
        Compute();
        const std::vector<int> outputs = Outputs(source);
        // The IDs of the data set, graph and source are noted while the objects exist. After the
        // deletion the pointers may dangle, and only an ID can be asked whether its object still
        // lives.
        const int dataSetID = source->GetOutputDataSetID();
        for (int id : outputs)
            graph->Plot(id);
        if (c.plotsOther)
            graph->Plot(Model());
        const int graphID = graph->GetID();
        // From here on the queue holds only what the deletion itself puts there.
        GMessenger::ClearPendingMessages();

        GStdObject::DeleteChildByID(mDataSet, position->GetID());
        const std::vector<std::pair<int, int>> queued = Queued();
        // Looked at before delivery: a graph that stays must have message 573 queued exactly once,
        // and a graph that goes must not.
        EXPECT_EQ(!c.graphGoes,
                  std::count(queued.begin(), queued.end(), std::pair<int, int>{graphID, 573}) == 1);
        GMessenger::DeliverAllPendingMessages();

        EXPECT_FALSE(Lives(outputs[0]));
        EXPECT_FALSE(Lives(outputs[1]));
        EXPECT_EQ(!c.dataSetGoes, Lives(dataSetID));
        EXPECT_EQ(!c.graphGoes, Lives(graphID));
        EXPECT_EQ(!c.sourceGoes, Lives(sourceID));
        // The source may be used through its pointer only if it survived.
        if (c.secondPair && Lives(sourceID))
        {
            // The remaining pair is the source's only one, and still follows
            // its columns.
            EXPECT_EQ((std::vector<int>{time->GetID(), velocity->GetID()}), Inputs(source));
            EXPECT_EQ((std::vector<int>{outputs[2], outputs[3]}), Outputs(source));
            velocity->AppendValue(3);
            // Sent through the column's own broadcast and not straight to the source, so it also
            // shows that the remaining pair is still connected. The new values are read without
            // delivering the queue.
            velocity->Broadcast(94, velocity);
            EXPECT_EQ(Values(outputs[3]),
                      GMathEngine::fft(time->GetValidValues(), velocity->GetValidValues(), 3).second);
        }
        // Clears away what the case leaves behind, so that the next one starts with its own
        // columns and graph only. The position column is already gone, and the graph is deleted
        // only if it is still there.
        for (int id : {time->GetID(), velocity->GetID()})
            GStdObject::DeleteChildByID(mDataSet, id);
        GMessenger::DeliverAllPendingMessages();
        if (Lives(graphID))
            GStdObject::DeleteChildByID(&mPage, graphID);
    }
}

// The working memory of the spectra stays with the source from one
// recomputation to the next and goes with it.
TEST_F(FFTSources, TheSpectrumsWorkingMemoryStaysWithTheSourceUntilItIsDeleted)
{
    // The byte count covers all workspaces in the process, so the test compares against this
    // starting value and does not expect 0.
    const std::size_t before = GFourierWorkspace::GetBlockBytesOfAll();
    auto* graph = MakeGraph<FFTGraphDouble>();
    auto* source = MakeSource<GFFTSource>(graph);
    const int sourceID = source->GetID();
    GColumn* time = Column(L"Time", L"s", Times(1, 3000));
    GColumn* position = Column(L"Position", L"m", Wave(3000));
    Add(source, {time->GetID(), position->GetID()});
    Compute();
    const std::size_t kept = source->GetFourierWorkspace().GetBlockBytes();
    EXPECT_LT(0u, kept);
    EXPECT_EQ(before + kept, GFourierWorkspace::GetBlockBytesOfAll());

    // A batch more: the same memory serves, and the spectrum is the one a
    // fresh computation gives.
    time->AppendValue(30.0);
    // Both columns grow to 3001 rows, the time by 3000 * 0.01 = 30, before the single broadcast.
    // Announcing the time first would compute a spectrum without the new row.
    position->AppendValue(0.5);
    time->Broadcast(94, time);
    // Row 3001 must fit into the memory already held: neither growth nor a release between
    // computations is allowed.
    EXPECT_EQ(kept, source->GetFourierWorkspace().GetBlockBytes());
    // This graph's preparation was never set, and the flags are 3: trend removal and window are
    // both on from the start.
    EXPECT_EQ(Values(Outputs(source)[1]),
              GMathEngine::fft(time->GetValidValues(), position->GetValidValues(), 3).second);

    // Deleting the only input column deletes the source.
    GStdObject::DeleteChildByID(mDataSet, position->GetID());
    GMessenger::DeliverAllPendingMessages();
    // If the source were still alive its memory would rightly be counted, so the final comparison
    // makes sense only after this check.
    ASSERT_FALSE(Lives(sourceID));
    EXPECT_EQ(before, GFourierWorkspace::GetBlockBytesOfAll());
}

std::wstring Tagged(int tag, const std::wstring& content)
{
    return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
}

TEST_F(FFTSources, TheBlockRoundTrips)
{
    // The block is written and read for a user with a decimal comma, which must not disturb the ID
    // lists.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GColumn* velocity = Column(L"Velocity", L"m/s", Wave());
    Add(mSource, {mTime->GetID(), mPosition->GetID(), mTime->GetID(), velocity->GetID()});
    const std::wstring text = WriteToText([&](std::wostream& stream) { mSource->WriteToXDUDStream(stream); });
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagFFTSource)));
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatEndTag(GFileIO::kTagFFTSource)));

    std::wistringstream stream(text);
    GFileIO reader(stream, 0, L"test");
    // The start tag is consumed here; ReadFromFile continues with the content of the block.
    ASSERT_EQ(GFileIO::kTagFFTSource, reader.GetNextTag());
    // Reads without a graph. The lists and the data set ID must come from the block alone.
    GFFTSource read(nullptr);
    read.ReadFromFile(reader);
    EXPECT_FALSE(reader.HasReadError());
    EXPECT_EQ(Inputs(mSource), Inputs(&read));
    EXPECT_EQ(Outputs(mSource), Outputs(&read));
    EXPECT_EQ(mSource->GetOutputDataSetID(), read.GetOutputDataSetID());
    EXPECT_EQ(2, read.GetBroadcastCount());
}

TEST_F(FFTSources, ListsThatDoNotPairUpAreCutToTheirPairsWhenRead)
{
    // Each list is written as its count followed by the IDs. The pairs kept are the smaller of the
    // two counts after halving and rounding down: 2 inputs and 5 outputs allow min(1, 2) = 1 pair,
    // and a single input allows none.
    const struct
    {
        std::wstring in;
        std::wstring out;
        std::vector<int> inputs;
        std::vector<int> outputs;
        bool cut;
    } cases[] = {
        {L"4 1 2 3 4 ", L"4 5 6 7 8 ", {1, 2, 3, 4}, {5, 6, 7, 8}, false},
        {L"3 1 2 3 ", L"3 5 6 7 ", {1, 2}, {5, 6}, true},
        {L"4 1 2 3 4 ", L"2 5 6 ", {1, 2}, {5, 6}, true},
        {L"2 1 2 ", L"5 5 6 7 8 9 ", {1, 2}, {5, 6}, true},
        {L"1 1 ", L"0 ", {}, {}, true},
    };
    for (const auto& c : cases)
    {
        std::wistringstream stream(
            GFileIO::FormatStartTag(GFileIO::kTagFFTSource) + Tagged(GFileIO::kTagBulkSourceInIDs, c.in) +
            Tagged(GFileIO::kTagBulkSourceOutIDs, c.out) + GFileIO::FormatEndTag(GFileIO::kTagFFTSource));
        GFileIO reader(stream, 0, L"test");
        ASSERT_EQ(GFileIO::kTagFFTSource, reader.GetNextTag());
        GFFTSource read(nullptr);
        // Has to exist before the block is read, because the message about cut lists is written
        // during the reading. Lists that match must not cause it.
        TraceCapture traces;
        read.ReadFromFile(reader);
        EXPECT_EQ(c.inputs, Inputs(&read)) << c.in;
        EXPECT_EQ(c.outputs, Outputs(&read)) << c.out;
        EXPECT_EQ(c.cut, traces.Text().find(L"do not pair up") != std::wstring::npos) << c.in;
        // The columns are gone: nothing to compute, and nothing to assert.
        EXPECT_EQ(0, read.Message(489, nullptr));
    }
}
} // namespace
