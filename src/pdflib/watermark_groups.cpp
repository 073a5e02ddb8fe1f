/*
 * Finds or makes the optional content groups for watermarks and takes them out again. A group is
 * recognised by its /VelloraWatermarks key, whose name value /Front or /Behind tells its
 * placement. Making a group appends it to /OCProperties /OCGs and to /D /Order; removal filters
 * /OCGs and the /D lists /Order, /ON, /OFF and /Locked. Both go through ownEntry, so each
 * dictionary or array changed is first replaced by a direct copy in its parent.
 */
#include "watermark_groups.h"

namespace vellora {

namespace {

using Handle = QPDFObjectHandle;

constexpr char kGroupKey[] = "/VelloraWatermarks";

const char* placementName(bool behind) {
    return behind ? "/Behind" : "/Front";
}

bool isWatermarkGroup(Handle group) {
    return group.isDictionary() && group.getKey(kGroupKey).isName();
}

// A direct copy of `parent`'s entry `key` (made empty as `fresh` when missing), put in its place.
Handle ownEntry(Handle parent, const char* key, Handle fresh) {
    Handle entry = parent.getKey(key);
    // A shallow copy when the entry has the expected type, otherwise the fresh object: a missing
    // /OCGs (null) against a new array yields that empty array. Either way the result is stored
    // back in the parent.
    entry = entry.getTypeCode() == fresh.getTypeCode() ? entry.shallowCopy() : fresh;
    parent.replaceKey(key, entry);
    return entry;
}

// Builds a new array without the watermark groups and sets `removed` when one was dropped; it
// never resets `removed`, so an earlier true stays.
Handle withoutWatermarkGroups(Handle array, bool& removed) {
    Handle kept = Handle::newArray();
    for (Handle item : array.aitems()) {
        if (isWatermarkGroup(item)) {
            removed = true;
        } else {
            kept.appendItem(item);
        }
    }
    return kept;
}

}  // namespace

QPDFObjectHandle watermarkGroup(QPDF& pdf, bool behind) {
    Handle root = pdf.getRoot();
    Handle properties = root.getKey("/OCProperties");
    Handle groups = properties.isDictionary() ? properties.getKey("/OCGs") : Handle::newNull();
    if (groups.isArray()) {
        for (Handle group : groups.aitems()) {
            // Only a group of the same placement matches, so front and behind each get a group of
            // their own.
            if (isWatermarkGroup(group) &&
                group.getKey(kGroupKey).isNameAndEquals(placementName(behind))) {
                return group;
            }
        }
    }
    Handle usage = Handle::newDictionary();
    Handle element = Handle::newDictionary();
    element.replaceKey("/Subtype", Handle::newName(behind ? "/BG" : "/FG"));
    usage.replaceKey("/PageElement", element);
    Handle group = Handle::newDictionary();
    group.replaceKey("/Type", Handle::newName("/OCG"));
    group.replaceKey(
        "/Name", Handle::newUnicodeString(behind ? "Watermarks behind the content" : "Watermarks"));
    group.replaceKey("/Usage", usage);
    group.replaceKey(kGroupKey, Handle::newName(placementName(behind)));
    // Made indirect so that /OCGs and /Order refer to the one object.
    group = pdf.makeIndirectObject(group);

    properties = ownEntry(root, "/OCProperties", Handle::newDictionary());
    ownEntry(properties, "/OCGs", Handle::newArray()).appendItem(group);
    Handle defaults = ownEntry(properties, "/D", Handle::newDictionary());
    ownEntry(defaults, "/Order", Handle::newArray()).appendItem(group);
    return group;
}

bool removeWatermarkGroups(QPDF& pdf) {
    Handle root = pdf.getRoot();
    Handle properties = root.getKey("/OCProperties");
    if (!properties.isDictionary() || !properties.getKey("/OCGs").isArray()) return false;
    bool removed = false;
    Handle groups = withoutWatermarkGroups(properties.getKey("/OCGs"), removed);
    if (!removed) return false;
    if (groups.getArrayNItems() == 0) {
        root.removeKey("/OCProperties");
        return true;
    }
    properties = ownEntry(root, "/OCProperties", Handle::newDictionary());
    properties.replaceKey("/OCGs", groups);
    Handle defaults = properties.getKey("/D");
    // Without a /D dictionary only /OCGs needed filtering.
    if (!defaults.isDictionary()) return true;
    defaults = ownEntry(properties, "/D", Handle::newDictionary());
    for (const char* key : {"/Order", "/ON", "/OFF", "/Locked"}) {
        Handle list = defaults.getKey(key);
        if (!list.isArray()) continue;
        list = withoutWatermarkGroups(list, removed);
        // A list left empty is removed rather than kept as an empty array.
        if (list.getArrayNItems() == 0) {
            defaults.removeKey(key);
        } else {
            defaults.replaceKey(key, list);
        }
    }
    return true;
}

}  // namespace vellora
