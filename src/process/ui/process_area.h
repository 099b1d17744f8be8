#pragma once

// What the main window uses of the process area: the kill and protection list pages, the drag
// killer, the memory monitor with its lasso, the services tab and the work groups (their windows
// and opener).
#include "process/ui/cancel_pages.h"
#include "process/ui/drag_killer.h"
#include "process/ui/lasso_icon.h"
#include "process/ui/mem_monitor.h"
#include "process/ui/services_page.h"
#include "process/ui/work_group_opener.h"
#include "process/ui/work_groups.h"
