#include "PlatformPrinter.h"

#include "CPainterDC.h"
#include "CWinFileDialogs.h"
#include "CWinTarn.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace
{
PlatformPrinter* sInstalled = nullptr;

bool HasUserInterface()
{
    CWinTarn* app = CWinTarn::GetApp();
    return app && app->IsUIEnabled();
}
} // namespace

bool PlatformPrinter::HasSystemPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

PlatformPrinter::PlatformPrinter() = default;

PlatformPrinter::~PlatformPrinter()
{
    EndDoc();
}

QPrinter* PlatformPrinter::Printer()
{
    const bool made = !mPrinter;
    if (made)
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Without a printer the job goes to a PDF file, which still measures as
    // a sheet of the locale's paper (Qt's PDF sheet is always A4). A printer
    // installed meanwhile is taken, with its own paper.
    const bool toFile = !HasSystemPrinter();
    if (made || toFile != (mPrinter->outputFormat() == QPrinter::PdfFormat))
    {
        mPrinter->setOutputFormat(toFile ? QPrinter::PdfFormat : QPrinter::NativeFormat);
        if (toFile)
            mPrinter->setPageSize(QPageSize(GetLocalePaperSize()));
    }
    return mPrinter.get();
}

QPageSize::PageSizeId PlatformPrinter::GetLocalePaperSize()
{
    // The locale of paper sizes as the C library takes it from the
    // environment; its country decides, as it does in the common locale
    // data (Letter in the Americas' Letter countries and the Philippines,
    // A4 elsewhere and without a country).
    QString name;
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"})
        if (name = QString::fromLocal8Bit(qgetenv(variable)); !name.isEmpty())
            break;
    // "en_US.UTF-8@euro": the language and country only.
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QPageSize::A4;
    static const QLocale::Territory letter[] = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,    QLocale::Chile,  QLocale::Colombia,
        QLocale::CostaRica,    QLocale::Guatemala,  QLocale::Nicaragua, QLocale::Panama, QLocale::Philippines,
        QLocale::PuertoRico,   QLocale::ElSalvador, QLocale::Venezuela, QLocale::Belize,
    };
    const QLocale::Territory territory = QLocale(name).territory();
    return std::find(std::begin(letter), std::end(letter), territory) != std::end(letter) ? QPageSize::Letter
                                                                                          : QPageSize::A4;
}

bool PlatformPrinter::IsPrintingToFile()
{
    return Printer()->outputFormat() == QPrinter::PdfFormat;
}

bool PlatformPrinter::ChoosePdfFile(QPrinter* printer)
{
    CWinFileDialogs::Request request;
    request.kind = CWinFileDialogs::Kind::Save;
    request.title = GTextUtils::GetStringByKey(L"ZUZI_PRINT_TO_PDF_TITLE");
    // Without a user interface no one chooses a file: nothing is written
    // then (a proposed name would be taken at once).
    if (HasUserInterface())
        request.proposedName = GTextUtils::GetStringByKey(L"ZUZI_PRINT_TO_PDF_NAME");
    request.defaultExtension = L"pdf";
    request.filter = GTextUtils::GetStringByKey(L"ZUZI_PRINT_TO_PDF_FILTER");
    std::wstring path;
    if (!CWinFileDialogs::Run(request, &path) || path.empty())
    {
        if (!HasUserInterface())
            GUtils::Trace(L"No printer is installed and no PDF file was chosen", __FILE__,
                          "PlatformPrinter::ChoosePdfFile", __LINE__);
        return false;
    }
    printer->setOutputFileName(QString::fromStdWString(path));
    return true;
}

bool PlatformPrinter::Choose(bool showDialog, int firstPage, int lastPage)
{
    QPrinter* printer = Printer();
    printer->setPrintRange(QPrinter::AllPages);
    mOffered = lastPage >= firstPage && firstPage > 0 ? std::make_pair(firstPage, lastPage) : std::make_pair(0, 0);
    // No printer: every page goes to the PDF file the user names.
    if (!HasPrinterToChoose())
        return ChoosePdfFile(printer);
    if (showDialog && HasUserInterface())
    {
        if (mOffered.first > 0)
            printer->setFromTo(mOffered.first, mOffered.second);
        if (!RunPrintDialog(printer, mOffered.first, mOffered.second))
            return false;
    }
    return printer->isValid();
}

bool PlatformPrinter::HasPrinterToChoose()
{
    return Printer()->outputFormat() != QPrinter::PdfFormat;
}

