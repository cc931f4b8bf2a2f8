// The coach's summary of the records: recent figures of each key as weighted means, the
// confusions, the latest days of practice and the items' figures, each record added once;
// the summary's file beside the records, written whole and read within bounds; the
// weakest keys, the keys of the aimed item, and its pace's steps.
#include "practice/coach.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/layout.h"
#include "platform/os.h"

// How much an occurrence weighs against the one after it.
constexpr double RECENT_KEEP = 1.0 - 2.0 / (PRACTICE_RECENT_SPAN + 1);
// How much slowness weighs against misses in a key's trouble: a key twice as slow as the
// mean of the keys troubles as much as one missed one time in ten more; slowness beyond
// three times the mean counts no more, so that no key outweighs one that is always missed.
constexpr double SLOWNESS_WEIGHT = 0.1;
constexpr double SLOWNESS_MOST = 2.0;

// RECENT_KEEP to the power n, by squaring: the program links no mathematics library.
static double keep_of(int n) {
    double result = 1.0, base = RECENT_KEEP;
    for (; n > 0; n >>= 1, base *= base)
        if (n & 1)
            result *= base;
    return result;
}

// x rounded to the nearest whole number, halves away from zero.
static long rounded(double x) { return x < 0 ? -static_cast<long>(-x + 0.5) : static_cast<long>(x + 0.5); }

void practice_recent_add(practice_key_recent* r, const practice_key_count& c) {
    if (c.asked <= 0)
        return;
    // The line's occurrences weigh alike among themselves, and together as many as they
    // are: the older ones keep RECENT_KEEP to the power of their number.
    double keep = keep_of(c.asked);
    r->hit = r->hit * keep + (1.0 - keep) * (c.asked - c.missed) / c.asked;
    r->hit_weight = r->hit_weight * keep + (1.0 - keep);
    if (c.timed > 0) {
        double keep_timed = keep_of(c.timed);
        r->ms = r->ms * keep_timed + (1.0 - keep_timed) * static_cast<double>(c.ms) / c.timed;
        r->ms_weight = r->ms_weight * keep_timed + (1.0 - keep_timed);
    }
    r->asked += c.asked;
    r->missed += c.missed;
}

int practice_recent_accuracy(const practice_key_recent& r) {
    if (r.asked <= 0 || r.hit_weight <= 0)
        return -1;
    return static_cast<int>(rounded(1000.0 * r.hit / r.hit_weight));
}

int practice_recent_ms(const practice_key_recent& r) {
    if (r.ms_weight <= 0)
        return -1;
    return static_cast<int>(rounded(r.ms / r.ms_weight));
}

void practice_summary_clear(practice_summary* s) {
    *s = practice_summary{};
    s->highest = -1;
    for (int i = 0; i < PRACTICE_ITEMS; ++i)
        std::snprintf(s->ids[i], PRACTICE_ID_SIZE, "%s", practice_item_at(i).id);
    std::snprintf(s->ids[PRACTICE_AIM_INDEX], PRACTICE_ID_SIZE, "%s", PRACTICE_AIM_ID);
}

// The day of a record's date, made the latest when it is new; null for a date older than
// every day kept when they are all taken.
static practice_day* day_of(practice_summary* s, const char* when) {
    char date[sizeof s->day[0].date];
    std::snprintf(date, sizeof date, "%.10s", when);
    int at = s->days;
    while (at > 0 && std::strcmp(s->day[at - 1].date, date) > 0)
        --at;
    if (at > 0 && std::strcmp(s->day[at - 1].date, date) == 0)
        return &s->day[at - 1];
    // A new day goes in its place by date; the oldest gives way when all are taken.
    if (s->days == PRACTICE_DAYS) {
        if (at == 0)
            return nullptr;
        std::memmove(s->day, s->day + 1, sizeof s->day[0] * static_cast<std::size_t>(at - 1));
        --at;
    } else {
        std::memmove(s->day + at + 1, s->day + at, sizeof s->day[0] * static_cast<std::size_t>(s->days - at));
        ++s->days;
    }
    s->day[at] = practice_day{};
    std::memcpy(s->day[at].date, date, sizeof date);
    return &s->day[at];
}

