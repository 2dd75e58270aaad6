// GDataSet: the colour and point-protector style of data objects joining it.
// Columns of different quantities are told apart; a column that repeats
// another one (the same quantity in another run, a column calculated from a
// sensor) keeps a related look.
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GPreferences.h"
#include "GUtils.h"
#include "GXColor.h"
#include "ZIVABrain.h"

#include <algorithm>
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

void GDataSet::ChooseColumnColor(GColumn* column)
{
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
    if (!GUtils::Assert(column != nullptr && GetAppBrain() != nullptr && world != nullptr, __FILE__,
                        "GDataSet::ChooseColumnColor", __LINE__))
        return;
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
    if (GColumn* sensorColumn = column->GetDependentSensorColumn())
        column->SetColor(sensorColumn->GetColor());
    else
    {
        std::vector<GXColor> used;
        for (int id : worldIDs)
            if (id != columnID)
                if (GColumn* other = ColumnFromID(id); other && !other->GetDependentSensorColumn())
                    used.push_back(other->GetColor());

        // Black first, then the first colours of the first family.
        GXColor candidate;
        for (unsigned i = 0; i <= 3; ++i)
        {
            candidate = GXColor::GetTraceColor(0, i);
            if (!Contains(used, candidate))
                break;
        }

        // The same quantity elsewhere lends its hue.
        bool namesakeFound = false;
        for (int id : world->GetColumnIDsByNameAndUnits(column->GetName(), column->GetUnits()))
        {
            if (id == columnID)
                continue;
            GColumn* namesake = ColumnFromID(id);
            if (!namesake)
                continue;
            for (unsigned j = 0; j <= 4; ++j)
                for (unsigned k = 0; k <= 3; ++k)
                    if (namesake->GetColor() == GXColor::GetTraceColor(j, k))
                    {
                        hueIndex = static_cast<int>(k);
                        namesakeFound = true;
                        break;
                    }
        }

        if (namesakeFound || Contains(used, candidate))
        {
            ZIVABrain* dudBrain = GetDUDBrain(false);
            const int sensors = dudBrain ? dudBrain->GetNumSensors(0) : 0;
            if (sensors != 1 && familySame)
            {
                for (unsigned i = 0; i <= 4; ++i)
                    if (const GXColor color = GXColor::GetTraceColor(i, static_cast<unsigned>(hueIndex));
                        !Contains(used, color))
                    {
                        candidate = color;
                        break;
                    }
            }
            else
            {
                for (unsigned i = 0; i <= 14; ++i)
                    if (const GXColor color = GXColor::GetPaletteColor(i); !Contains(used, color))
                    {
                        candidate = color;
                        break;
                    }
            }
        }

        // Without colour families a data set's columns share its first
        // sensor column's colour.
        if (!familySame)
            for (int id : ownIDs)
                if (GColumn* other = ColumnFromID(id); other && other->GetSensorColumn())
                {
                    if (other != column)
                        candidate = other->GetColor();
                    break;
                }
        column->SetColor(candidate);
    }

    // The style of the position, else the lowest style no other column
    // uses; when every one is taken the style of the position stays.
    std::vector<int> styles;
    for (int id : worldIDs)
        if (GColumn* other = ColumnFromID(id); other && other != column)
            styles.push_back(other->GetPointStyle());
    auto taken = [&styles](int style)
    { return std::find(styles.begin(), styles.end(), style) != styles.end(); };
    int style = position % 17;
    if (taken(style))
        for (int s = 1; s <= 16; ++s)
            if (!taken(s))
            {
                style = s;
                break;
            }
    column->SetPointStyle(style);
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
