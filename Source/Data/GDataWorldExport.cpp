// GDataWorld: data sets written as text: the program's own tabbed layout,
// comma-separated values and the tab-separated layout of geographic programs.
#include "GDataWorld.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>

namespace
{
const int kDocumentID = 5;
const wchar_t* const kLineEnd = L"\r\n";

// A tab, carriage return or line feed inside a field would split its row or
// its column: in the tab-separated layouts each is written as a blank.
void AppendTabField(std::wstring& line, const std::wstring& text)
{
    const std::size_t start = line.size();
    line += text;
    for (std::size_t i = start; i < line.size(); ++i)
        if (line[i] == L'\t' || line[i] == L'\r' || line[i] == L'\n')
            line[i] = L' ';
}

bool NeedsQuotes(const std::wstring& text)
{
    return text.find_first_of(L",\"\r\n") != std::wstring::npos;
}

// The field enclosed in double quotes, each inner double quote doubled.
void AppendQuotedField(std::wstring& line, const std::wstring& text)
{
    line += L'"';
    for (wchar_t c : text)
    {
        if (c == L'"')
            line += L'"';
        line += c;
    }
    line += L'"';
}

void WriteLine(std::wostream& stream, std::wstring& line)
{
    line += kLineEnd;
    stream.write(line.data(), static_cast<std::streamsize>(line.size()));
    line.clear();
}

// The columns of the IDs that name one, in list order, with the format of
// their row texts.
struct SExportColumn
{
    GColumn* column;
    SNumberFormat format;
};

std::vector<SExportColumn> ResolveColumns(const GDataWorld& world, const std::vector<int>& ids, bool raw,
                                          bool decimalDegrees)
{
    std::vector<SExportColumn> columns;
    for (int id : ids)
        if (GColumn* column = world.GetColumn(id))
            columns.push_back({column, column->GetRowValueFormat(raw, decimalDegrees)});
    return columns;
}

std::uint32_t RowCount(const std::vector<SExportColumn>& columns)
{
    std::uint32_t rows = 0;
    for (const SExportColumn& entry : columns)
        rows = std::max(rows, entry.column->GetNumCells());
    return rows;
}

// The data sets that the CSV and GIS layouts write: shown in the data
// browser, not empty and visible, and for GIS no derived data set.
std::vector<GDataSet*> DataSetsToWrite(const GDataWorld& world, const std::vector<int>* ids, bool forGIS)
{
    const std::vector<int> list = ids ? *ids : world.GetChildIDVector();
    std::vector<GDataSet*> dataSets;
    for (int id : list)
    {
        GDataSet* dataSet = world.GetDataSet(id);
        if (!dataSet || !dataSet->GetShowInDataBrowser() || dataSet->IsEmpty() || !dataSet->IsVisible())
            continue;
        if (forGIS && (dataSet->GetHistogram() || dataSet->GetFFT() || dataSet->GetPrediction()))
            continue;
        dataSets.push_back(dataSet);
    }
    return dataSets;
}

std::vector<int> ColumnIDsOf(GDataSet* dataSet)
{
    std::vector<int> ids = dataSet->GetColumnIDs(true);
    for (int id : ids)
        GUtils::Assert(dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) != nullptr, __FILE__,
                       "GDataWorld::CSVExportDataSets", __LINE__);
    return ids;
}
} // namespace

// --- The program's own tabbed layout ---

void GDataWorld::ExportDataSetsAsText(std::wostream& stream, const std::vector<int>* dataSetIDs)
{
    const std::vector<int> ids = dataSetIDs ? *dataSetIDs : GetChildIDVectorOfType(65);
    std::wstring documentName;
    GMessenger::SendMessageToObject(kDocumentID, Msg::kGetUserFileName, &documentName);
    wchar_t decimalPoint = L'.';
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetPreferences())
        decimalPoint = brain->GetPreferences()->UpdateDecimalPoint();

    std::wstring line;
    for (int id : ids)
    {
        GDataSet* dataSet = GetDataSet(id);
        if (!dataSet)
            continue;
        const std::vector<int> columnIDs = GetColumnIDsOfDataSet(dataSet->GetID());
        if (columnIDs.empty())
            continue;
        line = GTextUtils::GetStringByKey(L"ZUZI_HALVORN_FORMAT2");
        WriteLine(stream, line);
        AppendTabField(line, documentName + L' ' + GTimeUtils::GetCurrentDateTimeString() + L' ');
        line += decimalPoint;
        WriteLine(stream, line);
        AppendTabField(line, dataSet->GetName());
        WriteLine(stream, line);
        WriteColumnsAsText(stream, &columnIDs);
    }
}

