#pragma once

// The program-wide stop flag. The "Stop" buttons of the progress windows set it; long loops test
// it before each step; whoever started the loop clears it when the loop has returned.

void requestStop();
void clearStop();
bool stopRequested();
