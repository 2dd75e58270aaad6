// Number and text conversion: the five format types, significant figures,
// parsing with the user's separator, integers, hexadecimal and small text
// helpers. Every format table also runs under a comma locale built here, so
// no system locale needs to be installed.
#include "GApplicationBrain.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "TestBrains.h"
#include "numpunctNO_COMMAS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace
{

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Wide numeric punctuation of a user locale: its decimal point, and grouping
// by three with a thousands separator, as most system locales have.
class UserPunct : public std::numpunct<wchar_t>
{
public:
    UserPunct(wchar_t decimalPoint, wchar_t thousands) : mDecimalPoint(decimalPoint), mThousands(thousands) {}

protected:
    wchar_t do_decimal_point() const override { return mDecimalPoint; }
    wchar_t do_thousands_sep() const override { return mThousands; }
    // A character of value 3, not the digit 3: groups of three digits, repeated to the left.
    std::string do_grouping() const override { return "\3"; }

private:
    wchar_t mDecimalPoint;
    wchar_t mThousands;
};

std::locale UserLocale(wchar_t decimalPoint, wchar_t thousands)
{
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    return std::locale(std::locale::classic(), new UserPunct(decimalPoint, thousands));
}

// A running application brain whose number locale is the one a user with the
// given decimal point would get: digit grouping dropped.
class NumberLocaleFixture
{
public:
    explicit NumberLocaleFixture(wchar_t decimalPoint)
    {
        // The brain comes first, because the preferences used below are reached through the
        // running application.
        mBrain = std::make_unique<GApplicationBrain>(TopLevelObjects(TopLevelObjects::kNone));
        GPreferences* prefs = GetAppPrefs();
        // The inner locale groups digits as a user's would; numpunctNO_COMMAS then replaces that
        // facet. The thousands separator is chosen to differ from the decimal point.
        prefs->mNumberLocale = std::locale(UserLocale(decimalPoint, decimalPoint == L',' ? L'.' : L','),
                                           new numpunctNO_COMMAS(decimalPoint));
        // Follows a direct change of mNumberLocale, so that the separator used by the conversions
        // matches the new locale.
        prefs->UpdateDecimalPoint();
    }

private:
    std::unique_ptr<GApplicationBrain> mBrain;
};

std::wstring WithSeparator(std::wstring text, wchar_t separator)
{
    for (wchar_t& c : text)
        if (c == L'.')
            c = separator;
    return text;
}

// Runs each test once with a period and once with a comma as the user's separator.
class ConversionTest : public ::testing::TestWithParam<wchar_t>
{
protected:
    // The brain lives from SetUp to TearDown, so none is left over for the later tests that need
    // there to be none.
    void SetUp() override { mLocale.emplace(GetParam()); }
    void TearDown() override { mLocale.reset(); }
    wchar_t Separator() const { return GetParam(); }
    // The expected text of a table written with a period.
    std::wstring Shown(const wchar_t* text) const { return WithSeparator(text, Separator()); }

private:
    std::optional<NumberLocaleFixture> mLocale;
};

struct SFormatCase
{
    double value;
    // Its meaning depends on the type: ignored for 0, decimal places for 1, significant figures
    // for 2, and digits after the point for 4.
    int precision;
    int type;
    // Written with a period; Shown puts in the separator under test before comparing.
    const wchar_t* expected;
};

TEST_P(ConversionTest, ConvertNumberToStringGivesTheTextOfEachFormatType)
{
    // Exponents have at least three digits, as in 1E+020. With one decimal place 1234567.89 stays
    // 1234567.9, while 12345678.9 would need ten characters and becomes 1.2E+007. A value that
    // rounds to zero loses its minus sign, so -0.004 with two places is 0.00 but -0.01 keeps it.
    // With significant figures trailing zeros are kept, so 100 with four is 100.0, yet zero itself
    // is just 0.
    const SFormatCase cases[] = {
        // general: 12 significant digits, the precision ignored
        {0.1, 3, 0, L"0.1"},
        {1e20, 3, 0, L"1E+020"},
        {1e-5, 3, 0, L"1E-005"},
        {0.0001, 3, 0, L"0.0001"},
        {1.23456789012345e14, 3, 0, L"1.23456789012E+014"},
        {-2.5, 0, 0, L"-2.5"},
        {1e300, 3, 0, L"1E+300"},
        {1234567, 3, 0, L"1234567"},
        // decimal places
        {1234.5678, 2, 1, L"1234.57"},
        {12345678.9, 2, 1, L"1.23E+007"},
        {123456789, 0, 1, L"123456789"},
        {1234567890, 0, 1, L"1234567890"},
        {1e15, 0, 1, L"1E+015"},
        // ten characters are enough for the shorter text to be taken
        {1e9, 0, 1, L"1E+009"},
        {12345678.9, 1, 1, L"1.2E+007"},
        {1234567.89, 1, 1, L"1234567.9"},
        {123456.789, 3, 1, L"123456.789"},
        {2.5, 0, 1, L"2"},
        {-0.004, 2, 1, L"0.00"},
        {-0.4, 0, 1, L"0"},
        {-0.0, 2, 1, L"0.00"},
        {-0.01, 2, 1, L"-0.01"},
        {-0.6, 0, 1, L"-1"},
        {1.5, 1, 1, L"1.5"},
        // significant figures
        {1.5, 4, 2, L"1.500"},
        {100, 4, 2, L"100.0"},
        {0.05, 3, 2, L"0.0500"},
        {-1.5, 3, 2, L"-1.50"},
        {1000000, 3, 2, L"1.00E+006"},
        {1234567, 3, 2, L"1.23E+006"},
        {0, 3, 2, L"0"},
        {123456, 0, 2, L"123456"},
        // automatic: decimal places up to 7, else general
        {1234.5678, 2, 3, L"1234.57"},
        {1234.5678, 7, 3, L"1234.5678000"},
        {1234.5678, 8, 3, L"1234.5678"},
        // scientific: a precision of 0 is taken as 1
        {1.5, 0, 4, L"1.5E+000"},
        {1234.5, 2, 4, L"1.23E+003"},
        {-0.00012, 3, 4, L"-1.200E-004"},
        // a negative precision means general, whatever the type
        {1234.5678, -1, 1, L"1234.5678"},
        {1234.5678, -1, 2, L"1234.5678"},
        // near the end of the double range the digits are cut, never
        // rounded to a text beyond it
        {-1.519e308, 1, 2, L"-1E+308"},
        {1.7976931348623157e308, 3, 2, L"1.79E+308"},
        {1.7976931348623157e308, 2, 2, L"1.7E+308"},
        {1.5e308, 1, 2, L"1E+308"},
        {1.7e308, 4, 2, L"1.700E+308"},
        {1.7976931348623157e308, 1, 4, L"1.7E+308"},
        {-1.7976931348623157e308, 3, 4, L"-1.797E+308"},
        {1.7976931348623157e308, 12, 0, L"1.79769313486E+308"},
        {1.4e308, 1, 2, L"1E+308"},
        // unknown types give nothing
        {1.5, 2, 5, L""},
        {1.5, 2, -1, L""},
    };
    for (const SFormatCase& c : cases)
    {
        const std::wstring text = GTextUtils::ConvertNumberToString(c.value, c.precision, c.type, false);
        EXPECT_EQ(text, Shown(c.expected)) << c.value << " precision " << c.precision << " type " << c.type;
        if (c.type >= 0 && c.type <= 4)
        {
            // The text must read back as a finite number. Rounding the largest double, about
            // 1.7977E+308, to three figures would give 1.80E+308, which is beyond the range, so
            // its digits are cut to 1.79E+308. The unknown types give an empty text and are left
            // out.
            EXPECT_TRUE(std::isfinite(GTextUtils::ConvertStringToNumber(text))) << c.value;
        }
    }
}

TEST_P(ConversionTest, PeriodFlagWritesAPeriodForOtherPrograms)
{
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 1, 1, false), Shown(L"1.5"));
    // The same call as above except for the flag, which puts the period in whatever separator the
    // user has.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 1, 1, true), L"1.5");
    // Four figures end at the units, so the text has no separator at all and rounds to -1235.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(-1234.56, 4, 2, true), L"-1235");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(12345678.9, 2, 1, true), L"1.23E+007");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1e-5, 3, 0, true), L"1E-005");
}