void GDataWorld::WriteColumnsAsText(std::wostream& stream, const std::vector<int>* columnIDs)
{
    const std::vector<SExportColumn> columns =
        ResolveColumns(*this, columnIDs ? *columnIDs : GetAllColumnIDs(), true, false);
    std::wstring line;
    if (!columns.empty())
    {
        auto header = [&](auto text)
        {
            for (std::size_t i = 0; i < columns.size(); ++i)
            {
                if (i != 0)
                    line += L'\t';
                AppendTabField(line, text(*columns[i].column));
            }
            WriteLine(stream, line);
        };
        header([](GColumn& column) { return column.GetName(); });
        header([](GColumn& column) { return column.GetShortName(); });
        header([](GColumn& column) { return column.GetUnits(); });
    }
    WriteLine(stream, line);

    const std::uint32_t rows = RowCount(columns);
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            if (i != 0)
                line += L'\t';
            const std::size_t start = line.size();
            AppendTabField(line, columns[i].column->GetCellString(row, true, columns[i].format));
            if (line.size() == start)
                line += L' ';
        }
        WriteLine(stream, line);
    }
}

// --- Comma-separated values ---

void GDataWorld::CSVExportDataSets(std::wostream& stream, const std::vector<int>* dataSetIDs)
{
    const std::vector<GDataSet*> dataSets = DataSetsToWrite(*this, dataSetIDs, false);
    if (dataSets.empty())
        return;
    std::vector<int> ids;
    for (GDataSet* dataSet : dataSets)
    {
        const std::vector<int> columnIDs = ColumnIDsOf(dataSet);
        ids.insert(ids.end(), columnIDs.begin(), columnIDs.end());
    }
    const std::vector<SExportColumn> columns = ResolveColumns(*this, ids, false, false);

    std::wstring line;
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        if (i != 0)
            line += L',';
        // Its run and units, as a table heads it: two runs' columns would
        // read alike without them.
        AppendQuotedField(line, columns[i].column->GetQualifiedNameWithUnits());
    }
    WriteLine(stream, line);

    const std::uint32_t rows = RowCount(columns);
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            if (i != 0)
                line += L',';
            GColumn& column = *columns[i].column;
            const std::wstring text = column.GetCellString(row, false, columns[i].format);
            const bool textCell =
                row < column.GetNumCells() && column.GetCellStore().GetKind(row) == GCell::kText;
            // Text cells are always quoted; any other field only when its
            // text would split it (a decimal comma, a time-of-day text).
            if (!text.empty() && (textCell || NeedsQuotes(text)))
                AppendQuotedField(line, text);
            else
                line += text;
        }
        WriteLine(stream, line);
    }
}

// --- The layout of geographic programs ---

void GDataWorld::GISExportDataSets(std::wostream& stream, const std::vector<int>* dataSetIDs)
{
    std::wstring line;
    for (GDataSet* dataSet : DataSetsToWrite(*this, dataSetIDs, true))
    {
        // Latitudes and longitudes are written in decimal degrees without
        // switching the columns' own display.
        const std::vector<SExportColumn> columns = ResolveColumns(*this, ColumnIDsOf(dataSet), false, true);
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            if (i != 0)
                line += L'\t';
            AppendTabField(line, columns[i].column->GetName());
        }
        WriteLine(stream, line);

        const std::uint32_t rows = RowCount(columns);
        for (std::uint32_t row = 0; row < rows; ++row)
        {
            for (std::size_t i = 0; i < columns.size(); ++i)
            {
                if (i != 0)
                    line += L'\t';
                const std::size_t start = line.size();
                AppendTabField(line, columns[i].column->GetCellString(row, false, columns[i].format));
                if (line.size() == start)
                    line += L"-999";
            }
            WriteLine(stream, line);
        }
    }
}
