/*
 * Draws a single progress line on standard error. The constructor records whether standard error
 * is a terminal and starts the clock. `started` and `finished` update the current name and the
 * counts, and each of them redraws the line. `clear` erases the line so that later output starts
 * at column zero.
 */
#include "cli/progress_bar.h"

#include <QTextStream>

#include <unistd.h>

namespace vellora::cli {

namespace {

// Formats whole seconds as M:SS, or as H:MM:SS from one hour on. For example, 125 gives "2:05" and
// 3725 gives "1:02:05".
QString duration(qint64 seconds) {
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (seconds >= 3600) {
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(two(seconds / 60 % 60), two(seconds % 60));
    }
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(two(seconds % 60));
}

}  // namespace

ProgressBar::ProgressBar(int documents)
    : m_documents(documents), m_shown(isatty(STDERR_FILENO) == 1) {
    m_clock.start();
}

void ProgressBar::started(const QString& name) {
    m_name = name;
    draw();
}

void ProgressBar::finished(int pages) {
    ++m_done;
    if (pages > 0) m_pages += pages;
    m_name.clear();
    draw();
}

void ProgressBar::draw() {
    if (!m_shown) return;
    constexpr int kWidth = 24;
    // With zero documents the bar is drawn full. Otherwise, for example, 3 of 12 done fills
    // 3*24/12 = 6 cells.
    const int filled = m_documents > 0 ? m_done * kWidth / m_documents : kWidth;
    const double seconds = m_clock.elapsed() / 1000.0;
    const double rate = seconds > 0 ? m_done / seconds : 0;
    QTextStream err(stderr);
    err << "\r[" << QString(filled, QLatin1Char('#')) << QString(kWidth - filled, QLatin1Char(' '))
        << "] " << m_done << "/" << m_documents << " documents, " << m_pages << " pages, ";
    if (m_done > 0 && rate > 0) {
        err << QString::number(rate, 'f', 1) << " documents/s, "
            << duration(qint64((m_documents - m_done) / rate + 0.5)) << " left";
    } else {
        err << "time left not known yet";
    }
    if (!m_name.isEmpty()) err << "  " << m_name.left(30);
    // The leading \r makes each draw overwrite the previous one, and this escape erases what is
    // left of a longer earlier line.
    err << "\x1b[K";
    err.flush();
}

void ProgressBar::clear() {
    if (!m_shown) return;
    QTextStream err(stderr);
    err << "\r\x1b[K";
    err.flush();
}

}  // namespace vellora::cli
