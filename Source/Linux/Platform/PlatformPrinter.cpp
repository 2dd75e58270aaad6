#include "PlatformPrinter.h"

#include "CPainterDC.h"
#include "CWinTarn.h"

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

PlatformPrinter::PlatformPrinter() = default;

PlatformPrinter::~PlatformPrinter()
{
    EndDoc();
}

QPrinter* PlatformPrinter::Printer()
{
    if (!mPrinter)
    {
        if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinterNames().isEmpty())
            return nullptr;
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return mPrinter.get();
}

bool PlatformPrinter::ChoosePrinter()
{
    QPrinter* printer = Printer();
    if (!printer)
        return false;
    printer->setPrintRange(QPrinter::AllPages);
    if (HasUserInterface())
    {
        QPrintDialog dialog(printer);
        if (mLastPage > 0)
        {
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
            dialog.setMinMax(1, mLastPage);
            printer->setFromTo(1, mLastPage);
        }
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return printer->isValid();
}

bool PlatformPrinter::ChoosePages(bool showDialog, int minPage, int maxPage, int* fromPage, int* toPage)
{
    QPrinter* printer = Printer();
    if (!printer)
        return false;
    *fromPage = minPage;
    *toPage = maxPage;
    if (showDialog && HasUserInterface())
    {
        QPrintDialog dialog(printer);
        dialog.setMinMax(minPage, maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer->printRange() == QPrinter::PageRange)
        {
            *fromPage = std::clamp(printer->fromPage(), minPage, maxPage);
            *toPage = std::clamp(printer->toPage(), *fromPage, maxPage);
        }
    }
    return printer->isValid();
}

void PlatformPrinter::SetPageRange(int lastPage)
{
    mLastPage = lastPage;
}

bool PlatformPrinter::GetChosenPageRange(int& fromPage, int& toPage)
{
    QPrinter* printer = Printer();
    if (!printer || printer->printRange() != QPrinter::PageRange || printer->fromPage() <= 0)
        return false;
    fromPage = printer->fromPage();
    toPage = printer->toPage();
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
        return false;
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
