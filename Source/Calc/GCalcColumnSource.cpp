#include "GCalcColumnSource.h"

#include "GFileIO.h"
#include "GQZTData.h"

#include <algorithm>

const GCalcColumnVQFunctionDefinitions::SRow& GCalcColumnSource::GetBeatsPerMinuteExpression()
{
    using Table = GCalcColumnVQFunctionDefinitions;
    // Built from the table's blocks, which their first use makes here if
    // nothing has made them yet.
    static const Table::SRow row = [] {
        const std::wstring comma = LR"(\s*,\s*)";
        std::wstring pattern = LR"(^(beatsPerMinute\())" + Table::ColumnPattern() + comma + Table::ColumnPattern();
        for (int i = 0; i < 5; ++i)
            pattern += comma + Table::NumberPattern();
        pattern += LR"(\)\s*$)";
        return Table::SRow::Compile(32, pattern, L"beatsPerMinute()");
    }();
    return row;
}

GCalcColumnSource::GCalcColumnSource(GStdObject* parent) : GDataFilterSource(26, parent) {}

GCalcColumnSource::~GCalcColumnSource() = default;

// The expression engine is not built yet: the equation is only kept, and
// nothing is parsed or computed. The inputs and the live-value window are
// the ones set from outside.
void GCalcColumnSource::SetEquation(const std::wstring& equation)
{
    mEquation = equation;
}

int GCalcColumnSource::GetLiveValueWindow()
{
    return mLiveValueWindow;
}

// Until equations are parsed the inputs stand for the columns the equation
// names; those computed by another calculated column bring theirs along.
void GCalcColumnSource::GetRelativeDependentIDs(std::vector<int>& ids)
{
    for (int id : mInputIDs)
    {
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            continue;
        ids.push_back(id);
        if (auto* column = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
            if (auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()))
                source->GetRelativeDependentIDs(ids);
    }
}

// Completed with the handheld family's document writer.
void GCalcColumnSource::ProcessVQDefinition(SVQCalcDefinition&) {}

bool GCalcColumnSource::GetVQDefinition(SVQCalcDefinition&)
{
    return false;
}

void GCalcColumnSource::GetInputIDs(std::vector<int>& ids)
{
    ids = mInputIDs;
}

void GCalcColumnSource::GetOutputIDs(std::vector<int>&) {}

void GCalcColumnSource::FilterData(GColumn*) {}

void GCalcColumnSource::DependentObjectDeleted(int) {}

// Equations are not parsed yet, so the columns they name cannot differ from
// the stored ones.
void GCalcColumnSource::RelinkEquationColumns() {}

void GCalcColumnSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    if (mStoredBlock.empty())
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagCalcColumnSource2, true);
        GDataFilterSource::WriteToXDUDStream(stream);
        GFileIO::WriteEndTag(stream, GFileIO::kTagCalcColumnSource2, true);
        return;
    }
    GFileIO::WriteStartTag(stream, GFileIO::kTagCalcColumnSource2, false);
    stream << mStoredBlock;
    GFileIO::WriteEndTag(stream, GFileIO::kTagCalcColumnSource2, false);
}
