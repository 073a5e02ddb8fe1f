/*
 * Writes an object as PDF syntax without resolving its indirect references. An indirect part is
 * passed to the visit callback and written as "N G R". Direct arrays and dictionaries are written
 * recursively. Strings at any depth go through stringSyntax when it is given, and other values
 * through unparse.
 */
#include "pdflib/object_syntax.h"

namespace vellora {

namespace {

void append(QPDFObjectHandle object, const StringSyntax& stringSyntax, const ReferenceVisit& visit,
            std::string& out);

void appendPart(QPDFObjectHandle part, const StringSyntax& stringSyntax,
                const ReferenceVisit& visit, std::string& out) {
    out += ' ';
    // The visit is called once per occurrence, so a reference that appears twice is visited twice.
    if (part.isIndirect()) {
        if (visit) visit(part);
        out += part.getObjGen().unparse(' ');
        out += " R";
    } else {
        append(part, stringSyntax, visit, out);
    }
}

void append(QPDFObjectHandle object, const StringSyntax& stringSyntax, const ReferenceVisit& visit,
            std::string& out) {
    if (object.isArray()) {
        out += '[';
        for (QPDFObjectHandle item : object.getArrayAsVector()) {
            appendPart(item, stringSyntax, visit, out);
        }
        out += " ]";
    } else if (object.isDictionary()) {
        out += "<<";
        // getDictAsMap, unlike ditems and getKeys, does not read the values it holds.
        for (auto& [key, value] : object.getDictAsMap()) {
            // A direct null value is left out, since it reads the same as a missing key; an
            // indirect one is kept, because testing it would read it.
            if (!value.isIndirect() && value.isNull()) continue;
            out += ' ';
            // Unparsing through a name object escapes any characters a name cannot hold literally.
            out += QPDFObjectHandle::newName(key).unparse();
            appendPart(value, stringSyntax, visit, out);
        }
        out += " >>";
    } else if (stringSyntax && object.isString()) {
        out += stringSyntax(object.getStringValue());
    } else {
        out += object.unparse();
    }
}

}  // namespace

std::string syntaxWithoutReading(QPDFObjectHandle object, const StringSyntax& stringSyntax,
                                 const ReferenceVisit& visit) {
    std::string out;
    append(object, stringSyntax, visit, out);
    return out;
}

}  // namespace vellora
