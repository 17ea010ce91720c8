#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// tiltwriter-render run as a process, with fonts of its own: the test font files and nothing
// else, so that what it draws does not depend on what else the machine has installed.
struct RenderRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

struct RenderInput {
    QByteArray Stdin;                   // what standard input holds; nothing: it is closed
    std::function<void()> Modify = {};  // runs in the child before the program starts
    QString StdoutFile = {};            // where standard output goes; empty: read back
    QString Program = RENDER_EXE;
    QString WorkingDirectory = {};      // empty: the test's own
    QStringList Environment = {};       // NAME=value settings on top of the test fonts' (which they may replace)
};

RenderRun Render(const QStringList &arguments, const RenderInput &input = {});

QByteArray ReadFile(const QString &path);
void WriteFile(const QString &path, const QByteArray &bytes);
// The files in a folder, hidden ones too.
QStringList FilesIn(const QString &folder);

// What a refused command line must show: status 2, nothing on standard output, one line on
// standard error that names the program and says `says`, and nothing written into `folder`.
void ExpectRefused(const RenderRun &run, const char *says, const QString &folder);
