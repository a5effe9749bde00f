#pragma once

#include <string>

namespace voltisk {

// A temporary file being written: while this lives, an interruption removes it (see
// removePendingFilesOnInterrupt). Hold it from the moment the file exists until it is renamed
// or removed; block SIGINT and SIGTERM between creating the file and holding it.
class PendingFile {
  public:
    explicit PendingFile(const std::string& nativePath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

  private:
    int m_slot;
};

// From now on SIGINT and SIGTERM remove every pending file, then end the process as the signal
// would have.
void removePendingFilesOnInterrupt();

// Removes every pending file; safe in a signal handler.
void removePendingFiles() noexcept;

} // namespace voltisk
