// iconv("CP932") conversions. glibc's "SHIFT_JIS" maps 0x5C to the yen sign, so CP932 it is.
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace plat {
namespace {

// One converter per thread and direction: iconv descriptors carry state and are not shared.
class Converter {
  public:
    // `closed`, when given, is set once the descriptor is closed.
    Converter(const char* to, const char* from, bool* closed = nullptr)
        : cd_(iconv_open(to, from)), closed_(closed) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
        if (closed_ != nullptr) *closed_ = true;
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view in) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        std::string out(in.size() * 3 + 4, '\0');
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char* dst = out.data();
        size_t dst_left = out.size();
        while (src_left > 0) {
            if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) {
                if (errno != E2BIG) return std::nullopt;  // EILSEQ or EINVAL: not valid text
                const size_t used = out.size() - dst_left;
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dst_left = out.size() - used;
            }
        }
        out.resize(out.size() - dst_left);
        return out;
    }

  private:
    iconv_t cd_;
    bool* closed_;
};

// A thread's objects are destroyed in the reverse order of their making, so the destructor of one
// made before the thread's first conversion runs after the thread's converter is closed: a
// conversion then opens a descriptor of its own. The flags are trivially destructible and so
// readable until the thread ends.
thread_local bool t_to_utf8_closed = false;
thread_local bool t_to_cp932_closed = false;

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view cp932) {
    if (t_to_utf8_closed) return Converter("UTF-8", "CP932").convert(cp932);
    thread_local Converter c("UTF-8", "CP932", &t_to_utf8_closed);
    return c.convert(cp932);
}

std::optional<std::string> utf8_to_cp932(std::string_view utf8) {
    if (t_to_cp932_closed) return Converter("CP932", "UTF-8").convert(utf8);
    thread_local Converter c("CP932", "UTF-8", &t_to_cp932_closed);
    return c.convert(utf8);
}

std::string cp932_to_utf8_lossy(std::string_view cp932) {
    if (auto whole = cp932_to_utf8(cp932)) return *whole;
    std::string out;
    size_t i = 0;
    while (i < cp932.size()) {
        const size_t len =
            is_cp932_lead_byte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2
                                                                                             : 1;
        auto piece = cp932_to_utf8(cp932.substr(i, len));
        out += piece ? *piece : std::string("?");
        i += len;
    }
    return out;
}

std::string utf8_to_cp932_lossy(std::string_view utf8) {
    if (auto whole = utf8_to_cp932(utf8)) return *whole;
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len = 1;
        while (i + len < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80) {
            ++len;
        }
        auto piece = utf8_to_cp932(utf8.substr(i, len));
        out += piece ? *piece : std::string("?");
        i += len;
    }
    return out;
}

bool is_cp932_lead_byte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

size_t cp932_cut_length(std::string_view cp932, size_t max_bytes) {
    size_t i = 0;
    while (i < cp932.size()) {
        const size_t len = is_cp932_lead_byte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        if (i + len > max_bytes || i + len > cp932.size()) break;
        i += len;
    }
    return i;
}

size_t utf8_cut_length(std::string_view utf8, size_t max_bytes) {
    if (utf8.size() <= max_bytes) return utf8.size();
    size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace plat
