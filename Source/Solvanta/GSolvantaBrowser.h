// The File menu's handheld commands: open a document stored on a handheld
// Solvanta, save the document to it, delete files on it, import a document
// from it, and its command terminal. Each command chooses the handheld
// (connecting a free one for the occasion when none is online), runs the
// file transport or terminal dialog on it and moves the files through the
// application's temporary folder, movie files along with their documents.
// No state of its own: the handheld source keeps the last folder used.
#pragma once

#include <string>
#include <vector>

class GFileRef;
class ZIVASolvantaBaseSource;
class ZIVASolvantaSource;

class GSolvantaBrowser
{
public:
    // The online source of the kinds asked for; the user chooses when there
    // are several. With none and only handhelds asked for, a free attached
    // handheld is connected for the occasion. Null when there is none.
    static ZIVASolvantaBaseSource* ChooseSingleSolvanta(const std::wstring& title, const std::wstring& prompt,
                                                        bool handhelds, bool minis);
    // A source, marked temporary, for the first attached handheld that no
    // source holds; null when there is none or it cannot be connected.
    static ZIVASolvantaSource* ConnectTemporarySolvanta();

    static void OpenFromSolvanta();
    static void SaveToSolvanta();
    static void DeleteFromSolvanta();
    static void ImportFromSolvanta();
    // The command terminal of a chosen handheld; one connected for it is
    // removed again afterwards.
    static void RunTerminal();

    // The movie paths a native document names (plain or compressed), in
    // file order; empty when it cannot be read.
    static std::vector<std::wstring> GetReferencedMoviePaths(const std::wstring& documentPath);
    // The file name a movie path gives in the temporary folder: its last
    // component. Empty when that is no plain name (empty, "." or "..", or
    // holding a control character): the paths come from a document read
    // off the handheld and must not name anything outside the folder.
    static std::wstring GetSafeMovieFileName(const std::wstring& moviePath);

private:
    static ZIVASolvantaSource* ChooseHandheld();
    static std::wstring CopyMessage(const wchar_t* key, const std::wstring& path, const ZIVASolvantaSource* source);
    // The movie's copy in the temporary folder; false (reported with the
    // key) when the path gives no safe name there.
    static bool LocalMovieFile(const std::wstring& moviePath, const wchar_t* failureKey,
                               const ZIVASolvantaSource* source, GFileRef* local);
    static void DestroyTemporarySources();
};
