// What the desktop needs of the program: the windows show its icon, and the
// build installs a desktop entry that starts it, its icon at the icon
// theme's sizes and the file type of its documents, which the desktop then
// knows by name and by content, plain or compressed (cmake --install
// <build> --component desktop, as scripts/run does for the user).
#include "BrainFixture.h"
#include "GzipBytes.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include "CWinTarn.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const std::vector<int> kIconSides = {16, 22, 24, 32, 48, 64, 128, 256};

QString SupportIcon(int side)
{
    return QString::fromStdWString(GUtils::OSGetSupportFolder()) +
           QStringLiteral("Icons/dunmar-rozo-%1.png").arg(side);
}

using DesktopIntegration = BrainFixture;

TEST_F(DesktopIntegration, EveryWindowShowsTheProgramsIconAtEverySize)
{
    CWinTarn& app = *CWinTarn::GetApp();
    app.ApplyApplicationIcon();
    EXPECT_EQ(QStringLiteral("dunmar-rozo"), QGuiApplication::desktopFileName());
    const QIcon icon = mFrame->windowIcon();
    ASSERT_FALSE(icon.isNull()) << "the main window has the program's icon";
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : kIconSides)
    {
        SCOPED_TRACE(side);
        EXPECT_TRUE(sizes.contains(QSize(side, side)));
        const QImage drawn = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(QImage(SupportIcon(side)).convertToFormat(QImage::Format_ARGB32), drawn)
            << "the picture as painted";
    }
    app.setWindowIcon(QIcon());
}

class DesktopInstall : public BrainFixture
{
protected:
    fs::path Prefix() const { return mFolder.Path() / "local"; }
    fs::path Share() const { return Prefix() / "share"; }

    // The desktop component installed under the test's prefix, starting the
    // build's program; false, with the output, when the install fails.
    bool Install(std::string* output)
    {
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        if (bin.isEmpty() || cmake.isEmpty())
        {
            *output = "no build folder or no cmake";
            return false;
        }
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DUNMAR_DESKTOP_EXEC"),
                           QDir(bin).filePath(QStringLiteral("dunmar-rozo")));
        install.setProcessEnvironment(environment);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(cmake, {QStringLiteral("--install"), QDir(bin).filePath(QStringLiteral("..")),
                              QStringLiteral("--component"), QStringLiteral("desktop"),
                              QStringLiteral("--prefix"), QString::fromStdString(Prefix().string())});
        const bool finished = install.waitForFinished(120000);
        *output = install.readAll().toStdString();
        return finished && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    // The current document saved as the program saves it, compressed or not.
    void Save(const fs::path& path, bool compressed)
    {
        SetSetting("ZUZI_FILE_USE_COMPRESSION", compressed ? "1" : "0");
        const GFileRef target(path.wstring(), 0);
        ASSERT_TRUE(
            Brain().GetDocument()->SaveAs(0, GFileRef::kNativeFileKind, &target, std::wstring(), false));
    }

    TestFolder mFolder;
    ScopedEnvironment mEnvironment;
};

TEST_F(DesktopInstall, TheEntryStartsTheProgramAndItsDocumentsAreKnownByNameAndContent)
{
    std::string output;
    ASSERT_TRUE(Install(&output)) << output;

    // The entry, valid, starts the build's program with the file.
    const fs::path entry = Share() / "applications" / "dunmar-rozo.desktop";
    const std::string text = TestFolder::ReadBytes(entry);
    const std::string program = QDir(QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR")))
                                    .filePath(QStringLiteral("dunmar-rozo"))
                                    .toStdString();
    EXPECT_NE(std::string::npos, text.find("\nExec=\"" + program + "\" %f\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nIcon=dunmar-rozo\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nMimeType=application/x-dunmar-rozo;\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nName=Dunmar Rozo\n")) << text;
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty())
    {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {QString::fromStdString(entry.string())});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(0, check.exitCode()) << check.readAll().toStdString();
    }
    // The icon at the theme's sizes, as the window shows it.
    for (int side : kIconSides)
    {
        SCOPED_TRACE(side);
        const fs::path icon = Share() / "icons" / "hicolor" /
                              (std::to_string(side) + "x" + std::to_string(side)) / "apps" /
                              "dunmar-rozo.png";
        const QImage installed(QString::fromStdString(icon.string()));
        EXPECT_EQ(QSize(side, side), installed.size());
        EXPECT_EQ(QImage(SupportIcon(side)), installed);
    }
    ASSERT_TRUE(fs::exists(Share() / "mime" / "packages" / "dunmar-rozo.xml"));

    // Documents as the program writes them, with and without the name's
    // extension, and a gzip file of another program.
    const fs::path documents = mFolder.Path() / "documents";
    fs::create_directories(documents);
    Save(documents / "compressed.tvrk", true);
    Save(documents / "plain.tvrk", false);
    ASSERT_EQ("\x1f\x8b", TestFolder::ReadBytes(documents / "compressed.tvrk").substr(0, 2));
    ASSERT_EQ("<Document>", TestFolder::ReadBytes(documents / "plain.tvrk").substr(0, 10));
    fs::copy_file(documents / "compressed.tvrk", documents / "compressed");
    fs::copy_file(documents / "plain.tvrk", documents / "plain");
    TestFolder::WriteBytes(documents / "other", GzipBytes("not a document\n"));

    // The file type as the desktop's database has it.
    mEnvironment.Set("XDG_DATA_HOME", Share().string());
    mEnvironment.Set("XDG_DATA_DIRS", "/usr/share");
    const struct
    {
        const char* name;
        const char* type;
    } files[] = {
        {"compressed.tvrk", "application/x-dunmar-rozo"},
        {"plain.tvrk", "application/x-dunmar-rozo"},
        {"compressed", "application/x-dunmar-rozo"},
        {"plain", "application/x-dunmar-rozo"},
        {"other", "application/gzip"},
    };
    // As GLib's file information reads it, for the file managers and file
    // choosers built on it.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    ASSERT_FALSE(gio.isEmpty()) << "gio (libglib2.0-bin, installed by scripts/setup)";
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        QProcess info;
        info.start(gio,
                   {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"),
                    QString::fromStdString((documents / file.name).string())});
        ASSERT_TRUE(info.waitForFinished(30000));
        EXPECT_NE(std::string::npos, info.readAllStandardOutput().toStdString().find(
                                         std::string("content-type: ") + file.type + "\n"));
    }
    // And as Qt's reads it, in a process of its own (it reads the database
    // once a process). Qt lets the system's gzip type win over a user's type
    // of gzip content: the compressed document without its extension is
    // "gzip" to Qt alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QMimeDatabase types;
            bool right = types.mimeTypeForName(QStringLiteral("application/x-dunmar-rozo")).comment() ==
                         QLatin1String("Dunmar Rozo experiment");
            for (const auto& file : files)
            {
                const QString found =
                    types.mimeTypeForFile(QString::fromStdString((documents / file.name).string())).name();
                std::fprintf(stderr, "%s: %s\n", file.name, found.toUtf8().constData());
                right =
                    right && (found == QLatin1String(file.type) || std::string(file.name) == "compressed");
            }
            std::_Exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
