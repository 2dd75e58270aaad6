// The equation scanner and parser: the tokens of the scanner's rules, the
// shapes the grammar builds, the function table, the classification of
// names, the messages of failed parses, the depth limit, and trees that
// print in English and parse back to the same text.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "DocumentConstants.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GParser.h"
#include "GParserGrammar.hpp"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "OverriddenStringTables.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

int yylex();

namespace
{
using Node = GTreeNode;

constexpr double kPi = 3.141592653589793;

std::wstring Wide(const std::string& text)
{
    return GTextUtils::ConvertNarrowToWide(text);
}

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A value in the shortest form, whatever the locale.
std::string Plain(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// The tokens the scanner cuts the text into, one text each, up to the end.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    GParser::ResetState(text);
    GParserStartScanner();
    for (int guard = 0; guard < 10000; ++guard)
    {
        const int code = yylex();
        if (code == 0)
        {
            tokens.push_back("END");
            break;
        }
        if (code == NUMBER)
            tokens.push_back("NUMBER " + Plain(yylval.number));
        else if (code == COLUMN)
            tokens.push_back("COLUMN " + std::string(GParser::GetStoredText(yylval.text)));
        else if (code == IDENTIFIER)
            tokens.push_back("IDENTIFIER " + std::string(GParser::GetStoredText(yylval.text)));
        else if (code == SEPARATOR)
            tokens.push_back("SEPARATOR " + std::string(GParser::GetStoredText(yylval.text)));
        else if (code >= FUNCTION1 && code <= FUNCTION7)
            tokens.push_back("FUNCTION" + std::to_string(code - FUNCTION1 + 1) + " " +
                             std::to_string(yylval.type));
        else if (code < 256)
            tokens.push_back(std::string("'") + static_cast<char>(code) + "'");
        else
            tokens.push_back("CODE " + std::to_string(code));
    }
    GParserReleaseScanner();
    // The names the scanner took for functions are not calls of a parse.
    while (!GParser::PopFunctionName().empty())
    {
    }
    return tokens;
}

// The tree as node types, children in parentheses: 4(4(90,90),90).
std::string Shape(const Node* node)
{
    if (!node)
        return "null";
    std::string text = std::to_string(node->GetNodeType());
    if (node->GetChildCount() == 0)
        return text;
    text += "(";
    for (std::size_t i = 0; i < node->GetChildCount(); ++i)
        text += (i ? "," : "") + Shape(node->GetChild(i));
    return text + ")";
}

std::wstring Text(const Node* node)
{
    std::wstring text;
    GTreeNode::TreeToString(node, text, true, false, false, 0.0);
    return text;
}

// The value at x of the trees the depth cases build (tree evaluation proper
// is not this file's business): recursive like every walk over a tree.
double ValueAt(const Node* node, double x)
{
    switch (node->GetNodeType())
    {
    case GTreeNode::kTypeAdd: return ValueAt(node->GetChild(0), x) + ValueAt(node->GetChild(1), x);
    case GTreeNode::kTypeNegation: return -ValueAt(node->GetChild(0), x);
    case GTreeNode::kTypeParentheses: return ValueAt(node->GetChild(0), x);
    case GTreeNode::kTypeVariable: return x;
    case GTreeNode::kTypeNumber: return node->GetValue();
    default: ADD_FAILURE() << node->GetNodeType(); return 0.0;
    }
}

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// The function table: English name, arguments, node type, in the order of
// comparison.
struct Function
{
    const char* name;
    int arguments;
    int type;
};
const Function kFunctions[] = {
    {"sin", 1, 5},
    {"cos", 1, 6},
    {"tan", 1, 7},
    {"exp", 1, 8},
    {"ln", 1, 9},
    {"log", 1, 10},
    {"asin", 1, 11},
    {"acos", 1, 12},
    {"atan", 1, 13},
    {"sinh", 1, 16},
    {"cosh", 1, 17},
    {"tanh", 1, 18},
    {"abs", 1, 19},
    {"sqrt", 1, 15},
    {"ceil", 1, 20},
    {"floor", 1, 29},
    {"round", 1, 30},
    {"collapse", 1, 21},
    {"sum", 1, 31},
    {"mean", 1, 32},
    {"median", 1, 33},
    {"stddev", 1, 34},
    {"interpolate", 1, 72},
    {"integer", 1, 73},
    {"dataSets", 1, 40},
    {"NOT", 1, 76},
    {"min", 1, 38},
    {"max", 1, 39},
    {"smoothAve", 1, 42},
    {"delta", 1, 51},
    {"numRows", 1, 54},
    {"modulo", 2, 35},
    {"AND", 2, 74},
    {"OR", 2, 75},
    {"XOR", 2, 77},
    {"Value", 2, 78},
    {"GreatCircleDistance", 2, 79},
    {"collapseIndirect", 2, 22},
    {"systolic", 2, 23},
    {"diastolic", 2, 24},
    {"pulse", 2, 25},
    {"meanArterialPressure", 2, 26},
    {"Oscillations", 2, 27},
    {"OscillatoryPeaks", 2, 28},
    {"atan2", 2, 14},
    {"min2", 2, 36},
    {"max2", 2, 37},
    {"smoothSG", 2, 43},
    {"derivative", 2, 44},
    {"derivativeSG", 2, 45},
    {"derivativeTimeShift", 2, 48},
    {"secondDerivative", 2, 46},
    {"secondDerivativeSG", 2, 47},
    {"secondDerivativeTimeShift", 2, 49},
    {"StraightLineDistance", 3, 80},
    {"TTest", 4, 81},
    {"integral", 2, 50},
    {"rate", 7, 52},
    {"beatsPerMinute", 7, 53},
    {"randInt", 3, 57},
    {"analysis", 3, 41},
    {"ElectrophoresisInterpolate", 3, 82},
    {"step", 5, 55},
    {"stepColumnBased", 5, 56},
    {"randReal", 3, 58},
    {"subset", 3, 59},
    {"constant", 2, 60},
    {"BlockedToBlocked", 3, 61},
    {"BlockedToUnblocked", 3, 62},
    {"UnblockedToBlocked", 3, 63},
    {"UnblockedToUnblocked", 3, 64},
    {"BlockedMidTimes", 3, 65},
    {"BlockedToUnblockedMidTimes", 3, 66},
    {"UnblockedToBlockedMidTimes", 3, 67},
    {"UnblockedMidTimes", 3, 68},
    {"PendulumPeriod", 2, 69},
    {"CountEventsOverTimeX", 3, 70},
    {"CountEventsOverTimeY", 3, 71},
    {"period", 5, 94},
    {"amplitude", 5, 95},
};

// A call of the function with that many arguments (x, 2, 3, ...).
std::string Call(const std::string& name, int arguments)
{
    std::string text = name + "(";
    for (int i = 0; i < arguments; ++i)
        text += (i ? ";" : "") + (i ? std::to_string(i + 1) : std::string("x"));
    return text + ")";
}

// A brain with its document; every tree a test parses is kept and deleted
// at the end.
class Parser : public BrainFixture
{
protected:
    Parser() { Brain(); }
    ~Parser() override
    {
        for (Node* root : mRoots)
            GTreeNode::DeleteTree(root);
        GTreeNode::ClearCreatedNodes();
    }

