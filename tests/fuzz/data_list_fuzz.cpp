// The data lists of a Tarvik interface, in which the program keeps the
// column names of a remote run (bytes from a device another program may
// have written to): the list's size reply and its values reply, the input
// cut at the first zero byte. The size is taken exactly when the reply
// came whole and its first number lies in the lists' range, and it is that
// number; the values come only from a whole reply of the length the size
// asks. The columns the values hold, archived on a simulated interface
// through the same commands and read back, are the same columns.
#include "FuzzSupport.h"
#include "GPortRef.h"
#include "ReplyDevice.h"
#include "Tarvik.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVATarvikSource.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

extern "C" void __wrap__ZN6GUtils5SleepEj(unsigned) {}

namespace
{
constexpr int kList = 3;
constexpr std::size_t kSizeReplyBytes = 19;
constexpr std::size_t kBytesPerValue = 14;
constexpr std::size_t kReplyExtraBytes = 5;
locale_t sClassic;

class ListSource : public ZIVATarvikSource
{
public:
    ListSource() : ZIVATarvikSource(nullptr)
    {
        const GPortRef port(GPortRef::kSerial, L"data_list_fuzz", L"data_list_fuzz");
        mPortRef = port;
        mDevice = new ReplyDevice(this, &port);
        mDeviceIO = mDevice;
        mDeviceIO->Open(&port);
        mDeviceNumber = 0;
    }
    int GetCommandDelay() override { return 0; }
    ReplyDevice* mDevice;
};

ListSource* sSource;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first number of a reply as the protocol reads it: after the opening
// braces and blanks, then blanks and commas; false when none stands there.
bool FirstNumber(const std::string& reply, double* value)
{
    std::size_t p = 0;
    while (p < reply.size() && (reply[p] == '{' || IsBlank(reply[p])))
        ++p;
    while (p < reply.size() && (reply[p] == ',' || IsBlank(reply[p])))
        ++p;
    if (p >= reply.size() || reply[p] == '}')
        return false;
    const std::string text = reply.substr(p);
    char* end = nullptr;
    *value = ::strtod_l(text.c_str(), &end, sClassic);
    if (end == text.c_str())
        return false;
    const std::size_t sign = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        *value = 0.0;
    return true;
}

// A reply padded with blanks to the length the program reads.
std::string Padded(std::string reply, std::size_t length)
{
    if (reply.size() < length)
        reply.append(length - reply.size(), ' ');
    return reply;
}

// An interface that keeps data lists: the program's commands for them, as
// the numbers after "s{" say.
class SimulatedLists
{
public:
    std::string Answer(const std::string& command)
    {
        if (command == Tarvik::kFetchCommand)
            return Padded("{0}", 19);
        std::vector<double> numbers;
        if (command.size() < 2 || command[0] != 's')
            return std::string();
        Tarvik::ParseReply(command.c_str() + 1, numbers);
        if (numbers.size() < 3 || numbers[0] != 201)
            return std::string();
        if (numbers[1] == 1 && numbers.size() == 4)
            return Padded("{0,0,0,0," + std::to_string(mLists.size()) + "}", 117);
        if (numbers[1] == 2 && numbers[2] == 911 && numbers.size() == 4)
        {
            const bool special = numbers[3] >= 1 && numbers[3] <= static_cast<double>(mLists.size()) &&
                                 mSpecial[static_cast<std::size_t>(numbers[3]) - 1];
            return Padded(special ? "{5173,2981}" : "{0,0}", 33);
        }
        if (numbers[1] == 11 && numbers[2] == 911 && numbers.size() == 4 && !mLists.empty() &&
            numbers[3] == static_cast<double>(mLists.size()))
        {
            mLists.pop_back();
            mSpecial.pop_back();
        }
        if (numbers[1] == 941 && numbers.size() == 6)
        {
            mLists.emplace_back(static_cast<std::size_t>(numbers[2]), 0.0);
            mSpecial.push_back(numbers[4] == Tarvik::kSpecialDataListMarkerA &&
                               numbers[5] == Tarvik::kSpecialDataListMarkerB);
        }
        std::vector<double>* list = numbers.size() >= 3 ? Find(numbers[2]) : nullptr;
        if (numbers[1] == 942 && list && numbers.size() >= 4)
            for (std::size_t i = 4; i < numbers.size(); ++i)
            {
                const std::size_t at = static_cast<std::size_t>(numbers[3]) - 1 + (i - 4);
                if (at < list->size())
                    (*list)[at] = numbers[i];
            }
        if (numbers[1] == 944 && list)
            return Padded("{" + std::to_string(list->size()) + "}", kSizeReplyBytes);
        if (numbers[1] == 945 && list)
        {
            std::string reply = "{";
            for (std::size_t i = 0; i < list->size(); ++i)
            {
                char number[32];
                std::snprintf(number, sizeof number, "%s%.17g", i ? "," : "", (*list)[i]);
                reply += number;
            }
            return Padded(reply + "}", kBytesPerValue * list->size() + kReplyExtraBytes);
        }
        return std::string();
    }

private:
    std::vector<double>* Find(double list)
    {
        if (list < 1 || list > static_cast<double>(mLists.size()) || list != std::trunc(list))
            return nullptr;
        return &mLists[static_cast<std::size_t>(list) - 1];
    }
    std::vector<std::vector<double>> mLists{{1, 2, 3}};
    std::vector<bool> mSpecial{false};
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    sClassic = ::newlocale(LC_ALL_MASK, "C", nullptr);
    sSource = new ListSource();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string where = "replies \"" + Fuzz::Show(input) + "\"";
    std::vector<std::string> replies = ReplyDevice::Split(input);
    replies.resize(2);
    const std::string sizeReply = replies[0];

