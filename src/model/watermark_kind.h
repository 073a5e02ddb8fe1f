#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <type_traits>
#include <variant>

#include "model/ini_file.h"
#include "model/watermark_key_blocks.h"
#include "model/watermark_records.h"

namespace vellora {

// The closed set of watermark kinds: the settings record of an entry is one of these, or none.
// A kind's code (`WMType`, stored in lists) is its place in this list after the empty state, so
// the order is the stored one and a new kind goes last.
using WatermarkRecord =
    std::variant<std::monostate, STextWM, SDateTimeWM, SImageWM, SPDFWM, SShapeWM>;

namespace detail {
template <typename R, typename... Rs>
constexpr int placeIn(std::variant<Rs...>*) {
    int place = -1;
    int i = 0;
    ((std::is_same_v<R, Rs> ? place = i : 0, ++i), ...);
    return place;
}
}  // namespace detail

// The kind code of a record type.
template <typename R>
inline constexpr int kKindOf = detail::placeIn<R>(static_cast<WatermarkRecord*>(nullptr)) - 1;
inline constexpr int kKindCount = int(std::variant_size_v<WatermarkRecord>) - 1;

// Kind codes by name, for the code that reads and writes them.
enum WatermarkKind : int {
    kNoKind = -1,
    kTextKind = kKindOf<STextWM>,
    kDateTimeKind = kKindOf<SDateTimeWM>,
    kImageKind = kKindOf<SImageWM>,
    kPdfKind = kKindOf<SPDFWM>,
    kShapeKind = kKindOf<SShapeWM>,
};

inline bool isWatermarkKind(int kind) {
    return kind >= 0 && kind < kKindCount;
}

// 0x00BBGGRR white.
inline constexpr int kWhiteInk = 0xFFFFFF;

// What the model knows of each kind: one specialisation per record type, and none for anything
// else, so a kind left out here does not compile wherever kinds are visited.
//   word            the kind word ("WMstrType")
//   keyPrefix       the prefix of its INI keys and of the keys the number check names
//   picture         the picture standing for the kind (":/watermarks/<picture>.svg")
//   spreadKeys      the prefix of a field spread over numbered keys, case-folded ("" for none)
//   hasLink         whether it carries a link (AppLink, LinkSel, LinkPDFPath, ...)
//   read, write     its INI key block
//   filePaths       its fields naming files, resolved against the list file's folder
//   drawsWhite      whether it draws in white, which needs a darker paper to show
template <typename R>
struct ModelKind;

template <>
struct ModelKind<STextWM> {
    static constexpr const char* word = "Text";
    static constexpr const char* keyPrefix = "TextWM";
    static constexpr const char* picture = "kind-text";
    static constexpr const char* spreadKeys = "";
    static constexpr bool hasLink = true;
    static void read(STextWM& r, const STextWM& d, const QString& s, const IniFile& f) {
        ReadTextWM(r, d, s, f);
    }
    static void write(const STextWM& r, const QString& s, IniFile& f) { WriteTextWM(r, s, f); }
    static QList<QString*> filePaths(STextWM& r) { return {&r.LinkPDFPath}; }
    static bool drawsWhite(const STextWM& r) { return r.CharClr == kWhiteInk; }
};

template <>
struct ModelKind<SDateTimeWM> {
    static constexpr const char* word = "Dynamic";
    static constexpr const char* keyPrefix = "DateTimeWM";
    static constexpr const char* picture = "kind-datetime";
    static constexpr const char* spreadKeys = "";
    static constexpr bool hasLink = false;
    static void read(SDateTimeWM& r, const SDateTimeWM& d, const QString& s, const IniFile& f) {
        ReadDateTimeWM(r, d, s, f);
    }
    static void write(const SDateTimeWM& r, const QString& s, IniFile& f) {
        WriteDateTimeWM(r, s, f);
    }
    static QList<QString*> filePaths(SDateTimeWM&) { return {}; }
    static bool drawsWhite(const SDateTimeWM& r) { return r.CharClr == kWhiteInk; }
};

template <>
struct ModelKind<SImageWM> {
    static constexpr const char* word = "Image";
    static constexpr const char* keyPrefix = "ImageWM";
    static constexpr const char* picture = "kind-image";
    static constexpr const char* spreadKeys = "";
    static constexpr bool hasLink = true;
    static void read(SImageWM& r, const SImageWM& d, const QString& s, const IniFile& f) {
        ReadImageWM(r, d, s, f);
    }
    static void write(const SImageWM& r, const QString& s, IniFile& f) { WriteImageWM(r, s, f); }
    static QList<QString*> filePaths(SImageWM& r) { return {&r.ImgPath, &r.LinkPDFPath}; }
    static bool drawsWhite(const SImageWM&) { return false; }
};

template <>
struct ModelKind<SPDFWM> {
    static constexpr const char* word = "PDF";
    static constexpr const char* keyPrefix = "PDFWM";
    static constexpr const char* picture = "kind-pdf";
    static constexpr const char* spreadKeys = "pdfwmarrrange";
    static constexpr bool hasLink = false;
    static void read(SPDFWM& r, const SPDFWM& d, const QString& s, const IniFile& f) {
        ReadPDFWM(r, d, s, f);
    }
    static void write(const SPDFWM& r, const QString& s, IniFile& f) { WritePDFWM(r, s, f); }
    static QList<QString*> filePaths(SPDFWM& r) { return {&r.Path}; }
    static bool drawsWhite(const SPDFWM&) { return false; }
};

// A shape links like text and pictures do: the link box is the shape's box.
template <>
struct ModelKind<SShapeWM> {
    static constexpr const char* word = "Shape";
    static constexpr const char* keyPrefix = "ShapeWM";
    static constexpr const char* picture = "kind-shape";
    static constexpr const char* spreadKeys = "";
    static constexpr bool hasLink = true;
    static void read(SShapeWM& r, const SShapeWM& d, const QString& s, const IniFile& f) {
        ReadShapeWM(r, d, s, f);
    }
    static void write(const SShapeWM& r, const QString& s, IniFile& f) { WriteShapeWM(r, s, f); }
    static QList<QString*> filePaths(SShapeWM& r) { return {&r.LinkPDFPath}; }
    static bool drawsWhite(const SShapeWM& r) {
        return r.LineClr == kWhiteInk || (r.FillMode == 0 && r.FillClr == kWhiteInk);
    }
};

// Whether T (as a visitor sees it) is a kind's record rather than the empty state.
template <typename T>
inline constexpr bool kIsKindRecord = !std::is_same_v<std::decay_t<T>, std::monostate>;

// Calls f(std::type_identity<R>{}) for each record type R, in kind order.
template <typename F>
void forEachWatermarkKind(F&& f) {
    [&]<typename... Rs>(std::variant<std::monostate, Rs...>*) {
        (f(std::type_identity<Rs>{}), ...);
    }(static_cast<WatermarkRecord*>(nullptr));
}

// A new record of the kind, holding the values a new record holds; none for any other code.
WatermarkRecord newWatermarkRecord(int kind);

// "Text", "Dynamic", "Image", "PDF", "Shape"; empty for anything else.
QString watermarkKindWord(int kind);

}  // namespace vellora
