// The settings store: entries in memory, one self-checking file per generation on disk.
//
// File layout (bytes, any key or value may hold any byte, newlines and NULs included):
//   "zolvara-settings 1\n"
//   per entry: "<tag> <key length> <value length>\n" <key> "\n" <value> "\n"
//   "end <entry count> <CRC-32 of everything before this line, 8 hex digits>\n"
// Tags: b bool ("true"/"false"), i int, f float, d double (decimal text), s string.
// A flush writes "UserDefault.dat.tmp", fsyncs it, keeps the intact current file as the backup
// (a hard link renamed over "UserDefault.dat.bak", or a copy where links aren't possible),
// renames the new file over "UserDefault.dat" and fsyncs the directory.
// Leans on FileLayer (all file calls), FileUtils (the default directory), Clock (names of
// files kept aside) and NotificationCenter (a save that failed).
#include "engine/storage/UserDefault.h"

#include <array>
#include <chrono>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kFileName = "UserDefault.dat";
constexpr const char* kHeader = "zolvara-settings 1\n";
// A read that fails is tried this often, a short pause apart, before the file counts as unread.
constexpr int kReadAttempts = 3;
constexpr std::chrono::milliseconds kReadRetryPause{20};

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

uint32_t crc32(const char* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool isTag(char tag) { return tag == 'b' || tag == 'i' || tag == 'f' || tag == 'd' || tag == 's'; }

// Reads a decimal number of at most 19 digits at `pos`; false when there is none.
bool readNumber(const std::string& bytes, size_t& pos, uint64_t& value) {
    size_t start = pos;
    value = 0;
    while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9' && pos - start < 19) {
        value = value * 10 + static_cast<uint64_t>(bytes[pos] - '0');
        ++pos;
    }
    return pos > start;
}

bool expect(const std::string& bytes, size_t& pos, char c) {
    if (pos >= bytes.size() || bytes[pos] != c) return false;
    ++pos;
    return true;
}

