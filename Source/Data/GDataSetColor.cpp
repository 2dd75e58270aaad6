// GDataSet: the colour and point-protector style of data objects joining it.
// Columns of different quantities are told apart; a column that repeats
// another one (the same quantity in another run, a column calculated from a
// sensor) keeps a related look.
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GColumnLookIndex.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GPreferences.h"
#include "GUtils.h"
#include "GXColor.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
GColumn* ColumnFromID(int id)
{
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    GUtils::Assert(column != nullptr, __FILE__, "GDataSet::ChooseColumnColor", __LINE__);
    return column;
}

// A calculated column with a direct input that receives a sensor's live values.
bool IsCalculatedFromSensorInput(const GColumn& column)
{
    auto* source = dynamic_cast<GCalcColumnSource*>(column.GetDataSourcePtr());
    if (!source)
        return false;
    std::vector<int> inputs;
    source->GetInputColumnIDs(inputs, false);
    return std::any_of(inputs.begin(), inputs.end(),
                       [](int id)
                       {
                           auto* input = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
                           return input && input->GetSensorInputColumn();
                       });
}

bool Contains(const std::vector<GXColor>& colors, const GXColor& color)
{
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}
} // namespace

namespace
{
// The column index k of the last family j whose colour (j, k) the colour is;
// -1 when it is none of them.
int HueOfColor(const GXColor& color)
{
    int hue = -1;
    for (unsigned j = 0; j <= 4; ++j)
        for (unsigned k = 0; k <= 3; ++k)
            if (color == GXColor::GetTraceColor(j, k))
            {
                hue = static_cast<int>(k);
                break;
            }
    return hue;
}

// Steps shared by both ways of choosing: from the first candidate on, given
// whether a colour is used by another column, the hue index and whether a
// namesake lent its hue.
GXColor ChooseColor(GDataSet& dataSet, GColumn* column, const std::function<bool(const GXColor&)>& used,
                    int hueIndex, bool namesakeFound, bool familySame)
{
    // Black first, then the first colours of the first family.
    GXColor candidate;
    for (unsigned i = 0; i <= 3; ++i)
    {
        candidate = GXColor::GetTraceColor(0, i);
        if (!used(candidate))
            break;
    }
    if (namesakeFound || used(candidate))
    {
        ZIVABrain* dudBrain = GetDUDBrain(false);
        const int sensors = dudBrain ? dudBrain->GetNumSensors(0) : 0;
        if (sensors != 1 && familySame)
        {
            for (unsigned i = 0; i <= 4; ++i)
                if (const GXColor color = GXColor::GetTraceColor(i, static_cast<unsigned>(hueIndex)); !used(color))
                {
                    candidate = color;
                    break;
                }
        }
        else
        {
            for (unsigned i = 0; i <= 14; ++i)
                if (const GXColor color = GXColor::GetPaletteColor(i); !used(color))
                {
                    candidate = color;
                    break;
                }
        }
    }
    // Without colour families a data set's columns share its first sensor
    // column's colour.
    if (!familySame)
        for (int id : dataSet.GetColumnIDs(true))
            if (GColumn* other = ColumnFromID(id); other && other->GetSensorColumn())
            {
                if (other != column)
                    candidate = other->GetColor();
                break;
            }
    return candidate;
}

// The style of the position, else the lowest style no other column uses;
// when every one is taken the style of the position stays.
int ChooseStyle(int position, const std::function<bool(int)>& taken)
{
    int style = position % 17;
    if (taken(style))
        for (int s = 1; s <= 16; ++s)
            if (!taken(s))
            {
                style = s;
                break;
            }
    return style;
}
} // namespace

void GDataSet::ChooseColumnColor(GColumn* column)
{
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
    if (!GUtils::Assert(column != nullptr && GetAppBrain() != nullptr && world != nullptr, __FILE__,
                        "GDataSet::ChooseColumnColor", __LINE__))
        return;
    const auto [color, style] = ChooseLookByIndex(column, world->GetColumnLookIndex());
    column->SetColor(color);
    column->SetPointStyle(style);
}

std::pair<GXColor, int> GDataSet::GetChosenColumnLook(GColumn* column, bool byWalk)
{
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
    if (!GUtils::Assert(column != nullptr && GetAppBrain() != nullptr && world != nullptr, __FILE__,
                        "GDataSet::GetChosenColumnLook", __LINE__))
        return {GXColor(), 0};
    return byWalk ? ChooseLookByWalk(column) : ChooseLookByIndex(column, world->GetColumnLookIndex());
}

