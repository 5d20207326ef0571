#include "records/record_journal_sync.h"

#include <cerrno>

#include <sys/file.h>
#include <unistd.h>

bool syncFileToDisk(int fd)
{
    return ::fdatasync(fd) == 0;
}

bool lockFileExclusive(int fd)
{
    // flock, not fcntl: its lock belongs to the open file, so a second open in the same
    // program is refused as well, and a file opened only for reading can hold it.
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}
