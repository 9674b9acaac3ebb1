#pragma once

// Starts the toolkit on the offscreen platform, once for all inputs.
void startFuzzApplication(char *program);
