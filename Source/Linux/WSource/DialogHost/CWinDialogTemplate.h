// A dialog template: the number, caption, size in dialog units, font and
// controls of one dialog, kept as data in the program. Building it puts the
// controls on a window at their places converted from dialog units with the
// template's font, and names each control by its id.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QFont;

class CWinDialogTemplate
{
public:
    // The id of a control that the program never addresses.
    static constexpr int kStaticID = -1;

    enum class Kind
    {
        Static,
        PushButton,
        DefaultPushButton,
        CheckBox,
        RadioButton,
        GroupBox,
        Edit,
        // A disabled edit without text that frames a group of rows.
        FrameEdit,
        // A read-only edit of several lines.
        ReadOnlyMultiLineEdit,
        ComboBox,
        ListBox,
        MultipleSelectionListBox,
        ScrollBar,
        Trackbar,
        ProgressBar,
        // The two arrows of an up-down control beside an edit (a spin box
        // without a field of its own).
        UpDown
    };

    struct Control
    {
        int id;
        Kind kind;
        std::wstring caption;
        // Rectangle in dialog units: left, top, width, height.
        int x;
        int y;
        int width;
        int height;
    };

    int id = 0;
    std::wstring caption;
    // The client size in dialog units.
    int width = 0;
    int height = 0;
    std::wstring fontName = L"MS Shell Dlg";
    int fontPoints = 8;
    // The window has a caption bar.
    bool hasCaption = true;
    std::vector<Control> controls;

    // The template of that number kept in the program; null when there is none.
    static const CWinDialogTemplate* Find(int templateID);
    // Every template kept in the program.
    static const std::vector<CWinDialogTemplate>& All();
    // A template of the number, caption, client size and controls, in the
    // default font.
    static CWinDialogTemplate Make(int id, const wchar_t* caption, int width, int height,
                                   std::vector<Control> controls);
    // The pages of the data-collection settings sheet.
    static void AddCollectionTemplates(std::vector<CWinDialogTemplate>* templates);
    // The graph options dialogs: the cartesian sheet's pages, the
    // single-axis dialogs, the FFT dialog and the histogram sheet's pages.
    static void AddGraphTemplates(std::vector<CWinDialogTemplate>* templates);
    // The calibration sheet's pages and the calibration dialogs.
    static void AddCalibrationTemplates(std::vector<CWinDialogTemplate>* templates);
    // The prompts around a collection and around sensors.
    static void AddPromptTemplates(std::vector<CWinDialogTemplate>* templates);
    // The options dialogs of meters, texts, tables, shapes, pictures and movies.
    static void AddPageObjectTemplates(std::vector<CWinDialogTemplate>* templates);
    // The About boxes, the error box, Add Page, Page Options, Printing
    // Options and Settings for This File.
    static void AddApplicationTemplates(std::vector<CWinDialogTemplate>* templates);
    // The analysis boxes' options dialogs and the font-and-colour dialog.
    static void AddAnalysisTemplates(std::vector<CWinDialogTemplate>* templates);
    // The Tarvik's interface window, its remote set-up dialog and the
    // firmware-update window; the power meter's remote set-up dialog.
    static void AddDeviceTemplates(std::vector<CWinDialogTemplate>* templates);
    // The spectrometer's calibration and wavelength selection.
    static void AddSpectrometerTemplates(std::vector<CWinDialogTemplate>* templates);
    // The interface windows of the mini GC, the balance, the spectrometer
    // and the power meter.
    static void AddInstrumentTemplates(std::vector<CWinDialogTemplate>* templates);
    // The Solvanta family's interface window, full and compact.
    static void AddSolvantaTemplates(std::vector<CWinDialogTemplate>* templates);
    // The wireless sensor's remote set-up, run list, lost-link dialog and
    // interface window; the wait for a device to be disconnected.
    static void AddWirelessTemplates(std::vector<CWinDialogTemplate>* templates);
    // The replay window, the movie-synchronisation window and the capture window.
    static void AddReplayTemplates(std::vector<CWinDialogTemplate>* templates);

    // The font of the template: the named face where it is installed,
    // otherwise the application's own sans face, at the template's size.
    QFont MakeFont() const;
    // Pixels of a dialog-unit rectangle's edges with that font: a horizontal
    // unit is a quarter of the font's average character width, a vertical
    // unit an eighth of its height (rounded as the platform does).
    static int HorizontalPixels(const QFont& font, int units);
    static int VerticalPixels(const QFont& font, int units);

    // Sizes the window to the template, gives it the template's font and
    // caption and places each control on it; every control with an id
    // enters the map. The program's own changes send no notification: the
    // controls' users connect only user signals (clicked, activated,
    // textEdited).
    void Build(QWidget* window, std::map<int, QPointer<QWidget>>* controls) const;

    // Control ids of any window's children: a built control carries its id,
    // and the program may give one to a control it makes itself.
    static void SetControlID(QWidget* control, int controlID);
    // The id a control was given, or 0.
    static int GetControlID(const QWidget* control);
    // The first child (at any depth) of the window with the id; null when
    // there is none.
    static QWidget* FindControl(const QWidget* window, int controlID);
};