TEST_P(ConversionTest, NonFiniteValuesShowTheNotANumberTextInEveryType)
{
    // Looked up by its key, so the test does not depend on the wording.
    const std::wstring notANumber = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
    for (double value : {kNaN, kInf, -kInf})
        for (int type = 0; type <= 4; ++type)
            for (int precision : {-1, 0, 3, 9})
            {
                EXPECT_EQ(GTextUtils::ConvertNumberToString(value, precision, type, false), notANumber)
                    << value << " type " << type;
                EXPECT_EQ(GTextUtils::ConvertNumberToString(value, precision, type, true), notANumber);
            }
    EXPECT_EQ(GTextUtils::ConvertNumberToSignificantFigures(kNaN, 3), notANumber);
}

TEST_P(ConversionTest, PrecisionAndRoundedStrings)
{
    // The flag decides what the precision counts: with true 1.5 and 3 give three decimal places,
    // 1.500, and with false three significant figures, 1.50.
    EXPECT_EQ(GTextUtils::ConvertNumberToPrecisionString(1.5, 3, true), Shown(L"1.500"));
    EXPECT_EQ(GTextUtils::ConvertNumberToPrecisionString(1.5, 3, false), Shown(L"1.50"));
    EXPECT_EQ(GTextUtils::ConvertNumberToPrecisionString(12345678.9, 2, true), Shown(L"1.23E+007"));

    // A negative n rounds to the left of the point, so 1250 with -2 gives 1300. Halves go upwards
    // for both signs: 2.5 becomes 3 and -2.5 becomes -2. This differs from the decimal-places
    // type, where 2.5 without decimals gives 2. Trailing zeros are not written.
    struct
    {
        double value;
        int n;
        const wchar_t* expected;
    } const cases[] = {
        {2.5, 0, L"3"},        {-2.5, 0, L"-2"},     {1234, -2, L"1200"}, {1250, -2, L"1300"},
        {3.14159, 2, L"3.14"}, {3.145, 1, L"3.1"},   {-0.04, 1, L"0"},    {123456.789, 1, L"123456.8"},
        {0.5, 0, L"1"},        {1e-7, 9, L"1E-007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GTextUtils::ConvertNumberToRoundedString(c.value, c.n), Shown(c.expected))
            << c.value << " to " << c.n;
}

struct SParseCase
{
    const wchar_t* text;
    bool ok;
    double value; // NaN: the value read is NaN
};

void ExpectParse(bool ok, double value, const SParseCase& c, const wchar_t* what)
{
    EXPECT_EQ(ok, c.ok) << what;
    // NaN is not equal to itself, so an ordinary comparison would fail even when the right value
    // was read.
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(value)) << what << " gave " << value;
    else
        EXPECT_EQ(value, c.value) << what;
}

TEST_P(ConversionTest, TryConvertStringToNumberAcceptsTheUsersSeparatorAndAPeriod)
{
    // The value is set even when the answer is false: it is the leading number, or NaN if there is
    // none. 12abc gives 12, and 1e gives 1 because an exponent needs a digit. Complete numbers are
    // held within 1e99 and, unless zero, above 1.1e-99 in size, so 1e300 gives 1e99 but 1e-400
    // underflows to a plain 0. Text with other characters behind the number is not held to these
    // limits.
    const SParseCase cases[] = {
        {L"1.5", true, 1.5},
        {L"12", true, 12},
        {L" \t12 \r\n", true, 12},
        {L"+5", true, 5},
        {L"-.5", true, -0.5},
        {L"5.", true, 5},
        {L"1E5", true, 1e5},
        {L"2.5e-3", true, 2.5e-3},
        {L"-1e+2", true, -100},
        {L"12abc", false, 12},
        {L"1e", false, 1},
        {L"1e+", false, 1},
        {L"1 2", false, 1},
        {L"1.2.3", false, 1.2},
        {L"abc", false, kNaN},
        {L"", false, kNaN},
        {L"   ", false, kNaN},
        {L".", false, kNaN},
        {L"-", false, kNaN},
        {L"e5", false, kNaN},
        {L"inf", false, kNaN},
        {L"-infinity", false, kNaN},
        {L"nan", false, kNaN},
        {L"0x10", false, 0},
        // magnitudes the program can print
        {L"1e300", true, 1e99},
        {L"-1e300", true, -1e99},
        {L"1e-120", true, 1.1e-99},
        {L"-1e-120", true, -1.1e-99},
        {L"0", true, 0},
        {L"1e-400", true, 0},
        // beyond the double range
        {L"1e400", false, kNaN},
        {L"-1e400", false, kNaN},
        {L"1e400x", false, kNaN},
        // the leading number, unclamped, when other characters follow
        {L"1e300 m", false, 1e300},
    };
    for (const SParseCase& c : cases)
    {
        const std::wstring text = WithSeparator(c.text, Separator());
        // None of the cases expects 99, so a value that was not written would show up.
        double value = 99;
        const bool ok = GTextUtils::TryConvertStringToNumber(text, &value);
        ExpectParse(ok, value, c, text.c_str());
        // The value pointer may be null when just the answer is wanted, and the answer must stay
        // the same.
        EXPECT_EQ(GTextUtils::TryConvertStringToNumber(text, nullptr), c.ok);
        // ConvertStringToNumber gives whatever was read.
        const double converted = GTextUtils::ConvertStringToNumber(text);
        // This form returns no success flag, so the expected one is passed in and just the value
        // is compared.
        ExpectParse(c.ok, converted, c, text.c_str());
        // The period is always accepted.
        ExpectParse(GTextUtils::TryConvertStringToNumber(c.text, &value), value, c, c.text);
    }
}

TEST_P(ConversionTest, GroupedTextIsNotOneNumber)
{
    double value = 0;
    // "1,234.5": with a comma as separator "1.234.5", else "1" then ",234.5".
    EXPECT_FALSE(GTextUtils::TryConvertStringToNumber(L"1,234.5", &value));
    // The value is the number read up to the character that stopped it: the second period under a
    // comma locale, the comma itself otherwise.
    EXPECT_EQ(value, Separator() == L',' ? 1.234 : 1.0);
}

TEST_P(ConversionTest, ParseNumberTextTakesOnlyAPeriod)
{
    double value = 0;
    EXPECT_TRUE(GTextUtils::ParseNumberText(L"1.5", &value));
    EXPECT_EQ(value, 1.5);
    // Fails under the comma locale as well, since this parser does not look at the user's
    // separator. It reads 1 and stops.
    EXPECT_FALSE(GTextUtils::ParseNumberText(L"1,5", &value));
    EXPECT_EQ(value, 1.0);
    EXPECT_TRUE(GTextUtils::ParseNumberText(L"-1e-200", &value));
    // The lower limit on the size applies here too and keeps the sign.
    EXPECT_EQ(value, -1.1e-99);
}

TEST_P(ConversionTest, FormattedNumbersReadBack)
{
    // The values run from zero over ordinary sizes to exponents of both signs, so each type has to
    // write both plain and scientific texts.
    for (double value : {0.0, 1.5, -2.25, 123456.789, 1e-7, 6.02214076e23, -9.87654321e-45})
        for (int type = 0; type <= 4; ++type)
        {
            const std::wstring text = GTextUtils::ConvertNumberToString(value, 12, type, false);
            double back = kNaN;
            ASSERT_TRUE(GTextUtils::TryConvertStringToNumber(text, &back)) << text;
            // Twelve decimal places keep no digit of a tiny value.
            const double tolerance = std::max(std::fabs(value) * 1e-11, type == 1 ? 1e-12 : 0.0);
            // Twelve digits leave a relative error below 1e-11. With decimal places the error is
            // absolute: -9.87654321e-45 is written as zeros and reads back as 0, which the 1e-12
            // allows. Zero itself must come back exactly in the other types.
            EXPECT_NEAR(back, value, tolerance) << text;
        }
}

TEST_P(ConversionTest, IntegersAreWrittenWithoutGrouping)
{
    EXPECT_EQ(GTextUtils::ConvertIntToString(1234567), L"1234567");
    EXPECT_EQ(GTextUtils::ConvertIntToString(-5), L"-5");
    // INT_MIN has no positive counterpart in int, so writing it by turning the sign around would
    // overflow.
    EXPECT_EQ(GTextUtils::ConvertIntToString(INT_MIN), L"-2147483648");
    // The largest 32-bit unsigned value; passed through a signed int it would come out as -1.
    EXPECT_EQ(GTextUtils::ConvertUnsignedToString(4294967295u), L"4294967295");
    EXPECT_EQ(GTextUtils::ConvertIntToNarrowString(-1234567), "-1234567");
    EXPECT_EQ(GTextUtils::ConvertUnsignedToNarrowString(0), "0");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1234567, 0, 1, false), L"1234567");
}

