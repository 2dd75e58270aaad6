// The service other programs of the same user reach for live readouts and
// data (topic "Excel"). It runs over the single-instance local server; its
// items come with the inter-process commands. Made by the application object
// at start-up and deleted at exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWinDDE
{
public:
    CWinDDE();
    ~CWinDDE();
    CWinDDE(const CWinDDE&) = delete;
    CWinDDE& operator=(const CWinDDE&) = delete;

    // Set by the service's start at the first step that fails; empty while
    // it runs. The application object traces it.
    static std::wstring sErrorText;

    // Requests of point counts and of points poked by a conversation and
    // answered by its next request.
    struct SPointCountRequest
    {
        std::uintptr_t conversation;
        std::int32_t columnID;
    };
    struct SPointsRequest
    {
        std::uintptr_t conversation;
        std::int32_t columnID;
        std::int32_t firstPoint;
        std::int32_t lastPoint;
    };
    static std::vector<SPointCountRequest> sPointCountRequests;
    static std::vector<SPointsRequest> sPointsRequests;

    // Tells the conversations that watch the item that it changed.
    void PostAdvise(const std::wstring& topic, const std::wstring& item);
    int GetAdviseCount() const { return mAdvises; }

private:
    int mAdvises = 0;
};
