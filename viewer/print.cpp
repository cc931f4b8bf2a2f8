#include "viewer/viewer.h"

void print_instructions() {}
