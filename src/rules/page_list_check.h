#pragma once

#include <QString>

namespace vellora {

// Result of checking a page list as typed: when it is not acceptable, the wrong part of the text
// as its start and length (in UTF-16 code units), ready to be selected in the edit.
struct PageListCheck {
    bool ok = true;
    int start = 0;
    int length = 0;
    bool operator==(const PageListCheck&) const = default;
};

// Whether a page-list edit takes this typed character (digits, "," and "-").
bool acceptsPageListCharacter(QChar c);

// Checks a page list before it is kept. Entries are separated by commas and may have blanks
// around them; each entry is a page ("7"), a page from the end ("-2") or a range of two such
// ends ("10-15", "10--2", "-3-4"). A page number is never 0. The first entry that breaks these
// rules is reported; so is a text holding no page at all. An empty or blank text is accepted: the
// caller reports a missing list on its own.
PageListCheck checkPageList(const QString& text);

}  // namespace vellora
