#pragma once

// Flushes a file's data to the disk (fdatasync, _commit). One implementation per platform.
bool syncFileToDisk(int fd);

// Takes an advisory lock of the whole file for this open file, without waiting: false when
// another open of it (another program, or another open in this one) holds it. The lock goes
// with the file's last close.
bool lockFileExclusive(int fd);
