/*
 * Finds the users recorded in the settings store, lets one be chosen when there are several, and
 * sends that user's data file to the text import. GetUsers keeps only users whose file exists and
 * puts the latest first; the import command uses that order to preselect a name in its dialog.
 * File paths are read anew from the store for the import, and the undo step is recorded once
 * before the files are sent.
 */
#include "GPalmImport.h"

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GFileRef.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "STextImportRequest.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace
{
// A decimal signed 64-bit number, blanks around it allowed; nothing for any
// other text.
std::optional<std::int64_t> ParseDateTime(const std::wstring& text)
{
    std::size_t at = text.find_first_not_of(L" \t");
    if (at == std::wstring::npos)
        return std::nullopt;
    const bool negative = text[at] == L'-';
    if (text[at] == L'-' || text[at] == L'+')
        ++at;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    // Marks where the digits start, so that a lone sign can be told from a number.
    const std::size_t digits = at;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
    {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[at] - L'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    // At least one digit is needed and only blanks may follow: "12 " is read, while "+" and "12 a"
    // are not.
    if (at == digits || text.find_first_not_of(L" \t", at) != std::wstring::npos)
        return std::nullopt;
    // The magnitude 2^63 fits a signed 64-bit number only as a negative.
    if (!negative && magnitude == limit)
        return std::nullopt;
    // Negating while unsigned also covers the lowest value, whose positive counterpart does not
    // fit the signed type.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}
} // namespace

std::vector<std::wstring> GPalmImport::GetUsers()
{
    std::vector<std::wstring> subkeys;
    // A missing users key counts as having no users.
    if (!OSGetUserNames(&subkeys))
        return {};
    std::vector<std::wstring> users;
    for (const std::wstring& name : subkeys)
    {
        GFileRef file;
        if (GetUserDataFile(&file, name) && file.OSExists())
            users.push_back(name);
    }
    // One user or none needs no ordering, so the times are not read.
    if (users.size() < 2)
        return users;

    // Most recent first; a user without a readable time goes last.
    std::vector<std::pair<std::optional<std::int64_t>, std::wstring>> dated;
    for (std::wstring& name : users)
    {
        std::wstring text;
        std::optional<std::int64_t> time;
        if (OSReadUserValue(name, L"DateTime", &text))
            time = ParseDateTime(text);
        dated.emplace_back(time, std::move(name));
    }
    // Times 20, none and 35 come out as 35, 20, none. Users with equal times, or with none, keep
    // the order in which the store listed them.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b)
                     { return a.first.has_value() && (!b.first.has_value() || *a.first > *b.first); });
    users.clear();
    for (auto& entry : dated)
        users.push_back(std::move(entry.second));
    return users;
}

// Reports only that a path was read; whether the file exists is for the caller to ask, as GetUsers
// does. On false the reference is left untouched.
bool GPalmImport::GetUserDataFile(GFileRef* file, const std::wstring& userName)
{
    std::wstring path;
    if (!file || !OSReadUserValue(userName, L"FileName", &path) || path.empty())
        return false;
    file->InitFromPath(path, 0);
    return true;
}

void GPalmImport::ClearRecentUser()
{
    OSDeleteRecentUser();
}

void GPalmImport::FileImportPalmImport()
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr && brain->GetDataWorld() != nullptr, __FILE__,
                        "GPalmImport::FileImportPalmImport", __LINE__))
        return;
    std::vector<std::wstring> chosen = GetUsers();
    if (chosen.empty())
        return;
    // A single user is imported without asking.
    if (chosen.size() > 1)
    {
        // Taken before the names are sorted, since the front of the list is the latest user only
        // in the order of GetUsers.
        const std::wstring latest = chosen.front();
        SSelectNamesDlgData data;
        data.names = chosen;
        std::sort(data.names.begin(), data.names.end());
        // The dialog wants a position in the sorted names: with "Ann" and "Bob" listed and "Bob"
        // the latest, it is 1.
        data.preselected.push_back(
            static_cast<int>(std::find(data.names.begin(), data.names.end(), latest) - data.names.begin()));
        data.title = GTextUtils::GetStringByKey(L"ZUZI_SELECT_PALM_USER");
        data.prompt = GTextUtils::GetStringByKey(L"ZUZI_SELECT_PALM_USER_INSTRUCTIONS");
        data.helpTopic = 119;
        data.allowSeveral = false;
        // Leaving here on a cancelled dialog comes before the undo recording, so no empty step is
        // left behind.
        if (!GDialogs::DoSelectNamesDlg(&data))
            return;
        // After the dialog the names are the chosen ones, no longer the full list.
        chosen = data.names;
        if (chosen.empty())
            return;
    }

    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_FILEIMPORTPALM"), true, false);
    for (const std::wstring& user : chosen)
    {
        GFileRef file;
        if (!GetUserDataFile(&file, user))
            continue;
        // The import is part of the step recorded above.
        STextImportRequest request;
        request.filePath = file.GetPath();
        request.recordUndo = false;
        GMessenger::SendMessage(Msg::kImportText, &request);
    }
}
