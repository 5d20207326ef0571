// Recordings that would otherwise be lost: journals left over when the program ended,
// offered at start one by one, and record files cut short.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "records/record_file.h"
#include "records/record_journal.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/translated_message_box.h"
#include "ui/ui_language.h"

namespace {

// Yes opens the journal and Discard deletes it. Any other result, No included, keeps it for a
// later start.
RecordWindows::JournalAnswer askOperator(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("TranslatedMessageBox", "Confirm"), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Discard, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("TranslatedMessageBox", "&Yes"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("TranslatedMessageBox", "&No"));
    box.button(QMessageBox::Discard)->setText(RecordWindows::tr("&Discard"));
    // Yes is the default button, so pressing Enter opens the recording.
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return RecordWindows::JournalAnswer::Open;
    case QMessageBox::Discard:
        return RecordWindows::JournalAnswer::Discard;
    default:
        return RecordWindows::JournalAnswer::Keep;
    }
}

QString dateText(double recordDate)
{
    // OleDate turns the stored record date into a QDateTime, which is shown to the second.
    return OleDate::toDateTime(recordDate).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

QList<TfrmChild*> RecordWindows::offerJournals()
{
    QList<TfrmChild*> opened;
    // With no journal folder there is nothing to offer, and an empty list is returned.
    if (m_context.journalFolder.isEmpty())
        return opened;
    // The session mark is taken before any journal is read. This warns once if another session
    // uses the same folder.
    holdSessionMark();
    // Not the journals the open documents write or hold (the one that records now).
    for (const QString& path : m_documents.pendingJournals()) {
        // Held while it is offered; one that another session writes or shows is not ours.
        RecordJournal journal;
        QString reason;
        // The RecordJournal object carries the hold. On Open it moves into the recovered document,
        // and on Discard it deletes the file.
        const RecordJournal::Hold held = journal.hold(path, &reason);
        if (held == RecordJournal::Hold::HeldElsewhere)
            continue;
        RecordJournal::Contents contents;
        // A failed hold and an unreadable file get the same warning. The file stays, and the loop
        // goes on to the next journal.
        if (held == RecordJournal::Hold::Failed || !RecordJournal::readFile(path, contents, &reason)) {
            TranslatedMessageBox::warning(m_context.dialogParent,
                                          tr("The unsaved recording %1 cannot be read (%2). It is left where it is.")
                                              .arg(QDir::toNativeSeparators(path), reason));
            continue;
        }
        const QString question = tr("A recording of %1, %2 samples, was not saved when Tamsel ended. Open it?")
                                     .arg(dateText(contents.record.header.recordDate))
                                     .arg(contents.record.samples.size());
        // When m_askJournal is set it replaces the message box, so the loop can run without a
        // dialog.
        const JournalAnswer answer =
            m_askJournal ? m_askJournal(question) : askOperator(m_context.dialogParent, question);
        if (answer == JournalAnswer::Discard) {
            journal.discard();
            continue;
        }
        // Keep leaves the journal file in place, so it is offered again at the next start.
        if (answer == JournalAnswer::Keep)
            continue;

        TfrmChild* w = makeRecordWindow();
        // The document goes on holding the same journal. Saving through writeWindow, or closing
        // through mayClose, is where it is discarded.
        w->document().recover(std::move(contents.record), std::move(journal));
        // showActiveRecord fills the table, header and mini profile only if w is the frame's
        // current sub-window.
        showActiveRecord(w);
        drawChart(w);
        w->setWindowTitle(tr("Recovered recording of %1").arg(dateText(w->document().recording().header.recordDate)));
        opened << w;
    }
    // Action states are updated once, after every journal has been offered.
    updateActionStates();
    return opened;
}

void RecordWindows::holdSessionMark()
{
    // The mark is taken only once for this object; later calls return at once.
    if (m_sessionMark)
        return;
    // Another operator account may run Tamsel on the same installed station folder.
    if (RecordJournal::holdSession(m_context.journalFolder, m_sessionMark) == RecordJournal::Session::Another)
        TranslatedMessageBox::warning(
            m_context.dialogParent,
            tr("Another Tamsel session is running on this station folder (%1). The recordings it keeps are not "
               "offered here.")
                .arg(QDir::toNativeSeparators(QFileInfo(m_context.journalFolder).absolutePath())));
}

void RecordWindows::journalFailed(const QString& reason)
{
    // Only the first failure is reported for the life of this object; later ones pass silently.
    if (m_journalFailureShown)
        return;
    m_journalFailureShown = true;
    // Told after the sampling tick has finished.
    QTimer::singleShot(0, this, [this, reason] {
        TranslatedMessageBox::warning(
            m_context.dialogParent,
            tr("The recording cannot be kept safe against a crash (%1). It stays in the window; save it as usual.")
                .arg(reason));
    });
}

bool RecordWindows::offerSalvage(TfrmChild* w, const QString& path)
{
    Recording salvaged;
    RecordFile::Salvage got;
    // If nothing can be salvaged, false is returned, and openRecord then closes the empty window.
    if (!SalvageRecord(salvaged, path, &got))
        return false;
    const QString question = tr("The file %1 ends too early. Open the %2 samples and %3 dots that could be read "
                                "as an unsaved record? The file itself stays as it is.")
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(got.samplesRead)
                                 .arg(got.dotsRead);
    // If the operator declines, false is returned, and openRecord closes the window. The damaged
    // file is left untouched.
    if (!TranslatedMessageBox::confirm(m_context.dialogParent, question))
        return false;
    // Unsaved and without a file name: a save asks for a new name, the damaged file stays.
    w->document().setRecording(std::move(salvaged));
    // The recording is marked unsaved, so closing or exiting asks about it like any unsaved
    // recording.
    w->document().setUnsaved(true);
    showActiveRecord(w);
    drawChart(w);
    w->setWindowTitle(tr("Salvaged from %1").arg(QDir::toNativeSeparators(path)));
    // Action states follow the window's new content, which includes enabling printing.
    updateActionStates();
    return true;
}
