// Shared helpers of the storage tests: raw file access that bypasses the code under test, and a
// file layer that fails on request. Directories and log captures are the shared fixtures'.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/FileLayer.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"

namespace storage_test {

inline std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

inline std::vector<std::string> listDir(const std::string& directory) {
    return engine::FileLayer::posix()->list(directory);
}

// Passes every call to the real file system, counting them, and fails the chosen one: the
// nth call of one operation, and with `forever` every call of it after that too. A failed write
// still writes the first half of its bytes, as a full disk does.
class FaultyFileLayer final : public engine::FileLayer {
public:
    enum class Op { open, write, fsync, close, rename, link, fsyncDirectory, read };

    void failAt(Op op, int nth, bool forever) {
        faultOp_ = op;
        faultAt_ = calls_[op] + nth;
        faultUntil_ = forever ? INT_MAX : faultAt_;
        armed_ = true;
    }
    // Fails the next `times` calls of `op`, then lets them through again.
    void failNext(Op op, int times) {
        failAt(op, 1, false);
        faultUntil_ = faultAt_ + times - 1;
    }
    void heal() { armed_ = false; }
    int calls(Op op) const {
        auto it = calls_.find(op);
        return it == calls_.end() ? 0 : it->second;
    }
    int failures() const { return failures_; }

    ReadResult read(const std::string& path, std::string& out) override {
        if (fails(Op::read)) {
            out.clear();
            return ReadResult::error;
        }
        return real_->read(path, out);
    }
    int openForWrite(const std::string& path) override {
        if (fails(Op::open)) return -1;
        return real_->openForWrite(path);
    }
    bool write(int handle, const char* data, size_t size) override {
        if (fails(Op::write)) {
            real_->write(handle, data, size / 2);
            return false;
        }
        return real_->write(handle, data, size);
    }
    bool fsync(int handle) override { return !fails(Op::fsync) && real_->fsync(handle); }
    bool close(int handle) override {
        bool closed = real_->close(handle);
        return !fails(Op::close) && closed;
    }
    bool rename(const std::string& from, const std::string& to) override {
        return !fails(Op::rename) && real_->rename(from, to);
    }
    bool link(const std::string& existing, const std::string& newName) override {
        return !fails(Op::link) && real_->link(existing, newName);
    }
    bool fsyncDirectory(const std::string& directory) override {
        return !fails(Op::fsyncDirectory) && real_->fsyncDirectory(directory);
    }
    bool remove(const std::string& path) override { return real_->remove(path); }
    std::vector<std::string> list(const std::string& directory) override { return real_->list(directory); }
    bool makeDirectories(const std::string& directory) override { return real_->makeDirectories(directory); }
    bool isRegularFile(const std::string& path) override { return real_->isRegularFile(path); }

private:
    bool fails(Op op) {
        int n = ++calls_[op];
        bool hit = armed_ && op == faultOp_ && n >= faultAt_ && n <= faultUntil_;
        if (hit) ++failures_;
        return hit;
    }

    std::shared_ptr<engine::FileLayer> real_ = engine::FileLayer::posix();
    std::map<Op, int> calls_;
    Op faultOp_ = Op::open;
    int faultAt_ = 0;
    int faultUntil_ = 0;
    bool armed_ = false;
    int failures_ = 0;
};

}  // namespace storage_test