void practice_summary_add(practice_summary* s, const practice_record& r) {
    ++s->lines;
    for (int i = 0; i <= PRACTICE_AIM_INDEX; ++i)
        practice_figures_add(&s->figures[i], s->ids[i], r);
    for (int i = PRACTICE_ITEMS - 1; i > s->highest; --i)
        if (std::strcmp(r.item, s->ids[i]) == 0)
            s->highest = i;
    if (practice_day* d = day_of(s, r.when)) {
        ++d->lines;
        d->characters += r.characters;
        d->errors += r.errors;
        if (r.pace_tenths == PRACTICE_FREE_PACE && !r.ended_early) {
            d->free_characters += r.characters;
            d->free_errors += r.errors;
            d->free_ms += r.ms;
        }
    }
    if (!r.has_keys)
        return;
    ++s->keyed_lines;
    for (int k = 0; k < PRACTICE_KEY_COUNT; ++k)
        practice_recent_add(&s->key[k], r.keys.key[k]);
    for (int k = 0; k < r.keys.confusions; ++k) {
        const practice_confusion& c = r.keys.confusion[k];
        if (c.key < PRACTICE_KEY_COUNT && c.instead < PRACTICE_KEY_COUNT)
            s->confusion[c.key][c.instead] += c.count;
    }
}

bool practice_aim_keys(const practice_summary& s, char keys[PRACTICE_KEYS_SIZE]) {
    keys[0] = 0;
    if (s.highest < 0)
        return false;
    practice_item item = practice_item_at(s.highest);
    int n = 0;
    for (const char* c = item.keys; *c && n < PRACTICE_KEYS_SIZE - 1; ++c)
        if (*c < '0' || *c > '9')
            keys[n++] = *c;
    keys[n] = 0;
    return n > 0;
}

practice_item practice_aim_item(const char* keys, const char* aimed, int count) {
    practice_item item{};
    std::snprintf(item.id, sizeof item.id, "%s", PRACTICE_AIM_ID);
    std::snprintf(item.name, sizeof item.name, "%s", PRACTICE_AIM_NAME);
    std::snprintf(item.keys, sizeof item.keys, "%s", keys);
    int n = 0;
    for (int k = 0; k < count; ++k)
        if (char letter = layout_letter_on(aimed[k]))
            item.adds[n++] = letter;
    return item;
}

bool practice_aim_ready(const practice_summary& s) {
    return s.keyed_lines >= PRACTICE_AIM_AFTER_LINES && s.highest >= 0;
}

// The index of the key of an item's key (a letter or the tonos), or -1.
static int index_of_item_key(char c) {
    if (c == LAYOUT_TONOS_KEY)
        return practice_key_index(c);
    char keys[2];
    return latin_keys_of_greek(static_cast<unsigned char>(c), keys) == 1 ? practice_key_index(keys[0]) : -1;
}

int practice_weakest(const practice_summary& s, const char* keys, char out[PRACTICE_AIMED_KEYS],
                     double trouble_out[PRACTICE_AIMED_KEYS]) {
    // The candidates, and the mean recent time of those timed.
    int candidate[PRACTICE_KEY_COUNT];
    int count = 0;
    double time_sum = 0;
    int timed = 0;
    for (const char* c = keys; *c; ++c) {
        int k = index_of_item_key(*c);
        if (k < 0 || s.key[k].asked < PRACTICE_AIM_LEAST_ASKED)
            continue;
        bool seen = false;
        for (int i = 0; i < count; ++i)
            seen = seen || candidate[i] == k;
        if (seen)
            continue;
        candidate[count++] = k;
        if (int ms = practice_recent_ms(s.key[k]); ms >= 0) {
            time_sum += ms;
            ++timed;
        }
    }
    double mean_ms = timed > 0 ? time_sum / timed : 0;
    double trouble[PRACTICE_KEY_COUNT];
    for (int i = 0; i < count; ++i) {
        const practice_key_recent& r = s.key[candidate[i]];
        double t = 1.0 - r.hit / r.hit_weight;
        int ms = practice_recent_ms(r);
        if (ms >= 0 && mean_ms > 0 && ms > mean_ms) {
            double slowness = ms / mean_ms - 1.0;
            t += SLOWNESS_WEIGHT * (slowness < SLOWNESS_MOST ? slowness : SLOWNESS_MOST);
        }
        trouble[i] = t;
    }
    // Only the weak ones, in the order of the keys.
    int weak = 0;
    for (int i = 0; i < count; ++i)
        if (trouble[i] >= PRACTICE_WEAK_FROM) {
            candidate[weak] = candidate[i];
            trouble[weak++] = trouble[i];
        }
    count = weak;
    // The worst first; of equal trouble, the one first among the keys.
    int told = 0;
    for (; told < PRACTICE_AIMED_KEYS && told < count; ++told) {
        int worst = told;
        for (int i = told + 1; i < count; ++i)
            if (trouble[i] > trouble[worst])
                worst = i;
        std::swap(candidate[told], candidate[worst]);
        std::swap(trouble[told], trouble[worst]);
        out[told] = practice_key_at(candidate[told]);
        if (trouble_out)
            trouble_out[told] = trouble[told];
    }
    return told;
}

