// Plain text another program put on the clipboard, pasted into a table with
// no columns: the lines (ended by a carriage return, a line feed or both)
// become rows, their tab-separated fields cells of new columns of a new
// data set. Whatever the text, the paste is a reference parse of it: as
// many columns as the widest line has fields, and in each row the cell of
// each field: its number when the field reads as one, else its text (a
// blank field an empty cell). The three lines of the program's own header
// are left out. A text past the paste's limits is refused and changes
// nothing.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GPage.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
GPage* sPage;
std::vector<int> sWorldChildren;

std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        const wchar_t c = text[at];
        if (c != L'\r' && c != L'\n')
        {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
        // A line end is one of LF, CR, CR LF, CR CR LF and CR CR.
        if (c == L'\r' && at + 1 < text.size() && text[at + 1] == L'\r')
            ++at;
        if (c == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n')
            ++at;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::wstring> Fields(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    if (line.empty())
        return fields;
    fields.emplace_back();
    for (const wchar_t c : line)
        if (c == L'\t')
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

void DeleteMade()
{
    for (int id : sWorld->GetChildIDVector())
        if (std::find(sWorldChildren.begin(), sWorldChildren.end(), id) == sWorldChildren.end())
        {
            GStdObject* child = GStdObject::GetObjectPtrFromID(id);
            sWorld->RemoveChildByID(id);
            delete child;
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    sWorldChildren = sWorld->GetChildIDVector();
    GDocument* document = sBrain->GetDocument();
    sPage = new GPage(document);
    document->InsertObject(sPage, 0, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::wstring text = GTextUtils::ConvertNarrowToWide(input);
    const std::string shown = "input: " + Fuzz::Show(input);
    ScopedIDCounter::Set(5000);

    std::vector<std::wstring> lines = Lines(text);
    if (!lines.empty() && (lines.front() == GTextUtils::GetStringByKey(L"ZUZI_QK_TABBED_TEXT_HEADER") ||
                           lines.front() == GTextUtils::GetStringByKey(L"ZUZI_KQ_TABBED_TEXT_HEADER")))
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, lines.size())));
    std::size_t widest = 0;
    for (const std::wstring& line : lines)
        widest = std::max(widest, Fields(line).size());
    const bool tooLarge = widest > 1000 || lines.size() * std::max<std::size_t>(widest, 1) > 20'000'000;

    auto* table = new GUITable(sPage);
    sPage->InsertObject(table, 0, false);
    const bool pasted = table->PasteClipData(text, false);
    FUZZ_CHECK(pasted == !tooLarge, std::string(pasted ? "a paste past the limits taken" : "a paste refused") +
                                        "\n" + shown);
    const std::vector<int> columns = table->GetColumnIDs();
    FUZZ_CHECK(columns.size() == (pasted ? widest : 0), std::to_string(columns.size()) + " columns for lines of " +
                                                            std::to_string(widest) + " fields\n" + shown);
    for (std::size_t row = 0; pasted && row < lines.size(); ++row)
    {
        const std::vector<std::wstring> fields = Fields(lines[row]);
        for (std::size_t k = 0; k < fields.size(); ++k)
        {
            auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columns[k]));
            const std::string where = "row " + std::to_string(row) + ", field " + std::to_string(k) + "\n" + shown;
            FUZZ_CHECK(column && row < column->GetNumCells(), "a field without its cell: " + where);
            const auto cell = static_cast<std::uint32_t>(row);
            double number = 0.0;
            if (GTextUtils::TryConvertStringToNumber(fields[k], &number))
                FUZZ_CHECK(std::isnan(number) || (column->IsValidNumber(cell) && column->GetValueAt(cell) == number),
                           "a number field not its number: " + where);
            else
            {
                const std::wstring expected = fields[k] == L" " ? std::wstring() : fields[k];
                FUZZ_CHECK(!column->IsValidNumber(cell) && column->GetCellString(cell, true) == expected,
                           "a text field not its text: " + where + "\n" +
                               Fuzz::ShowDifference(expected, column->GetCellString(cell, true)));
            }
        }
    }

    sPage->RemoveChildByID(table->GetID());
    delete table;
    DeleteMade();
    sBrain->ClearUndoAndRedo();
    return 0;
}
