// The data of an internal drag between page elements: what is dragged, by
// whom, the drop kinds it can satisfy and where it stands. The element that
// started the drag owns it until the drag ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GXPageElement;

class GDragInfo
{
public:
    // Payload types: a wide string, and a list of IDs (the dragged columns).
    static constexpr std::int32_t kStringPayload = 0;
    static constexpr std::int32_t kIDListPayload = 2;

    GDragInfo() = default;
    // Frees every payload by its type; an unknown type is an internal error.
    virtual ~GDragInfo();
    GDragInfo(const GDragInfo&) = delete;
    GDragInfo& operator=(const GDragInfo&) = delete;

    // Typed ways in and out of the payloads: a payload already held under
    // the type is freed and replaced. The getters answer null when the drag
    // carries no payload of the type.
    void SetStringPayload(const std::wstring& text);
    void SetIDListPayload(const std::vector<std::int32_t>& ids);
    const std::wstring* GetStringPayload() const;
    const std::vector<std::int32_t>* GetIDListPayload() const;
    // The drag offers the kind.
    bool OffersKind(std::int32_t kind) const;

    // Owned; each entry points at the object its type names.
    std::map<std::int32_t, void*> payloads;
    // Borrowed: the element that started the drag.
    GXPageElement* source = nullptr;
    std::vector<std::int32_t> offeredKinds;
    // What the current target accepted at the last step; 0 refused.
    std::int32_t acceptedKind = 0;
    // The element under the mouse: -1 before the first, 0 empty page.
    std::int32_t targetID = -1;

private:
    static void DeletePayload(std::int32_t type, void* payload);
};
