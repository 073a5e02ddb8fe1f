#pragma once

#include <QJsonObject>

namespace vellora::test {

// A tagged page: its text "Tagged text" is marked content 0 of a paragraph in a Document
// element, in the form writePdfFromObjects writes.
QJsonObject taggedDocumentObjects();

}  // namespace vellora::test
