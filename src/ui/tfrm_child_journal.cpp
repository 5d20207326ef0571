// The record window's journal: what keeps an unsaved recording when the program dies.

#include <QFile>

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
    if (!m_adoptedJournal.isEmpty()) {
        QFile::remove(m_adoptedJournal);
        m_adoptedJournal.clear();
    }
}

QString TfrmChild::journalPath() const
{
    return m_journal.isOpen() ? m_journal.path() : m_adoptedJournal;
}
