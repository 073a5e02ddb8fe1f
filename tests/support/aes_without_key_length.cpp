/*
 * Makes a test PDF encrypted with AES-128 whose encryption dictionary lacks its key length: qpdf
 * encrypts a copy, then the file is read back and the /Length 128 entry inside the object holding
 * /Filter /Standard is overwritten in place.
 */
#include "support/aes_without_key_length.h"

#include <QFile>

#include "support/pdf_render_check.h"

namespace vellora::test {

bool writeAesPdfWithoutKeyLength(const QString& source, const QString& target, bool objectStreams) {
    QStringList arguments;
    if (objectStreams) arguments << QStringLiteral("--object-streams=generate");
    // The empty QString is the user password.
    arguments << QStringLiteral("--encrypt") << QString() << QStringLiteral("owner")
              << QStringLiteral("128") << QStringLiteral("--use-aes=y") << QStringLiteral("--")
              << source << target;
    if (!runTool(QStringLiteral("qpdf"), arguments).ok()) return false;
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    // Blanked with spaces, so that every offset in the cross-reference stays right.
    const qsizetype handler = bytes.indexOf("/Filter /Standard");
    // The search is bounded to the encryption object, from its " obj" to its endobj, so a /Length
    // 128 elsewhere is never touched.
    const qsizetype start = bytes.lastIndexOf(" obj", handler);
    const qsizetype end = bytes.indexOf("endobj", handler);
    const QByteArray entry = "/Length 128";
    const qsizetype length = bytes.indexOf(entry, start);
    if (handler < 0 || start < 0 || length < 0 || length > end) return false;
    bytes.replace(length, entry.size(), QByteArray(entry.size(), ' '));
    return file.seek(0) && file.write(bytes) == bytes.size();
}

}  // namespace vellora::test
