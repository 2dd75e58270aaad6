// The source of a calculated column: one output column computed from an
// equation over other columns.
#pragma once

#include "GCalcColumnVQFunctionDefinitions.h"
#include "GDataFilterSource.h"

#include <string>
#include <vector>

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

    std::wstring GetEquation() const { return mEquation; }
    void SetEquation(const std::wstring& equation);
    // The column the equation fills.
    int GetOutputColumnID() const { return mOutputColumnID; }
    void SetOutputColumnID(int id) { mOutputColumnID = id; }
    // How many points a live value of the equation needs; 0 when it cannot give one.
    int GetLiveValueWindow();
    // The columns of this column's data set that the equation names, and
    // theirs in turn, added to ids unless already there.
    void GetRelativeDependentIDs(std::vector<int>& ids);
    // Until equations are parsed, the inputs and the live-value window are
    // what was set here.
    void SetInputIDs(const std::vector<int>& ids) { mInputIDs = ids; }
    void SetLiveValueWindow(int points) { mLiveValueWindow = points; }

    // Rewrites the equation to name the two input columns the source stores
    // where it names others (a document of the handheld family).
    void RelinkEquationColumns();

    // Until equations are parsed, a block of a document (another edition
    // writes them) is kept as it was read, the content between its start
    // and end tags, and written back unchanged in its place. The source
    // does not take the block's ID: its column keeps its cells as an
    // ordinary column.
    void KeepStoredBlock(std::wstring content) { mStoredBlock = std::move(content); }
    const std::wstring& GetStoredBlock() const { return mStoredBlock; }
    // Renumbering after a read (message 557) reaches the object IDs the kept
    // block holds: its ID tags and the column references of its equation's
    // internal form. Column names in quotes are names and stay as they are.
    void RemapStoredBlockIDs(int oldID, int newID);
    // The ID the kept block gives its source (its first ID tag); 0 when none.
    int GetStoredBlockID() const;
    int Message(int message, void* data) override;
    void WriteToXDUDStream(std::wostream& stream) override;

    // Completes a recognised handheld definition of this source's equation
    // (its input columns, the values of named constants).
    void ProcessVQDefinition(SVQCalcDefinition& definition);
    // Recognises this source's equation as a handheld definition.
    bool GetVQDefinition(SVQCalcDefinition& definition);

    void GetInputIDs(std::vector<int>& ids) override;
    void GetOutputIDs(std::vector<int>& ids) override;
    void FilterData(GColumn* changedColumn) override;
    void DependentObjectDeleted(int id) override;

private:
    std::wstring mEquation;
    int mOutputColumnID = 0;
    std::vector<int> mInputIDs;
    int mLiveValueWindow = 0;
    std::wstring mStoredBlock;
};
