#pragma once

#include <QString>

#include <optional>
#include <string>

namespace vellora {

// A font file of an installed family, as fontconfig finds it.
struct LocatedFont {
    std::string path;
    int index = 0;      // face within the file
    bool bold = false;  // the face itself is bold (not to be emboldened by the reader)
    bool italic = false;
    bool standIn = false;  // a metric-compatible twin of the family asked for, not the family
};

// The installed face of the family closest to the style, or nothing when the family is not
// installed. Metric-compatible stand-ins that the font configuration binds to the name (Liberation
// Sans for Arial, for example) count as the family; the generic fallback does not. With
// embeddable set, only TrueType and OpenType files qualify. Lookups are cached for the process.
std::optional<LocatedFont> locateInstalledFont(const QString& family, bool bold, bool italic,
                                               bool embeddable);

}  // namespace vellora
