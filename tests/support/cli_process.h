#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vellora::test {

struct CliResult {
    int exitCode = -1;  // -1 when it crashed or did not finish
    QString out;
    QString err;
};

// Runs vellora-cli as a script or a service would: without a controlling terminal, on the
// offscreen platform, with `input` on its standard input. A non-empty `home` becomes its HOME
// and XDG_CONFIG_HOME's parent, so that the settings it reads and writes are the test's own.
// `environment` entries "NAME=value" are set, a bare "NAME" is taken away.
CliResult runCli(const QStringList& args, const QString& home = {}, const QByteArray& input = {},
                 const QStringList& environment = {});

}  // namespace vellora::test
