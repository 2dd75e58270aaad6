#include "GPortRef.h"

#include "GTextUtils.h"

namespace
{
// The value between the first two double quotes after the attribute's name,
// searched from the position; false when the name or a quote is missing.
bool FindAttribute(const std::wstring& element, size_t from, const std::wstring& name, std::wstring* value)
{
    const size_t at = element.find(name, from);
    if (at == std::wstring::npos)
        return false;
    const size_t open = element.find(L'"', at + name.size());
    if (open == std::wstring::npos)
        return false;
    const size_t close = element.find(L'"', open + 1);
    if (close == std::wstring::npos)
        return false;
    *value = element.substr(open + 1, close - open - 1);
    return true;
}
} // namespace

void GPortRef::WriteToXDUDStream(std::wstring& text) const
{
    text = L"<PortRef PortType=\"" + GTextUtils::ConvertIntToString(mPortType) + L"\" Location=\"" + mLocation +
           L"\" DisplayName=\"" + mDisplayName + L"\" />";
}

void GPortRef::ProcessTag(std::wistream& stream)
{
    std::wstring element;
    wchar_t c = 0;
    bool closed = false;
    while (stream.get(c))
    {
        element += c;
        if (c == L'>')
        {
            closed = true;
            break;
        }
    }
    if (!closed)
        return;
    const size_t at = element.find(L"PortRef");
    if (at == std::wstring::npos)
        return;
    const size_t from = at + 7;
    std::wstring value;
    if (FindAttribute(element, from, L"PortType", &value))
        mPortType = GTextUtils::ConvertStringToInteger(value);
    if (FindAttribute(element, from, L"Location", &value))
        mLocation = value;
    if (FindAttribute(element, from, L"DisplayName", &value))
        mDisplayName = value;
}