// Integer reading of a stored text: a leading decimal number, clamped to int; 0 when none.
int textToInt(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        // "2.5" stored as a double still reads as 2.
        double real = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || std::isnan(real)) return 0;
        if (real >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (real <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(real);
    }
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double textToDouble(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

std::string formatReal(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

std::unique_ptr<UserDefault>& sharedStore() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

std::string& sharedStoreDirectory() {
    static std::string directory;
    return directory;
}

std::shared_ptr<FileLayer>& sharedStoreFiles() {
    static std::shared_ptr<FileLayer> files;
    return files;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared store

UserDefault* UserDefault::getInstance() {
    auto& store = sharedStore();
    if (!store) {
        std::string directory = sharedStoreDirectory();
        if (directory.empty()) directory = FileUtils::getInstance()->getWritablePath();
        store = std::make_unique<UserDefault>(directory, sharedStoreFiles());
    }
    return store.get();
}

void UserDefault::reopenAt(const std::string& directory, std::shared_ptr<FileLayer> files) {
    sharedStore().reset();
    sharedStoreDirectory() = directory;
    sharedStoreFiles() = std::move(files);
}

UserDefault::UserDefault(const std::string& directory, std::shared_ptr<FileLayer> files)
    : files_(files ? std::move(files) : FileLayer::posix()) {
    directory_ = directory.empty() ? "." : directory;
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    path_ = directory_ + "/" + kFileName;
    backupPath_ = path_ + ".bak";
    if (!files_->makeDirectories(directory_)) {
        engine::log("settings store: directory %s is not usable; settings won't be saved", directory_.c_str());
    }
    load();
}

UserDefault::~UserDefault() = default;

// ---------------------------------------------------------------------------------------------
// The file format

std::string UserDefault::serialize(const Entries& entries) {
    std::string out = kHeader;
    char line[64];
    for (const auto& [key, entry] : entries) {
        std::snprintf(line, sizeof line, "%c %zu %zu\n", entry.first, key.size(), entry.second.size());
        out += line;
        out += key;
        out += '\n';
        out += entry.second;
        out += '\n';
    }
    uint32_t crc = crc32(out.data(), out.size());
    std::snprintf(line, sizeof line, "end %zu %08" PRIx32 "\n", entries.size(), crc);
    out += line;
    return out;
}

bool UserDefault::parse(const std::string& bytes, Entries& out) {
    out.clear();
    const std::string header = kHeader;
    if (bytes.compare(0, header.size(), header) != 0) return false;
    size_t pos = header.size();
    Entries entries;
    for (;;) {
        if (bytes.compare(pos, 4, "end ") == 0) break;
        if (pos + 2 > bytes.size() || !isTag(bytes[pos]) || bytes[pos + 1] != ' ') return false;
        char tag = bytes[pos];
        pos += 2;
        uint64_t keyLength = 0, valueLength = 0;
        if (!readNumber(bytes, pos, keyLength) || !expect(bytes, pos, ' ')) return false;
        if (!readNumber(bytes, pos, valueLength) || !expect(bytes, pos, '\n')) return false;
        if (keyLength > bytes.size() - pos) return false;
        std::string key = bytes.substr(pos, keyLength);
        pos += keyLength;
        if (!expect(bytes, pos, '\n') || valueLength > bytes.size() - pos) return false;
        std::string value = bytes.substr(pos, valueLength);
        pos += valueLength;
        if (!expect(bytes, pos, '\n')) return false;
        entries[std::move(key)] = {tag, std::move(value)};
    }
    const size_t trailerStart = pos;
    pos += 4;
    uint64_t count = 0;
    if (!readNumber(bytes, pos, count) || !expect(bytes, pos, ' ') || count != entries.size()) return false;
    if (pos + 9 != bytes.size() || bytes[pos + 8] != '\n') return false;
    uint32_t stored = 0;
    for (size_t i = 0; i < 8; ++i) {
        char c = bytes[pos + i];
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return false;
        stored = (stored << 4) | digit;
    }
    if (stored != crc32(bytes.data(), trailerStart)) return false;
    out = std::move(entries);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

void UserDefault::cleanStaleTemporaries() {
    // Left by a flush that was interrupted before its rename; the files they were meant to
    // replace are still whole, so the leftovers carry nothing that isn't elsewhere.
    for (const std::string& temporary : {path_ + ".tmp", backupPath_ + ".tmp"}) {
        if (files_->isRegularFile(temporary)) {
            engine::log("settings store: removing %s left by an interrupted save", temporary.c_str());
            files_->remove(temporary);
        }
    }
}

void UserDefault::moveAside(const std::string& path) {
    std::string aside = path + ".corrupt-" + std::to_string(Clock::now());
    for (int n = 1; files_->isRegularFile(aside) && n < 1000; ++n) {
        aside = path + ".corrupt-" + std::to_string(Clock::now()) + "-" + std::to_string(n);
    }
    if (files_->rename(path, aside)) {
        engine::log("settings store: kept the damaged %s as %s", path.c_str(), aside.c_str());
        files_->fsyncDirectory(directory_);
    } else {
        engine::log("settings store: couldn't move the damaged %s aside", path.c_str());
    }
}

UserDefault::Load UserDefault::loadFile(const std::string& path, Entries& out) {
    std::string bytes;
    FileLayer::ReadResult result = FileLayer::ReadResult::error;
    // A read that fails (too many open files, an I/O error) says nothing about what the file holds.
    for (int attempt = 0; attempt < kReadAttempts && result == FileLayer::ReadResult::error; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kReadRetryPause);
        result = files_->read(path, bytes);
    }
    switch (result) {
        case FileLayer::ReadResult::missing: return Load::missing;
        case FileLayer::ReadResult::error:
            engine::log("settings store: %s could not be read; it is left as it is and nothing is saved over it",
                        path.c_str());
            return Load::unread;
        case FileLayer::ReadResult::ok:
            if (parse(bytes, out)) return Load::good;
            engine::log("settings store: %s is damaged (%zu bytes)", path.c_str(), bytes.size());
            break;
        case FileLayer::ReadResult::tooLarge:
            engine::log("settings store: %s is damaged (larger than any store file)", path.c_str());
            break;
    }
    moveAside(path);
    return Load::damaged;
}

void UserDefault::load() {
    entries_.clear();
    cleanStaleTemporaries();
    Entries loaded;
    const Load current = loadFile(path_, loaded);
    if (current == Load::good) {
        entries_ = std::move(loaded);
        return;
    }
    if (current == Load::unread) unreadPath_ = path_;
    const Load backup = loadFile(backupPath_, loaded);
    if (backup == Load::good) {
        engine::log("settings store: restored %zu entries from the backup %s", loaded.size(), backupPath_.c_str());
        entries_ = std::move(loaded);
        return;
    }
    // With no current file to save over, the unread backup is the one to protect.
    if (backup == Load::unread && unreadPath_.empty()) unreadPath_ = backupPath_;
    if (current == Load::damaged || backup == Load::damaged) {
        engine::log("settings store: no intact copy in %s; starting empty (damaged files kept aside)",
                    directory_.c_str());
    }
}

bool UserDefault::readUnreadFileAgain() {
    if (unreadPath_.empty()) return true;
    Entries onDisk;
    bool readAgain = false;
    switch (loadFile(unreadPath_, onDisk)) {
        case Load::unread: return false;
        case Load::good:
            readAgain = true;
            for (auto& [key, change] : changes_) {
                if (change)
                    onDisk[key] = std::move(*change);
                else
                    onDisk.erase(key);
            }
            entries_ = std::move(onDisk);
            engine::log("settings store: %s reads again; this run's changes are saved on top of it",
                        unreadPath_.c_str());
            break;
        case Load::missing:
        case Load::damaged: break;  // nothing left to keep: what is in memory is all there is
    }
    unreadPath_.clear();
    changes_.clear();
    if (readAgain) NotificationCenter::getInstance()->postNotification(kReadAgainEvent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving

bool UserDefault::cannotSave() {
    NotificationCenter::getInstance()->postNotification(kCannotSaveEvent);
    return false;
}

bool UserDefault::flush() {
    if (!readUnreadFileAgain()) {
        engine::log("settings store: can't save while %s can't be read; the changes are kept in memory",
                    unreadPath_.c_str());
        return cannotSave();
    }
    const std::string data = serialize(entries_);
    if (data.size() > FileLayer::kMaxFileBytes) {
        engine::log("settings store: can't save %zu bytes, more than a store file may hold", data.size());
        return cannotSave();
    }
    const std::string temporary = path_ + ".tmp";
    if (!files_->makeDirectories(directory_)) {
        engine::log("settings store: can't save, directory %s is not usable", directory_.c_str());
        return cannotSave();
    }

    int handle = files_->openForWrite(temporary);
    if (handle < 0) {
        engine::log("settings store: can't save, %s can't be created", temporary.c_str());
        return cannotSave();
    }
    bool written = files_->write(handle, data.data(), data.size()) && files_->fsync(handle);
    written = files_->close(handle) && written;
    if (!written) {
        files_->remove(temporary);
        engine::log("settings store: save failed while writing; the previous file is kept");
        return cannotSave();
    }

    // The file about to be replaced becomes the backup generation, but only while it is intact:
    // a damaged file must never overwrite the good backup.
    std::string current;
    Entries scratch;
    FileLayer::ReadResult read = files_->read(path_, current);
    if (read == FileLayer::ReadResult::ok && parse(current, scratch)) {
        const std::string backupTemporary = backupPath_ + ".tmp";
        files_->remove(backupTemporary);
        bool kept = false;
        if (files_->link(path_, backupTemporary)) {
            kept = files_->rename(backupTemporary, backupPath_);
            if (!kept) files_->remove(backupTemporary);
        } else {
            // Some file systems have no hard links; a copy does the same job.
            kept = writeFileAtomically(*files_, backupPath_, current);
        }
        if (!kept) {
            files_->remove(temporary);
            engine::log("settings store: save failed while keeping the backup; the previous file is kept");
            return cannotSave();
        }
    } else if (read == FileLayer::ReadResult::error) {
        files_->remove(temporary);
        engine::log("settings store: can't save, the current file could not be read to keep it as the backup");
        return cannotSave();
    } else if (read != FileLayer::ReadResult::missing) {
        engine::log("settings store: the current file is damaged; it is kept aside, not backed up");
        moveAside(path_);
    }

    if (!files_->rename(temporary, path_)) {
        files_->remove(temporary);
        engine::log("settings store: save failed while replacing the file; the previous file is kept");
        return cannotSave();
    }
    if (!files_->fsyncDirectory(directory_)) {
        engine::log(
            "settings store: saved, but the directory could not be synced; the save may not survive a power loss");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Entries

const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool UserDefault::hasKey(const std::string& key) const { return find(key) != nullptr; }

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const auto* entry = find(key);
    if (!entry) return defaultValue;
    if (entry->first == 'b' || entry->second == "true") return entry->second == "true";
    if (entry->second == "false") return false;
    return textToDouble(entry->second) != 0.0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const auto* entry = find(key);
    if (!entry) return defaultValue;
    if (entry->first == 'b') return entry->second == "true" ? 1 : 0;
    return textToInt(entry->second);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const auto* entry = find(key);
    if (!entry) return defaultValue;
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const auto* entry = find(key);
    if (!entry) return defaultValue;
    if (entry->first == 'b') return entry->second == "true" ? 1.0 : 0.0;
    return textToDouble(entry->second);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const auto* entry = find(key);
    return entry ? entry->second : defaultValue;
}

void UserDefault::put(const std::string& key, char tag, std::string text) {
    if (!unreadPath_.empty()) changes_[key] = Entry{tag, text};
    entries_[key] = {tag, std::move(text)};
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { put(key, 'b', value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { put(key, 'i', std::to_string(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { put(key, 'f', formatReal(value, 9)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { put(key, 'd', formatReal(value, 17)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { put(key, 's', value); }
void UserDefault::deleteValueForKey(const std::string& key) {
    if (!unreadPath_.empty()) changes_[key] = std::nullopt;
    entries_.erase(key);
}

std::string UserDefault::toJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, entry] : entries_) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, key);
        out += ':';
        const std::string& text = entry.second;
        switch (entry.first) {
            case 'b': out += text == "true" ? "true" : "false"; break;
            case 'i': out += std::to_string(textToInt(text)); break;
            case 'f':
            case 'd':
                // JSON has no infinities or NaN; those are kept readable as text.
                if (std::isfinite(textToDouble(text)))
                    out += formatReal(textToDouble(text), entry.first == 'f' ? 9 : 17);
                else
                    appendJsonString(out, text);
                break;
            default: appendJsonString(out, text);
        }
    }
    out += '}';
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading the JSON form

namespace {

// Takes the top object's members one by one (numbers as their own text, so their form decides
// the type); anything that is not a flat object stops the parse with a reason.
class JsonEntriesReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonEntriesReader> {
public:
    UserDefault::Entries entries;
    std::string error;

    bool StartObject() { return inTopObject_ ? refuse("an object") : (inTopObject_ = true); }
    bool EndObject(rapidjson::SizeType) { return true; }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key_.assign(text, length);
        keySeen_ = true;
        // "\uDC00" and its kind decode to no character; a dump would write them back changed.
        if (isUtf8(key_)) return true;
        error = "key " + shownKey() + " is no UTF-8 text (a lone surrogate)";
        return false;
    }
    bool Bool(bool value) { return put('b', value ? "true" : "false"); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        std::string value(text, length);
        return isUtf8(value) ? put('s', std::move(value)) : refuse("text that is no UTF-8 (a lone surrogate)");
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const std::string number(text, length);
        if (!inTopObject_) return refuse("");
        errno = 0;
        char* end = nullptr;
        const long long whole = std::strtoll(number.c_str(), &end, 10);
        if (*end == '\0' && errno == 0 && whole >= INT_MIN && whole <= INT_MAX && std::to_string(whole) == number)
            return put('i', number);
        const double real = std::strtod(number.c_str(), nullptr);
        if (!std::isfinite(real)) return refuse("a number out of range");
        // A float is written with 9 digits, a double with 17: the shorter form that gives back
        // exactly this text is the type it was dumped from.
        const std::string asFloat = formatReal(static_cast<float>(real), 9);
        return asFloat == number ? put('f', asFloat) : put('d', formatReal(real, 17));
    }
    bool Null() { return refuse("null"); }
    bool StartArray() { return refuse("an array"); }

private:
    static bool isUtf8(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t length = utf8SequenceLength(text, i);
            if (length == 0) return false;
            i += length;
        }
        return true;
    }
    bool put(char tag, std::string text) {
        if (!inTopObject_) return refuse("");
        entries[key_] = {tag, std::move(text)};
        return true;
    }
    bool refuse(const char* what) {
        error = inTopObject_ ? "key " + shownKey() + " holds " + what + "; the store keeps booleans, numbers and texts"
                             : "not a JSON object";
        return false;
    }

public:
    // The key whose value was read last, quoted and cut to a readable length ("" before any).
    std::string shownKey() const {
        if (!inTopObject_ || !keySeen_) return "";
        std::string shown;
        appendJsonString(shown, key_.size() > 80 ? key_.substr(0, 80) + "..." : key_);
        return shown;
    }

private:
    bool inTopObject_ = false;
    bool keySeen_ = false;
    std::string key_;
};

}  // namespace

bool UserDefault::entriesFromJson(const std::string& json, Entries& out, std::string& error) {
    JsonEntriesReader reader;
    rapidjson::Reader parser;
    // A stream that knows its end: no read past the last byte, even inside a broken UTF-8 sequence.
    rapidjson::MemoryStream bytes(json.data(), json.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    // Iterative: no nesting depth reaches the C++ stack, and the first nested value stops it.
    // UTF-8 only, as every dump is: other bytes would come out of the next dump changed.
    rapidjson::ParseResult result =
        parser.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                     rapidjson::kParseValidateEncodingFlag>(stream, reader);
    if (!reader.error.empty()) {
        error = reader.error;
        return false;
    }
    if (result.IsError() || stream.Tell() != json.size()) {
        // The parser takes a NUL byte for the end of the text.
        const std::string why = result.IsError() ? rapidjson::GetParseError_En(result.Code()) : "a NUL byte.";
        const std::string key = reader.shownKey();
        error = "not JSON: " + why + " (at byte " + std::to_string(result.IsError() ? result.Offset() : stream.Tell()) +
                (key.empty() ? "" : ", after key " + key) + ")";
        return false;
    }
    out = std::move(reader.entries);
    return true;
}

void UserDefault::setEntries(const Entries& entries) {
    for (const auto& [key, entry] : entries) entries_[key] = entry;
}

}  // namespace engine
