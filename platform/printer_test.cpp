#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <functional>
#include <memory>
#include <vector>
#include <thread>

#include "platform/fault.h"
#include "testing/fixtures.h"

extern char** environ;

// Sets an environment variable (or, given null, removes it) for one test and puts the old
// value back.
struct scoped_env {
    std::string name, old;
    bool had;
    scoped_env(const char* n, const char* value) : name(n) {
        const char* v = getenv(n);
        had = v != nullptr;
        if (had)
            old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    scoped_env(const char* n, const std::string& value) : scoped_env(n, value.c_str()) {}
    ~scoped_env() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(PrintQueue, CannotOpenWithoutLp) {
    std::string empty = temp_folder();
    scoped_env path("PATH", empty);
    print_stream s;
    EXPECT_FALSE(printer_open(&s));
    EXPECT_FALSE(printer_is_open(&s));
}

// A stand-in lp, first on the search path: it keeps each call's job and process id, then
// acts as the file "mode" says: ok, fail (exit 1), nodest (lp's message for no default
// destination, exit 1), slow (takes half a second), hang (never ends).
static const char* const STAND_IN_LP = R"(#!/bin/sh
d=$(dirname "$0")
n=$(ls "$d" | grep -c '^call\.')
echo $$ > "$d/pid.$n"
cat > "$d/call.$n"
case $(cat "$d/mode") in
ok) exit 0 ;;
fail) echo "lp: Error - the printer is out of paper." >&2; exit 1 ;;
nodest) echo "lp: Error - No default destination." >&2; exit 1 ;;
slow) sleep 0.5; exit 0 ;;
hang) sleep 600; exit 0 ;;
esac
exit 2
)";

// The faults the printer asked about, and the answers given in turn.
static std::vector<device_fault> printer_faults;
static std::vector<int> printer_answers;
static std::function<void()> on_fault;
static int answer_in_turn(const device_fault& f) {
    printer_faults.push_back(f);
    if (on_fault)
        on_fault();
    int a = printer_answers.empty() ? DEVERR_FAIL : printer_answers.front();
    if (!printer_answers.empty())
        printer_answers.erase(printer_answers.begin());
    return a;
}

struct StandInLp : ::testing::Test {
    std::string bin = temp_folder();
    std::unique_ptr<scoped_env> path, lpdest, printer;
    deverr_handler previous = nullptr;

    void SetUp() override {
        write_file(bin + "/lp", STAND_IN_LP);
        chmod((bin + "/lp").c_str(), 0755);
        mode("ok");
        path = std::make_unique<scoped_env>("PATH", bin + ":/usr/bin:/bin");
        lpdest = std::make_unique<scoped_env>("LPDEST", nullptr);
        printer = std::make_unique<scoped_env>("PRINTER", nullptr);
        printer_faults.clear();
        printer_answers.clear();
        on_fault = nullptr;
        previous = deverr_install(answer_in_turn);
    }
    void TearDown() override {
        deverr_install(previous);
        printer_time_limit_use(0);
        printer_wait_use(nullptr);
        on_fault = nullptr;
        for (int n = 0; n < calls(); ++n) {
            unlink((bin + "/call." + std::to_string(n)).c_str());
            unlink((bin + "/pid." + std::to_string(n)).c_str());
        }
        for (const char* f : {"/lp", "/mode"})
            unlink((bin + f).c_str());
        rmdir(bin.c_str());
    }
    void mode(const std::string& m) { write_file(bin + "/mode", m + "\n"); }
    int calls() {
        int n = 0;
        while (access((bin + "/call." + std::to_string(n)).c_str(), F_OK) == 0)
            ++n;
        return n;
    }
    // Whether every process of call n's group has ended, the stand-in's sleep with it; an
    // orphan that has ended but waits for init to reap it counts as ended.
    bool call_ended(int n) {
        std::string group = read_file(bin + "/pid." + std::to_string(n));
        group = group.substr(0, group.find('\n'));
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            std::string name = e.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string stat = read_file(e.path().string() + "/stat");
            std::size_t close_paren = stat.rfind(')');
            if (close_paren == std::string::npos)
                continue;
            // After the name: state, parent, group.
            std::istringstream fields(stat.substr(close_paren + 2));
            std::string state, parent, pgrp;
            fields >> state >> parent >> pgrp;
            if (pgrp == group && state != "Z")
                return false;
        }
        return true;
    }
    // Prints a short job; whether it was handed over.
    bool print_job() {
        print_stream s;
        EXPECT_TRUE(printer_open(&s));
        EXPECT_TRUE(printer_puts(&s, "job\n"));
        return printer_close(&s);
    }
};

