#pragma once

// The editing state of a window that edits a document: what its buttons and lamp show.
enum TEditStatus { esCreating, esView, esEditing, esNone };
