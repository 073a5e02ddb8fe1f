#pragma once

#include <QString>

#include <exception>

namespace vellora {

// The reason in a qpdf exception's message, without the file name and offset it starts with.
QString qpdfReason(const std::exception& e);

}  // namespace vellora
