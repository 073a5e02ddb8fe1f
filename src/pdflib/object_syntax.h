#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <string>

namespace vellora {

// Writes a string object as PDF syntax (an update of a protected document encrypts it first).
using StringSyntax = std::function<std::string(const std::string& value)>;
// Told of every reference the syntax holds.
using ReferenceVisit = std::function<void(QPDFObjectHandle reference)>;

// The object's own contents as PDF syntax, the objects it refers to written as references.
// Unlike qpdf's unparse, none of those is read: qpdf reads every object a dictionary names to
// leave out entries that are null, and on a book whose pages name fonts and links kept in object
// streams that reading is most of the memory a stamp takes. A reference to an object the file
// lacks stays a reference, which readers take as null.
std::string syntaxWithoutReading(QPDFObjectHandle object, const StringSyntax& stringSyntax = {},
                                 const ReferenceVisit& visit = {});

}  // namespace vellora
