// The conversations with a calculator on its own USB port: each makes a
// fragment layer on the transport, opens it, greets the calculator, makes one
// request (Query, GetDirectory or Get) and deletes the layer. Also the table
// of the variable types the import takes. Every function returns 0 or an
// error code of the fragment layer.
#pragma once

#include "GTICARSPacket.h"

#include <cstdint>
#include <memory>
#include <vector>

class GBuffer;
class GDeviceIO;
class GTICARSFragment;
class GTIQueryObject;

class GTICARS
{
public:
    // One importable variable type: its two type words and its catalogue
    // kind.
    struct SImportableType
    {
        std::uint16_t typeWord1 = 0;
        std::uint16_t typeWord2 = 0;
        int kind = 0;
    };
    // The type words of the importable variables.
    static constexpr std::uint16_t k68kVariable = 0xF004;
    static constexpr std::uint16_t kZ80Variable = 0xF007;
    static constexpr std::uint16_t k68kList = 0x0004;
    static constexpr std::uint16_t k68kDataTable = 0x000A;
    static constexpr std::uint16_t kZ80RealList = 0x0001;
    // What the greeting offers: the exchange protocol 1.0.
    static constexpr std::uint16_t kExchangeProtocol = 3;
    static constexpr std::uint32_t kGreetValue = 2000;

    static std::unique_ptr<GTICARSFragment> NewFragmentLayer(GDeviceIO* device);
    // Greets; a GreetResponse gives the layer its read time-out.
    static int StartExchangeProtocol(GTICARSFragment* layer);
    static int GetQuery(GTICARSFragment* layer, GTIQueryObject& query);
    // Every DirectoryData up to Done, in order.
    static int GetDirectory(GTICARSFragment* layer, std::vector<STICARSDirectoryEntry>& entries);
    // The variable's contents: the payload of the second reply to a Get.
    static int GetFile(GTICARSFragment* layer, const STICARSDirectoryEntry& entry, GBuffer& contents);
    // A whole conversation each: layer, open, greeting, request; the first
    // failure ends it.
    static int DeviceQuery(GDeviceIO* device, GTIQueryObject& query);
    static int DeviceGetDirectory(GDeviceIO* device, std::vector<STICARSDirectoryEntry>& entries);
    static int DeviceGetFile(GDeviceIO* device, const STICARSDirectoryEntry& entry, GBuffer& contents);

    // The kind of the entry's type words, 0 when they are not importable.
    static int GetEntryKind(const STICARSDirectoryEntry& entry);
    static std::vector<SImportableType> GetImportableTypes();
    // The entries whose type words are in the table, in their order.
    static std::vector<STICARSDirectoryEntry> FilterImportableEntries(
        const std::vector<STICARSDirectoryEntry>& entries, const std::vector<SImportableType>& types);
    static std::vector<SImportableType> GetImportableTypesOfKind(int kind);

private:
    // Traces the text, and writes it to the diagnostic log while it is open.
    static void Report(const std::string& text, const char* function, int line);
    // Layer, open, greeting, then the request.
    template <typename Request>
    static int Converse(GDeviceIO* device, Request request);
};
