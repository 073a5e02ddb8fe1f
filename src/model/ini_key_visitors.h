#pragma once

#include <QList>
#include <QString>

#include "model/ini_file.h"

namespace vellora {

// Visitors that write or read a record's fields as keys of one section: key = prefix + field
// name. A record lists its fields once, in key order, as calls v("Name", r.Name), ... and the same
// list serves writing and reading.

// prefix + field name, made in one buffer used again for each key: a large library reads and
// writes millions of them.
class IniKeyNames {
  public:
    explicit IniKeyNames(const QString& prefix) : m_prefix(prefix), m_key(prefix) {}
    const QString& operator()(const char* name) const {
        m_key.truncate(m_prefix.size());
        m_key.append(QLatin1String(name));
        return m_key;
    }

  private:
    QString m_prefix;
    mutable QString m_key;
};

class IniKeyWriter {
  public:
    IniKeyWriter(IniFile& file, const QString& section, const QString& prefix = QString())
        : m_file(file), m_section(section), key(prefix) {}

    IniKeyWriter& operator()(const char* name, const QString& value);  // as it is
    IniKeyWriter& operator()(const char* name, int value);             // "%d"
    IniKeyWriter& operator()(const char* name, double value);          // "%0.5f"
    // A file or folder path: written as a string, read back uncut.
    IniKeyWriter& path(const char* name, const QString& value);
    // Scrambled with the list-file key; characters above U+00FF lose their high bits.
    void password(const char* name, const QString& value);
    // Scrambled over the UTF-8 bytes, so that any character survives.
    void secret(const char* name, const QString& value);
    // Page numbers as "%d," over lines "<key><n>" of about 250 characters, then "<key>Line".
    void pageList(const char* name, const QList<int>& pages);

  private:
    IniFile& m_file;
    const QString& m_section;
    IniKeyNames key;
};

// Reads each field with the value it already holds as the fallback for a missing key.
class IniKeyReader {
  public:
    IniKeyReader(const IniFile& file, const QString& section, const QString& prefix = QString())
        : m_file(file), m_section(section), key(prefix) {}

    IniKeyReader& operator()(const char* name, QString& value);
    IniKeyReader& operator()(const char* name, int& value);
    IniKeyReader& operator()(const char* name, double& value);
    IniKeyReader& path(const char* name, QString& value);
    void password(const char* name, QString& value);
    // A value that is not in the scrambled form (written in clear by another copy of the
    // program) is taken as it stands, so that the next save keeps it instead of destroying it.
    void secret(const char* name, QString& value);
    void pageList(const char* name, QList<int>& pages);

  private:
    const IniFile& m_file;
    const QString& m_section;
    IniKeyNames key;
};

}  // namespace vellora