    Node* Parse(const std::string& text)
    {
        Node* root = GParser::ParseEquation(Wide(text));
        if (root)
            mRoots.push_back(root);
        return root;
    }
    Node* ParseModel(const std::string& text, const std::string& variable)
    {
        Node* root = GParser::ParseFunctionEquation(Wide(text), Wide(variable));
        if (root)
            mRoots.push_back(root);
        return root;
    }

    // A failed parse: no tree, the flag set and nothing left of its nodes.
    void ExpectFailure(const std::string& text)
    {
        EXPECT_EQ(nullptr, Parse(text)) << text.substr(0, 60);
        EXPECT_EQ(1, GParser::GetErrorFlag()) << text.substr(0, 60);
        EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty()) << text.substr(0, 60);
    }

    // The document's constants replaced by the list.
    void SetConstants(const std::vector<std::pair<std::wstring, double>>& list)
    {
        SetDocumentConstants(*Brain().GetDocument(), list);
    }

    std::vector<Node*> mRoots;
};

// --- Scanner ---

TEST_F(Parser, ScannerCutsTextsIntoTokens)
{
    const struct
    {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {".5", {"NUMBER 0.5", "END"}},
        {"1e5", {"NUMBER 100000", "END"}},
        {"1.5E-3", {"NUMBER 0.0015", "END"}},
        {".5e2", {"NUMBER 50", "END"}},
        // Beyond the largest double a number is infinite, as an overflowing
        // calculation is; below the smallest it is zero.
        {"1e400", {"NUMBER inf", "END"}},
        {"#COMMA 1,5e400", {"NUMBER inf", "END"}},
        {"1e-400", {"NUMBER 0", "END"}},
        {"1.7976931348623157e308", {"NUMBER 1.79769e+308", "END"}},
        {"1.", {"NUMBER 1", "'.'", "END"}},
        {"2e", {"NUMBER 2", "IDENTIFIER e", "END"}},
        {"2x", {"NUMBER 2", "IDENTIFIER x", "END"}},
        {"#NAN", {"NUMBER nan", "END"}},
        {"#nan", {"'#'", "IDENTIFIER nan", "END"}},
        {"@12.", {"COLUMN @12.", "END"}},
        {"@12+3", {"COLUMN @12+", "NUMBER 3", "END"}},
        {"@1", {"'@'", "NUMBER 1", "END"}},
        {"@12", {"COLUMN @12", "END"}},
        {"@x", {"'@'", "IDENTIFIER x", "END"}},
        {"!3.", {"COLUMN !3.", "END"}},
        {"1.5.3", {"NUMBER 1.5", "NUMBER 0.3", "END"}},
        {"3.e2", {"NUMBER 3", "'.'", "IDENTIFIER e2", "END"}},
        {"a,b", {"IDENTIFIER a", "SEPARATOR ;", "IDENTIFIER b", "END"}},
        {"a;b", {"IDENTIFIER a", "SEPARATOR ;", "IDENTIFIER b", "END"}},
        {"x+1$anything", {"IDENTIFIER x", "'+'", "NUMBER 1", "END"}},
        {" x\t+ 1 ", {"IDENTIFIER x", "'+'", "NUMBER 1", "END"}},
        {"x\n\r", {"IDENTIFIER x", "'\n'", "'\r'", "END"}},
        {"x_1[2]", {"IDENTIFIER x_1[2]", "END"}},
        {"Geschw\xc3\xa4ndigkeit", {"IDENTIFIER Geschw\xc3\xa4ndigkeit", "END"}},
        {"#COMMA 1,5+f(x,y)",
         {"NUMBER 1.5", "'+'", "IDENTIFIER f", "'('", "IDENTIFIER x", "SEPARATOR ;", "IDENTIFIER y", "')'", "END"}},
        // Outside comma mode the comma only separates.
        {"1,5", {"NUMBER 1", "SEPARATOR ;", "NUMBER 5", "END"}},
        {"sin(x)", {"FUNCTION1 5", "'('", "IDENTIFIER x", "')'", "END"}},
        {"max2 TTest", {"FUNCTION2 37", "FUNCTION4 81", "END"}},
        {"Sin", {"IDENTIFIER Sin", "END"}},
        {"\"Speed\"=", {"'\"'", "IDENTIFIER Speed", "'\"'", "'='", "END"}},
        {"", {"END"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, Tokens(c.text)) << c.text;

    // A NUL inside the text is refused, not taken for its end.
    EXPECT_EQ((std::vector<std::string>{"IDENTIFIER x", "CODE " + std::to_string(YYUNDEF), "IDENTIFIER y", "END"}),
              Tokens(std::string("x\0y", 3)));
}

// A reference written with the calculated-column source's fixed texts is
// what the scanner takes as one column token and the parser reads an ID from.
TEST_F(Parser, ReferencesWrittenWithTheSourcesFixedTextsAreOneColumnToken)
{
    EXPECT_EQ(std::wstring(L"@"), GCalcColumnSource::kQualifiedColumnReferenceStart);
    EXPECT_EQ(std::wstring(L"!"), GCalcColumnSource::kColumnReferenceStart);
    EXPECT_EQ(std::wstring(L"."), GCalcColumnSource::kColumnReferenceEnd);
    EXPECT_EQ(std::wstring(L"z"), GCalcColumnSource::kMathConstantReferenceStart);
    EXPECT_EQ(std::wstring(L"\n"), GCalcColumnSource::kDiagnosticLineSeparator);
    for (const wchar_t* start :
         {GCalcColumnSource::kColumnReferenceStart, GCalcColumnSource::kQualifiedColumnReferenceStart})
    {
        const std::string reference =
            GTextUtils::ConvertWideToNarrow(start + std::wstring(L"4711") + GCalcColumnSource::kColumnReferenceEnd);
        EXPECT_EQ((std::vector<std::string>{"COLUMN " + reference, "END"}), Tokens(reference + " ")) << reference;
        EXPECT_EQ(4711, GParser::GetColumnIDFromReference(reference)) << reference;
    }
}

TEST_F(Parser, ScannerBufferGrowsForLongTokens)
{
    // Longer than the scanner's first buffer, and ending at every offset
    // around its edge.
    const std::string digits(3000, '7');
    std::vector<std::string> tokens = Tokens(digits);
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ(0u, tokens[0].rfind("NUMBER ", 0));
    // A token that ends at or next to the edge of a buffer is read whole.
    for (std::size_t length = 2040; length <= 2052; ++length)
    {
        tokens = Tokens(std::string(length, '1') + "+x");
        ASSERT_EQ(4u, tokens.size()) << length;
        EXPECT_EQ("IDENTIFIER x", tokens[2]) << length;
        tokens = Tokens("x+" + std::string(length, '2') + "*y");
        ASSERT_EQ(6u, tokens.size()) << length;
        EXPECT_EQ("'*'", tokens[3]) << length;
    }
}

TEST_F(Parser, TokensTooLongForTheScannerFailAsAnyTypo)
{
    // A token the scanner's buffer may not grow to hold ends that parse with
    // the ordinary message; the program goes on and the next parse is whole.
    const std::string cases[] = {
        std::string(5000, '7'),
        "x+" + std::string(20000, '1') + "*2",
        "sin(" + std::string(100000, 'k') + ")",
        "#COMMA 1," + std::string(9000, '5'),
    };
    const std::wstring missing = Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG");
    for (const std::string& text : cases)
    {
        ExpectFailure(text);
        // Inside a call the function's description follows.
        EXPECT_EQ(0u, GParser::GetErrorText().rfind(missing, 0)) << text.substr(0, 20);
        const Node* tree = Parse("2*x+1");
        ASSERT_NE(nullptr, tree) << text.substr(0, 20);
        EXPECT_EQ(L"2*x+1", Text(tree));
    }
}

// --- Grammar ---

TEST_F(Parser, GrammarBuildsShapesByPrecedence)
{
    const struct
    {
        const char* text;
        const char* shape;
    } cases[] = {
        {"2^3^2", "4(4(90,90),90)"},
        {"-2^2", "93(4(90,90))"},
        {"-a*b", "2(93(83),84)"},
        {"2^-3^2", "4(90,93(4(90,90)))"},
        {"2^-1", "4(90,93(90))"},
        {"2*-3", "2(90,93(90))"},
        {"--2", "93(93(90))"},
        {"x--1", "1(89,93(90))"},
        {"a^-b", "4(83,93(84))"},
        {"(x)", "92(89)"},
        {"1-2-3", "1(1(90,90),90)"},
        {"8/4/2", "3(3(90,90),90)"},
        {"1+2*3", "0(90,2(90,90))"},
        {"x+#NAN", "0(89,90)"},
        // The rest of the text after "$" is not read.
        {"x$+1)", "89"},
        {"@12", "91"},
        // Digits between two function names leave one name.
        {"sin8sin", "83"},
        {"@12.*2", "2(91,90)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shape, Shape(Parse(c.text))) << c.text;

    const Node* nan = Parse("x + #NAN");
    ASSERT_NE(nullptr, nan);
    EXPECT_TRUE(std::isnan(nan->GetChild(1)->GetValue()));
    EXPECT_EQ(12, Parse("@12.")->GetValue());
}

TEST_F(Parser, TextsThatAreNoEquationFail)
{
    const std::string texts[] = {
        "+2", "2(3)", "2 x", "sin()", "sin+1", "", "1+", "1+)", "(x", "x)", "x\n", "x\r+1", "\"Speed\"",
        "1.", "x=1", "f(x)", "2 @12.", "sin(x,2)", "max2(x)", "@1", "$", "#nan", "#NANx",
        // More than the parse stacks hold.
        std::string(10001, '('),
    };
    for (const std::string& text : texts)
        ExpectFailure(text);
}

TEST_F(Parser, FailedParsesLeaveAcceptedTreesAlone)
{
    Node* kept = Parse("sin(x)+2*A");
    ASSERT_NE(nullptr, kept);
    for (const char* text : {"1+", "sin(2*x+", "max2(x;(1+2)", "(((x))"})
        ExpectFailure(text);
    EXPECT_NE(nullptr, Parse("x*x"));
    EXPECT_EQ(L"sin(x)+2*A", Text(kept));
    EXPECT_EQ(0, GParser::GetErrorFlag());
    EXPECT_EQ(L"", GParser::GetErrorText());
}

TEST_F(Parser, EveryFunctionParsesWithItsArgumentCount)
{
    const std::wstring missing = Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG");
    for (const Function& f : kFunctions)
    {
        ASSERT_EQ(GTreeNode::GetArity(f.type), f.arguments) << f.name;
        const Node* call = Parse(Call(f.name, f.arguments));
        ASSERT_NE(nullptr, call) << f.name;
        EXPECT_EQ(f.type, call->GetNodeType()) << f.name;
        EXPECT_EQ(static_cast<std::size_t>(f.arguments), call->GetChildCount()) << f.name;

        // One fewer fails at ")", one more at the separator.
        for (int arguments : {f.arguments - 1, f.arguments + 1})
        {
            if (arguments == 0)
                continue;
            ExpectFailure(Call(f.name, arguments));
            EXPECT_EQ(0u, GParser::GetErrorText().rfind(missing, 0)) << f.name << " " << arguments;
        }

        // Another case is just a name.
        std::string upper = f.name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string lower = f.name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& other : {upper, lower})
            if (other != f.name)
            {
                const Node* name = Parse(other);
                ASSERT_NE(nullptr, name) << other;
                EXPECT_TRUE(name->GetNodeType() >= 83 && name->GetNodeType() <= 89) << other;
            }
    }
}

// A function is known by the English name of the string tables loaded:
// loading others renames it for the scanner, and the names return with the
// tables they came from.
TEST_F(Parser, FunctionsAreKnownByTheNamesOfTheStringTablesLoaded)
{
    const std::vector<std::string> sine = {"FUNCTION1 5", "'('", "IDENTIFIER x", "')'", "END"};
    EXPECT_EQ(sine, Tokens("sin(x)"));
    {
        OverriddenStringTables renamed("ZUZI_sin_ENGLISH \"sinus\"\nZUZI_cos_ENGLISH \"sin\"\n");
        EXPECT_EQ(sine, Tokens("sinus(x)"));
        EXPECT_EQ((std::vector<std::string>{"FUNCTION1 6", "'('", "IDENTIFIER x", "')'", "END"}), Tokens("sin(x)"));
    }
    EXPECT_EQ(sine, Tokens("sin(x)"));
    EXPECT_EQ((std::vector<std::string>{"IDENTIFIER sinus", "'('", "IDENTIFIER x", "')'", "END"}),
              Tokens("sinus(x)"));
}

// --- Messages ---

TEST_F(Parser, MessagesNameTheTokenAndTheFunction)
{
    ExpectFailure("1+");
    EXPECT_EQ(L"", GParser::GetErrorText());

    ExpectFailure("1+)");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG"), GParser::GetErrorText());

    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
    auto* speed = new GColumn(run);
    speed->SetName(L"Speed", false);
    run->InsertObject(speed, 0, false);
    const std::string id = std::to_string(speed->GetID());
    ExpectFailure("2 @" + id + ".");
    EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_PARSE_TOKEN_ERROR"), Key(L"ZUZI_PARSE_TOKEN_ERROR_SUB"),
                                     L"\"Speed\""),
              GParser::GetErrorText());
    EXPECT_NE(std::wstring::npos, GParser::GetErrorText().find(L"\"Speed\""));
    // A reference to no column names no token.
    ExpectFailure("2 @99999.");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG"), GParser::GetErrorText());

    const std::wstring sinPart =
        L"\n\n" +
        GTextUtils::ReplaceAll(Key(L"ZUZI_PARSE_FUNCTION_ERROR"), Key(L"ZUZI_PARSE_FUNCTION_ERROR_SUB"), L"sin") +
        L"\n" + Key(L"ZUZI_PARSE_FUNCTION_SYNTAX") + L"sin(x)\n" + Key(L"ZUZI_sin_description2") + L"\n";
    ExpectFailure("2*sin(x+)");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG") + sinPart, GParser::GetErrorText());
    // The innermost open call is the one described; a finished call is not.
    ExpectFailure("max2(sin(x);)");
    EXPECT_NE(std::wstring::npos, GParser::GetErrorText().find(L"max2(column, y)\n"));
    EXPECT_EQ(std::wstring::npos, GParser::GetErrorText().find(L"sin(x)"));
    // TTest has no display name, so no description.
    ExpectFailure("TTest(1;2;3;)");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG"), GParser::GetErrorText());
}

TEST_F(Parser, CommaUserSeparatesArgumentsWithSemicolonOrCommaAndSpace)
{
    ScopedCommaUser comma(*Brain().GetPreferences());
    for (const char* text : {"max2(x;2)", "max2(x, 2)", "max2(x;2,5)"})
        EXPECT_EQ(37, Parse(text) ? Parse(text)->GetNodeType() : -2) << text;
    EXPECT_EQ(2.5, Parse("max2(x;2,5)")->GetChild(1)->GetValue());
    EXPECT_EQ(1.5, Parse("1,5")->GetValue());

    ExpectFailure("max2(x,2)");
    const std::wstring text = GParser::GetErrorText();
    const std::wstring warning = L"\n" + Key(L"ZUZI_COMMA_PARAMETER_WARNING");
    ASSERT_GE(text.size(), warning.size());
    EXPECT_EQ(warning, text.substr(text.size() - warning.size()));
    EXPECT_NE(std::wstring::npos, text.find(L"max2(column, y)"));
}

// --- Names ---

TEST_F(Parser, NamesBecomeTheVariableOrCoefficients)
{
    const struct
    {
        const char* text;
        const char* variable;
        const char* shape;
    } cases[] = {
        {"A*x+B*x^2+C", "x", "0(0(2(83,89),2(84,4(89,90))),85)"},
        {"a*x+A", "x", "0(2(83,89),84)"},
        {"X*a*a", "x", "2(2(89,83),83)"},
        {"A*t+x", "t", "0(2(83,89),84)"},
        {"a+b+c+d+e+f+g", "x", "0(0(0(0(0(0(83,84),85),86),87),88),-1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shape, Shape(ParseModel(c.text, c.variable))) << c.text;

    Node* seven = ParseModel("a+b+c+d+e+f+g", "x");
    bool valid = true;
    GTreeNode::IsTreeValid(seven, &valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"e", L"f"}), GParser::GetCoefficientNames());

    // After a model in t, x is the variable again.
    ParseModel("A*t", "t");
    EXPECT_EQ("0(89,83)", Shape(Parse("x+t")));
}

TEST_F(Parser, ModelsUseTheDocumentsConstantForPi)
{
    SetConstants({});
    EXPECT_EQ("2(83,5(2(84,89)))", Shape(ParseModel("A*sin(pi*x)", "x")));

    SetConstants({{L"g", 9.81}, {L"pi", kPi}});
    const Node* model = ParseModel("A*sin(pi*x)", "x");
    ASSERT_EQ("2(83,5(2(90,89)))", Shape(model));
    const Node* pi = model->GetChild(1)->GetChild(0)->GetChild(0);
    EXPECT_EQ("z1", pi->GetName());
    EXPECT_EQ(kPi, pi->GetValue());
}

// --- Text and depth ---

TEST_F(Parser, EnglishTextParsesBackToTheSameText)
{
    for (const char* text : {"2^3^2", "-2^2", "-a*b", "2^-3^2", "2^-1", "2*-3", "--2", "x--1", "a^-b", "(x)",
                             "x+#NAN", "TTest(a, b, 0.05, 2)", "min2(exp(x), 2)", "(1E+308*10)+(-1E+308*10)",
                             "step(1, 2, 3, 4, 5)-1.5E-007"})
    {
        const Node* tree = Parse(text);
        ASSERT_NE(nullptr, tree) << text;
        const std::wstring printed = Text(tree);
        EXPECT_EQ(Wide(text), printed);
        Node* again = GParser::ParseEquation(printed);
        if (again)
            mRoots.push_back(again);
        ASSERT_NE(nullptr, again) << text;
        EXPECT_EQ(Shape(tree), Shape(again)) << text;
        EXPECT_EQ(printed, Text(again)) << text;
    }
    // A literal too large for a double is an infinity, whose text reads back
    // to print the same.
    for (const char* text : {"1-1E+3010", "-1e400", "x^1e400"})
    {
        const Node* tree = Parse(text);
        ASSERT_NE(nullptr, tree) << text;
        const std::wstring printed = Text(tree);
        const Node* again = Parse(GTextUtils::ConvertWideToNarrow(printed));
        ASSERT_NE(nullptr, again) << text;
        EXPECT_EQ(printed, Text(again)) << text;
    }
    const Node* nan = Parse(GTextUtils::ConvertWideToNarrow(Text(Parse("x + #NAN"))));
    ASSERT_NE(nullptr, nan);
    EXPECT_TRUE(std::isnan(nan->GetChild(1)->GetValue()));
}

// Trees the program builds (not the parser: a negative number, a negation
// or a sum as the base of a power, powers grouped to the right) print so
// that the text parses back to the same equation.
TEST_F(Parser, TreesBuiltByTheProgramPrintAsTheSameEquation)
{
    const auto num = [](double value) { return GTreeNode::NewNumberNode(value, ""); };
    const auto x = [] { return GTreeNode::NewNamedNode(GTreeNode::kTypeVariable, "x"); };
    const auto neg = [](Node* child) { return GTreeNode::NewNegationNode(child); };
    const auto pow = [](Node* a, Node* b) { return GTreeNode::NewPowerNode(a, b); };
    const struct
    {
        Node* tree;
        const wchar_t* text;
        double value; // at x = 3
    } cases[] = {
        {pow(num(-2), num(2)), L"(-2)^2", 4},
        {pow(neg(num(2)), num(2)), L"(-2)^2", 4},
        {neg(pow(num(2), num(2))), L"-2^2", -4},
        {pow(num(-2.5), x()), L"(-2.5)^x", -15.625},
        {pow(num(2), num(-2)), L"2^-2", 0.25},
        {pow(pow(num(2), neg(num(1))), num(2)), L"(2^-1)^2", 0.25},
        {pow(pow(num(2), num(3)), num(2)), L"2^3^2", 64},
        {pow(num(2), pow(num(3), num(2))), L"2^(3^2)", 512},
        {pow(neg(x()), num(2)), L"(-x)^2", 9},
        {neg(neg(pow(x(), num(2)))), L"--x^2", 9},
        {pow(GTreeNode::NewProductNode(x(), num(2)), num(2)), L"(x*2)^2", 36},
        {neg(GTreeNode::NewSumNode(x(), num(1))), L"-(x+1)", -4},
        {GTreeNode::NewProductNode(GTreeNode::NewSumNode(x(), num(1)), num(2)), L"(x+1)*2", 8},
        {GTreeNode::NewDifferenceNode(x(), GTreeNode::NewDifferenceNode(num(1), num(2))), L"x-(1-2)", 4},
        {GTreeNode::NewQuotientNode(num(8), GTreeNode::NewProductNode(num(2), num(2))), L"8/(2*2)", 2},
        {GTreeNode::NewProductNode(num(-2), x()), L"-2*x", -6},
        {GTreeNode::NewDifferenceNode(x(), num(-2)), L"x--2", 5},
    };
    for (const auto& c : cases)
    {
        mRoots.push_back(c.tree);
        const std::wstring printed = Text(c.tree);
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(printed));
        EXPECT_EQ(c.text, printed);
        double built = 3;
        GTreeNode::EvaluateAtXInPlace(c.tree, built);
        EXPECT_DOUBLE_EQ(c.value, built);
        const Node* again = ParseModel(GTextUtils::ConvertWideToNarrow(printed), "x");
        ASSERT_NE(nullptr, again);
        double read = 3;
        GTreeNode::EvaluateAtXInPlace(again, read);
        EXPECT_DOUBLE_EQ(c.value, read) << "the text reads back as the same equation";
        EXPECT_EQ(printed, Text(again));
    }
}

