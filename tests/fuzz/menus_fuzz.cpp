// The menu description (Menus.xml of the support folder, which an
// installation or an administrator may change): any bytes read into the
// menu model as the window layer reads it, without a crash, a hang or a
// leak, and the model answers every lookup on what it read. A text is named
// by a key of the string tables, and a key that the tables lack stops the
// program by design (a broken installation): inputs that name one are left
// out.
#include "FuzzSupport.h"
#include "GDynamicMenus.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GXMLElement.h"
#include "GXMLUtils.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
// The attributes whose values are keys of the string tables.
const wchar_t* const kKeyAttributes[] = {L"MenuName", L"ToolBarLabel", L"ToolTip"};

bool NamesOnlyKnownKeys(const GXMLElement& element)
{
    for (const auto& [name, value] : element.mAttributes)
        for (const wchar_t* keyAttribute : kKeyAttributes)
            if (name == keyAttribute && !GTextUtils::FindStringByKey(value, nullptr))
                return false;
    for (const GXMLElement* child : element.mChildren)
        if (!NamesOnlyKnownKeys(*child))
            return false;
    return true;
}

// Every lookup of the model on the records read, recursively. Each lookup
// goes through all records: a few dozen of them are asked about, so that a
// file of thousands of records is asked in linear time.
void AskAbout(const GDynamicMenus& menus, const GDynamicMenus::MenuItemList& items, int depth, int& lookups)
{
    FUZZ_CHECK(depth <= GXMLUtils::kMaxNestingDepth + 1, "records deeper than the file can nest");
    for (const std::unique_ptr<SMenuItem>& item : items)
    {
        FUZZ_CHECK(item != nullptr, "a null record");
        if (!item->text.empty() && ++lookups <= 48)
        {
            const SMenuItem* found = menus.FindMenuBarItem(item->text);
            FUZZ_CHECK(found == nullptr || found->text == item->text, "a lookup by text gives another text");
            std::vector<int> positions;
            if (menus.GetSubMenuPath(item->text, &positions))
                FUZZ_CHECK(!positions.empty(), "a path without positions");
            std::vector<std::wstring> texts, codes;
            std::vector<std::int32_t> ids;
            menus.GetSubMenuList(item->text, &texts, &ids, &codes);
            FUZZ_CHECK(texts.size() == ids.size() && ids.size() == codes.size(), "lists of other lengths");
            menus.FindRMBMenu(item->text);
        }
        if (!item->code.empty() && ++lookups <= 48)
        {
            std::wstring text, hotKey;
            bool found = false;
            GDynamicMenus::GetMenuTextByID(menus.GetMenuBar(), item->code, &text, &hotKey, &found);
        }
        AskAbout(menus, item->children, depth + 1, lookups);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = Fuzz::ScratchFolder() + "Menus.xml";
    Fuzz::WriteBytes(path, input);
    const GFileRef file(GTextUtils::ConvertNarrowToWide(path), 0);
    {
        GFileRef reading(file);
        if (!reading.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false))
            return 0;
        std::vector<GXMLElement*> elements;
        GXMLUtils::ReadDocument(reading.GetStream(), &elements);
        reading.CloseFStream();
        bool known = true;
        for (const GXMLElement* element : elements)
            known = known && NamesOnlyKnownKeys(*element);
        GXMLUtils::DeleteElements(&elements);
        if (!known)
            return -1;
    }

    GDynamicMenus menus;
    menus.ReadMenuXMLFile(file);
    int lookups = 0;
    AskAbout(menus, menus.GetMenuBar(), 0, lookups);
    for (const std::unique_ptr<SMenuAccelerator>& accelerator : menus.GetAccelerators())
        FUZZ_CHECK(accelerator != nullptr, "a null accelerator");
    for (const GDynamicMenus::ToolBarItemList* toolBar :
         {menus.GetMainToolBar(), menus.GetSecondaryToolBar(), menus.GetVariableToolBar(),
          menus.GetDunmarLiteToolBar(), menus.GetLiteCompatibilityToolBar()})
        if (toolBar)
            for (const std::unique_ptr<SToolBarItem>& item : *toolBar)
                FUZZ_CHECK(item != nullptr, "a null button");
    return 0;
}
