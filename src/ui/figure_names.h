#pragma once

#include <QString>

#include "records/process_figures.h"

// A figure's name in the interface language, as the figures page and the process window
// dialog show it.
QString figureName(ProcessFigure figure);
