/*
 * Writes test PDFs by giving qpdf a JSON file in its version-2 form. writeQpdfJson wraps the
 * caller's object map in the "qpdf" array after a header whose maxobjectid it derives.
 * writePdfFromObjects builds a new file from that JSON. writeWithObjectsReplaced overlays it on an
 * existing file. Both work inside a temporary folder that is removed on return, and both report
 * success only if qpdf exits 0.
 */
#include "support/qpdf_json_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

#include "support/pdf_render_check.h"

namespace vellora::test {

namespace {

// The file qpdf reads: its header, then the objects.
bool writeQpdfJson(const QString& path, const QJsonObject& objects) {
    // maxobjectid is the highest N among "obj:N G R" keys: "obj:3 0 R" and "obj:12 0 R" give 12.
    // The "trailer" key is skipped.
    int highest = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it.key().startsWith(QLatin1String("obj:"))) {
            highest = std::max(highest, it.key().mid(4).section(QLatin1Char(' '), 0, 0).toInt());
        }
    }
    const QJsonObject header{{QStringLiteral("jsonversion"), 2},
                             {QStringLiteral("pdfversion"), QStringLiteral("1.7")},
                             {QStringLiteral("pushedinheritedpageresources"), false},
                             {QStringLiteral("calledgetallpages"), false},
                             {QStringLiteral("maxobjectid"), highest}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QJsonObject root{{QStringLiteral("qpdf"), QJsonArray{header, objects}}};
    // Any non-empty write counts as success.
    return file.write(QJsonDocument(root).toJson()) > 0;
}

}  // namespace

// The data is base64-encoded, which is plain ASCII, so the Latin-1 conversion keeps every
// character.
QJsonObject jsonStream(const QByteArray& data, const QJsonObject& dictionary) {
    return {{QStringLiteral("stream"),
             QJsonObject{{QStringLiteral("dict"), dictionary},
                         {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}}}};
}

// The && chain writes the JSON only when the folder exists and runs qpdf only when the JSON was
// written.
bool writePdfFromObjects(const QString& target, const QJsonObject& objects) {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("objects.json"));
    return dir.isValid() && writeQpdfJson(json, objects) &&
           runTool(QStringLiteral("qpdf"), {QStringLiteral("--json-input"), json, target}).ok();
}

// --update-from-json changes only the objects named in the JSON. Everything else in source is
// copied to target as it was.
bool writeWithObjectsReplaced(const QString& source, const QString& target,
                              const QJsonObject& objects) {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("update.json"));
    return dir.isValid() && writeQpdfJson(json, objects) &&
           runTool(QStringLiteral("qpdf"),
                   {source, target, QStringLiteral("--update-from-json=") + json})
               .ok();
}

}  // namespace vellora::test
