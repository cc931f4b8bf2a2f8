#include "drill/drill.h"

char typed_buffer[TYPED_BUFFER_SIZE];

drill_result run_drill(int) {
    typed_buffer[0] = 0;
    return {drill_end::finished, typed_buffer};
}