bool PlatformPrinter::RunPrintDialog(QPrinter* printer, int firstPage, int lastPage)
{
    QPrintDialog dialog(printer);
    if (firstPage > 0)
    {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(firstPage, lastPage);
    }
    return dialog.exec() == QDialog::Accepted;
}

bool PlatformPrinter::ChoosePrinter()
{
    return Choose(true, mLastPage > 0 ? 1 : 0, mLastPage);
}

bool PlatformPrinter::ChoosePages(bool showDialog, int minPage, int maxPage, int* fromPage, int* toPage)
{
    *fromPage = minPage;
    *toPage = maxPage;
    if (!Choose(showDialog, minPage, maxPage))
        return false;
    // The pages are read as the table's printing reads them.
    if (int from = 0, to = 0; GetChosenPageRange(from, to))
    {
        *fromPage = from;
        *toPage = to;
    }
    return true;
}

void PlatformPrinter::SetPageRange(int lastPage)
{
    mLastPage = lastPage;
}

bool PlatformPrinter::GetChosenPageRange(int& fromPage, int& toPage)
{
    QPrinter* printer = Printer();
    if (printer->printRange() != QPrinter::PageRange || printer->fromPage() <= 0 || mOffered.first <= 0)
        return false;
    // Kept within the pages the dialog offered.
    fromPage = std::clamp(printer->fromPage(), mOffered.first, mOffered.second);
    toPage = std::clamp(printer->toPage(), fromPage, mOffered.second);
    return true;
}

void PlatformPrinter::SetLandscape(bool landscape)
{
    if (QPrinter* printer = Printer())
        printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PlatformPrinter::IsLandscape()
{
    QPrinter* printer = Printer();
    return printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
}

QPainter* PlatformPrinter::GetPainter()
{
    return mPainter.get();
}

int PlatformPrinter::GetResolution()
{
    QPrinter* printer = Printer();
    return printer ? printer->resolution() : 300;
}

GRealRect PlatformPrinter::GetPaperRect()
{
    QPrinter* printer = Printer();
    if (!printer)
        return GRealRect();
    const QRectF paper = printer->paperRect(QPrinter::Inch);
    return GRealRect(0.0, 0.0, paper.width(), paper.height());
}

GRealRect PlatformPrinter::GetPrintableRect()
{
    QPrinter* printer = Printer();
    if (!printer)
        return GRealRect();
    const QRectF page = printer->pageRect(QPrinter::Inch);
    return GRealRect(page.left(), page.top(), page.right(), page.bottom());
}

std::unique_ptr<CDC> PlatformPrinter::CreateMeasuringDC()
{
    QPrinter* printer = Printer();
    if (!printer)
        return nullptr;
    return std::make_unique<CPainterDC>(static_cast<QPaintDevice*>(printer));
}

bool PlatformPrinter::StartDoc(const std::wstring& name)
{
    QPrinter* printer = Printer();
    if (!printer || mPainter)
        return false;
    printer->setDocName(QString::fromStdWString(name));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer))
    {
        // The user is told why nothing comes out.
        if (printer->outputFormat() == QPrinter::PdfFormat)
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PRINT_TO_PDF_FAILED"), L"%s",
                                                       printer->outputFileName().toStdWString()));
        else
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_PRINT_FAILED"));
        return false;
    }
    mPainter = std::move(painter);
    mFirstPage = true;
    return true;
}

bool PlatformPrinter::StartPage()
{
    if (!mPainter || !mPrinter)
        return false;
    // The job opens on its first sheet; each further sheet is a new page.
    if (!mFirstPage && !mPrinter->newPage())
        return false;
    mFirstPage = false;
    return true;
}

bool PlatformPrinter::EndPage()
{
    return mPainter && mPrinter && mPrinter->printerState() != QPrinter::Error &&
           mPrinter->printerState() != QPrinter::Aborted;
}

void PlatformPrinter::EndDoc()
{
    if (mPainter)
        mPainter->end();
    mPainter.reset();
    mFirstPage = true;
}

PlatformPrinter& PlatformPrinter::Get()
{
    // Kept for the program's life: a printer must not outlive the
    // application object at exit.
    static PlatformPrinter* real = new PlatformPrinter;
    return sInstalled ? *sInstalled : *real;
}

PlatformPrinter* PlatformPrinter::Install(PlatformPrinter* printer)
{
    PlatformPrinter* previous = sInstalled;
    sInstalled = printer;
    return previous;
}
