/*
 * Windows forms of the disk sync and lock: _commit, and LockFileEx that fails at once when held.
 */
#include "records/record_journal_sync.h"

#include <io.h>
#include <windows.h>

bool syncFileToDisk(int fd)
{
    return ::_commit(fd) == 0;
}

bool lockFileExclusive(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED at = {};
    // MAXDWORD low and high from offset 0 span the whole file.
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at) != 0;
}
