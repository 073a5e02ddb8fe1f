#include "pdflib/fonts/afm_metrics.h"

#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>

namespace vellora {
namespace {

struct GlyphBox {
    double lly = 0;
    double ury = 0;
};

// Splits off the next blank-separated word of `text`; empty at the end.
std::string_view nextWord(std::string_view& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        text = {};
        return {};
    }
    const size_t end = text.find_first_of(" \t", begin);
    const std::string_view word = text.substr(begin, end - begin);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    return word;
}

// Reads the next word as a number into `value`; leaves it as it was when the word is none.
template <typename T>
void readNumber(std::string_view& text, T& value) {
    const std::string_view word = nextWord(text);
    std::from_chars(word.data(), word.data() + word.size(), value);
}

// One "C code ; WX width ; N name ; B llx lly urx ury ;" line.
void readCharMetrics(std::string_view line, AfmMetrics& metrics,
                     std::unordered_map<std::string, GlyphBox>& boxes) {
    int code = -1;
    double width = 0;
    std::string_view name;
    GlyphBox box;
    while (!line.empty()) {
        const size_t semicolon = line.find(';');
        std::string_view field = line.substr(0, semicolon);
        line =
            semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
        const std::string_view key = nextWord(field);
        if (key == "C") {
            readNumber(field, code);
        } else if (key == "WX") {
            readNumber(field, width);
        } else if (key == "N") {
            name = nextWord(field);
        } else if (key == "B") {
            double llx = 0, urx = 0;
            readNumber(field, llx);
            readNumber(field, box.lly);
            readNumber(field, urx);
            readNumber(field, box.ury);
        }
    }
    if (code >= 0 && code < 256) metrics.widthByCode[code] = width;
    if (!name.empty()) {
        metrics.widthByName[std::string(name)] = width;
        boxes[std::string(name)] = box;
    }
}

// URW's files leave Ascender, Descender and CapHeight at 0; the conventional definitions are
// the tops of "d" and "H" and the bottom of "p".
void fillVerticalMetrics(AfmMetrics& metrics,
                         const std::unordered_map<std::string, GlyphBox>& boxes) {
    auto glyph = [&boxes](const char* name) -> const GlyphBox* {
        auto found = boxes.find(name);
        return found == boxes.end() ? nullptr : &found->second;
    };
    if (metrics.ascender <= 0) {
        const GlyphBox* d = glyph("d");
        metrics.ascender = d ? d->ury : metrics.fontBBox[3];
    }
    if (metrics.descender >= 0) {
        const GlyphBox* p = glyph("p");
        metrics.descender = p ? p->lly : metrics.fontBBox[1];
    }
    if (metrics.capHeight <= 0) {
        const GlyphBox* h = glyph("H");
        metrics.capHeight = h ? h->ury : metrics.ascender;
    }
}

// Header keys that hold one number.
const std::pair<std::string_view, double AfmMetrics::*> kNumberFields[] = {
    {"Ascender", &AfmMetrics::ascender},
    {"Descender", &AfmMetrics::descender},
    {"CapHeight", &AfmMetrics::capHeight},
    {"ItalicAngle", &AfmMetrics::italicAngle},
    {"UnderlinePosition", &AfmMetrics::underlinePosition},
    {"UnderlineThickness", &AfmMetrics::underlineThickness},
    {"StdVW", &AfmMetrics::stdVW},
};

// Reads the whole file and splits it with string views: a stream per line cost more than the
// rest of setting up a standard font.
std::shared_ptr<const AfmMetrics> parseAfm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // A read error (a folder, say) leaves the text short and the result null, never throws.
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    auto metrics = std::make_shared<AfmMetrics>();
    std::unordered_map<std::string, GlyphBox> boxes;
    std::string_view rest(content);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view words = line;
        const std::string_view key = nextWord(words);
        if (key == "C") {
            readCharMetrics(line, *metrics, boxes);
        } else if (key == "FontName") {
            metrics->fontName = std::string(nextWord(words));
        } else if (key == "FontBBox") {
            for (double& v : metrics->fontBBox) readNumber(words, v);
        } else if (key == "IsFixedPitch") {
            metrics->fixedPitch = nextWord(words) == "true";
        } else {
            for (const auto& [name, field] : kNumberFields) {
                if (key == name) readNumber(words, (*metrics).*field);
            }
        }
    }
    if (metrics->widthByName.empty()) return nullptr;
    fillVerticalMetrics(*metrics, boxes);
    return metrics;
}

}  // namespace

std::shared_ptr<const AfmMetrics> loadAfmMetrics(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AfmMetrics>> cache;
    std::lock_guard lock(mutex);
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    auto metrics = parseAfm(path);
    if (metrics) cache.emplace(path, metrics);
    return metrics;
}

}  // namespace vellora
