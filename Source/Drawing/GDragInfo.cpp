/*
 * Holds the data of a drag as heap copies in a map from a type number to an untyped pointer. The
 * number is the sole record of what the pointer refers to, so setter, getter and DeletePayload
 * must use the same C++ type for it. A new payload type therefore needs a case in DeletePayload
 * too, which both the destructor and the replacing setters go through.
 */
#include "GDragInfo.h"

#include "GUtils.h"

#include <algorithm>

GDragInfo::~GDragInfo()
{
    for (auto& [type, payload] : payloads)
        DeletePayload(type, payload);
    payloads.clear();
}

void GDragInfo::DeletePayload(std::int32_t type, void* payload)
{
    switch (type)
    {
    case kStringPayload:
        // The cast back to the real type makes delete run the right destructor; deleting through
        // void* would be undefined.
        delete static_cast<std::wstring*>(payload);
        break;
    case kIDListPayload:
        delete static_cast<std::vector<std::int32_t>*>(payload);
        break;
    default:
        GUtils::Trace(L"Trying to delete drag data of an unknown type", "GXDragAndDrop", "GDragInfo::~GDragInfo",
                      __LINE__);
        GUtils::Assert(false, "GXDragAndDrop", "GDragInfo::~GDragInfo", __LINE__);
        break;
    }
}

void GDragInfo::SetStringPayload(const std::wstring& text)
{
    // The copy is made before the old payload is freed, so the argument may be the very string
    // GetStringPayload returned.
    auto* payload = new std::wstring(text);
    if (auto it = payloads.find(kStringPayload); it != payloads.end())
    {
        DeletePayload(kStringPayload, it->second);
        it->second = payload;
    }
    else
        payloads[kStringPayload] = payload;
}

void GDragInfo::SetIDListPayload(const std::vector<std::int32_t>& ids)
{
    auto* payload = new std::vector<std::int32_t>(ids);
    if (auto it = payloads.find(kIDListPayload); it != payloads.end())
    {
        DeletePayload(kIDListPayload, it->second);
        it->second = payload;
    }
    else
        payloads[kIDListPayload] = payload;
}

const std::wstring* GDragInfo::GetStringPayload() const
{
    auto it = payloads.find(kStringPayload);
    return it == payloads.end() ? nullptr : static_cast<const std::wstring*>(it->second);
}

const std::vector<std::int32_t>* GDragInfo::GetIDListPayload() const
{
    auto it = payloads.find(kIDListPayload);
    return it == payloads.end() ? nullptr : static_cast<const std::vector<std::int32_t>*>(it->second);
}

bool GDragInfo::OffersKind(std::int32_t kind) const
{
    return std::find(offeredKinds.begin(), offeredKinds.end(), kind) != offeredKinds.end();
}
