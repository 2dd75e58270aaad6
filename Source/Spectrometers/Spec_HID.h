// The device level of the spectrometer access layer for the maker's HID
// spectrometers, the SP1 (product 6) and the SP2 (product 9): opening them,
// their reports and commands with replies, time-outs and retries, their
// identification and wavelength table, scans, integration time, lamps and
// firmware update. The steps work on a table entry of the layer
// (Spec_Middleware_Common.h), which owns it; the caller holds the device
// lock where the layer needs one.
//
// Every report carries report id 0: SP1 reports are 9 bytes long (8 bytes of
// payload), SP2 reports 65 (64). A command report is the code and two
// argument bytes; a data report up to a report's payload of data.
#pragma once

#include "Spec_Middleware_Common.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The time-outs of command writes and of reads and data writes (ms).
constexpr int kSpecHIDCommandTimeoutMs = 1000;
constexpr int kSpecHIDReadTimeoutMs = 4000;
// The length of an information reply.
constexpr std::size_t kSpecHIDInformationLength = 16;
// The size of a firmware record: 32 bytes of data and a check byte.
constexpr int kSpecHIDFirmwareRecordLength = 33;

// Command codes.
constexpr std::uint8_t kSpecHIDOpened = 0x00;
constexpr std::uint8_t kSpecHIDInformation = 0x01;
constexpr std::uint8_t kSpecHIDIntegrationTime = 0x04;
constexpr std::uint8_t kSpecHIDFirstLamp = 0x41;
constexpr std::uint8_t kSpecHIDEnterFirmware = 0xF3;

// A device opened by SpecHID_OpenAll: its handle and node.
struct SpecHIDOpened
{
    SpecHandle handle = nullptr;
    std::string path;
};

// Opens every attached HID device of the maker's vendor id and the product,
// in the order found (a device is left alone while the system still installs
// devices); the number opened.
int SpecHID_OpenAll(std::uint16_t productID, std::vector<SpecHIDOpened>& opened);
void SpecHID_Close(SpecHandle device);

// The report length of the entry's model (9 or 65).
std::size_t SpecHID_ReportLength(const SpecDevice& entry);
// Reads and drops every input report that is waiting.
void SpecHID_FlushInput(const SpecDevice& entry);
// Sends a command report after flushing the input: 0 or 1460.
int SpecHID_SendCommand(const SpecDevice& entry, std::uint8_t command, std::uint8_t first = 0,
                        std::uint8_t second = 0);
// Up to three attempts of the command, each followed by reading the
// acknowledgment byte (its value is not looked at); 1167 ends the attempts.
int SpecHID_SendCommandWithAck(const SpecDevice& entry, std::uint8_t command, std::uint8_t first = 0,
                               std::uint8_t second = 0);
// Gathers n payload bytes, report by report: 0, 1460 when a report does not
// come in time, 1167 when the device failed or left.
int SpecHID_ReadBytes(const SpecDevice& entry, unsigned char* bytes, std::size_t n,
                      int timeoutMs = kSpecHIDReadTimeoutMs);
// Sends the bytes as data reports, a report's payload at a time: 0 or 1460.
int SpecHID_WriteData(const SpecDevice& entry, const unsigned char* bytes, std::size_t n);

// The model's settings by product id (and the 2 nm mode of an SP2).
void SpecHID_ApplyModelSettings(SpecDevice& entry);
// Fills name, description, ids, model settings, then serial number, version,
// pixel count, integration time and upper wavelength limit from the
// information reply: 0, 87 when the attributes or strings cannot be read, or
// the code of the failed information command.
int SpecHID_Identify(SpecDevice& entry);
// The information command and its reply (three attempts); with identityOnly
// only the serial number and version are taken from it.
int SpecHID_ReadInformation(SpecDevice& entry, bool identityOnly = false);
// Reads the wavelength table and fills the window: wavelengths, window
// start, reported pixels and dark-pixel start. 6 for a table that is not
// ascending within 0 to 2000 nm (the entry is then left without a table).
int SpecHID_ReadWavelengthTable(SpecDevice& entry);
// The device is still attached (the HID devices are listed afresh).
bool SpecHID_IsPresent(const SpecDevice& entry);
// One raw scan (raw pixels × 2 bytes) with the scan or dark-scan command, at
// raised thread priority; four attempts.
int SpecHID_ReadRawScan(SpecDevice& entry, bool dark, unsigned char* bytes);
int SpecHID_SetIntegrationTime(SpecDevice& entry, int microseconds);
// Lamp type 0 switches every lamp off; 1 to 3 then switch that lamp on.
int SpecHID_SetLamps(SpecDevice& entry, int lampType);
int SpecHID_EnterFirmwareUpdate(SpecDevice& entry);
int SpecHID_WriteFirmwareRecords(SpecDevice& entry, const unsigned char* records, int length);
int SpecHID_FinishFirmwareUpdate(SpecDevice& entry, const std::string& version);
