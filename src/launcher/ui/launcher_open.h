#pragma once

#include "launcher/opening_rules.h"

class QWidget;

// Opens what the plan says through the desktop: web addresses with shellOpenItem (URL, "www"),
// paths with shellRun (no arguments, the file's folder), launchers with their arguments; a
// refused address is said to the user (talWarning) and logged. False when nothing was opened.
bool openLauncherPlan(QWidget *owner, const TOpenPlan &plan);
// The one way every launcher window opens an entry.
bool openLauncherItem(QWidget *owner, const TNewItem &item);
