// The paper of a printout: without a printer the page goes to a PDF file on
// the locale's paper (Letter where that is the paper, A4 elsewhere), as
// File > Print writes it.
#include "BrainFixture.h"
#include "ModalDialogs.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include "CWinFileDialogs.h"
#include "CWinMainFrame.h"
#include "GDynamicMenus.h"
#include "PlatformPrinter.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QPageSize>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace
{
TEST(PrintPaper, TheLocalesCountryChoosesLetterOrA4)
{
    const struct
    {
        const char* all;
        const char* paper;
        const char* lang;
        QPageSize::PageSizeId expected;
    } cases[] = {
        {"", "en_US.UTF-8", "de_DE.UTF-8", QPageSize::Letter},
        {"", "", "en_US.UTF-8", QPageSize::Letter},
        {"", "fr_CA.UTF-8", "", QPageSize::Letter},
        {"", "es_MX", "", QPageSize::Letter},
        {"", "en_PH.UTF-8", "", QPageSize::Letter},
        {"", "en_GB.UTF-8", "en_US.UTF-8", QPageSize::A4},
        {"", "de_DE.UTF-8@euro", "", QPageSize::A4},
        {"de_DE.UTF-8", "en_US.UTF-8", "", QPageSize::A4},
        {"", "", "C.UTF-8", QPageSize::A4},
        {"", "", "POSIX", QPageSize::A4},
        {"", "", "", QPageSize::A4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.all) + " " + c.paper + " " + c.lang);
        ScopedEnvironment environment;
        environment.Set("LC_ALL", c.all);
        environment.Set("LC_PAPER", c.paper);
        environment.Set("LANG", c.lang);
        EXPECT_EQ(c.expected, PlatformPrinter::GetLocalePaperSize());
    }
}

class PrintToPDF : public BrainFixture
{
protected:
    ~PrintToPDF() override { CWinFileDialogs::SetAnswerer({}); }

    // File > Print with no printer installed: the PDF file the print
    // writes, named in its save dialog.
    std::string Print()
    {
        const std::wstring pdf = mFolder.Wide("page.pdf");
        CWinFileDialogs::SetAnswerer(
            [pdf](const CWinFileDialogs::Request&, std::wstring* chosen)
            {
                *chosen = pdf;
                return true;
            });
        Brain();
        EXPECT_EQ(0, mFrame->OnCreate());
        mFrame->OnCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"Prin"));
        return TestFolder::ReadBytes(mFolder.Path() / "page.pdf");
    }
    // The first page's size in points, from the file's MediaBox.
    static std::string MediaBox(const std::string& pdf)
    {
        std::smatch found;
        static const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
        if (!std::regex_search(pdf, found, box))
            return "none";
        const auto points = [](const std::string& text)
        { return std::to_string(std::lround(std::stod(text))); };
        return points(found[1].str()) + " x " + points(found[2].str());
    }

    TestFolder mFolder;
    ScopedEnvironment mEnvironment;
};

TEST_F(PrintToPDF, ThePDFSheetIsTheLocalesPaper)
{
    if (PlatformPrinter::HasSystemPrinter())
        GTEST_SKIP() << "a printer is installed: the printout goes to it, on its paper";
    // The program's printer takes the locale's paper when it is made: a
    // fresh process for each locale.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* locale;
        const char* mediaBox;
    } cases[] = {{"en_US.UTF-8", "612 x 792"}, {"de_DE.UTF-8", "595 x 842"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        // Set before the process that prints starts, as a user's locale is.
        mEnvironment.Set("LC_ALL", "");
        mEnvironment.Set("LC_PAPER", c.locale);
        EXPECT_EXIT(
            {
                const std::string box = MediaBox(Print());
                std::fprintf(stderr, "MediaBox %s\n", box.c_str());
                std::_Exit(box == c.mediaBox ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
} // namespace
