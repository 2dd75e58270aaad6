// Dunmar Rozo: start-up. The application shell is not built yet: the program
// finds its support folder and ends.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString language = QStringLiteral("en-US");
    const QString support =
        QDir(QCoreApplication::applicationDirPath()).filePath(language + QStringLiteral("/Support/"));
    if (!QFileInfo(support).isDir())
    {
        std::fprintf(stderr, "dunmar-rozo: the support folder %s is missing\n", qPrintable(support));
        return 1;
    }
    std::printf("dunmar-rozo: support folder %s\n", qPrintable(support));
    return 0;
}
