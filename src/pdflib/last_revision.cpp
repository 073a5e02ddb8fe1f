#include "pdflib/last_revision.h"

#include "pdflib/buffered_file_source.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace vellora {

namespace {

// Readers look for "startxref" within the last kilobyte or so; some writers leave more after
// "%%EOF", so look a little further.
constexpr qpdf_offset_t kTailWindow = 4096;

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

std::string bytesAt(BufferedFileSource& file, qpdf_offset_t offset, size_t length) {
    std::string bytes(length, '\0');
    bytes.resize(file.readAt(offset, bytes.data(), length));
    return bytes;
}

// Reads a cross-reference table as a tokenising reader does: the keyword, subsections of a first
// number and a count, each entry an offset, a generation and "n" or "f", then "trailer". Returns
// where the trailer's dictionary starts, or -1 when anything else is found.
class TableReader {
  public:
    TableReader(BufferedFileSource& file, qpdf_offset_t at) : m_file(file), m_at(at) {}

    qpdf_offset_t trailerStart() {
        if (!keyword("xref")) return -1;
        for (;;) {
            skipSpace();
            if (peek() == 't') return keyword("trailer") ? m_at : -1;
            long long first = 0;
            long long count = 0;
            if (!number(first) || !number(count) || count < 0) return -1;
            for (long long i = 0; i < count; ++i) {
                long long offset = 0;
                long long generation = 0;
                if (!number(offset) || !number(generation)) return -1;
                skipSpace();
                const int kind = next();
                if ((kind != 'n' && kind != 'f') || !isSpace(static_cast<char>(peek()))) return -1;
            }
        }
    }

  private:
    int peek() {
        if (m_at >= m_bufferStart + static_cast<qpdf_offset_t>(m_buffer.size())) {
            m_bufferStart = m_at;
            m_buffer = bytesAt(m_file, m_at, 64 * 1024);
            if (m_buffer.empty()) return -1;
        }
        return static_cast<unsigned char>(m_buffer[static_cast<size_t>(m_at - m_bufferStart)]);
    }
    int next() {
        const int c = peek();
        if (c >= 0) ++m_at;
        return c;
    }
    void skipSpace() {
        while (peek() >= 0 && isSpace(static_cast<char>(peek()))) ++m_at;
    }
    bool keyword(const char* word) {
        skipSpace();
        for (const char* c = word; *c != '\0'; ++c) {
            if (next() != *c) return false;
        }
        const int after = peek();
        return after < 0 || isSpace(static_cast<char>(after)) || after == '<';
    }
    bool number(long long& value) {
        skipSpace();
        value = 0;
        int digits = 0;
        while (peek() >= '0' && peek() <= '9' && digits < 15) {
            value = value * 10 + (next() - '0');
            ++digits;
        }
        return digits > 0 && (peek() < 0 || isSpace(static_cast<char>(peek())));
    }

    BufferedFileSource& m_file;
    qpdf_offset_t m_at;
    qpdf_offset_t m_bufferStart = 0;
    std::string m_buffer;
};

// The /Prev of the trailer dictionary starting at `at`: 0 when it has none, -1 when it is not
// readable. Only the trailer's own level counts (a /Prev inside a nested dictionary does not).
qpdf_offset_t previousTable(BufferedFileSource& file, qpdf_offset_t at) {
    const std::string text = bytesAt(file, at, 4096);
    int depth = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text.compare(i, 2, "<<") == 0) {
            ++depth;
            ++i;
        } else if (text.compare(i, 2, ">>") == 0) {
            if (--depth == 0) return 0;
            ++i;
        } else if (depth == 1 && text.compare(i, 5, "/Prev") == 0) {
            size_t j = i + 5;
            while (j < text.size() && isSpace(text[j])) ++j;
            qpdf_offset_t value = 0;
            const size_t digits = j;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) != 0 &&
                   j - digits < 15) {
                value = value * 10 + (text[j++] - '0');
            }
            return j > digits ? value : -1;
        }
    }
    return -1;
}

// Every table of the chain of sections is well formed; the chain is followed through stream
// sections too, whose own syntax qpdf reads strictly.
bool tablesAreWellFormed(BufferedFileSource& file, qpdf_offset_t at) {
    std::set<qpdf_offset_t> seen;
    while (at > 0 && seen.insert(at).second) {
        qpdf_offset_t dictionary = -1;
        if (bytesAt(file, at, 4) == "xref") {
            dictionary = TableReader(file, at).trailerStart();
            if (dictionary < 0) return false;
        } else {
            const size_t open = bytesAt(file, at, 64).find("<<");
            if (open == std::string::npos) return false;
            dictionary = at + static_cast<qpdf_offset_t>(open);
        }
        at = previousTable(file, dictionary);
        if (at < 0) return false;
    }
    return true;
}

}  // namespace

std::optional<LastRevision> readLastRevision(BufferedFileSource& file) {
    LastRevision revision;
    revision.fileSize = file.fileSize();
    const qpdf_offset_t tailStart = std::max<qpdf_offset_t>(0, revision.fileSize - kTailWindow);
    const std::string tail =
        bytesAt(file, tailStart, static_cast<size_t>(revision.fileSize - tailStart));
    if (tail.empty()) return std::nullopt;
    revision.endsWithLineBreak = tail.back() == '\n' || tail.back() == '\r';

    const size_t keyword = tail.rfind("startxref");
    if (keyword == std::string::npos) return std::nullopt;
    size_t at = keyword + 9;
    while (at < tail.size() && isSpace(tail[at])) ++at;
    const size_t digits = at;
    qpdf_offset_t offset = 0;
    while (at < tail.size() && std::isdigit(static_cast<unsigned char>(tail[at])) != 0 &&
           at - digits < 15) {
        offset = offset * 10 + (tail[at] - '0');
        ++at;
    }
    if (at == digits || offset <= 0 || offset >= revision.fileSize) return std::nullopt;
    revision.crossReference = offset;

    // A table starts with its keyword; a stream with "N G obj".
    const std::string head = bytesAt(file, offset, 32);
    if (!tablesAreWellFormed(file, offset)) return std::nullopt;
    if (head.rfind("xref", 0) == 0) return revision;
    size_t i = 0;
    for (int number = 0; number < 2; ++number) {
        const size_t start = i;
        while (i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])) != 0) ++i;
        if (i == start) return std::nullopt;
        while (i < head.size() && isSpace(head[i])) ++i;
    }
    if (head.compare(i, 3, "obj") != 0) return std::nullopt;
    revision.crossReferenceStream = true;
    return revision;
}

}  // namespace vellora
