#include "RenderRun.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// The font files of the tests' own world, as a fontconfig file of their own with its own cache.
const char *const FontFiles[] = {
    "/usr/share/fonts/truetype/arphic/ukai.ttc",
    "/usr/share/fonts/truetype/arphic-bkai00mp/bkai00mp.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
};

QString FontConfigFile() {
    static QTemporaryDir world;
    static const QString file = [] {
        // Readable by the unprivileged user some tests run the program as.
        QFile::setPermissions(world.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QDir(world.path()).mkdir("fonts");
        QDir(world.path()).mkdir("cache");
        QFile::setPermissions(world.filePath("cache"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        for (const char *font : FontFiles)
            QFile::link(font, world.filePath("fonts/" + QFileInfo(font).fileName()));
        WriteFile(world.filePath("fonts.conf"),
                  QString("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                          "  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n</fontconfig>\n")
                      .arg(world.filePath("fonts"), world.filePath("cache"))
                      .toUtf8());
        return world.filePath("fonts.conf");
    }();
    return file;
}

} // namespace

RenderRun Render(const QStringList &arguments, const RenderInput &input) {
    QProcess process;
    process.setProgram(input.Program);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", FontConfigFile());
    process.setProcessEnvironment(environment);
    if (input.Modify) process.setChildProcessModifier(input.Modify);
    if (!input.WorkingDirectory.isEmpty()) process.setWorkingDirectory(input.WorkingDirectory);
    if (!input.StdoutFile.isEmpty()) process.setStandardOutputFile(input.StdoutFile);
    process.start();
    RenderRun run;
    if (!process.waitForStarted(30000)) return run;
    process.write(input.Stdin);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QStringList FilesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