int practice_pace_step(const int* paces, int count, int tenths, int accuracy) {
    int at = 0;
    while (at < count && paces[at] != tenths)
        ++at;
    if (at == count)
        return tenths;
    if (accuracy >= PRACTICE_FASTER_FROM && at + 1 < count)
        return paces[at + 1];
    if (accuracy < PRACTICE_SLOWER_BELOW && at > 0)
        return paces[at - 1];
    return tenths;
}

// The first line of a summary's file, which names its form.
constexpr const char* SUMMARY_HEADING = "tutr practice summary 1";
// The most fields of a line of the summary's file, and its longest line.
constexpr int SUMMARY_FIELDS = 8;
constexpr int SUMMARY_LINE = 256;
// The most a count of the summary may be: more lines than any file of records holds.
constexpr long long SUMMARY_MOST = 1LL << 40;

// Appends what the format makes to text at *n, within size; *n goes to -1 when it does not fit.
template <typename... A>
static void put_line(char* text, long size, long* n, const char* format, A... a) {
    if (*n < 0)
        return;
    int w = std::snprintf(text + *n, static_cast<std::size_t>(size - *n), format, a...);
    *n = w < 0 || *n + w >= size ? -1 : *n + w;
}

long practice_summary_text(const practice_summary& s, long covered, unsigned long long mark, char* text, long size) {
    long n = 0;
    put_line(text, size, &n, "%s\ncovered %ld %llu\ncounts %d %d %d\n", SUMMARY_HEADING, covered, mark, s.lines,
             s.keyed_lines, s.highest);
    for (int i = 0; i <= PRACTICE_AIM_INDEX; ++i) {
        const practice_figures& f = s.figures[i];
        put_line(text, size, &n, "item %d %d %d %d %d\n", i, f.best, f.last, f.best_wpm, f.last_wpm);
    }
    for (int k = 0; k < PRACTICE_KEY_COUNT; ++k) {
        const practice_key_recent& r = s.key[k];
        if (r.asked > 0)
            put_line(text, size, &n, "key %d %.17g %.17g %.17g %.17g %ld %ld\n", k, r.hit, r.hit_weight, r.ms,
                     r.ms_weight, r.asked, r.missed);
        for (int j = 0; j < PRACTICE_KEY_COUNT; ++j)
            if (s.confusion[k][j] > 0)
                put_line(text, size, &n, "confusion %d %d %d\n", k, j, s.confusion[k][j]);
    }
    for (int d = 0; d < s.days; ++d) {
        const practice_day& y = s.day[d];
        put_line(text, size, &n, "day %s %d %ld %ld %ld %ld %ld\n", y.date, y.lines, y.characters, y.errors,
                 y.free_characters, y.free_errors, y.free_ms);
    }
    return n;
}

// A whole number of a field, within low and high.
static bool field_number(const char* field, long long low, long long high, long long* out) {
    char* end;
    errno = 0;
    long long v = std::strtoll(field, &end, 10);
    if (errno != 0 || end == field || *end || v < low || v > high)
        return false;
    *out = v;
    return true;
}

// A weight or a weighted sum of a field: finite, not below zero, at most high.
static bool field_real(const char* field, double high, double* out) {
    char* end;
    double v = std::strtod(field, &end);
    // Not a number and the infinities fail the comparison too.
    if (end == field || *end || !(v >= 0 && v <= high))
        return false;
    *out = v;
    return true;
}

