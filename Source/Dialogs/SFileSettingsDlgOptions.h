// The record of the File Settings dialog, filled by the document from its
// settings and edited in place.
#pragma once

struct SFileSettingsDlgOptions
{
    // Angles in radians, else degrees.
    bool useRadians = true;
    int derivativePoints = 7;
    int smoothingPoints = 7;
    bool showZeroOnToolbar = false;
    bool sensorConflictEnabled = true;
    bool showGraphMatchOnToolbar = false;
    bool graphMatchUseConstant = true;
    bool graphMatchUseLinear = true;
    bool graphMatchUseQuadratic = false;
    int graphMatchNumSections = 3;

    bool operator==(const SFileSettingsDlgOptions&) const = default;
};
