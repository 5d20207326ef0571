// The command block file (stru.ssf): loaded, decoded for the panel, stored and
// loaded again to the same images.

#include <QCoreApplication>

#include "fuzz_common.h"
#include "link/command_block_file.h"
#include "link/status_decoder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CommandBlocks blocks;
    const QByteArray bytes = fuzzBytes(data, size);
    CommandBlockFile::load(fuzzFile(bytes, QStringLiteral("stru.ssf")), 19200, blocks);
    decodePanelState(blocks.block, Language::English, UnitTexts());
    const QString out = fuzzFile(QByteArray(), QStringLiteral("stored.ssf"));
    FUZZ_CHECK(CommandBlockFile::store(out, blocks));
    QFile stored(out);
    FUZZ_CHECK(stored.open(QIODevice::ReadOnly));
    const QByteArray back = stored.readAll();
    FUZZ_CHECK(back.size() == CommandBlockFile::Size);
    // What was stored loads again to the same images.
    FUZZ_CHECK(CommandBlockFile::load(out, 19200, blocks));
    FUZZ_CHECK(CommandBlockFile::store(out, blocks));
    QFile again(out);
    FUZZ_CHECK(again.open(QIODevice::ReadOnly) && again.readAll() == back);
    return 0;
}
