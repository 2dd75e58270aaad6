// The curve-fit box's numbers against outside answers, read from the box's
// own lines at the most digits its options offer: NIST's certified linear
// least-squares problems (Norris, Pontius, NoInt1, NoInt2, Wampler1-5) as
// they stand, with y doubled and with x shifted by 1e6 and by 3.6e9; a line
// over x in seconds since 1970; the data that cannot decide a model's
// coefficients; user equations linear in their coefficients; and a damped
// sine fitted from the user's own start. Each box hangs on a graph on the
// page of PageFixture, made by the graph's Linear Fit command or given its
// equation as the curve-fit dialog gives it.
#include "../Brain/PageFixture.h"

#include "CWinXPage.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "OverriddenStringTables.h"
#include "ReferenceDataSet.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kProportional = 0;
constexpr int kLinear = 1;
constexpr int kQuadratic = 2;
constexpr int kQuintic = 5;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// --- NIST StRD linear regression data (observations as published) ---

// Norris: (x, y).
const double kNorris[][2] = {
    {0.2, 0.1},     {337.4, 338.8}, {118.2, 118.1}, {884.6, 888.0}, {10.1, 9.2},    {226.5, 228.1},
    {666.3, 668.5}, {996.3, 998.5}, {448.6, 449.1}, {777.0, 778.9}, {558.2, 559.2}, {0.4, 0.3},
    {0.6, 0.1},     {775.5, 778.1}, {666.9, 668.8}, {338.0, 339.3}, {447.5, 448.9}, {11.6, 10.8},
    {556.0, 557.7}, {228.1, 228.3}, {995.8, 998.0}, {887.6, 888.8}, {120.2, 119.6}, {0.3, 0.3},
    {0.3, 0.6},     {556.8, 557.6}, {339.1, 339.3}, {887.2, 888.0}, {999.0, 998.5}, {779.0, 778.9},
    {11.1, 10.2},   {118.3, 117.6}, {229.2, 228.9}, {669.1, 668.4}, {448.9, 449.2}, {0.5, 0.2},
};
// Pontius: y at x = 150000, 300000, ..., 3000000, twice over.
const double kPontiusY[] = {
    0.11019, 0.21956, 0.32949, 0.43899, 0.54803, 0.65694, 0.76562, 0.87487, 0.98292, 1.09146,
    1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
    0.11052, 0.22018, 0.32939, 0.43886, 0.54798, 0.65739, 0.76596, 0.87474, 0.98300, 1.09150,
    1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829,
};
// Wampler5: y at x = 0..20. Wampler1 is 1 + x + ... + x^5 exactly, and
// Wampler3 and Wampler4 are Wampler1 plus Wampler5's departures from it
// divided by 10^4 and 10^2 (whole numbers, as the published values).
const double kWampler5Y[] = {
    7590001,   -20479994, 20480063,  -20479636, 25231365,  -20476094, 20489331,
    -20460392, 18417449,  -20413570, 20591111,  -20302844, 18651453,  -20077766,
    21059195,  -19666384, 26348481,  -18971402, 22480719,  -17866340, 10958421,
};

struct SData
{
    std::vector<double> x;
    std::vector<double> y;
};

SData Problem(const std::string& name)
{
    SData data;
    if (name == "Norris")
        for (const auto& point : kNorris)
        {
            data.x.push_back(point[0]);
            data.y.push_back(point[1]);
        }
    else if (name == "Pontius")
        for (int i = 0; i < 40; ++i)
        {
            data.x.push_back(150000.0 * (i % 20 + 1));
            data.y.push_back(kPontiusY[i]);
        }
    else if (name == "NoInt1")
        for (int i = 0; i <= 10; ++i)
        {
            data.x.push_back(60 + i);
            data.y.push_back(130 + i);
        }
    else if (name == "NoInt2")
        data = {{4, 5, 6}, {3, 4, 4}};
    else
        for (int i = 0; i <= 20; ++i)
        {
            const double x = i;
            const double wampler1 = 1 + x * (1 + x * (1 + x * (1 + x * (1 + x))));
            // Wampler2: 1 + 0.1x + ... + 1e-5 x^5, each value the double
            // nearest the published decimal.
            const double wampler2 = (100000 + x * (10000 + x * (1000 + x * (100 + x * (10 + x))))) / 100000;
            const double departure = kWampler5Y[i] - wampler1;
            data.x.push_back(x);
            data.y.push_back(name == "Wampler1"   ? wampler1
                             : name == "Wampler2" ? wampler2
                             : name == "Wampler3" ? wampler1 + departure / 10000
                             : name == "Wampler4" ? wampler1 + departure / 100
                                                  : kWampler5Y[i]);
        }
    return data;
}

