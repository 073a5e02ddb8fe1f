#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Helpers for the fuzz targets: the input split into the values a target needs.
namespace vellora::fuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(reinterpret_cast<const char*>(data)), m_size(size) {}

    // A small number taken from the front of the input (0 when it is used up).
    int takeInt(int low, int high) {
        if (m_size == 0 || high <= low) return low;
        const unsigned char byte = static_cast<unsigned char>(*m_data);
        ++m_data;
        --m_size;
        return low + byte % (high - low + 1);
    }
    // Text up to the next NUL byte (or the end), decoded as UTF-8.
    QString takeText() {
        size_t n = 0;
        while (n < m_size && m_data[n] != '\0') ++n;
        const QString text = QString::fromUtf8(m_data, static_cast<qsizetype>(n));
        const size_t used = n < m_size ? n + 1 : n;
        m_data += used;
        m_size -= used;
        return text;
    }
    QByteArray rest() const { return QByteArray(m_data, static_cast<qsizetype>(m_size)); }

  private:
    const char* m_data;
    size_t m_size;
};

}  // namespace vellora::fuzz
