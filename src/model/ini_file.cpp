#include "model/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "model/ini_text_codec.h"
#include "model/profile_numbers.h"

#include <algorithm>
#include <limits>

namespace vellora {

namespace {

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
    const QStringView t = trimmedBlanks(line);
    if (!t.startsWith(u'[')) return false;
    const qsizetype close = t.indexOf(u']');
    *name = trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
    return true;
}

bool isKeyLine(QStringView line) {
    const QStringView t = trimmedBlanks(line);
    return !t.isEmpty() && !t.startsWith(u';') && t.contains(u'=');
}

// The case-folded key of a key line: its text before the equals sign, trimmed.
QString foldedKey(QStringView line) {
    return line.left(line.indexOf(u'=')).trimmed().toString().toCaseFolded();
}

constexpr qsizetype kUncut = std::numeric_limits<qsizetype>::max();

bool isQuoted(QStringView value) {
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// The text after the equals sign. A value must stay on its line (a line break would start a new
// key or section), and reading trims blanks and takes one pair of enclosing quotes away; such a
// value goes inside quotes of its own so that it reads back as it was.
QString storedValue(const QString& value) {
    QString v = value;
    if (v.contains(u'\r') || v.contains(u'\n')) {
        v.replace(u'\r', u' ');
        v.replace(u'\n', u' ');
    }
    const bool blankAtEnd = !v.isEmpty() && (isBlank(v.front()) || isBlank(v.back()));
    if (blankAtEnd || isQuoted(v)) return u'"' + v + u'"';
    return v;
}

}  // namespace

IniFile::IniFile(const QString& path) {
    load(path);
    m_path = path;
}

bool IniFile::load(const QString& path) {
    m_path = path;
    m_loaded = false;
    m_error.clear();
    setContents(QString());
    QFile file(path);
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
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    setContents(decodeIniText(bytes));
    m_loaded = true;
    return true;
}

bool IniFile::loadForUpdate(const QString& path) {
    if (load(path)) return true;
    if (QFileInfo::exists(path)) return false;
    m_error.clear();
    return true;
}

void IniFile::setContents(const QString& text) {
    m_sections.clear();
    m_sections.append(Section{});  // lines before the first header
    m_crlf = text.contains(QStringLiteral("\r\n"));
    // Line by line without a copy of the whole text: a library file may hold millions of lines.
    const QStringView all(text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0) end = all.size();
        QStringView line = all.mid(start, end - start);
        start = end + 1;
        // Every carriage return at the end: one kept would be read as the line end next time.
        while (line.endsWith(u'\r')) line.chop(1);
        QString header;
        if (parseHeader(line, &header)) {
            m_sections.append(Section{header, true, {Line{line.toString(), QString()}}, {}});
            continue;
        }
        QString key;
        if (isKeyLine(line)) key = foldedKey(line);
        Section& section = m_sections.last();
        if (!key.isEmpty() && !section.keys.contains(key))
            section.keys.insert(key, section.lines.size());
        section.lines.append(Line{line.toString(), key});
    }
    rebuildIndex();
}

void IniFile::rebuildIndex() {
    m_lastSection.clear();
    m_lastSectionIndex = -1;
    m_hintSection = -1;
    m_sectionIndex.clear();
    for (int i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].hasHeader) continue;
        const QString folded = fold(m_sections[i].name);
        if (!m_sectionIndex.contains(folded)) m_sectionIndex.insert(folded, i);
    }
}

int IniFile::sectionIndex(const QString& section) const {
    // Reads come section by section: the last section found is found again without folding.
    if (m_lastSectionIndex >= 0 && section == m_lastSection) return m_lastSectionIndex;
    const int index = m_sectionIndex.value(fold(section), -1);
    if (index >= 0) {
        m_lastSection = section;
        m_lastSectionIndex = index;
    }
    return index;
}

const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const {
    const int s = sectionIndex(section);
    if (s < 0) return nullptr;
    const Section& target = m_sections[s];
    // A record's keys are read in the order they are written: the line after the one found
    // last is tried first, and taken when it is the first line of its key.
    if (m_hintSection == s && m_hintLine + 1 < target.lines.size()) {
        const Line& next = target.lines[m_hintLine + 1];
        if (!next.key.isEmpty() && next.key.compare(key, Qt::CaseInsensitive) == 0 &&
            target.keys.value(next.key, -1) == m_hintLine + 1) {
            ++m_hintLine;
            return &next;
        }
    }
    const auto found = target.keys.constFind(fold(key));
    if (found == target.keys.constEnd()) return nullptr;
    m_hintSection = s;
    m_hintLine = *found;
    return &target.lines[*found];
}

bool IniFile::hasSection(const QString& section) const {
    return sectionIndex(section) >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findLine(section, key) != nullptr;
}

