/*
 * Holds an INI file in memory as a list of sections, each a list of lines kept verbatim, so a save
 * writes every untouched line back as it was read. setContents splits decoded text into sections
 * at header lines and stores each key line's key position and hash; rebuildIndex maps each folded
 * section name to its first section. Reads go through sectionIndex, then findKey, then lineValue,
 * helped by a one-entry cache of the last section and, in long sections, a key index built on
 * first use that every change drops through changed(). Writes edit or insert lines in place, and
 * saveAs writes them out with the line ending the text was read with.
 */
#include "model/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "model/case_folding.h"
#include "model/ini_text_codec.h"
#include "model/profile_numbers.h"
#include "model/whole_file_commit.h"

#include <algorithm>
#include <limits>

namespace vellora {

namespace {

// Only space and tab count as blanks here, unlike QString::trimmed, which also strips other
// whitespace.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b).toString();
}

QStringView trimmedBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// True for a "[name]" header line, with the name.
bool parseHeader(QStringView line, QString* name) {
    // A leading bracket alone makes a header: the name runs to the first ']' or, with none, to the
    // line's end, and text after ']' is ignored, so "[ Main ] ;note" gives "Main".
    const QStringView t = trimmedBlanks(line);
    if (!t.startsWith(u'[')) return false;
    const qsizetype close = t.indexOf(u']');
    *name = trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
    return true;
}

bool isKeyLine(QStringView line) {
    const QStringView t = trimmedBlanks(line);
    // Comment lines start with ';' after the blanks; any other line holding '=' anywhere counts,
    // even "=x", whose key makeLine then finds empty.
    return !t.isEmpty() && !t.startsWith(u';') && t.contains(u'=');
}

QString fold(QStringView s) {
    // QStringView::trimmed removes all surrounding whitespace before folding, so names compare
    // without their outer spaces.
    return caseFolded(s.trimmed());
}

// The hash of the folded text, FNV-1a over its UTF-16 units.
size_t foldedHash(QStringView s) {
    // Starts at the FNV-1a offset basis; the ASCII loop lowers A to Z exactly as caseFolded does
    // for ASCII text, so "Key" and "KEY" hash alike.
    size_t h = 14695981039346656037ull;
    const auto mix = [&h](char16_t u) { h = (h ^ u) * 1099511628211ull; };
    for (QChar c : s) {
        if (c.unicode() >= 0x80) {
            // At the first non-ASCII unit the partial hash is discarded and the whole text is
            // hashed again in its fully folded form, keeping the result equal to the hash of
            // caseFolded(s).
            h = 14695981039346656037ull;
            for (QChar f : caseFolded(s)) mix(f.unicode());
            return h;
        }
        const char16_t u = c.unicode();
        mix(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return h;
}

// Sections this long find their keys through an index rather than a scan.
constexpr qsizetype kIndexedSectionLines = 64;

// As a length limit it makes left() keep the whole value.
constexpr qsizetype kUncut = std::numeric_limits<qsizetype>::max();

bool isQuoted(QStringView value) {
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// The text after the equals sign. A value must stay on its line (a line break would start a new
// key or section), and reading trims blanks and takes one pair of enclosing quotes away; such a
// value goes inside quotes of its own so that it reads back as it was.
QString storedValue(const QString& value) {
    QString v = value;
    // Line breaks become spaces, so a multi-line value reads back with spaces in their place.
    if (v.contains(u'\r') || v.contains(u'\n')) {
        v.replace(u'\r', u' ');
        v.replace(u'\n', u' ');
    }
    const bool blankAtEnd = !v.isEmpty() && (isBlank(v.front()) || isBlank(v.back()));
    // Example: " a" is written as "\" a\"" and "\"x\"" as "\"\"x\"\""; a read strips one pair of
    // quotes and keeps the blanks inside, giving back the original.
    if (blankAtEnd || isQuoted(v)) return u'"' + v + u'"';
    return v;
}

// "key=value", built in one allocation: a library is written millions of keys at a time.
QString keyValueLine(QStringView key, const QString& value) {
    const QString stored = storedValue(value);
    QString line;
    // The exact length is reserved, so the three appends never reallocate.
    line.reserve(key.size() + 1 + stored.size());
    line.append(key).append(u'=').append(stored);
    return line;
}

}  // namespace

IniFile::IniFile(const QString& path) {
    // A failed load leaves empty contents with the path set, so a later save creates the file
    // there.
    load(path);
    m_path = path;
}

bool IniFile::load(const QString& path) {
    m_path = path;
    // State is reset first, so every failure return below leaves empty contents, wasLoaded() false
    // and the path recorded.
    m_loaded = false;
    m_error.clear();
    setContents(QString());
    QFile file(path);
    // isFile() is false both for a missing path and for a directory; exists() then tells the two
    // apart for the message.
    if (!QFileInfo(path).isFile()) {
        m_error = QFileInfo::exists(path)
                      ? QStringLiteral("cannot read %1: not a file").arg(path)
                      : QStringLiteral("cannot read %1: no such file").arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll() does not report failure itself, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    setContents(decodeIniText(bytes));
    m_loaded = true;
    return true;
}

bool IniFile::loadForUpdate(const QString& path) {
    // Only a missing file may start an update from empty, with load()'s "no such file" message
    // cleared; an existing but unreadable one stops it.
    if (load(path)) return true;
    if (QFileInfo::exists(path)) return false;
    m_error.clear();
    return true;
}

void IniFile::setContents(const QString& text) {
    m_sections.clear();
    // Section 0 is the headerless block, possibly empty, so every line has a section to go into.
    m_sections.append(Section{});  // lines before the first header
    // One CRLF anywhere makes toBytes() write every line back with CRLF.
    m_crlf = text.contains(QStringLiteral("\r\n"));
    // Line by line without a copy of the whole text: a library file may hold millions of lines.
    const QStringView all(text);
    // A final newline ends the loop without an extra empty line: "a\nb\n" gives the lines "a" and
    // "b", which toBytes() writes back as "a\nb\n".
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0) end = all.size();
        QStringView line = all.mid(start, end - start);
        start = end + 1;
        // Every carriage return at the end: one kept would be read as the line end next time.
        while (line.endsWith(u'\r')) line.chop(1);
        QString header;
        if (parseHeader(line, &header)) {
            m_sections.append(Section{header, true, {Line{line.toString()}}, {}, false});
            continue;
        }
        m_sections.last().lines.append(makeLine(line.toString()));
    }
    // Section positions have all changed, so the name index and the last-section cache are
    // rebuilt.
    rebuildIndex();
}

void IniFile::rebuildIndex() {
    m_lastSection.clear();
    m_lastSectionIndex = -1;
    m_sectionIndex.clear();
    for (int i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].hasHeader) continue;
        const QString name = fold(m_sections[i].name);
        // Only the first section of each folded name is indexed: with "[A]" twice, reads and
        // writes reach the first, and only sectionLinesAt reaches the second.
        if (!m_sectionIndex.contains(name)) m_sectionIndex.insert(name, i);
    }
}

