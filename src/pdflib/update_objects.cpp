/*
 * Decides which existing objects an appended update must write again. OpenedObjects::of hashes the
 * catalog, the document information, the page tree's root, the pages and their ancestor nodes, and
 * must run before any edit. changedObjects later collects the same set again and keeps those whose
 * hash differs, adds every touched object, and drops any numbered above lastOriginal, so objects
 * made since opening are left out.
 */
#include "pdflib/update_objects.h"

#include "pdflib/object_syntax.h"

#include <string>

namespace vellora {

namespace {

void addIfIndirect(QPDFObjectHandle object, std::set<QPDFObjGen>& into) {
    if (object.isIndirect()) into.insert(object.getObjGen());
}

// Hashes the object's syntax as syntaxWithoutReading writes it; a stream is judged by its
// dictionary alone.
std::size_t fingerprint(QPDFObjectHandle object) {
    return std::hash<std::string>()(
        syntaxWithoutReading(object.isStream() ? object.getDict() : object));
}

// The catalog, the document information, the page tree's root, the pages and the nodes above them.
std::set<QPDFObjGen> pageTreeAndCatalog(QPDF& pdf) {
    std::set<QPDFObjGen> objects;
    QPDFObjectHandle root = pdf.getRoot();
    addIfIndirect(root, objects);
    addIfIndirect(pdf.getTrailer().getKey("/Info"), objects);
    addIfIndirect(root.getKey("/Pages"), objects);
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        addIfIndirect(page, objects);
        QPDFObjectHandle node = page.getKey("/Parent");
        // Climbs /Parent links until a node is already listed; insert returning false ends the
        // climb at shared ancestors and also ends a loop in the parents.
        while (node.isIndirect() && objects.insert(node.getObjGen()).second) {
            node = node.getKey("/Parent");
        }
    }
    return objects;
}

}  // namespace

OpenedObjects OpenedObjects::of(QPDF& pdf) {
    OpenedObjects opened;
    for (const QPDFObjGen& og : pageTreeAndCatalog(pdf)) {
        opened.m_fingerprints.emplace(og, fingerprint(pdf.getObjectByObjGen(og)));
    }
    return opened;
}

bool OpenedObjects::changed(QPDFObjectHandle object) const {
    const auto found = m_fingerprints.find(object.getObjGen());
    return found == m_fingerprints.end() || found->second != fingerprint(object);
}

std::vector<QPDFObjGen> changedObjects(QPDF& pdf, const OpenedObjects& opened,
                                       const std::set<QPDFObjGen>& touched, int lastOriginal) {
    std::set<QPDFObjGen> changed;
    for (const QPDFObjGen& og : touched) {
        if (og.getObj() <= lastOriginal) changed.insert(og);
    }
    for (const QPDFObjGen& og : pageTreeAndCatalog(pdf)) {
        if (og.getObj() <= lastOriginal && !changed.count(og) &&
            opened.changed(pdf.getObjectByObjGen(og))) {
            changed.insert(og);
        }
    }
    // Taken from a set, so the numbers come out ascending and without duplicates.
    return {changed.begin(), changed.end()};
}

}  // namespace vellora
