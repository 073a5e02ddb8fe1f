#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Fixture documents written by qpdf from its JSON form ("obj:N 0 R" -> {"value": ...}, strings
// as "u:text", names as "/Name", references as "N 0 R"), so that a test can state in a few lines
// exactly the objects it needs, and the file is still written by an independent writer.
namespace vellora::test {

// A stream object in that form, with `data` as its (unfiltered) content.
QJsonObject jsonStream(const QByteArray& data, const QJsonObject& dictionary = {});

// Writes a PDF of exactly these objects; `objects` also holds "trailer" -> {"value": {...}}.
bool writePdfFromObjects(const QString& target, const QJsonObject& objects);

// Copies `source` to `target` with the given objects replaced, the rest as it was.
bool writeWithObjectsReplaced(const QString& source, const QString& target,
                              const QJsonObject& objects);

}  // namespace vellora::test