// lp's failures: a missing destination is a printer that cannot be opened (no question is
// asked) unless a printer was named; every other failure asks the fault hook.
TEST_F(StandInLp, NoDestinationFailsWithoutAQuestionUnlessAPrinterWasNamed) {
    struct {
        const char* mode;
        const char* variable;  // set to a printer's name, or null
        bool asked;
    } cases[] = {
        {"nodest", nullptr, false},
        {"nodest", "LPDEST", true},
        {"nodest", "PRINTER", true},
        {"fail", nullptr, true},
    };
    for (const auto& c : cases) {
        mode(c.mode);
        std::unique_ptr<scoped_env> named;
        if (c.variable)
            named = std::make_unique<scoped_env>(c.variable, "office");
        printer_faults.clear();
        EXPECT_FALSE(print_job()) << c.mode << " " << (c.variable ? c.variable : "");
        EXPECT_EQ(printer_faults.size(), c.asked ? 1u : 0u) << c.mode << " " << (c.variable ? c.variable : "");
    }
}

// An lp past its time limit is ended with all it started, and the printer is not ready;
// Retry hands the same job over again, Fail abandons it.
TEST_F(StandInLp, AnLpPastItsTimeLimitIsEndedAndTheFaultHookAnswers) {
    printer_time_limit_use(300);
    mode("hang");
    printer_answers = {DEVERR_RETRY, DEVERR_FAIL};
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(print_job());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(printer_faults.size(), 2u);
    EXPECT_EQ(printer_faults[0].error_code, 2u);  // not ready
    EXPECT_TRUE(printer_faults[0].is_write);
    EXPECT_EQ(std::string(printer_faults[0].device_name, 3), "PRN");
    ASSERT_EQ(calls(), 2);
    EXPECT_TRUE(call_ended(0));
    EXPECT_TRUE(call_ended(1));

    // The queue answers again while the question is asked: Retry prints the whole job.
    printer_faults.clear();
    printer_answers = {DEVERR_RETRY};
    mode("hang");
    on_fault = [this] { mode("ok"); };
    EXPECT_TRUE(print_job());
    EXPECT_EQ(printer_faults.size(), 1u);
    ASSERT_EQ(calls(), 4);
    EXPECT_EQ(read_file(bin + "/call.3"), "job\r\n");
    EXPECT_TRUE(call_ended(2));
}

// While lp works, the waiting hook runs, and a job within the limit is taken.
static int ticks;
TEST_F(StandInLp, TheWaitingHookRunsWhileLpWorks) {
    mode("slow");
    ticks = 0;
    printer_wait_use([] { ++ticks; });
    EXPECT_TRUE(print_job());
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(printer_faults.empty());
    EXPECT_EQ(read_file(bin + "/call.0"), "job\r\n");
}

// A private print server with one queue whose device is a file, or with none.
struct CupsQueue : ::testing::Test {
    std::string dir, out;
    pid_t cupsd = -1;
    bool with_queue = true;

