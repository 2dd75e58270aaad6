#pragma once
// Which temperature units the data world's columns are in, kept up to date
// from the columns noted as changed (GColumnUnitsGeneration) instead of
// reading every column each time it is asked: the toolbar asks at every
// idle beat and after every change, also while another program adds
// thousands of columns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class GColumn;
class GDataWorld;

class GColumnTemperatureTally
{
public:
    // 0 no temperature column, 1 they differ, 2 Celsius, 3 Fahrenheit, 4
    // Kelvin (a column whose units are the Celsius, Fahrenheit or Kelvin
    // text). sensorUnits: the temperature sensors' units, whose change a
    // sensor's columns follow only when asked, so that every column is read
    // again when it changed.
    int Setting(GDataWorld& world, const std::wstring& sensorUnits);

private:
    // 0 none, 1 Celsius, 2 Fahrenheit, 3 Kelvin.
    int KindOf(GColumn& column) const;
    void Take(int id, int kind);
    void ReadEvery(GDataWorld& world);

    std::wstring mUnits[3];
    std::unordered_map<int, int> mKinds;
    std::uint64_t mCounts[4] = {};
    bool mRead = false;
    std::uint64_t mNotes = 0;
    std::vector<int> mDataSets;
    std::wstring mSensorUnits;
};
