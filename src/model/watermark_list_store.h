#pragma once

#include <QString>
#include <functional>

#include "model/ini_file.h"
#include "model/watermark_data.h"
#include "model/watermark_list_changes.h"

namespace vellora {

// The watermark list in an INI file ("RunVar.ini" or an exported "*.wlis"): "Main"/"FileCount"
// and one section "WatermarkList<n>" per entry holding "WMType", "WMstrType", "WMOnCheck",
// "WMName", "WMThumPath" and the key block of the entry's kind.

QString watermarkSectionName(int index);  // "WatermarkList<index>"

// Writes the entry's keys and kind block into the section (in memory).
void writeWatermarkEntry(const CWatermarkData& entry, const QString& section, IniFile& file);

// Writes "FileCount", every entry (only the ticked ones when onlyChecked) into consecutive
// sections from 0, then "FileCount" again as the number written. Keeps whatever else the file
// holds. The IniFile form changes memory only.
void SaveWatermarkList(const CWatermarkList& list, IniFile& file, bool onlyChecked);
bool SaveWatermarkList(const CWatermarkList& list, const QString& filePath, bool onlyChecked);

// These three write nothing and return false when the file does not exist (or cannot be
// written); the caller then rebuilds the whole file (run_variables_file.h).
// "FileCount" = list size, and the entries from firstIndex to the end.
bool AppendWatermarks(const CWatermarkList& list, const QString& filePath, int firstIndex);
// The one entry at index.
bool SaveWatermark(const CWatermarkList& list, int index, const QString& filePath);
// Only "WMOnCheck" of the section of index.
bool SaveWatermarkCheck(int index, const QString& filePath, int value);
// What the changes name, from the list as it stands, in one write of the file.
bool SaveWatermarkChanges(const CWatermarkList& list, const QString& filePath,
                          const WatermarkListChanges& changes);

// Export of the ticked watermarks to the file chosen in the dialog, ".wlis" added when the name
// has another extension. The file is not emptied first. Returns the path written, or an empty
// string when it could not be written.
QString ExportWatermarkList(const CWatermarkList& list, const QString& chosenPath);

struct WatermarkLoadOptions {
    // Image files, PDF sources and link targets given as relative paths are taken relative to
    // the list file's folder (a shipped or exported list stays usable wherever it lies).
    bool resolveRelativePaths = true;
    // A number outside the range its editor control allows (not a number, infinite, negative
    // sizes, huge margins) is read as the control's default. Off for the command line, which
    // refuses such a list instead (watermark_number_check.h).
    bool settleOutOfRange = true;
    // Set to true when the file's entries do not stand in the sections a write of the list puts
    // them in (an entry of an unknown kind before a known one, a gap in the numbers): the caller
    // that updates single sections of that file later writes the whole list first.
    bool* sectionsMoved = nullptr;
    // Called for each loaded entry before it is appended (the pane renders a missing thumbnail
    // and loads it into its image list here).
    std::function<void(CWatermarkData&)> ensureThumbnail;
};

// Appends the file's watermarks to the list: sections without a valid "WMType" are skipped,
// names are made unique against the list as it grows ("(1)", "(2)", ...), stored tick marks are
// kept. Returns false (list unchanged) when the file is missing or cannot be read.
bool LoadWatermarks(CWatermarkList& list, const IniFile& file,
                    const WatermarkLoadOptions& options = {});
bool LoadWatermarks(CWatermarkList& list, const QString& filePath,
                    const WatermarkLoadOptions& options = {});

// Loads a list file the user named (a "*.wlis" or a "RunVar.ini"). Unlike LoadWatermarks, a file
// without a [Main] section is refused: it is some other file, not an empty list. On failure the
// list is unchanged and `error` says why.
bool LoadWatermarkListFile(CWatermarkList& list, const QString& filePath, QString& error,
                           const WatermarkLoadOptions& options = {});

}  // namespace vellora
