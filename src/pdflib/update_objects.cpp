#include "pdflib/update_objects.h"

#include <qpdf/Buffer.hh>

#include <algorithm>
#include <cstring>
#include <functional>

namespace vellora {

namespace {

void addIfIndirect(QPDFObjectHandle object, std::set<QPDFObjGen>& into) {
    if (object.isIndirect()) into.insert(object.getObjGen());
}

// Visits every indirect object that `object` refers to, through its direct parts.
void forEachReference(QPDFObjectHandle object, const std::function<void(QPDFObjectHandle)>& visit) {
    if (object.isArray()) {
        for (QPDFObjectHandle item : object.aitems()) {
            if (item.isIndirect()) {
                visit(item);
            } else {
                forEachReference(item, visit);
            }
        }
    } else if (object.isDictionary()) {
        for (auto& [key, value] : object.ditems()) {
            if (value.isIndirect()) {
                visit(value);
            } else {
                forEachReference(value, visit);
            }
        }
    }
}

bool sameStreamData(QPDFObjectHandle a, QPDFObjectHandle b) {
    const auto left = a.getRawStreamData();
    const auto right = b.getRawStreamData();
    return left->getSize() == right->getSize() &&
           (left->getSize() == 0 ||
            std::memcmp(left->getBuffer(), right->getBuffer(), left->getSize()) == 0);
}

}  // namespace

std::vector<QPDFObjGen> objectsStampingMayChange(QPDF& pdf, const std::set<QPDFObjGen>& touched) {
    std::set<QPDFObjGen> candidates = touched;
    QPDFObjectHandle root = pdf.getRoot();
    addIfIndirect(root, candidates);
    addIfIndirect(pdf.getTrailer().getKey("/Info"), candidates);
    addIfIndirect(root.getKey("/Pages"), candidates);
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        addIfIndirect(page, candidates);
        // The nodes above it: their kids or inherited entries change when pages come and go.
        QPDFObjectHandle node = page.getKey("/Parent");
        while (node.isIndirect() && candidates.insert(node.getObjGen()).second) {
            node = node.getKey("/Parent");
        }
        QPDFObjectHandle resources = page.getKey("/Resources");
        addIfIndirect(resources, candidates);
        if (resources.isDictionary()) {
            for (auto& [category, group] : resources.ditems()) addIfIndirect(group, candidates);
        }
        // Content streams are never rewritten, only the array that lists them.
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (contents.isArray()) addIfIndirect(contents, candidates);
        QPDFObjectHandle annotations = page.getKey("/Annots");
        addIfIndirect(annotations, candidates);
        if (annotations.isArray()) {
            for (QPDFObjectHandle annotation : annotations.aitems()) {
                addIfIndirect(annotation, candidates);
            }
        }
    }
    return {candidates.begin(), candidates.end()};
}

std::vector<QPDFObjGen> changedObjects(QPDF& pdf, QPDF& original,
                                       const std::vector<QPDFObjGen>& candidates,
                                       int lastOriginal) {
    std::vector<QPDFObjGen> changed;
    for (const QPDFObjGen& og : candidates) {
        if (og.getObj() > lastOriginal) continue;
        QPDFObjectHandle now = pdf.getObjectByObjGen(og);
        QPDFObjectHandle before = original.getObjectByObjGen(og);
        bool same = false;
        if (now.isStream() && before.isStream()) {
            same = now.getDict().unparseResolved() == before.getDict().unparseResolved() &&
                   sameStreamData(now, before);
        } else if (!now.isStream() && !before.isStream()) {
            same = now.unparseResolved() == before.unparseResolved();
        }
        if (!same) changed.push_back(og);
    }
    return changed;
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
