#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "records/record_document.h"

// The record documents open in the program, and which one receives the link's samples (the
// recording target: the one New made, at most one). Views are handed a document and keep it
// alive while they show it; a closed document leaves this list, and goes once no view holds
// it. A document that goes unsaved keeps its journal for the next start.
class RecordDocuments : public QObject
{
    Q_OBJECT
public:
    // The journals of unsaved recordings are kept in `journalFolder`; none when it is empty.
    explicit RecordDocuments(const QString& journalFolder = QString(), QObject* parent = nullptr);
    ~RecordDocuments() override;

    QString journalFolder() const { return m_journalFolder; }

    // A new document dated `created` (days since 30 December 1899).
    std::shared_ptr<RecordDocument> create(double created);
    // The document leaves the list (and stops being the target).
    void close(RecordDocument* document);
    QList<RecordDocument*> documents() const;

    RecordDocument* target() const { return m_target; }
    void setTarget(RecordDocument* document);

    // The journals left in the journal folder that no open document holds, oldest first.
    QStringList pendingJournals() const;

signals:
    void targetChanged(RecordDocument* target);

private:
    QString m_journalFolder;
    std::vector<std::shared_ptr<RecordDocument>> m_documents;
    RecordDocument* m_target = nullptr;
};
