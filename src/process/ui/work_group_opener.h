#pragma once

#include "process/kill_group.h"

class QWidget;

// The work groups' real opener: the link, whole, through the desktop (shellRun, verb "open", no
// arguments, no working folder): a folder or a document goes to its handler, a program starts.
TGroupOpener shellGroupOpener(QWidget *owner = nullptr);
