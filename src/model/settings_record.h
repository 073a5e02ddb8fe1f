#pragma once

#include <QString>

namespace vellora {

// The application settings, one record per process, kept in the "Setting" section of
// "RunVar.ini". Members are named by their keys and declared in key order.
struct SSetting {
    // General
    int SetGlRangeRadio = 0;    // 0 all, 1 odd, 2 even pages
    int SetGlRangeNORadio = 0;  // 0 all pages, 1 the pages of SetGlPageNO
    QString SetGlPageNO;
    int SetGlblPageSc = 0;  // 1: scale each page before stamping
    double SetGlPageSc = 100.0;
    int SetGlPos = 3;  // cell of the scaled page
    int SetGlblBkFile = 1;
    int SetGlBkRadio = 0;  // 0 ".BAK" beside the source, 1 in SetGlPagePath
    QString SetGlPagePath;
    // Print
    int SetPrPrRaido = 0;
    QString SetPrPDFAss;
    int SetPrRangeRaido = 0;
    int SetPrBeginPg = 1;
    int SetPrEndPg = 1;
    // Start-up
    int SetSaAutoRun = 0;
    int SetSaModeRd = 0;
    int SetSaMinimized = 0;
    // Mail
    QString SetMlRecipients = QStringLiteral("someone@example.com");
    QString SetMlSubject = QStringLiteral("Email send by The software");
    QString SetMlEmailBd = QStringLiteral("Email body here");
    QString SetMlAttName = QStringLiteral("Attachment");
    // FTP
    QString SetFTPServer;
    int SetFTPPort = 21;
    QString SetFTPUsename;
    QString SetFTPPassword;  // in clear in memory only; scrambled in the file
    QString SetFTPPath;

    bool operator==(const SSetting&) const = default;
};

// A page scale that can be applied: a number above 0 percent. Anything else (0, a negative, a
// text that read as 0) would shrink every page to nothing, so it means no scaling at all, and
// whoever takes a scale from the user refuses it.
bool isUsablePageScale(double percent);
// Whether a run scales the pages before stamping them.
bool scalesPages(const SSetting& settings);

}  // namespace vellora
