// The printer as the page's print job uses it: the print dialog, the chosen
// printer's resolution and printable area, and the document and its sheets.
// Tests install a printer of their own, so that none of them reaches a real
// print queue.
#pragma once

#include "GIntRect.h"
#include "GRealRect.h"

#include <QPageSize>

#include <memory>
#include <string>
#include <utility>

class CDC;
class QPainter;
class QPrinter;

class PlatformPrinter
{
public:
    PlatformPrinter();
    virtual ~PlatformPrinter();
    PlatformPrinter(const PlatformPrinter&) = delete;
    PlatformPrinter& operator=(const PlatformPrinter&) = delete;

    // The standard print dialog; without user interface the default printer
    // is taken as if OK was pressed. Without any printer installed the
    // printout goes to a PDF file: the user names it in a save dialog (no
    // file without user interface). False on Cancel or when there is
    // nothing to print on.
    virtual bool ChoosePrinter();
    // The printer and the pages to print, of minPage to maxPage: the print
    // dialog when showDialog is set (and the user interface is on),
    // otherwise the default printer and every page; the pages are read as
    // GetChosenPageRange reads them. False as ChoosePrinter.
    virtual bool ChoosePages(bool showDialog, int minPage, int maxPage, int* fromPage, int* toPage);
    // The pages the next print dialog offers and proposes, 1 to lastPage;
    // 0 offers no choice of pages.
    virtual void SetPageRange(int lastPage);
    // After the dialog: true, with the pages (within those offered), when
    // the user chose some of the pages rather than all.
    virtual bool GetChosenPageRange(int& fromPage, int& toPage);
    // The orientation the next dialog starts from, and the one chosen in it.
    virtual void SetLandscape(bool landscape);
    virtual bool IsLandscape();
    // What to draw the present sheet with: null outside a print job.
    virtual QPainter* GetPainter();
    // True when no printer is installed and the printout goes to a PDF file.
    bool IsPrintingToFile();
    // Dots per inch of the printer; 300 while none is known.
    virtual int GetResolution();
    // The whole sheet and its printable part, inches from the sheet's
    // top-left corner.
    virtual GRealRect GetPaperRect();
    virtual GRealRect GetPrintableRect();
    // A device context that measures the printer (its resolution and
    // printable size), or the PDF sheet without a printer.
    virtual std::unique_ptr<CDC> CreateMeasuringDC();
    // The print job: a document of sheets. StartDoc, then per sheet
    // StartPage and EndPage (false: the job cannot go on), then EndDoc.
    virtual bool StartDoc(const std::wstring& name);
    virtual bool StartPage();
    virtual bool EndPage();
    virtual void EndDoc();

    // True when the system has a printer installed.
    static bool HasSystemPrinter();
    // The paper of a printout to a PDF file: the locale's (LC_ALL, else
    // LC_PAPER, else LANG): Letter where that is the paper, else A4.
    static QPageSize::PageSizeId GetLocalePaperSize();

    // The printer layer in use; Install(nullptr) brings the real one back.
    // The installed layer stays the caller's; the one it replaces is returned.
    static PlatformPrinter& Get();
    static PlatformPrinter* Install(PlatformPrinter* printer);

protected:
    // Whether a printer is there to choose in the print dialog; without one
    // the printout goes to a PDF file the user names.
    virtual bool HasPrinterToChoose();
    // The print dialog on the printer, offering firstPage to lastPage (no
    // choice of pages when firstPage is 0); false on Cancel.
    virtual bool RunPrintDialog(QPrinter* printer, int firstPage, int lastPage);

private:
    QPrinter* Printer();
    bool Choose(bool showDialog, int firstPage, int lastPage);
    bool ChoosePdfFile(QPrinter* printer);

    std::unique_ptr<QPrinter> mPrinter;
    std::unique_ptr<QPainter> mPainter;
    bool mFirstPage = true;
    int mLastPage = 0;
    // The pages the last dialog offered; 0 to 0 when it offered no choice.
    std::pair<int, int> mOffered{0, 0};
};
