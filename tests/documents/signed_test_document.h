/*
 * Signs a PDF for tests with a throwaway certificate by running external tools in order: NSS
 * certutil creates an NSS database with an empty password, then makes a self-signed RSA
 * certificate under the nickname "me" that pdfsig later signs with. A file of random bytes is
 * written first, to seed key generation. The first step that fails ends the helper, with its
 * output in *error. All files go under the given work folder, so separate calls can use separate
 * folders.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace vellora::test {

// Signs `source` into `target` with a self-signed certificate made on the fly in an NSS database
// under `workFolder`, as a signing tool would. False with *error set when a tool fails.
inline bool signPdfForTest(const QString& source, const QString& target, const QString& workFolder,
                           QString* error) {
    // The "sql:" prefix selects NSS's SQLite database format.
    const QString database = QStringLiteral("sql:") + workFolder + QStringLiteral("/nss");
    const QString noise = workFolder + QStringLiteral("/noise");
    QDir().mkpath(workFolder + QStringLiteral("/nss"));
    QFile noiseFile(noise);
    if (!noiseFile.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ") + noise;
        return false;
    }
    // 512 words of 4 bytes give 2048 random bytes for certutil's -z seed file.
    for (int i = 0; i < 512; ++i) {
        const quint32 word = QRandomGenerator::global()->generate();
        noiseFile.write(reinterpret_cast<const char*>(&word), sizeof word);
    }
    noiseFile.close();
    const QList<QStringList> steps = {
        {"certutil", "-N", "-d", database, "--empty-password"},
        {"certutil", "-S", "-x", "-n", "me", "-s", "CN=Test", "-t", "CT,C,C", "-k", "rsa", "-g",
         "2048", "-d", database, "-z", noise},
        {"pdfsig", "-add-signature", "-nssdir", database, "-nick", "me", source, target},
    };
    // Each step is taken by value, so takeFirst can split the program from its arguments without
    // changing the list.
    for (QStringList step : steps) {
        QProcess process;
        // With both output channels merged, readAll also captures error messages for *error.
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = step.takeFirst();
        process.start(program, step);
        // A timeout after 60 s, a crash, or a non-zero exit code each count as failure.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            *error = program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAll()) +
                     process.errorString();
            return false;
        }
    }
    return true;
}

}  // namespace vellora::test
