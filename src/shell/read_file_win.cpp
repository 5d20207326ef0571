#include "shell/read_file.h"

#include <QFile>
#include <QFileInfo>

namespace ReadFile {

Status readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* reason, Beyond beyond)
{
    bytes->clear();
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return Status::Failed;
    };
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return fail(linkReason());
    if (!info.exists()) {
        QFile missing(path);
        if (reason && !missing.open(QIODevice::ReadOnly))
            *reason = missing.errorString();
        return Status::Missing;
    }
    if (info.isDir())
        return fail(directoryReason());
    if (!info.isFile())
        return fail(notRegularReason());
    if (info.size() > limit && beyond == Beyond::Refuse)
        return fail(tooLargeReason(info.size(), limit));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QByteArray data = file.read(beyond == Beyond::Refuse ? limit + 1 : limit);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (data.size() > limit)
        return fail(tooLargeReason(data.size(), limit));
    *bytes = std::move(data);
    return Status::Read;
}

} // namespace ReadFile
