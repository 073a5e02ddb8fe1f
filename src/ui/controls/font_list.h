#pragma once

#include <QComboBox>
#include <QStringList>

namespace vellora::ui {

// Which entry of a font list shows a record's font, and whether that entry is a standard font.
struct FontChoice {
    int index = 0;
    bool standard = true;
    bool operator==(const FontChoice&) const = default;
};

// The entry for a stored font in a list whose first `standardCount` entries are the standard
// fonts and the rest installed families: a standard font by its standard entry, an installed font
// by its installed entry even when it is named like a standard one; a font the list does not hold
// falls back to the first entry, "Courier".
FontChoice chooseFontEntry(const QStringList& entries, int standardCount, const QString& font,
                           bool standard);

// The installed font families, sorted without regard to case, each once.
QStringList installedFontFamilies();

// The font drop-down list: the 14 standard PDF fonts, each marked with the standard picture,
// then (when asked for) every installed family, marked with the installed picture.
class FontList : public QComboBox {
    Q_OBJECT
  public:
    explicit FontList(bool withInstalledFonts, QWidget* parent = nullptr);

    // Rebuilds the entries from the fonts installed now, keeping the chosen font.
    void refill();

    // Selects the entry for a stored font (chooseFontEntry) and returns the choice.
    FontChoice selectFont(const QString& font, bool standard);

    bool isStandardEntry(int index) const { return index >= 0 && index < m_standardCount; }
    bool currentIsStandard() const { return isStandardEntry(currentIndex()); }

  private:
    void fill();

    bool m_withInstalled;
    int m_standardCount = 0;
};

}  // namespace vellora::ui