// The fields of a line of n bytes, parted by single spaces, into a copy of it; their number,
// or -1 when the line is too long or has too many.
static int split_fields(const char* line, long n, char copy[SUMMARY_LINE], char* field[SUMMARY_FIELDS]) {
    if (n <= 0 || n >= SUMMARY_LINE)
        return -1;
    std::memcpy(copy, line, static_cast<std::size_t>(n));
    copy[n] = 0;
    int count = 0;
    for (char* at = copy;;) {
        if (count == SUMMARY_FIELDS)
            return -1;
        field[count++] = at;
        char* space = std::strchr(at, ' ');
        if (!space)
            return count;
        *space = 0;
        at = space + 1;
    }
}

// One line of a summary's file (after its heading) into s; false when it is none.
static bool parse_line(char* const* f, int count, practice_summary* s, long* covered, unsigned long long* mark,
                       bool* saw_counts, int* items) {
    long long v[SUMMARY_FIELDS] = {};
    auto numbers = [&](int from, int to, long long low, long long high) {
        for (int i = from; i < to; ++i)
            if (!field_number(f[i], low, high, &v[i]))
                return false;
        return true;
    };
    if (std::strcmp(f[0], "covered") == 0 && count == 3) {
        char* end;
        errno = 0;
        unsigned long long m = std::strtoull(f[2], &end, 10);
        if (!numbers(1, 2, 0, SUMMARY_MOST) || errno != 0 || *end || end == f[2])
            return false;
        *covered = static_cast<long>(v[1]);
        *mark = m;
        return true;
    }
    if (std::strcmp(f[0], "counts") == 0 && count == 4) {
        if (!numbers(1, 3, 0, 1 << 30) || !numbers(3, 4, -1, PRACTICE_ITEMS - 1) || v[2] > v[1])
            return false;
        s->lines = static_cast<int>(v[1]);
        s->keyed_lines = static_cast<int>(v[2]);
        s->highest = static_cast<int>(v[3]);
        *saw_counts = true;
        return true;
    }
    if (std::strcmp(f[0], "item") == 0 && count == 6) {
        if (!numbers(1, 2, *items, *items) || !numbers(2, 4, -1, 100) || !numbers(4, 6, -1, 1 << 30))
            return false;
        s->figures[v[1]] = {static_cast<int>(v[2]), static_cast<int>(v[3]), static_cast<int>(v[4]),
                            static_cast<int>(v[5])};
        ++*items;
        return true;
    }
    if (std::strcmp(f[0], "key") == 0 && count == 8) {
        practice_key_recent r{};
        if (!numbers(1, 2, 0, PRACTICE_KEY_COUNT - 1) || !field_real(f[2], 1, &r.hit) ||
            !field_real(f[3], 1, &r.hit_weight) || !field_real(f[4], PRACTICE_PAUSE_MS, &r.ms) ||
            !field_real(f[5], 1, &r.ms_weight) || !numbers(6, 8, 0, SUMMARY_MOST) || v[7] > v[6] ||
            r.hit > r.hit_weight || r.ms > PRACTICE_PAUSE_MS * r.ms_weight)
            return false;
        r.asked = static_cast<long>(v[6]);
        r.missed = static_cast<long>(v[7]);
        s->key[v[1]] = r;
        return true;
    }
    if (std::strcmp(f[0], "confusion") == 0 && count == 4) {
        if (!numbers(1, 3, 0, PRACTICE_KEY_COUNT - 1) || !numbers(3, 4, 1, 1 << 30) || v[1] == v[2])
            return false;
        s->confusion[v[1]][v[2]] = static_cast<int>(v[3]);
        return true;
    }
    if (std::strcmp(f[0], "day") == 0 && count == 8) {
        practice_day d{};
        // A date as the records write it, after the day before.
        const char* date = f[1];
        if (std::strlen(date) != 10 || date[4] != '-' || date[7] != '-' || s->days == PRACTICE_DAYS ||
            (s->days > 0 && std::strcmp(s->day[s->days - 1].date, date) >= 0))
            return false;
        for (int i = 0; i < 10; ++i)
            if (i != 4 && i != 7 && (date[i] < '0' || date[i] > '9'))
                return false;
        if (!numbers(2, 8, 0, SUMMARY_MOST))
            return false;
        std::memcpy(d.date, date, 11);
        d.lines = static_cast<int>(v[2] > (1 << 30) ? 1 << 30 : v[2]);
        d.characters = static_cast<long>(v[3]);
        d.errors = static_cast<long>(v[4]);
        d.free_characters = static_cast<long>(v[5]);
        d.free_errors = static_cast<long>(v[6]);
        d.free_ms = static_cast<long>(v[7]);
        s->day[s->days++] = d;
        return true;
    }
    return false;
}

