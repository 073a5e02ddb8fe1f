/*
 * Keeps a journal of hot-directory file steps as one compact JSON object per line, guarded by an
 * exclusive flock on a sibling ".lock" file. open() takes the lock, replays every line into m_last
 * so that the last line for a path wins, drops finished entries whose file is gone, rewrites the
 * trimmed journal and then reopens it for appending. record() appends one line and updates m_last,
 * and sync() flushes with fdatasync. record() and sync() fail while m_fd is still -1, so open()
 * must have succeeded first.
 */
#include "hotdirs/hot_journal.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pdflib/atomic_file.h"

namespace vellora {

namespace {

// Indexed by int(state) in line() and mapped back with State(index) in parse(), so it must keep
// the enum's order. parse() also loops over exactly four names.
const char* const kStateNames[] = {"taken", "stamped", "done", "failed"};

QByteArray line(const HotJournal::Entry& e) {
    QJsonObject o;
    o.insert(QStringLiteral("state"), QLatin1String(kStateNames[int(e.state)]));
    o.insert(QStringLiteral("path"), e.path);
    o.insert(QStringLiteral("inode"), e.identity.inode);
    o.insert(QStringLiteral("size"), e.identity.size);
    // Written as a decimal string and read back with toLongLong, so the nanosecond count never
    // passes through a JSON number. A count such as 1.7e18 is far beyond 2^53, where doubles start
    // dropping digits.
    o.insert(QStringLiteral("mtime"), QString::number(e.identity.modifiedNs));
    if (!e.output.isEmpty()) o.insert(QStringLiteral("output"), e.output);
    if (!e.note.isEmpty()) o.insert(QStringLiteral("note"), e.note);
    // Compact JSON holds no newline, so each entry is exactly one line and the '\n' is its only
    // separator.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// Gives nullopt for an empty line, a line cut short (not valid JSON), an unknown state or an empty
// path. Missing numbers read as 0.
std::optional<HotJournal::Entry> parse(const QByteArray& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    HotJournal::Entry e;
    const QString state = o.value(QStringLiteral("state")).toString();
    int index = -1;
    for (int i = 0; i < 4; ++i) {
        if (state == QLatin1String(kStateNames[i])) index = i;
    }
    e.path = o.value(QStringLiteral("path")).toString();
    if (index < 0 || e.path.isEmpty()) return std::nullopt;
    e.state = HotJournal::State(index);
    e.identity.inode = o.value(QStringLiteral("inode")).toInteger();
    e.identity.size = o.value(QStringLiteral("size")).toInteger();
    e.identity.modifiedNs = o.value(QStringLiteral("mtime")).toString().toLongLong();
    e.output = o.value(QStringLiteral("output")).toString();
    e.note = o.value(QStringLiteral("note")).toString();
    return e;
}

QString systemError(const QString& what) {
    // Reads errno here, so it must be called straight after the failing call, before anything else
    // can change errno.
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

// Gives nullopt for missing paths and for anything that is not a regular file. The mtime is folded
// into nanoseconds: tv_sec 10 with tv_nsec 5 gives 10000000005.
std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{qint64(st.st_ino), qint64(st.st_size),
                        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

HotJournal::HotJournal(QString path) : m_path(std::move(path)) {}

HotJournal::~HotJournal() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_lockFd >= 0) ::close(m_lockFd);
}

bool HotJournal::open(QString& error) {
    const QByteArray lockPath = QFile::encodeName(m_path + QStringLiteral(".lock"));
    // The lock is held for as long as m_lockFd stays open, which is until the destructor. That
    // also holds when flock fails below.
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0) {
        error = systemError(QStringLiteral("cannot open the journal's lock"));
        return false;
    }
    // LOCK_NB fails at once when another process holds the lock, instead of waiting for it.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        error = QStringLiteral(
            "another Vellora process is watching the hot directories of this "
            "data folder");
        return false;
    }
    QFile file(m_path);
    // A missing or unreadable journal simply starts empty.
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        // Splitting leaves an empty piece after the final '\n', and parse() rejects it along with
        // any crash-cut line. Later lines overwrite earlier ones for the same path.
        for (const QByteArray& text : file.readAll().split('\n')) {
            if (std::optional<Entry> e = parse(text)) m_last[e->path] = *e;
        }
        file.close();
    }
    // Only what a restart still needs: files that are there, and steps left half done.
    for (auto it = m_last.begin(); it != m_last.end();) {
        // Taken and Stamped are kept even when the file is gone, because a restart still has to
        // resolve them.
        const bool unfinished =
            it->second.state == State::Taken || it->second.state == State::Stamped;
        if (!unfinished && !QFileInfo::exists(it->first)) {
            it = m_last.erase(it);
        } else {
            ++it;
        }
    }
    QByteArray kept;
    // One line per path, in path order: only the last step of each file survives the rewrite.
    for (const auto& [path, e] : m_last) kept += line(e);
    const bool written = writeBytesAtomically(m_path, kept, error);
    if (!written) return false;
    // Opened only after the rewrite, so appends land in the file just written. O_APPEND puts every
    // write at its end.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0) {
        error = systemError(QStringLiteral("cannot open the journal"));
        return false;
    }
    return true;
}

// The pointer stays valid until the entry is erased, but a later record() for the same path
// changes what it points to.
const HotJournal::Entry* HotJournal::last(const QString& path) const {
    auto it = m_last.find(path);
    return it == m_last.end() ? nullptr : &it->second;
}

bool HotJournal::record(const Entry& entry, QString& error, bool durable) {
    const QByteArray text = line(entry);
    // One write of a whole line: a crash leaves the line whole or cut, never mixed with another.
    if (m_fd < 0 || ::write(m_fd, text.constData(), size_t(text.size())) != text.size()) {
        error = systemError(QStringLiteral("cannot write the journal"));
        return false;
    }
    // Updated only after the line is written. With durable set, the map already holds the entry
    // even when the sync then fails.
    m_last[entry.path] = entry;
    return !durable || sync(error);
}

bool HotJournal::sync(QString& error) {
    // Flushes every line written so far, not only the last one.
    if (m_fd >= 0 && ::fdatasync(m_fd) == 0) return true;
    error = systemError(QStringLiteral("cannot write the journal"));
    return false;
}

}  // namespace vellora
