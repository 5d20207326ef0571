#pragma once

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include "advice/board_fit.h"
#include "profiles/profile_preview.h"

class ProfilePage;
class QAction;
class QWidget;
class RecordWindows;
class StationSession;
class TfrmChild;

// Profile advice in the main window. "Advise..." on the profile page (for the current row:
// its reference run, else record files the operator chooses) and in the record window's
// Analysis menu (the record in the window) opens the advice dialog. The models learnt there
// are kept for the session, one per board and component; a row whose profile has a reference
// run gets its model from that run when it is first previewed. The profile preview draws what
// the model of its row's board and component expects.
class AdviceControl : public QObject
{
    Q_OBJECT
public:
    struct Context
    {
        ProfilePage* page = nullptr;
        RecordWindows* windows = nullptr;
        QString settingsFile; // data/CommConfig.ini: the process window
        QString fileFolder;   // where the record dialog starts
        QWidget* dialogParent = nullptr;
        // The interface language; English when null.
        const StationSession* session = nullptr;
    };
    explicit AdviceControl(const Context& context, QObject* parent = nullptr);

    // The model of a board and component, learnt from runs of it, for the rest of the session.
    struct Model
    {
        BoardFit fit;
        RecordHeader run;  // the last run's header: unit, sampling interval
        QString reference; // the reference run it was learnt from; empty for the operator's runs
    };
    void keepModel(const QString& board, const QString& component, const Model& model);
    // The model for a profile row: the one kept for its board and component, else one learnt
    // from the row's reference run (kept too, so a refused run is tried only once). None:
    // nullptr.
    const Model* modelForRow(int dataRow);
    // What the row's model expects of the row's profile; empty without a model or when the
    // row is in the other unit.
    PreviewPrediction predictionForRow(int dataRow);

    // The commands: for the current profile row (`files` instead of the reference run and the
    // file dialog when given), and for a record window.
    void adviseRow(const QStringList& files = {});
    void adviseWindow(TfrmChild* window);

    QAction* actnAdviseRow = nullptr;
    QAction* actnAdviseRecord = nullptr;

private:
    void retranslate();
    bool runAdvice(const QList<FitRun>& runs, const QStringList& names, bool fromRow);

    Context m_context;
    QMap<QPair<QString, QString>, Model> m_models;
};
