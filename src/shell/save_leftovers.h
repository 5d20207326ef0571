#pragma once

#include <QString>
#include <QStringList>

class ProgramPaths;

// A program killed in the middle of a save leaves the save's temporary behind
// (".<file name>.tamsel-save-XXXXXX", see SaveFile). Removes in `dir` those temporaries and
// nothing else: no file of any other name (an operator's "model.irl.backup" stays), no link,
// no directory, and no temporary that a save running in another session still holds. Returns
// the paths removed.
QStringList removeSaveLeftovers(const QString& dir);

// The folders of the program's own files: data/, ParamBAK/, the program directory and the
// system directory. The operator's save path is never cleaned: it is the operator's folder.
QStringList removeProgramSaveLeftovers(const ProgramPaths& paths);
