// Factories of the options dialogs of meters, texts, tables, shapes,
// pictures and movies, and the file choice of the picture and movie dialogs.
#include "GDialogs.h"

#include "CWinAnimatedMeterOptionsDlg.h"
#include "CWinDigitalMeterOptionsDlg.h"
#include "CWinFileDialogs.h"
#include "CWinGaugeOptionsDlg.h"
#include "CWinMovieOptionsDlg.h"
#include "CWinOvalAndRectOptionsDlg.h"
#include "CWinPictureOptionsDlg.h"
#include "CWinTableOptionsDlg.h"
#include "CWinTextAnnotOptionsDlg.h"
#include "CWinTextOptionsDlg.h"
#include "CWinThermometerOptionsDlg.h"
#include "CWinVAScaleDlg.h"
#include "GDialogsRun_Linux.h"
#include "GTextUtils.h"
#include "SMovieOptions.h"
#include "SPictureOptions.h"
#include "SVAScaleOptions.h"

namespace
{
template <class Window, class Record> bool Run(bool (*factory)(Record*), Record* options)
{
    if (const auto standIn = GDialogs::GetStandIn(factory))
        return (*standIn)(options);
    if (!options)
        return false;
    return GDialogs::Detail::RunModalDialog<Window>(options);
}

// The dialog edits a copy, so that Cancel leaves the record as it was also
// after a file was browsed.
template <class Window, class Record> bool RunOnCopy(bool (*factory)(Record*), Record* options)
{
    if (const auto standIn = GDialogs::GetStandIn(factory))
        return (*standIn)(options);
    if (!options)
        return false;
    // Needs a Record whose copy is independent: anything it shared with the original through a
    // pointer would change despite Cancel.
    Record copy = *options;
    if (!GDialogs::Detail::RunModalDialog<Window>(&copy))
        return false;
    *options = copy;
    // The record is written back only on this path, after the dialog was accepted.
    return true;
}
} // namespace

bool GDialogs::DoDigitalMeterOptionsDlg(SGUIDigitalMeterDlgOptions* options)
{
    return Run<CWinDigitalMeterOptionsDlg>(&DoDigitalMeterOptionsDlg, options);
}

bool GDialogs::DoGaugeOptionsDlg(SGUIGaugeDlgOptions* options)
{
    return Run<CWinGaugeOptionsDlg>(&DoGaugeOptionsDlg, options);
}

bool GDialogs::DoThermometerOptionsDlg(SGUIThermometerDlgOptions* options)
{
    return Run<CWinThermometerOptionsDlg>(&DoThermometerOptionsDlg, options);
}

bool GDialogs::DoTextOptionsDlg(SGUITextDlgOptions* options)
{
    return Run<CWinTextOptionsDlg>(&DoTextOptionsDlg, options);
}

bool GDialogs::DoTextAnnotationOptionsDlg(SGUITextAnnotationDlgOptions* options)
{
    return Run<CWinTextAnnotOptionsDlg>(&DoTextAnnotationOptionsDlg, options);
}

bool GDialogs::DoTableOptionsDlg(SGUITableDlgOptions* options)
{
    return Run<CWinTableOptionsDlg>(&DoTableOptionsDlg, options);
}

bool GDialogs::DoOvalAndRectOptionsDlg(SGUIOvalAndRectDlgOptions* options)
{
    return Run<CWinOvalAndRectOptionsDlg>(&DoOvalAndRectOptionsDlg, options);
}

// Goes through RunOnCopy, unlike the meter, text, table and shape dialogs, which edit the caller's
// record directly.
bool GDialogs::DoPictureOptionsDlg(SPictureOptions* options)
{
    return RunOnCopy<CWinPictureOptionsDlg>(&DoPictureOptionsDlg, options);
}

bool GDialogs::DoMovieOptionsDlg(SMovieOptions* options)
{
    return RunOnCopy<CWinMovieOptionsDlg>(&DoMovieOptionsDlg, options);
}

bool GDialogs::DoVAScaleDlg(SVAScaleOptions* options)
{
    // In place: the default units the dialog fills in stay also after Cancel.
    return Run<CWinVAScaleDlg>(&DoVAScaleDlg, options);
}

// Asks for an existing picture or movie to open. The flag picks the extension and the filter
// together, so both describe the same kind of file. *path is written only on success.
bool GDialogs::OSChooseMediaFile(bool movie, std::wstring* path)
{
    if (!path)
        return false;
    CWinFileDialogs::Request request;
    request.kind = CWinFileDialogs::Kind::Open;
    request.defaultExtension =
        GTextUtils::GetStringByKey(movie ? L"ZUZI_MOVIE_FILE_EXTENSION" : L"ZUZI_IMAGE_FILE_EXTENSION");
    request.filter =
        GTextUtils::GetStringByKey(movie ? L"ZUZI_MOVIE_FILE_FILTER" : L"ZUZI_IMAGE_FILE_FILTER");
    // Set for movies as well as for pictures.
    request.imageDialog = true;
    std::wstring chosen;
    // An accepted dialog with an empty name counts as cancelled, so true always comes with a path.
    if (!CWinFileDialogs::Run(request, &chosen) || chosen.empty())
        return false;
    *path = chosen;
    return true;
}

bool GDialogs::DoAnimatedMeterOptionsDlg(SGUIAnimatedMeterDlgOptions* options)
{
    return Run<CWinAnimatedMeterOptionsDlg>(&DoAnimatedMeterOptionsDlg, options);
}

bool GDialogs::DoAnimatedPointDlg(SGUIAnimatedMeterDlgOptions* options)
{
    return Run<CWinAnimatedPointDlg>(&DoAnimatedPointDlg, options);
}

bool GDialogs::DoAnimatedVectorDlg(SGUIAnimatedMeterDlgOptions* options, int vector)
{
    if (const auto standIn = GetStandIn(&DoAnimatedVectorDlg))
        return (*standIn)(options, vector);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinAnimatedVectorDlg>(options, vector);
}
