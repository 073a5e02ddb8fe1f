#pragma once

#include "pdf_error.h"

#include <QString>

#include <exception>
#include <type_traits>

namespace vellora {

// The last error of a library, and the one boundary where whatever an operation throws (a damaged
// object met late, an allocation that fails) becomes it: the operation then gives its failure
// result (0, 0.0 or empty) with the reason as the error text. Nothing escapes.
class LastError {
  public:
    PdfError code() const { return m_code; }
    const QString& text() const { return m_text; }
    void set(PdfError code, const QString& text) {
        m_code = code;
        m_text = text;
    }

    // Runs the operation inside the boundary; the reason of a failure it throws also goes into
    // `alsoInto` when given.
    template <typename F>
    auto guarded(F&& operation, QString* alsoInto = nullptr) noexcept -> decltype(operation()) {
        using Result = decltype(operation());
        try {
            return operation();
        } catch (const std::exception& e) {
            failedBy(QString::fromLocal8Bit(e.what()), alsoInto);
        } catch (...) {
            failedBy(QStringLiteral("unexpected failure"), alsoInto);
        }
        if constexpr (!std::is_void_v<Result>) return Result{};
    }

  private:
    void failedBy(const QString& reason, QString* alsoInto) noexcept {
        try {
            set(PdfError::Failed, reason);
            if (alsoInto != nullptr) *alsoInto = reason;
        } catch (...) {
            m_code = PdfError::Failed;  // no memory left even for the reason
        }
    }

    PdfError m_code = PdfError::None;
    QString m_text;
};

}  // namespace vellora
