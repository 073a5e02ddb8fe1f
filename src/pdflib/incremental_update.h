#pragma once

#include "pdflib/last_revision.h"
#include "pdflib/object_encryption.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

namespace vellora {

// An update to a file: objects it replaces or adds, written after the file's own bytes, which
// stay as they are (so that signatures over them stay valid).
struct IncrementalUpdate {
    LastRevision base;
    // Indirect objects, each written once with its number and generation.
    std::vector<QPDFObjectHandle> objects;
    // The highest number of the base file's objects: every object numbered above it that the
    // update refers to, through the objects or the trailer, is new and written too.
    int lastOriginal = 0;
    // The document's trailer: its /Root, /Info, /ID and /Encrypt go into the update's trailer.
    QPDFObjectHandle trailer;
    // For a protected document: how its objects are encrypted (null: they are not).
    const ObjectEncryption* encryption = nullptr;
};

// The bytes to append to the base file: the objects, a cross-reference section of the base's
// kind (a table after a table, a stream after a stream) with /Prev pointing at the base's, and
// the end of file. Offsets count from the start of the base file.
std::string incrementalUpdateBytes(const IncrementalUpdate& update);

}  // namespace vellora
