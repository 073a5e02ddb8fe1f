#pragma once

#include <QString>

#include <map>
#include <optional>

namespace vellora {

// The journal's name in the data folder.
inline constexpr char kHotJournalFileName[] = "HotDirectories.journal";

// Which file a path held when it was seen: a later file under the same name is another file.
struct FileIdentity {
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(const QString& path);

// The journal of the hot directories: for every file taken, each step once it is certain, written
// to the disk before the next step starts, so that after a crash at any moment a restart knows
// what happened to each file and neither loses nor stamps one twice:
//   taken    the file was complete and is being stamped into `output`
//   stamped  `output` is committed (for a file stamped in place, `identity` is the stamped file)
//   done     the original is where it goes (`output` says where when it moved)
//   failed   the file could not be stamped; `note` says why
// One journal per data folder, held by one process at a time.
class HotJournal {
  public:
    enum class State { Taken, Stamped, Done, Failed };
    struct Entry {
        State state = State::Taken;
        QString path;  // where the file arrived
        FileIdentity identity;
        QString output;
        QString note;
    };

    explicit HotJournal(QString path);
    ~HotJournal();
    HotJournal(const HotJournal&) = delete;
    HotJournal& operator=(const HotJournal&) = delete;

    // Locks the journal for this process, reads it (a last line cut short by a crash is left
    // out) and writes it again without the entries of files that are gone. False, with `error`,
    // when another process holds it or it cannot be written.
    bool open(QString& error);
    // The last entry of the file that arrived at `path`; null when none.
    const Entry* last(const QString& path) const;
    // Appends the entry; with `durable`, it is on the disk when this returns. Only a file's
    // being taken must be durable before its output is committed: every later step can be told
    // again from the files themselves (recovery), so those are left to the system to write.
    // False with `error` when it could not be written.
    bool record(const Entry& entry, QString& error, bool durable = true);
    // Makes every entry recorded so far durable.
    bool sync(QString& error);
    const std::map<QString, Entry>& entries() const { return m_last; }

  private:
    QString m_path;
    int m_fd = -1;
    int m_lockFd = -1;
    std::map<QString, Entry> m_last;
};

}  // namespace vellora
