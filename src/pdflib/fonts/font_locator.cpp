/*
 * Finds the installed font file for a family name and style through fontconfig, caching every
 * answer for the process. locateInstalledFont normalises the request and serialises all access
 * behind one mutex; on a cache miss it loads the fontconfig configuration once and calls lookUp.
 * lookUp builds a pattern, lets the configuration expand its family list, and walks fontconfig's
 * sorted candidates. It takes the first scalable candidate whose family the configuration treats
 * as the requested one, and, when asked, only one in an embeddable format. The helpers compare
 * families by lower-cased, space-free keys so that differences in spelling do not matter.
 */
#include "pdflib/fonts/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace vellora {
namespace {

// Lower-cases and drops only plain spaces, so "DejaVu Sans" and "dejavusans" give the same key;
// tabs and other characters are kept.
std::string normalisedFamily(const char* family) {
    std::string key;
    for (const char* c = family; *c; ++c) {
        if (*c != ' ')
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    return key;
}

// The requested family and what the configuration binds to it as an equal ("same" or "strong"
// bindings); "weak" ones are fallbacks to another design.
std::set<std::string> acceptableFamilies(FcPattern* pattern) {
    std::set<std::string> families;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0;
         FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        // Weak bindings are skipped, so generic fallbacks appended by the configuration never make
        // a candidate acceptable.
        if (value.type == FcTypeString && binding != FcValueBindingWeak) {
            families.insert(normalisedFamily(reinterpret_cast<const char*>(value.u.s)));
        }
    }
    return families;
}

bool familyAccepted(FcPattern* font, const std::set<std::string>& accepted) {
    FcChar8* family = nullptr;
    // A font may list several family names (for example, localised ones), and a match on any of
    // them is enough.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (accepted.count(normalisedFamily(reinterpret_cast<const char*>(family)))) return true;
    }
    return false;
}

bool embeddableFormat(FcPattern* font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const std::string name(reinterpret_cast<const char*>(format));
    // Only these two fontconfig format names pass; a missing format entry counts as not
    // embeddable.
    return name == "TrueType" || name == "CFF";
}

std::optional<LocatedFont> locatedFont(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    LocatedFont located;
    located.path = reinterpret_cast<const char*>(file);
    // When the font has no index entry, located.index keeps its default of 0, the first face in
    // the file.
    FcPatternGetInteger(font, FC_INDEX, 0, &located.index);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // Any weight from demibold up counts as bold, and every slant other than roman (italic or
    // oblique) counts as italic.
    located.bold = weight >= FC_WEIGHT_DEMIBOLD;
    located.italic = slant != FC_SLANT_ROMAN;
    return located;
}

std::optional<LocatedFont> lookUp(FcConfig* config, const QString& family, bool bold, bool italic,
                                  bool embeddable) {
    const QByteArray familyUtf8 = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyUtf8.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration and default substitutions must run before acceptableFamilies, because they
    // are what add the bound equivalent families to the pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    const std::set<std::string> accepted = acceptableFamilies(pattern);

    std::optional<LocatedFont> result;
    FcResult status = FcResultNoMatch;
    // Passing FcFalse for trim returns every font in the configuration, ordered by closeness, so
    // the loop can skip unsuitable ones and still find a later match.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &status);
    for (int i = 0; sorted && i < sorted->nfont && !result; ++i) {
        FcPattern* candidate = sorted->fonts[i];
        FcBool scalable = FcFalse;
        FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable);
        if (!scalable || !familyAccepted(candidate, accepted)) continue;
        if (embeddable && !embeddableFormat(candidate)) continue;
        result = locatedFont(candidate);
        if (result) {
            result->standIn =
                !familyAccepted(candidate, {normalisedFamily(familyUtf8.constData())});
        }
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return result;
}

}  // namespace

std::optional<LocatedFont> locateInstalledFont(const QString& family, bool bold, bool italic,
                                               bool embeddable) {
    // A blank family returns nothing without touching the cache.
    if (family.trimmed().isEmpty()) return std::nullopt;
    static std::mutex mutex;
    static FcConfig* config = nullptr;
    static std::map<std::tuple<QString, bool, bool, bool>, std::optional<LocatedFont>> cache;

    std::lock_guard lock(mutex);
    // The key is trimmed and case-folded, so " Arial" and "arial" share one entry. Misses are
    // cached too, so a family that is not installed is looked up only once.
    const auto key = std::make_tuple(family.trimmed().toCaseFolded(), bold, italic, embeddable);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    if (!config) config = FcInitLoadConfigAndFonts();
    // A failed configuration load is neither cached nor kept, so the next call tries to load it
    // again.
    if (!config) return std::nullopt;
    auto result = lookUp(config, family.trimmed(), bold, italic, embeddable);
    cache.emplace(key, result);
    return result;
}

}  // namespace vellora