// The generator supplies words because GoogleTest allows just letters, digits and underscores in
// parameter names, so neither separator could serve as one.
INSTANTIATE_TEST_SUITE_P(Separators, ConversionTest, ::testing::Values(L'.', L','),
                         [](const ::testing::TestParamInfo<wchar_t>& info)
                         { return info.param == L'.' ? "Period" : "Comma"; });

// --- Without an application brain, and the number locale itself ---

TEST(NumberLocale, WithoutABrainNumbersUseAPeriod)
{
    // The rest of the test rests on this: no brain may be left over from an earlier test.
    ASSERT_EQ(GetAppBrain(), nullptr);
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 2, 1, false), L"1.50");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 2, 1, true), L"1.50");
    EXPECT_EQ(GTextUtils::ConvertNumberToSignificantFigures(100, 4), L"100.0");
    EXPECT_EQ(GTextUtils::ConvertStringToNumber(L"2.5"), 2.5);
    // Without a user's separator the comma is an ordinary character that ends the number, so 2 is
    // read.
    EXPECT_EQ(GTextUtils::ConvertStringToNumber(L"2,5"), 2.0);
    wchar_t separator = L'x';
    // With no brain the message goes unanswered: the result is -1 and the caller's variable keeps
    // its x.
    EXPECT_EQ(GMessenger::SendMessage(59, &separator), -1);
    EXPECT_EQ(separator, L'x');
}

