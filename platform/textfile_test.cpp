// The file streams: text-mode and binary reading, long lines, positions, the end mark,
// pipes and FIFOs.
#include "platform/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>


#include "testing/fixtures.h"

struct TextFileTest : ::testing::Test {
    std::string dir = temp_folder();
    file_stream s;
    void open_with(const std::string& bytes, bool binary = false) {
        write_file(dir + "/f", bytes);
        ASSERT_TRUE(file_open(&s, (dir + "/f").c_str(), binary));
    }
    std::string read_rest() {
        std::string out;
        for (int c; (c = file_getc(&s)) != FILE_END;)
            out += static_cast<char>(c);
        return out;
    }
    void TearDown() override {
        if (file_is_open(&s))
            file_close(&s);
    }
};

// What text-mode and binary reading make of a file's bytes.
TEST_F(TextFileTest, TextModeTranslation) {
    struct {
        std::string bytes, text, binary;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},       // CR before LF is dropped
        {"a\rb\r", "a\rb\r", "a\rb\r"},               // a lone CR is kept, also at the end
        {"a\r\r\nb", "a\r\nb", "a\r\r\nb"},           // only the CR right before the LF goes
        {"ab\x1A" "cd", "ab", "ab\x1A" "cd"},         // 0x1A ends the file in text mode
        {"\x1A", "", "\x1A"},
        {"", "", ""},
        {"\f\n\x0c", "\f\n\f", "\f\n\f"},
    };
    for (const auto& c : cases) {
        open_with(c.bytes);
        EXPECT_EQ(read_rest(), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(file_getc(&s), FILE_END);
        file_close(&s);
        open_with(c.bytes, true);
        EXPECT_EQ(read_rest(), c.binary);
        file_close(&s);
    }
}

TEST_F(TextFileTest, CrLfAcrossTheBufferBoundary) {
    std::string bytes(sizeof s.buf - 1, 'x');
    bytes += "\r\nend";
    open_with(bytes);
    EXPECT_EQ(read_rest(), std::string(sizeof s.buf - 1, 'x') + "\nend");
}

TEST_F(TextFileTest, LinesAreCutAtEightyCharacters) {
    std::string long_line(85, 'a');
    open_with(std::string(80, 'b') + "\n" + long_line + "\r\nlast");
    char line[81];
    ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
    EXPECT_EQ(std::string(line), std::string(80, 'b'));
    ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
    EXPECT_EQ(std::string(line), "\n");
    ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
    EXPECT_EQ(std::string(line), std::string(80, 'a'));
    ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
    EXPECT_EQ(std::string(line), "aaaaa\n");
    ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
    EXPECT_EQ(std::string(line), "last");
    EXPECT_EQ(file_gets(line, sizeof line, &s), nullptr);
}

TEST_F(TextFileTest, PositionsCanBeReportedAndReturnedTo) {
    std::string bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    open_with(bytes);
    char line[81];
    std::vector<std::pair<long, std::string>> marks;
    for (int i = 0; i < 2000; ++i) {
        long at = file_tell(&s);
        ASSERT_GE(at, 0);
        ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
        if (i % 397 == 0)
            marks.emplace_back(at, line);
    }
    EXPECT_EQ(file_gets(line, sizeof line, &s), nullptr);
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        ASSERT_TRUE(file_seek(&s, it->first));
        ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
        EXPECT_EQ(std::string(line), it->second);
    }
    ASSERT_TRUE(file_rewind(&s));
    ASSERT_NE(file_gets(line, sizeof line, &s), nullptr);
    EXPECT_EQ(std::string(line), "line 0\n");
}

TEST_F(TextFileTest, AfterTheEndMarkASeekReadsAgain) {
    open_with("ab\x1A" "cd");
    EXPECT_EQ(read_rest(), "ab");
    ASSERT_TRUE(file_seek(&s, 0));
    EXPECT_EQ(read_rest(), "ab");
}

TEST_F(TextFileTest, LengthAndOpenFailures) {
    open_with("12345");
    EXPECT_EQ(file_length(&s), 5);
    file_close(&s);
    EXPECT_FALSE(file_is_open(&s));
    EXPECT_FALSE(file_open(&s, (dir + "/missing").c_str(), false));
}

TEST_F(TextFileTest, APipeCannotReportOrReturnToAPosition) {
    open_with("line\n");
    // The open stream's file becomes the read end of a pipe.
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_GE(dup2(pipe_fds[0], s.fd), 0);
    EXPECT_EQ(file_tell(&s), -1);
    EXPECT_FALSE(file_seek(&s, 0));
    EXPECT_FALSE(file_rewind(&s));
    EXPECT_EQ(file_length(&s), -1);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
}

// Only a regular file opens; a FIFO neither opens nor blocks, even with a writer on it.
TEST_F(TextFileTest, OnlyARegularFileOpens) {
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    for (const std::string& path : {fifo, dir, std::string("/dev/null")}) {
        EXPECT_FALSE(file_open(&s, path.c_str(), false)) << path;
        EXPECT_FALSE(file_is_open(&s)) << path;
        EXPECT_FALSE(file_open(&s, path.c_str(), true)) << path;
    }
    ::close(writer);
    // A regular file still reads with blocking reads.
    open_with("abc");
    EXPECT_EQ(fcntl(s.fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(read_rest(), "abc");
}
