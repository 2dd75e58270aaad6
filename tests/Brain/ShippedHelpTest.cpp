// The help pages the program ships: one page for every page name a help
// button or help command asks for (and pages about tasks, reached from the
// introduction), each readable as XML, with a title and a way back to the
// introduction, and no link that leads nowhere; every menu path a page
// names in bold is a path of the menu bar.
#include "GDynamicMenus.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "SMenuItem.h"

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// The page names of the help topics (each once; the topic that hides the
// help button names none).
const std::set<std::wstring> kTopicPages = {
    L"1ConnectInterface.html",
    L"AboutDunmarPro.html",
    L"AddPage.html",
    L"AnalogOut.html",
    L"AnimatedDisp.html",
    L"AnimatedDispOpts.html",
    L"BinAndCountsOptsTab.html",
    L"CalcSelectColumn.html",
    L"CalculatedColumn.html",
    L"CalculatorTransmits.html",
    L"Calibrate.html",
    L"CartGraphOptionsTab.html",
    L"ColumnDefinitionTab.html",
    L"ColumnOpts(XY).html",
    L"ColumnOptsFFTHist.html",
    L"CurveFit.html",
    L"CurveFitOptions.html",
    L"CurveFitting.html",
    L"CustomCurveFit.html",
    L"DataBrowser.html",
    L"DataCollection.html",
    L"DataSetOptions.html",
    L"DataSetsTab.html",
    L"DefTabColumnOpts.html",
    L"DefineFunction.html",
    L"DeleteDataSetOrColumn.html",
    L"DigitalEvents.html",
    L"Electro.html",
    L"EquationOptions.html",
    L"EventsWEntryMode.html",
    L"ExperimentMenu.html",
    L"FFTGraph.html",
    L"FullSpectrum.html",
    L"FunctionGenerator.html",
    L"GPS.html",
    L"GasChromatograph.html",
    L"GoogleMaps.html",
    L"GraphAxisLabelsHot.html",
    L"HelpIntro.html",
    L"HelperObjects.html",
    L"HideDataSet.html",
    L"HistoGraphOptsTab.html",
    L"ImportFromTarvik.html",
    L"ImportPalmTabwell.html",
    L"IntegralOptions.html",
    L"InterpolationCalculator.html",
    L"JotLink.html",
    L"JotMotion.html",
    L"JotTemp.html",
    L"LinearFitOptions.html",
    L"LoadDiffCalibFile.html",
    L"Meter.html",
    L"MeterOptions.html",
    L"MotionDetector.html",
    L"Movie.html",
    L"MovieOptions.html",
    L"NewCartesianGraph.html",
    L"NewFFTGraph.html",
    L"NewHistogram.html",
    L"NewOval.html",
    L"NewRectangle.html",
    L"OHausHowTo.html",
    L"OSUpdate.html",
    L"OceanOp.html",
    L"OptionsTab.html",
    L"OptsTab.html",
    L"OptsTabColumnOpts.html",
    L"OvalOptions.html",
    L"Page.html",
    L"PageOptions.html",
    L"PampSolvanta.html",
    L"ParameterControl.html",
    L"PeakIntegration.html",
    L"PhotoDistanceOptions.html",
    L"Picture.html",
    L"PictureOptions.html",
    L"Previous-NextPage.html",
    L"PrintPreview.html",
    L"PrintingOptions.html",
    L"Probetrix.html",
    L"RectangleOptions.html",
    L"RemoteSetup.html",
    L"Replay.html",
    L"RetrieveData.html",
    L"SelectCurveFitTrace.html",
    L"SelectedEventsMode.html",
    L"SensorConfirmation.html",
    L"SensorInfo.html",
    L"SettingsForFile.html",
    L"ShowDataSet.html",
    L"ShowSensors.html",
    L"Solvanta.html",
    L"SolvantaFileTransport.html",
    L"SolvantaMini.html",
    L"SortDataSet.html",
    L"SpecialSensors.html",
    L"SpectrometerDataCollection.html",
    L"SpectrometerSensorSetup.html",
    L"StatisticsOptions.html",
    L"SynchToGraphTime.html",
    L"TMRS.html",
    L"Table.html",
    L"TableOptions.html",
    L"TarvikInterface.html",
    L"Text.html",
    L"TextAnnotOptions.html",
    L"TextAnnotation.html",
    L"TextOptions.html",
    L"TimeBasedMode.html",
    L"TriggeringTab.html",
    L"TroubleNoInterface.html",
    L"UserParameters.html",
    L"UserPreferences.html",
    L"VAScale.html",
    L"VideoAnalysis.html",
    L"VideoCapture.html",
    L"VideoCaptureOptions.html",
    L"WattsUp.html",
    L"WattsUpRemote.html",
    L"WriteSensor.html",
    L"XY-OptionsTab.html",
    L"Zero.html",
};

