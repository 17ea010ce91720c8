/*
 * Converts a test's Qt arguments and settings into a child process launch and its outcome back
 * into Qt types, with small file helpers beside it. ExpectRefused judges a finished run together
 * with what FilesIn finds on disk.
 */
#include "RenderRun.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

RenderRun Render(const QStringList &arguments, const RenderInput &input) {
    // The world's fonts (TestWorld) are the fonts it draws with.
    tw::test::Launch launch{{input.Program.toStdString()}, {}, {}};
    for (const QString &argument : arguments) launch.Command.push_back(argument.toStdString());
    launch.Input = input.Stdin.toStdString();
    launch.OutputFile = input.StdoutFile.toStdString();
    launch.WorkingDirectory = input.WorkingDirectory.toStdString();
    launch.InChild = input.Modify;
    for (const QString &setting : input.Environment) launch.Environment.push_back(setting.toStdString());
    const tw::test::Outcome outcome = tw::test::Run(launch, 120);
    RenderRun run;
    run.Status = outcome.Status;
    run.Out = QByteArray::fromStdString(outcome.Out);
    run.Err = QByteArray::fromStdString(outcome.Err);
    return run;
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QStringList FilesIn(const QString &folder) {
    // System adds pipes and dangling links, which Files alone leaves out; subfolders are not
    // listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

void ExpectRefused(const RenderRun &run, const char *says, const QString &folder) {
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.startsWith("tiltwriter-render: ")) << run.Err.toStdString();
    // One newline in total: a line break inside a quoted argument must arrive escaped, or the
    // count becomes 2.
    EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(says)) << run.Err.toStdString();
    EXPECT_TRUE(FilesIn(folder).isEmpty()) << FilesIn(folder).join(' ').toStdString();
}
