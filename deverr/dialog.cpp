#include "deverr/deverr.h"

int critical_error_handler(const device_fault&) { return DEVERR_FAIL; }
