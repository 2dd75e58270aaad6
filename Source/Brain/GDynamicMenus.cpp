#include "GDynamicMenus.h"

#include "GFileRef.h"
#include "GMenuXMLException.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXMLElement.h"
#include "GXMLUtils.h"

namespace
{
// Element names of the menu description.
constexpr const wchar_t* kMenuBar = L"MenuBar";
constexpr const wchar_t* kAccelerators = L"ACCELERATORS";
constexpr const wchar_t* kToolBarGroup = L"TOOLBARGROUP";
constexpr const wchar_t* kRMBMenuGroup = L"RMBMENUGROUP";
constexpr const wchar_t* kMenuItem = L"MENUITEM";
constexpr const wchar_t* kMenuPopup = L"MENUPOPUP";
constexpr const wchar_t* kMenuSeparator = L"MENUITEM_SEPARATOR";
constexpr const wchar_t* kAccel = L"ACCEL";
constexpr const wchar_t* kToolBarItem = L"TOOLBARITEM";
constexpr const wchar_t* kToolBarSeparator = L"TOOLBARITEM_SEPARATOR";

// Attribute names. Which platform, edition and kind of build an element is
// meant for: this program keeps what is meant for its own.
constexpr const wchar_t* kUseWindows = L"UseWindows";
constexpr const wchar_t* kEdition = L"DunmarLite";
constexpr const wchar_t* kUseReleaseVersion = L"UseReleaseVersion";
constexpr const wchar_t* kMenuName = L"MenuName";
constexpr const wchar_t* kMenuResourceID = L"MenuResourceID";
constexpr const wchar_t* kMenuHotKey = L"MenuHotKey";
constexpr const wchar_t* kDynamicMenu = L"DynamicMenu";
constexpr const wchar_t* kMenuHidden = L"MenuHidden";
constexpr const wchar_t* kToggleMenu = L"ToggleMenu";
constexpr const wchar_t* kAccelKey = L"AccelKey";
constexpr const wchar_t* kAccelAlt = L"AccelAlt";
constexpr const wchar_t* kAccelCtrl = L"AccelCtrl";
constexpr const wchar_t* kAccelShift = L"AccelShift";
constexpr const wchar_t* kAccelVirtkey = L"AccelVirtkey";
constexpr const wchar_t* kAccelNoInvert = L"AccelNoInvert";
constexpr const wchar_t* kToolBarName = L"ToolBarName";
constexpr const wchar_t* kToolBarLabel = L"ToolBarLabel";
constexpr const wchar_t* kToolTip = L"ToolTip";
constexpr const wchar_t* kToolbarIconFile = L"ToolbarIconFile";
constexpr const wchar_t* kConditional = L"Conditional";

// The toolbar names the program asks for.
constexpr const wchar_t* kMainToolBar = L"MainToolBar";
constexpr const wchar_t* kSecondaryToolBar = L"SecondaryToolBar";
constexpr const wchar_t* kVariableToolBar = L"VariableToolBar";
constexpr const wchar_t* kDunmarLiteToolBar = L"DunmarLiteToolBar";
constexpr const wchar_t* kLiteCompatibilityToolBar = L"LiteCompatibilityToolBar";

// An integer attribute that is a flag: on when its value is 1.
bool Flag(const GXMLElement& element, const wchar_t* name, bool absent)
{
    int value = 0;
    if (!element.GetAttributeIntValue(name, &value))
        return absent;
    return value == 1;
}

bool Has(const GXMLElement& element, const wchar_t* name)
{
    std::wstring ignored;
    return element.GetAttributeValue(name, &ignored);
}

// An element meant for another platform, edition or kind of build says so
// with a value other than 1.
bool IsKept(const GXMLElement& element)
{
    return Flag(element, kUseWindows, true) && Flag(element, kEdition, true) &&
           Flag(element, kUseReleaseVersion, true);
}

// The displayed text of a key the file names.
std::wstring TextOfKey(const std::wstring& key)
{
    return GTextUtils::GetStringByKey(key.c_str());
}

// Deletes the parsed document however the reading ends.
class ParsedDocument
{
public:
    ParsedDocument() = default;
    ~ParsedDocument() { GXMLUtils::DeleteElements(&elements); }
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    std::vector<GXMLElement*> elements;
};

SMenuItem* FindInList(const GDynamicMenus::MenuItemList& list, const std::wstring& text)
{
    for (const std::unique_ptr<SMenuItem>& record : list)
    {
        if (record->text == text)
            return record.get();
        if (SMenuItem* found = FindInList(record->children, text))
            return found;
    }
    return nullptr;
}

// Positions count the shown records only, as the platform menu holds them.
bool FindPathInList(const GDynamicMenus::MenuItemList& list, const std::wstring& text,
                    std::vector<int>* positions)
{
    int position = 0;
    for (const std::unique_ptr<SMenuItem>& record : list)
    {
        if (record->hidden)
            continue;
        positions->push_back(position);
        if (record->text == text || FindPathInList(record->children, text, positions))
            return true;
        positions->pop_back();
        ++position;
    }
    return false;
}
} // namespace

