#pragma once

// What the main window uses of the notes and the local database.
#include "notes/note_store.h"
#include "notes/notes_database.h"
#include "notes/people.h"
#include "notes/reminders.h"
#include "notes/ui/access_password_page.h"
#include "notes/ui/notes_window.h"
#include "notes/ui/pass_to_enter.h"
#include "notes/ui/recurse_day.h"
