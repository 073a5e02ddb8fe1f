#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "model/data_folder.h"
#include "model/thumbnail_files.h"
#include "model/watermark_data.h"
#include "shell/run_variables_file.h"
#include "shell/settings.h"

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
        : folder_(DataFolder::at(dir_.path())),
          home_(qgetenv("HOME")),
          config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(otherHome_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(otherHome_.filePath(".config")));
        folder_.ensureCreated();
        const QDateTime made = QDateTime::currentDateTime().addSecs(-3600);
        CWatermarkList list;
        for (const LibraryEntry& e : entries) {
            CWatermarkData entry;
            entry.SetType(e.kind);
            entry.setName(QString::fromUtf8(e.name));
            entry.WMOnCheck = e.ticked ? 1 : 0;
            entry.WMThumPath = thumbnailPath(folder_.imagesFolder(), entry.WMName, made);
            QImage picture(286, 408, QImage::Format_RGB32);
            picture.fill(QColor(0xDC, 0xE8, 0xF5));
            picture.save(entry.WMThumPath, "BMP");
            list.append(entry);
        }
        SaveRunVariables(list, settings_, runVariables());
    }
    ~LibraryFolder() {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    const DataFolder& folder() const { return folder_; }
    const SSetting& settings() const { return settings_; }
    QString runVariables() const { return folder_.runVariablesFile(); }
    QByteArray runVariablesBytes() const {
        QFile file(runVariables());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    // Whether anything was written under the home that stands in for the user's.
    bool homeIsEmpty() const {
        return QDir(otherHome_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir dir_;
    QTemporaryDir otherHome_;
    SSetting settings_;
    DataFolder folder_;
    QByteArray home_, config_;  // the variables as they were
};

}  // namespace vellora::test
