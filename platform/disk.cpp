// The disk binding in use: the system's reads (disk_linux.cpp, disk_windows.cpp) unless a
// test put another binding in place.
#include "platform/disk.h"

// The binding in use; null for the system's.
static disk_device* binding;

disk_device* current_disk() { return binding ? binding : system_disk(); }

void disk_use(disk_device* device) { binding = device; }
