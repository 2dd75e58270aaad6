// One entry of the sensor catalogue: what the program knows of a sensor type
// (names, auto-ID numbers, the channel it needs, collection defaults, the
// interfaces that support it, display and set-up switches, its unit
// conversions and its calibrations). A plain record, copied by value out of
// the catalogue.
#pragma once

#include "SCalibrationRecord.h"
#include "SUnitRecord.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct SSensorRecord
{
    // The column names start as the string tables' generic data names.
    SSensorRecord();

    // The catalogue key ("MD", "UNKNOWN_ANALOG"); need not be unique.
    std::wstring idName;
    // The first auto-ID number of the sensor, and how many consecutive
    // numbers from it identify it.
    std::int32_t baseAutoID = 0;
    std::int16_t numAutoIDs = 0;
    // One label per auto-ID (index = auto-ID minus the base).
    std::vector<std::wstring> switchLabels;
    // The entry stands for a sensor that could not be identified.
    bool unknown = false;
    bool showInCatalog = true;
    bool showSensorInfo = true;
    std::wstring product;
    // 0 analog channel, 1 digital channel.
    std::int32_t channelKind = 0;
    // 0 analog input, 1 digital input, 2 digital output.
    std::int32_t channelType = 0;
    // 2 Analog5V, 3 Analog10V, 4 HeatPulser, 5 AnalogOut, 6 MD, 7 Photogate,
    // 10 DigitalCount, 11 Rotary, 12 DigitalOut, 13 InternalMic.
    std::int32_t typeCode = 0;
    // The sensor carries the 128-byte smart-sensor memory.
    bool dds = false;
    // Its calibrations and calculated columns default to no live readouts.
    bool quiet = false;
    // Localized texts.
    std::wstring longName;
    std::wstring longNameBase;
    std::wstring shortNameBase;
    std::wstring url;
    std::int16_t defaultCalibrationIndex = 0;
    std::wstring defaultCalibrationIDName;

    // --- Hardware ---
    double uncertainty = std::numeric_limits<double>::quiet_NaN();
    double averageCurrent = std::numeric_limits<double>::quiet_NaN();
    double warmUpTime = 0.0;

    // --- Collection defaults ---
    // Typical sample interval, seconds.
    double delta = 0.01;
    // Shortest sample interval, seconds: the inverse of the fastest rate.
    double maxDelta = 0.0;
    std::int32_t numSamples = 100;
    std::int16_t averaging = 3;
    std::wstring columnName;
    std::wstring shortColumnName;

    // --- Families and switches ---
    std::wstring sensorFamily;
    // As written in the catalogue (not localized).
    std::wstring sensorSubFamily;
    // The unit group whose conversions the sensor offers.
    std::wstring unitConversionFamily;
    bool userCalibrationSupported = true;
    bool reverseSupported = false;
    bool zeroSupported = false;
    bool showZeroButton = false;
    bool userRemoteSupported = true;
    bool userOffsetSupported = false;
    bool groupGraphs = false;
    std::int32_t forceTimePlaces = 0;
    bool sampleAtTimeZeroSupported = true;
    bool oversample = true;
    std::int32_t voltageDecimalPlaces = 3;

    // --- Interfaces that support the sensor ---
    bool tarvikSourceSupported = true;
    bool usbDirectTempSourceSupported = false;
    bool wrenSourceSupported = true;
    bool miniGCSourceSupported = true;
    bool tyndrelSourceSupported = false;
    bool ohausScoutProSourceSupported = false;
    bool oceanOpticsSourceSupported = false;
    bool gpsGarminSourceSupported = false;
    // Read and kept; no support test asks it.
    bool brightwingSourceSupported = false;
    bool probetrixSourceSupported = true;
    bool solvantaSourceSupported = true;

    bool singlePointCalibrationSupported = false;
    bool singlePointCalibrationDefault = false;
    bool strictChecksumRequired = false;

    // --- Displays added with the sensor ---
    bool autoAddDigitalMeter = false;
    bool autoAddGauge = false;
    double gaugeLeft = 0.0;
    double gaugeRight = 0.0;
    bool autoAddThermometer = false;
    bool pointProtectorsOn = false;
    bool zeroAtCollection = false;
    std::wstring defaultSubstitutionIDName;

    // The conversions of the unit group named by unitConversionFamily.
    std::vector<SUnitRecord> unitConversions;
    // Index into unitConversions; -1 for none. The catalogue keeps -1; a
    // sensor sets it in its own copy.
    std::int32_t unitConversionIndex = -1;
    std::vector<SCalibrationRecord> calibrations;
};
