// Compiled as C with the system runtime's stdio (see system_scan.h).
#define __USE_MINGW_ANSI_STDIO 0

#include "base/system_scan.h"

int NebSystemScanNumber(FILE* file, const char* format, double* number) {
  return fscanf(file, format, number);
}

int NebSystemScanThree(const char* text, const char* format, void* first, void* second, void* third) {
  return sscanf(text, format, first, second, third);
}
