#pragma once

#include <qpdf/Types.h>

#include <optional>

namespace vellora {

class BufferedFileSource;

// The end of a file as its last "startxref" describes it: what an update appended to the file
// points back to (/Prev), and the kind of cross-reference section it continues with.
struct LastRevision {
    qpdf_offset_t fileSize = 0;
    qpdf_offset_t crossReference = 0;   // where the last cross-reference section starts
    bool crossReferenceStream = false;  // a stream object rather than an "xref" table
    bool endsWithLineBreak = false;
};

// Null when the file's tail has no usable "startxref" pointing at a cross-reference section, or
// when a cross-reference table of the file is malformed: qpdf reads such a table leniently, other
// readers rebuild the cross-reference from the whole file, and an update pointing back to it
// would be read differently by each.
std::optional<LastRevision> readLastRevision(BufferedFileSource& file);

}  // namespace vellora
