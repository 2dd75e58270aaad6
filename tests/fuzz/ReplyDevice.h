// A device transport for the targets that play an interface's answers: each
// command written takes the next reply of a list as what the device has to
// read (a clear drops what is left of it), and the commands are kept, each
// with the reply it was given. Written lines the peer does not answer (the
// keep-alive) take no reply. A responder, when set, answers each command
// instead, as a simulated interface would. Its device mutex is this
// process's own: a target may run beside another run of itself.
#pragma once

#include "GDeviceIO.h"
#include "GPortRef.h"
#include "LocalMutexTransport.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class ReplyDevice : public LocalMutexTransport
{
public:
    struct Exchange
    {
        std::string command;
        std::string reply;
    };

    ReplyDevice(GStdObject* owner, const GPortRef* port, std::string unanswered = std::string())
        : LocalMutexTransport(47, owner, port), mUnanswered(std::move(unanswered))
    {
    }
    ~ReplyDevice() override
    {
        if (mOpen)
            Close();
    }

    void Start(std::vector<std::string> replies)
    {
        mReplies = std::move(replies);
        mNext = 0;
        mIncoming.clear();
        mRead = 0;
        mExchanges.clear();
        mResponder = nullptr;
    }
    void Respond(std::function<std::string(const std::string&)> responder)
    {
        Start({});
        mResponder = std::move(responder);
    }
    const std::vector<Exchange>& Exchanges() const { return mExchanges; }

    // The input cut at each zero byte, one reply a piece.
    static std::vector<std::string> Split(const std::string& input)
    {
        std::vector<std::string> replies;
        std::size_t start = 0;
        for (std::size_t end = input.find('\0'); end != std::string::npos; end = input.find('\0', start))
        {
            replies.push_back(input.substr(start, end - start));
            start = end + 1;
        }
        replies.push_back(input.substr(start));
        return replies;
    }

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(mIncoming.size() - mRead); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const int asked = maximum > 0 ? std::min(*length, maximum) : *length;
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, asked)),
                                                        mIncoming.size() - mRead);
        std::memcpy(buffer, mIncoming.data() + mRead, count);
        mRead += count;
        *length = static_cast<int>(count);
        return 0;
    }
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        const std::string command(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(*length));
        if (!mUnanswered.empty() && command == mUnanswered)
            return 0;
        Exchange exchange{command, mResponder                ? mResponder(command)
                                   : mNext < mReplies.size() ? mReplies[mNext++]
                                                             : std::string()};
        mIncoming = exchange.reply;
        mRead = 0;
        mExchanges.push_back(std::move(exchange));
        return 0;
    }
    int OSClearIO() override
    {
        mRead = mIncoming.size();
        return 0;
    }

private:
    std::string mUnanswered;
    std::function<std::string(const std::string&)> mResponder;
    std::vector<std::string> mReplies;
    std::size_t mNext = 0;
    std::string mIncoming;
    std::size_t mRead = 0;
    std::vector<Exchange> mExchanges;
};
