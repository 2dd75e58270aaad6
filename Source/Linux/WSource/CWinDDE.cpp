#include "CWinDDE.h"

std::wstring CWinDDE::sErrorText;
std::vector<CWinDDE::SPointCountRequest> CWinDDE::sPointCountRequests;
std::vector<CWinDDE::SPointsRequest> CWinDDE::sPointsRequests;

CWinDDE::CWinDDE() = default;

CWinDDE::~CWinDDE()
{
    sPointCountRequests.clear();
    sPointsRequests.clear();
}

// No conversation can watch an item yet: the advice is only counted.
void CWinDDE::PostAdvise(const std::wstring&, const std::wstring&)
{
    ++mAdvises;
}
