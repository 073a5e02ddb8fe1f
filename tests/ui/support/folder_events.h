#pragma once

#include <QHash>
#include <QString>

// What happens to the files of one folder, as the kernel reports it (inotify): how often a file
// was opened, and how often a file was put in place by a rename (a file written through a
// temporary one and renamed over the old, as every save here is). Counts from construction on.
namespace vellora::test {

class FolderEvents {
  public:
    explicit FolderEvents(const QString& folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Opens of the file of that name in the folder (of any of its files when name is empty).
    int opened(const QString& name = {});
    // Times a file of that name was put in place by a rename.
    int replaced(const QString& name);

  private:
    void drain();

    int m_fd = -1;
    QHash<QString, int> m_opened;
    QHash<QString, int> m_replaced;
};

}  // namespace vellora::test