bool practice_summary_parse(const char* text, long n, practice_summary* s, long* covered, unsigned long long* mark) {
    practice_summary_clear(s);
    *covered = -1;
    bool saw_counts = false, headed = false;
    int items = 0;
    long start = 0;
    for (long i = 0; i < n; ++i) {
        if (text[i] != '\n')
            continue;
        long length = i - start;
        const char* line = text + start;
        start = i + 1;
        if (!headed) {
            headed = length == static_cast<long>(std::strlen(SUMMARY_HEADING)) &&
                     std::memcmp(line, SUMMARY_HEADING, static_cast<std::size_t>(length)) == 0;
            if (!headed)
                break;
            continue;
        }
        char copy[SUMMARY_LINE];
        char* field[SUMMARY_FIELDS];
        int count = split_fields(line, length, copy, field);
        if (count < 0 || !parse_line(field, count, s, covered, mark, &saw_counts, &items)) {
            saw_counts = false;
            break;
        }
    }
    // Text after the last newline is a summary cut short.
    if (!headed || !saw_counts || items != PRACTICE_AIM_INDEX + 1 || *covered < 0 || start != n) {
        practice_summary_clear(s);
        return false;
    }
    return true;
}

// The room for a summary's text.
static char summary_text[PRACTICE_SUMMARY_MAX_BYTES];

bool practice_summary_load(const char* path, practice_summary* s, long* covered, unsigned long long* mark) {
    practice_summary_clear(s);
    // Only a regular file, opened without waiting, and not too long.
    int fd = os_open_regular(path);
    if (fd < 0)
        return false;
    long n = 0;
    long length = os_file_length(fd);
    bool ok = length >= 0 && length <= PRACTICE_SUMMARY_MAX_BYTES;
    while (ok && n < PRACTICE_SUMMARY_MAX_BYTES) {
        long got = os_read(fd, summary_text + n, static_cast<std::size_t>(PRACTICE_SUMMARY_MAX_BYTES - n));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        n += got;
    }
    os_close(fd);
    return ok && n < PRACTICE_SUMMARY_MAX_BYTES && practice_summary_parse(summary_text, n, s, covered, mark);
}

bool practice_summary_save(const char* path, const practice_summary& s, long covered, unsigned long long mark) {
    long n = practice_summary_text(s, covered, mark, summary_text, sizeof summary_text);
    // Replaced whole: a reader finds the old one or the new one whole, and two runs that
    // keep theirs at once each put in a whole one.
    return n >= 0 && os_replace_file(path, summary_text, static_cast<std::size_t>(n));
}

// The path of the summary kept beside the records in path, into out; false when it is too long.
static bool summary_path(const char* path, char out[PRACTICE_PATH_SIZE]) {
    int n = std::snprintf(out, PRACTICE_PATH_SIZE, "%s%s", path, PRACTICE_SUMMARY_SUFFIX);
    return path[0] && n > 0 && n < PRACTICE_PATH_SIZE;
}

bool practice_summary_begin(const char* path, practice_summary* s, practice_record_file* f) {
    practice_summary_clear(s);
    bool opened = practice_records_open(path, f);
    char kept[PRACTICE_PATH_SIZE];
    long covered;
    unsigned long long mark, there;
    if (f->fd >= 0 && summary_path(path, kept) && practice_summary_load(kept, s, &covered, &mark) &&
        covered <= f->size && practice_records_mark(f->fd, covered, &there) && there == mark)
        f->start = covered;
    else
        practice_summary_clear(s);
    return opened;
}

// Adds a record to the summary that data is.
static void add_record(const practice_record& r, void* data) { practice_summary_add(static_cast<practice_summary*>(data), r); }