TEST(NumberLocale, MessageFiftyNineAnswersTheFullSeparator)
{
    // U+066B, the Arabic decimal separator: cut to 8 bits it would be "k".
    NumberLocaleFixture arabic(L'\u066B');
    // Starts as a period, so the check below fails if the message writes nothing.
    wchar_t separator = L'.';
    GMessenger::SendMessage(59, &separator);
    EXPECT_EQ(separator, L'\u066B');
    EXPECT_EQ(GetAppPrefs()->GetDecimalSeparator(), L'\u066B');
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 1, 1, false), L"1\u066B5");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 3, 2, false), L"1\u066B50");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(100, 4, 2, false), L"100\u066B0");
    // The period flag overrides this separator too, as it does the comma.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.5, 1, 1, true), L"1.5");
    EXPECT_EQ(GTextUtils::ConvertStringToNumber(L"1\u066B5"), 1.5);
    // A period is still read under a locale that uses neither a period nor a comma.
    EXPECT_EQ(GTextUtils::ConvertStringToNumber(L"1.5"), 1.5);
}

TEST(NumberLocale, TheNumberLocaleHasNoDigitGrouping)
{
    // A German-like user: comma decimal point, period thousands separator.
    std::wostringstream grouped;
    // Shows first that UserLocale does group digits. Otherwise the absence of grouping below could
    // come from a locale that had none to drop.
    grouped.imbue(UserLocale(L',', L'.'));
    grouped << std::fixed;
    grouped.precision(1);
    grouped << 1234567.5;
    ASSERT_EQ(grouped.str(), L"1.234.567,5");

    NumberLocaleFixture german(L',');
    std::wostringstream out;
    // The stream uses the preferences' locale directly, so this checks the locale itself and not
    // the conversion functions.
    out.imbue(GetAppPrefs()->mNumberLocale);
    out << 1234.5 << L' ' << 1234567;
    EXPECT_EQ(out.str(), L"1234,5 1234567");
    // UpdateDecimalPoint also returns the separator it has taken over from the locale.
    EXPECT_EQ(GetAppPrefs()->UpdateDecimalPoint(), L',');
}

