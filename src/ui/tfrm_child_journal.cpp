// The record window's journal: what keeps an unsaved recording when the program dies.

#include "ui/tfrm_child.h"

bool TfrmChild::startJournal(const QString& folder, QString* error)
{
    return m_journal.start(folder, m_record, error);
}

bool TfrmChild::journalChanges(QString* error)
{
    return !m_journal.isOpen() || m_journal.update(m_record, error);
}

void TfrmChild::discardJournal()
{
    m_journal.discard();
}

void TfrmChild::adoptJournal(RecordJournal&& journal)
{
    m_journal = std::move(journal);
}

QString TfrmChild::journalPath() const
{
    return m_journal.isOpen() ? m_journal.path() : QString();
}

bool TfrmChild::hasUnsavedSamples() const
{
    return m_unsaved && !m_record.samples.isEmpty();
}