int IniFile::sectionIndex(const QString& section) const {
    // Reads come section by section: the last section found is found again without folding.
    if (m_lastSectionIndex >= 0 && section == m_lastSection) return m_lastSectionIndex;
    const int index = m_sectionIndex.value(fold(section), -1);
    // Only hits are cached, so a missing section is looked up again each time.
    if (index >= 0) {
        m_lastSection = section;
        m_lastSectionIndex = index;
    }
    return index;
}

IniFile::Line IniFile::makeLine(QString text) {
    Line line{std::move(text)};
    // The key's position is stored as an offset into text rather than as a view, so it stays right
    // when the Line is moved or copied into the section's list.
    if (!isKeyLine(line.text)) return line;
    const QStringView before = QStringView(line.text).left(line.text.indexOf(u'='));
    const QStringView key = before.trimmed();
    // A line such as "=value" has an empty key and stays a plain line that no lookup finds.
    if (key.isEmpty()) return line;
    line.keyStart = key.data() - line.text.constData();
    line.keyLength = key.size();
    line.keyHash = foldedHash(key);
    return line;
}

qsizetype IniFile::findKey(const Section& section, QStringView key) {
    // The key asked for is trimmed just as keys on lines are, so " Name " finds "Name=x".
    key = key.trimmed();
    if (key.isEmpty()) return -1;
    const QList<Line>& lines = section.lines;
    // Beyond 64 lines the index is built on first use; mutable members let a const lookup fill it,
    // and changed() clears it whenever lines move.
    if (lines.size() > kIndexedSectionLines) {
        if (!section.indexed) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (!lines[i].isKey()) continue;
                const QString key = caseFolded(lines[i].key());
                // Only the first line of each folded key is indexed, matching the scan below,
                // which also returns the first match.
                if (!section.keyIndex.contains(key)) section.keyIndex.insert(key, i);
            }
            section.indexed = true;
        }
        return section.keyIndex.value(caseFolded(key), -1);
    }
    const size_t hash = foldedHash(key);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // The stored hash rejects almost every other line cheaply; the case-insensitive compare
        // then rules out collisions.
        if (line.keyHash == hash && line.isKey() &&
            line.key().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const {
    const int s = sectionIndex(section);
    if (s < 0) return nullptr;
    const qsizetype found = findKey(m_sections[s], key);
    return found < 0 ? nullptr : &m_sections[s].lines[found];
}

bool IniFile::hasSection(const QString& section) const {
    return sectionIndex(section) >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findLine(section, key) != nullptr;
}

int IniFile::sectionNumber(const QString& name, const QString& prefix) {
    // The prefix is matched without case, like section names elsewhere, but the number's spelling
    // is strict.
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) return -1;
    const QStringView digits = QStringView(name).mid(prefix.size());
    // At most ten digits: the largest int has ten.
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0'))
        return -1;
    // n is 64-bit, so ten digits cannot overflow before the range test. With prefix "List":
    // "List12" gives 12; "List012", "List" and "List-1" give -1; "List2147483648" has ten digits
    // but exceeds the largest int and gives -1.
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n <= std::numeric_limits<int>::max() ? int(n) : -1;
}

