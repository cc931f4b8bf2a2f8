// The menu, the page viewer, the drills and the printing over a fuzzed lesson file (below
// the check of its sum), driven by a script of keys and a script of device faults.
// Input: a length byte and the keys, a length byte and the faults, then the lesson file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "deverr/deverr.h"
#include "fuzz/fuzz_support.h"
#include "shell/shell.h"
#include "viewer/lesson_file.h"

// The keys a script byte stands for; bytes beyond the table are typed as themselves.
static const key_code SCRIPT_KEYS[] = {KEY_PGDN, KEY_PGUP, KEY_F1, KEY_SPACE, KEY_RETURN, 'a', 'b', 'c', 'd',
                                       'e', 'f', 'g', 'h', 'i', 'j', 'R', 'F', 'H'};
constexpr std::size_t SCRIPT_KEY_COUNT = sizeof SCRIPT_KEYS / sizeof SCRIPT_KEYS[0];
// A running drill is offered a key every this many polls; a drill still running this many
// polls after the keys ran out is left.
constexpr int POLLS_PER_KEY = 7;
constexpr int IDLE_POLL_LIMIT = 5000;

static key_code key_of(std::uint8_t b) { return b < 3 * SCRIPT_KEY_COUNT ? SCRIPT_KEYS[b % SCRIPT_KEY_COUNT] : b; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_script keys, faults;
    std::string rest, lesson;
    fuzz_split(data, size, &keys, &rest);
    fuzz_split(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), &faults, &lesson);

    terminal_fake* term = fuzz_devices();
    while (keys.left > 0)
        term->script.push_back(key_of(keys.next()));
    int polls = 0, idle = 0;
    term->before_read = [&](bool wait) {
        if (wait)
            return;
        if (term->script.empty()) {
            if (++idle > IDLE_POLL_LIMIT)
                throw script_exhausted();
        } else if (++polls % POLLS_PER_KEY == 0) {
            term->typed.push_back(term->script.front());
            term->script.pop_front();
        }
    };
    fuzz_open_lesson(lesson);
    fuzz_faults_use(&faults);
    // The faults are answered by the user, in the dialog, with the script's keys.
    deverr_install(critical_error_handler);
    try {
        run_menu();
        con_restore();
    } catch (const script_exhausted&) {
    } catch (const program_ended&) {
    }
    fuzz_faults_use(nullptr);
    // The visible cursor never leaves the screen.
    if (term->cursor < 0 || term->cursor >= SCREEN_CELLS)
        std::abort();
    if (file_is_open(&lesson_file))
        file_close(&lesson_file);
    return 0;
}
