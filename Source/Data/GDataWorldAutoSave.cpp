// GDataWorld: the auto-save companion file, which holds the cells of the
// recovery document's columns: one record per column (its qualified name,
// its cell count and its cells) from the first byte to the end.
#include "GDataWorld.h"

#include "GCell.h"
#include "GColumn.h"
#include "GFileRef.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "gzstream.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

bool GDataWorld::SaveColumnsAsBinaryData(std::FILE* file)
{
    const std::uint32_t total = GetTotalColumnPoints();
    const double threshold =
        GTextUtils::GetNumberByKey(L"ZUZI_NUM_POINTS_TO_DISPLAY_AUTOSAVE_MONITOR", 50000);
    std::unique_ptr<GProgressMonitor> monitor;
    if (total > threshold)
    {
        monitor = std::make_unique<GProgressMonitor>(false);
        monitor->mHeading = GTextUtils::GetStringByKey(L"ZUZI_AUTOSAVE_FILE_PROGRESS_BAR");
        monitor->Show();
        monitor->mMaximum = static_cast<int>(std::min<std::uint32_t>(total, INT_MAX));
        monitor->OSSetMaximum();
        monitor->Update();
    }

    bool result = false;
    std::string name;
    for (int id : GetColumnIDs())
    {
        GColumn* column = GetColumn(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::SaveColumnsAsBinaryData", __LINE__))
            continue;
        // Computed columns are computed again from their inputs.
        if (column->GetNumCells() > 0 && !column->IsComputedColumn())
        {
            name.clear();
            GCell::AppendBinaryText(name, column->GetQualifiedName());
            result = file && std::fwrite(name.data(), 1, name.size(), file) == name.size() &&
                     column->WriteCellsBinary(file);
            if (!result)
                break;
        }
        if (monitor)
        {
            monitor->SetValue(monitor->GetValue() + column->GetNumCells());
            monitor->Update();
        }
    }
    return result;
}

bool GDataWorld::SaveColumnsAsBinaryFile(const std::wstring& path, const std::string& header)
{
    SSaveTarget target;
    bool saved = false;
    if (std::FILE* file = gzstreambuf::OSOpenFile(path, true, true, target))
    {
        const bool complete = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                              SaveColumnsAsBinaryData(file);
        saved = gzstreambuf::OSFinishFile(file, target, complete) && complete;
    }
    // A companion of an earlier save does not belong to the new recovery
    // document.
    if (!saved)
    {
        const GFileRef companion(path, 0);
        if (companion.OSExists() && !companion.OSIsDirectory())
            companion.OSDelete();
    }
    return saved;
}

bool GDataWorld::ReadColumnsFromBinaryData(std::FILE* file)
{
    if (!file)
        return false;
    bool result = false;
    // Whether every record named a column of the document.
    bool allFound = true;
    // On at a record's end: a stream that fails there (rather than ending)
    // has lost what followed.
    bool atRecordEnd = false;
    std::u16string name;
    for (;;)
    {
        unsigned char unit[2];
        if (std::fread(unit, 1, sizeof unit, file) != sizeof unit)
        {
            if (atRecordEnd && !std::feof(file))
                result = false;
            break;
        }
        atRecordEnd = false;
        const auto code = static_cast<char16_t>(unit[0] | unit[1] << 8);
        if (code != 0)
        {
            name.push_back(code);
            continue;
        }
        const std::wstring qualifiedName = GTextUtils::ConvertUTF16ToWide(name);
        name.clear();
        if (GColumn* column = GetColumnByFullName(qualifiedName))
            result = column->ReadCellsBinary(file);
        else
        {
            // The columns after a column the document lacks still get their
            // cells.
            GUtils::Trace(L"Companion file: no column " + qualifiedName + L"\n", __FILE__,
                          "GDataWorld::ReadColumnsFromBinaryData", __LINE__);
            allFound = false;
            result = GColumn::SkipCellsBinary(file);
        }
        atRecordEnd = true;
        if (!result)
            break;
    }
    return result && allFound;
}