QList<int> IniFile::numberedSections(const QString& prefix, int below) const {
    QList<int> numbers;
    for (const Section& s : m_sections) {
        if (!s.hasHeader) continue;
        const int n = sectionNumber(s.name, prefix);
        if (n >= 0 && n < below) numbers.append(n);
    }
    // Sections of the same name yield the same number more than once; sort and unique leave each
    // number once.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int IniFile::keyCount(const QString& section) const {
    const int s = sectionIndex(section);
    if (s < 0) return 0;
    int count = 0;
    // Every key line counts, duplicates of a key included.
    for (const Line& line : m_sections[s].lines)
        if (line.isKey()) ++count;
    return count;
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    // Names come in file order with duplicates, the order sectionLinesAt numbers.
    for (const Section& s : m_sections)
        if (s.hasHeader) names.append(s.name);
    return names;
}

namespace {

// The value of a key line as a read gives it: blanks trimmed, one pair of quotes taken away, cut.
QStringView lineValue(const QString& text, qsizetype maxLength) {
    // Key lines always hold '=', so indexOf is never -1 here; only blanks are trimmed and only one
    // outer pair of quotes goes, so "\"\"x\"\"" reads as "\"x\"".
    QStringView value = trimmedBlanks(QStringView(text).mid(text.indexOf(u'=') + 1));
    if (isQuoted(value)) value = value.mid(1, value.size() - 2);
    return value.left(maxLength);
}

}  // namespace

QString IniFile::readValue(const QString& section, const QString& key, const QString& defaultValue,
                           qsizetype maxLength) const {
    if (const Line* line = findLine(section, key))
        return lineValue(line->text, maxLength).toString();
    // The default is cut to the same length a stored value would be.
    return defaultValue.left(maxLength);
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return readValue(section, key, defaultValue, kMaxValueLength);
}