GDynamicMenus::GDynamicMenus()
{
    // The code table belongs to the program, not to one model.
    if (CodeTable().empty())
        OSInitializeMenuMap();
    OSInitializeToolBarImages();
}

GDynamicMenus::~GDynamicMenus() = default;

GDynamicMenus::MenuMap& GDynamicMenus::CodeTable()
{
    static MenuMap table;
    return table;
}

void GDynamicMenus::CheckMenuMap(const MenuMap& map)
{
    for (std::size_t i = 0; i < map.size(); ++i)
    {
        for (std::size_t j = i + 1; j < map.size(); ++j)
        {
            if (map[i].code != map[j].code)
                continue;
            GUtils::Trace(L"Menu code in the code table twice: " + map[i].code, __FILE__,
                          "GDynamicMenus::CheckMenuMap", __LINE__);
            GUtils::Assert(false, __FILE__, "GDynamicMenus::CheckMenuMap", __LINE__);
        }
    }
}

SToolBarImages GDynamicMenus::GetToolBarImages(const std::wstring& code) const
{
    const auto found = mToolBarImages.find(code);
    return found == mToolBarImages.end() ? SToolBarImages() : found->second;
}

// --- Reading ---

void GDynamicMenus::ReadMenuXMLFile()
{
    GFileRef file;
    OSGetMenuFilePath(&file);
    ReadMenuXMLFile(file);
}

void GDynamicMenus::ReadMenuXMLFile(const GFileRef& file)
{
    ParsedDocument document;
    try
    {
        if (!file.OSExists())
            throw GMenuXMLException(GMenuXMLException::kFileMissing);
        GFileRef reading(file);
        if (!reading.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false))
            return;
        const bool parsed = GXMLUtils::ReadDocument(reading.GetStream(), &document.elements);
        reading.CloseFStream();
        if (!parsed)
            throw GMenuXMLException(GMenuXMLException::kNotWellFormed);
        // The declaration and one root element; anything else is not a menu description.
        if (document.elements.size() == 2)
            ReadRoot(*document.elements[1]);
    }
    catch (const GMenuXMLException& exception)
    {
        GUtils::MessageBoxW(TextOfKey(exception.GetCode() == GMenuXMLException::kFileMissing
                                          ? L"ZUZI_CANT_OPEN_MENUS_FILE"
                                          : L"ZUZI_ERROR_PARSING_MENUS_FILE"));
    }
}