bool practice_summary_finish(const char* path, practice_summary* s, practice_record_file* f, bool keep) {
    long start = f->start;
    if (!practice_records_take(f, add_record, s))
        return false;
    char kept[PRACTICE_PATH_SIZE];
    if (keep && f->end - start >= PRACTICE_SUMMARY_AFTER_BYTES && summary_path(path, kept))
        practice_summary_save(kept, *s, f->end, f->mark);
    return true;
}

void practice_finger_accuracy(const practice_summary& s, int accuracy[LAYOUT_FINGERS]) {
    double sum[LAYOUT_FINGERS] = {}, weight[LAYOUT_FINGERS] = {};
    for (int k = 0; k < PRACTICE_KEY_COUNT; ++k) {
        int finger = layout_finger_of(practice_key_at(k));
        int a = practice_recent_accuracy(s.key[k]);
        if (finger < 0 || a < 0)
            continue;
        sum[finger] += static_cast<double>(a) * s.key[k].asked;
        weight[finger] += s.key[k].asked;
    }
    for (int f = 0; f < LAYOUT_FINGERS; ++f)
        accuracy[f] = weight[f] > 0 ? static_cast<int>(rounded(sum[f] / weight[f])) : -1;
}

int practice_commonest_confusions(const practice_summary& s, practice_confusion* out, int most) {
    int told = 0;
    for (int k = 0; k < PRACTICE_KEY_COUNT; ++k)
        for (int j = 0; j < PRACTICE_KEY_COUNT; ++j) {
            int count = s.confusion[k][j];
            if (count <= 0)
                continue;
            // Into its place among those told, the most first; of equal counts, the first found.
            int at = told;
            while (at > 0 && out[at - 1].count < count)
                --at;
            if (at >= most)
                continue;
            int moved = told < most ? told - at : most - 1 - at;
            std::memmove(out + at + 1, out + at, sizeof *out * static_cast<std::size_t>(moved));
            out[at] = {static_cast<unsigned char>(k), static_cast<unsigned char>(j), count};
            if (told < most)
                ++told;
        }
    return told;
}

bool practice_word_holds(const char* word, const char* keys, int count) {
    for (const char* c = word; *c; ++c) {
        char on[2];
        int n = latin_keys_of_greek(static_cast<unsigned char>(*c), on);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < count; ++k)
                if (on[i] == keys[k])
                    return true;
    }
    return false;
}

void practice_aim_words(const practice_words& fitting, const char* aimed, const double* trouble, int count,
                        practice_random* random, practice_words* out) {
    // The words in a random order; each is taken at most once.
    static int order[PRACTICE_MAX_WORDS];
    static bool taken[PRACTICE_MAX_WORDS];
    for (int i = 0; i < fitting.count; ++i) {
        order[i] = i;
        taken[i] = false;
    }
    for (int i = fitting.count - 1; i > 0; --i)
        std::swap(order[i], order[practice_next(random) % static_cast<unsigned>(i + 1)]);
    const int size = fitting.count < PRACTICE_AIM_LEAST_WORDS ? fitting.count : PRACTICE_AIM_LEAST_WORDS;
    double sum = 0;
    for (int k = 0; k < count; ++k)
        sum += trouble[k] > 0 ? trouble[k] : 0;
    out->count = 0;
    auto take = [&](int i) {
        taken[i] = true;
        out->frequency_class[out->count] = fitting.frequency_class[i];
        out->word[out->count++] = fitting.word[i];
    };
    for (int k = 0; k < count && sum > 0; ++k) {
        // No key takes more than half the words, so that the lines keep some variety.
        double share = size * (trouble[k] > 0 ? trouble[k] : 0) / sum;
        int quota = static_cast<int>(share);
        quota += quota < share ? 1 : 0;
        quota = quota < size * 4 / 5 ? quota : size * 4 / 5;
        for (int j = 0; j < fitting.count && quota > 0 && out->count < size; ++j)
            if (int i = order[j]; !taken[i] && practice_word_holds(fitting.word[i], &aimed[k], 1)) {
                take(i);
                --quota;
            }
    }
    for (int j = 0; j < fitting.count && out->count < size; ++j)
        if (!taken[order[j]])
            take(order[j]);
}