QString IniFile::readPath(const QString& section, const QString& key,
                          const QString& defaultValue) const {
    return readValue(section, key, defaultValue, kUncut);
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    const Line* line = findLine(section, key);
    return line ? parseProfileInt(lineValue(line->text, kMaxValueLength)) : defaultValue;
}

double IniFile::readDouble(const QString& section, const QString& key, double defaultValue) const {
    // Uncut: a large value written with five decimals may be longer than a string may be.
    const Line* line = findLine(section, key);
    // The default goes through formatFixed7 and the same parse as stored text, so a missing key
    // yields it rounded to seven decimals rather than the exact double.
    return line ? parseDecimalDouble(lineValue(line->text, kUncut))
                : parseDecimalDouble(formatFixed7(defaultValue));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A missing section is first added at the end of the file.
    Section& target = m_sections[sectionForWrite(section)];
    const qsizetype found = findKey(target, key);
    if (found >= 0) {
        // Keep the key as the file spells it.
        Line& line = target.lines[found];
        // The text before '=' is kept verbatim, blanks included, so the Line's keyStart, keyLength
        // and keyHash still hold and the key index needs no reset.
        line.text = keyValueLine(QStringView(line.text).left(line.text.indexOf(u'=')), value);
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay between them.
    qsizetype at = target.lines.size();
    while (at > 1 && trimmedBlanks(target.lines[at - 1].text).isEmpty()) --at;
    target.lines.insert(at, makeLine(keyValueLine(key, value)));
    // The insert shifts line positions, so the section's key index is dropped.
    changed(target);
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeDouble(const QString& section, const QString& key, double value) {
    writeString(section, key, formatFixed5(value));
}

void IniFile::removeSection(const QString& section) {
    const QString name = fold(section);
    // Every section of that folded name is removed; walking backwards keeps removeAt from shifting
    // sections still to visit.
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i)
        if (m_sections[i].hasHeader && fold(m_sections[i].name) == name) m_sections.removeAt(i);
    // Section positions shift, so the name index and cache are rebuilt.
    rebuildIndex();
}

QString IniFile::lineKey(const QString& line) {
    // The key is the text before the first '=', trimmed and folded: the form appendSectionLines
    // compares.
    return isKeyLine(line) ? fold(QStringView(line).left(line.indexOf(u'='))) : QString();
}

size_t IniFile::keyHash(QStringView key) {
    // Trimming first gives the same hash makeLine stores for a key with blanks around it.
    return foldedHash(key.trimmed());
}

bool IniFile::sectionKeysWithin(const QString& section, const QHash<size_t, QString>& known) const {
    const int s = sectionIndex(section);
    // A missing section has no keys, so none lies outside `known`.
    if (s < 0) return true;
    for (const Line& line : m_sections[s].lines) {
        if (!line.isKey()) continue;
        const auto found = known.constFind(line.keyHash);
        // The hash only narrows the search; the text compare decides, so a foreign key whose hash
        // collides still gives false.
        if (found == known.constEnd() || line.key().compare(*found, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

QStringList IniFile::sectionKeyLines(const QString& section,
                                     const std::function<bool(const QString& key)>& wanted) const {
    const int s = sectionIndex(section);
    QStringList texts;
    if (s < 0) return texts;
    for (const Line& line : m_sections[s].lines)
        if (line.isKey() && wanted(caseFolded(line.key()))) texts.append(line.text);
    return texts;
}

QStringList IniFile::sectionLines(const QString& section) const {
    const int s = sectionIndex(section);
    return s < 0 ? QStringList() : linesOf(m_sections[s]);
}

QStringList IniFile::sectionLinesAt(qsizetype nth) const {
    // Every section has its header but the lines before the first one.
    const qsizetype s = nth + (!m_sections.isEmpty() && !m_sections[0].hasHeader ? 1 : 0);
    return nth < 0 || s >= m_sections.size() ? QStringList() : linesOf(m_sections[s]);
}

QStringList IniFile::linesOf(const Section& section) {
    const QList<Line>& lines = section.lines;
    qsizetype end = lines.size();
    while (end > 1 && trimBlanks(lines[end - 1].text).isEmpty()) --end;
    QStringList texts;
    for (qsizetype i = 1; i < end; ++i) texts.append(lines[i].text);
    return texts;
}

int IniFile::sectionForWrite(const QString& section) {
    const int s = sectionIndex(section);
    if (s >= 0) return s;
    m_sections.append(Section{section, true, {Line{u'[' + section + u']'}}, {}, false});
    m_sectionIndex.insert(fold(section), int(m_sections.size() - 1));
    return int(m_sections.size() - 1);
}

void IniFile::setSectionLines(const QString& section, const QStringList& texts) {
    Section& target = m_sections[sectionForWrite(section)];
    // The blank lines that part it from the next section stay.
    QList<Line> trailing;
    // Trailing blank lines are set aside so they follow the new lines, keeping the gap before the
    // next section.
    while (target.lines.size() > 1 && trimBlanks(target.lines.last().text).isEmpty())
        trailing.prepend(target.lines.takeLast());
    // resize(1) keeps only the header line.
    target.lines.resize(1);
    for (const QString& text : texts) target.lines.append(makeLine(text));
    target.lines.append(trailing);
    // Line positions changed, so the key index is dropped.
    changed(target);
}

bool IniFile::hasSectionNamed(const QString& name) const {
    // Unlike the other lookups, this compares names exactly, with no folding or trimming.
    return std::any_of(m_sections.cbegin(), m_sections.cend(),
                       [&](const Section& s) { return s.hasHeader && s.name == name; });
}

void IniFile::appendSection(const QString& name, const QStringList& texts) {
    Section added{name, true, {Line{u'[' + name + u']'}}, {}, false};
    for (const QString& text : texts) added.lines.append(makeLine(text));
    m_sections.append(std::move(added));
    const QString folded = fold(name);
    // An earlier section of the same folded name keeps the index entry, so reads still find it.
    if (!m_sectionIndex.contains(folded)) m_sectionIndex.insert(folded, int(m_sections.size() - 1));
}

void IniFile::appendSectionLines(const QString& section, const QStringList& texts) {
    QStringList lines = sectionLines(section);
    QSet<QString> keys;
    for (const QString& text : lines) keys.insert(lineKey(text));
    for (const QString& text : texts) {
        const QString key = lineKey(text);
        // Lines without a key, such as blanks and comments, are always appended; key lines only
        // when their folded key is new to the section.
        if (key.isEmpty() || !keys.contains(key)) lines.append(text);
    }
    // Going through setSectionLines keeps the section's trailing blank lines after the added ones.
    setSectionLines(section, lines);
}

QByteArray IniFile::toBytes() const {
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The total length is summed first, so the text is built in one allocation.
    qsizetype length = 0;
    for (const Section& s : m_sections)
        for (const Line& line : s.lines) length += line.text.size() + eol.size();
    QString text;
    text.reserve(length);
    for (const Section& s : m_sections) {
        for (const Line& line : s.lines) {
            // Every line, the last included, is followed by the line ending, so the output always
            // ends with one.
            text += line.text;
            text += eol;
        }
    }
    return text.toUtf8();
}

bool IniFile::save() {
    return saveAs(m_path);
}

bool IniFile::saveAs(const QString& path) {
    m_error.clear();
    // A default-constructed IniFile that was never given a path fails here.
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only when committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = toBytes();
    // A short write or a failed commit discards the temporary file through cancelWriting(),
    // leaving the old file as it was.
    if (file.write(bytes) != bytes.size() || !commitWholeFile(file)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // The path changes only on success, so after a failed saveAs, save() still targets the old
    // path.
    m_path = path;
    return true;
}

}  // namespace vellora