    void SetUp() override {
        if (access("/usr/sbin/cupsd", X_OK) != 0 || access("/usr/sbin/lpadmin", X_OK) != 0)
            GTEST_SKIP() << "cupsd and lpadmin are not installed (packages cups, cups-client)";
        dir = temp_folder();
        out = dir + "/printed";
        for (const char* d : {"spool", "cache", "log", "state", "tmp"})
            mkdir((dir + "/" + d).c_str(), 0700);
        write_file(dir + "/cups-files.conf", "FileDevice Yes\nServerRoot " + dir + "\nRequestRoot " + dir +
                                                 "/spool\nCacheDir " + dir + "/cache\nStateDir " + dir +
                                                 "/state\nTempDir " + dir + "/tmp\nAccessLog " + dir +
                                                 "/log/access\nErrorLog " + dir + "/log/error\nPageLog " +
                                                 dir + "/log/page\n");
        write_file(dir + "/cupsd.conf", "Listen " + dir +
                                            "/cups.sock\nLogLevel warn\nWebInterface No\n"
                                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                            "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n"
                                            "</Limit>\n</Policy>\n");
        // A queue that passes plain text through to its file untouched.
        write_file(dir + "/queue.ppd",
                   "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                   "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
                   "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test\"\n"
                   "*ShortNickName: \"Test\"\n*NickName: \"Test\"\n*PSVersion: \"(3010.000) 0\"\n"
                   "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                   "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                   "*TTRasterizer: Type42\n*cupsFilter: \"text/plain 0 gziptoany\"\n"
                   "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
                   "*PageSize A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                   "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
                   "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n");
        std::string conf = dir + "/cupsd.conf", files = dir + "/cups-files.conf";
        char* argv[] = {const_cast<char*>("cupsd"), const_cast<char*>("-f"), const_cast<char*>("-c"),
                        conf.data(), const_cast<char*>("-s"), files.data(), nullptr};
        ASSERT_EQ(posix_spawn(&cupsd, "/usr/sbin/cupsd", nullptr, nullptr, argv, environ), 0);
        setenv("CUPS_SERVER", (dir + "/cups.sock").c_str(), 1);
        if (!with_queue) {
            bool running = false;
            for (int i = 0; i < 100 && !running; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                running = run("lpstat -r | grep -q 'scheduler is running'") == 0;
            }
            if (!running)
                GTEST_SKIP() << "the private cupsd did not start";
            return;
        }
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            up = run("lpadmin -p tutrq -E -v file://" + out + " -P " + dir + "/queue.ppd") == 0;
        }
        if (!up || run("lpadmin -d tutrq") != 0)
            GTEST_SKIP() << "the private cupsd did not take a queue";
    }
    void TearDown() override {
        unsetenv("CUPS_SERVER");
        if (cupsd > 0) {
            kill(cupsd, SIGTERM);
            waitpid(cupsd, nullptr, 0);
        }
    }
    static int run(const std::string& command) {
        return system(("(" + command + ") >/dev/null 2>&1").c_str());
    }
};

struct CupsWithoutQueue : CupsQueue {
    CupsWithoutQueue() { with_queue = false; }
};

// A print server without any queue: lp has no destination, and the printer counts as
// one that cannot be opened, without a question to the fault hook.
TEST_F(CupsWithoutQueue, ThePrinterCannotBeOpenedAndNothingIsAsked) {
    scoped_env home("HOME", dir), lpdest("LPDEST", nullptr), printer("PRINTER", nullptr);
    printer_faults.clear();
    deverr_handler previous = deverr_install(answer_in_turn);
    print_stream s;
    ASSERT_TRUE(printer_open(&s));
    ASSERT_TRUE(printer_puts(&s, "job\n"));
    EXPECT_FALSE(printer_close(&s));
    deverr_install(previous);
    EXPECT_TRUE(printer_faults.empty());
}

TEST_F(CupsQueue, AJobReachesTheQueueIntact) {
    print_stream s;
    ASSERT_TRUE(printer_open(&s));
    ASSERT_TRUE(printer_puts(&s, cp737_of("Καλημέρα, ΑΒΓ ά ώ\n").c_str()));
    ASSERT_TRUE(printer_puts(&s, "line two\n"));
    ASSERT_TRUE(printer_puts(&s, "\f"));
    ASSERT_TRUE(printer_close(&s));
    const std::string want = "Καλημέρα, ΑΒΓ ά ώ\r\nline two\r\n\f";
    for (int i = 0; i < 200 && read_file(out).size() < want.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read_file(out), want);
}
