/*
 * Turns a record's lock and password fields into the Password and Pages cell texts, through a
 * PasswordState that the sort also uses to group documents.
 */
#include "documents/document_cell_texts.h"

namespace vellora {

PasswordState passwordState(const CPDFDocmentsData& document) {
    // FileIsLock 0 means the document still needs a password, whatever FilePassword holds;
    // otherwise an empty password means none was needed.
    if (document.FileIsLock == 0) return PasswordState::Locked;
    return document.FilePassword.isEmpty() ? PasswordState::None : PasswordState::Unlocked;
}

QString passwordStateText(PasswordState state) {
    switch (state) {
        case PasswordState::Locked:
            return kLockedPasswordMarker;
        case PasswordState::Unlocked:
            return QStringLiteral("Unlock Succeed!");
        case PasswordState::None:
            break;
    }
    return {};
}

QString pageCountText(int pageCount) {
    return pageCount == -1 ? QStringLiteral("Unknown") : QString::number(pageCount);
}

}  // namespace vellora