// The certified values in the order the box shows the coefficients (the
// linear fit m then b; the quadratic x^2 first; the others by rising power)
// and the residual standard deviation. With x as published they are NIST's.
// With x shifted they were computed once for this test: exact least squares
// in rational arithmetic (python's fractions, the normal equations solved
// exactly from the published decimals), the square roots with mpmath at 40
// digits, rounded to 15 digits. With y doubled every one is twice the
// unshifted value, exactly.
struct SCertified
{
    const char* name;
    double shift;
    std::vector<double> coefficients;
    std::vector<double> deviations;
    double residualDeviation;
};

const std::vector<SCertified>& Certified()
{
    static const std::vector<SCertified> certified = {
        {"Norris",
         0,
         {1.00211681802045, -0.262323073774029},
         {0.000429796848199937, 0.232818234301152},
         0.884796396144373},
        {"Norris",
         1e6,
         {1.00211681802045, -1002117.08034353},
         {0.000429796848199937, 429.977034775339},
         0.884796396144373},
        {"Norris",
         3.6e9,
         {1.00211681802045, -3607620545.13596},
         {0.000429796848199937, 1547268.83368107},
         0.884796396144373},
        {"Pontius",
         0,
         {-3.16081871345029e-15, 7.32059160401003e-7, 0.000673565789473684},
         {4.86652849992036e-17, 1.57817399981659e-10, 0.000107938612033077},
         0.000205177424076185},
        {"Pontius",
         1e6,
         {-3.16081871345029e-15, 7.38380797827903e-7, -0.734546413324979},
         {4.86652849992036e-17, 2.53417199771962e-10, 0.000303863108029804},
         0.000205177424076185},
        {"Pontius",
         3.6e9,
         {-3.16081871345029e-15, 2.34899538972431e-5, -43599.6228301936},
         {4.86652849992036e-17, 3.50543349648578e-7, 631.254056687767},
         0.000205177424076185},
        {"NoInt1", 0, {2.07438016528926}, {0.0165289256198347}, 3.56753034006338},
        {"NoInt1", 1e6, {0.000134991235567688}, {9.99800021763018e-7}, 3.31617707509361},
        {"NoInt1", 3.6e9, {3.74999993236883e-8}, {2.77777762345679e-10}, 3.31662466598197},
        {"NoInt2", 0, {0.727272727272727}, {0.0420827318078432}, 0.369274472937998},
        {"NoInt2", 1e6, {3.66664866675256e-6}, {3.33329833361486e-7}, 0.577347093781789},
        {"NoInt2", 3.6e9, {1.01851851712963e-9}, {9.25925923225309e-11}, 0.577350268307563},
        {"Wampler1", 0, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, 0},
        {"Wampler1",
         1e6,
         {-9.99999000001e+29, 4.999996000003e+24, -9.999994000003e+18, 9999996000001.0, -4999999.0, 1},
         {0, 0, 0, 0, 0, 0},
         0},
        {"Wampler1",
         3.6e9,
         {-6.04661759832038e+47, 8.39807999813376e+38, -4.6655999992224e+29, 1.295999999856e+20,
          -17999999999.0, 1},
         {0, 0, 0, 0, 0, 0},
         0},
        {"Wampler2", 0, {1, 0.1, 0.01, 0.001, 0.0001, 1.0e-5}, {0, 0, 0, 0, 0, 0}, 0},
        {"Wampler2",
         1e6,
         {-9.99990000099999e+24, 4.9999600003e+19, -99999400003000.0, 99999600.001, -49.9999, 1.0e-5},
         {0, 0, 0, 0, 0, 0},
         0},
        {"Wampler2",
         3.6e9,
         {-6.04661758320384e+42, 8.3980799813376e+33, -4.665599992224e+24, 1.29599999856e+15, -179999.9999,
          1.0e-5},
         {0, 0, 0, 0, 0, 0},
         0},
        {"Wampler3",
         0,
         {1, 1, 1, 1, 1, 1},
         {2152.3262467817, 2363.55173469681, 779.343524331583, 101.47550755035, 5.64566512170752,
          0.112324854679312},
         2360.14502379268},
        {"Wampler3",
         1e6,
         {-9.99999000001e+29, 4.999996000003e+24, -9.999994000003e+18, 9999996000001.0, -4999999.0, 1},
         {1.12330471022305e+29, 5.61646738668567e+23, 1.12328224455118e+18, 1123271011865.2, 561629.889639589,
          0.112324854679312},
         2360.14502379268},
        {"Wampler3",
         3.6e9,
         {-6.04661759832038e+47, 8.39807999813376e+38, -4.6655999992224e+29, 1.295999999856e+20,
          -17999999999.0, 1},
         {6.79185452654501e+46, 9.43313126066493e+37, 5.24062846358988e+28, 1.45573012473127e+19,
          2021847389.84386, 0.112324854679312},
         2360.14502379268},
        {"Wampler4",
         0,
         {1, 1, 1, 1, 1, 1},
         {215232.62467817, 236355.173469681, 77934.3524331583, 10147.550755035, 564.566512170752,
          11.2324854679312},
         236014.502379268},
        {"Wampler4",
         1e6,
         {-9.99999000001e+29, 4.999996000003e+24, -9.999994000003e+18, 9999996000001.0, -4999999.0, 1},
         {1.12330471022305e+31, 5.61646738668567e+25, 1.12328224455118e+20, 112327101186520.0,
          56162988.9639589, 11.2324854679312},
         236014.502379268},
        {"Wampler4",
         3.6e9,
         {-6.04661759832038e+47, 8.39807999813376e+38, -4.6655999992224e+29, 1.295999999856e+20,
          -17999999999.0, 1},
         {6.79185452654501e+48, 9.43313126066493e+39, 5.24062846358988e+30, 1.45573012473127e+21,
          202184738984.386, 11.2324854679312},
         236014.502379268},
        {"Wampler5",
         0,
         {1, 1, 1, 1, 1, 1},
         {21523262.467817, 23635517.3469681, 7793435.24331583, 1014755.0755035, 56456.6512170752,
          1123.24854679312},
         23601450.2379268},
        {"Wampler5",
         1e6,
         {-9.99999000001e+29, 4.999996000003e+24, -9.999994000003e+18, 9999996000001.0, -4999999.0, 1},
         {1.12330471022305e+33, 5.61646738668567e+27, 1.12328224455118e+22, 1.1232710118652e+16,
          5616298896.39589, 1123.24854679312},
         23601450.2379268},
        {"Wampler5",
         3.6e9,
         {-6.04661759832038e+47, 8.39807999813376e+38, -4.6655999992224e+29, 1.295999999856e+20,
          -17999999999.0, 1},
         {6.79185452654501e+50, 9.43313126066493e+41, 5.24062846358988e+32, 1.45573012473127e+23,
          20218473898438.6, 1123.24854679312},
         23601450.2379268},
    };
    return certified;
}

