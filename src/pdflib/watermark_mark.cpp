#include "watermark_mark.h"

#include <QString>

namespace vellora {

namespace {

constexpr char kAnnotationPrefix[] = "VelloraWatermark:";

// A PDF text string in UTF-16BE with its byte order mark, written in hex so that no byte of the
// name can end the string or the dictionary early.
std::string hexTextString(const std::string& utf8) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(u >> shift) & 0xF];
    }
    return out + ">";
}

// A name object's text: only letters and digits, so it needs no escaping.
std::string kindName(const std::string& kind) {
    std::string out = "/";
    for (const char c : kind) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out.size() > 1 ? out : "/Watermark";
}

}  // namespace

std::string markedSequenceOpening(const WatermarkMark& mark, const std::string& groupName) {
    return std::string("/Artifact <</Type /Pagination /Subtype /Watermark ") + kMarkNameKey + " " +
           hexTextString(mark.name) + " " + kMarkKindKey + " " + kindName(mark.kind) +
           ">> BDC /OC " + groupName + " BDC\n";
}

std::optional<std::string> markedWatermarkName(QPDFObjectHandle properties) {
    if (!properties.isDictionary()) return std::nullopt;
    QPDFObjectHandle name = properties.getKey(kMarkNameKey);
    if (!name.isString()) return std::nullopt;
    return name.getUTF8Value();
}

std::string markedAnnotationName(const WatermarkMark& mark, int number) {
    return kAnnotationPrefix + kindName(mark.kind).substr(1) + ":" + std::to_string(number) + ":" +
           mark.name;
}

std::optional<std::string> watermarkOfAnnotationName(const std::string& annotationName) {
    const std::string prefix = kAnnotationPrefix;
    if (annotationName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    // kind:number:name, the name last since it may hold colons itself.
    const size_t kindEnd = annotationName.find(':', prefix.size());
    if (kindEnd == std::string::npos) return std::nullopt;
    const size_t numberEnd = annotationName.find(':', kindEnd + 1);
    if (numberEnd == std::string::npos) return std::nullopt;
    return annotationName.substr(numberEnd + 1);
}

}  // namespace vellora
