// Forced into Lua's io library on Windows: io.read("*n") reads through the
// system runtime's fscanf (see system_scan.h).
#ifndef NEB_BASE_LUA_IO_SYSTEM_SCAN_H
#define NEB_BASE_LUA_IO_SYSTEM_SCAN_H

#include "base/system_scan.h"

#define fscanf NebSystemScanNumber

#endif