int ModelType(const std::string& name)
{
    return name == "Norris"              ? kLinear
           : name == "Pontius"           ? kQuadratic
           : name.rfind("NoInt", 0) == 0 ? kProportional
                                         : kQuintic;
}

// What a box shows: each coefficient with its uncertainty, and the RMSE.
struct SShown
{
    std::vector<double> values;
    std::vector<double> deviations;
    double rmse = kNaN;
};

double Number(const std::wstring& text)
{
    double value = kNaN;
    EXPECT_TRUE(GTextUtils::TryConvertStringToNumber(text, &value)) << GTextUtils::ConvertWideToNarrow(text);
    return value;
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

class CurveFitReference : public PageFixture
{
protected:
    CurveFitReference() { GMessenger::ClearPendingMessages(); }
    ~CurveFitReference() override { GMessenger::ClearPendingMessages(); }

    // A run of its own with the columns x and y, plotted on a new graph.
    void Plot(const std::vector<double>& x, const std::vector<double>& y)
    {
        GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run " + std::to_wstring(++mRuns));
        mX = run->CreateColumn(L"x");
        mY = run->CreateColumn(L"y");
        for (double v : x)
            mX->AppendValue(v);
        for (double v : y)
            mY->AppendValue(v);
        // A graph as Insert > Graph makes it.
        mGraph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, mPage));
        ASSERT_NE(nullptr, mGraph);
        mGraph->SetXBounds(GRealRect(0, 0, 6, 4));
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->AddTrace(mY->GetID(), mX->GetID());
    }
    // The options a user sets to read every digit: the most significant
    // figures the options offer, the uncertainties, the RMSE, every point.
    static void ShowEveryDigit(GUIHelperDataCurveFit* box)
    {
        SGUIHelperDataCurveFitDlgOptions options = box->GetSGUIHelperDataCurveFitDlgOptions();
        options.precision = GTextUtils::ConvertStringToInteger(Text(L"ZUZI_MAX_PRECISION"));
        options.decimal = false;
        options.uncertainty = true;
        options.rmse = true;
        options.entireRange = true;
        box->SetSGUIHelperDataCurveFitDlgOptions(options);
        box->UpdateCalculation();
    }
    // The graph's Linear Fit command on the plotted column.
    GUIHelperDataCurveFit* LinearFit()
    {
        mGraph->Message(225, nullptr);
        std::vector<GUIObject*> subordinates;
        mGraph->GetSubordinateObjects(subordinates, 0);
        GUIHelperDataCurveFit* box = nullptr;
        for (GUIObject* object : subordinates)
            if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(object))
                box = fit;
        EXPECT_NE(nullptr, box);
        if (box)
            ShowEveryDigit(box);
        return box;
    }
    // A curve-fit box whose model is of the type, or the user equation, as
    // the curve-fit dialog makes it, fitted automatically from the model's
    // coefficients (all 1 when none are given).
    GUIHelperDataCurveFit* CurveFit(int type, const std::wstring& equation = L"",
                                    const std::vector<double>& start = {})
    {
        auto* box = dynamic_cast<GUIHelperDataCurveFit*>(GDocument::CreateGUIObjectOfType(89, mPage));
        EXPECT_NE(nullptr, box);
        if (!box)
            return nullptr;
        mGraph->AddHelperDataObjectWithOffset(box, mY->GetID());
        mModel = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        box->SetFunctionModelID(mModel->GetID());
        if (equation.empty())
            box->SetFunctionType(type, 1, false);
        else
            box->SetUserFunction(equation, L"x");
        if (!start.empty())
            mModel->SetCoefficients(start);
        box->PlotFunctionModel(mGraph);
        ShowEveryDigit(box);
        return box;
    }
    GUIHelperDataCurveFit* Fit(int type, const std::vector<double>& x, const std::vector<double>& y)
    {
        Plot(x, y);
        return type == kLinear ? LinearFit() : CurveFit(type);
    }

    static SShown Shown(GUIHelperDataCurveFit* box, std::size_t count)
    {
        SShown shown;
        const std::vector<std::wstring> lines = box->GetContentLines();
        const std::size_t first = static_cast<std::size_t>(box->GetFirstCoefficientIndex());
        if (lines.size() < first + count + 1)
        {
            ADD_FAILURE() << "too few lines: " << lines.size();
            return shown;
        }
        for (std::size_t k = 0; k < count; ++k)
        {
            const std::wstring& line = lines[first + k];
            const std::size_t colon = line.find(Text(L"ZUZI_COLON") + Text(L"ZUZI_SPACE"));
            const std::size_t plusMinus = line.find(L" +/- ");
            if (colon == std::wstring::npos || plusMinus == std::wstring::npos)
            {
                ADD_FAILURE() << Narrow(line);
                continue;
            }
            shown.values.push_back(Number(line.substr(colon + 2, plusMinus - colon - 2)));
            shown.deviations.push_back(Number(line.substr(plusMinus + 5)));
        }
        const std::wstring& last = lines.back();
        const std::wstring rmse = Text(L"ZUZI_CURVE_FIT_RMSE");
        EXPECT_EQ(0u, last.find(rmse)) << Narrow(last);
        shown.rmse = Number(last.substr(rmse.size()));
        return shown;
    }

    int mRuns = 0;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    GFunctionModel* mModel = nullptr;
};

