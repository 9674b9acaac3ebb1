#pragma once

// Starts the toolkit on the offscreen platform, once for all inputs; the
// application is destroyed at exit, before the leak check.
void startFuzzApplication(char *program);
