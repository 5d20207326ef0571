/*
 * Owns the open RecordDocument objects through shared pointers and tracks one raw-pointer target
 * among them. create appends a document that shares the collection's journal folder, close clears
 * the target when needed and drops the list's reference, and pendingJournals lists the journal
 * files that no open document holds.
 */
#include "records/record_documents.h"

#include <algorithm>

RecordDocuments::RecordDocuments(const QString& journalFolder, QObject* parent)
    : QObject(parent)
    , m_journalFolder(journalFolder)
{}

RecordDocuments::~RecordDocuments() = default;

std::shared_ptr<RecordDocument> RecordDocuments::create(double created)
{
    auto document = std::make_shared<RecordDocument>(created, m_journalFolder);
    m_documents.push_back(document);
    return document;
}

void RecordDocuments::close(RecordDocument* document)
{
    // The target is cleared before the erase, so targetChanged(nullptr) goes out while the
    // document still exists.
    if (document && document == m_target)
        setTarget(nullptr);
    // Erased last: the document may go with it, when no view holds it any more.
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const std::shared_ptr<RecordDocument>& d) { return d.get() == document; });
    if (it == m_documents.end())
        return;
    // Moved into a local so that, if the list was its last owner, the document is destroyed when
    // the function returns and not inside erase.
    const std::shared_ptr<RecordDocument> closing = std::move(*it);
    m_documents.erase(it);
}

QList<RecordDocument*> RecordDocuments::documents() const
{
    QList<RecordDocument*> list;
    for (const std::shared_ptr<RecordDocument>& d : m_documents)
        list << d.get();
    return list;
}

void RecordDocuments::setTarget(RecordDocument* document)
{
    if (document == m_target)
        return;
    m_target = document;
    emit targetChanged(document);
}

QStringList RecordDocuments::pendingJournals() const
{
    if (m_journalFolder.isEmpty())
        return {};
    QStringList pending = RecordJournal::pending(m_journalFolder);
    for (const std::shared_ptr<RecordDocument>& d : m_documents)
        pending.removeAll(d->journalPath());
    return pending;
}
