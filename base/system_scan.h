// The system C runtime's scanf, for the two third-party readers that use the
// scanf family: Lua's io.read("*n") and nanosvg's colour parser.
//
// C++ sources get MinGW's own scanf, which with the wide-character,
// hex-float and 64-bit readers it brings weighs about 17 KB of the
// installer. What these readers ask for ("%lf"; "%2x", "%u", "%f" three at a
// time) the system runtime reads the same way. Printing is not redirected:
// numbers keep printing as MinGW formats them.
#ifndef NEB_BASE_SYSTEM_SCAN_H
#define NEB_BASE_SYSTEM_SCAN_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// fscanf with one number to fill.
int NebSystemScanNumber(FILE* file, const char* format, double* number);

// sscanf with three values to fill.
int NebSystemScanThree(const char* text, const char* format, void* first, void* second, void* third);

#ifdef __cplusplus
}
#endif

#endif