    sSource->mDevice->Start(replies);
    int listSize = -7;
    const int sizeResult = sSource->GetDataListSize(kList, &listSize);
    double first = 0.0;
    const bool whole = sizeReply.size() >= kSizeReplyBytes;
    const bool number = FirstNumber(sizeReply.substr(0, kSizeReplyBytes), &first);
    const bool inRange = number && std::isfinite(first) && std::trunc(first) >= 0 &&
                         std::trunc(first) <= sSource->GetMaxStoredPoints();
    FUZZ_CHECK((sizeResult == 0) == (whole && inRange),
               where + ": size taken " + std::to_string(sizeResult == 0) + " for the number " +
                   std::to_string(first));
    if (sizeResult != 0)
    {
        FUZZ_CHECK(listSize == -7, where + ": a refused size was given");
        return 0;
    }
    FUZZ_CHECK(listSize == static_cast<int>(std::trunc(first)),
               where + ": size " + std::to_string(listSize) + " for " + std::to_string(first));

    std::vector<double> values;
    FUZZ_CHECK(sSource->GetDataListValues(kList, listSize, values) == 0, where + ": values not read");
    const std::size_t wanted = kBytesPerValue * static_cast<std::size_t>(listSize) + kReplyExtraBytes;
    FUZZ_CHECK(values.empty() || replies[1].size() >= wanted, where + ": values from a short reply");
    // A number is at least one character with one separator.
    FUZZ_CHECK(values.size() <= (wanted + 1) / 2, where + ": more values than the reply holds");

    std::vector<ZIVARemoteColumnInfo> columns;
    if (ZIVATarvikSource::ReadRemoteColumnArchive(values, columns) != 0)
        return 0;
    const std::vector<double> archive = ZIVATarvikSource::MakeRemoteColumnArchive(columns);
    if (archive.size() > static_cast<std::size_t>(sSource->GetMaxStoredPoints()))
        return 0;
    SimulatedLists lists;
    sSource->mDevice->Respond([&lists](const std::string& command) { return lists.Answer(command); });
    FUZZ_CHECK(sSource->ArchiveRemoteColumnInformation(columns) == 0, where + ": the archive not written");
    std::vector<ZIVARemoteColumnInfo> again;
    FUZZ_CHECK(sSource->GetArchivedRemoteColumnInformation(again) == 0, where + ": the archive not read back");
    FUZZ_CHECK(ZIVATarvikSource::MakeRemoteColumnArchive(again) == archive,
               where + ": the archive read back holds other columns (" + std::to_string(again.size()) + " of " +
                   std::to_string(columns.size()) + ")");
    return 0;
}
