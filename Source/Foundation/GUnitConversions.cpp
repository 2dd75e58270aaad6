#include "GUnitConversions.h"

#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GParser.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"
#include "GXMLElement.h"
#include "GXMLUtils.h"

#include <locale>

namespace
{
const char* const kInitialize = "GUnitConversions::Initialize";

std::vector<SUnitGroup>& Groups()
{
    static std::vector<SUnitGroup> groups;
    return groups;
}

// The equations of the file are written with a period. The parser reads
// numbers with the preferences' decimal separator, so the classic locale
// holds from the read through the last parse; the user's comes back on
// every way out.
class StClassicNumberLocale
{
public:
    StClassicNumberLocale()
    {
        GApplicationBrain* brain = GetAppBrain();
        mPrefs = brain ? brain->GetPreferences() : nullptr;
        if (!mPrefs)
            return;
        mSaved = mPrefs->mNumberLocale;
        mPrefs->mNumberLocale = std::locale::classic();
        mPrefs->UpdateDecimalPoint();
    }
    ~StClassicNumberLocale()
    {
        if (!mPrefs)
            return;
        mPrefs->mNumberLocale = mSaved;
        mPrefs->UpdateDecimalPoint();
    }
    StClassicNumberLocale(const StClassicNumberLocale&) = delete;
    StClassicNumberLocale& operator=(const StClassicNumberLocale&) = delete;

private:
    GPreferences* mPrefs = nullptr;
    std::locale mSaved;
};

// The file's English names are shown in the interface language.
std::wstring Translated(const std::wstring& english)
{
    return GTextUtils::GetLocalizedStringFromEnglish(english, L"_");
}

// The elements of a document; deleted with it.
struct ElementList
{
    ElementList() = default;
    ElementList(const ElementList&) = delete;
    ElementList& operator=(const ElementList&) = delete;
    ~ElementList() { GXMLUtils::DeleteElements(&elements); }
    std::vector<GXMLElement*> elements;
};

// One group element into a group; false (with a trace) at the first child
// that is not a valid unit name or conversion.
bool ReadGroup(const GXMLElement& element, SUnitGroup* group)
{
    group->name = Translated(element.mName);
    int useForAxis = 1;
    if (element.GetAttributeIntValue(L"UseForAxisConversion", &useForAxis))
        group->useForAxisConversion = useForAxis != 0;

    for (const GXMLElement* child : element.mChildren)
    {
        if (child->mName == L"UnitName")
        {
            std::wstring realName;
            std::wstring displayedName;
            if (!child->GetAttributeValue(L"RealName", &realName) ||
                !child->GetAttributeValue(L"DisplayedName", &displayedName))
            {
                GUtils::Trace(L"Bad Unit Name Tag in Unit Conversion", __FILE__, kInitialize, __LINE__);
                return false;
            }
            group->realNames.push_back(realName);
            group->displayedNames.push_back(Translated(displayedName));
        }
        else if (child->mName == L"UnitConversion")
        {
            std::wstring from;
            std::wstring to;
            SUnitRecord conversion;
            if (!child->GetAttributeValue(L"From", &from) || !child->GetAttributeValue(L"To", &to) ||
                !child->GetAttributeValue(L"Equation", &conversion.equation))
            {
                GUtils::Trace(L"Problem with Unit Conversion", __FILE__, kInitialize, __LINE__);
                return false;
            }
            conversion.fromUnits = Translated(from);
            conversion.toUnits = Translated(to);
            conversion.useForAxisConversion = group->useForAxisConversion;
            conversion.expression = GTreeNode::ShareTree(GParser::ParseEquation(conversion.equation));
            // The tree is the conversion's: the parser's list must not keep its nodes.
            GTreeNode::ClearCreatedNodes();
            if (!conversion.expression)
            {
                GUtils::Trace(L"Problem with parsing Unit Conversion " + conversion.fromUnits + L" to " +
                                  conversion.toUnits,
                              __FILE__, kInitialize, __LINE__);
                return false;
            }
            group->conversions.push_back(std::move(conversion));
        }
        else
        {
            GUtils::Trace(L"Bad Tag in Unit Conversion", __FILE__, kInitialize, __LINE__);
            return false;
        }
    }
    return true;
}
} // namespace

bool GUnitConversions::Initialize()
{
    const StClassicNumberLocale classicNumbers;

    GFileRef file(GUtils::OSGetSupportFolder() + L"UnitConversions.xml", 0);
    if (!file.OSExists())
        return false;
    ElementList document;
    bool result = false;
    if (file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false) && file.GetStream())
    {
        result = GXMLUtils::ReadDocument(file.GetStream(), &document.elements);
        file.CloseFStream();
    }

    // The first top-level element is the declaration; the second holds
    // the groups. Any other shape holds none.
    if (result && document.elements.size() == 2)
        for (const GXMLElement* element : document.elements[1]->mChildren)
        {
            SUnitGroup group;
            if (!ReadGroup(*element, &group))
            {
                // The groups before it stay; none after it is read.
                result = false;
                break;
            }
            GUtils::Assert(group.realNames.size() == group.displayedNames.size(), __FILE__, kInitialize,
                           __LINE__);
            Groups().push_back(std::move(group));
        }
    return result;
}

const std::vector<SUnitGroup>& GUnitConversions::GetUnitGroups()
{
    return Groups();
}

void GUnitConversions::SetUnitGroups(const std::vector<SUnitGroup>& groups)
{
    Groups() = groups;
}

// The entries share their trees with the copies the catalogue and the
// sensors hold: letting go here frees a tree once no copy needs it.
void GUnitConversions::DeleteEquationTrees()
{
    for (SUnitGroup& group : Groups())
        for (SUnitRecord& conversion : group.conversions)
            conversion.expression.reset();
}

namespace
{
// The name at the position of the one list where the other holds the name;
// the name itself when no group of that name holds it.
std::wstring TranslateUnitName(const std::wstring& groupName, const std::wstring& name,
                               std::vector<std::wstring> SUnitGroup::*from, std::vector<std::wstring> SUnitGroup::*to)
{
    for (const SUnitGroup& group : GUnitConversions::GetUnitGroups())
    {
        if (group.name != groupName)
            continue;
        const std::vector<std::wstring>& names = group.*from;
        for (std::size_t i = 0; i < names.size() && i < (group.*to).size(); ++i)
            if (names[i] == name)
                return (group.*to)[i];
    }
    return name;
}
} // namespace

std::wstring GUnitConversions::GetDisplayedNameFromRealName(const std::wstring& groupName,
                                                            const std::wstring& realName)
{
    return TranslateUnitName(groupName, realName, &SUnitGroup::realNames, &SUnitGroup::displayedNames);
}

// Menu items come indented with blanks: they are not part of the name.
std::wstring GUnitConversions::GetRealNameFromDisplayedName(const std::wstring& groupName,
                                                            const std::wstring& displayedName)
{
    const std::size_t start = displayedName.find_first_not_of(L' ');
    GUtils::Assert(start != std::wstring::npos, __FILE__, "GUnitConversions::GetRealNameFromDisplayedName",
                   __LINE__, L"A blank unit name");
    const std::wstring name = start == std::wstring::npos ? std::wstring() : displayedName.substr(start);
    return TranslateUnitName(groupName, name, &SUnitGroup::displayedNames, &SUnitGroup::realNames);
}
