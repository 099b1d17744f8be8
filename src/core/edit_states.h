#pragma once

// Editing states shared by the tools' windows (the renamer, the screen-rest settings, ...).
enum TEditModified { emModified, emNotModified };
enum TEditStatus { esCreating, esView, esEditing, esNone };
