// The window of the "Movie Options" dialog (template 3003).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GMovieOptionsDlg.h"

struct SMovieOptions;

class CWinMovieOptionsDlg : public CWinObjectOptionsDlg<GMovieOptionsDlg, SMovieOptions>
{
public:
    // The record is borrowed.
    explicit CWinMovieOptionsDlg(SMovieOptions* options);
};
