/*
 * Builds the bytes of an incremental update, meant to be appended after the base file: the
 * objects, a cross-reference section and a trailer. incrementalUpdateBytes writes the given
 * objects plus any new objects that they or the trailer refer to. It records each object's offset
 * counted from the end of the base file. It then writes either a classic xref table with a trailer
 * or a compressed xref stream, matching the base file's kind of cross-reference. Objects are
 * serialized through syntaxWithoutReading, and its visit callback is how references to new objects
 * are collected.
 */
#include "pdflib/incremental_update.h"

#include "pdflib/object_syntax.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

#include <algorithm>
#include <cstdio>
#include <map>

namespace vellora {

namespace {

// An object's offset in the whole file and its generation, as needed for its cross-reference row.
struct Entry {
    qpdf_offset_t offset = 0;
    int generation = 0;
};

// An object's direct contents as PDF syntax, its strings encrypted with the key of `owner` (the
// indirect object they belong to) when the document is protected.
std::string directSyntax(QPDFObjectHandle object, const QPDFObjGen& owner,
                         const ObjectEncryption* encryption, const ReferenceVisit& visit) {
    // Without encryption, strings pass through unchanged; with it, each string is encrypted with
    // the owner's key and written back as a PDF string.
    if (!encryption) return syntaxWithoutReading(object, {}, visit);
    return syntaxWithoutReading(
        object,
        [&](const std::string& value) {
            return QPDFObjectHandle::newString(encryption->string(value, owner)).unparse();
        },
        visit);
}

void appendObject(std::string& out, QPDFObjectHandle object, const ObjectEncryption* encryption,
                  const ReferenceVisit& visit) {
    const QPDFObjGen og = object.getObjGen();
    out += std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n";
    if (object.isStream()) {
        // Stream data as it is held (already encoded, or raw with no filter), its length direct.
        const auto raw = object.getRawStreamData();
        std::string data(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        // A shallow copy, so that /Length can be set to the written size without changing the
        // stream dictionary held in the document.
        QPDFObjectHandle dictionary = object.getDict().shallowCopy();
        if (encryption) {
            QPDFObjectHandle type = dictionary.getKey("/Type");
            // Whether the stream is /Type /Metadata is passed on to the encryption.
            data = encryption->stream(data, og, type.isName() && type.getName() == "/Metadata");
        }
        // /Length is set after encryption, since encryption can change the size of the data.
        dictionary.replaceKey("/Length",
                              QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));
        out += directSyntax(dictionary, og, encryption, visit);
        out += "\nstream\n";
        out += data;
        out += "\nendstream\nendobj\n";
    } else {
        out += directSyntax(object, og, encryption, visit);
        out += "\nendobj\n";
    }
}

// The runs of consecutive numbers: [first count first count ...].
std::vector<std::pair<int, int>> subsections(const std::map<int, Entry>& entries) {
    std::vector<std::pair<int, int>> runs;
    for (const auto& [number, entry] : entries) {
        // A number that continues the last run extends it; numbers 3, 4, 5, 9 give (3, 3) and (9,
        // 1).
        if (!runs.empty() && runs.back().first + runs.back().second == number) {
            ++runs.back().second;
        } else {
            runs.emplace_back(number, 1);
        }
    }
    return runs;
}

// Uppercase hex inside angle brackets, the PDF hexadecimal string form.
std::string hexString(const std::string& bytes) {
    std::string out(1, '<');
    out += QByteArray::fromStdString(bytes).toHex().toUpper().toStdString();
    out += '>';
    return out;
}

// /Root, /Info, /ID and /Encrypt as the update's trailer repeats them. The first half of the
// identifier names the document for good; the second changes with every revision: it is made
// from what the revision holds (`objects`), so that the same stamp on the same file gives the
// same bytes.
std::string trailerEntries(const IncrementalUpdate& update, const std::string& objects) {
    QPDFObjectHandle trailer = update.trailer;
    std::string out;
    // Indirect values are written as references; direct ones are written out in full.
    for (const char* key : {"/Root", "/Info", "/Encrypt"}) {
        QPDFObjectHandle value = trailer.getKey(key);
        if (value.isNull()) continue;
        out += std::string(" ") + key + " " +
               (value.isIndirect() ? value.unparse() : value.unparseResolved());
    }
    QPDFObjectHandle id = trailer.getKey("/ID");
    QCryptographicHash revision(QCryptographicHash::Md5);
    // The digest covers the base file size and the text written so far, so the same update on the
    // same file gives the same identifier.
    revision.addData(QByteArray::number(static_cast<qint64>(update.base.fileSize)));
    revision.addData(QByteArrayView(objects.data(), static_cast<qsizetype>(objects.size())));
    const std::string second = revision.result().toStdString();
    // Without a usable existing /ID, both halves are the new digest.
    std::string first = second;
    if (id.isArray() && id.getArrayNItems() == 2 && id.getArrayItem(0).isString()) {
        first = id.getArrayItem(0).getStringValue();
    }
    return out + " /ID [" + hexString(first) + " " + hexString(second) + "]";
}

// Most significant byte first; 0x1234 in 3 bytes gives 00 12 34.
void appendBigEndian(std::string& out, unsigned long long value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string deflated(const std::string& data) {
    std::string out;
    Pl_String sink("xref stream", nullptr, out);
    // Deflate output goes into the sink string; finish flushes the last compressed bytes.
    Pl_Flate flate("xref stream", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

}  // namespace

std::string incrementalUpdateBytes(const IncrementalUpdate& update) {
    // Offsets count from the end of the base file, one byte further on when a line break must be
    // written first.
    const qpdf_offset_t start = update.base.fileSize + (update.base.endsWithLineBreak ? 0 : 1);
    std::string out = update.base.endsWithLineBreak ? "" : "\n";
    std::map<int, Entry> entries;
    // New objects are found while the objects that refer to them are written, and written after.
    std::vector<QPDFObjectHandle> pending(update.objects.rbegin(), update.objects.rend());
    std::vector<QPDFObjectHandle> found;
    const ReferenceVisit findNew = [&](QPDFObjectHandle reference) {
        // Only objects numbered above the base file's last object are new and need writing; the
        // older ones are already in the file.
        if (reference.getObjGen().getObj() > update.lastOriginal) found.push_back(reference);
    };
    syntaxWithoutReading(update.trailer, {}, findNew);
    // Objects named by the trailer go to the bottom of the stack, so they are written after the
    // given objects and everything those pull in.
    pending.insert(pending.begin(), found.rbegin(), found.rend());
    found.clear();
    while (!pending.empty()) {
        const QPDFObjectHandle object = pending.back();
        pending.pop_back();
        const QPDFObjGen og = object.getObjGen();
        // An object reached twice is written once, and its first write fixes its offset.
        if (entries.count(og.getObj()) != 0) continue;
        // The offset is taken before appending, so it points at the object's "obj" line.
        entries[og.getObj()] = Entry{start + static_cast<qpdf_offset_t>(out.size()), og.getGen()};
        appendObject(out, object, update.encryption, findNew);
        // Depth first, in the order they are named: the same update gives the same bytes.
        pending.insert(pending.end(), found.rbegin(), found.rend());
        found.clear();
    }
    QPDFObjectHandle trailer = update.trailer;
    QPDFObjectHandle sizeEntry = trailer.getKey("/Size");
    long long size = sizeEntry.isInteger() ? sizeEntry.getIntValue() : 0;
    // /Size must exceed the highest number written; /Size 40 with object 41 written gives 42.
    if (!entries.empty()) size = std::max<long long>(size, entries.rbegin()->first + 1);
    const std::string prev = " /Prev " + std::to_string(update.base.crossReference);
    // The cross-reference section starts right after the last object, and startxref points there.
    const qpdf_offset_t crossReference = start + static_cast<qpdf_offset_t>(out.size());

    if (!update.base.crossReferenceStream) {
        out += "xref\n";
        for (const auto& [first, count] : subsections(entries)) {
            out += std::to_string(first) + " " + std::to_string(count) + "\n";
            for (int n = first; n < first + count; ++n) {
                char line[32];
                // Each row is exactly 20 bytes, as the table format requires: a ten-digit offset,
                // a five-digit generation, n, then CR LF.
                std::snprintf(line, sizeof line, "%010lld %05d n\r\n",
                              static_cast<long long>(entries[n].offset), entries[n].generation);
                out += line;
            }
        }
        // trailerEntries receives everything written so far, so the /ID digest covers both the
        // objects and the table.
        out += "trailer\n<< /Size " + std::to_string(size) + prev + trailerEntries(update, out) +
               " >>\n";
    } else {
        // The stream is an object of the update too, numbered after everything else.
        const int self = static_cast<int>(size);
        // The stream's own row points at itself, at the cross-reference offset.
        entries[self] = Entry{crossReference, 0};
        size = self + 1;
        int offsetBytes = 1;
        while (offsetBytes < 8 && (crossReference >> (8 * offsetBytes)) != 0) ++offsetBytes;
        std::string rows;
        std::string index;
        for (const auto& [first, count] : subsections(entries)) {
            index += ' ';
            index += std::to_string(first);
            index += ' ';
            index += std::to_string(count);
            for (int n = first; n < first + count; ++n) {
                // Type 1 marks an object in use at the given offset.
                rows.push_back(1);
                appendBigEndian(rows, static_cast<unsigned long long>(entries[n].offset),
                                offsetBytes);
                appendBigEndian(rows, static_cast<unsigned long long>(entries[n].generation), 2);
            }
        }
        const std::string data = deflated(rows);
        // /W gives the field widths: 1 byte for the type, offsetBytes for the offset, 2 for the
        // generation.
        out += std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
               " /Index [" + index + " ] /W [ 1 " + std::to_string(offsetBytes) + " 2 ]" + prev +
               trailerEntries(update, out) + " /Filter /FlateDecode /Length " +
               std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    }
    out += "startxref\n" + std::to_string(crossReference) + "\n%%EOF\n";
    return out;
}

}  // namespace vellora