// A value against its certified one: at least the digits asked, or, where
// the certified value is 0 (an exact fit), no more than rounding of the
// scale the value stands beside.
void ExpectDigits(double shown, double certified, double digits, double scale, const std::string& what)
{
    if (certified == 0)
        EXPECT_LE(std::fabs(shown), 1e-9 * std::max(1.0, std::fabs(scale))) << what;
    else
        EXPECT_GE(ReferenceDataSet::CorrectDigits(shown, certified), digits)
            << what << ": " << shown << " for " << certified;
}
} // namespace

TEST_F(CurveFitReference, CertifiedLinearProblemsAsPublishedDoubledAndShiftedShowTheirDigits)
{
    for (const SCertified& c : Certified())
        for (const double factor : {1.0, 2.0})
        {
            if (factor == 2.0 && c.shift != 0)
                continue;
            const SData data = Problem(c.name);
            std::vector<double> x = data.x, y = data.y;
            for (double& v : x)
                v += c.shift;
            for (double& v : y)
                v *= factor;
            const std::string what = std::string(c.name) + (factor == 2    ? " y doubled"
                                                            : c.shift != 0 ? " x + " + std::to_string(c.shift)
                                                                           : "");
            GUIHelperDataCurveFit* box = Fit(ModelType(c.name), x, y);
            ASSERT_NE(nullptr, box) << what;
            ASSERT_TRUE(box->IsFitValid()) << what;
            const SShown shown = Shown(box, c.coefficients.size());
            ASSERT_EQ(c.coefficients.size(), shown.values.size()) << what;
            for (std::size_t k = 0; k < c.coefficients.size(); ++k)
            {
                ExpectDigits(shown.values[k], factor * c.coefficients[k], 7, 1,
                             what + " coefficient " + std::to_string(k));
                ExpectDigits(shown.deviations[k], factor * c.deviations[k], 5, shown.values[k],
                             what + " deviation " + std::to_string(k));
            }
            const double largest = std::fabs(*std::max_element(
                y.begin(), y.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
            ExpectDigits(shown.rmse, factor * c.residualDeviation, 5, largest, what + " RMSE");
            // The curve the graph draws is the fit: the model's own values
            // leave the certified residuals (at x + 3.6e9 the terms of a
            // fifth degree cancel past every digit a double holds).
            GFunctionModel* model = box->GetFunctionModel();
            double squares = 0;
            for (std::size_t i = 0; i < x.size(); ++i)
                squares += std::pow(y[i] - model->CalculateValue(x[i]), 2);
            ExpectDigits(std::sqrt(squares / static_cast<double>(x.size() - c.coefficients.size())),
                         factor * c.residualDeviation, 5, largest, what + " residuals of the model's values");
        }
}

TEST_F(CurveFitReference, ALineOverSecondsSince1970KeepsItsDigits)
{
    // x = 1.7e9 + 0..99 s, y = x/4 plus a scatter of whole 4096ths (so
    // every y is exact). The values below were computed once with python's
    // fractions (exact least squares) and mpmath (the square roots).
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i)
    {
        x.push_back(1700000000.0 + i);
        const int scatter = (i * 997) % 757 - 378 - (2 * i - 99) / 10;
        y.push_back(x.back() / 4 + scatter / 4096.0);
    }
    Plot(x, y);
    GUIHelperDataCurveFit* box = LinearFit();
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(box->IsFitValid());
    const SShown shown = Shown(box, 2);
    ASSERT_EQ(2u, shown.values.size());
    ExpectDigits(shown.values[0], 0.24997033834242799, 7, 1, "slope");
    ExpectDigits(shown.deviations[0], 0.00018720210650544132, 5, 1, "slope deviation");
    ExpectDigits(shown.values[1], 50424.820114590072, 7, 1, "intercept");
    ExpectDigits(shown.deviations[1], 318243.59032575457, 5, 1, "intercept deviation");
    ExpectDigits(shown.rmse, 0.054037891194672056, 5, 1, "RMSE");
    const std::vector<std::wstring> lines = box->GetContentLines();
    const std::wstring correlation = Text(L"ZUZI_CURVE_FIT_CORRELATION");
    ASSERT_GE(lines.size(), 2u);
    ASSERT_EQ(0u, lines[lines.size() - 2].find(correlation));
    ExpectDigits(Number(lines[lines.size() - 2].substr(correlation.size())), 0.99997251962312282, 7, 1,
                 "correlation");
}

TEST_F(CurveFitReference, DataThatCannotDecideTheCoefficientsSaySoAndShowNoFit)
{
    struct Case
    {
        const char* what;
        int type;
        const wchar_t* equation;
        std::vector<double> x;
        int error;
    } cases[] = {
        {"a quintic at five distinct x",
         kQuintic,
         L"",
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5},
         GFunctionModel::kFitErrorTooFewDistinctX},
        {"a quadratic at two", kQuadratic, L"", {1, 2, 1, 2, 1, 2}, GFunctionModel::kFitErrorTooFewDistinctX},
        {"a line at one", kLinear, L"", {3, 3, 3, 3}, GFunctionModel::kFitErrorTooFewDistinctX},
        {"a user polynomial at two",
         -1,
         L"A+B*x+C*x^2",
         {7, 8, 7, 8},
         GFunctionModel::kFitErrorTooFewDistinctX},
        {"terms that are one",
         -1,
         L"A*x+B*2*x",
         {1, 2, 3, 4},
         GFunctionModel::kFitErrorDependentCoefficients},
        {"a proportion at x = 0 only",
         kProportional,
         L"",
         {0, 0, 0},
         GFunctionModel::kFitErrorDependentCoefficients},
    };
    for (const Case& c : cases)
    {
        std::vector<double> y;
        for (double v : c.x)
            y.push_back(2 * v + 1 + 0.1 * static_cast<double>(y.size() % 3));
        Plot(c.x, y);
        GUIHelperDataCurveFit* box = c.type == kLinear ? LinearFit() : CurveFit(c.type, c.equation);
        ASSERT_NE(nullptr, box) << c.what;
        GFunctionModel* model = box->GetFunctionModel();
        EXPECT_FALSE(box->IsFitValid()) << c.what;
        EXPECT_EQ(c.error, model->GetFitErrorCode()) << c.what;
        EXPECT_EQ(1, box->GetFitStatus()) << c.what;
        // The box says why, in place of coefficients.
        const std::vector<std::wstring> lines = box->GetContentLines();
        ASSERT_EQ(2u, lines.size()) << c.what;
        EXPECT_EQ(Text(c.error == GFunctionModel::kFitErrorTooFewDistinctX ? L"ZUZI_CURVEFIT_ERROR8"
                                                                           : L"ZUZI_CURVEFIT_ERROR9"),
                  lines[1])
            << c.what;
        // No curve is drawn for it.
        EXPECT_TRUE(std::isnan(model->CalculateValue(1.5))) << c.what;
    }
}