// The help folder as the help command finds it: the language's folder beside
// the executable, then the folder name of the string tables.
std::filesystem::path HelpFolder()
{
    std::wstring text;
    EXPECT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_HELP_FOLDER_NAME", &text));
    // The support folder is <language folder>/Support/.
    const std::filesystem::path language =
        std::filesystem::path(GUtils::OSGetSupportFolder()).parent_path().parent_path();
    return language / text;
}

struct SPage
{
    std::string error;
    QString root;
    QString title;
    std::set<QString> links;
};

SPage ReadPage(const std::filesystem::path& path)
{
    SPage page;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
    {
        page.error = "cannot open";
        return page;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
    {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (page.root.isEmpty())
            page.root = reader.name().toString();
        if (reader.name() == QLatin1String("title"))
            page.title = reader.readElementText().trimmed();
        else if (reader.name() == QLatin1String("a"))
            page.links.insert(reader.attributes().value(QLatin1String("href")).toString());
    }
    if (reader.hasError())
        page.error = reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber());
    return page;
}

// A menu text as the menu shows it: "&" marks the mnemonic, "&&" is an "&".
QString Shown(const std::wstring& text)
{
    QString shown;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        shown += QChar(static_cast<char16_t>(text[i]));
    }
    return shown;
}

// The bold texts of a page that name a menu path: "Menu > Item", at any depth.
std::vector<QStringList> BoldMenuPaths(const std::filesystem::path& path)
{
    std::vector<QStringList> paths;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
    {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("b"))
            continue;
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        if (text.contains(QStringLiteral(" > ")))
            paths.push_back(text.split(QStringLiteral(" > ")));
    }
    return paths;
}
} // namespace

TEST(ShippedHelp, EveryTopicHasAWellFormedPageThatLeadsBackToTheIntroduction)
{
    const std::filesystem::path folder = HelpFolder();
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;

    std::set<std::wstring> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        shipped.insert(entry.path().filename().wstring());
    // Every topic's page ships; the pages about tasks that no single dialog
    // opens ship beside them, reached from the introduction.
    for (const std::wstring& name : kTopicPages)
    {
        EXPECT_EQ(1u, shipped.count(name)) << GTextUtils::ConvertWideToNarrow(name);
    }

    for (const std::wstring& name : shipped)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(name));
        const SPage page = ReadPage(folder / name);
        EXPECT_EQ("", page.error);
        EXPECT_EQ(QStringLiteral("html"), page.root);
        EXPECT_FALSE(page.title.isEmpty());
        if (name != L"HelpIntro.html")
        {
            EXPECT_EQ(1u, page.links.count(QStringLiteral("HelpIntro.html")));
        }
        for (const QString& link : page.links)
        {
            EXPECT_TRUE(std::filesystem::exists(folder / link.toStdWString())) << link.toStdString();
        }
    }

    // The introduction leads to every other page.
    const SPage intro = ReadPage(folder / L"HelpIntro.html");
    for (const std::wstring& name : shipped)
    {
        if (name != L"HelpIntro.html")
        {
            EXPECT_EQ(1u, intro.links.count(QString::fromStdWString(name)))
                << GTextUtils::ConvertWideToNarrow(name);
        }
    }
}

TEST(ShippedHelp, TheHelpFileNameHasAText)
{
    std::wstring text;
    EXPECT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_HELP_FILE_NAME_JQ", &text));
    EXPECT_FALSE(text.empty());
}

TEST(ShippedHelp, EveryMenuPathThePagesNameIsOnTheMenuBar)
{
    GDynamicMenus menus;
    {
        ScopedMessageBoxLog boxes;
        menus.ReadMenuXMLFile();
        ASSERT_EQ(std::vector<std::wstring>{}, boxes.Texts());
    }
    const std::filesystem::path folder = HelpFolder();
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        for (const QStringList& path : BoldMenuPaths(entry.path()))
        {
            // Each step a shown item of the menu the step before opened.
            const GDynamicMenus::MenuItemList* level = &menus.GetMenuBar();
            bool found = true;
            for (const QString& step : path)
            {
                const SMenuItem* match = nullptr;
                for (const auto& item : *level)
                    if (!item->hidden && !item->separator && Shown(item->text) == step)
                    {
                        match = item.get();
                        break;
                    }
                if (match == nullptr)
                {
                    found = false;
                    break;
                }
                level = &match->children;
            }
            EXPECT_TRUE(found) << entry.path().filename().string() << ": "
                               << path.join(QStringLiteral(" > ")).toStdString();
            ++checked;
        }
    }
    // The pages do name menu paths: an empty scan would prove nothing.
    EXPECT_GT(checked, 0u);
}