void GDynamicMenus::ReadRoot(const GXMLElement& root)
{
    for (const GXMLElement* group : root.mChildren)
    {
        if (group->mName == kMenuBar)
        {
            for (const GXMLElement* child : group->mChildren)
            {
                if (std::unique_ptr<SMenuItem> record = MakeMenuRecord(*child))
                    mMenuBar.push_back(std::move(record));
            }
        }
        else if (group->mName == kAccelerators)
        {
            for (const GXMLElement* child : group->mChildren)
                ReadAccelerator(*child, nullptr);
        }
        else if (group->mName == kToolBarGroup)
        {
            for (const GXMLElement* child : group->mChildren)
            {
                std::wstring name;
                if (child->GetAttributeValue(kToolBarName, &name))
                    ReadToolBar(*child, name);
            }
        }
        else if (group->mName == kRMBMenuGroup)
        {
            for (const GXMLElement* child : group->mChildren)
            {
                if (!Has(*child, kMenuName))
                    continue;
                if (std::unique_ptr<SMenuItem> record = MakeMenuRecord(*child))
                    mRMBMenus.push_back(std::move(record));
            }
        }
    }
}

std::unique_ptr<SMenuItem> GDynamicMenus::MakeMenuRecord(const GXMLElement& element)
{
    const bool item = element.mName == kMenuItem;
    const bool popup = element.mName == kMenuPopup;
    const bool separator = element.mName == kMenuSeparator;
    if (!(item || popup || separator) || !IsKept(element))
        return nullptr;

    auto record = std::make_unique<SMenuItem>();
    if (separator)
    {
        record->separator = true;
        return record;
    }
    ReadItemAttributes(element, record.get());
    if (item)
    {
        for (const GXMLElement* child : element.mChildren)
        {
            if (child->mName == kAccel)
                ReadAccelerator(*child, record.get());
        }
        return record;
    }
    record->popup = true;
    for (const GXMLElement* child : element.mChildren)
    {
        if (std::unique_ptr<SMenuItem> made = MakeMenuRecord(*child))
            record->children.push_back(std::move(made));
    }
    return record;
}

void GDynamicMenus::ReadItemAttributes(const GXMLElement& element, SMenuItem* item)
{
    std::wstring value;
    if (element.GetAttributeValue(kMenuResourceID, &value))
    {
        item->code = value;
        item->commandID = OSGetCommandIDFromMenuCode(value);
    }
    if (element.GetAttributeValue(kMenuName, &value))
        item->text = TextOfKey(value);
    if (element.GetAttributeValue(kMenuHotKey, &value))
        item->hotKey = value;
    item->dynamic = Flag(element, kDynamicMenu, false);
    item->hidden = Flag(element, kMenuHidden, false);
    // An element that names this edition is shown in it, whatever else it says.
    int edition = 0;
    if (element.GetAttributeIntValue(kEdition, &edition))
        item->hidden = edition == 0;
    item->toggle = Flag(element, kToggleMenu, false);
}

void GDynamicMenus::ReadAccelerator(const GXMLElement& element, const SMenuItem* boundTo)
{
    auto accelerator = std::make_unique<SMenuAccelerator>();
    std::wstring value;
    if (element.GetAttributeValue(kMenuResourceID, &value))
        accelerator->commandID = OSGetCommandIDFromMenuCode(value);
    if (element.GetAttributeValue(kAccelKey, &value))
        accelerator->key = value;
    accelerator->alt = Flag(element, kAccelAlt, false);
    accelerator->shift = Flag(element, kAccelShift, false);
    accelerator->ctrl = Flag(element, kAccelCtrl, false);
    accelerator->virtualKey = Flag(element, kAccelVirtkey, false);
    accelerator->noInvert = Flag(element, kAccelNoInvert, true);
    // An accelerator written inside an item gives that item's command.
    if (boundTo != nullptr)
        accelerator->commandID = boundTo->commandID;
    mAccelerators.push_back(std::move(accelerator));
}

void GDynamicMenus::ReadToolBar(const GXMLElement& element, const std::wstring& name)
{
    auto toolBar = std::make_unique<SToolBar>();
    toolBar->name = name;
    for (const GXMLElement* child : element.mChildren)
    {
        if (!IsKept(*child))
            continue;
        auto item = std::make_unique<SToolBarItem>();
        if (child->mName == kToolBarItem)
            ReadButtonAttributes(*child, item.get());
        else if (child->mName == kToolBarSeparator)
            item->separator = true;
        toolBar->items.push_back(std::move(item));
    }
    mToolBars.push_back(std::move(toolBar));
}

