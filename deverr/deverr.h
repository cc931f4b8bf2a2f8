// The device-error dialog: a Greek box over the screen that names a disk or printer
// fault and lets the user retry the operation, fail it, or read a help screen.
#pragma once

#include "platform/fault.h"

// Asks the user about a fault; the screen under the box is put back before it answers.
int critical_error_handler(const device_fault& fault);
