#pragma once

#include <array>
#include <memory>
#include <string>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace vellora {

// One face of an installed font file, loaded once per process and shared read-only by every
// document and thread: its metrics (font units) and the HarfBuzz objects that shape and subset it.
class InstalledFace {
  public:
    ~InstalledFace();
    InstalledFace(const InstalledFace&) = delete;
    InstalledFace& operator=(const InstalledFace&) = delete;

    // Null when the file cannot be read as a scalable font.
    static std::shared_ptr<const InstalledFace> load(const std::string& path, int index);

    std::string postScriptName;
    int unitsPerEm = 1000;
    double ascent = 0;
    double descent = 0;  // negative
    double capHeight = 0;
    double underlinePosition = 0;  // negative: below the baseline
    double underlineThickness = 0;
    double italicAngle = 0;
    std::array<double, 4> fontBBox{};
    int weightClass = 400;
    bool fixedPitch = false;
    bool serif = false;
    bool cff = false;   // outlines in a CFF table (OpenType), not glyf (TrueType)
    bool sfnt = false;  // TrueType or OpenType: can be embedded and subset
    std::array<double, 256> winAnsiAdvance{};  // by Windows-1252 byte, font units

    hb_face_t* hbFace() const { return m_face; }
    hb_font_t* hbFont() const { return m_font; }  // scaled to font units

    // Font units to glyph units (1/1000 em).
    double toGlyphUnits(double fontUnits) const { return fontUnits * 1000.0 / unitsPerEm; }

  private:
    InstalledFace() = default;

    hb_blob_t* m_blob = nullptr;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
};

}  // namespace vellora
