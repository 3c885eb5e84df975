// Named instance locks as flock'ed files in the system root's run folder.
#include "platform/instance_lock.h"

#include <system_error>

#include "platform/system_root.h"

namespace plat {
namespace {

// Leaves room under the usual 255-byte file name limit for the ".lock" suffix.
constexpr size_t kMaxLockFileName = 200;

bool is_kept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

}  // namespace

std::optional<std::string> instance_lock_file_name(std::string_view name) {
    if (name.empty()) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A leading dot would hide the file and "." or ".." would name a folder.
        if (is_kept(c) && !(i == 0 && c == '.')) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '_';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    if (out.size() > kMaxLockFileName) return std::nullopt;
    return out + ".lock";
}

InstanceLock InstanceLock::try_acquire(std::string_view name) {
    InstanceLock lock;
    const auto file_name = instance_lock_file_name(name);
    if (!file_name) {
        lock.error_ = "unusable lock name";
        return lock;
    }
    const auto run = run_folder();
    if (!run) {
        lock.error_ = "no folder for the run locks";
        return lock;
    }
    const auto& folder = *run;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        lock.error_ = folder.string() + ": " + ec.message();
        return lock;
    }
    switch (lock.guard_.lock(folder / *file_name, /*wait=*/false)) {
        case FlockGuard::Result::Locked:
            lock.status_ = Status::Acquired;
            break;
        case FlockGuard::Result::Busy:
            lock.status_ = Status::HeldElsewhere;
            break;
        case FlockGuard::Result::Failed:
            lock.status_ = Status::Failed;
            break;
    }
    return lock;
}

void InstanceLock::release() {
    guard_.unlock();
}

}  // namespace plat
