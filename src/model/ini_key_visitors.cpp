#include "model/ini_key_visitors.h"

#include "model/password_scrambling.h"
#include "model/profile_numbers.h"

#include <QStringDecoder>

namespace vellora {

namespace {

// A line of page numbers is closed once it has reached this length.
constexpr int kPageLineLength = 250;

QString scrambleUtf8(const QString& value) {
    return ScramblePassword(QString::fromLatin1(value.toUtf8()));
}

// The scrambled form of UTF-8 text: pairs of capital letters, each pair a byte (at most "JV"),
// that unscramble to valid UTF-8. Anything else is the value in clear.
QString unscrambleUtf8(const QString& value) {
    if (value.size() % 2 != 0) return value;
    for (qsizetype i = 0; i < value.size(); i += 2) {
        const QChar high = value[i];
        const QChar low = value[i + 1];
        if (high < u'A' || high > u'J' || low < u'A' || low > u'Z') return value;
        if ((high.unicode() - u'A') * 26 + (low.unicode() - u'A') > 0xFF) return value;
    }
    const QByteArray bytes = UnscramblePassword(value).toLatin1();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? value : text;
}

}  // namespace

IniKeyWriter& IniKeyWriter::operator()(const char* name, const QString& value) {
    m_file.writeString(m_section, key(name), value);
    return *this;
}

IniKeyWriter& IniKeyWriter::operator()(const char* name, int value) {
    m_file.writeInt(m_section, key(name), value);
    return *this;
}

IniKeyWriter& IniKeyWriter::operator()(const char* name, double value) {
    m_file.writeDouble(m_section, key(name), value);
    return *this;
}

IniKeyWriter& IniKeyWriter::path(const char* name, const QString& value) {
    return (*this)(name, value);
}

void IniKeyWriter::password(const char* name, const QString& value) {
    m_file.writeString(m_section, key(name), ScramblePassword(value));
}

void IniKeyWriter::secret(const char* name, const QString& value) {
    m_file.writeString(m_section, key(name), scrambleUtf8(value));
}

void IniKeyWriter::pageList(const char* name, const QList<int>& pages) {
    int lineNumber = 0;
    qsizetype next = 0;
    // The length test comes before each append, so a line may end one number past 250.
    do {
        QString line;
        while (next < pages.size() && line.size() < kPageLineLength)
            line += QString::number(pages[next++]) + u',';
        m_file.writeString(m_section, key(name) + QString::number(lineNumber++), line);
    } while (next < pages.size());
    m_file.writeInt(m_section, key(name) + QStringLiteral("Line"), lineNumber);
}

IniKeyReader& IniKeyReader::operator()(const char* name, QString& value) {
    value = m_file.readString(m_section, key(name), value);
    return *this;
}

IniKeyReader& IniKeyReader::operator()(const char* name, int& value) {
    value = m_file.readInt(m_section, key(name), value);
    return *this;
}

IniKeyReader& IniKeyReader::operator()(const char* name, double& value) {
    value = m_file.readDouble(m_section, key(name), value);
    return *this;
}

IniKeyReader& IniKeyReader::path(const char* name, QString& value) {
    value = m_file.readPath(m_section, key(name), value);
    return *this;
}

void IniKeyReader::password(const char* name, QString& value) {
    if (m_file.hasKey(m_section, key(name)))
        value = UnscramblePassword(m_file.readString(m_section, key(name)));
}

void IniKeyReader::secret(const char* name, QString& value) {
    if (m_file.hasKey(m_section, key(name)))
        value = unscrambleUtf8(m_file.readString(m_section, key(name)));
}

void IniKeyReader::pageList(const char* name, QList<int>& pages) {
    pages.clear();
    // A damaged count cannot name more lines than the section has keys.
    const int lines = qMin(m_file.readInt(m_section, key(name) + QStringLiteral("Line"), 1),
                           m_file.keyCount(m_section));
    for (int n = 0; n < lines; ++n) {
        const QString lineKey = key(name) + QString::number(n);
        // A missing line holds no pages: page numbers start at 1, so "0" is no useful default.
        if (!m_file.hasKey(m_section, lineKey)) continue;
        const QString line = m_file.readString(m_section, lineKey);
        qsizetype i = 0;
        while (i < line.size()) {
            if (line[i] < u'0' || line[i] > u'9') {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
            // A number past the largest int names no page (and would wrap to a negative one).
            bool fits = false;
            const int page = QStringView(line).mid(start, i - start).toInt(&fits);
            if (fits) pages.append(page);
        }
    }
}

}  // namespace vellora
