/*
 * Fills a combo box with the standard PDF font names and then, when asked to, the installed
 * families. It also maps a stored font name and its standard flag to an entry. The count of
 * leading standard entries is kept, and both entry selection and isStandardEntry depend on it.
 * refill rebuilds the list with signals blocked and then selects the previous font again.
 */
#include "ui/controls/font_list.h"

#include <QFontDatabase>
#include <QSignalBlocker>

#include <algorithm>

#include "engine/standard_fonts.h"
#include "ui/controls/editor_pictures.h"

namespace vellora::ui {

FontChoice chooseFontEntry(const QStringList& entries, int standardCount, const QString& font,
                           bool standard) {
    const int found = static_cast<int>(entries.indexOf(font));
    // An unknown font falls back to entry 0 and counts as standard.
    if (found < 0) return {0, true};
    // A match that lies only past the standard entries can only be an installed family.
    if (found >= standardCount) return {found, false};
    if (standard) return {found, true};
    // An installed font that carries a standard font's name: its own entry comes later.
    const int installed = static_cast<int>(entries.indexOf(font, found + 1));
    if (installed >= 0) return {installed, false};
    // If no installed entry carries that name, the font falls back as an unknown font does.
    return {0, true};
}

QStringList installedFontFamilies() {
    QStringList families = QFontDatabase::families();
    // The stable sort keeps names that differ only in case in their original order; unique then
    // removes only exact duplicates.
    std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

FontList::FontList(bool withInstalledFonts, QWidget* parent)
    : QComboBox(parent), m_withInstalled(withInstalledFonts) {
    setIconSize(QSize(16, 16));
    fill();
}

void FontList::fill() {
    const QIcon standardPicture = editorIcon(QStringLiteral("font-standard"));
    const QIcon installedPicture = editorIcon(QStringLiteral("font-installed"));
    clear();
    const QStringList& standard = standardFontNames();
    m_standardCount = static_cast<int>(standard.size());
    for (const QString& name : standard) addItem(standardPicture, name);
    if (!m_withInstalled) return;
    for (const QString& family : installedFontFamilies()) addItem(installedPicture, family);
}

void FontList::refill() {
    const QString font = currentText();
    const bool standard = currentIsStandard();
    {
        // Blocking signals keeps clearing and filling from reporting selection changes; the
        // selectFont call afterwards is not blocked.
        const QSignalBlocker quiet(this);
        fill();
    }
    selectFont(font, standard);
}

FontChoice FontList::selectFont(const QString& font, bool standard) {
    QStringList entries;
    entries.reserve(count());
    for (int i = 0; i < count(); ++i) entries << itemText(i);
    const FontChoice choice = chooseFontEntry(entries, m_standardCount, font, standard);
    setCurrentIndex(choice.index);
    return choice;
}

}  // namespace vellora::ui
