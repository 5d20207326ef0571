/*
 * Converts user entries between their fixed-size byte form and UserRecord, and loads, saves and
 * searches the list kept in UserList.dat. made() and the setters cut each text to its field's byte
 * capacity in the 8-bit code page, so the QString kept is exactly what toBytes will store.
 * parseUserList reads only whole kSize entries, and SaveUserList replaces the whole file through
 * UsersIo. UserList() is a single list shared by every caller.
 */
#include "users/user_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/text_codec.h"
#include "users/users_io.h"

namespace {

// Byte offsets of each field within one kSize entry, in the order toBytes and fromBytes use.
constexpr int kEmployeeNoAt = 0;
constexpr int kPasswordAt = 17;
constexpr int kNameAt = 34;
constexpr int kDepartmentAt = 51;
constexpr int kRemarkAt = 84;

// Encodes `text` to the 8-bit code page, cut to `capacity` bytes, and decodes it back, so the
// result holds only the part that fits.
QString cut(const QString& text, int capacity)
{
    return TextCodec::fromAnsi(TextCodec::toAnsiCut(text, capacity));
}

} // namespace

UserRecord UserRecord::made(const QString& employeeNo, const QString& password, const QString& name,
                            const QString& department, const QString& remark)
{
    UserRecord r;
    // The employee number has no setter and is cut here directly.
    r.employeeNo = cut(employeeNo, kEmployeeNoBytes);
    r.setPassword(password);
    r.setName(name);
    r.setDepartment(department);
    r.setRemark(remark);
    return r;
}

void UserRecord::setPassword(const QString& text)
{
    password = cut(text, kPasswordBytes);
}

void UserRecord::setName(const QString& text)
{
    name = cut(text, kNameBytes);
}

void UserRecord::setDepartment(const QString& text)
{
    department = cut(text, kDepartmentBytes);
}

void UserRecord::setRemark(const QString& text)
{
    remark = cut(text, kRemarkBytes);
}

UserRecord UserRecord::fromBytes(const uint8_t* bytes)
{
    UserRecord r;
    r.employeeNo = TextCodec::readShortString(bytes + kEmployeeNoAt, kEmployeeNoBytes);
    r.password = TextCodec::readShortString(bytes + kPasswordAt, kPasswordBytes);
    r.name = TextCodec::readShortString(bytes + kNameAt, kNameBytes);
    r.department = TextCodec::readShortString(bytes + kDepartmentAt, kDepartmentBytes);
    r.remark = TextCodec::readShortString(bytes + kRemarkAt, kRemarkBytes);
    return r;
}

void UserRecord::toBytes(uint8_t* bytes) const
{
    TextCodec::writeShortString(bytes + kEmployeeNoAt, kEmployeeNoBytes, employeeNo);
    TextCodec::writeShortString(bytes + kPasswordAt, kPasswordBytes, password);
    TextCodec::writeShortString(bytes + kNameAt, kNameBytes, name);
    TextCodec::writeShortString(bytes + kDepartmentAt, kDepartmentBytes, department);
    TextCodec::writeShortString(bytes + kRemarkAt, kRemarkBytes, remark);
}

bool UserRecord::operator==(const UserRecord& o) const
{
    return employeeNo == o.employeeNo && password == o.password && name == o.name && department == o.department
           && remark == o.remark;
}

TUserStruList& UserList()
{
    // Function-local static, created on first use and shared by all callers.
    static TUserStruList list;
    return list;
}

QString userListFile(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("UserList.dat"));
}

QByteArray serializeUserList(const TUserStruList& list)
{
    // Zero-filled, so any byte that toBytes does not write stays zero.
    QByteArray bytes(list.size() * UserRecord::kSize, '\0');
    for (int i = 0; i < list.size(); ++i)
        list[i].toBytes(reinterpret_cast<uint8_t*>(bytes.data()) + i * UserRecord::kSize);
    return bytes;
}

TUserStruList parseUserList(const QByteArray& bytes)
{
    TUserStruList list;
    // Integer division drops a trailing partial entry: bytes for two and a half entries give two
    // records.
    const int count = bytes.size() / UserRecord::kSize;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(UserRecord::fromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()) + i * UserRecord::kSize));
    return list;
}

bool LoadUserList(TUserStruList& list, const QString& dir, UsersFileError* error)
{
    // Cleared first, so a failed read leaves the list empty; a missing file also gives an empty
    // list and true.
    list.clear();
    QByteArray bytes;
    if (!UsersIo::readIfExists(userListFile(dir), UserRecord::kSize, bytes, error))
        return false;
    list = parseUserList(bytes);
    return true;
}

bool SaveUserList(const TUserStruList& list, const QString& dir, UsersFileError* error)
{
    return UsersIo::writeWhole(userListFile(dir), serializeUserList(list), error);
}

int FindEmployee(const TUserStruList& list, const QString& employeeNo)
{
    for (int i = 0; i < list.size(); ++i) {
        // Case-insensitive match; the first matching index is returned, and -1 when none matches.
        if (list[i].employeeNo.compare(employeeNo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool PasswordMatches(const UserRecord& record, const QString& typed)
{
    // Exact, case-sensitive comparison with the stored password, which was cut to kPasswordBytes,
    // so a typed text longer than that cannot match.
    return record.password == typed;
}