TEST_F(CurveFitReference, UserEquationsLinearInTheirCoefficientsAreSolvedExactly)
{
    // Pontius x shifted by 3.6e9 as a user's own quadratic: the same
    // certified values, in the user's order.
    const SData pontius = Problem("Pontius");
    std::vector<double> x = pontius.x;
    for (double& v : x)
        v += 3.6e9;
    Plot(x, pontius.y);
    GUIHelperDataCurveFit* box = CurveFit(-1, L"C+B*x+A*x^2");
    ASSERT_TRUE(box->IsFitValid());
    const SCertified& shifted = Certified()[5];
    ASSERT_EQ(std::string("Pontius"), shifted.name);
    ASSERT_EQ(3.6e9, shifted.shift);
    SShown shown = Shown(box, 3);
    ASSERT_EQ(3u, shown.values.size());
    // The user's C, B, A are the certified intercept, slope and x^2 terms.
    for (std::size_t k = 0; k < 3; ++k)
    {
        ExpectDigits(shown.values[k], shifted.coefficients[2 - k], 7, 1, "Pontius " + std::to_string(k));
        ExpectDigits(shown.deviations[k], shifted.deviations[2 - k], 5, 1,
                     "Pontius deviation " + std::to_string(k));
    }

    // Terms of x that are no powers, a held coefficient (fit flag 0) and a
    // part no coefficient moves: y = 2 sin x - 0.5 cos x + 3 + x/10 exactly.
    std::vector<double> t, y;
    for (int i = 0; i < 30; ++i)
    {
        t.push_back(0.3 * i);
        y.push_back(2 * std::sin(t.back()) - 0.5 * std::cos(t.back()) + 3 + t.back() / 10);
    }
    Plot(t, y);
    GDocument::SetUseRadians(true);
    box = CurveFit(-1, L"A*sin(x)+B*cos(x)+C+x/10");
    ASSERT_TRUE(box->IsFitValid());
    shown = Shown(box, 3);
    ASSERT_EQ(3u, shown.values.size());
    EXPECT_NEAR(2, shown.values[0], 1e-9);
    EXPECT_NEAR(-0.5, shown.values[1], 1e-9);
    EXPECT_NEAR(3, shown.values[2], 1e-9);
    mModel->SetCoefficients({1, -0.5, 7});
    mModel->SetFitFlags({1, 1, 0});
    box->UpdateCalculation();
    ASSERT_TRUE(box->IsFitValid());
    const std::vector<double> held = mModel->GetCoefficients();
    EXPECT_EQ(7, held[2]);
    EXPECT_EQ(0, mModel->GetUncertainties()[2]);
    // With C held at 7 the others take the least-squares values of y - 7,
    // which are not the generating ones.
    EXPECT_GT(std::fabs(held[0] - 2) + std::fabs(held[1] + 0.5), 0.1);
}

