#include "pdflib/update_objects.h"

#include "pdflib/object_syntax.h"

#include <functional>
#include <string>

namespace vellora {

namespace {

void addIfIndirect(QPDFObjectHandle object, std::set<QPDFObjGen>& into) {
    if (object.isIndirect()) into.insert(object.getObjGen());
}

// Visits every indirect object that `object` refers to, through its direct parts, without reading
// them (see syntaxWithoutReading).
void forEachReference(QPDFObjectHandle object, const std::function<void(QPDFObjectHandle)>& visit) {
    auto follow = [&](QPDFObjectHandle item) {
        if (item.isIndirect()) {
            visit(item);
        } else {
            forEachReference(item, visit);
        }
    };
    if (object.isArray()) {
        for (QPDFObjectHandle item : object.getArrayAsVector()) follow(item);
    } else if (object.isDictionary()) {
        for (auto& [key, value] : object.getDictAsMap()) follow(value);
    }
}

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
    return {changed.begin(), changed.end()};
}

std::vector<QPDFObjGen> newObjectsReached(const std::vector<QPDFObjectHandle>& roots,
                                          int lastOriginal) {
    std::set<QPDFObjGen> found;
    std::vector<QPDFObjectHandle> pending;
    auto reach = [&](QPDFObjectHandle object) {
        if (object.getObjGen().getObj() > lastOriginal && found.insert(object.getObjGen()).second) {
            pending.push_back(object);
        }
    };
    for (const QPDFObjectHandle& root : roots) {
        if (root.isIndirect()) {
            reach(root);
            // An object of the file is a root of its own: what it refers to is looked at too.
            if (root.getObjGen().getObj() <= lastOriginal) pending.push_back(root);
        } else {
            forEachReference(root, reach);
        }
    }
    while (!pending.empty()) {
        QPDFObjectHandle object = pending.back();
        pending.pop_back();
        forEachReference(object.isStream() ? object.getDict() : object, reach);
    }
    return {found.begin(), found.end()};
}

}  // namespace vellora
