/*
 * Reads and writes the file that holds the command block and its spare as two frames back to back.
 * load always leaves both blocks usable. It starts from default frames and copies the file's bytes
 * over them only when the whole size was read. It then forces the lead byte, the write-request
 * bits and a supported baud rate. store writes the same layout back, block first, then spare.
 */
#include "link/command_block_file.h"

#include <cstring>

#include <QDir>

#include "shell/read_file.h"
#include "shell/save_file.h"

namespace CommandBlockFile {

bool load(const QString& path, int portBaudRate, CommandBlocks& blocks, QString* error)
{
    blocks.block = StationStatus();
    blocks.spare = StationStatus();
    bool ok = true;
    // Only the first Size bytes count; never through a link, never a FIFO (which would hang
    // the start).
    QByteArray bytes;
    QString reason;
    const ReadFile::Status read = ReadFile::readWhole(path, Size, &bytes, &reason, ReadFile::Beyond::Ignore);
    // A missing file is not an error: ok stays true and the blocks keep their defaults.
    if (read != ReadFile::Status::Missing) {
        if (read == ReadFile::Status::Failed) {
            ok = false;
            if (error)
                *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
        } else if (bytes.size() < Size) {
            // A damaged file: both blocks start from zeros like a missing one.
            ok = false;
            if (error)
                *error =
                    QDir::toNativeSeparators(path)
                    + QStringLiteral(": read error, the file holds %1 bytes instead of %2").arg(bytes.size()).arg(Size);
        } else {
            std::memcpy(blocks.block.data(), bytes.constData(), StationStatus::FrameSize);
            std::memcpy(blocks.spare.data(), bytes.constData() + StationStatus::FrameSize, StationStatus::FrameSize);
        }
    }
    // These are applied whatever the file held, so even a damaged file yields frames the link can
    // send. Only the spare carries the write request.
    blocks.block.setByte(0, StationStatus::LeadByte);
    blocks.spare.setByte(0, StationStatus::LeadByte);
    blocks.block.setWriteRequest(false);
    blocks.spare.setWriteRequest(true);
    // Only 19200 is kept. Any other port rate, 38400 or 4800 alike, is stored as 9600.
    const uint16_t baud = portBaudRate == 19200 ? 19200 : 9600;
    blocks.block.setBaudRate(baud);
    blocks.spare.setBaudRate(baud);
    return ok;
}

bool store(const QString& path, const CommandBlocks& blocks, QString* error)
{
    QByteArray bytes(reinterpret_cast<const char*>(blocks.block.data()), StationStatus::FrameSize);
    bytes.append(reinterpret_cast<const char*>(blocks.spare.data()), StationStatus::FrameSize);
    QString why;
    if (SaveFile::writeWhole(path, bytes, &why))
        return true;
    if (error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
    return false;
}

} // namespace CommandBlockFile