TEST(NumberLocale, SavingWithTheClassicLocaleWritesPeriods)
{
    NumberLocaleFixture german(L',');
    GPreferences* prefs = GetAppPrefs();
    const std::locale saved = prefs->mNumberLocale;
    // Changing the locale alone is half of the step; the UpdateDecimalPoint call after it brings
    // the separator in line. The way back below needs the same pair.
    prefs->mNumberLocale = std::locale::classic();
    EXPECT_EQ(prefs->UpdateDecimalPoint(), L'.');
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1234.5, 3, 0, false), L"1234.5");
    EXPECT_EQ(GTextUtils::ConvertNumberToSignificantFigures(2, 3), L"2.00");
    prefs->mNumberLocale = saved;
    EXPECT_EQ(prefs->UpdateDecimalPoint(), L',');
    // The same call as under the classic locale, now with the comma, so the switch leaves nothing
    // behind.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1234.5, 3, 0, false), L"1234,5");
}

TEST(NumberLocale, TheGlobalLocaleDoesNotReachTheConversions)
{
    // Qt gives the C library the user's locale; a C++ global locale with a
    // comma must not leak into text either.
    const std::locale previous = std::locale::global(UserLocale(L',', L'.'));
    // No brain exists here, so a period is right. A comma or a grouped 1.234,50 would show that a
    // stream had picked up the global locale.
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1234.5, 2, 1, false), L"1234.50");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1e-5, 2, 0, false), L"1E-005");
    EXPECT_EQ(GTextUtils::ConvertStringToNumber(L"1.5"), 1.5);
    EXPECT_EQ(GTextUtils::ConvertNarrowStringToNumber("2.5"), 2.5);
    // The global locale belongs to the whole process and would otherwise reach the tests that
    // follow.
    std::locale::global(previous);
}

TEST(NumberLocale, AUserLocaleThatIsNotInstalledFallsBackToClassic)
{
    const char* old = std::getenv("LC_ALL");
    // Copied before setenv, which may make the pointer from getenv invalid. The pointer itself is
    // later tested just for null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    // LC_ALL takes precedence over the other locale variables, so this name is the one that gets
    // looked up.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    GPreferences prefs;
    // The standard library throws when a locale name is not known; the preferences have to handle
    // that themselves and settle on the classic period.
    EXPECT_NO_THROW(prefs.InitializeNumberLocale());
    EXPECT_EQ(prefs.GetDecimalSeparator(), L'.');
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");

    // The brain builds the locale on construction.
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    // The tester's own environment decides the separator here, so it is compared with the locale's
    // facet and not with a fixed character.
    EXPECT_EQ(GetAppPrefs()->GetDecimalSeparator(),
              std::use_facet<std::numpunct<wchar_t>>(GetAppPrefs()->mNumberLocale).decimal_point());
}

