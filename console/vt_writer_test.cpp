// Tests of the VT writer, through a small reader of what it sends: the attributes'
// colours, a whole first frame and only the changed cells after, and a small display.
#include "console/vt_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp737.h"

namespace {

// A display that reads what the writer sends: cursor moves, attributes, clears and UTF-8
// characters, each cell holding its code point and the attribute's sequence.
struct vt_reader {
    int height, width;
    std::vector<char32_t> chars;
    std::vector<std::string> attrs;
    int row = 0, col = 0;
    std::string attr = "\x1b[0m";
    int written = 0;  // characters written
    vt_reader(int h, int w) : height(h), width(w), chars(h * w, U' '), attrs(h * w, "\x1b[0m") {}

    void feed(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            if (s[i] == '\x1b') {
                std::size_t end = i + 2;
                while (end < n && !((s[end] >= 'A' && s[end] <= 'Z') || (s[end] >= 'a' && s[end] <= 'z')))
                    ++end;
                std::string seq(s + i, end + 1 - i);
                if (seq.back() == 'H')
                    std::sscanf(seq.c_str(), "\x1b[%d;%dH", &row, &col), --row, --col;
                else if (seq.back() == 'm')
                    attr = seq;
                else if (seq == "\x1b[2J")
                    for (std::size_t k = 0; k < chars.size(); ++k)
                        chars[k] = U' ', attrs[k] = attr;
                i = end + 1;
                continue;
            }
            char32_t cp = utf8_decode(reinterpret_cast<const unsigned char*>(s), n, i);
            ASSERT_TRUE(row >= 0 && row < height && col >= 0 && col < width) << row << "," << col;
            chars[row * width + col] = cp;
            attrs[row * width + col] = attr;
            ++written;
            if (col + 1 < width)
                ++col;
        }
    }
};

// A grid of blanks with a text on each row, row r's text at its start.
std::vector<std::uint16_t> grid_with_rows() {
    std::vector<std::uint16_t> cells(SCREEN_CELLS, 0x0720);
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        cells[r * SCREEN_COLS] = static_cast<std::uint16_t>(0x0700 | ('A' + r));
        cells[r * SCREEN_COLS + SCREEN_COLS - 1] = static_cast<std::uint16_t>(0x1E00 | 'z');
    }
    cells[SCREEN_COLS + 1] = static_cast<std::uint16_t>(0x7000 | static_cast<unsigned char>(u8"ω"_cp737[0]));
    return cells;
}

// Sends one frame to the reader; the bytes sent.
std::string frame(vt_display* d, const std::vector<std::uint16_t>& cells, int cursor, vt_reader* r) {
    static char out[VT_FRAME_MAX];
    std::size_t n = vt_frame(d, cells.data(), cursor, r->height, r->width, out);
    EXPECT_LE(n, VT_FRAME_MAX);
    r->feed(out, n);
    return std::string(out, n);
}

}  // namespace

TEST(VtWriter, AttributesAreTheCursesTerminalsColours) {
    // attribute, its sequence: default colours, reverse video, bright, blink, colours
    const struct {
        std::uint8_t attr;
        const char* want;
    } cases[] = {
        {0x07, "\x1b[0m"},          {0x70, "\x1b[0;7m"},           {0x0F, "\x1b[0;1m"},
        {0x87, "\x1b[0;5m"},        {0x1E, "\x1b[0;1;33;44m"},     {0x4F, "\x1b[0;1;37;41m"},
        {0x02, "\x1b[0;32;40m"},    {0x30, "\x1b[0;30;46m"},
    };
    for (const auto& c : cases) {
        char out[32];
        std::size_t n = vt_attribute(c.attr, out);
        EXPECT_EQ(std::string(out, n), c.want) << int(c.attr);
    }
}

TEST(VtWriter, AFrameDrawsTheGridAndTheNextOnlyWhatChanged) {
    std::vector<std::uint16_t> cells = grid_with_rows();
    vt_display d;
    vt_reader r(SCREEN_ROWS, SCREEN_COLS);
    frame(&d, cells, 5 * SCREEN_COLS + 7, &r);
    for (int i = 0; i < SCREEN_CELLS; ++i) {
        ASSERT_EQ(r.chars[i], CP737_TO_UNICODE[cells[i] & 0xFF]) << i;
        char want[32];
        ASSERT_EQ(r.attrs[i], std::string(want, vt_attribute(static_cast<std::uint8_t>(cells[i] >> 8), want))) << i;
    }
    EXPECT_EQ(r.row, 5);
    EXPECT_EQ(r.col, 7);
    // The same grid again sends no character; one changed cell sends that one.
    r.written = 0;
    frame(&d, cells, 0, &r);
    EXPECT_EQ(r.written, 0);
    cells[10 * SCREEN_COLS + 40] = 0x0700 | 'Q';
    frame(&d, cells, 0, &r);
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.chars[10 * SCREEN_COLS + 40], U'Q');
    // After a change of size the display is drawn whole again.
    d.valid = false;
    r.written = 0;
    frame(&d, cells, 0, &r);
    EXPECT_EQ(r.written, SCREEN_CELLS);
}

TEST(VtWriter, ASmallDisplayShowsTheLastRowAtItsFootAndTheColumnsThatFit) {
    std::vector<std::uint16_t> cells = grid_with_rows();
    vt_display d;
    vt_reader r(SCREEN_ROWS - 1, 60);
    // The cursor on the row that is not shown stands on the row above.
    frame(&d, cells, (SCREEN_ROWS - 2) * SCREEN_COLS + 70, &r);
    EXPECT_EQ(r.chars[(SCREEN_ROWS - 3) * 60], U'A' + SCREEN_ROWS - 3);
    EXPECT_EQ(r.chars[(SCREEN_ROWS - 2) * 60], U'A' + SCREEN_ROWS - 1);
    EXPECT_EQ(r.row, SCREEN_ROWS - 3);
    EXPECT_EQ(r.col, 59);
}
