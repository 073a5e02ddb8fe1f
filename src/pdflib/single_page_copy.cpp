#include "single_page_copy.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <string>

namespace vellora {

namespace {

// Deeper trees than this are either damaged or loop back on themselves.
constexpr int kMaxTreeDepth = 64;

bool isPageTreeNode(QPDFObjectHandle node) {
    return node.isDictionary() && node.getKey("/Kids").isArray();
}

// Null when a count on the way is missing or does not add up.
QPDFObjectHandle descendByCounts(QPDF& pdf, int n) {
    QPDFObjectHandle node = pdf.getRoot().getKey("/Pages");
    for (int depth = 0; depth < kMaxTreeDepth && isPageTreeNode(node); ++depth) {
        QPDFObjectHandle next;
        for (QPDFObjectHandle kid : node.getKey("/Kids").aitems()) {
            if (isPageTreeNode(kid)) {
                QPDFObjectHandle count = kid.getKey("/Count");
                if (!count.isInteger() || count.getIntValue() < 0) return {};
                if (n <= count.getIntValue()) {
                    next = kid;
                    break;
                }
                n -= static_cast<int>(count.getIntValue());
            } else if (kid.isDictionary()) {
                if (n == 1) return kid;
                --n;
            }
        }
        if (next.isNull()) return {};
        node = next;
    }
    return {};
}

bool isPageOrPageTreeNode(QPDFObjectHandle object) {
    if (!object.isDictionary()) return false;
    QPDFObjectHandle type = object.getKey("/Type");
    return type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages") ||
           isPageTreeNode(object);
}

// Copies objects of one document into another, each indirect object once. qpdf's own copier
// looks at the whole page tree of the source to tell pages apart; this one goes by /Type and
// reads nothing but what it copies.
class PageCopier {
  public:
    explicit PageCopier(QPDF& target) : m_target(target) {}

    // References to pages and page tree nodes become null: the copy holds one page alone.
    QPDFObjectHandle copy(QPDFObjectHandle object) {
        if (!object.isIndirect()) return copyValue(object);
        const QPDFObjGen id = object.getObjGen();
        auto known = m_copied.find(id);
        if (known != m_copied.end()) return known->second;
        if (isPageOrPageTreeNode(object)) return QPDFObjectHandle::newNull();
        if (object.isStream()) return copyStream(object);
        if (!object.isDictionary() && !object.isArray()) {
            return m_copied[id] = m_target.makeIndirectObject(copyValue(object));
        }
        // Registered before its contents are copied, so that cycles end here.
        QPDFObjectHandle made = m_target.makeIndirectObject(
            object.isArray() ? QPDFObjectHandle::newArray() : QPDFObjectHandle::newDictionary());
        m_copied[id] = made;
        fill(made, object);
        return made;
    }

  private:
    QPDFObjectHandle copyValue(QPDFObjectHandle object) {
        if (object.isArray()) {
            QPDFObjectHandle array = QPDFObjectHandle::newArray();
            fill(array, object);
            return array;
        }
        if (object.isDictionary()) {
            QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
            fill(dictionary, object);
            return dictionary;
        }
        return object.shallowCopy();
    }

    void fill(QPDFObjectHandle target, QPDFObjectHandle source) {
        if (source.isArray()) {
            for (QPDFObjectHandle item : source.aitems()) target.appendItem(copy(item));
        } else {
            for (auto [key, value] : source.ditems()) target.replaceKey(key, copy(value));
        }
    }

    QPDFObjectHandle copyStream(QPDFObjectHandle stream) {
        QPDFObjectHandle made = QPDFObjectHandle::newStream(&m_target);
        m_copied[stream.getObjGen()] = made;
        QPDFObjectHandle from = stream.getDict(), to = made.getDict();
        for (auto [key, value] : from.ditems()) {
            if (key != "/Length") to.replaceKey(key, copy(value));
        }
        // Still encoded as stored (decrypted); the filters travel in the dictionary.
        const std::shared_ptr<Buffer> data = stream.getRawStreamData();
        made.replaceStreamData(
            std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
            to.getKey("/Filter"), to.getKey("/DecodeParms"));
        return made;
    }

    QPDF& m_target;
    std::map<QPDFObjGen, QPDFObjectHandle> m_copied;
};

}  // namespace

QPDFObjectHandle findPage(QPDF& pdf, int n) {
    if (n < 1) return {};
    QPDFObjectHandle page = descendByCounts(pdf, n);
    if (page.isDictionary()) return page;
    // qpdf repairs what it can of a damaged tree while walking it whole.
    const auto& pages = pdf.getAllPages();
    if (n > static_cast<int>(pages.size())) return {};
    return pages[static_cast<size_t>(n - 1)];
}

std::shared_ptr<QPDF> copyPageAlone(QPDF& source, QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    QPDFObjectHandle alone = page.shallowCopy();
    for (const char* key : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
        QPDFObjectHandle value = helper.getAttribute(key, false);
        if (!value.isNull()) alone.replaceKey(key, value);
    }
    alone.removeKey("/Parent");

    auto copy = std::make_shared<QPDF>();
    copy->emptyPDF();
    copy->setSuppressWarnings(true);
    PageCopier copier(*copy);
    copy->addPage(copy->makeIndirectObject(copier.copy(alone)), false);

    QPDFObjectHandle info = source.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        QPDFObjectHandle own = QPDFObjectHandle::newDictionary();
        for (auto [key, value] : info.ditems()) {
            if (value.isString()) {
                own.replaceKey(key, QPDFObjectHandle::newString(value.getStringValue()));
            }
        }
        copy->getTrailer().replaceKey("/Info", copy->makeIndirectObject(own));
    }
    return copy;
}

}  // namespace vellora
