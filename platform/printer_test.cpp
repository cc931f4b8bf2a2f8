#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/fault.h"
#include "testing/fixtures.h"

extern char** environ;

// Sets an environment variable for one test and puts the old value back.
struct scoped_env {
    std::string name, old;
    bool had;
    scoped_env(const char* n, const std::string& value) : name(n) {
        const char* v = getenv(n);
        had = v != nullptr;
        if (had)
            old = v;
        setenv(n, value.c_str(), 1);
    }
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

// A private print server with one queue whose device is a file.
struct CupsQueue : ::testing::Test {
    std::string dir, out;
    pid_t cupsd = -1;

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
        return system((command + " >/dev/null 2>&1").c_str());
    }
};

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
