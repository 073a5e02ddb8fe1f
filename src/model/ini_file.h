#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vellora {

// An INI file with the behaviour of the classic profile functions: sections and keys are matched
// without regard to case, a write changes the key in place and keeps every other line (comments
// included), a new key goes to the end of its section and a new section to the end of the file.
// The whole file is held in memory; save() writes it through a temporary file renamed over the
// target, so a crash or a full disk never leaves a half-written file.
class IniFile {
  public:
    // Longest string a read gives back; longer values are cut.
    static constexpr int kMaxValueLength = 259;

    IniFile() = default;
    // Loads the file when it exists; a missing file gives an empty one with that path.
    explicit IniFile(const QString& path);

    // Replaces the contents with the file's. False (contents emptied) when the file is missing or
    // cannot be read; errorString() says why.
    bool load(const QString& path);
    // Prepares a change of the file at path: loads it when it exists, starts empty when it does
    // not. False when it exists but cannot be read: saving would then destroy what it holds.
    bool loadForUpdate(const QString& path);
    // Parses text (already decoded) as the file's contents.
    void setContents(const QString& text);

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    // True after a successful load() of an existing file.
    bool wasLoaded() const { return m_loaded; }
    const QString& errorString() const { return m_error; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionNames() const;
    // The numbers n, ascending and each once, of the sections named prefix + n (n in decimal as
    // written by the lists: no sign, no leading zero) with n below `below`. A file that claims
    // more sections than it has costs only what it holds.
    QList<int> numberedSections(const QString& prefix, int below) const;
    // n of a section name prefix + n written that way, or -1.
    static int sectionNumber(const QString& name, const QString& prefix);
    // Number of key lines in the section (0 when missing).
    int keyCount(const QString& section) const;

    // Value trimmed of blanks, one enclosing pair of double quotes removed, cut to 259
    // characters; defaultValue when the section or key is missing.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // As readString, but never cut: a path cut short would name another file.
    QString readPath(const QString& section, const QString& key,
                     const QString& defaultValue = QString()) const;
    // Signed decimal ("0x" hex accepted); text that is not a number gives 0, a missing key the
    // default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // A missing key yields defaultValue rounded to seven decimals; text that does not start with
    // a number gives 0.
    double readDouble(const QString& section, const QString& key, double defaultValue) const;

    // Written so that readString gives it back: a value that has blanks at either end, or
    // begins and ends with a double quote, is written inside one more pair of double quotes.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);  // "%d"
    // "%0.5f", however large the value.
    void writeDouble(const QString& section, const QString& key, double value);
    void removeSection(const QString& section);

    // The lines of a section as they stand in the file, without its header and the blank lines
    // that end it (empty when the section is missing).
    QStringList sectionLines(const QString& section) const;
    // As sectionLines, for the section named sectionNames()[nth]: reaches a section that reads do
    // not, one named as an earlier one.
    QStringList sectionLinesAt(qsizetype nth) const;
    // The key lines of a section whose case-folded key `wanted` accepts, as they stand.
    QStringList sectionKeyLines(const QString& section,
                                const std::function<bool(const QString& key)>& wanted) const;
    // Replaces the section's lines (its header stays where it is); a missing section is added at
    // the end of the file.
    void setSectionLines(const QString& section, const QStringList& lines);
    // True when a section's header holds exactly this name (same case, same characters).
    bool hasSectionNamed(const QString& name) const;
    // Adds a section of that name at the end of the file even when one of the same name (as
    // reads find names) stands before it; reads keep finding the earlier one.
    void appendSection(const QString& name, const QStringList& lines);
    // Adds lines at the end of the section, leaving out key lines whose key it already has.
    void appendSectionLines(const QString& section, const QStringList& lines);
    // The hash a key line's key is found by, the same for every spelling of the key.
    static size_t keyHash(QStringView key);
    // True when every key of the section is one of `known` (case-folded keys by their keyHash):
    // a quick check that nothing beyond them is there, before sectionKeyLines folds each key.
    bool sectionKeysWithin(const QString& section, const QHash<size_t, QString>& known) const;
    // The case-folded key of a "key=value" line; empty for any other line.
    static QString lineKey(const QString& line);

    // The contents as they would be written (UTF-8 without BOM; the line ending the file was
    // read with, LF for a new file).
    QByteArray toBytes() const;
    // Writes to path() (or to another path) atomically. False with errorString() on failure; the
    // previous file is then untouched.
    bool save();
    bool saveAs(const QString& path);

  private:
    struct Line {
        QString text;
        // Where a "key=value" line's trimmed key stands in text; length 0 for any other line.
        qsizetype keyStart = 0;
        qsizetype keyLength = 0;
        size_t keyHash = 0;  // of the case-folded key
        QStringView key() const { return QStringView(text).mid(keyStart, keyLength); }
        bool isKey() const { return keyLength > 0; }
    };
    struct Section {
        QString name;  // as written in the header; the block before the first header has none
        bool hasHeader = false;
        QList<Line> lines;
        // Folded key -> its first line, built on the first look-up in a long section and
        // dropped by every change: a record's few keys are found faster by their hashes alone.
        mutable QHash<QString, qsizetype> keyIndex;
        mutable bool indexed = false;
    };

    static Line makeLine(QString text);
    // The first line of the key in the section, or -1.
    static qsizetype findKey(const Section& section, QStringView key);
    static void changed(Section& section) {
        section.keyIndex.clear();
        section.indexed = false;
    }
    const Line* findLine(const QString& section, const QString& key) const;
    static QStringList linesOf(const Section& section);
    QString readValue(const QString& section, const QString& key, const QString& defaultValue,
                      qsizetype maxLength) const;
    int sectionIndex(const QString& section) const;
    // The section's index, the section added at the end of the file when missing.
    int sectionForWrite(const QString& section);
    void rebuildIndex();

    QString m_path;
    QString m_error;
    bool m_loaded = false;
    bool m_crlf = false;
    QList<Section> m_sections;
    QHash<QString, int> m_sectionIndex;  // folded name -> first section of that name
    // Where the last read found its section, so that reads section by section need no look-up
    // by folded names. Reads change it: one IniFile is for one thread at a time.
    mutable QString m_lastSection;
    mutable int m_lastSectionIndex = -1;
};

}  // namespace vellora
