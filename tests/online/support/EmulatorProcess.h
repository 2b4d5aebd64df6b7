// The local services emulator (tools/services) as a child process: started on free ports with a
// fresh state folder, its addresses read from the ready file it writes once it listens, stopped
// and its folder removed with the object. Header-only and free of the test framework, so the
// benchmarks start the emulator the same way the online tests do; leans on POSIX spawn and
// RapidJSON.
#pragma once

#include <fcntl.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/TempDir.h"

extern char** environ;

namespace onlinetest {

class EmulatorProcess {
public:
    EmulatorProcess() = default;
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;
    ~EmulatorProcess() { stop(); }

    // Runs `script` (services.py) and waits until it listens; false, with nothing left running,
    // when it cannot be spawned, exits early or is not ready in 30 s (the first start makes
    // certificates: it may take a while).
    bool start(const std::string& script) {
        stop();
        state_ = std::make_unique<fixtures::TempDir>();
        if (state_->path().empty()) return false;
        const std::string ready = state_->file("ready.json");
        std::vector<std::string> args = {"/usr/bin/python3", script,           "--port",       "0",  "--tls-port", "0",
                                         "--state",          state_->path(), "--ready-file", ready};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        pid_ = pid;
        for (int i = 0; i < 600; ++i) {
            if (readReady(ready)) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;  // already gone and reaped
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }

    // Ends the process (if any) and removes its state folder.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // A request the emulator was told to stall keeps a handler thread that the
            // interpreter waits for at exit: after two seconds it is ended outright.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            int status = 0;
            while (waitpid(pid_, &status, WNOHANG) != pid_) {
                if (std::chrono::steady_clock::now() > deadline) {
                    kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        pid_ = -1;
        state_.reset();
        base_.clear();
        events_.clear();
        ca_.clear();
    }

    bool running() const { return pid_ > 0; }
    const std::string& base() const { return base_; }      // http://127.0.0.1:P
    const std::string& events() const { return events_; }  // https://localhost:Q
    const std::string& caFile() const { return ca_; }

private:
    static std::string member(const rapidjson::Value& object, const char* name) {
        if (!object.IsObject() || !object.HasMember(name) || !object[name].IsString()) return "";
        return object[name].GetString();
    }

    // The ready file is written whole once the emulator listens; until then it is missing (or,
    // caught mid-write, does not parse).
    bool readReady(const std::string& path) {
        std::ifstream file(path);
        if (!file) return false;
        std::stringstream text;
        text << file.rdbuf();
        rapidjson::Document info;
        info.Parse(text.str().c_str());
        if (info.HasParseError()) return false;
        base_ = member(info, "base");
        events_ = member(info, "events");
        ca_ = member(info, "ca");
        return true;
    }

    pid_t pid_ = -1;
    std::unique_ptr<fixtures::TempDir> state_;
    std::string base_, events_, ca_;
};

}  // namespace onlinetest
