#include "GPortRef.h"

#include "GTextUtils.h"

#include <cwctype>
#include <utility>
#include <vector>

namespace
{
// The attributes of the element from the position on, as name and value:
// a name, "=", and the value between the next two double quotes. Names are
// only looked for outside values, so that a value holding another
// attribute's name is read as a value.
std::vector<std::pair<std::wstring, std::wstring>> Attributes(const std::wstring& element, size_t at)
{
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    while (at < element.size())
    {
        const size_t equals = element.find(L'=', at);
        if (equals == std::wstring::npos)
            break;
        const size_t open = element.find(L'"', equals + 1);
        if (open == std::wstring::npos)
            break;
        const size_t close = element.find(L'"', open + 1);
        if (close == std::wstring::npos)
            break;
        // The name: the last word before the "=".
        size_t nameEnd = equals;
        while (nameEnd > at && iswspace(element[nameEnd - 1]))
            --nameEnd;
        size_t nameStart = nameEnd;
        while (nameStart > at && !iswspace(element[nameStart - 1]) && element[nameStart - 1] != L'"')
            --nameStart;
        attributes.emplace_back(element.substr(nameStart, nameEnd - nameStart),
                                element.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return attributes;
}
} // namespace

GPortRef::GPortRef(int portType, const std::wstring& location, const std::wstring& displayName, int vendorID,
                   int productID, const unsigned char* bytes, uint32_t byteCount)
    : mPortType(portType), mLocation(location), mOSDeviceName(location), mDisplayName(displayName),
      mVendorID(vendorID), mProductID(productID)
{
    CopyBytes(bytes, byteCount);
}

GPortRef::GPortRef(int portType, const std::wstring& location, const std::wstring& osDeviceName,
                   const std::wstring& displayName, const unsigned char* bytes, uint32_t byteCount)
    : mPortType(portType), mLocation(location), mOSDeviceName(osDeviceName), mDisplayName(displayName)
{
    CopyBytes(bytes, byteCount);
}

void GPortRef::CopyBytes(const unsigned char* bytes, uint32_t byteCount)
{
    if (bytes && byteCount > 0)
        mBytes.assign(bytes, bytes + byteCount);
    else
        mBytes.clear();
}

bool GPortRef::operator==(const GPortRef& other) const
{
    return mPortType == other.mPortType && mLocation == other.mLocation && mOSDeviceName == other.mOSDeviceName &&
           mDisplayName == other.mDisplayName && mVendorID == other.mVendorID && mProductID == other.mProductID &&
           mBytes == other.mBytes;
}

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
    for (const auto& [name, value] : Attributes(element, at + 7))
    {
        if (name == L"PortType")
            mPortType = GTextUtils::ConvertStringToInteger(value);
        else if (name == L"Location")
            mLocation = value;
        else if (name == L"DisplayName")
            mDisplayName = value;
    }
}