TEST_F(CurveFitReference, ADampedSineIsFittedFromTheUsersStartAndStaysOnFittingAgain)
{
    // y = 2 exp(-0.3 x) sin(6x + 0.5) and a small scatter, 20 samples a
    // second for 5 s: an angular frequency of 6 + 40 pi k matches the
    // samples as well. The least-squares answer near the start was
    // computed once with mpmath (Gauss-Newton at 40 digits on these doubles).
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i)
    {
        x.push_back(i / 20.0);
        y.push_back(2.0 * std::exp(-0.3 * x.back()) * std::sin(6.0 * x.back() + 0.5) +
                    0.01 * std::sin(i * 1.7));
    }
    const std::vector<double> expected{2.00005894686057, 0.29995871925189, 5.99980490559443,
                                       0.50037965667404};
    const std::vector<double> deviations{0.00267925358430044, 0.000741977507691579, 0.000787355900623711,
                                         0.00144713598588322};
    GDocument::SetUseRadians(true);
    // Fewer random start vectors keep the test quick; they still land on
    // the other minima (every seed tried did, before a trial had to beat
    // the user's start).
    OverriddenStringTables tables("ZUZI_CURVEFIT_NUM_TRIAL_VECTORS \"20\"\n");
    for (unsigned seed : {1u, 2u})
    {
        Plot(x, y);
        std::srand(seed);
        GUIHelperDataCurveFit* box = CurveFit(-1, L"A*exp(-B*x)*sin(C*x+D)", {1, 0.1, 6, 0});
        ASSERT_TRUE(box->IsFitValid()) << seed;
        const SShown shown = Shown(box, 4);
        ASSERT_EQ(4u, shown.values.size()) << seed;
        for (std::size_t k = 0; k < 4; ++k)
        {
            ExpectDigits(shown.values[k], expected[k], 6, 1,
                         "seed " + std::to_string(seed) + " " + std::to_string(k));
            ExpectDigits(shown.deviations[k], deviations[k], 4, 1, "deviation " + std::to_string(k));
        }
        ExpectDigits(shown.rmse, 0.00721077173481026, 6, 1, "RMSE");
        // Fitting again on the same data leaves every shown digit.
        const std::vector<std::wstring> lines = box->GetContentLines();
        std::srand(seed + 100);
        box->UpdateCalculation();
        EXPECT_EQ(lines, box->GetContentLines()) << seed;
    }
}

