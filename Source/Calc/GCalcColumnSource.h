// The source of a calculated column: one output column computed from an
// equation over other columns.
#pragma once

#include "GCalcColumnVQFunctionDefinitions.h"
#include "GDataFilterSource.h"

#include <cstdint>
#include <string>
#include <vector>

class GTreeNode;
class GTreeValue;
struct SCalcColumnMultiDlgOptions;
struct SLiveReadoutValue;
struct SMathConstant;

class GCalcColumnSource : public GDataFilterSource
{
public:
    // The internal form of an equation refers to a column as a start text,
    // the column's ID in decimal digits and the end text: the qualified
    // start for a column whose name holds the data-set separator, the plain
    // one otherwise. A math constant is the constant start text and its
    // index in the document's constant list.
    static constexpr const wchar_t* kQualifiedColumnReferenceStart = L"@";
    static constexpr const wchar_t* kColumnReferenceStart = L"!";
    static constexpr const wchar_t* kColumnReferenceEnd = L".";
    static constexpr const wchar_t* kMathConstantReferenceStart = L"z";
    // Separates the lines of the source's diagnostic text.
    static constexpr const wchar_t* kDiagnosticLineSeparator = L"\n";

    // Whether c starts a column reference of the internal form.
    static bool IsColumnReferenceStart(wchar_t c)
    {
        return c == kQualifiedColumnReferenceStart[0] || c == kColumnReferenceStart[0];
    }

    // The last expression tried when an equation is matched against the
    // handheld family's definitions: beats per minute with its seven
    // arguments.
    static const GCalcColumnVQFunctionDefinitions::SRow& GetBeatsPerMinuteExpression();

    explicit GCalcColumnSource(GStdObject* parent);
    ~GCalcColumnSource() override;

    const char* GetClassName() const override { return "GCalcColumnSource"; }

    // --- Equation preprocessing ---
    // The equation in the user's form rewritten for the parser, for the data
    // set whose columns unqualified names mean (0: none): quoted column
    // names become ID references, omitted arguments get the data set's
    // defaults, ", " separates arguments and constant names become indexes.
    static std::wstring PreprocessEquation(std::wstring equation, int dataSetID);
    // Counts the top-level arguments of the call whose text starts at start
    // (just after its opening parenthesis) into count, which must not be
    // null; positions, when given, receives start and each top-level comma.
    // Returns the position of the closing parenthesis, -1 when the text ends
    // first.
    static int ScanForNumArguments(const std::wstring& text, int start, int* count,
                                   std::vector<int>* positions = nullptr);
    // Whether the first occurrence of search at or after start begins a
    // word: at the start of the text or after a character that is no letter.
    static bool IsWordStartAt(const std::wstring& text, int start, const std::wstring& search);

    std::wstring GetEquation() const { return mEquation; }
    // Stores the equation and forgets its tree. An argument of #NAN is
    // dropped, and a document of an older version has its data-set
    // separators brought up to date.
    void SetEquation(const std::wstring& equation);
    // The column the equation fills.
    int GetOutputColumnID() const { return mOutputColumnID; }
    void SetOutputColumnID(int id) { mOutputColumnID = id; }
    // The data set of the output column; 0 without one.
    int GetOutputDataSetID();
    // Whether blank and text cells of the inputs are handed on as NaN (rows
    // stay aligned) or left out.
    bool GetWantNaNs() const { return mWantNaNs; }
    void SetWantNaNs(bool want) { mWantNaNs = want; }
    // Parses the equation unless its tree exists.
    void EnsureParsed() override;
    // Parses the equation again for the output's data set and listens to the
    // columns it names.
    void ParseEquation();
    // Becomes a broadcast target of every input column and its data set.
    void RegisterWithInputs();
    // The column IDs the handheld family's document lists for the equation's functions.
    std::vector<int> GetVQFunctionColumnArray() const { return mVQFunctionColumnArray; }
    // The parsed tree; null before a successful parse.
    const GTreeNode* GetTree() const { return mTree; }

    // How many points a live value of the equation needs; 0 when it cannot give one.
    int GetLiveValueWindow();
    // The columns of this column's data set that the equation names, and
    // theirs in turn, added to ids unless already there.
    void GetRelativeDependentIDs(std::vector<int>& ids);