TEST(NumberLocale, ASeparatorOfMoreThanOneByteIsKeptWhole)
{
    // The Arabic decimal separator: two bytes in UTF-8, one wide character.
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    GPreferences* prefs = GetAppPrefs();
    const std::locale saved = prefs->mNumberLocale;
    // Given a locale, the function takes it in place of the environment's and sets the separator
    // as well, so no UpdateDecimalPoint call follows.
    prefs->InitializeNumberLocale(UserLocale(L'\u066B', L'\u066C'));
    EXPECT_EQ(prefs->GetDecimalSeparator(), L'\u066B');
    // The locale passed in groups by three, so the empty grouping shows that
    // InitializeNumberLocale dropped it.
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(prefs->mNumberLocale).grouping(), "");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1234.5, 1, 1, false), L"1234\u066B5");
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1234.5, 1, 1, true), L"1234.5");
    EXPECT_EQ(GTextUtils::ConvertNumberToSignificantFigures(2, 3), L"2\u066B00");
    EXPECT_EQ(GTextUtils::ConvertStringToNumber(L"1\u066B25"), 1.25);
    wchar_t separator = L'.';
    GMessenger::SendMessage(59, &separator);
    EXPECT_EQ(separator, L'\u066B');
    // The direct assignment goes round InitializeNumberLocale, so the separator has to be updated
    // by hand after it.
    prefs->mNumberLocale = saved;
    prefs->UpdateDecimalPoint();
}

TEST(NumberLocale, NumpunctNoCommasKeepsThePointAndDropsGrouping)
{
    const std::locale locale(UserLocale(L',', L'.'), new numpunctNO_COMMAS(L'\u066B'));
    const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
    // The point comes from the facet's constructor argument and not from the comma of the locale
    // it is put into.
    EXPECT_EQ(punct.decimal_point(), L'\u066B');
    EXPECT_EQ(punct.grouping(), "");
}

// --- Narrow numbers, integers, hexadecimal, buffers and small text helpers ---