std::pair<GXColor, int> GDataSet::ChooseLookByWalk(GColumn* column)
{
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
    const bool familySame = GetAppPrefs()->mColorFamilySame;
    const int columnID = column->GetID();

    // The columns before this one; a column not yet among the children (a
    // calculated column being made) comes after all of them.
    const std::vector<int> ownIDs = GetColumnIDs(true);
    int hueIndex = 0;
    int position = 0;
    for (int id : ownIDs)
    {
        if (id == columnID)
            break;
        GColumn* other = ColumnFromID(id);
        if (!other)
            continue;
        ++position;
        if (!IsCalculatedFromSensorInput(*other))
            ++hueIndex;
    }

    const std::vector<int> worldIDs = world->GetColumnIDs();
    GXColor color = column->GetColor();
    if (GColumn* sensorColumn = column->GetDependentSensorColumn())
        color = sensorColumn->GetColor();
    else
    {
        std::vector<GXColor> usedColors;
        for (int id : worldIDs)
            if (id != columnID)
                if (GColumn* other = ColumnFromID(id); other && !other->GetDependentSensorColumn())
                    usedColors.push_back(other->GetColor());

        // The same quantity elsewhere lends its hue.
        bool namesakeFound = false;
        for (int id : world->GetColumnIDsByNameAndUnits(column->GetName(), column->GetUnits()))
        {
            if (id == columnID)
                continue;
            GColumn* namesake = ColumnFromID(id);
            if (!namesake)
                continue;
            if (const int hue = HueOfColor(namesake->GetColor()); hue >= 0)
            {
                hueIndex = hue;
                namesakeFound = true;
            }
        }
        color = ChooseColor(
            *this, column, [&usedColors](const GXColor& c) { return Contains(usedColors, c); }, hueIndex,
            namesakeFound, familySame);
    }

    std::vector<int> styles;
    for (int id : worldIDs)
        if (GColumn* other = ColumnFromID(id); other && other != column)
            styles.push_back(other->GetPointStyle());
    const int style = ChooseStyle(position, [&styles](int s)
                                  { return std::find(styles.begin(), styles.end(), s) != styles.end(); });
    return {color, style};
}

std::pair<GXColor, int> GDataSet::ChooseLookByIndex(GColumn* column, GColumnLookIndex& index)
{
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
    const bool familySame = GetAppPrefs()->mColorFamilySame;

    // A copy: asking a sensor's column for its units may update the index.
    const std::vector<GColumn*> sourced(index.GetSourcedColumns().begin(), index.GetSourcedColumns().end());

    // Position and hue index. A column that is the last child, or not yet
    // among the children, has every other column before it; only columns
    // with a source can be calculated from a sensor input.
    int position = 0;
    int hueIndex = 0;
    const bool linkedHere = column->GetHolder() == this;
    if (index.IndexesDataSet(this) &&
        (!linkedHere || GetChildPtrFromIndex(GetChildCount() - 1) == column))
    {
        position = mColumnCount - (linkedHere ? 1 : 0);
        hueIndex = position;
        for (GColumn* other : sourced)
            if (other != column && other->GetHolder() == this && IsCalculatedFromSensorInput(*other))
                --hueIndex;
    }
    else
        for (int i = 0; i < GetChildCount(); ++i)
        {
            GStdObject* child = GetChildPtrFromIndex(i);
            if (child == column)
                break;
            if (auto* other = dynamic_cast<GColumn*>(child))
            {
                ++position;
                if (!IsCalculatedFromSensorInput(*other))
                    ++hueIndex;
            }
        }

    GXColor color = column->GetColor();
    if (GColumn* sensorColumn = column->GetDependentSensorColumn())
        color = sensorColumn->GetColor();
    else
    {
        // Used colours: the index counts the columns without a source (the
        // column itself among them when it is indexed); the others are asked.
        std::vector<GXColor> sourcedColors;
        for (GColumn* other : sourced)
            if (other != column && !other->GetDependentSensorColumn())
                sourcedColors.push_back(other->GetColor());
        GXColor ownColor;
        const bool ownCounted = index.GetIndexedColor(column, ownColor);
        auto used = [&](const GXColor& c)
        {
            const int others = index.CountColor(c) - (ownCounted && ownColor == c ? 1 : 0);
            return others > 0 || Contains(sourcedColors, c);
        };

        // Namesakes: the hue of the last one in the data world's order that
        // has one. Their order is looked up only when their hues differ.
        const std::wstring name = column->GetName();
        const std::wstring units = column->GetUnits();
        std::vector<GColumn*> namesakes = index.GetPlainNamesakes(name, units);
        for (GColumn* other : sourced)
            if (other->GetName() == name && other->GetUnits() == units)
                namesakes.push_back(other);
        bool namesakeFound = false;
        bool huesDiffer = false;
        int namesakeHue = -1;
        for (GColumn* namesake : namesakes)
            if (namesake != column)
                if (const int hue = HueOfColor(namesake->GetColor()); hue >= 0)
                {
                    huesDiffer |= namesakeFound && hue != namesakeHue;
                    namesakeHue = hue;
                    namesakeFound = true;
                }
        if (huesDiffer)
            for (int id : world->GetColumnIDsByNameAndUnits(name, units))
                if (GColumn* namesake = ColumnFromID(id); namesake && namesake != column)
                    if (const int hue = HueOfColor(namesake->GetColor()); hue >= 0)
                        namesakeHue = hue;
        if (namesakeFound)
            hueIndex = namesakeHue;
        color = ChooseColor(*this, column, used, hueIndex, namesakeFound, familySame);
    }

    int ownStyle = 0;
    const bool ownStyleCounted = index.GetIndexedStyle(column, ownStyle);
    const int style =
        ChooseStyle(position, [&](int s) { return index.CountStyle(s) - (ownStyleCounted && ownStyle == s) > 0; });
    return {color, style};
}

void GDataSet::ChooseFunctionModelColor(GFunctionModel* model)
{
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
    if (!GUtils::Assert(model != nullptr && world != nullptr, __FILE__, "GDataSet::ChooseFunctionModelColor",
                        __LINE__))
        return;
    unsigned setIndex = 0;
    for (int i = 0; i < world->GetChildCount() && world->GetChildPtrFromIndex(i) != this; ++i)
        ++setIndex;
    unsigned models = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChildPtrFromIndex(i)->GetType() == 67)
            ++models;
    // The first model of a data set is black.
    model->SetColor(GXColor::GetTraceColor(setIndex, models > 0 ? models - 1 : 0));
}