    // Follows a changed name of an input or its data set into the equation
    // (messages 84 and 91).
    void HandleNameChange(int objectID);
    // Renumbering after a read or paste (message 557).
    void RemapObjectIDs(const IDPair* pair);
    // Whether the equation uses the document's math constant of that name.
    bool IsUsingConstant(const std::wstring& name);
    // The document's constants changed; former is the list as it was.
    void HandleMathConstantsChange(const std::vector<SMathConstant>& former);
    // The constants were reordered: entry i of formerIndexes is the old
    // index of the constant now at i.
    void ChangeConstantIndexes(const std::vector<int>& formerIndexes);

    // --- Questions about an equation not yet given to a source ---
    // The column IDs of the equation (user's form) as parsed for the data
    // set; empty when it does not parse, GParser's error flag then tells why.
    static std::vector<int> GetColumnIDsForDataSet(const std::wstring& equation, int dataSetID);
    // The column IDs below the equation's analysis calls, then below its
    // dataSets calls; empty when it does not parse.
    static std::vector<int> GetIndirectColumnIDs(const std::wstring& equation, int dataSetID);
    // The first of the columns an equation would use through which it would
    // depend on the edited column (the edited column itself included), or 0.
    static int FindCircularReference(int editedID, const std::vector<int>& columnIDs);
    // The equation as the parser understood it, in the user's form; empty
    // when it does not parse.
    static std::wstring GetCanonicalEquation(const std::wstring& equation, int dataSetID);
    // The equation as the parser prints it back for the data set; the text
    // itself when it does not parse.
    static std::wstring NormalizeEquationText(const std::wstring& equation, int dataSetID);

    // Whether the calculated-column dialog may close with the options: 0
    // accepted; else the first problem was shown in a box and the code
    // names the field to fix (1 name, 2 short name, 3 equation).
    static int ValidateCalcColumnMultiDlgOptions(const SCalcColumnMultiDlgOptions& options);
    // Whether the equation (user's form) names a column of the latest run
    // that is a connected sensor's or calculated from one.
    static bool IsShowShowLiveReadoutControl(const std::wstring& equation);

    // Rewrites the equation to name the two input columns the handheld
    // family's document lists where it names others.
    void CleanupSolvantaDifferences();

    int Message(int message, void* data) override;
    void DebugTrace() override;
    // The block of tags a document holds for the source; the equation is the
    // tree printed back with English names, so that it reads in any language.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

    // Completes a recognised handheld definition of this source's equation
    // (its input columns, the values of named constants).
    void ProcessVQDefinition(SVQCalcDefinition& definition);
    // Recognises this source's equation as a handheld definition.
    bool GetVQDefinition(SVQCalcDefinition& definition);

    // The columns the tree names, then the columns of every data set named
    // like a column that a dataSets or analysis call names. Empty before a
    // parse.
    void GetInputIDs(std::vector<int>& ids) override;
    void GetOutputIDs(std::vector<int>& ids) override;
    // Recomputes the whole output column and broadcasts 94 once.
    void FilterData(GColumn* changedColumn) override;
    // Recomputes the output column after rows of an input changed (data: the
    // SColumnRowRange of message 95) and broadcasts the rows that can have
    // changed with 95.
    void Update(void* data) override;
    // The output column's latest value from the inputs' latest values.
    void UpdateLiveValue(const SLiveReadoutValue* received);
    // An input column deleted takes the output column and this source along.
    void DependentObjectDeleted(int id) override;

private:
    // Evaluates the tree over the inputs into result; false, with nothing
    // evaluated, when an input is no column.
    // From firstRow on only: each input's rows from there, so that row 0
    // of the result is row firstRow of the output.
    bool GatherAndEvaluate(GTreeValue& result, std::uint32_t firstRow = 0);
    void FreeTree();
    // During a collection only the rows a change can reach are evaluated
    // again: those at or after its first row, widened by the windows of the
    // smoothings and derivatives. False, with nothing written, when the
    // whole output is to be evaluated instead; `rows` gets the output's
    // number of rows.
    bool UpdateFromRow(std::uint32_t firstChanged, std::int32_t& rows);
    void RememberWholeResult(const GTreeValue& result);

    // What the output holds when it holds the tree's whole result over the
    // inputs as they were, bar the rows reported to Update since.
    struct SKnownResult
    {
        bool valid = false;
        std::uint32_t rows = 0;
        std::wstring equation;
        std::vector<int> inputs;
        int outputID = 0;
        int smoothingPoints = 0;
        int derivativePoints = 0;
    };
    SKnownResult mKnown;
    bool HasDataSetFunction() const;

    std::wstring mEquation;
    int mOutputColumnID = 0;
    bool mWantNaNs = true;
    std::vector<int> mVQFunctionColumnArray;
    GTreeNode* mTree = nullptr;
};
