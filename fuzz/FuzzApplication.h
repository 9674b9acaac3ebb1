#pragma once

#include <QString>

// What both fuzzers set up once: the application on the offscreen platform
// and a scratch directory, both destroyed at exit. Gives the path of the
// file each input is written to, named `fileName`.
QString startFuzzApplication(char *program, const QString &fileName);