TEST(NarrowNumbers, ConvertNarrowStringToNumberReadsTheLeadingNumber)
{
    // This reader accepts text behind the number and does not limit the size: 1e300 and -1e-120
    // come back as they are, where the wide parser would give 1e99 and -1.1e-99. A comma ends the
    // number, so 1,5 gives 1. Nothing readable and values beyond the double range give NaN.
    struct
    {
        const char* text;
        double value;
    } const cases[] = {
        {"12abc", 12}, {"  3.5e2x", 350}, {"-0.25", -0.25}, {"1,5", 1},    {"1e300", 1e300},
        {"abc", kNaN}, {"", kNaN},        {"1e400", kNaN},  {"nan", kNaN}, {"-1e-120", -1e-120},
    };
    for (const auto& c : cases)
    {
        const double value = GTextUtils::ConvertNarrowStringToNumber(c.text);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << c.text;
        else
            EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(NarrowNumbers, ParseNumberTextReadsNarrowAndWideCharactersAlike)
{
    // Narrow text is read where it stands, wide text through a copy: random
    // texts of number characters (long ones too) read alike, bit for bit,
    // and as the whole-string form reads them.
    const char* const pieces[] = {"0",
                                  "1",
                                  "9",
                                  "5",
                                  ".",
                                  "e",
                                  "E",
                                  "+",
                                  "-",
                                  " ",
                                  "\t",
                                  "x",
                                  "00000000000000000000",
                                  "12345678901234567890",
                                  "e400",
                                  "e-400",
                                  "inf",
                                  "nan",
                                  "\n"};
    std::mt19937 random(21);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text;
        // Counts down to 0 inclusive, so a text has one to eight pieces and is never empty.
        for (int n = static_cast<int>(random() % 8); n >= 0; --n)
            text += pieces[random() % std::size(pieces)];
        // All pieces are plain ASCII, so copying character by character gives the same text in
        // wide form.
        const std::wstring wide(text.begin(), text.end());
        double narrowValue = 0, wideValue = 0, stringValue = 0;
        // This form takes a begin and an end pointer, so it has to stop at the end it is given.
        const bool narrowOk =
            GTextUtils::ParseNumberText(text.data(), text.data() + text.size(), &narrowValue);
        const bool wideOk = GTextUtils::ParseNumberText(wide.data(), wide.data() + wide.size(), &wideValue);
        const bool stringOk = GTextUtils::ParseNumberText(wide, &stringValue);
        ASSERT_EQ(wideOk, narrowOk) << text;
        ASSERT_EQ(wideOk, stringOk) << text;
        // Compared by bytes because == would accept 0.0 for -0.0. NaN is accepted for NaN whatever
        // its bits are.
        for (double value : {narrowValue, stringValue})
            ASSERT_TRUE(std::isnan(wideValue) ? std::isnan(value)
                                              : std::memcmp(&value, &wideValue, sizeof value) == 0)
                << text << ": " << value << " and " << wideValue;
    }
}

TEST(Integers, IsIntegerAndTheIntegerParsers)
{
    // A leading integer is enough: 12abc gives 12, 1.5 gives 1, and 0x1A gives 0 because reading
    // stops at the x. A number outside the int range is a failure with the value 0, not the
    // nearest limit. A sign must be followed directly by a digit.
    struct
    {
        const char* text;
        bool ok;
        int value;
    } const cases[] = {
        {"12", true, 12},
        {"12abc", true, 12},
        {"1.5", true, 1},
        {"  -7", true, -7},
        {"+7", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"- 5", false, 0},
        {"0x1A", true, 0},
    };
    for (const auto& c : cases)
    {
        const std::wstring wide = GTextUtils::ConvertNarrowToWide(c.text);
        // Starts at 99 so that the 0 expected on failure has to be written by the call.
        int value = 99;
        EXPECT_EQ(GTextUtils::IsInteger(wide, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(GTextUtils::IsInteger(wide, nullptr), c.ok) << c.text;
        EXPECT_EQ(GTextUtils::ConvertStringToInteger(wide), c.value) << c.text;
        // Set again, or the result of the wide form could pass for that of the narrow one.
        value = 99;
        EXPECT_EQ(GTextUtils::IsNarrowInteger(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(GTextUtils::ConvertNarrowStringToInteger(c.text), c.value) << c.text;
    }
}

TEST(Integers, IsAllDigits)
{
    EXPECT_TRUE(GTextUtils::IsAllDigits(L"0123456789"));
    // The last text is an Arabic-Indic three: a digit in Unicode, but not one of 0 to 9. The empty
    // text does not count as all digits either.
    for (const wchar_t* text : {L"", L"12a", L"-1", L" 1", L"1.0", L"\u0663"})
        EXPECT_FALSE(GTextUtils::IsAllDigits(text)) << text;
}

TEST(TextHelpers, SplitTrailingInteger)
{
    // Splits at the last space if an integer follows it: My Run 3 gives My Run and 3. The space is
    // dropped, and a minus belongs to the number. If there is no space, or no integer behind it,
    // the text comes back whole with the number 0, as for 12 alone.
    struct
    {
        const wchar_t* text;
        const wchar_t* rest;
        int number;
    } const cases[] = {
        {L"Run 12", L"Run", 12}, {L"My Run 3", L"My Run", 3}, {L"Run x", L"Run x", 0}, {L"Run", L"Run", 0},
        {L"Run ", L"Run ", 0},   {L"Run -2", L"Run", -2},     {L"12", L"12", 0},       {L"", L"", 0},
    };
    for (const auto& c : cases)
    {
        int number = 99;
        EXPECT_EQ(GTextUtils::SplitTrailingInteger(c.text, &number), c.rest) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(GTextUtils::SplitTrailingInteger(c.text, nullptr), c.rest);
    }
}

TEST(TextHelpers, GetTextAtPlaceholder)
{
    // The template's parts before and after the placeholder must enclose the text, and what lies
    // between them is the answer: Trial and (b) around 17. In the last case ab and b need three
    // characters but the text has two, so they can't both fit.
    struct
    {
        const wchar_t* text;
        const wchar_t* templateText;
        const wchar_t* expected;
    } const cases[] = {
        {L"Run 3", L"Run <#>", L"3"},     {L"Trial 17 (b)", L"Trial <#> (b)", L"17"},
        {L"17 runs", L"<#> runs", L"17"}, {L"Run 3", L"Run 3", L""}, // no placeholder in the template
        {L"Set 3", L"Run <#>", L""},                                 // prefix not in the text
        {L"Run 3", L"Run <#>!", L""},                                // suffix not in the text
        {L"ab", L"ab<#>b", L""},                                     // prefix and suffix overlap
    };
    for (const auto& c : cases)
        EXPECT_EQ(GTextUtils::GetTextAtPlaceholder(c.text, c.templateText, L"<#>"), c.expected) << c.text;
}

TEST(Hexadecimal, ConvertHexStringToInteger)
{
    // Unlike the decimal parsers, one character that is no hexadecimal digit makes the whole
    // result 0, so 12g is not read as 18. 04E4 is 4 * 256 + 14 * 16 + 4 = 1252. Eight digits fill
    // all 32 bits, which makes FFFFFFFF -1.
    struct
    {
        const wchar_t* text;
        int value;
    } const cases[] = {
        {L"04E4", 1252},        {L"ff", 255}, {L"aB", 171}, {L"0", 0},   {L"FFFFFFFF", -1},
        {L"7fffffff", INT_MAX}, {L"", 0},     {L"0x10", 0}, {L"12g", 0}, {L" 1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GTextUtils::ConvertHexStringToInteger(c.text), c.value) << c.text;
}

TEST(Hexadecimal, NibblesAndHexStrings)
{
    const wchar_t digits[] = L"0123456789abcdef";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(GTextUtils::ConvertNibbleToHexDigit(i), digits[i]);
    // Values outside 0 to 15 give the digit 0 instead of reading beyond the digits.
    EXPECT_EQ(GTextUtils::ConvertNibbleToHexDigit(16), L'0');
    EXPECT_EQ(GTextUtils::ConvertNibbleToHexDigit(-1), L'0');

    // The flag chooses between two digits and four: 171 is ab or 00ab. With two digits the higher
    // part is dropped, so 0x1ab also gives ab.
    EXPECT_EQ(GTextUtils::ConvertIntToHexString(171, true), L"ab");
    EXPECT_EQ(GTextUtils::ConvertIntToHexString(171, false), L"00ab");
    EXPECT_EQ(GTextUtils::ConvertIntToHexString(1252, false), L"04e4");
    EXPECT_EQ(GTextUtils::ConvertIntToHexString(65535, false), L"ffff");
    EXPECT_EQ(GTextUtils::ConvertIntToHexString(0, true), L"00");
    EXPECT_EQ(GTextUtils::ConvertIntToHexString(0x1ab, true), L"ab");
    // Stops at 65535, the largest value that four digits can hold, so each value must read back
    // unchanged.
    for (int value : {0, 1, 15, 16, 255, 4096, 40000, 65535})
        EXPECT_EQ(GTextUtils::ConvertHexStringToInteger(GTextUtils::ConvertIntToHexString(value, false)),
                  value);
}

TEST(NarrowBuffers, ConvertNarrowBufferToString)
{
    const char bytes[] = "abc\0def";
    // The length covers the whole array, yet the text ends at the first zero byte and def is not
    // read.
    EXPECT_EQ(GTextUtils::ConvertNarrowBufferToString(bytes, 8), L"abc");
    EXPECT_EQ(GTextUtils::ConvertNarrowBufferToString("abcdef", 3), L"abc");
    // Not terminated within the maximum: nothing past it is read.
    const char unterminated[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(GTextUtils::ConvertNarrowBufferToString(unterminated, 4), L"wxyz");
    // The bytes are read as UTF-8, two for each accented letter. The length of 20 is more than the
    // literal has, so reading must stop at its terminator.
    EXPECT_EQ(GTextUtils::ConvertNarrowBufferToString("\xC3\xA9t\xC3\xA9", 20), L"\u00e9t\u00e9");
    EXPECT_EQ(GTextUtils::ConvertNarrowBufferToString(nullptr, 5), L"");
}

TEST(NarrowBuffers, CopyToNarrowBufferHasStrncpySemantics)
{
    // The length counts bytes, not characters. A shorter text is filled up with zeros; one that
    // fills the buffer gets no terminator unless it is asked for, and then the last byte is kept
    // for it: abcdef in four bytes becomes abc and a zero.
    struct
    {
        const wchar_t* text;
        unsigned length;
        bool terminate;
        // Texts with zeros in them are built with an explicit length, because a plain literal
        // would end at the first zero.
        std::string expected; // the whole buffer
    } const cases[] = {
        {L"abc", 6, false, std::string("abc\0\0\0", 6)},
        {L"abcdef", 4, false, "abcd"},
        {L"abcd", 4, false, "abcd"},
        {L"abcdef", 4, true, std::string("abc\0", 4)},
        {L"", 3, true, std::string(3, '\0')},
        {L"\u00e9t\u00e9", 6, false, std::string("\xC3\xA9t\xC3\xA9\0", 6)},
        // a character that does not fit whole is left out
        {L"a\u00e9", 2, false, std::string("a\0", 2)},
        {L"a\u00e9", 3, true, std::string("a\0\0", 3)},
        {L"a\u00e9", 3, false, "a\xC3\xA9"},
    };
    for (const auto& c : cases)
    {
        // Filled with a character that no expected result contains, so a byte the call did not
        // write is noticed.
        std::string buffer(c.length, '#');
        GTextUtils::CopyToNarrowBuffer(c.text, buffer.data(), c.length, c.terminate);
        EXPECT_EQ(buffer, c.expected) << c.length << (c.terminate ? " terminated" : "");
    }
    char untouched = '#';
    // With a length of 0 not even the requested terminator may be written, since there is no byte
    // to hold it.
    GTextUtils::CopyToNarrowBuffer(L"abc", &untouched, 0, true);
    EXPECT_EQ(untouched, '#');
}

} // namespace