TEST_F(CurveFitReference, AFitMadeOverTheWholeTraceTakesInTheRowsThatFollow)
{
    // y at x = 0..5, then a seventh row at x = 6 as the table enters it.
    // Least squares, worked exactly with python's fractions: slope
    // 1.991428571 over the first six rows, 2.025 over all seven, 2.02 over
    // x = 1..4.
    const std::vector<double> y{1.1, 2.9, 5.2, 6.8, 9.1, 11.0};
    struct Case
    {
        const char* what;
        bool select;
        double xMin, xMax;
        bool entire;
        double before, after;
    } cases[] = {
        {"nothing selected, every point in view", false, -1, 8, true, 1.9914285714285713, 2.025},
        {"x = 1..4 selected", true, -1, 8, false, 2.02, 2.02},
        {"x = 1..4 in view", false, 1, 4, false, 2.02, 2.02},
    };
    for (const Case& c : cases)
    {
        Plot({0, 1, 2, 3, 4, 5}, y);
        mGraph->SetXMin(c.xMin);
        mGraph->SetXMax(c.xMax);
        if (c.select)
            mGraph->SetSelectionRect(GRealRect(1, 20, 4, -20), false);
        mGraph->Message(225, nullptr);
        std::vector<GUIObject*> boxes;
        mGraph->GetSubordinateObjects(boxes, 89);
        ASSERT_EQ(1u, boxes.size()) << c.what;
        auto* box = dynamic_cast<GUIHelperDataCurveFit*>(boxes[0]);
        ASSERT_NE(nullptr, box);
        // The Linear Fit Options show Use Entire Range ticked.
        EXPECT_EQ(c.entire, box->GetSGUIHelperDataCurveFitDlgOptions().entireRange) << c.what;
        GFunctionModel* model = box->GetFunctionModel();
        ASSERT_TRUE(box->IsFitValid()) << c.what;
        EXPECT_NEAR(c.before, model->GetCoefficients()[0], 1e-12) << c.what;
        mX->AppendValue(6);
        mY->AppendValue(13.3);
        mX->Broadcast(94, mX);
        mY->Broadcast(94, mY);
        GMessenger::DeliverAllPendingMessages();
        ASSERT_TRUE(box->IsFitValid()) << c.what;
        EXPECT_NEAR(c.after, model->GetCoefficients()[0], 1e-12) << c.what;
    }
}

