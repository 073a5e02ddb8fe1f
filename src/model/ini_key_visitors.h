#pragma once

#include <QList>
#include <QString>

#include "model/ini_file.h"

namespace vellora {

// Visitors that write or read a record's fields as keys of one section: key = prefix + field
// name. A record lists its fields once, in key order, as calls v("Name", r.Name), ... and the same
// list serves writing and reading.

class IniKeyWriter {
  public:
    IniKeyWriter(IniFile& file, const QString& section, const QString& prefix = QString())
        : m_file(file), m_section(section), m_prefix(prefix) {}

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
    QString key(const char* name) const { return m_prefix + QLatin1String(name); }
    IniFile& m_file;
    const QString& m_section;
    QString m_prefix;
};

// Reads each field with the value it already holds as the fallback for a missing key.
class IniKeyReader {
  public:
    IniKeyReader(const IniFile& file, const QString& section, const QString& prefix = QString())
        : m_file(file), m_section(section), m_prefix(prefix) {}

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
    QString key(const char* name) const { return m_prefix + QLatin1String(name); }
    const IniFile& m_file;
    const QString& m_section;
    QString m_prefix;
};

}  // namespace vellora
