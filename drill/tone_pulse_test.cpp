// The sound server's binding, against a missing server and a real headless one whose
// null sink is recorded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "drill/tone.h"
#include "testing/wave_analysis.h"
#include "testing/fixtures.h"

extern char** environ;

// Runs argv with extra NAME=value settings; the child's pid, or -1.
static pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool quiet) {
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const auto& e : env)
        putenv(strdup(e.c_str()));
    if (quiet) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    exec_program(argv);
}

// A private sound server with one null sink, in a folder of its own.
struct headless_server {
    std::string dir;
    std::string sink = "tutr_test";
    pid_t pid = -1;

    std::string address() const { return "unix:" + dir + "/pa.sock"; }

    // Starts the server; an empty string, or why it did not start.
    std::string start() {
        if (dir.empty()) {
            char tmpl[] = "/tmp/tutr-pulse-XXXXXX";
            if (!mkdtemp(tmpl))
                return "no folder for the server";
            dir = tmpl;
            mkdir((dir + "/home").c_str(), 0700);
            mkdir((dir + "/run").c_str(), 0700);
        }
        pid_t starter = spawn({"pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n",
                               "--log-target=file:" + dir + "/pa.log",
                               "--load=module-native-protocol-unix socket=" + dir + "/pa.sock auth-anonymous=1",
                               "--load=module-null-sink sink_name=" + sink +
                                   " norewinds=1 rate=44100 channels=1 format=s16le"},
                              {"HOME=" + dir + "/home", "XDG_RUNTIME_DIR=" + dir + "/run"}, true);
        int status = 0;
        if (starter < 0 || waitpid(starter, &status, 0) < 0)
            return "could not run pulseaudio";
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return WIFEXITED(status) && WEXITSTATUS(status) == 127
                       ? "pulseaudio is not installed (packages pulseaudio, pulseaudio-utils)"
                       : "pulseaudio did not start, see " + dir + "/pa.log";
        std::ifstream pid_file(dir + "/run/pulse/pid");
        if (!(pid_file >> pid))
            return "pulseaudio wrote no pid file";
        return "";
    }

    // Whether the server runs; a server that ended but was not reaped counts as ended.
    bool running() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pid_field, name, state;
        return stat >> pid_field >> name >> state && state != "Z";
    }

    void stop() {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 200 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pid = -1;
    }

    ~headless_server() {
        stop();
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }
};

// Records the sink's monitor as raw samples into a file until stopped.
struct recorder {
    pid_t pid = -1;
    std::string file;

    bool start(const headless_server& server) {
        file = server.dir + "/tone.raw";
        pid = spawn({"parec", "-d", server.sink + ".monitor", "--latency-msec=10", "--format=s16le",
                     "--rate=44100", "--channels=1", "--raw", file},
                    {"PULSE_SERVER=" + server.address()}, true);
        // The monitor sends silence as soon as the recording runs.
        for (int i = 0; i < 300; ++i) {
            struct stat st;
            if (stat(file.c_str(), &st) == 0 && st.st_size > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::vector<std::int16_t> stop() {
        kill(pid, SIGINT);
        waitpid(pid, nullptr, 0);
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        return samples;
    }
};

// Captures what is written on standard error while it lives.
struct stderr_capture {
    std::string file;
    int saved;
    stderr_capture() {
        char tmpl[] = "/tmp/tutr-stderr-XXXXXX";
        int fd = mkstemp(tmpl);
        file = tmpl;
        saved = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    std::string finish() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(file.c_str());
        return text;
    }
};

static bool open_server() { return pulse_tone()->open(); }
static bool play_tone() { return pulse_tone()->play(TONE_WAVE.data(), TONE_SAMPLES); }

static const char* MISSING_SERVER = "unix:/nonexistent-tutr-server/pa.sock";

TEST(PulseTone, AMissingServerFailsWithoutAWordOnStandardError) {
    setenv("PULSE_SERVER", MISSING_SERVER, 1);
    stderr_capture capture;
    bool opened = open_server();
    bool played = play_tone();
    EXPECT_EQ(capture.finish(), "");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(played);
}

TEST(PulseTone, TheRecordedToneIs48PeriodsOf650HzHighForAThird) {
    headless_server server;
    std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "no sound server to record from: " << why;
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    recorder rec;
    ASSERT_TRUE(rec.start(server)) << "parec recorded nothing";
    stderr_capture capture;
    // Two tones over one connection, as a drill plays them; each call returns as soon as
    // the samples are on their way, and the tone sounds meanwhile.
    bool opened = open_server();
    bool first = play_tone();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bool second = play_tone();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string noise = capture.finish();
    auto samples = rec.stop();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(noise, "");

    auto tones = find_tones(samples.data(), static_cast<int>(samples.size()), TONE_RATE);
    ASSERT_EQ(tones.size(), 2u) << samples.size() << " samples recorded";
    for (const auto& t : tones) {
        std::printf("recorded tone: %.1f Hz, %.2f ms, %d periods, duty %.4f\n", t.hz, t.ms(TONE_RATE), t.high_runs,
                    t.duty);
        EXPECT_NEAR(t.hz, 650.0, 10.0);
        EXPECT_NEAR(t.ms(TONE_RATE), 74.0, 4.0);
        EXPECT_EQ(t.high_runs, 48);
        EXPECT_NEAR(t.duty, 1.0 / 3, 0.02) << "high for one part in three";
    }
}

TEST(PulseTone, AServerThatGoesAwayIsFoundAgainOnlyWhenOpenedAgain) {
    headless_server server;
    std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "no sound server: " << why;
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    ASSERT_TRUE(open_server());
    ASSERT_TRUE(play_tone());
    server.stop();
    stderr_capture capture;
    EXPECT_FALSE(play_tone()) << "the server is gone";
    EXPECT_FALSE(open_server()) << "and still gone";
    EXPECT_EQ(capture.finish(), "");
    ASSERT_EQ(server.start(), "");
    EXPECT_FALSE(play_tone()) << "a tone does not connect";
    EXPECT_TRUE(open_server()) << "the server is back";
    EXPECT_TRUE(open_server()) << "and its connection is kept";
    EXPECT_TRUE(play_tone());
}
