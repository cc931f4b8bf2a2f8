// The device-error dialog: a Greek box over the screen that names a disk or printer
// fault and lets the user retry the operation, fail it, or read a help screen.
#pragma once

#include "platform/fault.h"

// Asks the user about a fault; the screen under the box, the attribute and the write
// position are put back before it answers DEVERR_RETRY or DEVERR_FAIL.
int critical_error_handler(const device_fault& fault);