int IniFile::sectionNumber(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) return -1;
    const QStringView digits = QStringView(name).mid(prefix.size());
    // At most ten digits: the largest int has ten.
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0'))
        return -1;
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
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int IniFile::keyCount(const QString& section) const {
    const int s = sectionIndex(section);
    if (s < 0) return 0;
    int count = 0;
    for (const Line& line : m_sections[s].lines)
        if (!line.key.isEmpty()) ++count;
    return count;
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    for (const Section& s : m_sections)
        if (s.hasHeader) names.append(s.name);
    return names;
}

QString IniFile::readValue(const QString& section, const QString& key, const QString& defaultValue,
                           qsizetype maxLength) const {
    const Line* line = findLine(section, key);
    QString value =
        line ? trimBlanks(QStringView(line->text).mid(line->text.indexOf(u'=') + 1)) : defaultValue;
    if (line && isQuoted(value)) value = value.mid(1, value.size() - 2);
    if (value.size() > maxLength) value.truncate(maxLength);
    return value;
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
    if (!findLine(section, key)) return defaultValue;
    return parseProfileInt(readString(section, key));
}

double IniFile::readDouble(const QString& section, const QString& key, double defaultValue) const {
    // Uncut: a large value written with five decimals may be longer than a string may be.
    return parseDecimalDouble(readValue(section, key, formatFixed7(defaultValue), kUncut));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString text = key + u'=' + storedValue(value);
    Section& target = m_sections[sectionForWrite(section)];
    const QString folded = fold(key);
    const auto found = target.keys.constFind(folded);
    if (found != target.keys.constEnd()) {
        // Keep the key as the file spells it.
        Line& line = target.lines[*found];
        line.text = line.text.left(line.text.indexOf(u'=')) + u'=' + storedValue(value);
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay between them.
    qsizetype at = target.lines.size();
    while (at > 1 && trimmedBlanks(target.lines[at - 1].text).isEmpty()) --at;
    if (at < target.lines.size()) {
        for (qsizetype& index : target.keys) {
            if (index >= at) ++index;
        }
        m_hintSection = -1;
    }
    target.lines.insert(at, Line{text, folded});
    if (!folded.isEmpty()) target.keys.insert(folded, at);
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeDouble(const QString& section, const QString& key, double value) {
    writeString(section, key, formatFixed5(value));
}

void IniFile::removeSection(const QString& section) {
    const QString folded = fold(section);
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i)
        if (m_sections[i].hasHeader && fold(m_sections[i].name) == folded) m_sections.removeAt(i);
    rebuildIndex();
}

QString IniFile::lineKey(const QString& line) {
    return isKeyLine(line) ? fold(line.left(line.indexOf(u'='))) : QString();
}

QStringList IniFile::sectionKeyLines(const QString& section,
                                     const std::function<bool(const QString& key)>& wanted) const {
    const int s = sectionIndex(section);
    QStringList texts;
    if (s < 0) return texts;
    for (const Line& line : m_sections[s].lines)
        if (!line.key.isEmpty() && wanted(line.key)) texts.append(line.text);
    return texts;
}

QStringList IniFile::sectionLines(const QString& section) const {
    const int s = sectionIndex(section);
    if (s < 0) return {};
    const QList<Line>& lines = m_sections[s].lines;
    qsizetype end = lines.size();
    while (end > 1 && trimBlanks(lines[end - 1].text).isEmpty()) --end;
    QStringList texts;
    for (qsizetype i = 1; i < end; ++i) texts.append(lines[i].text);
    return texts;
}

int IniFile::sectionForWrite(const QString& section) {
    const int s = sectionIndex(section);
    if (s >= 0) return s;
    m_sections.append(Section{section, true, {Line{u'[' + section + u']', QString()}}, {}});
    m_sectionIndex.insert(fold(section), int(m_sections.size() - 1));
    return int(m_sections.size() - 1);
}

void IniFile::setSectionLines(const QString& section, const QStringList& texts) {
    m_hintSection = -1;
    Section& target = m_sections[sectionForWrite(section)];
    // The blank lines that part it from the next section stay.
    QList<Line> trailing;
    while (target.lines.size() > 1 && trimBlanks(target.lines.last().text).isEmpty())
        trailing.prepend(target.lines.takeLast());
    target.lines.resize(1);
    target.keys.clear();
    for (const QString& text : texts) {
        const QString key = lineKey(text);
        if (!key.isEmpty() && !target.keys.contains(key))
            target.keys.insert(key, target.lines.size());
        target.lines.append(Line{text, key});
    }
    target.lines.append(trailing);
}

void IniFile::appendSectionLines(const QString& section, const QStringList& texts) {
    QStringList lines = sectionLines(section);
    for (const QString& text : texts) {
        const QString key = lineKey(text);
        if (key.isEmpty() || !hasKey(section, key)) lines.append(text);
    }
    setSectionLines(section, lines);
}

QByteArray IniFile::toBytes() const {
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    qsizetype length = 0;
    for (const Section& s : m_sections)
        for (const Line& line : s.lines) length += line.text.size() + eol.size();
    QString text;
    text.reserve(length);
    for (const Section& s : m_sections) {
        for (const Line& line : s.lines) {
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
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    m_path = path;
    return true;
}

}  // namespace vellora
