#pragma once

#include <QString>

#include "model/ini_file.h"
#include "model/watermark_records.h"

namespace vellora {

// The INI key block of each watermark kind: key = kind prefix + field name, every field written
// in declaration order ("%d" for ints, "%0.5f" for reals, strings as they are, the PDF password
// scrambled, the PDF source pages over "PDFWMarrRange<n>" lines). Readers fill every field, taking
// a missing key's value from the defaults record.
//
// The IniFile overloads change the in-memory file only (the caller saves); the path overloads load
// the file, change it and save it at once.

void WriteTextWM(const STextWM& record, const QString& section, IniFile& file);
void WriteDateTimeWM(const SDateTimeWM& record, const QString& section, IniFile& file);
void WriteImageWM(const SImageWM& record, const QString& section, IniFile& file);
void WritePDFWM(const SPDFWM& record, const QString& section, IniFile& file);
void WriteShapeWM(const SShapeWM& record, const QString& section, IniFile& file);

void ReadTextWM(STextWM& record, const STextWM& defaults, const QString& section,
                const IniFile& file);
void ReadDateTimeWM(SDateTimeWM& record, const SDateTimeWM& defaults, const QString& section,
                    const IniFile& file);
void ReadImageWM(SImageWM& record, const SImageWM& defaults, const QString& section,
                 const IniFile& file);
void ReadPDFWM(SPDFWM& record, const SPDFWM& defaults, const QString& section, const IniFile& file);
void ReadShapeWM(SShapeWM& record, const SShapeWM& defaults, const QString& section,
                 const IniFile& file);

// Path forms. Writers return false when the file could not be written.
bool WriteTextWM(const STextWM& record, const QString& section, const QString& filePath);
bool WriteDateTimeWM(const SDateTimeWM& record, const QString& section, const QString& filePath);
bool WriteImageWM(const SImageWM& record, const QString& section, const QString& filePath);
bool WritePDFWM(const SPDFWM& record, const QString& section, const QString& filePath);
bool WriteShapeWM(const SShapeWM& record, const QString& section, const QString& filePath);

void ReadTextWM(STextWM& record, const STextWM& defaults, const QString& section,
                const QString& filePath);
void ReadDateTimeWM(SDateTimeWM& record, const SDateTimeWM& defaults, const QString& section,
                    const QString& filePath);
void ReadImageWM(SImageWM& record, const SImageWM& defaults, const QString& section,
                 const QString& filePath);
void ReadPDFWM(SPDFWM& record, const SPDFWM& defaults, const QString& section,
               const QString& filePath);
void ReadShapeWM(SShapeWM& record, const SShapeWM& defaults, const QString& section,
                 const QString& filePath);

}  // namespace vellora
