#include "pdflib/fonts/afm_metrics.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace vellora {
namespace {

struct GlyphBox {
    double lly = 0;
    double ury = 0;
};

// One "C code ; WX width ; N name ; B llx lly urx ury ;" line.
void readCharMetrics(const std::string& line, AfmMetrics& metrics,
                     std::unordered_map<std::string, GlyphBox>& boxes) {
    int code = -1;
    double width = 0;
    std::string name;
    GlyphBox box;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ';')) {
        std::istringstream words(field);
        std::string key;
        words >> key;
        if (key == "C") {
            words >> code;
        } else if (key == "WX") {
            words >> width;
        } else if (key == "N") {
            words >> name;
        } else if (key == "B") {
            double llx = 0, urx = 0;
            words >> llx >> box.lly >> urx >> box.ury;
        }
    }
    if (code >= 0 && code < 256) metrics.widthByCode[code] = width;
    if (!name.empty()) {
        metrics.widthByName[name] = width;
        boxes[name] = box;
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
const std::unordered_map<std::string, double AfmMetrics::*> kNumberFields = {
    {"Ascender", &AfmMetrics::ascender},
    {"Descender", &AfmMetrics::descender},
    {"CapHeight", &AfmMetrics::capHeight},
    {"ItalicAngle", &AfmMetrics::italicAngle},
    {"UnderlinePosition", &AfmMetrics::underlinePosition},
    {"UnderlineThickness", &AfmMetrics::underlineThickness},
    {"StdVW", &AfmMetrics::stdVW},
};

std::shared_ptr<const AfmMetrics> parseAfm(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nullptr;
    auto metrics = std::make_shared<AfmMetrics>();
    std::unordered_map<std::string, GlyphBox> boxes;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "C") {
            readCharMetrics(line, *metrics, boxes);
        } else if (key == "FontName") {
            words >> metrics->fontName;
        } else if (key == "FontBBox") {
            for (double& v : metrics->fontBBox) words >> v;
        } else if (auto field = kNumberFields.find(key); field != kNumberFields.end()) {
            words >> (*metrics).*(field->second);
        } else if (key == "IsFixedPitch") {
            std::string value;
            words >> value;
            metrics->fixedPitch = value == "true";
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