void GDynamicMenus::ReadButtonAttributes(const GXMLElement& element, SToolBarItem* item) const
{
    std::wstring value;
    if (element.GetAttributeValue(kMenuResourceID, &value))
    {
        item->commandID = OSGetCommandIDFromMenuCode(value);
        const SToolBarImages images = GetToolBarImages(value);
        item->smallImages = images.smallImages;
        item->largeImages = images.largeImages;
    }
    if (element.GetAttributeValue(kToolBarLabel, &value))
        item->label = TextOfKey(value);
    if (element.GetAttributeValue(kToolTip, &value))
    {
        item->tooltipText = TextOfKey(value);
        item->tooltipKey = value;
    }
    if (element.GetAttributeValue(kToolbarIconFile, &value))
        item->iconFile = value;
    item->conditional = Flag(element, kConditional, false);
}

// --- Lookups ---

const GDynamicMenus::ToolBarItemList* GDynamicMenus::GetToolBarItems(const std::wstring& name) const
{
    for (const std::unique_ptr<SToolBar>& toolBar : mToolBars)
    {
        if (toolBar->name == name)
            return &toolBar->items;
    }
    return nullptr;
}

const GDynamicMenus::ToolBarItemList* GDynamicMenus::GetMainToolBar() const
{
    return GetToolBarItems(kMainToolBar);
}

const GDynamicMenus::ToolBarItemList* GDynamicMenus::GetSecondaryToolBar() const
{
    return GetToolBarItems(kSecondaryToolBar);
}

const GDynamicMenus::ToolBarItemList* GDynamicMenus::GetVariableToolBar() const
{
    return GetToolBarItems(kVariableToolBar);
}

const GDynamicMenus::ToolBarItemList* GDynamicMenus::GetDunmarLiteToolBar() const
{
    return GetToolBarItems(kDunmarLiteToolBar);
}

const GDynamicMenus::ToolBarItemList* GDynamicMenus::GetLiteCompatibilityToolBar() const
{
    return GetToolBarItems(kLiteCompatibilityToolBar);
}

SMenuItem* GDynamicMenus::FindMenuBarItem(const std::wstring& text) const
{
    return FindInList(mMenuBar, text);
}

SMenuItem* GDynamicMenus::FindRMBMenu(const std::wstring& text) const
{
    for (const std::unique_ptr<SMenuItem>& menu : mRMBMenus)
    {
        if (menu->text == text)
            return menu.get();
    }
    return nullptr;
}

bool GDynamicMenus::GetSubMenuPath(const std::wstring& text, std::vector<int>* positions,
                                   const std::wstring& rmbMenuText) const
{
    if (!GUtils::Assert(positions != nullptr, __FILE__, "GDynamicMenus::GetSubMenuPath", __LINE__))
        return false;
    positions->clear();
    const MenuItemList* start = &mMenuBar;
    if (!rmbMenuText.empty())
    {
        const SMenuItem* menu = FindRMBMenu(rmbMenuText);
        if (menu == nullptr)
            return false;
        start = &menu->children;
    }
    return FindPathInList(*start, text, positions);
}

void GDynamicMenus::GetSubMenuList(const std::wstring& text, std::vector<std::wstring>* texts,
                                   std::vector<std::int32_t>* commandIDs,
                                   std::vector<std::wstring>* codes) const
{
    if (!GUtils::Assert(texts != nullptr && commandIDs != nullptr && codes != nullptr, __FILE__,
                        "GDynamicMenus::GetSubMenuList", __LINE__))
        return;
    texts->clear();
    commandIDs->clear();
    codes->clear();
    const SMenuItem* record = FindMenuBarItem(text);
    if (record == nullptr)
        return;
    for (const std::unique_ptr<SMenuItem>& child : record->children)
    {
        texts->push_back(child->text);
        commandIDs->push_back(child->commandID);
        codes->push_back(child->code);
    }
}
