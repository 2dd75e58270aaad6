// The device level of the spectrometer access layer for Ocean Optics
// spectrometers (USB vendor 0x2457): finding them, their pipes and identity,
// the command bytes sent to the command pipe and their replies, spectra at
// full and high USB speed, and the information slots of their memory
// (serial number, wavelength coefficients, bad pixels). The devices are
// reached directly through PlatformUSBDirect; a pipe is an endpoint of the
// device's interface, named by its place in the interface's endpoint list.
// The steps work on a table entry of the layer (Spec_Middleware_Common.h);
// the caller holds the device lock where the layer needs one.
#pragma once

#include "Spec_Middleware_Common.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How long a transfer may take (ms).
constexpr unsigned kSpecOOTransferTimeoutMs = 3000;
// The language the string descriptors are asked in.
constexpr std::uint16_t kSpecOOStringLanguage = 27;
// How many device nodes are looked at when devices are listed.
constexpr int kSpecOODeviceNames = 8;

// Command bytes.
constexpr std::uint8_t kSpecOOInitialize = 0x01;
constexpr std::uint8_t kSpecOOSetIntegrationTime = 0x02;
constexpr std::uint8_t kSpecOOSetStrobe = 0x03;
constexpr std::uint8_t kSpecOOQueryInformation = 0x05;
constexpr std::uint8_t kSpecOOSerialNumber = 0x08;
constexpr std::uint8_t kSpecOORequestSpectrum = 0x09;
constexpr std::uint8_t kSpecOOReadBadPixelBlock = 0x6D;
constexpr std::uint8_t kSpecOOQueryStatus = 0xFE;
// Information slots.
constexpr std::uint8_t kSpecOOSlotSerialNumber = 0;
constexpr std::uint8_t kSpecOOSlotBadPixelCount = 17;

// The USB statuses Spec_GetLastUSBStatus answers.
constexpr std::uint32_t kSpecUSBStatusSuccess = 0x00000000;
constexpr std::uint32_t kSpecUSBStatusCanceled = 0x00010000;
constexpr std::uint32_t kSpecUSBStatusStall = 0xC0000004;
constexpr std::uint32_t kSpecUSBStatusNotResponding = 0xC0000005;
constexpr std::uint32_t kSpecUSBStatusBufferOverrun = 0xC000000C;
constexpr std::uint32_t kSpecUSBStatusRequestFailed = 0x80000500;
// The longest status name written.
constexpr int kSpecUSBStatusNameLength = 36;

// Opens the attached Ocean Optics devices of the product (any for 0), in bus
// order, at most capacity of them: a device that cannot be opened, or whose
// device descriptor names another vendor or product, is passed over. The
// number opened.
int SpecOO_ListDevices(std::uint16_t productID, int capacity, std::vector<SpecHandle>& handles);
void SpecOO_Close(SpecHandle device);

// The device's descriptor into descriptor (18 bytes): 0 or 0x80009999.
int SpecOO_ReadDeviceDescriptor(SpecHandle device, unsigned char* descriptor);
// True when the device's descriptor can be read and does not begin with 0.
bool SpecOO_IsPresent(const SpecDevice& entry);
// Fills the four pipe indexes, the pipe list and the USB ids.
int SpecOO_ReadPipes(SpecDevice& entry);
// Fills ids, reported pixels, name, version, description and serial number.
int SpecOO_Identify(SpecDevice& entry);
// A string descriptor as narrow text: 0 or 0x80009999.
int SpecOO_ReadString(const SpecDevice& entry, std::uint8_t index, std::string& text);
// The text of a reply: leading bytes below '-' passed over, up to a zero byte.
std::string SpecOO_ReplyText(const unsigned char* reply, std::size_t length);

// Writes the command bytes to the command pipe / reads n reply bytes from
// the reply pipe; both check first that the device is attached (1167).
int SpecOO_SendCommand(const SpecDevice& entry, const unsigned char* bytes, std::size_t n);
int SpecOO_ReadReply(const SpecDevice& entry, unsigned char* reply, std::size_t n);

int SpecOO_Initialize(SpecDevice& entry);
// One raw scan of raw pixels × 2 + 1 bytes.
int SpecOO_ReadRawScan(SpecDevice& entry, unsigned char* bytes);
int SpecOO_SetIntegrationTime(SpecDevice& entry, int microseconds);
// Lamp type 1 switches the strobe on, any other off.
int SpecOO_SetStrobe(SpecDevice& entry, int lampType);
int SpecOO_ReadSerialNumber(SpecDevice& entry);
// The four wavelength coefficients (slots 1 to 4).
int SpecOO_ReadCoefficients(SpecDevice& entry);
// The bad-pixel count and the 128 entries of the list (USB650, USB325;
// other products have none).
int SpecOO_ReadBadPixels(SpecDevice& entry, int& count, std::uint16_t* list);

// The USB status of a result of PlatformUSBDirect, and a status's name
// ("Unknown Error" for codes without one).
std::uint32_t SpecOO_StatusOfResult(int result);
const char* SpecOO_StatusName(std::uint32_t status);
// The status of the device's last request, its name written into name (at
// most 36 characters and size - 1) when name is given. SP devices answer 0;
// 0x80009999 when the status cannot be had.
std::uint32_t Spec_GetLastUSBStatus(SpecHandle device, char* name = nullptr, int size = 0);