TEST_F(Parser, TreesDeeperThanTheLimitAreRefused)
{
    const struct
    {
        std::string deepest;
        std::string tooDeep;
    } cases[] = {
        {Repeat("-", 999) + "x", Repeat("-", 1000) + "x"},
        {Repeat("(", 999) + "x" + Repeat(")", 999), Repeat("(", 1000) + "x" + Repeat(")", 1000)},
        // A sum of 1,000 terms, and one of 1,001.
        {"x" + Repeat("+1", 999), "x" + Repeat("+1", 1000)},
    };
    for (const auto& c : cases)
    {
        Node* tree = Parse(c.deepest);
        ASSERT_NE(nullptr, tree) << c.deepest.substr(0, 20);
        const std::wstring text = Text(tree);
        EXPECT_EQ(Wide(c.deepest), text);
        Node* copy = GTreeNode::CopyTree(nullptr, tree);
        EXPECT_EQ(text, Text(copy));
        EXPECT_EQ(c.deepest[0] == 'x' ? 2 + 999 : (c.deepest[0] == '-' ? -2.0 : 2.0), ValueAt(copy, 2.0));
        GTreeNode::DeleteTree(copy);

        // Nothing is missing from such a text: the message says what is wrong,
        // at the end of the text or before it.
        ExpectFailure(c.tooDeep);
        EXPECT_EQ(Key(L"ZUZI_PARSE_TOO_DEEP"), GParser::GetErrorText()) << c.tooDeep.substr(0, 20);
        ExpectFailure(c.tooDeep + "+1");
        EXPECT_EQ(Key(L"ZUZI_PARSE_TOO_DEEP"), GParser::GetErrorText()) << c.tooDeep.substr(0, 20);
    }

    // Inside a call too; and past the parser's stack of 10,000 entries,
    // before any tree is built.
    ExpectFailure("sin(" + Repeat("-", 1000) + "x)");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOO_DEEP"), GParser::GetErrorText());
    EXPECT_NE(nullptr, Parse("sin(" + Repeat("-", 998) + "x)"));
    ExpectFailure(Repeat("(", 10001) + "x" + Repeat(")", 10001));
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOO_DEEP"), GParser::GetErrorText());

    // A plain syntax error keeps its own message.
    ExpectFailure("x+*1");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG"), GParser::GetErrorText());
}

TEST_F(Parser, NamesLongerThanATokenHoldsAreRefused)
{
    const std::string longest(255, 'k');
    const Node* tree = Parse(longest + "*x");
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(longest, tree->GetChild(0)->GetName());

    // Cut to 255 bytes these two would be one coefficient.
    const std::string a = std::string(255, 'k') + "a";
    const std::string b = std::string(255, 'k') + "b";
    ExpectFailure(a + "+" + b);
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG"), GParser::GetErrorText());
    ExpectFailure("2+@" + std::string(300, '1') + ".");
    EXPECT_EQ(Key(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG"), GParser::GetErrorText());
}
} // namespace