TEST_F(CurveFitReference, APictureOfTheBoxesForAPersonToLookAt)
{
    const char* folder = std::getenv("DUNMAR_SHOT_DIR");
    if (!folder)
        GTEST_SKIP() << "a picture for a person to look at: set DUNMAR_SHOT_DIR";
    mPage->SetXBounds(GRealRect(0, 0, 11, 8.5));
    // Wampler5 with x shifted by 3.6e9, at every digit; the line over
    // seconds since 1970; a quadratic at two distinct x.
    const SData wampler = Problem("Wampler5");
    std::vector<double> x = wampler.x;
    for (double& v : x)
        v += 3.6e9;
    const auto axes = [this](double x0, double x1, double y0, double y1)
    {
        mGraph->SetXMin(x0);
        mGraph->SetXMax(x1);
        mGraph->SetValueAxisMin(y0);
        mGraph->SetValueAxisMax(y1);
    };
    Plot(x, wampler.y);
    mGraph->SetXBounds(GRealRect(0.2, 0.2, 5.4, 4.1));
    axes(3.6e9 - 1, 3.6e9 + 21, -3e7, 3e7);
    CurveFit(kQuintic);
    std::vector<double> t, y;
    for (int i = 0; i < 100; ++i)
    {
        t.push_back(1700000000.0 + i);
        y.push_back(t.back() / 4 + ((i * 997) % 757 - 378 - (2 * i - 99) / 10) / 4096.0);
    }
    Plot(t, y);
    mGraph->SetXBounds(GRealRect(5.6, 0.2, 10.8, 4.1));
    axes(1.7e9 - 5, 1.7e9 + 105, 4.25e8 - 5, 4.25e8 + 30);
    LinearFit();
    Plot({1, 2, 1, 2, 1, 2}, {3, 5, 3.1, 5.1, 2.9, 4.9});
    mGraph->SetXBounds(GRealRect(0.2, 4.3, 5.4, 8.3));
    axes(0, 3, 0, 6);
    CurveFit(kQuadratic);
    GMessenger::DeliverAllPendingMessages();
    ASSERT_NE(nullptr, mPage->OSGetWindow());
    QImage sheet(1100, 850, QImage::Format_RGB32);
    // The first paint lays the boxes out and moves them clear of each
    // other; the second shows them there.
    for (int paint = 0; paint < 2; ++paint)
    {
        mPage->MarkAllObjectsStale();
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        mPage->OSGetWindow()->OnDraw(&painter, QRect(0, 0, 1100, 850));
    }
    EXPECT_TRUE(sheet.save(QString::fromStdString(std::string(folder) + "/276-fit-boxes.png")));
}
