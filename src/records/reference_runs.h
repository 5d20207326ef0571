#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

// The reference runs of the profiles: for a profile row (its board and component), the
// record file a run of that profile is followed against. model.irl has no room for them, so
// they are kept beside it in a file of their own, "model.ref":
//
//   TamselReferences 1
//   <board>\t<component>\t<record file>
//   ...
//
// UTF-8, "\n" after every line, one line per profile, sorted by board and then component. A
// backslash, tab, carriage return or line feed inside a field is written \\, \t, \r or \n.
// Board and component are compared as the profile table shows them, without blanks around.
class ReferenceRuns
{
public:
    using Key = QPair<QString, QString>; // board, component

    // The file beside `modelFile` (…/data/model.irl gives …/data/model.ref).
    static QString filePathFor(const QString& modelFile);
    static Key key(const QString& board, const QString& component);

    // The record file of a profile; empty when it has none.
    QString referenceOf(const QString& board, const QString& component) const;
    // An empty `recordFile` takes the profile's reference away.
    void setReference(const QString& board, const QString& component, const QString& recordFile);
    const QMap<Key, QString>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    QByteArray encode() const;
    // False, with the line at fault in *problem, for bytes that are not such a file; `runs`
    // is then left as it was.
    static bool decode(const QByteArray& bytes, ReferenceRuns& runs, QString* problem = nullptr);

    // A missing file reads as no references. False with the reason for a file that cannot
    // be read or is damaged; the references are then left as they were.
    bool load(const QString& path, QString* reason = nullptr);
    // Through a temporary file, so a failed write leaves the old file whole.
    bool save(const QString& path, QString* reason = nullptr) const;

    bool operator==(const ReferenceRuns& o) const { return m_entries == o.m_entries; }

private:
    QMap<Key, QString> m_entries;
};
