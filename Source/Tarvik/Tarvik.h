// The vocabulary of the Tarvik interface's protocol: commands are the letter
// "s", numbers in braces and a carriage return; replies are numbers in
// braces. Free functions without state: the collection threads and the user
// interface call them at the same time. Nothing here reads or writes a
// device; the callers send and read through their own transports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ZIVASensor;
struct SAnalogOutSettings;

namespace Tarvik
{
// --- Fixed command texts, sent exactly as written ---
// Status request; the reply holds 17 numbers.
inline constexpr std::string_view kStatusCommand = "s{7}\r";
inline constexpr std::string_view kResetCommand = "s{0}\r";
// The wake-up sent before other commands.
inline constexpr std::string_view kWakeCommand = "s\r";
inline constexpr std::string_view kStopCommand = "s{6,0}\r";
inline constexpr std::string_view kPowerOnCommand = "s{102,-1}\r";
inline constexpr std::string_view kPowerDownCommand = "s{102,0}\r";
// Restarts a collection that stores its points on the interface.
inline constexpr std::string_view kRestartCollectionCommand = "s{3,-1}\r";
inline constexpr std::string_view kBinaryTransferCommand = "s{4,0,-1}\r";
inline constexpr std::string_view kTextTransferCommand = "s{4,0,0}\r";
// Fetches the data the previous command prepared.
inline constexpr std::string_view kFetchCommand = "g\r";
// Fetches the range of logged data a remote data request asked for.
inline constexpr std::string_view kFetchRemoteDataCommand = "g{x}\r";
// These two keep the spaces the firmware has always been sent.
inline constexpr std::string_view kProtectRemoteDataCommand = "s{5, -2}\r";
inline constexpr std::string_view kClearRemoteDataCommand = "s{5, 0, 0, 0, 0, 0}\r";
inline constexpr std::string_view kNumberOfDataListsCommand = "s{201,1,0,0}\r";

// --- Firmware updates ---
// The date of the Numerine program the interface stores ("DATE:mm.dd.yy").
inline constexpr std::string_view kNumerineDateCommand = "s{201,955,3,2}\r";
// The space left for a Numerine image: the reply's last number.
inline constexpr std::string_view kNumerineSpaceCommand = "s{201,1,0,0,83.1}\r";
// Resets the interface into its loader; the keep-alive is written while the
// loader's answer is awaited.
inline constexpr std::string_view kLoaderResetLine = "\n; ResetALL ResetAll ResetAll ResetAll \n";
inline constexpr std::string_view kLoaderKeepAlive = ";\n";
// The loader's acknowledgement of the reset and of the banners.
inline constexpr std::string_view kLoaderAcknowledgement = "; OK\r\n";
// Opens a firmware image.
inline constexpr std::string_view kLoaderBaseCodeBanner = "; TARVIK BASE CODE\n";
// Opens a Numerine image: followed by a blank, the image's byte count in
// decimal and "\n".
inline constexpr std::string_view kLoaderUserImageBanner = "; TARVIK USER IMAGE";

// The two numbers the firmware asks for before a data list is made or
// deleted (MakeDataListKeyCommand).
inline constexpr double kDataListKeyA = 7351;
inline constexpr double kDataListKeyB = 2406;
// The two numbers that mark the data list in which the program archives the
// column information of a remote run (MakeDataList941Command).
inline constexpr double kSpecialDataListMarkerA = 5173;
inline constexpr double kSpecialDataListMarkerB = 2981;

// --- Command and reply texts ---
// "s{a,b,...}\r" with each number in general notation, six significant
// digits and "." whatever the user's locale; "s\r" for no numbers.
std::string MakeCommandFromNumbers(const std::vector<double>& numbers);
// Reads the numbers of a reply "{a, b ...}" into numbers (cleared first).
// Returns the reply's closing brace when the numbers reached it, else the
// start of the text (the numbers read before a failure stay); null for a
// null text. Never reads past the text's terminating zero.
char* ParseReply(char* text, std::vector<double>& numbers);
const char* ParseReply(const char* text, std::vector<double>& numbers);

// --- Blocks in a stream of bytes (braces do not nest) ---
// The text must not be null; each returns null when there is none.
const char* FindStartOfBlock(const char* text);
char* FindStartOfBlock(char* text);
const char* FindEndOfBlock(const char* text);
char* FindEndOfBlock(char* text);
// The "}" that closes the first "{" of the text.
const char* FindFullBlockEnd(const char* text);
char* FindFullBlockEnd(char* text);
bool FullBlockAvailable(const char* text);
int CountFullBlocksAvailable(const char* text);
// Parses from the start of the text when it holds a complete block: the
// block's closing brace when the numbers reached it, else the start of the
// text with numbers empty.
char* ParseFirstFullBlock(char* text, std::vector<double>& numbers);
const char* ParseFirstFullBlock(const char* text, std::vector<double>& numbers);

// --- Channels: indexes 1 to 4 analog, 5 and 6 the digital ports ---
// The channel ID on the wire: 1 to 4, then 11 and 12.
int ConvertChannelIndexToID(int channelIndex);
// The ID of the digital event commands: 41 and 42 for indexes 5 and 6.
int ConvertChannelIndexToDigitalChannelID(int channelIndex);
// The channel index (1 to 6) of a channel number of the old 3.1 document
// format: numbers below 2 give 1, numbers above 10 the number minus 6, the
// others themselves. A result outside 1 to 6 is an internal error.
int ConvertFromOld31ChannelNumToIndex(unsigned channelNumber);
bool IsAnalogChannelIndex(int channelIndex);
bool IsDigitalChannelIndex(int channelIndex);
bool IsValidChannelIndex(int channelIndex);
// The string tables' names of a channel.
std::wstring GetChannelLongName(int channelIndex);
std::wstring GetChannelShortName(int channelIndex);
// The nearest sample period the interface accepts: 20, 30, 40 and 50
// microseconds, then whole multiples of 0.1 ms.
double NearestLegalPeriod(double period);

// --- Probe types (the sensor catalogue's type codes) ---
struct ProbeTypeFlags
{
    // The binary stream carries the channel's readings.
    bool Streamed;
    // The channel's events are fetched by a digital query.
    bool DigitalQuery;
    // The channel's collector drops the first point of a run.
    bool DropFirstPoint;
    // The digital query also fetches the event times.
    bool QueryTimes;
};
inline constexpr int kProbeTypeCount = 14;
// The flags of a type code; all clear for a code outside 0 to 13.
const ProbeTypeFlags& ProbeTypeTraits(int probeType);

// --- Builders: each returns the whole command text ---
std::string MakeChannelSetupCommand(int channelIndex, int operation = 0);
std::string MakeRealTimeCollectCommand(double period);
std::string MakeCollectCommand(double period, long points);
// prestorePercent is the share of the points before the trigger.
std::string MakeTriggeredCollectCommand(double period, long points, int triggerType, int triggerChannelIndex,
                                        double threshold, double prestorePercent);
// operation is a photogate calibration's code, 1001 to 1008.
std::string MakeSetupDigitalPhotogateCollectCommand(int channelIndex, int operation);
std::string MakeSetupCountCommand(int channelIndex);
std::string MakeSetupRotaryCommand(int channelIndex, bool reset, bool notX4);
std::string MakeDigitalCountQueryCommand(int channelIndex);
// mode -1, -3 or -2.
std::string MakeDigitalDataRequestCommand(int channelIndex, int mode, long first, long last);
std::string MakeChannelStatusCommand(int channelIndex, int mode);
std::string MakeAutoIDCommand(int value);
std::string MakeReadChannelCommand(int channelIndex);
// factor 1 to 1024.
std::string MakeMotionDetectorUndersampleCommand(int channelIndex, unsigned factor);
std::string MakeAnalogOutCommand(const SAnalogOutSettings& settings);
std::string MakeSleepSettingCommand(double value);
// channelIndex 5 or 6.
std::string MakeDigitalOutControlNibble(int channelIndex, int nibble);
std::string MakeRemoteDataRequestCommand(int channelIndex, long first, long last);
// packing 1 to 4.
std::string MakeBinaryModeWithPackingCmd(int packing);
// The channel set-up of a sensor by its type code; empty for types that
// have none. The sensor must exist.
std::string MakeSetupCommandForSensor(const ZIVASensor* sensor);
// The channel set-up of a sensor for logging without the computer. The
// sensor must exist.
std::string MakeRemoteSetupCommandForSensor(const ZIVASensor* sensor);
// The calibration equation of a sensor for logging without the computer;
// empty without a sensor or for an equation the interface cannot take.
std::string MakeRemoteEquationCommandForSensor(const ZIVASensor* sensor);

// --- Data lists on the interface ---
// The key command that precedes making or deleting a list.
std::string MakeDataListKeyCommand();
// selector 2 asks for a list, 11 deletes one.
std::string MakeDataList911Command(int selector, long value);
std::string MakeDataList941Command(long count, double markerA, double markerB);
// At most 40 values from position start of the vector; none when start lies
// at or beyond its end.
std::string MakeDataList942Command(long list, std::size_t start, const std::vector<double>& values);
std::string MakeDataList943Command(double value);
std::string MakeDataList944Command(long list);
std::string MakeDataList945Command(long list);

// --- Numbers the interface sends back ---
// A reply's number as an integer: false, and *value untouched, for a number
// that is not finite or lies outside the int range (a garbled reply must not
// reach an integer conversion). The fraction is dropped. *value must exist.
bool ConvertReplyNumberToInt(double number, int* value);
} // namespace Tarvik
