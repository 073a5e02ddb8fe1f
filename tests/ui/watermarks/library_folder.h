#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "model/data_folder.h"
#include "model/thumbnail_files.h"
#include "model/watermark_data.h"
#include "settings/run_variables_file.h"
#include "settings/settings.h"

// A data folder of its own for a window test: "RunVar.ini" holding a library of watermarks (one
// of each kind, then more text ones), each with a thumbnail file in the images folder, made an
// hour ago (so that a new one never takes its name). While it lives the user's home is an empty
// folder of its own, so that nothing written to the standard data folder reaches the real one,
// and a test can see that nothing was.
namespace vellora::test {

struct LibraryEntry {
    int kind;
    const char* name;
    bool ticked;
};

class LibraryFolder {
  public:
    explicit LibraryFolder(const QList<LibraryEntry>& entries)
        : m_folder(DataFolder::at(m_dir.path())),
          m_home(qgetenv("HOME")),
          m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(m_otherHome.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_otherHome.filePath(".config")));
        m_folder.ensureCreated();
        const QDateTime made = QDateTime::currentDateTime().addSecs(-3600);
        CWatermarkList list;
        for (const LibraryEntry& e : entries) {
            CWatermarkData entry;
            entry.SetType(e.kind);
            entry.setName(QString::fromUtf8(e.name));
            entry.WMOnCheck = e.ticked ? 1 : 0;
            entry.WMThumPath = thumbnailPath(m_folder.imagesFolder(), entry.WMName, made);
            QImage picture(286, 408, QImage::Format_RGB32);
            picture.fill(QColor(0xDC, 0xE8, 0xF5));
            picture.save(entry.WMThumPath, "BMP");
            list.append(entry);
        }
        SaveRunVariables(list, m_settings, runVariables());
    }
    ~LibraryFolder() {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    const DataFolder& folder() const { return m_folder; }
    const SSetting& settings() const { return m_settings; }
    QString runVariables() const { return m_folder.runVariablesFile(); }
    QByteArray runVariablesBytes() const {
        QFile file(runVariables());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    // Whether anything was written under the home that stands in for the user's.
    bool homeIsEmpty() const {
        return QDir(m_otherHome.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir m_dir;
    QTemporaryDir m_otherHome;
    SSetting m_settings;
    DataFolder m_folder;
    QByteArray m_home, m_config;  // the variables as they were
};

}  // namespace vellora::test
