#pragma once

#include <QString>

// Texts a batch run shows: captions, status lines and the per-document outcomes that the
// document list keeps in its "Information" column.
namespace vellora::runtext {

inline const QString kCaptionPreparing = QStringLiteral("Preparing for adding watermark...");
inline const QString kCaptionAdding = QStringLiteral("Adding watermark...");
inline const QString kCaptionStopping = QStringLiteral("Stoping add watermark, Please wait...");
inline const QString kStatusStopping = QStringLiteral("Stoping add watermark ,Please wait...");
inline const QString kStatusPreparingPrefix = QStringLiteral("Preparing for adding watermark to ");
inline const QString kStatusLoaded = QStringLiteral("Loading file success...");
inline const QString kCancelQuestion = QStringLiteral("Do you want to cancel the process?");

inline const QString kSucceeded = QStringLiteral("Succeeded to add watermark!");
inline const QString kFailedPrefix = QStringLiteral("Failed to add watermark! Error code: ");
inline const QString kPrintFailedPrefix =
    QStringLiteral("Failed to print PDF document! Error code: ");

// The same for a run that takes watermarks off.
inline const QString kCaptionRemoving = QStringLiteral("Removing watermarks...");
inline const QString kStatusRemovingPrefix = QStringLiteral("Removing watermarks from ");
inline const QString kRemoved = QStringLiteral("Succeeded to remove watermarks!");
inline const QString kNothingToRemove = QStringLiteral("No watermarks to remove.");
inline const QString kRemoveFailedPrefix =
    QStringLiteral("Failed to remove watermarks! Error code: ");

inline const QString kCodeLoadFailed = QStringLiteral("101");
inline const QString kCodeNeedsPassword = QStringLiteral("102");
inline const QString kCodeSaveFailed = QStringLiteral("103");
inline const QString kCodePrintFailed = QStringLiteral("104");
inline const QString kBackupFailed =
    QStringLiteral("Failed to make a backup copy! The document was left unchanged.");

// The warning of a stamped document that claimed PDF/A conformance.
inline const QString kPdfaClaimWithdrawn = QStringLiteral(
    "it no longer claims PDF/A conformance: the stamp was not checked against its level");

// Producer and Creator of every saved document: the product name and its web address.
inline const QString kProducer = QStringLiteral("Vellora (" VELLORA_WEB_SITE ")");

// The note of an entry whose file is listed before, at `firstEntry` (from 1).
QString duplicateNote(int firstEntry);

// "Adding watermark to :" name " on page : " n " / " count
QString addingStatus(const QString& fileName, int page, int entryCount);

}  // namespace vellora::runtext
